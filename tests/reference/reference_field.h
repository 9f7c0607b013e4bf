// The field in double precision for the tests, written apart from the program's model from
// the textbook formulas: WGS 84 geodetic to geocentric through the ellipsoid's Cartesian
// coordinates, Schmidt semi-normalised Legendre functions from the classical unnormalised
// recursion, the gradient of the potential in spherical coordinates, and a rotation by the
// difference of geodetic and geocentric latitude. Standard C++ only, so that the tests of
// every unit can check against the same sum.
#ifndef DECLIMAP_TESTS_REFERENCE_FIELD_H
#define DECLIMAP_TESTS_REFERENCE_FIELD_H

#include <string>

// The coefficients of a WMM.COF as the textbook writes them: Schmidt semi-normalised, [n][m].
struct ReferenceModel {
    double epoch = 0;
    double g[13][13] = {}, h[13][13] = {}, dg[13][13] = {}, dh[13][13] = {};
};

// Reads a coefficient file: "epoch name", then "n m g h g-rate h-rate" records up to a line
// that starts with 9999. False when the file cannot be read or has no epoch.
bool read_reference_model(const std::string& path, ReferenceModel* model);

struct ReferenceField {
    double dec, dip, ti;  // degrees, degrees, nT
    double h;             // horizontal intensity, nT
};

// The field at a geodetic latitude and a longitude (degrees, north and east positive), a
// height above the ellipsoid (km) and a decimal year.
ReferenceField reference_field(const ReferenceModel& model, double lat_deg, double lon_deg,
                               double alt_km, double year);

// The central difference of the declination from half a year before to half a year after the
// year, degrees a year, the shorter way round.
double reference_declination_change_per_year(const ReferenceModel& model, double lat_deg,
                                             double lon_deg, double alt_km, double year);

#endif
