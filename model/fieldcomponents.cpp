#include "model/fieldcomponents.h"

#include <cmath>

#include "model/declinationrate.h"
#include "numbers/constants.h"

namespace model {

namespace {
using numbers::kDegreesPerRadian;
}

FieldComponents fieldComponents(const FieldAndRate& field) {
    FieldComponents c;
    c.x_nT = field.north_nT;
    c.y_nT = field.east_nT;
    c.z_nT = field.down_nT;
    c.h_nT = std::hypot(c.x_nT, c.y_nT);
    c.f_nT = std::hypot(c.h_nT, c.z_nT);
    c.d_deg = field.declination_deg;
    c.i_deg = field.inclination_deg;
    c.dx_nT_per_year = field.north_nT_per_year;
    c.dy_nT_per_year = field.east_nT_per_year;
    c.dz_nT_per_year = field.down_nT_per_year;
    // X dX + Y dY serves both rates: X=3, Y=4, dX=1, dY=0 gives H=5, dH=3/5=0.6.
    const double xy_change = c.x_nT * c.dx_nT_per_year + c.y_nT * c.dy_nT_per_year;
    c.dh_nT_per_year = c.h_nT > 0.0 ? xy_change / c.h_nT : NAN;
    c.df_nT_per_year = c.f_nT > 0.0 ? (xy_change + c.z_nT * c.dz_nT_per_year) / c.f_nT : NAN;
    c.dd_deg_per_year = declinationRate_deg_per_year(c.x_nT, c.y_nT, c.dx_nT_per_year, c.dy_nT_per_year);
    // Reads dh_nT_per_year, so it must follow that line.
    c.di_deg_per_year =
        c.f_nT > 0.0 ? (c.h_nT * c.dz_nT_per_year - c.z_nT * c.dh_nT_per_year) / (c.f_nT * c.f_nT) * kDegreesPerRadian
                     : NAN;
    return c;
}

}  // namespace model
