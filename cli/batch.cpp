#include "cli/batch.h"

#include "grid/nationalgrid.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "cli/messages.h"
#include "numbers/numbers.h"

namespace cli {

namespace {

constexpr std::string_view kProgramPrefix = "declimap: ";

// With --all: the declination, its yearly rate, inclination, F, H, the uncertainty, the
// model's name and the grid variation.
constexpr int kColumnsWithAll = 8;
// The uncertainty column of a model without a published error model.
constexpr std::string_view kNoUncertainty = "-";

// A line holds latitude and longitude, then optionally altitude and year.
constexpr int kMinFields = 2;
constexpr int kMaxFields = 4;

// How many of a line's first fields make its grid reference: three for
// "EPSG:27700 530073 180353" and "TQ 30073 80353", one for "TQ3007380353"; 0 when the line
// does not start with one (its fields are then read as numbers).
int grid_reference_fields(const std::string_view* fields, int field_count) {
    for (const int parts : {3, 1}) {
        if (parts > field_count) continue;
        const std::string_view text(fields[0].data(), static_cast<std::size_t>(fields[parts - 1].data() +
                                                                              fields[parts - 1].size() -
                                                                              fields[0].data()));
        if (grid::looksLikeGridReference(text)) return parts;
    }
    return 0;
}

// Input is read, and output written, in blocks of this size. A line in hand is never longer
// than kMaxLineBytes, so one block always has room for it and the next read.
constexpr std::size_t kBlockBytes = 1 << 20;
static_assert(kMaxLineBytes < kBlockBytes / 2, "a block must hold a whole line and room to read");

// Bits of a float's significand, the hidden one included.
constexpr int kFloatMantissaBits = 24;

// The widest float in fixed notation: sign, 39 digits before the point, the point, decimals.
constexpr std::size_t kMaxNumberChars = 1 + 39 + 1 + kMaxPrecision;

// A carriage return is no blank: it ends a line (feed).
bool is_blank(char ch) { return ch == ' ' || ch == '\t'; }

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
std::string shortest(float value) { return numbers::shortest(value); }

char* append(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// Writes all of text to fd, however many writes it takes. False, with errno set, on failure.
bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void report(int error_fd, std::string_view name, int error_number) {
    std::string message(kProgramPrefix);
    message.append(escaped(name)).append(": ").append(std::strerror(error_number)).append("\n");
    write_all(error_fd, message);
}

}  // namespace

std::string out_of_range_reason(const model::LifeSpan& life_span, std::string_view year_text) {
    const float first = life_span.first_year();
    const float last = life_span.last_year();
    const std::string name = life_span.model_name().empty() ? std::string("the model") : escaped(life_span.model_name());
    return escaped(year_text.substr(0, kMaxQuotedChars)) + " is out of range (" +
           shortest(first - kLifeSpan_years) + " to " + shortest(last + kLifeSpan_years) + " for " + name +
           ", whose life span is " + shortest(first) + " to " + shortest(last) + ")";
}

std::string outside_reason(const model::LifeSpan& life_span, std::string_view year_text) {
    const std::string name = life_span.model_name().empty() ? std::string("the model") : escaped(life_span.model_name());
    return escaped(year_text.substr(0, kMaxQuotedChars)) + " is outside the life span of " + name + " (" +
           shortest(life_span.first_year()) + " to " + shortest(life_span.last_year()) + "): less accurate";
}

namespace {

// The model's name as the model column shows it: at most kMaxModelNameChars, its control
// bytes escaped (a name comes from a file, and a tab or a line end in it would break the
// row), "-" where it has none.
char* append_model_name(char* out, std::string_view name) {
    if (name.empty()) return append(out, kNoUncertainty);
    name = name.substr(0, kMaxModelNameChars);
    const bool plain = std::all_of(name.begin(), name.end(), [](char ch) {
        return static_cast<unsigned char>(ch) > 0x20 && static_cast<unsigned char>(ch) < 0x7f;
    });
    if (plain) return append(out, name);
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

PlaceWriter::PlaceWriter(MagneticModel model, OutputFormat format)
    : models_(std::move(model)), format_(format) {}

PlaceWriter::PlaceWriter(ModelSource models, OutputFormat format) : models_(std::move(models)), format_(format) {}

bool PlaceWriter::has_model_for(double year, std::string* reason) {
    if (models_.model_for(year, reason) != nullptr) return true;
    // The model's reason gives a name as its file does.
    *reason = escaped(*reason);
    return false;
}

char* PlaceWriter::write_place(char* out, double latitude_deg, double longitude_deg, double altitude_m, double year) {
    std::string reason;
    MagneticModel& model = *models_.model_for(year, &reason);
    // A coefficient file's model computes from the place rounded to float, as calcul_decliner
    // does, and from the altitude in km as the dialog converts it (in float); its bits are
    // calcul_decliner's. A library's computes in double throughout.
    const double altitude_km = static_cast<double>(static_cast<float>(altitude_m) / kMetresPerKilometre);
    const double exact_altitude_km = altitude_m / static_cast<double>(kMetresPerKilometre);
    const bool single = models_.single_precision();
    const PreciseField field = model.precise_field(single ? altitude_km : exact_altitude_km, latitude_deg,
                                                   longitude_deg, year, format_.all);
    if (!std::isfinite(field.declination_deg)) return nullptr;
    last_horizontal_nT_ = field.horizontal_intensity_nT;
    out = write_number(out, field.declination_deg, format_.precision);
    if (!format_.all) return out;

    const double columns[] = {field.declination_rate_deg_per_year, field.inclination_deg, field.total_intensity_nT,
                              field.horizontal_intensity_nT};
    for (const double value : columns) {
        if (!std::isfinite(value)) return nullptr;
        *out++ = ' ';
        out = write_number(out, value, format_.precision);
    }
    *out++ = ' ';
    if (models_.uncertainty()) {
        const double sigma = model::declination_uncertainty_deg(*models_.uncertainty(), field.horizontal_intensity_nT);
        out = write_number(out, std::isfinite(field.horizontal_intensity_nT) ? sigma : NAN, format_.precision);
    } else {
        out = append(out, kNoUncertainty);
    }
    *out++ = ' ';
    out = append_model_name(out, model.name());
    if (field.grid_variation_deg != static_cast<double>(kNoGridVariation_deg)) {
        if (!std::isfinite(field.grid_variation_deg)) return nullptr;
        *out++ = ' ';
        out = write_number(out, field.grid_variation_deg, format_.precision);
    }
    return out;
}

char* PlaceWriter::write_failure(char* out) const {
    const int columns = format_.all ? kColumnsWithAll : 1;
    for (int i = 0; i < columns; ++i) {
        if (i > 0) *out++ = ' ';
        out = append(out, kNotFiniteText);
    }
    return out;
}

// ---- BatchEngine ----

BatchEngine::BatchEngine(MagneticModel model, OutputFormat format, double default_altitude_m,
                         double default_year, std::string unchecked_year_text)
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
            if (line_end == end) return end;  // still inside it: nothing kept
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
        while (i < size && is_blank(line[i])) ++i;
        if (i == size) break;
        if (field_count == 0 && line[i] == '#') break;  // a comment
        const std::size_t start = i;
        while (i < size && !is_blank(line[i])) ++i;
        if (field_count < kMaxFields + 2) fields[field_count] = line.substr(start, i - start);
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
        const std::string_view reference(fields[0].data(), static_cast<std::size_t>(fields[parts - 1].data() +
                                                                                     fields[parts - 1].size() -
                                                                                     fields[0].data()));
        if (!references_) references_ = std::make_shared<grid::ReferencePlaces>();
        double latitude_deg = 0, longitude_deg = 0;
        const std::string refused = references_->place(reference, &latitude_deg, &longitude_deg);
        if (!refused.empty()) {
            fail_line("grid reference " + quoted(reference) + ": " + refused);
            return;
        }
        values[0] = latitude_deg;
        values[1] = longitude_deg;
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
    std::string plain[kMaxFields];
    float number = 0.0f;
    const bool plain_numbers = first_number > 0 || (field_count >= kMinFields && field_count <= kMaxFields &&
                                                    parse_number(fields[0], &number) &&
                                                    parse_number(fields[1], &number));
    if (!plain_numbers && place_line_reader_ != nullptr) {
        if (const int count = place_line_reader_(line, plain); count >= kMinFields && count <= kMaxFields) {
            field_count = count;
            for (int f = 0; f < count; ++f) fields[f] = plain[f];
        }
    }
    if (field_count < kMinFields || field_count > kMaxFields) {
        fail_line("expected latitude longitude [altitude_m [year]], found " + std::to_string(field_count) +
                  (field_count == 1 ? " field" : " fields"));
        return;
    }

    for (int f = first_number; f < field_count; ++f) {
        bool bad_date = false;
        const bool read = f == kMaxFields - 1 ? parse_year(fields[f], &values[f], &bad_date)
                                              : parse_number(fields[f], &values[f]);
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
        if (!in_range(kChecked[f].which, values[f])) {
            // An altitude out of range can only come from the line: the default was checked.
            fail_line(kChecked[f].name + out_of_range_reason(kChecked[f].which, fields[f]));
            return;
        }
    }
    // Likewise a year too far from the life span of a model that answers every year.
    const bool has_altitude = field_count > 2;
    const bool has_year = field_count > 3;
    const std::string_view year_text = has_year ? fields[3] : std::string_view(unchecked_year_text_);
    const YearFit year_fit =
        life_span_ && !year_text.empty() ? life_span_->fit(values[3]) : YearFit::life_span;
    if (year_fit == YearFit::too_far) {
        fail_line("year " + out_of_range_reason(*life_span_, year_text));
        return;
    }

    std::string no_model;
    if (!writer_.has_model_for(values[3], &no_model)) {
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
        warn_line("year " + outside_reason(*life_span_, year_text) + "; not repeated for later lines");
    }
    if (has_altitude && !in_stated_range(values[2]) && !warned_altitude_) {
        warned_altitude_ = true;
        warn_line("altitude " + outside_stated_range(fields[2]) + "; not repeated for later lines");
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

void BatchEngine::warn_line(std::string_view reason) { add_message("warning: ", reason); }

void BatchEngine::add_message(std::string_view label, std::string_view reason) {
    char number[24];
    const char* number_end = std::to_chars(number, number + sizeof number, line_number_).ptr;
    messages_.append(kProgramPrefix)
        .append("line ")
        .append(number, static_cast<std::size_t>(number_end - number))
        .append(": ")
        .append(label)
        .append(reason)
        .push_back('\n');
}

// ---- Running over a file ----

int run_batch(BatchEngine& engine, int input_fd, const char* input_name, int output_fd, int error_fd) {
    std::vector<char> buffer(kBlockBytes);
    // The start of a line not yet complete, at the buffer's start: never more than
    // kMaxLineBytes (feed), so the buffer never grows.
    std::size_t pending = 0;
    bool read_failed = false;
    for (;;) {
        const ssize_t got = ::read(input_fd, buffer.data() + pending, buffer.size() - pending);
        if (got < 0 && errno == EINTR) continue;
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
        if (at_end) break;
    }
    write_all(error_fd, engine.compass_cautions().summary());
    if (read_failed) return kExitNoInput;
    return engine.lines_failed() > 0 ? kExitDataError : kExitOk;
}

int run_batch_file(BatchEngine& engine, const char* path, int output_fd, int error_fd) {
    if (std::strcmp(path, "-") == 0) return run_batch(engine, STDIN_FILENO, "standard input", output_fd, error_fd);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        report(error_fd, path, errno);
        return kExitNoInput;
    }
    const int status = run_batch(engine, fd, path, output_fd, error_fd);
    ::close(fd);
    return status;
}

}  // namespace cli
