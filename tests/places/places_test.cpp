// The places unit: folding, the gazetteer's search and nearest place (on a small fixture and on
// the shipped GeoNames gazetteer), and the coordinate texts.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "places/coordinatetext.h"
#include "places/findplace.h"
#include "places/fold.h"
#include "places/gazetteer.h"
#include "places/gazetteerindex.h"

namespace {

using places::CoordinateError;
using places::CoordinateText;
using places::Gazetteer;
using places::MatchKind;
using places::Position;

// ---- Folding ----

struct FoldCase {
    const char* text;
    const char* folded;
};

TEST(Fold, CaseAccentsAndPunctuation) {
    const FoldCase cases[] = {
        {"Brest", "brest"},
        {"São Paulo", "sao paulo"},
        {"ZÜRICH", "zurich"},
        {"Kraków", "krakow"},
        {"Łódź", "lodz"},
        {"Straße", "strasse"},
        {"Tromsø", "tromso"},
        {"Ærøskøbing", "aeroskobing"},
        {"Ḩalab", "halab"},            // Latin Extended Additional
        {"Saint-Malo", "saint malo"},  // a hyphen compares as a blank
        {"  Saint   Malo ", "saint malo"},
        {"Côte d’Ivoire", "cote d'ivoire"},
        {"Бережани", "бережани"},          // Cyrillic capitals to small letters
        {"ΑΘΗΝΑ Їжаків", "αθηνα їжаків"},  // Greek too, and Cyrillic beyond Russian's
        {"東京", "東京"},                  // no case: kept as it is
        {"a\xff"
         "b",
         "a\xff"
         "b"},  // an invalid byte is kept
        {"", ""},
    };
    for (const FoldCase& c : cases)
        EXPECT_EQ(places::fold(c.text), c.folded) << c.text;
}

TEST(Fold, UmlautsSpelledOut) {
    const FoldCase cases[] = {
        {"München", "muenchen"}, {"DÜSSELDORF", "duesseldorf"},
        {"Köln", "koeln"},       {"Ärøskøbing", "aeroskobing"},  // only ä, ö, ü: ø stays o
        {"Paris", "paris"},
    };
    for (const FoldCase& c : cases)
        EXPECT_EQ(places::foldSpelledOut(c.text), c.folded) << c.text;
    EXPECT_TRUE(places::hasUmlaut("Zürich"));
    EXPECT_TRUE(places::hasUmlaut("ÖSTERREICH"));
    EXPECT_FALSE(places::hasUmlaut("Tromsø"));
}

// ---- The gazetteer on a fixture whose ranks are known ----

// name, ASCII form, region, country, latitude, longitude, population
constexpr char kFixture[] =
    "# a comment\n"
    "Paris\t\tÎle-de-France\tFrance\t48.85341\t2.34880\t2138551\n"
    "Villeparisis\t\tÎle-de-France\tFrance\t48.94208\t2.61463\t26000\n"
    "Paris\t\tTexas\tUnited States\t33.66094\t-95.55551\t24782\n"
    "Pari\t\tLazio\tItaly\t42.0\t12.0\t3000\n"
    "Parisot\t\tOccitanie\tFrance\t44.26\t1.86\t500\n"
    "Бережани\tBerezhany\tTernopil\tUkraine\t49.45\t24.93333\t16962\n"
    "East Point\t\tChukotka\tRussia\t65.0\t179.99\t1200\n"
    "West Point\t\tAlaska\tUnited States\t65.0\t-179.99\t1100\n"
    "Polar\t\t\tNowhere\t89.9\t10.0\t1000\n"
    "6th of October\t\tGiza\tEgypt\t29.93\t30.92\t185000\n";

Gazetteer fixture() {
    const places::Result<Gazetteer> g = Gazetteer::fromText(kFixture);
    EXPECT_TRUE(g) << g.error().message();
    return g ? *g : Gazetteer();
}

std::vector<std::string> describeMatches(const Gazetteer& g, const std::vector<places::Match>& matches) {
    std::vector<std::string> out;
    for (const places::Match& m : matches) {
        const places::Place p = g.place(m.index);
        out.push_back(p.name + ", " + p.region + ", " + p.country);
    }
    return out;
}

TEST(GazetteerFixture, LoadsEveryColumn) {
    const Gazetteer g = fixture();
    ASSERT_EQ(g.size(), 10u);
    // The places are kept largest first: Бережани is the fifth.
    const places::Place p = g.place(4);
    EXPECT_EQ(p.name, "Бережани");
    EXPECT_EQ(p.region, "Ternopil");
    EXPECT_EQ(p.country, "Ukraine");
    EXPECT_DOUBLE_EQ(p.position.latitude_deg, 49.45);
    EXPECT_DOUBLE_EQ(p.position.longitude_deg, 24.93333);
    EXPECT_EQ(p.population, 16962);
    // The ASCII column is searched as the name is.
    const auto byAscii = g.search("Berezhany", 1);
    ASSERT_EQ(byAscii.size(), 1u);
    EXPECT_EQ(byAscii[0].index, 4u);
    EXPECT_EQ(g.place(8).region, "");
}

TEST(GazetteerFixture, ExactThenPrefixThenContainsLargerFirst) {
    const Gazetteer g = fixture();
    const auto matches = g.search("PARIS", 10);
    EXPECT_EQ(describeMatches(g, matches),
              (std::vector<std::string>{"Paris, Île-de-France, France", "Paris, Texas, United States",
                                        "Parisot, Occitanie, France", "Villeparisis, Île-de-France, France"}));
    ASSERT_EQ(matches.size(), 4u);
    EXPECT_EQ(matches[0].kind, MatchKind::Exact);
    EXPECT_EQ(matches[2].kind, MatchKind::Prefix);
    EXPECT_EQ(matches[3].kind, MatchKind::Contains);
    // The limit keeps the best ones.
    EXPECT_EQ(describeMatches(g, g.search("paris", 1)), std::vector<std::string>{"Paris, Île-de-France, France"});
}

TEST(GazetteerFixture, ANearbyPlaceComesBeforeALargerOneOfTheSameRank) {
    const Gazetteer g = fixture();
    const Position dallas{32.78, -96.80};  // about 150 km from Paris, Texas
    const auto matches = g.search("paris", 2, dallas);
    EXPECT_EQ(describeMatches(g, matches),
              (std::vector<std::string>{"Paris, Texas, United States", "Paris, Île-de-France, France"}));
    // Nearness never lifts a worse kind of match: "pari" is exact for Pari alone.
    EXPECT_EQ(describeMatches(g, g.search("pari", 1, dallas)), std::vector<std::string>{"Pari, Lazio, Italy"});
}

TEST(GazetteerFixture, PartsAfterACommaNarrowByRegionOrCountry) {
    const Gazetteer g = fixture();
    EXPECT_EQ(describeMatches(g, g.search("paris, united", 5)),
              std::vector<std::string>{"Paris, Texas, United States"});
    EXPECT_EQ(describeMatches(g, g.search("paris, tex", 5)), std::vector<std::string>{"Paris, Texas, United States"});
    EXPECT_EQ(describeMatches(g, g.search("paris, ile de france, fr", 5)),
              (std::vector<std::string>{"Paris, Île-de-France, France", "Villeparisis, Île-de-France, France"}));
    EXPECT_TRUE(g.search("paris, italy", 5).empty());
    // A trailing comma narrows nothing.
    EXPECT_EQ(g.search("paris,", 5).size(), 4u);
}

TEST(GazetteerFixture, FindsByTheAsciiForm) {
    const Gazetteer g = fixture();
    const auto matches = g.search("berezhany", 5);
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(g.name(matches[0].index), "Бережани");
    EXPECT_EQ(matches[0].kind, MatchKind::Exact);
    // ... and by the name itself.
    EXPECT_EQ(g.search("Бережани", 5).size(), 1u);
}

TEST(GazetteerFixture, AlternateNamesAndUmlautsSpelledOut) {
    const places::Result<Gazetteer> g = Gazetteer::fromText(
        "Munich\t\tBavaria\tGermany\t48.13743\t11.57549\t1260391\tMünchen,Monaco di Baviera,Мюнхен\n"
        "Münchenstein\tMunchenstein\tBasel-Landschaft\tSwitzerland\t47.51848\t7.60966\t12000\n"
        "Zürich\tZurich\tZurich\tSwitzerland\t47.36667\t8.55\t341730\n");
    ASSERT_TRUE(g) << g.error().message();
    const struct {
        const char* query;
        const char* name;
        MatchKind kind;
        const char* alternate;
    } cases[] = {
        {"münchen", "Munich", MatchKind::Exact, "München"},
        {"MUNCHEN", "Munich", MatchKind::Exact, "München"},
        {"muenchen", "Munich", MatchKind::Exact, "München"},  // spelled out: the name as written
        {"monaco di", "Munich", MatchKind::Prefix, "Monaco di Baviera"},
        {"мюнхен", "Munich", MatchKind::Exact, "Мюнхен"},  // Cyrillic case ignored too
        {"Мюнхен", "Munich", MatchKind::Exact, "Мюнхен"},
        {"münchenst", "Münchenstein", MatchKind::Prefix, ""},
        {"zuerich", "Zürich", MatchKind::Exact, ""},  // its own name spelled out
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const auto matches = g->search(c.query, 5);
        ASSERT_FALSE(matches.empty());
        EXPECT_EQ(g->name(matches.front().index), c.name);
        EXPECT_EQ(matches.front().kind, c.kind);
        EXPECT_EQ(matches.front().alternate, c.alternate);
    }
    // Munich's own name before its alternate of the same rank; Münchenstein only after it.
    EXPECT_EQ(describeMatches(*g, g->search("münchen", 5)),
              (std::vector<std::string>{"Munich, Bavaria, Germany", "Münchenstein, Basel-Landschaft, Switzerland"}));
}

TEST(GazetteerFixture, NothingForNoMatchOrAnEmptyQuery) {
    const Gazetteer g = fixture();
    EXPECT_TRUE(g.search("xyzzy", 10).empty());
    EXPECT_TRUE(g.search("   ", 10).empty());
    EXPECT_TRUE(g.search("paris", 0).empty());
    // The line breaks between keys never match.
    EXPECT_TRUE(g.search("paris\nvilleparisis", 10).empty());
}

TEST(GazetteerFixture, NearestAcrossTheAntimeridianAndNearThePole) {
    const Gazetteer g = fixture();
    // 0.02 degrees of longitude apart at 65 N, across the 180th meridian: about 0.94 km.
    const auto east = g.nearest({65.0, -179.995}, 25.0);
    ASSERT_TRUE(east);
    EXPECT_EQ(g.name(east->index), "West Point");
    const auto west = g.nearest({65.0, 179.999}, 25.0);
    ASSERT_TRUE(west);
    EXPECT_EQ(g.name(west->index), "East Point");
    // From the other side of the pole: 0.1 + 0.05 degrees of latitude over it, about 16.7 km.
    const auto polar = g.nearest({89.95, -170.0}, 25.0);
    ASSERT_TRUE(polar);
    EXPECT_EQ(g.name(polar->index), "Polar");
    EXPECT_NEAR(polar->distance_km, 0.15 * places::kEarthMeanRadius_km * M_PI / 180.0, 0.01);
    EXPECT_FALSE(g.nearest({0.0, 0.0}, 25.0));
}

TEST(GazetteerFixture, MalformedTextIsRefusedWithItsLineNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"# header\nParis\t\tR\tC\t48.8\t2.3\n", "line 2: 6 columns, 7 or 8 expected"},
        {"Paris\t\tR\tC\t98.8\t2.3\t100\n", "line 1: latitude is no number from -90 to 90"},
        {"Paris\t\tR\tC\t48.8\teast\t100\n", "line 1: longitude is no number from -180 to 180"},
        {"Paris\t\tR\tC\t48.8\t2.3\t-1\n", "line 1: population is no whole number from 0 to 4294967295"},
        {"\t\tR\tC\t48.8\t2.3\t1\n", "line 1: no name"},
        {"Par\x1b[31mis\t\tR\tC\t48.8\t2.3\t1\n", "line 1: column 1 holds a control character"},
        {"Paris\t\tR\tC\t48.8\t2.3\t1\tPariz,Par\x07is\n", "line 1: column 8 holds a control character"},
        {"Paris\t\tR\tC\xc2\x9b\t48.8\t2.3\t1\n", "line 1: column 4 holds a control character"},
        {"Par\xffis\t\tR\tC\t48.8\t2.3\t1\n", "line 1: column 1 holds no valid UTF-8"},
        {"Paris\t\tR\tC\t48.8\t2.3\t1\nLyon\t\tR\tC\t45.7\t4.8\t1", "line 2: no line end: the file is cut short"},
        {"", "no places"},
        {"# a comment only\n", "no places"},
        {"---\t\tR\tC\t48.8\t2.3\t1\n", "line 1: a name with nothing to search by"},
    };
    for (const Case& c : cases) {
        const places::Result<Gazetteer> g = Gazetteer::fromText(c.text);
        ASSERT_FALSE(g) << c.text;
        EXPECT_EQ(g.error().kind, places::Error::Kind::bad_table) << c.text;
        EXPECT_EQ(g.error().file, "") << c.text;
        EXPECT_EQ(g.error().message(), c.error);
    }
}

