#include "ui/northspanel.h"

#include "ui/gridsentence.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QSignalBlocker>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>

#include <cmath>

#include "grid/bearing.h"
#include "ui/announce.h"
#include "grid/gridpoint.h"
#include "grid/nationalgrid.h"
#include "ui/gridchooser.h"
#include "ui/mapdeclinationpart.h"
#include "ui/decimalinput.h"
#include "ui/declinationtext.h"
#include "ui/northsdiagram.h"
#include "numbers/numbers.h"
#include "ui/theme.h"

namespace {

// Between the panel's parts, logical pixels.
constexpr int kPartSpacing_px = 3;
// The bearings' answer keeps room for its two lines, so the panel does not jump as it changes.
constexpr int kBearingsLines = 2;

// Decimals of a bearing shown: a tenth of a degree, a whole mil (a mil is 0.056 degrees).
constexpr int kDegreeDecimals = 1;
constexpr int kMilDecimals = 0;

// The choices of the two lists, in the order of their items.
constexpr grid::North kNorths[] = {grid::North::True, grid::North::Grid, grid::North::Magnetic};
constexpr grid::AngleUnit kUnits[] = {grid::AngleUnit::Degrees, grid::AngleUnit::Mils};

// "30VUH7763396568" as it is read out: "30V UH 77633 96568".
QString spacedMgrs(const std::string& mgrs) {
    const QString text = QString::fromStdString(mgrs);
    const int digits = int(text.size()) - (text.size() > 5 && text[0].isDigit() ? 5 : 3);
    if (digits < 0 || digits % 2 != 0)
        return text;
    const int head = int(text.size()) - digits;
    QString spaced = text.left(head - 2) + QLatin1Char(' ') + text.mid(head - 2, 2);
    if (digits > 0)
        spaced += QLatin1Char(' ') + text.mid(head, digits / 2) + QLatin1Char(' ') + text.mid(head + digits / 2);
    return spaced;
}

}  // namespace

