// The command line's engine: the result line of a place (the model that answers a year is
// model::ModelSource's), and the
// batch loop over lines of places. Standard C++ and POSIX only, no Qt, so that the
// benchmarks link it alone. Reading and writing numbers is cli/numbers.h's; the messages'
// escaping cli/messages.h's.
//
// Numbers are kept in double from the argument to the result, which is rounded once to the
// decimals written. A coefficient file's model is evaluated with the very single-precision
// code calcul_decliner runs (from the place rounded to float, as the dialog's fields are), so
// a line printed here carries the digits the dialog shows for the same place; a library's
// models are evaluated in double throughout.
#ifndef DECLIMAP_CLI_BATCH_H
#define DECLIMAP_CLI_BATCH_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/compasscaution.h"
#include "cli/exitstatus.h"
#include "cli/numbers.h"
#include "model/geomag.h"
#include "model/modellibrary.h"
#include "model/modelsource.h"

namespace grid {
class ReferencePlaces;
}

namespace cli {

// What a result line holds.
struct OutputFormat {
    int precision = kDefaultPrecision;  // decimals of every column, 0 to kMaxPrecision
    bool all = false;                   // also the yearly change, inclination, F, H and grid variation
};

// The messages of a year against a model's life span (model::LifeSpan, model/modelsource.h),
// with the year as it was written:
// "3000 is out of range (2020 to 2035 for WMM-2025, whose life span is 2025 to 2030)".
std::string outOfRangeReason(const model::LifeSpan& life_span, std::string_view year_text);
// "2031 is outside the life span of WMM-2025 (2025 to 2030): less accurate".
std::string outside_reason(const model::LifeSpan& life_span, std::string_view year_text);
using model::YearFit;

// The model column holds at most this many characters of the model's name.
constexpr std::size_t kMaxModelNameChars = 32;

// Longest line write_place and write_failure produce, newline excluded: seven columns of the
// widest float in fixed notation at the largest precision, the model's name, and their
// separators.
constexpr std::size_t kMaxResultChars = 7 * (1 + 39 + 1 + kMaxPrecision) + kMaxModelNameChars + 7;

// Which model answers a year is the model's rule (model/modelsource.h).
using model::ModelSource;

// Every value of a place that --all prints, as numbers.
struct PlaceValues {
    PreciseField field;            // with the grid variation (kNoGridVariation_deg where none)
    double uncertainty_deg = NAN;  // one standard deviation; NaN where the model publishes none
    std::string model_name;
};

// Evaluates places with a copy of a loaded model, or a library's, and writes their result lines.
class PlaceWriter {
public:
    PlaceWriter(MagneticModel model, OutputFormat format);
    PlaceWriter(ModelSource models, OutputFormat format);

    // False, with *reason, when no model answers the year (a library's date outside it);
    // write_place must then not be called for it.
    bool hasModelFor(double year, std::string* reason);

    // Writes the result line of a place at out (room for kMaxResultChars, no newline, no NUL)
    // and returns the end of what it wrote. The place must be in range:
    //   latitude_deg -90..90, longitude_deg -180..180, altitude_m above the ellipsoid,
    //   year decimal year.
    // Columns, separated by one space, each with the format's decimals: declination
    // (degrees, east positive); with --all then its yearly rate from the model's secular
    // variation (degrees a year), inclination (degrees, down positive), total intensity (nT),
    // horizontal intensity (nT), the published uncertainty of the declination (degrees, one
    // standard deviation; "-" for a model without one), the model's name ("WMM-2025",
    // "IGRF-14") and the grid variation (degrees), where the model defines it
    // (|latitude| >= 55), "-" elsewhere: the same eight columns at every place.
    // Returns nullptr, and what it wrote is no result, where any of these numbers is not
    // finite: a number the model cannot give is never printed as if it were one.
    char* write_place(char* out, double latitude_deg, double longitude_deg, double altitude_m, double year);

    // Every value of a place as numbers, whatever the format's all; none where the
    // declination, its change, I, F or H is not finite.
    std::optional<PlaceValues> values(double latitude_deg, double longitude_deg, double altitude_m, double year);

    // Writes the line of a place that could not be evaluated: "nan" in every column the
    // format has, grid variation included.
    char* write_failure(char* out) const;

