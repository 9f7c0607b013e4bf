/*
 * Formats one place's answer in two shapes. place_answer_text writes labelled lines for a person.
 * place_answer_table writes one row, with a header if asked, through TableWriter, and takes its
 * column names from place_answer_columns. In both, all adds inclination, intensities, uncertainty
 * and grid variation, and user text in the lines is escaped.
 */
#include "cli/placeanswer.h"

#include <cmath>
#include <utility>

#include "cli/messages.h"
#include "grid/bearing.h"
#include "grid/gridpoint.h"
#include "numbers/numbers.h"

namespace cli {
namespace {

// Coordinates to a hundred-thousandth of a degree: about a metre, as the gazetteer holds them.
constexpr int kCoordinateDecimals = 5;

std::string number(double value, int precision) {
    return numbers::fixed(value, precision);
}

// "0°05′ E": the angle as a compass's scale reads it (no side where it rounds to 0′).
std::string withSide(double angle_deg) {
    // degreesMinutes gives the side as ' ' where no side applies, and then no letter is appended.
    const grid::DegreesMinutes angle = grid::degreesMinutes(angle_deg);
    std::string text = grid::degreesMinutesText(angle);
    if (angle.side != ' ')
        text += std::string(" ") + angle.side;
    return text;
}

// The float marker widened to double matches only a field that holds that marker widened the same
// way.
bool hasGridVariation(const PlaceValues& values) {
    return values.field.grid_variation_deg != static_cast<double>(kNoGridVariation_deg);
}

}  // namespace

// The order must match the cells place_answer_table pushes: eight columns, or thirteen with all,
// with place always last.
std::vector<std::string> place_answer_columns(bool all) {
    std::vector<std::string> columns = {
        "latitude", "longitude", "altitude_m", "date", "declination_deg", "declination_change_deg_per_year", "model"};
    if (all) {
        for (const char* name : {"inclination_deg", "total_intensity_nT", "horizontal_intensity_nT", "uncertainty_deg",
                                 "grid_variation_deg"})
            columns.emplace_back(name);
    }
    columns.emplace_back("place");
    return columns;
}

std::string place_answer_text(const PlaceValues& values, const AnsweredPlace& place, bool all, int precision) {
    const PreciseField& field = values.field;
    // Coordinates always take five decimals, whatever precision the values use.
    const std::string coordinates =
        number(place.latitude_deg, kCoordinateDecimals) + ", " + number(place.longitude_deg, kCoordinateDecimals);
    std::string text;
    text += "declination: " + number(field.declination_deg, precision) + "\u00b0 (" + withSide(field.declination_deg) +
            ")\n";
    text += "yearly change: " + number(field.declination_rate_deg_per_year, precision) + "\u00b0 a year\n";
    // A non-finite uncertainty, such as NaN, means the model publishes none.
    text += std::isfinite(values.uncertainty_deg)
                ? "uncertainty: " + number(values.uncertainty_deg, precision) + "\u00b0 (one standard deviation)\n"
                : std::string("uncertainty: none published\n");
    // An empty model name is shown as "-".
    text += "model: " + escaped(values.model_name.empty() ? std::string("-") : values.model_name) + "\n";
    // A named place reads "name (lat, lon)", and coordinates alone otherwise.
    text += "place: " + (place.taken.empty() ? coordinates : escaped(place.taken) + " (" + coordinates + ")") + "\n";
    text += "date: " + escaped(place.date_text) + "\n";
    // Altitude is written as the shortest exact text, not rounded to precision.
    text += "altitude: " + numbers::shortest(place.altitude_m) + " m\n";
    if (all) {
        text += "inclination: " + number(field.inclination_deg, precision) + "\u00b0\n";
        text += "total intensity: " + number(field.total_intensity_nT, precision) + " nT\n";
        text += "horizontal intensity: " + number(field.horizontal_intensity_nT, precision) + " nT\n";
        // Only where the polar stereographic (UPS) grid is the map grid: elsewhere a second
        // "grid" angle beside the map's own would be taken for it.
        grid::GridPoint point;
        // All three must hold: a grid variation exists, the place maps to a grid point, and that
        // point is in the UPS zone.
        if (hasGridVariation(values) && grid::gridPoint(place.latitude_deg, place.longitude_deg, &point) &&
            point.zone == grid::kUpsZone)
            text += "UPS grid variation (magnetic north from the polar grid's north, Greenwich): " +
                    number(field.grid_variation_deg, precision) + "\u00b0\n";
    }
    return text;
}

std::string place_answer_table(const PlaceValues& values, const AnsweredPlace& place, bool all, int precision,
                               TableFormat format, bool header) {
    const PreciseField& field = values.field;
    std::vector<Cell> cells;
    // The place as it was given, or in the shortest text that reads back as it.
    const auto coordinate = [](const std::string& text, double value) {
        double typed = 0;
        return Cell{Cell::Kind::number,
                    !text.empty() && numbers::parse(text, &typed) ? text : numbers::shortest(value)};
    };
    cells.push_back(coordinate(place.latitude_text, place.latitude_deg));
    cells.push_back(coordinate(place.longitude_text, place.longitude_deg));
    cells.push_back({Cell::Kind::number, numbers::shortest(place.altitude_m)});
    double year = 0;
    // A date is a text; a decimal year a number, written by the program (never the text as
    // typed: "2026." is no JSON number).
    cells.push_back(numbers::parse(place.date_text, &year) ? Cell{Cell::Kind::number, numbers::shortest(year)}
                                                           : Cell::text(place.date_text));
    cells.push_back(Cell::number(field.declination_deg, precision));
    cells.push_back(Cell::number(field.declination_rate_deg_per_year, precision));
    // Missing values, whether a model name, uncertainty, grid variation or place name, become
    // empty cells, not text.
    cells.push_back(values.model_name.empty() ? Cell::none() : Cell::text(values.model_name));
    if (all) {
        cells.push_back(Cell::number(field.inclination_deg, precision));
        cells.push_back(Cell::number(field.total_intensity_nT, precision));
        cells.push_back(Cell::number(field.horizontal_intensity_nT, precision));
        cells.push_back(std::isfinite(values.uncertainty_deg) ? Cell::number(values.uncertainty_deg, precision)
                                                              : Cell::none());
        cells.push_back(hasGridVariation(values) ? Cell::number(field.grid_variation_deg, precision) : Cell::none());
    }
    cells.push_back(place.taken.empty() ? Cell::none() : Cell::text(place.taken));
    // The columns come from the same function as the cells' order, so the header and the row have
    // the same count.
    TableWriter writer(format, place_answer_columns(all), header, 0, 1);
    std::string out = writer.begin();
    writer.row(cells, &out);
    // begin, one row and end together make a complete table for this single place.
    return out + writer.end();
}

}  // namespace cli
