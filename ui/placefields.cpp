#include "ui/placefields.h"

#include <QLineEdit>

#include "numbers/numbers.h"
#include "ui/decimalinput.h"

namespace ui {

namespace {

// A text that is not empty and not yet a number, as the validator lets one through while it
// is typed ("8E", "1e", "-", "."): the text, or empty.
QString unfinished(const QString& text) {
    const QString trimmed = text.trimmed();
    double value = 0;
    if (trimmed.isEmpty() || numbers::parse(withDecimalPoint(trimmed).toStdString(), &value))
        return QString();
    return trimmed;
}

}  // namespace

QString PlaceFields::writtenAsGiven(double value_deg) {
    constexpr int kMostDecimals = 6;
    constexpr int kFewestDecimals = 2;
    QString written = QString::fromStdString(numbers::fixed(value_deg, kMostDecimals));
    while (written.size() - written.indexOf(QLatin1Char('.')) - 1 > kFewestDecimals &&
           written.endsWith(QLatin1Char('0')))
        written.chop(1);
    return written;
}

void PlaceFields::give(double latitude_deg, double longitude_deg, int utm_zone) {
    given_ = Given{writtenAsGiven(latitude_deg), writtenAsGiven(longitude_deg), latitude_deg, longitude_deg, utm_zone};
}

ResultView::Place PlaceFields::place(float latitude_deg, float longitude_deg, float altitude_m) const {
    ResultView::Place place;
    place.latitude_deg = latitude_deg;
    place.longitude_deg = longitude_deg;
    place.altitude_m = altitude_m;
    place.latitude_empty = latitude_->text().trimmed().isEmpty();
    place.longitude_empty = longitude_->text().trimmed().isEmpty();
    place.latitude_unfinished = unfinished(latitude_->text());
    place.longitude_unfinished = unfinished(longitude_->text());
    // The grid from the fields' text in double: in float an MGRS square of a metre could move
    // to its neighbour.
    if (given_ && given_->latitude_text == latitude_->text() && given_->longitude_text == longitude_->text()) {
        place.grid_latitude_deg = given_->latitude_deg;
        place.grid_longitude_deg = given_->longitude_deg;
        place.utm_zone = given_->utm_zone;
    } else {
        place.grid_latitude_deg = decimalValue(latitude_->text());
        place.grid_longitude_deg = decimalValue(longitude_->text());
    }
    return place;
}

}  // namespace ui
