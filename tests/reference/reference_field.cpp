#include "tests/reference/reference_field.h"

#include <cmath>
#include <fstream>
#include <sstream>

bool read_reference_model(const std::string& path, ReferenceModel* model) {
    std::ifstream file(path);
    std::string line;
    if (!file || !std::getline(file, line)) return false;
    *model = ReferenceModel{};
    std::istringstream header(line);
    if (!(header >> model->epoch)) return false;
    while (std::getline(file, line) && line.rfind("9999", 0) != 0) {
        std::istringstream record(line);
        int n = 0, m = 0;
        double g = 0, h = 0, dg = 0, dh = 0;
        if (record >> n >> m >> g >> h >> dg >> dh && n >= 1 && n <= 12 && m >= 0 && m <= n) {
            model->g[n][m] = g;
            model->h[n][m] = h;
            model->dg[n][m] = dg;
            model->dh[n][m] = dh;
        }
    }
    return true;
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
            std::hypot(horizontal, down), horizontal};
}

double reference_declination_change_per_year(const ReferenceModel& model, double lat_deg,
                                             double lon_deg, double alt_km, double year) {
    double change = reference_field(model, lat_deg, lon_deg, alt_km, year + 0.5).dec -
                    reference_field(model, lat_deg, lon_deg, alt_km, year - 0.5).dec;
    if (change > 180.0) change -= 360.0;
    if (change < -180.0) change += 360.0;
    return change;
}
