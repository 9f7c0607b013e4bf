/*
 * Turns the parsed table into the binary index that Gazetteer maps or builds in memory. buildIndex
 * puts the places in order of population and gives each region and country a number. It gathers
 * every place's distinct folded keys as name lines and alternate lines, and sorts both kinds. It
 * then writes the sections: place records, the names, the alternates front-coded in blocks, the
 * places sorted into grid cells by counting, and the region and country string tables. The header
 * records each section's offset and size, the total size, and a CRC-32 over everything after the
 * checksum field. All integers are little-endian.
 */
#include "places/gazetteerindex.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <string_view>
#include <unordered_map>

#include "places/fold.h"

namespace places {
namespace {

void putU32(std::string* out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out->push_back(static_cast<char>((value >> shift) & 0xFF));
}

void putU16(std::string* out, std::uint16_t value) {
    out->push_back(static_cast<char>(value & 0xFF));
    out->push_back(static_cast<char>(value >> 8));
}

void setU32(std::string* out, std::size_t at, std::uint32_t value) {
    for (int k = 0; k < 4; ++k)
        (*out)[at + static_cast<std::size_t>(k)] = static_cast<char>((value >> (8 * k)) & 0xFF);
}

// Writes kRef_bytes bytes of 7 bits each, low bits first, each with its high bit set. A ref
// therefore never contains a tab or newline byte, so the lines stay splittable. Bits above 7 ×
// kRef_bytes are dropped.
void putRef(std::string* out, std::uint32_t ref) {
    for (std::size_t k = 0; k < kRef_bytes; ++k)
        out->push_back(static_cast<char>(0x80 | ((ref >> (7 * k)) & 0x7F)));
}

// A string table of entries, each as itself and folded.
std::string stringTable(const std::vector<std::string>& entries) {
    // Layout: the count, then 2n + 1 offsets from 0, then the text. Entry i as written spans
    // offsets 2i to 2i + 1, and its folded form spans 2i + 1 to 2i + 2. For "Bayern" folding to
    // "bayern", the offsets are 0, 6, 12.
    std::string text;
    std::vector<std::uint32_t> offsets{0};
    for (const std::string& entry : entries) {
        text += entry;
        offsets.push_back(static_cast<std::uint32_t>(text.size()));
        text += fold(entry);
        offsets.push_back(static_cast<std::uint32_t>(text.size()));
    }
    std::string out;
    putU32(&out, static_cast<std::uint32_t>(entries.size()));
    for (std::uint32_t offset : offsets)
        putU32(&out, offset);
    return out + text;
}

// Each text once, in order of first use; the number of each.
class Numbering {
public:
    std::uint32_t number(const std::string& text) {
        // A text already numbered keeps its first number. The second pass in buildIndex therefore
        // adds nothing, and texts() is final before its string table is written.
        const auto [it, added] = numbers_.try_emplace(text, static_cast<std::uint32_t>(texts_.size()));
        if (added)
            texts_.push_back(text);
        return it->second;
    }
    const std::vector<std::string>& texts() const { return texts_; }

private:
    std::unordered_map<std::string, std::uint32_t> numbers_;
    std::vector<std::string> texts_;
};

struct Line {
    std::string key;       // what the search compares
    std::string text;      // what the line holds before the tab
    std::uint32_t ref;     // the place, and the spelled-out flag
    std::string original;  // names only: the text as written, coded
};

void sortLines(std::vector<Line>* lines) {
    // The ties on ref and then text make the order fully determined for equal keys, so the same
    // table always yields the same bytes.
    std::sort(lines->begin(), lines->end(), [](const Line& a, const Line& b) {
        if (a.key != b.key)
            return a.key < b.key;
        if (a.ref != b.ref)
            return a.ref < b.ref;
        return a.text < b.text;
    });
}

void align4(std::string* out) {
    // Pads with zero bytes so that each section starts at an offset divisible by 4.
    while (out->size() % 4 != 0)
        out->push_back('\0');
}

}  // namespace

std::string titleCase(std::string text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only ASCII a to z at the start or after a space are raised. "new york" gives "New York",
        // but "saint-denis" gives "Saint-denis".
        if ((i == 0 || text[i - 1] == ' ') && text[i] >= 'a' && text[i] <= 'z')
            text[i] = static_cast<char>(text[i] - 'a' + 'A');
    }
    return text;
}

std::uint32_t indexChecksum(std::uint32_t running, const unsigned char* bytes, std::size_t size) {
    uLong crc = running;
    // zlib's crc32 takes a uInt length, so larger buffers are fed in pieces. Passing the previous
    // result as running continues one checksum over several buffers.
    while (size > 0) {
        const auto chunk = static_cast<uInt>(std::min<std::size_t>(size, std::numeric_limits<uInt>::max()));
        crc = crc32(crc, bytes, chunk);
        bytes += chunk;
        size -= chunk;
    }
    return static_cast<std::uint32_t>(crc);
}

int indexCellRow(double latitude_deg) {
    // The clamp puts latitude 90, and anything beyond the range, into the first or last row.
    return std::clamp(static_cast<int>(std::floor((latitude_deg + 90.0) / kIndexCell_deg)), 0, kIndexCellRows - 1);
}

