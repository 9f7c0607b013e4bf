// Where a place lies on the military map grid: its UTM zone (UPS north of 84 degrees N and
// south of 80 degrees S, with Norway's and Svalbard's exceptions), the grid convergence, and its
// MGRS reference; and the place an MGRS reference names. WGS 84 throughout.
#ifndef DECLIMAP_GRID_GRIDPOINT_H
#define DECLIMAP_GRID_GRIDPOINT_H

#include <string>
#include <string_view>

namespace grid {

// A UTM zone is 1 to 60; UPS, the polar grid, has zone 0.
inline constexpr int kUpsZone = 0;
// For gridPointInZone: the zone the place lies in.
inline constexpr int kOwnZone = -1;

// Digits of an easting and of a northing in an MGRS reference from this call: 5, a square of
// 1 metre.
inline constexpr int kMgrsDigits = 5;

struct GridPoint {
    int zone = kUpsZone;    // 1 to 60, or kUpsZone
    bool north = true;      // hemisphere of the grid (north for latitude >= 0)
    char band = ' ';        // MGRS latitude band: C to X in UTM, A, B (south) or Y, Z (north) in UPS
    double easting_m = 0;   // false easting included
    double northing_m = 0;  // false northing included
    // The angle from true north to grid north, degrees, east (clockwise) positive: a bearing
    // from grid north is the true bearing less this angle.
    double convergence_deg = 0;
    double scale = 1;  // point scale of the projection, dimensionless
    std::string mgrs;  // "30VUH7763396568": zone, band, square, kMgrsDigits digits each
};

// The grid at a place:
//   latitude_deg   geodetic, north positive, [-90, 90]
//   longitude_deg  east positive, any finite value (taken modulo 360)
// Returns false, leaving *point unchanged, for a latitude outside [-90, 90] or a value that
// is not finite.
bool gridPoint(double latitude_deg, double longitude_deg, GridPoint* point);

// The same in a zone given rather than the place's own (kUpsZone or 1 to 60; kOwnZone: the
// place's own, as gridPoint): a place named
// by an MGRS reference stays in the reference's zone, as its square's centre may lie a hair
// across the zone's edge. Also false, *point unchanged, where the zone cannot hold the place.
bool gridPointInZone(double latitude_deg, double longitude_deg, int zone, GridPoint* point);

// The zone as a map names it: "30V" (zone and band), or "UPS N" and "UPS S".
std::string zoneName(const GridPoint& point);

// The place an MGRS reference names (the centre of its square), degrees, north and east
// positive. Spaces are allowed between its parts ("30V UH 77633 96568"), letters in either
// case; 0 to 11 digits each for easting and northing ("31U" alone names its band's middle).
// Returns false, leaving both outputs unchanged, for anything else or a square that its zone
// and band do not hold.
bool parseMgrs(std::string_view reference, double* latitude_deg, double* longitude_deg);
// The same, and *full says whether the reference is in its full form: a UTM zone, its band,
// the 100 km square and an even number of digits (none included), or in the polar grid a
// band, the square and at least two digits. A short form ("31U", a polar square alone such
// as "AYR") reads as a word too. zone, where not null, receives the reference's zone
// (kUpsZone, or 1 to 60), in which its place stays (gridPointInZone).
bool parseMgrs(std::string_view reference, double* latitude_deg, double* longitude_deg, bool* full,
               int* zone = nullptr);

}  // namespace grid

#endif
