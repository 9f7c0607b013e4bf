/*
 * Gives each ModelTest a private temporary working directory: SetUp creates and enters it, and
 * TearDown returns to the previous directory and deletes it. The use_ methods write the model's
 * "WMM.COF" into that directory. Free helpers read and write whole files and find shipped data
 * under the source directory. run_helper starts the exit helper in a child process, and its output
 * files land in whatever directory is current. Model outputs are compared bit for bit.
 */
#include "tests/model/model_test_support.h"

#include "model/geomag.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

void ModelTest::SetUp() {
    previous_dir_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "declimap-model-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, so it needs the writable buffer from data(); on
    // failure the assertion ends SetUp and prints errno's text.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
    dir_ = pattern;
    fs::current_path(dir_);
}

void ModelTest::TearDown() {
    fs::current_path(previous_dir_);
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    fs::remove_all(dir_, ignored);
}

void ModelTest::inFreshProcess(const std::function<void()>& body) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit skips GoogleTest's own teardown, so the child calls TearDown first; exiting 1 on
    // any failure makes ExitedWithCode(0) fail the case, and the empty pattern accepts any stderr.
    EXPECT_EXIT(
        {
            body();
            const bool failed = ::testing::Test::HasFailure();
            TearDown();
            std::exit(failed ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

void ModelTest::use_coefficients(const std::string& bytes) {
    write_file("WMM.COF", bytes);
}

void ModelTest::use_fixture(const std::string& name) {
    write_file("WMM.COF", read_file(fixture(name)));
}

void ModelTest::use_shipped() {
    write_file("WMM.COF", read_file(shipped_coefficients()));
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        ADD_FAILURE() << "cannot read " << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        ADD_FAILURE() << "cannot write " << path;
}

fs::path shipped_coefficients() {
    return fs::path(DECLIMAP_SOURCE_DIR) / "data" / "WMM.COF";
}

fs::path fixture(const std::string& name) {
    return fs::path(DECLIMAP_SOURCE_DIR) / "tests" / "model" / "data" / name;
}

const std::string kHeaderMessage = "Pb with :\"epoch\" ou \"model\" a partir de \"WMM.COF\"\n";

HelperRun run_helper(const char* argument, const char* second) {
    const pid_t pid = fork();
    if (pid == 0) {
        // The child opens both files in the current directory before exec, so the parent can read
        // them back after waitpid.
        const int out = open("helper.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open("helper.err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0)
            _exit(127);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        execl(MODEL_EXIT_HELPER, MODEL_EXIT_HELPER, argument, second, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    HelperRun run{-1, {}, {}};
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        ADD_FAILURE() << "cannot run " << MODEL_EXIT_HELPER;
        return run;
    }
    // A child killed by a signal leaves status at -1.
    if (WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    run.out = read_file("helper.out");
    run.err = read_file("helper.err");
    return run;
}

Outputs synthesize(float alt_km, float lat, float lon, float year) {
    Outputs out{};
    geomg1(alt_km, lat, lon, year, &out.dec, &out.dip, &out.ti, &out.gv);
    return out;
}

bool same_bits(float x, float y) {
    // memcmp compares representations, so a NaN matches the same NaN, and 0.0 differs from -0.0.
    return std::memcmp(&x, &y, sizeof x) == 0;
}

::testing::AssertionResult same_outputs(const Outputs& x, const Outputs& y) {
    if (same_bits(x.dec, y.dec) && same_bits(x.dip, y.dip) && same_bits(x.ti, y.ti) && same_bits(x.gv, y.gv)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "dec " << x.dec << " vs " << y.dec << ", dip " << x.dip << " vs " << y.dip
                                         << ", ti " << x.ti << " vs " << y.ti << ", gv " << x.gv << " vs " << y.gv;
}

ReferenceModel read_reference_model(const fs::path& path) {
    ReferenceModel model;
    if (!read_reference_model(path.string(), &model))
        ADD_FAILURE() << "cannot read " << path;
    return model;
}

float declination_change_per_year(MagneticModel& model, float altitude_km, float latitude_deg, float longitude_deg,
                                  float year) {
    const float before = model.field(altitude_km, latitude_deg, longitude_deg, year - 0.5f).declination_deg;
    const float after = model.field(altitude_km, latitude_deg, longitude_deg, year + 0.5f).declination_deg;
    float change = after - before;
    // Wraps across ±180: before 179, after -179 gives -358, plus 360 is 2 degrees east.
    if (change > 180.0f)
        change -= 360.0f;
    if (change < -180.0f)
        change += 360.0f;
    return change;
}
