// The one reader and writer of numbers in files and for scripts, run under every locale a
// desktop may be set to (tests/numbers/CMakeLists.txt): what they read and write never changes.
#include <gtest/gtest.h>

#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "numbers/numbers.h"
#include "tests/numbers/locale_check.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct ReadCase {
    const char* text;
    bool read;
    double value;  // exactly: each is the double nearest to the text
};

TEST(Numbers, ParseReadsWholeDecimalTextsOnly) {
    const ReadCase cases[] = {
        {"48.5", true, 48.5},
        {"-33.9", true, -33.9},
        {"+5", true, 5.0},
        {".5", true, 0.5},
        {"4.", true, 4.0},
        {"1e3", true, 1000.0},
        {"2.5E-2", true, 0.025},
        {"-0", true, -0.0},
        {"1e400", true, kInfinity},
        {"-1e400", true, -kInfinity},
        {"1e-400", true, 0.0},
        {"2029.99994", true, 2029.99994},
        {"", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {".", false, 0},
        {"48,5", false, 0},
        {"1 000", false, 0},
        {" 5", false, 0},
        {"5 ", false, 0},
        {"nan", false, 0},
        {"inf", false, 0},
        {"-infinity", false, 0},
        {"0x10", false, 0},
        {"--5", false, 0},
        {"+-5", false, 0},
        {"1e", false, 0},
        {"e5", false, 0},
        {"5e+", false, 0},
        {"4.5.6", false, 0},
    };
    for (const ReadCase& c : cases) {
        double value = 123.0;
        EXPECT_EQ(numbers::parse(c.text, &value), c.read) << '"' << c.text << '"';
        if (c.read) {
            EXPECT_EQ(value, c.value) << '"' << c.text << '"';
            EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << '"' << c.text << '"';
        } else {
            EXPECT_EQ(value, 123.0) << "untouched after \"" << c.text << '"';
        }
    }
}

// Decimals of every length around the short ones read without the general reader (15 digits,
// 22 after the point), leading zeros included: the same double as strtod in the C locale, the
// correctly rounded reference.
TEST(Numbers, ParseGivesTheNearestDoubleForShortAndLongDecimals) {
    const locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    ASSERT_NE(c_locale, static_cast<locale_t>(nullptr));
    std::mt19937 random(3);
    std::uniform_int_distribution<int> digit(0, 9), length(1, 26), zeros(0, 3);
    for (int i = 0; i < 20000; ++i) {
        std::string text = i % 2 == 0 ? "" : "-";
        text.append(static_cast<std::size_t>(zeros(random)), '0');
        const int digits = length(random);
        const int point = std::uniform_int_distribution<int>(0, digits)(random);
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                text.push_back('.');
            text.push_back(static_cast<char>('0' + digit(random)));
        }
        double value = 0;
        ASSERT_TRUE(numbers::parse(text, &value)) << text;
        const double expected = strtod_l(text.c_str(), nullptr, c_locale);
        EXPECT_EQ(value, expected) << text;
        EXPECT_EQ(std::signbit(value), std::signbit(expected)) << text;
    }
    freelocale(c_locale);
}

TEST(Numbers, ParseToFloatRoundsThroughDouble) {
    // 1.00000005960464477539 is the midpoint between 1 and the next float, just above it in the
    // text: through double it rounds to the midpoint, which then ties to even, 1.
    float value = 0.0f;
    ASSERT_TRUE(numbers::parse("1.000000059604644775390625000001", &value));
    EXPECT_EQ(value, 1.0f);
    ASSERT_TRUE(numbers::parse("1e39", &value));
    EXPECT_TRUE(std::isinf(value));
    ASSERT_TRUE(numbers::parse("47.92", &value));
    EXPECT_EQ(value, 47.92f);
}

