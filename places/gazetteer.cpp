#include "places/gazetteer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "places/fold.h"
#include "places/gazetteerindex.h"
#include "numbers/constants.h"

namespace places {
namespace {

constexpr double kDegreesToRadians = numbers::kRadiansPerDegree;
// Length of one degree of a great circle on the mean Earth sphere, km.
constexpr double kKmPerDegree = kEarthMeanRadius_km * kDegreesToRadians;
constexpr double kDegreesPerUnit = 1e-5;

std::uint32_t u32At(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t u16At(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// One line of section names or alternates: its text before the tab, its place and flag, and
// what follows the reference (names: the original). Lines the format does not allow (a
// damaged index that passed its checksum) come back as not valid and are skipped.
struct IndexLine {
    std::string_view text;
    std::uint32_t ref = 0;
    std::string_view rest;
    std::size_t end = 0;  // just after the line's '\n'
    bool valid = false;
};

IndexLine lineAt(std::string_view section, std::size_t start) {
    IndexLine line;
    const std::size_t newline = section.find('\n', start);
    line.end = newline == std::string_view::npos ? section.size() : newline + 1;
    if (newline == std::string_view::npos)
        return line;
    const std::size_t tab = section.find('\t', start);
    if (tab == std::string_view::npos || tab > newline || newline - tab - 1 < kRef_bytes)
        return line;
    for (std::size_t k = 0; k < kRef_bytes; ++k) {
        const auto byte = static_cast<unsigned char>(section[tab + 1 + k]);
        if (byte < 0x80)
            return line;
        line.ref |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * k);
    }
    line.text = section.substr(start, tab - start);
    line.rest = section.substr(tab + 1 + kRef_bytes, newline - tab - 1 - kRef_bytes);
    line.valid = true;
    return line;
}

// The start of the line that holds byte at (the byte after the '\n' before it), not before floor.
std::size_t lineStart(std::string_view section, std::size_t at, std::size_t floor) {
    while (at > floor && section[at - 1] != '\n')
        --at;
    return at;
}

// The first line of section names from which every line's key satisfies !before(key), the
// lines being sorted so that before holds for a first run of them.
template <typename Before>
std::size_t partitionPoint(std::string_view section, Before before) {
    std::size_t lo = 0, hi = section.size();
    while (lo < hi) {
        const std::size_t start = lineStart(section, lo + (hi - lo) / 2, lo);
        const IndexLine line = lineAt(section, start);
        if (before(line.text))
            lo = line.end;
        else
            hi = start;
    }
    return lo;
}

// Reads the lines of a block of section alternates in turn, each name whole again.
class BlockReader {
public:
    explicit BlockReader(std::string_view block) : block_(block) {}
    // The next line, false at the block's end or at a line the format does not allow.
    bool next() {
        if (pos_ >= block_.size())
            return false;
        const auto shared = static_cast<std::size_t>(static_cast<unsigned char>(block_[pos_]) & 0x7F);
        if (static_cast<unsigned char>(block_[pos_]) < 0x80 || shared > text_.size())
            return false;
        const IndexLine line = lineAt(block_, pos_ + 1);
        if (!line.valid)
            return false;
        text_.resize(shared);
        text_.append(line.text);
        ref_ = line.ref;
        pos_ = line.end;
        return true;
    }
    const std::string& text() const { return text_; }
    std::uint32_t ref() const { return ref_; }
    // The key the line is sorted by.
    std::string key() const { return (ref_ & kSpelledOutFlag) ? foldSpelledOut(text_) : fold(text_); }

private:
    std::string_view block_;
    std::size_t pos_ = 0;
    std::string text_;
    std::uint32_t ref_ = 0;
};

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string errnoText() {
    return std::strerror(errno);
}

// A text of the index as it may be shown: the table's own checks keep control characters out of
// every name, and an index that passed its checksum yet holds one (made by hand) has each
// replaced by '?' rather than reach a terminal.
std::string shown(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f')
            c = '?';
    }
    return out;
}

// What is wrong with an index's first bytes (magic and version), "" when nothing is.
std::string headerFault(const unsigned char* header, std::size_t size) {
    if (size < kIndexHeader_bytes || std::memcmp(header, kIndexMagic, sizeof kIndexMagic) != 0)
        return "not a gazetteer index";
    if (u32At(header + 8) != kIndexVersion)
        return "index version " + std::to_string(u32At(header + 8)) + ", this program reads version " +
               std::to_string(kIndexVersion);
    return "";
}

constexpr char kChecksumFault[] = "the checksum does not match: the index is damaged";

}  // namespace

// The index's bytes: a private read-only mapping of the file, or a string.
struct Gazetteer::Bytes {
    std::string owned;
    void* mapping = nullptr;
    std::size_t size = 0;
    const unsigned char* data() const {
        return mapping ? static_cast<const unsigned char*>(mapping)
                       : reinterpret_cast<const unsigned char*>(owned.data());
    }
    ~Bytes() {
        if (mapping)
            ::munmap(mapping, size);
    }
};

double distance_km(const Position& a, const Position& b) {
    // Haversine: well conditioned for the short distances the nearest place is about.
    const double lat1 = a.latitude_deg * kDegreesToRadians;
    const double lat2 = b.latitude_deg * kDegreesToRadians;
    const double sinHalfDLat = std::sin((lat2 - lat1) / 2.0);
    const double sinHalfDLon = std::sin((b.longitude_deg - a.longitude_deg) * kDegreesToRadians / 2.0);
    const double h = sinHalfDLat * sinHalfDLat + std::cos(lat1) * std::cos(lat2) * sinHalfDLon * sinHalfDLon;
    return 2.0 * kEarthMeanRadius_km * std::asin(std::min(1.0, std::sqrt(h)));
}

Result<Gazetteer> Gazetteer::load(const std::string& path) {
    Result<std::vector<TablePlace>> table;
    {
        const Result<std::string> text = readTableFile(path);
        if (!text)
            return numbers::Unexpected(text.error());
        table = parseTable(*text);
    }
    // The table's faults name the file they were read from.
    const auto named = [&](Error error) {
        error.file = path;
        return numbers::Unexpected(std::move(error));
    };
    if (!table)
        return named(std::move(table).error());
    Result<std::string> index = buildIndex(*table);
    if (!index)
        return named(std::move(index).error());
    Result<Gazetteer> g = fromIndex(std::move(*index));
    if (!g)
        return named(std::move(g).error());
    return g;
}

Result<Gazetteer> Gazetteer::fromText(std::string_view text) {
    const Result<std::vector<TablePlace>> table = parseTable(text);
    if (!table)
        return numbers::Unexpected(table.error());
    Result<std::string> index = buildIndex(*table);
    if (!index)
        return numbers::Unexpected(std::move(index).error());
    return fromIndex(std::move(*index));
}

Result<Gazetteer> Gazetteer::fromIndex(std::string index) {
    auto bytes = std::make_shared<Bytes>();
    bytes->size = index.size();
    bytes->owned = std::move(index);
    std::string fault = headerFault(bytes->data(), bytes->size);
    if (fault.empty() && indexChecksum(0, bytes->data() + 16, bytes->size - 16) != u32At(bytes->data() + 12))
        fault = kChecksumFault;
    if (!fault.empty())
        return places::fail(Error::Kind::bad_index, std::string(), 0, fault);
    return fromBytes(std::move(bytes));
}

Result<Gazetteer> Gazetteer::openIndex(const std::string& path) {
    auto fail = [&](const std::string& why) { return places::fail(Error::Kind::bad_index, path, 0, why); };
    auto unread = [&](const std::string& why) { return places::fail(Error::Kind::cannot_open, path, 0, why); };
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return unread(errnoText());
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0) {
        ::close(fd);
        return fail("not a regular file");
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    if (size > kMaxIndexFile_bytes) {
        ::close(fd);
        return fail("larger than " + std::to_string(kMaxIndexFile_bytes >> 20) + " MB");
    }
    if (size < kIndexHeader_bytes) {
        ::close(fd);
        return fail("too short for an index");
    }
    // The checksum is read through a small buffer, not the mapping: a mapping read whole would
    // count all of its pages to the process, where a search needs a few dozen.
    unsigned char header[kIndexHeader_bytes];
    std::uint32_t crc = 0;
    {
        std::vector<unsigned char> buffer(std::size_t{1} << 18);
        std::size_t offset = 0;
        while (offset < size) {
            const ssize_t n =
                ::pread(fd, buffer.data(), std::min(buffer.size(), size - offset), static_cast<off_t>(offset));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                const std::string why = n < 0 ? errnoText() : "shorter than it was";
                ::close(fd);
                return n < 0 ? unread(why) : fail(why);
            }
            const auto got = static_cast<std::size_t>(n);
            std::size_t skip = 0;
            if (offset < kIndexHeader_bytes) {
                const std::size_t inHeader = std::min(got, kIndexHeader_bytes - offset);
                std::memcpy(header + offset, buffer.data(), inHeader);
                skip = std::min(got, offset < 16 ? 16 - offset : 0);
            }
            crc = indexChecksum(crc, buffer.data() + skip, got - skip);
            offset += got;
        }
    }
    std::string fault = headerFault(header, size);
    if (fault.empty() && crc != u32At(header + 12))
        fault = kChecksumFault;
    if (!fault.empty()) {
        ::close(fd);
        return fail(fault);
    }
    void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (mapping == MAP_FAILED)
        return unread(errnoText());
    // A search reads a few dozen scattered pages: no read-ahead around them.
    ::madvise(mapping, size, MADV_RANDOM);
    auto bytes = std::make_shared<Bytes>();
    bytes->mapping = mapping;
    bytes->size = size;
    Result<Gazetteer> g = fromBytes(std::move(bytes));
    if (!g) {
        Error error = std::move(g).error();
        error.file = path;
        return numbers::Unexpected(std::move(error));
    }
    return g;
}

