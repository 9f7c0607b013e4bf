// The command line's engine on its own: numbers read as the dialog reads its fields, results
// written as the dialog writes them, the range checks, the columns of --all, and the batch over
// lines (copied, computed, failed; line numbers; any split of the input; long lines; read and
// write errors). The reference for a result is calcul_decliner, the dialog's own call, written
// with QString::number as the dialog writes it; the engine evaluates a MagneticModel copy and
// writes with to_chars.
#include <gtest/gtest.h>

#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cli/batch.h"
#include "cli/messages.h"
#include "cli/numbers.h"
#include "grid/nationalgrid.h"
#include "model/geomag.h"
#include "tests/reference/reference_field.h"

namespace {

constexpr char kShippedCoefficients[] = DECLIMAP_SOURCE_DIR "/data/WMM.COF";
constexpr double kRadiansPerDegree = 3.141592653589793 / 180.0;

// The batch engine's defaults in these tests, for lines that leave out the altitude or year.
constexpr float kDefaultAltitude_m = 1500.0f;
constexpr float kDefaultYear = 2003.25f;

// Loads the shipped model for calcul_decliner and for the engine's copy.
MagneticModel load_shipped() {
    set_coefficient_file(kShippedCoefficients);
    int max_degree = 12;
    geomag(&max_degree);
    return MagneticModel::loaded();
}

// What the dialog shows for a float: QString::number of its double, nan where not finite
// (the dialog leaves the field empty there; the command line writes nan).
// Qt's own rounding of the value (the reference for the digits), with a result that reads as
// zero written without its sign: "0.00", never "-0.00", in the window as on the command line.
std::string dialog_text(float value, int precision) {
    if (!std::isfinite(value))
        return "nan";
    std::string text = QString::number(static_cast<double>(value), 'f', precision).toStdString();
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

// The declination the dialog computes for the place, as text.
std::string expected_declination(float latitude, float longitude, float altitude_m, float year, int precision) {
    return dialog_text(calcul_decliner(latitude, longitude, year, altitude_m), precision);
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> split_columns(const std::string& line) {
    std::vector<std::string> columns;
    std::istringstream in(line);
    for (std::string column; in >> column;)
        columns.push_back(column);
    return columns;
}

std::string written(float value, int precision) {
    char text[64];
    return std::string(text, cli::writeNumber(text, value, precision));
}

// ---- Reading numbers ----

TEST(ParseNumber, AcceptsWhatTheDialogReadsAndGetsItsBits) {
    // The reference is the dialog's own conversion: QString::toDouble, then float.
    const char* const accepted[] = {
        "47.92",
        "-5.53",
        "+5",
        ".5",
        "-.5",
        "5.",
        "0",
        "-0",
        "1e3",
        "-1.5E-2",
        "2.5e+1",
        "90",
        "-180",
        "0.1",
        "33.333333333333333333",
        "123456789012345678901234567890",
        "1e39",
        "-1e39",
        "1e400",
        "-1e400",
        "1e-400",
        "0.000000000000000000000000000000000000000000001",
        // Halfway between two floats after rounding to double, just above it before: straight
        // to float this rounds up, through double it ties to even (1.0), as the dialog does.
        "1.0000000596046447753906251",
    };
    for (const char* text : accepted) {
        SCOPED_TRACE(text);
        float value = -12345.0f;
        ASSERT_TRUE(cli::parseNumber(text, &value));
        const float dialog = static_cast<float>(QString::fromLatin1(text).toDouble());
        EXPECT_EQ(std::memcmp(&value, &dialog, sizeof value), 0) << value << " vs the dialog's " << dialog;
    }
    float value = 0.0f;
    ASSERT_TRUE(cli::parseNumber("1.0000000596046447753906251", &value));
    EXPECT_EQ(value, 1.0f) << "rounded straight to float instead of through double";
    ASSERT_TRUE(cli::parseNumber("1e39", &value));
    EXPECT_TRUE(std::isinf(value) && value > 0);
    ASSERT_TRUE(cli::parseNumber("-1e400", &value));
    EXPECT_TRUE(std::isinf(value) && value < 0);
    ASSERT_TRUE(cli::parseNumber("1e-400", &value));
    EXPECT_EQ(value, 0.0f);
}

TEST(ParseNumber, RefusesWhatIsNotADecimalNumber) {
    const char* const refused[] = {
        "",    " ",    "abc", "-",     "+",     ".",   "-.",    "--5", "+-5",   "-+5",
        "++5", "0x10", "5,5", "1,000", "47,92", "nan", "-nan",  "inf", "-inf",  "infinity",
        "5a",  "1e",   "1e+", "e5",    " 5",    "5 ",  "1.2.3", "5\t", "1_000",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(std::string("'") + text + "'");
        float value = 7.0f;
        EXPECT_FALSE(cli::parseNumber(text, &value));
        EXPECT_EQ(value, 7.0f) << "a refused text changed the value";
    }
}

TEST(ParsePrecision, WholeNumbersFromZeroToTheLargest) {
    const struct {
        const char* text;
        bool accepted;
        int precision;
    } cases[] = {
        {"0", true, 0},   {"2", true, 2},    {"12", true, 12},          {"13", false, 0}, {"-1", false, 0},
        {"-0", false, 0}, {"2.5", false, 0}, {"2.0", false, 0},         {"", false, 0},   {"abc", false, 0},
        {"+2", false, 0}, {" 2", false, 0},  {"99999999999", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int precision = -7;
        EXPECT_EQ(cli::parsePrecision(c.text, &precision), c.accepted);
        EXPECT_EQ(precision, c.accepted ? c.precision : -7);
    }
}

// ---- Ranges ----

// The dialog's limits, and for the altitude the lowest one given a result, -100 km.
TEST(Range, TheLimitsAreInAndNaNPasses) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        cli::PlaceValue which;
        float value;
        bool in;
    } cases[] = {
        {cli::PlaceValue::latitude, -90.0f, true},
        {cli::PlaceValue::latitude, 90.0f, true},
        {cli::PlaceValue::latitude, 90.001f, false},
        {cli::PlaceValue::latitude, -90.001f, false},
        {cli::PlaceValue::latitude, inf, false},
        {cli::PlaceValue::latitude, nan, true},
        {cli::PlaceValue::longitude, -180.0f, true},
        {cli::PlaceValue::longitude, 180.0f, true},
        {cli::PlaceValue::longitude, 180.01f, false},
        {cli::PlaceValue::longitude, -180.01f, false},
        {cli::PlaceValue::longitude, nan, true},
        {cli::PlaceValue::altitude, 1000000.0f, true},
        // The float nearest 1000000.1 is 1000000.125: out.
        {cli::PlaceValue::altitude, 1000000.1f, false},
        {cli::PlaceValue::altitude, -100000.0f, true},
        {cli::PlaceValue::altitude, -100000.01f, false},
        {cli::PlaceValue::altitude, -6400000.0f, false},
        {cli::PlaceValue::altitude, -1e30f, false},
        {cli::PlaceValue::altitude, -inf, false},
        {cli::PlaceValue::altitude, inf, false},
        {cli::PlaceValue::altitude, nan, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.which) << " " << c.value);
        EXPECT_EQ(cli::inRange(c.which, c.value), c.in);
    }
}

TEST(Range, ReasonRepeatsTheValueAsWrittenAndTheLimits) {
    EXPECT_EQ(cli::outOfRangeReason(cli::PlaceValue::latitude, "95.0"), "95.0 is out of range (-90 to 90 degrees)");
    EXPECT_EQ(cli::outOfRangeReason(cli::PlaceValue::longitude, "-1e3"), "-1e3 is out of range (-180 to 180 degrees)");
    EXPECT_EQ(cli::outOfRangeReason(cli::PlaceValue::altitude, "2e6"),
              "2e6 is out of range (-100000 to 1000000 metres)");
    EXPECT_EQ(cli::quoted("abc"), "'abc'");
    const std::string long_text(500, 'x');
    EXPECT_EQ(cli::quoted(long_text), "'" + std::string(40, 'x') + "...'") << "a message repeats only the start";
}

TEST(Range, TheModelsStatedAltitudesAndLifeSpan) {
    EXPECT_TRUE(cli::inStatedRange(-1000.0f));
    EXPECT_TRUE(cli::inStatedRange(850000.0f));
    EXPECT_FALSE(cli::inStatedRange(-1000.5f));
    EXPECT_FALSE(cli::inStatedRange(850000.1f));
    EXPECT_EQ(cli::outsideStatedRange("-2e3"),
              "-2e3 is outside the model's range (-1000 to 850000 metres): less accurate");

    const model::LifeSpan wmm2025(2025.0f, "WMM-2025");
    const struct {
        float year;
        cli::YearFit fit;
    } cases[] = {
        {2025.0f, cli::YearFit::life_span},
        {2030.0f, cli::YearFit::life_span},
        {2027.5f, cli::YearFit::life_span},
        {2024.99f, cli::YearFit::outside_life_span},
        {2030.01f, cli::YearFit::outside_life_span},
        {2020.0f, cli::YearFit::outside_life_span},
        {2035.0f, cli::YearFit::outside_life_span},
        {2019.99f, cli::YearFit::too_far},
        {2035.01f, cli::YearFit::too_far},
        {0.0f, cli::YearFit::too_far},
        {1900.0f, cli::YearFit::too_far},
        {3000.0f, cli::YearFit::too_far},
        {std::numeric_limits<float>::infinity(), cli::YearFit::too_far},
        {-std::numeric_limits<float>::infinity(), cli::YearFit::too_far},
        {std::numeric_limits<float>::quiet_NaN(), cli::YearFit::too_far},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(wmm2025.fit(c.year), c.fit);
    }
    EXPECT_EQ(cli::outOfRangeReason(wmm2025, "3000"),
              "3000 is out of range (2020 to 2035 for WMM-2025, whose life span is 2025 to 2030)");
    EXPECT_EQ(cli::outside_reason(wmm2025, "2031"),
              "2031 is outside the life span of WMM-2025 (2025 to 2030): less accurate");
    // A fractional epoch keeps its decimals; a name that is not text is escaped; none at all is "the model".
    EXPECT_EQ(cli::outside_reason(model::LifeSpan(2012.5f, "X\x1b"), "2020"),
              "2020 is outside the life span of X\\x1b (2012.5 to 2017.5): less accurate");
    EXPECT_EQ(cli::outOfRangeReason(model::LifeSpan(2000.0f, ""), "1e9"),
              "1e9 is out of range (1995 to 2010 for the model, whose life span is 2000 to 2005)");
}

// Control bytes, C1 controls in UTF-8, bidirectional controls and bytes that are no UTF-8 are
// escaped; printable text, UTF-8 letters and backslashes are kept, so escaping is idempotent.
TEST(Escaped, ControlBytesAndBrokenUtf8AreWrittenAsHex) {
    const struct {
        std::string text, shown;
    } cases[] = {
        {"47.92", "47.92"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"tab\there\r\n", "tab\\x09here\\x0d\\x0a"},
        {"del\x7f", "del\\x7f"},
        {"47°55′ N", "47°55′ N"},  // UTF-8 letters stay readable
        {"\xc2\x9b"
         "2J",
         "\\xc2\\x9b2J"},          // C1 CSI, encoded in UTF-8
        {"\xc2\xa0", "\xc2\xa0"},  // U+00A0, the first after C1: kept
        {"\xe2\x80\xae"
         "evil",
         "\\xe2\\x80\\xaeevil"},                   // U+202E right-to-left override
        {"\xff\xfe", "\\xff\\xfe"},                // no UTF-8
        {"\xc0\xaf", "\\xc0\\xaf"},                // overlong "/"
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},       // a surrogate
        {"\xe2\x82", "\\xe2\\x82"},                // cut short
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},  // U+1F600, four bytes: kept
        {"back\\slash", "back\\slash"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(cli::escaped(c.text), c.shown);
        EXPECT_EQ(cli::escaped(cli::escaped(c.text)), c.shown) << "escaping twice changed it";
    }
    EXPECT_EQ(cli::quoted("\x1b]0;title\x07"), "'\\x1b]0;title\\x07'");
    // The cut of a long text falls before a character, never inside it.
    const std::string degrees = std::string(39, 'x') + "°°°";
    EXPECT_EQ(cli::quoted(degrees), "'" + std::string(39, 'x') + "...'");
}

