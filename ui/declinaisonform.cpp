#include "ui/declinaisonform.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QKeySequence>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTabWidget>
#include <QHBoxLayout>
#include <QtMath>

#include <cmath>

#include "images/imagesourcefactory.h"
#include "model/geomag.h"
#include "model/modellibrary.h"
#include "ui/chartlink.h"
#include "ui/chartviewswitch.h"
#include "ui/compasswarning.h"
#include "ui/datepanel.h"
#include "ui/decimalinput.h"
#include "ui/declinationtext.h"
#include "ui/designlayout.h"
#include "ui/expirynotice.h"
#include "ui/focusframe.h"
#include "ui/livechart.h"
#include "ui/loadfailure.h"
#include "ui/namedlists.h"
#include "ui/messagetitle.h"
#include "ui/northspanel.h"
#include "ui/openedmodels.h"
#include "ui/placesearch.h"
#include "ui/sidecolumn.h"
#include "ui/theme.h"
#include "ui/throughtimepanel.h"
#include "ui/timeplot.h"

Coord coord;

namespace {

using ui::kMessageTitle;
const QString kLatitudeMessage = QStringLiteral("Latitude beetween -90  & +90 degree\nplease, once again latitude");
const QString kLongitudeMessage =
    QStringLiteral("Longitude beetween -180  & +180 degree\nplease, once again longitude");
const QString kAltitudeMessage = QStringLiteral("Altitude < 1000000 meters");

// The chart fills this rectangle at the dialog's origin, so a dialog position is a chart position.
constexpr int kChartWidth = 581;
constexpr int kChartHeight = 320;

using ui::setForegroundColor;

template <typename Widget>
Widget* makeChild(QWidget* parent, const char* name, const QRect& geometry) {
    auto* child = new Widget(parent);
    child->setObjectName(QString::fromLatin1(name));
    child->setGeometry(geometry);
    return child;
}

model::CivilDate civilDate(const QDate& day) {
    return {day.year(), day.month(), day.day()};
}
QDate qDate(const model::CivilDate& day) {
    return QDate(day.year, day.month, day.day);
}

}  // namespace

