/*
 * Turns one declination result into the texts shown under the dialog's fields.
 * detailsOfLoadedModel and detailsOfModel fill a DeclinationDetails by asking the model again at
 * the same inputs for the yearly rate, the grid variation and the horizontal intensity, and, where
 * an error model is given, for the uncertainty. DeclinationText's static functions then word each
 * part. details puts the compass zone warning above the lines of withoutCompassWarning. Angles,
 * rates and uncertainties all go through roundedMinutes, so they share one rounding into whole
 * minutes.
 */
#include "ui/declinationtext.h"

#include <QStringList>

#include <cmath>

#include "grid/bearing.h"
#include "model/geomag.h"

namespace {

// Splits whole minutes into degrees and the minutes left over; each use casts it to long long so
// that integer division and remainder apply.
constexpr double kMinutesPerDegree = 60.0;

using grid::roundedMinutes;

// The year as the user picked it: "2004", or "2004.5" for a fractional one.
QString yearText(double year) {
    // Seven significant digits in 'g' form drop trailing zeros: 2004 gives "2004" and 2004.5 gives
    // "2004.5".
    return QString::number(year, 'g', 7);
}

}  // namespace

DeclinationDetails detailsOfLoadedModel(float declination_deg, float latitude_deg, float longitude_deg, float year,
                                        float altitude_m) {
    // The model that calcul_decliner last loaded, with its published uncertainty looked up by the
    // model's name; a name with none gives details without an uncertainty.
    MagneticModel model = MagneticModel::loaded();
    return detailsOfModel(model, declination_deg, latitude_deg, longitude_deg, year, altitude_m,
                          model::published_uncertainty(model.name()));
}

DeclinationDetails detailsOfModel(MagneticModel& model, float declination_deg, float latitude_deg, float longitude_deg,
                                  float year, float altitude_m,
                                  const std::optional<model::DeclinationUncertainty>& uncertainty) {
    // The same single-precision kilometres calcul_decliner hands to the synthesis, so that the
    // field described is the one whose declination is shown.
    const float altitude_km = altitude_m / kMetresPerKilometre;
    // Asked at the same float inputs as the declination, so the rate, grid variation and intensity
    // describe the same point.
    const MagneticField field = model.field(altitude_km, latitude_deg, longitude_deg, year);

    DeclinationDetails details;
    details.declination_deg = declination_deg;
    details.change_deg_per_year = model.declination_rate_deg_per_year(altitude_km, latitude_deg, longitude_deg, year);
    details.model_name = QString::fromLatin1(model.name());
    details.year = year;
    // kNoGridVariation_deg marks a place without a grid variation; the stored angle is then 0, so
    // the sentinel never reaches the text.
    details.has_grid_variation = field.grid_variation_deg != kNoGridVariation_deg;
    details.grid_variation_deg = details.has_grid_variation ? field.grid_variation_deg : 0.0;
    details.horizontal_intensity_nT = field.horizontal_intensity_nT;
    // The uncertainty in degrees comes from the error model and H, so it varies from place to
    // place.
    if (uncertainty)
        details.uncertainty_deg = model::declination_uncertainty_deg(*uncertainty, field.horizontal_intensity_nT);
    details.altitude_m = altitude_m;
    return details;
}

QString DeclinationText::angle(double angle_deg) {
    // The side is taken from the sign of angle_deg, but a value that rounds to zero minutes gets
    // none: 0.004° gives "0°00′".
    const long long minutes = roundedMinutes(angle_deg);
    const QString magnitude = degreesMinutes(minutes);
    if (minutes == 0)
        return magnitude;
    return angle_deg > 0 ? tr("%1 E", "east of north").arg(magnitude) : tr("%1 W", "west of north").arg(magnitude);
}

QString DeclinationText::latitude(double latitude_deg) {
    const long long minutes = roundedMinutes(latitude_deg);
    const QString magnitude = degreesMinutes(minutes);
    if (minutes == 0)
        return magnitude;
    return latitude_deg > 0 ? tr("%1 N", "north latitude").arg(magnitude) : tr("%1 S", "south latitude").arg(magnitude);
}

QString DeclinationText::degreesMinutes(long long minutes) {
    const long long perDegree = static_cast<long long>(kMinutesPerDegree);
    // The remainder is padded to two digits: 242 minutes gives "4°02′", and 750 gives "12°30′".
    return tr("%1°%2′").arg(minutes / perDegree).arg(minutes % perDegree, 2, 10, QLatin1Char('0'));
}

