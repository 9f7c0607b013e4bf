#include "cli/batch.h"

#include "grid/nationalgrid.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "cli/messages.h"
#include "cli/placefield.h"
#include "numbers/numbers.h"

namespace cli {

namespace {

constexpr std::string_view kProgramPrefix = "declimap: ";

// With --all: the declination, its yearly rate, inclination, F, H, the uncertainty, the
// model's name and the grid variation.
constexpr int kColumnsWithAll = 8;
// A column whose value does not apply: the uncertainty of a model without a published error
// model, the grid variation below 55 degrees of latitude.
constexpr std::string_view kNotApplicable = "-";

// A line holds latitude and longitude, then optionally altitude and year.
constexpr int kMinFields = 2;
constexpr int kMaxFields = 4;

bool is_digit(char ch) {
    return ch >= '0' && ch <= '9';
}

// How many of a line's first fields make its grid reference: three for
// "EPSG:27700 530073 180353" and "TQ 30073 80353", one for "TQ3007380353"; 0 when the line
// does not start with one (its fields are then read as numbers).
int grid_reference_fields(const std::string_view* fields, int field_count) {
    // Every grid reference starts with letters: a line that starts as a number does not need
    // the grid's longer look (most lines of a batch are numbers).
    const char first = fields[0].front();
    if (is_digit(first) || first == '-' || first == '+' || first == '.')
        return 0;
    for (const int parts : {3, 1}) {
        if (parts > field_count)
            continue;
        const std::string_view text(
            fields[0].data(),
            static_cast<std::size_t>(fields[parts - 1].data() + fields[parts - 1].size() - fields[0].data()));
        if (grid::looksLikeGridReference(text))
            return parts;
    }
    return 0;
}

// Input is read, and output written, in blocks of this size. A line in hand is never longer
// than kMaxLineBytes, so one block always has room for it and the next read.
constexpr std::size_t kBlockBytes = 1 << 20;
static_assert(kMaxLineBytes < kBlockBytes / 2, "a block must hold a whole line and room to read");

// A carriage return is no blank: it ends a line (feed).
bool is_blank(char ch) {
    return ch == ' ' || ch == '\t';
}

// The first line end (line feed or carriage return) in [begin, end), or end.
const char* find_line_end(const char* begin, const char* end) {
    const auto size = static_cast<std::size_t>(end - begin);
    const auto* line_feed = static_cast<const char*>(std::memchr(begin, '\n', size));
    const char* const before = line_feed != nullptr ? line_feed : end;
    const auto* carriage_return =
        static_cast<const char*>(std::memchr(begin, '\r', static_cast<std::size_t>(before - begin)));
    return carriage_return != nullptr ? carriage_return : before;
}

// A year or a limit as short as it reads exactly: "2025", "2027.5".
std::string shortest(float value) {
    return numbers::shortest(value);
}

char* append(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// Writes all of text to fd, however many writes it takes. False, with errno set, on failure.
bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// "declimap: line N: <text>\n" at the end of out.
void append_line_message(std::string& out, std::uint64_t line_number, std::string_view label, std::string_view text) {
    char number[24];
    const char* number_end = std::to_chars(number, number + sizeof number, line_number).ptr;
    out.append(kProgramPrefix)
        .append("line ")
        .append(number, static_cast<std::size_t>(number_end - number))
        .append(": ")
        .append(label)
        .append(text)
        .push_back('\n');
}

void report(int error_fd, std::string_view name, int error_number) {
    std::string message(kProgramPrefix);
    message.append(escaped(name)).append(": ").append(std::strerror(error_number)).append("\n");
    write_all(error_fd, message);
}

}  // namespace

std::string outOfRangeReason(const model::LifeSpan& life_span, std::string_view year_text) {
    const float first = life_span.first_year();
    const float last = life_span.last_year();
    const std::string name =
        life_span.model_name().empty() ? std::string("the model") : escaped(life_span.model_name());
    return escaped(year_text.substr(0, kMaxQuotedChars)) + " is out of range (" + shortest(first - kLifeSpan_years) +
           " to " + shortest(last + kLifeSpan_years) + " for " + name + ", whose life span is " + shortest(first) +
           " to " + shortest(last) + ")";
}

std::string outside_reason(const model::LifeSpan& life_span, std::string_view year_text) {
    const std::string name =
        life_span.model_name().empty() ? std::string("the model") : escaped(life_span.model_name());
    return escaped(year_text.substr(0, kMaxQuotedChars)) + " is outside the life span of " + name + " (" +
           shortest(life_span.first_year()) + " to " + shortest(life_span.last_year()) + "): less accurate";
}

namespace {

// The model's name as the model column shows it: at most kMaxModelNameChars, its control
// bytes escaped (a name comes from a file, and a tab or a line end in it would break the
// row), "-" where it has none.
char* append_model_name(char* out, std::string_view name) {
    if (name.empty())
        return append(out, kNotApplicable);
    name = name.substr(0, kMaxModelNameChars);
    const bool plain = std::all_of(name.begin(), name.end(), [](char ch) {
        return static_cast<unsigned char>(ch) > 0x20 && static_cast<unsigned char>(ch) < 0x7f;
    });
    if (plain)
        return append(out, name);
    // A space, too, would split the column.
    const auto shown_as = [](std::string_view text) {
        std::string shown = escaped(text);
        for (std::size_t at = shown.find(' '); at != std::string::npos; at = shown.find(' ', at))
            shown.replace(at, 1, "\\x20");
        return shown;
    };
    std::string shown = shown_as(name);
    // Escapes make it longer: whole characters and escapes up to the width, never half of one.
    while (shown.size() > kMaxModelNameChars) {
        name.remove_suffix(1);
        shown = shown_as(name);
    }
    return append(out, shown);
}

}  // namespace

PlaceWriter::PlaceWriter(MagneticModel model, OutputFormat format) : models_(std::move(model)), format_(format) {}

PlaceWriter::PlaceWriter(ModelSource models, OutputFormat format) : models_(std::move(models)), format_(format) {}

bool PlaceWriter::hasModelFor(double year, std::string* reason) {
    const model::Result<MagneticModel*> model = models_.modelFor(year);
    if (model)
        return true;
    // The model's reason gives a name as its file does.
    *reason = escaped(model.error().reason);
    return false;
}

PreciseField PlaceWriter::evaluate(MagneticModel& model, double latitude_deg, double longitude_deg, double altitude_m,
                                   double year, bool all) const {
    // A coefficient file's model computes from the place rounded to float, as calcul_decliner
    // does, and from the altitude in km as the dialog converts it (in float); its bits are
    // calcul_decliner's. A library's computes in double throughout.
    return model.precise_field(modelAltitude_km(altitude_m, models_.singlePrecision()), latitude_deg, longitude_deg,
                               year, all);
}

std::optional<PlaceValues> PlaceWriter::values(double latitude_deg, double longitude_deg, double altitude_m,
                                               double year) {
    MagneticModel& model = **models_.modelFor(year);
    PlaceValues values;
    // Every value: a labelled answer or a row names the yearly change even without --all.
    values.field = evaluate(model, latitude_deg, longitude_deg, altitude_m, year, true);
    const PreciseField& field = values.field;
    const double numbers[] = {field.declination_deg, field.declination_rate_deg_per_year, field.inclination_deg,
                              field.total_intensity_nT, field.horizontal_intensity_nT};
    if (!std::all_of(std::begin(numbers), std::end(numbers), [](double v) { return std::isfinite(v); }) ||
        !hasDirection(field.horizontal_intensity_nT, field.total_intensity_nT))
        return std::nullopt;
    last_horizontal_nT_ = field.horizontal_intensity_nT;
    if (models_.uncertainty())
        values.uncertainty_deg =
            model::declination_uncertainty_deg(*models_.uncertainty(), field.horizontal_intensity_nT);
    values.model_name = model.name();
    return values;
}

char* PlaceWriter::write_place(char* out, double latitude_deg, double longitude_deg, double altitude_m, double year) {
    // hasModelFor was asked first: a model answers.
    MagneticModel& model = **models_.modelFor(year);
    const PreciseField field = evaluate(model, latitude_deg, longitude_deg, altitude_m, year, format_.all);
    if (!std::isfinite(field.declination_deg) || !hasDirection(field.horizontal_intensity_nT, field.total_intensity_nT))
        return nullptr;
    last_horizontal_nT_ = field.horizontal_intensity_nT;
    out = writeNumber(out, field.declination_deg, format_.precision);
    if (!format_.all)
        return out;

    const double columns[] = {field.declination_rate_deg_per_year, field.inclination_deg, field.total_intensity_nT,
                              field.horizontal_intensity_nT};
    for (const double value : columns) {
        if (!std::isfinite(value))
            return nullptr;
        *out++ = ' ';
        out = writeNumber(out, value, format_.precision);
    }
    *out++ = ' ';
    if (models_.uncertainty()) {
        const double sigma = model::declination_uncertainty_deg(*models_.uncertainty(), field.horizontal_intensity_nT);
        out = writeNumber(out, std::isfinite(field.horizontal_intensity_nT) ? sigma : NAN, format_.precision);
    } else {
        out = append(out, kNotApplicable);
    }
    *out++ = ' ';
    out = append_model_name(out, model.name());
    // The same columns at every place: "-" where the grid variation does not apply.
    *out++ = ' ';
    if (field.grid_variation_deg == static_cast<double>(kNoGridVariation_deg))
        return append(out, kNotApplicable);
    if (!std::isfinite(field.grid_variation_deg))
        return nullptr;
    return writeNumber(out, field.grid_variation_deg, format_.precision);
}

char* PlaceWriter::write_failure(char* out) const {
    const int columns = format_.all ? kColumnsWithAll : 1;
    for (int i = 0; i < columns; ++i) {
        if (i > 0)
            *out++ = ' ';
        out = append(out, kNotFiniteText);
    }
    return out;
}

// ---- BatchEngine ----

BatchEngine::BatchEngine(MagneticModel model, OutputFormat format, double default_altitude_m, double default_year,
                         std::string unchecked_year_text)
    : BatchEngine(ModelSource(std::move(model)), format, default_altitude_m, default_year,
                  std::move(unchecked_year_text)) {}

BatchEngine::BatchEngine(ModelSource models, OutputFormat format, double default_altitude_m, double default_year,
                         std::string unchecked_year_text)
    : life_span_(models.life_span()),
      writer_(std::move(models), format),
      default_altitude_m_(default_altitude_m),
      default_year_(default_year),
      unchecked_year_text_(std::move(unchecked_year_text)) {
    output_.reserve(2 * kBlockBytes);
}

const char* BatchEngine::feed(const char* begin, const char* end, bool at_end) {
    const char* line = begin;
    while (line != end) {
        if (after_carriage_return_) {
            after_carriage_return_ = false;
            if (*line == '\n') {  // "\r\n": one line end
                ++line;
                continue;
            }
        }
        if (skipping_long_line_) {
            const char* const line_end = find_line_end(line, end);
            if (line_end == end)
                return end;  // still inside it: nothing kept
            skipping_long_line_ = false;
            after_carriage_return_ = *line_end == '\r';
            line = line_end + 1;
            continue;
        }
        // Look no further than one byte past the longest line: that is enough to know.
        const auto available = static_cast<std::size_t>(end - line);
        const char* const reach = line + std::min(available, kMaxLineBytes + 1);
        const char* const line_end = find_line_end(line + std::min(rest_scanned_, available), reach);
        rest_scanned_ = 0;
        if (line_end == reach) {
            if (available > kMaxLineBytes) {
                ++line_number_;
                fail_line("longer than " + std::to_string(kMaxLineBytes) + " bytes: skipped");
                skipping_long_line_ = true;
                line = reach;
                continue;
            }
            if (!at_end) {
                rest_scanned_ = available;  // the next call starts with these bytes again
                return line;
            }
            process_line(std::string_view(line, available));
            return end;
        }
        process_line(std::string_view(line, static_cast<std::size_t>(line_end - line)));
        after_carriage_return_ = *line_end == '\r';
        line = line_end + 1;
    }
    return end;
}

void BatchEngine::process_line(std::string_view line) {
    ++line_number_;

    // Split into fields; only the first kMaxFields (and two more for a grid reference's
    // parts) are kept, the others only counted.
    std::string_view fields[kMaxFields + 2];
    int field_count = 0;
    std::size_t i = 0;
    const std::size_t size = line.size();
    for (;;) {
        while (i < size && is_blank(line[i]))
            ++i;
        if (i == size)
            break;
        if (field_count == 0 && line[i] == '#')
            break;  // a comment
        const std::size_t start = i;
        while (i < size && !is_blank(line[i]))
            ++i;
        if (field_count < kMaxFields + 2)
            fields[field_count] = line.substr(start, i - start);
        ++field_count;
    }
    if (field_count == 0) {  // blank or comment: copied through as it came
        output_.append(line).push_back('\n');
        return;
    }
    // A grid reference in place of latitude and longitude: its parts become those two fields.
    double values[kMaxFields] = {0.0, 0.0, default_altitude_m_, default_year_};
    int first_number = 0;
    if (const int parts = grid_reference_fields(fields, std::min(field_count, kMaxFields + 2)); parts > 0) {
        const std::string_view reference(
            fields[0].data(),
            static_cast<std::size_t>(fields[parts - 1].data() + fields[parts - 1].size() - fields[0].data()));
        if (!references_)
            references_ = std::make_shared<grid::ReferencePlaces>();
        const grid::Result<grid::GeographicPlace> place = references_->place(reference);
        if (!place) {
            fail_line("grid reference " + quoted(reference) + ": " + place.error().message());
            return;
        }
        values[0] = place->latitude_deg;
        values[1] = place->longitude_deg;
        // The fields after the reference move up to follow the two it stands for.
        std::string_view rest[kMaxFields + 2];
        const int kept = std::min(field_count, kMaxFields + 2);
        std::copy(fields + parts, fields + kept, rest);
        std::copy(rest, rest + std::min(kept - parts, kMaxFields), fields + 2);
        fields[0] = fields[1] = reference;
        field_count += 2 - parts;
        first_number = 2;
    }
    // Another form of place (48.39,-4.49; degrees and minutes with sides): its plain fields.
    // Plain numbers are read once, here, in double: the loop below goes on after them.
    const bool plain_numbers =
        first_number > 0 || (field_count >= kMinFields && field_count <= kMaxFields &&
                             parseNumber(fields[0], &values[0]) && parseNumber(fields[1], &values[1]));
    if (plain_numbers)
        first_number = 2;
    if (!plain_numbers && place_line_reader_ != nullptr) {
        if (const int count = place_line_reader_(line, plain_fields_); count >= kMinFields && count <= kMaxFields) {
            field_count = count;
            for (int f = 0; f < count; ++f)
                fields[f] = plain_fields_[f];
        }
    }
    if (field_count < kMinFields || field_count > kMaxFields) {
        fail_line("expected latitude longitude [altitude_m [year]], found " + std::to_string(field_count) +
                  (field_count == 1 ? " field" : " fields"));
        return;
    }

    for (int f = first_number; f < field_count; ++f) {
        bool bad_date = false;
        const bool read =
            f == kMaxFields - 1 ? parseYear(fields[f], &values[f], &bad_date) : parseNumber(fields[f], &values[f]);
        if (!read) {
            fail_line(quoted(fields[f]) + (bad_date ? " is no day of the calendar" : " is not a number"));
            return;
        }
    }
    static constexpr struct {
        PlaceValue which;
        const char* name;
    } kChecked[] = {{PlaceValue::latitude, "latitude "},
                    {PlaceValue::longitude, "longitude "},
                    {PlaceValue::altitude, "altitude "}};
    for (int f = 0; f < 3; ++f) {
        if (!inRange(kChecked[f].which, values[f])) {
            // An altitude out of range can only come from the line: the default was checked.
            fail_line(kChecked[f].name + outOfRangeReason(kChecked[f].which, fields[f]));
            return;
        }
    }
    // Likewise a year too far from the life span of a model that answers every year.
    const bool has_altitude = field_count > 2;
    const bool has_year = field_count > 3;
    const std::string_view year_text = has_year ? fields[3] : std::string_view(unchecked_year_text_);
    const YearFit year_fit = life_span_ && !year_text.empty() ? life_span_->fit(values[3]) : YearFit::life_span;
    if (year_fit == YearFit::too_far) {
        fail_line("year " + outOfRangeReason(*life_span_, year_text));
        return;
    }

    std::string no_model;
    if (!writer_.hasModelFor(values[3], &no_model)) {
        fail_line("no model for " + (year_text.empty() ? std::string("the default year") : std::string(year_text)) +
                  ": " + no_model);
        return;
    }
    char result[kMaxResultChars + 1];
    char* end = writer_.write_place(result, values[0], values[1], values[2], values[3]);
    if (end == nullptr) {
        fail_line("the model gives no finite result for this place");
        return;
    }
    compass_cautions_.add(writer_.last_horizontal_nT());
    if (year_fit == YearFit::outside_life_span && !warned_year_) {
        warned_year_ = true;
        warn_line("year " + outside_reason(*life_span_, year_text) + "; not repeated for later lines", Once::year);
    }
    if (has_altitude && !inStatedRange(values[2]) && !warned_altitude_) {
        warned_altitude_ = true;
        warn_line("altitude " + outsideStatedRange(fields[2]) + "; not repeated for later lines", Once::altitude);
    }
    *end++ = '\n';
    output_.append(result, static_cast<std::size_t>(end - result));
}

void BatchEngine::fail_line(std::string_view reason) {
    ++lines_failed_;
    char result[kMaxResultChars + 1];
    char* end = writer_.write_failure(result);
    *end++ = '\n';
    output_.append(result, static_cast<std::size_t>(end - result));
    add_message("", reason);
}

void BatchEngine::warn_line(std::string_view reason, Once once) {
    add_message("warning: ", reason, once);
}

void BatchEngine::add_message(std::string_view label, std::string_view reason, Once once) {
    if (keeps_line_messages_) {
        std::string text;
        text.reserve(label.size() + reason.size());
        text.append(label).append(reason);
        line_messages_.push_back({line_number_, once, std::move(text)});
        return;
    }
    append_line_message(messages_, line_number_, label, reason);
}

BatchEngine BatchEngine::chunk_engine() const {
    BatchEngine copy(*this);
    // PROJ's objects are not shared between threads: each copy opens the grids it meets.
    copy.references_.reset();
    copy.keeps_line_messages_ = true;
    copy.output_.clear();
    copy.messages_.clear();
    copy.line_messages_.clear();
    return copy;
}

void BatchEngine::start_chunk(ChunkStart start) {
    after_carriage_return_ = start.after_carriage_return;
    skipping_long_line_ = start.inside_long_line;
    rest_scanned_ = 0;
    line_number_ = 0;
    lines_failed_ = 0;
    warned_year_ = warned_altitude_ = false;
    compass_cautions_ = CompassCautionCount();
}

// ---- Running over a file ----

namespace {

int run_batch_on_one_thread(BatchEngine& engine, int input_fd, const char* input_name, int output_fd, int error_fd) {
    std::vector<char> buffer(kBlockBytes);
    // The start of a line not yet complete, at the buffer's start: never more than
    // kMaxLineBytes (feed), so the buffer never grows.
    std::size_t pending = 0;
    bool read_failed = false;
    for (;;) {
        const ssize_t got = ::read(input_fd, buffer.data() + pending, buffer.size() - pending);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            report(error_fd, input_name, errno);
            read_failed = true;
        }
        const bool at_end = got <= 0;
        const char* const data = buffer.data();
        const char* const end = data + pending + (got > 0 ? got : 0);
        // After a read error the line in hand is left unprocessed: it may be cut short.
        const char* rest = read_failed ? data : engine.feed(data, end, at_end);
        pending = static_cast<std::size_t>(end - rest);
        std::memmove(buffer.data(), rest, pending);

        // Messages first: on a terminal a line's complaint then comes before the next results.
        write_all(error_fd, engine.messages());
        engine.messages().clear();
        if (!write_all(output_fd, engine.output())) {
            report(error_fd, "standard output", errno);
            return kExitOutputError;
        }
        engine.output().clear();
        if (at_end)
            break;
    }
    write_all(error_fd, engine.compass_cautions().summary());
    if (read_failed)
        return kExitNoInput;
    return engine.lines_failed() > 0 ? kExitDataError : kExitOk;
}

}  // namespace

bool parseThreads(std::string_view text, unsigned* threads) {
    unsigned parsed = 0;
    const char* const end = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), end, parsed);
    if (result.ec != std::errc() || result.ptr != end || text.empty())
        return false;
    if (parsed < 1 || parsed > kMaxBatchThreads)
        return false;
    *threads = parsed;
    return true;
}

