// National grids through PROJ: eastings, northings and convergence against PROJ's own
// command-line tools (cs2cs for the points, projinfo for the axis order), run here on the
// same places; the grid chosen for a place; Ordnance Survey, Irish and Swiss references
// against values checked by hand on the grids' definitions.
#include "grid/gridreference.h"
#include "grid/nationalgrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kRadiansPerDegree = M_PI / 180.0;

// Runs a command and returns its standard output.
std::string output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            text += buffer;
        EXPECT_EQ(pclose(pipe), 0) << command;
    }
    return text;
}

// Whether the registry gives the grid's northing first: projinfo's first axis is named a
// northing ("northing (N)", "northing (X)") or points north.
bool northingFirst(int epsg) {
    const std::string wkt = output(std::string(PROJINFO) + " -q -o WKT2_2019 EPSG:" + std::to_string(epsg));
    const std::size_t axis = wkt.find("AXIS[");
    EXPECT_NE(axis, std::string::npos) << wkt;
    const std::size_t comma = wkt.find(',', axis);
    return wkt.substr(axis, comma - axis).find("northing") != std::string::npos ||
           wkt.compare(comma + 1, 5, "north") == 0;
}

struct EastNorth {
    double easting_m = NAN, northing_m = NAN;
};

// cs2cs's easting and northing of WGS 84 places on a grid, in the order given.
std::vector<EastNorth> cs2cs(int epsg, const std::vector<std::pair<double, double>>& places) {
    std::ostringstream input;
    input.precision(12);
    for (const auto& [latitude, longitude] : places)
        input << latitude << ' ' << longitude << "\\n";
    const std::string command =
        "printf '%b' '" + input.str() + "' | " + CS2CS + " -d 6 EPSG:4326 EPSG:" + std::to_string(epsg);
    std::istringstream lines(output(command));
    const bool swapped = northingFirst(epsg);
    std::vector<EastNorth> points;
    double first = 0, second = 0, height = 0;
    while (lines >> first >> second >> height)
        points.push_back(swapped ? EastNorth{second, first} : EastNorth{first, second});
    EXPECT_EQ(points.size(), places.size()) << command;
    points.resize(places.size());
    return points;
}

struct GridPlace {
    const char* name;
    int epsg;
    double latitude_deg, longitude_deg;
};

// A place or two on every grid offered first somewhere, zone edges among them.
const GridPlace kGridPlaces[] = {
    {"London", 27700, 51.5074, -0.1278},
    {"Lerwick", 27700, 60.155, -1.145},
    {"Dublin", 29903, 53.3498, -6.2603},
    {"Galway on ITM", 2157, 53.2707, -9.0568},
    {"Paris", 2154, 48.8566, 2.3522},
    {"Ajaccio", 2154, 41.9192, 8.7386},
    {"Bern", 2056, 46.9480, 7.4474},
    {"Lugano", 2056, 46.0037, 8.9511},
    {"Amsterdam", 28992, 52.3676, 4.9041},
    {"Brussels", 3812, 50.8503, 4.3517},
    {"Luxembourg", 2169, 49.6116, 6.1319},
    {"Stockholm", 3006, 59.3293, 18.0686},
    {"Kiruna", 3006, 67.8558, 20.2253},
    {"Helsinki", 3067, 60.1699, 24.9384},
    {"Oslo", 25832, 59.9139, 10.7522},
    {"Munich", 25832, 48.1351, 11.5820},
    {"last of zone 32 in Germany", 25832, 51.0, 11.9999},
    {"first of zone 33 in Germany", 25833, 51.0, 12.0},
    {"Berlin", 25833, 52.5200, 13.4050},
    {"Vienna", 25833, 48.2082, 16.3738},
    {"Vadsø", 25835, 70.0734, 29.7497},
    {"Santiago de Compostela", 25829, 42.8782, -8.5448},
    {"Madrid", 25830, 40.4168, -3.7038},
    {"Barcelona", 25831, 41.3874, 2.1686},
    {"Lisbon", 3763, 38.7223, -9.1393},
    {"Warsaw", 2180, 52.2297, 21.0122},
    {"Prague", 5514, 50.0755, 14.4378},
    {"Wellington", 2193, -41.2865, 174.7762},
    {"Sydney", 7856, -33.8688, 151.2093},
    {"Perth", 7850, -31.9505, 115.8605},
    {"Tokyo", 6677, 35.6762, 139.6503},
    {"Osaka", 6674, 34.6937, 135.5023},
    {"Sapporo", 6680, 43.0618, 141.3545},
    {"Denver", 26913, 39.7392, -104.9903},
    {"Toronto", 26917, 43.6532, -79.3832},
    {"Web Mercator, typed", 3857, -20.0, 60.0},
    {"UPS north, typed", 32661, 85.0, 45.0},
};