QString DeclinationText::yearlyChange(double change_deg_per_year) {
    const long long minutes = roundedMinutes(change_deg_per_year);
    if (minutes == 0)
        return tr("0′ a year");
    // From a degree a year on (near a pole), degrees and minutes: "2025′" reads as a year.
    const long long perDegree = static_cast<long long>(kMinutesPerDegree);
    // The side comes from the sign, so the amount is written from the magnitude.
    const long long size = minutes < 0 ? -minutes : minutes;
    // From 60 minutes on, degrees and minutes: 75 gives "1°15′ E a year", while 9 gives "9′ E a
    // year".
    const QString amount = size >= perDegree ? degreesMinutes(size) : tr("%1′", "minutes of arc").arg(size);
    return change_deg_per_year > 0 ? tr("%1 E a year", "moving eastward").arg(amount)
                                   : tr("%1 W a year", "moving westward").arg(amount);
}

QString DeclinationText::source(const QString& model_name, double year) {
    return tr("%1, %2", "model name, year").arg(model_name, yearText(year));
}

QString DeclinationText::source(const QString& model_name, const QString& date) {
    return tr("%1, %2", "model name, date").arg(model_name, date);
}

QString DeclinationText::uncertainty(double uncertainty_deg) {
    const long long minutes = roundedMinutes(uncertainty_deg);
    const long long perDegree = static_cast<long long>(kMinutesPerDegree);
    // An uncertainty has no side: 17 minutes gives "± 0°17′".
    return tr("± %1°%2′", "one standard deviation")
        .arg(minutes / perDegree)
        .arg(minutes % perDegree, 2, 10, QLatin1Char('0'));
}

QString DeclinationText::nearPlace(const QString& place) {
    return tr("near %1", "a place name").arg(place);
}

QString DeclinationText::gridVariation(double grid_variation_deg) {
    return tr("grid variation (polar grid, Greenwich) %1").arg(angle(grid_variation_deg));
}

QString DeclinationText::zoneWarning(double horizontal_intensity_nT) {
    // Whole nanotesla cut toward zero, so that the figure shown is always on the side of the
    // limit that the zone is: 5999.7 nT reads 5999, not 6000.
    const long long shown_nT = static_cast<long long>(std::trunc(horizontal_intensity_nT));
    // Each of the three zones is handled. Reliable falls through to the empty string, which
    // details reads as "no warning".
    switch (compassZone(horizontal_intensity_nT)) {
        case CompassZone::Unreliable:
            return tr("Compass unreliable here: horizontal field only %1 nT").arg(shown_nT);
        case CompassZone::Caution:
            return tr("Caution: weak horizontal field (%1 nT); compass less reliable").arg(shown_nT);
        case CompassZone::Reliable:
            break;
    }
    return QString();
}

QString DeclinationText::altitudeCaution(double altitude_m) {
    // Both bounds are inclusive, so an altitude exactly at a limit gets no caution.
    if (altitude_m >= kLowestStatedAltitude_m && altitude_m <= kHighestStatedAltitude_m)
        return QString();
    // The limits are shown in km by dividing the metre constants.
    return tr("Altitude outside the model's range (%1 to %2 km): result less accurate")
        .arg(kLowestStatedAltitude_m / kMetresPerKilometre)
        .arg(kHighestStatedAltitude_m / kMetresPerKilometre);
}

QString DeclinationText::belowLowestAltitude() {
    return tr("No result below %1 km: the model is not made for the Earth's interior")
        .arg(kLowestAltitude_m / kMetresPerKilometre);
}

QString DeclinationText::details(const DeclinationDetails& details) {
    const QString warning = zoneWarning(details.horizontal_intensity_nT);
    const QString below = withoutCompassWarning(details);
    // Without a warning, nothing is prepended, so there is no empty first line.
    return warning.isEmpty() ? below : warning + QLatin1Char('\n') + below;
}

QString DeclinationText::withoutCompassWarning(const DeclinationDetails& details) {
    QStringList lines;
    // A rate that is no number (no horizontal field) says nothing: left out.
    const QString declination = details.uncertainty_deg
                                    ? tr("%1 %2", "declination, uncertainty")
                                          .arg(angle(details.declination_deg), uncertainty(*details.uncertainty_deg))
                                    : angle(details.declination_deg);
    // A library's day, where one is set, is shown in place of the decimal year.
    const QString from =
        details.date.isEmpty() ? source(details.model_name, details.year) : source(details.model_name, details.date);
    // With a finite rate the line has three parts, separated by middle dots; otherwise it has two.
    if (std::isfinite(details.change_deg_per_year))
        lines << tr("%1  ·  %2  ·  %3", "declination, its yearly change, model and year")
                     .arg(declination, yearlyChange(details.change_deg_per_year), from);
    else
        lines << tr("%1  ·  %2", "declination, model and year").arg(declination, from);
    if (!details.near_place.isEmpty())
        lines << nearPlace(details.near_place);
    if (details.has_grid_variation)
        lines << gridVariation(details.grid_variation_deg);
    const QString altitude = altitudeCaution(details.altitude_m);
    if (!altitude.isEmpty())
        lines << altitude;
    // The lines are joined with no trailing newline, so the label ends on its last text.
    return lines.join(QLatin1Char('\n'));
}
