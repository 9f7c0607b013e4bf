// The gazetteer's table, the file declimap ships (data/places/gazetteer.tsv.gz): read and
// checked line by line, as the coefficient file is. Standard C++, POSIX and zlib.
#ifndef DECLIMAP_PLACES_GAZETTEERTABLE_H
#define DECLIMAP_PLACES_GAZETTEERTABLE_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "places/error.h"

namespace places {

// The file is refused beyond these sizes, before and after decompression: the shipped table is
// about 6 MB compressed and 16 MB as text, so a few times that is room to grow, and a file that
// claims more (a gzip bomb) is refused after reading this much, never held whole.
inline constexpr std::size_t kMaxTableFile_bytes = std::size_t{64} << 20;
inline constexpr std::size_t kMaxTableText_bytes = std::size_t{256} << 20;

// One place as the table gives it. Texts are UTF-8 without control characters.
struct TablePlace {
    std::string name;
    std::string ascii;  // empty: the same as the name
    std::string region;
    std::string country;
    std::int32_t latitude_e5 = 0;   // 1e-5 degree, north positive, |value| <= 90e5
    std::int32_t longitude_e5 = 0;  // 1e-5 degree, east positive, |value| <= 180e5
    std::uint32_t population = 0;
    std::vector<std::string> alternates;  // other names of the place
};

// Reads the text of a table: lines of seven or eight tab-separated columns (name, ASCII form
// or empty when the same as the name, first-level region, country, latitude, longitude,
// population, and alternate names separated by commas); lines starting with '#' are comments.
// Every line is checked: its columns, its numbers in range, UTF-8 without control characters;
// the text must end with a line end (a file cut short does not) and hold one place at least.
// Returns the places in the order of the lines, or the Error (bad_table, its line, no file).
Result<std::vector<TablePlace>> parseTable(std::string_view text);

// Reads the file at path: gzip-compressed or plain text. Only a regular file is read (a FIFO
// or a device is refused before anything waits on it), of kMaxTableFile_bytes at most, and
// decompressing to kMaxTableText_bytes at most; a compressed stream cut short or followed by
// anything is refused. Returns the text, or the Error (its file path): cannot_open with the
// system's reason, or bad_table.
Result<std::string> readTableFile(const std::string& path);

}  // namespace places

#endif
