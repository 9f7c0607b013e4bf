// The places of a batch as surveyors have them: a line of coordinates in any form --place
// takes (48.39 -4.49, 48.39,-4.49, 48°23'24"N 4°29'24"W, an MGRS reference, a map's grid
// reference such as TQ 30073 80353 or EPSG:2056 2600000 1200000) followed by an
// optional altitude in metres and an optional year or date; or a CSV file as spreadsheets and
// GIS programs save it: a first line naming its columns (latitude/lat/y, longitude/lon/long/
// lng/x, altitude/alt/height, date/year, in any case and order; other columns carried through),
// a UTF-8 byte-order mark, separators ',', ';' (with decimal commas) or tabs, quoted fields. A
// first line of names without a latitude and a longitude is refused, never guessed. Standard
// C++ only.
#ifndef DECLIMAP_CLI_BATCHINPUT_H
#define DECLIMAP_CLI_BATCHINPUT_H

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace grid {
class ReferencePlaces;
}
namespace places {
class Gazetteer;
}

namespace cli {

// One line read.
struct BatchRecord {
    enum class Kind {
        place,    // latitude_deg, longitude_deg, and what the line gave of the rest
        skipped,  // blank, a comment (#...), or the header line: no row
        bad       // status and reason say why
    };
    Kind kind = Kind::skipped;
    double latitude_deg = 0, longitude_deg = 0;
    bool has_altitude = false, has_year = false;
    double altitude_m = 0;  // when has_altitude
    double year = 0;        // decimal year, when has_year
    std::string year_text;  // the year or date as written
    std::string status;     // for bad: "not-a-place", "bad-altitude", "bad-date", "out-of-range",
                            // "bad-header"
    std::string reason;     // for bad: a sentence for the message
    // The coordinates as the line wrote them, where it wrote them as two fields ("48,39",
    // "48°23'N"); empty otherwise.
    std::string latitude_text, longitude_text;
    // A file with a header: the values of its other columns (an id, a name), as written, one
    // for each of BatchInput::carried_columns().
    std::vector<std::string> carried;
};

// Column names a header may use, in lower case.
bool is_latitude_column(std::string_view name);
bool is_longitude_column(std::string_view name);
bool is_altitude_column(std::string_view name);
bool is_date_column(std::string_view name);
// A column of place names ("place"): a name, or anything else --place reads.
bool is_place_column(std::string_view name);

class BatchInput {
public:
    // gazetteer: where a place's name is looked up (places::takePlace), or null for none; it
    // must outlive the input.
    explicit BatchInput(const places::Gazetteer* gazetteer = nullptr) : gazetteer_(gazetteer) {}

    // Reads the next line (its line end removed). The first line that is not blank or a
    // comment decides whether the input has a header: one that names a latitude and a
    // longitude column is the header, and every later line is read by its columns.
    BatchRecord read(std::string_view line);

    bool has_header() const { return header_; }
    // Whether the first line that is not blank or a comment has been read (and with it
    // whether there is a header).
    bool decided() const { return decided_; }
    // The header's columns that are no latitude, longitude, altitude or date, as written: what
    // every row carries through.
    const std::vector<std::string>& carried_columns() const { return carried_names_; }

private:
    BatchRecord readColumns(std::string_view line) const;
    bool readHeader(std::string_view line);

    // The grids of the grid references read so far, each opened once.
    std::shared_ptr<grid::ReferencePlaces> references_;
    const places::Gazetteer* gazetteer_ = nullptr;

    bool decided_ = false;
    bool header_ = false;
    // A first line that names columns but no latitude and longitude: every line is refused
    // with refusal_ rather than read with columns guessed.
    std::string refusal_;
    char separator_ = ',';
    int latitude_ = -1, longitude_ = -1, altitude_ = -1, date_ = -1, place_ = -1;
    std::vector<int> carried_;  // the indexes of the carried columns
    std::vector<std::string> carried_names_;
};

// Reads a line of free-form coordinates, then an optional altitude and year: what a batch
// line without a header holds. references: where a map's grid reference is looked up (its
// grids kept open for the next lines); null reads none. gazetteer: where a place's name is
// looked up ("Paris 0 1910-06-01", "München": a whole name, case and accents aside, then an
// optional altitude and year; among namesakes the one places::takePlace takes); null reads
// none. Exposed for the tests.
BatchRecord readPlaceLine(std::string_view line, grid::ReferencePlaces* references = nullptr,
                          const places::Gazetteer* gazetteer = nullptr);

// The same line as the plain batch reads it, "latitude longitude [altitude_m [year]]", for
// BatchEngine::set_place_line_reader: the number of fields written, 0 for a line that is no
// place (the plain batch then reports it as it always did). gazetteer as for readPlaceLine.
int plainPlaceFields(std::string_view line, std::string fields[4], const places::Gazetteer* gazetteer = nullptr);

}  // namespace cli

#endif
