// Double-precision synthesis of a Gauss-coefficient model. The geodetic position goes to
// geocentric spherical coordinates through the ellipsoid's radii of curvature; the Schmidt
// semi-normalised Legendre functions come from their own three-term recursion, so no
// factorial ratio is ever formed; the field is rotated back to the geodetic vertical.
#include "model/harmonicmodel.h"

#include <cmath>
#include <algorithm>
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

// The recursion's factors, packed by (n, m): P(n, m) = ((2n - 1) cos P(n-1, m) - b P(n-2, m)) / a
// with a = sqrt(n^2 - m^2), b = sqrt((n-1)^2 - m^2) (0 where m > n - 2), for m < n; and on the
// diagonal P(n, n) = sqrt((2n - 1) / 2n) sin P(n-1, n-1) from n = 2 (P(1, 1) = sin). This
// column-wise recursion of the semi-normalised functions stays within their bounds (|P| <= 1)
// at every degree and colatitude, poles included, so no scaling is needed up to
// kMaxModelDegree; near a pole the high orders underflow to zero, which they nearly are.
struct Recursion {
    std::vector<double> inverse_a, b, diagonal;
    Recursion()
        : inverse_a(packedSize(kMaxModelDegree)), b(packedSize(kMaxModelDegree)), diagonal(kMaxModelDegree + 1) {
        for (int n = 1; n <= kMaxModelDegree; ++n) {
            diagonal[n] = n == 1 ? 1.0 : std::sqrt((2.0 * n - 1.0) / (2.0 * n));
            for (int m = 0; m < n; ++m) {
                inverse_a[packedIndex(n, m)] = 1.0 / std::sqrt(static_cast<double>(n * n - m * m));
                b[packedIndex(n, m)] = m <= n - 2 ? std::sqrt(static_cast<double>((n - 1) * (n - 1) - m * m)) : 0.0;
            }
        }
    }
};

const Recursion& recursion() {
    static const Recursion factors;
    return factors;
}

int clampDegree(int degree, int highest) {
    return degree < 1 ? 1 : (degree > highest ? highest : degree);
}

PackedCoefficients packed(int degree, const GaussCoefficients& main, const GaussCoefficients& rate) {
    PackedCoefficients packed;
    for (std::vector<double>* v : {&packed.g, &packed.h, &packed.g_rate, &packed.h_rate})
        v->assign(static_cast<std::size_t>(packedSize(degree)), 0.0);
    for (int n = 1; n <= degree; ++n) {
        for (int m = 0; m <= n; ++m) {
            packed.g[packedIndex(n, m)] = main.g[n][m];
            packed.h[packedIndex(n, m)] = main.h[n][m];
            packed.g_rate[packedIndex(n, m)] = rate.g[n][m];
            packed.h_rate[packedIndex(n, m)] = rate.h[n][m];
        }
    }
    return packed;
}

// The geodetic components and the elements from the spherical sums: br outward, bt southward,
// bp eastward (already divided by sin theta), rotated by psi to the geodetic vertical.
void toGeodetic(double br, double bt, double bp, double cos_psi, double sin_psi, FieldAndRate& f) {
    f.north_nT = -bt * cos_psi - br * sin_psi;
    f.east_nT = bp;
    f.down_nT = bt * sin_psi - br * cos_psi;
    f.horizontal_nT = std::hypot(f.north_nT, f.east_nT);
    f.total_nT = std::hypot(f.horizontal_nT, f.down_nT);
    f.declination_deg = std::atan2(f.east_nT, f.north_nT) / kDegToRad;
    f.inclination_deg = std::atan2(f.down_nT, f.horizontal_nT) / kDegToRad;
}

}  // namespace

HarmonicModel::HarmonicModel() : HarmonicModel(std::string(), 0.0, 1, PackedCoefficients{}) {}

HarmonicModel::HarmonicModel(std::string name, double epoch, int degree, const GaussCoefficients& main,
                             const GaussCoefficients& rate)
    : HarmonicModel(std::move(name), epoch, clampDegree(degree, kMaxHarmonicDegree),
                    packed(clampDegree(degree, kMaxHarmonicDegree), main, rate)) {}

