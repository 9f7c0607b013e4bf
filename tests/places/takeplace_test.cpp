// The one rule by which the window and the command line take a place for a text: a whole name
// or the start of one is taken; a text found only inside other names is a typo, refused with
// the names spelled nearly like it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "places/findplace.h"
#include "places/gazetteer.h"
#include "places/spelling.h"

namespace {

using places::FoundPlace;
using places::Gazetteer;
using places::MatchKind;

struct DistanceCase {
    const char* a;
    const char* b;
    std::size_t edits;
};

TEST(SpellingDistance, EditsInLettersCaseAndAccentsAside) {
    const DistanceCase cases[] = {
        {"Pariss", "Paris", 1},     // a letter too many
        {"Pari", "Paris", 1},       // one too few
        {"Prais", "Paris", 1},      // two neighbours swapped
        {"Bresr", "Brest", 1},      // one changed
        {"MÜNCHEN", "munchen", 0},  // case and accents aside
        {"Zürich", "Zurich", 0},    //
        {"Москва", "Масква", 1},    // counted in letters, not bytes
        {"", "Brest", 5},           //
        {"Lisbon", "Lisboa", 1},    //
        {"Marseille", "Marsielle", 1},
        {"abc", "xyz", 3},
    };
    for (const DistanceCase& c : cases)
        EXPECT_EQ(places::spellingDistance(c.a, c.b), c.edits) << c.a << " / " << c.b;
}

class TakePlace : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        places::Result<Gazetteer> opened = Gazetteer::openIndex(DECLIMAP_BUILD_PLACES_DIR "/gazetteer.index");
        ASSERT_TRUE(opened) << opened.error().message();
        gazetteer_ = std::move(*opened);
    }
    static const Gazetteer* g() { return &*gazetteer_; }
    static std::optional<Gazetteer> gazetteer_;
};
std::optional<Gazetteer> TakePlace::gazetteer_;

struct TypoCase {
    const char* text;
    const char* taken;  // the title of the place taken; "" where none is
    MatchKind match;    // how, where one is
    // Where none is taken: the first name offered ("" for none; null where any may be).
    const char* suggestion;
};

TEST_F(TakePlace, TyposAreRefusedAndPrefixesTaken) {
    const TypoCase cases[] = {
        // Whole names, case and accents aside; among namesakes the one near where the window
        // opens, off Brittany.
        {"Paris", "Paris, Île-de-France, France", MatchKind::Exact, ""},
        {"brest", "Brest, Brittany, France", MatchKind::Exact, ""},
        {"BREST, belarus", "Brest, Brest, Belarus", MatchKind::Exact, ""},
        {"zurich", "Zürich, Zurich, Switzerland", MatchKind::Exact, ""},
        // The start of a name: taken, and said to be partial.
        {"Marse", "Marseille, Provence-Alpes-Côte d'Azur, France", MatchKind::Prefix, ""},
        {"Reykjav", "Reykjavík, Capital Region, Iceland", MatchKind::Prefix, ""},
        // Found only inside other names: refused, the nearest spellings offered.
        {"Pariss", "", MatchKind::Exact, "Paris, Île-de-France, France"},
        {"ngeles", "", MatchKind::Exact, nullptr},
        {"Marsielle", "", MatchKind::Exact, "Marseille, Provence-Alpes-Côte d'Azur, France"},
        {"Lodnon", "", MatchKind::Exact, "London, England, United Kingdom"},
        // Nothing like it at all.
        {"qwxzyv", "", MatchKind::Exact, ""},
    };
    for (const TypoCase& c : cases) {
        const FoundPlace found = places::takePlace(g(), c.text, false);
        if (*c.taken != '\0') {
            ASSERT_EQ(found.kind, FoundPlace::Kind::Place) << c.text;
            EXPECT_EQ(found.title, c.taken) << c.text;
            EXPECT_EQ(found.match, c.match) << c.text;
            continue;
        }
        ASSERT_EQ(found.kind, FoundPlace::Kind::NoMatch) << c.text << " gave " << found.title;
        if (c.suggestion == nullptr)
            continue;
        if (*c.suggestion == '\0') {
            EXPECT_TRUE(found.suggestions.empty()) << c.text << " offered " << found.suggestions.front();
        } else {
            ASSERT_FALSE(found.suggestions.empty()) << c.text;
            EXPECT_EQ(found.suggestions.front(), c.suggestion) << c.text;
            EXPECT_LE(found.suggestions.size(), places::kMaxSuggestions);
        }
    }
}

// The window offers places as they are typed in offerPlaces' order and takes one with
// takePlace on Return: the first offered is the one taken, whatever place the window showed.
TEST_F(TakePlace, TheFirstOfferedIsTheOneTaken) {
    for (const char* text : {"Brest", "Paris", "Springfield", "San Jose", "Córdoba", "Marse", "Saint-Malo"}) {
        const std::vector<places::Match> offered = places::offerPlaces(*g(), text, 12);
        ASSERT_FALSE(offered.empty()) << text;
        const FoundPlace taken = places::takePlace(g(), text, false);
        ASSERT_EQ(taken.kind, FoundPlace::Kind::Place) << text;
        EXPECT_EQ(taken.index, offered.front().index) << text;
    }
}

// Without place names (no gazetteer), coordinates and references still name a place; a name
// does not.
TEST(TakePlaceWithoutGazetteer, CoordinatesAndReferencesNeedNoNames) {
    EXPECT_EQ(places::takePlace(nullptr, "48.39 -4.49", false).kind, FoundPlace::Kind::Coordinates);
    EXPECT_EQ(places::takePlace(nullptr, "NN 16667 71283", false).kind, FoundPlace::Kind::GridReference);
    EXPECT_EQ(places::takePlace(nullptr, "31U DQ 48251 11932", false).kind, FoundPlace::Kind::GridSquare);
    EXPECT_EQ(places::takePlace(nullptr, "Brest", false).kind, FoundPlace::Kind::NoMatch);
    EXPECT_TRUE(places::takePlace(nullptr, "Brest", false).suggestions.empty());
}

}  // namespace
