#include "ui/declinaisonform.h"

#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <QVector>
#include <QtMath>

#include <cmath>
#include <functional>
#include <cstdio>
#include <cstdlib>

#include "ui/announce.h"
#include "cli/messages.h"
#include "ui/chartviewswitch.h"
#include "ui/compasswarning.h"
#include "ui/datepanel.h"
#include "ui/decimalinput.h"
#include "ui/declinationtext.h"
#include "ui/fittedfont.h"
#include "ui/focusframe.h"
#include "model/geomag.h"
#include "images/imagesourcefactory.h"
#include "ui/edgemarker.h"
#include "ui/livechart.h"
#include "ui/loadfailure.h"
#include "model/modellibrary.h"
#include "numbers/numbers.h"
#include "ui/northspanel.h"
#include "ui/modelyears.h"
#include "ui/placesearch.h"
#include "ui/sidecolumn.h"
#include "ui/theme.h"
#include "ui/throughtimepanel.h"
#include <QPlainTextEdit>
#include "ui/timeplot.h"
#include "model/userlibrary.h"
#include "ui/messagetitle.h"

Coord coord;

namespace {

using ui::kMessageTitle;
const QString kLatitudeMessage =
    QStringLiteral("Latitude beetween -90  & +90 degree\nplease, once again latitude");
const QString kLongitudeMessage =
    QStringLiteral("Longitude beetween -180  & +180 degree\nplease, once again longitude");
const QString kAltitudeMessage = QStringLiteral("Altitude < 1000000 meters");
// The warning's first two lines; six contact lines follow, each after a line break and nine
// blanks (see expiryWarning).
const QString kExpiryWarningStart = QStringLiteral(
    "\n\n WARNING - TIME EXTENDS BEYOND MODEL 5-YEAR LIFE SPAN \n CONTACT NIMA FOR PRODUCT UPDATES:");

// Today's model ships in a folder of this name under the installed data folder
// (share/declimap/models/), as that folder's WMM.COF.
const QString kTodaysModelFolder = QStringLiteral("WMM2025");

// The chart fills this rectangle at the dialog's origin, so a dialog position is a chart position.
constexpr int kChartWidth = 581;
constexpr int kChartHeight = 320;

const QColor kResultColor(QStringLiteral("#aa0000"));
const QColor kResultBackgroundColor(255, 255, 239);

// The backgrounds the form's black texts were chosen against: those of a light desktop.
const QColor kLightWindowColor(0xef, 0xef, 0xef);
const QColor kLightBaseColor(Qt::white);

// Under a dark desktop palette (ui/theme.h) the form keeps the desktop's own colours, and the
// result takes a light red on a dark yellow-grey, 7:1 apart; a light palette keeps the design
// exactly.
const QColor kResultColorOnDark(QStringLiteral("#ff9e9e"));
const QColor kResultBackgroundColorOnDark(QStringLiteral("#2e2b1c"));

using ui::desktopIsDark;

QColor resultColor() {
    return desktopIsDark() ? kResultColorOnDark : kResultColor;
}
QColor resultBackgroundColor() {
    return desktopIsDark() ? kResultBackgroundColorOnDark : kResultBackgroundColor;
}

// The design's black for a text of the widget drawn in a role, or under a dark palette the
// desktop's own colour for it (set all the same: the dialog's own text colour, the result's
// red, would be inherited otherwise).
QColor textColor(const QWidget* widget, QPalette::ColorRole role) {
    return desktopIsDark() ? QApplication::palette(widget).color(role) : QColor(Qt::black);
}

// Around the designed children, which stand where the design put them: the details under the
// field row (from x 2, y 378, 464 wide, at least 66 high), the side column right of the chart
// (from x 590), a margin of 5 right of it and 4 under everything; with the column at its
// designed 250 and four lines of details, the window has the designed 845 x 448.
constexpr QRect kDesignedDetails(2, 378, 464, 66);
constexpr int kDesignedPartWidth = 585;
constexpr int kColumnGap = 5;
constexpr int kRightMargin = 5;
constexpr int kBottomMargin = 4;
constexpr int kDesignedHeight = 448;

// Qt 6 widgets have no colour setters: a widget's text is drawn in its palette's foreground
// role (Text for a line edit, WindowText for a label), its fill in its background role.
void setForegroundColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(widget->foregroundRole(), color);
    widget->setPalette(palette);
}

void setTextColor(QWidget* widget) {
    setForegroundColor(widget, textColor(widget, widget->foregroundRole()));
}

void setBackgroundColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(widget->backgroundRole(), color);
    widget->setPalette(palette);
}

// Gives the roles a widget's background is drawn in the light colours of the design; under a
// dark palette the widget keeps the desktop's.
void setLightBackground(QWidget* widget, const QVector<QPalette::ColorRole>& roles) {
    if (desktopIsDark())
        return;
    QPalette palette = widget->palette();
    for (QPalette::ColorRole role : roles)
        palette.setColor(role, role == QPalette::Base ? kLightBaseColor : kLightWindowColor);
    widget->setPalette(palette);
}

