// The World Magnetic Model: a spherical-harmonic expansion of the main field up to degree
// and order 12 whose coefficients change linearly in time.
//
// One routine, E0000, has two entries over the state below: 0 loads "WMM.COF", 1 evaluates
// the field. Every real number is single precision on purpose: the results must match the
// model's single-precision reference evaluation to the last bits, so do not widen the
// stored values to double. The unit's state is not re-entrant; a MagneticModel evaluates a
// copy of it with the same code.
#include "model/geomag.h"
#include "model/geomag_internal.h"
#include "model/harmonicmodel.h"
#include "numbers/constants.h"
#include "numbers/numbers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr int kSize = geomag_internal::kTableSize;
constexpr int kMaxDegree = kSize - 1;

constexpr const char* kDefaultCoefficientFile = "WMM.COF";
// A line is read in pieces of at most this many characters; the rest of a longer line is
// read as a line of its own.
constexpr int kLineChars = 79;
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

// ---- Model state, shared by the load and the synthesis for the life of the process ----

}  // namespace

// Everything one synthesis reads and caches. The unit's state is one static instance of it;
// a MagneticModel owns a copy.
struct MagneticModel::Tables {
    // Addressed [m][n]. c and cd hold g(n, m) at [m][n] (m <= n) and h(n, m) at [n][m-1]
    // (m >= 1); tc is c brought to the requested time.
    float c[kSize][kSize];
    float cd[kSize][kSize];
    float tc[kSize][kSize];
    // One storage, two uses: the Schmidt factors during a load, the Legendre functions P
    // during a synthesis. [0][0] is 1 in both and seeds the recursion.
    float snorm[kSize][kSize];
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
    bool caches_stale;

    // Cached by the synthesis between calls: geometry of the last altitude and latitude.
    float ct, st;  // cosine and sine of the geocentric colatitude
    float r;       // geocentric radius, km
    float ca, sa;  // rotation from the geocentric to the geodetic vertical
};

