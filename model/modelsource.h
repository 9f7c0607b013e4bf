// Which model answers a date: the coefficient file as designed, or a model library. The one
// place that decides where the models come from, for the window and the command line alike,
// and that answers "which model, for what years, at this date". Standard C++ only.
//
// Where the models come from (ModelSource::choose), in this order, the same for the window
// and the command line:
//   1. The working folder holds an entry named WMM.COF, of any kind (a link that leads
//      nowhere too): the coefficient file, WMM.COF there. Its load, and a failure to load it
//      with the designed message and status 2, are the designed ones.
//   2. The working folder is a model library (ModelLibrary::is_library): that library, the
//      user's own library read before it. When it cannot be opened, that is the folder's
//      fault, as a bad WMM.COF is: no source, and the reason.
//   3. The library installed beside the program (installed_library_folder), the user's read
//      before it, when it opens.
//   4. Otherwise the coefficient file, WMM.COF in the working folder, whose load then fails
//      with the designed message: a folder without models is told as it always was.
// A coefficient file the user names (the command line's --coefficients) is not chosen here:
// it is the source, loaded once (ModelSource(MagneticModel)).
//
// The user's library is <XDG_DATA_HOME>/declimap/models (model/userlibrary.h); a model folder
// of it hides one of the same name in the library read after it.
#ifndef DECLIMAP_MODEL_MODELSOURCE_H
#define DECLIMAP_MODEL_MODELSOURCE_H

#include <memory>
#include <optional>
#include <string>

#include "model/error.h"
#include "model/geomag.h"
#include "model/modellibrary.h"

namespace model {

// ---- A model's life span ----

// How a decimal year stands to a model's life span, the kLifeSpan_years from its epoch:
// inside it (limits included); outside it by at most one life span more (a warning); or
// farther, or not a number at all (refused: the linear secular variation is then far beyond
// anything it was fitted to).
enum class YearFit { life_span, outside_life_span, too_far };

class LifeSpan {
public:
    // epoch: decimal year of the model's coefficients; model_name as its header names it.
    LifeSpan(float epoch, std::string model_name) : epoch_(epoch), model_name_(std::move(model_name)) {}

    YearFit fit(double year) const;
    // The life span's limits, decimal years, as the float sums they have always been.
    float first_year() const { return epoch_; }
    float last_year() const { return epoch_ + kLifeSpan_years; }
    const std::string& model_name() const { return model_name_; }

private:
    float epoch_;
    std::string model_name_;
};

// ---- Where the models come from ----

// What the choice looks at.
struct SourceFolders {
    std::string working;    // the working folder: its WMM.COF, or it as a library
    std::string installed;  // the installed library (installed_library_folder of the program's folder)
    std::string user;       // the user's library (user_library_folder()); empty for none

    // The folders of this process: the working folder, the library installed beside the
    // program in program_folder, the user's library of the environment.
    static SourceFolders ofProcess(const std::string& program_folder);
};

// The model that answers a place at a date, and what it says of itself.
struct SourceAnswer {
    // The declination, degrees east positive; NaN where no model answers the date.
    float declination_deg = 0;
    // The model that answered, for the rest of its field; none where no model answers.
    std::optional<MagneticModel> model;
    // The decimal year it was evaluated at, in single precision as evaluated.
    float year = 0;
    // The published declination uncertainty of that model, if it has one.
    std::optional<DeclinationUncertainty> uncertainty;
};

class ModelSource {
public:
    // The coefficient file as designed: WMM.COF (or the file set_coefficient_file names),
    // read again through calcul_decliner on every answer, so a changed file takes effect at
    // the next one, and a file that cannot be read ends the process as designed.
    ModelSource() = default;
    // One model loaded once (the command line's coefficient file); its published uncertainty
    // is looked up by its name. Evaluated in single precision, as calcul_decliner evaluates.
    explicit ModelSource(MagneticModel single);
    // A library; named, when not null, is one of its models, which then answers every year it
    // holds (a WMM any year, extrapolated as a coefficient file's model is; IGRF its own span).
    ModelSource(std::shared_ptr<const ModelLibrary> library, const LibraryModel* named);