// The fields take the point the program itself writes ("70.19") and a comma in its place, in
// every locale; never a group separator, which would be read as something else.
void installNumberValidator(QLineEdit* field) { field->setValidator(new DecimalValidator(field)); }

// The field's text as a number, read the way its validator takes it; an empty text, a lone
// sign or anything unreadable counts as 0.
float fieldValue(const QLineEdit* field) {
    return static_cast<float>(decimalValue(field->text()));
}

template <typename Widget>
Widget* makeChild(QWidget* parent, const char* name, const QRect& geometry) {
    auto* child = new Widget(parent);
    child->setObjectName(QString::fromLatin1(name));
    child->setGeometry(geometry);
    return child;
}

}  // namespace

DeclinaisonForm::DeclinaisonForm(QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl), modelEpoch_(0.0f) {
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("DeclinaisonForm"));
    setModal(modal);
    setForegroundColor(this, resultColor());
    setFont(font());

    LatitudeLineEdit = makeChild<QLineEdit>(this, "LatitudeLineEdit", QRect(2, 353, 142, 20));
    setTextColor(LatitudeLineEdit);

    AltitudeLineEdit = makeChild<QLineEdit>(this, "AltitudeLineEdit", QRect(360, 353, 105, 20));
    setTextColor(AltitudeLineEdit);

    QuitPushButton = makeChild<QPushButton>(this, "QuitPushButton", QRect(471, 401, 82, 25));
    ui::showKeyboardFocus(QuitPushButton);

    YearComboBox = makeChild<QComboBox>(this, "YearComboBox", QRect(299, 353, 55, 20));
    YearComboBox->setEditable(false);
    setTextColor(YearComboBox);

    LongitudeLineEdit = makeChild<QLineEdit>(this, "LongitudeLineEdit", QRect(150, 353, 143, 20));
    setTextColor(LongitudeLineEdit);

    textLabel1 = makeChild<QLabel>(this, "textLabel1", QRect(3, 329, 140, 17));
    setTextColor(textLabel1);
    textLabel2 = makeChild<QLabel>(this, "textLabel2", QRect(161, 329, 120, 20));
    setTextColor(textLabel2);
    textLabel3 = makeChild<QLabel>(this, "textLabel3", QRect(298, 329, 50, 20));
    setTextColor(textLabel3);
    textLabel5 = makeChild<QLabel>(this, "textLabel5", QRect(469, 329, 112, 17));
    setTextColor(textLabel5);
    textLabel4 = makeChild<QLabel>(this, "textLabel4", QRect(364, 329, 100, 20));
    setTextColor(textLabel4);

    MondePixMapLabel = makeChild<QLabel>(this, "MondePixMapLabel", QRect(0, 0, kChartWidth, kChartHeight));
    MondePixMapLabel->setMinimumSize(kChartWidth, kChartHeight);
    MondePixMapLabel->setMaximumSize(kChartWidth, kChartHeight);
    setTextColor(MondePixMapLabel);
    MondePixMapLabel->setCursor(Qt::CrossCursor);
    MondePixMapLabel->setPixmap(pixmapFromImageSource(QStringLiteral("cartedumonde.jpg")));
    MondePixMapLabel->setScaledContents(true);
    // Once shown, the embedded chart gives way to the chart of the model read, drawn off the
    // GUI thread at the label's own device pixels; a marker on it shows the fields' place.
    liveChart_ = new LiveChart(MondePixMapLabel);

    DeclinaisonLabel = makeChild<QLabel>(this, "DeclinaisonLabel", QRect(471, 353, 110, 20));
    // The result field is filled with the colour of its BrightText role; a Qt 6 widget
    // paints its background only when asked to.
    DeclinaisonLabel->setBackgroundRole(QPalette::BrightText);
    DeclinaisonLabel->setAutoFillBackground(true);
    setTextColor(DeclinaisonLabel);
    setBackgroundColor(DeclinaisonLabel, resultBackgroundColor());
    QFont resultFont(DeclinaisonLabel->font());
    resultFont.setBold(true);
    DeclinaisonLabel->setFont(resultFont);
    DeclinaisonLabel->setAlignment(Qt::AlignCenter);
    DeclinaisonLabel->setWordWrap(true);

    DetailsLabel = makeChild<QLabel>(this, "DetailsLabel", kDesignedDetails);
    setTextColor(DetailsLabel);
    DetailsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    DetailsLabel->setWordWrap(true);
    DetailsLabel->setTextFormat(Qt::PlainText);
    compassWarning_ = new CompassWarning(kDesignedDetails.width(), this);

    northsPanel_ = new NorthsPanel(this);
    northsPanel_->setObjectName(QStringLiteral("NorthsPanel"));
    throughTimePanel_ = new ThroughTimePanel(northsPanel_, this);
    throughTimePanel_->setObjectName(QStringLiteral("ThroughTimePanel"));

    // The result and its details can be selected and copied. Keyboard selection would put the
    // labels in the tab order; a click gives them the keyboard instead.
    for (QLabel* copyable : {DeclinaisonLabel, DetailsLabel}) {
        copyable->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        copyable->setFocusPolicy(Qt::ClickFocus);
    }

    // Each caption labels its field for assistive technologies: on Linux, Qt names a
    // non-editable combo box by its current text and leaves "Year" to this relation.
    textLabel1->setBuddy(LatitudeLineEdit);
    textLabel2->setBuddy(LongitudeLineEdit);
    textLabel3->setBuddy(YearComboBox);
    textLabel4->setBuddy(AltitudeLineEdit);
    textLabel5->setBuddy(DeclinaisonLabel);

    // The black texts above were chosen against a light dialog, whose light backgrounds they
    // keep (under a dark palette: the desktop's texts and backgrounds). The non-editable year
    // list draws its text with the Text or ButtonText role, depending on the style: both are
    // given the colour of its foreground.
    setLightBackground(this, {QPalette::Window});
    for (QWidget* light : {static_cast<QWidget*>(LatitudeLineEdit), static_cast<QWidget*>(LongitudeLineEdit),
                           static_cast<QWidget*>(AltitudeLineEdit), static_cast<QWidget*>(YearComboBox),
                           static_cast<QWidget*>(textLabel1), static_cast<QWidget*>(textLabel2),
                           static_cast<QWidget*>(textLabel3), static_cast<QWidget*>(textLabel5),
                           static_cast<QWidget*>(textLabel4), static_cast<QWidget*>(DetailsLabel)})
        setLightBackground(light, {QPalette::Window, QPalette::Base, QPalette::Button});
    {
        QPalette palette = YearComboBox->palette();
        palette.setColor(QPalette::Text, textColor(YearComboBox, QPalette::Text));
        palette.setColor(QPalette::ButtonText, textColor(YearComboBox, QPalette::ButtonText));
        YearComboBox->setPalette(palette);
    }

    // Finding a place by name or coordinates; it fills the fields as a pick on the chart does.
    placeSearch_ = new PlaceSearch(this);
    openLibraryHere();
    throughTimePanel_->setLibrary(library_ ? library_ : installedLibrary());
    // Which view the chart shows: the world, or a polar cap.
    chartViewSwitch_ = new ChartViewSwitch(this);

    // The side column, top to bottom. A new row is one line here, in its place.
    sideColumn_ = new ui::SideColumn(this);
    sideColumn_->addRow(placeSearch_);
    if (DatePanel)
        sideColumn_->addRow(DatePanel);
    sideColumn_->addRow(chartViewSwitch_);
    sideColumn_->addRow(northsPanel_);
    sideColumn_->addRow(throughTimePanel_);
    layOutAroundDesign();

    languageChange();
    fitDesignedTexts();
    // Qt 6 polishes a widget when it is first shown, so nothing needs to be undone here.

    connect(QuitPushButton, &QPushButton::pressed, this, &QWidget::close);
    connect(LatitudeLineEdit, &QLineEdit::textChanged, this, &DeclinaisonForm::CalculDeclinaison);
    connect(LongitudeLineEdit, &QLineEdit::textChanged, this, &DeclinaisonForm::CalculDeclinaison);
    // A read-only QComboBox tells of a pick only through its index; this makes a new year
    // take effect at once rather than at the next edit of a field.
    connect(YearComboBox, &QComboBox::currentIndexChanged, this, &DeclinaisonForm::CalculDeclinaison);
    connect(AltitudeLineEdit, &QLineEdit::textChanged, this, &DeclinaisonForm::CalculDeclinaison);
    connect(QuitPushButton, &QPushButton::clicked, this, &QWidget::close);
    // The chart follows the year, its marker the place as it is typed. Lambdas: the dialog's
    // table of slots stays as it always was.
    connect(YearComboBox, &QComboBox::currentIndexChanged, this, [this] { drawLiveChart(); });
    connect(LatitudeLineEdit, &QLineEdit::textChanged, this, [this] { markPlaceOnChart(); });
    connect(LongitudeLineEdit, &QLineEdit::textChanged, this, [this] { markPlaceOnChart(); });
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

    setTabOrder(LatitudeLineEdit, LongitudeLineEdit);
    setTabOrder(LongitudeLineEdit, YearComboBox);
    setTabOrder(YearComboBox, AltitudeLineEdit);
    setTabOrder(AltitudeLineEdit, QuitPushButton);
    if (DatePanel) {
        // The date takes the year's turn in the tab order; the year box only shows its year.
        connect(DatePanel->dateEdit(), &QDateEdit::dateChanged, this, &DeclinaisonForm::CalculDeclinaison);
        connect(DatePanel->dateEdit(), &QDateEdit::dateChanged, this, [this] { drawLiveChart(); });
        setTabOrder(LongitudeLineEdit, DatePanel->dateEdit());
        setTabOrder(DatePanel->dateEdit(), AltitudeLineEdit);
    }
    northsPanel_->placeInTabOrder(AltitudeLineEdit, throughTimePanel_->TimePlotWidget);
    setTabOrder(throughTimePanel_->FieldText, QuitPushButton);
    setTabOrder(QuitPushButton, placeSearch_->field());
    connectChartViews();

    init();
    // The window takes the size its texts ask before it is first shown.
    layout()->activate();
}