// The convergence from cs2cs: true north's direction on the grid, from two points a metre
// apart along the meridian. True north lying east of grid north puts grid north west of it.
double cs2csConvergence_deg(const EastNorth& here, const EastNorth& north) {
    return -std::atan2(north.easting_m - here.easting_m, north.northing_m - here.northing_m) / kRadiansPerDegree;
}

TEST(NationalGrid, EastingNorthingAndConvergenceAgreeWithCs2cs) {
    // A hundred-thousandth of a degree of latitude: about a metre.
    constexpr double kStep_deg = 1e-5;
    for (const GridPlace& place : kGridPlaces) {
        SCOPED_TRACE(place.name);
        grid::Result<std::unique_ptr<grid::NationalGrid>> read = grid::NationalGrid::open(place.epsg);
        ASSERT_TRUE(read) << read.error().message();
        const std::unique_ptr<grid::NationalGrid>& opened = *read;
        const grid::Result<grid::GridValues> at = opened->values(place.latitude_deg, place.longitude_deg);
        ASSERT_TRUE(at) << at.error().message();
        const grid::GridValues& values = *at;
        const std::vector<EastNorth> expected =
            cs2cs(place.epsg,
                  {{place.latitude_deg, place.longitude_deg}, {place.latitude_deg + kStep_deg, place.longitude_deg}});
        // Both go through PROJ's choice of datum shift for the area: a millimetre apart at most.
        EXPECT_NEAR(values.easting_m, expected[0].easting_m, 1e-3);
        EXPECT_NEAR(values.northing_m, expected[0].northing_m, 1e-3);
        // PROJ's analytic factors, on the grid's own datum, against a metre along WGS 84's
        // meridian (cs2cs gives micrometres: 1e-6 rad). Shifting the ellipsoid by a few
        // hundred metres tilts its normal, and so its north, by up to ten arcseconds (Prague's
        // Bessel datum); 0.005 degrees (18'') is a third of the minute the window shows.
        EXPECT_NEAR(values.convergence_deg, cs2csConvergence_deg(expected[0], expected[1]), 0.005);
        // Web Mercator's at 20 degrees is 1/cos 20 = 1.064.
        EXPECT_NEAR(values.scale, 1.0, 0.07);
    }
}

TEST(NationalGrid, ThePlaceAtAGridPointIsTheOneThatGivesIt) {
    for (const GridPlace& place : kGridPlaces) {
        SCOPED_TRACE(place.name);
        grid::Result<std::unique_ptr<grid::NationalGrid>> read = grid::NationalGrid::open(place.epsg);
        ASSERT_TRUE(read) << read.error().message();
        const std::unique_ptr<grid::NationalGrid>& opened = *read;
        const grid::Result<grid::GridValues> at = opened->values(place.latitude_deg, place.longitude_deg);
        ASSERT_TRUE(at) << at.error().message();
        const grid::GridValues& values = *at;
        const grid::Result<grid::GeographicPlace> place_read = opened->place(values.easting_m, values.northing_m);
        ASSERT_TRUE(place_read) << place_read.error().message();
        const double latitude = place_read->latitude_deg, longitude = place_read->longitude_deg;
        // 1e-7 degrees, a centimetre: a datum's Helmert shift and its inverse differ by
        // millimetres.
        EXPECT_NEAR(latitude, place.latitude_deg, 1e-7);
        EXPECT_NEAR(longitude, place.longitude_deg, 1e-7);
    }
}

