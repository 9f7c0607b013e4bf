// The grid unit: zones, convergence and MGRS references against GeographicLib's GeoConvert
// tool, run here on the same places; the grid-magnetic angle and bearings against sums worked
// by hand.
#include "grid/bearing.h"
#include "grid/gridpoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

struct Place {
    const char* name;
    double latitude_deg;
    double longitude_deg;
    const char* zone;  // what a map names it, written here by hand from the zone rules
};

// Both hemispheres, the edges of zones and bands, Norway's and Svalbard's wider zones, and
// both polar (UPS) regions with the last UTM band next to each.
const Place kPlaces[] = {
    {"Ben Nevis", 56.7969, -5.0036, "30V"},
    {"Sydney", -33.8688, 151.2093, "56H"},
    {"Quito, just south of the equator", -0.1807, -78.4678, "17M"},
    {"equator at Greenwich", 0.0, 0.0, "31N"},
    {"last of zone 31", 45.0, 5.9999, "31T"},
    {"first of zone 32", 45.0, 6.0, "32T"},
    {"antimeridian, west side", -45.0, -180.0, "1G"},
    {"antimeridian, east side", 10.0, 179.9999, "60P"},
    {"Bergen: Norway's zone 32 west of 6 E", 60.39, 5.32, "32V"},
    {"west of Norway's exception", 60.0, 2.9, "31V"},
    {"Svalbard zone 31", 78.0, 8.0, "31X"},
    {"Svalbard zone 33", 78.22, 15.65, "33X"},
    {"Svalbard zone 35", 78.0, 32.0, "35X"},
    {"Svalbard zone 37", 78.0, 35.0, "37X"},
    {"last of UTM in the north, Svalbard's zone 33", 83.99, 20.0, "33X"},
    {"first of UPS in the north", 84.0, 20.0, "UPS N"},
    {"north UPS, west", 89.9, -120.0, "UPS N"},
    {"north pole", 90.0, 0.0, "UPS N"},
    {"last of UTM in the south", -80.0, -60.0, "21C"},
    {"first of UPS in the south", -80.0001, -60.0, "UPS S"},
    {"south UPS, east", -85.0, 100.0, "UPS S"},
    {"south pole", -90.0, 0.0, "UPS S"},
};

// Runs GeoConvert with the given options on the places' "latitude longitude" lines and
// returns its output lines, one per place.
std::vector<std::string> geoConvert(const std::string& options, const std::vector<std::string>& inputLines) {
    char inputPath[] = "/tmp/grid_test_XXXXXX";
    const int fd = mkstemp(inputPath);
    EXPECT_GE(fd, 0);
    close(fd);
    {
        std::ofstream input(inputPath);
        for (const std::string& line : inputLines)
            input << line << '\n';
    }
    const std::string command = std::string(GEOCONVERT) + ' ' + options + " < " + inputPath;
    std::vector<std::string> lines;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            std::string line(buffer);
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            lines.push_back(line);
        }
        EXPECT_EQ(pclose(pipe), 0) << command;
    }
    std::remove(inputPath);
    EXPECT_EQ(lines.size(), inputLines.size()) << command;
    return lines;
}

std::vector<std::string> placeLines() {
    std::vector<std::string> lines;
    for (const Place& place : kPlaces) {
        std::ostringstream line;
        line.precision(17);
        line << place.latitude_deg << ' ' << place.longitude_deg;
        lines.push_back(line.str());
    }
    return lines;
}