namespace {

using Tables = MagneticModel::Tables;

Tables g{};             // the state geomag loads and geomg1 evaluates
bool g_loaded = false;  // a load has succeeded since the process started

std::string coefficient_file = kDefaultCoefficientFile;
LoadFailureHook load_failure_hook = nullptr;

// ---- Reading numbers as "%f" and "%ld" read them, without the locale ----
//
// The toolkit adopts the user's locale, where the decimal separator may be a comma, while the
// file always writes a point: floats are read by numbers::scan, which never looks at the
// locale and is several times faster than sscanf, which matters because every computation
// rereads the file.

bool is_space(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

const char* skip_spaces(const char* s) {
    while (is_space(*s))
        ++s;
    return s;
}

bool scan_float(const char** s, const char* end, float* value) {
    return numbers::scan(s, end, value);
}

// Reads one whole number at *s as strtol does in base 10: white space, a sign, digits;
// saturates at the limits of long. Returns false, *s untouched, where no digit comes.
bool scan_long(const char** s, long* value) {
    const char* p = skip_spaces(*s);
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    if (*p < '0' || *p > '9')
        return false;
    constexpr long kMax = 0x7fffffffffffffffL;
    unsigned long magnitude = 0;
    const unsigned long limit = negative ? static_cast<unsigned long>(kMax) + 1 : static_cast<unsigned long>(kMax);
    bool saturated = false;
    for (; *p >= '0' && *p <= '9'; ++p) {
        const unsigned long digit = static_cast<unsigned long>(*p - '0');
        if (saturated || magnitude > (limit - digit) / 10) {
            saturated = true;
            continue;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (saturated)
        magnitude = limit;
    *value = negative ? static_cast<long>(0UL - magnitude) : static_cast<long>(magnitude);
    *s = p;
    return true;
}

// ---- Reading the coefficient file ----
//
// The loader keeps no state between loads: every buffer is its own, so a load into a model of
// the caller's (model::load_coefficient_file) may run on any thread.

using model::Error;
using model::fail;
// Done, or the fault.
using Checked = model::Result<void>;

// The system's text for an errno value, as perror prints it; strerror_r, for the load may run
// on any thread.
std::string system_reason(int error) {
    char buffer[128];
    return strerror_r(error, buffer, sizeof buffer);  // GNU: returns the text
}

Error make_error(Error::Kind kind, const char* path, int line, std::string reason) {
    return Error{kind, path, line, std::move(reason)};
}

Error too_large(const char* path, long max_bytes) {
    return make_error(Error::Kind::bad_content, path, 0, "larger than " + std::to_string(max_bytes) + " bytes");
}

// Reads the whole file at path into bytes. The file is opened without blocking, so a FIFO
// with no writer or a device cannot hold the program, and it is refused before any read
// unless it is a regular file of at most max_bytes.
Checked read_file_bytes(const char* path, long max_bytes, std::string& bytes) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return numbers::Unexpected(make_error(Error::Kind::cannot_open, path, 0, system_reason(errno)));
    std::optional<Error> failure;
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        failure = make_error(Error::Kind::cannot_open, path, 0, system_reason(errno));
    } else if (S_ISDIR(info.st_mode)) {
        // Opening a directory for reading succeeds; reading it would fail with this reason.
        failure = make_error(Error::Kind::cannot_open, path, 0, system_reason(EISDIR));
    } else if (!S_ISREG(info.st_mode)) {
        failure = make_error(Error::Kind::bad_content, path, 0, "not a regular file");
    } else if (info.st_size > max_bytes) {
        failure = too_large(path, max_bytes);
    }
    // One byte beyond the size, so that the end of the file is seen by the second read; the
    // file may still grow meanwhile, up to the limit.
    std::size_t used = 0;
    if (!failure)
        bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    while (!failure) {
        if (used == bytes.size()) {
            if (used > static_cast<std::size_t>(max_bytes)) {
                failure = too_large(path, max_bytes);
                break;
            }
            bytes.resize(std::min(2 * used, static_cast<std::size_t>(max_bytes) + 1));
        }
        const ssize_t got = read(fd, &bytes[used], bytes.size() - used);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            failure = make_error(Error::Kind::cannot_open, path, 0, system_reason(errno));
        } else if (got == 0) {
            bytes.resize(used);
            break;
        } else {
            used += static_cast<std::size_t>(got);
        }
    }
    close(fd);
    if (failure)
        return numbers::Unexpected(std::move(*failure));
    return {};
}

// Cuts the file's bytes into the pieces that fgets(buffer, 80, file) reads: up to and with a
// line feed, or 79 bytes, or what is left at the end. Each piece is a string of its own, so a
// NUL byte ends what the piece says, as it does after fgets.
class PieceReader {
public:
    explicit PieceReader(const std::string& bytes) : next_(bytes.data()), end_(bytes.data() + bytes.size()) {}

    // Takes the next piece; false at the end of the file.
    bool next() {
        if (next_ == end_)
            return false;
        line_ = following_line_;
        cut_before_ = cut_after_;
        const std::size_t room = std::min(static_cast<std::size_t>(end_ - next_), kPieceChars);
        const void* line_feed = std::memchr(next_, '\n', room);
        const std::size_t length =
            line_feed != nullptr ? static_cast<std::size_t>(static_cast<const char*>(line_feed) - next_) + 1 : room;
        if (line_feed != nullptr)
            ++following_line_;
        std::memcpy(c_str_, next_, length);
        c_str_[length] = '\0';
        next_ += length;
        text_end_ = c_str_ + strnlen(c_str_, length);
        // A piece of 79 characters whose last one and the next one are both parts of a word:
        // the line goes on, and the loader's reads cut that word in two.
        cut_after_ = text_end_ == c_str_ + kPieceChars && !is_space(c_str_[kPieceChars - 1]) && next_ != end_ &&
                     *next_ != '\0' && !is_space(*next_);
        return true;
    }

