// The single-precision tables of a loaded WMM coefficient file, shared by the files of the
// model unit that load, evaluate and copy them. Internal to the model unit.
#ifndef DECLIMAP_MODEL_WMMTABLES_H
#define DECLIMAP_MODEL_WMMTABLES_H

#include <cmath>

#include "model/geomag.h"
#include "model/geomag_internal.h"
#include "numbers/constants.h"

namespace model::wmm {

constexpr int kSize = geomag_internal::kTableSize;
constexpr int kMaxDegree = kSize - 1;

// Every load and the next synthesis' caches: no valid latitude, longitude or year has it.
constexpr float kNoPreviousInput = -1000.0f;
// Grid variation is defined only this close to the poles, degrees of latitude.
constexpr float kGridLatitude = 55.0f;

// The declination against the grid north of a polar chart, folded into -180 to 180 degrees:
// from kGridLatitude to either pole, kNoGridVariation_deg nearer the equator (and for a NaN
// latitude). In the precision it is given: the design's synthesis asks it in float.
template <typename Real>
Real gridVariation_deg(Real declination_deg, Real latitude_deg, Real longitude_deg) {
    if (!(std::fabs(latitude_deg) >= static_cast<Real>(kGridLatitude)))
        return static_cast<Real>(kNoGridVariation_deg);
    Real variation_deg = latitude_deg > 0 ? declination_deg - longitude_deg : declination_deg + longitude_deg;
    if (variation_deg > 180)
        variation_deg -= 360;
    if (variation_deg < -180)
        variation_deg += 360;
    return variation_deg;
}

// Reference ellipsoid (WGS 84) and expansion radius, km and powers of km. The derived
// values are exactly what single-precision a*a, b*b, a2-b2, a2*a2 and a4-b2*b2 give for
// the single-precision a and b; they are stored, not computed, so that every build gets
// the same bits.
constexpr float kA = 6378.137f;
constexpr float kB = 6356.7523142f;
constexpr float kRe = 6371.2f;
constexpr float kA2 = 40680636.0f;
constexpr float kB2 = 40408300.0f;
constexpr float kC2 = 272336.0f;
constexpr float kA4 = 1654914115698688.0f;
constexpr float kC4 = 22083379658752.0f;

// Degrees to radians: the single-precision value nearest pi/180, 0.017453292f.
constexpr float kDegToRad = static_cast<float>(numbers::kRadiansPerDegree);
static_assert(kDegToRad == 0.017453292f);

}  // namespace model::wmm

// Everything one synthesis reads and caches. The unit's state is one static instance of it;
// a MagneticModel owns a copy.
struct MagneticModel::Tables {
    // Addressed [m][n]. c and cd hold g(n, m) at [m][n] (m <= n) and h(n, m) at [n][m-1]
    // (m >= 1); tc is c brought to the requested time.
    float c[model::wmm::kSize][model::wmm::kSize];
    float cd[model::wmm::kSize][model::wmm::kSize];
    float tc[model::wmm::kSize][model::wmm::kSize];
    // One storage, two uses: the Schmidt factors during a load, the Legendre functions P
    // during a synthesis. [0][0] is 1 in both and seeds the recursion.
    float snorm[model::wmm::kSize][model::wmm::kSize];
    float dp[model::wmm::kSize][model::wmm::kSize];  // dP/d(colatitude); [0][0] = 0 seeds its recursion
    float k[model::wmm::kSize][model::wmm::kSize];   // Legendre recursion factors

    float sp[model::wmm::kSize], cp[model::wmm::kSize];  // sin(m * lon), cos(m * lon)
    float fn[model::wmm::kSize], fm[model::wmm::kSize];  // n + 1 and n, as floats
    float pp[model::wmm::kSize];                         // Legendre values for the longitude component at a pole

    int maxord;
    float epoch;
    char model[20];

    float a, b, re, a2, b2, c2, a4, c4;

    // The previous synthesis' inputs. Each guards what depends on it alone (see synthesize).
    float otime, oalt, olat, olon;
    // Set by every load: the next synthesis recomputes all its caches, whatever its inputs.
    // The reset values above cannot do this alone: a longitude or a year of -1000 (which a
    // caller may pass; nothing checks them) would match them and reuse stale values.
    bool caches_stale;

    // Cached by the synthesis between calls: geometry of the last altitude and latitude.
    float ct, st;  // cosine and sine of the geocentric colatitude
    float r;       // geocentric radius, km
    float ca, sa;  // rotation from the geocentric to the geodetic vertical
};

namespace model::wmm {

using Tables = MagneticModel::Tables;

// The recursions' seeds and the ellipsoid, which every load sets before reading the file.
void setSeedsAndEllipsoid(Tables& t);

}  // namespace model::wmm

// The unit's way to make a MagneticModel from tables of its own, and to reach them.
struct MagneticModelAccess {
    static MagneticModel make(const MagneticModel::Tables& tables) { return MagneticModel(tables); }
    static MagneticModel::Tables& tables(MagneticModel& model) { return *model.tables_; }
};

#endif