DeclinaisonForm::~DeclinaisonForm() = default;

// The year list is 55 pixels wide; left of its arrow that leaves less room than four digits
// take in a desktop's usual font (about 30 of 28 pixels in DejaVu Sans at 10 points), and the
// last digit was cut. The captions are 17 to 20 pixels high, the fields 20: at 12 points and
// above a line of text is taller. Each keeps its designed rectangle and takes a font in which
// its texts fit (ui/fittedfont.h): the captions and Quit their own text, the year list every
// year, the fields and the result the widest texts the dialog writes into them itself.
void DeclinaisonForm::fitDesignedTexts() {
    for (QLabel* caption : {textLabel1, textLabel2, textLabel3, textLabel5, textLabel4})
        ui::shrinkFontToFit(caption, {QTextDocumentFragment::fromHtml(caption->text()).toPlainText().trimmed()});
    for (QLineEdit* field : {LatitudeLineEdit, LongitudeLineEdit, AltitudeLineEdit})
        ui::shrinkFontToFit(field, {QStringLiteral("-180.00"), QStringLiteral("-69.98"), QStringLiteral("1000000")});
    ui::shrinkFontToFit(DeclinaisonLabel, {QStringLiteral("-179.99")});
    QStringList years;
    for (int i = 0; i < YearComboBox->count(); ++i)
        years << YearComboBox->itemText(i);
    ui::shrinkFontToFit(YearComboBox, years);
    ui::shrinkFontToFit(QuitPushButton, {QuitPushButton->text().remove(QLatin1Char('&'))});
}

