// The model library: the calendar of its dates, which model answers which day, a named model,
// the published uncertainty, and folders that are or are not libraries.
#include "model/modellibrary.h"
#include "tests/model/model_test_support.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using model::CivilDate;

const std::string kLibrary = std::string(DECLIMAP_SOURCE_DIR) + "/data/models";

model::ModelLibrary open_shipped() {
    model::Result<model::ModelLibrary> library = model::ModelLibrary::open(kLibrary);
    EXPECT_TRUE(library) << library.error().located();
    return library ? std::move(*library) : model::ModelLibrary();
}

TEST(Dates, DecimalYearCountsTheDaysOfThatYear) {
    struct Case {
        CivilDate date;
        double year;  // year + (day of year - 1) / days in year, worked by hand
    };
    const Case cases[] = {
        {{1900, 1, 1}, 1900.0},
        {{1900, 3, 1}, 1900.0 + 59.0 / 365.0},  // 1900 is no leap year
        {{2000, 3, 1}, 2000.0 + 60.0 / 366.0},  // 2000 is one
        {{2024, 2, 29}, 2024.0 + 59.0 / 366.0},
        {{2024, 12, 31}, 2024.0 + 365.0 / 366.0},
        {{2025, 12, 31}, 2025.0 + 364.0 / 365.0},
        {{1962, 5, 1}, 1962.0 + 120.0 / 365.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(model::iso_date(c.date));
        EXPECT_DOUBLE_EQ(model::decimal_year(c.date), c.year);
    }
    EXPECT_EQ(model::days_in_year(1900), 365);
    EXPECT_EQ(model::days_in_year(2000), 366);
    EXPECT_EQ(model::days_in_year(2100), 365);
}

TEST(Dates, ReadsIsoDatesAndRefusesOthers) {
    CivilDate date;
    EXPECT_TRUE(model::parse_iso_date("1962-05-01", &date));
    EXPECT_EQ(date, (CivilDate{1962, 5, 1}));
    EXPECT_TRUE(model::parse_iso_date("2024-02-29", &date));
    EXPECT_EQ(date, (CivilDate{2024, 2, 29}));
    EXPECT_EQ(model::iso_date(date), "2024-02-29");
    for (const char* bad :
         {"2026-02-30", "2026-13-01", "2025-02-29", "1900-02-29", "2026-00-10", "2026-01-00", "2026-04-31", "26-01-01",
          "2026-1-01", "2026/01/01", "2026-01-01x", "", "abcd-ef-gh", "-026-01-01", "0000-01-01"}) {
        SCOPED_TRACE(bad);
        CivilDate untouched{1, 2, 3};
        EXPECT_FALSE(model::parse_iso_date(bad, &untouched));
        EXPECT_EQ(untouched, (CivilDate{1, 2, 3}));
    }
    EXPECT_EQ(model::next_day({2024, 2, 28}), (CivilDate{2024, 2, 29}));
    EXPECT_EQ(model::next_day({2024, 12, 31}), (CivilDate{2025, 1, 1}));
    EXPECT_EQ(model::previous_day({2025, 3, 1}), (CivilDate{2025, 2, 28}));
    EXPECT_EQ(model::previous_day({2025, 1, 1}), (CivilDate{2024, 12, 31}));
}

TEST(ModelLibrary, ChoosesTheModelAtEveryBoundary) {
    const model::ModelLibrary library = open_shipped();
    EXPECT_EQ(library.first_day(), (CivilDate{1900, 1, 1}));
    EXPECT_EQ(library.last_day(), (CivilDate{2029, 12, 31}));
    struct Case {
        CivilDate date;
        const char* model;  // nullptr: refused
    };
    const Case cases[] = {
        {{1899, 12, 31}, nullptr},    {{1900, 1, 1}, "IGRF-14"},    {{1962, 5, 1}, "IGRF-14"},
        {{2020, 6, 1}, "IGRF-14"},    {{2024, 12, 31}, "IGRF-14"},  {{2025, 1, 1}, "WMM-2025"},
        {{2026, 12, 17}, "WMM-2025"}, {{2029, 12, 31}, "WMM-2025"}, {{2030, 1, 1}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(model::iso_date(c.date));
        const model::LibraryModel* chosen = library.for_date(c.date);
        if (c.model == nullptr) {
            EXPECT_EQ(chosen, nullptr);
        } else {
            ASSERT_NE(chosen, nullptr);
            EXPECT_EQ(chosen->name, c.model);
        }
    }
}

TEST(ModelLibrary, FindsANamedModel) {
    const model::ModelLibrary library = open_shipped();
    EXPECT_EQ(library.models().size(), 5u);
    // The high-resolution model is read whole and answers where it is named, never by default.
    for (const char* name : {"WMMHR2025", "WMMHR-2025", "wmmhr2025"}) {
        const model::LibraryModel* found = library.find(name);
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(found->name, "WMMHR-2025");
        EXPECT_TRUE(found->high_resolution);
        EXPECT_EQ(library.at(*found, 2026.5).degree(), 133);
    }
    EXPECT_EQ(library.for_year(2026.5)->name, "WMM-2025");
    EXPECT_FALSE(library.find("WMM2025")->high_resolution);
    for (const char* name : {"WMM2020", "wmm2020", "WMM-2020"}) {
        const model::LibraryModel* found = library.find(name);
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(found->name, "WMM-2020");
        EXPECT_EQ(found->kind, model::ModelKind::wmm);
        EXPECT_EQ(found->first_year, 2020.0);
        EXPECT_EQ(found->end_year, 2025.0);
    }
    const model::LibraryModel* igrf = library.find("IGRF14");
    ASSERT_NE(igrf, nullptr);
    EXPECT_EQ(igrf->name, "IGRF-14");
    EXPECT_EQ(igrf->kind, model::ModelKind::igrf);
    EXPECT_FALSE(igrf->uncertainty.has_value());
    EXPECT_FALSE(library.find("WMM2015v2")->uncertainty.has_value());
    EXPECT_TRUE(library.find("WMM2020")->uncertainty.has_value());
    EXPECT_EQ(library.find("WMM2000"), nullptr);
    EXPECT_EQ(library.find(""), nullptr);

    // A model at a date: IGRF's segment that holds it, a WMM as its file has it.
    EXPECT_EQ(library.at(*igrf, 1962.33).epoch(), 1960.0);
    EXPECT_EQ(library.epoch_at(*igrf, 1962.33), 1960.0);
    EXPECT_EQ(library.at(*igrf, 2027.5).epoch(), 2025.0);
    EXPECT_EQ(library.epoch_at(*library.find("WMM2025"), 2027.5), 2025.0);
    EXPECT_EQ(library.at(*library.find("WMM2025"), 2026.5).epoch(), 2025.0);
    EXPECT_EQ(library.at(*library.find("WMM2025"), 2026.5).name(), "WMM-2025");
}

// The published figures: 0.29, 0.94 and 2.72 degrees at H = 41 875, 6000 and 2000 nT.
TEST(Uncertainty, WmmDeclinationUncertaintyAsPublished) {
    struct Case {
        double h_nT, expected_deg;
    };
    const Case cases[] = {{41875.0, 0.29}, {6000.0, 0.94}, {2000.0, 2.72}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h_nT);
        // The published values have two decimals.
        EXPECT_NEAR(model::declination_uncertainty_deg(model::kWmm2025DeclinationUncertainty, c.h_nT), c.expected_deg,
                    0.005);
    }
    // WMM-2020's larger b gives more at low H.
    EXPECT_GT(model::declination_uncertainty_deg(model::kWmm2020DeclinationUncertainty, 2000.0),
              model::declination_uncertainty_deg(model::kWmm2025DeclinationUncertainty, 2000.0));
    // Capped at 180 degrees, where H is tiny or 0.
    EXPECT_EQ(model::declination_uncertainty_deg(model::kWmm2025DeclinationUncertainty, 1.0), 180.0);
    EXPECT_EQ(model::declination_uncertainty_deg(model::kWmm2025DeclinationUncertainty, 0.0), 180.0);
}

class LibraryFolders : public ModelTest {};

TEST_F(LibraryFolders, AFolderWithWmmCofIsNoLibrary) {
    EXPECT_TRUE(model::ModelLibrary::is_library(kLibrary));
    EXPECT_FALSE(model::ModelLibrary::is_library(std::string(DECLIMAP_SOURCE_DIR) + "/data"));
    EXPECT_FALSE(model::ModelLibrary::is_library(kLibrary + "/WMM2025"));
    EXPECT_FALSE(model::ModelLibrary::is_library(dir_.string()));  // empty
    EXPECT_FALSE(model::ModelLibrary::is_library("/nonexistent"));

    model::Result<model::ModelLibrary> opened = model::ModelLibrary::open(dir_.string());
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind, model::Error::Kind::no_model);
    EXPECT_NE(opened.error().located().find("no model"), std::string::npos) << opened.error().located();

    // A library of WMM-2025 alone holds 2025 to 2029 and nothing before.
    std::filesystem::create_directory(dir_ / "WMM2025");
    std::filesystem::copy_file(kLibrary + "/WMM2025/WMM.COF", dir_ / "WMM2025" / "WMM.COF");
    EXPECT_TRUE(model::ModelLibrary::is_library(dir_.string()));
    opened = model::ModelLibrary::open(dir_.string());
    ASSERT_TRUE(opened) << opened.error().located();
    model::ModelLibrary library = *opened;
    EXPECT_EQ(library.first_day(), (CivilDate{2025, 1, 1}));
    EXPECT_EQ(library.last_day(), (CivilDate{2029, 12, 31}));
    EXPECT_EQ(library.for_date({2024, 12, 31}), nullptr);

    // A bad file in the library is left out and named, not skipped without a word; the rest
    // answers.
    std::filesystem::create_directory(dir_ / "IGRF14");
    write_file(dir_ / "IGRF14" / "igrf14coeffs.txt", "nothing here\n");
    opened = model::ModelLibrary::open(dir_.string());
    ASSERT_TRUE(opened) << opened.error().located();
    library = *opened;
    ASSERT_EQ(library.left_out().size(), 1u);
    EXPECT_EQ(library.left_out().front().folder, "IGRF14");
    EXPECT_EQ(library.left_out().front().reason, (dir_ / "IGRF14" / "igrf14coeffs.txt").string() +
                                                     ": no coefficient table (no header row \"g/h n m ...\")");
    EXPECT_EQ(library.models().size(), 1u);
    // With nothing else, that fault is why the library does not open.
    std::filesystem::remove_all(dir_ / "WMM2025");
    opened = model::ModelLibrary::open(dir_.string());
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind, model::Error::Kind::no_model);
    const std::string error = opened.error().located();
    EXPECT_NE(error.find("igrf14coeffs.txt: no coefficient table"), std::string::npos) << error;
}

