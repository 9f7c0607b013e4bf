// The command line's grid and bearing answers: the zone, the grid convergence, the
// grid-magnetic angle and the MGRS reference of a place, and a bearing read from one north in
// the other two. Standard C++ only; this is where the declination (from the model) and the
// convergence (from the grid) meet.
#ifndef DECLIMAP_CLI_GRIDOUTPUT_H
#define DECLIMAP_CLI_GRIDOUTPUT_H

#include <string>
#include <string_view>

#include "grid/bearing.h"
#include "grid/gridpoint.h"
#include "grid/nationalgrid.h"

namespace cli {

// What --grid prints for a place, each line ending in '\n'.
//   declination_deg  the model's declination there, degrees east of true north
//   precision        decimals of every number, 0 to kMaxPrecision
// Without all, one line for each value in words:
//   zone 30V
//   convergence -1.68 (grid north 1°41′ W of true north)
//   declination -0.53 (magnetic north 0°32′ W of true north)
//   grid-magnetic angle 1.15 (magnetic north 1°09′ E of grid north)
//   mgrs 30VUH7763396568
// With all, one line of columns: declination, convergence, grid-magnetic angle (degrees),
// zone, MGRS reference.
std::string grid_lines(const grid::GridPoint& point, double declination_deg, int precision, bool all);

// What --grid prints for a place on a national grid (--grid-crs), each line ending in '\n':
//   grid British National Grid (EPSG:27700)
//   easting 530591.17
//   northing 179571.07
//   unit metre
//   reference TQ 30591 79571
//   convergence 1.47 (grid north 1°28′ E of true north)
//   declination ...
//   grid-magnetic angle ... (magnetic north ... of grid north)
// With all, one line of columns: declination, convergence, grid-magnetic angle (degrees),
// the grid (EPSG:27700), easting, northing, the reference without its blanks. The two
// coordinates are named as the grid names them (westing, southing where its axes point west
// or south: EPSG:2048, Krovak EPSG:2065, whose southing comes first) and are in its unit
// (metre, US survey foot: EPSG:2227).
std::string national_grid_lines(const grid::NationalGrid& grid, const grid::GridValues& values, double declination_deg,
                                int precision, bool all);

// Reads the name of a north: "true", "grid" or "magnetic". False for anything else.
bool parse_north(std::string_view text, grid::North* north);

// What --bearing prints: the bearing from each north, one line each, "true 100.00",
// "grid 102.00", "magnetic 95.00", in the unit it was given in.
//   bearing          from north `from`, in unit, [0, circle)
//   declination_deg  and convergence_deg: degrees east of true north
std::string bearing_lines(double bearing, grid::North from, grid::AngleUnit unit, double declination_deg,
                          double convergence_deg, int precision);

}  // namespace cli

#endif
