/*
 * Parses a text table of Gauss coefficients given at successive epochs (a "g/h" header row, then
 * rows "g n m" and "h n m" whose last column is a yearly rate) and turns it into one HarmonicModel
 * per epoch. read loads the file's bytes and passes them to parse_bytes. parse_bytes checks every
 * line and requires each coefficient up to degree 13 exactly once. It then builds each segment
 * from its epoch's coefficients and a rate: the straight-line slope to the next epoch, or for the
 * last epoch the table's own rate column. segment and at clamp a year, find its segment by binary
 * search over the ascending epochs, and at returns that segment's coefficients carried on to the
 * year.
 */
#include "model/igrf.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "model/geomag.h"

#include "numbers/numbers.h"

namespace model {

namespace {

// Highest degree with a nonzero coefficient in either set.
int degree_of(const GaussCoefficients& a, const GaussCoefficients& b) {
    // Searched from the top degree down, so the first row with any nonzero term gives the degree.
    for (int n = kMaxHarmonicDegree; n >= 1; --n) {
        for (int m = 0; m <= n; ++m) {
            if (a.g[n][m] != 0.0 || a.h[n][m] != 0.0 || b.g[n][m] != 0.0 || b.h[n][m] != 0.0)
                return n;
        }
    }
    // A table of all zeros still gets degree 1, the lowest a HarmonicModel accepts.
    return 1;
}

bool is_blank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\v' || ch == '\f';
}

// The words of a line, split at blanks.
std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    // Runs of blanks count as one separator, so leading, trailing or repeated blanks give no empty
    // words.
    while (at < line.size()) {
        while (at < line.size() && is_blank(line[at]))
            ++at;
        const std::size_t start = at;
        while (at < line.size() && !is_blank(line[at]))
            ++at;
        if (at > start)
            words.push_back(line.substr(start, at - start));
    }
    return words;
}

