// For tests run once per locale (declimap_add_locale_tests): takes the locale from the
// environment as the program does at start, and checks that it took effect, so a test that
// passes under "fr_FR" did run with a decimal comma.
#ifndef DECLIMAP_TESTS_NUMBERS_LOCALE_CHECK_H
#define DECLIMAP_TESTS_NUMBERS_LOCALE_CHECK_H

#include <clocale>
#include <cstdlib>
#include <string>

namespace numbers_test {

// Empty when the process writes the decimal point DECLIMAP_TEST_DECIMAL_POINT names (or none
// is named), otherwise what is wrong.
inline std::string adopt_environment_locale() {
    if (std::setlocale(LC_ALL, "") == nullptr)
        return "the locale of the environment cannot be set";
    const char* expected = std::getenv("DECLIMAP_TEST_DECIMAL_POINT");
    const std::string written = std::localeconv()->decimal_point;
    if (expected != nullptr && written != expected)
        return "the locale writes \"" + written + "\" as its decimal point, \"" + expected + "\" expected";
    return {};
}

}  // namespace numbers_test

#endif
