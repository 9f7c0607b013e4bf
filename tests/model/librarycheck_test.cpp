// A library is checked as a whole when it is opened: the IGRF table as strictly as a
// coefficient file (each fault below once answered, hung or overflowed), a faulty model left
// out and named while the rest answers, and the days it covers with their gaps.
#include "model/igrf.h"
#include "model/modellibrary.h"
#include "model/userlibrary.h"
#include "tests/model/model_test_support.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using model::CivilDate;

const std::string kModels = std::string(DECLIMAP_SOURCE_DIR) + "/data/models";
const std::string kIgrfTable = kModels + "/IGRF14/igrf14coeffs.txt";

// The shipped table with its line that starts with prefix replaced by replacement (removed
// when empty).
std::string shipped_table_with(const std::string& prefix, const std::string& replacement) {
    std::string text = read_file(kIgrfTable);
    const std::size_t at = text.find("\n" + prefix);
    EXPECT_NE(at, std::string::npos) << prefix;
    const std::size_t end = text.find('\n', at + 1);
    text.replace(at + 1, end - at, replacement.empty() ? "" : replacement + "\n");
    return text;
}

// The shipped table up to and with its line number `lines`.
std::string shipped_table_lines(int lines) {
    const std::string text = read_file(kIgrfTable);
    std::size_t end = 0;
    for (int k = 0; k < lines; ++k)
        end = text.find('\n', end) + 1;
    return text.substr(0, end);
}

// The shipped header row with its first epoch replaced.
std::string first_epoch(const std::string& epoch) {
    std::string text = read_file(kIgrfTable);
    const std::size_t at = text.find("g/h n m 1900.0");
    text.replace(at + 8, 6, epoch);
    return text;
}

// A row of the shipped table's width (26 epochs and the rate): first, then ones.
std::string row(const std::string& coefficient, const std::string& first) {
    std::string text = coefficient + " " + first;
    for (int k = 1; k < 27; ++k)
        text += " 1";
    return text;
}

struct TableCase {
    const char* what;
    std::function<std::string()> text;
    int line;            // of the fault; 0 for the whole table's
    const char* reason;  // as Igrf::read names it after "<path>: line <line>: "
};

const TableCase kTables[] = {
    {"a row missing", [] { return shipped_table_with("g  2  1", ""); }, 0, "no row for g 2 1"},
    {"a row twice", [] { return shipped_table_with("g  2  1", row("g  1  0", "1")); }, 9,
     "a second row for this coefficient"},
    {"a value short", [] { return shipped_table_with("g  2  1", "g  2  1 1 1"); }, 9,
     "fewer values than epochs and the rate"},
    {"cut at a line end", [] { return shipped_table_lines(34); }, 0, "no row for h 5 3"},
    {"cut inside a number",
     [] {
         std::string t = read_file(kIgrfTable);
         return t.substr(0, t.size() - 3);
     },
     199, "the last line has no line end: the table is cut"},
    {"degree 1 only", [] { return shipped_table_lines(7); }, 0, "no row for g 2 0"},
    {"epoch 1e10", [] { return first_epoch("1e10  "); }, 4,
     "epoch 1 is no year from 1000 to 3000 after the one before"},
    {"epoch 2e10", [] { return first_epoch("2e10  "); }, 4,
     "epoch 1 is no year from 1000 to 3000 after the one before"},
    {"epoch -1e300", [] { return first_epoch("-1e300"); }, 4,
     "epoch 1 is no year from 1000 to 3000 after the one before"},
    {"epoch NaN", [] { return first_epoch("nan   "); }, 4, "epoch 1 is no year from 1000 to 3000 after the one before"},
    {"a value NaN", [] { return shipped_table_with("g  2  1", row("g  2  1", "nan")); }, 9,
     "value 1 is not a finite number"},
    {"a value beyond any field", [] { return shipped_table_with("g  1  0", row("g  1  0", "-3e9")); }, 5,
     "value 1 is beyond 1000000 nT"},
    {"a stray line among the rows", [] { return shipped_table_with("g  2  1", "this is no row"); }, 9,
     "not a row \"g n m\" or \"h n m\""},
};

class IgrfTable : public ModelTest {};

TEST_F(IgrfTable, RefusesEveryDamagedTableWithFileLineAndReason) {
    for (const TableCase& c : kTables) {
        SCOPED_TRACE(c.what);
        write_file("igrf.txt", c.text());
        const model::Result<model::Igrf> igrf = model::Igrf::read("igrf.txt", "IGRF-14");
        ASSERT_FALSE(igrf);
        EXPECT_EQ(igrf.error().kind, model::Error::Kind::bad_content);
        EXPECT_EQ(igrf.error().line, c.line);
        const std::string error = igrf.error().located();
        const std::string where = c.line > 0 ? "igrf.txt: line " + std::to_string(c.line) + ": " : "igrf.txt: ";
        EXPECT_EQ(error, where + c.reason);
    }
    // The shipped table itself passes.
    const model::Result<model::Igrf> igrf = model::Igrf::read(kIgrfTable, "IGRF-14");
    EXPECT_TRUE(igrf) << igrf.error().located();
}