DeclinaisonForm::DeclinaisonForm(QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl) {
    // Before any list is made: a screen reader's bridge makes a list's interface as soon as
    // something about it changes, and keeps it.
    ui::nameListsByTheirCaptions();
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("DeclinaisonForm"));
    setModal(modal);
    setForegroundColor(this, ui::resultColor());
    setFont(font());

    LatitudeLineEdit = makeChild<QLineEdit>(this, "LatitudeLineEdit", QRect(2, 353, 142, 20));

    AltitudeLineEdit = makeChild<QLineEdit>(this, "AltitudeLineEdit", QRect(360, 353, 105, 20));

    QuitPushButton = makeChild<QPushButton>(this, "QuitPushButton", QRect(471, 401, 82, 25));
    ui::showKeyboardFocus(QuitPushButton);

    YearComboBox = makeChild<QComboBox>(this, "YearComboBox", QRect(299, 353, 55, 20));
    YearComboBox->setEditable(false);

    LongitudeLineEdit = makeChild<QLineEdit>(this, "LongitudeLineEdit", QRect(150, 353, 143, 20));

    textLabel1 = makeChild<QLabel>(this, "textLabel1", QRect(3, 329, 140, 17));
    textLabel2 = makeChild<QLabel>(this, "textLabel2", QRect(161, 329, 120, 20));
    textLabel3 = makeChild<QLabel>(this, "textLabel3", QRect(298, 329, 50, 20));
    textLabel5 = makeChild<QLabel>(this, "textLabel5", QRect(469, 329, 112, 17));
    textLabel4 = makeChild<QLabel>(this, "textLabel4", QRect(364, 329, 100, 20));

    MondePixMapLabel = makeChild<QLabel>(this, "MondePixMapLabel", QRect(0, 0, kChartWidth, kChartHeight));
    MondePixMapLabel->setMinimumSize(kChartWidth, kChartHeight);
    MondePixMapLabel->setMaximumSize(kChartWidth, kChartHeight);
    MondePixMapLabel->setCursor(Qt::CrossCursor);
    MondePixMapLabel->setPixmap(pixmapFromImageSource(QStringLiteral("cartedumonde.jpg")));
    MondePixMapLabel->setScaledContents(true);
    // Once shown, the embedded chart gives way to the chart of the model read, drawn off the
    // GUI thread at the label's own device pixels; a marker on it shows the fields' place.
    auto* liveChart = new LiveChart(MondePixMapLabel);

    DeclinaisonLabel = makeChild<QLabel>(this, "DeclinaisonLabel", QRect(471, 353, 110, 20));
    DetailsLabel = makeChild<QLabel>(this, "DetailsLabel", ui::kDesignedDetails);
    ui::giveDesignedLook(this);
    compassWarning_ = new CompassWarning(ui::kDesignedDetails.width(), this);

    northsPanel_ = new NorthsPanel(this);
    northsPanel_->setObjectName(QStringLiteral("NorthsPanel"));
    throughTimePanel_ = new ThroughTimePanel(northsPanel_, this);
    throughTimePanel_->setObjectName(QStringLiteral("ThroughTimePanel"));

    // Finding a place by name or coordinates; it fills the fields as a pick on the chart does.
    placeSearch_ = new PlaceSearch(this);
    result_.emplace(DeclinaisonLabel, DetailsLabel, compassWarning_, northsPanel_);
    placeFields_.emplace(LatitudeLineEdit, LongitudeLineEdit);
    ui::OpenedModels opened = ui::openModels(this, YearComboBox, textLabel3);
    source_ = std::move(opened.source);
    modelsFailure_ = std::move(opened.failure);
    DatePanel = opened.datePanel;
    yearRow_.emplace(YearComboBox, DatePanel);
    throughTimePanel_->setLibrary(ui::throughTimeLibrary(source_));
    // Which view the chart shows: the world, or a polar cap.
    chartLink_.emplace(MondePixMapLabel, liveChart, new ChartViewSwitch(this), source_, *yearRow_);

    // The side column, top to bottom: the search and the date, always in view; the chart's view;
    // then the sections, one open at a time. A new row is one line here, in its place.
    sideColumn_ = new ui::SideColumn(this);
    sideColumn_->addRow(placeSearch_);
    if (DatePanel)
        sideColumn_->addRow(DatePanel);
    auto* chartViewRow = new QWidget(this);
    chartViewRow->setObjectName(QStringLiteral("ChartViewRow"));
    chartViewRow_ = new QHBoxLayout(chartViewRow);
    chartViewRow_->setContentsMargins(0, 0, 0, 0);
    chartViewRow_->addWidget(chartLink_->views());
    // Room beside the list, where the chart opens in a window of its own.
    chartViewRow_->addStretch(1);
    sideColumn_->addRow(chartViewRow);
    Sections = new QTabWidget(this);
    Sections->setObjectName(QStringLiteral("SectionsTabWidget"));
    // Every section's name whole: the column is as wide as the three tabs.
    Sections->setUsesScrollButtons(false);
    Sections->setElideMode(Qt::ElideNone);
    Sections->addTab(northsPanel_, QString());
    Sections->addTab(throughTimePanel_, QString());
    Sections->addTab(throughTimePanel_->FieldText, QString());
    sideColumn_->addRow(Sections, 1);
    ui::layOutAroundDesign(this, compassWarning_, throughTimePanel_->TimePlotWidget, sideColumn_);
    // Resized and maximised like any window; what it gains goes to the plot and the column.
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowMinimizeButtonHint);

    // F1: the keys and where the manual is; Ctrl+Q: quits, as Quit does.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &DeclinaisonForm::showHelp);
    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    connect(quit, &QShortcut::activated, this, &QWidget::close);

    languageChange();
    ui::fitDesignedTexts(this);
    // Every field bounded by a border that is seen, light or dark.
    ui::boundInputFields(this);
    // Qt 6 polishes a widget when it is first shown, so nothing needs to be undone here.

    connect(QuitPushButton, &QPushButton::pressed, this, &QWidget::close);
    connect(LatitudeLineEdit, &QLineEdit::textChanged, this, &DeclinaisonForm::CalculDeclinaison);
    connect(LongitudeLineEdit, &QLineEdit::textChanged, this, &DeclinaisonForm::CalculDeclinaison);
    // A read-only QComboBox tells of a pick only through its index; this makes a new year
    // take effect at once rather than at the next edit of a field.
    connect(YearComboBox, &QComboBox::currentIndexChanged, this, &DeclinaisonForm::CalculDeclinaison);
    connect(AltitudeLineEdit, &QLineEdit::textChanged, this, &DeclinaisonForm::CalculDeclinaison);
    connect(QuitPushButton, &QPushButton::clicked, this, &QWidget::close);
    // The chart follows the year, its marker the place as it is typed.
    chartLink_->follow(YearComboBox, LatitudeLineEdit, LongitudeLineEdit);
    connect(placeSearch_, &PlaceSearch::placeChosen, this,
            [this](double latitude_deg, double longitude_deg, int utm_zone) {
                const QScopedValueRollback<bool> fromSearch(fillingFromSearch_, true);
                fillPlaceAsGiven(latitude_deg, longitude_deg, utm_zone);
            });
    // Fields changed any other way (typed, a pick on the chart, a refusal) no longer hold the
    // place the search names: it empties.
    for (QLineEdit* field : {LatitudeLineEdit, LongitudeLineEdit}) {
        connect(field, &QLineEdit::textChanged, this, [this] {
            if (!fillingFromSearch_)
                placeSearch_->forgetPlace();
        });
    }
    // Once the gazetteer is there, the details name the place they are near. The fields hold
    // no refused value between computations, so this computation shows no box.
    connect(placeSearch_, &PlaceSearch::ready, this, &DeclinaisonForm::CalculDeclinaison);

    // Tab goes down one column, then the next: the search and the date at the top of the side
    // column first, then the designed fields in their designed order with Quit, the plot under
    // them, and the side column's chart view and sections.
    QList<QWidget*> order = {placeSearch_->field()};
    if (DatePanel) {
        // The date takes the year's turn in the computation; the year box only shows its year.
        connect(DatePanel->dateEdit(), &QDateEdit::dateChanged, this, &DeclinaisonForm::CalculDeclinaison);
        chartLink_->followDate(DatePanel->dateEdit());
        order << DatePanel->dateEdit();
    }
    order << LatitudeLineEdit << LongitudeLineEdit << YearComboBox << AltitudeLineEdit << QuitPushButton
          << throughTimePanel_->TimePlotWidget << chartLink_->views()->list() << Sections;
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    northsPanel_->placeInTabOrder(Sections, throughTimePanel_->CarryDateEdit);
    setTabOrder(throughTimePanel_->CarryDateEdit, throughTimePanel_->FieldText);
    setTabOrder(throughTimePanel_->FieldText, placeSearch_->field());
    chartLink_->connectViews(LongitudeLineEdit, throughTimePanel_->TimePlotWidget);
    // The chart in a window of its own (Ctrl+L, and a button beside the view's list): a click
    // on it picks the place as a press on the dialog's chart does.
    chartLink_->enableLargeChart([this](double latitude_deg, double longitude_deg) {
        readField(AltitudeLineEdit, &Coord::ControlAltitude, &Coord::AssignAltitude, kAltitudeMessage);
        fillPlace(static_cast<float>(latitude_deg), static_cast<float>(longitude_deg));
    });

    // Models that cannot be opened: nothing is computed, main tells why and ends.
    if (!modelsFailure_)
        init();
    // The window takes the size its parts ask, within the screen, before it is first shown.
    ui::openAtNaturalSize(this);
}