// ---- Writing numbers ----

TEST(WriteNumber, AsTheDialogWritesItsResult) {
    const float values[] = {0.0f,     -0.0f,   0.004f,   -0.004f,   0.005f,      -0.005f,   0.015f,
                            2.675f,   1.005f,  -23.585f, -4.0499f,  179.995f,    -179.99f,  0.5f,
                            1.5f,     2.5f,    -2.5f,    53057.05f, 1e20f,       -3.4e38f,  FLT_MAX,
                            -FLT_MAX, FLT_MIN, -FLT_MIN, 1e-45f,    123456.789f, 999.9999f, -0.0000001f};
    for (const float value : values) {
        for (const int precision : {0, 1, 2, 3, 5, 9, cli::kMaxPrecision}) {
            SCOPED_TRACE(testing::Message() << value << " at " << precision);
            EXPECT_EQ(written(value, precision), dialog_text(value, precision));
        }
    }
}

TEST(WriteNumber, RandomFloatsAsTheDialogWritesThem) {
    std::mt19937 random(20240601);
    std::uniform_int_distribution<std::uint32_t> bits;
    std::uniform_int_distribution<int> precision(0, cli::kMaxPrecision);
    int checked = 0;
    while (checked < 20000) {
        const std::uint32_t pattern = bits(random);
        float value;
        std::memcpy(&value, &pattern, sizeof value);
        if (!std::isfinite(value))
            continue;
        const int p = precision(random);
        ASSERT_EQ(written(value, p), dialog_text(value, p)) << value << " at " << p;
        ++checked;
    }
}

