// The command line's engine on its own: numbers read as the dialog reads its fields, results
// written as the dialog writes them, the range checks, the columns of --all, and the batch over
// lines (copied, computed, failed; line numbers; any split of the input; long lines; read and
// write errors). The reference for a result is calcul_decliner, the dialog's own call, written
// with QString::number as the dialog writes it; the engine evaluates a MagneticModel copy and
// writes with to_chars.
#include <gtest/gtest.h>

#include <QString>

#include <fcntl.h>
#include <unistd.h>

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
#include <utility>
#include <vector>

#include "cli/batch.h"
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
std::string dialog_text(float value, int precision) {
    if (!std::isfinite(value)) return "nan";
    return QString::number(static_cast<double>(value), 'f', precision).toStdString();
}

// The declination the dialog computes for the place, as text.
std::string expected_declination(float latitude, float longitude, float altitude_m, float year, int precision) {
    return dialog_text(calcul_decliner(latitude, longitude, year, altitude_m), precision);
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> split_columns(const std::string& line) {
    std::vector<std::string> columns;
    std::istringstream in(line);
    for (std::string column; in >> column;) columns.push_back(column);
    return columns;
}

std::string written(float value, int precision) {
    char text[64];
    return std::string(text, cli::write_number(text, value, precision));
}

// ---- Reading numbers ----

TEST(ParseNumber, AcceptsWhatTheDialogReadsAndGetsItsBits) {
    // The reference is the dialog's own conversion: QString::toDouble, then float.
    const char* const accepted[] = {
        "47.92", "-5.53", "+5", ".5", "-.5", "5.", "0", "-0", "1e3", "-1.5E-2", "2.5e+1", "90", "-180",
        "0.1", "33.333333333333333333", "123456789012345678901234567890", "1e39", "-1e39",
        "1e400", "-1e400", "1e-400", "0.000000000000000000000000000000000000000000001",
        // Halfway between two floats after rounding to double, just above it before: straight
        // to float this rounds up, through double it ties to even (1.0), as the dialog does.
        "1.0000000596046447753906251",
    };
    for (const char* text : accepted) {
        SCOPED_TRACE(text);
        float value = -12345.0f;
        ASSERT_TRUE(cli::parse_number(text, &value));
        const float dialog = static_cast<float>(QString::fromLatin1(text).toDouble());
        EXPECT_EQ(std::memcmp(&value, &dialog, sizeof value), 0) << value << " vs the dialog's " << dialog;
    }
    float value = 0.0f;
    ASSERT_TRUE(cli::parse_number("1.0000000596046447753906251", &value));
    EXPECT_EQ(value, 1.0f) << "rounded straight to float instead of through double";
    ASSERT_TRUE(cli::parse_number("1e39", &value));
    EXPECT_TRUE(std::isinf(value) && value > 0);
    ASSERT_TRUE(cli::parse_number("-1e400", &value));
    EXPECT_TRUE(std::isinf(value) && value < 0);
    ASSERT_TRUE(cli::parse_number("1e-400", &value));
    EXPECT_EQ(value, 0.0f);
}

TEST(ParseNumber, RefusesWhatIsNotADecimalNumber) {
    const char* const refused[] = {
        "", " ", "abc", "-", "+", ".", "-.", "--5", "+-5", "-+5", "++5", "0x10", "5,5", "1,000", "47,92",
        "nan", "-nan", "inf", "-inf", "infinity", "5a", "1e", "1e+", "e5", " 5", "5 ", "1.2.3", "5\t", "1_000",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(std::string("'") + text + "'");
        float value = 7.0f;
        EXPECT_FALSE(cli::parse_number(text, &value));
        EXPECT_EQ(value, 7.0f) << "a refused text changed the value";
    }
}

TEST(ParsePrecision, WholeNumbersFromZeroToTheLargest) {
    const struct {
        const char* text;
        bool accepted;
        int precision;
    } cases[] = {
        {"0", true, 0},     {"2", true, 2},     {"12", true, 12},  {"13", false, 0},
        {"-1", false, 0},   {"-0", false, 0},   {"2.5", false, 0}, {"2.0", false, 0},
        {"", false, 0},     {"abc", false, 0},  {"+2", false, 0},  {" 2", false, 0},
        {"99999999999", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int precision = -7;
        EXPECT_EQ(cli::parse_precision(c.text, &precision), c.accepted);
        EXPECT_EQ(precision, c.accepted ? c.precision : -7);
    }
}

// ---- Ranges ----

TEST(Range, TheDialogsLimitsAreInAndNaNPasses) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        cli::PlaceValue which;
        float value;
        bool in;
    } cases[] = {
        {cli::PlaceValue::latitude, -90.0f, true},     {cli::PlaceValue::latitude, 90.0f, true},
        {cli::PlaceValue::latitude, 90.001f, false},   {cli::PlaceValue::latitude, -90.001f, false},
        {cli::PlaceValue::latitude, inf, false},       {cli::PlaceValue::latitude, nan, true},
        {cli::PlaceValue::longitude, -180.0f, true},   {cli::PlaceValue::longitude, 180.0f, true},
        {cli::PlaceValue::longitude, 180.01f, false},  {cli::PlaceValue::longitude, -180.01f, false},
        {cli::PlaceValue::longitude, nan, true},       {cli::PlaceValue::altitude, 1000000.0f, true},
        // The float nearest 1000000.1 is 1000000.125: out.
        {cli::PlaceValue::altitude, 1000000.1f, false}, {cli::PlaceValue::altitude, -1e30f, true},
        {cli::PlaceValue::altitude, -inf, true},        {cli::PlaceValue::altitude, inf, false},
        {cli::PlaceValue::altitude, nan, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.which) << " " << c.value);
        EXPECT_EQ(cli::in_range(c.which, c.value), c.in);
    }
}