// No read from a table that is no regular file: a FIFO without a writer would hang.
TEST_F(IgrfTable, RefusesAFifoADirectoryAndADeviceAtOnce) {
    ASSERT_EQ(mkfifo("fifo.txt", 0644), 0) << std::strerror(errno);
    fs::create_directory("folder.txt");
    fs::create_symlink("/dev/zero", "device.txt");
    const struct {
        const char* path;
        model::Error::Kind kind;
        const char* error;
    } cases[] = {{"fifo.txt", model::Error::Kind::bad_content, "fifo.txt: not a regular file"},
                 {"folder.txt", model::Error::Kind::cannot_open, "folder.txt: Is a directory"},
                 {"device.txt", model::Error::Kind::bad_content, "device.txt: not a regular file"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const model::Result<model::Igrf> igrf = model::Igrf::read(c.path, "IGRF-14");
        ASSERT_FALSE(igrf);
        EXPECT_EQ(igrf.error().kind, c.kind);
        EXPECT_EQ(igrf.error().located(), c.error);
    }
}

class LibraryCheck : public ModelTest {
protected:
    void add_shipped(const std::string& folder) {
        fs::create_directory(folder);
        const std::string file = folder.rfind("IGRF", 0) == 0 ? "igrf14coeffs.txt" : "WMM.COF";
        fs::copy_file(kModels + "/" + folder + "/" + file, fs::path(folder) / file);
    }
    model::ModelLibrary open_here() {
        model::Result<model::ModelLibrary> library = model::ModelLibrary::open(dir_.string());
        EXPECT_TRUE(library) << library.error().located();
        return library ? std::move(*library) : model::ModelLibrary();
    }
};

// WMM-2015v2 and WMM-2025 alone: 2020 to 2024 is a gap no model answers.
TEST_F(LibraryCheck, AGapIsRefusedAndTheSpansNamed) {
    add_shipped("WMM2015v2");
    add_shipped("WMM2025");
    const model::ModelLibrary library = open_here();
    ASSERT_EQ(library.covered_spans().size(), 2u);
    EXPECT_EQ(model::describe_spans(library.covered_spans()), "2015-01-01 to 2019-12-31 and 2025-01-01 to 2029-12-31");
    const struct {
        CivilDate date;
        const char* model;  // nullptr: no model
    } cases[] = {
        {{2014, 12, 31}, nullptr},  {{2015, 1, 1}, "WMM-2015v2"}, {{2019, 12, 31}, "WMM-2015v2"},
        {{2020, 1, 1}, nullptr},    {{2022, 6, 1}, nullptr},      {{2024, 12, 31}, nullptr},
        {{2025, 1, 1}, "WMM-2025"}, {{2029, 12, 31}, "WMM-2025"}, {{2030, 1, 1}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(model::iso_date(c.date));
        const model::LibraryModel* m = library.for_date(c.date);
        EXPECT_EQ(library.covers(c.date), c.model != nullptr);
        if (c.model == nullptr) {
            EXPECT_EQ(m, nullptr);
        } else {
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->name, c.model);
        }
    }
}

// A WMM whose epoch is 1000.0 (the earliest the loader takes) beside IGRF: a second span a
// thousand years before the first, and nothing between.
TEST_F(LibraryCheck, AnEarlyEpochMakesASpanOfItsOwn) {
    add_shipped("IGRF14");
    fs::create_directory("WMM2025");
    std::string text = read_file(kModels + "/WMM2025/WMM.COF");
    text.replace(text.find("2025.0"), 6, "1000.0");
    write_file("WMM2025/WMM.COF", text);
    const model::ModelLibrary library = open_here();
    EXPECT_EQ(model::describe_spans(library.covered_spans()), "1000-01-01 to 1004-12-31 and 1900-01-01 to 2029-12-31");
    EXPECT_EQ(library.for_date({1899, 12, 31}), nullptr);
    EXPECT_EQ(library.for_date({1500, 6, 1}), nullptr);
    ASSERT_NE(library.for_date({1002, 6, 1}), nullptr);
    EXPECT_EQ(library.for_date({1002, 6, 1})->folder, "WMM2025");
}

// Each faulty model is left out, named with its file, line and reason; the others answer.
TEST_F(LibraryCheck, AFaultyModelIsLeftOutAndNamed) {
    add_shipped("WMM2025");
    fs::create_directory("IGRF14");
    write_file("IGRF14/igrf14coeffs.txt", shipped_table_with("g  2  1", ""));
    fs::create_directory("WMMjunk");
    write_file("WMMjunk/WMM.COF", "junk\n");
    fs::create_directory("WMM2030");  // nothing in it
    fs::create_directory("IGRF13");
    ASSERT_EQ(mkfifo("IGRF13/igrf14coeffs.txt", 0644), 0) << std::strerror(errno);
    const model::ModelLibrary library = open_here();
    ASSERT_EQ(library.models().size(), 1u);
    EXPECT_EQ(library.models().front().folder, "WMM2025");
    const std::string here = dir_.string();
    ASSERT_EQ(library.left_out().size(), 4u);
    const struct {
        const char* folder;
        std::string reason;
    } expected[] = {
        {"IGRF13", here + "/IGRF13/igrf14coeffs.txt: not a regular file"},
        {"IGRF14", here + "/IGRF14/igrf14coeffs.txt: no row for g 2 1"},
        {"WMM2030", here + "/WMM2030: no WMM.COF or igrf14coeffs.txt in it"},
        {"WMMjunk", here + "/WMMjunk/WMM.COF: line 1: the first line is not an epoch and a model name"},
    };
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(library.left_out()[k].folder, expected[k].folder);
        EXPECT_EQ(library.left_out()[k].reason, expected[k].reason);
    }
    EXPECT_EQ(model::describe_spans(library.covered_spans()), "2025-01-01 to 2029-12-31");
}

