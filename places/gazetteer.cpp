#include "places/gazetteer.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "numbers/numbers.h"
#include "places/fold.h"

namespace places {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegreesToRadians = kPi / 180.0;
// Length of one degree of a great circle on the mean Earth sphere, km.
constexpr double kKmPerDegree = kEarthMeanRadius_km * kDegreesToRadians;

// The position index's cells: a quarter degree a side, so that a search within 25 km looks at
// a few cells of a few dozen places even in the densest regions.
constexpr double kCell_deg = 0.25;
constexpr int kCellRows = static_cast<int>(180.0 / kCell_deg);
constexpr int kCellColumns = static_cast<int>(360.0 / kCell_deg);

int cellRow(double latitude_deg) {
    return std::clamp(static_cast<int>(std::floor((latitude_deg + 90.0) / kCell_deg)), 0, kCellRows - 1);
}

// Any longitude, wrapped into the columns.
int cellColumn(double longitude_deg) {
    const int column = static_cast<int>(std::floor((longitude_deg + 180.0) / kCell_deg));
    return ((column % kCellColumns) + kCellColumns) % kCellColumns;
}

bool readWholeFile(const std::string& path, std::string* contents, std::string* error) {
    // gzread reads a file that is not compressed as it is.
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) {
        if (error) *error = path + ": " + std::strerror(errno);
        return false;
    }
    gzbuffer(file, 1 << 17);
    char buffer[1 << 16];
    for (;;) {
        const int read = gzread(file, buffer, sizeof buffer);
        if (read < 0) {
            int code = 0;
            const char* message = gzerror(file, &code);
            if (error) *error = path + ": " + (code == Z_ERRNO ? std::strerror(errno) : message);
            gzclose(file);
            return false;
        }
        if (read == 0) break;
        contents->append(buffer, static_cast<std::size_t>(read));
    }
    gzclose(file);
    return true;
}

// The population, a whole number.
bool parseCount(std::string_view text, std::int64_t* value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, *value);
    return ec == std::errc() && ptr == end;
}

}  // namespace

double distance_km(const Position& a, const Position& b) {
    // Haversine: well conditioned for the short distances the nearest place is about.
    const double lat1 = a.latitude_deg * kDegreesToRadians;
    const double lat2 = b.latitude_deg * kDegreesToRadians;
    const double sinHalfDLat = std::sin((lat2 - lat1) / 2.0);
    const double sinHalfDLon = std::sin((b.longitude_deg - a.longitude_deg) * kDegreesToRadians / 2.0);
    const double h = sinHalfDLat * sinHalfDLat + std::cos(lat1) * std::cos(lat2) * sinHalfDLon * sinHalfDLon;
    return 2.0 * kEarthMeanRadius_km * std::asin(std::min(1.0, std::sqrt(h)));
}

std::optional<Gazetteer> Gazetteer::load(const std::string& path, std::string* error) {
    std::string contents;
    if (!readWholeFile(path, &contents, error)) return std::nullopt;
    std::optional<Gazetteer> gazetteer = fromText(contents, error);
    if (!gazetteer && error) *error = path + ": " + *error;
    return gazetteer;
}