    // The piece as a string: up to its first NUL byte, if it has one.
    const char* text() const { return c_str_; }
    const char* text_end() const { return text_end_; }
    int line() const { return line_; }  // 1-based line where the piece starts
    // The loader's reads cut a word at the start, or at the end, of this piece.
    bool cut_before() const { return cut_before_; }
    bool cut() const { return cut_before_ || cut_after_; }

private:
    const char* next_;
    const char* end_;
    static constexpr std::size_t kPieceChars = kLineChars;
    char c_str_[kPieceChars + 1];
    const char* text_end_ = c_str_;
    int line_ = 0;
    int following_line_ = 1;
    bool cut_before_ = false, cut_after_ = false;
};

constexpr const char* kCutWord = "a number runs past character 79";
constexpr const char* kCoefficientBeyond = "coefficient beyond {} nT";
constexpr const char* kRateBeyond = "yearly change beyond {} nT a year";

// Which (n, m) pairs the file has given a record for, and the highest degree among them.
struct RecordsSeen {
    bool present[kSize][kSize] = {};  // [n][m]
    int highest_degree = 0;
};

enum class RecordOutcome { stored, skipped, refused };

// Reads one of a record's four numbers at *s into *value: a finite number no larger than
// limit in magnitude, or the fault.
bool scan_value(const char** s, const char* end, float limit, const char* what, float* value, std::string* fault) {
    // what names the value and its unit around the limit, {}: "coefficient beyond {} nT".
    if (!scan_float(s, end, value)) {
        *fault = *skip_spaces(*s) == '\0' ? "four numbers expected after n and m" : "not a number";
        return false;
    }
    if (!std::isfinite(*value)) {
        *fault = "not a finite number";
        return false;
    }
    if (!(std::fabs(*value) <= limit)) {
        std::string text = what;
        text.replace(text.find("{}"), 2, numbers::fixed(static_cast<double>(limit), 0));
        *fault = text;
        return false;
    }
    return true;
}

// Stores one record line: n, m, g(n, m), h(n, m), the yearly rates of g and h. A line whose
// first two words are not whole numbers is no record; one whose indexes are outside
// 0 <= m <= n <= 12 is skipped unread (a model of higher degree still reads to 12). Both
// leave the tables alone. A record within the tables must bring four numbers in range; the
// indexes saturate on a huge number, which is then out of range.
RecordOutcome store_record(Tables& t, const char* line, const char* end, bool cut, RecordsSeen& seen,
                           std::string* fault) {
    const char* s = line;
    long n = 0, m = 0;
    if (!scan_long(&s, &n) || !scan_long(&s, &m))
        return RecordOutcome::skipped;
    if (n < 0 || n > kMaxDegree || m < 0 || m > n)
        return RecordOutcome::skipped;
    if (cut) {
        *fault = kCutWord;
        return RecordOutcome::refused;
    }
    float gnm = 0.0f, hnm = 0.0f, dgnm = 0.0f, dhnm = 0.0f;
    if (!scan_value(&s, end, model::kMaxCoefficient_nT, kCoefficientBeyond, &gnm, fault) ||
        !scan_value(&s, end, model::kMaxCoefficient_nT, kCoefficientBeyond, &hnm, fault) ||
        !scan_value(&s, end, model::kMaxCoefficientRate_nTPerYear, kRateBeyond, &dgnm, fault) ||
        !scan_value(&s, end, model::kMaxCoefficientRate_nTPerYear, kRateBeyond, &dhnm, fault)) {
        return RecordOutcome::refused;
    }
    t.c[m][n] = gnm;
    t.cd[m][n] = dgnm;
    if (m != 0) {
        t.c[n][m - 1] = hnm;
        t.cd[n][m - 1] = dhnm;
    }
    seen.present[n][m] = true;
    if (n > seen.highest_degree)
        seen.highest_degree = static_cast<int>(n);
    return RecordOutcome::stored;
}

// The header line: a number, then a word of which the first 19 characters are kept.
bool read_header(Tables& t, const char* line) {
    const char* s = line;
    float epoch = 0.0f;
    if (!scan_float(&s, line + std::strlen(line), &epoch))
        return false;
    s = skip_spaces(s);
    if (*s == '\0')
        return false;
    int length = 0;
    while (length < 19 && s[length] != '\0' && !is_space(s[length])) {
        t.model[length] = s[length];
        ++length;
    }
    t.model[length] = '\0';
    t.epoch = epoch;
    return true;
}

bool is_end_marker(const char* line) {
    // The first four characters, not beyond the end of the line: "9999..." ends the records,
    // " 9999" and "999" do not. (Stops at the first character that is no '9', so never reads
    // past a string's end.)
    return line[0] == '9' && line[1] == '9' && line[2] == '9' && line[3] == '9';
}

// Multiplies the file's Schmidt semi-normalised coefficients into the scale of the
// unnormalised Legendre functions that the synthesis computes, and sets the recursion
// factors. Integer numerators and denominators, real quotients.
void convert_coefficients(Tables& t) {
    float(&snorm)[kSize][kSize] = t.snorm;
    snorm[0][0] = 1.0f;
    for (int n = 1; n <= t.maxord; ++n) {
        snorm[0][n] = snorm[0][n - 1] * static_cast<float>(2 * n - 1) / static_cast<float>(n);
        int j = 2;  // doubles the first step: S[1][n] = S[0][n] * sqrt(2n / (n + 1))
        for (int m = 0; m <= n; ++m) {
            t.k[m][n] = static_cast<float>((n - 1) * (n - 1) - m * m) / static_cast<float>((2 * n - 1) * (2 * n - 3));
            if (m > 0) {
                const float flnmj = static_cast<float>((n - m + 1) * j) / static_cast<float>(n + m);
                snorm[m][n] = snorm[m - 1][n] * std::sqrt(flnmj);
                j = 1;
                t.c[n][m - 1] = snorm[m][n] * t.c[n][m - 1];
                t.cd[n][m - 1] = snorm[m][n] * t.cd[n][m - 1];
            }
            t.c[m][n] = snorm[m][n] * t.c[m][n];
            t.cd[m][n] = snorm[m][n] * t.cd[m][n];
        }
        t.fn[n] = static_cast<float>(n + 1);
        t.fm[n] = static_cast<float>(n);
    }
    t.k[1][1] = 0.0f;
}

// The recursions' seeds and the ellipsoid, which every load sets before reading the file.
void set_seeds_and_ellipsoid(Tables& t) {
    t.pp[0] = 1.0f;
    t.sp[0] = 0.0f;
    t.snorm[0][0] = 1.0f;
    t.cp[0] = 1.0f;
    t.dp[0][0] = 0.0f;
    t.a = kA;
    t.b = kB;
    t.re = kRe;
    t.a2 = kA2;
    t.b2 = kB2;
    t.c2 = kC2;
    t.a4 = kA4;
    t.c4 = kC4;
}

// Outside 1 to 12 the loops would leave the tables; the degree is clamped instead.
int clamp_degree(int maxdeg) {
    return maxdeg < 1 ? 1 : (maxdeg > kMaxDegree ? kMaxDegree : maxdeg);
}

// Reads the bytes of the coefficient file at path into t, which the caller has zeroed, up to
// degree maxdeg (clamped to 1 to 12). Returns the reason for refusing the file, or nothing
// when t now holds a model ready for the synthesis.
Checked load_bytes(const char* path, const std::string& bytes, int maxdeg, Tables& t) {
    // No synthesis may reuse what it computed for another model.
    t.caches_stale = true;
    t.maxord = clamp_degree(maxdeg);
    set_seeds_and_ellipsoid(t);

    PieceReader reader(bytes);
    if (!reader.next()) {
        return fail(Error::Kind::bad_header, path, 1, "no first line");
    }
    if (!read_header(t, reader.text())) {
        return fail(Error::Kind::bad_header, path, 1, "the first line is not an epoch and a model name");
    }
    // Not written "epoch < earliest || epoch > latest": a NaN must fail too.
    if (!(t.epoch >= model::kEarliestEpoch_year && t.epoch <= model::kLatestEpoch_year)) {
        const std::string reason = "the epoch is not a year from " +
                                   numbers::general(static_cast<double>(model::kEarliestEpoch_year), 6) + " to " +
                                   numbers::general(static_cast<double>(model::kLatestEpoch_year), 6);
        return fail(Error::Kind::bad_header, path, 1, reason);
    }

    RecordsSeen seen;
    bool end_line = false;
    std::string fault;
    while (reader.next()) {
        if (is_end_marker(reader.text())) {
            // "...0.0" + "9999" on one line is a number the reads cut, not the end line; an
            // end line longer than 79 characters is still one.
            if (reader.cut_before())
                return fail(Error::Kind::bad_content, path, reader.line(), kCutWord);
            end_line = true;
            break;
        }
        if (store_record(t, reader.text(), reader.text_end(), reader.cut(), seen, &fault) == RecordOutcome::refused) {
            return fail(Error::Kind::bad_content, path, reader.line(), fault);
        }
    }
    // A file cut short must not pass for a model of lower degree.
    if (!end_line)
        return fail(Error::Kind::bad_content, path, 0, "no end line (9999)");
    if (seen.highest_degree == 0)
        return fail(Error::Kind::bad_content, path, 0, "no coefficients");
    for (int n = 1; n <= seen.highest_degree; ++n) {
        for (int m = 0; m <= n; ++m) {
            if (!seen.present[n][m]) {
                return fail(Error::Kind::bad_content, path, 0,
                            "missing coefficient n=" + std::to_string(n) + " m=" + std::to_string(m));
            }
        }
    }
    convert_coefficients(t);

    t.otime = t.oalt = t.olat = t.olon = kNoPreviousInput;
    return {};
}

// Loads the file set_coefficient_file names into the unit's state. A refused file leaves the
// state as it was: the load goes to a model of its own, which replaces the unit's only once
// the file has been accepted.
// The same from the file at path.
Checked load_file(const char* path, int maxdeg, Tables& t) {
    std::string bytes;
    if (Checked read = read_file_bytes(path, model::kMaxCoefficientFile_bytes, bytes); !read)
        return read;
    return load_bytes(path, bytes, maxdeg, t);
}

// The bytes of the last file the unit accepted, the degree it was loaded to, and the state
// that load left before any synthesis.
std::string last_bytes;
int last_maxord = 0;
Tables last_loaded{};

// Loads the file set_coefficient_file names into the unit's state. A refused file leaves the
// state as it was: the load goes to a model of its own, which replaces the unit's only once
// the file has been accepted.
//
// The file is read whole on every load, so its contents of this moment count; but when they
// are byte for byte those of the last accepted load, to the same degree, the tables that load
// made are taken again instead of converting the same numbers once more. The loader is a
// function of the bytes and the degree alone, so this gives the very same state. It keeps the
// declination service, which reloads for every declination, near the cost of reading the file.
Checked load_unit(int maxdeg) {
    std::string bytes;
    if (Checked read = read_file_bytes(coefficient_file.c_str(), model::kMaxCoefficientFile_bytes, bytes); !read) {
        return read;
    }
    if (g_loaded && clamp_degree(maxdeg) == last_maxord && bytes == last_bytes) {
        g = last_loaded;
        return {};
    }
    Tables loaded{};
    if (Checked checked = load_bytes(coefficient_file.c_str(), bytes, maxdeg, loaded); !checked) {
        return checked;
    }
    g = loaded;
    g_loaded = true;
    last_loaded = loaded;
    last_maxord = loaded.maxord;
    last_bytes.swap(bytes);
    return {};
}

// Evaluates the field of t. What depends only on the altitude and latitude (the geometry, P
// and dP), only on the longitude (its multiples from 2 up) or only on the time (tc) is kept
// from the previous call while that input is unchanged; the tests are exact equality of the
// single-precision inputs, so evaluating one place at several times redoes only tc.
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

// Entry 1 evaluates the field at (alt km, glat, glon degrees, time decimal year) into the
// four outputs; any other entry loads the coefficient file up to degree *maxdeg. This is the
// only place that ends the process when the load fails.
void E0000(int IENTRY, int* maxdeg, float alt, float glat, float glon, float time, float* dec, float* dip, float* ti,
           float* gv) {
    if (IENTRY == 1) {
        const MagneticField f = synthesize(g, alt, glat, glon, time);
        *dec = f.declination_deg;
        *dip = f.inclination_deg;
        *ti = f.total_intensity_nT;
        *gv = f.grid_variation_deg;
        return;
    }
    const Checked loaded = load_unit(*maxdeg);
    if (loaded)
        return;
    const std::string message = loaded.error().message();
    if (loaded.error().kind == Error::Kind::bad_header) {
        std::puts(message.c_str());
        // The message goes to a pipe or file fully buffered; it must be out before a hook
        // that may block on the user.
        std::fflush(stdout);
    } else {
        // As perror prints the reason of a failed open: "<file>: <reason>".
        std::fprintf(stderr, "%s\n", message.c_str());
    }
    if (load_failure_hook != nullptr)
        load_failure_hook(message.c_str());
    std::exit(2);
}

}  // namespace

