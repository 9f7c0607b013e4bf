#include "model/igrf.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "numbers/numbers.h"

namespace model {

namespace {

// Highest degree with a nonzero coefficient in either set.
int degree_of(const GaussCoefficients& a, const GaussCoefficients& b) {
    for (int n = kMaxHarmonicDegree; n >= 1; --n) {
        for (int m = 0; m <= n; ++m) {
            if (a.g[n][m] != 0.0 || a.h[n][m] != 0.0 || b.g[n][m] != 0.0 || b.h[n][m] != 0.0) return n;
        }
    }
    return 1;
}

}  // namespace

bool Igrf::read(const std::string& path, const std::string& name, Igrf* igrf, std::string* error) {
    std::ifstream file(path);
    if (!file) {
        *error = path + ": cannot be read";
        return false;
    }
    return read_stream(file, path, name, igrf, error);
}

bool Igrf::parse(const std::string& text, const std::string& source, const std::string& name, Igrf* igrf,
                 std::string* error) {
    std::istringstream stream(text);
    return read_stream(stream, source, name, igrf, error);
}

bool Igrf::read_stream(std::istream& file, const std::string& path, const std::string& name, Igrf* igrf,
                       std::string* error) {
    Igrf table;
    table.name_ = name;
    std::string line;
    int line_number = 0;
    bool have_header = false;
    int rows = 0;
    while (std::getline(file, line)) {
        ++line_number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream fields(line);
        std::string first;
        if (!(fields >> first) || first[0] == '#') continue;
        const auto fail = [&](const std::string& why) {
            *error = path + ": line " + std::to_string(line_number) + ": " + why;
            return false;
        };
        if (first == "g/h") {
            std::string word;
            fields >> word >> word;  // "n m"
            std::vector<std::string> columns;
            while (fields >> word) columns.push_back(word);
            if (columns.size() < 2) return fail("the header names no epochs");
            columns.pop_back();  // the rate's column, "2025-30"
            for (const std::string& column : columns) {
                double epoch = 0;
                if (!numbers::parse(column, &epoch) || !std::isfinite(epoch) ||
                    (!table.epochs_.empty() && epoch <= table.epochs_.back())) {
                    return fail("\"" + column + "\" is no epoch after the one before");
                }
                table.epochs_.push_back(epoch);
            }
            table.coefficients_.assign(table.epochs_.size(), GaussCoefficients{});
            have_header = true;
            continue;
        }
        if (first != "g" && first != "h") continue;  // the lines above the header row
        if (!have_header) return fail("a coefficient before the header row");
        int n = 0, m = 0;
        if (!(fields >> n >> m) || n < 1 || n > kMaxHarmonicDegree || m < 0 || m > n || (first == "h" && m == 0))
            return fail("no coefficient g or h of 1 <= n <= 13, 0 <= m <= n");
        const bool is_g = first == "g";
        for (std::size_t e = 0; e <= table.epochs_.size(); ++e) {
            std::string word;
            double value = 0;
            if (!(fields >> word) || !numbers::parse(word, &value) || !std::isfinite(value))
                return fail("a value is missing or not a number");
            GaussCoefficients& set = e < table.epochs_.size() ? table.coefficients_[e] : table.last_rate_;
            (is_g ? set.g : set.h)[n][m] = value;
        }
        std::string extra;
        if (fields >> extra) return fail("more values than epochs");
        ++rows;
    }
    if (!have_header || rows == 0) {
        *error = path + ": no coefficient table";
        return false;
    }
    // Each segment's slope, once: the model of every year is its segment carried on.
    const std::size_t last = table.epochs_.size() - 1;
    for (std::size_t i = 0; i <= last; ++i) {
        GaussCoefficients rate;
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
            rate = table.last_rate_;
        }
        table.segments_.emplace_back(table.name_, table.epochs_[i], degree_of(table.coefficients_[i], rate),
                                     table.coefficients_[i], rate);
    }
    *igrf = std::move(table);
    return true;
}

std::size_t Igrf::segment_index(double year) const {
    // The segment [epochs_[i], epochs_[i + 1]) that holds the year; the last epoch and beyond
    // take the secular variation.
    const auto after = std::upper_bound(epochs_.begin(), epochs_.end(), year);
    const auto i = static_cast<std::size_t>(after - epochs_.begin());
    return i == 0 ? 0 : i - 1;
}

const HarmonicModel& Igrf::segment(double year) const {
    return segments_[segment_index(std::clamp(year, first_year(), end_year()))];
}

HarmonicModel Igrf::at(double year) const {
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
    return HarmonicModel(name_, year, segments_[i].degree(), main, rate);
}

}  // namespace model
