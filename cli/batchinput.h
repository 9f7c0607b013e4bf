// The places of a batch as surveyors have them: a line of coordinates in any form --place
// takes (48.39 -4.49, 48.39,-4.49, 48°23'24"N 4°29'24"W, an MGRS reference, a map's grid
// reference such as TQ 30073 80353 or EPSG:2056 2600000 1200000) followed by an
// optional altitude in metres and an optional year or date; or a CSV (or TSV) file whose
// first line names its columns (latitude/lat, longitude/lon/lng, altitude, date/year, in any
// order, other columns ignored). Standard C++ only.
#ifndef DECLIMAP_CLI_BATCHINPUT_H
#define DECLIMAP_CLI_BATCHINPUT_H

#include <memory>
#include <string>
#include <string_view>

namespace grid {
class ReferencePlaces;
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
    float latitude_deg = 0, longitude_deg = 0;
    bool has_altitude = false, has_year = false;
    float altitude_m = 0;  // when has_altitude
    float year = 0;        // decimal year, when has_year
    std::string year_text;  // the year or date as written
    std::string status;     // for bad: "not-a-place", "bad-altitude", "bad-date", "out-of-range"
    std::string reason;     // for bad: a sentence for the message
};

// Column names a header may use, in lower case.
bool is_latitude_column(std::string_view name);
bool is_longitude_column(std::string_view name);
bool is_altitude_column(std::string_view name);
bool is_date_column(std::string_view name);

class BatchInput {
public:
    // Reads the next line (its line end removed). The first line that is not blank or a
    // comment decides whether the input has a header: one that names a latitude and a
    // longitude column is the header, and every later line is read by its columns.
    BatchRecord read(std::string_view line);

    bool has_header() const { return header_; }

private:
    BatchRecord readColumns(std::string_view line) const;

    // The grids of the grid references read so far, each opened once.
    std::shared_ptr<grid::ReferencePlaces> references_;

    bool decided_ = false;
    bool header_ = false;
    char separator_ = ',';
    int latitude_ = -1, longitude_ = -1, altitude_ = -1, date_ = -1;
};

// Reads a line of free-form coordinates, then an optional altitude and year: what a batch
// line without a header holds. references: where a map's grid reference is looked up (its
// grids kept open for the next lines); null reads none. Exposed for the tests.
BatchRecord readPlaceLine(std::string_view line, grid::ReferencePlaces* references = nullptr);

// The same line as the plain batch reads it, "latitude longitude [altitude_m [year]]", for
// BatchEngine::set_place_line_reader: the number of fields written, 0 for a line that is no
// place (the plain batch then reports it as it always did).
int plainPlaceFields(std::string_view line, std::string fields[4]);

}  // namespace cli

#endif