TEST(GridPoint, ZoneCoordinatesConvergenceAndMgrsAgreeWithGeoConvert) {
    const std::vector<std::string> lines = placeLines();
    // -u: "30n 377633.123 6296569.456" (UPS: "n ..." or "s ..."), millimetres with -p 3.
    const std::vector<std::string> utm = geoConvert("-u -p 3", lines);
    // -c: "gamma k", the convergence in degrees to 8 decimals with -p 3.
    const std::vector<std::string> convergence = geoConvert("-c -p 3", lines);
    // -m -p 0: MGRS to 1 metre, 5 digits each, truncated as MGRS is.
    const std::vector<std::string> mgrs = geoConvert("-m -p 0", lines);
    ASSERT_EQ(utm.size(), std::size(kPlaces));
    ASSERT_EQ(convergence.size(), std::size(kPlaces));
    ASSERT_EQ(mgrs.size(), std::size(kPlaces));

    for (size_t k = 0; k < std::size(kPlaces); ++k) {
        const Place& place = kPlaces[k];
        SCOPED_TRACE(place.name);
        grid::GridPoint point;
        ASSERT_TRUE(grid::gridPoint(place.latitude_deg, place.longitude_deg, &point));

        std::istringstream utmLine(utm[k]);
        std::string zoneText;
        double easting_m = 0, northing_m = 0;
        utmLine >> zoneText >> easting_m >> northing_m;
        const char hemisphere = zoneText.back();
        const int zone = zoneText.size() > 1 ? std::atoi(zoneText.c_str()) : grid::kUpsZone;
        EXPECT_EQ(point.zone, zone);
        EXPECT_EQ(point.north, hemisphere == 'n');
        EXPECT_NEAR(point.easting_m, easting_m, 0.001);  // GeoConvert prints millimetres
        EXPECT_NEAR(point.northing_m, northing_m, 0.001);

        std::istringstream convergenceLine(convergence[k]);
        double gamma_deg = 0, scale = 0;
        convergenceLine >> gamma_deg >> scale;
        EXPECT_NEAR(point.convergence_deg, gamma_deg, 1e-8);  // printed to 8 decimals
        EXPECT_NEAR(point.scale, scale, 1e-10);               // printed to 10 decimals

        EXPECT_EQ(point.mgrs, mgrs[k]);
        EXPECT_EQ(grid::zoneName(point), place.zone);
    }
}

// The sign of the convergence, reasoned from the map: east of the zone's central meridian in
// the north, the meridians lean toward the pole west of grid north, so grid north lies east
// of true north; the south mirrors it.
TEST(GridPoint, ConvergenceSignFollowsSideOfCentralMeridianAndHemisphere) {
    struct Case {
        double latitude_deg, longitude_deg;
        int sign;
    };
    // Zone 31's central meridian is 3 E.
    const Case cases[] = {{45, 5, +1}, {45, 1, -1}, {-45, 5, -1}, {-45, 1, +1}, {45, 3, 0}};
    for (const Case& c : cases) {
        grid::GridPoint point;
        ASSERT_TRUE(grid::gridPoint(c.latitude_deg, c.longitude_deg, &point));
        if (c.sign == 0)
            EXPECT_NEAR(point.convergence_deg, 0.0, 1e-12);
        else
            EXPECT_GT(point.convergence_deg * c.sign, 0.1) << c.latitude_deg << ' ' << c.longitude_deg;
    }
}

TEST(GridPoint, RefusesWhatIsNoPlaceAndLeavesThePointAlone) {
    const double cases[][2] = {{90.0001, 0}, {-91, 0}, {NAN, 0}, {0, NAN}, {0, INFINITY}, {INFINITY, 0}};
    for (const auto& c : cases) {
        grid::GridPoint point;
        point.zone = 99;
        EXPECT_FALSE(grid::gridPoint(c[0], c[1], &point)) << c[0] << ' ' << c[1];
        EXPECT_EQ(point.zone, 99);
    }
}

TEST(GridPoint, LongitudeIsPeriodic) {
    grid::GridPoint a, b;
    ASSERT_TRUE(grid::gridPoint(56.7969, -5.0036, &a));
    ASSERT_TRUE(grid::gridPoint(56.7969, 354.9964, &b));
    EXPECT_EQ(a.mgrs, b.mgrs);
    EXPECT_NEAR(a.convergence_deg, b.convergence_deg, 1e-9);
}