TEST(NationalGrid, RefusesAPlaceOutsideItsAreaWithTheReason) {
    grid::Result<std::unique_ptr<grid::NationalGrid>> britishRead = grid::NationalGrid::open(27700);
    ASSERT_TRUE(britishRead) << britishRead.error().message();
    const std::unique_ptr<grid::NationalGrid>& british = *britishRead;
    // Each refusal: its kind and the reason as the messages give it.
    using Kind = grid::Error::Kind;
    const grid::Result<grid::GridValues> paris = british->values(48.8566, 2.3522);
    ASSERT_FALSE(paris);
    EXPECT_EQ(paris.error().kind, Kind::outside_area);
    EXPECT_NE(
        paris.error().message().find("48.85660, 2.35220 is outside the area of British National Grid (EPSG:27700)"),
        std::string::npos)
        << paris.error().message();
    for (const double latitude : {double(NAN), 91.0}) {
        const grid::Result<grid::GridValues> none = british->values(latitude, 0);
        ASSERT_FALSE(none) << latitude;
        EXPECT_EQ(none.error().kind, Kind::no_place) << latitude;
        EXPECT_NE(none.error().message(), "") << latitude;
    }
    // 5000 km north of the false origin: far beyond Shetland.
    const grid::Result<grid::GeographicPlace> north = british->place(400000, 5000000);
    ASSERT_FALSE(north);
    EXPECT_EQ(north.error().kind, Kind::outside_area);
    EXPECT_NE(north.error().message().find("outside the area"), std::string::npos);
    const grid::Result<grid::GeographicPlace> infinite = british->place(INFINITY, 0);
    ASSERT_FALSE(infinite);
    EXPECT_EQ(infinite.error().kind, Kind::no_place);
    EXPECT_NE(infinite.error().message(), "");

    // Zone 32's area ends at 6 E: Bergen is refused on it.
    grid::Result<std::unique_ptr<grid::NationalGrid>> zone32 = grid::NationalGrid::open(25832);
    ASSERT_TRUE(zone32) << zone32.error().message();
    const grid::Result<grid::GridValues> bergen = (*zone32)->values(60.39, 5.32);
    ASSERT_FALSE(bergen);
    EXPECT_NE(bergen.error().message().find("outside the area of ETRS89 / UTM zone 32N"), std::string::npos);
}

TEST(NationalGrid, OpensProjectedGridsOnlyAndSaysWhy) {
    struct Case {
        int epsg;
        const char* reason;
    };
    const Case cases[] = {
        {4326, "EPSG:4326 is not a projected grid"},
        {999999, "EPSG:999999 is not in PROJ's EPSG database"},
        {0, "EPSG:0 is no EPSG code"},
    };
    for (const Case& c : cases) {
        const grid::Result<std::unique_ptr<grid::NationalGrid>> opened = grid::NationalGrid::open(c.epsg);
        ASSERT_FALSE(opened) << c.epsg;
        EXPECT_EQ(opened.error().kind, grid::Error::Kind::unknown_grid) << c.epsg;
        EXPECT_EQ(opened.error().message(), c.reason);
    }
}

TEST(NationalGrid, NamesAsMapsGiveThem) {
    struct Case {
        int epsg;
        const char* name;
        grid::ReferenceStyle style;
    };
    const Case cases[] = {
        {27700, "British National Grid", grid::ReferenceStyle::OrdnanceSurvey},
        {29903, "Irish Grid", grid::ReferenceStyle::Irish},
        {2056, "LV95", grid::ReferenceStyle::Swiss},
        {2154, "Lambert-93", grid::ReferenceStyle::Metres},
        {25832, "ETRS89 / UTM zone 32N", grid::ReferenceStyle::Metres},
        {26913, "NAD83 / UTM zone 13N", grid::ReferenceStyle::Metres},
    };
    for (const Case& c : cases) {
        grid::Result<std::unique_ptr<grid::NationalGrid>> read = grid::NationalGrid::open(c.epsg);
        ASSERT_TRUE(read) << read.error().message();
        const std::unique_ptr<grid::NationalGrid>& opened = *read;
        EXPECT_EQ(opened->name(), c.name);
        EXPECT_EQ(opened->style(), c.style);
        EXPECT_EQ(opened->epsgName(), "EPSG:" + std::to_string(c.epsg));
    }
}

