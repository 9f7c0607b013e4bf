// Range checks and the chart projection of Coord.
//
// Reference latitudes come from the closed form of the inverse Mercator projection,
// latitude = atan(sinh(ordinate)), evaluated here in double precision; the class takes
// another route (2 atan(exp) - pi/2, partly in single precision), so agreement to 2e-5
// degrees checks the formula, and the listed values pin the last digits a user sees.
#include "coordinates/coordinates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The dialog's chart rectangle.
constexpr float kChartWidth_px = 581.0f;
// With this height the centre row 160 is the equator, and each row is 200 / 320 = 0.625 degrees of
// Mercator ordinate, so row 80 lies 50 degrees of ordinate above it.
constexpr float kChartHeight_px = 320.0f;

// One call of a Coord range check, made through a member pointer so that latitude, longitude and
// altitude share one test body; expected is 0 for a value accepted and 1 for one refused.
struct RangeCase {
    const char* what;
    int (Coord::*check)(float);
    float value;
    int expected;
};

class RangeCheck : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RangeCheck, RefusesOnlyOutsideTheClosedRange) {
    const RangeCase& c = GetParam();
    Coord coord{};
    EXPECT_EQ((coord.*c.check)(c.value), c.expected) << c.what << " " << c.value;
}

// In the cases below NaN passes every check, while an infinity past a limit is refused.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Latitude and longitude limits are closed: plus or minus 90 and 180 are accepted and the next
// listed step beyond is refused. Altitude is refused only above 1000000 in these cases: -20000000
// and minus infinity pass.
INSTANTIATE_TEST_SUITE_P(Limits, RangeCheck,
                         ::testing::Values(RangeCase{"latitude", &Coord::ControlLatitude, 90.0f, 0},
                                           RangeCase{"latitude", &Coord::ControlLatitude, -90.0f, 0},
                                           RangeCase{"latitude", &Coord::ControlLatitude, 0.0f, 0},
                                           RangeCase{"latitude", &Coord::ControlLatitude, 90.0001f, 1},
                                           RangeCase{"latitude", &Coord::ControlLatitude, -90.0001f, 1},
                                           RangeCase{"latitude", &Coord::ControlLatitude, 200.0f, 1},
                                           // A caller's double just above the limit arrives as 90.0f and is accepted.
                                           RangeCase{"latitude", &Coord::ControlLatitude, static_cast<float>(90.000001),
                                                     0},
                                           RangeCase{"latitude", &Coord::ControlLatitude, kNaN, 0},
                                           RangeCase{"latitude", &Coord::ControlLatitude, kInf, 1},
                                           RangeCase{"longitude", &Coord::ControlLongitude, 180.0f, 0},
                                           RangeCase{"longitude", &Coord::ControlLongitude, -180.0f, 0},
                                           RangeCase{"longitude", &Coord::ControlLongitude, -180.001f, 1},
                                           RangeCase{"longitude", &Coord::ControlLongitude, 180.001f, 1},
                                           RangeCase{"longitude", &Coord::ControlLongitude, kNaN, 0},
                                           RangeCase{"longitude", &Coord::ControlLongitude, -kInf, 1},
                                           RangeCase{"altitude", &Coord::ControlAltitude, 1000000.0f, 0},
                                           RangeCase{"altitude", &Coord::ControlAltitude, 1000001.0f, 1},
                                           RangeCase{"altitude", &Coord::ControlAltitude, -20000000.0f, 0},
                                           RangeCase{"altitude", &Coord::ControlAltitude, -kInf, 0},
                                           RangeCase{"altitude", &Coord::ControlAltitude, kNaN, 0}));

// The published limits are where the checks turn: a caller that checks against them (the
// command line, the coordinate texts) accepts and refuses what Coord does.
TEST(RangeCheck, PublishedLimitsAreWhereTheChecksTurn) {
    Coord coord{};
    // nextafter toward infinity gives the first float beyond a limit, so each pair pins the limit
    // itself as accepted and leaves no float between it and the first refused value.
    const float kBeyond = std::numeric_limits<float>::infinity();
    EXPECT_EQ(coord.ControlLatitude(Coord::kLatitudeLimit_deg), 0);
    EXPECT_EQ(coord.ControlLatitude(-Coord::kLatitudeLimit_deg), 0);
    EXPECT_EQ(coord.ControlLatitude(std::nextafter(Coord::kLatitudeLimit_deg, kBeyond)), 1);
    EXPECT_EQ(coord.ControlLatitude(std::nextafter(-Coord::kLatitudeLimit_deg, -kBeyond)), 1);
    EXPECT_EQ(coord.ControlLongitude(Coord::kLongitudeLimit_deg), 0);
    EXPECT_EQ(coord.ControlLongitude(-Coord::kLongitudeLimit_deg), 0);
    EXPECT_EQ(coord.ControlLongitude(std::nextafter(Coord::kLongitudeLimit_deg, kBeyond)), 1);
    EXPECT_EQ(coord.ControlLongitude(std::nextafter(-Coord::kLongitudeLimit_deg, -kBeyond)), 1);
    EXPECT_EQ(coord.ControlAltitude(Coord::kAltitudeLimit_m), 0);
    EXPECT_EQ(coord.ControlAltitude(std::nextafter(Coord::kAltitudeLimit_m, kBeyond)), 1);
}