// A WMM.COF link that leads nowhere is the folder's single model (whose load then fails),
// never a reason to take the folder for a library.
TEST_F(LibraryCheck, ADanglingWmmCofMakesNoLibrary) {
    add_shipped("WMM2025");
    EXPECT_TRUE(model::ModelLibrary::is_library(dir_.string()));
    fs::create_symlink("nowhere", "WMM.COF");
    EXPECT_TRUE(model::ModelLibrary::holds_single_model_file(dir_.string()));
    EXPECT_FALSE(model::ModelLibrary::is_library(dir_.string()));
    fs::remove("WMM.COF");
    fs::create_symlink("WMM.COF", "WMM.COF.loop");
    fs::create_symlink("WMM.COF.loop", "WMM.COF");
    EXPECT_TRUE(model::ModelLibrary::holds_single_model_file(dir_.string()));
}

// ---- Adding a model to the user's library ----

class AddModel : public ModelTest {};

// Every refusal of add_model, as its one error type: the kind the command line turns into its
// exit status, the file named, the line and the reason; nothing is left in the user's library.
TEST_F(AddModel, RefusesWithTheKindFileLineAndReason) {
    using Kind = model::Error::Kind;
    const std::string shipped = read_file(kModels + "/WMM2025/WMM.COF");
    const std::string records = shipped.substr(shipped.find('\n'));
    // WMM-2025's coefficients under another name, so that no library has it yet.
    write_file("next.cof", "    2030.0          WMM-2030" + records);
    write_file("foreign.cof", "    2030.0          FOO-1" + records);
    write_file("header.cof", "twenty WMM-2030" + records);
    std::string not_finite = shipped;
    not_finite.replace(not_finite.find("-29351.8"), 8, "     nan");
    write_file("nan.cof", not_finite);
    ASSERT_EQ(mkfifo("fifo.cof", 0644), 0) << std::strerror(errno);
    const std::string user = (dir_ / "user").string();

    const struct {
        const char* what;
        std::string file;
        std::string user_folder;
        Kind kind;
        std::string named;  // Error::file
        int line;
        std::string reason;
    } cases[] = {
        {"missing", "none.cof", user, Kind::cannot_open, "none.cof", 0, std::strerror(ENOENT)},
        {"FIFO", "fifo.cof", user, Kind::bad_content, "fifo.cof", 0, "not a regular file"},
        {"bad header", "header.cof", user, Kind::bad_header, "header.cof", 1, ""},
        {"bad line", "nan.cof", user, Kind::bad_content, "nan.cof", 2, "not a finite number"},
        {"no model's name", "foreign.cof", user, Kind::bad_content, "foreign.cof", 0,
         "the model's name \"FOO-1\" is not a WMM or IGRF name"},
        {"installed name", kModels + "/WMM2025/WMM.COF", user, Kind::taken_name, "", 0,
         "WMM-2025: the installed library already has a model WMM2025"},
        {"no user folder", "next.cof", "", Kind::cannot_write, "", 0,
         "no folder for the user's models: HOME is not set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const model::Result<model::AddedModel> added = model::add_model(c.file, c.user_folder, kModels, false);
        ASSERT_FALSE(added);
        EXPECT_EQ(added.error().kind, c.kind);
        EXPECT_EQ(added.error().file, c.named);
        EXPECT_EQ(added.error().line, c.line);
        if (!c.reason.empty()) {
            EXPECT_EQ(added.error().reason, c.reason);
        }
        EXPECT_FALSE(added.error().reason.empty());
        EXPECT_FALSE(fs::exists(user));
    }
    // The same file once the name is free: added.
    const model::Result<model::AddedModel> added = model::add_model("next.cof", user, kModels, false);
    ASSERT_TRUE(added) << added.error().located();
    EXPECT_EQ(added->name, "WMM-2030");
    EXPECT_EQ(added->folder, "WMM2030");
    EXPECT_TRUE(fs::exists(added->path));
}

}  // namespace