TEST(Mgrs, ParsesToTheCentreOfTheSquareAsGeoConvertDoes) {
    // Written with spaces and in lower case as well; GeoConvert reads the packed form.
    struct Case {
        const char* written;
        const char* packed;
    };
    const Case cases[] = {
        {"31UDQ4825111932", "31UDQ4825111932"},
        {"31U DQ 48251 11932", "31UDQ4825111932"},
        {"30vuh7763396568", "30VUH7763396568"},
        {"56HLH3436850948", "56HLH3436850948"},
        {"33XWG1234", "33XWG1234"},          // 2 digits each: a square of 1 km
        {"30V UH", "30VUH"},                 // no digits: the 100 km square
        {"ZAF1927990660", "ZAF1927990660"},  // UPS north
        {"BAT9645447018", "BAT9645447018"},  // UPS south
    };
    std::vector<std::string> lines;
    for (const Case& c : cases)
        lines.push_back(c.packed);
    const std::vector<std::string> expected = geoConvert("-p 6", lines);  // "lat lon", 11 decimals
    ASSERT_EQ(expected.size(), std::size(cases));
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].written);
        std::istringstream line(expected[k]);
        double latitude = 0, longitude = 0;
        line >> latitude >> longitude;
        double parsedLatitude = 0, parsedLongitude = 0;
        ASSERT_TRUE(grid::parseMgrs(cases[k].written, &parsedLatitude, &parsedLongitude));
        EXPECT_NEAR(parsedLatitude, latitude, 1e-10);
        EXPECT_NEAR(parsedLongitude, longitude, 1e-10);
    }
}

TEST(Mgrs, ForwardThenParseComesBackWithinTheSquare) {
    constexpr double kMetresPerDegree = 111320.0;  // along a meridian, near enough for a bound
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(place.name);
        grid::GridPoint point;
        ASSERT_TRUE(grid::gridPoint(place.latitude_deg, place.longitude_deg, &point));
        double latitude = 0, longitude = 0;
        ASSERT_TRUE(grid::parseMgrs(point.mgrs, &latitude, &longitude));
        // The centre of the 1 m square the reference truncates the place to: within a metre
        // and a half of it (a place on a zone's edge may come back in the zone next to it).
        const double north_m = (latitude - place.latitude_deg) * kMetresPerDegree;
        const double east_m = std::remainder(longitude - place.longitude_deg, 360.0) * kMetresPerDegree *
                              std::cos(place.latitude_deg * M_PI / 180.0);
        EXPECT_LT(std::hypot(north_m, east_m), 1.5) << latitude << ' ' << longitude;
    }
}

TEST(Mgrs, RefusesMalformedReferencesAndLeavesThePlaceAlone) {
    const char* const bad[] = {
        "",
        "   ",
        "31UDQ482511193",              // odd number of digits
        "31UDQ48251x1932",             // a letter among the digits
        "61UDQ4825111932",             // no zone 61
        "00UDQ4825111932",             // nor zone 0
        "31IDQ4825111932",             // I is no band
        "31UIQ4825111932",             // nor a column letter
        "31UDQ-4825111932",            // a sign
        "31UDQ482511193212345678901",  // more digits than any square
        "CAF1927990660",               // a UPS letter that is no zone letter
        "31VDQ4825111932",             // square DQ lies in band U, not V
        "hello",
    };
    for (const char* reference : bad) {
        double latitude = 1.5, longitude = 2.5;
        EXPECT_FALSE(grid::parseMgrs(reference, &latitude, &longitude)) << reference;
        EXPECT_EQ(latitude, 1.5);
        EXPECT_EQ(longitude, 2.5);
    }
}

// ---- The grid-magnetic angle and its words ----

