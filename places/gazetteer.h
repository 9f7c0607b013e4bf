// The gazetteer: the places of the world that declimap knows by name (GeoNames' places of
// 1000 inhabitants or more), searched by name as the user types and by position for the place
// nearest to a point. Standard C++ and zlib only.
#ifndef DECLIMAP_PLACES_GAZETTEER_H
#define DECLIMAP_PLACES_GAZETTEER_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Immutable once built, so any number of threads may search one gazetteer at once.
class Gazetteer {
public:
    Gazetteer() = default;

    // Reads a gazetteer file: gzip-compressed or plain UTF-8 text, lines of seven tab-separated
    // columns (name, ASCII form or empty when the same as the name, first-level region,
    // country, latitude, longitude, population); lines starting with '#' are comments.
    // Returns no gazetteer, and says why in *error when given, for a file that cannot be read
    // or has a malformed line (named by its number).
    static std::optional<Gazetteer> load(const std::string& path, std::string* error = nullptr);
    // The same from the text itself (uncompressed). The places are kept in order of
    // population, largest first, whatever the order of the lines.
    static std::optional<Gazetteer> fromText(std::string_view text, std::string* error = nullptr);

    std::size_t size() const { return places_.size(); }
    // The place at index (< size()).
    Place place(std::size_t index) const;
    std::string_view name(std::size_t index) const;
    Position position(std::size_t index) const;

    // Up to limit places whose name or ASCII form contains query, case and accents ignored
    // (see fold): exact names first, then names that start with it, then names that contain
    // it; within each, places within kNearbyForSearch_km of *from when given (measured on the
    // equirectangular approximation), then larger places first. An empty query (after folding) finds nothing. After a comma, each part
    // narrows the places to those whose region or country starts with it: "brest, france",
    // "springfield, illinois".
    std::vector<Match> search(std::string_view query, std::size_t limit,
                              const std::optional<Position>& from = std::nullopt) const;

    // The place nearest to position within within_km (km, >= 0), if any.
    std::optional<NearestPlace> nearest(const Position& position, double within_km = kNearPlace_km) const;

private:
    struct Entry {
        std::uint32_t name_offset;  // in text_
        std::uint32_t ascii_offset;
        std::uint16_t name_size;
        std::uint16_t ascii_size;
        std::uint16_t country;      // in countries_
        std::uint32_t region;       // in regions_
        double latitude_deg;
        double longitude_deg;
        std::int64_t population;
    };

    std::string_view text(std::uint32_t offset, std::uint16_t size) const {
        return std::string_view(text_).substr(offset, size);
    }
    void buildIndexes();

    std::vector<Entry> places_;
    std::string text_;                   // every name and ASCII form, back to back
    std::vector<std::string> regions_;   // each region name once
    std::vector<std::string> countries_;
    std::vector<std::string> folded_regions_;    // fold of each of regions_
    std::vector<std::string> folded_countries_;
    // The search keys: "\n" + folded name (+ "\n" + folded ASCII form where it differs) for
    // every place in order, so that one memory search finds every occurrence of the query.
    std::string keys_;
    std::vector<std::uint32_t> key_starts_;  // offset of each key's first character in keys_
    std::vector<std::uint32_t> key_places_;  // the place of each key
    // The positions, bucketed by cells of kCell_deg: cell_starts_[c] .. cell_starts_[c + 1]
    // in cell_places_ are the places in cell c.
    std::vector<std::uint32_t> cell_starts_;
    std::vector<std::uint32_t> cell_places_;
};

// The file name of the shipped gazetteer.
inline constexpr char kGazetteerFileName[] = "gazetteer.tsv.gz";

// Where a program in folder program_dir looks for the gazetteer, in order, the first that
// exists to be read: the installed data folder (../share/declimap/places/), then the
// repository's data/places/ for a program run from its build tree (build/ui/ or build/).
std::vector<std::string> gazetteerCandidates(const std::string& program_dir);

}  // namespace places

#endif
