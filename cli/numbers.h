// The command line's numbers: reading a value of an option or of a batch line, checking it
// against the dialog's ranges, and writing a result for scripts. Numbers are read and written
// in the C locale, with a decimal point whatever the user's locale (numbers/numbers.h does the
// reading and the writing). Standard C++ only.
#ifndef DECLIMAP_CLI_NUMBERS_H
#define DECLIMAP_CLI_NUMBERS_H

#include <string>
#include <string_view>

namespace cli {

// Decimals of every column: 2 unless asked otherwise, as the dialog shows.
constexpr int kDefaultPrecision = 2;
constexpr int kMaxPrecision = 12;

// What a result that is no finite number is written as.
constexpr std::string_view kNotFiniteText = "nan";

// Reads a decimal number written with a point in any locale: an optional sign, digits with an
// optional point, an optional exponent ("-33.9", "+5", ".5", "1e3"). Blanks around it are not
// part of it. The text goes to double and then to float, as the dialog turns a field's text
// into a value, so a magnitude beyond a float's range becomes an infinity. Words ("nan",
// "inf"), hexadecimal, group separators and decimal commas are refused. Returns false, with
// *value untouched, where the whole text is not such a number.
bool parseNumber(std::string_view text, float* value);
// The same number kept in double, as the command line reads its arguments and lines.
bool parseNumber(std::string_view text, double* value);

// Reads a whole number of decimals, 0 to kMaxPrecision. Returns false otherwise.
bool parsePrecision(std::string_view text, int* precision);

// The range checks: the dialog's (Coord's), and for the altitude also the lowest height the
// model gives a result for (kLowestAltitude_m, model/geomag.h):
//   latitude_deg  -90 to 90      longitude_deg  -180 to 180      altitude_m  -100000 to 1000000
// A NaN passes, as in the dialog.
enum class PlaceValue { latitude, longitude, altitude };
bool inRange(PlaceValue which, double value);
// The end of the message for a value out of range, with the value as it was written:
// "95 is out of range (-90 to 90 degrees)".
std::string outOfRangeReason(PlaceValue which, std::string_view text);

// Whether an altitude in metres lies in the range the model is made for, -1000 to 850000.
bool inStatedRange(double altitude_m);
// The end of the warning for an altitude outside that range, as it was written:
// "900000 is outside the model's range (-1000 to 850000 metres): less accurate".
std::string outsideStatedRange(std::string_view altitude_text);

// Reads a year field: a decimal year ("2004.5") as parseNumber reads it, or a date
// ("1962-05-01") as its decimal year, year + (day of the year - 1) / (days in the year).
// Returns false, *year untouched, for anything else; *bad_date is then true when the text has
// a date's form but names no day of the calendar ("2026-02-30").
bool parseYear(std::string_view text, double* year, bool* bad_date);

// Writes value at out with precision (0 to kMaxPrecision) decimals after the point, as the
// dialog writes its result: the exact value rounded once, a tie away from zero, and a result
// that reads as zero written "0.00", never "-0.00" (numbers::write_fixed); "nan" for any value
// that is not finite. No locale, no allocation.
// Returns the end of what it wrote (at most 1 + 39 + 1 + precision characters, no NUL, for a
// value a float holds; results are such values).
char* writeNumber(char* out, double value, int precision);

}  // namespace cli

#endif