DeclinaisonForm::~DeclinaisonForm() = default;

void DeclinaisonForm::languageChange() {
    setWindowTitle(tr("Calcul Declination"));
    QuitPushButton->setText(tr("&Quit"));
    QuitPushButton->setShortcut(QKeySequence(tr("Alt+Q")));
    // Rebuilt with the selection a start makes, as if no year had been chosen.
    yearRow_->rebuild(ui::ModelYears::kNoYear);
    textLabel1->setText(tr("<p align=\"center\">Latitude</p>"));
    textLabel2->setText(tr("<p align=\"center\">Longitude</p>"));
    textLabel3->setText(tr("<p align=\"center\">                       Year</p>"));
    textLabel5->setText(tr("<p align=\"center\">Variation</p>"));
    textLabel4->setText(tr("<p align=\"center\">Altitude</p>"));
    DeclinaisonLabel->setText(tr("<font color=\"#aa0000\"></font>"));
    // The details describe the result, which has just been blanked.
    result_->showWords(NAN, placeFields_->place(0.0f, 0.0f, 0.0f), {},
                       DeclinationText::source(yearRow_->modelName(), 0.0));
    Sections->setTabText(Sections->indexOf(northsPanel_), tr("Map and compass"));
    Sections->setTabText(Sections->indexOf(throughTimePanel_), tr("Through time"));
    Sections->setTabText(Sections->indexOf(throughTimePanel_->FieldText), tr("Field"));
    setAccessibleTexts();
    if (DatePanel)
        DatePanel->languageChange();
    if (placeSearch_)
        placeSearch_->languageChange();
    if (chartLink_)
        chartLink_->languageChange();
}