std::optional<Gazetteer> Gazetteer::fromText(std::string_view text, std::string* error) {
    Gazetteer g;
    std::unordered_map<std::string, std::uint32_t> regionIds;
    std::unordered_map<std::string, std::uint16_t> countryIds;
    auto fail = [&](std::size_t lineNumber, const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;

        std::string_view fields[7];
        std::size_t count = 0;
        for (std::size_t start = 0;; ++count) {
            const std::size_t tab = line.find('\t', start);
            if (count < 7) fields[count] = line.substr(start, tab == std::string_view::npos ? tab : tab - start);
            if (tab == std::string_view::npos) {
                ++count;
                break;
            }
            start = tab + 1;
        }
        if (count != 7) return fail(lineNumber, std::to_string(count) + " columns, 7 expected");
        const auto [name, ascii, region, country, latitude, longitude, population] = fields;
        if (name.empty()) return fail(lineNumber, "no name");
        if (name.size() > std::numeric_limits<std::uint16_t>::max() ||
            ascii.size() > std::numeric_limits<std::uint16_t>::max())
            return fail(lineNumber, "name too long");
        Entry entry{};
        if (!numbers::parse(latitude, &entry.latitude_deg) || !(std::abs(entry.latitude_deg) <= 90.0))
            return fail(lineNumber, "latitude is no number from -90 to 90");
        if (!numbers::parse(longitude, &entry.longitude_deg) || !(std::abs(entry.longitude_deg) <= 180.0))
            return fail(lineNumber, "longitude is no number from -180 to 180");
        if (!parseCount(population, &entry.population) || entry.population < 0)
            return fail(lineNumber, "population is no whole number >= 0");

        entry.name_offset = static_cast<std::uint32_t>(g.text_.size());
        entry.name_size = static_cast<std::uint16_t>(name.size());
        g.text_.append(name);
        if (ascii.empty() || ascii == name) {
            entry.ascii_offset = entry.name_offset;
            entry.ascii_size = entry.name_size;
        } else {
            entry.ascii_offset = static_cast<std::uint32_t>(g.text_.size());
            entry.ascii_size = static_cast<std::uint16_t>(ascii.size());
            g.text_.append(ascii);
        }
        const auto region_it = regionIds.try_emplace(std::string(region), static_cast<std::uint32_t>(g.regions_.size()));
        if (region_it.second) g.regions_.emplace_back(region);
        entry.region = region_it.first->second;
        if (g.countries_.size() == std::numeric_limits<std::uint16_t>::max() && !countryIds.count(std::string(country)))
            return fail(lineNumber, "too many countries");
        const auto country_it =
            countryIds.try_emplace(std::string(country), static_cast<std::uint16_t>(g.countries_.size()));
        if (country_it.second) g.countries_.emplace_back(country);
        entry.country = country_it.first->second;
        g.places_.push_back(entry);
        if (g.text_.size() > std::numeric_limits<std::uint32_t>::max() / 2)
            return fail(lineNumber, "gazetteer too large");
    }
    g.buildIndexes();
    return g;
}

