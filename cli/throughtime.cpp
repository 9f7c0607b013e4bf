/*
 * Formats the command line's single-place answers through time as text. series_text builds a table
 * from declination_series, and field_text lists the fourteen field elements on one line.
 * map_declination_text sets a printed map declination, brought to a date, beside the model's
 * value. carried_bearing_text gives one bearing as true, grid and magnetic on two dates. The
 * helpers in the anonymous namespace fix how numbers, angles and years are spelled in all four.
 */
#include "cli/throughtime.h"

#include <cmath>
#include <cstdio>

#include "cli/messages.h"
#include "cli/placefield.h"
#include "model/fieldcomponents.h"
#include "model/geomag.h"
#include "numbers/numbers.h"

namespace cli {

namespace {

std::string number(double value, int precision) {
    // The one number format that every answer in this file shares, at the precision the caller
    // passes in.
    return numbers::fixed(value, precision);
}

// "1°02′ E", or "0°00′" for an angle that rounds to nothing.
std::string angle_words(double angle_deg) {
    const grid::DegreesMinutes angle = grid::degreesMinutes(angle_deg);
    std::string text = grid::degreesMinutesText(angle);
    // The side letter is added only where degreesMinutes gives one; a blank side means the angle
    // has none.
    if (angle.side != ' ')
        text += std::string(" ") + angle.side;
    return text;
}

// "1985" for a whole year, "1985.5" otherwise.
std::string year_words(double year) {
    return numbers::shortest(year);
}

}  // namespace

Result<std::string> series_text(ModelSource& models, const SeriesRange& range, double latitude_deg,
                                double longitude_deg, double altitude_m, TableFormat format, bool header,
                                int precision) {
    const Result<std::vector<SeriesRow>> series =
        declination_series(models, range, latitude_deg, longitude_deg, altitude_m);
    // When a date of the range has no model, the error passes to the caller unchanged.
    if (!series)
        return numbers::Unexpected(series.error());
    const std::vector<SeriesRow>& rows = *series;
    TableWriter writer(format, series_columns(), header);
    writer.setPlace(latitude_deg, longitude_deg);
    std::string out = writer.begin();
    // About forty bytes a row, a capacity estimate that saves reallocations over long ranges.
    out.reserve(rows.size() * 40);
    // One vector of four cells is reused for every row: date, declination, yearly change and
    // model.
    std::vector<Cell> cells(4);
    for (const SeriesRow& row : rows) {
        cells[0] = Cell::text(model::iso_date(row.date));
        cells[1] = Cell::number(row.declination_deg, precision);
        cells[2] = Cell::number(row.change_deg_per_year, precision);
        cells[3] = Cell::text(row.model);
        writer.row(cells, &out);
    }
    out += writer.end();
    return out;
}

bool field_text(MagneticModel& model, bool single_precision, double latitude_deg, double longitude_deg,
                double altitude_m, double year, int precision, std::string* text) {
    // As a single place's line computes it, so H and D here are the digits --all prints.
    const std::optional<model::FieldAndRate> field =
        fieldAt(model, single_precision, latitude_deg, longitude_deg, altitude_m, year);
    // When fieldAt finds no finite field, nothing is written to text.
    if (!field)
        return false;
    const model::FieldComponents c = model::fieldComponents(*field);
    const struct {
        const char* name;
        double value;
    } values[] = {{"X", c.x_nT},
                  {"Y", c.y_nT},
                  {"Z", c.z_nT},
                  {"H", c.h_nT},
                  {"F", c.f_nT},
                  {"I", c.i_deg},
                  {"D", c.d_deg},
                  {"dX", c.dx_nT_per_year},
                  {"dY", c.dy_nT_per_year},
                  {"dZ", c.dz_nT_per_year},
                  {"dH", c.dh_nT_per_year},
                  {"dF", c.df_nT_per_year},
                  {"dI", c.di_deg_per_year},
                  {"dD", c.dd_deg_per_year}};
    std::string out;
    for (const auto& value : values) {
        // Any one of the fourteen values that is not finite refuses the whole line and leaves
        // *text as it was.
        if (!std::isfinite(value.value))
            return false;
        out += std::string(value.name) + "=" + number(value.value, precision) + " ";
    }
    // Only the model name is escaped; the element names are fixed, and the numbers come from
    // number.
    out += "model=" + escaped(model.name()) + "\n";
    *text = std::move(out);
    return true;
}

std::string map_declination_text(const throughtime::PrintedDeclination& printed, const std::string& date_text,
                                 double year, double model_declination_deg, const std::string& model_name,
                                 int precision) {
    // map_deg is the printed declination brought from its print year to year, and difference_deg
    // sets the model's value against it.
    const double map_deg = throughtime::extrapolatedDeclination_deg(printed, year);
    const double difference_deg = throughtime::declinationDifference_deg(model_declination_deg, map_deg);
    std::string text = "map " + angle_words(printed.declination_deg) + " in " + year_words(printed.year);
    // A map that printed no yearly change gets the words "no annual change" instead of an angle.
    text += printed.change_deg_per_year ? ", " + angle_words(*printed.change_deg_per_year) + " a year\n"
                                        : ", no annual change\n";
    text += "map on " + date_text + " " + number(map_deg, precision) + " (" +
            grid::angleBetweenNorthsText(map_deg, "magnetic north", "true north") + ")\n";
    // model_name is printed as given; run_place_request passes it already escaped by
    // declination_on.
    text += "model on " + date_text + " " + number(model_declination_deg, precision) + " (" +
            grid::angleBetweenNorthsText(model_declination_deg, "magnetic north", "true north") + ") " + model_name +
            "\n";
    text += "difference " + number(difference_deg, precision) + " (" +
            grid::angleBetweenNorthsText(difference_deg, "the model", "the map") + ")\n";
    return text;
}

std::string carried_bearing_text(double bearing, grid::North from, grid::AngleUnit unit, const DatedDeclination& then,
                                 const DatedDeclination& now, double convergence_deg, int precision) {
    const throughtime::CarriedBearing carried =
        throughtime::carryBearing(bearing, from, unit, then.declination_deg, now.declination_deg, convergence_deg);
    std::string text = "true " + number(carried.true_bearing, precision) + "\n";
    text += "grid " + number(carried.grid_bearing, precision) + "\n";
    // Both magnetic lines share one form, each with its own date, declination and model.
    const auto magnetic = [&](double value, const DatedDeclination& when) {
        return "magnetic on " + when.date_text + " " + number(value, precision) + " (declination " +
               number(when.declination_deg, precision) + ", " + when.model_name + ")\n";
    };
    text += magnetic(carried.magnetic_then, then);
    text += magnetic(carried.magnetic_now, now);
    return text;
}

}  // namespace cli