void DeclinaisonForm::layOutAroundDesign() {
    // Only what was added around the designed children is laid out: they stand at their
    // designed places, and the layout keeps the room they take (a spacer) free.
    auto* window = new QGridLayout(this);
    window->setContentsMargins(0, 0, kRightMargin, kBottomMargin);
    window->setHorizontalSpacing(kColumnGap);
    window->setVerticalSpacing(0);
    window->addItem(new QSpacerItem(kDesignedPartWidth, kDesignedDetails.top(), QSizePolicy::Fixed, QSizePolicy::Fixed),
                    0, 0);
    // The details wrap within their designed width and take as many lines as they need.
    DetailsLabel->setFixedWidth(kDesignedDetails.width());
    DetailsLabel->setMinimumHeight(kDesignedDetails.height());
    // A compass warning, while there is one, stands above them.
    auto* details = new QVBoxLayout;
    details->setSpacing(0);
    details->addWidget(compassWarning_);
    details->addWidget(DetailsLabel);
    // Room the column leaves below them stays under them, not between the two.
    details->addStretch(1);
    auto* detailsRow = new QHBoxLayout;
    detailsRow->setContentsMargins(kDesignedDetails.left(), 0, 0, 0);
    detailsRow->addLayout(details);
    detailsRow->addStretch(1);
    window->addLayout(detailsRow, 1, 0);
    window->addWidget(sideColumn_, 0, 1, 2, 1);
    sideColumn_->setFloor(kDesignedHeight - kBottomMargin);
    // The window is as large as what it shows asks, no more: nothing would fill more room.
    window->setSizeConstraint(QLayout::SetFixedSize);
}

void DeclinaisonForm::languageChange() {
    setWindowTitle(tr("Calcul Declination"));
    QuitPushButton->setText(tr("&Quit"));
    QuitPushButton->setShortcut(QKeySequence(tr("Alt+Q")));
    // Rebuilt with the selection a start makes, as if no year had been chosen.
    rebuildYearList(ui::ModelYears::kNoYear);
    textLabel1->setText(tr("<p align=\"center\">Latitude</p>"));
    textLabel2->setText(tr("<p align=\"center\">Longitude</p>"));
    textLabel3->setText(tr("<p align=\"center\">                       Year</p>"));
    textLabel5->setText(tr("<p align=\"center\">Variation</p>"));
    textLabel4->setText(tr("<p align=\"center\">Altitude</p>"));
    DeclinaisonLabel->setText(tr("<font color=\"#aa0000\"></font>"));
    // The details describe the result, which has just been blanked.
    showDetails(NAN, 0.0f, 0.0f, 0.0f, 0.0f);
    setAccessibleTexts();
    if (DatePanel)
        DatePanel->languageChange();
    if (placeSearch_)
        placeSearch_->languageChange();
    if (chartViewSwitch_)
        chartViewSwitch_->languageChange();
    // The list may have moved to another year.
    if (liveChart_)
        drawLiveChart();
}

