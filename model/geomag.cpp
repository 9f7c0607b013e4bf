// The World Magnetic Model: a spherical-harmonic expansion of the main field up to degree
// and order 12 whose coefficients change linearly in time.
//
// One routine, E0000, has two entries over the state below: 0 loads "WMM.COF", 1 evaluates
// the field. Every real number is single precision on purpose: the results must match the
// model's single-precision reference evaluation to the last bits, so do not widen the
// stored values to double. Nothing here is re-entrant.
#include "geomag.h"
#include "geomag_internal.h"

#include <locale.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kSize = geomag_internal::kTableSize;
constexpr int kMaxDegree = kSize - 1;

constexpr const char* kCoefficientFile = "WMM.COF";
// A line is read in pieces of at most this many characters; the rest of a longer line is
// read as a line of its own.
constexpr int kLineChars = 79;
// Every load and the next synthesis' caches: no valid latitude, longitude or year has it.
constexpr float kNoPreviousInput = -1000.0f;
constexpr float kNoGridVariation = -999.0f;
// Grid variation is defined only this close to the poles, degrees of latitude.
constexpr float kGridLatitude = 55.0f;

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

// Degrees to radians: the single-precision value nearest pi/180.
constexpr float kDegToRad = 0.017453292f;

// ---- Model state, shared by the load and the synthesis for the life of the process ----

// Tables addressed [m][n]. c and cd hold g(n, m) at [m][n] (m <= n) and h(n, m) at
// [n][m-1] (m >= 1); tc is c brought to the requested time.
float c[kSize][kSize];
float cd[kSize][kSize];
float tc[kSize][kSize];
// One storage, two uses: the Schmidt factors during a load, the Legendre functions P
// during a synthesis (through p). [0][0] is 1 in both and seeds the recursion.
float snorm[kSize][kSize];
float (*const p)[kSize] = snorm;
float dp[kSize][kSize];  // dP/d(colatitude); [0][0] = 0 seeds its recursion
float k[kSize][kSize];   // Legendre recursion factors

float sp[kSize], cp[kSize];  // sin(m * lon), cos(m * lon)
float fn[kSize], fm[kSize];  // n + 1 and n, as floats
float pp[kSize];             // Legendre values for the longitude component at a pole

int maxord;
float epoch;
char model[20];

float a, b, re, a2, b2, c2, a4, c4;

// The previous synthesis' inputs. Each guards what depends on it alone (see synthesize).
float otime, oalt, olat, olon;
// Set by every load: the next synthesis recomputes all its caches, whatever its inputs.
// The reset values above cannot do this alone: a longitude or a year of -1000 (which a
// caller may pass; nothing checks them) would match them and reuse stale values.
bool caches_stale = true;

// Cached by the synthesis between calls: geometry of the last altitude and latitude.
float ct, st;  // cosine and sine of the geocentric colatitude
float r;       // geocentric radius, km
float ca, sa;  // rotation from the geocentric to the geodetic vertical

// Loader buffers and the fields of the current record. A field that a record line does not
// supply keeps the value of the line before.
char c_str[kLineChars + 2];
char c_new[5];
float gnm, hnm, dgnm, dhnm;

// errno of the failed open, kept until it is reported.
int open_errno;