bool read_index(std::string_view word, int* value) {
    const char* end = word.data() + word.size();
    const std::from_chars_result result = std::from_chars(word.data(), end, *value);
    // Requires the whole word to be consumed, so "3.0" or "3x" is refused rather than read as 3.
    return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

Result<Igrf> Igrf::read(const std::string& path, const std::string& name) {
    // Reading stops at kMaxCoefficientFile_bytes; a read error is returned as it is, and parsing
    // starts only on success.
    Result<std::string> bytes = read_model_file(path.c_str(), kMaxCoefficientFile_bytes);
    if (!bytes)
        return numbers::Unexpected(std::move(bytes).error());
    return parse_bytes(path, name, *bytes);
}

Result<Igrf> Igrf::parse_bytes(const std::string& path, const std::string& name, std::string_view bytes) {
    int line_number = 0;
    // Every content failure carries the path and a 1-based line number; 0 is used for faults of
    // the table as a whole.
    const auto fail = [&](int line, const std::string& why) {
        return model::fail(Error::Kind::bad_content, path, line, why);
    };
    // A table cut short at a line end still reads whole rows; cut anywhere else, its last
    // number could be a shorter one that reads as well ("-29404.8" cut to "-294").
    if (!bytes.empty() && bytes.back() != '\n') {
        const auto lines = std::count(bytes.begin(), bytes.end(), '\n');
        return fail(static_cast<int>(lines) + 1, "the last line has no line end: the table is cut");
    }
    Igrf table;
    table.name_ = name;
    bool have_header = false;
    // Which rows the table has given, so that none is missing and none comes twice.
    bool seen_g[kHarmonicTableSize][kHarmonicTableSize] = {};
    bool seen_h[kHarmonicTableSize][kHarmonicTableSize] = {};
    std::size_t from = 0;
    while (from < bytes.size()) {
        // The final newline is guaranteed above, so each find succeeds and the loop ends with from
        // equal to the size.
        const std::size_t line_end = bytes.find('\n', from);
        const std::string_view line = bytes.substr(from, line_end - from);
        from = line_end + 1;
        ++line_number;
        if (line.find('\0') != std::string_view::npos)
            return fail(line_number, "a NUL byte");
        const std::vector<std::string_view> words = words_of(line);
        // Blank lines and lines whose first word starts with '#' are skipped anywhere, before or
        // after the header.
        if (words.empty() || words.front()[0] == '#')
            continue;
        const std::string_view first = words.front();
        if (first == "g/h") {
            if (have_header)
                return fail(line_number, "a second header row");
            // "g/h n m 1900.0 ... 2025.0 2025-30": the epochs, then the rate's column.
            if (words.size() < 5)
                return fail(line_number, "the header names no epochs");
            // Words 0 to 2 are "g/h n m" and the last word labels the rate column, so the epochs
            // are words 3 up to the second-to-last; the check of at least 5 words guarantees one
            // epoch.
            for (std::size_t k = 3; k + 1 < words.size(); ++k) {
                double epoch = 0;
                // Not written "epoch < earliest || epoch > latest": a NaN must fail too.
                if (!numbers::parse(words[k], &epoch) ||
                    !(epoch >= kEarliestEpoch_year && epoch <= kLatestEpoch_year) ||
                    (!table.epochs_.empty() && !(epoch > table.epochs_.back()))) {
                    return fail(line_number, "epoch " + std::to_string(k - 2) +
                                                 " is no year from 1000 to 3000 after the one before");
                }
                table.epochs_.push_back(epoch);
            }
            // One zeroed table per epoch; rows fill them in below.
            table.coefficients_.assign(table.epochs_.size(), GaussCoefficients{});
            have_header = true;
            continue;
        }
        // Any line before the header, whatever it holds, is treated as a title and ignored.
        if (!have_header)
            continue;  // the title lines above the header row
        if (first != "g" && first != "h")
            return fail(line_number, "not a row \"g n m\" or \"h n m\"");
        const bool is_g = first == "g";
        int n = 0, m = 0;
        if (words.size() < 3 || !read_index(words[1], &n) || !read_index(words[2], &m) || n < 1 ||
            n > kMaxHarmonicDegree || m < 0 || m > n || (!is_g && m == 0))
            return fail(line_number, "no coefficient g or h of 1 <= n <= 13, 0 <= m <= n");
        // Picks the g or h flag for this (n, m), so the same test catches a duplicate of either
        // kind.
        bool& seen = (is_g ? seen_g : seen_h)[n][m];
        if (seen)
            return fail(line_number, "a second row for this coefficient");
        seen = true;
        // With epochs 1900 and 1905, a row must hold "g n m" plus three values: two epochs and the
        // rate.
        const std::size_t values = table.epochs_.size() + 1;  // each epoch's, then the rate
        if (words.size() - 3 != values)
            return fail(line_number, words.size() - 3 < values ? "fewer values than epochs and the rate"
                                                               : "more values than epochs and the rate");
        for (std::size_t e = 0; e < values; ++e) {
            const bool is_rate = e == table.epochs_.size();
            const double limit = is_rate ? kMaxCoefficientRate_nTPerYear : kMaxCoefficient_nT;
            double value = 0;
            if (!numbers::parse(words[3 + e], &value) || !std::isfinite(value))
                return fail(line_number, "value " + std::to_string(e + 1) + " is not a finite number");
            if (!(std::fabs(value) <= limit))
                return fail(line_number, "value " + std::to_string(e + 1) + " is beyond " +
                                             std::to_string(static_cast<long>(limit)) +
                                             (is_rate ? " nT a year" : " nT"));
            // The last value goes to the rate table, each earlier one to the table of its epoch.
            GaussCoefficients& set = is_rate ? table.last_rate_ : table.coefficients_[e];
            (is_g ? set.g : set.h)[n][m] = value;
        }
    }
    if (!have_header)
        return fail(0, "no coefficient table (no header row \"g/h n m ...\")");
    // Every coefficient to the format's highest degree: a row lost, or a table that stops
    // early, must not pass for a model of lower degree.
    for (int n = 1; n <= kMaxHarmonicDegree; ++n) {
        for (int m = 0; m <= n; ++m) {
            if (!seen_g[n][m])
                return fail(0, "no row for g " + std::to_string(n) + " " + std::to_string(m));
            if (m > 0 && !seen_h[n][m])
                return fail(0, "no row for h " + std::to_string(n) + " " + std::to_string(m));
        }
    }
    // Each segment's slope, once: the model of every year is its segment carried on.
    const std::size_t last = table.epochs_.size() - 1;
    for (std::size_t i = 0; i <= last; ++i) {
        GaussCoefficients rate;
        // Example: g(1,0) going from -31543 at 1900 to -31464 at 1905 gives a slope of 79 / 5 =
        // 15.8 nT a year.
        if (i < last) {
            const double span = table.epochs_[i + 1] - table.epochs_[i];
            const GaussCoefficients& start = table.coefficients_[i];
            const GaussCoefficients& end = table.coefficients_[i + 1];
            for (int n = 1; n <= kMaxHarmonicDegree; ++n) {
                for (int m = 0; m <= n; ++m) {
                    rate.g[n][m] = (end.g[n][m] - start.g[n][m]) / span;
                    rate.h[n][m] = (end.h[n][m] - start.h[n][m]) / span;
                }
            }
        } else {
            // The final epoch has no successor, so its rate is the table's rate column, carried on
            // for later years.
            rate = table.last_rate_;
        }
        // Each segment is summed only to the highest degree with a nonzero coefficient or rate,
        // which can be below 13.
        table.segments_.emplace_back(table.name_, table.epochs_[i], degree_of(table.coefficients_[i], rate),
                                     table.coefficients_[i], rate);
    }
    return table;
}

std::size_t Igrf::segment_index(double year) const {
    // The segment [epochs_[i], epochs_[i + 1]) that holds the year; the last epoch and beyond
    // take the secular variation.
    const auto after = std::upper_bound(epochs_.begin(), epochs_.end(), year);
    const auto i = static_cast<std::size_t>(after - epochs_.begin());
    // upper_bound finds the first epoch above the year, so an exact epoch starts its own segment.
    // For epochs 1900 and 1905, the year 1905 gives i = 2 and segment 1, while 1903 gives segment
    // 0. Years before the first epoch give i = 0, which is mapped to segment 0.
    return i == 0 ? 0 : i - 1;
}

const HarmonicModel& Igrf::segment(double year) const {
    return segments_[segment_index(std::clamp(year, first_year(), end_year()))];
}

HarmonicModel Igrf::at(double year) const {
    // The year is clamped to the same range segment uses, so a year outside the table is computed
    // at its bound.
    year = std::clamp(year, first_year(), end_year());
    const std::size_t i = segment_index(year);
    const GaussCoefficients& start = coefficients_[i];
    const GaussCoefficients& rate = segments_[i].rate();
    const double dt = year - epochs_[i];
    GaussCoefficients main;
    for (int n = 1; n <= kMaxHarmonicDegree; ++n) {
        for (int m = 0; m <= n; ++m) {
            main.g[n][m] = start.g[n][m] + dt * rate.g[n][m];
            main.h[n][m] = start.h[n][m] + dt * rate.h[n][m];
        }
    }
    // The model's epoch becomes the year itself. Its coefficients are start + dt * rate, which
    // stay zero wherever both start and rate are zero, so the segment's degree still covers them.
    return HarmonicModel(name_, year, segments_[i].degree(), main, rate);
}

}  // namespace model
