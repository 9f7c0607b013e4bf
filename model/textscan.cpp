/*
 * Reads white space and base-10 whole numbers without the C library or the user's locale, moving
 * the caller's text pointer past what was read.
 */
#include "model/textscan.h"

namespace model {

bool isSpace(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

const char* skipSpaces(const char* s) {
    while (isSpace(*s))
        ++s;
    return s;
}

bool scanLong(const char** s, long* value) {
    const char* p = skipSpaces(*s);
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    if (*p < '0' || *p > '9')
        return false;
    constexpr long kMax = 0x7fffffffffffffffL;
    unsigned long magnitude = 0;
    // The negative limit is one larger, so that the most negative long can be read.
    const unsigned long limit = negative ? static_cast<unsigned long>(kMax) + 1 : static_cast<unsigned long>(kMax);
    bool saturated = false;
    for (; *p >= '0' && *p <= '9'; ++p) {
        const unsigned long digit = static_cast<unsigned long>(*p - '0');
        // magnitude * 10 + digit stays within limit exactly when magnitude <= (limit - digit) /
        // 10. Once saturated, the remaining digits are still consumed, so *s ends after the whole
        // number.
        if (saturated || magnitude > (limit - digit) / 10) {
            saturated = true;
            continue;
        }
        magnitude = magnitude * 10 + digit;
    }
    // Negation is done in unsigned arithmetic, so the limit of a negative number becomes the most
    // negative long.
    if (saturated)
        magnitude = limit;
    *value = negative ? static_cast<long>(0UL - magnitude) : static_cast<long>(magnitude);
    *s = p;
    return true;
}

}  // namespace model
