// The dip poles a chart marks: where they are at the chart's date, and their wander, one point
// a year, from the first year of IGRF-14 (1900; its table is in the program's resources) to
// the end of the model shown. Safe to call from any thread.
#ifndef DECLIMAP_CHART_POLETRACK_H
#define DECLIMAP_CHART_POLETRACK_H

#include "model/dippoles.h"

#include <vector>

class MagneticModel;

namespace chart {

// The first year of the track.
inline constexpr int kPoleTrackFirstYear = 1900;

// The track of the model's dip poles: IGRF-14's from 1900 to the year before the model's
// epoch, the model's own from its epoch to the end of its five years. Worked out once per
// model (its name, epoch and dipole) and kept for the few models in use.
std::vector<model::PoleTrackPoint> dipPoleTrack(const MagneticModel& model);

}  // namespace chart

#endif