TEST(Range, ReasonRepeatsTheValueAsWrittenAndTheLimits) {
    EXPECT_EQ(cli::out_of_range_reason(cli::PlaceValue::latitude, "95.0"), "95.0 is out of range (-90 to 90 degrees)");
    EXPECT_EQ(cli::out_of_range_reason(cli::PlaceValue::longitude, "-1e3"),
              "-1e3 is out of range (-180 to 180 degrees)");
    EXPECT_EQ(cli::out_of_range_reason(cli::PlaceValue::altitude, "2e6"),
              "2e6 is out of range (at most 1000000 metres)");
    EXPECT_EQ(cli::quoted("abc"), "'abc'");
    const std::string long_text(500, 'x');
    EXPECT_EQ(cli::quoted(long_text), "'" + std::string(40, 'x') + "...'") << "a message repeats only the start";
}

// ---- Writing numbers ----

TEST(WriteNumber, AsTheDialogWritesItsResult) {
    const float values[] = {0.0f,     -0.0f,     0.004f,    -0.004f,   0.005f,    -0.005f,    0.015f,
                            2.675f,   1.005f,    -23.585f,  -4.0499f,  179.995f,  -179.99f,   0.5f,
                            1.5f,     2.5f,      -2.5f,     53057.05f, 1e20f,     -3.4e38f,   FLT_MAX,
                            -FLT_MAX, FLT_MIN,   -FLT_MIN,  1e-45f,    123456.789f, 999.9999f, -0.0000001f};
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
        if (!std::isfinite(value)) continue;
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
        EXPECT_EQ(line(format, 47.92f, -5.53f, 0.0f, 2004.0f), expected_declination(47.92f, -5.53f, 0.0f, 2004.0f, precision));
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
        {0.0f, 0.0f, false},      {54.99f, 10.0f, false}, {55.0f, 10.0f, true},    {-55.0f, 10.0f, true},
        {-54.99f, 10.0f, false},  {90.0f, 0.0f, true},    {-90.0f, 180.0f, true},  {70.0f, -179.5f, true},
        {-75.0f, 140.0f, true},   {47.92f, -5.53f, false},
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
        ASSERT_EQ(columns.size(), place.has_grid_variation ? 8u : 7u);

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

TEST_F(PlaceWriterTest, AFieldThatIsNotFiniteIsNanInEveryColumn) {
    cli::OutputFormat format;
    EXPECT_EQ(line(format, 10.0f, 20.0f, -std::numeric_limits<float>::infinity(), 2004.0f), "nan");
    format.all = true;
    // No grid variation column at 10 degrees: the model defines none there.
    EXPECT_EQ(line(format, 10.0f, 20.0f, -std::numeric_limits<float>::infinity(), 2004.0f),
              "nan nan nan nan nan - WMM-2000");
    EXPECT_EQ(line(format, 60.0f, 20.0f, -std::numeric_limits<float>::infinity(), 2004.0f),
              "nan nan nan nan nan - WMM-2000 nan");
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
    auto library = std::make_shared<model::ModelLibrary>();
    std::string error;
    EXPECT_TRUE(model::ModelLibrary::open(kLibraryFolder, library.get(), &error)) << error;
    return library;
}

double year_of(int y, int m, int d) { return model::decimal_year(model::CivilDate{y, m, d}); }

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
    for (const auto& c : cases) input += std::string("47.92 -5.53 0 ") + c.date + "\n";
    const char* rest = engine.feed(input.data(), input.data() + input.size(), true);
    EXPECT_EQ(rest, input.data() + input.size());
    const std::vector<std::string> lines = split_lines(engine.output());
    ASSERT_EQ(lines.size(), std::size(cases));
    ReferenceModel wmm2025;
    ASSERT_TRUE(read_reference_model(DECLIMAP_SOURCE_DIR "/data/models/WMM2025/WMM.COF", &wmm2025));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].date);
        const std::vector<std::string> columns = split_columns(lines[i]);
        ASSERT_EQ(columns.size(), cases[i].model ? 7u : 8u) << lines[i];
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
              "declimap: line 1: no model for 1899-12-31: the library holds 1900-01-01 to 2029-12-31\n"
              "declimap: line 8: no model for 2030-01-01: the library holds 1900-01-01 to 2029-12-31\n");
}

