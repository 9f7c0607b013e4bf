/*
 * Turns each line of batch input into one table row. run_survey_batch reads the file one character
 * at a time and hands each line to SurveyBatch::line or too_long_line. It then writes the batch's
 * output() and messages() buffers to the two streams. SurveyBatch parses a line through
 * BatchInput; row then computes the model's values and the optional column groups, while fail
 * writes the echoed inputs with a status and a message. The column list is fixed only once
 * BatchInput has decided which columns the input carries, so start rebuilds the writer at that
 * point. finish closes the table and comes last.
 */
#include "cli/surveybatch.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "cli/messages.h"
#include "cli/numbers.h"
#include "cli/placefield.h"
#include "grid/bearing.h"
#include "grid/gridpoint.h"
#include "model/fieldcomponents.h"
#include "model/geomag.h"
#include "numbers/numbers.h"

namespace cli {

namespace {

// Rows from a file are written once this many bytes (65536) are buffered. With standard input,
// every line's row is written at once.
constexpr std::size_t kFlushBytes = 1 << 16;

// The --field column names, in the same order in which row pushes the fourteen FieldComponents
// values.
const char* const kFieldColumns[] = {"x_nT",
                                     "y_nT",
                                     "z_nT",
                                     "h_nT",
                                     "f_nT",
                                     "i_deg",
                                     "d_deg",
                                     "dx_nT_per_year",
                                     "dy_nT_per_year",
                                     "dz_nT_per_year",
                                     "dh_nT_per_year",
                                     "df_nT_per_year",
                                     "di_deg_per_year",
                                     "dd_deg_per_year"};
// Where latitude and longitude sit when the input carries no columns, right after the line column
// at 0. start moves them past any carried columns.
constexpr int kLatitudeColumn = 1, kLongitudeColumn = 2;

}  // namespace

// row, fail and echo build their cells group by group in exactly this order. A group added here
// needs its cells added there at the same place.
std::vector<std::string> survey_columns(const SurveyOptions& options, const std::vector<std::string>& carried) {
    std::vector<std::string> columns = {"line"};
    columns.insert(columns.end(), carried.begin(), carried.end());
    for (const char* name :
         {"latitude", "longitude", "altitude_m", "date", "declination_deg", "declination_change_deg_per_year", "model"})
        columns.emplace_back(name);
    if (options.all) {
        for (const char* name : {"inclination_deg", "total_intensity_nT", "horizontal_intensity_nT", "uncertainty_deg",
                                 "grid_variation_deg"})
            columns.emplace_back(name);
    }
    // With country_grid the four grid columns take these names. Where no country grid holds the
    // place, row puts the UTM/UPS zone and MGRS under grid and reference.
    if (options.grid && options.country_grid) {
        for (const char* name : {"grid", "convergence_deg", "grid_magnetic_angle_deg", "reference"})
            columns.emplace_back(name);
    } else if (options.grid) {
        for (const char* name : {"zone", "convergence_deg", "grid_magnetic_angle_deg", "mgrs"})
            columns.emplace_back(name);
    }
    if (options.field) {
        for (const char* name : kFieldColumns)
            columns.emplace_back(name);
    }
    // Status is always last, which fail relies on when it pads a row to one cell short of the
    // column count.
    columns.emplace_back("status");
    return columns;
}

// The writer built here knows no carried columns yet; start replaces it once the input has shown
// them.
SurveyBatch::SurveyBatch(ModelSource models, SurveyOptions options)
    : models_(std::move(models)),
      options_(std::move(options)),
      writer_(options_.format, survey_columns(options_), options_.header, kLatitudeColumn, kLongitudeColumn),
      input_(options_.gazetteer) {}

void SurveyBatch::start() {
    started_ = true;
    const std::vector<std::string>& carried = input_.carried_columns();
    // Latitude follows the line column and the carried ones. With carried {id, name}, latitude is
    // column 3 and longitude column 4.
    const int first = kLatitudeColumn + static_cast<int>(carried.size());
    writer_ = TableWriter(options_.format, survey_columns(options_, carried), options_.header, first, first + 1);
    // A row written before the columns were decided, such as a too-long line, already sits in
    // output_, so the opening goes in front of it.
    output_.insert(0, writer_.begin());
}

std::string SurveyBatch::finish() {
    // Even when no line decided the columns, the table still gets its opening before its closing.
    if (!started_)
        start();
    // A moved-from string is only valid, not surely empty, so the clear that follows is needed.
    std::string rest = std::move(output_);
    output_.clear();
    return rest + writer_.end();
}

void SurveyBatch::line(std::string_view text) {
    ++line_number_;
    // The read itself may decide the carried columns, so start runs after it and before this
    // line's row is written.
    const BatchRecord record = input_.read(text);
    if (!started_ && input_.decided())
        start();
    switch (record.kind) {
        // A skipped line writes nothing, but line_number_ has already advanced, so later rows keep
        // the file's numbering.
        case BatchRecord::Kind::skipped:
            return;
        case BatchRecord::Kind::bad:
            fail(record, record.status, record.reason);
            return;
        case BatchRecord::Kind::place:
            row(record);
            return;
    }
}

void SurveyBatch::too_long_line() {
    // The line counts toward the numbering although none of its text is kept. The record is bad
    // and has no coordinates, so echo leaves the place cells empty.
    ++line_number_;
    BatchRecord record;
    record.kind = BatchRecord::Kind::bad;
    fail(record, "too-long", "longer than " + std::to_string(kMaxLineBytes) + " bytes: skipped");
}

std::vector<Cell> SurveyBatch::echo(const BatchRecord& record) const {
    std::vector<Cell> cells;
    // The line number comes first, then one cell per carried column, then latitude, longitude,
    // altitude and date: the first groups of survey_columns.
    cells.reserve(writer_.column_count());
    cells.push_back(Cell::whole(line_number_));
    // The input's other columns, unchanged.
    const std::size_t carried = input_.carried_columns().size();
    for (std::size_t i = 0; i < carried; ++i)
        cells.push_back(i < record.carried.size() ? Cell::text(record.carried[i]) : Cell::none());
    if (record.kind != BatchRecord::Kind::place) {
        // These four empty cells stand for latitude, longitude, altitude and date on a line that
        // gave no place.
        for (int i = 0; i < 4; ++i)
            cells.push_back(Cell::none());
        return cells;
    }
    // The coordinates as the line wrote them ("48°23'N"), where a table keeps text; otherwise,
    // and in JSON, the shortest number that reads back as the place read.
    const bool as_typed = options_.format == TableFormat::csv || options_.format == TableFormat::tsv;
    const auto coordinate = [&](const std::string& typed, double value) {
        if (as_typed && !typed.empty())
            return Cell::text(typed);
        return Cell{Cell::Kind::number, numbers::shortest(value)};
    };
    cells.push_back(coordinate(record.latitude_text, record.latitude_deg));
    cells.push_back(coordinate(record.longitude_text, record.longitude_deg));
    // A line without an altitude or a date shows the defaults it was computed with, so every row
    // states its own inputs.
    cells.push_back(Cell::exact(record.has_altitude ? record.altitude_m : options_.default_altitude_m));
    const std::string& date = record.has_year ? record.year_text : options_.default_year_text;
    // A date is a text; a decimal year a number.
    double number = 0;
    // Text that parseNumber accepts becomes an exact number; any other text is echoed as it
    // stands.
    cells.push_back(parseNumber(date, &number) ? Cell::exact(number) : Cell::text(date));
    return cells;
}

void SurveyBatch::fail(const BatchRecord& record, const std::string& status, const std::string& reason) {
    // Each failed line counts toward run_survey_batch's data-error exit.
    ++lines_failed_;
    std::vector<Cell> cells = echo(record);
    // Pads with default cells, or trims, to one short of the column count, so the status lands in
    // the last column whichever options are on.
    cells.resize(writer_.column_count() - 1);
    cells.push_back(Cell::text(status));
    writer_.row(cells, &output_);
    // The reason is escaped before it reaches the error stream, because it can include text taken
    // from the input line, such as the year.
    messages_.append("declimap: line ")
        .append(std::to_string(line_number_))
        .append(": ")
        .append(escaped(reason))
        .push_back('\n');
}

void SurveyBatch::row(const BatchRecord& record) {
    // Which model answers is asked in double: a float year rounds the last hours of a span up
    // to the next. The model's single-precision interface then takes the date rounded once.
    const double year = record.has_year ? record.year : options_.default_year;
    const double altitude_m = record.has_altitude ? record.altitude_m : options_.default_altitude_m;
    const std::string& year_text = record.has_year ? record.year_text : options_.default_year_text;
    // Without a life span, modelFor alone decides whether the year has a model.
    if (models_.life_span()) {
        const YearFit fit = models_.life_span()->fit(year);
        // too_far fails the line. A year that is only outside the life span is still computed, and
        // one warning naming the first such line covers the whole batch.
        if (fit == YearFit::too_far) {
            fail(record, "no-model", "year " + outOfRangeReason(*models_.life_span(), year_text));
            return;
        }
        if (fit == YearFit::outside_life_span && !warned_year_) {
            warned_year_ = true;
            messages_.append("declimap: line ")
                .append(std::to_string(line_number_))
                .append(": warning: year ")
                .append(outside_reason(*models_.life_span(), year_text))
                .append("; not repeated for later lines\n");
        }
    }
    // modelFor can still refuse a year that the life span accepted; its reason goes into the
    // message.
    const model::Result<MagneticModel*> found = models_.modelFor(year);
    if (!found) {
        fail(record, "no-model", "no model for " + year_text + ": " + found.error().reason);
        return;
    }
    MagneticModel* const model = *found;
    // As a single place's line computes it: in double, rounded once when written.
    const std::optional<model::FieldAndRate> rates =
        fieldAt(*model, models_.singlePrecision(), record.latitude_deg, record.longitude_deg, altitude_m, year);
    // When fieldAt gives no finite result, the line fails with the status no-result.
    if (!rates) {
        fail(record, "no-result", kNoFiniteResult);
        return;
    }
    // Uses the model's altitude for this precision. Of this result, only grid_variation_deg is
    // read, and only under options_.all.
    const PreciseField field = model->precise_field(modelAltitude_km(altitude_m, models_.singlePrecision()),
                                                    record.latitude_deg, record.longitude_deg, year, false);
    // Every good row adds its horizontal intensity to the count behind the one caution printed
    // after the run.
    compass_cautions_.add(rates->horizontal_nT);
    const int p = options_.precision;
    std::vector<Cell> cells = echo(record);
    cells.push_back(Cell::number(rates->declination_deg, p));
    cells.push_back(Cell::number(rates->declination_deg_per_year, p));
    cells.push_back(Cell::text(model->name()));
    if (options_.all) {
        cells.push_back(Cell::number(rates->inclination_deg, p));
        cells.push_back(Cell::number(rates->total_nT, p));
        cells.push_back(Cell::number(rates->horizontal_nT, p));
        cells.push_back(
            models_.uncertainty()
                ? Cell::number(model::declination_uncertainty_deg(*models_.uncertainty(), rates->horizontal_nT), p)
                : Cell::none());
        // kNoGridVariation_deg marks a place without grid variation, which is shown as an empty
        // cell.
        cells.push_back(field.grid_variation_deg == static_cast<double>(kNoGridVariation_deg)
                            ? Cell::none()
                            : Cell::number(field.grid_variation_deg, p));
    }
    bool in_country_grid = false;
    if (options_.grid && options_.country_grid) {
        // The first of the country's grids that holds the place, as --grid-crs auto takes it
        // for one place; UTM/UPS below where there is none.
        for (const int code : grid::gridsForPlace(record.latitude_deg, record.longitude_deg)) {
            // try_emplace stores a null pointer the first time a code is seen. A grid that fails
            // to open stays null, so it is tried once and skipped on later lines.
            auto [at, added] = country_grids_.try_emplace(code);
            if (added) {
                grid::Result<std::unique_ptr<grid::NationalGrid>> opened = grid::NationalGrid::open(code);
                if (opened)
                    at->second = std::move(*opened);
            }
            if (!at->second)
                continue;
            const grid::Result<grid::GridValues> values = at->second->values(record.latitude_deg, record.longitude_deg);
            // A grid that gives no values at this place passes the place on to the next code in
            // the list.
            if (!values)
                continue;
            cells.push_back(Cell::text(at->second->epsgName()));
            cells.push_back(Cell::number(values->convergence_deg, p));
            cells.push_back(
                Cell::number(grid::gridMagneticAngle_deg(rates->declination_deg, values->convergence_deg), p));
            cells.push_back(Cell::text(values->reference));
            in_country_grid = true;
            break;
        }
    }
    // Also reached with country_grid when no grid of the country held the place; the zone and MGRS
    // then fill the grid and reference columns.
    if (options_.grid && !in_country_grid) {
        grid::GridPoint point;
        if (grid::gridPoint(record.latitude_deg, record.longitude_deg, &point)) {
            cells.push_back(Cell::text(grid::zoneName(point)));
            cells.push_back(Cell::number(point.convergence_deg, p));
            cells.push_back(
                Cell::number(grid::gridMagneticAngle_deg(rates->declination_deg, point.convergence_deg), p));
            cells.push_back(Cell::text(point.mgrs));
        } else {
            // Where gridPoint gives no zone, four empty cells keep the row as wide as the header.
            for (int i = 0; i < 4; ++i)
                cells.push_back(Cell::none());
        }
    }
    if (options_.field) {
        // Pushed in the same order as kFieldColumns.
        const model::FieldComponents c = model::fieldComponents(*rates);
        for (const double value :
             {c.x_nT, c.y_nT, c.z_nT, c.h_nT, c.f_nT, c.i_deg, c.d_deg, c.dx_nT_per_year, c.dy_nT_per_year,
              c.dz_nT_per_year, c.dh_nT_per_year, c.df_nT_per_year, c.di_deg_per_year, c.dd_deg_per_year})
            cells.push_back(Cell::number(value, p));
    }
    cells.push_back(Cell::text(kStatusOk));
    writer_.row(cells, &output_);
}

int run_survey_batch(SurveyBatch& batch, const char* path, std::FILE* output, std::FILE* errors) {
    // "-" names standard input, which is read but never closed here.
    const bool standard_input = std::strcmp(path, "-") == 0;
    std::FILE* input = standard_input ? stdin : std::fopen(path, "rb");
    const char* name = standard_input ? "standard input" : path;
    if (input == nullptr) {
        std::fprintf(errors, "declimap: %s: %s\n", escaped(name).c_str(), std::strerror(errno));
        return kExitNoInput;
    }
    // Messages go out on every call; rows go out only when forced or when at least kFlushBytes are
    // buffered. Returns false when a write or flush of the output fails.
    const auto flush = [&](bool force) {
        std::fputs(batch.messages().c_str(), errors);
        batch.messages().clear();
        if (!force && batch.output().size() < kFlushBytes)
            return true;
        const bool written =
            std::fwrite(batch.output().data(), 1, batch.output().size(), output) == batch.output().size() &&
            std::fflush(output) == 0;
        batch.output().clear();
        return written;
    };
    std::string line;
    bool too_long = false, read_failed = false;
    for (;;) {
        const int ch = std::fgetc(input);
        // "\n", "\r" and "\r\n" each end a line. After "\r" a following "\n" is swallowed, and any
        // other character is put back.
        if (ch == EOF || ch == '\n' || ch == '\r') {
            if (ch == '\r') {
                const int next = std::fgetc(input);
                if (next != '\n' && next != EOF)
                    std::ungetc(next, input);
            }
            if (too_long)
                batch.too_long_line();
            else if (!(ch == EOF && line.empty()))
                batch.line(line);
            line.clear();
            too_long = false;
            // A program that writes a line and waits gets its row.
            if (!flush(standard_input)) {
                std::fprintf(errors, "declimap: standard output: %s\n", std::strerror(errno));
                if (!standard_input)
                    std::fclose(input);
                return kExitOutputError;
            }
            if (ch == EOF) {
                // A read error also shows as EOF. It is kept and reported only after the table is
                // finished, so the rows read so far are still written.
                read_failed = std::ferror(input) != 0;
                break;
            }
            continue;
        }
        // Bytes past kMaxLineBytes are dropped, and the line becomes a too-long row when its end
        // arrives.
        if (line.size() < kMaxLineBytes)
            line.push_back(static_cast<char>(ch));
        else
            too_long = true;
    }
    if (!standard_input)
        std::fclose(input);
    // finish returns the rows still buffered with the table's closing appended; flush(true) then
    // writes them all.
    batch.output() = batch.finish();
    if (!flush(true)) {
        std::fprintf(errors, "declimap: standard output: %s\n", std::strerror(errno));
        return kExitOutputError;
    }
    // As the plain batch: the table stays as it is, a person reads the caution once.
    std::fputs(batch.compass_cautions().summary().c_str(), errors);
    // An output error has already returned, so it outranks a read error, and a read error outranks
    // failed lines.
    if (read_failed) {
        std::fprintf(errors, "declimap: %s: %s\n", escaped(name).c_str(), std::strerror(errno));
        return kExitNoInput;
    }
    return batch.lines_failed() > 0 ? kExitDataError : kExitOk;
}

}  // namespace cli