Result<Gazetteer> Gazetteer::fromBytes(std::shared_ptr<const Bytes> bytes) {
    auto fail = [](const std::string& why) { return places::fail(Error::Kind::bad_index, std::string(), 0, why); };
    const unsigned char* data = bytes->data();
    const std::size_t size = bytes->size;
    if (const std::string fault = headerFault(data, size); !fault.empty())
        return fail(fault);
    if (u32At(data + 16) != size)
        return fail("the index is cut short or too long");
    const std::uint32_t count = u32At(data + 20);
    if (u32At(data + 24) != kIndexSections || count == 0 || count >= kMaxIndexPlaces)
        return fail("the index's header is damaged");
    std::string_view sections[kIndexSections];
    for (std::size_t s = 0; s < kIndexSections; ++s) {
        const std::uint32_t offset = u32At(data + 32 + 8 * s);
        const std::uint32_t length = u32At(data + 36 + 8 * s);
        if (offset < kIndexHeader_bytes || offset % 4 != 0 || offset > size || length > size - offset)
            return fail("the index's section " + std::to_string(s) + " lies outside the file");
        sections[s] = std::string_view(reinterpret_cast<const char*>(data) + offset, length);
    }
    Gazetteer g;
    g.count_ = count;
    if (sections[kPlacesSection].size() != std::size_t{count} * kPlaceRecord_bytes)
        return fail("the index's places do not match their count");
    g.places_ = reinterpret_cast<const unsigned char*>(sections[kPlacesSection].data());
    for (std::size_t s : {kNamesSection, kAlternatesSection}) {
        if (!sections[s].empty() && sections[s].back() != '\n')
            return fail("the index's names are cut short");
    }
    if (sections[kNamesSection].empty())
        return fail("the index holds no names");
    g.names_ = sections[kNamesSection];
    g.alternates_ = sections[kAlternatesSection];
    const std::string_view blocks = sections[kBlocksSection];
    if (blocks.size() % 4 != 0 || (blocks.empty() != g.alternates_.empty()))
        return fail("the index's blocks of alternate names are damaged");
    g.blocks_ = reinterpret_cast<const unsigned char*>(blocks.data());
    g.blockCount_ = blocks.size() / 4;
    // What lies inside the sections is checked where it is read, not here: a search reads a few
    // dozen pages of the mapping, and checking every offset now would read them all.
    if (sections[kCellsSection].size() != (kIndexCells + 1 + count) * 4)
        return fail("the index's cells do not match the places");
    g.cellStarts_ = reinterpret_cast<const unsigned char*>(sections[kCellsSection].data());
    g.cellPlaces_ = g.cellStarts_ + (kIndexCells + 1) * 4;
    for (auto [s, table] : {std::pair{kRegionsSection, &g.regions_}, std::pair{kCountriesSection, &g.countries_}}) {
        const std::string_view raw = sections[s];
        if (raw.size() < 4)
            return fail("the index's string table is cut short");
        const auto* p = reinterpret_cast<const unsigned char*>(raw.data());
        const std::uint32_t n = u32At(p);
        if (n > std::numeric_limits<std::uint16_t>::max() || raw.size() < 4 + (2 * std::size_t{n} + 1) * 4)
            return fail("the index's string table is cut short");
        table->count = n;
        table->offsets = p + 4;
        table->text = raw.substr(4 + (2 * std::size_t{n} + 1) * 4);
    }
    g.bytes_ = std::move(bytes);
    return g;
}

