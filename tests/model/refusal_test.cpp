// Files the loader refuses, each of which an earlier loader read as a model of wrong numbers
// (or, for a FIFO, waited on for ever): through the reporting load, and through the
// declination service, which must print the reason and end the process with status 2.
#include "model/geomag.h"
#include "model/geomag_internal.h"
#include "tests/model/model_test_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using Kind = model::Error::Kind;

// Puts the case's file in place as "WMM.COF" in the working directory.
enum class Make { fixture, fifo, directory, device, oversize };

struct RefusalCase {
    const char* what;
    Make make;
    const char* fixture;  // for Make::fixture, under tests/model/data/
    Kind kind;
    int line;             // of the fault, 0 for the whole file's
    const char* message;  // Error::message(); for bad_header, the header's fixed text
};

void make_file(const RefusalCase& c) {
    switch (c.make) {
        case Make::fixture:
            write_file("WMM.COF", read_file(fixture(c.fixture)));
            return;
        case Make::fifo:
            ASSERT_EQ(mkfifo("WMM.COF", 0644), 0) << std::strerror(errno);
            return;
        case Make::directory:
            fs::create_directory("WMM.COF");
            return;
        case Make::device:
            fs::create_symlink("/dev/zero", "WMM.COF");
            return;
        case Make::oversize:
            // The shipped file, then zeros up to one byte over the limit (a sparse file).
            write_file("WMM.COF", read_file(shipped_coefficients()));
            ASSERT_EQ(truncate("WMM.COF", model::kMaxCoefficientFile_bytes + 1), 0) << std::strerror(errno);
            return;
    }
}

// kHeaderMessage without its line feed (written out: the cases are built before main).
constexpr const char* kHeaderText = "Pb with :\"epoch\" ou \"model\" a partir de \"WMM.COF\"";

const RefusalCase kCases[] = {
    // Values that are no finite number, or beyond what any field model holds.
    {"NaN coefficient", Make::fixture, "nan_coefficient.cof", Kind::bad_content, 2,
     "WMM.COF: line 2: not a finite number"},
    {"infinite coefficient", Make::fixture, "inf_coefficient.cof", Kind::bad_content, 3,
     "WMM.COF: line 3: not a finite number"},
    {"1e20 as a coefficient", Make::fixture, "huge_coefficient.cof", Kind::bad_content, 2,
     "WMM.COF: line 2: coefficient beyond 1000000 nT"},
    {"2e5 as a yearly change", Make::fixture, "huge_rate.cof", Kind::bad_content, 3,
     "WMM.COF: line 3: yearly change beyond 100000 nT a year"},
    // The epoch: the header's own message, as for a header without a number.
    {"NaN epoch", Make::fixture, "nan_epoch.cof", Kind::bad_header, 1, kHeaderText},
    {"1e30 as the epoch", Make::fixture, "huge_epoch.cof", Kind::bad_header, 1, kHeaderText},
    // Files cut short: at a line's end, at a record's end, inside a record.
    {"header line only", Make::fixture, "header_only.cof", Kind::bad_content, 0, "WMM.COF: no end line (9999)"},
    {"first ten lines only", Make::fixture, "first_ten_lines.cof", Kind::bad_content, 0, "WMM.COF: no end line (9999)"},
    {"records without end line", Make::fixture, "no_end_marker.cof", Kind::bad_content, 0,
     "WMM.COF: no end line (9999)"},
    {"cut at byte 3000", Make::fixture, "cut_at_byte_3000.cof", Kind::bad_content, 63,
     "WMM.COF: line 63: four numbers expected after n and m"},
    // Holes and damage inside a complete-looking file.
    {"one record deleted", Make::fixture, "record_deleted.cof", Kind::bad_content, 0,
     "WMM.COF: missing coefficient n=5 m=3"},
    {"no record at all", Make::fixture, "no_records.cof", Kind::bad_content, 0, "WMM.COF: no coefficients"},
    {"garbled record", Make::fixture, "garbled_record.cof", Kind::bad_content, 2, "WMM.COF: line 2: not a number"},
    {"record lacking values", Make::fixture, "record_lacking_values.cof", Kind::bad_content, 3,
     "WMM.COF: line 3: four numbers expected after n and m"},
    // Lines longer than the loader's 79-character reads, cut inside a number: the record
    // with the end line glued to its last number, and a record cut inside its first value.
    {"79-character record and the end line on one line", Make::fixture, "long_record_then_end.cof", Kind::bad_content,
     3, "WMM.COF: line 3: a number runs past character 79"},
    {"number across character 79", Make::fixture, "number_cut_at_79.cof", Kind::bad_content, 3,
     "WMM.COF: line 3: a number runs past character 79"},
    // No regular file, or too large: refused before any read.
    {"FIFO", Make::fifo, nullptr, Kind::bad_content, 0, "WMM.COF: not a regular file"},
    {"device", Make::device, nullptr, Kind::bad_content, 0, "WMM.COF: not a regular file"},
    {"directory", Make::directory, nullptr, Kind::cannot_open, 0, "WMM.COF: Is a directory"},
    {"over the size limit", Make::oversize, nullptr, Kind::bad_content, 0, "WMM.COF: larger than 1048576 bytes"},
};