// ---- Running over a file on several threads ----
//
// One thread reads the input and cuts it into chunks after a line end; each worker runs a copy
// of the engine over one chunk at a time; the calling thread writes the chunks' results in
// input order. A chunk is what one read brought, cut after its last line end, the rest kept for
// the next one, so that a line is answered as soon as it has come whole, as on one thread.
// Lines are numbered within their chunk by the worker and renumbered from the lines of the
// chunks before it by the writing thread, which alone knows them; it also keeps the warnings
// given once for the first line of the input that has them.
class ChunkedBatch {
public:
    ChunkedBatch(BatchEngine& engine, int input_fd, const char* input_name, int output_fd, int error_fd,
                 unsigned threads)
        : engine_(engine),
          input_fd_(input_fd),
          input_name_(input_name),
          output_fd_(output_fd),
          error_fd_(error_fd),
          workers_(threads),
          max_chunks_in_flight_(threads * kChunksPerThread) {}

    // The batch's exit status, or -1 where the threads could not be started (nothing was read
    // then).
    int run();

private:
    struct Chunk {
        std::vector<char> bytes;  // capacity kChunkBytes; size: the bytes to process
        BatchEngine::ChunkStart start;
        bool at_end = false;  // the input's last bytes: a last line without its end is a line
        int read_error = 0;   // errno where the input failed after the chunks before it
        bool done = false;    // processed: the fields below are the chunk's results
        std::string output;
        std::vector<BatchEngine::LineMessage> messages;
        std::uint64_t lines = 0;
        std::uint64_t lines_failed = 0;
        CompassCautionCount compass_cautions;
    };

