// The lines of equal declination of a model over the whole world, and its weak-field zones,
// in longitude and latitude, as a GIS file holds them.
//
// The model is sampled on a regular grid of longitude and latitude; the lines are traced
// through its cells (contours::ContourTracer, the chart's own tracer) and every vertex is then
// moved along its cell's side onto the line by evaluating the model itself, until its
// declination is within kVertexTolerance_deg of the line's value. The grid spans longitude
// -180 to 180, so every line is cut at the antimeridian as RFC 7946 asks.
#ifndef DECLIMAP_ISOGONES_ISOGONES_H
#define DECLIMAP_ISOGONES_ISOGONES_H

#include <functional>
#include <vector>

#include "contours/contourtracer.h"
#include "model/geomag.h"

namespace isogones {

// Spacing of the model's samples, degrees of longitude and latitude.
inline constexpr double kIsogoneSampleSpacing_deg = 0.5;
// How far from its line a vertex's declination may be, degrees.
inline constexpr double kVertexTolerance_deg = 1e-3;
// Steps between the lines that traceIsogones accepts, degrees.
inline constexpr double kMinIsogoneStep_deg = 0.1;
inline constexpr double kMaxIsogoneStep_deg = 180.0;
inline constexpr double kDefaultIsogoneStep_deg = 2.0;
// Longitude and latitude as written: to a millionth of a degree (about 0.1 m). Each vertex is
// placed, and its value checked, where this rounding puts it.
inline constexpr int kCoordinateDecimals = 6;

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

// Where a vertex goes along its side: the fraction of the way (see contours::SideCrossing), or
// NaN where it cannot be placed on its line, which cuts the line there. worker names the
// calling thread (0 .. contours::workerCount(threads) - 1).
using VertexPlacer = std::function<double(int worker, const contours::SideCrossing& side, double level)>;

// The lines of each level through a grid of samples whose positions are longitude (x) and
// latitude (y), traced levels on up to `threads` threads: every vertex placed by `place`,
// then rounded to kCoordinateDecimals. lowOnLeft: each line turned so that the lower values
// lie on its left (the zones' edges), else as traced.
std::vector<std::vector<GeoLine>> linesOfLevels(const contours::ScalarGrid& grid, const std::vector<double>& levels,
                                                double bucketWidth, const VertexPlacer& place, int threads,
                                                bool lowOnLeft = false);

}  // namespace isogones

#endif
