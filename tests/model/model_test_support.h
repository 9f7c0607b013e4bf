// Shared by the model's tests: a private working directory per test, coefficient files in
// it, and a double-precision evaluation of the field written independently of the unit.
#ifndef DECLIMAP_TESTS_MODEL_SUPPORT_H
#define DECLIMAP_TESTS_MODEL_SUPPORT_H

#include <gtest/gtest.h>

#include "model/geomag.h"
#include "tests/reference/reference_field.h"

#include <filesystem>
#include <functional>
#include <string>

// Every test runs in a fresh temporary directory of its own (the model reads "WMM.COF" from
// the working directory), so tests may run in parallel.
class ModelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the bytes as "WMM.COF" in the working directory.
    static void use_coefficients(const std::string& bytes);
    // Copies tests/model/data/<name> to "WMM.COF".
    static void use_fixture(const std::string& name);
    // Copies the shipped data/WMM.COF.
    static void use_shipped();

    // Runs body in a process of its own, for a case about the unit's process-wide state as a
    // process starts (no model loaded yet), which the cases before it in the same process
    // have changed: the test program is started again for this case alone (GoogleTest's
    // threadsafe death-test style), body runs there, and the case fails if any expectation
    // there failed (they are printed as they fail).
    void inFreshProcess(const std::function<void()>& body);

    std::filesystem::path dir_;

private:
    std::filesystem::path previous_dir_;
};

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& bytes);
std::filesystem::path shipped_coefficients();
std::filesystem::path fixture(const std::string& name);

// A run of the exit helper (tests/model/exit_helper.cpp), which computes one declination
// through calcul_decliner in a process of its own.
struct HelperRun {
    int status;  // exit status, or -1 when the helper did not exit normally
    std::string out, err;
};
// Runs the helper in the current directory with up to two arguments, its standard output and
// error into files there.
HelperRun run_helper(const char* argument, const char* second = nullptr);

// Yearly change of the declination at a place, degrees a year, east positive: the central
// difference of the model's declination half a year either side of the year, taken the
// shorter way round the circle.
float declination_change_per_year(MagneticModel& model, float altitude_km, float latitude_deg, float longitude_deg,
                                  float year);

// What a load refused for a bad header prints on standard output.
extern const std::string kHeaderMessage;

struct Outputs {
    float dec, dip, ti, gv;
};
// geomg1 with the outputs collected; alt in km.
Outputs synthesize(float alt_km, float lat, float lon, float year);
// Bitwise equality: identical results, NaN included.
bool same_bits(float x, float y);
::testing::AssertionResult same_outputs(const Outputs& x, const Outputs& y);

// The reference sum (tests/reference/reference_field.h) of a coefficient file; a file that
// cannot be read fails the test.
ReferenceModel read_reference_model(const std::filesystem::path& path);

#endif