    void read_chunks();
    void work(BatchEngine engine);
    // Hands a chunk to the workers (a chunk with an error goes straight to the writer).
    void dispatch(std::unique_ptr<Chunk> chunk);
    // A chunk to fill, once fewer than max_chunks_in_flight_ wait to be written; nullptr when
    // the run is cancelled.
    std::unique_ptr<Chunk> empty_chunk();
    // Stops the reader and the workers; the reader is woken from a read it waits on.
    void cancel();
    bool cancelled() const { return cancelled_; }  // under mutex_

    BatchEngine& engine_;
    const int input_fd_;
    const char* const input_name_;
    const int output_fd_;
    const int error_fd_;
    const unsigned workers_;
    const std::size_t max_chunks_in_flight_;

    std::mutex mutex_;
    std::condition_variable work_ready_;           // for the workers: pending_ has a chunk, or the end
    std::condition_variable chunk_done_;           // for the writer: in_order_'s first chunk is done
    std::condition_variable room_;                 // for the reader: a chunk was written
    std::deque<Chunk*> pending_;                   // read, not yet taken by a worker
    std::deque<std::unique_ptr<Chunk>> in_order_;  // read, not yet written, in input order
    std::vector<std::unique_ptr<Chunk>> spare_;    // written, their buffers kept for reuse
    bool reading_done_ = false;
    bool cancelled_ = false;
    int wake_pipe_[2] = {-1, -1};  // written to wake the reader from poll
};