std::string_view Gazetteer::StringTable::entry(std::size_t i) const {
    if (i >= 2 * std::size_t{count})
        return {};
    const std::uint32_t begin = u32At(offsets + 4 * i);
    const std::uint32_t end = u32At(offsets + 4 * (i + 1));
    if (begin > end || end > text.size())
        return {};
    return text.substr(begin, end - begin);
}

std::string_view Gazetteer::indexBytes() const {
    if (!bytes_)
        return {};
    return std::string_view(reinterpret_cast<const char*>(bytes_->data()), bytes_->size);
}

const unsigned char* Gazetteer::record(std::size_t index) const {
    if (index >= count_)
        return nullptr;
    return places_ + index * kPlaceRecord_bytes;
}

std::string Gazetteer::nameOfLine(std::uint32_t offset) const {
    if (offset >= names_.size())
        return {};
    const IndexLine line = lineAt(names_, offset);
    if (!line.valid)
        return {};
    if (line.rest.empty())
        return shown(line.text);
    if (line.rest.size() == 1 && line.rest[0] == kTitleCase)
        return titleCase(shown(line.text));
    return shown(line.rest);
}

Place Gazetteer::place(std::size_t index) const {
    Place p;
    const unsigned char* r = record(index);
    if (!r)
        return p;
    p.name = nameOfLine(u32At(r + 12));
    p.region = shown(regions_.entry(2 * std::size_t{u16At(r + 16)}));
    p.country = shown(countries_.entry(2 * std::size_t{u16At(r + 18)}));
    p.position = position(index);
    p.population = u32At(r + 8);
    return p;
}