void geomag(int* maxdeg) {
    E0000(0, maxdeg, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr, nullptr, nullptr);
}

void geomg1(float alt, float dlat, float dlon, float time, float* dec, float* dip, float* ti, float* gv) {
    E0000(1, nullptr, alt, dlat, dlon, time, dec, dip, ti, gv);
}

float calcul_decliner(float latitude, float longitude, float year, float altitude_m) {
    static int maxdeg;
    static float dec, dip, ti, gv;
    maxdeg = kMaxDegree;
    geomag(&maxdeg);  // every call rereads the file: a changed file counts at once
    geomg1(altitude_m / kMetresPerKilometre, latitude, longitude, year, &dec, &dip, &ti, &gv);
    return dec;
}

ModelHeader loaded_model_header() {
    ModelHeader header{};
    if (!g_loaded)
        return header;
    header.epoch = g.epoch;
    std::memcpy(header.name, g.model, sizeof header.name);
    return header;
}

void set_coefficient_file(const char* path) {
    coefficient_file = path != nullptr ? path : kDefaultCoefficientFile;
}

void set_load_failure_hook(LoadFailureHook hook) {
    load_failure_hook = hook;
}

// ---- MagneticModel ----

MagneticModel MagneticModel::loaded() {
    Tables copy{};
    if (g_loaded) {
        copy = g;
    } else {
        // A model of zero coefficients: its field is zero everywhere.
        set_seeds_and_ellipsoid(copy);
        copy.maxord = 1;
        copy.fn[1] = 2.0f;
        copy.fm[1] = 1.0f;
    }
    // The copy's caches start over: the unit's P table may hold Legendre values of another
    // place, and they are recomputed at the copy's first evaluation.
    copy.caches_stale = true;
    return MagneticModel(copy);
}

