// The seven elements of the field and their yearly changes, as magnetic observatories and the
// models' calculators list them: X, Y, Z, H, F (nT), I and D (degrees). Standard C++ only.
#ifndef DECLIMAP_MODEL_FIELDCOMPONENTS_H
#define DECLIMAP_MODEL_FIELDCOMPONENTS_H

#include "model/harmonicmodel.h"

namespace model {

struct FieldComponents {
    // The field: north, east and down components, horizontal and total intensity, nT;
    // inclination (downward positive) and declination (east positive), degrees.
    double x_nT = 0, y_nT = 0, z_nT = 0, h_nT = 0, f_nT = 0, i_deg = 0, d_deg = 0;
    // Their yearly changes, nT a year and degrees a year. Where H is 0 (at a magnetic pole)
    // the changes of D and H are NaN; where F is 0, those of I and F.
    double dx_nT_per_year = 0, dy_nT_per_year = 0, dz_nT_per_year = 0, dh_nT_per_year = 0, df_nT_per_year = 0,
           di_deg_per_year = 0, dd_deg_per_year = 0;
};

// The elements from the field's components and their rates:
//   dH = (X dX + Y dY) / H,  dF = (X dX + Y dY + Z dZ) / F,
//   dD = (X dY - Y dX) / H^2,  dI = (H dZ - Z dH) / F^2  (radians a year, given in degrees).
FieldComponents fieldComponents(const FieldAndRate& field);

}  // namespace model

#endif