// scan reads what "%f" reads in the C locale: strtof_l in that locale is the reference.
TEST(Numbers, ScanReadsAsPercentFInTheCLocale) {
    const locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    ASSERT_NE(c_locale, static_cast<locale_t>(nullptr));
    const std::vector<std::string> texts = {
        "-29404.8 rest",        "  1678.4", "+0.5x", "4,5",          "1e39", "-1e-50", "0x1p3", "inf", "nan",
        "12345678901234567890", ".25e2",    "7.",    "3.4028235e38",
    };
    for (const std::string& text : texts) {
        const char* s = text.c_str();
        float value = 0.0f;
        ASSERT_TRUE(numbers::scan(&s, text.c_str() + text.size(), &value)) << text;
        char* stop = nullptr;
        const float expected = strtof_l(text.c_str(), &stop, c_locale);
        EXPECT_EQ(s, stop) << text;
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(value)) << text;
        } else {
            EXPECT_EQ(value, expected) << text;
        }
    }
    for (const std::string text : {"", "   ", "x1", "--1", "+-1", "."}) {
        const char* s = text.c_str();
        float value = 5.0f;
        EXPECT_FALSE(numbers::scan(&s, text.c_str() + text.size(), &value)) << '"' << text << '"';
        EXPECT_EQ(s, text.c_str());
        EXPECT_EQ(value, 5.0f);
    }
    freelocale(c_locale);
}

struct WriteCase {
    double value;
    int decimals;
    const char* written;
};

