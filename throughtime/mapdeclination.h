// What a map's margin prints about magnetic north ("4°30′ W 1985, annual change 8′ E"), that
// declination carried to another date as the map itself would, and a bearing carried between
// two dates (retracing an old survey). Arithmetic on numbers only: the model's declination
// comes in as a number; the turns between the norths are the grid unit's. Standard C++ only.
#ifndef DECLIMAP_THROUGHTIME_MAPDECLINATION_H
#define DECLIMAP_THROUGHTIME_MAPDECLINATION_H

#include <optional>
#include <string>
#include <string_view>

#include "grid/bearing.h"
#include "throughtime/error.h"

namespace throughtime {

// A declination as a map prints it.
struct PrintedDeclination {
    double declination_deg = 0;  // east positive
    double year = 0;             // the decimal year it was printed for (1985 is 1985.0)
    // Its annual change, degrees a year, east positive, when the map prints one.
    std::optional<double> change_deg_per_year;
};

// What a map can print: a declination of at most 180 degrees either side, an annual change of
// at most a degree a year (the fastest the poles have moved it anywhere a map is drawn is a
// few tenths).
inline constexpr double kMaxPrintedDeclination_deg = 180.0;
inline constexpr double kMaxPrintedChange_degPerYear = 1.0;

// Reads "DECLINATION YEAR [CHANGE]":
//   DECLINATION  degrees and minutes with a side (4°30′W, 4°30'W, 4d30'W, 4.5W) or a
//                signed decimal (-4.5); west negative
//   YEAR         a year (1985) or a decimal year (1985.5)
//   CHANGE       minutes or degrees and minutes with a side (8′E, 8'E, 0°08'E), or signed
//                decimal degrees (0.13)
// Returns the declination, or the Error naming what was not understood or what no map prints
// (bad_declination beyond kMaxPrintedDeclination_deg, bad_year for a date where the year
// goes, bad_change beyond kMaxPrintedChange_degPerYear).
Result<PrintedDeclination> parsePrintedDeclination(std::string_view text);

// The map's own declination at a decimal year: the printed value plus its change times the
// years since (the printed value alone where no change is printed), in (-180, 180].
double extrapolatedDeclination_deg(const PrintedDeclination& printed, double year);

// The model's declination less the map's, degrees east positive, in (-180, 180]: 179°30' W
// against 178.99° E is 1.49° west, not 358.51°.
double declinationDifference_deg(double model_deg, double map_deg);

// A bearing carried from one date to another. In and out in one unit (degrees or mils):
//   bearing                  read from north `from` on the first date
//   declination_then_deg     declination on the first date, degrees east positive
//   declination_now_deg      on the other date
//   convergence_deg          true north to grid north, degrees east positive (grid north
//                            does not move with time)
struct CarriedBearing {
    double true_bearing = 0;   // [0, circle)
    double grid_bearing = 0;   // [0, circle)
    double magnetic_then = 0;  // from magnetic north on the first date
    double magnetic_now = 0;   // from magnetic north on the other date
};
CarriedBearing carryBearing(double bearing, grid::North from, grid::AngleUnit unit, double declination_then_deg,
                            double declination_now_deg, double convergence_deg);

}  // namespace throughtime

#endif