NorthsPanel::NorthsPanel(QWidget* parent) : QWidget(parent) {
    ui::useSidePalette(this);

    NorthsDiagramWidget = new NorthsDiagram(this);
    NorthsDiagramWidget->setObjectName(QStringLiteral("NorthsDiagramWidget"));

    GridChooserWidget = new GridChooser(this);
    GridChooserWidget->setObjectName(QStringLiteral("GridChooserWidget"));

    GridLabel = new QLabel(this);
    GridLabel->setObjectName(QStringLiteral("GridLabel"));
    GridLabel->setTextFormat(Qt::PlainText);
    GridLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    GridLabel->setWordWrap(true);
    GridLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    GridLabel->setFocusPolicy(Qt::ClickFocus);
    QFont smaller = GridLabel->font();
    smaller.setPointSizeF(std::max(7.0, smaller.pointSizeF() - 1.0));
    GridLabel->setFont(smaller);

    BearingLineEdit = new QLineEdit(this);
    BearingLineEdit->setObjectName(QStringLiteral("BearingLineEdit"));
    BearingLineEdit->setValidator(new DecimalValidator(BearingLineEdit));

    NorthComboBox = new QComboBox(this);
    NorthComboBox->setObjectName(QStringLiteral("NorthComboBox"));

    UnitComboBox = new QComboBox(this);
    UnitComboBox->setObjectName(QStringLiteral("UnitComboBox"));

    BearingsLabel = new QLabel(this);
    BearingsLabel->setObjectName(QStringLiteral("BearingsLabel"));
    BearingsLabel->setTextFormat(Qt::PlainText);
    BearingsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    BearingsLabel->setWordWrap(true);
    BearingsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    BearingsLabel->setFocusPolicy(Qt::ClickFocus);
    BearingsLabel->setMinimumHeight(kBearingsLines * BearingsLabel->fontMetrics().lineSpacing());

    BearingCaption = new QLabel(this);
    BearingCaption->setObjectName(QStringLiteral("BearingCaption"));
    BearingCaption->setBuddy(BearingLineEdit);
    NorthCaption = new QLabel(this);
    NorthCaption->setObjectName(QStringLiteral("NorthCaption"));
    NorthCaption->setBuddy(NorthComboBox);
    UnitCaption = new QLabel(this);
    UnitCaption->setObjectName(QStringLiteral("UnitCaption"));
    UnitCaption->setBuddy(UnitComboBox);

    MapDeclinationWidget = new MapDeclinationPart(this);
    MapDeclinationWidget->setObjectName(QStringLiteral("MapDeclinationWidget"));

    // The parts top to bottom; the bearing converter's rows, a caption beside each field.
    bearingForm_ = new QFormLayout;
    bearingForm_->setContentsMargins(0, 0, 0, 0);
    bearingForm_->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    bearingForm_->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    bearingForm_->addRow(BearingCaption, BearingLineEdit);
    bearingForm_->addRow(NorthCaption, NorthComboBox);
    bearingForm_->addRow(UnitCaption, UnitComboBox);

    parts_ = new QVBoxLayout(this);
    parts_->setContentsMargins(0, 0, 0, 0);
    parts_->setSpacing(kPartSpacing_px);
    parts_->addWidget(NorthsDiagramWidget);
    parts_->addWidget(GridChooserWidget);
    parts_->addWidget(GridLabel);
    parts_->addLayout(bearingForm_);
    parts_->addWidget(BearingsLabel);
    parts_->addWidget(MapDeclinationWidget);

    languageChange();

    connect(GridChooserWidget, &GridChooser::gridChanged, this, &NorthsPanel::showGridValues);
    connect(BearingLineEdit, &QLineEdit::textChanged, this, &NorthsPanel::convertBearing);
    // A read-only QComboBox tells of a pick only through its index.
    connect(NorthComboBox, &QComboBox::currentIndexChanged, this, &NorthsPanel::convertBearing);
    // The typed bearing follows a change of unit first, then the answers follow it.
    connect(UnitComboBox, &QComboBox::currentIndexChanged, this, &NorthsPanel::convertTypedUnit);
    connect(UnitComboBox, &QComboBox::currentIndexChanged, this, &NorthsPanel::convertBearing);

    setTabOrder(GridChooserWidget->GridComboBox, BearingLineEdit);
    setTabOrder(BearingLineEdit, NorthComboBox);
    setTabOrder(NorthComboBox, UnitComboBox);
    setTabOrder(UnitComboBox, MapDeclinationWidget->MapDeclinationLineEdit);
}

void NorthsPanel::placeInTabOrder(QWidget* before, QWidget* after) {
    setTabOrder(before, GridChooserWidget->GridComboBox);
    setTabOrder(GridChooserWidget->GridComboBox, BearingLineEdit);
    setTabOrder(BearingLineEdit, NorthComboBox);
    setTabOrder(NorthComboBox, UnitComboBox);
    setTabOrder(UnitComboBox, MapDeclinationWidget->MapDeclinationLineEdit);
    setTabOrder(MapDeclinationWidget->MapDeclinationLineEdit, after);
}

bool NorthsPanel::gridConvergence(double* convergence_deg) const {
    if (!hasPlace_)
        return false;
    *convergence_deg = convergence_deg_;
    return true;
}

void NorthsPanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        languageChange();
    QWidget::changeEvent(event);
}

void NorthsPanel::languageChange() {
    const int north = std::max(0, NorthComboBox->currentIndex());
    const int unit = std::max(0, UnitComboBox->currentIndex());
    {
        // Refilling the lists moves their index; that is no pick by the user.
        const QSignalBlocker quietNorth(NorthComboBox);
        const QSignalBlocker quietUnit(UnitComboBox);
        NorthComboBox->clear();
        NorthComboBox->addItems({tr("from true"), tr("from grid"), tr("from magnetic")});
        NorthComboBox->setCurrentIndex(north);
        UnitComboBox->clear();
        UnitComboBox->addItems({tr("degrees"), tr("mils")});
        UnitComboBox->setCurrentIndex(unit);
    }
    BearingCaption->setText(tr("&Bearing"));
    NorthCaption->setText(tr("Bearing from"));
    UnitCaption->setText(tr("Unit"));
    BearingLineEdit->setPlaceholderText(tr("bearing"));
    NorthsDiagramWidget->setAccessibleName(tr("The three norths"));
    // The labels that show a result are read by their text, which is their accessible name
    // (Qt's default for a label without one), and a change of it is announced; what they are
    // is their description.
    GridLabel->setAccessibleDescription(tr("Map grid"));
    BearingLineEdit->setAccessibleName(tr("Bearing"));
    BearingLineEdit->setAccessibleDescription(
        tr("a bearing to convert, in the unit and from the north chosen beside it"));
    // Named as their captions read.
    NorthComboBox->setAccessibleName(tr("Bearing from"));
    UnitComboBox->setAccessibleName(tr("Unit"));
    BearingsLabel->setAccessibleDescription(tr("The bearing from the other norths"));
    showGridText();
    convertBearing();
}