std::string Gazetteer::name(std::size_t index) const {
    const unsigned char* r = record(index);
    return r ? nameOfLine(u32At(r + 12)) : std::string();
}

Position Gazetteer::position(std::size_t index) const {
    const unsigned char* r = record(index);
    if (!r)
        return {};
    // Clamped: a damaged record must not place anything off the Earth.
    const double latitude_deg = static_cast<std::int32_t>(u32At(r)) * kDegreesPerUnit;
    const double longitude_deg = static_cast<std::int32_t>(u32At(r + 4)) * kDegreesPerUnit;
    return {std::clamp(latitude_deg, -90.0, 90.0), std::clamp(longitude_deg, -180.0, 180.0)};
}

bool Gazetteer::qualifies(std::size_t place, const std::vector<std::string>& qualifiers) const {
    const unsigned char* r = record(place);
    if (!r)
        return false;
    const std::string_view region = regions_.entry(2 * std::size_t{u16At(r + 16)} + 1);
    const std::string_view country = countries_.entry(2 * std::size_t{u16At(r + 18)} + 1);
    for (const std::string& q : qualifiers) {
        if (region.substr(0, q.size()) != q && country.substr(0, q.size()) != q)
            return false;
    }
    return true;
}

// A place matched, with how and by which alternate name.
struct Gazetteer::Hit {
    std::uint64_t rank = 0;  // kind, then far or near, then the place: lower is better
    std::string alternate;
};

