// The gazetteer: the places of the world that declimap knows by name (GeoNames' places of
// 500 inhabitants or more, with their alternate names), searched by name as the user types and
// by position for the place nearest to a point. Standard C++, POSIX and zlib.
#ifndef DECLIMAP_PLACES_GAZETTEER_H
#define DECLIMAP_PLACES_GAZETTEER_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "places/gazetteertable.h"
#include "places/place.h"

namespace places {

// How a name matches the text searched for, best first.
enum class MatchKind : std::uint8_t {
    Exact,     // the whole name
    Prefix,    // the name starts with the text
    Contains,  // the text is inside the name
};

struct Match {
    std::size_t index = 0;  // of the place in the gazetteer
    MatchKind kind = MatchKind::Contains;
    // The alternate name that matched, as written ("München" for Munich); empty when the
    // place's own name or its ASCII form did.
    std::string alternate;
};

struct NearestPlace {
    std::size_t index = 0;
    double distance_km = 0.0;  // great-circle distance on the mean Earth sphere
};

// Among equally good matches of a search, a place within this distance of the position the
// search is made from comes before the larger places farther away: "Brest" typed near
// Brittany means Brest in France, typed near Poland Brest in Belarus.
inline constexpr double kNearbyForSearch_km = 300.0;

// A place counts as "near" a position within this distance.
inline constexpr double kNearPlace_km = 25.0;

// Mean radius of the Earth (IUGG), km: the sphere distances are measured on.
inline constexpr double kEarthMeanRadius_km = 6371.0088;

// Great-circle distance in km between two positions (degrees), on the mean Earth sphere.
double distance_km(const Position& a, const Position& b);

// Immutable once built, so any number of threads may search one gazetteer at once; copies
// share the same data. The data is the index (places/gazetteerindex.h), mapped from its file
// or built in memory from the table.
class Gazetteer {
public:
    Gazetteer() = default;

    // Reads a table file (see readTableFile and parseTable) and builds its index in memory.
    // Returns the gazetteer, or the Error (cannot_open or bad_table, its file path).
    static Result<Gazetteer> load(const std::string& path);
    // The same from the table's text itself (uncompressed); the Error names no file. The
    // places are kept in order of population, largest first, whatever the order of the lines.
    static Result<Gazetteer> fromText(std::string_view text);
    // Maps an index file (a regular file of kMaxIndexFile_bytes at most) after checking its
    // magic, version, size, checksum and layout; refuses it otherwise with the Error
    // (cannot_open with the system's reason, or bad_index; its file path).
    static Result<Gazetteer> openIndex(const std::string& path);
    // The same over an index held in memory (the Error names no file).
    static Result<Gazetteer> fromIndex(std::string index);

    // The index's bytes: what openIndex reads back.
    std::string_view indexBytes() const;

    std::size_t size() const { return count_; }
    // The place at index (< size()).
    Place place(std::size_t index) const;
    std::string name(std::size_t index) const;
    Position position(std::size_t index) const;

    // Up to limit places one of whose names (the name, its ASCII form, an alternate name, and
    // each with "ae", "oe", "ue" for the umlauts) matches query, case and accents ignored (see
    // fold): exact names first, then names that start with it, then the names and ASCII forms
    // that contain it; within each, places within kNearbyForSearch_km of *from when given
    // (measured on the equirectangular approximation), then larger places first. An empty
    // query (after folding) finds nothing. After a comma, each part narrows the places to
    // those whose region or country starts with it: "brest, france", "springfield, illinois".
    std::vector<Match> search(std::string_view query, std::size_t limit,
                              const std::optional<Position>& from = std::nullopt) const;

    // The place nearest to position within within_km (km, >= 0), if any.
    std::optional<NearestPlace> nearest(const Position& position, double within_km = kNearPlace_km) const;

private:
    struct Bytes;
    struct StringTable {
        const unsigned char* offsets = nullptr;  // 2n + 1 of them
        std::string_view text;
        std::uint32_t count = 0;
        std::string_view entry(std::size_t i) const;
    };
    struct Hit;
    class Ranking;

    static Result<Gazetteer> fromBytes(std::shared_ptr<const Bytes> bytes);
    std::string_view section(std::size_t s) const;
    const unsigned char* record(std::size_t index) const;
    std::string nameOfLine(std::uint32_t offset) const;
    bool qualifies(std::size_t place, const std::vector<std::string>& qualifiers) const;
    void collectNames(std::string_view folded, bool prefix, Ranking* ranking) const;
    void collectAlternates(std::string_view folded, bool prefix, Ranking* ranking) const;
    std::string_view alternatesBlock(std::size_t block) const;
    void collectContained(std::string_view folded, Ranking* ranking) const;

    std::shared_ptr<const Bytes> bytes_;
    std::size_t count_ = 0;
    std::string_view names_;
    std::string_view alternates_;
    const unsigned char* places_ = nullptr;
    const unsigned char* cellStarts_ = nullptr;
    const unsigned char* cellPlaces_ = nullptr;
    const unsigned char* blocks_ = nullptr;  // offsets of the blocks of alternates_
    std::size_t blockCount_ = 0;
    StringTable regions_;
    StringTable countries_;
};

// The file names of the shipped gazetteer: the table, and the index made from it.
inline constexpr char kGazetteerFileName[] = "gazetteer.tsv.gz";
inline constexpr char kGazetteerIndexFileName[] = "gazetteer.index";

// The folder a program in folder program_dir finds the gazetteer in: the data folder beside
// it (../share/declimap/places/), where it is installed and where the build tree puts it.
std::string gazetteerFolder(const std::string& program_dir);

// The gazetteer of a folder: its index, or, when the index is missing, damaged or foreign,
// its table (and notice says why the index was not used). Without a gazetteer, the table's
// Error, or not_found (no file) when neither file is there.
struct OpenedGazetteer {
    Result<Gazetteer> gazetteer;
    std::string notice;
};
OpenedGazetteer openGazetteer(const std::string& folder);

}  // namespace places

#endif