void DeclinaisonForm::setAccessibleTexts() {
    LatitudeLineEdit->setAccessibleName(tr("Latitude"));
    LatitudeLineEdit->setAccessibleDescription(tr("degrees north"));
    LongitudeLineEdit->setAccessibleName(tr("Longitude"));
    LongitudeLineEdit->setAccessibleDescription(tr("degrees east"));
    YearComboBox->setAccessibleName(tr("Year"));
    AltitudeLineEdit->setAccessibleName(tr("Altitude"));
    AltitudeLineEdit->setAccessibleDescription(tr("metres"));
    // The result's name says what it is with its number (nameResult); its caption "Variation"
    // labels it, and its description is its details (ui::ResultView).
    nameResult(NAN);
    MondePixMapLabel->setAccessibleName(
        ChartViewSwitch::chartName(chartLink_ ? chartLink_->view() : chart::ChartView::Mercator));
}

// Each default text already computes through the text-changed connections.
void DeclinaisonForm::init() {
    installDecimalValidator(LatitudeLineEdit);
    LatitudeLineEdit->setText(QStringLiteral("47.92"));
    installDecimalValidator(LongitudeLineEdit);
    LongitudeLineEdit->setText(QStringLiteral("-5.53"));
    installDecimalValidator(AltitudeLineEdit);
    AltitudeLineEdit->setText(QStringLiteral("0"));
    ValidPeriod();
    CalculDeclinaison();
    setForegroundColor(DeclinaisonLabel, ui::resultColor());
    LatitudeLineEdit->setFocus();
    LatitudeLineEdit->selectAll();
}

// undo() and clear() change a field's text and so run this slot again, nested, before the
// steps that follow them; each nested run shows its own result and may refuse on its own.
void DeclinaisonForm::CalculDeclinaison() {
    // A queued signal (the gazetteer ready, say) may arrive while the failure box of a load is
    // up; the process ends when it is closed, and the reason is shown once. Without models
    // nothing is computed.
    if (loadFailureShowing() || modelsFailure_)
        return;
    // Go on after a refusal with what the field holds now, so that the result shown and the
    // place kept are those of the fields, not of the value just refused.
    const float latitude = readField(LatitudeLineEdit, &Coord::ControlLatitude, &Coord::AssignLatitude,
                                     kLatitudeMessage, LongitudeLineEdit, LongitudeLineEdit);
    const float longitude = readField(LongitudeLineEdit, &Coord::ControlLongitude, &Coord::AssignLongitude,
                                      kLongitudeMessage, AltitudeLineEdit, YearComboBox);
    const model::CivilDate day = yearRow_->shownDay();
    const float altitude =
        readField(AltitudeLineEdit, &Coord::ControlAltitude, &Coord::AssignAltitude, kAltitudeMessage);

    model::SourceAnswer answer = source_.answer(latitude, longitude, day, altitude);
    // A file of another epoch moves the year list; the result shown is that of the file just
    // read at the year the list now shows.
    const bool otherModel = yearRow_->follow(answer);
    if (otherModel && !(yearRow_->shownDay() == day))
        answer = source_.answer(latitude, longitude, yearRow_->shownDay(), altitude);
    // The chart is that of the model just read.
    if (otherModel)
        chartLink_->draw();
    showAnswer(answer, latitude, longitude, altitude);
}

float DeclinaisonForm::readField(QLineEdit* field, int (Coord::*control)(float), float (Coord::*assign)(float),
                                 const QString& refusal, QLineEdit* deselected, QWidget* unfocused) {
    float value = fieldValue(field);
    if ((coord.*control)(value)) {
        field->undo();
        if (deselected)
            deselected->deselect();
        if (unfocused)
            unfocused->clearFocus();
        QMessageBox::information(this, kMessageTitle, refusal);
        field->clear();
        field->setFocus();
        value = fieldValue(field);
    }
    return (coord.*assign)(value);
}

