// The International Geomagnetic Reference Field as its coefficient table gives it: one row per
// coefficient ("g|h n m" then its value at each 5-year epoch, then the secular variation after
// the last epoch, nT a year). Between two epochs every coefficient is linear in time; after the
// last epoch it is the last value plus the rate times the years, for five years.
//
// Standard C++ only.
#ifndef DECLIMAP_MODEL_IGRF_H
#define DECLIMAP_MODEL_IGRF_H

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "model/error.h"
#include "model/geomag.h"
#include "model/harmonicmodel.h"

namespace model {

// Years the secular variation of the last epoch carries the model.
constexpr double kIgrfPredictionYears = 5.0;

// A default Igrf holds no table: read one before asking it anything.
class Igrf {
public:
    // Reads a coefficient table such as igrf14coeffs.txt, checked as a coefficient file is
    // (model/geomag.h: a regular file of at most kMaxCoefficientFile_bytes, opened without
    // blocking). Comment lines start with '#'; lines above the header row are its title. The
    // header row "g/h n m 1900.0 ... 2025.0 2025-30" names the epochs (decimal years from
    // kEarliestEpoch_year to kLatestEpoch_year, ascending, at least one) and the last column,
    // the rate. Below it every line is a "g|h n m" row (1 <= n <= 13, 0 <= m <= n, no h for
    // m = 0) with one finite value for each epoch (at most kMaxCoefficient_nT) and the rate
    // (at most kMaxCoefficientRate_nTPerYear). Every coefficient to degree 13 has its row,
    // once; the file ends with a line end. Returns the table named name, or the Error
    // (cannot_open, or bad_content with the line of the fault, 0 for the whole table; its
    // located() is "<path>: line <n>: <reason>") when the table cannot be read or is not such
    // a table. Prints nothing; any thread.
    static Result<Igrf> read(const std::string& path, const std::string& name);
    // The same checks over the bytes of a table; path only names it in the Error.
    static Result<Igrf> parse_bytes(const std::string& path, const std::string& name, std::string_view bytes);

    const std::string& name() const { return name_; }
    // First epoch and the end of the prediction (last epoch + 5), decimal years: the model
    // holds for first_year() <= year <= end_year().
    double first_year() const { return epochs_.front(); }
    double last_epoch() const { return epochs_.back(); }
    double end_year() const { return epochs_.back() + kIgrfPredictionYears; }

    // The model at a decimal year in [first_year(), end_year()], as a HarmonicModel whose
    // epoch is that year and whose rate is the slope of the interpolation there (the rate of
    // the segment that starts at or before the year; the secular variation from the last
    // epoch). Its degree is the highest with a nonzero coefficient in that segment. Outside
    // the range it is clamped to it.
    HarmonicModel at(double year) const;

    // The model of the whole interpolation segment that holds a year (clamped to the range):
    // its epoch the segment's first epoch, its rate the segment's slope (the secular
    // variation from the last epoch). Evaluated at any year of the segment it gives what
    // at(year) gives, without interpolating anew for each year; made once, when the table
    // is read.
    const HarmonicModel& segment(double year) const;

private:
    std::size_t segment_index(double year) const;

    std::string name_;
    std::vector<double> epochs_;
    std::vector<GaussCoefficients> coefficients_;  // one set per epoch
    GaussCoefficients last_rate_;                  // secular variation after the last epoch
    std::vector<HarmonicModel> segments_;          // one per epoch, from it to the next
};

}  // namespace model

#endif
