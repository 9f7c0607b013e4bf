/*
 * Shows a place's field and carries a bearing through time, in the side panel beside the three
 * norths. showPlace stores the place and its declination, moves the plot, writes the field's
 * components as text, hands the declination to the norths panel's map part and then calls
 * carryBearing. clearPlace drops the place and empties them. carryBearing runs again on every
 * change of the other date, of the typed bearing, its north, its unit or the grid, and on each
 * retranslation. It gives a result only once setLibrary has given a library and showPlace a place;
 * until then it shows a hint.
 */
#include "ui/throughtimepanel.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <cmath>

#include "cli/batch.h"
#include "throughtime/mapdeclination.h"
#include "ui/mapdeclinationpart.h"
#include "model/fieldcomponents.h"
#include "model/geomag.h"
#include "model/modellibrary.h"
#include "numbers/numbers.h"
#include "ui/datefield.h"
#include "ui/datepanel.h"
#include "ui/declinationtext.h"
#include "ui/gridchooser.h"
#include "ui/northspanel.h"
#include "ui/theme.h"
#include "ui/timeplot.h"

namespace {

// Bearings are shown to a tenth of a degree or a whole mil, as beside the three norths.
constexpr int kDegreeDecimals = 1;
constexpr int kMilDecimals = 0;

// As the window writes every number, in every locale: a decimal point, no group separator,
// a hyphen-minus, never "-0.00" (the text is copied into other programs).
QString number(double value, int decimals) {
    return QString::fromStdString(numbers::fixed(value, decimals));
}

}  // namespace