TEST(GazetteerFile, AMissingFileSaysWhy) {
    const places::Result<Gazetteer> g = Gazetteer::load("/nonexistent/gazetteer.tsv.gz");
    ASSERT_FALSE(g);
    EXPECT_EQ(g.error().kind, places::Error::Kind::cannot_open);
    EXPECT_EQ(g.error().message(), "/nonexistent/gazetteer.tsv.gz: No such file or directory");
}

TEST(Distance, OneDegreeOfAGreatCircle) {
    // An arc of one degree on the mean sphere: R * pi / 180.
    const double oneDegree_km = places::kEarthMeanRadius_km * M_PI / 180.0;
    EXPECT_NEAR(places::distance_km({0, 0}, {0, 1}), oneDegree_km, 1e-9);
    EXPECT_NEAR(places::distance_km({10, 20}, {11, 20}), oneDegree_km, 1e-9);
    // Across the antimeridian and from pole to pole.
    EXPECT_NEAR(places::distance_km({0, 179.5}, {0, -179.5}), oneDegree_km, 1e-9);
    EXPECT_NEAR(places::distance_km({90, 0}, {-90, 0}), 180 * oneDegree_km, 1e-6);
}

// ---- Files that are no gazetteer ----

// A folder of its own for a test's files, removed with it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "declimap-places-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A gzip stream of text (one member), or of size_bytes zero bytes when text is null.
std::string gzip(const std::string* text, std::size_t size_bytes = 0) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY), Z_OK);
    const std::string zeros(1 << 20, '\0');
    std::string out;
    char buffer[1 << 16];
    std::size_t left = text ? text->size() : size_bytes;
    std::size_t at = 0;
    int flush = Z_NO_FLUSH;
    do {
        const std::size_t chunk = std::min<std::size_t>(left, zeros.size());
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text ? text->data() + at : zeros.data()));
        stream.avail_in = static_cast<uInt>(chunk);
        left -= chunk;
        at += chunk;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            deflate(&stream, flush);
            out.append(buffer, sizeof buffer - stream.avail_out);
        } while (stream.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&stream);
    return out;
}