    const OutputFormat& format() const { return format_; }
    // The horizontal intensity of the last place write_place wrote, nT.
    double last_horizontal_nT() const { return last_horizontal_nT_; }

private:
    // all: with the yearly rates, the inclination, the intensities and the grid variation.
    PreciseField evaluate(MagneticModel& model, double latitude_deg, double longitude_deg, double altitude_m,
                          double year, bool all) const;

    ModelSource models_;
    OutputFormat format_;
    double last_horizontal_nT_ = NAN;
};

// The longest line the batch reads, its line end excluded. A place takes a few dozen bytes; a
// longer line is a bad line, reported and skipped without being kept, so that an input that
// never ends a line (a device, a binary file) costs no memory.
constexpr std::size_t kMaxLineBytes = 4096;

// The batch: lines "latitude longitude [altitude_m [year]]", fields separated by blanks or
// tabs, in, one result line per line out. A map's grid reference may stand for latitude and
// longitude: an Ordnance Survey or Irish one ("TQ 30073 80353", "TQ3007380353", "O 15 34") or
// "EPSG:XXXX E N" (see grid::gridReferencePlace), each grid opened once for the batch. The year may be a date,
// YYYY-MM-DD. A line ends with a line feed, a carriage return, or both in that order (one line end). Blank lines and
// lines whose first non-blank is '#' are copied through; a bad line (not numbers, out of range, no finite result,
// longer than kMaxLineBytes) gets a line of "nan" values and a message with its number. The first line whose own year
// is outside the life span of a model that answers every year (a coefficient file's, a WMM named in a library), and the
// first whose own altitude is outside the model's stated range, get a warning; a year or an altitude too far out is a
// bad line.
class BatchEngine {
public:
    // default_altitude_m and default_year serve lines that leave them out. The altitude must
    // be one the caller has checked and warned about. So must the year, unless
    // unchecked_year_text is given: then the lines that take the default year have it
    // checked as their own, named by that text in messages ("2026.96 (today)"), so that a
    // default no line takes refuses nothing.
    BatchEngine(MagneticModel model, OutputFormat format, double default_altitude_m, double default_year,
                std::string unchecked_year_text = {});
    BatchEngine(ModelSource models, OutputFormat format, double default_altitude_m, double default_year,
                std::string unchecked_year_text = {});

    // Processes every line of [begin, end) that has its line end, and when at_end the last
    // one without it. Returns where the unprocessed rest (a line not yet complete, at most
    // kMaxLineBytes) starts; the next call must begin with that rest, followed by what came
    // after it. A line found longer than kMaxLineBytes is reported at once and the rest of it
    // consumed as it comes, never kept. Each byte is looked at a bounded number of times,
    // however the input is cut into calls.
    // Results go to output(), messages ("declimap: line 12: ...\n") to messages().
    const char* feed(const char* begin, const char* end, bool at_end);

    // What feed produced so far; the caller writes it out and clears it.
    std::string& output() { return output_; }
    std::string& messages() { return messages_; }

    // Reads a line in another form than plain numbers (the forms --place reads: 48.39,-4.49,
    // degrees-minutes-seconds with sides) into the fields "latitude longitude [altitude_m
    // [year]]" written plainly, and returns how many; 0 for a line that is no place. The
    // command line sets cli::plainPlaceFields (cli/batchinput.h), with its place names;
    // without one such a line is a bad line. Called from the thread that feeds the lines.
    using PlaceLineReader = std::function<int(std::string_view line, std::string fields[4])>;
    void set_place_line_reader(PlaceLineReader reader) { place_line_reader_ = reader; }

    std::uint64_t lines_read() const { return line_number_; }
    // The lines whose place a compass can hardly be trusted at, said once at the end of the
    // input (a "declimap: caution: ..." line in messages()).
    const CompassCautionCount& compass_cautions() const { return compass_cautions_; }
    std::uint64_t lines_failed() const { return lines_failed_; }

private:
    friend class ChunkedBatch;  // runs copies of the engine over chunks of the input (batch.cpp)