void DeclinaisonForm::setAccessibleTexts() {
    LatitudeLineEdit->setAccessibleName(tr("Latitude"));
    LatitudeLineEdit->setAccessibleDescription(tr("degrees north"));
    LongitudeLineEdit->setAccessibleName(tr("Longitude"));
    LongitudeLineEdit->setAccessibleDescription(tr("degrees east"));
    YearComboBox->setAccessibleName(tr("Year"));
    AltitudeLineEdit->setAccessibleName(tr("Altitude"));
    AltitudeLineEdit->setAccessibleDescription(tr("metres"));
    // The result is read by its number, its accessible name as a label's text is, and a new
    // number is announced as its name changing; its caption "Variation" labels it, and its
    // description is its details (showDetails): the side of the declination.
    MondePixMapLabel->setAccessibleName(
        ChartViewSwitch::chartName(liveChart_ ? liveChart_->view() : chart::ChartView::Mercator));
}

// Each default text already computes through the text-changed connections.
void DeclinaisonForm::init() {
    installNumberValidator(LatitudeLineEdit);
    LatitudeLineEdit->setText(QStringLiteral("47.92"));
    installNumberValidator(LongitudeLineEdit);
    LongitudeLineEdit->setText(QStringLiteral("-5.53"));
    installNumberValidator(AltitudeLineEdit);
    AltitudeLineEdit->setText(QStringLiteral("0"));
    ValidPeriod();
    CalculDeclinaison();
    setForegroundColor(DeclinaisonLabel, resultColor());
    LatitudeLineEdit->setFocus();
    LatitudeLineEdit->selectAll();
}

// undo() and clear() change a field's text and so run this slot again, nested, before the
// steps that follow them; each nested run shows its own result and may refuse on its own.
void DeclinaisonForm::CalculDeclinaison() {
    // A queued signal (the gazetteer ready, say) may arrive while the failure box of a load is
    // up; the process ends when it is closed, and the reason is shown once.
    if (loadFailureShowing())
        return;
    float latitude = fieldValue(LatitudeLineEdit);
    if (coord.ControlLatitude(latitude)) {
        LatitudeLineEdit->undo();
        LongitudeLineEdit->deselect();
        LongitudeLineEdit->clearFocus();
        QMessageBox::information(this, kMessageTitle, kLatitudeMessage);
        LatitudeLineEdit->clear();
        LatitudeLineEdit->setFocus();
        // Go on with what the field holds now, so that the result shown and the place kept
        // are those of the fields, not of the value just refused.
        latitude = fieldValue(LatitudeLineEdit);
    }
    latitude = coord.AssignLatitude(latitude);

    float longitude = fieldValue(LongitudeLineEdit);
    if (coord.ControlLongitude(longitude)) {
        LongitudeLineEdit->undo();
        YearComboBox->clearFocus();
        AltitudeLineEdit->deselect();
        QMessageBox::information(this, kMessageTitle, kLongitudeMessage);
        LongitudeLineEdit->clear();
        LongitudeLineEdit->setFocus();
        longitude = fieldValue(LongitudeLineEdit);
    }
    longitude = coord.AssignLongitude(longitude);

    const float year = selectedYear();

    float altitude = fieldValue(AltitudeLineEdit);
    if (coord.ControlAltitude(altitude)) {
        refuseAltitude();
        altitude = fieldValue(AltitudeLineEdit);
    }
    altitude = coord.AssignAltitude(altitude);

    if (library_) {
        showLibraryResult(latitude, longitude, altitude);
        return;
    }

    float declination = calcul_decliner(latitude, longitude, year, altitude);
    // A file of another epoch moves the year list; the result shown is that of the file just
    // read at the year the list now shows.
    const bool otherModel = followLoadedModel();
    if (otherModel && selectedYear() != year)
        declination = calcul_decliner(latitude, longitude, selectedYear(), altitude);
    // The chart is that of the model just read.
    if (otherModel)
        drawLiveChart();
    showNumber(declination, altitude);
    // The year of the computation shown, which the line above may have moved.
    showDetails(declination, latitude, longitude, selectedYear(), altitude);
    MagneticModel loaded = MagneticModel::loaded();
    throughTimePanel_->showPlace(latitude, longitude, altitude, QDate(int(selectedYear()), 1, 1), selectedYear(), loaded);
}

void DeclinaisonForm::showNumber(float declination, float altitude) {
    // An infinite altitude, for one, yields no number: leave the field empty rather than
    // show "nan" or "inf". Nor is a number shown for a place deep inside the Earth, where the
    // model is not made to answer; the details say why.
    ui::showAndAnnounce(DeclinaisonLabel, std::isfinite(declination) && !(altitude < kLowestAltitude_m)
                                              ? QString::fromStdString(numbers::fixed(static_cast<double>(declination), 2))
                                              : QString());
}

void DeclinaisonForm::showDetails(float declination, float latitude, float longitude, float year, float altitude) {
    showWords(
        declination, latitude, longitude, altitude,
        [&] { return detailsOfLoadedModel(declination, latitude, longitude, year, altitude); },
        DeclinationText::source(modelName_, year));
}

