// A model library: a folder with one sub-folder per model (WMM2015v2/WMM.COF, ...,
// WMM2025/WMM.COF, IGRF14/igrf14coeffs.txt), which answers each date with the best model for
// it. Also the calendar the library's dates need, and the published uncertainty of the models
// that have one.
//
// Standard C++ only.
#ifndef DECLIMAP_MODEL_MODELLIBRARY_H
#define DECLIMAP_MODEL_MODELLIBRARY_H

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/error.h"
#include "model/harmonicmodel.h"

namespace model {

// ---- Dates ----

// A day of the Gregorian calendar.
struct CivilDate {
    int year = 0, month = 0, day = 0;  // month 1 to 12, day 1 to 31
    friend bool operator==(const CivilDate& a, const CivilDate& b) {
        return a.year == b.year && a.month == b.month && a.day == b.day;
    }
    friend bool operator<(const CivilDate& a, const CivilDate& b) {
        return a.year != b.year ? a.year < b.year : a.month != b.month ? a.month < b.month : a.day < b.day;
    }
};

// True for a real day of years 1 to 9999 (2026-02-30 and 2026-13-01 are not).
bool is_valid_date(const CivilDate& date);
int days_in_year(int year);  // 365 or 366
// The day of a valid date, 1 for 1 January.
int day_of_year(const CivilDate& date);
// The decimal year of the start of a valid date, as the models' own software counts it:
// year + (day of the year - 1) / (days in that year); 2024-12-31 is 2024 + 365/366.
double decimal_year(const CivilDate& date);
// The day before / after a valid date.
CivilDate previous_day(const CivilDate& date);
CivilDate next_day(const CivilDate& date);
// Reads "YYYY-MM-DD" (exactly four, two and two digits). Returns false, *date untouched,
// for any other text or a day the calendar does not have.
bool parse_iso_date(std::string_view text, CivilDate* date);
std::string iso_date(const CivilDate& date);  // "1962-05-01"

// ---- Published uncertainty ----

// One standard deviation of the declination over the whole globe, as the model's report gives
// it: sigma_D = sqrt(a^2 + (b / H)^2) degrees, H the horizontal intensity in nT.
struct DeclinationUncertainty {
    double constant_deg;  // a
    double per_h_nT_deg;  // b, nT degrees
};
inline constexpr DeclinationUncertainty kWmm2025DeclinationUncertainty{0.26, 5417.0};
inline constexpr DeclinationUncertainty kWmm2020DeclinationUncertainty{0.26, 5625.0};
// Degrees; capped at 180 (and 180 where H is 0).
double declination_uncertainty_deg(const DeclinationUncertainty& model, double horizontal_nT);
// The published uncertainty of a model by the name its file gives it ("WMM-2025"); none for
// a model without a published error model (WMM-2000, WMM-2015v2, IGRF-14).
std::optional<DeclinationUncertainty> published_uncertainty(std::string_view model_name);

// ---- The library ----

enum class ModelKind { wmm, igrf };

struct LibraryModel {
    std::string folder;  // the sub-folder's name, by which a user names it: "WMM2025", "IGRF14"
    std::string name;    // the name shown: "WMM-2025" (its file's header), "IGRF-14"
    ModelKind kind = ModelKind::wmm;
    std::string path;  // its coefficient file
    // The years it holds for, [first_year, end_year): a WMM its epoch and five years; IGRF
    // its first epoch to five years after its last.
    double first_year = 0, end_year = 0;
    // The published declination uncertainty, for the models that have one.
    std::optional<DeclinationUncertainty> uncertainty;
    // A model of a degree above the standard model's 12 (the crustal field of a high-resolution
    // model): it answers a date only where it is named, or where no standard model covers it.
    bool high_resolution = false;

    bool covers(double year) const { return year >= first_year && year < end_year; }
};

class Igrf;

// A run of days, both included.
struct DaySpan {
    CivilDate first, last;
};

// "2015-01-01 to 2019-12-31 and 2025-01-01 to 2029-12-31": the spans in order, the last two
// joined by "and", the others by commas.
std::string describe_spans(const std::vector<DaySpan>& spans);

// A model folder of a library that does not answer: its folder's name and why, naming the
// file ("/lib/WMM2030/WMM.COF: line 3: not a finite number").
struct LeftOutModel {
    std::string folder;
    std::string reason;
};

class ModelLibrary {
public:
    // The file of a folder that makes it a single model's folder, used as it always was.
    static constexpr const char* kSingleModelFile = "WMM.COF";
    static constexpr const char* kIgrfFile = "igrf14coeffs.txt";

