// The program against what an attacker or an accident puts in its way: town names that are
// also grid squares, model libraries with gaps and damaged tables, a WMM.COF link that leads
// nowhere, control bytes in a model's name, outputs that are no regular file, the largest
// chart under a memory limit, and a display platform that cannot start. Each case once gave a
// wrong place, a crash, a hang, a file replaced or a silent answer.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kProgram = DECLIMAP_PROGRAM;
const std::string kModels = std::string(DECLIMAP_SOURCE_DIR) + "/data/models";
const std::string kIgrfTable = kModels + "/IGRF14/igrf14coeffs.txt";
constexpr int kDataError = 65, kCoefficientFile = 2, kOutputError = 74, kNoDisplay = 69, kUsage = 64;
// A run that takes longer hangs (an epoch of 1e10 once spun for ever).
constexpr auto kRunBound = std::chrono::seconds(120);

struct Outcome {
    int status = -1;  // -1: killed by a signal or by the bound
    std::string out, err;
};

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Runs declimap with arguments in folder, its output into files there, without a display.
// environment: variables to set (an empty value unsets). memory_limit_bytes: the address
// space the run may use, none when 0.
Outcome run(const std::vector<std::string>& arguments, const fs::path& folder,
            const std::map<std::string, std::string>& environment = {}, rlim_t memory_limit_bytes = 0) {
    const fs::path out_path = folder / ".out", err_path = folder / ".err";
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0)
            _exit(126);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE"})
            unsetenv(name);
        // Plain English messages, unless the run is one of the locale runs (tests/with_locale.sh),
        // which keep the desktop's locale they set.
        if (getenv("DECLIMAP_TEST_DECIMAL_POINT") == nullptr)
            setenv("LC_ALL", "C.UTF-8", 1);
        for (const auto& [name, value] : environment) {
            if (value.empty()) {
                unsetenv(name.c_str());
            } else {
                setenv(name.c_str(), value.c_str(), 1);
            }
        }
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        if (memory_limit_bytes > 0) {
            const rlimit memory{memory_limit_bytes, memory_limit_bytes};
            setrlimit(RLIMIT_AS, &memory);
        }
        std::vector<char*> argv{const_cast<char*>(kProgram.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(kProgram.c_str(), argv.data());
        _exit(127);
    }
    Outcome outcome;
    if (pid < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return outcome;
    }
    const auto deadline = std::chrono::steady_clock::now() + kRunBound;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "declimap did not finish within the bound: it hangs";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (WIFEXITED(status))
        outcome.status = WEXITSTATUS(status);
    outcome.out = read_file(out_path);
    outcome.err = read_file(err_path);
    fs::remove(out_path);
    fs::remove(err_path);
    return outcome;
}

class Hostile : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/declimap_hostile_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A folder of dir_ holding the named shipped models, a library.
    fs::path library_of(const std::vector<std::string>& folders) {
        const fs::path library = dir_ / "library";
        fs::create_directories(library);
        for (const std::string& folder : folders) {
            fs::create_directory(library / folder);
            const std::string file = folder.rfind("IGRF", 0) == 0 ? "igrf14coeffs.txt" : "WMM.COF";
            fs::copy_file(kModels + "/" + folder + "/" + file, library / folder / file);
        }
        return library;
    }

    fs::path dir_;
};

// ---- Names before grid squares ----