TEST(GazetteerFile, FilesThatAreNoGazetteerAreRefusedWithTheFileAndWhy) {
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string table = std::string(kFixture);
    const std::string compressed = gzip(&table);

    ASSERT_EQ(mkfifo(folder.file("fifo").c_str(), 0600), 0);
    writeFile(folder.file("empty"), "");
    writeFile(folder.file("bomb.gz"), gzip(nullptr, places::kMaxTableText_bytes + (std::size_t{1} << 20)));
    writeFile(folder.file("cut.gz"), std::string_view(compressed).substr(0, compressed.size() / 2));
    // Cut where a line ends: the text is whole lines, the stream still lacks its end.
    const std::string firstLine = table.substr(0, table.find('\n') + 1);
    const std::string wholeLines = gzip(&firstLine);
    writeFile(folder.file("cut-at-line-end.gz"), std::string_view(wholeLines).substr(0, wholeLines.size() - 8));
    writeFile(folder.file("trailing.gz"), compressed + "junk");
    const std::string controlLine = "Bad\x1b]0;owned\x07name\t\tR\tC\t1\t2\t3\n";
    writeFile(folder.file("control.gz"), gzip(&controlLine));
    writeFile(folder.file("good.gz"), compressed);

    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {folder.file("fifo"), folder.file("fifo") + ": not a regular file"},
        {"/dev/null", "/dev/null: not a regular file"},
        {folder.path(), folder.path() + ": not a regular file"},
        {folder.file("empty"), folder.file("empty") + ": no places"},
        {folder.file("bomb.gz"), folder.file("bomb.gz") + ": decompresses to more than 256 MB"},
        {folder.file("cut.gz"), folder.file("cut.gz") + ": the compressed data is cut short"},
        {folder.file("cut-at-line-end.gz"), folder.file("cut-at-line-end.gz") + ": the compressed data is cut short"},
        {folder.file("trailing.gz"), folder.file("trailing.gz") + ": data after the end of the compressed stream"},
        {folder.file("control.gz"), folder.file("control.gz") + ": line 1: column 1 holds a control character"},
    };
    for (const auto& c : cases) {
        const places::Result<Gazetteer> g = Gazetteer::load(c.path);
        ASSERT_FALSE(g) << c.path;
        EXPECT_EQ(g.error().kind, places::Error::Kind::bad_table) << c.path;
        EXPECT_EQ(g.error().file, c.path);
        EXPECT_EQ(g.error().message(), c.message);
    }
    const places::Result<Gazetteer> good = Gazetteer::load(folder.file("good.gz"));
    ASSERT_TRUE(good) << good.error().message();
    EXPECT_EQ(good->size(), 10u);
}

// ---- The index ----