class Refusal : public ModelTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, LoadReportsTheFileTheLineAndTheFault) {
    const RefusalCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(make_file(c));
    const model::ModelLoad load = model::load_coefficient_file("WMM.COF", 12);
    ASSERT_FALSE(load) << "loaded a model of epoch " << load->epoch();
    EXPECT_EQ(load.error().kind, c.kind);
    EXPECT_EQ(load.error().file, "WMM.COF");
    EXPECT_EQ(load.error().line, c.line);
    EXPECT_FALSE(load.error().reason.empty());
    EXPECT_EQ(load.error().message(), c.message);
}

// The declination service prints the message (the header's on standard output, any other on
// standard error) and ends the process with status 2.
TEST_P(Refusal, DeclinationServiceEndsTheProcessWithTheMessage) {
    const RefusalCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(make_file(c));
    const HelperRun run = run_helper(nullptr);
    EXPECT_EQ(run.status, 2);
    const std::string printed = std::string(c.message) + "\n";
    EXPECT_EQ(run.out, c.kind == Kind::bad_header ? printed : "");
    EXPECT_EQ(run.err, c.kind == Kind::bad_header ? "" : printed);
}

INSTANTIATE_TEST_SUITE_P(Files, Refusal, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             std::string name = info.param.what;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             }
                             return name;
                         });

class ReportingLoad : public ModelTest {};

// The hook hears the same message as the terminal, then the process ends with 2.
TEST_F(ReportingLoad, FailureHookGetsTheMessageOfARefusedRecord) {
    use_fixture("nan_coefficient.cof");
    const HelperRun run = run_helper("hook");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    const std::string message = "WMM.COF: line 2: not a finite number";
    EXPECT_EQ(run.err, message + "\nhook: " + message + "\n");
}

// A refused file changes nothing in the unit: tables, header, the model a copy is taken of,
// and the caches of the last synthesis, which the next one with the same inputs reuses.
TEST_F(ReportingLoad, RefusedFileLeavesTheUnitAsItWas) {
    use_shipped();
    ASSERT_TRUE(model::load_into_unit(12));
    const Outputs before = synthesize(0.5f, 47.92f, -5.53f, 2004.0f);
    const geomag_internal::State loaded = geomag_internal::state();
    for (const char* name : {"nan_coefficient.cof", "nan_epoch.cof", "record_deleted.cof"}) {
        use_fixture(name);
        const model::ModelLoad load = model::load_into_unit(12);
        ASSERT_FALSE(load) << name;
        const geomag_internal::State after = geomag_internal::state();
        EXPECT_EQ(std::memcmp(&after, &loaded, sizeof after), 0) << name;
        EXPECT_STREQ(loaded_model_header().name, "WMM-2000") << name;
        EXPECT_STREQ(MagneticModel::loaded().name(), "WMM-2000") << name;
    }
    std::remove("WMM.COF");
    ASSERT_FALSE(model::load_into_unit(12));
    EXPECT_TRUE(same_outputs(synthesize(0.5f, 47.92f, -5.53f, 2004.0f), before));
}