void DeclinaisonForm::showWords(float declination, float latitude, float longitude, float altitude,
                                const std::function<DeclinationDetails()>& words, const QString& source) {
    QString details;
    QString shownDetails;
    QString warning;
    if (altitude < kLowestAltitude_m) {
        details = shownDetails = DeclinationText::belowLowestAltitude();
    } else if (std::isfinite(declination)) {
        DeclinationDetails said = words();
        nameNearPlace(&said, latitude, longitude);
        details = DeclinationText::details(said);
        shownDetails = DeclinationText::withoutCompassWarning(said);
        warning = DeclinationText::zoneWarning(said.horizontal_intensity_nT);
        // An empty place field counts as 0, as designed (a refused value empties its field):
        // the details say so, or they would name a place nobody typed.
        QStringList empty;
        if (LatitudeLineEdit->text().trimmed().isEmpty())
            empty << tr("latitude empty: computed for 0\u00b0");
        if (LongitudeLineEdit->text().trimmed().isEmpty())
            empty << tr("longitude empty: computed for 0\u00b0");
        if (!empty.isEmpty()) {
            details = empty.join(QStringLiteral("; ")) % QLatin1Char('\n') % details;
            shownDetails = empty.join(QStringLiteral("; ")) % QLatin1Char('\n') % shownDetails;
        }
    }
    // The compass warning stands out above the details, not as their last line.
    compassWarning_->showWarning(warning);
    ui::showAndAnnounce(DetailsLabel, shownDetails);
    DeclinaisonLabel->setToolTip(details);
    DeclinaisonLabel->setAccessibleDescription(details);
    // The grid from the fields' text in double: in float an MGRS square of a metre could move
    // to its neighbour. A place given by the search, while the fields show it, in its full value
    // and its MGRS reference's zone: the reference comes back as it went in.
    if (northsPanel_) {
        if (givenPlace_ && givenPlace_->latitude_text == LatitudeLineEdit->text() &&
            givenPlace_->longitude_text == LongitudeLineEdit->text())
            northsPanel_->showPlace(givenPlace_->latitude_deg, givenPlace_->longitude_deg, declination, source,
                                    givenPlace_->utm_zone);
        else
            northsPanel_->showPlace(decimalValue(LatitudeLineEdit->text()), decimalValue(LongitudeLineEdit->text()),
                                    declination, source);
    }
}

void DeclinaisonForm::nameNearPlace(DeclinationDetails* words, float latitude, float longitude) {
    if (!placeSearch_)
        return;
    words->near_place = placeSearch_->nearPlace(latitude, longitude);
    // Of two places of one name, the search offers the one near the fields first.
    placeSearch_->setSearchFrom(latitude, longitude);
}

void DeclinaisonForm::refuseAltitude() {
    AltitudeLineEdit->undo();
    QMessageBox::information(this, kMessageTitle, kAltitudeMessage);
    AltitudeLineEdit->clear();
    AltitudeLineEdit->setFocus();
}

float DeclinaisonForm::selectedYear() const {
    return static_cast<float>(years_.yearAt(YearComboBox->currentIndex()));
}

void DeclinaisonForm::rebuildYearList(int keptYear) {
    const int index = years_.indexToSelect(QDate::currentDate().year(), keptYear);
    // Rebuilding the list moves the current index (to -1, 0, then the selection); none of
    // these is a pick by the user, so none may start a computation.
    const QSignalBlocker quiet(YearComboBox);
    YearComboBox->clear();
    // Each year still goes through the translation hook, as every visible text does; the
    // year a computation takes comes from the item's index, never from its text.
    for (int i = 0; i < ui::ModelYears::kCount; ++i)
        YearComboBox->addItem(tr(QByteArray::number(years_.yearAt(i)).constData()));
    YearComboBox->setCurrentIndex(index);
}

bool DeclinaisonForm::followLoadedModel() {
    const ModelHeader header = loaded_model_header();
    const QString name = QString::fromLatin1(header.name);
    const bool changed = name != modelName_ || header.epoch != modelEpoch_;
    modelName_ = name;
    modelEpoch_ = header.epoch;
    const std::optional<ui::ModelYears> years = ui::ModelYears::forEpoch(header.epoch);
    if (years && *years != years_) {
        const int chosenYear = years_.yearAt(YearComboBox->currentIndex());
        years_ = *years;
        rebuildYearList(chosenYear);
    }
    return changed;
}

// The six contact lines tell what to do today: the agency has a new name, every release of
// the model is free, and the current one ships with declimap in a folder of its own.
QString DeclinaisonForm::expiryWarning() const {
    const QString installedFolder = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                    QStringLiteral("/../share/declimap/models/") + kTodaysModelFolder);
    const QString howToStart =
        QFileInfo::exists(installedFolder + QStringLiteral("/WMM.COF"))
            ? tr("In a terminal: cd %1 && declimap").arg(installedFolder)
            : tr("In a terminal: cd share/declimap/models/%1 && declimap").arg(kTodaysModelFolder);
    const QStringList contact = {
        tr("NIMA is now the National Geospatial-Intelligence Agency (NGA)."),
        tr("Each new World Magnetic Model is public and free to use."),
        tr("Today's model, %1, ships with declimap.").arg(QStringLiteral("WMM-2025")),
        tr("To use it, choose \"Declimap (WMM-2025)\" in the desktop menu,"),
        tr("or start declimap in the folder that holds it."),
        howToStart,
    };
    QString text = kExpiryWarningStart;
    for (const QString& line : contact)
        text += QStringLiteral("\n         ") + line;
    return text;
}