TEST(GazetteerIndex, ReadBackEqualFromItsFile) {
    TempFolder folder;
    const Gazetteer g = fixture();
    writeFile(folder.file("g.index"), g.indexBytes());
    const places::Result<Gazetteer> read = Gazetteer::openIndex(folder.file("g.index"));
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->indexBytes(), g.indexBytes());
    ASSERT_EQ(read->size(), g.size());
    for (std::size_t i = 0; i < g.size(); ++i) {
        EXPECT_EQ(read->place(i).name, g.place(i).name);
        EXPECT_EQ(read->place(i).region, g.place(i).region);
        EXPECT_EQ(read->place(i).population, g.place(i).population);
    }
    EXPECT_EQ(describeMatches(*read, read->search("paris", 10)), describeMatches(g, g.search("paris", 10)));
}

// A byte of the index at offset, changed; the checksum left as it was.
std::string flipped(std::string index, std::size_t offset) {
    index[offset] = static_cast<char>(index[offset] ^ 0x10);
    return index;
}

TEST(GazetteerIndex, ADamagedOrForeignIndexIsRefusedAndTheTableAnswers) {
    const std::string index(fixture().indexBytes());
    std::string otherVersion = index;
    otherVersion[8] = 2;
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "too short for an index"},
        {"truncated", index.substr(0, index.size() / 2), "the checksum does not match: the index is damaged"},
        {"cut to its header", index.substr(0, places::kIndexHeader_bytes),
         "the checksum does not match: the index is damaged"},
        {"a bit flipped in the names", flipped(index, index.size() / 2),
         "the checksum does not match: the index is damaged"},
        {"a bit flipped in the header", flipped(index, 20), "the checksum does not match: the index is damaged"},
        {"a bit flipped in the magic", flipped(index, 2), "not a gazetteer index"},
        {"another version", otherVersion, "index version 2, this program reads version 1"},
        {"the table itself", std::string(kFixture) + std::string(100, '#'), "not a gazetteer index"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        writeFile(folder.file(places::kGazetteerFileName), kFixture);
        writeFile(folder.file(places::kGazetteerIndexFileName), c.bytes);
        const places::OpenedGazetteer opened = places::openGazetteer(folder.path());
        ASSERT_TRUE(opened.gazetteer) << opened.gazetteer.error().message();
        EXPECT_EQ(opened.notice,
                  folder.file(places::kGazetteerIndexFileName) + ": " + c.reason + "; the table is read instead");
        EXPECT_EQ(describeMatches(*opened.gazetteer, opened.gazetteer->search("paris", 1)),
                  std::vector<std::string>{"Paris, Île-de-France, France"});
        // The same refusal from the bytes in memory (an index without a file).
        const places::Result<Gazetteer> fromBytes = Gazetteer::fromIndex(c.bytes);
        ASSERT_FALSE(fromBytes);
        EXPECT_EQ(fromBytes.error().kind, places::Error::Kind::bad_index);
        EXPECT_EQ(fromBytes.error().file, "");
        // The file's refusal, the index's kind too.
        const places::Result<Gazetteer> fromFile = Gazetteer::openIndex(folder.file(places::kGazetteerIndexFileName));
        ASSERT_FALSE(fromFile);
        EXPECT_EQ(fromFile.error().kind, places::Error::Kind::bad_index);
        EXPECT_EQ(fromFile.error().message(), folder.file(places::kGazetteerIndexFileName) + ": " + c.reason);
    }
}

TEST(GazetteerIndex, AFolderWithTheIndexOnlyOrNothing) {
    TempFolder folder;
    writeFile(folder.file(places::kGazetteerIndexFileName), fixture().indexBytes());
    places::OpenedGazetteer opened = places::openGazetteer(folder.path());
    ASSERT_TRUE(opened.gazetteer) << opened.gazetteer.error().message();
    EXPECT_EQ(opened.notice, "");
    EXPECT_EQ(opened.gazetteer->size(), 10u);

    TempFolder empty;
    opened = places::openGazetteer(empty.path());
    ASSERT_FALSE(opened.gazetteer);
    EXPECT_EQ(opened.gazetteer.error().kind, places::Error::Kind::not_found);
    EXPECT_EQ(opened.gazetteer.error().file, "");
    EXPECT_EQ(opened.gazetteer.error().message(), "not found: looked for " +
                                                      empty.file(places::kGazetteerIndexFileName) + " and " +
                                                      empty.file(places::kGazetteerFileName));
    // A faulty table where the index is missing: the table's fault, with its file.
    writeFile(empty.file(places::kGazetteerFileName), "Paris\t\tR\n");
    opened = places::openGazetteer(empty.path());
    ASSERT_FALSE(opened.gazetteer);
    EXPECT_EQ(opened.gazetteer.error().kind, places::Error::Kind::bad_table);
    EXPECT_EQ(opened.gazetteer.error().line, 1u);
    EXPECT_EQ(opened.gazetteer.error().message(),
              empty.file(places::kGazetteerFileName) + ": line 1: 3 columns, 7 or 8 expected");
}

TEST(GazetteerIndex, TheBuildsIndexIsTheShippedTables) {
    // The index the build made (and installs) from data/places: the same bytes as one made here.
    const std::string built = readFile(DECLIMAP_BUILD_PLACES_DIR "/gazetteer.index");
    ASSERT_FALSE(built.empty());
    const places::Result<Gazetteer> fromTable = Gazetteer::load(DECLIMAP_SOURCE_DIR "/data/places/gazetteer.tsv.gz");
    ASSERT_TRUE(fromTable) << fromTable.error().message();
    EXPECT_TRUE(fromTable->indexBytes() == built);
    const places::Result<Gazetteer> mapped = Gazetteer::openIndex(DECLIMAP_BUILD_PLACES_DIR "/gazetteer.index");
    ASSERT_TRUE(mapped) << mapped.error().message();
    for (const char* query : {"brest", "münchen", "wien", "a", "ngeles", "springfield, illinois"}) {
        const auto expected = fromTable->search(query, 12);
        const auto got = mapped->search(query, 12);
        EXPECT_EQ(describeMatches(*mapped, got), describeMatches(*fromTable, expected)) << query;
    }
}

// ---- The shipped gazetteer ----

