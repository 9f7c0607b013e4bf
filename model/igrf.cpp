#include "model/igrf.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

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
                std::size_t used = 0;
                double epoch = 0;
                try {
                    epoch = std::stod(column, &used);
                } catch (...) {
                    used = 0;
                }
                if (used != column.size() || !std::isfinite(epoch) ||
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
            double value = 0;
            if (!(fields >> value) || !std::isfinite(value)) return fail("a value is missing or not a number");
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
    *igrf = std::move(table);
    return true;
}

HarmonicModel Igrf::at(double year) const {
    year = std::clamp(year, first_year(), end_year());
    // The segment [epochs_[i], epochs_[i + 1]) that holds the year; the last epoch and beyond
    // take the secular variation.
    const std::size_t last = epochs_.size() - 1;
    std::size_t i = static_cast<std::size_t>(
        std::upper_bound(epochs_.begin(), epochs_.end(), year) - epochs_.begin());
    i = i == 0 ? 0 : i - 1;
    const GaussCoefficients& start = coefficients_[i];
    GaussCoefficients rate;
    if (i < last) {
        const double span = epochs_[i + 1] - epochs_[i];
        const GaussCoefficients& end = coefficients_[i + 1];
        for (int n = 1; n <= kMaxHarmonicDegree; ++n) {
            for (int m = 0; m <= n; ++m) {
                rate.g[n][m] = (end.g[n][m] - start.g[n][m]) / span;
                rate.h[n][m] = (end.h[n][m] - start.h[n][m]) / span;
            }
        }
    } else {
        rate = last_rate_;
    }
    const double dt = year - epochs_[i];
    GaussCoefficients main;
    for (int n = 1; n <= kMaxHarmonicDegree; ++n) {
        for (int m = 0; m <= n; ++m) {
            main.g[n][m] = start.g[n][m] + dt * rate.g[n][m];
            main.h[n][m] = start.h[n][m] + dt * rate.h[n][m];
        }
    }
    return HarmonicModel(name_, year, degree_of(main, rate), main, rate);
}

}  // namespace model
