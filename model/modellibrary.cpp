#include "model/modellibrary.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>
#include <sstream>
#include <utility>
#include <system_error>

#include "model/geomag.h"
#include "model/igrf.h"
#include "numbers/numbers.h"

namespace model {

namespace fs = std::filesystem;

namespace {

constexpr int kMonths = 12;
constexpr int kMinYear = 1, kMaxYear = 9999;
// A World Magnetic Model holds for five years from its epoch.
constexpr double kWmmLifeSpanYears = 5.0;
constexpr int kWmmDegree = 12;
constexpr double kMaxUncertainty_deg = 180.0;

bool is_leap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month) {
    static constexpr int kDays[kMonths] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap(year) ? 29 : kDays[month - 1];
}

// The first day whose start is at or after the decimal year. The year is brought into
// kMinYear..kMaxYear first (the loaders keep epochs far inside it): the walk below is then at
// most a year of days, and the conversion to int is defined.
CivilDate first_day_from(double year) {
    year = std::isnan(year) ? kMinYear : std::clamp(year, static_cast<double>(kMinYear), static_cast<double>(kMaxYear));
    const int whole = static_cast<int>(std::floor(year));
    CivilDate date{whole, 1, 1};
    while (decimal_year(date) < year)
        date = next_day(date);
    return date;
}

std::string lower(std::string_view text) {
    std::string result(text);
    for (char& ch : result)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return result;
}

// "IGRF14" -> "IGRF-14": the letters, a hyphen, the generation.
std::string igrf_name(const std::string& folder) {
    std::size_t digits = folder.find_first_of("0123456789");
    if (digits == std::string::npos || digits == 0)
        return folder;
    return folder.substr(0, digits) + "-" + folder.substr(digits);
}

}  // namespace

// ---- Dates ----

bool is_valid_date(const CivilDate& date) {
    return date.year >= kMinYear && date.year <= kMaxYear && date.month >= 1 && date.month <= kMonths &&
           date.day >= 1 && date.day <= days_in_month(date.year, date.month);
}

int days_in_year(int year) {
    return is_leap(year) ? 366 : 365;
}

int day_of_year(const CivilDate& date) {
    int day = date.day;
    for (int month = 1; month < date.month; ++month)
        day += days_in_month(date.year, month);
    return day;
}

double decimal_year(const CivilDate& date) {
    return date.year + static_cast<double>(day_of_year(date) - 1) / days_in_year(date.year);
}

CivilDate previous_day(const CivilDate& date) {
    if (date.day > 1)
        return {date.year, date.month, date.day - 1};
    if (date.month > 1)
        return {date.year, date.month - 1, days_in_month(date.year, date.month - 1)};
    return {date.year - 1, kMonths, 31};
}

CivilDate next_day(const CivilDate& date) {
    if (date.day < days_in_month(date.year, date.month))
        return {date.year, date.month, date.day + 1};
    if (date.month < kMonths)
        return {date.year, date.month + 1, 1};
    return {date.year + 1, 1, 1};
}

bool parse_iso_date(std::string_view text, CivilDate* date) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    auto number = [&](std::size_t from, std::size_t count, int* value) {
        int result = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            result = result * 10 + (text[i] - '0');
        }
        *value = result;
        return true;
    };
    CivilDate parsed;
    if (!number(0, 4, &parsed.year) || !number(5, 2, &parsed.month) || !number(8, 2, &parsed.day))
        return false;
    if (!is_valid_date(parsed))
        return false;
    *date = parsed;
    return true;
}