void DeclinaisonForm::showAnswer(const model::SourceAnswer& answer, float latitude, float longitude, float altitude) {
    const QDate day = qDate(yearRow_->shownDay());
    if (DatePanel)
        DatePanel->showNoModel(!answer.model);
    // A day is named where the date row picks it; a coefficient file's result is for a year.
    result_->showAnswer(answer, source_, placeFields_->place(latitude, longitude, altitude),
                        DatePanel ? day.toString(Qt::ISODate) : QString(),
                        [&] { return placeSearch_ ? placeSearch_->nearPlace(latitude, longitude) : QString(); });
    nameResult(answer.model ? answer.declination_deg : NAN);
    if (answer.model) {
        MagneticModel model = *answer.model;
        throughTimePanel_->showPlace(latitude, longitude, altitude, day, answer.year, model);
    }
}

void DeclinaisonForm::nameResult(float declination_deg) {
    const QString number = DeclinaisonLabel->text();
    // Set after the number is shown: the name's change is what a screen reader announces.
    DeclinaisonLabel->setAccessibleName(
        number.isEmpty() || !std::isfinite(declination_deg)
            ? tr("Variation: none")
            : tr("Variation: %1\u00b0, %2").arg(number, DeclinationText::angle(double(declination_deg))));
}

void DeclinaisonForm::showHelp() {
    QMessageBox::information(this, tr("Keys"),
                             tr("Tab and Shift+Tab go from control to control, down one column and then the next.\n"
                                "Alt with the underlined letter goes to that control: Alt+F finds a place.\n"
                                "Ctrl+Tab and Ctrl+Shift+Tab open the next and the previous section.\n"
                                "In the search, Return takes the place or coordinates; Escape empties it.\n"
                                "A click on the chart picks that place.\n"
                                "F1 shows these keys; Ctrl+Q or Alt+Q quits.\n\n"
                                "The manual: \"man declimap\" in a terminal."));
}

void DeclinaisonForm::ValidPeriod() {
    if (source_.pastLifeSpan(civilDate(QDate::currentDate())))
        QMessageBox::information(this, kMessageTitle, ui::ExpiryNotice(QCoreApplication::applicationDirPath()).text());
}

void DeclinaisonForm::keyPressEvent(QKeyEvent* /*e*/) {}

void DeclinaisonForm::mousePressEvent(QMouseEvent* e) {
    // Whole pixels from the chart's top-left corner, whatever the button or modifiers.
    const int x = qFloor(e->position().x());
    const int y = qFloor(e->position().y());

    readField(AltitudeLineEdit, &Coord::ControlAltitude, &Coord::AssignAltitude, kAltitudeMessage);

    if (chartLink_->polarViewShown()) {
        // Off the view's disc nothing is picked, as off the world chart's rectangle.
        if (const std::optional<QPointF> place = chartLink_->placeOnPolarView(QPointF(x, y)))
            fillPlace(static_cast<float>(place->x()), static_cast<float>(place->y()));
        return;
    }
    if (x < 0 || x >= kChartWidth || y < 0 || y >= kChartHeight)
        return;

    fillPlace(coord.CalculLatitude(static_cast<float>(y), kChartHeight),
              coord.CalculLongitude(static_cast<float>(x), kChartWidth));
}

void DeclinaisonForm::fillPlace(float latitude, float longitude) {
    // A pixel of the chart is coarser than two decimals.
    showPlaceTexts(QString::number(static_cast<double>(latitude), 'f', 2),
                   QString::number(static_cast<double>(longitude), 'f', 2));
}

void DeclinaisonForm::fillPlaceAsGiven(double latitude_deg, double longitude_deg, int utm_zone) {
    placeFields_->give(latitude_deg, longitude_deg, utm_zone);
    showPlaceTexts(placeFields_->latitudeText(), placeFields_->longitudeText());
}

void DeclinaisonForm::showPlaceTexts(const QString& latitude, const QString& longitude) {
    LatitudeLineEdit->setText(latitude);
    LongitudeLineEdit->setText(longitude);
    // The fields are read again, so the result is that of the texts shown.
    CalculDeclinaison();
    setForegroundColor(DeclinaisonLabel, ui::resultColor());
    LatitudeLineEdit->setFocus();
    LatitudeLineEdit->selectAll();
}