void DeclinaisonForm::ValidPeriod() {
    // A library holds today until its last day.
    const bool past = library_ ? DatePanel->dateEdit()->maximumDate() < QDate::currentDate()
                               : years_.clockIsPast(QDate::currentDate().year());
    if (past)
        QMessageBox::information(this, kMessageTitle, expiryWarning());
}

void DeclinaisonForm::keyPressEvent(QKeyEvent* /*e*/) {}

void DeclinaisonForm::mousePressEvent(QMouseEvent* e) {
    // Whole pixels from the chart's top-left corner, whatever the button or modifiers.
    const int x = qFloor(e->position().x());
    const int y = qFloor(e->position().y());

    float altitude = fieldValue(AltitudeLineEdit);
    if (coord.ControlAltitude(altitude)) {
        refuseAltitude();
        altitude = fieldValue(AltitudeLineEdit);
    }
    coord.AssignAltitude(altitude);

    if (liveChart_->shownView() != chart::ChartView::Mercator) {
        pickOnPolarView(QPointF(x, y));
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
    // A place found or an MGRS square is finer than a pixel: as many decimals as it needs, up
    // to 6 (a tenth of a metre), at least 2, so the place computed is the place named.
    constexpr int kMostDecimals = 6;
    constexpr int kFewestDecimals = 2;
    const auto text = [](double value) {
        QString written = QString::fromStdString(numbers::fixed(value, kMostDecimals));
        while (written.size() - written.indexOf(QLatin1Char('.')) - 1 > kFewestDecimals && written.endsWith(QLatin1Char('0')))
            written.chop(1);
        return written;
    };
    givenPlace_ = GivenPlace{text(latitude_deg), text(longitude_deg), latitude_deg, longitude_deg, utm_zone};
    showPlaceTexts(givenPlace_->latitude_text, givenPlace_->longitude_text);
}

void DeclinaisonForm::showPlaceTexts(const QString& latitude, const QString& longitude) {
    LatitudeLineEdit->setText(latitude);
    LongitudeLineEdit->setText(longitude);
    // The fields are read again, so the result is that of the texts shown.
    CalculDeclinaison();
    setForegroundColor(DeclinaisonLabel, resultColor());
    LatitudeLineEdit->setFocus();
    LatitudeLineEdit->selectAll();
}

// ---- The live chart ----

void DeclinaisonForm::connectChartViews() {
    connect(chartViewSwitch_, &ChartViewSwitch::viewChanged, this, [this](chart::ChartView view) {
        liveChart_->setView(view);
        MondePixMapLabel->setAccessibleName(ChartViewSwitch::chartName(view));
    });
    connect(liveChart_, &LiveChart::polarViewWanted, chartViewSwitch_, &ChartViewSwitch::setView);
    // The edge marker, while it shows, comes right after the place's fields; the view's list
    // after the search, at the end of the cycle (Alt+V reaches it directly).
    setTabOrder(LongitudeLineEdit, liveChart_->edgeMarker());
    setTabOrder(placeSearch_->field(), chartViewSwitch_->list());
}

void DeclinaisonForm::pickOnPolarView(QPointF position) {
    // Off the view's disc nothing is picked, as off the world chart's rectangle.
    if (const std::optional<QPointF> place = liveChart_->placeAt(position))
        fillPlace(static_cast<float>(place->x()), static_cast<float>(place->y()));
}

void DeclinaisonForm::drawLiveChart() {
    if (!library_) {
        liveChart_->draw(selectedYear());
        return;
    }
    const model::LibraryModel* entry = nullptr;
    float year = 0.0f;
    const std::optional<MagneticModel> model = libraryModel(&entry, &year);
    // A day in a gap of the library has no chart; the date field says so.
    if (!model)
        return;
    liveChart_->draw(*model, year,
                     QString::fromStdString(entry->name) + QStringLiteral(" \u00b7 ") +
                         DatePanel->date().toString(Qt::ISODate));
}

// ---- A model library ----

void DeclinaisonForm::openLibraryHere() {
    const std::string here = QFile::encodeName(QDir::currentPath()).toStdString();
    // is_library says no for a folder with a WMM.COF of any kind, a broken link included.
    if (!model::ModelLibrary::is_library(here))
        return;
    model::Result<model::ModelLibrary> opened = model::ModelLibrary::open(model::with_user_library(here));
    if (!opened) {
        // As a coefficient file that cannot be read: the reason on standard error and in a
        // box, then status 2.
        const std::string error = opened.error().located();
        std::fprintf(stderr, "%s\n", cli::escaped(error).c_str());
        showLoadFailure(error.c_str());
        std::exit(2);
    }
    library_ = std::make_shared<model::ModelLibrary>(std::move(*opened));
    // The models that answer still do; those left out are named once, before the window.
    if (!library_->left_out().empty()) {
        QStringList lines;
        for (const model::LeftOutModel& left : library_->left_out()) {
            std::fprintf(stderr, "declimap: warning: model %s left out: %s\n", cli::escaped(left.folder).c_str(),
                         cli::escaped(left.reason).c_str());
            lines << tr("%1 left out: %2").arg(QString::fromStdString(left.folder), QString::fromStdString(left.reason));
        }
        QMessageBox::information(this, kMessageTitle, lines.join(QLatin1Char('\n')));
    }
    const auto toQDate = [](const model::CivilDate& d) { return QDate(d.year, d.month, d.day); };
    DatePanel = new ui::DatePanel(this, toQDate(library_->first_day()), toQDate(library_->last_day()),
                                  QDate::currentDate());
    // The year box shows the date's year; the date is picked in the date row. It and its
    // caption are drawn as the desktop draws disabled controls: the design's black was given to
    // every colour group, the disabled one too, and would make them look live.
    YearComboBox->setEnabled(false);
    textLabel3->setEnabled(false);
    for (QWidget* shown : {static_cast<QWidget*>(YearComboBox), static_cast<QWidget*>(textLabel3)}) {
        QPalette palette = shown->palette();
        const QPalette desktop = QApplication::palette(shown);
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Window,
                                         QPalette::Base, QPalette::Button})
            palette.setColor(QPalette::Disabled, role, desktop.color(QPalette::Disabled, role));
        shown->setPalette(palette);
    }
}

