/*
 * Reads the declination text a map's margin prints, then does arithmetic on it.
 * parsePrintedDeclination walks the text with a Cursor, reading a declination angle, a year and an
 * optional annual change, where readAngle handles signs, marks and side letters. The Cursor's
 * position is shared by every reader, and each reader rewinds it when it gives up so the next part
 * can try the same characters. The remaining functions wrap their results through the grid unit's
 * angle helpers.
 */
#include "throughtime/mapdeclination.h"

#include "numbers/numbers.h"

#include <cctype>
#include <cmath>

namespace throughtime {

namespace {

constexpr double kMinutesPerDegree = 60.0;

// A reader over the text, blanks skipped between parts.
struct Cursor {
    std::string_view text;
    std::size_t at = 0;

    // Commas count as blanks, so "4°30'W, 1985, 8'E" reads like the same text with spaces.
    void skipBlanks() {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == ','))
            ++at;
    }
    bool done() {
        skipBlanks();
        return at == text.size();
    }
    bool take(std::string_view token) {
        if (text.substr(at, token.size()) != token)
            return false;
        at += token.size();
        return true;
    }
    // An unsigned decimal number: digits with an optional point.
    bool number(double* value) {
        const std::size_t start = at;
        while (at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '.'))
            ++at;
        if (at == start)
            return false;
        // Greedy digits and points such as "1.2.3" may still fail to parse; rewinding leaves the
        // cursor where it began, so the caller sees nothing consumed.
        if (!numbers::parse(text.substr(start, at - start), value)) {
            at = start;
            return false;
        }
        return true;
    }
};

bool takeDegreeMark(Cursor& c) {
    return c.take("\u00b0") || c.take("\u00ba") || c.take("d");
}
bool takeMinuteMark(Cursor& c) {
    return c.take("\u2032") || c.take("'") || c.take("\u2019");
}

// An angle: [sign] then degrees [minutes] with marks and a side, or a signed decimal.
// minutes_alone: a lone number with a minute mark is minutes (an annual change, 8′E).
bool readAngle(Cursor& c, double* angle_deg) {
    c.skipBlanks();
    const std::size_t start = c.at;
    double sign = 1.0;
    if (c.take("-") || c.take("\u2212"))
        sign = -1.0;
    else
        c.take("+");
    double first = 0;
    if (!c.number(&first)) {
        c.at = start;
        return false;
    }
    double degrees = first;
    bool marked = false;
    if (takeDegreeMark(c)) {
        marked = true;
        // Minutes are optional after degrees. In "4° 1985" the 1985 has no minute mark, so the
        // cursor goes back to before_minutes and the year reader gets it.
        const std::size_t before_minutes = c.at;
        c.skipBlanks();
        double minutes = 0;
        if (c.number(&minutes) && takeMinuteMark(c)) {
            // Rejects minutes such as 4°75'W rather than carrying them into degrees.
            if (minutes >= kMinutesPerDegree)
                return false;
            degrees += minutes / kMinutesPerDegree;
        } else {
            c.at = before_minutes;
        }
    } else if (takeMinuteMark(c)) {
        marked = true;
        if (first >= kMinutesPerDegree)
            return false;
        // A lone minute mark means minutes only: 8'E gives 8 / 60 = 0.1333 degrees.
        degrees = first / kMinutesPerDegree;
    }
    // A side letter, after the angle, with or without a blank.
    const std::size_t before_side = c.at;
    c.skipBlanks();
    if (c.at < c.text.size()) {
        const char side = static_cast<char>(std::toupper(static_cast<unsigned char>(c.text[c.at])));
        // The letter must end a word, so the E of a following word such as "East" is not taken as
        // a side.
        const bool word_ends = c.at + 1 == c.text.size() || c.text[c.at + 1] == ' ' || c.text[c.at + 1] == ',';
        if ((side == 'E' || side == 'W') && word_ends) {
            // "-4.5W" gives the direction twice and is refused rather than guessing which wins.
            if (sign < 0)
                return false;  // a sign and a side
            ++c.at;
            *angle_deg = side == 'W' ? -degrees : degrees;
            return true;
        }
    }
    c.at = before_side;
    // "4°30' 1985" has marks but no side and fails. "+4°30' 1985" reads as 4.5 east, and "-4°30'"
    // as 4.5 west. A plain decimal needs neither.
    if (marked && sign > 0 && c.text[start] != '+') {
        // Marks without a side read as east only with an explicit sign; a map always prints
        // the side.
        return false;
    }
    *angle_deg = sign * degrees;
    return true;
}

}  // namespace