// The best places found so far, limit of them at most: each place once, with its best match.
class Gazetteer::Ranking {
public:
    Ranking(const Gazetteer& g, std::size_t limit, const std::optional<Position>& from,
            std::vector<std::string> qualifiers)
        : g_(g), limit_(limit), from_(from), qualifiers_(std::move(qualifiers)) {
        fromCosine_ = from ? std::cos(from->latitude_deg * kDegreesToRadians) : 0.0;
    }

    void add(std::uint32_t place, MatchKind kind, std::string_view alternate) {
        if (place >= g_.count_)
            return;
        const std::uint64_t far = from_ && isFar(place) ? 1 : 0;
        const std::uint64_t rank = (static_cast<std::uint64_t>(kind) << 40) | (far << 39) | place;
        for (Hit& hit : hits_) {
            if ((hit.rank & kPlaceMask) != place)
                continue;
            // The same place again: its best kind, and its own name before an alternate.
            if (rank < hit.rank || (rank == hit.rank && alternate.empty()))
                hit = {rank, std::string(alternate)};
            return;
        }
        if (hits_.size() == limit_ && rank >= worst())
            return;
        if (!qualifiers_.empty() && !g_.qualifies(place, qualifiers_))
            return;
        if (hits_.size() == limit_)
            hits_.erase(std::max_element(hits_.begin(), hits_.end(), byRank));
        hits_.push_back({rank, std::string(alternate)});
    }

    bool full() const { return hits_.size() >= limit_; }

    std::vector<Match> matches() {
        std::sort(hits_.begin(), hits_.end(), byRank);
        std::vector<Match> out;
        for (const Hit& hit : hits_) {
            Match m;
            m.index = static_cast<std::size_t>(hit.rank & kPlaceMask);
            m.kind = static_cast<MatchKind>(hit.rank >> 40);
            // An alternate that is the place's name as written (its umlauts spelled out) is none.
            if (!hit.alternate.empty() && hit.alternate != g_.name(m.index))
                m.alternate = shown(hit.alternate);
            out.push_back(std::move(m));
        }
        return out;
    }

private:
    static constexpr std::uint64_t kPlaceMask = (std::uint64_t{1} << 39) - 1;
    static bool byRank(const Hit& a, const Hit& b) { return a.rank < b.rank; }
    std::uint64_t worst() const { return std::max_element(hits_.begin(), hits_.end(), byRank)->rank; }

    // Nearness is tested on the equirectangular approximation, plenty for a limit of some
    // hundred kilometres and no trigonometry per place: one letter typed matches thousands.
    bool isFar(std::uint32_t place) const {
        const Position p = g_.position(place);
        const double nearby_deg = kNearbyForSearch_km / kKmPerDegree;
        const double dLat = p.latitude_deg - from_->latitude_deg;
        const double dLon = std::remainder(p.longitude_deg - from_->longitude_deg, 360.0) * fromCosine_;
        return dLat * dLat + dLon * dLon > nearby_deg * nearby_deg;
    }

    const Gazetteer& g_;
    std::size_t limit_;
    std::optional<Position> from_;
    std::vector<std::string> qualifiers_;
    double fromCosine_ = 0.0;
    std::vector<Hit> hits_;
};