std::string iso_date(const CivilDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

// ---- Uncertainty ----

double declination_uncertainty_deg(const DeclinationUncertainty& model, double horizontal_nT) {
    if (!(horizontal_nT > 0.0))
        return kMaxUncertainty_deg;
    const double over_h = model.per_h_nT_deg / horizontal_nT;
    return std::min(kMaxUncertainty_deg, std::sqrt(model.constant_deg * model.constant_deg + over_h * over_h));
}

std::optional<DeclinationUncertainty> published_uncertainty(std::string_view model_name) {
    if (model_name == "WMM-2025")
        return kWmm2025DeclinationUncertainty;
    if (model_name == "WMM-2020")
        return kWmm2020DeclinationUncertainty;
    return std::nullopt;
}

std::string installed_library_folder(const std::string& program_folder) {
    return program_folder + "/../share/declimap/models";
}

// ---- WMM.COF ----

namespace {

// Where the record's four numbers are, a record line of any degree read whole: n, m, then
// g, h and their yearly rates. nullopt for a line that is no record (no two whole numbers
// first) or whose indexes are no coefficient's (m > n, or negative), which the loader skips
// as the single-model loader does.
struct Record {
    long n = 0, m = 0;
    double values[4] = {};
};

// Reads one line of the records; returns the fault where it is a record with a bad number.
Result<std::optional<Record>> readRecord(std::string_view line, const std::string& path, int line_number) {
    std::istringstream words{std::string(line)};
    Record record;
    if (!(words >> record.n >> record.m))
        return std::optional<Record>();
    if (record.n < 1 || record.m < 0 || record.m > record.n)
        return std::optional<Record>();
    if (record.n > kMaxModelDegree) {
        return fail(Error::Kind::bad_content, path, line_number,
                    "degree " + std::to_string(record.n) + " is beyond the highest this program evaluates (" +
                        std::to_string(kMaxModelDegree) + ")");
    }
    static constexpr double kLimits[4] = {kMaxCoefficient_nT, kMaxCoefficient_nT, kMaxCoefficientRate_nTPerYear,
                                          kMaxCoefficientRate_nTPerYear};
    for (int i = 0; i < 4; ++i) {
        std::string word;
        if (!(words >> word))
            return fail(Error::Kind::bad_content, path, line_number, "four numbers expected after n and m");
        if (!numbers::parse(word, &record.values[i])) {
            // "nan", "inf" or a number beyond a double, which the single-model loader's scan
            // reads as what it is: told as it tells them.
            const char* start = word.c_str();
            float scanned = 0.0f;
            const bool whole =
                numbers::scan(&start, word.c_str() + word.size(), &scanned) && start == word.c_str() + word.size();
            return fail(Error::Kind::bad_content, path, line_number,
                        whole && !std::isfinite(scanned) ? "not a finite number" : "not a number");
        }
        if (!std::isfinite(record.values[i]))
            return fail(Error::Kind::bad_content, path, line_number, "not a finite number");
        if (!(std::fabs(record.values[i]) <= kLimits[i]))
            return fail(Error::Kind::bad_content, path, line_number,
                        i < 2 ? "coefficient beyond " + numbers::fixed(kLimits[i], 0) + " nT"
                              : "yearly change beyond " + numbers::fixed(kLimits[i], 0) + " nT a year");
    }
    return std::optional<Record>(record);
}

}  // namespace

Result<HarmonicModel> read_wmm_file(const std::string& path) {
    // The file passes the same checks as one read on its own (complete, finite, ended), so a
    // library never answers from a file that the single-model loader refuses; then every
    // degree in it is read, in double, and checked as the first twelve are.
    Result<std::string> read = read_model_file(path.c_str(), kMaxModelFile_bytes);
    if (!read)
        return numbers::Unexpected(std::move(read).error());
    const std::string& bytes = *read;
    const ModelLoad checked = load_coefficient_bytes(path.c_str(), bytes, kWmmDegree);
    if (!checked)
        return numbers::Unexpected(checked.error());
    std::istringstream file(bytes);
    std::string line;
    std::getline(file, line);
    std::istringstream header(line);
    std::string epoch_text, name;
    double epoch = 0;
    header >> epoch_text >> name;
    numbers::parse(epoch_text, &epoch);  // checked above
    // The checked model's name: its first 19 characters, as the single-model loader keeps it.
    name = checked->name();

    PackedCoefficients packed;
    std::vector<bool> seen;
    int degree = 0;
    int line_number = 1;
    while (std::getline(file, line) && line.rfind("9999", 0) != 0) {
        ++line_number;
        Result<std::optional<Record>> record = readRecord(line, path, line_number);
        if (!record)
            return numbers::Unexpected(std::move(record).error());
        if (!*record)
            continue;  // blank lines and the like
        const Record& r = **record;
        const int n = static_cast<int>(r.n), m = static_cast<int>(r.m);
        if (n > degree) {
            degree = n;
            const std::size_t size = static_cast<std::size_t>(packedSize(degree));
            for (std::vector<double>* v : {&packed.g, &packed.h, &packed.g_rate, &packed.h_rate})
                v->resize(size, 0.0);
            seen.resize(size, false);
        }
        const int i = packedIndex(n, m);
        packed.g[i] = r.values[0];
        packed.h[i] = r.values[1];
        packed.g_rate[i] = r.values[2];
        packed.h_rate[i] = r.values[3];
        seen[static_cast<std::size_t>(i)] = true;
    }
    // A file with a row missing must not pass for a model without that term.
    for (int n = 1; n <= degree; ++n) {
        for (int m = 0; m <= n; ++m) {
            if (!seen[static_cast<std::size_t>(packedIndex(n, m))])
                return fail(Error::Kind::bad_content, path, 0,
                            "missing coefficient n=" + std::to_string(n) + " m=" + std::to_string(m));
        }
    }
    return HarmonicModel(name, epoch, degree, std::move(packed));
}

// ---- The library ----

bool ModelLibrary::is_model_folder_name(std::string_view name) {
    return name.rfind("WMM", 0) == 0 || name.rfind("IGRF", 0) == 0;
}

namespace {

// An entry of any kind, a link that leads nowhere included.
bool has_entry(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// The union of the models' years as runs of whole days, in order.
std::vector<DaySpan> spans_of(const std::vector<LibraryModel>& models) {
    std::vector<std::pair<double, double>> years;
    for (const LibraryModel& m : models)
        years.emplace_back(m.first_year, m.end_year);
    std::sort(years.begin(), years.end());
    std::vector<std::pair<double, double>> merged;
    for (const auto& span : years) {
        if (!merged.empty() && span.first <= merged.back().second) {
            merged.back().second = std::max(merged.back().second, span.second);
        } else {
            merged.push_back(span);
        }
    }
    std::vector<DaySpan> days;
    for (const auto& [first, end] : merged) {
        const CivilDate first_day = first_day_from(first);
        const CivilDate last_day = previous_day(first_day_from(end));
        if (last_day < first_day)
            continue;  // less than a day
        days.push_back({first_day, last_day});
    }
    return days;
}

}  // namespace

std::string describe_spans(const std::vector<DaySpan>& spans) {
    std::string text;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        if (i > 0)
            text += i + 1 == spans.size() ? " and " : ", ";
        text += iso_date(spans[i].first) + " to " + iso_date(spans[i].last);
    }
    return text;
}

bool ModelLibrary::holds_single_model_file(const std::string& folder) {
    return has_entry(fs::path(folder) / kSingleModelFile);
}

bool ModelLibrary::is_library(const std::string& folder) {
    if (holds_single_model_file(folder))
        return false;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!is_model_folder_name(it->path().filename().string()))
            continue;
        if (has_entry(it->path() / kSingleModelFile) || has_entry(it->path() / kIgrfFile))
            return true;
    }
    return false;
}