    // Chooses the source for these folders by the rule at the top of this file. Fails, with
    // the library's Error (naming the file at fault), where the working folder is a library
    // that cannot be opened.
    static Result<ModelSource> choose(const SourceFolders& folders);

    // The installed library, the user's read before it, for what reads a library beside a
    // coefficient file (the strip through time); null where it does not open.
    static std::shared_ptr<const ModelLibrary> installedLibrary(const SourceFolders& folders);

    // The library that answers, or null for a coefficient file.
    const std::shared_ptr<const ModelLibrary>& library() const { return library_; }
    // The days a date may be picked from: a library's first to last day; none for a
    // coefficient file, whose years are those of its one model.
    std::optional<DaySpan> days() const;

    // ---- Answering, for the window ----

    // The declination at a place and day, with the model that gave it:
    //   latitude_deg -90..90, longitude_deg -180..180, altitude_m above the ellipsoid,
    //   day a valid date (for a coefficient file the first day of the year asked, whose
    //   decimal year is that whole year).
    // A coefficient file reads the file again (calcul_decliner) and answers with the model
    // just read; a library with its best model for the day (ModelLibrary::for_date), in
    // double and rounded once, none for a day in a gap.
    SourceAnswer answer(float latitude_deg, float longitude_deg, const CivilDate& day, float altitude_m);
    // The model of the day without a place: a library's for the day (none in a gap), the
    // coefficient file's last read (none before the first read), at the day's decimal year.
    std::optional<MagneticModel> modelOn(const CivilDate& day, float* year) const;
    // "IGRF-14", "WMM-2025": the name of the library's model for the day; empty for a
    // coefficient file or a day no model answers.
    std::string libraryModelName(const CivilDate& day) const;
    // The life-span notice: true when today is past what the source is made for. A library
    // holds today until its last day; a coefficient file's model the whole year of its
    // epoch and the five after it, by the model last read (before any, the shipped WMM-2000).
    bool pastLifeSpan(const CivilDate& today) const;

    // ---- Answering, for the command line ----

    // The model for a decimal year, or a no_model Error whose reason says which years there
    // are ("the library covers 1900-01-01 to 2029-12-31"; a model's name as its file gives it,
    // not escaped). A coefficient file answers with the model read last. The model stays the
    // source's: it is valid until the next call.
    Result<MagneticModel*> modelFor(double year);
    // The published declination uncertainty of the model modelFor last returned, if any.
    const std::optional<DeclinationUncertainty>& uncertainty() const { return uncertainty_; }
    // The life span of the one model that answers every year, extrapolating from its epoch (a
    // coefficient file's, a WMM named in a library); none where the library picks a model
    // for each date or IGRF answers only its own years.
    const std::optional<LifeSpan>& life_span() const { return life_span_; }
    // Whether the models are a coefficient file's, evaluated in single precision as the
    // dialog evaluates them.
    bool singlePrecision() const { return library_ == nullptr; }

private:
    const LibraryModel* entryFor(const CivilDate& day) const;

    std::optional<LifeSpan> life_span_;
    // The coefficient file loaded once; none for the file read on every answer.
    std::optional<MagneticModel> single_;
    std::shared_ptr<const ModelLibrary> library_;
    const LibraryModel* named_ = nullptr;
    // The epoch of the coefficient file last read, for the life-span notice.
    float file_epoch_ = kShippedEpoch;
    // The library's model last returned, for the entry and epoch it was made for (IGRF has a
    // model for each five-year segment; a WMM serves every year).
    std::optional<MagneticModel> current_;
    const LibraryModel* current_entry_ = nullptr;
    double current_epoch_ = 0.0;
    std::optional<DeclinationUncertainty> uncertainty_;

    // The shipped model's epoch, WMM-2000's, whose years hold before any file is read.
    static constexpr float kShippedEpoch = 2000.0f;
};

}  // namespace model

#endif