// The names and ASCII forms that are folded (exact) or start with it (prefix), each added to the
// ranking: a binary search for the first, then the lines in turn.
void Gazetteer::collectNames(std::string_view folded, bool prefix, Ranking* ranking) const {
    const std::size_t first = partitionPoint(names_, [&](std::string_view key) { return key < folded; });
    for (std::size_t pos = first; pos < names_.size();) {
        const IndexLine line = lineAt(names_, pos);
        pos = line.end;
        if (!line.valid)
            continue;
        if (prefix ? !startsWith(line.text, folded) : line.text != folded)
            break;
        ranking->add(line.ref & (kMaxIndexPlaces - 1), line.text == folded ? MatchKind::Exact : MatchKind::Prefix, {});
    }
}

std::string_view Gazetteer::alternatesBlock(std::size_t block) const {
    if (block >= blockCount_)
        return {};
    const std::uint32_t begin = u32At(blocks_ + 4 * block);
    const std::uint32_t end = block + 1 < blockCount_ ? u32At(blocks_ + 4 * (block + 1)) : alternates_.size();
    if (begin > end || end > alternates_.size())
        return {};
    return alternates_.substr(begin, end - begin);
}

// The same for the alternate names: a binary search over the first names of the blocks, then
// the blocks in turn. A block whose first name and the next block's both start with folded
// holds nothing else, so a long run of prefixes is taken without folding each name.
void Gazetteer::collectAlternates(std::string_view folded, bool prefix, Ranking* ranking) const {
    auto firstKey = [&](std::size_t block) {
        BlockReader reader(alternatesBlock(block));
        return reader.next() ? reader.key() : std::string();
    };
    // Blocks before `begin` start below folded; blocks before `end` start below it or with it.
    std::size_t lo = 0, hi = blockCount_;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (firstKey(mid) < folded)
            lo = mid + 1;
        else
            hi = mid;
    }
    const std::size_t begin = lo;
    hi = blockCount_;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (startsWith(firstKey(mid), folded))
            lo = mid + 1;
        else
            hi = mid;
    }
    const std::size_t end = lo;
    for (std::size_t block = begin > 0 ? begin - 1 : 0; block < std::max(end, begin); ++block) {
        BlockReader reader(alternatesBlock(block));
        const bool wholeBlock = prefix && block >= begin && block + 1 < end;
        while (reader.next()) {
            const std::uint32_t place = reader.ref() & (kMaxIndexPlaces - 1);
            if (wholeBlock) {
                ranking->add(place, MatchKind::Prefix, reader.text());
                continue;
            }
            const std::string key = reader.key();
            if (key < folded)
                continue;
            if (key == folded)
                ranking->add(place, MatchKind::Exact, reader.text());
            else if (prefix && startsWith(key, folded))
                ranking->add(place, MatchKind::Prefix, reader.text());
            else
                return;
        }
    }
}

// The names and ASCII forms that hold folded after their start: one pass of memmem over them.
void Gazetteer::collectContained(std::string_view folded, Ranking* ranking) const {
    std::size_t pos = 0;
    while (pos < names_.size()) {
        const void* hit = memmem(names_.data() + pos, names_.size() - pos, folded.data(), folded.size());
        if (!hit)
            break;
        const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - names_.data());
        const std::size_t start = lineStart(names_, at, 0);
        const IndexLine line = lineAt(names_, start);
        // Only inside the key, after its start (a match at the start is exact or prefix).
        if (line.valid && at > start && at + folded.size() <= start + line.text.size()) {
            ranking->add(line.ref & (kMaxIndexPlaces - 1), MatchKind::Contains, {});
            pos = line.end;  // a later occurrence in the same key is never a better match
        } else {
            pos = at + 1;
        }
    }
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
        if (!part.empty())
            qualifiers.push_back(std::move(part));
        start = next;
    }
    if (folded.empty() || limit == 0 || count_ == 0)
        return {};

    // Exact names first, then names that start with the text, then names that contain it: a
    // worse kind is looked for only while the list is not full.
    Ranking ranking(*this, limit, from, std::move(qualifiers));
    collectNames(folded, false, &ranking);
    collectAlternates(folded, false, &ranking);
    if (!ranking.full()) {
        collectNames(folded, true, &ranking);
        collectAlternates(folded, true, &ranking);
    }
    if (!ranking.full())
        collectContained(folded, &ranking);
    return ranking.matches();
}