HarmonicModel::HarmonicModel(std::string name, double epoch, int degree, PackedCoefficients coefficients)
    : name_(std::move(name)), epoch_(epoch), degree_(clampDegree(degree, kMaxModelDegree)) {
    const std::size_t size = static_cast<std::size_t>(packedSize(degree_));
    auto terms = std::make_shared<Terms>();
    terms->g = std::move(coefficients.g);
    terms->h = std::move(coefficients.h);
    terms->g_rate = std::move(coefficients.g_rate);
    terms->h_rate = std::move(coefficients.h_rate);
    for (std::vector<double>* v : {&terms->g, &terms->h, &terms->g_rate, &terms->h_rate})
        v->resize(size, 0.0);
    for (int n = degree_; n >= 1 && terms->rate_degree == 0; --n) {
        for (int m = 0; m <= n; ++m) {
            if (terms->g_rate[packedIndex(n, m)] != 0.0 || terms->h_rate[packedIndex(n, m)] != 0.0)
                terms->rate_degree = n;
        }
    }
    terms_ = std::move(terms);
    p_.assign(size, 0.0);
    dp_.assign(size, 0.0);
    cos_m_lon_.assign(static_cast<std::size_t>(degree_) + 1, 0.0);
    sin_m_lon_.assign(static_cast<std::size_t>(degree_) + 1, 0.0);
    // Beyond the degree of the rates the coefficients are those of the epoch at every year.
    g_at_year_ = terms_->g;
    h_at_year_ = terms_->h;
}

GaussCoefficients HarmonicModel::main() const {
    GaussCoefficients table;
    for (int n = 1; n <= std::min(degree_, kMaxHarmonicDegree); ++n) {
        for (int m = 0; m <= n; ++m) {
            table.g[n][m] = g(n, m);
            table.h[n][m] = h(n, m);
        }
    }
    return table;
}

GaussCoefficients HarmonicModel::rate() const {
    GaussCoefficients table;
    for (int n = 1; n <= std::min(degree_, kMaxHarmonicDegree); ++n) {
        for (int m = 0; m <= n; ++m) {
            table.g[n][m] = gRate(n, m);
            table.h[n][m] = hRate(n, m);
        }
    }
    return table;
}

void HarmonicModel::setPosition(double altitude_km, double latitude_deg) {
    if (have_position_ && altitude_km == last_altitude_km_ && latitude_deg == last_latitude_deg_)
        return;
    const Recursion& rec = recursion();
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
    double* const p = p_.data();
    double* const dp = dp_.data();
    p[0] = 1.0;
    dp[0] = 0.0;
    for (int n = 1; n <= degree_; ++n) {
        const int row = packedIndex(n, 0), up = packedIndex(n - 1, 0), up2 = n >= 2 ? packedIndex(n - 2, 0) : 0;
        const double two_n_1 = 2.0 * n - 1.0;
        for (int m = 0; m < n; ++m) {
            const double p2 = m <= n - 2 ? p[up2 + m] : 0.0;
            const double dp2 = m <= n - 2 ? dp[up2 + m] : 0.0;
            const double inverse_a = rec.inverse_a[row + m], b = rec.b[row + m];
            p[row + m] = (two_n_1 * c * p[up + m] - b * p2) * inverse_a;
            dp[row + m] = (two_n_1 * (c * dp[up + m] - s * p[up + m]) - b * dp2) * inverse_a;
        }
        p[row + n] = rec.diagonal[n] * s * p[up + n - 1];
        dp[row + n] = rec.diagonal[n] * (s * dp[up + n - 1] + c * p[up + n - 1]);
    }
    have_position_ = true;
    last_altitude_km_ = altitude_km;
    last_latitude_deg_ = latitude_deg;
}

void HarmonicModel::setLongitude(double longitude_deg) {
    if (have_longitude_ && longitude_deg == last_longitude_deg_)
        return;
    const double lon = longitude_deg * kDegToRad;
    cos_m_lon_[0] = 1.0;
    sin_m_lon_[0] = 0.0;
    cos_m_lon_[1] = std::cos(lon);
    sin_m_lon_[1] = std::sin(lon);
    for (int m = 2; m <= degree_; ++m) {
        cos_m_lon_[m] = cos_m_lon_[1] * cos_m_lon_[m - 1] - sin_m_lon_[1] * sin_m_lon_[m - 1];
        sin_m_lon_[m] = sin_m_lon_[1] * cos_m_lon_[m - 1] + cos_m_lon_[1] * sin_m_lon_[m - 1];
    }
    have_longitude_ = true;
    last_longitude_deg_ = longitude_deg;
}

void HarmonicModel::setYear(double year) {
    if (have_year_ && year == last_year_)
        return;
    const double dt = year - epoch_;
    const Terms& t = *terms_;
    const int end = packedSize(t.rate_degree);
    for (int i = packedIndex(1, 0); i < end; ++i) {
        g_at_year_[i] = t.g[i] + dt * t.g_rate[i];
        h_at_year_[i] = t.h[i] + dt * t.h_rate[i];
    }
    have_year_ = true;
    last_year_ = year;
}

