/*
 * Reads a coefficient file into triangular g, h, dg and dh tables and sums the spherical-harmonic
 * field from them. readAnyDegreeModel fills an AnyDegreeModel whose degree grows to the largest n
 * met. anyDegreeField turns the geodetic point into a geocentric radius and colatitude, builds
 * Schmidt functions through schmidt, sums the field and its yearly rate together, then rotates
 * both to geodetic north, east and down.
 */
#include "tests/model/anydegree_reference.h"

#include <cmath>
#include <fstream>
#include <sstream>

bool readAnyDegreeModel(const std::string& path, AnyDegreeModel* model) {
    std::ifstream file(path);
    std::string line;
    // Fails on a file that cannot be opened or has no first line; model is then left untouched.
    if (!file || !std::getline(file, line))
        return false;
    AnyDegreeModel result;
    std::istringstream header(line);
    // Only the header's first token is read, as the epoch; the rest of the line is ignored.
    if (!(header >> result.epoch))
        return false;
    // Resizes all four tables to degree + 1 rows, row n holding n + 1 orders, keeping existing
    // values and zeroing new ones: after grow(2) the rows have 1, 2 and 3 entries.
    auto grow = [&result](int degree) {
        for (auto* table : {&result.g, &result.h, &result.dg, &result.dh}) {
            table->resize(static_cast<std::size_t>(degree) + 1);
            for (std::size_t n = 0; n < table->size(); ++n)
                (*table)[n].resize(n + 1, 0.0);
        }
        result.degree = degree;
    };
    // Stops at a line beginning with 9999 (rfind at position 0) or at the end of the file.
    while (std::getline(file, line) && line.rfind("9999", 0) != 0) {
        std::istringstream record(line);
        int n = 0, m = 0;
        double g = 0, h = 0, dg = 0, dh = 0;
        // Unreadable records and those with n < 1 or m outside 0..n are skipped without failing
        // the read.
        if (!(record >> n >> m >> g >> h >> dg >> dh) || n < 1 || m < 0 || m > n)
            continue;
        if (n > result.degree)
            grow(n);
        result.g[n][m] = g;
        result.h[n][m] = h;
        result.dg[n][m] = dg;
        result.dh[n][m] = dh;
    }
    *model = result;
    return true;
}

namespace {

// Schmidt semi-normalised P(n, m)(cos theta), [n][m]: the sectoral ones in closed form,
// sqrt(2 (2m)!) / (2^m m!) sin^m, through logarithms so that the high orders near a pole
// underflow gently to zero; then up each column by the three-term recursion.
std::vector<std::vector<double>> schmidt(int degree, double c, double s) {
    // Rows and orders run one degree beyond the one requested.
    std::vector<std::vector<double>> p(static_cast<std::size_t>(degree) + 2);
    for (std::size_t n = 0; n < p.size(); ++n)
        p[n].assign(n + 2, 0.0);
    for (int m = 0; m <= degree + 1; ++m) {
        double sectoral = 1.0;
        if (m > 0) {
            // For m = 1 this is 0.5 ln 2 + 0.5 ln 2 - ln 2 - 0 + ln s = ln s, so P(1,1) = sin
            // theta. When s is 0 the logarithm is -infinity and exp gives 0.
            const double log_value = 0.5 * std::log(2.0) + 0.5 * std::lgamma(2.0 * m + 1.0) - m * std::log(2.0) -
                                     std::lgamma(m + 1.0) + m * std::log(s);
            sectoral = std::exp(log_value);
        }
        p[m][m] = sectoral;
        if (m + 1 <= degree + 1)
            p[m + 1][m] = std::sqrt(2.0 * m + 1.0) * c * sectoral;
        for (int n = m + 2; n <= degree + 1; ++n) {
            // For n = 2, m = 0 this gives (3c·c - 1·1) / 2, the usual (3 cos² - 1) / 2.
            p[n][m] =
                ((2.0 * n - 1.0) * c * p[n - 1][m] - std::sqrt((n - 1.0) * (n - 1.0) - 1.0 * m * m) * p[n - 2][m]) /
                std::sqrt(1.0 * n * n - 1.0 * m * m);
        }
    }
    return p;
}

}  // namespace