TEST(NationalGrid, ValuesCarryTheReferenceInTheGridsStyle) {
    grid::Result<std::unique_ptr<grid::NationalGrid>> britishRead = grid::NationalGrid::open(27700);
    ASSERT_TRUE(britishRead) << britishRead.error().message();
    const std::unique_ptr<grid::NationalGrid>& british = *britishRead;
    const grid::Result<grid::GridValues> at = british->values(51.5074, -0.1278);
    ASSERT_TRUE(at) << at.error().message();
    const grid::GridValues& values = *at;
    std::string expected;
    ASSERT_TRUE(
        grid::formatReference(grid::ReferenceStyle::OrdnanceSurvey, values.easting_m, values.northing_m, &expected));
    EXPECT_EQ(values.reference, expected);
    EXPECT_EQ(values.reference.substr(0, 3), "TQ ");
}

TEST(GridChoice, TheCountrysTopographicGridComesFirst) {
    struct Case {
        const char* name;
        double latitude_deg, longitude_deg;
        int first;
    };
    const Case cases[] = {
        {"London", 51.5074, -0.1278, 27700},      {"Dublin", 53.3498, -6.2603, 29903},
        {"Belfast", 54.5973, -5.9301, 29903},     {"Paris", 48.8566, 2.3522, 2154},
        {"Strasbourg", 48.5734, 7.7521, 2154},    {"Bern", 46.9480, 7.4474, 2056},
        {"Geneva", 46.2044, 6.1432, 2056},        {"Amsterdam", 52.3676, 4.9041, 28992},
        {"Maastricht", 50.8514, 5.6910, 28992},   {"Antwerp", 51.2194, 4.4025, 3812},
        {"Brussels", 50.8503, 4.3517, 3812},      {"Luxembourg", 49.6116, 6.1319, 2169},
        {"Stockholm", 59.3293, 18.0686, 3006},    {"Helsinki", 60.1699, 24.9384, 3067},
        {"Turku", 60.4518, 22.2666, 3067},        {"Oslo", 59.9139, 10.7522, 25832},
        {"Tromsø", 69.6492, 18.9553, 25834},      {"Copenhagen", 55.6761, 12.5683, 25833},
        {"Aarhus", 56.1629, 10.2039, 25832},      {"Berlin", 52.5200, 13.4050, 25833},
        {"Freiburg", 47.9990, 7.8421, 25832},     {"Vienna", 48.2082, 16.3738, 25833},
        {"Innsbruck", 47.2692, 11.4041, 25832},   {"Madrid", 40.4168, -3.7038, 25830},
        {"Lisbon", 38.7223, -9.1393, 3763},       {"Warsaw", 52.2297, 21.0122, 2180},
        {"Prague", 50.0755, 14.4378, 5514},       {"Wellington", -41.2865, 174.7762, 2193},
        {"Sydney", -33.8688, 151.2093, 7856},     {"Tokyo", 35.6762, 139.6503, 6677},
        {"Denver", 39.7392, -104.9903, 26913},    {"Toronto", 43.6532, -79.3832, 26917},
        {"Vancouver", 49.2827, -123.1207, 26910},
    };
    for (const Case& c : cases) {
        const std::vector<int> grids = grid::gridsForPlace(c.latitude_deg, c.longitude_deg);
        ASSERT_FALSE(grids.empty()) << c.name;
        EXPECT_EQ(grids.front(), c.first) << c.name;
        // The grid offered first holds the place in the registry's own area.
        grid::Result<std::unique_ptr<grid::NationalGrid>> read = grid::NationalGrid::open(grids.front());
        ASSERT_TRUE(read) << c.name << ": " << read.error().message();
        const std::unique_ptr<grid::NationalGrid>& opened = *read;
        const grid::Result<grid::GridValues> at = opened->values(c.latitude_deg, c.longitude_deg);
        ASSERT_TRUE(at) << c.name << at.error().message();
    }
    // Ireland offers both of its grids, then Britain's, whose area reaches over the sea.
    EXPECT_EQ(grid::gridsForPlace(53.3498, -6.2603), (std::vector<int>{29903, 2157, 27700}));
    // At sea, and for what is no place: nothing but UTM, which the caller adds.
    EXPECT_TRUE(grid::gridsForPlace(0, -30).empty());
    EXPECT_TRUE(grid::gridsForPlace(NAN, 0).empty());
}