Result<PrintedDeclination> parsePrintedDeclination(std::string_view text) {
    Cursor c{text};
    PrintedDeclination result;
    if (!readAngle(c, &result.declination_deg))
        return fail(Error::Kind::bad_declination, "the declination is not an angle such as 4°30'W or -4.5");
    if (std::abs(result.declination_deg) > kMaxPrintedDeclination_deg)
        return fail(Error::Kind::bad_declination, "the declination is more than 180° east or west");
    c.skipBlanks();
    double year = 0;
    const std::size_t year_start = c.at;
    // The year's text must span at least four characters and its value must lie in [1, 10000).
    if (!c.number(&year) || c.at - year_start < 4 || year < 1 || year >= 10000)
        return fail(Error::Kind::bad_year, "no year after the declination (such as 1985)");
    // The year must be followed by the end, a blank or a comma. Otherwise "1985-06-01" would leave
    // "-06" to be read as an annual change.
    if (c.at < text.size() && text[c.at] != ' ' && text[c.at] != '\t' && text[c.at] != ',') {
        // "1985-06-01": a date where the map prints its year; not an annual change of -06.
        return fail(Error::Kind::bad_year, "the year is not a year such as 1985 or 1985.5 (a map prints no day)");
    }
    result.year = year;
    // done() skips blanks first. Anything left must be one angle with nothing after it. With no
    // change, change_deg_per_year stays empty.
    if (!c.done()) {
        double change = 0;
        if (!readAngle(c, &change) || !c.done())
            return fail(Error::Kind::bad_change, "the annual change is not an angle such as 8'E or 0.13");
        if (std::abs(change) > kMaxPrintedChange_degPerYear)
            return fail(Error::Kind::bad_change, "the annual change is more than 1° a year");
        result.change_deg_per_year = change;
    }
    return result;
}

double extrapolatedDeclination_deg(const PrintedDeclination& printed, double year) {
    // For 4°30'W 1985 with 8'E a year, at 2000 this gives -4.5 + 0.1333 × 15 = -2.5, that is 2°30'
    // west.
    return grid::wrapAngle_deg(printed.declination_deg +
                               printed.change_deg_per_year.value_or(0.0) * (year - printed.year));
}

double declinationDifference_deg(double model_deg, double map_deg) {
    return grid::wrapAngle_deg(model_deg - map_deg);
}

CarriedBearing carryBearing(double bearing, grid::North from, grid::AngleUnit unit, double declination_then_deg,
                            double declination_now_deg, double convergence_deg) {
    CarriedBearing carried;
    // Every later bearing starts from this true bearing. Grid north does not move, and the two
    // magnetic bearings differ only in which declination is passed in.
    carried.true_bearing =
        grid::convertBearing(bearing, from, grid::North::True, unit, declination_then_deg, convergence_deg);
    carried.grid_bearing = grid::convertBearing(carried.true_bearing, grid::North::True, grid::North::Grid, unit,
                                                declination_then_deg, convergence_deg);
    carried.magnetic_then = grid::convertBearing(carried.true_bearing, grid::North::True, grid::North::Magnetic, unit,
                                                 declination_then_deg, convergence_deg);
    carried.magnetic_now = grid::convertBearing(carried.true_bearing, grid::North::True, grid::North::Magnetic, unit,
                                                declination_now_deg, convergence_deg);
    return carried;
}

}  // namespace throughtime
