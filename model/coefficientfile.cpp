// The coefficient file: its bytes read whole, cut into the 79-character pieces the loader has
// always read, its header, its records and what it refuses, and the conversion of its
// coefficients into the scale of the synthesis.
//
// The loader keeps no state between loads: every buffer is its own, so a load into a model of
// the caller's (model::load_coefficient_file) may run on any thread.
#include "model/coefficientfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "model/textscan.h"
#include "numbers/numbers.h"

namespace model::wmm {

namespace {

// A line is read in pieces of at most this many characters; the rest of a longer line is
// read as a line of its own.
constexpr int kLineChars = 79;

bool scan_float(const char** s, const char* end, float* value) {
    return numbers::scan(s, end, value);
}

// ---- Reading the coefficient file ----
//
// The loader keeps no state between loads: every buffer is its own, so a load into a model of
// the caller's (model::load_coefficient_file) may run on any thread.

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

}  // namespace

Checked readFileBytes(const char* path, long max_bytes, std::string& bytes) {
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

namespace {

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
        cut_after_ = text_end_ == c_str_ + kPieceChars && !isSpace(c_str_[kPieceChars - 1]) && next_ != end_ &&
                     *next_ != '\0' && !isSpace(*next_);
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
        *fault = *skipSpaces(*s) == '\0' ? "four numbers expected after n and m" : "not a number";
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
    if (!scanLong(&s, &n) || !scanLong(&s, &m))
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
    s = skipSpaces(s);
    if (*s == '\0')
        return false;
    int length = 0;
    while (length < 19 && s[length] != '\0' && !isSpace(s[length])) {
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

}  // namespace

void setSeedsAndEllipsoid(Tables& t) {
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

int clampDegree(int maxdeg) {
    return maxdeg < 1 ? 1 : (maxdeg > kMaxDegree ? kMaxDegree : maxdeg);
}

Checked loadBytes(const char* path, const std::string& bytes, int maxdeg, Tables& t) {
    // No synthesis may reuse what it computed for another model.
    t.caches_stale = true;
    t.maxord = clampDegree(maxdeg);
    setSeedsAndEllipsoid(t);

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

namespace {

// Reads the coefficient file at path into t, as loadBytes reads its bytes.
Checked loadFile(const char* path, int maxdeg, Tables& t) {
    std::string bytes;
    if (Checked read = readFileBytes(path, model::kMaxCoefficientFile_bytes, bytes); !read)
        return read;
    return loadBytes(path, bytes, maxdeg, t);
}

}  // namespace

}  // namespace model::wmm

namespace model {

Result<std::string> read_model_file(const char* path, long max_bytes) {
    std::string bytes;
    if (wmm::Checked read = wmm::readFileBytes(path, max_bytes, bytes); !read)
        return numbers::Unexpected(std::move(read).error());
    return bytes;
}

ModelLoad load_coefficient_file(const char* path, int max_degree) {
    wmm::Tables loaded{};
    if (wmm::Checked checked = wmm::loadFile(path, max_degree, loaded); !checked)
        return numbers::Unexpected(std::move(checked).error());
    return MagneticModelAccess::make(loaded);
}

ModelLoad load_coefficient_bytes(const char* path, const std::string& bytes, int max_degree) {
    wmm::Tables loaded{};
    if (wmm::Checked checked = wmm::loadBytes(path, bytes, max_degree, loaded); !checked)
        return numbers::Unexpected(std::move(checked).error());
    return MagneticModelAccess::make(loaded);
}

}  // namespace model
