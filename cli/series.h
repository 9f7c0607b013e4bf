// The declination at one place through time: the dates of FROM:TO:STEP, and the declination,
// its yearly change and the model that answers at each of them. The table behind the
// window's plot and --series. Standard C++ only.
#ifndef DECLIMAP_CLI_SERIES_H
#define DECLIMAP_CLI_SERIES_H

#include <string>
#include <string_view>
#include <vector>

#include "cli/batch.h"
#include "cli/error.h"
#include "model/modellibrary.h"

namespace cli {

struct SeriesStep {
    enum class Unit { years, months, days };
    int count = 1;  // 1 or more
    Unit unit = Unit::years;
};

// The dates from `from` up to, not including, `to`, `step` apart.
struct SeriesRange {
    model::CivilDate from, to;
    SeriesStep step;
};

// Reads FROM:TO[:STEP]: FROM and TO each a date (YYYY-MM-DD) or a year (1900, its 1 January);
// STEP a whole number and y, m or d (1y, 6m, 10d; default 1y). "1900:2030:1d" is every day of
// 1900 to 2029. Returns the range, or the Error (bad_series) saying why (a date the calendar
// does not have, TO not after FROM, a step of 0).
Result<SeriesRange> parse_series(std::string_view text);

// The index-th date of a range: FROM plus index steps. A step of months or years keeps FROM's
// day of the month, the last day of a shorter month standing in for it (from 01-31 by 1m:
// 02-28, then 03-31).
model::CivilDate series_date(const SeriesRange& range, long index);

// One row of the table.
struct SeriesRow {
    model::CivilDate date;
    double year = 0;                 // its decimal year
    double declination_deg = 0;      // east of true north positive
    double change_deg_per_year = 0;  // from the model's secular variation, east positive
    std::string model;               // "IGRF-14", "WMM-2025"
};

// The rows of a range at a place (latitude_deg -90..90, longitude_deg east positive,
// altitude_m above the WGS 84 ellipsoid), each from the model that answers its date, with
// the same numbers a single place gives for that date. Returns the rows, or the Error:
// no_model naming the first date no model answers ("no model for 1885-01-01: the library
// covers 1900-01-01 to 2029-12-31") or whose year is too far from a single model's life
// span; too_many_dates beyond kMaxSeriesRows rows; no_result at the first date where the field
// has no direction (cli/placefield.h).
constexpr long kMaxSeriesRows = 10'000'000;
Result<std::vector<SeriesRow>> declination_series(ModelSource& models, const SeriesRange& range, double latitude_deg,
                                                  double longitude_deg, double altitude_m);

// The column names of a series table: date, declination_deg, declination_change_deg_per_year,
// model.
std::vector<std::string> series_columns();

}  // namespace cli

#endif