void NorthsPanel::showPlace(double latitude_deg, double longitude_deg, double declination_deg, const QString& caption,
                            int utm_zone) {
    hasDeclination_ = std::isfinite(declination_deg);
    latitude_deg_ = latitude_deg;
    longitude_deg_ = longitude_deg;
    utmZone_ = utm_zone;
    declination_deg_ = declination_deg;
    caption_ = caption;
    // The grids offered follow the place; a grid that opens later shows itself through
    // gridChanged.
    if (hasDeclination_) {
        const QSignalBlocker quiet(GridChooserWidget);
        GridChooserWidget->setPlace(latitude_deg, longitude_deg);
    }
    showGridValues();
}

void NorthsPanel::showGridValues() {
    gridName_.clear();
    reference_.clear();
    national_ = false;
    grid::GridValues values;
    grid::NationalGrid* national = hasDeclination_ ? GridChooserWidget->grid() : nullptr;
    // A place outside the national grid's area has the UTM/UPS zone's values instead.
    bool onNational = false;
    if (national) {
        if (const grid::Result<grid::GridValues> at = national->values(latitude_deg_, longitude_deg_)) {
            values = *at;
            onNational = true;
        }
    }
    if (onNational) {
        hasPlace_ = true;
        national_ = true;
        convergence_deg_ = values.convergence_deg;
        gridName_ = QString::fromStdString(national->name());
        reference_ = GridSentence::reference(QString::fromStdString(values.reference), national->axes());
    } else {
        grid::GridPoint point;
        hasPlace_ = hasDeclination_ && grid::gridPointInZone(latitude_deg_, longitude_deg_, utmZone_, &point);
        if (hasPlace_) {
            convergence_deg_ = point.convergence_deg;
            zone_ = QString::fromStdString(grid::zoneName(point));
            gridName_ = GridSentence::utmUpsName(point);
            mgrs_ = spacedMgrs(point.mgrs);
        }
    }
    if (hasPlace_)
        NorthsDiagramWidget->setAngles(declination_deg_, convergence_deg_);
    else
        NorthsDiagramWidget->clearAngles();
    // The caption under the drawing names the model and the grid of its GN line.
    NorthsDiagramWidget->setCaption(hasPlace_ ? caption_ + QStringLiteral(" \u00b7 ") + gridName_ : QString());
    showGridText();
    convertBearing();
}

void NorthsPanel::showGridText() {
    if (!hasPlace_) {
        GridLabel->clear();
        NorthsDiagramWidget->setAccessibleDescription(QString());
        return;
    }
    // As the drawing writes them, to the minute: the grid-magnetic angle is the difference of
    // the declination and the convergence written, so that the three shown add up.
    const double gridMagnetic_deg = NorthsLayout::shownDifference(declination_deg_, convergence_deg_);
    const bool gridMagneticNone = gridMagnetic_deg == 0;
    const bool convergenceNone = NorthsLayout::toMinute(convergence_deg_) == 0;
    // Each grid sentence names its grid: the details' grid variation is another grid's.
    const QString gridLine = GridSentence::about(
        gridName_, convergenceNone ? tr("grid north on true north")
                                   : tr("grid north %1 of true north").arg(DeclinationText::angle(convergence_deg_)));
    const QString angleLine = GridSentence::about(
        gridName_, gridMagneticNone
                       ? tr("magnetic north on grid north")
                       : tr("magnetic north %1 of grid north").arg(DeclinationText::angle(gridMagnetic_deg)));
    const QString where = national_ ? reference_ : tr("Zone %1 \u00b7 MGRS %2").arg(zone_, mgrs_);
    QString text = where + QLatin1Char('\n') + gridLine + QLatin1Char('\n') + angleLine;
    // A grid the user picked that cannot answer here: why, above the UTM/UPS values shown.
    if (!GridChooserWidget->problem().isEmpty())
        text = GridChooserWidget->problem() + QLatin1Char('\n') + text;
    ui::showAndAnnounce(GridLabel, text);
    // The drawing in words, for those who do not see it.
    const QString declinationLine = tr("Magnetic north %1 of true north").arg(DeclinationText::angle(declination_deg_));
    NorthsDiagramWidget->setAccessibleDescription(gridLine + QLatin1String("; ") + declinationLine +
                                                  QLatin1String("; ") + angleLine);
}