TEST(GridChoice, ReadsEpsgNames) {
    struct Case {
        const char* text;
        bool read;
        int epsg;
    };
    const Case cases[] = {
        {"EPSG:27700", true, 27700}, {" epsg:2056 ", true, 2056}, {"Epsg:3857", true, 3857}, {"EPSG:", false, 0},
        {"EPSG:-1", false, 0},       {"EPSG:12a", false, 0},      {"EPSG: 27700", false, 0}, {"ESRI:102100", false, 0},
        {"27700", false, 0},         {"EPSG:99999999", false, 0},
    };
    for (const Case& c : cases) {
        int epsg = 0;
        EXPECT_EQ(grid::parseEpsgName(c.text, &epsg), c.read) << c.text;
        EXPECT_EQ(epsg, c.epsg) << c.text;
    }
}

// References checked by hand on the grids' definitions: the Ordnance Survey's 500 km letters
// S, T, N, O, H, J from the false origin, its 100 km letters A to Z without I, rows from the
// north; the Irish Grid's 25 letters over 500 km by 500 km.
struct Reference {
    grid::ReferenceStyle style;
    double easting_m, northing_m;
    const char* text;
};
const Reference kReferences[] = {
    {grid::ReferenceStyle::OrdnanceSurvey, 530073, 180353, "TQ 30073 80353"},
    {grid::ReferenceStyle::OrdnanceSurvey, 216600, 771200, "NN 16600 71200"},  // Ben Nevis
    {grid::ReferenceStyle::OrdnanceSurvey, 0, 0, "SV 00000 00000"},            // the false origin
    {grid::ReferenceStyle::OrdnanceSurvey, 99999.9, 0.4, "SV 99999 00000"},    // a square's east edge
    {grid::ReferenceStyle::OrdnanceSurvey, 100000, 0, "SW 00000 00000"},       // the next square
    {grid::ReferenceStyle::OrdnanceSurvey, 499999, 99999, "SZ 99999 99999"},
    {grid::ReferenceStyle::OrdnanceSurvey, 500000, 99999, "TV 00000 99999"},    // the 500 km edge
    {grid::ReferenceStyle::OrdnanceSurvey, 400000, 1200000, "HP 00000 00000"},  // Shetland's north
    {grid::ReferenceStyle::OrdnanceSurvey, 699999, 1299999, "JM 99999 99999"},  // the last square
    {grid::ReferenceStyle::OrdnanceSurvey, 300000, 500000, "NY 00000 00000"},   // Carlisle's
    {grid::ReferenceStyle::Irish, 315000, 234000, "O 15000 34000"},             // Dublin
    {grid::ReferenceStyle::Irish, 0, 0, "V 00000 00000"},
    {grid::ReferenceStyle::Irish, 499999, 499999, "E 99999 99999"},
    {grid::ReferenceStyle::Irish, 100000, 400000, "B 00000 00000"},
    {grid::ReferenceStyle::Irish, 99999, 300000, "F 99999 00000"},
    {grid::ReferenceStyle::Swiss, 2600000, 1200000, "2 600 000 / 1 200 000"},
    {grid::ReferenceStyle::Swiss, 2683112.4, 1247939.6, "2 683 112 / 1 247 940"},
    {grid::ReferenceStyle::Metres, 452698.4, 5412035.6, "452698 E 5412036 N"},
    {grid::ReferenceStyle::Metres, -12974.2, -35492.9, "-12974 E -35493 N"},
};

TEST(GridReference, WritesReferencesAsTheMapsPrintThem) {
    for (const Reference& r : kReferences) {
        std::string text;
        ASSERT_TRUE(grid::formatReference(r.style, r.easting_m, r.northing_m, &text)) << r.text;
        EXPECT_EQ(text, r.text);
    }
    // Outside the lettered squares, and no number: refused, the reference untouched.
    std::string kept = "kept";
    EXPECT_FALSE(grid::formatReference(grid::ReferenceStyle::OrdnanceSurvey, 700000, 0, &kept));
    EXPECT_FALSE(grid::formatReference(grid::ReferenceStyle::OrdnanceSurvey, 0, 1300000, &kept));
    EXPECT_FALSE(grid::formatReference(grid::ReferenceStyle::OrdnanceSurvey, -0.5, 0, &kept));
    EXPECT_FALSE(grid::formatReference(grid::ReferenceStyle::Irish, 500000, 0, &kept));
    EXPECT_FALSE(grid::formatReference(grid::ReferenceStyle::Swiss, NAN, 0, &kept));
    EXPECT_EQ(kept, "kept");
}

