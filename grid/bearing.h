// Bearings read from true, grid or magnetic north, in degrees or mils, and the angles between
// the three norths in the words a map prints beside them. The declination and the grid
// convergence come in as numbers: this unit knows no field model.
#ifndef DECLIMAP_GRID_BEARING_H
#define DECLIMAP_GRID_BEARING_H

#include <string>
#include <string_view>

namespace grid {

enum class North { True, Grid, Magnetic };
enum class AngleUnit { Degrees, Mils };

inline constexpr double kDegreesPerCircle = 360.0;
// NATO mils: 6400 to the circle.
inline constexpr double kMilsPerCircle = 6400.0;

// The whole circle in a unit: 360 or 6400.
double circle(AngleUnit unit);

// A bearing brought into [0, circle) of its unit; any finite value in, the same direction out.
double wrapBearing(double bearing, AngleUnit unit);

// A bearing converted between the norths, in one unit (degrees or mils, in and out):
//   declination_deg  angle from true north to magnetic north, degrees, east positive
//   convergence_deg  angle from true north to grid north, degrees, east positive
// A bearing from a north that lies east of true north is smaller than the true bearing by the
// angle between them. The result is in [0, circle).
double convertBearing(double bearing, North from, North to, AngleUnit unit, double declination_deg,
                      double convergence_deg);

// An angle between two directions brought into (-180, 180] degrees: the sum or difference of
// two declinations, east positive. Any finite value in, the same direction out.
double wrapAngle_deg(double angle_deg);

// The grid-magnetic angle: from grid north to magnetic north, degrees, east positive, in
// (-180, 180]. Both inputs in degrees east of true north.
double gridMagneticAngle_deg(double declination_deg, double convergence_deg);

// Reads a bearing as typed: a decimal number with a point, blanks around it allowed, from 0 to
// the whole circle of the unit (which reads as 0). Returns false, leaving *bearing unchanged,
// for anything else.
bool parseBearing(std::string_view text, AngleUnit unit, double* bearing);

// The size of an angle in whole minutes of arc, rounded half away from zero: the one rounding
// of every angle written in degrees and minutes (60' carry into the next degree).
long roundedMinutes(double angle_deg);

// An angle in whole degrees and minutes, rounded to the nearest minute, with its side:
// 'E' for east (positive), 'W' for west, ' ' when it rounds to 0'.
struct DegreesMinutes {
    int degrees = 0;  // 0 to 180
    int minutes = 0;  // 0 to 59
    char side = ' ';
};
DegreesMinutes degreesMinutes(double angle_deg);

// "1°20′" (UTF-8): an angle's size in degrees and minutes, without its side.
std::string degreesMinutesText(const DegreesMinutes& angle);

// The angle from one north to another as maps print it: "magnetic north 1°20′ W of grid
// north", or "magnetic north on grid north" when it rounds to 0′. angle_deg is east positive,
// from `reference` to `subject` ("magnetic north", "grid north").
std::string angleBetweenNorthsText(double angle_deg, std::string_view subject, std::string_view reference);

}  // namespace grid

#endif