TEST(WriteNumber, EveryValueThatIsNotFiniteIsNan) {
    for (const float value : {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
        EXPECT_EQ(written(value, 2), "nan");
        EXPECT_EQ(written(value, 0), "nan");
    }
}

// ---- One place ----

class PlaceWriterTest : public testing::Test {
protected:
    void SetUp() override {
        model_ = std::make_unique<MagneticModel>(load_shipped());
        ASSERT_TRUE(read_reference_model(kShippedCoefficients, &reference_));
    }
    void TearDown() override { set_coefficient_file(nullptr); }

    std::string line(cli::OutputFormat format, float latitude, float longitude, float altitude_m, float year) {
        cli::PlaceWriter writer(*model_, format);
        char text[cli::kMaxResultChars];
        return std::string(text, writer.write_place(text, latitude, longitude, altitude_m, year));
    }

    std::unique_ptr<MagneticModel> model_;
    ReferenceModel reference_;
};

TEST_F(PlaceWriterTest, DeclinationAloneIsTheDialogsAtEveryPrecision) {
    for (const int precision : {0, 2, 4, cli::kMaxPrecision}) {
        cli::OutputFormat format;
        format.precision = precision;
        EXPECT_EQ(line(format, 47.92f, -5.53f, 0.0f, 2004.0f),
                  expected_declination(47.92f, -5.53f, 0.0f, 2004.0f, precision));
        EXPECT_EQ(line(format, -33.9f, 18.4f, 1234.5f, 2001.25f),
                  expected_declination(-33.9f, 18.4f, 1234.5f, 2001.25f, precision));
    }
}

// Each column against its own reference: declination, inclination, total intensity and grid
// variation from geomg1 (which calcul_decliner's load serves), the yearly rate against the
// reference sum's derivative, the horizontal intensity against F cos(I), no uncertainty for
// WMM-2000 (it publishes none), and the model's name.
TEST_F(PlaceWriterTest, AllColumnsInOrderWithTheGridVariationOnlyWhereDefined) {
    const struct {
        float latitude, longitude;
        bool has_grid_variation;
    } places[] = {
        {0.0f, 0.0f, false},     {54.99f, 10.0f, false},  {55.0f, 10.0f, true},   {-55.0f, 10.0f, true},
        {-54.99f, 10.0f, false}, {90.0f, 0.0f, true},     {-90.0f, 180.0f, true}, {70.0f, -179.5f, true},
        {-75.0f, 140.0f, true},  {47.92f, -5.53f, false},
    };
    cli::OutputFormat format;
    format.all = true;
    format.precision = 4;
    const float altitude_m = 2500.0f;
    const float year = 2003.5f;
    for (const auto& place : places) {
        SCOPED_TRACE(testing::Message() << place.latitude << " " << place.longitude);
        const std::vector<std::string> columns =
            split_columns(line(format, place.latitude, place.longitude, altitude_m, year));
        // The same eight columns at every place.
        ASSERT_EQ(columns.size(), 8u);
        if (!place.has_grid_variation) {
            EXPECT_EQ(columns[7], "-");
        }

        calcul_decliner(place.latitude, place.longitude, year, altitude_m);  // loads for geomg1
        float dec, dip, ti, gv;
        geomg1(altitude_m / 1000.0f, place.latitude, place.longitude, year, &dec, &dip, &ti, &gv);
        const ReferenceRate rate =
            reference_rate(reference_, place.latitude, place.longitude, altitude_m / 1000.0, year);

        EXPECT_EQ(columns[0], dialog_text(dec, 4));
        // Where a compass still points (H > 2000 nT), within 0.1 minute a year.
        if (ti * std::cos(dip * kRadiansPerDegree) > 2000.0) {
            EXPECT_NEAR(std::stod(columns[1]), rate.ddec, 0.1 / 60.0);
        }
        EXPECT_EQ(columns[2], dialog_text(dip, 4));
        EXPECT_EQ(columns[3], dialog_text(ti, 4));
        // H = F cos(I); the single-precision F and I agree with H to a few parts in 1e7, so
        // 1e-5 relative (plus the 0.00005 of the printed rounding) is ample yet tells H from F.
        const double horizontal = std::stod(columns[4]);
        const double expected_horizontal = ti * std::cos(dip * kRadiansPerDegree);
        EXPECT_NEAR(horizontal, expected_horizontal, 1e-5 * ti + 5e-5);
        EXPECT_EQ(columns[5], "-");
        EXPECT_EQ(columns[6], "WMM-2000");
        if (place.has_grid_variation) {
            EXPECT_EQ(columns[7], dialog_text(gv, 4));
        }
    }
}

// A value the model cannot give is no result at all, never a "nan" column in a result line.
TEST_F(PlaceWriterTest, AFieldThatIsNotFiniteIsNoResult) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float latitude, altitude_m, year;
    } places[] = {
        {10.0f, -inf, 2004.0f},  // no grid variation column at 10 degrees
        {60.0f, -inf, 2004.0f},        {10.0f, 0.0f, inf},
        {60.0f, 0.0f, -inf},           {10.0f, 0.0f, std::numeric_limits<float>::quiet_NaN()},
        {10.0f, -6371008.8f, 2004.0f},  // the Earth's centre, about
    };
    for (const bool all : {false, true}) {
        cli::OutputFormat format;
        format.all = all;
        cli::PlaceWriter writer(*model_, format);
        for (const auto& p : places) {
            SCOPED_TRACE(testing::Message()
                         << p.latitude << " " << p.altitude_m << " " << p.year << (all ? " --all" : ""));
            char text[cli::kMaxResultChars];
            EXPECT_EQ(writer.write_place(text, p.latitude, 20.0f, p.altitude_m, p.year), nullptr);
        }
        // The same writer goes on giving results where there are.
        char text[cli::kMaxResultChars];
        char* end = writer.write_place(text, 10.0f, 20.0f, 0.0f, 2004.0f);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(split_columns(std::string(text, end))[0], expected_declination(10.0f, 20.0f, 0.0f, 2004.0f, 2));
    }
}

TEST_F(PlaceWriterTest, AFailedPlaceHasEveryColumnGridVariationIncluded) {
    char text[cli::kMaxResultChars];
    cli::OutputFormat format;
    EXPECT_EQ(std::string(text, cli::PlaceWriter(*model_, format).write_failure(text)), "nan");
    format.all = true;
    EXPECT_EQ(std::string(text, cli::PlaceWriter(*model_, format).write_failure(text)),
              "nan nan nan nan nan nan nan nan");
}

// ---- A model library ----

constexpr char kLibraryFolder[] = DECLIMAP_SOURCE_DIR "/data/models";
constexpr char kIgrfTable[] = DECLIMAP_SOURCE_DIR "/data/models/IGRF14/igrf14coeffs.txt";

std::shared_ptr<const model::ModelLibrary> shipped_library() {
    model::Result<model::ModelLibrary> opened = model::ModelLibrary::open(kLibraryFolder);
    EXPECT_TRUE(opened) << opened.error().located();
    return std::make_shared<model::ModelLibrary>(opened ? std::move(*opened) : model::ModelLibrary());
}

double year_of(int y, int m, int d) {
    return model::decimal_year(model::CivilDate{y, m, d});
}

// Each line's date picks its model; the columns name it, give the declination and rate of the
// reference sum of that model at that date, and the uncertainty WMM-2025 publishes.
TEST(LibraryBatch, EachDateIsAnsweredByItsModel) {
    cli::OutputFormat format;
    format.all = true;
    format.precision = 6;
    cli::BatchEngine engine(cli::ModelSource(shipped_library(), nullptr), format, 0.0f, 2026.0f);
    const struct {
        const char* date;
        double year;
        const char* model;  // nullptr: refused
    } cases[] = {
        {"1899-12-31", 0, nullptr},
        {"1900-01-01", 1900.0, "IGRF-14"},
        {"1962-05-01", year_of(1962, 5, 1), "IGRF-14"},
        {"2024-02-29", year_of(2024, 2, 29), "IGRF-14"},
        {"2024-12-31", year_of(2024, 12, 31), "IGRF-14"},
        {"2025-01-01", 2025.0, "WMM-2025"},
        {"2029-12-31", year_of(2029, 12, 31), "WMM-2025"},
        {"2030-01-01", 0, nullptr},
    };
    std::string input;
    for (const auto& c : cases)
        input += std::string("47.92 -5.53 0 ") + c.date + "\n";
    const char* rest = engine.feed(input.data(), input.data() + input.size(), true);
    EXPECT_EQ(rest, input.data() + input.size());
    const std::vector<std::string> lines = split_lines(engine.output());
    ASSERT_EQ(lines.size(), std::size(cases));
    ReferenceModel wmm2025;
    ASSERT_TRUE(read_reference_model(DECLIMAP_SOURCE_DIR "/data/models/WMM2025/WMM.COF", &wmm2025));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].date);
        const std::vector<std::string> columns = split_columns(lines[i]);
        ASSERT_EQ(columns.size(), 8u) << lines[i];
        if (cases[i].model == nullptr) {
            EXPECT_EQ(columns[0], "nan");
            continue;
        }
        EXPECT_EQ(columns[6], cases[i].model);
        const bool igrf = std::string(cases[i].model) == "IGRF-14";
        ReferenceModel reference = wmm2025;
        if (igrf) {
            ASSERT_TRUE(read_reference_igrf(kIgrfTable, cases[i].year, &reference));
        }
        const ReferenceField field = reference_field(reference, 47.92, -5.53, 0.0, cases[i].year);
        EXPECT_NEAR(std::stod(columns[0]), field.dec, 0.01);
        EXPECT_NEAR(std::stod(columns[1]), reference_rate(reference, 47.92, -5.53, 0.0, cases[i].year).ddec,
                    0.1 / 60.0);
        if (igrf) {
            EXPECT_EQ(columns[5], "-");  // IGRF-14 publishes no error model
        } else {
            const double h = std::stod(columns[4]);
            EXPECT_NEAR(std::stod(columns[5]), std::sqrt(0.26 * 0.26 + (5417.0 / h) * (5417.0 / h)), 1e-6);
        }
    }
    EXPECT_EQ(engine.lines_failed(), 2u);
    EXPECT_EQ(engine.messages(),
              "declimap: line 1: no model for 1899-12-31: the library covers 1900-01-01 to 2029-12-31\n"
              "declimap: line 8: no model for 2030-01-01: the library covers 1900-01-01 to 2029-12-31\n");
}

