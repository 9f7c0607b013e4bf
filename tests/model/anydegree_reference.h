// The field of a coefficient file of any degree in double precision, for the tests, written
// plainly and apart from the program's engine: the file read with the standard streams, WGS 84
// geodetic to geocentric through Cartesian coordinates, Schmidt semi-normalised Legendre
// functions with their theta derivatives from the neighbouring orders, cos and sin of m lambda
// each from the library, and the sums term by term.
#ifndef DECLIMAP_TESTS_MODEL_ANYDEGREE_REFERENCE_H
#define DECLIMAP_TESTS_MODEL_ANYDEGREE_REFERENCE_H

#include <string>
#include <vector>

struct AnyDegreeModel {
    double epoch = 0;
    int degree = 0;
    // [n][m], n from 0 to degree.
    std::vector<std::vector<double>> g, h, dg, dh;
};

// Reads "epoch name", then "n m g h dg dh" records up to a line starting 9999. False when the
// file cannot be read.
bool readAnyDegreeModel(const std::string& path, AnyDegreeModel* model);

struct AnyDegreeField {
    double x, y, z;         // north, east, down, nT
    double dx, dy, dz;      // their yearly rates, nT a year
    double h, f, dec, inc;  // nT, nT, degrees, degrees
};

// The field at a geodetic latitude and longitude (degrees), a height above the ellipsoid (km)
// and a decimal year.
AnyDegreeField anyDegreeField(const AnyDegreeModel& model, double lat_deg, double lon_deg, double alt_km, double year);

#endif
