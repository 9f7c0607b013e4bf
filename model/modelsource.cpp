#include "model/modelsource.h"

#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include "model/userlibrary.h"

namespace model {

namespace {

// The calendar years a coefficient file's epoch may name; outside them (or NaN) the epoch of
// the file read before stays the one the notice counts from.
constexpr float kEarliestEpoch = 1.0f;
constexpr float kLatestEpoch = 9000.0f;

}  // namespace

// ---- Life span ----

YearFit LifeSpan::fit(double year) const {
    // The limits as the float sums they have always been, compared in double.
    const double first = epoch_;
    const double last = static_cast<double>(epoch_ + kLifeSpan_years);
    if (year >= first && year <= last)
        return YearFit::life_span;
    if (year >= static_cast<double>(epoch_ - kLifeSpan_years) &&
        year <= static_cast<double>(epoch_ + 2 * kLifeSpan_years))
        return YearFit::outside_life_span;
    return YearFit::too_far;  // a NaN too: no comparison holds
}

// ---- The source ----

SourceFolders SourceFolders::ofProcess(const std::string& program_folder) {
    std::error_code ec;
    return {std::filesystem::current_path(ec).string(), installed_library_folder(program_folder),
            user_library_folder()};
}

ModelSource::ModelSource(MagneticModel single)
    : life_span_(LifeSpan(single.epoch(), single.name())),
      single_(std::move(single)),
      uncertainty_(published_uncertainty(single_->name())) {}

ModelSource::ModelSource(std::shared_ptr<const ModelLibrary> library, const LibraryModel* named)
    : library_(std::move(library)), named_(named) {
    // A WMM named in the library answers every year, as a coefficient file's does.
    if (named_ != nullptr && named_->kind == ModelKind::wmm)
        life_span_.emplace(static_cast<float>(named_->first_year), named_->name);
}

Result<ModelSource> ModelSource::choose(const SourceFolders& folders) {
    // 1. A WMM.COF here of any kind is this folder's model.
    if (ModelLibrary::holds_single_model_file(folders.working))
        return ModelSource();
    // 2. A library here: its failure to open is this folder's fault.
    const bool library_here = ModelLibrary::is_library(folders.working);
    const std::string& folder = library_here ? folders.working : folders.installed;
    Result<ModelLibrary> opened = ModelLibrary::open(with_user_library(folder, folders.user));
    if (opened)
        return ModelSource(std::make_shared<const ModelLibrary>(std::move(*opened)), nullptr);
    if (library_here)
        return numbers::unexpected(std::move(opened).error());
    // 3. and 4. No installed library that opens: the designed coefficient file, whose
    // missing file is told as designed.
    return ModelSource();
}

std::shared_ptr<const ModelLibrary> ModelSource::installedLibrary(const SourceFolders& folders) {
    Result<ModelLibrary> opened = ModelLibrary::open(with_user_library(folders.installed, folders.user));
    if (!opened)
        return nullptr;
    return std::make_shared<const ModelLibrary>(std::move(*opened));
}

std::optional<DaySpan> ModelSource::days() const {
    if (!library_)
        return std::nullopt;
    return DaySpan{library_->first_day(), library_->last_day()};
}

const LibraryModel* ModelSource::entryFor(const CivilDate& day) const {
    // The library's range is its first to last day; a library with a gap between its models
    // has days in it that no model answers.
    return library_ ? library_->for_date(day) : nullptr;
}

SourceAnswer ModelSource::answer(float latitude_deg, float longitude_deg, const CivilDate& day, float altitude_m) {
    SourceAnswer answer;
    answer.year = static_cast<float>(decimal_year(day));
    if (!library_) {
        answer.declination_deg = calcul_decliner(latitude_deg, longitude_deg, answer.year, altitude_m);
        answer.model = MagneticModel::loaded();
        answer.uncertainty = published_uncertainty(answer.model->name());
        const float epoch = answer.model->epoch();
        // Written so that a NaN fails both comparisons.
        if (epoch >= kEarliestEpoch && epoch <= kLatestEpoch)
            file_epoch_ = epoch;
        return answer;
    }
    const LibraryModel* entry = entryFor(day);
    if (entry == nullptr) {
        answer.declination_deg = NAN;
        return answer;
    }
    answer.model.emplace(library_->at(*entry, decimal_year(day)));
    answer.uncertainty = entry->uncertainty;
    // The same single-precision kilometres calcul_decliner hands to the synthesis.
    answer.declination_deg =
        answer.model->field(altitude_m / kMetresPerKilometre, latitude_deg, longitude_deg, answer.year).declination_deg;
    return answer;
}

std::optional<MagneticModel> ModelSource::modelOn(const CivilDate& day, float* year) const {
    *year = static_cast<float>(decimal_year(day));
    if (!library_) {
        MagneticModel loaded = MagneticModel::loaded();
        if (loaded.name()[0] == '\0')
            return std::nullopt;
        return loaded;
    }
    const LibraryModel* entry = entryFor(day);
    if (entry == nullptr)
        return std::nullopt;
    return MagneticModel(library_->at(*entry, decimal_year(day)));
}

std::string ModelSource::libraryModelName(const CivilDate& day) const {
    const LibraryModel* entry = entryFor(day);
    return entry == nullptr ? std::string() : entry->name;
}

bool ModelSource::pastLifeSpan(const CivilDate& today) const {
    if (library_)
        return library_->last_day() < today;
    return today.year > static_cast<int>(std::floor(file_epoch_)) + static_cast<int>(kLifeSpan_years);
}

Result<MagneticModel*> ModelSource::modelFor(double year) {
    if (single_)
        return &*single_;
    if (!library_) {
        current_.emplace(MagneticModel::loaded());
        uncertainty_ = published_uncertainty(current_->name());
        return &*current_;
    }
    const LibraryModel* entry = named_;
    if (entry == nullptr) {
        entry = library_->for_year(year);
    } else if (entry->kind == ModelKind::igrf && !entry->covers(year)) {
        entry = nullptr;
    }
    if (entry == nullptr) {
        return fail(Error::Kind::no_model, std::string(), 0,
                    named_ == nullptr
                        ? "the library covers " + describe_spans(library_->covered_spans())
                        : named_->name + " holds " + std::to_string(static_cast<int>(named_->first_year)) + ".0 to " +
                              std::to_string(static_cast<int>(named_->end_year)) + ".0");
    }
    // A new model only where the year leaves the last one's segment.
    const double epoch = library_->epoch_at(*entry, year);
    if (!current_ || entry != current_entry_ || epoch != current_epoch_) {
        current_.emplace(library_->at(*entry, year));
        current_entry_ = entry;
        current_epoch_ = epoch;
        uncertainty_ = entry->uncertainty;
    }
    return &*current_;
}

}  // namespace model
