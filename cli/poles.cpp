/*
 * Parses a chart view's name and writes the --poles lines. pole_lines asks for both dip poles at
 * the year. Only when both exist does it format them, north first. With geomagnetic it also
 * derives the geomagnetic poles from the model's dipole at that year. Any failure returns an empty
 * string with *why set.
 */
#include "cli/poles.h"

#include "model/dippoles.h"
#include "model/geomag.h"
#include "numbers/numbers.h"

namespace cli {

bool parse_view(const QString& text, chart::ChartView* view) {
    // Trimmed and lowercased, so " Arctic " matches "arctic".
    const QString name = text.trimmed().toLower();
    if (name == QLatin1String("mercator"))
        *view = chart::ChartView::Mercator;
    else if (name == QLatin1String("arctic"))
        *view = chart::ChartView::Arctic;
    else if (name == QLatin1String("antarctic"))
        *view = chart::ChartView::Antarctic;
    else
        return false;
    return true;
}

namespace {

// One tab-separated line: name, latitude, longitude, each with precision decimals, then a newline.
std::string pole_line(const char* name, const model::PolePosition& pole, int precision) {
    return std::string(name) + '\t' + numbers::fixed(pole.latitude_deg, precision) + '\t' +
           numbers::fixed(pole.longitude_deg, precision) + '\n';
}

}  // namespace

std::string pole_lines(MagneticModel model, float year, bool geomagnetic, int precision, std::string* why) {
    const model::DipPoles dip = model::find_dip_poles(model, year);
    if (!dip.north || !dip.south) {
        *why = std::string("the model has no ") + (dip.north ? "south" : "north") + " dip pole at this date";
        return std::string();
    }
    std::string text =
        pole_line("north dip pole", *dip.north, precision) + pole_line("south dip pole", *dip.south, precision);
    if (geomagnetic) {
        const std::optional<model::GeomagneticPoles> poles = model::geomagnetic_poles(model.dipole(year));
        // The dip lines already built are dropped: nothing is returned unless every requested pole
        // exists.
        if (!poles) {
            *why = "the model has no dipole at this date";
            return std::string();
        }
        text += pole_line("north geomagnetic pole", poles->north, precision) +
                pole_line("south geomagnetic pole", poles->south, precision);
    }
    return text;
}

}  // namespace cli