MagneticModel::MagneticModel(const Tables& tables) : tables_(new Tables(tables)) {}
MagneticModel::MagneticModel(const model::HarmonicModel& harmonic)
    : tables_(nullptr), harmonic_(new model::HarmonicModel(harmonic)) {}
MagneticModel::MagneticModel(const MagneticModel& other)
    : tables_(other.tables_ ? new Tables(*other.tables_) : nullptr),
      harmonic_(other.harmonic_ ? new model::HarmonicModel(*other.harmonic_) : nullptr) {}
MagneticModel& MagneticModel::operator=(const MagneticModel& other) {
    if (this != &other) {
        MagneticModel copy(other);
        std::swap(tables_, copy.tables_);
        std::swap(harmonic_, copy.harmonic_);
    }
    return *this;
}
MagneticModel::MagneticModel(MagneticModel&& other) noexcept : tables_(other.tables_), harmonic_(other.harmonic_) {
    other.tables_ = nullptr;
    other.harmonic_ = nullptr;
}
MagneticModel& MagneticModel::operator=(MagneticModel&& other) noexcept {
    std::swap(tables_, other.tables_);
    std::swap(harmonic_, other.harmonic_);
    return *this;
}
MagneticModel::~MagneticModel() {
    delete tables_;
    delete harmonic_;
}

