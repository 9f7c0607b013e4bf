// The World Magnetic Model's synthesis: a spherical-harmonic expansion of the main field up to
// degree and order 12 whose coefficients change linearly in time.
//
// Every real number is single precision on purpose: the results must match the model's
// single-precision reference evaluation to the last bits, so do not widen the stored values
// to double.
#include "model/synthesis.h"

#include <cmath>

namespace model::wmm {

MagneticField synthesize(Tables& t, float alt, float glat, float glon, float time) {
    const bool new_position = t.caches_stale || alt != t.oalt || glat != t.olat;
    const bool new_longitude = t.caches_stale || glon != t.olon;
    const bool new_time = t.caches_stale || time != t.otime;
    float(&p)[kSize][kSize] = t.snorm;
    float(&dp)[kSize][kSize] = t.dp;
    float(&tc)[kSize][kSize] = t.tc;
    float(&k)[kSize][kSize] = t.k;
    float* const sp = t.sp;
    float* const cp = t.cp;
    float* const pp = t.pp;
    const int maxord = t.maxord;

    const float dt = time - t.epoch;  // before the epoch too: linear extrapolation both ways
    const float dtr = kDegToRad;
    const float rlon = glon * dtr;
    const float rlat = glat * dtr;
    // Single-precision sine and cosine of single-precision radians.
    const float srlon = sinf(rlon);
    const float srlat = sinf(rlat);
    const float crlon = cosf(rlon);
    const float crlat = cosf(rlat);
    const float srlat2 = srlat * srlat;
    const float crlat2 = crlat * crlat;
    sp[1] = srlon;
    cp[1] = crlon;

    if (new_position) {
        // Geodetic to geocentric spherical coordinates.
        const float q = std::sqrt(t.a2 - t.c2 * srlat2);
        const float q1 = alt * q;
        const float ratio = (q1 + t.a2) / (q1 + t.b2);
        const float q2 = ratio * ratio;
        t.ct = srlat / std::sqrt(q2 * crlat2 + srlat2);
        t.st = std::sqrt(1.0f - (t.ct * t.ct));
        const float r2 = (alt * alt) + 2.0f * q1 + (t.a4 - t.c4 * srlat2) / (q * q);
        t.r = std::sqrt(r2);
        const float d = std::sqrt(t.a2 * crlat2 + t.b2 * srlat2);
        t.ca = (alt + d) / t.r;
        t.sa = t.c2 * crlat * srlat / (t.r * d);
    }
    if (new_longitude) {
        for (int m = 2; m <= maxord; ++m) {
            sp[m] = sp[1] * cp[m - 1] + cp[1] * sp[m - 1];
            cp[m] = cp[1] * cp[m - 1] - sp[1] * sp[m - 1];
        }
    }
    const float ct = t.ct;
    const float st = t.st;

    const float aor = t.re / t.r;
    float ar = aor * aor;
    float br = 0.0f, bt = 0.0f, bp = 0.0f, bpp = 0.0f;

    // Single-precision sums depend on their order: keep n, then m, ascending, and each
    // product grouped as written.
    for (int n = 1; n <= maxord; ++n) {
        ar = ar * aor;
        for (int m = 0; m <= n; ++m) {
            if (new_position) {
                if (n == m) {
                    p[m][n] = st * p[m - 1][n - 1];
                    dp[m][n] = st * dp[m - 1][n - 1] + ct * p[m - 1][n - 1];
                } else if (n == 1 && m == 0) {
                    p[m][n] = ct * p[m][n - 1];
                    dp[m][n] = ct * dp[m][n - 1] - st * p[m][n - 1];
                } else if (n > 1 && m < n) {
                    if (m > n - 2) {
                        p[m][n - 2] = 0.0f;
                        dp[m][n - 2] = 0.0f;
                    }
                    p[m][n] = ct * p[m][n - 1] - k[m][n] * p[m][n - 2];
                    dp[m][n] = ct * dp[m][n - 1] - st * p[m][n - 1] - k[m][n] * dp[m][n - 2];
                }
            }
            if (new_time) {
                tc[m][n] = t.c[m][n] + dt * t.cd[m][n];
                if (m != 0)
                    tc[n][m - 1] = t.c[n][m - 1] + dt * t.cd[n][m - 1];
            }

            const float par = ar * p[m][n];
            float temp1, temp2;
            if (m == 0) {
                temp1 = tc[m][n] * cp[m];
                temp2 = tc[m][n] * sp[m];
            } else {
                temp1 = tc[m][n] * cp[m] + tc[n][m - 1] * sp[m];
                temp2 = tc[m][n] * sp[m] - tc[n][m - 1] * cp[m];
            }
            bt = bt - ar * temp1 * dp[m][n];
            bp += (t.fm[m] * temp2 * par);
            br += (t.fn[n] * temp1 * par);

            // At a geographic pole (st exactly 0) the longitude component is the limit of
            // bp / st, summed here from the m = 1 terms alone.
            if (st == 0.0f && m == 1) {
                if (n == 1) {
                    pp[n] = pp[n - 1];
                } else {
                    pp[n] = ct * pp[n - 1] - k[m][n] * pp[n - 2];
                }
                const float parp = ar * pp[n];
                bpp += (t.fm[m] * temp2 * parp);
            }
        }
    }

    if (st == 0.0f) {
        bp = bpp;
    } else {
        bp /= st;
    }

    MagneticField f{};
    // Rotate from the geocentric to the geodetic frame: north, east, down.
    const float bx = -bt * t.ca - br * t.sa;
    const float by = bp;
    const float bz = bt * t.sa - br * t.ca;
    const float bh = std::sqrt((bx * bx) + (by * by));
    f.north_nT = bx;
    f.east_nT = by;
    f.down_nT = bz;
    f.horizontal_intensity_nT = bh;
    f.total_intensity_nT = std::sqrt((bh * bh) + (bz * bz));
    // The arc tangent is rounded to single precision before the division.
    f.declination_deg = static_cast<float>(std::atan2(static_cast<double>(by), static_cast<double>(bx))) / dtr;
    f.inclination_deg = static_cast<float>(std::atan2(static_cast<double>(bz), static_cast<double>(bh))) / dtr;

    f.grid_variation_deg = gridVariation_deg(f.declination_deg, glat, glon);

    t.otime = time;
    t.oalt = alt;
    t.olat = glat;
    t.olon = glon;
    t.caches_stale = false;
    return f;
}

}  // namespace model::wmm