bool NorthsPanel::typedBearing(double* bearing, grid::North* from, grid::AngleUnit* unit) const {
    *from = kNorths[std::max(0, NorthComboBox->currentIndex())];
    *unit = kUnits[std::max(0, UnitComboBox->currentIndex())];
    // The validator lets a comma stand for the point.
    const QString typed = withDecimalPoint(BearingLineEdit->text().trimmed());
    return !typed.isEmpty() && grid::parseBearing(typed.toStdString(), *unit, bearing);
}

void NorthsPanel::convertTypedUnit() {
    const grid::AngleUnit unit = kUnits[std::max(0, UnitComboBox->currentIndex())];
    const grid::AngleUnit was = typedUnit_;
    typedUnit_ = unit;
    if (unit == was)
        return;
    const QString text = BearingLineEdit->text().trimmed();
    double bearing = 0;
    // What the last change wrote stands for its exact value, not its rounded digits.
    if (!convertedText_.isEmpty() && text == convertedText_)
        bearing = convertedValue_;
    else if (text.isEmpty() || !grid::parseBearing(withDecimalPoint(text).toStdString(), was, &bearing))
        return;
    convertedValue_ = bearing * grid::circle(unit) / grid::circle(was);
    const int decimals = unit == grid::AngleUnit::Mils ? kMilDecimals : kDegreeDecimals + 1;
    // Written as the field's numbers are, shortest: 45, 800, 320.4.
    const double rounded = std::round(convertedValue_ * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
    convertedText_ = QString::fromStdString(numbers::shortest(rounded));
    BearingLineEdit->setText(convertedText_);
}

void NorthsPanel::convertBearing() {
    grid::North from = grid::North::True;
    grid::AngleUnit unit = grid::AngleUnit::Degrees;
    double bearing = 0;
    const bool typed = typedBearing(&bearing, &from, &unit);
    const bool mils = unit == grid::AngleUnit::Mils;
    const QString range = mils ? tr("Type a bearing from 0 to 6400 mils.") : tr("Type a bearing from 0 to 360\u00b0.");
    if (!typed) {
        ui::showAndAnnounce(BearingsLabel, range);
        return;
    }
    if (!hasPlace_) {
        ui::showAndAnnounce(BearingsLabel, tr("No place to convert the bearing at."));
        return;
    }
    const int decimals = mils ? kMilDecimals : kDegreeDecimals;
    auto shown = [&](grid::North to) {
        double value = grid::convertBearing(bearing, from, to, unit, declination_deg_, convergence_deg_);
        // Just short of the full circle rounds to it: written as 0, as a compass reads.
        if (grid::circle(unit) - value < 0.5 * std::pow(10.0, -decimals))
            value = 0;
        const QString number = QString::fromStdString(numbers::fixed(value, decimals));
        return mils ? tr("%1 mils").arg(number) : tr("%1\u00b0").arg(number);
    };
    // The grid's answer names its grid, whichever it is: "Grid (LV95)", "Grid (UTM 30U)".
    const QString names[] = {tr("True"), tr("Grid (%1)", "the grid's name").arg(gridName_), tr("Magnetic")};
    QStringList lines;
    for (int k = 0; k < 3; ++k) {
        if (kNorths[k] != from)
            lines << tr("%1: %2").arg(names[k], shown(kNorths[k]));
    }
    ui::showAndAnnounce(BearingsLabel, lines.join(QLatin1Char('\n')));
}