// Declination and convergence on each side of true north: the grid-magnetic angle is the
// declination less the convergence, its side that of magnetic north seen from grid north.
TEST(GridMagneticAngle, SignAndWordsInAllFourQuadrants) {
    struct Case {
        const char* quadrant;
        double declination_deg, convergence_deg;
        double angle_deg;
        const char* words;
    };
    const Case cases[] = {
        {"declination E, grid E", 3.0, 1.0, 2.0, "magnetic north 2\u00b000\u2032 E of grid north"},
        {"declination E, grid W", 3.0, -1.5, 4.5, "magnetic north 4\u00b030\u2032 E of grid north"},
        {"declination W, grid E", -2.0, 1.25, -3.25, "magnetic north 3\u00b015\u2032 W of grid north"},
        {"declination W, grid W", -2.0, -0.5, -1.5, "magnetic north 1\u00b030\u2032 W of grid north"},
        {"grid farther E than magnetic", 0.5, 1.0, -0.5, "magnetic north 0\u00b030\u2032 W of grid north"},
        {"the same", 1.2, 1.2, 0.0, "magnetic north on grid north"},
        {"across the back of the circle", 179.0, -3.0, -178.0, "magnetic north 178\u00b000\u2032 W of grid north"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quadrant);
        const double angle = grid::gridMagneticAngle_deg(c.declination_deg, c.convergence_deg);
        EXPECT_NEAR(angle, c.angle_deg, 1e-12);
        EXPECT_EQ(grid::angleBetweenNorthsText(angle, "magnetic north", "grid north"), c.words);
    }
}

// Worked by hand, as on a map's margin: declination 1°50' W (-1.8333...), grid north 0°30' E
// of true north (0.5): magnetic north is 1°50' + 0°30' = 2°20' west of grid north.
TEST(GridMagneticAngle, WorkedCase) {
    const double declination_deg = -(1.0 + 50.0 / 60.0);
    const double convergence_deg = 0.5;
    const double angle = grid::gridMagneticAngle_deg(declination_deg, convergence_deg);
    EXPECT_NEAR(angle, -(2.0 + 20.0 / 60.0), 1e-12);
    const grid::DegreesMinutes dm = grid::degreesMinutes(angle);
    EXPECT_EQ(dm.degrees, 2);
    EXPECT_EQ(dm.minutes, 20);
    EXPECT_EQ(dm.side, 'W');
    EXPECT_EQ(grid::angleBetweenNorthsText(angle, "magnetic north", "grid north"),
              "magnetic north 2\u00b020\u2032 W of grid north");
}

TEST(DegreesMinutes, RoundsToTheMinuteAndCarries) {
    struct Case {
        double angle_deg;
        int degrees, minutes;
        char side;
        const char* text;
    };
    const Case cases[] = {
        {1.0 + 59.6 / 60.0, 2, 0, 'E', "2\u00b000\u2032"},  // 59.6' carries into the degree
        {-0.4 / 60.0, 0, 0, ' ', "0\u00b000\u2032"},        // under half a minute: no side
        {-0.6 / 60.0, 0, 1, 'W', "0\u00b001\u2032"},       {12.5, 12, 30, 'E', "12\u00b030\u2032"},
        {-180.0, 180, 0, 'W', "180\u00b000\u2032"},
    };
    for (const Case& c : cases) {
        const grid::DegreesMinutes dm = grid::degreesMinutes(c.angle_deg);
        EXPECT_EQ(dm.degrees, c.degrees) << c.angle_deg;
        EXPECT_EQ(dm.minutes, c.minutes) << c.angle_deg;
        EXPECT_EQ(dm.side, c.side) << c.angle_deg;
        EXPECT_EQ(grid::degreesMinutesText(dm), c.text);
    }
}

// ---- Bearings ----

