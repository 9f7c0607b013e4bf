// What the dialog tells a compass user about a result, in words: the declination in degrees
// and minutes with its side, its yearly change as charts print it, the model and year it comes
// from, the grid variation near the poles, and a warning where the horizontal field is weak.
#ifndef DECLIMAP_UI_DECLINATIONTEXT_H
#define DECLIMAP_UI_DECLINATIONTEXT_H

#include <QCoreApplication>
#include <QString>

#include <optional>

#include "model/geomag.h"
#include "model/modellibrary.h"

// How far a compass needle can be trusted: CompassZone and compassZone, the model's
// (geomag.h), which the command line's caution shares.

// Everything the details of one result say.
struct DeclinationDetails {
    double declination_deg = 0;             // east of true north positive
    double change_deg_per_year = 0;         // east positive: the declination moves eastward
    QString model_name;                     // "WMM-2000"
    double year = 0;                        // decimal year of the result
    QString date;                           // the day of the result, "1962-05-01"; empty: the year
    std::optional<double> uncertainty_deg;  // the model's published uncertainty, if it has one
    bool has_grid_variation = false;        // true where |latitude| >= 55 degrees
    double grid_variation_deg = 0;          // east positive; read only where has_grid_variation
    double horizontal_intensity_nT = 0;     // H
    double altitude_m = 0;                  // of the place, metres above the ellipsoid
    QString near_place;                     // "Brest, Brittany, France", or empty: none near
};

// The details of the result calcul_decliner has just given for these inputs, from the model it
// has just loaded (MagneticModel::loaded()): call it right after that call, with the same
// inputs, on the thread that made it.
//   declination_deg  what calcul_decliner returned, degrees, east positive (finite)
//   latitude_deg     geodetic, north positive, [-90, 90]
//   longitude_deg    east positive, [-180, 180]
//   year             decimal year
//   altitude_m       height above the WGS 84 ellipsoid, metres
DeclinationDetails detailsOfLoadedModel(float declination_deg, float latitude_deg, float longitude_deg, float year,
                                        float altitude_m);

// The same from a given model (a library's, for a date), whose declination at these inputs
// was declination_deg; uncertainty is the model's published error model, if it has one.
DeclinationDetails detailsOfModel(MagneticModel& model, float declination_deg, float latitude_deg, float longitude_deg,
                                  float year, float altitude_m,
                                  const std::optional<model::DeclinationUncertainty>& uncertainty);

// The texts, each through tr in the "DeclinationText" context.
class DeclinationText {
    Q_DECLARE_TR_FUNCTIONS(DeclinationText)

public:
    // An angle (degrees, any finite value, east positive) in degrees and whole minutes with
    // its side: "4°03′ W", "12°30′ E", and "0°00′" without a side when it rounds to zero.
    // Minutes are rounded half away from zero; 60′ carries into the next degree.
    static QString angle(double angle_deg);

    // A latitude (degrees, north positive, finite) the same way with its side: "74°42′ N",
    // "85°00′ S", and "0°00′" on the equator.
    static QString latitude(double latitude_deg);

    // A yearly change (degrees a year, east positive; the instantaneous rate from the model's
    // secular variation) in whole minutes, as charts print it:
    // "9′ E a year", "3′ W a year", "0′ a year". Rounded half away from zero.
    static QString yearlyChange(double change_deg_per_year);

    // The model and the year: "WMM-2000, 2004" (a fractional year keeps its decimals).
    static QString source(const QString& model_name, double year);
    // The model and the day: "IGRF-14, 1962-05-01".
    static QString source(const QString& model_name, const QString& date);

    // The published uncertainty (degrees, one standard deviation) in degrees and minutes:
    // "± 0°17′".
    static QString uncertainty(double uncertainty_deg);

    // "near Brest, Brittany, France".
    static QString nearPlace(const QString& place);

    // "grid variation (polar grid, Greenwich) 12°30′ W": the angle from the north of the polar
    // navigation grid, whose grid north runs along the meridian of Greenwich.
    static QString gridVariation(double grid_variation_deg);

    // The caution or the warning for a horizontal intensity in nT; empty where a compass is
    // reliable.
    static QString zoneWarning(double horizontal_intensity_nT);

    // The caution for an altitude in metres outside the range the model is made for (-1 km to
    // 850 km, model/geomag.h); empty inside it.
    static QString altitudeCaution(double altitude_m);

    // Why there is no result for a place below the lowest altitude the model is given for
    // (kLowestAltitude_m, -100 km).
    static QString belowLowestAltitude();

    // The whole details, one line each, separated by '\n': first the zone warning where there
    // is one, above everything it qualifies; then the lines of withoutCompassWarning.
    static QString details(const DeclinationDetails& details);

    // The details but the zone warning: the declination with its uncertainty where the model
    // publishes one, its change and its source; then the place it is near, where there is
    // one; then the grid variation where there is one; last the altitude caution where there
    // is one.
    static QString withoutCompassWarning(const DeclinationDetails& details);

private:
    // Whole minutes of arc as "74°42′".
    static QString degreesMinutes(long long minutes);
};

#endif
