/*
 * Reads, checks and writes the command line's numbers, mostly by passing the work to numbers/.
 * inRange combines Coord's float checks with the same limits in double. outOfRangeReason and
 * outsideStatedRange build message endings from the user's text, cut to kMaxQuotedChars bytes and
 * escaped. parseYear chooses between a date and a decimal year by the text's form, and writeNumber
 * writes non-finite values as kNotFiniteText.
 */
#include "cli/numbers.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "cli/messages.h"
#include "coordinates/coordinates.h"
#include "model/geomag.h"
#include "model/modellibrary.h"
#include "numbers/numbers.h"

namespace cli {

namespace {

// A limit as short as it reads exactly: "-100000", "850000".
std::string shortest(float value) {
    return numbers::shortest(value);
}

bool is_digit(char ch) {
    return ch >= '0' && ch <= '9';
}

}  // namespace

bool parseNumber(std::string_view text, float* value) {
    return numbers::parse(text, value);
}

bool parseNumber(std::string_view text, double* value) {
    return numbers::parse(text, value);
}

bool parsePrecision(std::string_view text, int* precision) {
    int parsed = 0;
    const char* const end = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), end, parsed);
    // from_chars rejects "+3", trailing text ("2x") and overflow. It accepts "-0", which the sign
    // check refuses. The empty check comes before text[0], so an empty text is never indexed.
    if (result.ec != std::errc() || result.ptr != end || text.empty() || text[0] == '-')
        return false;
    if (parsed > kMaxPrecision)
        return false;
    *precision = parsed;
    return true;
}

bool inRange(PlaceValue which, double value) {
    // The dialog's checks (Coord's, in float), and the limits again in double: a value a hair
    // beyond one rounds to it in float.
    Coord checker{};
    // Coord checks in float, where 90.0000000001 rounds to 90 and passes. The double comparison
    // then refuses it. Written as !(x > limit), the comparison lets a NaN through.
    const auto single = static_cast<float>(value);
    switch (which) {
        case PlaceValue::latitude:
            return checker.ControlLatitude(single) == 0 && !(std::fabs(value) > 90.0);
        case PlaceValue::longitude:
            return checker.ControlLongitude(single) == 0 && !(std::fabs(value) > 180.0);
        case PlaceValue::altitude:
            return checker.ControlAltitude(single) == 0 && !(value < static_cast<double>(kLowestAltitude_m)) &&
                   !(value > static_cast<double>(Coord::kAltitudeLimit_m));
    }
    return false;
}

std::string outOfRangeReason(PlaceValue which, std::string_view text) {
    std::string reason = escaped(text.substr(0, kMaxQuotedChars));
    switch (which) {
        case PlaceValue::latitude:
            return reason + " is out of range (-90 to 90 degrees)";
        case PlaceValue::longitude:
            return reason + " is out of range (-180 to 180 degrees)";
        case PlaceValue::altitude:
            return reason + " is out of range (" + shortest(kLowestAltitude_m) + " to 1000000 metres)";
    }
    return reason;
}

bool inStatedRange(double altitude_m) {
    return altitude_m >= static_cast<double>(kLowestStatedAltitude_m) &&
           altitude_m <= static_cast<double>(kHighestStatedAltitude_m);
}

std::string outsideStatedRange(std::string_view altitude_text) {
    return escaped(altitude_text.substr(0, kMaxQuotedChars)) + " is outside the model's range (" +
           shortest(kLowestStatedAltitude_m) + " to " + shortest(kHighestStatedAltitude_m) + " metres): less accurate";
}

bool parseYear(std::string_view text, double* year, bool* bad_date) {
    *bad_date = false;
    // A date has its hyphen after four digits; a number never has one there.
    if (text.size() >= 5 && text[4] == '-' && is_digit(text[0])) {
        model::CivilDate date;
        if (!model::parse_iso_date(text, &date)) {
            *bad_date = text.size() == 10 && text[7] == '-';
            return false;
        }
        *year = model::decimal_year(date);
        return true;
    }
    return parseNumber(text, year);
}

char* writeNumber(char* out, double value, int precision) {
    if (!std::isfinite(value)) {
        // Used for infinities as well as NaN. No NUL is written, here or by write_fixed.
        std::memcpy(out, kNotFiniteText.data(), kNotFiniteText.size());
        return out + kNotFiniteText.size();
    }
    return numbers::write_fixed(out, value, precision);
}

}  // namespace cli
