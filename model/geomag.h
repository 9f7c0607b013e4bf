// The World Magnetic Model: load the coefficients of "WMM.COF" and evaluate the field.
//
// Every real number is single precision. The model state of geomag and geomg1 is private to
// the unit and shared by the load and the synthesis; those functions, and everything below
// that reads or sets that state, are for one thread only. A MagneticModel is a copy that
// evaluates on its own: one copy per thread may be used concurrently.
#ifndef DECLIMAP_MODEL_GEOMAG_H
#define DECLIMAP_MODEL_GEOMAG_H

#include <cstddef>
#include <optional>
#include <string>

#include "model/error.h"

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

// How far a compass needle can be trusted, by the horizontal intensity H of the field.
enum class CompassZone {
    Reliable,    // H >= kCautionBelow_nT
    Caution,     // kBlackoutBelow_nT <= H < kCautionBelow_nT: the needle is sluggish
    Unreliable,  // H < kBlackoutBelow_nT: the needle no longer points anywhere useful
};

// The zone of a horizontal intensity in nT (>= 0); NaN is Reliable (no comparison holds).
inline CompassZone compassZone(double horizontal_intensity_nT) {
    if (horizontal_intensity_nT < kBlackoutBelow_nT)
        return CompassZone::Unreliable;
    if (horizontal_intensity_nT < kCautionBelow_nT)
        return CompassZone::Caution;
    return CompassZone::Reliable;
}

// Where and when the model is made for. Outside these its results are extrapolated: callers
// warn. A model is made for the five years from its epoch, and for heights from 1 km below
// the WGS 84 ellipsoid to 850 km above it.
inline constexpr float kLifeSpan_years = 5.0f;
inline constexpr float kLowestStatedAltitude_m = -1000.0f;
inline constexpr float kHighestStatedAltitude_m = 850000.0f;
// Below this height no result is given at all. The deepest places people or instruments
// reach are about 12 km down (the deepest borehole; the ocean floor at 11 km), so no real
// place is refused; and at 100 km down the point is still 6270 km from the Earth's centre,
// far outside the core whose field the series describes, so that every number given is the
// model's own extrapolation and not an artefact of the series' divergence toward the centre
// (at -6371 km the synthesis divides by a zero radius).
inline constexpr float kLowestAltitude_m = -100000.0f;

// Magnetic declination in degrees, east of true north positive.
//   latitude   geodetic latitude, degrees, north positive
//   longitude  degrees, east positive
//   year       decimal year (2004.0 is the start of 2004)
//   altitude_m height above the WGS 84 ellipsoid, metres
// Rereads "WMM.COF" from the working directory (or the file set_coefficient_file names) on
// every call, so a changed file takes effect at the next call. If the file is refused (see
// model::load_coefficient_file), the process ends with exit status 2 after the message
// model::Error::message gives (on stdout for a bad header line, on stderr otherwise) and
// after the load-failure hook if one is set.
float calcul_decliner(float latitude, float longitude, float year, float altitude_m);

// Loads "WMM.COF" (or the file set_coefficient_file names) up to degree *maxdeg (1 to 12, a
// value outside is clamped to it; read once, never written): model::load_into_unit, ending the
// process as calcul_decliner does when the file is refused.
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

// The file every later load of the unit's state reads (geomag, calcul_decliner,
// model::load_into_unit): a path, relative to the working directory at the time of each load,
// or absolute. nullptr restores the default, "WMM.COF". The messages of a failed load name
// the file as given here.
void set_coefficient_file(const char* path);

// Called by a failed load of geomag or calcul_decliner after it has printed its message and
// before the process ends with status 2, with the message as printed, without its line feed
// ("WMM.COF: No such file or directory", "WMM.COF: line 12: not a finite number", or the
// header message). The hook may show it to the user; it should return, and the process then
// ends as without a hook. nullptr removes it.
using LoadFailureHook = void (*)(const char* reason);
void set_load_failure_hook(LoadFailureHook hook);

// ---- A loaded model that evaluates on its own ----

namespace model {
class HarmonicModel;
struct FieldAndRate;
}  // namespace model