std::unique_ptr<ChunkedBatch::Chunk> ChunkedBatch::empty_chunk() {
    std::unique_lock<std::mutex> lock(mutex_);
    room_.wait(lock, [&] { return cancelled_ || in_order_.size() < max_chunks_in_flight_; });
    if (cancelled_)
        return nullptr;
    std::unique_ptr<Chunk> chunk;
    if (!spare_.empty()) {
        chunk = std::move(spare_.back());
        spare_.pop_back();
    } else {
        chunk = std::make_unique<Chunk>();
        chunk->bytes.reserve(kChunkBytes);
    }
    chunk->bytes.clear();
    chunk->start = {};
    chunk->at_end = chunk->done = false;
    chunk->read_error = 0;
    return chunk;
}

void ChunkedBatch::dispatch(std::unique_ptr<Chunk> chunk) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (chunk->read_error != 0) {
        chunk->done = true;
    } else {
        pending_.push_back(chunk.get());
        work_ready_.notify_one();
    }
    in_order_.push_back(std::move(chunk));
    chunk_done_.notify_all();
}

void ChunkedBatch::cancel() {
    std::lock_guard<std::mutex> lock(mutex_);
    cancelled_ = true;
    work_ready_.notify_all();
    room_.notify_all();
    const char wake = 0;
    if (wake_pipe_[1] >= 0)
        (void)!::write(wake_pipe_[1], &wake, 1);
}

