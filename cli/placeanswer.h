// One place's answer in a form a person or a program reads without guessing: labelled lines
// (--format text) or one row of a table with named columns (--format csv, tsv, json, geojson).
// Standard C++ only.
#ifndef DECLIMAP_CLI_PLACEANSWER_H
#define DECLIMAP_CLI_PLACEANSWER_H

#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/batchformat.h"

namespace cli {

// The place asked about, as the answer names it.
struct AnsweredPlace {
    double latitude_deg = 0, longitude_deg = 0, altitude_m = 0;
    std::string date_text;  // "2026-12-18", or the decimal year as given
    std::string taken;      // the place --place took ("Brest, Brittany, France"); empty for coordinates
    // The coordinates as the table writes them: as typed ("48.39"), a gazetteer's to its five
    // decimals; empty for the shortest number that reads back as the place.
    std::string latitude_text, longitude_text;
};

// The columns of one place's row, in order:
//   latitude longitude altitude_m date declination_deg declination_change_deg_per_year model
//   with all: inclination_deg total_intensity_nT horizontal_intensity_nT uncertainty_deg
//             grid_variation_deg
//   place
std::vector<std::string> place_answer_columns(bool all);

// Labelled lines, one value each:
//   declination: -1.23° (1°14′ W)
//   yearly change: 0.17° a year
//   uncertainty: 0.36° (one standard deviation)      or "uncertainty: none published"
//   model: WMM-2025
//   place: Brest, Brittany, France (48.39029, -4.48628)   or the coordinates alone
//   date: 2026-12-18
//   altitude: 0 m
// With all, then inclination, total and horizontal intensity, and the grid variation where the
// polar stereographic grid (UPS) is the map's grid: north of 84 N, south of 80 S. Numbers with
// precision decimals.
std::string place_answer_text(const PlaceValues& values, const AnsweredPlace& place, bool all, int precision);

// The row in format (tsv, csv, json, geojson; plain for columns), with the header line first
// when header (tsv, csv, plain).
std::string place_answer_table(const PlaceValues& values, const AnsweredPlace& place, bool all, int precision,
                               TableFormat format, bool header);

}  // namespace cli

#endif