float MagneticModel::epoch() const {
    return harmonic_ ? static_cast<float>(harmonic_->epoch()) : tables_->epoch;
}
const char* MagneticModel::name() const {
    return harmonic_ ? harmonic_->name().c_str() : tables_->model;
}

MagneticModel::Dipole MagneticModel::dipole(float year) const {
    Dipole d;
    if (harmonic_ != nullptr) {
        const double dt = static_cast<double>(year) - harmonic_->epoch();
        const model::GaussCoefficients& main = harmonic_->main();
        const model::GaussCoefficients& rate = harmonic_->rate();
        d.g10_nT = main.g[1][0] + dt * rate.g[1][0];
        d.g11_nT = main.g[1][1] + dt * rate.g[1][1];
        d.h11_nT = main.h[1][1] + dt * rate.h[1][1];
        return d;
    }
    // The load multiplies every coefficient by its Schmidt factor, which is 1 for degree 1;
    // g(1, m) sits at [m][1], h(1, 1) at [1][0].
    const Tables& t = *tables_;
    const double dt = static_cast<double>(year) - static_cast<double>(t.epoch);
    d.g10_nT = static_cast<double>(t.c[0][1]) + dt * static_cast<double>(t.cd[0][1]);
    d.g11_nT = static_cast<double>(t.c[1][1]) + dt * static_cast<double>(t.cd[1][1]);
    d.h11_nT = static_cast<double>(t.c[1][0]) + dt * static_cast<double>(t.cd[1][0]);
    return d;
}

