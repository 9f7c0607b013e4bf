/*
 * Reads a FROM:TO[:STEP] text into a range of calendar dates. It then steps through that range and
 * gives the declination at each date. parse_series checks the dates and the step. series_date
 * computes each date from FROM alone, so month clamping never accumulates. declination_series
 * walks the indices until TO or an invalid date. At each date it picks the model that answers and
 * computes the field with fieldAt, as a single place would.
 */
#include "cli/series.h"

#include <charconv>

#include "cli/messages.h"
#include "cli/numbers.h"
#include "cli/placefield.h"
#include "model/geomag.h"

namespace cli {

namespace {

constexpr int kMonthsPerYear = 12;

// Empty text is no digits, so an empty year or an empty step count is refused.
bool is_digits(std::string_view text) {
    if (text.empty())
        return false;
    for (const char ch : text) {
        if (ch < '0' || ch > '9')
            return false;
    }
    return true;
}

// A date, or a whole year as its 1 January.
bool parse_series_date(std::string_view text, model::CivilDate* date) {
    // A full ISO date is tried first; only then is the text read as a bare year of one to four
    // digits.
    if (model::parse_iso_date(text, date))
        return true;
    int year = 0;
    // At most four digits, so from_chars below cannot overflow and needs no error check.
    if (!is_digits(text) || text.size() > 4)
        return false;
    std::from_chars(text.data(), text.data() + text.size(), year);
    const model::CivilDate first{year, 1, 1};
    if (!model::is_valid_date(first))
        return false;
    *date = first;
    return true;
}

bool parse_step(std::string_view text, SeriesStep* step) {
    // At least one digit and the unit letter: "y" alone is refused.
    if (text.size() < 2)
        return false;
    const char unit = text.back();
    const std::string_view count = text.substr(0, text.size() - 1);
    int value = 0;
    if (!is_digits(count) || count.size() > 6)
        return false;
    std::from_chars(count.data(), count.data() + count.size(), value);
    // A count of zero ("0d") is refused, so the series always advances.
    if (value < 1)
        return false;
    switch (unit) {
        case 'y':
            step->unit = SeriesStep::Unit::years;
            break;
        case 'm':
            step->unit = SeriesStep::Unit::months;
            break;
        case 'd':
            step->unit = SeriesStep::Unit::days;
            break;
        default:
            return false;
    }
    step->count = value;
    return true;
}

int days_in_month(int year, int month) {
    int days = 28;
    // Probes days 29 to 31 with is_valid_date: February 2024 gives 29, February 2023 gives 28,
    // April gives 30.
    while (days < 31 && model::is_valid_date({year, month, days + 1}))
        ++days;
    return days;
}

// Days from 0001-01-01 to a date, and back: the days of a step of days.
long day_number(const model::CivilDate& date) {
    const long y = date.year - 1;
    // 2000-01-01 gives y = 1999, so 729635 + 499 - 19 + 4 + 1 - 1 = 730119 days.
    return y * 365 + y / 4 - y / 100 + y / 400 + model::day_of_year(date) - 1;
}

model::CivilDate from_day_number(long days) {
    // A first guess of the year, then corrected by whole years.
    int year = static_cast<int>(days / 365.2425) + 1;
    // The guess can land a year off near a year's start. The two loops settle on the year whose 1
    // January is at or before days.
    while (year > 1 && day_number({year, 1, 1}) > days)
        --year;
    while (day_number({year + 1, 1, 1}) <= days)
        ++year;
    long left = days - day_number({year, 1, 1});
    int month = 1;
    // The days left are peeled off month by month. The day number of 2024-03-01 leaves 60: 31 for
    // January and 29 for February go, leaving March 1.
    while (left >= days_in_month(year, month))
        left -= days_in_month(year, month++);
    return {year, month, static_cast<int>(left) + 1};
}

}  // namespace

Result<SeriesRange> parse_series(std::string_view text) {
    const auto refuse = [](const std::string& why) { return fail(Error::Kind::bad_series, why); };
    const std::size_t first = text.find(':');
    if (first == std::string_view::npos)
        return refuse(quoted(text) + " is not FROM:TO[:STEP]");
    const std::size_t second = text.find(':', first + 1);
    const std::string_view from = text.substr(0, first);
    // Without a second colon TO runs to the end ("1900:2030"). With one, everything after it,
    // extra colons included, is the step, which parse_step then refuses.
    const std::string_view to =
        text.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
    SeriesRange parsed;
    if (!parse_series_date(from, &parsed.from))
        return refuse(quoted(from) + " is no year or day of the calendar (YYYY or YYYY-MM-DD)");
    if (!parse_series_date(to, &parsed.to))
        return refuse(quoted(to) + " is no year or day of the calendar (YYYY or YYYY-MM-DD)");
    if (second != std::string_view::npos && !parse_step(text.substr(second + 1), &parsed.step))
        return refuse(quoted(text.substr(second + 1)) + " is not a step such as 1y, 6m or 10d");
    // Equal dates are refused as well, since the range excludes TO.
    if (!(parsed.from < parsed.to))
        return refuse(quoted(to) + " is not after " + quoted(from) + ": the series runs from FROM up to TO");
    return parsed;
}

model::CivilDate series_date(const SeriesRange& range, long index) {
    const long steps = index * range.step.count;
    if (range.step.unit == SeriesStep::Unit::days)
        return from_day_number(day_number(range.from) + steps);
    const long months = range.step.unit == SeriesStep::Unit::years ? steps * kMonthsPerYear : steps;
    // Months are counted from January of FROM's year, zero-based. From 2023-11 plus 3 months gives
    // index 13: year 2024, month 2.
    const long month_index = range.from.month - 1 + months;
    const int year = static_cast<int>(range.from.year + month_index / kMonthsPerYear);
    const int month = static_cast<int>(month_index % kMonthsPerYear) + 1;
    // From 2023-01-31 by 1m, index 1 gives 2023-02-28 and index 2 gives 2023-03-31. For years
    // outside 1..9999, 31 is kept and the caller's is_valid_date test decides.
    const int last = year >= 1 && year <= 9999 ? days_in_month(year, month) : 31;
    return {year, month, range.from.day < last ? range.from.day : last};
}

Result<std::vector<SeriesRow>> declination_series(ModelSource& models, const SeriesRange& range, double latitude_deg,
                                                  double longitude_deg, double altitude_m) {
    std::vector<SeriesRow> rows;
    for (long index = 0;; ++index) {
        const model::CivilDate date = series_date(range, index);
        // TO is excluded, and a date the calendar rejects ends the series rather than failing it.
        if (!(date < range.to) || !model::is_valid_date(date))
            break;
        // Tested after the end test, so a range of exactly kMaxSeriesRows dates succeeds; only one
        // more date fails.
        if (index >= kMaxSeriesRows)
            return fail(Error::Kind::too_many_dates,
                        "more than " + std::to_string(kMaxSeriesRows) + " dates: a longer step");
        SeriesRow row;
        row.date = date;
        row.year = model::decimal_year(date);
        // The life span is checked before modelFor, so a date too far from it gets the
        // out-of-range reason.
        if (models.life_span() && models.life_span()->fit(row.year) == YearFit::too_far)
            return fail(Error::Kind::no_model, "no model for " + model::iso_date(date) + ": " +
                                                   outOfRangeReason(*models.life_span(), model::iso_date(date)));
        const model::Result<MagneticModel*> found = models.modelFor(row.year);
        if (!found)
            return fail(Error::Kind::no_model,
                        "no model for " + model::iso_date(date) + ": " + escaped(found.error().reason));
        MagneticModel* const model = *found;
        // As a single place on that day computes it: in double, rounded once when written.
        const std::optional<model::FieldAndRate> field =
            fieldAt(*model, models.singlePrecision(), latitude_deg, longitude_deg, altitude_m, row.year);
        if (!field)
            return fail(Error::Kind::no_result, kNoFiniteResult);
        row.declination_deg = field->declination_deg;
        row.change_deg_per_year = field->declination_deg_per_year;
        // Each row names its own model, so one series can pass from one model to the next.
        row.model = model->name();
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::string> series_columns() {
    // Same order as SeriesRow's fields, without the decimal year.
    return {"date", "declination_deg", "declination_change_deg_per_year", "model"};
}

}  // namespace cli
