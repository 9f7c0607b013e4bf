// Tables for scripts and spreadsheets: rows of named columns written as plain columns, TSV,
// CSV, a GeoJSON FeatureCollection of points or JSON Lines, with a header line naming each column. Every
// row has every column; a value a row does not have is empty (null in GeoJSON). Numbers are
// written in the C locale. Standard C++ only.
#ifndef DECLIMAP_CLI_BATCHFORMAT_H
#define DECLIMAP_CLI_BATCHFORMAT_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

enum class TableFormat {
    plain,    // columns separated by one space, as the command line's other results; "-" where
              // a value is missing
    tsv,      // tab-separated
    csv,      // comma-separated, RFC 4180 quoting
    geojson,  // a FeatureCollection: one Point feature a row, the columns as its properties
    json      // JSON Lines: one object a row, the columns as its members, no header
};

// Reads "tsv", "csv", "geojson" or "json" (and "plain"). False for anything else.
bool parse_table_format(std::string_view text, TableFormat* format);

// One value of a row.
struct Cell {
    enum class Kind { number, text, empty };
    Kind kind = Kind::empty;
    std::string value;  // a number already written in the C locale, or a text

    // value with precision decimals (0 to kMaxPrecision), as every result of the command
    // line; empty where it is not finite.
    static Cell number(double value, int precision);
    // The shortest text that reads back as value (an input echoed as it was read), written by
    // the program, never the input's own text ("2026." or "+2026.5" are no JSON numbers).
    static Cell exact(float value);
    static Cell exact(double value);
    // A whole number, every digit (a line number past 2^24 or 2^53).
    static Cell whole(std::uint64_t value);
    static Cell text(std::string value);
    static Cell none() { return {}; }
};

class TableWriter {
public:
    // columns: the names of the header line, in order. latitude_column and
    // longitude_column index the columns a GeoJSON feature takes its point from (a row without
    // both has a null geometry). header: whether begin() writes the header line (GeoJSON has
    // no header line; its properties are named anyway).
    TableWriter(TableFormat format, std::vector<std::string> columns, bool header, int latitude_column = -1,
                int longitude_column = -1);

    // A table of one place (a series): every GeoJSON feature takes this point, degrees.
    void setPlace(double latitude_deg, double longitude_deg);

    // What goes before the first row: the header line, or the FeatureCollection's opening.
    std::string begin() const;
    // One row, cells in the order of the columns (as many); appended to out with its line end.
    void row(const std::vector<Cell>& cells, std::string* out);
    // What goes after the last row: the FeatureCollection's closing.
    std::string end() const;

    std::size_t column_count() const { return columns_.size(); }
    TableFormat format() const { return format_; }

private:
    void separated(const std::vector<std::string_view>& values, std::string* out) const;
    // The cells as one JSON object, named by the columns.
    void properties(const std::vector<Cell>& cells, std::string* out) const;

    TableFormat format_;
    std::vector<std::string> columns_;
    bool header_;
    int latitude_column_, longitude_column_;
    bool first_feature_ = true;
    std::string place_coordinates_;  // "lon,lat" of setPlace, or empty
};

}  // namespace cli

#endif
