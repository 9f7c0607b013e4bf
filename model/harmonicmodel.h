// A spherical-harmonic field model evaluated in double precision, to any degree up to 250,
// with coefficients that change linearly in time: the engine for IGRF and for the models of a
// model library. The design's single-precision WMM code (geomag.h) stays as it is beside it.
//
// Standard C++ only. A HarmonicModel keeps what depends on the place or the time from its
// previous evaluation, so one object is for one thread at a time; copies are independent.
#ifndef DECLIMAP_MODEL_HARMONICMODEL_H
#define DECLIMAP_MODEL_HARMONICMODEL_H

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace model {

constexpr int kMaxHarmonicDegree = 13;
constexpr int kHarmonicTableSize = kMaxHarmonicDegree + 1;

// Schmidt semi-normalised Gauss coefficients of a main-field table (IGRF) g(n, m) and h(n, m)
// at [n][m], 1 <= n <= 13,
// 0 <= m <= n; nT for a main field, nT a year for its rate. Other entries are unused (h(n, 0)
// is ignored).
struct GaussCoefficients {
    double g[kHarmonicTableSize][kHarmonicTableSize] = {};
    double h[kHarmonicTableSize][kHarmonicTableSize] = {};
};

// The field and its yearly rate in the geodetic frame at a place and time.
struct FieldAndRate {
    double north_nT = 0, east_nT = 0, down_nT = 0;                             // X, Y, Z
    double north_nT_per_year = 0, east_nT_per_year = 0, down_nT_per_year = 0;  // dX/dt, dY/dt, dZ/dt
    double horizontal_nT = 0;                                                  // H
    double total_nT = 0;                                                       // F
    double declination_deg = 0;  // east of true north positive, (-180, 180]
    double inclination_deg = 0;  // downward positive, [-90, 90]
    // dD/dt = (X dY/dt - Y dX/dt) / H^2, degrees a year, east positive; NaN where H is 0.
    double declination_deg_per_year = 0;
};

// Schmidt semi-normalised coefficients of any degree, packed by degree: g(n, m) at
// packedIndex(n, m); h(n, 0) unused.
inline constexpr int packedIndex(int n, int m) {
    return n * (n + 1) / 2 + m;
}
inline constexpr int packedSize(int degree) {
    return packedIndex(degree + 1, 0);
}

// The highest degree a model may have: a coefficient file of a higher degree is refused, not
// cut. Far beyond the high-resolution models of today (degree 133); the double recursions stay
// stable and the tables small (some 32 000 terms) there.
inline constexpr int kMaxModelDegree = 250;

struct PackedCoefficients {
    std::vector<double> g, h;            // nT
    std::vector<double> g_rate, h_rate;  // nT a year
};

class HarmonicModel {
public:
    // A model of zero coefficients: its field is zero everywhere.
    HarmonicModel();
    // name      the model's name ("IGRF-14"), for display
    // epoch     decimal year at which main holds
    // degree    highest degree summed, 1 to 13 (clamped to it)
    // main      coefficients at the epoch, nT
    // rate      their yearly change, nT a year; the coefficients at year t are
    //           main + (t - epoch) * rate, before the epoch too
    HarmonicModel(std::string name, double epoch, int degree, const GaussCoefficients& main,
                  const GaussCoefficients& rate);
    // The same of any degree from 1 to kMaxModelDegree (clamped to it), the four vectors of
    // packedSize(degree) values each (missing values are zero).
    HarmonicModel(std::string name, double epoch, int degree, PackedCoefficients coefficients);

    const std::string& name() const { return name_; }
    double epoch() const { return epoch_; }
    int degree() const { return degree_; }
    // The highest degree with a yearly change other than zero (0 for a constant model).
    int rateDegree() const { return terms_->rate_degree; }
    // A coefficient and its rate at the epoch, nT and nT a year; n <= degree(), m <= n.
    double g(int n, int m) const { return terms_->g[packedIndex(n, m)]; }
    double h(int n, int m) const { return terms_->h[packedIndex(n, m)]; }
    double gRate(int n, int m) const { return terms_->g_rate[packedIndex(n, m)]; }
    double hRate(int n, int m) const { return terms_->h_rate[packedIndex(n, m)]; }
    // The coefficients up to degree 13 as a table (the higher ones left out).
    GaussCoefficients main() const;
    GaussCoefficients rate() const;

    // The field and its rate at a place and time:
    //   altitude_km    height above the WGS 84 ellipsoid, km
    //   latitude_deg   geodetic, north positive, [-90, 90]
    //   longitude_deg  east positive, any value (periodic)
    //   year           decimal year
    // with_rate false leaves the three rates and the declination's at 0 and saves their sums.
    // Not const: it keeps the geometry of the last altitude and latitude, the multiples of the
    // last longitude and the coefficients of the last year.
    FieldAndRate field(double altitude_km, double latitude_deg, double longitude_deg, double year,
                       bool with_rate = true);

    // The field without its rates at count places of one latitude, one altitude and one year,
    // at the longitudes given: field(altitude_km, latitude_deg, longitudes_deg[i], year, false)
    // to rounding, for a grid's row. The Legendre functions are summed over the degree once
    // for the row, so that each place costs a sum over the orders alone.
    void rowField(double altitude_km, double latitude_deg, double year, const double* longitudes_deg, std::size_t count,
                  FieldAndRate* fields);

private:
    struct Terms {
        std::vector<double> g, h, g_rate, h_rate;  // packed
        int rate_degree = 0;
    };
    void setPosition(double altitude_km, double latitude_deg);
    void setLongitude(double longitude_deg);
    void setYear(double year);

    std::string name_;
    double epoch_ = 0;
    int degree_ = 1;
    // Shared by copies: a model of high degree is copied for each thread and each answer.
    std::shared_ptr<const Terms> terms_;

    // Caches, each valid while its inputs are unchanged.
    bool have_position_ = false, have_longitude_ = false, have_year_ = false;
    double last_altitude_km_ = 0, last_latitude_deg_ = 0, last_longitude_deg_ = 0, last_year_ = 0;
    // Geometry: geocentric radius, cosine and sine of the geocentric colatitude, and the
    // rotation from the geocentric to the geodetic vertical.
    double r_km_ = 0, cos_theta_ = 0, sin_theta_ = 0, cos_psi_ = 0, sin_psi_ = 0;
    // Schmidt semi-normalised P(n, m)(cos theta) and dP/dtheta, packed.
    std::vector<double> p_, dp_;
    std::vector<double> cos_m_lon_, sin_m_lon_;
    std::vector<double> g_at_year_, h_at_year_;  // main + (year - epoch) * rate, packed
};

}  // namespace model

#endif
