// The gazetteer's index: the table made ready to search, one file read with mmap as it lies
// (no decompression, no sorting at start). Made at build time from the shipped table and
// installed beside it. Standard C++ and zlib (for the checksum).
//
// Layout, integers little-endian:
//   header, kIndexHeader_bytes:
//     0  magic "DCMGAZX\n"      8  u32 version (kIndexVersion)   12 u32 CRC-32 of bytes 16..end
//     16 u32 file size          20 u32 places                    24 u32 sections (kIndexSections)
//     28 u32 zero               32 sections: u32 offset, u32 size each, offsets 4-aligned
//   section places:     a record of kPlaceRecord_bytes a place, largest population first:
//                       i32 latitude, i32 longitude (1e-5 degree), u32 population,
//                       u32 offset of the line of its name in section names,
//                       u16 region, u16 country (entries of the two string tables)
//   section names:      lines "KEY\tREF[ORIGINAL]\n" sorted by KEY (bytes, then place): KEY is
//                       a place's name or ASCII form folded (see fold); REF three bytes
//                       0x80 | 7 bits, low bits first, the place; ORIGINAL the text as written,
//                       empty when it is KEY itself, "\x01" when it is KEY with the first
//                       letter of each word in capitals
//   section alternates: lines "SNAME\tREF\n", the alternate names as written, sorted by their
//                       fold (bit 20 of REF set: by foldSpelledOut), then place; in blocks of
//                       kAlternatesBlock lines, each line but a block's first holding only what
//                       follows the bytes it shares with the line before: S is 0x80 | that
//                       count (127 at most), NAME the rest
//   section blocks:     u32 offset in section alternates of each block's first line
//   section cells:      u32 start[kIndexCells + 1], u32 place[places]: the places of each cell of
//                       kIndexCell_deg (row by latitude from the south, column by longitude
//                       from -180)
//   sections regions and countries: string tables: u32 n, u32 offset[2n + 1], text; entry i
//                       is the name (2i) and its fold (2i + 1)
#ifndef DECLIMAP_PLACES_GAZETTEERINDEX_H
#define DECLIMAP_PLACES_GAZETTEERINDEX_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "places/gazetteertable.h"

namespace places {

inline constexpr char kIndexMagic[8] = {'D', 'C', 'M', 'G', 'A', 'Z', 'X', '\n'};
inline constexpr std::uint32_t kIndexVersion = 1;
inline constexpr std::size_t kIndexSections = 7;
inline constexpr std::size_t kIndexHeader_bytes = 32 + 8 * kIndexSections;
inline constexpr std::size_t kPlaceRecord_bytes = 20;
// REF holds the place in its low 20 bits: a million places at most.
inline constexpr std::uint32_t kMaxIndexPlaces = 1u << 20;
inline constexpr std::uint32_t kSpelledOutFlag = 1u << 20;
inline constexpr std::size_t kRef_bytes = 3;
// ORIGINAL of a name line: the key with capitals.
inline constexpr char kTitleCase = '\x01';
// Lines of section alternates a block; the bytes a line shares with the one before, at most.
inline constexpr std::size_t kAlternatesBlock = 16;
inline constexpr std::size_t kMaxShared = 127;

inline constexpr double kIndexCell_deg = 1.0;
inline constexpr int kIndexCellRows = 180;
inline constexpr int kIndexCellColumns = 360;
inline constexpr std::size_t kIndexCells = static_cast<std::size_t>(kIndexCellRows) * kIndexCellColumns;

// The index file is refused beyond this size (the shipped one is about 14 MB).
inline constexpr std::size_t kMaxIndexFile_bytes = std::size_t{256} << 20;

enum IndexSection : std::size_t {
    kPlacesSection,
    kNamesSection,
    kAlternatesSection,
    kCellsSection,
    kRegionsSection,
    kCountriesSection,
    kBlocksSection
};

// The index of the places, in the layout above. Returns the Error (bad_table, no file) for a
// table the format cannot hold (more than kMaxIndexPlaces places, 65535 regions or countries,
// more than 4 GB).
Result<std::string> buildIndex(const std::vector<TablePlace>& places);

// "Title Case": the first letter of text and of each word after a blank in capitals (ASCII).
std::string titleCase(std::string text);

// The checksum the header holds, of the bytes after it: CRC-32 (zlib's), chained over chunks.
std::uint32_t indexChecksum(std::uint32_t running, const unsigned char* bytes, std::size_t size);

// Cell of a position (1e-5 degree), longitude wrapped.
std::size_t indexCell(double latitude_deg, double longitude_deg);
int indexCellRow(double latitude_deg);
int indexCellColumn(double longitude_deg);

}  // namespace places

#endif
