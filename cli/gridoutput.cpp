/*
 * Writes the text of the --grid and --bearing answers. A UTM/UPS point's or a national grid's
 * convergence is set beside the model's declination, with the grid-magnetic angle derived from the
 * two, and a bearing from one north is given from all three. Angles go through writeNumber into a
 * kMaxResultChars buffer, and grid coordinates go through numbers::fixed on the double. Each
 * answer has a worded form with one labelled line per value, and, with all, a single
 * space-separated row for tables. parse_north reads the same north names that bearing_lines
 * writes.
 */
#include "cli/gridoutput.h"

#include "cli/batch.h"
#include "cli/numbers.h"

#include <cmath>

#include "numbers/numbers.h"

namespace cli {

namespace {

// writeNumber fills the buffer and returns the end of what it wrote, so the string is cut from
// text to that end and needs no terminator.
std::string number(double value, int precision) {
    char text[kMaxResultChars];
    char* end = writeNumber(text, value, precision);
    return std::string(text, end);
}

// A grid coordinate (metres, or the grid's feet): a northing of 6 580 824 m is past single
// precision's 7 digits, so these are written from the double.
std::string metres(double value_m, int precision) {
    return numbers::fixed(value_m, precision);
}

}  // namespace

std::string grid_lines(const grid::GridPoint& point, double declination_deg, int precision, bool all) {
    // Declination and convergence are both degrees east of true north; the angle derived from them
    // is what the worded form calls magnetic north relative to grid north.
    const double gma_deg = grid::gridMagneticAngle_deg(declination_deg, point.convergence_deg);
    const std::string zone = grid::zoneName(point);
    if (all) {
        // One word a column: "UPS N" becomes "UPS-N".
        const std::string zone_column = point.zone == grid::kUpsZone ? (point.north ? "UPS-N" : "UPS-S") : zone;
        return number(declination_deg, precision) + ' ' + number(point.convergence_deg, precision) + ' ' +
               number(gma_deg, precision) + ' ' + zone_column + ' ' + point.mgrs + '\n';
    }
    // Each worded line gives the number, then the same angle in words between two norths; for
    // example, -0.53 for declination reads "magnetic north 0°32′ W of true north".
    auto line = [&](const char* name, double value, const char* subject, const char* reference) {
        return std::string(name) + ' ' + number(value, precision) + " (" +
               grid::angleBetweenNorthsText(value, subject, reference) + ")\n";
    };
    return "zone " + zone + '\n' + line("convergence", point.convergence_deg, "grid north", "true north") +
           line("declination", declination_deg, "magnetic north", "true north") +
           line("grid-magnetic angle", gma_deg, "magnetic north", "grid north") + "mgrs " + point.mgrs + '\n';
}

std::string national_grid_lines(const grid::NationalGrid& grid, const grid::GridValues& values, double declination_deg,
                                int precision, bool all) {
    const double gma_deg = grid::gridMagneticAngle_deg(declination_deg, values.convergence_deg);
    if (all) {
        std::string packed;
        // With all, the reference loses its blanks so it stays one column: "TQ 30591 79571"
        // becomes "TQ3059179571".
        for (char c : values.reference) {
            if (c != ' ')
                packed += c;
        }
        return number(declination_deg, precision) + ' ' + number(values.convergence_deg, precision) + ' ' +
               number(gma_deg, precision) + ' ' + grid.epsgName() + ' ' + metres(values.easting_m, precision) + ' ' +
               metres(values.northing_m, precision) + ' ' + packed + '\n';
    }
    auto line = [&](const char* name, double value, const char* subject, const char* reference) {
        return std::string(name) + ' ' + number(value, precision) + " (" +
               grid::angleBetweenNorthsText(value, subject, reference) + ")\n";
    };
    // The coordinates named and measured as the grid defines them: a westing is a westing, a
    // US survey foot no metre.
    const grid::GridAxes& axes = grid.axes();
    return "grid " + grid.name() + " (" + grid.epsgName() + ")\n" + axes.first + ' ' +
           metres(values.easting_m, precision) + '\n' + axes.second + ' ' + metres(values.northing_m, precision) +
           "\nunit " + axes.unit + "\nreference " + values.reference + '\n' +
           line("convergence", values.convergence_deg, "grid north", "true north") +
           line("declination", declination_deg, "magnetic north", "true north") +
           line("grid-magnetic angle", gma_deg, "magnetic north", "grid north");
}

bool parse_north(std::string_view text, grid::North* north) {
    if (text == "true")
        *north = grid::North::True;
    else if (text == "grid")
        *north = grid::North::Grid;
    else if (text == "magnetic")
        *north = grid::North::Magnetic;
    else
        return false;
    return true;
}

std::string bearing_lines(double bearing, grid::North from, grid::AngleUnit unit, double declination_deg,
                          double convergence_deg, int precision) {
    struct Named {
        const char* name;
        grid::North north;
    };
    const Named norths[] = {
        {"true", grid::North::True}, {"grid", grid::North::Grid}, {"magnetic", grid::North::Magnetic}};
    std::string lines;
    for (const Named& to : norths) {
        double value = grid::convertBearing(bearing, from, to.north, unit, declination_deg, convergence_deg);
        // A bearing just short of the full circle rounds up to it: shown as 0, as a compass does.
        if (std::abs(value - grid::circle(unit)) < 0.5 * std::pow(10.0, -precision))
            value = 0;
        lines += std::string(to.name) + ' ' + number(value, precision) + '\n';
    }
    return lines;
}

}  // namespace cli
