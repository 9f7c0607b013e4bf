// A spherical-harmonic main-field model evaluated in double precision, to any degree up to 13,
// with coefficients that change linearly in time: the engine for IGRF and for the models of a
// model library. The design's single-precision WMM code (geomag.h) stays as it is beside it.
//
// Standard C++ only. A HarmonicModel keeps what depends on the place or the time from its
// previous evaluation, so one object is for one thread at a time; copies are independent.
#ifndef DECLIMAP_MODEL_HARMONICMODEL_H
#define DECLIMAP_MODEL_HARMONICMODEL_H

#include <string>

namespace model {

constexpr int kMaxHarmonicDegree = 13;
constexpr int kHarmonicTableSize = kMaxHarmonicDegree + 1;

// Schmidt semi-normalised Gauss coefficients g(n, m) and h(n, m) at [n][m], 1 <= n <= 13,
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

    const std::string& name() const { return name_; }
    double epoch() const { return epoch_; }
    int degree() const { return degree_; }
    const GaussCoefficients& main() const { return main_; }
    const GaussCoefficients& rate() const { return rate_; }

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

private:
    std::string name_;
    double epoch_ = 0;
    int degree_ = 1;
    GaussCoefficients main_, rate_;

    // Caches, each valid while its inputs are unchanged.
    bool have_position_ = false, have_longitude_ = false, have_year_ = false;
    double last_altitude_km_ = 0, last_latitude_deg_ = 0, last_longitude_deg_ = 0, last_year_ = 0;
    // Geometry: geocentric radius, cosine and sine of the geocentric colatitude, and the
    // rotation from the geocentric to the geodetic vertical.
    double r_km_ = 0, cos_theta_ = 0, sin_theta_ = 0, cos_psi_ = 0, sin_psi_ = 0;
    // Schmidt semi-normalised P(n, m)(cos theta) and dP/dtheta, [n][m].
    double p_[kHarmonicTableSize][kHarmonicTableSize] = {};
    double dp_[kHarmonicTableSize][kHarmonicTableSize] = {};
    double cos_m_lon_[kHarmonicTableSize] = {}, sin_m_lon_[kHarmonicTableSize] = {};
    GaussCoefficients at_year_;  // main + (year - epoch) * rate
};

}  // namespace model

#endif
