// Names before grid squares: a short MGRS form that is also a place's whole name is the place
// ("Ayr" once answered for Antarctica); the full form, and a short one no place has as its
// name, are the square. Positions of squares are GeographicLib's centres, through grid/.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "grid/gridpoint.h"
#include "places/findplace.h"
#include "places/gazetteer.h"

namespace {

using places::FoundPlace;
using places::Gazetteer;
using places::Position;

// Towns of the shipped gazetteer whose names are polar MGRS squares (band A or B).
constexpr char kTowns[] =
    "Ayr\t\tScotland\tUnited Kingdom\t55.46273\t-4.63393\t47190\n"
    "Ayr\t\tQueensland\tAustralia\t-19.57393\t147.40666\t8818\n"
    "Bam\t\tKerman\tIran\t29.10600\t58.35700\t99268\n"
    "Bra\t\tPiedmont\tItaly\t44.69776\t7.85128\t24072\n"
    "Apt\t\tProvence-Alpes-Côte d'Azur\tFrance\t43.87638\t5.39635\t11609\n"
    "Ayrshire Town\t\tScotland\tUnited Kingdom\t55.5\t-4.6\t1000\n";

Gazetteer towns() {
    places::Result<Gazetteer> g = Gazetteer::fromText(kTowns);
    EXPECT_TRUE(g) << g.error().message();
    return g ? std::move(*g) : Gazetteer();
}

TEST(GridSquares, ATownNameIsTheTownBeforeTheSquare) {
    const Gazetteer g = towns();
    const struct {
        const char* text;
        const char* region;
    } cases[] = {{"Ayr", "Scotland"},
                 {"ayr", "Scotland"},
                 {"BAM", "Kerman"},
                 {"Bra", "Piedmont"},
                 {"apt", "Provence-Alpes-Côte d'Azur"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double latitude = 0, longitude = 0;
        bool full = true;
        // Each is a square as well: the rule matters.
        ASSERT_TRUE(grid::parseMgrs(c.text, &latitude, &longitude, &full));
        EXPECT_FALSE(full);
        const FoundPlace found = places::findPlace(g, c.text, false);
        ASSERT_EQ(found.kind, FoundPlace::Kind::Place);
        EXPECT_EQ(g.place(found.index).region, c.region);
        Position square;
        EXPECT_TRUE(places::isAlsoGridSquare(g, c.text, &square));
        EXPECT_NEAR(square.latitude_deg, latitude, 1e-12);
    }
}

TEST(GridSquares, FullReferencesAndUnnamedSquaresAreSquares) {
    const Gazetteer g = towns();
    const struct {
        const char* text;
        bool full;
    } cases[] = {
        {"31UDQ4825111932", true},
        {"31U DQ 48251 11932", true},
        {"31UDQ", true},
        {"AYR 12 34", true},
        {"ayr1234", true},
        {"31U", false},
        {"AYX", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double latitude = 0, longitude = 0;
        bool full = !c.full;
        ASSERT_TRUE(grid::parseMgrs(c.text, &latitude, &longitude, &full));
        EXPECT_EQ(full, c.full);
        for (const Gazetteer* names : {&g, static_cast<const Gazetteer*>(nullptr)}) {
            const FoundPlace found = places::findPlace(names, c.text, false);
            ASSERT_EQ(found.kind, FoundPlace::Kind::GridSquare);
            EXPECT_NEAR(found.position.latitude_deg, latitude, 1e-12);
            EXPECT_NEAR(found.position.longitude_deg, longitude, 1e-12);
        }
        Position square;
        EXPECT_FALSE(places::isAlsoGridSquare(g, c.text, &square));
    }
}

// Without the gazetteer a short form is the square (no place is known to have the name), a
// name is nothing and coordinates are still coordinates.
TEST(GridSquares, WithoutPlaceNamesSquaresAndCoordinatesStillWork) {
    EXPECT_EQ(places::findPlace(nullptr, "Ayr", false).kind, FoundPlace::Kind::GridSquare);
    EXPECT_EQ(places::findPlace(nullptr, "Brest", false).kind, FoundPlace::Kind::NoMatch);
    EXPECT_EQ(places::findPlace(nullptr, "48.39 -4.49", false).kind, FoundPlace::Kind::Coordinates);
    EXPECT_EQ(places::findPlace(nullptr, "95 10", false).kind, FoundPlace::Kind::Refused);
    // A name that only starts like a square is a name.
    const Gazetteer g = towns();
    const FoundPlace prefix = places::findPlace(g, "Ayrshire", false);
    ASSERT_EQ(prefix.kind, FoundPlace::Kind::Place);
    EXPECT_EQ(g.name(prefix.index), "Ayrshire Town");
}

}  // namespace