void Gazetteer::buildIndexes() {
    // Larger places first: the search ranks by index within a kind of match.
    std::stable_sort(places_.begin(), places_.end(),
                     [](const Entry& a, const Entry& b) { return a.population > b.population; });
    keys_.clear();
    key_starts_.clear();
    key_places_.clear();
    for (std::size_t i = 0; i < places_.size(); ++i) {
        const Entry& e = places_[i];
        const std::string name = fold(text(e.name_offset, e.name_size));
        const std::string ascii = fold(text(e.ascii_offset, e.ascii_size));
        for (const std::string* key : {&name, &ascii}) {
            if (key == &ascii && ascii == name) continue;
            keys_.push_back('\n');
            key_starts_.push_back(static_cast<std::uint32_t>(keys_.size()));
            key_places_.push_back(static_cast<std::uint32_t>(i));
            keys_.append(*key);
        }
    }
    keys_.push_back('\n');
    keys_.shrink_to_fit();
    folded_regions_.clear();
    for (const std::string& region : regions_) folded_regions_.push_back(fold(region));
    folded_countries_.clear();
    for (const std::string& country : countries_) folded_countries_.push_back(fold(country));
    text_.shrink_to_fit();
    places_.shrink_to_fit();

    // Counting sort of the places by cell.
    const std::size_t cells = static_cast<std::size_t>(kCellRows) * kCellColumns;
    std::vector<std::uint32_t> cellOf(places_.size());
    cell_starts_.assign(cells + 1, 0);
    for (std::size_t i = 0; i < places_.size(); ++i) {
        cellOf[i] = static_cast<std::uint32_t>(cellRow(places_[i].latitude_deg) * kCellColumns +
                                               cellColumn(places_[i].longitude_deg));
        ++cell_starts_[cellOf[i] + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) cell_starts_[c + 1] += cell_starts_[c];
    cell_places_.assign(places_.size(), 0);
    std::vector<std::uint32_t> next(cell_starts_.begin(), cell_starts_.end() - 1);
    for (std::size_t i = 0; i < places_.size(); ++i) cell_places_[next[cellOf[i]]++] = static_cast<std::uint32_t>(i);
}

Place Gazetteer::place(std::size_t index) const {
    const Entry& e = places_.at(index);
    Place p;
    p.name = std::string(text(e.name_offset, e.name_size));
    p.ascii = std::string(text(e.ascii_offset, e.ascii_size));
    p.region = regions_[e.region];
    p.country = countries_[e.country];
    p.position = {e.latitude_deg, e.longitude_deg};
    p.population = e.population;
    return p;
}

std::string_view Gazetteer::name(std::size_t index) const {
    const Entry& e = places_.at(index);
    return text(e.name_offset, e.name_size);
}

Position Gazetteer::position(std::size_t index) const {
    const Entry& e = places_.at(index);
    return {e.latitude_deg, e.longitude_deg};
}

std::vector<Match> Gazetteer::search(std::string_view query, std::size_t limit,
                                     const std::optional<Position>& from) const {
    // "name, region or country, ...": the parts after the name narrow the search.
    const std::size_t comma = query.find(',');
    const std::string folded = fold(query.substr(0, comma));
    std::vector<std::string> qualifiers;
    for (std::size_t start = comma; start != std::string_view::npos;) {
        const std::size_t next = query.find(',', start + 1);
        std::string part = fold(query.substr(start + 1, next == std::string_view::npos ? next : next - start - 1));
        if (!part.empty()) qualifiers.push_back(std::move(part));
        start = next;
    }
    auto qualifies = [&](std::size_t place) {
        const Entry& e = places_[place];
        for (const std::string& q : qualifiers) {
            if (folded_regions_[e.region].compare(0, q.size(), q) != 0 &&
                folded_countries_[e.country].compare(0, q.size(), q) != 0)
                return false;
        }
        return true;
    };
    std::vector<Match> matches;
    if (folded.empty() || limit == 0) return matches;

    // One pass of memmem over all the keys. Both keys of a place are next to each other, so a
    // place found twice is always the last one found. The hits come in order, so the key of
    // each is found by walking forward from the last one.
    const char* const keys = keys_.data();
    const std::size_t keysSize = keys_.size();
    const std::size_t keyCount = key_starts_.size();
    std::size_t pos = 0;
    std::size_t key = 0;
    while (pos < keysSize) {
        const void* hit = memmem(keys + pos, keysSize - pos, folded.data(), folded.size());
        if (!hit) break;
        const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - keys);
        while (key + 1 < keyCount && key_starts_[key + 1] <= at) ++key;
        const std::size_t start = key_starts_[key];
        // Every key ends with '\n', just before the next key's start.
        const std::size_t end = key + 1 < keyCount ? key_starts_[key + 1] - 1 : keysSize - 1;
        const MatchKind kind = at != start                     ? MatchKind::Contains
                               : at + folded.size() == end ? MatchKind::Exact
                                                           : MatchKind::Prefix;
        const std::size_t place = key_places_[key];
        if (!qualifiers.empty() && !qualifies(place)) {
            // Not this place.
        } else if (!matches.empty() && matches.back().index == place) {
            matches.back().kind = std::min(matches.back().kind, kind);
        } else {
            matches.push_back({place, kind});
        }
        // A later occurrence in the same key is never a better match.
        pos = end + 1;
    }

    // Rank by one number: the kind of match, then near or far, then the index, which is the
    // order of population (buildIndexes). Nearness is tested on the equirectangular
    // approximation, which is plenty for a limit of some hundred kilometres and needs no
    // trigonometry per place: one letter typed matches most of the gazetteer.
    const double fromCosine = from ? std::cos(from->latitude_deg * kDegreesToRadians) : 0.0;
    const double nearby_deg = kNearbyForSearch_km / kKmPerDegree;
    auto isFar = [&](std::size_t place) {
        const Entry& e = places_[place];
        const double dLat = e.latitude_deg - from->latitude_deg;
        const double dLon = std::remainder(e.longitude_deg - from->longitude_deg, 360.0) * fromCosine;
        return dLat * dLat + dLon * dLon > nearby_deg * nearby_deg;
    };
    std::vector<std::uint64_t> ranks(matches.size());
    for (std::size_t i = 0; i < matches.size(); ++i) {
        const std::uint64_t far = from && isFar(matches[i].index) ? 1 : 0;
        ranks[i] = (static_cast<std::uint64_t>(matches[i].kind) << 40) | (far << 39) | matches[i].index;
    }
    const std::size_t kept = std::min(limit, ranks.size());
    std::partial_sort(ranks.begin(), ranks.begin() + static_cast<std::ptrdiff_t>(kept), ranks.end());
    std::vector<Match> ranked;
    ranked.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i)
        ranked.push_back({static_cast<std::size_t>(ranks[i] & ((std::uint64_t{1} << 39) - 1)),
                          static_cast<MatchKind>(ranks[i] >> 40)});
    return ranked;
}