MagneticField MagneticModel::field(float altitude_km, float latitude_deg, float longitude_deg, float year) {
    if (harmonic_ == nullptr)
        return synthesize(*tables_, altitude_km, latitude_deg, longitude_deg, year);
    const model::FieldAndRate h = harmonic_->field(altitude_km, latitude_deg, longitude_deg, year, false);
    MagneticField f{};
    f.declination_deg = static_cast<float>(h.declination_deg);
    f.inclination_deg = static_cast<float>(h.inclination_deg);
    f.total_intensity_nT = static_cast<float>(h.total_nT);
    f.horizontal_intensity_nT = static_cast<float>(h.horizontal_nT);
    f.north_nT = static_cast<float>(h.north_nT);
    f.east_nT = static_cast<float>(h.east_nT);
    f.down_nT = static_cast<float>(h.down_nT);
    // The same grid variation as the design's synthesis gives.
    f.grid_variation_deg = gridVariation_deg(f.declination_deg, latitude_deg, longitude_deg);
    return f;
}

float MagneticModel::declination_change_per_year(float altitude_km, float latitude_deg, float longitude_deg,
                                                 float year) {
    const float before = field(altitude_km, latitude_deg, longitude_deg, year - 0.5f).declination_deg;
    const float after = field(altitude_km, latitude_deg, longitude_deg, year + 0.5f).declination_deg;
    float change = after - before;
    if (change > 180.0f)
        change -= 360.0f;
    if (change < -180.0f)
        change += 360.0f;
    return change;
}

PreciseField MagneticModel::precise_field(double altitude_km, double latitude_deg, double longitude_deg, double year,
                                          bool with_rate) {
    PreciseField f{};
    f.declination_rate_deg_per_year = NAN;
    if (harmonic_ == nullptr) {
        const auto alt = static_cast<float>(altitude_km), lat = static_cast<float>(latitude_deg),
                   lon = static_cast<float>(longitude_deg), t = static_cast<float>(year);
        const MagneticField single = field(alt, lat, lon, t);
        f.declination_deg = single.declination_deg;
        f.inclination_deg = single.inclination_deg;
        f.total_intensity_nT = single.total_intensity_nT;
        f.horizontal_intensity_nT = single.horizontal_intensity_nT;
        f.grid_variation_deg = single.grid_variation_deg;
        if (with_rate)
            f.declination_rate_deg_per_year = declination_rate_deg_per_year(alt, lat, lon, t);
        return f;
    }
    const model::FieldAndRate h = harmonic_->field(altitude_km, latitude_deg, longitude_deg, year, with_rate);
    f.declination_deg = h.declination_deg;
    f.inclination_deg = h.inclination_deg;
    f.total_intensity_nT = h.total_nT;
    f.horizontal_intensity_nT = h.horizontal_nT;
    if (with_rate)
        f.declination_rate_deg_per_year = h.declination_deg_per_year;
    // The grid variation as field gives it, in double.
    f.grid_variation_deg = gridVariation_deg(h.declination_deg, latitude_deg, longitude_deg);
    return f;
}

// The unit's way to make a MagneticModel from tables of its own.
struct MagneticModelAccess {
    static MagneticModel make(const Tables& tables) { return MagneticModel(tables); }
    static Tables& tables(MagneticModel& model) { return *model.tables_; }
};

// ---- Loading that reports ----