AnyDegreeField anyDegreeField(const AnyDegreeModel& model, double lat_deg, double lon_deg, double alt_km, double year) {
    const double pi = std::acos(-1.0);
    const double deg = pi / 180.0;
    const int nmax = model.degree;
    // WGS 84: geodetic position to Cartesian, then geocentric radius and latitude.
    const double a = 6378.137, flattening = 1.0 / 298.257223563, e2 = flattening * (2.0 - flattening);
    const double phi = lat_deg * deg, lambda = lon_deg * deg;
    // The prime vertical radius of curvature at the geodetic latitude.
    const double nu = a / std::sqrt(1.0 - e2 * std::sin(phi) * std::sin(phi));
    const double rho = (nu + alt_km) * std::cos(phi);
    const double zc_km = (nu * (1.0 - e2) + alt_km) * std::sin(phi);
    const double r = std::hypot(rho, zc_km);
    const double phi_c = std::atan2(zc_km, rho);
    // The colatitude from the axis: at a pole its sine stays the tiny distance from the axis.
    const double theta = std::atan2(rho, zc_km);
    const double c = std::cos(theta), s = std::sin(theta);
    const std::vector<std::vector<double>> p = schmidt(nmax, c, s);

    // The radius to which the coefficients are referred, distinct from the ellipsoid's a.
    const double re = 6371.2;
    const double dt = year - model.epoch;
    double sums[2][3] = {};  // [field, rate][r, theta, phi]
    for (int n = 1; n <= nmax; ++n) {
        // (re / r)^(n + 2): the radial dependence shared by all three components at degree n.
        const double radial = std::pow(re / r, n + 2);
        for (int m = 0; m <= n; ++m) {
            // dP/dtheta from the neighbouring orders; no division, so it holds at the poles.
            double dp = 0.0;
            if (m == 0) {
                dp = -std::sqrt(n * (n + 1.0) / 2.0) * p[n][1];
            } else {
                // The sqrt(2) at m = 1 accounts for the m = 0 functions being normalised without
                // the factor 2 that Schmidt gives to m > 0.
                const double lower = (m == 1 ? std::sqrt(2.0) : 1.0) * std::sqrt((n + m) * (n - m + 1.0)) * p[n][m - 1];
                const double higher = m + 1 <= n ? std::sqrt((n - m) * (n + m + 1.0)) * p[n][m + 1] : 0.0;
                dp = 0.5 * (lower - higher);
            }
            const double cm = std::cos(m * lambda), sm = std::sin(m * lambda);
            for (int kind = 0; kind < 2; ++kind) {
                // Kind 0 is the field at the year, coefficients carried linearly by dt; kind 1 is
                // the yearly rate, the secular-variation terms alone.
                const double g = kind == 1 ? model.dg[n][m] : model.g[n][m] + dt * model.dg[n][m];
                const double h = kind == 1 ? model.dh[n][m] : model.h[n][m] + dt * model.dh[n][m];
                sums[kind][0] += (n + 1) * radial * (g * cm + h * sm) * p[n][m];
                sums[kind][1] -= radial * (g * cm + h * sm) * dp;
                // The east component carries m / sin theta; each term with m ≥ 1 has P of order m,
                // which holds at least one factor of sin theta.
                sums[kind][2] += radial * m * (g * sm - h * cm) * p[n][m] / s;
            }
        }
    }
    // Geocentric north, east, down; then rotated to the geodetic vertical.
    const double psi = phi - phi_c;
    double out[2][3];
    for (int kind = 0; kind < 2; ++kind) {
        // North is -B_theta, east is B_phi and down is -B_r in the geocentric frame.
        const double xc = -sums[kind][1], yc = sums[kind][2], zc = -sums[kind][0];
        out[kind][0] = xc * std::cos(psi) + zc * std::sin(psi);
        out[kind][1] = yc;
        out[kind][2] = -xc * std::sin(psi) + zc * std::cos(psi);
    }
    AnyDegreeField f{};
    f.x = out[0][0];
    f.y = out[0][1];
    f.z = out[0][2];
    f.dx = out[1][0];
    f.dy = out[1][1];
    f.dz = out[1][2];
    f.h = std::hypot(f.x, f.y);
    f.f = std::hypot(f.h, f.z);
    // Declination from east over north and inclination from down over horizontal, both in degrees;
    // positive inclination points down.
    f.dec = std::atan2(f.y, f.x) / deg;
    f.inc = std::atan2(f.z, f.h) / deg;
    return f;
}