// A named model answers every date: a WMM any year (extrapolated), IGRF its own years.
TEST(LibraryBatch, ANamedModelAnswersEveryDateItHolds) {
    const auto library = shipped_library();
    cli::OutputFormat format;
    format.all = true;
    cli::BatchEngine wmm2020(cli::ModelSource(library, library->find("WMM2020")), format, 0.0f, 2026.0f);
    // A named WMM is extrapolated as a coefficient file's model is: with a warning outside its
    // life span (2020 to 2025), refused more than five years outside it.
    const std::string input = "47.92 -5.53 0 2026-06-01\n47.92 -5.53 0 2016.0\n47.92 -5.53 0 2010.0\n";
    wmm2020.feed(input.data(), input.data() + input.size(), true);
    const std::vector<std::string> named_lines = split_lines(wmm2020.output());
    ASSERT_EQ(named_lines.size(), 3u);
    for (std::size_t i = 0; i < 2; ++i) {
        const std::vector<std::string> columns = split_columns(named_lines[i]);
        ASSERT_EQ(columns.size(), 8u);
        EXPECT_EQ(columns[6], "WMM-2020");
        EXPECT_NE(columns[5], "-");  // WMM-2020 publishes its uncertainty
    }
    EXPECT_EQ(named_lines[2], "nan nan nan nan nan nan nan nan");
    EXPECT_EQ(wmm2020.messages(),
              "declimap: line 1: warning: year 2026-06-01 is outside the life span of WMM-2020 (2020 to 2025): less "
              "accurate; not repeated for later lines\n"
              "declimap: line 3: year 2010.0 is out of range (2015 to 2030 for WMM-2020, whose life span is 2020 to "
              "2025)\n");
    cli::BatchEngine igrf(cli::ModelSource(library, library->find("IGRF14")), format, 0.0f, 2026.0f);
    const std::string dates = "47.92 -5.53 0 2026-06-01\n47.92 -5.53 0 1850.0\n";
    igrf.feed(dates.data(), dates.data() + dates.size(), true);
    const std::vector<std::string> lines = split_lines(igrf.output());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(split_columns(lines[0])[6], "IGRF-14");
    EXPECT_EQ(split_columns(lines[1])[0], "nan");
    EXPECT_EQ(igrf.messages(), "declimap: line 2: no model for 1850.0: IGRF-14 holds 1900.0 to 2030.0\n");
}

TEST(YearField, ReadsANumberOrADateInDouble) {
    double year = 0.0;
    bool bad_date = true;
    ASSERT_TRUE(cli::parseYear("2004.5", &year, &bad_date));
    EXPECT_EQ(year, 2004.5);
    EXPECT_FALSE(bad_date);
    // Kept in double: in float the last hours of 2029 round to 2030.0.
    ASSERT_TRUE(cli::parseYear("2029.99994", &year, &bad_date));
    EXPECT_EQ(year, 2029.99994);
    EXPECT_LT(year, 2030.0);
    ASSERT_TRUE(cli::parseYear("2024-12-31", &year, &bad_date));
    EXPECT_EQ(year, 2024.0 + 365.0 / 366.0);
    ASSERT_TRUE(cli::parseYear("2024-02-29", &year, &bad_date));
    EXPECT_EQ(year, 2024.0 + 59.0 / 366.0);
    for (const char* bad : {"2026-02-30", "2026-13-01", "2025-02-29"}) {
        year = 1.0;
        EXPECT_FALSE(cli::parseYear(bad, &year, &bad_date)) << bad;
        EXPECT_TRUE(bad_date) << bad;
        EXPECT_EQ(year, 1.0);
    }
    for (const char* bad : {"2026-1-1", "2026-01", "x2026-01-01", "2026-01-01x"}) {
        EXPECT_FALSE(cli::parseYear(bad, &year, &bad_date)) << bad;
    }
}

// ---- The batch ----

// The engine over a whole text at once; the output, the messages and the count of failures.
struct BatchRun {
    std::string output, messages;
    std::uint64_t failed = 0, read = 0;
};

BatchRun run_engine(const MagneticModel& model, cli::OutputFormat format, const std::string& input,
                    std::size_t chunk = 0) {
    cli::BatchEngine engine(model, format, kDefaultAltitude_m, kDefaultYear);
    BatchRun run;
    if (chunk == 0) {
        const char* rest = engine.feed(input.data(), input.data() + input.size(), true);
        EXPECT_EQ(rest, input.data() + input.size());
    } else {
        // As run_batch does: what feed leaves is kept and completed by the next piece.
        std::string pending;
        for (std::size_t start = 0; start < input.size(); start += chunk) {
            pending += input.substr(start, chunk);
            const char* rest = engine.feed(pending.data(), pending.data() + pending.size(), false);
            pending.erase(0, static_cast<std::size_t>(rest - pending.data()));
            // However long a line, the engine hands back no more than one line's worth to keep.
            EXPECT_LE(pending.size(), cli::kMaxLineBytes);
        }
        const char* rest = engine.feed(pending.data(), pending.data() + pending.size(), true);
        EXPECT_EQ(rest, pending.data() + pending.size());
    }
    run.output = engine.output();
    run.messages = engine.messages();
    run.failed = engine.lines_failed();
    run.read = engine.lines_read();
    return run;
}

// One input line and what must come out for it.
struct LineCase {
    std::string input;
    enum Kind { place, copied, failed } kind;
    float latitude, longitude, altitude_m, year;
    std::string message;  // after "line N: ": a failed line's reason, or a place's warning
    std::string copy;     // for copied: the line written out
};

LineCase computed(std::string input, float latitude, float longitude, float altitude_m = kDefaultAltitude_m,
                  float year = kDefaultYear) {
    return {std::move(input), LineCase::place, latitude, longitude, altitude_m, year, {}, {}};
}
// A place computed, with its warning.
LineCase warned(std::string input, float latitude, float longitude, float altitude_m, float year, std::string warning) {
    return {std::move(input), LineCase::place, latitude, longitude, altitude_m, year, "warning: " + warning, {}};
}
LineCase copied(std::string input) {
    std::string copy = input;
    return {std::move(input), LineCase::copied, 0, 0, 0, 0, {}, std::move(copy)};
}
LineCase failed(std::string input, std::string reason) {
    return {std::move(input), LineCase::failed, 0, 0, 0, 0, std::move(reason), {}};
}