namespace model {

Result<std::string> read_model_file(const char* path, long max_bytes) {
    std::string bytes;
    if (Checked read = read_file_bytes(path, max_bytes, bytes); !read)
        return numbers::Unexpected(std::move(read).error());
    return bytes;
}

ModelLoad load_coefficient_file(const char* path, int max_degree) {
    Tables loaded{};
    if (Checked checked = load_file(path, max_degree, loaded); !checked)
        return numbers::Unexpected(std::move(checked).error());
    return MagneticModelAccess::make(loaded);
}

ModelLoad load_coefficient_bytes(const char* path, const std::string& bytes, int max_degree) {
    Tables loaded{};
    if (Checked checked = load_bytes(path, bytes, max_degree, loaded); !checked)
        return numbers::Unexpected(std::move(checked).error());
    return MagneticModelAccess::make(loaded);
}

ModelLoad load_into_unit(int max_degree) {
    if (Checked checked = load_unit(max_degree); !checked)
        return numbers::Unexpected(std::move(checked).error());
    return MagneticModel::loaded();
}

}  // namespace model

double MagneticModel::declination_rate_deg_per_year(float altitude_km, float latitude_deg, float longitude_deg,
                                                    float year) {
    return field_and_rate(altitude_km, latitude_deg, longitude_deg, year).declination_deg_per_year;
}

namespace geomag_internal {

LoadStatus load(int maxdeg) {
    const Checked loaded = load_unit(maxdeg);
    if (loaded)
        return LoadStatus::loaded;
    switch (loaded.error().kind) {
        case Error::Kind::cannot_open:
            return LoadStatus::cannot_open;
        case Error::Kind::bad_header:
            return LoadStatus::bad_header;
        default:  // bad_content: a loaded file has no other fault
            break;
    }
    return LoadStatus::refused;
}

void set_coefficient(MagneticModel& model, int row, int column, float value) {
    Tables& t = MagneticModelAccess::tables(model);
    t.c[row][column] = value;
    t.caches_stale = true;
}

State state() {
    State s{};
    std::memcpy(s.c, g.c, sizeof s.c);
    std::memcpy(s.cd, g.cd, sizeof s.cd);
    std::memcpy(s.snorm, g.snorm, sizeof s.snorm);
    std::memcpy(s.k, g.k, sizeof s.k);
    s.otime = g.otime;
    s.oalt = g.oalt;
    s.olat = g.olat;
    s.olon = g.olon;
    s.epoch = g.epoch;
    std::memcpy(s.model, g.model, sizeof s.model);
    s.maxord = g.maxord;
    s.st = g.st;
    return s;
}

}  // namespace geomag_internal

model::FieldAndRate MagneticModel::field_and_rate(double altitude_km_in, double latitude_deg_in,
                                                  double longitude_deg_in, double year_in) {
    if (harmonic_ != nullptr)
        return harmonic_->field(altitude_km_in, latitude_deg_in, longitude_deg_in, year_in, true);
    // The design's tables compute in single precision from the values rounded once.
    const auto altitude_km = static_cast<float>(altitude_km_in), latitude_deg = static_cast<float>(latitude_deg_in),
               longitude_deg = static_cast<float>(longitude_deg_in), year = static_cast<float>(year_in);
    // The field is linear in its coefficients: the synthesis of the rates alone, as if they
    // were a main field at the epoch, is the yearly change of X, Y and Z.
    Tables rates = *tables_;
    std::memcpy(rates.c, tables_->cd, sizeof rates.c);
    std::memset(rates.cd, 0, sizeof rates.cd);
    rates.caches_stale = true;
    const MagneticField change = synthesize(rates, altitude_km, latitude_deg, longitude_deg, tables_->epoch);
    const MagneticField now = field(altitude_km, latitude_deg, longitude_deg, year);
    model::FieldAndRate result;
    result.north_nT = now.north_nT;
    result.east_nT = now.east_nT;
    result.down_nT = now.down_nT;
    result.north_nT_per_year = change.north_nT;
    result.east_nT_per_year = change.east_nT;
    result.down_nT_per_year = change.down_nT;
    result.horizontal_nT = now.horizontal_intensity_nT;
    result.total_nT = now.total_intensity_nT;
    result.declination_deg = now.declination_deg;
    result.inclination_deg = now.inclination_deg;
    const double h2 = result.north_nT * result.north_nT + result.east_nT * result.east_nT;
    result.declination_deg_per_year =
        h2 > 0.0 ? (result.north_nT * result.east_nT_per_year - result.east_nT * result.north_nT_per_year) / h2 *
                       numbers::kDegreesPerRadian
                 : NAN;
    return result;
}
