// A map's printed declination read, carried to another year by its own annual change, and a
// bearing carried between two dates: every expected value worked by hand beside it.
#include "throughtime/mapdeclination.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

// The arithmetic is exact to far below this; minutes are 1/60 degree.
constexpr double kTolerance_deg = 1e-9;

struct PrintedCase {
    const char* text;
    double declination_deg;
    double year;
    std::optional<double> change_deg_per_year;
};

}  // namespace

TEST(PrintedDeclination, ReadsTheFormsMapsPrint) {
    const PrintedCase cases[] = {
        // 4°30' W = -(4 + 30/60) = -4.5; 8' E a year = +8/60.
        {"4\u00b030'W 1985 8'E", -4.5, 1985, 8.0 / 60.0},
        {"4\u00b030\u2032 W 1985 8\u2032 E", -4.5, 1985, 8.0 / 60.0},
        {"4d30'W 1985", -4.5, 1985, std::nullopt},
        // East positive; the change westward: 0°06' W = -0.1.
        {"2\u00b015'E 1972 0\u00b006'W", 2.25, 1972, -0.1},
        {"-4.5 1985 0.13", -4.5, 1985, 0.13},
        {"4.5W 1985.5", -4.5, 1985.5, std::nullopt},
        {"+0\u00b020' 1960 -0.2", 20.0 / 60.0, 1960, -0.2},
    };
    for (const PrintedCase& c : cases) {
        SCOPED_TRACE(c.text);
        const throughtime::Result<throughtime::PrintedDeclination> read = throughtime::parsePrintedDeclination(c.text);
        ASSERT_TRUE(read) << read.error().message();
        const throughtime::PrintedDeclination& printed = *read;
        EXPECT_NEAR(printed.declination_deg, c.declination_deg, kTolerance_deg);
        EXPECT_EQ(printed.year, c.year);
        ASSERT_EQ(printed.change_deg_per_year.has_value(), c.change_deg_per_year.has_value());
        if (c.change_deg_per_year) {
            EXPECT_NEAR(*printed.change_deg_per_year, *c.change_deg_per_year, kTolerance_deg);
        }
    }
}