void ChunkedBatch::read_chunks() {
    // The bytes after the last line end of what was read, carried to the next chunk: at most
    // kMaxLineBytes (a longer rest goes with its chunk, which reports the line as too long).
    std::vector<char> rest;
    BatchEngine::ChunkStart start;  // where the next chunk starts
    for (;;) {
        std::unique_ptr<Chunk> chunk = empty_chunk();
        if (!chunk)
            return;
        chunk->start = start;
        chunk->bytes.assign(rest.begin(), rest.end());
        const std::size_t kept = rest.size();
        chunk->bytes.resize(kChunkBytes);
        // Wait for input, or for the writer to give up (its output failed).
        pollfd waiting[2] = {{input_fd_, POLLIN, 0}, {wake_pipe_[0], POLLIN, 0}};
        if (::poll(waiting, 2, -1) < 0 && errno != EINTR) {
            chunk->bytes.clear();
            chunk->read_error = errno;
            dispatch(std::move(chunk));
            break;
        }
        if ((waiting[1].revents & POLLIN) != 0)
            return;
        const bool interrupted = waiting[0].revents == 0;
        const ssize_t got = interrupted ? -1 : ::read(input_fd_, chunk->bytes.data() + kept, kChunkBytes - kept);
        if (interrupted || (got < 0 && errno == EINTR)) {  // rest is still what it was
            std::lock_guard<std::mutex> lock(mutex_);
            spare_.push_back(std::move(chunk));
            continue;
        }
        if (got < 0) {
            // As on one thread, the line in hand is left unprocessed: it may be cut short.
            chunk->bytes.clear();
            chunk->read_error = errno;
            dispatch(std::move(chunk));
            break;
        }
        if (got == 0) {
            chunk->bytes.resize(kept);
            chunk->at_end = true;
            dispatch(std::move(chunk));
            break;
        }
        const std::size_t filled = kept + static_cast<std::size_t>(got);
        const char* const data = chunk->bytes.data();
        // Cut after the last line end; a rest longer than a line can be goes along.
        std::size_t cut = filled;
        while (cut > 0 && data[cut - 1] != '\n' && data[cut - 1] != '\r')
            --cut;
        BatchEngine::ChunkStart next;
        if (filled - cut > kMaxLineBytes) {
            cut = filled;
            next.inside_long_line = true;
        } else if (cut > 0) {
            next.after_carriage_return = data[cut - 1] == '\r';
        } else {
            next = start;  // nothing cut: the rest still starts as it did
        }
        rest.assign(data + cut, data + filled);
        start = next;
        chunk->bytes.resize(cut);
        if (cut == 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            spare_.push_back(std::move(chunk));
            continue;
        }
        dispatch(std::move(chunk));
    }
    std::lock_guard<std::mutex> lock(mutex_);
    reading_done_ = true;
    work_ready_.notify_all();
}