std::vector<LineCase> line_cases() {
    return {
        computed("47.92 -5.53", 47.92f, -5.53f),
        computed("47.92 -5.53 3000", 47.92f, -5.53f, 3000.0f),
        computed("47.92 -5.53 3000 2001.5", 47.92f, -5.53f, 3000.0f, 2001.5f),
        computed("\t-33.9\t18.4  ", -33.9f, 18.4f),
        computed("-33.9 18.4 0 2000\r", -33.9f, 18.4f, 0.0f, 2000.0f),
        computed("+10 .5 -20 2002.", 10.0f, 0.5f, -20.0f, 2002.0f),
        // Above the model's stated range: the result, and a warning for the first such line.
        warned("90 180 1e6", 90.0f, 180.0f, 1e6f, kDefaultYear,
               "altitude 1e6 is outside the model's range (-1000 to 850000 metres): less accurate; "
               "not repeated for later lines"),
        computed("10 20 -100000", 10.0f, 20.0f, -100000.0f),
        computed("-90 -180", -90.0f, -180.0f),
        copied(""),
        copied("   \t"),
        // "\r\n" is one line end: an empty line.
        {"\r", LineCase::copied, 0, 0, 0, 0, {}, ""},
        copied("# a comment 1 2"),
        copied("   # indented, kept as it is  "),
        copied("#"),
        // Below the lowest altitude given a result (no nan printed as if it were one).
        failed("0 0 -1e39", "altitude -1e39 is out of range (-100000 to 1000000 metres)"),
        failed("0 0 -6400000", "altitude -6400000 is out of range (-100000 to 1000000 metres)"),
        failed("0 0 -100000.01", "altitude -100000.01 is out of range (-100000 to 1000000 metres)"),
        // The shipped model is WMM-2000: life span 2000 to 2005, refused before 1995 and after 2010.
        computed("10 20 0 2000", 10.0f, 20.0f, 0.0f, 2000.0f),
        computed("10 20 0 2005", 10.0f, 20.0f, 0.0f, 2005.0f),
        warned("10 20 0 2007.5", 10.0f, 20.0f, 0.0f, 2007.5f,
               "year 2007.5 is outside the life span of WMM-2000 (2000 to 2005): less accurate; "
               "not repeated for later lines"),
        computed("10 20 0 1995", 10.0f, 20.0f, 0.0f, 1995.0f),
        computed("10 20 0 2010", 10.0f, 20.0f, 0.0f, 2010.0f),
        failed("10 20 0 2010.01",
               "year 2010.01 is out of range (1995 to 2010 for WMM-2000, whose life span is 2000 to 2005)"),
        failed("10 20 0 1994.99",
               "year 1994.99 is out of range (1995 to 2010 for WMM-2000, whose life span is 2000 to 2005)"),
        failed("10 20 0 0", "year 0 is out of range (1995 to 2010 for WMM-2000, whose life span is 2000 to 2005)"),
        failed("47 -5 0 1e39",
               "year 1e39 is out of range (1995 to 2010 for WMM-2000, whose life span is 2000 to 2005)"),
        failed("47 -5 0 -1e39",
               "year -1e39 is out of range (1995 to 2010 for WMM-2000, whose life span is 2000 to 2005)"),
        // A field with control bytes is shown escaped: a terminal shows the message, never obeys it.
        failed("\x1b[2J 0", "'\\x1b[2J' is not a number"),
        failed(std::string("4\0"
                           "7 0",
                           5),
               "'4\\x007' is not a number"),
        failed("\xc2\x9b"
               "31m 0",
               "'\\xc2\\x9b31m' is not a number"),
        failed("47\x7f 0", "'47\\x7f' is not a number"),
        failed("abc 3", "'abc' is not a number"),
        failed("47.92 -5.53 #", "'#' is not a number"),
        failed("47,92 -5,53", "'47,92' is not a number"),
        failed("nan 0", "'nan' is not a number"),
        failed("0 0 0 inf", "'inf' is not a number"),
        failed("47.92", "expected latitude longitude [altitude_m [year]], found 1 field"),
        failed("1 2 3 4 5", "expected latitude longitude [altitude_m [year]], found 5 fields"),
        failed("95 0", "latitude 95 is out of range (-90 to 90 degrees)"),
        failed("-90.5 0 0 2004", "latitude -90.5 is out of range (-90 to 90 degrees)"),
        failed("0 180.5", "longitude 180.5 is out of range (-180 to 180 degrees)"),
        failed("0 0 1000001", "altitude 1000001 is out of range (-100000 to 1000000 metres)"),
        failed("1e39 0", "latitude 1e39 is out of range (-90 to 90 degrees)"),
        computed("10 20", 10.0f, 20.0f),
    };
}

std::string expected_line(const LineCase& c, const cli::OutputFormat& format) {
    switch (c.kind) {
        case LineCase::copied:
            return c.copy;
        case LineCase::failed:
            return format.all ? "nan nan nan nan nan nan nan nan" : "nan";
        case LineCase::place:
            break;
    }
    return expected_declination(c.latitude, c.longitude, c.altitude_m, c.year, format.precision);
}

class BatchTest : public testing::Test {
protected:
    void SetUp() override {
        model_ = std::make_unique<MagneticModel>(load_shipped());
        for (const LineCase& c : line_cases())
            input_ += c.input + "\n";
    }
    void TearDown() override { set_coefficient_file(nullptr); }

    std::unique_ptr<MagneticModel> model_;
    std::string input_;
};

TEST_F(BatchTest, EveryLineGetsItsResultItsCopyOrNanAndAMessageWithItsNumber) {
    cli::OutputFormat format;
    format.precision = 3;
    const BatchRun run = run_engine(*model_, format, input_);
    const std::vector<LineCase> cases = line_cases();
    const std::vector<std::string> lines = split_lines(run.output);
    ASSERT_EQ(lines.size(), cases.size()) << "the output lost its alignment with the input";

    std::string expected_messages;
    std::uint64_t expected_failures = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": '" + cases[i].input + "'");
        EXPECT_EQ(lines[i], expected_line(cases[i], format));
        if (!cases[i].message.empty())
            expected_messages += "declimap: line " + std::to_string(i + 1) + ": " + cases[i].message + "\n";
        if (cases[i].kind == LineCase::failed)
            ++expected_failures;
    }
    EXPECT_EQ(run.messages, expected_messages);
    EXPECT_EQ(run.failed, expected_failures);
    EXPECT_EQ(run.read, cases.size());
}

// A grid reference stands for latitude and longitude: each line answers as the place it names
// (grid::gridReferencePlace, itself checked against PROJ's cs2cs in the grid tests) does,
// its altitude and year after it; a reference refused fails its line with the reason.
TEST_F(BatchTest, GridReferencesStandForLatitudeAndLongitude) {
    struct Case {
        const char* input;
        const char* reference;  // the reference in the line; empty for a refused one
        float altitude_m, year;
        const char* message;
    };
    const Case cases[] = {
        {"TQ 30073 80353", "TQ 30073 80353", kDefaultAltitude_m, kDefaultYear, ""},
        {"TQ3007380353 100 2003.5", "TQ3007380353", 100, 2003.5f, ""},
        {"  o 15 34\t0\t2004.25", "o 15 34", 0, 2004.25f, ""},
        {"EPSG:2056 2600000 1200000 1500", "EPSG:2056 2600000 1200000", 1500, kDefaultYear, ""},
        {"TI 12 34", "", 0, 0, "grid reference 'TI 12 34': the letter I names no grid square"},
        {"EPSG:4326 10 20", "", 0, 0, "grid reference 'EPSG:4326 10 20': EPSG:4326 is not a projected grid"},
        {"TQ 30 80 0 2004 7", "", 0, 0, "expected latitude longitude [altitude_m [year]], found 5 fields"},
    };
    std::string input, expected_output, expected_messages;
    int line = 0;
    for (const Case& c : cases) {
        input += std::string(c.input) + "\n";
        ++line;
        if (c.reference[0] == '\0') {
            expected_output += "nan\n";
            expected_messages += "declimap: line " + std::to_string(line) + ": " + c.message + "\n";
            continue;
        }
        const grid::Result<grid::GeographicPlace> place = grid::gridReferencePlace(c.reference);
        ASSERT_TRUE(place) << c.reference << ": " << place.error().message();
        const double latitude = place->latitude_deg, longitude = place->longitude_deg;
        expected_output +=
            expected_declination(static_cast<float>(latitude), static_cast<float>(longitude), c.altitude_m, c.year, 2) +
            "\n";
    }
    const BatchRun run = run_engine(*model_, cli::OutputFormat{}, input);
    EXPECT_EQ(run.output, expected_output);
    EXPECT_EQ(run.messages, expected_messages);
    EXPECT_EQ(run.failed, 3u);
}