// The field at a place and time, the geodetic frame: north, east and down components.
struct MagneticField {
    float declination_deg;             // east of true north positive, (-180, 180]
    float inclination_deg;             // downward positive, [-90, 90]
    float total_intensity_nT;          // F
    float horizontal_intensity_nT;     // H, the field a compass needle feels
    float north_nT, east_nT, down_nT;  // X, Y, Z
    float grid_variation_deg;          // as geomg1's gv: -999.0 where |latitude| < 55
};

// The field in double precision, for callers that keep their numbers in double from argument
// to output (the command line): MagneticModel::precise_field.
struct PreciseField {
    double declination_deg;                // east of true north positive, (-180, 180]
    double inclination_deg;                // downward positive, [-90, 90]
    double total_intensity_nT;             // F
    double horizontal_intensity_nT;        // H
    double grid_variation_deg;             // kNoGridVariation_deg where |latitude| < 55
    double declination_rate_deg_per_year;  // NaN unless asked for, or where H is 0
};

// A copy of the coefficients of a load, with synthesis caches of its own. It shares nothing
// with the unit's state, so a copy may be evaluated on another thread while the unit loads
// and evaluates on its own; a single copy is not to be used by two threads at once.
// field gives exactly geomg1's declination, inclination, total intensity and grid variation
// for the same model and inputs (same single-precision arithmetic, same order).
class MagneticModel {
public:
    // The model of the last successful load of the unit's state (geomag, calcul_decliner,
    // model::load_into_unit), up to the degree it was loaded to. Before any: a model of zero
    // coefficients, epoch 0, empty name. A failed load changes nothing here.
    static MagneticModel loaded();

    // A model of the double-precision engine (model/harmonicmodel.h): IGRF at a date, or a
    // model of a library. field() gives its results rounded to single precision.
    explicit MagneticModel(const model::HarmonicModel& harmonic);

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

    // The field at count places of one parallel (a chart's or a grid's row): fields[i] is
    // field(altitude_km, latitude_deg, longitudes_deg[i], year), to rounding. A model of the
    // double engine sums its degrees once for the row, so that a place of the row costs a sum
    // over the orders alone; the single-precision tables evaluate place by place.
    void rowField(float altitude_km, float latitude_deg, const float* longitudes_deg, std::size_t count, float year,
                  MagneticField* fields);

    // The instantaneous yearly rate of the declination at a place and time from the model's
    // secular variation, degrees a year, east positive: (X dY/dt - Y dX/dt) / H^2, where
    // dX/dt and dY/dt are the field of the rate coefficients. NaN where H is 0.
    double declination_rate_deg_per_year(float altitude_km, float latitude_deg, float longitude_deg, float year);

    // The field with the place, the year and the results in double (units as for field): a
    // model of the double engine computes from the double values and its results are not
    // rounded to float; the design's single-precision tables compute as field does, from the
    // place and year rounded to float, and their results are widened exactly. with_rate adds
    // the declination's yearly rate, as declination_rate_deg_per_year gives it.
    PreciseField precise_field(double altitude_km, double latitude_deg, double longitude_deg, double year,
                               bool with_rate);

    // The field and the yearly rates of its components at a place and time, the arguments as
    // field's, in double: a model of the double engine computes from the double values, the
    // design's single-precision tables from the values rounded to float (their synthesis
    // widened), as precise_field does.
    model::FieldAndRate field_and_rate(double altitude_km, double latitude_deg, double longitude_deg, double year);

    // The degree-1 (centred dipole) Gauss coefficients at a decimal year, nT: g(1,0), g(1,1)
    // and h(1,1), carried from the epoch by their rates as the synthesis carries them.
    struct Dipole {
        double g10_nT = 0, g11_nT = 0, h11_nT = 0;
    };
    Dipole dipole(float year) const;

    struct Tables;  // the unit's own layout

private:
    explicit MagneticModel(const Tables& tables);
    friend struct MagneticModelAccess;  // the unit's loader and test hooks
    // One of the two is set: the design's single-precision tables, or the double engine.
    Tables* tables_;
    model::HarmonicModel* harmonic_ = nullptr;
};