// Only sub-folders named after a model make a library: the temporary folder, or a home whose
// project holds a WMM.COF somewhere below, stay plain folders.
TEST_F(LibraryFolders, OnlyModelNamedSubFoldersMakeALibrary) {
    for (const char* other : {"declimap-fuzz-x1y2", "maps", "wmm2025"}) {
        std::filesystem::create_directory(dir_ / other);
        std::filesystem::copy_file(kLibrary + "/WMM2025/WMM.COF", dir_ / other / "WMM.COF");
    }
    EXPECT_FALSE(model::ModelLibrary::is_library(dir_.string()));
    model::Result<model::ModelLibrary> opened = model::ModelLibrary::open(dir_.string());
    EXPECT_FALSE(opened);

    // Beside a model's folder they are left out of the library, whatever they hold.
    write_file(dir_ / "maps" / "WMM.COF", "not a model\n");
    std::filesystem::create_directory(dir_ / "WMM2020");
    std::filesystem::copy_file(kLibrary + "/WMM2020/WMM.COF", dir_ / "WMM2020" / "WMM.COF");
    EXPECT_TRUE(model::ModelLibrary::is_library(dir_.string()));
    opened = model::ModelLibrary::open(dir_.string());
    ASSERT_TRUE(opened) << opened.error().located();
    ASSERT_EQ(opened->models().size(), 1u);
    EXPECT_EQ(opened->models().front().folder, "WMM2020");
}

// A library's WMM.COF passes the checks a file read on its own passes: one the loader refuses
// (here a coefficient that is no number, which the plain reading took as 0) is refused with
// the loader's message.
TEST_F(LibraryFolders, ALibraryRefusesWhatTheLoaderRefuses) {
    std::filesystem::create_directory(dir_ / "WMM2025");
    std::ifstream shipped(kLibrary + "/WMM2025/WMM.COF");
    std::string text((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    const std::size_t first_record = text.find('\n') + 1;
    const std::size_t g10 = text.find("-29351.8", first_record);
    ASSERT_NE(g10, std::string::npos);
    text.replace(g10, 8, "     nan");
    write_file(dir_ / "WMM2025" / "WMM.COF", text);
    const model::Result<model::ModelLibrary> opened = model::ModelLibrary::open(dir_.string());
    ASSERT_FALSE(opened);
    const std::string error = opened.error().located();
    EXPECT_NE(error.find("line 2: not a finite number"), std::string::npos) << error;
}

}  // namespace