TEST_F(BatchTest, WithAllAFailedLineHasANanForEveryColumn) {
    cli::OutputFormat format;
    format.all = true;
    const BatchRun run = run_engine(*model_, format, input_);
    const std::vector<LineCase> cases = line_cases();
    const std::vector<std::string> lines = split_lines(run.output);
    ASSERT_EQ(lines.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": '" + cases[i].input + "'");
        if (cases[i].kind == LineCase::place) {
            const std::vector<std::string> columns = split_columns(lines[i]);
            ASSERT_EQ(columns.size(), 8u);
            if (std::fabs(cases[i].latitude) < 55.0f) {
                EXPECT_EQ(columns[7], "-");
            }
            EXPECT_EQ(columns[0], expected_line(cases[i], format));
        } else {
            EXPECT_EQ(lines[i], expected_line(cases[i], format));
        }
    }
}

TEST_F(BatchTest, AnySplitOfTheInputGivesTheSameOutput) {
    cli::OutputFormat format;
    const BatchRun whole = run_engine(*model_, format, input_);
    for (std::size_t chunk = 1; chunk <= 40; ++chunk) {
        SCOPED_TRACE("pieces of " + std::to_string(chunk) + " bytes");
        const BatchRun pieces = run_engine(*model_, format, input_, chunk);
        EXPECT_EQ(pieces.output, whole.output);
        EXPECT_EQ(pieces.messages, whole.messages);
    }
}

TEST_F(BatchTest, TheLastLineNeedsNoNewlineAndAnEmptyInputGivesNothing) {
    cli::OutputFormat format;
    const std::string place = expected_declination(10.0f, 20.0f, kDefaultAltitude_m, kDefaultYear, 2);
    EXPECT_EQ(run_engine(*model_, format, "10 20").output, place + "\n");
    EXPECT_EQ(run_engine(*model_, format, "10 20\n").output, place + "\n");
    EXPECT_EQ(run_engine(*model_, format, "10 20\n\n").output, place + "\n\n");
    EXPECT_EQ(run_engine(*model_, format, "# last").output, "# last\n");
    const BatchRun empty = run_engine(*model_, format, "");
    EXPECT_EQ(empty.output, "");
    EXPECT_EQ(empty.read, 0u);
}

TEST_F(BatchTest, AnIncompleteLineWaitsForTheRest) {
    cli::BatchEngine engine(*model_, cli::OutputFormat{}, 0.0f, 2004.0f);
    const std::string input = "10 20\n30 4";
    const char* rest = engine.feed(input.data(), input.data() + input.size(), false);
    EXPECT_EQ(std::string(rest), "30 4");
    EXPECT_EQ(engine.lines_read(), 1u);
    EXPECT_EQ(engine.output(), expected_declination(10.0f, 20.0f, 0.0f, 2004.0f, 2) + "\n");
}

// A carriage return ends a line as a line feed does; the two in that order are one line end,
// even when they come in two pieces.
TEST_F(BatchTest, CarriageReturnsEndLinesAsLineFeedsDo) {
    const std::string a = expected_declination(47.0f, -5.0f, kDefaultAltitude_m, kDefaultYear, 2);
    const std::string b = expected_declination(10.0f, 20.0f, kDefaultAltitude_m, kDefaultYear, 2);
    const struct {
        std::string input, output;
    } cases[] = {
        {"47 -5\r10 20\r", a + "\n" + b + "\n"},  // not one line "47 -5 10 20" with altitude 10 m
        {"47 -5\r10 20", a + "\n" + b + "\n"},         {"47 -5\r\n10 20\r\n", a + "\n" + b + "\n"},
        {"47 -5\n10 20\n", a + "\n" + b + "\n"},       {"47 -5\r\r10 20", a + "\n\n" + b + "\n"},
        {"47 -5\n\r10 20", a + "\n\n" + b + "\n"},  // line feed, then carriage return: two ends
        {"47 -5\r\n\r\n10 20", a + "\n\n" + b + "\n"}, {"\r\n\r\n", "\n\n"},
        {"# note\r47 -5\r", "# note\n" + a + "\n"},    {"\r", "\n"},
    };
    for (const auto& c : cases) {
        for (std::size_t chunk = 0; chunk <= c.input.size(); ++chunk) {
            SCOPED_TRACE(testing::Message() << "'" << cli::escaped(c.input) << "' in pieces of " << chunk);
            const BatchRun run = run_engine(*model_, cli::OutputFormat{}, c.input, chunk);
            EXPECT_EQ(run.output, c.output);
            EXPECT_EQ(run.messages, "");
        }
    }
}

// A line longer than the limit is a bad line, reported once with its number and never kept,
// wherever the input is cut; a line of exactly the limit is an ordinary line.
TEST_F(BatchTest, ALineLongerThanTheLimitIsReportedOnceAndSkipped) {
    const std::size_t limit = cli::kMaxLineBytes;
    const std::string longest_comment = "#" + std::string(limit - 1, 'c');
    const std::string longest_place = "10 20" + std::string(limit - 5, ' ');
    const std::string input = longest_comment + "\n" + longest_comment + "c\n" + longest_place + "\r\n" +
                              longest_place + " \r\n" + "47 -5\n" + std::string(3 * limit, '7') + "\r" + "47 -5\r" +
                              std::string(limit + 1, '\0');
    const std::string a = expected_declination(47.0f, -5.0f, kDefaultAltitude_m, kDefaultYear, 2);
    const std::string b = expected_declination(10.0f, 20.0f, kDefaultAltitude_m, kDefaultYear, 2);
    const std::string output = longest_comment + "\nnan\n" + b + "\nnan\n" + a + "\nnan\n" + a + "\nnan\n";
    const std::string messages =
        "declimap: line 2: longer than 4096 bytes: skipped\n"
        "declimap: line 4: longer than 4096 bytes: skipped\n"
        "declimap: line 6: longer than 4096 bytes: skipped\n"
        "declimap: line 8: longer than 4096 bytes: skipped\n";
    for (const std::size_t chunk :
         {std::size_t{0}, std::size_t{1}, std::size_t{7}, limit - 1, limit, limit + 1, 2 * limit + 3}) {
        SCOPED_TRACE("pieces of " + std::to_string(chunk) + " bytes");
        const BatchRun run = run_engine(*model_, cli::OutputFormat{}, input, chunk);
        EXPECT_EQ(run.output, output);
        EXPECT_EQ(run.messages, messages);
        EXPECT_EQ(run.failed, 4u);
        EXPECT_EQ(run.read, 8u);
    }
}

