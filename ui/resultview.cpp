#include "ui/resultview.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStringBuilder>
#include <QStringList>

#include <cmath>

#include "model/geomag.h"
#include "numbers/numbers.h"
#include "ui/announce.h"
#include "ui/compasswarning.h"
#include "ui/declinationtext.h"
#include "ui/northspanel.h"

namespace ui {

namespace {

// The texts are the dialog's, translated in its context.
QString tr(const char* text) {
    return QCoreApplication::translate("DeclinaisonForm", text);
}

}  // namespace

ResultView::ResultView(QLabel* number, QLabel* details, CompassWarning* warning, NorthsPanel* norths)
    : number_(number), details_(details), warning_(warning), norths_(norths) {}

void ResultView::showNumber(float declination_deg, float altitude_m) const {
    // An infinite altitude, for one, yields no number: leave the field empty rather than
    // show "nan" or "inf". Nor is a number shown for a place deep inside the Earth, where the
    // model is not made to answer; the details say why.
    showAndAnnounce(number_, std::isfinite(declination_deg) && !(altitude_m < kLowestAltitude_m)
                                 ? QString::fromStdString(numbers::fixed(static_cast<double>(declination_deg), 2))
                                 : QString());
}

void ResultView::showWords(float declination_deg, const Place& place, const std::function<DeclinationDetails()>& words,
                           const QString& source) const {
    QString details;
    QString shownDetails;
    QString warning;
    if (place.altitude_m < kLowestAltitude_m) {
        details = shownDetails = DeclinationText::belowLowestAltitude();
    } else if (std::isfinite(declination_deg)) {
        const DeclinationDetails said = words();
        details = DeclinationText::details(said);
        shownDetails = DeclinationText::withoutCompassWarning(said);
        warning = DeclinationText::zoneWarning(said.horizontal_intensity_nT);
        // An empty place field counts as 0, as designed (a refused value empties its field),
        // and so does a number still being typed: the details say so, or they would name a
        // place nobody typed.
        QStringList empty;
        if (place.latitude_empty)
            empty << tr("latitude empty: computed for 0\u00b0");
        if (place.longitude_empty)
            empty << tr("longitude empty: computed for 0\u00b0");
        if (!place.latitude_unfinished.isEmpty())
            empty << tr("latitude \"%1\" unfinished: computed for 0\u00b0").arg(place.latitude_unfinished);
        if (!place.longitude_unfinished.isEmpty())
            empty << tr("longitude \"%1\" unfinished: computed for 0\u00b0").arg(place.longitude_unfinished);
        if (!empty.isEmpty()) {
            details = empty.join(QStringLiteral("; ")) % QLatin1Char('\n') % details;
            shownDetails = empty.join(QStringLiteral("; ")) % QLatin1Char('\n') % shownDetails;
        }
    }
    // The compass warning stands out above the details, not as their last line.
    warning_->showWarning(warning);
    showAndAnnounce(details_, shownDetails);
    number_->setToolTip(details);
    number_->setAccessibleDescription(details);
    // The grid from the place in double: in float an MGRS square of a metre could move to
    // its neighbour.
    if (norths_)
        norths_->showPlace(place.grid_latitude_deg, place.grid_longitude_deg, declination_deg, source, place.utm_zone);
}

void ResultView::showNoModel(const QString& why, const Place& place) const {
    // In place, without a box: stepping the date through a gap is no mistake of the user's.
    showAndAnnounce(number_, QString());
    warning_->showWarning(QString());
    showAndAnnounce(details_, why);
    number_->setToolTip(why);
    number_->setAccessibleDescription(why);
    if (norths_)
        norths_->showPlace(place.latitude_deg, place.longitude_deg, std::nan(""), QString());
}

void ResultView::showAnswer(const model::SourceAnswer& answer, const model::ModelSource& source, const Place& place,
                            const QString& date, const std::function<QString()>& nearPlace) const {
    if (!answer.model) {
        showNoModel(QCoreApplication::translate("DeclinaisonForm", "No model for %1: the library covers %2.")
                        .arg(date, QString::fromStdString(model::describe_spans(source.library()->covered_spans()))),
                    place);
        return;
    }
    MagneticModel model = *answer.model;
    showNumber(answer.declination_deg, place.altitude_m);
    const QString name = QString::fromLatin1(model.name());
    showWords(
        answer.declination_deg, place,
        [&] {
            DeclinationDetails words =
                detailsOfModel(model, answer.declination_deg, place.latitude_deg, place.longitude_deg, answer.year,
                               place.altitude_m, answer.uncertainty);
            words.date = date;
            words.near_place = nearPlace();
            return words;
        },
        date.isEmpty() ? DeclinationText::source(name, answer.year) : DeclinationText::source(name, date));
}

}  // namespace ui