FieldAndRate HarmonicModel::field(double altitude_km, double latitude_deg, double longitude_deg, double year,
                                  bool with_rate) {
    setPosition(altitude_km, latitude_deg);
    setLongitude(longitude_deg);
    setYear(year);
    const Terms& t = *terms_;
    const double* const p = p_.data();
    const double* const dp = dp_.data();
    const double* const cos_m = cos_m_lon_.data();
    const double* const sin_m = sin_m_lon_.data();
    const double* const g_now = g_at_year_.data();
    const double* const h_now = h_at_year_.data();
    // The rates are summed only as far as they go: a crustal field is constant in time.
    const int rate_degree = with_rate ? t.rate_degree : 0;

    // Spherical components: r (outward), theta (southward), phi (eastward) sums, of the field
    // and of its rate; the phi sums are divided by sin(theta) at the end.
    const double a_over_r = kReferenceRadius_km / r_km_;
    double power = a_over_r * a_over_r;
    double br = 0, bt = 0, bp = 0, dbr = 0, dbt = 0, dbp = 0;
    for (int n = 1; n <= degree_; ++n) {
        power *= a_over_r;  // (a / r)^(n + 2)
        const int row = packedIndex(n, 0);
        double sr = 0, st = 0, sp = 0, dsr = 0, dst = 0, dsp = 0;
        for (int m = 0; m <= n; ++m) {
            const double cm = cos_m[m], sm = sin_m[m];
            const double g = g_now[row + m], h = h_now[row + m];
            const double along = g * cm + h * sm;
            const double across = m * (g * sm - h * cm);
            sr += along * p[row + m];
            st += along * dp[row + m];
            sp += across * p[row + m];
        }
        if (n <= rate_degree) {
            for (int m = 0; m <= n; ++m) {
                const double cm = cos_m[m], sm = sin_m[m];
                const double dg = t.g_rate[row + m], dh = t.h_rate[row + m];
                const double dalong = dg * cm + dh * sm;
                const double dacross = m * (dg * sm - dh * cm);
                dsr += dalong * p[row + m];
                dst += dalong * dp[row + m];
                dsp += dacross * p[row + m];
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
    toGeodetic(br, bt, bp, cos_psi_, sin_psi_, f);
    if (with_rate) {
        f.north_nT_per_year = -dbt * cos_psi_ - dbr * sin_psi_;
        f.east_nT_per_year = dbp;
        f.down_nT_per_year = dbt * sin_psi_ - dbr * cos_psi_;
        f.declination_deg_per_year =
            declinationRate_deg_per_year(f.north_nT, f.east_nT, f.north_nT_per_year, f.east_nT_per_year);
    }
    return f;
}

void HarmonicModel::rowField(double altitude_km, double latitude_deg, double year, const double* longitudes_deg,
                             std::size_t count, FieldAndRate* fields) {
    setPosition(altitude_km, latitude_deg);
    setYear(year);
    const std::size_t orders = static_cast<std::size_t>(degree_) + 1;
    // For each order m, the sums over the degree of the g and h terms of the three spherical
    // components; the field at a longitude is then a sum over m of them times cos and sin of
    // m lambda.
    std::vector<double> sums(6 * orders, 0.0);
    double* const rg = sums.data();
    double* const rh = rg + orders;
    double* const tg = rh + orders;
    double* const th = tg + orders;
    double* const pg = th + orders;
    double* const ph = pg + orders;
    const double* const p = p_.data();
    const double* const dp = dp_.data();
    const double* const g_now = g_at_year_.data();
    const double* const h_now = h_at_year_.data();
    const double a_over_r = kReferenceRadius_km / r_km_;
    double power = a_over_r * a_over_r;
    for (int n = 1; n <= degree_; ++n) {
        power *= a_over_r;  // (a / r)^(n + 2)
        const int row = packedIndex(n, 0);
        const double radial = (n + 1) * power;
        for (int m = 0; m <= n; ++m) {
            const double gp = g_now[row + m] * p[row + m], hp = h_now[row + m] * p[row + m];
            rg[m] += radial * gp;
            rh[m] += radial * hp;
            pg[m] += power * gp;
            ph[m] += power * hp;
            tg[m] += power * g_now[row + m] * dp[row + m];
            th[m] += power * h_now[row + m] * dp[row + m];
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        const double lon = longitudes_deg[i] * kDegToRad;
        const double c1 = std::cos(lon), s1 = std::sin(lon);
        // cos and sin of m lambda by the angle-sum recurrence, as setLongitude forms them.
        double cm = 1.0, sm = 0.0;
        double br = 0, bt = 0, bp = 0;
        for (std::size_t m = 0; m < orders; ++m) {
            br += rg[m] * cm + rh[m] * sm;
            bt -= tg[m] * cm + th[m] * sm;
            bp += static_cast<double>(m) * (pg[m] * sm - ph[m] * cm);
            const double next_c = c1 * cm - s1 * sm;
            sm = s1 * cm + c1 * sm;
            cm = next_c;
        }
        fields[i] = FieldAndRate{};
        toGeodetic(br, bt, bp / sin_theta_, cos_psi_, sin_psi_, fields[i]);
    }
}

}  // namespace model