int indexCellColumn(double longitude_deg) {
    // fmod keeps the sign, so negatives are shifted by 360. Longitude −190 gives −10, then 350,
    // which is the column of 170°E. A non-finite longitude lands in column 0.
    const double wrapped = std::isfinite(longitude_deg) ? std::fmod(longitude_deg + 180.0, 360.0) : 0.0;
    const int column = static_cast<int>(std::floor((wrapped < 0 ? wrapped + 360.0 : wrapped) / kIndexCell_deg));
    return std::clamp(column, 0, kIndexCellColumns - 1);
}

std::size_t indexCell(double latitude_deg, double longitude_deg) {
    return static_cast<std::size_t>(indexCellRow(latitude_deg)) * kIndexCellColumns +
           static_cast<std::size_t>(indexCellColumn(longitude_deg));
}

Result<std::string> buildIndex(const std::vector<TablePlace>& table) {
    const auto refuse = [](const std::string& why) { return fail(Error::Kind::bad_table, std::string(), 0, why); };
    // Place numbers are recovered from refs by masking with kMaxIndexPlaces − 1, so every number
    // must stay below kMaxIndexPlaces.
    if (table.size() >= kMaxIndexPlaces)
        return refuse("more than " + std::to_string(kMaxIndexPlaces - 1) + " places");
    // Larger places first; the search ranks by this order within a kind of match.
    std::vector<std::uint32_t> order(table.size());
    std::iota(order.begin(), order.end(), 0u);
    // The sort is stable, so places of equal population keep their table order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return table[a].population > table[b].population; });

    Numbering regions, countries;
    std::vector<Line> names, alternates;
    for (std::uint32_t place = 0; place < order.size(); ++place) {
        const TablePlace& p = table[order[place]];
        regions.number(p.region);
        countries.number(p.country);
        // Each key of a place once: its name, its ASCII form, its alternate names, and each of
        // them with umlauts spelled out.
        std::vector<std::string> keys;
        auto isNew = [&](const std::string& key) {
            // Keys are deduplicated per place across every kind, and the name is added first. A
            // key shared by the name and an alternate is therefore kept only as a name line. Empty
            // keys are dropped.
            if (key.empty() || std::find(keys.begin(), keys.end(), key) != keys.end())
                return false;
            keys.push_back(key);
            return true;
        };
        auto addName = [&](const std::string& text) {
            std::string key = fold(text);
            if (!isNew(key))
                return;
            // The written text is coded compactly: empty when it equals its key, and the
            // kTitleCase marker when title-casing the key reproduces it. Otherwise the whole text
            // is stored. For "Paris" with key "paris", only the marker is stored.
            const std::string original = text == key              ? std::string()
                                         : titleCase(key) == text ? std::string(1, kTitleCase)
                                                                  : text;
            names.push_back({key, key, place, original});
        };
        addName(p.name);
        if (!p.ascii.empty())
            addName(p.ascii);
        for (const std::string& alternate : p.alternates) {
            std::string key = fold(alternate);
            if (isNew(key))
                alternates.push_back({std::move(key), alternate, place, {}});
        }
        for (const std::string* text : {&p.name, &p.ascii}) {
            // A name or ASCII form with umlauts gets its spelled-out key as an alternate line
            // flagged with kSpelledOutFlag. The line keeps the text as written.
            if (hasUmlaut(*text)) {
                std::string key = foldSpelledOut(*text);
                if (isNew(key))
                    alternates.push_back({std::move(key), *text, place | kSpelledOutFlag, {}});
            }
        }
        for (const std::string& alternate : p.alternates) {
            if (!hasUmlaut(alternate))
                continue;
            std::string key = foldSpelledOut(alternate);
            if (isNew(key))
                alternates.push_back({std::move(key), alternate, place | kSpelledOutFlag, {}});
        }
    }
    // Region and country numbers are stored in 16 bits in each place record.
    if (regions.texts().size() > std::numeric_limits<std::uint16_t>::max() ||
        countries.texts().size() > std::numeric_limits<std::uint16_t>::max()) {
        return refuse("more than 65535 regions or countries");
    }
    sortLines(&names);
    sortLines(&alternates);

    std::string namesSection;
    // The maximum value marks a place that has no name line, which happens when its name folds to
    // an empty key.
    std::vector<std::uint32_t> nameLine(order.size(), std::numeric_limits<std::uint32_t>::max());
    for (const Line& line : names) {
        const std::uint32_t place = line.ref & (kMaxIndexPlaces - 1);
        // The place's own name is its first key (addName above), which no other key of the
        // place precedes in the order of keys added; its line is the one whose text
        // matches the name.
        const TablePlace& p = table[order[place]];
        // Decodes the stored original back to the text the user sees, the inverse of addName's
        // coding.
        const std::string shown = line.original.empty()                         ? line.key
                                  : line.original == std::string(1, kTitleCase) ? titleCase(line.key)
                                                                                : line.original;
        if (nameLine[place] == std::numeric_limits<std::uint32_t>::max() && shown == p.name)
            nameLine[place] = static_cast<std::uint32_t>(namesSection.size());
        // Each line holds the key, a tab, the ref, the coded original and a newline. nameLine
        // holds the offset of the line's start.
        namesSection += line.text;
        namesSection.push_back('\t');
        putRef(&namesSection, line.ref);
        namesSection += line.original;
        namesSection.push_back('\n');
    }
    std::string alternatesSection, blocksSection;
    std::string_view previous;
    for (std::size_t i = 0; i < alternates.size(); ++i) {
        const std::string& text = alternates[i].text;
        std::size_t shared = 0;
        // Each block of kAlternatesBlock lines begins with shared = 0, and its offset goes into
        // blocksSection, so decoding can start at any block. Later lines share up to kMaxShared
        // leading bytes with the previous text.
        if (i % kAlternatesBlock == 0) {
            putU32(&blocksSection, static_cast<std::uint32_t>(alternatesSection.size()));
        } else {
            while (shared < kMaxShared && shared < text.size() && shared < previous.size() &&
                   text[shared] == previous[shared])
                ++shared;
        }
        // The prefix length is stored as 0x80 | shared, followed by the rest. After "Berlin", the
        // text "Berlingen" is stored as the byte 0x86 and "gen".
        alternatesSection.push_back(static_cast<char>(0x80 | shared));
        alternatesSection.append(text, shared, std::string::npos);
        alternatesSection.push_back('\t');
        putRef(&alternatesSection, alternates[i].ref);
        alternatesSection.push_back('\n');
        // The view stays valid because alternates is not modified inside this loop.
        previous = text;
    }

    std::string placesSection;
    std::vector<std::uint32_t> cellCounts(kIndexCells + 1, 0);
    std::vector<std::uint32_t> cellOf(order.size());
    for (std::uint32_t place = 0; place < order.size(); ++place) {
        const TablePlace& p = table[order[place]];
        // Each record is 20 bytes: latitude and longitude in 1e-5 degrees (signed values in two's
        // complement), population, name-line offset, region number, and country number. A place's
        // number is its record's position.
        putU32(&placesSection, static_cast<std::uint32_t>(p.latitude_e5));
        putU32(&placesSection, static_cast<std::uint32_t>(p.longitude_e5));
        putU32(&placesSection, p.population);
        putU32(&placesSection, nameLine[place]);
        putU16(&placesSection, static_cast<std::uint16_t>(regions.number(p.region)));
        putU16(&placesSection, static_cast<std::uint16_t>(countries.number(p.country)));
        cellOf[place] = static_cast<std::uint32_t>(indexCell(p.latitude_e5 / 1e5, p.longitude_e5 / 1e5));
        // Counts are kept one slot up, so that the prefix sums below turn cellCounts[c] into the
        // first slot of cell c. Counts of 2, 0, 1 become the starts 0, 2, 2, 3, and the last entry
        // is the total.
        ++cellCounts[cellOf[place] + 1];
    }
    // Counting sort of the places by cell.
    for (std::size_t c = 0; c < kIndexCells; ++c)
        cellCounts[c + 1] += cellCounts[c];
    std::vector<std::uint32_t> cellPlaces(order.size());
    std::vector<std::uint32_t> next(cellCounts.begin(), cellCounts.end() - 1);
    for (std::uint32_t place = 0; place < order.size(); ++place)
        cellPlaces[next[cellOf[place]]++] = place;
    std::string cellsSection;
    for (std::uint32_t start : cellCounts)
        putU32(&cellsSection, start);
    for (std::uint32_t place : cellPlaces)
        putU32(&cellsSection, place);

    // The header keeps offset and size for each of these, in this order.
    const std::string sections[kIndexSections] = {placesSection,
                                                  namesSection,
                                                  alternatesSection,
                                                  cellsSection,
                                                  stringTable(regions.texts()),
                                                  stringTable(countries.texts()),
                                                  blocksSection};
    std::string out(kIndexHeader_bytes, '\0');
    std::memcpy(out.data(), kIndexMagic, sizeof kIndexMagic);
    setU32(&out, 8, kIndexVersion);
    setU32(&out, 20, static_cast<std::uint32_t>(order.size()));
    setU32(&out, 24, static_cast<std::uint32_t>(kIndexSections));
    for (std::size_t s = 0; s < kIndexSections; ++s) {
        align4(&out);
        setU32(&out, 32 + 8 * s, static_cast<std::uint32_t>(out.size()));
        setU32(&out, 36 + 8 * s, static_cast<std::uint32_t>(sections[s].size()));
        out += sections[s];
        // Offsets and sizes are stored in 32 bits, so the file must stay below 4 GB.
        if (out.size() > std::numeric_limits<std::uint32_t>::max()) {
            return refuse("the index would be larger than 4 GB");
        }
    }
    // The size must be set before the checksum, which covers the bytes from offset 16 on. That
    // range includes this size field but not the magic, the version or the checksum itself.
    setU32(&out, 16, static_cast<std::uint32_t>(out.size()));
    setU32(&out, 12, indexChecksum(0, reinterpret_cast<const unsigned char*>(out.data()) + 16, out.size() - 16));
    return out;
}

}  // namespace places