std::optional<NearestPlace> Gazetteer::nearest(const Position& position, double within_km) const {
    if (count_ == 0 || !(within_km >= 0.0) || !std::isfinite(within_km) || !std::isfinite(position.latitude_deg) ||
        !std::isfinite(position.longitude_deg))
        return std::nullopt;
    const double reach_deg = within_km / kKmPerDegree;
    const int firstRow = indexCellRow(position.latitude_deg - reach_deg);
    const int lastRow = indexCellRow(position.latitude_deg + reach_deg);
    // The columns to look at: a degree of longitude is shorter by the cosine of the latitude;
    // the band's latitude farthest from the equator is the narrowest.
    const double widestLatitude = std::min(90.0, std::abs(position.latitude_deg) + reach_deg + kIndexCell_deg);
    const double cosine = std::cos(widestLatitude * kDegreesToRadians);
    int firstColumn = 0;
    int columns = kIndexCellColumns;
    if (cosine > 1e-9 && reach_deg / cosine < 180.0) {
        const double reachLongitude_deg = reach_deg / cosine;
        firstColumn = indexCellColumn(position.longitude_deg - reachLongitude_deg);
        columns =
            std::min(kIndexCellColumns, static_cast<int>(std::ceil(2.0 * reachLongitude_deg / kIndexCell_deg)) + 2);
    }
    std::optional<NearestPlace> best;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int k = 0; k < columns; ++k) {
            const int column = (firstColumn + k) % kIndexCellColumns;
            const std::size_t cell =
                static_cast<std::size_t>(row) * kIndexCellColumns + static_cast<std::size_t>(column);
            const std::uint32_t end = std::min<std::uint32_t>(u32At(cellStarts_ + 4 * (cell + 1)), count_);
            for (std::uint32_t i = u32At(cellStarts_ + 4 * cell); i < end; ++i) {
                const std::uint32_t index = u32At(cellPlaces_ + 4 * std::size_t{i});
                if (index >= count_)
                    continue;
                const double d = distance_km(position, this->position(index));
                if (d <= within_km &&
                    (!best || d < best->distance_km || (d == best->distance_km && index < best->index)))
                    best = NearestPlace{index, d};
            }
        }
    }
    return best;
}

std::string gazetteerFolder(const std::string& program_dir) {
    return (std::filesystem::path(program_dir) / ".." / "share" / "declimap" / "places").lexically_normal().string();
}

OpenedGazetteer openGazetteer(const std::string& folder) {
    OpenedGazetteer opened;
    const std::string indexPath = folder + "/" + kGazetteerIndexFileName;
    const std::string tablePath = folder + "/" + kGazetteerFileName;
    const Result<Gazetteer> index = Gazetteer::openIndex(indexPath);
    if (index) {
        opened.gazetteer = index;
        return opened;
    }
    const auto missing = [](const Error& error) {
        return error.kind == Error::Kind::cannot_open && error.reason == std::strerror(ENOENT);
    };
    const bool indexMissing = missing(index.error());
    opened.gazetteer = Gazetteer::load(tablePath);
    if (!opened.gazetteer && indexMissing && missing(opened.gazetteer.error())) {
        opened.gazetteer = places::fail(Error::Kind::not_found, std::string(), 0,
                                        "not found: looked for " + indexPath + " and " + tablePath);
        return opened;
    }
    if (opened.gazetteer && !indexMissing)
        opened.notice = index.error().message() + "; the table is read instead";
    if (opened.gazetteer && indexMissing)
        opened.notice = indexPath + ": missing; the table is read instead";
    return opened;
}

}  // namespace places