class ShippedGazetteer : public ::testing::Test {
protected:
    // The index the build made from data/places, as the program reads it (that it holds the
    // table's places is TheBuildsIndexIsTheShippedTables'): opened in milliseconds, where
    // indexing the table takes seconds in every test process.
    static void SetUpTestSuite() {
        places::Result<Gazetteer> opened = Gazetteer::openIndex(DECLIMAP_BUILD_PLACES_DIR "/gazetteer.index");
        ASSERT_TRUE(opened) << opened.error().message();
        gazetteer_ = std::move(*opened);
    }
    static const Gazetteer& g() { return *gazetteer_; }
    static std::optional<Gazetteer> gazetteer_;
};
std::optional<Gazetteer> ShippedGazetteer::gazetteer_;

TEST_F(ShippedGazetteer, HoldsTheWorldsTowns) {
    EXPECT_GE(g().size(), 100000u);
    // A town of every continent, and each with its region and country.
    for (const char* name : {"Ushuaia", "Reykjavík", "Nuuk", "Cape Town", "Hobart", "Ulan Bator", "Anchorage"})
        EXPECT_FALSE(g().search(name, 1).empty()) << name;
}

struct QueryCase {
    const char* query;
    const char* first;  // name, region, country of the first result; "" for none
};

TEST_F(ShippedGazetteer, FirstResultOfEachQuery) {
    const QueryCase cases[] = {
        {"sao paulo", "São Paulo, São Paulo, Brazil"},  // accents ignored
        {"São Paulo", "São Paulo, São Paulo, Brazil"},
        {"zurich", "Zürich, Zurich, Switzerland"},
        {"ZÜRICH", "Zürich, Zurich, Switzerland"},                   // case ignored
        {"Reykjavik", "Reykjavík, Capital Region, Iceland"},         // the ASCII form
        {"brest", "Brest, Brest, Belarus"},                          // a shared name: the larger first
        {"marse", "Marseille, Provence-Alpes-Côte d'Azur, France"},  // a prefix
        {"ngeles", "Los Angeles, California, United States"},        // inside a name
        {"saint malo", "Saint-Malo, Brittany, France"},              // a blank for the hyphen
        {"cape town", "Cape Town, Western Cape, South Africa"},
        {"brest, france", "Brest, Brittany, France"},  // narrowed by the country
        {"springfield, illinois", "Springfield, Illinois, United States"},
        {"qwxzyv", ""},  // no match
    };
    for (const QueryCase& c : cases) {
        const auto matches = g().search(c.query, 10);
        const std::string first = matches.empty() ? "" : describeMatches(g(), matches).front();
        EXPECT_EQ(first, c.first) << c.query;
    }
}

struct NameCase {
    const char* query;
    const char* first;      // name, region, country of the first result
    const char* alternate;  // the other name it shows, "" for none
    const char* wrong;      // a place it must not give ("" for none): what a prefix used to find
};

TEST_F(ShippedGazetteer, NamesAsPeopleSayThem) {
    const NameCase cases[] = {
        {"München", "Munich, Bavaria, Germany", "München", "Münchenstein, Basel-Landschaft, Switzerland"},
        {"munchen", "Munich, Bavaria, Germany", "München", ""},    // accents dropped
        {"MÜNCHEN", "Munich, Bavaria, Germany", "München", ""},    // upper case
        {"Muenchen", "Munich, Bavaria, Germany", "Muenchen", ""},  // "ue" for "ü"
        {"Praha", "Prague, Prague, Czechia", "Praha", "Nova Praha, Kirovohrad, Ukraine"},
        {"Milano", "Milan, Lombardy, Italy", "Milano", "Milanówek, Mazovia, Poland"},
        {"Roma", "Rome, Lazio, Italy", "Roma", "Roma, Texas, United States"},
        {"ROMA", "Rome, Lazio, Italy", "Roma", ""},
        {"Wien", "Vienna, Vienna, Austria", "Wien", "Wiener Neustadt, Lower Austria, Austria"},
        {"Firenze", "Florence, Tuscany, Italy", "Firenze", ""},
        {"Lisboa", "Lisbon, Lisbon, Portugal", "Lisboa", ""},
        {"Warszawa", "Warsaw, Mazovia, Poland", "Warszawa", ""},
        {"København", "Copenhagen, Capital Region, Denmark", "København", ""},
        {"Kobenhavn", "Copenhagen, Capital Region, Denmark", "København", ""},
        {"Bruxelles", "Brussels, Brussels Capital, Belgium", "Bruxelles", ""},
        {"Den Haag", "The Hague, South Holland, Netherlands", "Den Haag", ""},
        {"den haag", "The Hague, South Holland, Netherlands", "Den Haag", ""},
        {"Moskva", "Moscow, Moscow, Russia", "Moskva", ""},
        {"Москва", "Moscow, Moscow, Russia", "Москва", ""},
        {"МОСКВА", "Moscow, Moscow, Russia", "Москва", ""},
        {"東京", "Tokyo, Tokyo, Japan", "東京", ""},
        {"Sankt Petersburg", "Saint Petersburg, St.-Petersburg, Russia", "Sankt Petersburg", ""},
        {"Zürich", "Zürich, Zurich, Switzerland", "", ""},  // the own name: no other
        {"Zuerich", "Zürich, Zurich, Switzerland", "Zuerich", ""},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.query);
        const auto matches = g().search(c.query, 10);
        ASSERT_FALSE(matches.empty());
        EXPECT_EQ(describeMatches(g(), matches).front(), c.first);
        EXPECT_EQ(matches.front().kind, MatchKind::Exact);
        EXPECT_EQ(matches.front().alternate, c.alternate);
        if (*c.wrong) {
            // The place a partial match used to take is still found, after the right one.
            const auto found = describeMatches(g(), g().search(c.query, 50));
            const auto at = std::find(found.begin(), found.end(), c.wrong);
            EXPECT_NE(at, found.end()) << c.wrong;
            EXPECT_NE(at, found.begin()) << c.wrong;
        }
    }
}

TEST_F(ShippedGazetteer, BrestFromBrittanyIsBrestInFrance) {
    // The position the dialog opens at, off the tip of Brittany.
    const Position brittany{47.92, -5.53};
    const auto matches = g().search("brest", 10, brittany);
    ASSERT_GE(matches.size(), 2u);
    EXPECT_EQ(describeMatches(g(), matches)[0], "Brest, Brittany, France");
    EXPECT_EQ(describeMatches(g(), matches)[1], "Brest, Brest, Belarus");
}