TEST(Numbers, WriteFixedRoundsOnceTiesAwayAndNeverWritesMinusZero) {
    const WriteCase cases[] = {
        {48.390290000000001, 5, "48.39029"},
        {-4.0491, 2, "-4.05"},
        {0.125, 2, "0.13"},  // an exact tie: away from zero, as the window writes it
        {-0.125, 2, "-0.13"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {9.875, 2, "9.88"},
        {999.5, 0, "1000"},       // the carry adds a digit
        {-99.995, 2, "-100.00"},  // no tie: the double is -99.99500000000000454...
        {0.135, 2, "0.14"},       // no tie: the double is 0.13500000000000000888...
        {49544.65625, 4, "49544.6563"},
        {-0.0, 2, "0.00"},
        {-0.001, 2, "0.00"},  // rounds to zero: no sign
        {-0.004999, 2, "0.00"},
        {-0.4, 0, "0"},
        {-0.005, 2, "-0.01"},  // the double is -0.00500000000000000010...
        {0.0, 0, "0"},
        {1e21, 1, "1000000000000000000000.0"},
        {std::nan(""), 2, "nan"},
        {kInfinity, 2, "inf"},
        {-kInfinity, 2, "-inf"},
    };
    for (const WriteCase& c : cases) {
        EXPECT_EQ(numbers::fixed(c.value, c.decimals), c.written) << c.value << " at " << c.decimals;
    }
    char text[numbers::kMaxFixedChars];
    const char* end = numbers::write_fixed(text, -std::numeric_limits<double>::max(), numbers::kMaxDecimals);
    EXPECT_EQ(static_cast<std::size_t>(end - text), numbers::kMaxFixedChars);
}

// Against the C library's own rounding in the C locale, away from ties: the same digits for
// values spread over many magnitudes.
TEST(Numbers, WriteFixedAgreesWithTheCLibraryAwayFromTies) {
    const locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    ASSERT_NE(c_locale, static_cast<locale_t>(nullptr));
    const locale_t previous = uselocale(c_locale);
    double value = -12345.678901234;
    for (int i = 0; i < 2000; ++i) {
        value = value * -0.9871 + 0.0137;
        for (int decimals : {0, 2, 5}) {
            char expected[64];
            std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
            std::string wanted = expected;
            if (wanted.find_first_not_of("-0.") == std::string::npos && wanted[0] == '-')
                wanted.erase(0, 1);
            EXPECT_EQ(numbers::fixed(value, decimals), wanted) << value;
        }
    }
    uselocale(previous);
    freelocale(c_locale);
}

// The exact decimal value of a double as the C library writes it ("%.1100f" holds every digit
// of any double) rounded once to decimals, a tie away from zero, without a sign where it reads
// as zero: the rule written out digit by digit, independent of write_fixed's arithmetic.
std::string exactly_rounded(double value, int decimals) {
    static std::vector<char> text(1500);
    std::snprintf(text.data(), text.size(), "%.1100f", std::fabs(value));
    std::string digits(text.data());
    const std::size_t point = digits.find('.');
    const std::string tail = digits.substr(point + 1 + static_cast<std::size_t>(decimals));
    std::string kept = digits.substr(0, point + 1 + static_cast<std::size_t>(decimals));
    if (decimals == 0)
        kept.pop_back();
    // Away from zero from a half up: the first dropped digit 5 or more.
    if (tail[0] >= '5') {
        std::size_t at = kept.size();
        for (;;) {
            if (at == 0) {
                kept.insert(kept.begin(), '1');
                break;
            }
            --at;
            if (kept[at] == '.')
                continue;
            if (kept[at] != '9') {
                ++kept[at];
                break;
            }
            kept[at] = '0';
        }
    }
    const bool zero = kept.find_first_not_of("0.") == std::string::npos;
    return (std::signbit(value) && !zero ? "-" : "") + kept;
}

// Every precision the command line writes, over floats (results are floats widened) and
// doubles of many magnitudes, and the ties of each precision with their neighbours on either
// side, where the rounding is decided by the last bit: the same digits as the exact rule.
TEST(Numbers, WriteFixedIsTheExactRuleAtTiesTheirNeighboursAndEveryPrecision) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-30, 60);
    std::vector<double> values;
    for (int i = 0; i < 3000; ++i) {
        const double wide = std::ldexp(mantissa(random), exponent(random));
        values.push_back(wide);
        values.push_back(static_cast<double>(static_cast<float>(wide)));
    }
    for (int decimals = 0; decimals <= 17; ++decimals) {
        // An odd multiple of 2^-(decimals + 1) is a tie at decimals (times 10^decimals, an
        // odd multiple of a half).
        for (const std::int64_t odd : {1LL, 3LL, 25LL, 12345LL, 987654321LL, (1LL << 40) + 1}) {
            const double tie = std::ldexp(static_cast<double>(odd), -(decimals + 1));
            for (const double sign : {1.0, -1.0}) {
                values.push_back(sign * tie);
                values.push_back(std::nextafter(sign * tie, 0.0));
                values.push_back(std::nextafter(sign * tie, sign * kInfinity));
            }
        }
    }
    // The reference's point is the C locale's, whatever the test runs under.
    const locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    ASSERT_NE(c_locale, static_cast<locale_t>(nullptr));
    const locale_t previous = uselocale(c_locale);
    for (int decimals = 0; decimals <= numbers::kMaxDecimals; ++decimals) {
        for (const double value : values) {
            EXPECT_EQ(numbers::fixed(value, decimals), exactly_rounded(value, decimals))
                << std::hexfloat << value << " at " << decimals;
        }
    }
    uselocale(previous);
    freelocale(c_locale);
}

TEST(Numbers, ShortestAndGeneral) {
    EXPECT_EQ(numbers::shortest(2025.0), "2025");
    EXPECT_EQ(numbers::shortest(2027.5), "2027.5");
    EXPECT_EQ(numbers::shortest(0.1f), "0.1");
    EXPECT_EQ(numbers::shortest(-1000.25f), "-1000.25");
    EXPECT_EQ(numbers::general(1e6, 6), "1e+06");
    EXPECT_EQ(numbers::general(2000.0, 6), "2000");
    EXPECT_EQ(numbers::general(-0.000123456789, 4), "-0.0001235");
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const std::string wrong = numbers_test::adopt_environment_locale();
    if (!wrong.empty()) {
        std::fprintf(stderr, "numbers_test: %s\n", wrong.c_str());
        return 1;
    }
    return RUN_ALL_TESTS();
}
