/*
 * Converts bearings between true, grid and magnetic north in degrees or mils, reads typed
 * bearings, and writes the angles between norths in degrees and minutes. Each north's offset from
 * true north comes in as a number; a conversion adds the difference of two offsets, scaled to the
 * unit, then wraps. Every text form rounds through roundedMinutes, so size and side agree.
 */
#include "grid/bearing.h"

#include <charconv>
#include <cmath>

#include "numbers/numbers.h"

namespace grid {

namespace {

constexpr int kMinutesPerDegree = 60;

// Angle from true north to a north, degrees east positive.
double northOffset_deg(North north, double declination_deg, double convergence_deg) {
    switch (north) {
        case North::True:
            return 0.0;
        case North::Grid:
            return convergence_deg;
        case North::Magnetic:
            return declination_deg;
    }
    // A value outside the three named norths takes no offset.
    return 0.0;
}

}  // namespace

double circle(AngleUnit unit) {
    return unit == AngleUnit::Mils ? kMilsPerCircle : kDegreesPerCircle;
}

double wrapBearing(double bearing, AngleUnit unit) {
    const double full = circle(unit);
    // fmod keeps the sign of bearing, so -30 degrees gives -30 and then 330.
    double wrapped = std::fmod(bearing, full);
    if (wrapped < 0)
        wrapped += full;
    // fmod of a tiny negative value plus the circle rounds to the circle itself.
    return wrapped >= full ? 0.0 : wrapped;
}

double convertBearing(double bearing, North from, North to, AngleUnit unit, double declination_deg,
                      double convergence_deg) {
    // Offset of the source north minus that of the target: a magnetic bearing of 100 degrees with
    // 5 degrees east declination becomes 105 true, and in mils the 5 degrees add about 88.9.
    const double shift_deg =
        northOffset_deg(from, declination_deg, convergence_deg) - northOffset_deg(to, declination_deg, convergence_deg);
    return wrapBearing(bearing + shift_deg * circle(unit) / kDegreesPerCircle, unit);
}

double wrapAngle_deg(double angle_deg) {
    // For example, 190 gives -170.
    double angle = std::remainder(angle_deg, kDegreesPerCircle);
    // remainder gives [-180, 180]; -180 and 180 are the same direction, named east.
    if (angle <= -kDegreesPerCircle / 2)
        angle += kDegreesPerCircle;
    return angle;
}

double gridMagneticAngle_deg(double declination_deg, double convergence_deg) {
    // Declination 2 east and convergence 3 east give -1: magnetic north lies one degree west of
    // grid north.
    return wrapAngle_deg(declination_deg - convergence_deg);
}

bool parseBearing(std::string_view text, AngleUnit unit, double* bearing) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    double value = 0;
    // One plus is taken off above: a second sign is no bearing; nor is an exponent.
    if (text.front() == '+' || text.front() == '-' || text.find_first_of("eE") != std::string_view::npos ||
        !numbers::parse(text, &value) || !std::isfinite(value))
        return false;
    // The whole circle passes here and wrapBearing turns it to 0; *bearing is written only on
    // success.
    if (value < 0 || value > circle(unit))
        return false;
    *bearing = wrapBearing(value, unit);
    return true;
}

long roundedMinutes(double angle_deg) {
    // For example, 1.3333 degrees is 79.998 minutes, rounded to 80, which reads 1°20′.
    return std::lround(std::abs(angle_deg) * kMinutesPerDegree);
}

DegreesMinutes degreesMinutes(double angle_deg) {
    DegreesMinutes result;
    const long total_minutes = roundedMinutes(angle_deg);
    result.degrees = static_cast<int>(total_minutes / kMinutesPerDegree);
    result.minutes = static_cast<int>(total_minutes % kMinutesPerDegree);
    // The side comes only from a nonzero rounded size: -0.005 degrees is 0.3 minutes, rounds to 0
    // and keeps ' '. 1.9999 degrees rounds to 120 minutes, read as 2°00′.
    if (total_minutes != 0)
        result.side = angle_deg > 0 ? 'E' : 'W';
    return result;
}

std::string degreesMinutesText(const DegreesMinutes& angle) {
    std::string minutes = std::to_string(angle.minutes);
    // Minutes are padded to two digits, 5 becoming 05.
    if (minutes.size() < 2)
        minutes.insert(0, "0");
    return std::to_string(angle.degrees) + "\u00b0" + minutes + "\u2032";
}

std::string angleBetweenNorthsText(double angle_deg, std::string_view subject, std::string_view reference) {
    const DegreesMinutes angle = degreesMinutes(angle_deg);
    std::string text(subject);
    if (angle.side == ' ')
        return text + " on " + std::string(reference);
    return text + ' ' + degreesMinutesText(angle) + ' ' + angle.side + " of " + std::string(reference);
}

}  // namespace grid
