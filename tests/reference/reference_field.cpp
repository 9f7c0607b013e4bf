/*
 * Reads coefficient files into a ReferenceModel and sums the spherical-harmonic field from it.
 * read_reference_model keeps a file's own epoch and rates, while read_reference_igrf interpolates
 * a table to one year and stores that year as the epoch, with the slopes as rates. Both public
 * field functions go through reference_sum: reference_field converts its north, east and down into
 * angles and intensities, and reference_rate calls it twice, once for the field and once over the
 * rates alone. reference_declination_change_per_year instead differences two reference_field calls
 * a year apart.
 */
#include "tests/reference/reference_field.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

bool read_reference_model(const std::string& path, ReferenceModel* model) {
    std::ifstream file(path);
    std::string line;
    if (!file || !std::getline(file, line))
        return false;
    *model = ReferenceModel{};
    std::istringstream header(line);
    if (!(header >> model->epoch))
        return false;
    while (std::getline(file, line) && line.rfind("9999", 0) != 0) {
        std::istringstream record(line);
        int n = 0, m = 0;
        double g = 0, h = 0, dg = 0, dh = 0;
        // Records that do not parse, or have n outside 1 to 12 or m outside 0 to n, are skipped
        // without error, so a model read here holds nothing above degree 12.
        if (record >> n >> m >> g >> h >> dg >> dh && n >= 1 && n <= 12 && m >= 0 && m <= n) {
            model->g[n][m] = g;
            model->h[n][m] = h;
            model->dg[n][m] = dg;
            model->dh[n][m] = dh;
        }
    }
    return true;
}

bool read_reference_igrf(const std::string& path, double year, ReferenceModel* model) {
    std::ifstream file(path);
    if (!file)
        return false;
    std::vector<double> epochs;
    ReferenceModel result;
    result.epoch = year;
    result.degree = kReferenceMaxDegree;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "g/h") {
            std::string word;
            // The two words after "g/h" are skipped; headings containing a hyphen are not epochs,
            // which leaves one more value per row than there are epochs: the trailing rate.
            fields >> word >> word;
            while (fields >> word) {
                if (word.find('-') == std::string::npos)
                    epochs.push_back(std::stod(word));
            }
            continue;
        }
        if (kind != "g" && kind != "h")
            continue;
        int n = 0, m = 0;
        fields >> n >> m;
        std::vector<double> values;
        double v = 0;
        while (fields >> v)
            values.push_back(v);
        // A coefficient row before the g/h heading, or with the wrong number of values, fails the
        // whole read.
        if (epochs.empty() || values.size() != epochs.size() + 1)
            return false;
        // The epoch at or before the year, then the value there and the slope after it.
        std::size_t i = 0;
        // With epochs 2015, 2020, 2025 and year 2022.5, i stops at 1, the slope is (v[2] - v[1]) /
        // 5 and the value v[1] + 2.5 slope; for any year from 2025 on, i is 2 and the slope is the
        // trailing rate; before 2015, i is 0 and the first interval is extended backward.
        while (i + 1 < epochs.size() && epochs[i + 1] <= year)
            ++i;
        const double slope =
            i + 1 < epochs.size() ? (values[i + 1] - values[i]) / (epochs[i + 1] - epochs[i]) : values[epochs.size()];
        const double value = values[i] + (year - epochs[i]) * slope;
        if (kind == "g") {
            result.g[n][m] = value;
            result.dg[n][m] = slope;
        } else {
            result.h[n][m] = value;
            result.dh[n][m] = slope;
        }
    }
    if (epochs.empty())
        return false;
    *model = result;
    return true;
}

