// Which model answers: the source chosen for a table of folders (the working folder, the
// installed library, the user's), missing, empty and broken ones included; then what each
// kind of source answers for a table of dates, and its life-span notice.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "model/geomag.h"
#include "model/modelsource.h"
#include "tests/model/model_test_support.h"

namespace fs = std::filesystem;

namespace {

const fs::path kModels = DECLIMAP_SOURCE_DIR "/data/models";

// What a folder of the table holds.
enum class Holds {
    nothing,           // no such folder
    empty,             // a folder with nothing in it
    coefficient_file,  // WMM.COF (the shipped WMM-2000)
    broken_link,       // WMM.COF, a link that leads nowhere
    wmm2025,           // a library of WMM2025 alone
    wmm2020,           // a library of WMM2020 alone
    bad_library,       // a library whose one model is refused
    half_bad_library,  // a library of WMM2025 and a refused WMMjunk
    other_things,      // sub-folders not named as models, one holding a WMM.COF
};

void make(const fs::path& folder, Holds holds) {
    if (holds == Holds::nothing)
        return;
    fs::create_directories(folder);
    switch (holds) {
        case Holds::coefficient_file:
            fs::copy_file(shipped_coefficients(), folder / "WMM.COF");
            break;
        case Holds::broken_link:
            fs::create_symlink(folder / "nowhere", folder / "WMM.COF");
            break;
        case Holds::wmm2025:
        case Holds::half_bad_library:
            fs::create_directories(folder / "WMM2025");
            fs::copy_file(kModels / "WMM2025/WMM.COF", folder / "WMM2025/WMM.COF");
            if (holds == Holds::half_bad_library) {
                fs::create_directories(folder / "WMMjunk");
                write_file(folder / "WMMjunk/WMM.COF", "junk\n");
            }
            break;
        case Holds::wmm2020:
            fs::create_directories(folder / "WMM2020");
            fs::copy_file(kModels / "WMM2020/WMM.COF", folder / "WMM2020/WMM.COF");
            break;
        case Holds::bad_library:
            fs::create_directories(folder / "IGRF14");
            write_file(folder / "IGRF14/igrf14coeffs.txt", "g/h n m 1900.0 1905.0 1905-10\ng 1 0 -31543\n");
            break;
        case Holds::other_things:
            fs::create_directories(folder / "notes");
            fs::copy_file(shipped_coefficients(), folder / "notes/WMM.COF");
            break;
        case Holds::nothing:
        case Holds::empty:
            break;
    }
}

class ModelSourceChoice : public ModelTest {};

}  // namespace