// ---- Loading that reports instead of ending the process ----
//
// The program's entry points above end the process when the coefficient file is refused;
// these return why, so that a caller below main (the command line, a tool, a test) decides.
namespace model {

// Limits of what the loader accepts. Real coefficient files are under 10 KB, start with an
// epoch near the present, and hold coefficients below 70000 nT (the dipole term, about
// 30000 nT, is the largest) changing by less than 100 nT a year; the limits leave room for any
// real model while refusing values whose synthesis would overflow or mean nothing.
inline constexpr long kMaxCoefficientFile_bytes = 1L << 20;     // 1 MiB
inline constexpr float kEarliestEpoch_year = 1000.0f;           // the epoch, a decimal year, lies
inline constexpr float kLatestEpoch_year = 3000.0f;             // in [earliest, latest]
inline constexpr float kMaxCoefficient_nT = 1.0e6f;             // |g|, |h| at most this
inline constexpr float kMaxCoefficientRate_nTPerYear = 1.0e5f;  // |dg/dt|, |dh/dt| at most this

// A model read, or why not (model/error.h).
using ModelLoad = Result<MagneticModel>;

// Reads the coefficient file at path (relative to the working directory, or absolute) up to
// degree max_degree (1 to 12; a value outside is clamped to it) into a model of its own.
// Touches no state of the unit: geomg1, calcul_decliner, MagneticModel::loaded() and
// loaded_model_header() see nothing of it, and it may run on any thread. Prints nothing,
// calls no hook, never ends the process, and reads no more than kMaxCoefficientFile_bytes.
//
// Reads the format geomag has always read (the shipped files give the same bits as ever), and
// refuses, with the reason:
//   - a file that cannot be opened or read, or is no regular file (a directory, a FIFO, a
//     device: it is opened without blocking and refused before any read), or is larger than
//     kMaxCoefficientFile_bytes;
//   - a first line that is not a number and a word (bad_header), or whose number is not a
//     finite epoch in [kEarliestEpoch_year, kLatestEpoch_year] (bad_header too);
//   - a record line (two whole numbers n and m with 0 <= m <= n <= 12) that does not go on
//     with four numbers, or whose numbers are not finite or are beyond kMaxCoefficient_nT
//     (g, h) or kMaxCoefficientRate_nTPerYear (their rates);
//   - a record line or end line of which the loader's 79-character reads cut a number (a
//     longer line is read in 79-character pieces, each read as a line of its own);
//   - records that stop before a line starting "9999" (the end line);
//   - a table with a hole: every n from 1 to the highest degree N read, every m from 0 to n,
//     must have had a record (N = 0, no record at all, is a hole too).
// Lines that are no record (no two whole numbers first), and records beyond degree 12 or
// with m > n or negative indexes, are skipped unchecked; a repeated record replaces the
// earlier one.
ModelLoad load_coefficient_file(const char* path, int max_degree);

// The same checks and model over bytes already read from the file at path, which only names
// it in the error.
ModelLoad load_coefficient_bytes(const char* path, const std::string& bytes, int max_degree);

// Reads the whole file at path into *bytes, as load_coefficient_file reads its file: opened
// without blocking, refused unless it is a regular file (a FIFO, a device, a socket, a
// directory are refused before any read) of at most max_bytes. Returns the reason for
// refusing it (cannot_open or bad_content, line 0), or the file's bytes. Prints nothing; any
// thread.
Result<std::string> read_model_file(const char* path, long max_bytes);

// The same load of the file set_coefficient_file names ("WMM.COF" by default), and, when the
// file is accepted, that model becomes the unit's: geomg1 evaluates it, MagneticModel::
// loaded() and loaded_model_header() return it, and a copy comes back in the ModelLoad.
// When it is refused, the unit's state is left exactly as it was (the previous model stays
// loaded, the synthesis caches stay valid) and only the error comes back. Prints nothing,
// calls no hook, never ends the process. For the thread that owns the unit's state only.
ModelLoad load_into_unit(int max_degree);

}  // namespace model

#endif
