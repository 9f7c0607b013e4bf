// The yearly rate of the declination from the field's north and east components and their
// rates. Standard C++ only.
#ifndef DECLIMAP_MODEL_DECLINATIONRATE_H
#define DECLIMAP_MODEL_DECLINATIONRATE_H

#include <limits>

#include "numbers/constants.h"

namespace model {

// dD/dt = (X dY/dt - Y dX/dt) / H^2, degrees a year, east positive; NaN where H is 0 (at a
// magnetic pole the declination has no rate). nT and nT a year in.
inline double declinationRate_deg_per_year(double north_nT, double east_nT, double north_nT_per_year,
                                           double east_nT_per_year) {
    const double h2 = north_nT * north_nT + east_nT * east_nT;
    if (!(h2 > 0.0))
        return std::numeric_limits<double>::quiet_NaN();
    return (north_nT * east_nT_per_year - east_nT * north_nT_per_year) / h2 * numbers::kDegreesPerRadian;
}

}  // namespace model

#endif
