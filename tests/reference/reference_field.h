// The field in double precision for the tests, written apart from the program's model from
// the textbook formulas: WGS 84 geodetic to geocentric through the ellipsoid's Cartesian
// coordinates, Schmidt semi-normalised Legendre functions from the classical unnormalised
// recursion, the gradient of the potential in spherical coordinates, and a rotation by the
// difference of geodetic and geocentric latitude. Standard C++ only, so that the tests of
// every unit can check against the same sum.
#ifndef DECLIMAP_TESTS_REFERENCE_FIELD_H
#define DECLIMAP_TESTS_REFERENCE_FIELD_H

#include <string>

constexpr int kReferenceMaxDegree = 13;

// Coefficients as the textbook writes them: Schmidt semi-normalised, [n][m], nT and nT a year;
// the coefficients at year t are g + (t - epoch) dg. degree is the highest summed.
struct ReferenceModel {
    double epoch = 0;
    int degree = 12;
    double g[14][14] = {}, h[14][14] = {}, dg[14][14] = {}, dh[14][14] = {};
};

// Reads a coefficient file: "epoch name", then "n m g h g-rate h-rate" records up to a line
// that starts with 9999. False when the file cannot be read or has no epoch.
bool read_reference_model(const std::string& path, ReferenceModel* model);

// Reads an IGRF coefficient table (rows "g|h n m" with a value per 5-year epoch, then the rate
// after the last one) and forms the model of a decimal year: coefficients interpolated
// linearly between the two epochs around the year (from the last epoch, its rate), epoch =
// that year, rates = the slope there, degree 13. False when the table cannot be read.
bool read_reference_igrf(const std::string& path, double year, ReferenceModel* model);

struct ReferenceField {
    double dec, dip, ti;  // degrees, degrees, nT
    double h;             // horizontal intensity, nT
    double x, y, z;       // north, east, down, nT
};

// The field at a geodetic latitude and a longitude (degrees, north and east positive), a
// height above the ellipsoid (km) and a decimal year.
ReferenceField reference_field(const ReferenceModel& model, double lat_deg, double lon_deg, double alt_km, double year);

// The time derivative of the field's north, east and down components (nT a year): the same
// sum over the rates alone. And of the declination, degrees a year: (X Y' - Y X') / H^2.
struct ReferenceRate {
    double dx, dy, dz;
    double ddec;
};
ReferenceRate reference_rate(const ReferenceModel& model, double lat_deg, double lon_deg, double alt_km, double year);

// The central difference of the declination from half a year before to half a year after the
// year, degrees a year, the shorter way round.
double reference_declination_change_per_year(const ReferenceModel& model, double lat_deg, double lon_deg, double alt_km,
                                             double year);

#endif