// norths is dereferenced at once by the connections below, so it must not be null.
ThroughTimePanel::ThroughTimePanel(NorthsPanel* norths, QWidget* parent) : QWidget(parent), norths_(norths) {
    // The children created below take the side column's face from this panel.
    ui::useSidePalette(this);
    TimePlotWidget = new TimePlot(this);
    TimePlotWidget->setObjectName(QStringLiteral("TimePlotWidget"));

    carryCaption_ = new QLabel(this);
    CarryDateEdit = new ui::DateField(this);
    CarryDateEdit->setObjectName(QStringLiteral("CarryDateEdit"));
    CarryDateEdit->setDisplayFormat(QString::fromLatin1(ui::DatePanel::kDisplayFormat));
    // Today is only the starting day: setLibrary later limits the field to the library's days, and
    // a date edit moves a day outside its range into it.
    CarryDateEdit->setDate(QDate::currentDate());
    carryRefusal_ = ui::DatePanel::reservedLine(this);
    carryRefusal_->setObjectName(QStringLiteral("CarryDateRefusalLabel"));
    // A refused entry is explained under the field, with the field's own range and locale.
    connect(CarryDateEdit, &ui::DateField::refused, this, [this](const QString& typed, ui::DateField::Refusal refusal) {
        ui::DatePanel::say(carryRefusal_,
                           ui::DatePanel::refusalText(typed, refusal, CarryDateEdit->minimumDate(),
                                                      CarryDateEdit->maximumDate(), CarryDateEdit->locale()));
    });
    // The refusal line is emptied by a new date, a taken entry or a withdrawn refusal, so it never
    // outlives the entry it explains.
    const auto withdraw = [this] { ui::DatePanel::say(carryRefusal_, QString()); };
    connect(CarryDateEdit, &QDateEdit::dateChanged, this, withdraw);
    connect(CarryDateEdit, &ui::DateField::taken, this, withdraw);
    connect(CarryDateEdit, &ui::DateField::refusalWithdrawn, this, withdraw);
    CarriedBearingLabel = new QLabel(this);
    CarriedBearingLabel->setObjectName(QStringLiteral("CarriedBearingLabel"));
    FieldText = new QPlainTextEdit(this);
    FieldText->setObjectName(QStringLiteral("FieldText"));
    FieldText->setReadOnly(true);
    // Tab moves focus on, so the read-only text does not hold the keyboard.
    FieldText->setTabChangesFocus(true);
    // No wrapping and a monospace font keep the padded columns of the field's rows under one
    // another.
    FieldText->setLineWrapMode(QPlainTextEdit::NoWrap);

    // Model names and translated texts are shown as they are, never read as rich text.
    CarriedBearingLabel->setTextFormat(Qt::PlainText);
    CarriedBearingLabel->setWordWrap(true);
    CarriedBearingLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    CarriedBearingLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Tab passes over the label, but a click gives it focus so its text can be selected with the
    // keys.
    CarriedBearingLabel->setFocusPolicy(Qt::ClickFocus);
    // The & in the caption's text makes its letter a shortcut to the date field.
    carryCaption_->setBuddy(CarryDateEdit);
    QFont fixed = FieldText->font();
    fixed.setFamily(QStringLiteral("monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    FieldText->setFont(fixed);

    // The section through time: the bearing's other date and the bearing then. The plot and the
    // field are the panel's too, but the window places them (under its fields, and in a section
    // of their own), where they have the room they need.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    auto* carryRow = new QHBoxLayout;
    carryRow->addWidget(carryCaption_);
    carryRow->addWidget(CarryDateEdit, 1);
    column->addLayout(carryRow);
    column->addWidget(carryRefusal_);
    // Two lines kept for the bearing then, which may wrap.
    CarriedBearingLabel->setMinimumHeight(2 * CarriedBearingLabel->fontMetrics().lineSpacing());
    column->addWidget(CarriedBearingLabel);
    column->addStretch(1);
    // It also calls carryBearing, so the label holds its hint before any place is shown.
    languageChange();

    // Every input the carried bearing depends on recomputes it.
    connect(CarryDateEdit, &QDateEdit::dateChanged, this, &ThroughTimePanel::carryBearing);
    connect(norths_->BearingLineEdit, &QLineEdit::textChanged, this, &ThroughTimePanel::carryBearing);
    connect(norths_->NorthComboBox, &QComboBox::currentIndexChanged, this, &ThroughTimePanel::carryBearing);
    connect(norths_->UnitComboBox, &QComboBox::currentIndexChanged, this, &ThroughTimePanel::carryBearing);
    // A grid picked beside the three norths turns a grid bearing by its own convergence.
    connect(norths_->GridChooserWidget, &GridChooser::gridChanged, this, &ThroughTimePanel::carryBearing);
}

void ThroughTimePanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        languageChange();
    QWidget::changeEvent(event);
}

void ThroughTimePanel::languageChange() {
    carryCaption_->setText(tr("Bearing &carried to:"));
    CarryDateEdit->setAccessibleName(tr("Date the bearing is carried to"));
    carryRefusal_->setAccessibleName(tr("Date refused"));
    CarriedBearingLabel->setAccessibleName(tr("The bearing on the other date"));
    FieldText->setAccessibleName(tr("The whole field"));
    carryBearing();
}

// The plot shares the same library. A null library leaves the date field's range as it was.
void ThroughTimePanel::setLibrary(std::shared_ptr<const model::ModelLibrary> library) {
    library_ = std::move(library);
    TimePlotWidget->setLibrary(library_);
    if (library_) {
        // The library's civil dates become QDates field by field.
        const auto toQDate = [](const model::CivilDate& d) { return QDate(d.year, d.month, d.day); };
        CarryDateEdit->setDateRange(toQDate(library_->first_day()), toQDate(library_->last_day()));
    }
}

void ThroughTimePanel::showPlace(float latitude_deg, float longitude_deg, float altitude_m, const QDate& date,
                                 float year, MagneticModel& model) {
    // The model takes kilometres: 1500 m becomes 1.5 km.
    const float altitude_km = altitude_m / kMetresPerKilometre;
    const model::FieldAndRate field = model.field_and_rate(altitude_km, latitude_deg, longitude_deg, year);
    // A declination that is not finite, or an altitude below kLowestAltitude_m, clears the panel
    // instead of showing numbers.
    if (!std::isfinite(field.declination_deg) || altitude_m < kLowestAltitude_m) {
        clearPlace();
        return;
    }
    // The plot rebuilds its whole monthly series in setPlace, so it is called only for a new
    // place; a new date alone only moves its mark. The comparison is exact, float against float.
    const bool moved =
        !hasPlace_ || latitude_deg != latitude_deg_ || longitude_deg != longitude_deg_ || altitude_m != altitude_m_;
    hasPlace_ = true;
    latitude_deg_ = latitude_deg;
    longitude_deg_ = longitude_deg;
    altitude_m_ = altitude_m;
    year_ = year;
    date_ = date;
    declination_deg_ = static_cast<float>(field.declination_deg);
    const QString modelName = QString::fromLatin1(model.name());
    if (moved)
        TimePlotWidget->setPlace(latitude_deg, longitude_deg, altitude_m);
    TimePlotWidget->setMarkedDate(date);

    const model::FieldComponents c = model::fieldComponents(field);
    // Each row is a component's letter, its value, its yearly change, and whether both are in
    // degrees rather than nanotesla.
    const struct {
        const char* name;
        double value, change;
        bool degrees;
    } rows[] = {{"X", c.x_nT, c.dx_nT_per_year, false}, {"Y", c.y_nT, c.dy_nT_per_year, false},
                {"Z", c.z_nT, c.dz_nT_per_year, false}, {"H", c.h_nT, c.dh_nT_per_year, false},
                {"F", c.f_nT, c.df_nT_per_year, false}, {"I", c.i_deg, c.di_deg_per_year, true},
                {"D", c.d_deg, c.dd_deg_per_year, true}};
    QStringList lines;
    lines << tr("%1, %2").arg(modelName, date.toString(Qt::ISODate));
    // Each value gets two decimals and is right-aligned in 10 characters (nT) or 8 (degrees), and
    // each change in 6. So 20123.45 nT becomes "  20123.45", two spaces ahead, and a change of
    // -12.34 fills its 6 exactly.
    for (const auto& row : rows) {
        lines << (row.degrees ? tr("%1 %2\u00b0  %3\u00b0/yr") : tr("%1 %2 nT  %3 nT/yr"))
                     .arg(QLatin1String(row.name))
                     .arg(number(row.value, 2), row.degrees ? 8 : 10)
                     .arg(number(row.change, 2), 6);
    }
    FieldText->setPlainText(lines.join(QLatin1Char('\n')));
    // The map part gets the declination with the date and the name of the model that gave it.
    norths_->MapDeclinationWidget->showModel(declination_deg_, year, date.toString(Qt::ISODate), modelName);
    // The carried bearing starts from the declination just stored.
    carryBearing();
}

// With hasPlace_ false, carryBearing shows its hint. The plot keeps its curve and loses only its
// mark.
void ThroughTimePanel::clearPlace() {
    hasPlace_ = false;
    FieldText->clear();
    TimePlotWidget->setMarkedDate(QDate());
    norths_->MapDeclinationWidget->clearModel();
    carryBearing();
}

// The bearing, its north and unit come from the norths panel. The model covering the other date
// gives the declination there, at the place showPlace stored. throughtime::carryBearing turns the
// two declinations and the grid's convergence into a true bearing and a magnetic one for the other
// date, shown in the typed unit.
void ThroughTimePanel::carryBearing() {
    double bearing = 0;
    grid::North from = grid::North::True;
    grid::AngleUnit unit = grid::AngleUnit::Degrees;
    if (!norths_->typedBearing(&bearing, &from, &unit) || !hasPlace_ || !library_) {
        CarriedBearingLabel->setText(tr("A bearing typed beside the three norths is carried here."));
        return;
    }
    const QDate other = CarryDateEdit->date();
    const model::CivilDate date{other.year(), other.month(), other.day()};
    // for_date gives null for a day no model covers.
    const model::LibraryModel* entry = library_->for_date(date);
    // Grid north as the panel beside the three norths draws it: the grid chosen there.
    double convergence_deg = 0;
    if (entry == nullptr || !norths_->gridConvergence(&convergence_deg)) {
        CarriedBearingLabel->setText(tr("No model for %1.").arg(other.toString(Qt::ISODate)));
        return;
    }
    const double year = model::decimal_year(date);
    // The model is evaluated at the other date's decimal year.
    MagneticModel then(library_->at(*entry, year));
    const double other_deg =
        then.field(altitude_m_ / kMetresPerKilometre, latitude_deg_, longitude_deg_, static_cast<float>(year))
            .declination_deg;
    const throughtime::CarriedBearing carried =
        throughtime::carryBearing(bearing, from, unit, declination_deg_, other_deg, convergence_deg);
    const bool mils = unit == grid::AngleUnit::Mils;
    // One decimal for degrees, none for mils: 12.34° shows as 12.3°, 213.2 mils as 213 mils.
    const int decimals = mils ? kMilDecimals : kDegreeDecimals;
    const auto shown = [&](double value) {
        return mils ? tr("%1 mils").arg(number(value, decimals)) : tr("%1\u00b0").arg(number(value, decimals));
    };
    // The model named is the one used for the other date.
    CarriedBearingLabel->setText(tr("True %1; magnetic on %2: %3 (%4)")
                                     .arg(shown(carried.true_bearing), other.toString(Qt::ISODate),
                                          shown(carried.magnetic_now), QString::fromStdString(entry->name)));
}
