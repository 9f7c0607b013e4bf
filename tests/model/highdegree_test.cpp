// A coefficient file of high degree (the shipped WMMHR-2025, degree 133) read whole and
// evaluated by the double engine, per place and row by row, against a plain sum written apart
// (anydegree_reference.h); the same file cut at degree 12 against WMM-2025; and the files the
// loader must refuse rather than cut.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "model/harmonicmodel.h"
#include "model/modellibrary.h"
#include "tests/model/anydegree_reference.h"
#include "tests/model/model_test_support.h"

namespace {

std::string shipped(const char* folder) {
    return std::string(DECLIMAP_SOURCE_DIR) + "/data/models/" + folder + "/WMM.COF";
}

model::HarmonicModel readOrFail(const std::string& path) {
    model::Result<model::HarmonicModel> read = model::read_wmm_file(path);
    EXPECT_TRUE(read) << (read ? std::string() : read.error().located());
    return read ? *read : model::HarmonicModel();
}

// The angle between two declinations, degrees, the shorter way round.
double angleBetween(double a_deg, double b_deg) {
    return std::fabs(std::remainder(a_deg - b_deg, 360.0));
}

constexpr double kDeclinationTolerance_deg = 0.001;
constexpr double kComponentTolerance_nT = 0.1;

struct Place {
    double lat, lon, alt_km, year;
};
// Both poles, near them, the date line from both sides, 850 km up, and the two ends of the
// model's life span.
const Place kPlaces[] = {
    {90.0, 0.0, 0.0, 2025.0},       {-90.0, 0.0, 0.0, 2029.99},          {89.99, -123.4, 0.0, 2027.5},
    {-89.99, 45.0, 850.0, 2026.0},  {0.0, 180.0, 0.0, 2025.0},           {10.0, -180.0, 850.0, 2029.99},
    {35.0, 179.999, 100.0, 2027.0}, {-33.86785, 151.20732, 0.0, 2025.5}, {56.7969, -5.0036, 1.345, 2026.0},
    {64.1, -21.9, 0.0, 2028.0},     {-54.8, -68.3, 850.0, 2025.0},       {0.2, -90.0, -1.0, 2029.99},
};

void expectNear(const model::FieldAndRate& fast, const AnyDegreeField& reference, bool with_rate) {
    EXPECT_LE(angleBetween(fast.declination_deg, reference.dec), kDeclinationTolerance_deg);
    EXPECT_NEAR(fast.inclination_deg, reference.inc, kDeclinationTolerance_deg);
    EXPECT_NEAR(fast.north_nT, reference.x, kComponentTolerance_nT);
    EXPECT_NEAR(fast.east_nT, reference.y, kComponentTolerance_nT);
    EXPECT_NEAR(fast.down_nT, reference.z, kComponentTolerance_nT);
    EXPECT_NEAR(fast.horizontal_nT, reference.h, kComponentTolerance_nT);
    EXPECT_NEAR(fast.total_nT, reference.f, kComponentTolerance_nT);
    if (with_rate) {
        EXPECT_NEAR(fast.north_nT_per_year, reference.dx, kComponentTolerance_nT);
        EXPECT_NEAR(fast.east_nT_per_year, reference.dy, kComponentTolerance_nT);
        EXPECT_NEAR(fast.down_nT_per_year, reference.dz, kComponentTolerance_nT);
    }
}

TEST(HighDegree, TheShippedHighResolutionModelIsReadWhole) {
    const model::HarmonicModel hr = readOrFail(shipped("WMMHR2025"));
    EXPECT_EQ(hr.name(), "WMMHR-2025");
    EXPECT_EQ(hr.degree(), 133);
    // The secular variation goes to degree 15; the crust beyond is constant in time.
    EXPECT_EQ(hr.rateDegree(), 15);
    EXPECT_EQ(hr.g(133, 133), 0.0100);
}

TEST(HighDegree, EachPlaceAgreesWithThePlainSum) {
    model::HarmonicModel hr = readOrFail(shipped("WMMHR2025"));
    AnyDegreeModel reference;
    ASSERT_TRUE(readAnyDegreeModel(shipped("WMMHR2025"), &reference));
    ASSERT_EQ(reference.degree, 133);
    for (const Place& p : kPlaces) {
        SCOPED_TRACE(testing::Message() << p.lat << ", " << p.lon << ", " << p.alt_km << " km, " << p.year);
        // Twice: the second evaluation reuses what the first kept of the place and year.
        for (int pass = 0; pass < 2; ++pass)
            expectNear(hr.field(p.alt_km, p.lat, p.lon, p.year, true),
                       anyDegreeField(reference, p.lat, p.lon, p.alt_km, p.year), true);
    }
}

TEST(HighDegree, ARowAgreesWithThePlainSum) {
    model::HarmonicModel hr = readOrFail(shipped("WMMHR2025"));
    AnyDegreeModel reference;
    ASSERT_TRUE(readAnyDegreeModel(shipped("WMMHR2025"), &reference));
    std::vector<double> longitudes;
    for (double lon = -180.0; lon <= 180.0; lon += 13.7)
        longitudes.push_back(lon);
    longitudes.push_back(180.0);
    const struct {
        double lat, alt_km, year;
    } rows[] = {{89.999, 0.0, 2025.0},
                {57.3, 0.0, 2026.2},
                {0.0, 850.0, 2029.99},
                {-45.0, 0.0, 2027.0},
                {-89.99, 850.0, 2025.0}};
    std::vector<model::FieldAndRate> fields(longitudes.size());
    for (const auto& row : rows) {
        hr.rowField(row.alt_km, row.lat, row.year, longitudes.data(), longitudes.size(), fields.data());
        for (std::size_t i = 0; i < longitudes.size(); ++i) {
            SCOPED_TRACE(testing::Message() << row.lat << ", " << longitudes[i] << ", " << row.alt_km << " km");
            expectNear(fields[i], anyDegreeField(reference, row.lat, longitudes[i], row.alt_km, row.year), false);
        }
    }
}

// The first twelve degrees of WMMHR-2025 are WMM-2025's main field and secular variation; the
// standard model publishes them to a tenth of a nT. One coefficient is 0.0003 nT beyond that
// rounding (h(12, 10): -0.9497 in WMMHR-2025, -1.0 in WMM-2025), hence the small margin.
class HighDegreeFile : public ModelTest {};

TEST_F(HighDegreeFile, CutAtDegreeTwelveItIsTheStandardModel) {
    std::istringstream whole(read_file(shipped("WMMHR2025")));
    std::string line, cut;
    std::getline(whole, line);
    cut = line + "\n";
    while (std::getline(whole, line)) {
        std::istringstream record(line);
        int n = 0, m = 0;
        if (record >> n >> m && n > 12)
            continue;
        cut += line + "\n";
    }
    const std::filesystem::path file = dir_ / "WMM.COF";
    write_file(file, cut);
    const model::HarmonicModel twelve = readOrFail(file.string());
    const model::HarmonicModel wmm = readOrFail(shipped("WMM2025"));
    ASSERT_EQ(twelve.degree(), 12);
    ASSERT_EQ(wmm.degree(), 12);
    constexpr double kPublishedRounding_nT = 0.0505;
    for (int n = 1; n <= 12; ++n) {
        for (int m = 0; m <= n; ++m) {
            SCOPED_TRACE(testing::Message() << "n=" << n << " m=" << m);
            EXPECT_NEAR(twelve.g(n, m), wmm.g(n, m), kPublishedRounding_nT);
            EXPECT_NEAR(twelve.h(n, m), wmm.h(n, m), kPublishedRounding_nT);
            EXPECT_NEAR(twelve.gRate(n, m), wmm.gRate(n, m), kPublishedRounding_nT);
            EXPECT_NEAR(twelve.hRate(n, m), wmm.hRate(n, m), kPublishedRounding_nT);
        }
    }
}

// A file of any degree is taken whole or refused with its reason; never cut to what reads.
TEST_F(HighDegreeFile, EachFaultIsRefusedWithItsReason) {
    const std::string whole = read_file(shipped("WMMHR2025"));
    // The file with the record of (n, m) replaced by text (or deleted, for an empty text).
    const auto withRecord = [&whole](int n, int m, const std::string& text) {
        std::istringstream in(whole);
        std::string line, out;
        while (std::getline(in, line)) {
            std::istringstream record(line);
            int rn = -1, rm = -1;
            if (record >> rn >> rm && rn == n && rm == m) {
                if (!text.empty())
                    out += text + "\n";
                continue;
            }
            out += line + "\n";
        }
        return out;
    };
    const std::size_t first_end = whole.find("\n9999");
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"cut in the middle", whole.substr(0, whole.size() / 2), "no end line (9999)"},
        {"a missing row at degree 90", withRecord(90, 3, ""), "missing coefficient n=90 m=3"},
        {"a degree of 1000", whole.substr(0, first_end + 1) + "1000 0 1.0 0.0 0.0 0.0\n" + whole.substr(first_end + 1),
         "degree 1000 is beyond the highest this program evaluates (250)"},
        {"a number that is not finite at degree 50", withRecord(50, 7, "   50    7  0.1 nan 0.0 0.0"),
         "not a finite number"},
        {"a record without its rates at degree 100", withRecord(100, 2, "  100    2  0.1 0.2"),
         "four numbers expected after n and m"},
        {"an infinite rate at degree 14", withRecord(14, 0, "   14    0  0.1 0.0 1e999 0.0"), "not a finite number"},
        {"a word for a number at degree 60", withRecord(60, 1, "   60    1  0.1 x 0.0 0.0"), "not a number"},
        {"a coefficient beyond the limit at degree 20", withRecord(20, 1, "   20    1  2e6 0.0 0.0 0.0"),
         "coefficient beyond 1000000 nT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(dir_ / "WMM.COF", c.bytes);
        const model::Result<model::HarmonicModel> read = model::read_wmm_file((dir_ / "WMM.COF").string());
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().kind, model::Error::Kind::bad_content);
        EXPECT_EQ(read.error().reason, c.reason);
    }
}

}  // namespace