// Each is a town in the gazetteer and a polar MGRS square (band A or B: Antarctica).
TEST_F(Hostile, ATownNamedLikeAGridSquareIsTheTown) {
    const struct {
        const char* text;
        const char* place;  // the start of the line on standard error
    } cases[] = {
        {"Ayr", "declimap: Ayr, Scotland, United Kingdom: 55.46273, -4.63393\n"},
        {"Bam", "declimap: Bam, Kerman, Iran: 29.10600, 58.35700\n"},
        {"Bra", "declimap: Bra, Piedmont, Italy: 44.69776, 7.85128\n"},
        {"Apt", "declimap: Apt, Provence-Alpes-Côte d'Azur, France: 43.87638, 5.39635\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Outcome result = run({"--place", c.text, "--year", "2026"}, dir_);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, c.place);
    }
}

// The full form (zone or polar band, square, an even number of digits) is always the square;
// a short form no place has as its name is the square too.
TEST_F(Hostile, FullGridReferencesAndUnnamedSquaresAreSquares) {
    // The centres as GeographicLib's MGRS reverse gives them (the Eiffel Tower for the first).
    const struct {
        const char* text;
        const char* position;
    } cases[] = {
        {"31UDQ4825111932", "48.85820, 2.29450"}, {"31U DQ 48251 11932", "48.85820, 2.29450"},
        {"AYR 12 34", "-86.54709, -29.27229"},                                   // the polar square Ayr, with digits
        {"31UDQ", "49.20076, 2.31364"},           {"31U", "52.35029, 3.00000"},  // no place is named so
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Outcome result = run({"--place", c.text, "--year", "2026"}, dir_);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, std::string("declimap: MGRS '") + c.text + "': " + c.position + "\n");
    }
}

// ---- A library checked whole ----

TEST_F(Hostile, ADayInALibrarysGapIsRefusedNamingTheSpans) {
    const fs::path library = library_of({"WMM2015v2", "WMM2025"});
    for (const char* date : {"2022-06-01", "2020-01-01", "2014-12-31"}) {
        SCOPED_TRACE(date);
        const Outcome result = run({"--latitude", "10", "--longitude", "20", "--date", date}, library);
        EXPECT_EQ(result.status, kDataError);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, std::string("declimap: no model for --date ") + date +
                                  ": the library covers 2015-01-01 to 2019-12-31 and 2025-01-01 to 2029-12-31\n");
    }
    const Outcome inside = run({"--latitude", "10", "--longitude", "20", "--date", "2019-12-31", "--all"}, library);
    EXPECT_EQ(inside.status, 0) << inside.err;
    EXPECT_NE(inside.out.find(" WMM-2015v2"), std::string::npos) << inside.out;
}

// The shipped table with a change, as a damaged IGRF folder beside WMM-2025.
struct DamagedTable {
    const char* what;
    std::string (*damage)(std::string table);
    const char* reason;  // after the table's path
};

std::string without_line(std::string table, const std::string& prefix) {
    const std::size_t at = table.find("\n" + prefix);
    table.erase(at + 1, table.find('\n', at + 1) - at);
    return table;
}

std::string first_epoch(std::string table, const std::string& epoch) {
    table.replace(table.find("1900.0"), 6, epoch);
    return table;
}

const DamagedTable kDamaged[] = {
    {"a row missing", [](std::string t) { return without_line(t, "g  2  1"); }, ": no row for g 2 1"},
    {"cut at a line end", [](std::string t) { return t.substr(0, t.find("\ng  5  3") + 1); }, ": no row for g 5 3"},
    {"degree 1 only", [](std::string t) { return t.substr(0, t.find("\ng  2  0") + 1); }, ": no row for g 2 0"},
    {"epoch 1e10", [](std::string t) { return first_epoch(t, "1e10  "); },
     ": line 4: epoch 1 is no year from 1000 to 3000 after the one before"},
    {"epoch -1e300", [](std::string t) { return first_epoch(t, "-1e300"); },
     ": line 4: epoch 1 is no year from 1000 to 3000 after the one before"},
    {"epoch NaN", [](std::string t) { return first_epoch(t, "nan   "); },
     ": line 4: epoch 1 is no year from 1000 to 3000 after the one before"},
};

// A damaged table never answers (with its inclination's sign flipped, once); it is named, and
// WMM-2025 still answers its own days.
TEST_F(Hostile, ADamagedIgrfTableIsLeftOutAndNamed) {
    const std::string shipped = read_file(kIgrfTable);
    for (const DamagedTable& c : kDamaged) {
        SCOPED_TRACE(c.what);
        const fs::path library = library_of({"WMM2025"});
        fs::create_directories(library / "IGRF14");
        const fs::path table = library / "IGRF14" / "igrf14coeffs.txt";
        write_file(table, c.damage(shipped));
        const std::string warning = "declimap: warning: model IGRF14 left out: " + table.string() + c.reason + "\n";

        const Outcome today = run({"--latitude", "10", "--longitude", "20", "--date", "2026-06-01", "--all"}, library);
        EXPECT_EQ(today.status, 0) << today.err;
        EXPECT_EQ(today.err, warning);
        EXPECT_NE(today.out.find(" WMM-2025"), std::string::npos) << today.out;

        const Outcome past = run({"--latitude", "10", "--longitude", "20", "--date", "2022-06-01"}, library);
        EXPECT_EQ(past.status, kDataError);
        EXPECT_EQ(past.out, "");
        EXPECT_EQ(past.err, warning +
                                "declimap: no model for --date 2022-06-01: the library covers 2025-01-01 to "
                                "2029-12-31\n");
        fs::remove_all(library);
    }
}

