#include "numbers/numbers.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <system_error>

namespace numbers {

namespace {

bool is_digit(char ch) {
    return ch >= '0' && ch <= '9';
}

bool is_space(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// The C library's conversions in the C numeric locale, whatever the process's: only for the
// rare numbers from_chars leaves aside (hexadecimal ones for scan, magnitudes beyond the
// type's range, which from_chars reports without a value).
locale_t c_numeric_locale() {
    static const locale_t loc = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// The value strtod has always given a decimal beyond double's range: an infinity or a zero.
// Without memory for a locale object the exponent alone decides; the digits' sign is the
// caller's.
double out_of_range_magnitude(const char* begin, const char* end) {
    const std::string digits(begin, end);
    const locale_t loc = c_numeric_locale();
    if (loc != static_cast<locale_t>(nullptr))
        return strtod_l(digits.c_str(), nullptr, loc);
    const std::size_t e = digits.find_first_of("eE");
    return e != std::string::npos && digits[e + 1] == '-' ? 0.0 : HUGE_VAL;
}

// Powers of ten that a float holds exactly.
constexpr float kExactPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
constexpr int kMaxExactPowerOfTen = static_cast<int>(std::size(kExactPowersOfTen)) - 1;
// The division below must round once, in single precision.
static_assert(FLT_EVAL_METHOD == 0, "float arithmetic must be evaluated in float");
constexpr std::uint32_t kMaxExactInteger = 1u << 24;  // every integer up to it is a float

// When the digits, read as a whole number, and the power of ten of the fraction are both exact
// floats, one correctly rounded division gives the float nearest to the decimal, the value
// "%f" reads (Clinger's fast path); every other number goes to from_chars. Reads the digits
// at s, with at most one point among them, into *value and returns the end of the number, or
// nullptr where the fast path does not apply.
const char* scan_short_decimal(const char* s, float* value) {
    std::uint32_t mantissa = 0;
    int fraction_digits = 0;
    bool any_digit = false, after_point = false;
    for (;; ++s) {
        if (is_digit(*s)) {
            mantissa = mantissa * 10 + static_cast<std::uint32_t>(*s - '0');
            if (mantissa > kMaxExactInteger)
                return nullptr;
            any_digit = true;
            if (after_point && ++fraction_digits > kMaxExactPowerOfTen)
                return nullptr;
        } else if (*s == '.' && !after_point) {
            after_point = true;
        } else {
            break;
        }
    }
    // An exponent, or no digit at all ("." or "inf"), is from_chars' to read.
    if (!any_digit || *s == 'e' || *s == 'E')
        return nullptr;
    *value = static_cast<float>(mantissa) / kExactPowersOfTen[fraction_digits];
    return s;
}

// The same fast path in double: a whole number of digits up to 2^53 (every such integer is a
// double) and at most 22 digits after the point (every power of ten up to 10^22 is a double).
// Reads the whole of [s, end), digits with at most one point, into *value; false, *value
// untouched, where the text is anything else or the path does not apply (from_chars then
// reads it).
bool parse_short_decimal(const char* s, const char* end, double* value) {
    constexpr int kMaxDigits = 19;  // below 10^19 the digits cannot overflow 64 bits
    constexpr std::uint64_t kMaxExactInteger = std::uint64_t{1} << 53;
    constexpr int kMaxExactFractionDigits = 22;
    static constexpr double kPowers[kMaxExactFractionDigits + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (end - s > kMaxDigits + 1)
        return false;
    std::uint64_t mantissa = 0;
    const char* point = nullptr;
    for (const char* p = s; p != end; ++p) {
        const auto digit = static_cast<unsigned>(*p - '0');
        if (digit <= 9) {
            mantissa = mantissa * 10 + digit;
        } else if (*p == '.' && point == nullptr) {
            point = p;
        } else {
            return false;
        }
    }
    const int fraction_digits = point == nullptr ? 0 : static_cast<int>(end - point - 1);
    if (mantissa > kMaxExactInteger)
        return false;
    // One correctly rounded division of two exact doubles: the double nearest the decimal.
    *value = static_cast<double>(mantissa) / kPowers[fraction_digits];
    return true;
}

// Whether value, a nonzero finite double, lies exactly halfway between two numbers of
// `decimals` decimals: value * 10^decimals is an odd multiple of 1/2. With value = M * 2^e,
// M odd, that product is M * 5^decimals * 2^(e + decimals): a half exactly when
// e == -(decimals + 1).
bool is_decimal_tie(double value, int decimals) {
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);  // value = fraction * 2^exponent
    constexpr int kDoubleMantissaBits = DBL_MANT_DIG;
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, kDoubleMantissaBits));
    exponent -= kDoubleMantissaBits;
    while ((mantissa & 1u) == 0) {
        mantissa >>= 1;
        ++exponent;
    }
    return exponent == -(decimals + 1);
}

// Adds one unit in the last digit of the decimal text [first, last) (digits and at most one
// point), carrying leftwards; a carry out of the first digit inserts a "1" before it. Returns
// the new end.
char* round_up_last_digit(char* first, char* last) {
    for (char* p = last; p != first;) {
        --p;
        if (*p == '.')
            continue;
        if (*p != '9') {
            ++*p;
            return last;
        }
        *p = '0';
    }
    std::memmove(first + 1, first, static_cast<std::size_t>(last - first));
    *first = '1';
    return last + 1;
}

// Powers of ten a double holds exactly, for the decimals the fast writer takes.
constexpr double kDoublePowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
constexpr int kMaxFastDecimals = static_cast<int>(std::size(kDoublePowersOfTen)) - 1;
// Below it every integer is a double, and the product magnitude * 10^decimals rounds by at
// most a quarter.
constexpr double kMaxFastScaled = 0x1p52;
// A remainder this close to a half may have been rounded onto or across it.
constexpr double kTieMargin = 0x1p-20;

// The common case of write_fixed without the C library's exact conversion: magnitude (finite,
// not negative) times 10^decimals, rounded to the nearest integer, is decided from the exact
// remainder fma gives (magnitude * 10^decimals - candidate, rounded once: off by at most
// 2^-54, far less than kTieMargin). Returns nullptr, having written nothing, where that
// remainder lies within kTieMargin of a half (a tie or nearly one), or where decimals or the
// magnitude are too large: write_fixed's exact path decides those. Only for speed: the
// results are the exact path's digits.
char* write_fixed_fast(char* out, double magnitude, int decimals) {
    if (decimals > kMaxFastDecimals)
        return nullptr;
    const double scale = kDoublePowersOfTen[decimals];
    const double scaled = magnitude * scale;
    if (!(scaled < kMaxFastScaled))
        return nullptr;
    // The nearest whole number, a half up (scaled + 0.5 is exact below 2^52): the remainder
    // below decides the rest.
    double rounded = static_cast<double>(static_cast<std::uint64_t>(scaled + 0.5));
    const double remainder = std::fma(magnitude, scale, -rounded);
    if (std::fabs(std::fabs(remainder) - 0.5) < kTieMargin)
        return nullptr;
    if (remainder > 0.5)
        rounded += 1.0;
    if (remainder < -0.5)
        rounded -= 1.0;
    auto units = static_cast<std::uint64_t>(rounded);
    // The digits from the last: the decimals, the point, then at least one digit before it.
    char digits[32];
    char* p = digits + sizeof digits;
    for (int i = 0; i < decimals; ++i) {
        *--p = static_cast<char>('0' + units % 10);
        units /= 10;
    }
    if (decimals > 0)
        *--p = '.';
    do {
        *--p = static_cast<char>('0' + units % 10);
        units /= 10;
    } while (units != 0);
    const auto size = static_cast<std::size_t>(digits + sizeof digits - p);
    std::memcpy(out, p, size);
    return out + size;
}

}  // namespace

bool parse(std::string_view text, double* value) {
    const char* p = text.data();
    const char* const end = p + text.size();
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // from_chars would take a second sign, "inf" and "nan"; a number starts with a digit or
    // its point.
    if (p == end || !(is_digit(*p) || *p == '.'))
        return false;
    double magnitude = 0.0;
    // Most numbers people write are short decimals: read them without the general reader.
    // A lone "." has no digit: the general reader refuses it.
    if (!(end - p == 1 && *p == '.') && parse_short_decimal(p, end, &magnitude)) {
        *value = negative ? -magnitude : magnitude;
        return true;
    }
    const std::from_chars_result result = std::from_chars(p, end, magnitude, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument || result.ptr != end)
        return false;
    if (result.ec == std::errc::result_out_of_range)
        magnitude = out_of_range_magnitude(p, end);
    *value = negative ? -magnitude : magnitude;
    return true;
}

bool parse(std::string_view text, float* value) {
    double wide = 0.0;
    if (!parse(text, &wide))
        return false;
    *value = static_cast<float>(wide);
    return true;
}

bool scan(const char** s, const char* end, float* value) {
    const char* start = *s;
    while (is_space(*start))
        ++start;
    const char* digits = start;
    const bool negative = *digits == '-';
    if (*digits == '-' || *digits == '+')
        ++digits;
    if (*digits == '-' || *digits == '+')
        return false;
    const bool hexadecimal = digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    float parsed = 0.0f;
    if (!hexadecimal) {
        if (const char* stop = scan_short_decimal(digits, &parsed)) {
            *value = negative ? -parsed : parsed;
            *s = stop;
            return true;
        }
    }
    const std::from_chars_result result = hexadecimal ? std::from_chars_result{digits, std::errc::result_out_of_range}
                                                      : std::from_chars(digits, end, parsed);
    if (result.ec == std::errc::invalid_argument)
        return false;
    if (result.ec == std::errc::result_out_of_range) {
        const locale_t loc = c_numeric_locale();
        if (loc == static_cast<locale_t>(nullptr))
            return false;
        char* stop = nullptr;
        const float slow = strtof_l(start, &stop, loc);
        if (stop == start)
            return false;
        *value = slow;
        *s = stop;
        return true;
    }
    // Rounding to nearest is symmetric, so negating the parsed magnitude is exact.
    *value = negative ? -parsed : parsed;
    *s = result.ptr;
    return true;
}

char* write_fixed(char* out, double value, int decimals) {
    if (std::isnan(value)) {
        std::memcpy(out, "nan", 3);
        return out + 3;
    }
    if (std::isinf(value))
        return std::to_chars(out, out + kMaxFixedChars, value).ptr;
    char* const first = out;
    if (std::signbit(value))
        *out++ = '-';
    const double magnitude = std::fabs(value);
    char* end = write_fixed_fast(out, magnitude, decimals);
    if (end == nullptr && magnitude != 0.0 && is_decimal_tie(magnitude, decimals)) {
        // to_chars breaks a tie to even. A tie has one decimal more exactly, ending in 5:
        // written so, its last digit dropped and the rest rounded up is the tie away from zero.
        end = std::to_chars(out, out + kMaxFixedChars - 1, magnitude, std::chars_format::fixed, decimals + 1).ptr;
        --end;
        if (decimals == 0)
            --end;  // the point
        end = round_up_last_digit(out, end);
    } else if (end == nullptr) {
        end = std::to_chars(out, out + kMaxFixedChars - 1, magnitude, std::chars_format::fixed, decimals).ptr;
    }
    // A value that rounds to zero ("-0.001" at two decimals, or -0.0) reads as zero: no sign.
    const bool reads_as_zero = std::all_of(out, end, [](char ch) { return ch == '0' || ch == '.'; });
    if (out != first && reads_as_zero) {
        std::memmove(first, out, static_cast<std::size_t>(end - out));
        return end - 1;
    }
    return end;
}

std::string fixed(double value, int decimals) {
    char text[kMaxFixedChars];
    return std::string(text, write_fixed(text, value, decimals));
}

std::string shortest(double value) {
    char text[kMaxFixedChars];
    return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr);
}

std::string shortest(float value) {
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr);
}

std::string general(double value, int significant) {
    char text[64];
    return std::string(text,
                       std::to_chars(text, text + sizeof text, value, std::chars_format::general, significant).ptr);
}

}  // namespace numbers