Result<ModelLibrary> ModelLibrary::open(const std::string& folder) {
    return open(std::vector<std::string>{folder});
}

Result<ModelLibrary> ModelLibrary::open(const std::vector<std::string>& libraries) {
    ModelLibrary result;
    std::error_code ec;
    std::vector<fs::path> folders;
    for (const std::string& folder : libraries) {
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const bool hidden = std::any_of(folders.begin(), folders.end(), [&](const fs::path& kept) {
                return kept.filename() == it->path().filename();
            });
            if (!hidden)
                folders.push_back(it->path());
        }
        if (ec)
            return fail(Error::Kind::cannot_open, folder, 0, ec.message());
    }
    const std::string folder = libraries.empty() ? std::string() : libraries.back();
    // By name, except that of several IGRF generations the newest comes first, and so answers.
    const auto igrf_generation = [](const fs::path& p) {
        const std::string name = p.filename().string();
        return name.rfind("IGRF", 0) == 0 ? std::atoi(name.c_str() + 4) : -1;
    };
    std::sort(folders.begin(), folders.end(), [&](const fs::path& a, const fs::path& b) {
        const int ga = igrf_generation(a), gb = igrf_generation(b);
        if (ga >= 0 && gb >= 0 && ga != gb)
            return ga > gb;
        return a.filename() < b.filename();
    });
    std::string igrf_path;  // the IGRF table that answers
    for (const fs::path& sub : folders) {
        if (!is_model_folder_name(sub.filename().string()))
            continue;
        LibraryModel entry;
        entry.folder = sub.filename().string();
        if (has_entry(sub / kSingleModelFile)) {
            entry.path = (sub / kSingleModelFile).string();
            Result<HarmonicModel> read = read_wmm_file(entry.path);
            if (!read) {
                result.left_out_.push_back({entry.folder, read.error().located()});
                continue;
            }
            HarmonicModel& wmm = *read;
            entry.kind = ModelKind::wmm;
            entry.name = wmm.name();
            entry.first_year = wmm.epoch();
            entry.end_year = wmm.epoch() + kWmmLifeSpanYears;
            entry.uncertainty = published_uncertainty(entry.name);
            entry.high_resolution = wmm.degree() > kWmmDegree;
            result.models_.push_back(entry);
            result.wmm_.push_back(std::move(wmm));
        } else if (has_entry(sub / kIgrfFile)) {
            entry.path = (sub / kIgrfFile).string();
            if (result.igrf_) {
                // One IGRF answers: the first folder's.
                result.left_out_.push_back(
                    {entry.folder, entry.path + ": a second IGRF table; " + igrf_path + " answers"});
                continue;
            }
            entry.kind = ModelKind::igrf;
            entry.name = igrf_name(entry.folder);
            Result<Igrf> read = Igrf::read(entry.path, entry.name);
            if (!read) {
                result.left_out_.push_back({entry.folder, read.error().located()});
                continue;
            }
            auto igrf = std::make_shared<Igrf>(std::move(*read));
            entry.first_year = igrf->first_year();
            entry.end_year = igrf->end_year();
            result.igrf_ = std::move(igrf);
            result.models_.push_back(entry);
            result.wmm_.emplace_back();
            igrf_path = entry.path;
        } else if (fs::is_directory(sub, ec)) {
            result.left_out_.push_back(
                {entry.folder, sub.string() + ": no " + kSingleModelFile + " or " + kIgrfFile + " in it"});
        }
    }
    // The folders left out are named in the order of their names, whichever was tried first.
    std::stable_sort(result.left_out_.begin(), result.left_out_.end(),
                     [](const LeftOutModel& a, const LeftOutModel& b) { return a.folder < b.folder; });
    if (result.models_.empty()) {
        // Each model folder's own fault (each naming its file), or that there is none.
        if (result.left_out_.empty())
            return fail(Error::Kind::no_model, folder, 0,
                        std::string("no model (no sub-folder with WMM.COF or ") + kIgrfFile + ")");
        std::string faults;
        for (const LeftOutModel& left : result.left_out_)
            faults += (faults.empty() ? "" : "; ") + left.reason;
        return fail(Error::Kind::no_model, std::string(), 0, faults);
    }
    double first = result.models_.front().first_year, end = result.models_.front().end_year;
    for (const LibraryModel& m : result.models_) {
        first = std::min(first, m.first_year);
        end = std::max(end, m.end_year);
    }
    result.first_day_ = first_day_from(first);
    result.last_day_ = previous_day(first_day_from(end));
    result.spans_ = spans_of(result.models_);
    return result;
}