TEST_F(ModelSourceChoice, EachFolderOfTheTableGivesItsSource) {
    const struct {
        const char* what;
        Holds working, installed, user;
        bool chosen;                      // false: the working folder's library cannot be opened
        std::vector<std::string> models;  // the library's models by folder; empty: the coefficient file
        std::string error;                // the start of the reason where none is chosen
    } cases[] = {
        {"WMM.COF here, whatever the libraries", Holds::coefficient_file, Holds::wmm2025, Holds::wmm2020, true, {}, ""},
        {"a link named WMM.COF that leads nowhere is this folder's model",
         Holds::broken_link,
         Holds::wmm2025,
         Holds::nothing,
         true,
         {},
         ""},
        {"a library here, not the installed one",
         Holds::wmm2020,
         Holds::wmm2025,
         Holds::nothing,
         true,
         {"WMM2020"},
         ""},
        {"a library here, the user's read with it",
         Holds::wmm2025,
         Holds::nothing,
         Holds::wmm2020,
         true,
         {"WMM2020", "WMM2025"},
         ""},
        {"an empty folder: the installed library", Holds::empty, Holds::wmm2025, Holds::nothing, true, {"WMM2025"}, ""},
        {"an empty folder: the installed library with the user's",
         Holds::empty,
         Holds::wmm2025,
         Holds::wmm2020,
         true,
         {"WMM2020", "WMM2025"},
         ""},
        {"folders not named as models make no library",
         Holds::other_things,
         Holds::wmm2025,
         Holds::nothing,
         true,
         {"WMM2025"},
         ""},
        {"an empty user's folder is no library", Holds::empty, Holds::wmm2025, Holds::empty, true, {"WMM2025"}, ""},
        {"a user's library of a refused model: the installed answers",
         Holds::empty,
         Holds::wmm2025,
         Holds::bad_library,
         true,
         {"WMM2025"},
         ""},
        {"no installed library: the coefficient file", Holds::empty, Holds::nothing, Holds::nothing, true, {}, ""},
        {"an empty installed folder: the coefficient file", Holds::empty, Holds::empty, Holds::nothing, true, {}, ""},
        {"a broken installed library: the coefficient file",
         Holds::empty,
         Holds::bad_library,
         Holds::nothing,
         true,
         {},
         ""},
        {"a broken library here is this folder's fault",
         Holds::bad_library,
         Holds::wmm2025,
         Holds::nothing,
         false,
         {},
         "IGRF14/igrf14coeffs.txt: line 2: "},
        {"a library here with one refused model: the rest answer",
         Holds::half_bad_library,
         Holds::nothing,
         Holds::nothing,
         true,
         {"WMM2025"},
         ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path root = dir_ / std::to_string(n++);
        const model::SourceFolders folders{(root / "here").string(), (root / "share/declimap/models").string(),
                                           c.user == Holds::nothing ? std::string() : (root / "user").string()};
        fs::create_directories(root / "here");
        make(root / "here", c.working);
        make(folders.installed, c.installed);
        make(root / "user", c.user);

        model::Result<model::ModelSource> chosen = model::ModelSource::choose(folders);
        ASSERT_EQ(chosen.has_value(), c.chosen) << (chosen ? std::string() : chosen.error().located());
        if (!c.chosen) {
            const std::string error = chosen.error().located();
            EXPECT_EQ(error.rfind((root / "here").string() + "/" + c.error, 0), 0u) << error;
            continue;
        }
        const model::ModelSource& source = *chosen;
        std::vector<std::string> models;
        if (source.library()) {
            for (const model::LibraryModel& m : source.library()->models())
                models.push_back(m.folder);
        }
        EXPECT_EQ(models, c.models);
        EXPECT_EQ(source.singlePrecision(), c.models.empty());
        EXPECT_EQ(source.days().has_value(), !c.models.empty());
        if (c.working == Holds::half_bad_library) {
            ASSERT_EQ(source.library()->left_out().size(), 1u);
            EXPECT_EQ(source.library()->left_out().front().folder, "WMMjunk");
        }
    }
}

// A model folder of the user's library hides the installed one of the same name.
TEST_F(ModelSourceChoice, TheUsersModelHidesTheInstalledOneOfItsName) {
    make(dir_ / "installed", Holds::wmm2025);
    fs::create_directories(dir_ / "user/WMM2025");
    fs::copy_file(kModels / "WMM2020/WMM.COF", dir_ / "user/WMM2025/WMM.COF");
    fs::create_directories(dir_ / "here");
    const model::Result<model::ModelSource> source =
        model::ModelSource::choose({(dir_ / "here").string(), (dir_ / "installed").string(), (dir_ / "user").string()});
    ASSERT_TRUE(source) << source.error().located();
    ASSERT_TRUE(source->library());
    ASSERT_EQ(source->library()->models().size(), 1u);
    EXPECT_EQ(source->library()->models().front().name, "WMM-2020");
}

// A library answers each day with its model, none in the days it does not cover; its notice
// comes the day after its last.
TEST(ModelSourceAnswers, ALibraryAnswersEachDayWithItsModel) {
    model::Result<model::ModelSource> chosen = model::ModelSource::choose({kModels.string(), "/nonexistent", ""});
    ASSERT_TRUE(chosen) << chosen.error().located();
    model::ModelSource& source = *chosen;
    const struct {
        model::CivilDate day;
        const char* model;  // empty: none answers
    } days[] = {
        {{1899, 12, 31}, ""},        {{1900, 1, 1}, "IGRF-14"},  {{1962, 5, 1}, "IGRF-14"},
        {{2024, 12, 31}, "IGRF-14"}, {{2025, 1, 1}, "WMM-2025"}, {{2029, 12, 31}, "WMM-2025"},
        {{2030, 1, 1}, ""},
    };
    for (const auto& d : days) {
        SCOPED_TRACE(model::iso_date(d.day));
        const model::SourceAnswer answer = source.answer(48.39f, -4.49f, d.day, 0.0f);
        EXPECT_EQ(source.libraryModelName(d.day), d.model);
        float year = 0;
        EXPECT_EQ(source.modelOn(d.day, &year).has_value(), d.model[0] != '\0');
        EXPECT_EQ(year, static_cast<float>(model::decimal_year(d.day)));
        if (d.model[0] == '\0') {
            EXPECT_FALSE(answer.model);
            EXPECT_TRUE(std::isnan(answer.declination_deg));
            continue;
        }
        ASSERT_TRUE(answer.model);
        EXPECT_STREQ(answer.model->name(), d.model);
        EXPECT_TRUE(std::isfinite(answer.declination_deg));
        // The declination is the answering model's own field at the place and the day.
        MagneticModel again = *answer.model;
        EXPECT_EQ(answer.declination_deg, again.field(0.0f, 48.39f, -4.49f, answer.year).declination_deg);
        EXPECT_EQ(answer.uncertainty.has_value(), std::string(d.model) == "WMM-2025");
    }
    EXPECT_FALSE(source.pastLifeSpan({2029, 12, 31}));
    EXPECT_TRUE(source.pastLifeSpan({2030, 1, 1}));
}

class CoefficientFileSource : public ModelTest {};

// The coefficient file is read on every answer through calcul_decliner, with its digits; the
// notice counts from the epoch of the file last read, WMM-2000's before any.
TEST_F(CoefficientFileSource, AnswersAsCalculDeclinerAndCountsFromTheFileRead) {
    // No file read yet: only so in a process that has read none.
    inFreshProcess([&] {
        use_shipped();
        model::ModelSource source;
        // Before any read: the shipped WMM-2000's whole year and the five after it.
        EXPECT_FALSE(source.pastLifeSpan({2005, 12, 31}));
        EXPECT_TRUE(source.pastLifeSpan({2006, 1, 1}));
        float year = 0;
        EXPECT_FALSE(source.modelOn({2003, 1, 1}, &year)) << "no file read yet";

        const struct {
            float latitude, longitude, altitude;
            model::CivilDate day;
        } places[] = {{47.92f, -5.53f, 0.0f, {2000, 1, 1}},
                      {-33.9f, 18.4f, 1500.0f, {2003, 1, 1}},
                      {89.0f, 170.0f, 0.0f, {2005, 1, 1}}};
        for (const auto& p : places) {
            const model::SourceAnswer answer = source.answer(p.latitude, p.longitude, p.day, p.altitude);
            EXPECT_TRUE(same_bits(answer.declination_deg, calcul_decliner(p.latitude, p.longitude,
                                                                          static_cast<float>(p.day.year), p.altitude)));
            ASSERT_TRUE(answer.model);
            EXPECT_STREQ(answer.model->name(), "WMM-2000");
            EXPECT_EQ(answer.year, static_cast<float>(p.day.year));
            EXPECT_FALSE(answer.uncertainty);
        }
        EXPECT_TRUE(source.modelOn({2003, 1, 1}, &year));

        // Another file in its place is read at the next answer, and the notice follows its epoch.
        fs::copy_file(kModels / "WMM2025/WMM.COF", dir_ / "WMM.COF", fs::copy_options::overwrite_existing);
        const model::SourceAnswer answer = source.answer(47.92f, -5.53f, {2026, 1, 1}, 0.0f);
        ASSERT_TRUE(answer.model);
        EXPECT_STREQ(answer.model->name(), "WMM-2025");
        EXPECT_TRUE(answer.uncertainty);
        EXPECT_FALSE(source.pastLifeSpan({2030, 12, 31}));
        EXPECT_TRUE(source.pastLifeSpan({2031, 1, 1}));
        EXPECT_EQ(source.libraryModelName({2026, 1, 1}), "");
    });
}

// The year fit of a model's life span: inside, a warning up to one more span, refused beyond.
TEST(LifeSpan, FitsAYearToTheSpan) {
    const model::LifeSpan span(2012.5f, "WMM-2010");
    EXPECT_EQ(span.first_year(), 2012.5f);
    EXPECT_EQ(span.last_year(), 2017.5f);
    EXPECT_EQ(span.fit(2012.5), model::YearFit::life_span);
    EXPECT_EQ(span.fit(2017.5), model::YearFit::life_span);
    EXPECT_EQ(span.fit(2012.4), model::YearFit::outside_life_span);
    EXPECT_EQ(span.fit(2022.5), model::YearFit::outside_life_span);
    EXPECT_EQ(span.fit(2007.4), model::YearFit::too_far);
    EXPECT_EQ(span.fit(2022.6), model::YearFit::too_far);
    EXPECT_EQ(span.fit(std::nan("")), model::YearFit::too_far);
}
