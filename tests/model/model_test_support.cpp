#include "model_test_support.h"

#include "geomag.h"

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
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
    dir_ = pattern;
    fs::current_path(dir_);
}

void ModelTest::TearDown() {
    fs::current_path(previous_dir_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

void ModelTest::use_coefficients(const std::string& bytes) { write_file("WMM.COF", bytes); }

void ModelTest::use_fixture(const std::string& name) {
    write_file("WMM.COF", read_file(fixture(name)));
}

void ModelTest::use_shipped() { write_file("WMM.COF", read_file(shipped_coefficients())); }

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) ADD_FAILURE() << "cannot read " << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) ADD_FAILURE() << "cannot write " << path;
}

fs::path shipped_coefficients() { return fs::path(DECLIMAP_SOURCE_DIR) / "data" / "WMM.COF"; }

fs::path fixture(const std::string& name) {
    return fs::path(DECLIMAP_SOURCE_DIR) / "tests" / "model" / "data" / name;
}

Outputs synthesize(float alt_km, float lat, float lon, float year) {
    Outputs out{};
    geomg1(alt_km, lat, lon, year, &out.dec, &out.dip, &out.ti, &out.gv);
    return out;
}

bool same_bits(float x, float y) { return std::memcmp(&x, &y, sizeof x) == 0; }

::testing::AssertionResult same_outputs(const Outputs& x, const Outputs& y) {
    if (same_bits(x.dec, y.dec) && same_bits(x.dip, y.dip) && same_bits(x.ti, y.ti) &&
        same_bits(x.gv, y.gv)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "dec " << x.dec << " vs " << y.dec << ", dip " << x.dip << " vs " << y.dip
           << ", ti " << x.ti << " vs " << y.ti << ", gv " << x.gv << " vs " << y.gv;
}

ReferenceModel read_reference_model(const fs::path& path) {
    ReferenceModel model;
    std::istringstream file(read_file(path));
    std::string line;
    std::getline(file, line);
    model.epoch = std::stod(line);
    while (std::getline(file, line) && line.rfind("9999", 0) != 0) {
        std::istringstream record(line);
        int n = 0, m = 0;
        double g = 0, h = 0, dg = 0, dh = 0;
        if (record >> n >> m >> g >> h >> dg >> dh) {
            model.g[n][m] = g;
            model.h[n][m] = h;
            model.dg[n][m] = dg;
            model.dh[n][m] = dh;
        }
    }
    return model;
}

ReferenceField reference_field(const ReferenceModel& model, double lat_deg, double lon_deg,
                               double alt_km, double year) {
    const double pi = std::acos(-1.0);
    const double deg = pi / 180.0;

    // WGS 84: geodetic position to Cartesian, then geocentric radius and latitude.
    const double a = 6378.137, f = 1.0 / 298.257223563, e2 = f * (2.0 - f);
    const double phi = lat_deg * deg, lambda = lon_deg * deg;
    const double nu = a / std::sqrt(1.0 - e2 * std::sin(phi) * std::sin(phi));
    const double rho = (nu + alt_km) * std::cos(phi);
    const double z = (nu * (1.0 - e2) + alt_km) * std::sin(phi);
    const double r = std::hypot(rho, z);
    const double phi_c = std::atan2(z, rho);
    const double theta = pi / 2.0 - phi_c;
    const double x = std::cos(theta), s = std::sin(theta);

    // Unnormalised associated Legendre functions P(n, m)(cos theta), no Condon-Shortley
    // phase, and their derivatives with respect to theta.
    double pu[14][13] = {}, dpu[14][13] = {};
    for (int m = 0; m <= 12; ++m) {
        double pmm = 1.0;
        for (int i = 1; i <= m; ++i) pmm *= (2.0 * i - 1.0) * s;
        pu[m][m] = pmm;
        if (m + 1 <= 12) pu[m + 1][m] = (2.0 * m + 1.0) * x * pmm;
        for (int n = m + 2; n <= 12; ++n) {
            pu[n][m] = ((2.0 * n - 1.0) * x * pu[n - 1][m] - (n + m - 1.0) * pu[n - 2][m]) / (n - m);
        }
        for (int n = m; n <= 12; ++n) {
            const double below = n - 1 >= m ? pu[n - 1][m] : 0.0;
            dpu[n][m] = (n * x * pu[n][m] - (n + m) * below) / s;
        }
    }

    const double re = 6371.2;
    const double dt = year - model.epoch;
    double br = 0, bt = 0, bp = 0;
    for (int n = 1; n <= 12; ++n) {
        const double radial = std::pow(re / r, n + 2);
        for (int m = 0; m <= n; ++m) {
            double ratio = 1.0;  // (n - m)! / (n + m)!
            for (int i = n - m + 1; i <= n + m; ++i) ratio /= i;
            const double schmidt = std::sqrt((m == 0 ? 1.0 : 2.0) * ratio);
            const double g = model.g[n][m] + dt * model.dg[n][m];
            const double h = model.h[n][m] + dt * model.dh[n][m];
            const double cm = std::cos(m * lambda), sm = std::sin(m * lambda);
            const double p = schmidt * pu[n][m], dp = schmidt * dpu[n][m];
            br += (n + 1) * radial * (g * cm + h * sm) * p;
            bt -= radial * (g * cm + h * sm) * dp;
            bp -= radial * m * (-g * sm + h * cm) * p / s;
        }
    }

    // Geocentric north, east, down; then rotate to the geodetic vertical.
    const double xc = -bt, yc = bp, zc = -br;
    const double psi = phi - phi_c;
    const double north = xc * std::cos(psi) + zc * std::sin(psi);
    const double down = -xc * std::sin(psi) + zc * std::cos(psi);
    const double horizontal = std::hypot(north, yc);
    return {std::atan2(yc, north) / deg, std::atan2(down, horizontal) / deg,
            std::hypot(horizontal, down)};
}