std::optional<MagneticModel> DeclinaisonForm::libraryModel(const model::LibraryModel** entry, float* year) const {
    const QDate day = DatePanel->date();
    const model::CivilDate date{day.year(), day.month(), day.day()};
    // The field's range is the library's first to last day; a library with a gap between its
    // models has days in it that no model answers.
    *entry = library_->for_date(date);
    const double decimal = model::decimal_year(date);
    *year = static_cast<float>(decimal);
    if (*entry == nullptr)
        return std::nullopt;
    return MagneticModel(library_->at(**entry, decimal));
}

void DeclinaisonForm::showLibraryResult(float latitude, float longitude, float altitude) {
    const model::LibraryModel* entry = nullptr;
    float year = 0.0f;
    std::optional<MagneticModel> answering = libraryModel(&entry, &year);
    // The year box shows the year of the date, which alone counts.
    {
        const QSignalBlocker quiet(YearComboBox);
        const QString yearText = QString::number(DatePanel->date().year());
        if (YearComboBox->count() != 1 || YearComboBox->itemText(0) != yearText) {
            YearComboBox->clear();
            YearComboBox->addItem(yearText);
        }
    }
    DatePanel->showNoModel(!answering);
    if (!answering) {
        showNoLibraryModel(latitude, longitude);
        return;
    }
    MagneticModel& model = *answering;
    const float altitude_km = altitude / kMetresPerKilometre;
    const float declination = model.field(altitude_km, latitude, longitude, year).declination_deg;
    // As for a coefficient file: no number deep inside the Earth, and the details say why.
    showNumber(declination, altitude);
    const QString date = DatePanel->date().toString(Qt::ISODate);
    showWords(
        declination, latitude, longitude, altitude,
        [&] {
            DeclinationDetails words =
                detailsOfModel(model, declination, latitude, longitude, year, altitude, entry->uncertainty);
            words.date = date;
            return words;
        },
        QString::fromLatin1(model.name()) % QStringLiteral(", ") % date);
    throughTimePanel_->showPlace(latitude, longitude, altitude, DatePanel->date(), year, model);
}

std::shared_ptr<const model::ModelLibrary> DeclinaisonForm::installedLibrary() {
    const std::string installed = model::installed_library_folder(
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
    // Without an installed library the strip through time stays empty; the result does not
    // depend on it.
    model::Result<model::ModelLibrary> opened = model::ModelLibrary::open(model::with_user_library(installed));
    if (!opened)
        return nullptr;
    return std::make_shared<model::ModelLibrary>(std::move(*opened));
}

void DeclinaisonForm::showNoLibraryModel(float latitude, float longitude) {
    // In place, without a box: stepping the date through a gap is no mistake of the user's.
    ui::showAndAnnounce(DeclinaisonLabel, QString());
    const QString details = tr("No model for %1: the library covers %2.")
                                .arg(DatePanel->date().toString(Qt::ISODate),
                                     QString::fromStdString(model::describe_spans(library_->covered_spans())));
    compassWarning_->showWarning(QString());
    ui::showAndAnnounce(DetailsLabel, details);
    DeclinaisonLabel->setToolTip(details);
    DeclinaisonLabel->setAccessibleDescription(details);
    if (northsPanel_)
        northsPanel_->showPlace(latitude, longitude, std::nan(""), QString());
}

void DeclinaisonForm::markPlaceOnChart() {
    // A field that is empty, or holds no finished number yet, marks no place.
    if (LatitudeLineEdit->hasAcceptableInput() && LongitudeLineEdit->hasAcceptableInput())
        liveChart_->markPlace(fieldValue(LatitudeLineEdit), fieldValue(LongitudeLineEdit));
    else
        liveChart_->clearPlace();
}