TEST(PrintedDeclination, RefusesWhatIsNoDeclinationWithThePartAtFault) {
    using Kind = throughtime::Error::Kind;
    const char* const kNoAngle = "the declination is not an angle such as 4\u00b030'W or -4.5";
    const char* const kNoYear = "no year after the declination (such as 1985)";
    const char* const kNoChange = "the annual change is not an angle such as 8'E or 0.13";
    const struct {
        const char* text;
        Kind kind;
        const char* reason;
    } cases[] = {
        {"", Kind::bad_declination, kNoAngle},
        {"4\u00b030' 1985", Kind::bad_declination, kNoAngle},    // marks and no side
        {"-4\u00b030'W 1985", Kind::bad_declination, kNoAngle},  // a sign and a side
        {"4\u00b070'W 1985", Kind::bad_declination, kNoAngle},   // 70 minutes
        {"W 1985", Kind::bad_declination, kNoAngle},
        // Beyond what a map prints: said so, not "not an angle".
        {"200E 1985", Kind::bad_declination, "the declination is more than 180\u00b0 east or west"},
        {"180\u00b001'W 1985", Kind::bad_declination, "the declination is more than 180\u00b0 east or west"},
        {"4\u00b030'W", Kind::bad_year, kNoYear},
        {"4\u00b030'W 85", Kind::bad_year, kNoYear},
        // A day where the year goes: the year is at fault, not an "annual change" of -06.
        {"4\u00b030'W 1985-06-01", Kind::bad_year,
         "the year is not a year such as 1985 or 1985.5 (a map prints no day)"},
        {"4\u00b030'W 1985 8'E extra", Kind::bad_change, kNoChange},
        {"4\u00b030'W 1985 12E", Kind::bad_change, "the annual change is more than 1\u00b0 a year"},
        {"4\u00b030'W 1985 8", Kind::bad_change, "the annual change is more than 1\u00b0 a year"},
        {"4\u00b030'W 1985 -1.01", Kind::bad_change, "the annual change is more than 1\u00b0 a year"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const throughtime::Result<throughtime::PrintedDeclination> read = throughtime::parsePrintedDeclination(c.text);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().kind, c.kind);
        EXPECT_EQ(read.error().message(), c.reason);
    }
    // The limits themselves are what a map may print.
    for (const char* text : {"180W 1985", "180E 1985 1E", "4.5W 1985 -1"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(throughtime::parsePrintedDeclination(text));
    }
}

TEST(PrintedDeclination, ExtrapolatedAsTheMapWould) {
    const struct {
        throughtime::PrintedDeclination printed;
        double year;
        double expected_deg;
    } cases[] = {
        // West, moving east: -4.5 + (8/60) * (2026 - 1985) = -4.5 + 5.4667 = 0.9667 (across 0).
        {{-4.5, 1985, 8.0 / 60.0}, 2026, -4.5 + 41.0 * 8.0 / 60.0},
        // East, moving west: 2.25 - 0.1 * (2000 - 1972) = 2.25 - 2.8 = -0.55 (across 0).
        {{2.25, 1972, -0.1}, 2000, -0.55},
        // Before the printed year: 2.25 - 0.1 * (1962 - 1972) = 3.25.
        {{2.25, 1972, -0.1}, 1962, 3.25},
        // No change printed: the printed value.
        {{-4.5, 1985, std::nullopt}, 2026, -4.5},
        // Across the back of the circle: 170 + 0.5 * 26 = 183 east is 177 west.
        {{170.0, 2000, 0.5}, 2026, -177.0},
        {{-179.5, 2020, -0.25}, 2022, 180.0},  // -180 and 180 are one direction, named east
    };
    for (const auto& c : cases)
        EXPECT_NEAR(throughtime::extrapolatedDeclination_deg(c.printed, c.year), c.expected_deg, kTolerance_deg);
}

// The model less the map, the shorter way round: where they lie either side of 180 the gap
// is the sum of their distances from it (178.99 E and 179.5 W: 1.01 + 0.5 = 1.51).
TEST(PrintedDeclination, DifferenceTakesTheShorterWayRound) {
    const struct {
        double model_deg, map_deg, expected_deg;
    } cases[] = {
        {178.99, -179.5, -1.51},                        // 178.99 - (-179.5) = 358.49, i.e. 1.51 west
        {-179.5, 178.99, 1.51},  {-0.87, 1.03, -1.90},  // no wrap near zero
        {90.0, -90.0, 180.0},                           // opposite: named east
        {-90.0, 90.0, 180.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model_deg << " - " << c.map_deg);
        EXPECT_NEAR(throughtime::declinationDifference_deg(c.model_deg, c.map_deg), c.expected_deg, kTolerance_deg);
    }
}

TEST(CarryBearing, RetracesAnOldLineByHand) {
    const struct {
        const char* name;
        double bearing;
        grid::North from;
        grid::AngleUnit unit;
        double then_deg, now_deg, convergence_deg;
        double true_bearing, grid_bearing, magnetic_then, magnetic_now;
    } cases[] = {
        // N 45° E magnetic in 1885 with 12°30' W then: true 45 - 12.5 = 32.5; with 1°10' W now
        // the needle reads 32.5 + 1.1667 = 33.6667; grid 32.5 - (-0.8) = 33.3.
        {"west then and now", 45, grid::North::Magnetic, grid::AngleUnit::Degrees, -12.5, -7.0 / 6.0, -0.8, 32.5, 33.3,
         45, 32.5 + 7.0 / 6.0},
        // East then, west now (across 0): true 10 + 3 = 13; now 13 + 2 = 15.
        {"east then, west now", 10, grid::North::Magnetic, grid::AngleUnit::Degrees, 3, -2, 0, 13, 13, 10, 15},
        // Across north: true 358 + 5 = 363 -> 3; magnetic now 3 - 10 = -7 -> 353.
        {"across north", 358, grid::North::Magnetic, grid::AngleUnit::Degrees, 5, 10, 0, 3, 3, 358, 353},
        // A true bearing: magnetic then 100 - 4 = 96, now 100 - (-1) = 101.
        {"from true", 100, grid::North::True, grid::AngleUnit::Degrees, 4, -1, 2, 100, 98, 96, 101},
        // Mils: 800 mils magnetic with 9 degrees E then (160 mils): true 960; 0 now: 960.
        {"mils", 800, grid::North::Magnetic, grid::AngleUnit::Mils, 9, 0, 0, 960, 960, 800, 960},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const throughtime::CarriedBearing carried =
            throughtime::carryBearing(c.bearing, c.from, c.unit, c.then_deg, c.now_deg, c.convergence_deg);
        EXPECT_NEAR(carried.true_bearing, c.true_bearing, 1e-9);
        EXPECT_NEAR(carried.grid_bearing, c.grid_bearing, 1e-9);
        EXPECT_NEAR(carried.magnetic_then, c.magnetic_then, 1e-9);
        EXPECT_NEAR(carried.magnetic_now, c.magnetic_now, 1e-9);
    }
}
