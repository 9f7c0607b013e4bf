// The World Magnetic Model: load the coefficients of "WMM.COF" and evaluate the field.
//
// Every real number is single precision. The model state of geomag and geomg1 is private to
// the unit and shared by the load and the synthesis; those functions, and everything below
// that reads or sets that state, are for one thread only. A MagneticModel is a copy that
// evaluates on its own: one copy per thread may be used concurrently.
#ifndef DECLIMAP_MODEL_GEOMAG_H
#define DECLIMAP_MODEL_GEOMAG_H

// The unit of the altitude at calcul_decliner (metres) against that of the synthesis (km).
// Whoever evaluates the field for a height in metres divides by this, in single precision,
// to get the very bits calcul_decliner gets.
inline constexpr float kMetresPerKilometre = 1000.0f;

// The grid variation where the model defines none (|latitude| < 55 degrees).
inline constexpr float kNoGridVariation_deg = -999.0f;

// The model's documents call the region where the horizontal intensity H is below 2000 nT
// the blackout zone (compass readings unreliable), and from 2000 nT to below 6000 nT the
// caution zone (compass readings degraded).
inline constexpr double kBlackoutBelow_nT = 2000.0;
inline constexpr double kCautionBelow_nT = 6000.0;

// Magnetic declination in degrees, east of true north positive.
//   latitude   geodetic latitude, degrees, north positive
//   longitude  degrees, east positive
//   year       decimal year (2004.0 is the start of 2004)
//   altitude_m height above the WGS 84 ellipsoid, metres
// Rereads "WMM.COF" from the working directory (or the file set_coefficient_file names) on
// every call, so a changed file takes effect at the next call. If the file cannot be opened
// or its header line is bad, the process ends with exit status 2 (the reason on stderr, or
// the header message on stdout), after the load-failure hook if one is set.
float calcul_decliner(float latitude, float longitude, float year, float altitude_m);

// Loads "WMM.COF" (or the file set_coefficient_file names) up to degree *maxdeg (1 to 12, a
// value outside is clamped to it; read once, never written). Numbers are read with a decimal
// point whatever the process's locale. Ends the process with status 2 on a missing file or a
// bad header line, after calling the load-failure hook if one is set.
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

// ---- What the last load read, and where loads read from ----

// The header line of the coefficient file of the last successful load: epoch as a decimal
// year (2000.0 for WMM-2000) and the model's name ("WMM-2000", at most 19 characters).
// Before any load: epoch 0 and an empty name.
struct ModelHeader {
    float epoch;
    char name[20];
};
ModelHeader loaded_model_header();

// The file every later load reads: a path, relative to the working directory at the time
// of each load, or absolute. nullptr restores the default, "WMM.COF". The messages of a failed
// load name the file as given here.
void set_coefficient_file(const char* path);

// Called by a failed load after it has printed its message and before the process ends with
// status 2, with the reason as printed ("WMM.COF: No such file or directory", or the header
// message). The hook may show the reason to the user; it should return, and the process then
// ends as without a hook. nullptr removes it.
using LoadFailureHook = void (*)(const char* reason);
void set_load_failure_hook(LoadFailureHook hook);

// ---- A loaded model that evaluates on its own ----

// The field at a place and time, the geodetic frame: north, east and down components.
struct MagneticField {
    float declination_deg;           // east of true north positive, (-180, 180]
    float inclination_deg;           // downward positive, [-90, 90]
    float total_intensity_nT;        // F
    float horizontal_intensity_nT;   // H, the field a compass needle feels
    float north_nT, east_nT, down_nT;  // X, Y, Z
    float grid_variation_deg;        // as geomg1's gv: -999.0 where |latitude| < 55
};

// A copy of the coefficients of a load, with synthesis caches of its own. It shares nothing
// with the unit's state, so a copy may be evaluated on another thread while the unit loads
// and evaluates on its own; a single copy is not to be used by two threads at once.
// field gives exactly geomg1's declination, inclination, total intensity and grid variation
// for the same model and inputs (same single-precision arithmetic, same order).
class MagneticModel {
public:
    // The model of the last successful load (geomag or calcul_decliner), up to the degree it
    // was loaded to. Before any load: a model of zero coefficients, epoch 0, empty name.
    static MagneticModel loaded();

    MagneticModel(const MagneticModel& other);
    MagneticModel& operator=(const MagneticModel& other);
    MagneticModel(MagneticModel&&) noexcept;
    MagneticModel& operator=(MagneticModel&&) noexcept;
    ~MagneticModel();

    // Epoch of the coefficients, decimal year, and the model's name ("WMM-2025").
    float epoch() const;
    const char* name() const;

    // The field at a place and time:
    //   altitude_km    height above the WGS 84 ellipsoid, km
    //   latitude_deg   geodetic, north positive, [-90, 90]
    //   longitude_deg  east positive, any value (periodic)
    //   year           decimal year; extrapolated linearly from the epoch either way
    // Not const: like geomg1 it keeps what depends only on the place, the longitude or the
    // time from the previous call.
    MagneticField field(float altitude_km, float latitude_deg, float longitude_deg, float year);

    // Yearly change of the declination at a place, degrees a year, east positive: the central
    // difference of the declination half a year either side of the year, taken the shorter
    // way round the circle.
    float declination_change_per_year(float altitude_km, float latitude_deg, float longitude_deg,
                                       float year);

    struct Tables;  // the unit's own layout

private:
    explicit MagneticModel(const Tables& tables);
    Tables* tables_;
};

#endif