// A default year the caller has not checked (today's date) is checked on the lines that take
// it, named as the caller says; lines with their own year never see it.
TEST_F(BatchTest, AnUncheckedDefaultYearIsCheckedWhereALineTakesIt) {
    const struct {
        float default_year;
        std::string output, messages;
    } cases[] = {
        {2026.5f, "nan\n" + expected_declination(10.0f, 20.0f, 0.0f, 2004.0f, 2) + "\nnan\n",
         "declimap: line 1: year 2026.50 (today) is out of range (1995 to 2010 for WMM-2000, whose life span is "
         "2000 to 2005)\n"
         "declimap: line 3: year 2026.50 (today) is out of range (1995 to 2010 for WMM-2000, whose life span is "
         "2000 to 2005)\n"},
        {2007.0f,
         expected_declination(10.0f, 20.0f, 0.0f, 2007.0f, 2) + "\n" +
             expected_declination(10.0f, 20.0f, 0.0f, 2004.0f, 2) + "\n" +
             expected_declination(30.0f, 40.0f, 0.0f, 2007.0f, 2) + "\n",
         "declimap: line 1: warning: year 2007.00 (today) is outside the life span of WMM-2000 (2000 to 2005): less "
         "accurate; not repeated for later lines\n"},
        {2004.0f,
         expected_declination(10.0f, 20.0f, 0.0f, 2004.0f, 2) + "\n" +
             expected_declination(10.0f, 20.0f, 0.0f, 2004.0f, 2) + "\n" +
             expected_declination(30.0f, 40.0f, 0.0f, 2004.0f, 2) + "\n",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.default_year);
        char text[32];
        std::snprintf(text, sizeof text, "%.2f (today)", static_cast<double>(c.default_year));
        cli::BatchEngine engine(*model_, cli::OutputFormat{}, 0.0f, c.default_year, text);
        const std::string input = "10 20\n10 20 0 2004\n30 40\n";
        engine.feed(input.data(), input.data() + input.size(), true);
        EXPECT_EQ(engine.output(), c.output);
        EXPECT_EQ(engine.messages(), c.messages);
    }
}

// Random places, with two to four fields written in several ways, against calcul_decliner.
TEST_F(BatchTest, RandomPlacesAgreeWithTheDialogsComputation) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> latitude(-90.0, 90.0), longitude(-180.0, 180.0), altitude(-1000.0, 100000.0),
        year(2000.0, 2005.0);
    std::uniform_int_distribution<int> fields(2, 4);
    struct Place {
        float latitude, longitude, altitude_m, year;
    };
    std::vector<Place> places;
    std::string input;
    for (int i = 0; i < 3000; ++i) {
        const double values[] = {latitude(random), longitude(random), altitude(random), year(random)};
        const int count = fields(random);
        Place place{0.0f, 0.0f, kDefaultAltitude_m, kDefaultYear};
        float* const targets[] = {&place.latitude, &place.longitude, &place.altitude_m, &place.year};
        for (int f = 0; f < count; ++f) {
            // Seven significant digits, or the shortest text that gives the double back.
            char text[64];
            const int written_chars = (i % 2 == 0) ? std::snprintf(text, sizeof text, "%.7g", values[f])
                                                   : std::snprintf(text, sizeof text, "%.17g", values[f]);
            input.append(f == 0 ? "" : (i % 3 == 0 ? "\t" : " ")).append(text, static_cast<std::size_t>(written_chars));
            *targets[f] = static_cast<float>(QString::fromLatin1(text).toDouble());
        }
        input.push_back('\n');
        places.push_back(place);
    }
    cli::OutputFormat format;
    const BatchRun run = run_engine(*model_, format, input);
    EXPECT_EQ(run.failed, 0u) << run.messages;
    const std::vector<std::string> lines = split_lines(run.output);
    ASSERT_EQ(lines.size(), places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Place& p = places[i];
        ASSERT_EQ(lines[i], expected_declination(p.latitude, p.longitude, p.altitude_m, p.year, 2))
            << "line " << i + 1 << ": " << p.latitude << " " << p.longitude << " " << p.altitude_m << " " << p.year;
    }
}

// ---- run_batch over descriptors ----