struct NearCase {
    Position position;
    const char* nearest;  // "" for none within 25 km
};

TEST_F(ShippedGazetteer, NearestPlaceWithin25Km) {
    const NearCase cases[] = {
        {{48.39029, -4.48628}, "Brest, Brittany, France"},  // on the place itself
        {{48.39, -4.49}, "Brest, Brittany, France"},
        {{52.1, 23.7}, "Brest, Brest, Belarus"},
        {{-33.92584, 18.42322}, "Cape Town, Western Cape, South Africa"},
        {{30.0, -40.0}, ""},    // mid-Atlantic
        {{-45.0, -120.0}, ""},  // South Pacific
        {{0.0, 0.0}, ""},       // Gulf of Guinea
    };
    for (const NearCase& c : cases) {
        const auto found = g().nearest(c.position, places::kNearPlace_km);
        const std::string name = found ? describeMatches(g(), {{found->index, MatchKind::Exact, {}}}).front() : "";
        EXPECT_EQ(name, c.nearest) << c.position.latitude_deg << ", " << c.position.longitude_deg;
        if (found) {
            EXPECT_LE(found->distance_km, places::kNearPlace_km);
        }
    }
}

// The index against a scan of every place: the same nearest place (or none) for positions
// around places and anywhere on the globe.
TEST_F(ShippedGazetteer, NearestAgreesWithAScanOfEveryPlace) {
    std::mt19937 random(20261217);
    std::uniform_real_distribution<double> offset(-0.4, 0.4);
    std::uniform_real_distribution<double> anyLatitude(-90.0, 90.0);
    std::uniform_real_distribution<double> anyLongitude(-180.0, 180.0);
    std::uniform_int_distribution<std::size_t> anyPlace(0, g().size() - 1);
    for (int i = 0; i < 200; ++i) {
        Position p;
        if (i % 4 == 0) {
            p = {anyLatitude(random), anyLongitude(random)};
        } else {
            const Position near = g().position(anyPlace(random));
            p = {std::clamp(near.latitude_deg + offset(random), -90.0, 90.0),
                 std::remainder(near.longitude_deg + offset(random), 360.0)};
        }
        std::optional<places::NearestPlace> scanned;
        for (std::size_t k = 0; k < g().size(); ++k) {
            const double d = places::distance_km(p, g().position(k));
            if (d <= places::kNearPlace_km && (!scanned || d < scanned->distance_km))
                scanned = {k, d};
        }
        const auto indexed = g().nearest(p, places::kNearPlace_km);
        ASSERT_EQ(indexed.has_value(), scanned.has_value()) << p.latitude_deg << ", " << p.longitude_deg;
        if (indexed) {
            EXPECT_DOUBLE_EQ(indexed->distance_km, scanned->distance_km);
        }
    }
}

// ---- Coordinate texts ----

struct CoordinateCase {
    const char* text;
    bool decimal_comma;
    double latitude_deg;
    double longitude_deg;
};

// 48°23′24″ = 48 + 23/60 + 24/3600 = 48.39; 4°29′24″ = 4.49; 23.4′ = 0.39°.
TEST(CoordinateText, AcceptedForms) {
    const CoordinateCase cases[] = {
        {"48.39, -4.49", false, 48.39, -4.49},
        {"48.39 -4.49", false, 48.39, -4.49},
        {"48.39;-4.49", false, 48.39, -4.49},
        {" 48.39 ; -4.49 ", false, 48.39, -4.49},
        {"+48.39,-4.49", false, 48.39, -4.49},
        {"48°23′24″N 4°29′24″W", false, 48.39, -4.49},
        {"48°23′24″ N, 4°29′24″ W", false, 48.39, -4.49},
        {"N 48°23′24″ W 4°29′24″", false, 48.39, -4.49},
        {"4°29′24″W 48°23′24″N", false, 48.39, -4.49},    // letters: the order is free
        {"48d23'24\"N 4d29'24\"W", false, 48.39, -4.49},  // ASCII stand-ins
        {"48°23'24''N 4°29'24''W", false, 48.39, -4.49},  // two apostrophes for seconds
        {"48º23’24”N 4º29’24”W", false, 48.39, -4.49},    // the look-alikes word processors put in
        {"48°23.4′N 4°29.4′W", false, 48.39, -4.49},      // degrees and decimal minutes
        {"48.39n 4.49w", false, 48.39, -4.49},
        {"S 33.9 E 18.4", false, -33.9, 18.4},
        {"-33°54′ 18°24′", false, -33.9, 18.4},
        {"- 33.9 18.4", false, -33.9, 18.4},
        {"48°23.4′N; 4°29.4′W", false, 48.39, -4.49},
        {"48° -4°", false, 48.0, -4.0},
        {"48,39; -4,49", true, 48.39, -4.49},  // decimal commas
        {"48,39 -4,49", true, 48.39, -4.49},
        {"48,39, -4,49", true, 48.39, -4.49},
        {"48.39, -4.49", true, 48.39, -4.49},  // the point still works
        // Degrees, minutes and seconds with blanks, as GPS units and logbooks write them.
        {"48 23.4 N 004 29.4 W", false, 48.39, -4.49},
        {"48 23 24 N 4 29 24 W", false, 48.39, -4.49},
        {"N 48 23.4 W 004 29.4", false, 48.39, -4.49},
        {"N48 23 24 W4 29 24", false, 48.39, -4.49},
        {"48 23.4 N, 4 29.4 W", false, 48.39, -4.49},
        {"4 29 24 W 48 23 24 N", false, 48.39, -4.49},
        {"48 23 24 -4 29 24", false, 48.39, -4.49},
        {"-33 54 +18 24", false, -33.9, 18.4},
        {"48 23,4 N 4 29,4 W", true, 48.39, -4.49},
        {"90 180", false, 90.0, 180.0},  // the limits are in range
        {"-90 -180", false, -90.0, -180.0},
    };
    for (const CoordinateCase& c : cases) {
        const CoordinateText parsed = places::parseCoordinates(c.text, c.decimal_comma);
        ASSERT_EQ(parsed.kind, CoordinateText::Kind::Coordinates) << c.text << ": " << places::describe(parsed.error);
        EXPECT_NEAR(parsed.position.latitude_deg, c.latitude_deg, 1e-12) << c.text;
        EXPECT_NEAR(parsed.position.longitude_deg, c.longitude_deg, 1e-12) << c.text;
    }
}

