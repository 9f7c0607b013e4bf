// Double-precision synthesis of a Gauss-coefficient model. The geodetic position goes to
// geocentric spherical coordinates through the ellipsoid's radii of curvature; the Schmidt
// semi-normalised Legendre functions come from their own three-term recursion, so no
// factorial ratio is ever formed; the field is rotated back to the geodetic vertical.
#include "model/harmonicmodel.h"

#include <cmath>
#include <limits>
#include <utility>

#include "model/declinationrate.h"
#include "model/wgs84.h"
#include "numbers/constants.h"

namespace model {

namespace {

// The reference radius of the expansion, km.
constexpr double kReferenceRadius_km = 6371.2;
constexpr double kA2 = kSemiMajor_km * kSemiMajor_km;
constexpr double kB2 = kSemiMinor_km * kSemiMinor_km;
constexpr double kC2 = kA2 - kB2;
constexpr double kA4 = kA2 * kA2;
constexpr double kC4 = kA4 - kB2 * kB2;

constexpr double kDegToRad = numbers::kRadiansPerDegree;

int clamp_degree(int degree) {
    return degree < 1 ? 1 : (degree > kMaxHarmonicDegree ? kMaxHarmonicDegree : degree);
}

// The recursion's factors, [n][m]: P(n, m) = ((2n - 1) cos P(n-1, m) - b P(n-2, m)) / a with
// a = sqrt(n^2 - m^2), b = sqrt((n-1)^2 - m^2) (0 where m > n - 2), for m < n; and on the
// diagonal P(n, n) = sqrt((2n - 1) / 2n) sin P(n-1, n-1) from n = 2 (P(1, 1) = sin).
struct Recursion {
    double inverse_a[kHarmonicTableSize][kHarmonicTableSize] = {};
    double b[kHarmonicTableSize][kHarmonicTableSize] = {};
    double diagonal[kHarmonicTableSize] = {};
    Recursion() {
        for (int n = 1; n <= kMaxHarmonicDegree; ++n) {
            diagonal[n] = n == 1 ? 1.0 : std::sqrt((2.0 * n - 1.0) / (2.0 * n));
            for (int m = 0; m < n; ++m) {
                inverse_a[n][m] = 1.0 / std::sqrt(static_cast<double>(n * n - m * m));
                b[n][m] = m <= n - 2 ? std::sqrt(static_cast<double>((n - 1) * (n - 1) - m * m)) : 0.0;
            }
        }
    }
};

const Recursion& recursion() {
    static const Recursion factors;
    return factors;
}

}  // namespace

HarmonicModel::HarmonicModel() = default;

HarmonicModel::HarmonicModel(std::string name, double epoch, int degree, const GaussCoefficients& main,
                             const GaussCoefficients& rate)
    : name_(std::move(name)), epoch_(epoch), degree_(clamp_degree(degree)), main_(main), rate_(rate) {}

FieldAndRate HarmonicModel::field(double altitude_km, double latitude_deg, double longitude_deg, double year,
                                  bool with_rate) {
    const int degree = degree_;
    const Recursion& rec = recursion();

    if (!have_position_ || altitude_km != last_altitude_km_ || latitude_deg != last_latitude_deg_) {
        const double sin_lat = std::sin(latitude_deg * kDegToRad);
        const double cos_lat = std::cos(latitude_deg * kDegToRad);
        const double sin2 = sin_lat * sin_lat, cos2 = cos_lat * cos_lat;
        // q is a times the prime vertical's ratio; the geocentric direction is (ratio cos, sin).
        const double q = std::sqrt(kA2 - kC2 * sin2);
        const double q1 = altitude_km * q;
        const double ratio = (q1 + kA2) / (q1 + kB2);
        const double norm = std::sqrt(ratio * ratio * cos2 + sin2);
        cos_theta_ = sin_lat / norm;
        // Not sqrt(1 - cos^2): at a pole that is exactly 0 and the east component's division
        // below would have no limit to tend to.
        sin_theta_ = ratio * cos_lat / norm;
        r_km_ = std::sqrt(altitude_km * altitude_km + 2.0 * q1 + (kA4 - kC4 * sin2) / (q * q));
        const double d = std::sqrt(kA2 * cos2 + kB2 * sin2);
        cos_psi_ = (altitude_km + d) / r_km_;
        sin_psi_ = kC2 * cos_lat * sin_lat / (r_km_ * d);

        const double c = cos_theta_, s = sin_theta_;
        p_[0][0] = 1.0;
        dp_[0][0] = 0.0;
        for (int n = 1; n <= degree; ++n) {
            for (int m = 0; m < n; ++m) {
                const double two_n_1 = 2.0 * n - 1.0;
                const double p2 = m <= n - 2 ? p_[n - 2][m] : 0.0;
                const double dp2 = m <= n - 2 ? dp_[n - 2][m] : 0.0;
                p_[n][m] = (two_n_1 * c * p_[n - 1][m] - rec.b[n][m] * p2) * rec.inverse_a[n][m];
                dp_[n][m] =
                    (two_n_1 * (c * dp_[n - 1][m] - s * p_[n - 1][m]) - rec.b[n][m] * dp2) * rec.inverse_a[n][m];
            }
            p_[n][n] = rec.diagonal[n] * s * p_[n - 1][n - 1];
            dp_[n][n] = rec.diagonal[n] * (s * dp_[n - 1][n - 1] + c * p_[n - 1][n - 1]);
        }
        have_position_ = true;
        last_altitude_km_ = altitude_km;
        last_latitude_deg_ = latitude_deg;
    }
    if (!have_longitude_ || longitude_deg != last_longitude_deg_) {
        const double lon = longitude_deg * kDegToRad;
        cos_m_lon_[0] = 1.0;
        sin_m_lon_[0] = 0.0;
        cos_m_lon_[1] = std::cos(lon);
        sin_m_lon_[1] = std::sin(lon);
        for (int m = 2; m <= degree; ++m) {
            cos_m_lon_[m] = cos_m_lon_[1] * cos_m_lon_[m - 1] - sin_m_lon_[1] * sin_m_lon_[m - 1];
            sin_m_lon_[m] = sin_m_lon_[1] * cos_m_lon_[m - 1] + cos_m_lon_[1] * sin_m_lon_[m - 1];
        }
        have_longitude_ = true;
        last_longitude_deg_ = longitude_deg;
    }
    if (!have_year_ || year != last_year_) {
        const double dt = year - epoch_;
        for (int n = 1; n <= degree; ++n) {
            for (int m = 0; m <= n; ++m) {
                at_year_.g[n][m] = main_.g[n][m] + dt * rate_.g[n][m];
                at_year_.h[n][m] = main_.h[n][m] + dt * rate_.h[n][m];
            }
        }
        have_year_ = true;
        last_year_ = year;
    }

    // Spherical components: r (outward), theta (southward), phi (eastward) sums, of the field
    // and of its rate; the phi sums are divided by sin(theta) at the end.
    const double a_over_r = kReferenceRadius_km / r_km_;
    double power = a_over_r * a_over_r;
    double br = 0, bt = 0, bp = 0, dbr = 0, dbt = 0, dbp = 0;
    for (int n = 1; n <= degree; ++n) {
        power *= a_over_r;  // (a / r)^(n + 2)
        double sr = 0, st = 0, sp = 0, dsr = 0, dst = 0, dsp = 0;
        for (int m = 0; m <= n; ++m) {
            const double cm = cos_m_lon_[m], sm = sin_m_lon_[m];
            const double g = at_year_.g[n][m], h = at_year_.h[n][m];
            const double along = g * cm + h * sm;
            const double across = m * (g * sm - h * cm);
            sr += along * p_[n][m];
            st += along * dp_[n][m];
            sp += across * p_[n][m];
            if (with_rate) {
                const double dg = rate_.g[n][m], dh = rate_.h[n][m];
                const double dalong = dg * cm + dh * sm;
                const double dacross = m * (dg * sm - dh * cm);
                dsr += dalong * p_[n][m];
                dst += dalong * dp_[n][m];
                dsp += dacross * p_[n][m];
            }
        }
        br += (n + 1) * power * sr;
        bt -= power * st;
        bp += power * sp;
        if (with_rate) {
            dbr += (n + 1) * power * dsr;
            dbt -= power * dst;
            dbp += power * dsp;
        }
    }
    bp /= sin_theta_;
    dbp /= sin_theta_;

    FieldAndRate f;
    f.north_nT = -bt * cos_psi_ - br * sin_psi_;
    f.east_nT = bp;
    f.down_nT = bt * sin_psi_ - br * cos_psi_;
    f.horizontal_nT = std::hypot(f.north_nT, f.east_nT);
    f.total_nT = std::hypot(f.horizontal_nT, f.down_nT);
    f.declination_deg = std::atan2(f.east_nT, f.north_nT) / kDegToRad;
    f.inclination_deg = std::atan2(f.down_nT, f.horizontal_nT) / kDegToRad;
    if (with_rate) {
        f.north_nT_per_year = -dbt * cos_psi_ - dbr * sin_psi_;
        f.east_nT_per_year = dbp;
        f.down_nT_per_year = dbt * sin_psi_ - dbr * cos_psi_;
        f.declination_deg_per_year =
            declinationRate_deg_per_year(f.north_nT, f.east_nT, f.north_nT_per_year, f.east_nT_per_year);
    }
    return f;
}

}  // namespace model