const LibraryModel* ModelLibrary::find(std::string_view name) const {
    const std::string wanted = lower(name);
    for (const LibraryModel& m : models_) {
        if (lower(m.folder) == wanted || lower(m.name) == wanted)
            return &m;
    }
    return nullptr;
}

const LibraryModel* ModelLibrary::for_date(const CivilDate& date) const {
    if (!is_valid_date(date) || date < first_day_ || last_day_ < date)
        return nullptr;
    return for_year(decimal_year(date));
}

const LibraryModel* ModelLibrary::for_year(double year) const {
    if (!(year >= decimal_year(first_day_) && year < decimal_year(next_day(last_day_))))
        return nullptr;
    const LibraryModel* igrf = nullptr;
    for (const LibraryModel& m : models_) {
        if (m.kind == ModelKind::igrf)
            igrf = &m;
    }
    if (igrf != nullptr && year >= igrf->first_year && year < igrf_->last_epoch())
        return igrf;
    // The standard models first: a printed map and the makers' own calculator start from them.
    for (const bool high_resolution : {false, true}) {
        const LibraryModel* newest = nullptr;
        for (const LibraryModel& m : models_) {
            if (m.kind == ModelKind::wmm && m.high_resolution == high_resolution && m.covers(year) &&
                (newest == nullptr || m.first_year > newest->first_year))
                newest = &m;
        }
        if (newest != nullptr)
            return newest;
    }
    if (igrf != nullptr && igrf->covers(year))
        return igrf;
    return nullptr;
}

HarmonicModel ModelLibrary::at(const LibraryModel& model, double year) const {
    const std::size_t index = static_cast<std::size_t>(&model - models_.data());
    if (model.kind == ModelKind::igrf)
        return igrf_->segment(year);
    return wmm_.at(index);
}

double ModelLibrary::epoch_at(const LibraryModel& model, double year) const {
    if (model.kind == ModelKind::igrf)
        return igrf_->segment(year).epoch();
    return model.first_year;
}

}  // namespace model