    // The warnings given for the first line only.
    enum class Once { no, year, altitude };
    // A message of a line numbered within its chunk, for the thread that writes the chunks in
    // order to number and, for a warning given once, to keep or drop.
    struct LineMessage {
        std::uint64_t line;
        Once once;
        std::string text;  // "<label><reason>"
    };
    // Where a chunk of the input starts: just after a carriage return, or inside a line
    // already reported as too long (the state feed keeps between calls).
    struct ChunkStart {
        bool after_carriage_return = false;
        bool inside_long_line = false;
    };

    void process_line(std::string_view line);
    // Writes the line of "nan" values for the current line and its message.
    void fail_line(std::string_view reason);
    // Adds "declimap: line N: warning: <reason>" to the messages.
    void warn_line(std::string_view reason, Once once = Once::no);
    // "declimap: line N: <label><reason>\n" to the messages, or to line_messages_ for a chunk.
    void add_message(std::string_view label, std::string_view reason, Once once = Once::no);

    // A copy of this engine for another thread: its own copy of the models and no grid opened
    // yet, messages kept as LineMessage, nothing read yet.
    BatchEngine chunk_engine() const;
    // Starts a chunk: lines numbered from 1 again, nothing warned, nothing counted.
    void start_chunk(ChunkStart start);

    // Before writer_, which takes the model source: initialised from it first.
    std::optional<model::LifeSpan> life_span_;
    PlaceWriter writer_;
    double default_altitude_m_;
    double default_year_;
    std::string unchecked_year_text_;
    // Where the input stands between calls of feed: just after a carriage return (a line feed
    // next belongs to it), inside a line already reported as too long, and how many bytes of
    // the rest handed back are known to hold no line end.
    bool after_carriage_return_ = false;
    bool skipping_long_line_ = false;
    std::size_t rest_scanned_ = 0;
    bool warned_year_ = false;
    bool warned_altitude_ = false;
    CompassCautionCount compass_cautions_;
    std::string output_;
    std::string messages_;
    std::uint64_t line_number_ = 0;
    std::uint64_t lines_failed_ = 0;
    // The grids of the grid references read so far; made at the first one.
    std::shared_ptr<grid::ReferencePlaces> references_;
    PlaceLineReader place_line_reader_ = nullptr;
    // The fields place_line_reader_ made of the line in hand (kept here, not made for every line).
    std::string plain_fields_[4];
    // For a chunk's engine: its messages, kept apart instead of written to messages_.
    bool keeps_line_messages_ = false;
    std::vector<LineMessage> line_messages_;
};

// The most threads --threads asks for: far more than the cores of any machine it runs on.
constexpr unsigned kMaxBatchThreads = 256;
// Reads a number of batch threads, a whole number from 1 to kMaxBatchThreads. Returns false,
// *threads untouched, otherwise.
bool parseThreads(std::string_view text, unsigned* threads);
// On more than one thread the batch reads its input in chunks of whole lines of about this
// many bytes (a pipe hands over less at a time; a chunk then holds what came). At most
// kChunksPerThread chunks for each thread are read and not yet written, so the memory a batch
// takes does not grow with its input.
constexpr std::size_t kChunkBytes = 1 << 18;
constexpr unsigned kChunksPerThread = 4;

// Runs the batch over the lines read from input_fd, results to output_fd, messages to
// error_fd, reading and writing in large blocks. What is read is processed as it arrives, so
// a program that writes one line and waits for its answer gets it. input_name names the input
// in a read error ("standard input" or the file's name).
// threads (1 to kMaxBatchThreads) is how many threads compute the lines. With more than one,
// a thread reads the input in chunks of whole lines, each worker runs its own copy of engine
// over one chunk at a time, and the calling thread writes each chunk's results and messages
// in input order, its lines numbered as one thread numbers them: the bytes written are those
// of one thread. engine itself then only serves as the model for the copies, and holds the
// counts of the whole input afterwards. Where the threads cannot be started, one thread runs
// the batch.
// Returns kExitOk when every line was good, kExitDataError when some line failed,
// kExitNoInput when the input cannot be read, kExitOutputError when the output cannot be
// written.
int run_batch(BatchEngine& engine, int input_fd, const char* input_name, int output_fd, int error_fd,
              unsigned threads = 1);

// Opens path ("-" for standard input) and runs the batch over it on threads threads;
// kExitNoInput with a message when it cannot be opened.
int run_batch_file(BatchEngine& engine, const char* path, int output_fd, int error_fd, unsigned threads = 1);

}  // namespace cli

#endif