// Numbers in "WMM.COF" always use a decimal point. The program's toolkit adopts the user's
// locale, where the decimal separator may be a comma, so the file is read in the "C" locale.
locale_t c_numeric_locale() {
    static locale_t loc = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// Stores one record line. Lines whose degree and order are missing, or outside
// 0 <= m <= n <= 12, are skipped, so nothing is written outside the tables. The indexes are
// parsed with strtol, which is defined for any digits (a huge number saturates and is then
// out of range); the values keep the "%f" conversion of the format.
void store_record(const char* line) {
    char* end = nullptr;
    const long n = std::strtol(line, &end, 10);
    if (end == line) return;
    const char* after_n = end;
    const long m = std::strtol(after_n, &end, 10);
    if (end == after_n) return;
    // Every value the line supplies is converted, even on a line that is then skipped.
    std::sscanf(end, "%f%f%f%f", &gnm, &hnm, &dgnm, &dhnm);
    if (n < 0 || n > kMaxDegree || m < 0 || m > kMaxDegree) return;
    if (m > n) return;
    c[m][n] = gnm;
    cd[m][n] = dgnm;
    if (m != 0) {
        c[n][m - 1] = hnm;
        cd[n][m - 1] = dhnm;
    }
}

bool is_end_marker(const char* line) {
    // The first four characters, not beyond the end of the line, compared as a string:
    // "9999..." ends the records, " 9999" and "999" do not.
    int i = 0;
    c_new[0] = '\0';
    for (; i < 4 && line[i] != '\0'; ++i) {
        c_new[i] = line[i];
        c_new[i + 1] = '\0';
    }
    return std::strcmp(c_new, "9999") == 0;
}

// Multiplies the file's Schmidt semi-normalised coefficients into the scale of the
// unnormalised Legendre functions that the synthesis computes, and sets the recursion
// factors. Integer numerators and denominators, real quotients.
void convert_coefficients() {
    snorm[0][0] = 1.0f;
    for (int n = 1; n <= maxord; ++n) {
        snorm[0][n] = snorm[0][n - 1] * static_cast<float>(2 * n - 1) / static_cast<float>(n);
        int j = 2;  // doubles the first step: S[1][n] = S[0][n] * sqrt(2n / (n + 1))
        for (int m = 0; m <= n; ++m) {
            k[m][n] = static_cast<float>((n - 1) * (n - 1) - m * m) /
                      static_cast<float>((2 * n - 1) * (2 * n - 3));
            if (m > 0) {
                const float flnmj = static_cast<float>((n - m + 1) * j) / static_cast<float>(n + m);
                snorm[m][n] = snorm[m - 1][n] * std::sqrt(flnmj);
                j = 1;
                c[n][m - 1] = snorm[m][n] * c[n][m - 1];
                cd[n][m - 1] = snorm[m][n] * cd[n][m - 1];
            }
            c[m][n] = snorm[m][n] * c[m][n];
            cd[m][n] = snorm[m][n] * cd[m][n];
        }
        fn[n] = static_cast<float>(n + 1);
        fm[n] = static_cast<float>(n);
    }
    k[1][1] = 0.0f;
}

geomag_internal::LoadStatus load_file(std::FILE* file, int maxdeg) {
    // Whatever the load's outcome, no synthesis may reuse what it computed before.
    caches_stale = true;
    // Outside 1 to 12 the loops would leave the tables; clamp instead.
    maxord = maxdeg < 1 ? 1 : (maxdeg > kMaxDegree ? kMaxDegree : maxdeg);

    pp[0] = 1.0f;
    sp[0] = 0.0f;
    snorm[0][0] = 1.0f;
    cp[0] = 1.0f;
    dp[0][0] = 0.0f;
    a = kA;
    b = kB;
    re = kRe;
    a2 = kA2;
    b2 = kB2;
    c2 = kC2;
    a4 = kA4;
    c4 = kC4;

    // Each load starts empty, so it holds the file's records of this moment and nothing
    // of an earlier file (one with fewer records, or a first line lacking values).
    std::memset(c, 0, sizeof c);
    std::memset(cd, 0, sizeof cd);
    gnm = hnm = dgnm = dhnm = 0.0f;

    if (std::fgets(c_str, kLineChars + 1, file) == nullptr ||
        std::sscanf(c_str, "%f%19s", &epoch, model) != 2) {
        return geomag_internal::LoadStatus::bad_header;
    }
    // A file that ends before its end marker keeps the records read so far.
    while (std::fgets(c_str, kLineChars + 1, file) != nullptr) {
        if (is_end_marker(c_str)) break;
        store_record(c_str);
    }
    convert_coefficients();

    otime = oalt = olat = olon = kNoPreviousInput;
    return geomag_internal::LoadStatus::loaded;
}

geomag_internal::LoadStatus load_model(int maxdeg) {
    std::FILE* file = std::fopen(kCoefficientFile, "r");
    if (file == nullptr) {
        open_errno = errno;
        return geomag_internal::LoadStatus::cannot_open;
    }
    // The whole file is small; one read fills the buffer.
    std::setvbuf(file, nullptr, _IOFBF, 8192);
    const locale_t numeric = c_numeric_locale();
    const locale_t previous = numeric != static_cast<locale_t>(nullptr) ? uselocale(numeric) : nullptr;
    const geomag_internal::LoadStatus status = load_file(file, maxdeg);
    if (previous != static_cast<locale_t>(nullptr)) uselocale(previous);
    std::fclose(file);
    return status;
}

// Evaluates the field. What depends only on the altitude and latitude (the geometry, P and
// dP), only on the longitude (its multiples from 2 up) or only on the time (tc) is kept
// from the previous call while that input is unchanged; the tests are exact equality of
// the single-precision inputs, so evaluating one place at several times redoes only tc.
void synthesize(float alt, float glat, float glon, float time, float* dec, float* dip, float* ti,
                float* gv) {
    const bool new_position = caches_stale || alt != oalt || glat != olat;
    const bool new_longitude = caches_stale || glon != olon;
    const bool new_time = caches_stale || time != otime;

    const float dt = time - epoch;  // before the epoch too: linear extrapolation both ways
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
        const float q = std::sqrt(a2 - c2 * srlat2);
        const float q1 = alt * q;
        const float ratio = (q1 + a2) / (q1 + b2);
        const float q2 = ratio * ratio;
        ct = srlat / std::sqrt(q2 * crlat2 + srlat2);
        st = std::sqrt(1.0f - (ct * ct));
        const float r2 = (alt * alt) + 2.0f * q1 + (a4 - c4 * srlat2) / (q * q);
        r = std::sqrt(r2);
        const float d = std::sqrt(a2 * crlat2 + b2 * srlat2);
        ca = (alt + d) / r;
        sa = c2 * crlat * srlat / (r * d);
    }
    if (new_longitude) {
        for (int m = 2; m <= maxord; ++m) {
            sp[m] = sp[1] * cp[m - 1] + cp[1] * sp[m - 1];
            cp[m] = cp[1] * cp[m - 1] - sp[1] * sp[m - 1];
        }
    }

    const float aor = re / r;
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
                tc[m][n] = c[m][n] + dt * cd[m][n];
                if (m != 0) tc[n][m - 1] = c[n][m - 1] + dt * cd[n][m - 1];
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
            bp += (fm[m] * temp2 * par);
            br += (fn[n] * temp1 * par);

            // At a geographic pole (st exactly 0) the longitude component is the limit of
            // bp / st, summed here from the m = 1 terms alone.
            if (st == 0.0f && m == 1) {
                if (n == 1) {
                    pp[n] = pp[n - 1];
                } else {
                    pp[n] = ct * pp[n - 1] - k[m][n] * pp[n - 2];
                }
                const float parp = ar * pp[n];
                bpp += (fm[m] * temp2 * parp);
            }
        }
    }

    if (st == 0.0f) {
        bp = bpp;
    } else {
        bp /= st;
    }

    // Rotate from the geocentric to the geodetic frame: north, east, down.
    const float bx = -bt * ca - br * sa;
    const float by = bp;
    const float bz = bt * sa - br * ca;
    const float bh = std::sqrt((bx * bx) + (by * by));
    *ti = std::sqrt((bh * bh) + (bz * bz));
    // The arc tangent is rounded to single precision before the division.
    *dec = static_cast<float>(std::atan2(static_cast<double>(by), static_cast<double>(bx))) / dtr;
    *dip = static_cast<float>(std::atan2(static_cast<double>(bz), static_cast<double>(bh))) / dtr;

    // Grid variation: the declination against the grid north of a polar chart.
    *gv = kNoGridVariation;
    if (std::fabs(glat) >= kGridLatitude) {
        if (glat > 0.0f) *gv = *dec - glon;
        if (glat < 0.0f) *gv = *dec + glon;
        if (*gv > 180.0f) *gv -= 360.0f;
        if (*gv < -180.0f) *gv += 360.0f;
    }

    otime = time;
    oalt = alt;
    olat = glat;
    olon = glon;
    caches_stale = false;
}