// Assign stores and returns its argument with no range check, so refusal is the caller's separate
// call to the matching Control method.
TEST(CoordAssign, StoresAndReturnsTheValueEvenOutOfRange) {
    Coord coord{};
    EXPECT_EQ(coord.AssignAltitude(12.5f), 12.5f);
    EXPECT_EQ(coord.altitude, 12.5f);
    EXPECT_EQ(coord.AssignLatitude(200.0f), 200.0f);
    EXPECT_EQ(coord.latitude, 200.0f);
    EXPECT_EQ(coord.ControlLatitude(200.0f), 1);
    EXPECT_EQ(coord.AssignLongitude(-5.53f), -5.53f);
    EXPECT_EQ(coord.longitude, -5.53f);
    // Each Assign touches its own field only.
    EXPECT_EQ(coord.altitude, 12.5f);
    EXPECT_EQ(coord.latitude, 200.0f);
}

// A static object's storage is zero-initialised, and the fields still read zero after
// construction.
TEST(CoordAssign, StaticInstanceStartsAtZero) {
    static Coord fresh;
    EXPECT_EQ(fresh.latitude, 0.0f);
    EXPECT_EQ(fresh.longitude, 0.0f);
    EXPECT_EQ(fresh.altitude, 0.0f);
}

struct LongitudeCase {
    float column_px;
    float expected_deg;
};

class ColumnLongitude : public ::testing::TestWithParam<LongitudeCase> {};

// The listed values follow longitude = -180 + 360 * column / width: column 290 gives -180 + 360 *
// 290 / 581 = -0.309811, and column 291 mirrors it about 290.5.
TEST_P(ColumnLongitude, IsLinearFromMinus180AtTheLeftEdge) {
    const LongitudeCase& c = GetParam();
    Coord coord{};
    // 1e-4 degrees: the listed values are rounded to six decimals.
    EXPECT_NEAR(coord.CalculLongitude(c.column_px, kChartWidth_px), c.expected_deg, 1e-4) << "column " << c.column_px;
}

INSTANTIATE_TEST_SUITE_P(ChartColumns, ColumnLongitude,
                         ::testing::Values(LongitudeCase{290.0f, -0.309811f},  // Greenwich is at 290.5
                                           LongitudeCase{291.0f, 0.309811f}, LongitudeCase{580.0f, 179.380371f},
                                           LongitudeCase{581.0f, 180.0f},
                                           LongitudeCase{-1.0f, -180.6196f}));  // no wrap-around

// At column 0 the product vanishes, so the result must equal -180 exactly, not merely lie near it.
TEST(ColumnLongitude, LeftEdgeIsExactlyMinus180) {
    Coord coord{};
    EXPECT_EQ(coord.CalculLongitude(0.0f, kChartWidth_px), -180.0f);
}

struct LatitudeCase {
    float row_px;
    float expected_deg;
};

class RowLatitude : public ::testing::TestWithParam<LatitudeCase> {};

// The tight 2e-6 bound pins the listed digits; the looser 2e-5 bound against the closed form
// allows for the class's different route and its single-precision steps.
TEST_P(RowLatitude, FollowsTheInverseMercatorProjection) {
    const LatitudeCase& c = GetParam();
    Coord coord{};
    const float latitude = coord.CalculLatitude(c.row_px, kChartHeight_px);
    EXPECT_NEAR(latitude, c.expected_deg, 2e-6) << "row " << c.row_px;

    // Row offset from the centre is divided by 1.6 px per degree and turned to radians. Row 80:
    // (160 - 80) / 1.6 = 50 degrees, 0.8727 rad; sinh gives 0.9878, whose arctangent is 44.646
    // degrees, the listed value.
    const double ordinate_rad = (kChartHeight_px * 0.5 - c.row_px) / (kChartHeight_px / 200.0) * M_PI / 180.0;
    const double closed_form_deg = std::atan(std::sinh(ordinate_rad)) * 180.0 / M_PI;
    EXPECT_NEAR(latitude, closed_form_deg, 2e-5) << "row " << c.row_px;
}

INSTANTIATE_TEST_SUITE_P(ChartRows, RowLatitude,
                         ::testing::Values(LatitudeCase{0.0f, 70.193375f}, LatitudeCase{319.0f, -69.980507f},
                                           LatitudeCase{320.0f, -70.193375f}, LatitudeCase{159.0f, 0.624985f},
                                           LatitudeCase{161.0f, -0.624985f}, LatitudeCase{80.0f, 44.646077f}));

// Row 160 gives an ordinate of zero, and the 1e-14 bound leaves room only for an exact or
// near-exact zero.
TEST(RowLatitude, CentreRowIsTheEquator) {
    Coord coord{};
    EXPECT_NEAR(coord.CalculLatitude(160.0f, kChartHeight_px), 0.0, 1e-14);
}

// Offsets 1 to 160 pair every row from 0 to 320 with its mirror, and 1e-5 degrees bounds the
// asymmetry the single-precision steps may leave.
TEST(RowLatitude, RowsAboutTheEquatorAreSymmetric) {
    Coord coord{};
    for (float offset = 1.0f; offset <= 160.0f; offset += 1.0f) {
        EXPECT_NEAR(coord.CalculLatitude(160.0f - offset, kChartHeight_px),
                    -coord.CalculLatitude(160.0f + offset, kChartHeight_px), 1e-5)
            << "offset " << offset;
    }
}

}  // namespace