TEST(GridReference, ReadsTheReferencesItWrites) {
    for (const Reference& r : kReferences) {
        if (r.style != grid::ReferenceStyle::OrdnanceSurvey && r.style != grid::ReferenceStyle::Irish)
            continue;
        const grid::Result<grid::ReferenceSquare> read = grid::parseLetteredReference(r.text);
        ASSERT_TRUE(read) << r.text << ": " << read.error().message();
        const grid::ReferenceSquare& square = *read;
        EXPECT_EQ(square.style, r.style) << r.text;
        EXPECT_EQ(square.size_m, 1.0) << r.text;
        EXPECT_EQ(square.easting_m, std::floor(r.easting_m)) << r.text;
        EXPECT_EQ(square.northing_m, std::floor(r.northing_m)) << r.text;
    }
}

TEST(GridReference, ReadsEveryPrecisionAndRefusesWhatIsNoReference) {
    struct Case {
        const char* text;
        const char* reason;  // empty: read
        double easting_m = 0, northing_m = 0, size_m = 0;
    };
    const Case cases[] = {
        {"TQ 30 80", "", 530000, 180000, 1000},
        {"tq3080", "", 530000, 180000, 1000},
        {"NN 166 712", "", 216600, 771200, 100},
        {"NN16607120", "", 216600, 771200, 10},
        {"O 15 34", "", 315000, 234000, 1000},
        {"o1534", "", 315000, 234000, 1000},
        {"SV 0 0", "", 0, 0, 100000 / 10.0},
        {"HP 9 9", "", 490000, 1290000, 10000},
        {"TQ", "a grid reference has 2 to 10 digits, half for the easting and half for the northing"},
        {"TQ 123", "a grid reference has 2 to 10 digits, half for the easting and half for the northing"},
        {"TQ 123456 789012", "a grid reference has 2 to 10 digits, half for the easting and half for the northing"},
        {"TI 12 34", "the letter I names no grid square"},
        {"I 12 34", "the letter I names no grid square"},
        {"AA 12 34", "no square of Great Britain's National Grid is named AA"},
        {"ZZ 12 34", "no square of Great Britain's National Grid is named ZZ"},
        {"TQ 12-34", "a grid reference is letters, then digits"},
        {"TQ 12 3A", "a grid reference is letters, then digits"},
        {"ABC 12 34", "a grid reference starts with one letter (Irish Grid) or two (Ordnance Survey)"},
        {"12 34", "a grid reference starts with one letter (Irish Grid) or two (Ordnance Survey)"},
    };
    for (const Case& c : cases) {
        const grid::Result<grid::ReferenceSquare> read = grid::parseLetteredReference(c.text);
        if (c.reason[0] == '\0') {
            ASSERT_TRUE(read) << c.text << ": " << read.error().message();
            EXPECT_EQ(read->easting_m, c.easting_m) << c.text;
            EXPECT_EQ(read->northing_m, c.northing_m) << c.text;
            EXPECT_EQ(read->size_m, c.size_m) << c.text;
        } else {
            ASSERT_FALSE(read) << c.text;
            EXPECT_EQ(read.error().kind, grid::Error::Kind::not_a_reference) << c.text;
            EXPECT_EQ(read.error().message(), c.reason) << c.text;
        }
    }
    EXPECT_TRUE(grid::looksLikeLetteredReference("TQ 30 80"));
    EXPECT_TRUE(grid::looksLikeLetteredReference(" o1534"));
    EXPECT_FALSE(grid::looksLikeLetteredReference("Ayr"));
    EXPECT_FALSE(grid::looksLikeLetteredReference("30VUH7763396568"));
    EXPECT_FALSE(grid::looksLikeLetteredReference("Paris 12"));
    EXPECT_FALSE(grid::looksLikeLetteredReference("N 48°23.4′ W 4°29.4′"));
    EXPECT_FALSE(grid::looksLikeLetteredReference("TQ 12-34"));
}

}  // namespace
