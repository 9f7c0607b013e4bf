/*
 * Builds the part's caption, field and answer label, and recomputes the answer whenever the typed
 * text, the language or the model's values change. showModel and clearModel store the model's
 * declination, decimal year, date text and name, and compareMapDeclination reads them. The typed
 * text has its decimal commas turned into points before throughtime parses it. The map's
 * declination is then carried to the stored year, and the two values and their difference are
 * written.
 */
#include "ui/mapdeclinationpart.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "throughtime/mapdeclination.h"
#include "ui/declinationtext.h"
#include "ui/northsdiagram.h"

namespace {

// "4,5 1985 0,1" as the reader takes it, "4.5 1985 0.1": a comma between two digits is the
// decimal comma of French or German, as the window's other number fields take it.
QString withDecimalPoints(const QString& typed) {
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    QString text = typed;
    // Starting at 1 and stopping before the last character keeps both neighbours in range;
    // replacing a comma never changes a digit, so "1,5,2" becomes "1.5.2", while "4, 1985" keeps
    // its comma.
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == u',' && digit(text[i - 1]) && digit(text[i + 1]))
            text[i] = u'.';
    }
    return text;
}

}  // namespace

MapDeclinationPart::MapDeclinationPart(QWidget* parent) : QWidget(parent) {
    MapDeclinationCaption = new QLabel(this);
    MapDeclinationCaption->setObjectName(QStringLiteral("MapDeclinationCaption"));
    MapDeclinationLineEdit = new QLineEdit(this);
    MapDeclinationLineEdit->setObjectName(QStringLiteral("MapDeclinationLineEdit"));
    MapDeclinationLabel = new QLabel(this);
    MapDeclinationLabel->setObjectName(QStringLiteral("MapDeclinationLabel"));
    // Plain text: the answer carries the parser's error message and the model's name, and these
    // are shown literally.
    MapDeclinationLabel->setTextFormat(Qt::PlainText);
    MapDeclinationLabel->setWordWrap(true);
    MapDeclinationLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    MapDeclinationLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    MapDeclinationLabel->setFocusPolicy(Qt::ClickFocus);
    MapDeclinationCaption->setBuddy(MapDeclinationLineEdit);

    // Caption, field and answer top to bottom: the column is narrow and the answer long.
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(MapDeclinationCaption);
    rows->addWidget(MapDeclinationLineEdit);
    rows->addWidget(MapDeclinationLabel);
    // Sets the texts at construction; this also runs compareMapDeclination, so an empty field
    // starts with the prompt.
    languageChange();

    // Each edit of the field recomputes the answer.
    connect(MapDeclinationLineEdit, &QLineEdit::textChanged, this, &MapDeclinationPart::compareMapDeclination);
}

void MapDeclinationPart::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        languageChange();
    QWidget::changeEvent(event);
}

void MapDeclinationPart::languageChange() {
    MapDeclinationCaption->setText(tr("&Map's declination:"));
    MapDeclinationLineEdit->setPlaceholderText(
        tr("4\u00b0"
           "30'W 1985 8'E"));
    MapDeclinationLineEdit->setAccessibleName(tr("Map's declination"));
    MapDeclinationLineEdit->setAccessibleDescription(
        tr("the declination printed on a map, its year and, if printed, its annual change"));
    MapDeclinationLabel->setAccessibleName(tr("The map's declination and the model's"));
    // The answer's sentences are translated too, so a language change rewrites them.
    compareMapDeclination();
}

void MapDeclinationPart::showModel(double declination_deg, double year, const QString& when, const QString& modelName) {
    hasModel_ = true;
    declination_deg_ = declination_deg;
    year_ = year;
    when_ = when;
    modelName_ = modelName;
    compareMapDeclination();
}

void MapDeclinationPart::clearModel() {
    // The stored values stay, but they are not read again until showModel sets the flag.
    hasModel_ = false;
    compareMapDeclination();
}

void MapDeclinationPart::compareMapDeclination() {
    const QString typed = MapDeclinationLineEdit->text().trimmed();
    if (typed.isEmpty()) {
        MapDeclinationLabel->setText(tr("Type what the map prints, to compare it with today's model."));
        return;
    }
    const throughtime::Result<throughtime::PrintedDeclination> read =
        throughtime::parsePrintedDeclination(withDecimalPoints(typed).toStdString());
    // Parsing comes before the model check, so a mistyped entry is reported even when there is no
    // place.
    if (!read) {
        MapDeclinationLabel->setText(tr("Not understood: %1.").arg(QString::fromStdString(read.error().message())));
        return;
    }
    const throughtime::PrintedDeclination& printed = *read;
    if (!hasModel_) {
        MapDeclinationLabel->setText(tr("No place to compare at."));
        return;
    }
    // The printed declination carried from its own year to year_, the model's date.
    const double map_deg = throughtime::extrapolatedDeclination_deg(printed, year_);
    MapDeclinationLabel->setText(
        tr("On %1, the map: %2; %3: %4; difference %5.")
            .arg(when_, DeclinationText::angle(map_deg), modelName_, DeclinationText::angle(declination_deg_),
                 // The difference of the two written, so that they add up.
                 DeclinationText::angle(NorthsLayout::shownDifference(declination_deg_, map_deg))));
}
