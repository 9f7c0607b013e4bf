// The World Magnetic Model: load the coefficients of "WMM.COF" and evaluate the field.
//
// Every real number is single precision. All model state is private to the unit and is
// shared by the load and the synthesis; nothing here is re-entrant or thread-safe.
#ifndef DECLIMAP_MODEL_GEOMAG_H
#define DECLIMAP_MODEL_GEOMAG_H

// Magnetic declination in degrees, east of true north positive.
//   latitude   geodetic latitude, degrees, north positive
//   longitude  degrees, east positive
//   year       decimal year (2004.0 is the start of 2004)
//   altitude_m height above the WGS 84 ellipsoid, metres
// Rereads "WMM.COF" from the working directory on every call, so a changed file takes
// effect at the next call. If the file cannot be opened or its header line is bad, the
// process ends with exit status 2 (the reason on stderr, or the header message on stdout).
float calcul_decliner(float latitude, float longitude, float year, float altitude_m);

// Loads "WMM.COF" up to degree *maxdeg (1 to 12, a value outside is clamped to it; read
// once, never written). The file is read in the "C" locale whatever the process's locale.
// Ends the process with status 2 on a missing file or a bad header line.
void geomag(int* maxdeg);

// Evaluates the loaded model. geomag must have run before.
//   alt   height above the ellipsoid, km
//   dlat  geodetic latitude, degrees, north positive
//   dlon  longitude, degrees, east positive
//   time  decimal year
// Writes all four outputs on every call:
//   dec  declination, degrees, east positive
//   dip  inclination, degrees, downward positive
//   ti   total intensity, nT
//   gv   grid variation, degrees: dec - dlon where dlat >= 55, dec + dlon where dlat <= -55,
//        brought once toward [-180, 180] (inside it for dlon in [-180, 180]); -999.0 where
//        |dlat| < 55
void geomg1(float alt, float dlat, float dlon, float time, float* dec, float* dip, float* ti, float* gv);

#endif
