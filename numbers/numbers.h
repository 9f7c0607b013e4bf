// Numbers in files and for scripts: the one reader and the one writer every unit uses for text
// a program or a file holds (coefficient files, the IGRF table, the gazetteer, the command
// line's arguments, results, exports and messages that quote numbers).
//
// They follow the C rules whatever the process's locale: a decimal point, no group separator.
// A desktop set to a locale with a decimal comma makes the C library's strtod, sscanf("%f"),
// std::stod and printf("%f") read and write commas (the toolkit adopts the desktop's locale at
// start), so those are used nowhere else; a test greps the sources for them. What the window
// shows a person follows the window's locale and is not written here.
//
// The bottom of the house: standard C++ and the C library only, no Qt, nothing of the program.
#ifndef DECLIMAP_NUMBERS_NUMBERS_H
#define DECLIMAP_NUMBERS_NUMBERS_H

#include <string>
#include <string_view>

namespace numbers {

// ---- Reading ----

// Reads the whole of text as a decimal number: an optional sign, digits with at most one point
// (at least one digit), an optional exponent ("-33.9", "+5", ".5", "4.", "1e3"). Blanks are
// not part of it. Words ("nan", "inf"), hexadecimal, a second sign, group separators and
// decimal commas are refused. A magnitude beyond double's range reads as an infinity, one below
// it as zero (with its sign), as strtod gives them.
// Returns false, with *value untouched, where the whole text is not such a number.
bool parse(std::string_view text, double* value);

// The same number rounded to float through double, as a field's text turns into a float
// (rounding straight to float differs in the last bit for a few inputs); beyond a float's range
// it becomes an infinity.
bool parse(std::string_view text, float* value);

// Reads one number at *s as "%f" reads it in the C locale: leading white space, a sign, then a
// decimal number with an optional exponent, a hexadecimal one, "inf" or "nan". A magnitude
// beyond a float's range becomes an infinity or a denormal/zero. The text must hold a NUL at
// or before end (it is a C string). Moves *s past the number; returns false, with *s and
// *value untouched, where no number starts.
// Short decimals ("-29404.8"), the coefficient files' numbers, take a fast path several times
// quicker than sscanf.
bool scan(const char** s, const char* end, float* value);

// ---- Writing ----

// The widest number write_fixed writes for a double: sign, 309 digits, point, the decimals.
constexpr int kMaxDecimals = 17;
constexpr std::size_t kMaxFixedChars = 1 + 309 + 1 + kMaxDecimals;

// Writes value at out with decimals (0 to kMaxDecimals) digits after the point: the exact
// value of the double rounded once to the nearest, a tie away from zero (as the toolkit writes
// the window's numbers), and a result that reads as zero written without a sign ("0.00",
// never "-0.00"). "nan", "inf" or "-inf" where value is not finite. No locale, no allocation.
// out must have room for kMaxFixedChars; returns the end of what it wrote (no NUL).
char* write_fixed(char* out, double value, int decimals);
std::string fixed(double value, int decimals);

// The shortest text that reads back as the same number, in plain notation: "2025", "2027.5",
// "0.1" (for the float 0.1f, not its double's digits).
std::string shortest(double value);
std::string shortest(float value);

// As printf's "%.<significant>g" writes it in the C locale: "1e+06", "2027.5".
std::string general(double value, int significant);

}  // namespace numbers

#endif
