// Shared by the model's tests: a private working directory per test, coefficient files in
// it, and a double-precision evaluation of the field written independently of the unit.
#ifndef DECLIMAP_TESTS_MODEL_SUPPORT_H
#define DECLIMAP_TESTS_MODEL_SUPPORT_H

#include <gtest/gtest.h>

#include <filesystem>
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

    std::filesystem::path dir_;

private:
    std::filesystem::path previous_dir_;
};

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& bytes);
std::filesystem::path shipped_coefficients();
std::filesystem::path fixture(const std::string& name);

struct Outputs {
    float dec, dip, ti, gv;
};
// geomg1 with the outputs collected; alt in km.
Outputs synthesize(float alt_km, float lat, float lon, float year);
// Bitwise equality: identical results, NaN included.
bool same_bits(float x, float y);
::testing::AssertionResult same_outputs(const Outputs& x, const Outputs& y);

// The coefficients of a WMM.COF as the textbook writes them: Schmidt semi-normalised, [n][m].
struct ReferenceModel {
    double epoch = 0;
    double g[13][13] = {}, h[13][13] = {}, dg[13][13] = {}, dh[13][13] = {};
};
ReferenceModel read_reference_model(const std::filesystem::path& path);

struct ReferenceField {
    double dec, dip, ti;  // degrees, degrees, nT
};
// The field in double precision from the textbook formulas: WGS 84 geodetic to geocentric
// through the ellipsoid's Cartesian coordinates, Schmidt semi-normalised Legendre functions
// from the classical unnormalised recursion, the gradient of the potential in spherical
// coordinates, and a rotation by the difference of geodetic and geocentric latitude.
ReferenceField reference_field(const ReferenceModel& model, double lat_deg, double lon_deg,
                               double alt_km, double year);

#endif