// The standalone load touches nothing of the unit, and its model evaluates exactly as the
// unit does once the unit has loaded the same file.
TEST_F(ReportingLoad, StandaloneLoadLeavesTheUnitAlone) {
    use_fixture("axial_dipole.cof");
    ASSERT_TRUE(model::load_into_unit(12));
    const geomag_internal::State dipole = geomag_internal::state();
    for (const int degree : {12, 5, 1}) {
        model::ModelLoad load = model::load_coefficient_file(shipped_coefficients().c_str(), degree);
        ASSERT_TRUE(load) << load.error().message();
        const geomag_internal::State after = geomag_internal::state();
        EXPECT_EQ(std::memcmp(&after, &dipole, sizeof after), 0);
        EXPECT_STREQ(loaded_model_header().name, "DIPOLE");
        EXPECT_EQ(load->epoch(), 2000.0f);
        EXPECT_STREQ(load->name(), "WMM-2000");

        use_shipped();
        ASSERT_EQ(geomag_internal::load(degree), geomag_internal::LoadStatus::loaded);
        const MagneticField f = load->field(0.0f, 47.92f, -5.53f, 2004.0f);
        EXPECT_TRUE(same_outputs({f.declination_deg, f.inclination_deg, f.total_intensity_nT, f.grid_variation_deg},
                                 synthesize(0.0f, 47.92f, -5.53f, 2004.0f)))
            << "degree " << degree;
        use_fixture("axial_dipole.cof");
        ASSERT_TRUE(model::load_into_unit(12));
    }
}

// The reporting load into the unit hands back the same model MagneticModel::loaded() gives.
TEST_F(ReportingLoad, LoadIntoUnitReturnsTheUnitsModel) {
    use_shipped();
    model::ModelLoad load = model::load_into_unit(12);
    ASSERT_TRUE(load);
    MagneticModel unit = MagneticModel::loaded();
    const MagneticField a = load->field(0.0f, -33.9f, 18.4f, 2003.0f);
    const MagneticField b = unit.field(0.0f, -33.9f, 18.4f, 2003.0f);
    EXPECT_TRUE(same_bits(a.declination_deg, b.declination_deg));
    EXPECT_TRUE(same_bits(a.total_intensity_nT, b.total_intensity_nT));
}

// A file of exactly the size limit is read: the limit refuses only what is over it. After
// the end line the loader reads no further, so the padding does not matter.
TEST_F(ReportingLoad, FileOfExactlyTheLimitIsRead) {
    use_shipped();
    ASSERT_EQ(truncate("WMM.COF", model::kMaxCoefficientFile_bytes), 0) << std::strerror(errno);
    const model::ModelLoad load = model::load_coefficient_file("WMM.COF", 12);
    EXPECT_TRUE(load) << load.error().message();
}

// A path that names no file, and a chosen file named as given.
TEST_F(ReportingLoad, ErrorsNameTheFileAsGiven) {
    model::ModelLoad load = model::load_coefficient_file("models/none.cof", 12);
    ASSERT_FALSE(load);
    EXPECT_EQ(load.error().kind, Kind::cannot_open);
    EXPECT_EQ(load.error().message(), std::string("models/none.cof: ") + std::strerror(ENOENT));

    write_file("other.cof", read_file(fixture("record_deleted.cof")));
    set_coefficient_file("other.cof");
    load = model::load_into_unit(12);
    set_coefficient_file(nullptr);
    ASSERT_FALSE(load);
    EXPECT_EQ(load.error().message(), "other.cof: missing coefficient n=5 m=3");
}

}  // namespace