// A named model answers every date: a WMM any year (extrapolated), IGRF its own years.
TEST(LibraryBatch, ANamedModelAnswersEveryDateItHolds) {
    const auto library = shipped_library();
    cli::OutputFormat format;
    format.all = true;
    cli::BatchEngine wmm2020(cli::ModelSource(library, library->find("WMM2020")), format, 0.0f, 2026.0f);
    const std::string input = "47.92 -5.53 0 2026-06-01\n47.92 -5.53 0 2010.0\n";
    wmm2020.feed(input.data(), input.data() + input.size(), true);
    for (const std::string& line : split_lines(wmm2020.output())) {
        const std::vector<std::string> columns = split_columns(line);
        ASSERT_EQ(columns.size(), 7u);
        EXPECT_EQ(columns[6], "WMM-2020");
        EXPECT_NE(columns[5], "-");  // WMM-2020 publishes its uncertainty
    }
    cli::BatchEngine igrf(cli::ModelSource(library, library->find("IGRF14")), format, 0.0f, 2026.0f);
    const std::string dates = "47.92 -5.53 0 2026-06-01\n47.92 -5.53 0 1850.0\n";
    igrf.feed(dates.data(), dates.data() + dates.size(), true);
    const std::vector<std::string> lines = split_lines(igrf.output());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(split_columns(lines[0])[6], "IGRF-14");
    EXPECT_EQ(split_columns(lines[1])[0], "nan");
    EXPECT_EQ(igrf.messages(), "declimap: line 2: no model for 1850.0: IGRF-14 holds 1900.0 to 2030.0\n");
}