// A library's faulty WMM.COF is named with its path, not by the header's fixed text; a model
// folder whose table is a FIFO or a folder is named too, not skipped without a word.
TEST_F(Hostile, EveryModelLeftOutIsNamedWithItsFile) {
    const fs::path library = library_of({"WMM2025"});
    fs::create_directories(library / "WMMjunk");
    write_file(library / "WMMjunk" / "WMM.COF", "junk\n");
    fs::create_directories(library / "IGRF14");
    ASSERT_EQ(mkfifo((library / "IGRF14" / "igrf14coeffs.txt").c_str(), 0644), 0);
    fs::create_directories(library / "IGRF13" / "igrf14coeffs.txt");
    const Outcome result = run({"--latitude", "10", "--longitude", "20", "--date", "2026-06-01"}, library);
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string here = library.string();
    EXPECT_EQ(result.err, "declimap: warning: model IGRF13 left out: " + here +
                              "/IGRF13/igrf14coeffs.txt: Is a directory\n"
                              "declimap: warning: model IGRF14 left out: " +
                              here +
                              "/IGRF14/igrf14coeffs.txt: not a regular file\n"
                              "declimap: warning: model WMMjunk left out: " +
                              here + "/WMMjunk/WMM.COF: line 1: the first line is not an epoch and a model name\n");
}

// A WMM.COF link here that leads nowhere, or in a loop, is this folder's model failing to
// load, as a missing file: never the installed library answering silently in its place.
TEST_F(Hostile, AWmmCofLinkThatLeadsNowhereIsAMissingFile) {
    fs::create_symlink("nowhere", dir_ / "WMM.COF");
    const Outcome dangling = run({"--latitude", "10", "--longitude", "20", "--year", "2004"}, dir_);
    EXPECT_EQ(dangling.status, kCoefficientFile);
    EXPECT_EQ(dangling.out, "");
    EXPECT_EQ(dangling.err, "declimap: WMM.COF: No such file or directory\n");

    fs::remove(dir_ / "WMM.COF");
    fs::create_symlink("WMM.COF", dir_ / "loop");
    fs::create_symlink("loop", dir_ / "WMM.COF");
    const Outcome loop = run({"--latitude", "10", "--longitude", "20", "--year", "2004"}, dir_);
    EXPECT_EQ(loop.status, kCoefficientFile);
    EXPECT_EQ(loop.err, "declimap: WMM.COF: Too many levels of symbolic links\n");
}

// ---- Text from files reaches the terminal escaped ----

TEST_F(Hostile, AModelNameWithControlBytesIsEscapedInItsColumn) {
    std::string wmm = read_file(kModels + "/WMM2025/WMM.COF");
    wmm.replace(wmm.find("WMM-2025"), 8, "WMM\x1b[31mEVIL\a");
    write_file(dir_ / "WMM.COF", wmm);
    const Outcome result = run({"--latitude", "10", "--longitude", "20", "--year", "2026", "--all"}, dir_);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(result.out.find('\a'), std::string::npos);
    // Eight columns (no grid variation here: "-"), the name's escaped; one line.
    std::istringstream columns(result.out);
    std::vector<std::string> words;
    for (std::string word; columns >> word;)
        words.push_back(word);
    ASSERT_EQ(words.size(), 8u) << result.out;
    EXPECT_EQ(words[6], "WMM\\x1b[31mEVIL\\x07");
    EXPECT_EQ(words[7], "-");
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1);
}

