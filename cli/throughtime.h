// The command line's answers through time at one place: --series (the declination at each
// date of a range), --field (the seven elements and their yearly changes), --map-declination
// (a map's printed declination brought up to a date beside the model's) and a bearing carried
// between two dates (--bearing with --on and --to). Each writes its text; the command line
// prints it. Standard C++ only.
#ifndef DECLIMAP_CLI_THROUGHTIME_H
#define DECLIMAP_CLI_THROUGHTIME_H

#include <string>

#include "cli/batch.h"
#include "cli/batchformat.h"
#include "cli/series.h"
#include "grid/bearing.h"
#include "throughtime/mapdeclination.h"

namespace cli {

// The table of --series at a place, with a header line when header; or declination_series'
// Error (no model for a date of the range).
Result<std::string> series_text(ModelSource& models, const SeriesRange& range, double latitude_deg,
                                double longitude_deg, double altitude_m, TableFormat format, bool header,
                                int precision);

// --field's row: "X=... Y=... Z=... H=... F=... I=... D=... dX=... dY=... dZ=... dH=... dF=...
// dI=... dD=..." (nT, degrees; nT a year, degrees a year), with the model's name last
// ("model=WMM-2025", escaped). False where the field has no direction or no finite value.
// single_precision: the model is a coefficient file's (cli/placefield.h).
bool field_text(MagneticModel& model, bool single_precision, double latitude_deg, double longitude_deg,
                double altitude_m, double year, int precision, std::string* text);

// --map-declination's lines for a day (date_text "2026-12-17", year its decimal year):
//   map 4°30′ W in 1985, 0°08′ E a year
//   map on 2026-12-17 1.03 (magnetic north 1°02′ E of true north)
//   model on 2026-12-17 -0.87 (magnetic north 0°52′ W of true north) WMM-2025
//   difference -1.90 (the model 1°54′ W of the map)
std::string map_declination_text(const throughtime::PrintedDeclination& printed, const std::string& date_text,
                                 double year, double model_declination_deg, const std::string& model_name,
                                 int precision);

// A bearing carried from one date to another at a place:
//   true 46.12
//   grid 47.80
//   magnetic on 1885-06-01 45.00 (declination 1.12, IGRF-14)
//   magnetic on 2026-12-17 48.65 (declination -2.53, WMM-2025)
// in the unit the bearing was given in; declinations in degrees.
struct DatedDeclination {
    std::string date_text;
    double declination_deg = 0;
    std::string model_name;
};
std::string carried_bearing_text(double bearing, grid::North from, grid::AngleUnit unit, const DatedDeclination& then,
                                 const DatedDeclination& now, double convergence_deg, int precision);

}  // namespace cli

#endif