TEST(YearField, ReadsANumberOrADate) {
    float year = 0.0f;
    bool bad_date = true;
    ASSERT_TRUE(cli::parse_year("2004.5", &year, &bad_date));
    EXPECT_EQ(year, 2004.5f);
    EXPECT_FALSE(bad_date);
    ASSERT_TRUE(cli::parse_year("2024-12-31", &year, &bad_date));
    EXPECT_EQ(year, static_cast<float>(2024.0 + 365.0 / 366.0));
    ASSERT_TRUE(cli::parse_year("2024-02-29", &year, &bad_date));
    EXPECT_EQ(year, static_cast<float>(2024.0 + 59.0 / 366.0));
    for (const char* bad : {"2026-02-30", "2026-13-01", "2025-02-29"}) {
        year = 1.0f;
        EXPECT_FALSE(cli::parse_year(bad, &year, &bad_date)) << bad;
        EXPECT_TRUE(bad_date) << bad;
        EXPECT_EQ(year, 1.0f);
    }
    for (const char* bad : {"2026-1-1", "2026-01", "x2026-01-01", "2026-01-01x"}) {
        EXPECT_FALSE(cli::parse_year(bad, &year, &bad_date)) << bad;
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
    enum Kind { place, copied, not_finite, failed } kind;
    float latitude, longitude, altitude_m, year;
    std::string reason;  // for failed: the message after "line N: "
};

LineCase computed(std::string input, float latitude, float longitude, float altitude_m = kDefaultAltitude_m,
               float year = kDefaultYear) {
    return {std::move(input), LineCase::place, latitude, longitude, altitude_m, year, {}};
}
LineCase copied(std::string input) { return {std::move(input), LineCase::copied, 0, 0, 0, 0, {}}; }
LineCase not_finite(std::string input) { return {std::move(input), LineCase::not_finite, 0, 0, 0, 0, {}}; }
LineCase failed(std::string input, std::string reason) {
    return {std::move(input), LineCase::failed, 0, 0, 0, 0, std::move(reason)};
}

std::vector<LineCase> line_cases() {
    return {
        computed("47.92 -5.53", 47.92f, -5.53f),
        computed("47.92 -5.53 3000", 47.92f, -5.53f, 3000.0f),
        computed("47.92 -5.53 3000 2001.5", 47.92f, -5.53f, 3000.0f, 2001.5f),
        computed("\t-33.9\t18.4  ", -33.9f, 18.4f),
        computed("-33.9 18.4 0 2000\r", -33.9f, 18.4f, 0.0f, 2000.0f),
        computed("+10 .5 -20 2002.", 10.0f, 0.5f, -20.0f, 2002.0f),
        computed("90 180 1e6", 90.0f, 180.0f, 1e6f),
        computed("-90 -180", -90.0f, -180.0f),
        copied(""),
        copied("   \t"),
        copied("\r"),
        copied("# a comment 1 2"),
        copied("   # indented, kept as it is  "),
        copied("#"),
        // The dialog's empty result: no number, and not a failure.
        not_finite("0 0 -1e39"),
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
        failed("0 0 1000001", "altitude 1000001 is out of range (at most 1000000 metres)"),
        failed("1e39 0", "latitude 1e39 is out of range (-90 to 90 degrees)"),
        computed("10 20", 10.0f, 20.0f),
    };
}

std::string expected_line(const LineCase& c, const cli::OutputFormat& format) {
    switch (c.kind) {
        case LineCase::copied:
            return c.input;
        case LineCase::not_finite:
            return format.all ? "nan nan nan nan nan - WMM-2000" : "nan";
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
        for (const LineCase& c : line_cases()) input_ += c.input + "\n";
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
        if (cases[i].kind == LineCase::failed) {
            expected_messages += "declimap: line " + std::to_string(i + 1) + ": " + cases[i].reason + "\n";
            ++expected_failures;
        }
    }
    EXPECT_EQ(run.messages, expected_messages);
    EXPECT_EQ(run.failed, expected_failures);
    EXPECT_EQ(run.read, cases.size());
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
            ASSERT_EQ(columns.size(), std::fabs(cases[i].latitude) >= 55.0f ? 8u : 7u);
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

// Random places, with two to four fields written in several ways, against calcul_decliner.
TEST_F(BatchTest, RandomPlacesAgreeWithTheDialogsComputation) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> latitude(-90.0, 90.0), longitude(-180.0, 180.0),
        altitude(-1000.0, 100000.0), year(2000.0, 2005.0);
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
        dir_ = std::filesystem::temp_directory_path() /
               ("declimap-cli-" + std::to_string(::getpid()) + "-" +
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
    int run_file(const std::string& path, std::string* output, std::string* messages,
                 const char* output_path = nullptr) {
        const std::string out_name = output_path ? output_path : (dir_ / "out").string();
        const int out_fd = ::open(out_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err_fd = ::open((dir_ / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_GE(out_fd, 0);
        EXPECT_GE(err_fd, 0);
        cli::BatchEngine engine(*model_, cli::OutputFormat{}, 0.0f, 2004.0f);
        const int status = cli::run_batch_file(engine, path.c_str(), out_fd, err_fd);
        ::close(out_fd);
        ::close(err_fd);
        if (output_path == nullptr) *output = read(dir_ / "out");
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

// Lines far longer than the read block: the buffer grows, nothing is cut or lost.
TEST_F(RunBatchTest, LinesLongerThanTheBlockComeThroughWhole) {
    const std::string comment = "#" + std::string(3 << 20, 'c');
    const std::string blanks(3 << 20, ' ');
    const auto path = write("places", comment + "\n10 20\n" + blanks + "-30 40" + blanks + "\n5 5");
    std::string output, messages;
    EXPECT_EQ(run_file(path.string(), &output, &messages), cli::kExitOk);
    EXPECT_EQ(output, comment + "\n" + expected_declination(10.0f, 20.0f, 0.0f, 2004.0f, 2) + "\n" +
                          expected_declination(-30.0f, 40.0f, 0.0f, 2004.0f, 2) + "\n" +
                          expected_declination(5.0f, 5.0f, 0.0f, 2004.0f, 2) + "\n");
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
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const auto path = write("places", "10 20\n");
    std::string messages;
    EXPECT_EQ(run_file(path.string(), nullptr, &messages, "/dev/full"), cli::kExitOutputError);
    EXPECT_EQ(messages, "declimap: standard output: No space left on device\n");
}

}  // namespace