std::optional<NearestPlace> Gazetteer::nearest(const Position& position, double within_km) const {
    if (places_.empty() || !(within_km >= 0.0) || !std::isfinite(position.latitude_deg) ||
        !std::isfinite(position.longitude_deg))
        return std::nullopt;
    const double reach_deg = within_km / kKmPerDegree;
    const int firstRow = cellRow(position.latitude_deg - reach_deg);
    const int lastRow = cellRow(position.latitude_deg + reach_deg);
    // The columns to look at: a degree of longitude is shorter by the cosine of the latitude;
    // the band's latitude farthest from the equator is the narrowest.
    const double widestLatitude = std::min(90.0, std::abs(position.latitude_deg) + reach_deg + kCell_deg);
    const double cosine = std::cos(widestLatitude * kDegreesToRadians);
    int firstColumn = 0;
    int columns = kCellColumns;
    if (cosine > 1e-9 && reach_deg / cosine < 180.0) {
        const double reachLongitude_deg = reach_deg / cosine;
        firstColumn = static_cast<int>(std::floor((position.longitude_deg - reachLongitude_deg + 180.0) / kCell_deg));
        const int lastColumn =
            static_cast<int>(std::floor((position.longitude_deg + reachLongitude_deg + 180.0) / kCell_deg));
        columns = std::min(kCellColumns, lastColumn - firstColumn + 1);
    }
    std::optional<NearestPlace> best;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int k = 0; k < columns; ++k) {
            const int column = ((firstColumn + k) % kCellColumns + kCellColumns) % kCellColumns;
            const std::size_t cell = static_cast<std::size_t>(row) * kCellColumns + static_cast<std::size_t>(column);
            for (std::uint32_t i = cell_starts_[cell]; i < cell_starts_[cell + 1]; ++i) {
                const std::uint32_t index = cell_places_[i];
                const double d = distance_km(position, this->position(index));
                if (d <= within_km && (!best || d < best->distance_km ||
                                       (d == best->distance_km && index < best->index)))
                    best = NearestPlace{index, d};
            }
        }
    }
    return best;
}

std::vector<std::string> gazetteerCandidates(const std::string& program_dir) {
    const std::string name = kGazetteerFileName;
    return {
        program_dir + "/../share/declimap/places/" + name,
        program_dir + "/../../data/places/" + name,
        program_dir + "/../data/places/" + name,
    };
}

}  // namespace places