class RunBatchTest : public BatchTest {
protected:
    void SetUp() override {
        BatchTest::SetUp();
        dir_ = std::filesystem::temp_directory_path() / ("declimap-cli-" + std::to_string(::getpid()) + "-" +
                                                         testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        BatchTest::TearDown();
    }

    std::filesystem::path write(const std::string& name, const std::string& bytes) {
        const std::filesystem::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Runs the batch over path; output and messages land in files of the test's folder.
    int run_file(const std::string& path, std::string* output, std::string* messages, const char* output_path = nullptr,
                 unsigned threads = 1) {
        const std::string out_name = output_path ? output_path : (dir_ / "out").string();
        const int out_fd = ::open(out_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err_fd = ::open((dir_ / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_GE(out_fd, 0);
        EXPECT_GE(err_fd, 0);
        cli::BatchEngine engine(*model_, cli::OutputFormat{}, 0.0f, 2004.0f);
        const int status = cli::run_batch_file(engine, path.c_str(), out_fd, err_fd, threads);
        ::close(out_fd);
        ::close(err_fd);
        if (output_path == nullptr)
            *output = read(dir_ / "out");
        *messages = read(dir_ / "err");
        return status;
    }

    std::filesystem::path dir_;
};

TEST_F(RunBatchTest, AFileOfGoodLinesEndsWithStatusZero) {
    const auto path = write("places", "# two places\n10 20\n-30 40 100 2001\n");
    std::string output, messages;
    EXPECT_EQ(run_file(path.string(), &output, &messages), cli::kExitOk);
    EXPECT_EQ(output, "# two places\n" + expected_declination(10.0f, 20.0f, 0.0f, 2004.0f, 2) + "\n" +
                          expected_declination(-30.0f, 40.0f, 100.0f, 2001.0f, 2) + "\n");
    EXPECT_EQ(messages, "");
}

TEST_F(RunBatchTest, ABadLineEndsWithStatus65AfterTheOtherLines) {
    const auto path = write("places", "10 20\nx y\n-30 40\n");
    std::string output, messages;
    EXPECT_EQ(run_file(path.string(), &output, &messages), cli::kExitDataError);
    EXPECT_EQ(split_lines(output).size(), 3u);
    EXPECT_EQ(split_lines(output)[1], "nan");
    EXPECT_EQ(split_lines(output)[2], expected_declination(-30.0f, 40.0f, 0.0f, 2004.0f, 2));
    EXPECT_EQ(messages, "declimap: line 2: 'x' is not a number\n");
}

// Lines far longer than the read block are bad lines: each reported once, the lines around
// them computed as usual.
TEST_F(RunBatchTest, LinesLongerThanTheBlockAreSkippedAndTheOthersComeThrough) {
    const std::string comment = "#" + std::string(3 << 20, 'c');
    const std::string blanks(3 << 20, ' ');
    const auto path = write("places", comment + "\n10 20\n" + blanks + "-30 40" + blanks + "\r5 5\n" + blanks);
    std::string output, messages;
    EXPECT_EQ(run_file(path.string(), &output, &messages), cli::kExitDataError);
    EXPECT_EQ(output, "nan\n" + expected_declination(10.0f, 20.0f, 0.0f, 2004.0f, 2) + "\nnan\n" +
                          expected_declination(5.0f, 5.0f, 0.0f, 2004.0f, 2) + "\nnan\n");
    EXPECT_EQ(messages,
              "declimap: line 1: longer than 4096 bytes: skipped\n"
              "declimap: line 3: longer than 4096 bytes: skipped\n"
              "declimap: line 5: longer than 4096 bytes: skipped\n");
}

TEST_F(RunBatchTest, InputThatCannotBeOpenedOrReadIs66) {
    std::string output, messages;
    const std::string missing = (dir_ / "missing").string();
    EXPECT_EQ(run_file(missing, &output, &messages), cli::kExitNoInput);
    EXPECT_EQ(messages, "declimap: " + missing + ": No such file or directory\n");
    EXPECT_EQ(output, "");
    // A folder opens, but reading it fails.
    EXPECT_EQ(run_file(dir_.string(), &output, &messages), cli::kExitNoInput);
    EXPECT_EQ(messages, "declimap: " + dir_.string() + ": Is a directory\n");
}

TEST_F(RunBatchTest, OutputThatCannotBeWrittenIs74) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    const auto path = write("places", "10 20\n");
    std::string messages;
    EXPECT_EQ(run_file(path.string(), nullptr, &messages, "/dev/full"), cli::kExitOutputError);
    EXPECT_EQ(messages, "declimap: standard output: No space left on device\n");
}

// ---- On several threads ----

// The line cases (good, bad, blank, comments, the warnings given once) many times over, after
// enough plain lines that the first warning comes chunks into the input; each time with other
// line ends (LF, CR LF, CR), a line far longer than a chunk among them, and a last line
// without its end. Every thread count writes the very bytes one thread writes: results in
// input order, messages numbered as one thread numbers them, each warning once.
TEST_F(RunBatchTest, EveryThreadCountWritesTheBytesOfOneThread) {
    std::string input;
    for (int i = 0; i < 100000; ++i)
        input += i % 7 == 0 ? "# plain places\n" : "10 20\n";
    ASSERT_GT(input.size(), 2 * cli::kChunkBytes);
    const char* const line_ends[] = {"\n", "\r\n", "\r"};
    for (int repetition = 0; repetition < 1500; ++repetition) {
        std::string cases = input_;
        if (repetition % 3 != 0) {
            std::string with_ends;
            for (const char ch : cases)
                with_ends += ch == '\n' ? line_ends[repetition % 3] : std::string(1, ch);
            cases = with_ends;
        }
        input += cases;
        if (repetition == 700)
            input += std::string(3 * cli::kChunkBytes, ' ') + "10 20\n";
    }
    input += "-30 40";
    ASSERT_GT(input.size(), 8 * cli::kChunkBytes);
    const auto path = write("places", input);

    // The engine over the whole text at once: the reference of one thread.
    cli::BatchEngine reference(*model_, cli::OutputFormat{}, 0.0f, 2004.0f);
    reference.feed(input.data(), input.data() + input.size(), true);
    ASSERT_NE(reference.messages().find("line 100007: warning: altitude"), std::string::npos)
        << "the first warning is to come after the first chunks";

    const std::string expected_messages = reference.messages() + reference.compass_cautions().summary();
    // Where two texts part (too long for a whole diff): the line there in each.
    const auto first_difference = [](const std::string& got, const std::string& expected) {
        const auto at = static_cast<std::size_t>(
            std::mismatch(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(std::min(got.size(), expected.size())),
                          expected.begin())
                .first -
            got.begin());
        const std::size_t from = got.rfind('\n', at == 0 ? 0 : at - 1) + 1;
        return "got '" + got.substr(from, 80) + "', expected '" + expected.substr(from, 80) + "'";
    };
    for (const unsigned threads : {1u, 2u, 8u}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        std::string output, messages;
        EXPECT_EQ(run_file(path.string(), &output, &messages, nullptr, threads), cli::kExitDataError);
        EXPECT_TRUE(output == reference.output()) << first_difference(output, reference.output());
        EXPECT_TRUE(messages == expected_messages) << first_difference(messages, expected_messages);
    }
}

// Reads from fd until a line end has come, or 60 seconds without one (a machine many times
// slower than any answers well within it); what came, or what came so far.
std::string read_answer(int fd) {
    std::string answer;
    while (answer.empty() || answer.back() != '\n') {
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, 60000) <= 0)
            break;
        char bytes[256];
        const ssize_t got = ::read(fd, bytes, sizeof bytes);
        if (got <= 0)
            break;
        answer.append(bytes, static_cast<std::size_t>(got));
    }
    return answer;
}

// A program that writes a line and waits for its answer before the next gets each answer on
// many threads too: a chunk is what has come, not a chunk's worth.
TEST_F(RunBatchTest, APipeWrittenALineAtATimeGetsEachAnswerOnManyThreads) {
    int input[2], output[2];
    ASSERT_EQ(::pipe(input), 0);
    ASSERT_EQ(::pipe(output), 0);
    const int err_fd = ::open((dir_ / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(err_fd, 0);
    cli::BatchEngine engine(*model_, cli::OutputFormat{}, 0.0f, 2004.0f);
    int status = -1;
    std::thread batch([&] {
        status = cli::run_batch(engine, input[0], "standard input", output[1], err_fd, 4);
        ::close(output[1]);
    });
    const struct {
        std::string line, answer;
    } exchange[] = {
        {"10 20\n", expected_declination(10.0f, 20.0f, 0.0f, 2004.0f, 2) + "\n"},
        {"x y\n", "nan\n"},
        {"# a comment\r", "# a comment\n"},
        {"-30 40 100 2001\n", expected_declination(-30.0f, 40.0f, 100.0f, 2001.0f, 2) + "\n"},
    };
    for (const auto& step : exchange) {
        ASSERT_EQ(::write(input[1], step.line.data(), step.line.size()), static_cast<ssize_t>(step.line.size()));
        EXPECT_EQ(read_answer(output[0]), step.answer) << "no answer to " << step.line;
    }
    ::close(input[1]);
    batch.join();
    EXPECT_EQ(read_answer(output[0]), "");  // the end: nothing more
    ::close(input[0]);
    ::close(output[0]);
    ::close(err_fd);
    EXPECT_EQ(status, cli::kExitDataError);
    EXPECT_EQ(read(dir_ / "err"), "declimap: line 2: 'x' is not a number\n");
    EXPECT_EQ(engine.lines_read(), 4u);
    EXPECT_EQ(engine.lines_failed(), 1u);
}

// The statuses and messages of one thread: input that cannot be read (66), output that
// cannot be written (74, after which the threads stop), a bad line (65).
TEST_F(RunBatchTest, StatusesOnManyThreadsAreThoseOfOneThread) {
    constexpr unsigned kThreads = 8;
    std::string output, messages;
    EXPECT_EQ(run_file(dir_.string(), &output, &messages, nullptr, kThreads), cli::kExitNoInput);
    EXPECT_EQ(messages, "declimap: " + dir_.string() + ": Is a directory\n");
    EXPECT_EQ(output, "");

    std::string lines;
    for (int i = 0; i < 200000; ++i)
        lines += "10 20\n";
    const auto many = write("many", lines);
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_EQ(run_file(many.string(), nullptr, &messages, "/dev/full", kThreads), cli::kExitOutputError);
        EXPECT_EQ(messages, "declimap: standard output: No space left on device\n");
    }

    const auto bad = write("bad", lines + "x y\n" + lines);
    EXPECT_EQ(run_file(bad.string(), &output, &messages, nullptr, kThreads), cli::kExitDataError);
    EXPECT_EQ(messages, "declimap: line 200001: 'x' is not a number\n");
    EXPECT_EQ(split_lines(output).size(), 400001u);
}

TEST(ParseThreads, WholeNumbersFromOneToTheLargest) {
    unsigned threads = 99;
    for (const char* good : {"1", "8", "256"}) {
        EXPECT_TRUE(cli::parseThreads(good, &threads)) << good;
        EXPECT_EQ(std::to_string(threads), good);
    }
    threads = 99;
    for (const char* bad : {"0", "-1", "257", "4294967297", "", "2.5", "+2", " 2", "two", "0x10"}) {
        EXPECT_FALSE(cli::parseThreads(bad, &threads)) << bad;
        EXPECT_EQ(threads, 99u) << bad;
    }
}

}  // namespace