struct RefusedCase {
    const char* text;
    bool decimal_comma;
    CoordinateError error;
};

TEST(CoordinateText, RefusedWithTheReason) {
    const RefusedCase cases[] = {
        {"95 10", false, CoordinateError::LatitudeOutOfRange},
        {"-90.5, 10", false, CoordinateError::LatitudeOutOfRange},
        {"45 190", false, CoordinateError::LongitudeOutOfRange},
        {"95°N 10°E", false, CoordinateError::LatitudeOutOfRange},
        {"48.39", false, CoordinateError::OneCoordinate},
        {"48°23′24″N", false, CoordinateError::OneCoordinate},
        {"1 2 3", false, CoordinateError::TooManyCoordinates},
        {"48 23 24 4 29 24", false, CoordinateError::TooManyCoordinates},  // no letter or sign to split by
        {"48 23 24 1 N 4 29 24 W", false, CoordinateError::TooManyCoordinates},
        {"48 23 60 N 4 29 W", false, CoordinateError::SecondsOutOfRange},
        {"48 61 N 4 29 W", false, CoordinateError::MinutesOutOfRange},
        {"48.5 30 N 4 29 W", false, CoordinateError::FractionBeforeLast},
        {"48,39 -4,49", false, CoordinateError::TooManyCoordinates},  // commas where the locale writes points
        {"48,39,4,49", true, CoordinateError::AmbiguousComma},
        {"-48.39 N 4.49 W", false, CoordinateError::MixedSignAndLetter},
        {"48.39 N, -4.49", false, CoordinateError::MixedSignAndLetter},
        {"48.39 N 4.49", false, CoordinateError::LetterOnOneOnly},
        {"48 N 4 S", false, CoordinateError::TwoLatitudes},
        {"48 E 4 W", false, CoordinateError::TwoLongitudes},
        {"48°61′N 4°W", false, CoordinateError::MinutesOutOfRange},
        {"48°1′60″N 4°W", false, CoordinateError::SecondsOutOfRange},
        {"48.5°30′N 4°W", false, CoordinateError::FractionBeforeLast},
        {"23′ 4°", false, CoordinateError::MarksOutOfOrder},
        {"48°23″ 4°", false, CoordinateError::MarksOutOfOrder},
        {"12 abc", false, CoordinateError::NotANumber},  // garbage
        {"48.3.9 4", false, CoordinateError::NotANumber},
        {"48 4 -", false, CoordinateError::NotANumber},
        {"48,, 4", false, CoordinateError::NotANumber},
    };
    for (const RefusedCase& c : cases) {
        const CoordinateText parsed = places::parseCoordinates(c.text, c.decimal_comma);
        EXPECT_EQ(parsed.kind, CoordinateText::Kind::Refused) << c.text;
        EXPECT_EQ(parsed.error, c.error) << c.text << ": " << places::describe(parsed.error);
    }
}

TEST(CoordinateText, NamesAreNotCoordinates) {
    for (const char* text : {"Brest", "São Paulo", "Dew", "Sens", "Brest 2", "", "   "}) {
        EXPECT_EQ(places::parseCoordinates(text, false).kind, CoordinateText::Kind::NotCoordinates) << text;
    }
}

// Any bytes at all, valid UTF-8 or not: the readers answer without reading out of bounds
// (the sanitizer build checks) and keep their promises: coordinates in range, no more
// matches than asked for.
TEST(ArbitraryText, NeverBreaksTheReaders) {
    const Gazetteer g = fixture();
    std::mt19937 random(4242);
    // Pieces that coordinates and names are made of, and some that break UTF-8.
    const std::vector<std::string> pieces = {
        "4", "8", ".", ",", ";",    " ",        "-",    "+", "°", "′",   "″",  "'",  "\"", "d",  "N",  "S",   "E",
        "W", "é", "ü", "Ж", "\xc3", "\xe2\x80", "\xff", "9", "0", "par", "is", "\t", "\n", "60", "90", "180", "1e5"};
    std::uniform_int_distribution<std::size_t> anyPiece(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, 12);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        for (int k = length(random); k > 0; --k)
            text += pieces[anyPiece(random)];
        for (bool comma : {false, true}) {
            const CoordinateText parsed = places::parseCoordinates(text, comma);
            if (parsed.kind == CoordinateText::Kind::Coordinates) {
                ASSERT_LE(std::abs(parsed.position.latitude_deg), 90.0) << text;
                ASSERT_LE(std::abs(parsed.position.longitude_deg), 180.0) << text;
            } else {
                ASSERT_EQ(parsed.kind == CoordinateText::Kind::Refused, parsed.error != CoordinateError::None) << text;
            }
        }
        ASSERT_LE(g.search(text, 3).size(), 3u);
        places::fold(text);
    }
}

// ---- A text: coordinates first, then a name ----

TEST(FindPlace, CoordinatesThenNamesThenNothing) {
    const Gazetteer g = fixture();
    const places::FoundPlace coordinates = places::findPlace(g, "48°23′24″N 4°29′24″W", false);
    EXPECT_EQ(coordinates.kind, places::FoundPlace::Kind::Coordinates);
    EXPECT_NEAR(coordinates.position.latitude_deg, 48.39, 1e-12);
    EXPECT_NEAR(coordinates.position.longitude_deg, -4.49, 1e-12);

    const places::FoundPlace refused = places::findPlace(g, "95 10", false);
    EXPECT_EQ(refused.kind, places::FoundPlace::Kind::Refused);
    EXPECT_EQ(refused.error, CoordinateError::LatitudeOutOfRange);

    const places::FoundPlace paris = places::findPlace(g, "paris", false, Position{32.78, -96.80});
    ASSERT_EQ(paris.kind, places::FoundPlace::Kind::Place);
    EXPECT_EQ(g.place(paris.index).region, "Texas");
    EXPECT_DOUBLE_EQ(paris.position.latitude_deg, 33.66094);
    EXPECT_DOUBLE_EQ(paris.position.longitude_deg, -95.55551);

    EXPECT_EQ(places::findPlace(g, "nowhere at all", false).kind, places::FoundPlace::Kind::NoMatch);
    // A name that starts like a number is still found by its whole name, and refused otherwise.
    const places::FoundPlace october = places::findPlace(g, "6th of october", false);
    ASSERT_EQ(october.kind, places::FoundPlace::Kind::Place);
    EXPECT_EQ(g.name(october.index), "6th of October");
    EXPECT_EQ(places::findPlace(g, "6th", false).kind, places::FoundPlace::Kind::Refused);
    EXPECT_EQ(places::findPlace(g, "", false).kind, places::FoundPlace::Kind::NoMatch);
}

