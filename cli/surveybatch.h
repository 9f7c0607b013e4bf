// The batch as a table (--batch --format tsv|csv|geojson): one row for every place read, with
// the same columns on every row, good or bad, named in a header line; the inputs echoed; the
// grid (--grid) and the whole field (--field) on request; a status column last. Standard C++
// only.
#ifndef DECLIMAP_CLI_SURVEYBATCH_H
#define DECLIMAP_CLI_SURVEYBATCH_H

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/batchformat.h"
#include "cli/batchinput.h"
#include "grid/nationalgrid.h"

namespace cli {

struct SurveyOptions {
    TableFormat format = TableFormat::tsv;
    bool header = false;
    bool all = false;   // inclination, intensities, uncertainty, grid variation
    bool grid = false;  // zone, convergence, grid-magnetic angle, MGRS
    // With grid (--grid-crs auto): each line in its country's grid where declimap knows one,
    // else UTM/UPS; the columns grid, convergence_deg, grid_magnetic_angle_deg, reference.
    bool country_grid = false;
    bool field = false;  // X, Y, Z, H, F, I, D and their yearly changes
    int precision = kDefaultPrecision;
    double default_altitude_m = 0;  // for lines that give none (checked by the caller)
    double default_year = 0;        // likewise
    std::string default_year_text;  // how the default year is echoed: "2026-12-17", "2004.5"
    // Where a place's name is looked up (it must outlive the batch); null for none.
    const places::Gazetteer* gazetteer = nullptr;
};

// The status column of a row that has its values.
inline constexpr const char* kStatusOk = "ok";

// The column names for the options, in order:
//   line, the input's carried columns (an id, a name: see BatchInput::carried_columns), then
//   latitude longitude altitude_m date declination_deg declination_change_deg_per_year
//   model
//   with all: inclination_deg total_intensity_nT horizontal_intensity_nT uncertainty_deg
//             grid_variation_deg
//   with grid: zone convergence_deg grid_magnetic_angle_deg mgrs (with country_grid: grid
//              convergence_deg grid_magnetic_angle_deg reference)
//   with field: x_nT y_nT z_nT h_nT f_nT i_deg d_deg dx_nT_per_year dy_nT_per_year
//               dz_nT_per_year dh_nT_per_year df_nT_per_year di_deg_per_year dd_deg_per_year
//   status
std::vector<std::string> survey_columns(const SurveyOptions& options, const std::vector<std::string>& carried = {});

class SurveyBatch {
public:
    SurveyBatch(ModelSource models, SurveyOptions options);

    // What comes after the rows (GeoJSON's closing), and before them where no line came: what
    // comes before the rows (the header line, GeoJSON's opening) is written with the first
    // line that is not blank or a comment, which says what columns the input carries.
    std::string finish();

    // One input line (its line end removed): its row, if it has one, goes to output(); a
    // message for a bad line ("declimap: line 3: ...") to messages().
    void line(std::string_view text);
    // A line longer than kMaxLineBytes, not kept: a row with the status "too-long".
    void too_long_line();

    std::string& output() { return output_; }
    std::string& messages() { return messages_; }
    std::uint64_t lines_failed() const { return lines_failed_; }
    // The lines where a compass is weak, for the one caution at the end of the run.
    const CompassCautionCount& compass_cautions() const { return compass_cautions_; }

private:
    void start();
    void row(const BatchRecord& record);
    void fail(const BatchRecord& record, const std::string& status, const std::string& reason);
    // The cells every row starts with: the line number and the inputs as read.
    std::vector<Cell> echo(const BatchRecord& record) const;

    ModelSource models_;
    SurveyOptions options_;
    TableWriter writer_;
    BatchInput input_;
    bool started_ = false;
    std::uint64_t line_number_ = 0;  // an integer to 2^64, never a float that skips numbers
    std::uint64_t lines_failed_ = 0;
    CompassCautionCount compass_cautions_;
    bool warned_year_ = false;
    std::string output_, messages_;
    // The country grids opened so far, each once (null: it did not open).
    std::map<int, std::unique_ptr<grid::NationalGrid>> country_grids_;
};

// Runs the table batch over a file ("-": standard input), rows to output, messages to errors.
// Returns kExitOk, kExitDataError when a line failed, kExitNoInput when the input cannot be
// read, kExitOutputError when the output cannot be written.
int run_survey_batch(SurveyBatch& batch, const char* path, std::FILE* output, std::FILE* errors);

}  // namespace cli

#endif