namespace {

struct Components {
    double north, east, down;
};

// The sum with the coefficients at the year (rates false) or with the rates alone (true).
Components reference_sum(const ReferenceModel& model, double lat_deg, double lon_deg, double alt_km, double year,
                         bool rates) {
    const double pi = std::acos(-1.0);
    const double deg = pi / 180.0;
    const int nmax = model.degree;

    // WGS 84: geodetic position to Cartesian, then geocentric radius and latitude.
    const double a = 6378.137, f = 1.0 / 298.257223563, e2 = f * (2.0 - f);
    const double phi = lat_deg * deg, lambda = lon_deg * deg;
    // Prime-vertical radius of curvature at the geodetic latitude.
    const double nu = a / std::sqrt(1.0 - e2 * std::sin(phi) * std::sin(phi));
    const double rho = (nu + alt_km) * std::cos(phi);
    const double z = (nu * (1.0 - e2) + alt_km) * std::sin(phi);
    const double r = std::hypot(rho, z);
    const double phi_c = std::atan2(z, rho);
    // The colatitude from the axis, not as 90 degrees less the latitude: at a pole the sine
    // stays the tiny positive distance from the axis, and the east component its limit.
    const double theta = std::atan2(rho, z);
    const double x = std::cos(theta), s = std::sin(theta);

    // Unnormalised associated Legendre functions P(n, m)(cos theta), no Condon-Shortley
    // phase; their derivatives with respect to theta from the neighbouring orders,
    // dP(n, m) = ((n + m)(n - m + 1) P(n, m - 1) - P(n, m + 1)) / 2 and dP(n, 0) = -P(n, 1),
    // which divide by nothing and so hold at the poles too.
    double pu[16][16] = {}, dpu[16][16] = {};
    for (int m = 0; m <= nmax; ++m) {
        // pmm is (2m - 1)!! s^m; for m = 2 it is 1 * 3 * s^2 = 3 s^2.
        double pmm = 1.0;
        for (int i = 1; i <= m; ++i)
            pmm *= (2.0 * i - 1.0) * s;
        pu[m][m] = pmm;
        if (m + 1 <= nmax)
            pu[m + 1][m] = (2.0 * m + 1.0) * x * pmm;
        for (int n = m + 2; n <= nmax; ++n) {
            pu[n][m] = ((2.0 * n - 1.0) * x * pu[n - 1][m] - (n + m - 1.0) * pu[n - 2][m]) / (n - m);
        }
    }
    for (int n = 0; n <= nmax; ++n) {
        for (int m = 0; m <= n; ++m) {
            // P(n, n + 1) is zero, so at m = n only the lower-order term remains.
            const double higher = m + 1 <= n ? pu[n][m + 1] : 0.0;
            dpu[n][m] = m == 0 ? -higher : 0.5 * ((n + m) * (n - m + 1.0) * pu[n][m - 1] - higher);
        }
    }

    const double re = 6371.2;
    // Zero for a model from read_reference_igrf summed at the year it was read for.
    const double dt = year - model.epoch;
    double br = 0, bt = 0, bp = 0;
    for (int n = 1; n <= nmax; ++n) {
        // The sum expects r in kilometres, like re; at r = re the factor is 1.
        const double radial = std::pow(re / r, n + 2);
        for (int m = 0; m <= n; ++m) {
            double ratio = 1.0;  // (n - m)! / (n + m)!
            for (int i = n - m + 1; i <= n + m; ++i)
                ratio /= i;
            // Schmidt semi-normalisation; for n = 1, m = 1 the ratio is 1/2 and the factor sqrt(2
            // * 1/2) = 1.
            const double schmidt = std::sqrt((m == 0 ? 1.0 : 2.0) * ratio);
            // The sum is linear in the coefficients and the position is fixed, so summing the
            // rates alone gives the time derivative of each component.
            const double g = rates ? model.dg[n][m] : model.g[n][m] + dt * model.dg[n][m];
            const double h = rates ? model.dh[n][m] : model.h[n][m] + dt * model.dh[n][m];
            const double cm = std::cos(m * lambda), sm = std::sin(m * lambda);
            const double p = schmidt * pu[n][m], dp = schmidt * dpu[n][m];
            br += (n + 1) * radial * (g * cm + h * sm) * p;
            bt -= radial * (g * cm + h * sm) * dp;
            // Every P(n, m) with m of 1 or more carries a factor of s, so the quotient stays
            // finite where s is tiny.
            bp -= radial * m * (-g * sm + h * cm) * p / s;
        }
    }

    // Geocentric north, east, down; then rotate to the geodetic vertical.
    const double xc = -bt, yc = bp, zc = -br;
    // Geodetic less geocentric latitude, the angle between the two verticals.
    const double psi = phi - phi_c;
    return {xc * std::cos(psi) + zc * std::sin(psi), yc, -xc * std::sin(psi) + zc * std::cos(psi)};
}

}  // namespace

ReferenceField reference_field(const ReferenceModel& model, double lat_deg, double lon_deg, double alt_km,
                               double year) {
    const double deg = std::acos(-1.0) / 180.0;
    const Components c = reference_sum(model, lat_deg, lon_deg, alt_km, year, false);
    const double horizontal = std::hypot(c.north, c.east);
    // Declination lies in -180 to 180, east positive; dip is positive below the horizontal.
    return {std::atan2(c.east, c.north) / deg,
            std::atan2(c.down, horizontal) / deg,
            std::hypot(horizontal, c.down),
            horizontal,
            c.north,
            c.east,
            c.down};
}

ReferenceRate reference_rate(const ReferenceModel& model, double lat_deg, double lon_deg, double alt_km, double year) {
    const double deg = std::acos(-1.0) / 180.0;
    // The first sum supplies X and Y for the declination rate's numerator and H squared, the
    // second their derivatives.
    const Components c = reference_sum(model, lat_deg, lon_deg, alt_km, year, false);
    const Components d = reference_sum(model, lat_deg, lon_deg, alt_km, year, true);
    const double h2 = c.north * c.north + c.east * c.east;
    return {d.north, d.east, d.down, (c.north * d.east - c.east * d.north) / h2 / deg};
}

double reference_declination_change_per_year(const ReferenceModel& model, double lat_deg, double lon_deg, double alt_km,
                                             double year) {
    double change = reference_field(model, lat_deg, lon_deg, alt_km, year + 0.5).dec -
                    reference_field(model, lat_deg, lon_deg, alt_km, year - 0.5).dec;
    // With 179.9 a half year before and -179.9 a half year after, the raw -359.8 becomes +0.2:
    // eastward across 180.
    if (change > 180.0)
        change -= 360.0;
    if (change < -180.0)
        change += 360.0;
    return change;
}
