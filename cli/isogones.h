// The lines of equal declination of a model over the whole world, and its weak-field zones,
// in longitude and latitude, written as GeoJSON (RFC 7946) for GIS programs. Standard C++
// only (threads from the library), so the benchmarks link it without Qt.
//
// The model is sampled on a regular grid of longitude and latitude; the lines are traced
// through its cells and every vertex is then moved along its cell's edge onto the line by
// evaluating the model itself, until its declination is within kVertexTolerance_deg of the
// line's value. The grid spans longitude -180 to 180, so every line is cut at the
// antimeridian as RFC 7946 asks.
#ifndef DECLIMAP_CLI_ISOGONES_H
#define DECLIMAP_CLI_ISOGONES_H

#include <string>
#include <vector>

#include "model/geomag.h"

namespace cli {

// Spacing of the model's samples, degrees of longitude and latitude.
inline constexpr double kIsogoneSampleSpacing_deg = 0.5;
// How far from its line a vertex's declination may be, degrees.
inline constexpr double kVertexTolerance_deg = 1e-3;
// Steps between the lines that --isogones accepts, degrees.
inline constexpr double kMinIsogoneStep_deg = 0.1;
inline constexpr double kMaxIsogoneStep_deg = 180.0;
inline constexpr double kDefaultIsogoneStep_deg = 2.0;

struct GeoPoint {
    double longitude_deg;  // east positive, [-180, 180]
    double latitude_deg;   // north positive, [-90, 90]
};
using GeoLine = std::vector<GeoPoint>;

struct Isogone {
    double declination_deg;  // the line's value, degrees east, (-180, 180]
    std::vector<GeoLine> lines;
};

// A polygon: its exterior ring counterclockwise, then its holes clockwise, each ring closed
// (last point = first point).
using GeoPolygon = std::vector<GeoLine>;

struct WeakFieldZone {
    const char* name;          // "blackout" or "caution"
    double from_nT, below_nT;  // the horizontal intensity inside: from_nT <= H < below_nT
    std::vector<GeoPolygon> polygons;
};

struct IsogoneMap {
    std::vector<Isogone> isogones;     // by value, from the most western line
    std::vector<WeakFieldZone> zones;  // blackout, then caution (with the blackout as holes)
};

// Traces the model at sea level (altitude 0) in the decimal year:
//   step_deg  lines every step_deg degrees of declination, from kMinIsogoneStep_deg to
//             kMaxIsogoneStep_deg (0 and its multiples)
//   threads   worker threads; 0: one per core
// Each thread evaluates its own copy of the model.
IsogoneMap traceIsogones(const MagneticModel& model, float year, double step_deg, int threads = 0);

// The map as a GeoJSON FeatureCollection: one MultiLineString feature per isogone with the
// properties kind "isogone" and declination_deg, one MultiPolygon feature per zone with kind
// "zone", zone ("blackout", "caution") and its intensities in nT; model and year on each.
std::string isogonesGeoJson(const IsogoneMap& map, const std::string& modelName, float year);

}  // namespace cli

#endif
