/*
 * Turns a place and decimal year into the model's field and yearly rates, or no answer. fieldAt
 * converts the metres with modelAltitude_km, asks the model once, then refuses a field that
 * hasDirection rejects before looking at the nine components, rates and angles for any non-finite
 * one.
 */
#include "cli/placefield.h"

#include <cmath>

namespace cli {

double modelAltitude_km(double altitude_m, bool single_precision) {
    if (single_precision)
        return static_cast<double>(static_cast<float>(altitude_m) / kMetresPerKilometre);
    return altitude_m / static_cast<double>(kMetresPerKilometre);
}

bool hasDirection(double horizontal_nT, double total_nT) {
    return std::isfinite(horizontal_nT) && std::isfinite(total_nT) && horizontal_nT > 0.0 && total_nT > 0.0;
}

std::optional<model::FieldAndRate> fieldAt(MagneticModel& model, bool single_precision, double latitude_deg,
                                           double longitude_deg, double altitude_m, double year) {
    const model::FieldAndRate field =
        model.field_and_rate(modelAltitude_km(altitude_m, single_precision), latitude_deg, longitude_deg, year);
    // Checked first: a zero field can still give a finite declination, so the finite checks alone
    // would let it through.
    if (!hasDirection(field.horizontal_nT, field.total_nT))
        return std::nullopt;
    for (const double value :
         {field.north_nT, field.east_nT, field.down_nT, field.north_nT_per_year, field.east_nT_per_year,
          field.down_nT_per_year, field.declination_deg, field.inclination_deg, field.declination_deg_per_year}) {
        // A single NaN or infinity among the nine values, in any position, makes the whole answer
        // empty.
        if (!std::isfinite(value))
            return std::nullopt;
    }
    return field;
}

}  // namespace cli