void ChunkedBatch::work(BatchEngine engine) {
    for (;;) {
        Chunk* chunk = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            work_ready_.wait(lock, [&] { return cancelled_ || !pending_.empty() || reading_done_; });
            if (cancelled_ || pending_.empty())
                return;
            chunk = pending_.front();
            pending_.pop_front();
        }
        engine.start_chunk(chunk->start);
        const char* const begin = chunk->bytes.data();
        // The chunk ends after a line end, or inside a line too long to keep, or at the end of
        // the input: feed processes all of it.
        engine.feed(begin, begin + chunk->bytes.size(), chunk->at_end);
        chunk->output.swap(engine.output());
        engine.output().clear();
        chunk->messages.swap(engine.line_messages_);
        engine.line_messages_.clear();
        chunk->lines = engine.lines_read();
        chunk->lines_failed = engine.lines_failed();
        chunk->compass_cautions = engine.compass_cautions();
        std::lock_guard<std::mutex> lock(mutex_);
        chunk->done = true;
        chunk_done_.notify_all();
    }
}

int ChunkedBatch::run() {
    if (::pipe2(wake_pipe_, O_CLOEXEC) != 0)
        return -1;
    std::vector<std::thread> threads;
    try {
        threads.reserve(workers_ + 1);
        for (unsigned i = 0; i < workers_; ++i)
            threads.emplace_back(&ChunkedBatch::work, this, engine_.chunk_engine());
        threads.emplace_back(&ChunkedBatch::read_chunks, this);
    } catch (const std::system_error&) {
        // The reader starts last: nothing was read, and one thread can run the whole batch.
        cancel();
        for (std::thread& thread : threads)
            thread.join();
        ::close(wake_pipe_[0]);
        ::close(wake_pipe_[1]);
        return -1;
    }

    int status = kExitOk;
    bool read_failed = false;
    std::string messages;
    for (;;) {
        std::unique_ptr<Chunk> chunk;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            chunk_done_.wait(lock, [&] { return !in_order_.empty() && in_order_.front()->done; });
            chunk = std::move(in_order_.front());
            in_order_.pop_front();
        }
        if (chunk->read_error != 0) {
            report(error_fd_, input_name_, chunk->read_error);
            read_failed = true;
            break;
        }
        // The lines of the chunks before this one come first.
        const std::uint64_t first = engine_.line_number_;
        messages.clear();
        for (const BatchEngine::LineMessage& message : chunk->messages) {
            bool* const warned = message.once == BatchEngine::Once::year       ? &engine_.warned_year_
                                 : message.once == BatchEngine::Once::altitude ? &engine_.warned_altitude_
                                                                               : nullptr;
            if (warned != nullptr && *warned)
                continue;  // an earlier chunk gave it
            if (warned != nullptr)
                *warned = true;
            append_line_message(messages, first + message.line, "", message.text);
        }
        engine_.line_number_ += chunk->lines;
        engine_.lines_failed_ += chunk->lines_failed;
        engine_.compass_cautions_.add(chunk->compass_cautions);
        // Messages first: on a terminal a line's complaint then comes before the next results.
        write_all(error_fd_, messages);
        if (!write_all(output_fd_, chunk->output)) {
            report(error_fd_, "standard output", errno);
            status = kExitOutputError;
            break;
        }
        const bool last = chunk->at_end;
        chunk->output.clear();
        chunk->messages.clear();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            spare_.push_back(std::move(chunk));
            room_.notify_one();
        }
        if (last)
            break;
    }
    cancel();
    for (std::thread& thread : threads)
        thread.join();
    ::close(wake_pipe_[0]);
    ::close(wake_pipe_[1]);
    if (status != kExitOk)
        return status;
    write_all(error_fd_, engine_.compass_cautions().summary());
    if (read_failed)
        return kExitNoInput;
    return engine_.lines_failed() > 0 ? kExitDataError : kExitOk;
}

int run_batch(BatchEngine& engine, int input_fd, const char* input_name, int output_fd, int error_fd,
              unsigned threads) {
    if (threads > 1) {
        ChunkedBatch batch(engine, input_fd, input_name, output_fd, error_fd, threads);
        if (const int status = batch.run(); status >= 0)
            return status;
    }
    return run_batch_on_one_thread(engine, input_fd, input_name, output_fd, error_fd);
}

int run_batch_file(BatchEngine& engine, const char* path, int output_fd, int error_fd, unsigned threads) {
    if (std::strcmp(path, "-") == 0)
        return run_batch(engine, STDIN_FILENO, "standard input", output_fd, error_fd, threads);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        report(error_fd, path, errno);
        return kExitNoInput;
    }
    const int status = run_batch(engine, fd, path, output_fd, error_fd, threads);
    ::close(fd);
    return status;
}

}  // namespace cli