    // A library's sub-folders are named after their models, "WMM2025", "IGRF14": only such a
    // folder counts, so that a folder of other things (the temporary folder, a home with a
    // project holding a WMM.COF somewhere below) is never taken for a library.
    static bool is_model_folder_name(std::string_view name);

    // True when folder has an entry named WMM.COF of any kind: a file, but also a link that
    // leads nowhere or a FIFO, which the load then refuses with its reason; such a folder is
    // a single model's, never a library.
    static bool holds_single_model_file(const std::string& folder);

    // True when folder holds no WMM.COF of its own (holds_single_model_file) and at least one
    // model-named sub-folder (is_model_folder_name) with an entry named WMM.COF or the IGRF
    // table.
    static bool is_library(const std::string& folder);

    // Reads and checks every model of folder, each as a whole: a WMM.COF as
    // load_coefficient_file checks it, the IGRF table as Igrf::read does. A model whose file
    // is refused, a model-named sub-folder with neither file, and a second IGRF table are left
    // out (left_out() says which and why) and the others answer. Returns the library, or the
    // Error when the folder cannot be listed (cannot_open, naming the folder) or no model is
    // left (no_model: the folder with "no model (...)" when it has no model folder at all,
    // otherwise no file and every model left out with its reason, joined by "; ").
    static Result<ModelLibrary> open(const std::string& folder);
    // The same over several folders read as one library: a model folder of an earlier one
    // (the user's own library) hides one of the same name in a later one (the installed).
    static Result<ModelLibrary> open(const std::vector<std::string>& folders);

    const std::vector<LibraryModel>& models() const { return models_; }
    // The model folders open() left out, in the folders' order.
    const std::vector<LeftOutModel>& left_out() const { return left_out_; }
    // The days some model answers, in order, without overlaps: one span, first_day() to
    // last_day(), unless the library has a gap.
    const std::vector<DaySpan>& covered_spans() const { return spans_; }
    // The date as a valid day some model answers (for_date gives a model for it).
    bool covers(const CivilDate& date) const { return for_date(date) != nullptr; }

    // The model a user names: its folder ("WMM2020", any case) or its name ("WMM-2020").
    // nullptr when the library has none.
    const LibraryModel* find(std::string_view name) const;

    // The best model for a date: IGRF from its first epoch to its last (definitive and
    // interpolated, better than any forecast), after that the newest WMM that holds the date,
    // then IGRF's own forecast. nullptr for a day outside [first_day(), last_day()] or in a
    // gap no model holds.
    const LibraryModel* for_date(const CivilDate& date) const;
    // The same for a decimal year: nullptr before the start of first_day() or from the end of
    // last_day() on.
    const LibraryModel* for_year(double year) const;

    CivilDate first_day() const { return first_day_; }
    CivilDate last_day() const { return last_day_; }

    // The model at a decimal year, for evaluation at that year: a WMM as its file gives it;
    // IGRF's interpolation segment that holds the year (its epoch the segment's first, its
    // rate the slope there), which serves every year of the segment. model must be one of
    // models().
    HarmonicModel at(const LibraryModel& model, double year) const;
    // The epoch of the model at() gives: whether two years share one model.
    double epoch_at(const LibraryModel& model, double year) const;

private:
    std::vector<LibraryModel> models_;
    std::vector<HarmonicModel> wmm_;  // parallel to models_ (unused for IGRF)
    std::shared_ptr<const Igrf> igrf_;
    CivilDate first_day_, last_day_;
    std::vector<DaySpan> spans_;
    std::vector<LeftOutModel> left_out_;
};

// The library a program installed in <prefix>/bin finds: <prefix>/share/declimap/models, given
// the program's own folder.
std::string installed_library_folder(const std::string& program_folder);

// The largest coefficient file a library reads: a model of degree kMaxModelDegree written as
// the makers write theirs (some 60 bytes a record) with room to spare. The single-model loader
// keeps its own smaller limit, kMaxCoefficientFile_bytes.
inline constexpr long kMaxModelFile_bytes = 8L << 20;  // 8 MiB

// Reads a WMM.COF ("epoch name", then "n m g h g-rate h-rate" up to a line starting with
// 9999) into a double-precision model of every degree in it (a high-resolution model's crustal
// field included). Returns the loader's Error when it cannot, when load_coefficient_file would
// refuse the file, or when a record of any degree is bad: a degree beyond kMaxModelDegree, a
// number that is not finite or beyond the loader's limits, a row missing below the highest
// degree. The file is read once, so what is checked is what is used.
Result<HarmonicModel> read_wmm_file(const std::string& path);

}  // namespace model

#endif