// Entry 1 evaluates the field at (alt km, glat, glon degrees, time decimal year) into the
// four outputs; any other entry loads "WMM.COF" up to degree *maxdeg. This is the only
// place that ends the process when the load fails.
void E0000(int IENTRY, int* maxdeg, float alt, float glat, float glon, float time, float* dec,
           float* dip, float* ti, float* gv) {
    if (IENTRY == 1) {
        synthesize(alt, glat, glon, time, dec, dip, ti, gv);
        return;
    }
    switch (load_model(*maxdeg)) {
        case geomag_internal::LoadStatus::loaded:
            return;
        case geomag_internal::LoadStatus::cannot_open:
            errno = open_errno;
            std::perror(kCoefficientFile);
            std::exit(2);
        case geomag_internal::LoadStatus::bad_header:
            std::puts("Pb with :\"epoch\" ou \"model\" a partir de \"WMM.COF\"");
            std::exit(2);
    }
}

}  // namespace

void geomag(int* maxdeg) {
    E0000(0, maxdeg, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr, nullptr, nullptr);
}

void geomg1(float alt, float dlat, float dlon, float time, float* dec, float* dip, float* ti,
            float* gv) {
    E0000(1, nullptr, alt, dlat, dlon, time, dec, dip, ti, gv);
}

float calcul_decliner(float latitude, float longitude, float year, float altitude_m) {
    static int maxdeg;
    static float dec, dip, ti, gv;
    maxdeg = kMaxDegree;
    geomag(&maxdeg);  // every call rereads the file: a changed file counts at once
    geomg1(altitude_m / 1000.0f, latitude, longitude, year, &dec, &dip, &ti, &gv);
    return dec;
}

namespace geomag_internal {

LoadStatus load(int maxdeg) { return load_model(maxdeg); }

State state() {
    State s{};
    std::memcpy(s.c, c, sizeof s.c);
    std::memcpy(s.cd, cd, sizeof s.cd);
    std::memcpy(s.snorm, snorm, sizeof s.snorm);
    std::memcpy(s.k, k, sizeof s.k);
    s.otime = otime;
    s.oalt = oalt;
    s.olat = olat;
    s.olon = olon;
    s.epoch = epoch;
    std::memcpy(s.model, model, sizeof s.model);
    s.maxord = maxord;
    s.st = st;
    return s;
}

}  // namespace geomag_internal