// One direction through all three norths and both units. With declination 5 E and grid 2 W:
// true 100 = grid 102 = magnetic 95 degrees; in mils (6400 / 360 = 17.777...) the same.
TEST(Bearing, ConvertsBetweenAllNorthsInBothUnits) {
    using grid::AngleUnit;
    using grid::North;
    struct Case {
        const char* name;
        double declination_deg, convergence_deg;
        double true_, grid_, magnetic;  // degrees
    };
    const Case cases[] = {
        {"east declination, west grid", 5.0, -2.0, 100.0, 102.0, 95.0},
        {"wraps below 0", 5.0, -2.0, 3.0, 5.0, 358.0},
        {"wraps above 360", -4.0, 1.5, 359.0, 357.5, 3.0},
        {"north itself", 0.0, 0.0, 0.0, 0.0, 0.0},
        {"south, west declination", -12.25, 0.75, 180.0, 179.25, 192.25},
    };
    const North norths[] = {North::True, North::Grid, North::Magnetic};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double degrees[] = {c.true_, c.grid_, c.magnetic};
        for (AngleUnit unit : {AngleUnit::Degrees, AngleUnit::Mils}) {
            const double perDegree = grid::circle(unit) / 360.0;
            for (int from = 0; from < 3; ++from) {
                for (int to = 0; to < 3; ++to) {
                    const double result = grid::convertBearing(degrees[from] * perDegree, norths[from], norths[to],
                                                               unit, c.declination_deg, c.convergence_deg);
                    // Exact sums but for the rounding of a few operations.
                    EXPECT_NEAR(result, degrees[to] * perDegree, 1e-9)
                        << "from " << from << " to " << to << (unit == AngleUnit::Mils ? " mils" : " degrees");
                    EXPECT_GE(result, 0.0);
                    EXPECT_LT(result, grid::circle(unit));
                }
            }
        }
    }
}

TEST(Bearing, WrapsIntoOneTurn) {
    using grid::AngleUnit;
    EXPECT_EQ(grid::wrapBearing(360.0, AngleUnit::Degrees), 0.0);
    EXPECT_EQ(grid::wrapBearing(-90.0, AngleUnit::Degrees), 270.0);
    EXPECT_EQ(grid::wrapBearing(725.0, AngleUnit::Degrees), 5.0);
    EXPECT_EQ(grid::wrapBearing(6400.0, AngleUnit::Mils), 0.0);
    EXPECT_EQ(grid::wrapBearing(-1600.0, AngleUnit::Mils), 4800.0);
    // A tiny negative bearing is just west of north, never the full circle.
    EXPECT_LT(grid::wrapBearing(-1e-18, AngleUnit::Degrees), 360.0);
}

TEST(Bearing, ParsesWhatAUserTypes) {
    using grid::AngleUnit;
    struct Case {
        const char* text;
        AngleUnit unit;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"123.5", AngleUnit::Degrees, true, 123.5},
        {"  7 ", AngleUnit::Degrees, true, 7.0},
        {"+45", AngleUnit::Degrees, true, 45.0},
        {"360", AngleUnit::Degrees, true, 0.0},
        {"360.01", AngleUnit::Degrees, false, 0},
        {"6400", AngleUnit::Mils, true, 0.0},
        {"3200", AngleUnit::Mils, true, 3200.0},
        {"400", AngleUnit::Degrees, false, 0},  // a slip, not a bearing of 40
        {"-5", AngleUnit::Degrees, false, 0},
        {"", AngleUnit::Degrees, false, 0},
        {"12,5", AngleUnit::Degrees, false, 0},
        {"1e2", AngleUnit::Degrees, false, 0},
        {"nan", AngleUnit::Degrees, false, 0},
        {"north", AngleUnit::Degrees, false, 0},
    };
    for (const Case& c : cases) {
        double bearing = -1;
        EXPECT_EQ(grid::parseBearing(c.text, c.unit, &bearing), c.ok) << c.text;
        EXPECT_EQ(bearing, c.ok ? c.value : -1.0) << c.text;
    }
}

}  // namespace