// ---- Outputs that are no regular file, charts under a memory limit, no display ----

TEST_F(Hostile, AnOutputThatIsNoRegularFileIsRefused) {
    ASSERT_EQ(mkfifo((dir_ / "fifo.json").c_str(), 0644), 0);
    fs::create_symlink(dir_ / "fifo.json", dir_ / "link.json");
    fs::create_symlink(dir_ / "fifo.json", dir_ / "fifo.png");
    write_file(dir_ / "WMM.COF", read_file(kModels + "/WMM2025/WMM.COF"));
    const struct {
        std::vector<std::string> arguments;
        std::string err;
    } cases[] = {
        {{"--isogones", "link.json"},
         "declimap: link.json: not a regular file (a device, a FIFO or a socket); not written\n"},
        {{"--chart", "fifo.png"},
         "declimap: fifo.png: not a regular file (a device, a FIFO or a socket); not written\n"},
        {{"--isogones", "folder.geojson"}, "declimap: folder.geojson: Is a directory\n"},
    };
    fs::create_directory(dir_ / "folder.geojson");
    // A name that says no format (a device, a folder) is refused before anything is drawn.
    for (const char* name : {"/dev/null", "."}) {
        const Outcome refused = run({"--isogones", name, "--year", "2026"}, dir_);
        EXPECT_EQ(refused.status, kUsage) << name;
        EXPECT_EQ(refused.err, std::string("declimap: --isogones: '") + name +
                                   "' does not end in .geojson, .json, .gpkg, .shp or .kml\n");
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"--year", "2026"});
        const Outcome result = run(arguments, dir_);
        EXPECT_EQ(result.status, kOutputError);
        EXPECT_EQ(result.err, c.err);
    }
    struct stat info {};
    ASSERT_EQ(lstat((dir_ / "fifo.json").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    ASSERT_EQ(stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    // A link of the user's own, outside a shared folder, is written through as ever.
    write_file(dir_ / "target.json", "old");
    fs::create_symlink("target.json", dir_ / "mine.json");
    const Outcome through = run({"--isogones", "mine.json", "--year", "2026"}, dir_);
    EXPECT_EQ(through.status, 0) << through.err;
    EXPECT_TRUE(fs::is_symlink(dir_ / "mine.json"));
    EXPECT_EQ(read_file(dir_ / "target.json").rfind("{", 0), 0u);
}

// The largest chart, PNG and SVG, within 1.2 GB of address space: once 2.7 GB and 10.6 GB
// at 16384 a side. A sanitizer's own reservations alone exceed any such limit.
TEST_F(Hostile, TheLargestChartFitsInLittleMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an AddressSanitizer build reserves terabytes of address space";
#endif
    constexpr rlim_t kLimit_bytes = 1200ull << 20;
    write_file(dir_ / "WMM.COF", read_file(kModels + "/WMM2025/WMM.COF"));
    for (const char* file : {"big.png", "big.svg"}) {
        SCOPED_TRACE(file);
        const Outcome result = run({"--chart", file, "--size", "8192x8192", "--year", "2026"}, dir_, {}, kLimit_bytes);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_GT(fs::file_size(dir_ / file), 100000u);
    }
    const Outcome larger = run({"--chart", "x.png", "--size", "8193x8192", "--year", "2026"}, dir_);
    EXPECT_EQ(larger.status, kUsage);
    EXPECT_EQ(larger.err, "declimap: --size: '8193x8192' is not WIDTHxHEIGHT, 1 to 8192 pixels each\n");
}

TEST_F(Hostile, APlatformThatCannotStartSaysSo) {
    write_file(dir_ / "WMM.COF", read_file(kModels + "/WMM2025/WMM.COF"));
    const Outcome result = run({"--chart", "x.png", "--year", "2026"}, dir_, {{"QT_QPA_PLATFORM", "xcb"}});
    EXPECT_EQ(result.status, kNoDisplay);
    EXPECT_EQ(result.err.rfind("declimap: --chart: the platform QT_QPA_PLATFORM names, 'xcb', cannot start", 0), 0u)
        << result.err;
    EXPECT_FALSE(fs::exists(dir_ / "x.png"));
}

}  // namespace
