// The field at one place and date as every answer of the command line computes it: the place,
// the altitude and the date kept in double to the model and rounded once when written, so the
// same place, day and model give the same digits in the plain line, --all, --field, --series,
// the tables and the grid. A field without a direction (a model of zeros) is no answer.
// Standard C++ only.
#ifndef DECLIMAP_CLI_PLACEFIELD_H
#define DECLIMAP_CLI_PLACEFIELD_H

#include <optional>

#include "model/geomag.h"
#include "model/harmonicmodel.h"

namespace cli {

// What every command says where the field has no direction or no finite value.
inline constexpr char kNoFiniteResult[] = "the model gives no finite result for this place";

// The altitude a model is asked at, km. A coefficient file's model (single_precision) takes
// the metres as the dialog converts them, in float, so its bits are calcul_decliner's; a
// library's model the metres divided in double.
double modelAltitude_km(double altitude_m, bool single_precision);

// Whether a field gives a direction: the horizontal and total intensities, nT, finite and
// above zero. Where they vanish the declination is the angle of a zero vector (0 or 180
// degrees by the signs of two zeros), a number that means nothing.
bool hasDirection(double horizontal_nT, double total_nT);

// The field and its yearly rates at a place (latitude_deg -90..90, longitude_deg east
// positive, altitude_m above the ellipsoid) on a decimal year, from model (single_precision:
// a coefficient file's, see modelAltitude_km). Empty where the field has no direction or a
// component or rate is not finite.
std::optional<model::FieldAndRate> fieldAt(MagneticModel& model, bool single_precision, double latitude_deg,
                                           double longitude_deg, double altitude_m, double year);

}  // namespace cli

#endif