// ---- How a place found is named: its title, or the title of the place near it ----

TEST(FindPlace, ThePlaceComesWithItsTitleAndCoordinatesWithTheirNearPlace) {
    const places::Result<Gazetteer> g = Gazetteer::fromText(
        "Munich\t\tBavaria\tGermany\t48.13743\t11.57549\t1260391\tMünchen\n"
        "Polar\t\t\tNowhere\t89.9\t10.0\t1000\n");
    ASSERT_TRUE(g) << g.error().message();
    const struct {
        const char* text;
        places::FoundPlace::Kind kind;
        const char* title;
        const char* near;
    } cases[] = {
        {"Munich", places::FoundPlace::Kind::Place, "Munich, Bavaria, Germany", ""},
        // The name that matched first, then the place's own.
        {"münchen", places::FoundPlace::Kind::Place, "München \u2014 Munich, Bavaria, Germany", ""},
        // No region: left out, not an empty part between commas.
        {"polar", places::FoundPlace::Kind::Place, "Polar, Nowhere", ""},
        // Munich's point is about 1.4 km away; a degree of latitude more (111 km) is beyond 25 km.
        {"48.15 11.58", places::FoundPlace::Kind::Coordinates, "", "Munich, Bavaria, Germany"},
        {"49.15 11.58", places::FoundPlace::Kind::Coordinates, "", ""},
        // The centre of the MGRS square 32UPU9133, 48.12593 11.57354 (GeoConvert): 1.3 km from Munich.
        {"32UPU9133", places::FoundPlace::Kind::GridSquare, "", "Munich, Bavaria, Germany"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const places::FoundPlace found = places::findPlace(*g, c.text, false);
        ASSERT_EQ(found.kind, c.kind);
        EXPECT_EQ(found.title, c.title);
        EXPECT_EQ(found.near, c.near);
    }
    // Without the gazetteer coordinates have no place near them.
    EXPECT_EQ(places::findPlace(nullptr, "48.15 11.58", false).near, "");
    EXPECT_EQ(places::nearPlaceTitle(*g, Position{48.14, 11.57}), "Munich, Bavaria, Germany");
    EXPECT_EQ(places::placeTitle(g->place(0)), "Munich, Bavaria, Germany");
}

// ---- A map's grid reference: the place it names, unless a name is written the same ----

TEST(FindPlace, GridReferencesNameTheirPlace) {
    const Gazetteer g = fixture();
    struct Case {
        const char* text;
        double latitude_deg, longitude_deg;  // the place named, within 1e-3 degrees (100 m)
    };
    // The squares' centres turned back to WGS 84 by PROJ's cs2cs, run by hand: 530073.5
    // 180353.5 on EPSG:27700 gives 51.507151 -0.127165; 315500 234500 on EPSG:29903 (the
    // centre of O 15 34) 53.348349 -6.266375; LV95's origin 46.951083 7.438632.
    const Case cases[] = {
        {"TQ 30073 80353", 51.50715, -0.12717},
        {"tq3007380353", 51.50715, -0.12717},
        {"O 15 34", 53.34835, -6.26637},
        {"EPSG:2056 2600000 1200000", 46.95108, 7.43863},
        {"epsg:2056 2600000.0, 1200000", 46.95108, 7.43863},
    };
    for (const Case& c : cases) {
        const places::FoundPlace found = places::findPlace(g, c.text, false);
        ASSERT_EQ(found.kind, places::FoundPlace::Kind::GridReference) << c.text << ": " << found.grid_error;
        EXPECT_NEAR(found.position.latitude_deg, c.latitude_deg, 1e-3) << c.text;
        EXPECT_NEAR(found.position.longitude_deg, c.longitude_deg, 1e-3) << c.text;
    }
    struct Refusal {
        const char* text;
        const char* reason;
    };
    const Refusal refusals[] = {
        {"TI 12 34", "the letter I names no grid square"},
        {"TQ 123", "a grid reference has 2 to 10 digits, half for the easting and half for the northing"},
        {"EPSG:27700 530073", "after EPSG:27700 come two numbers, the easting and the northing, with a decimal point"},
        {"EPSG:4326 1 2", "EPSG:4326 is not a projected grid"},
        {"EPSG:27700 400000 5000000", "outside the area of British National Grid"},
    };
    for (const Refusal& r : refusals) {
        const places::FoundPlace found = places::findPlace(g, r.text, false);
        EXPECT_EQ(found.kind, places::FoundPlace::Kind::GridRefused) << r.text;
        EXPECT_NE(found.grid_error.find(r.reason), std::string::npos) << r.text << ": " << found.grid_error;
    }
    // Coordinates written with hemisphere letters stay coordinates.
    EXPECT_EQ(places::findPlace(g, "N 48°23.4′ W 4°29.4′", false).kind, places::FoundPlace::Kind::Coordinates);
    // A gazetteer name written like a reference is the name.
    const places::Result<Gazetteer> named = Gazetteer::fromText(
        "Paris\t\tÎle-de-France\tFrance\t48.85341\t2.34880\t2138551\n"
        "A 1\t\tNowhere\tNowhere\t10.0\t10.0\t100\n");
    ASSERT_TRUE(named) << named.error().message();
    const places::FoundPlace a1 = places::findPlace(*named, "A 1", false);
    ASSERT_EQ(a1.kind, places::FoundPlace::Kind::Place);
    EXPECT_EQ(named->name(a1.index), "A 1");
}

}  // namespace
