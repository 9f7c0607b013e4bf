// What the dialog tells a compass user beyond the number: the details line under the fields,
// the result's tooltip and accessible description, the accessible names, the contrast of
// every text under a dark desktop palette, the decimal comma of the desktop's locale, and the
// window's size limits. Offscreen, with the real model, coordinates and chart linked in; each
// run in a temporary folder holding a copy of the coefficients.
//
// With DECLIMAP_PICTURES set to a folder, darkPalette and detailsPicture also save the
// pictures of docs/ there (screenshot-dark.png, details.png).
#include <QtTest>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QValidator>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>

#include "ui/declinaisonform.h"
#include "ui/sidecolumn.h"
#include <QScrollBar>
#include "tests/ui/darkwindow.h"
#include "tests/ui/eventbound.h"
#include "tests/ui/messageboxcloser.h"
#include "chart/declinationchart.h"
#include "ui/declinationtext.h"
#include "model/geomag.h"
#include "numbers/numbers.h"
#include "ui/livechart.h"
#include "ui/theme.h"
#include "ui/northspanel.h"
#include "ui/placesearch.h"
#include "tests/reference/reference_field.h"

namespace {

constexpr float kDefaultLatitude = 47.92f;
constexpr float kDefaultLongitude = -5.53f;

using darkwindow::contrast;
using darkwindow::kLeastTextContrast;
using darkwindow::luminance;

using darkwindow::darkPalette;

// Types over a field's text, as a user who selects it first.
void typeInto(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

// The yearly change a details text gives, in minutes east; false if it names none.
bool changeInText(const QString& details, int* minutes_east) {
    static const QRegularExpression change(QStringLiteral("(\\d+)′ (?:([EW]) )?a year"));
    const QRegularExpressionMatch m = change.match(details);
    if (!m.hasMatch())
        return false;
    *minutes_east = m.captured(1).toInt() * (m.captured(2) == QLatin1String("W") ? -1 : 1);
    return true;
}

// The compass warning a dialog shows above its details, or empty where it shows none.
QString zoneLine(const QWidget* form) {
    const auto* warning = form->findChild<QWidget*>(QStringLiteral("CompassWarning"));
    const auto* words = form->findChild<QLabel*>(QStringLiteral("CompassWarningLabel"));
    return warning && words && warning->isVisible() ? words->text() : QString();
}

}  // namespace

class TestDetails : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // The texts on their own.
    void angleText_data();
    void angleText();
    void yearlyChangeText_data();
    void yearlyChangeText();
    void datedDetailsText_data();
    void datedDetailsText();
    void compassZones_data();
    void compassZones();
    void detailsText_data();
    void detailsText();
    void altitudeCautionText_data();
    void altitudeCautionText();

    // The details line in the dialog.
    void detailsChild();
    void defaultDetails();
    void detailsFollowTheResult();
    void detailsNameTheModelRead();
    void yearlyChangeAgreesWithModel_data();
    void yearlyChangeAgreesWithModel();
    void agonicLine();
    void gridVariationFromFiftyFiveDegrees_data();
    void gridVariationFromFiftyFiveDegrees();
    void zoneThresholds_data();
    void zoneThresholds();
    void altitudeOutsideTheModelsRange_data();
    void altitudeOutsideTheModelsRange();
    void resultCanBeCopied();
    void windowSizeLimits();

    // Accessibility, themes, locales.
    void accessibleTexts();
    void darkPalette();
    void detailsPicture();
    void decimalComma_data();
    void decimalComma();
    void desktopLocale();
    void unfinishedNumberIsSaid_data();
    void unfinishedNumberIsSaid();
    void emptyFieldIsSaid();

private:
    [[nodiscard]] bool createForm();
    // With DECLIMAP_PICTURES set: once the chart of the model read is on screen (as a user
    // sees the window, not the built-in chart of the first paint), saves the dialog there
    // under NAME. Without it, does nothing and succeeds.
    [[nodiscard]] bool savePicture(const QString& name) const;
    float selectedYear() const;
    // The details the dialog should show for what its fields hold, from the model directly.
    QString expectedDetails() const;
    // The latitude where the horizontal intensity crosses a limit along a meridian, from the
    // weak side (near the dip pole) to the strong side.
    static float crossing(float weakLatitude, float strongLatitude, float longitude, float year, double limit_nT);

    QTemporaryDir workDir_;
    QLocale startLocale_;
    QPalette startPalette_;
    ReferenceModel reference_;
    std::unique_ptr<MessageBoxCloser> boxes_;
    std::unique_ptr<DeclinaisonForm> form_;
};

void TestDetails::initTestCase() {
    QVERIFY(workDir_.isValid());
    QVERIFY(QFile::copy(QStringLiteral(DECLIMAP_SHIPPED_COEFFICIENTS), workDir_.filePath("WMM.COF")));
    QVERIFY(QDir::setCurrent(workDir_.path()));
    QVERIFY(read_reference_model("WMM.COF", &reference_));
    // The gazetteer a user's install has, for the details' "near ...": the window is measured
    // as users see it, not with the notice of a missing gazetteer in its column.
    PlaceSearch::useGazetteerFile(QStringLiteral(DECLIMAP_BUILD_PLACES_DIR "/gazetteer.index"));
    startLocale_ = QLocale();
    startPalette_ = QApplication::palette();
}

void TestDetails::init() {
    boxes_ = std::make_unique<MessageBoxCloser>();
}

void TestDetails::cleanup() {
    form_.reset();
    boxes_.reset();
    QLocale::setDefault(startLocale_);
    QApplication::setPalette(startPalette_);
}

bool TestDetails::createForm() {
    form_ = std::make_unique<DeclinaisonForm>();
    // Today's clock is past the model's life span: that warning, and no other box.
    for (const QString& text : boxes_->take()) {
        if (!text.contains(QLatin1String("LIFE SPAN"))) {
            qWarning() << "unexpected box while building the dialog:" << text;
            return false;
        }
    }
    form_->show();
    if (!QTest::qWaitForWindowExposed(form_.get(), kEventBound_ms))
        return false;
    // The gazetteer arrives a moment after the window; the details then name a place nearby and
    // the column may grow. Measurements start from the window as it settles.
    const auto* search = form_->findChild<PlaceSearch*>();
    if (!search || !QTest::qWaitFor([search] { return search->isReady(); }, kEventBound_ms))
        return false;
    QCoreApplication::processEvents();
    return true;
}

// Item i of the year list is the whole year of the model's epoch plus i.
bool TestDetails::savePicture(const QString& name) const {
    const QString folder = qEnvironmentVariable("DECLIMAP_PICTURES");
    if (folder.isEmpty())
        return true;
    const LiveChart* chart = form_->MondePixMapLabel->findChild<LiveChart*>();
    if (chart == nullptr ||
        !QTest::qWaitFor([chart] { return !chart->shownCaption().isEmpty() && chart->drawingsRunning() == 0; },
                         kEventBound_ms))
        return false;
    return form_->grab().save(QDir(folder).filePath(name));
}

float TestDetails::selectedYear() const {
    return std::floor(loaded_model_header().epoch) + static_cast<float>(form_->YearComboBox->currentIndex());
}

QString TestDetails::expectedDetails() const {
    const float latitude = form_->LatitudeLineEdit->text().toFloat();
    const float longitude = form_->LongitudeLineEdit->text().toFloat();
    const float altitude = form_->AltitudeLineEdit->text().toFloat();
    const float year = selectedYear();
    const float declination = calcul_decliner(latitude, longitude, year, altitude);
    if (altitude < kLowestAltitude_m)
        return DeclinationText::belowLowestAltitude();
    if (!std::isfinite(declination))
        return QString();
    const QString details =
        DeclinationText::details(detailsOfLoadedModel(declination, latitude, longitude, year, altitude));
    // An empty place field is said first.
    QStringList empty;
    if (form_->LatitudeLineEdit->text().isEmpty())
        empty << QStringLiteral("latitude empty: computed for 0\u00b0");
    if (form_->LongitudeLineEdit->text().isEmpty())
        empty << QStringLiteral("longitude empty: computed for 0\u00b0");
    return empty.isEmpty() ? details : empty.join(QStringLiteral("; ")) + QLatin1Char('\n') + details;
}

// ---- The texts ----

void TestDetails::angleText_data() {
    QTest::addColumn<double>("minutes");  // signed, east positive; the angle is minutes / 60
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0.0 << "0°00′";
    QTest::newRow("negative zero") << -0.0 << "0°00′";
    QTest::newRow("just east of zero rounds to no side") << 0.49 << "0°00′";
    QTest::newRow("just west of zero rounds to no side") << -0.49 << "0°00′";
    QTest::newRow("half a minute east rounds away") << 0.5 << "0°01′ E";
    QTest::newRow("half a minute west rounds away") << -0.5 << "0°01′ W";
    QTest::newRow("Brest 2004") << -243.0 << "4°03′ W";
    QTest::newRow("twelve and a half east") << 750.0 << "12°30′ E";
    QTest::newRow("59.49 stays") << 59.49 << "0°59′ E";
    QTest::newRow("59.5 carries") << 59.5 << "1°00′ E";
    QTest::newRow("-59.5 carries") << -59.5 << "1°00′ W";
    QTest::newRow("3°59.4 stays") << 239.4 << "3°59′ E";
    QTest::newRow("3°59.5 carries west") << -239.5 << "4°00′ W";
    QTest::newRow("3°59.6 carries west") << -239.6 << "4°00′ W";
    QTest::newRow("beyond 100 east") << 7410.0 << "123°30′ E";
    QTest::newRow("beyond 100 west") << -9375.0 << "156°15′ W";
    QTest::newRow("just past 100 west") << -6000.5 << "100°01′ W";
    QTest::newRow("180 east") << 10800.0 << "180°00′ E";
    QTest::newRow("179°59.5 west carries to 180") << -10799.5 << "180°00′ W";
}

void TestDetails::angleText() {
    QFETCH(double, minutes);
    QFETCH(QString, text);
    QCOMPARE(DeclinationText::angle(minutes / 60.0), text);
}

void TestDetails::yearlyChangeText_data() {
    QTest::addColumn<double>("minutes");  // signed minutes a year, east positive
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0.0 << "0′ a year";
    QTest::newRow("under half east") << 0.49 << "0′ a year";
    QTest::newRow("under half west") << -0.49 << "0′ a year";
    QTest::newRow("half east") << 0.5 << "1′ E a year";
    QTest::newRow("half west") << -0.5 << "1′ W a year";
    QTest::newRow("nine east") << 9.0 << "9′ E a year";
    QTest::newRow("8.6 west") << -8.6 << "9′ W a year";
    QTest::newRow("59.4 east stays in minutes") << 59.4 << "59′ E a year";
    // From 60′ on, degrees and minutes: "2025′ E a year" read as a year (86 N 140 E).
    QTest::newRow("59.5 east rounds to a degree") << 59.5 << "1°00′ E a year";
    QTest::newRow("two and a half degrees west") << -150.0 << "2°30′ W a year";
    QTest::newRow("2025 minutes east") << 2025.0 << "33°45′ E a year";
}

void TestDetails::yearlyChangeText() {
    QFETCH(double, minutes);
    QFETCH(QString, text);
    QCOMPARE(DeclinationText::yearlyChange(minutes / 60.0), text);
}

void TestDetails::compassZones_data() {
    QTest::addColumn<double>("horizontal_nT");
    QTest::addColumn<int>("zone");

    QTest::newRow("at a dip pole") << 0.0 << int(CompassZone::Unreliable);
    QTest::newRow("just under 2000") << 1999.999 << int(CompassZone::Unreliable);
    QTest::newRow("2000") << 2000.0 << int(CompassZone::Caution);
    QTest::newRow("just under 6000") << 5999.999 << int(CompassZone::Caution);
    QTest::newRow("6000") << 6000.0 << int(CompassZone::Reliable);
    QTest::newRow("equator") << 30000.0 << int(CompassZone::Reliable);
}

void TestDetails::compassZones() {
    QFETCH(double, horizontal_nT);
    QFETCH(int, zone);
    QCOMPARE(int(compassZone(horizontal_nT)), zone);
}

void TestDetails::detailsText_data() {
    QTest::addColumn<double>("declination_deg");
    QTest::addColumn<double>("change_minutes");
    QTest::addColumn<double>("year");
    QTest::addColumn<bool>("hasGrid");
    QTest::addColumn<double>("grid_deg");
    QTest::addColumn<double>("horizontal_nT");
    QTest::addColumn<QString>("text");

    QTest::newRow("mid-latitudes") << -4.05 << 9.0 << 2004.0 << false << 0.0 << 21000.0
                                   << "4°03′ W  ·  9′ E a year  ·  WMM-2000, 2004";
    QTest::newRow("on the agonic line") << 0.004 << -6.2 << 2001.0 << false << 0.0 << 25000.0
                                        << "0°00′  ·  6′ W a year  ·  WMM-2000, 2001";
    QTest::newRow("fractional year") << 1.0 << 0.0 << 2004.5 << false << 0.0 << 25000.0
                                     << "1°00′ E  ·  0′ a year  ·  WMM-2000, 2004.5";
    QTest::newRow("grid variation, reliable") << 12.5 << 1.0 << 2002.0 << true << -12.5 << 6000.0
                                              << "12°30′ E  ·  1′ E a year  ·  WMM-2000, 2002\n"
                                                 "grid variation (polar grid, Greenwich) 12°30′ W";
    QTest::newRow("grid variation, caution") << -20.0 << 30.0 << 2003.0 << true << 110.0 << 5999.7
                                             << "Caution: weak horizontal field (5999 nT); compass less reliable\n"
                                                "20°00′ W  ·  30′ E a year  ·  WMM-2000, 2003\n"
                                                "grid variation (polar grid, Greenwich) 110°00′ E";
    QTest::newRow("caution at 2000 exactly") << 30.0 << 0.0 << 2000.0 << false << 0.0 << 2000.0
                                             << "Caution: weak horizontal field (2000 nT); compass less reliable\n"
                                                "30°00′ E  ·  0′ a year  ·  WMM-2000, 2000";
    QTest::newRow("unreliable") << -150.0 << -150.0 << 2005.0 << true << 0.0 << 1999.9
                                << "Compass unreliable here: horizontal field only 1999 nT\n"
                                   "150°00′ W  ·  2°30′ W a year  ·  WMM-2000, 2005\n"
                                   "grid variation (polar grid, Greenwich) 0°00′";
}

void TestDetails::detailsText() {
    QFETCH(double, declination_deg);
    QFETCH(double, change_minutes);
    QFETCH(double, year);
    QFETCH(bool, hasGrid);
    QFETCH(double, grid_deg);
    QFETCH(double, horizontal_nT);
    QFETCH(QString, text);

    DeclinationDetails details;
    details.declination_deg = declination_deg;
    details.change_deg_per_year = change_minutes / 60.0;
    details.model_name = QStringLiteral("WMM-2000");
    details.year = year;
    details.has_grid_variation = hasGrid;
    details.grid_variation_deg = grid_deg;
    details.horizontal_intensity_nT = horizontal_nT;
    QCOMPARE(DeclinationText::details(details), text);
    // The dialog shows the warning apart, above the rest.
    const QString warning = DeclinationText::zoneWarning(horizontal_nT);
    QCOMPARE(DeclinationText::withoutCompassWarning(details),
             warning.isEmpty() ? text : text.section(QLatin1Char('\n'), 1));
}

// A library's result: the model and the day, the published uncertainty where there is one
// (WMM-2025's 0.29° at H = 41 875 nT is 0°17′), and no rate where it is no number (H = 0).
void TestDetails::datedDetailsText_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("date");
    QTest::addColumn<double>("change_minutes");
    QTest::addColumn<double>("uncertainty_deg");  // negative: none published
    QTest::addColumn<QString>("text");

    QTest::newRow("IGRF-14, no uncertainty")
        << "IGRF-14"
        << "1962-05-01" << 6.2 << -1.0 << "9°43′ W  ·  6′ E a year  ·  IGRF-14, 1962-05-01";
    QTest::newRow("WMM-2025 at H = 41 875 nT")
        << "WMM-2025"
        << "2026-12-17" << 9.0 << model::declination_uncertainty_deg(model::kWmm2025DeclinationUncertainty, 41875.0)
        << "9°43′ W ± 0°17′  ·  9′ E a year  ·  WMM-2025, 2026-12-17";
    QTest::newRow("WMM-2025 at H = 2000 nT")
        << "WMM-2025"
        << "2029-12-31" << 9.0 << model::declination_uncertainty_deg(model::kWmm2025DeclinationUncertainty, 2000.0)
        << "9°43′ W ± 2°43′  ·  9′ E a year  ·  WMM-2025, 2029-12-31";
    QTest::newRow("rate not a number") << "IGRF-14"
                                       << "1900-01-01" << double(NAN) << -1.0 << "9°43′ W  ·  IGRF-14, 1900-01-01";
}

void TestDetails::datedDetailsText() {
    QFETCH(QString, model);
    QFETCH(QString, date);
    QFETCH(double, change_minutes);
    QFETCH(double, uncertainty_deg);
    QFETCH(QString, text);

    DeclinationDetails details;
    details.declination_deg = -9.72;
    details.change_deg_per_year = change_minutes / 60.0;
    details.model_name = model;
    details.year = 1962.33;  // the date, not the year, is written
    details.date = date;
    if (uncertainty_deg >= 0)
        details.uncertainty_deg = uncertainty_deg;
    details.horizontal_intensity_nT = 20000.0;
    QCOMPARE(DeclinationText::details(details), text);
}

void TestDetails::altitudeCautionText_data() {
    QTest::addColumn<double>("altitude_m");
    QTest::addColumn<bool>("caution");

    QTest::newRow("sea level") << 0.0 << false;
    QTest::newRow("lowest of the model's range") << -1000.0 << false;
    QTest::newRow("just below it") << -1000.01 << true;
    QTest::newRow("highest of the model's range") << 850000.0 << false;
    QTest::newRow("just above it") << 850000.01 << true;
    QTest::newRow("the dialog's own limit") << 1000000.0 << true;
    QTest::newRow("deep down") << -100000.0 << true;
}

// Outside the heights the model is made for, a line of its own: after the grid variation,
// before the compass warning (which stays the last line).
void TestDetails::altitudeCautionText() {
    QFETCH(double, altitude_m);
    QFETCH(bool, caution);

    const QString cautionLine =
        QStringLiteral("Altitude outside the model's range (-1 to 850 km): result less accurate");
    QCOMPARE(DeclinationText::altitudeCaution(altitude_m), caution ? cautionLine : QString());
    DeclinationDetails details;
    details.declination_deg = -20.0;
    details.change_deg_per_year = 0.5;
    details.model_name = QStringLiteral("WMM-2000");
    details.year = 2003.0;
    details.has_grid_variation = true;
    details.grid_variation_deg = 110.0;
    details.horizontal_intensity_nT = 5999.7;
    details.altitude_m = altitude_m;
    QStringList lines = {QStringLiteral("Caution: weak horizontal field (5999 nT); compass less reliable"),
                         QStringLiteral("20°00′ W  ·  30′ E a year  ·  WMM-2000, 2003"),
                         QStringLiteral("grid variation (polar grid, Greenwich) 110°00′ E")};
    if (caution)
        lines << cautionLine;
    QCOMPARE(DeclinationText::details(details), lines.join(QLatin1Char('\n')));
}

// ---- The details line in the dialog ----

void TestDetails::detailsChild() {
    QVERIFY(createForm());
    const QList<QWidget*> children = form_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // The twelve of the original form, the details, the compass warning above them (hidden
    // where a compass is reliable), the declination through time under them, and the side
    // column (the place search, the chart's view, the sections).
    QCOMPARE(children.size(), 16);
    auto* details = form_->findChild<QLabel*>(QStringLiteral("DetailsLabel"), Qt::FindDirectChildrenOnly);
    QVERIFY(details);
    QCOMPARE(details, form_->DetailsLabel);
    // Where the design left room for it, as high as its lines need (at least the designed 66).
    QCOMPARE(details->geometry().topLeft(), QPoint(2, 378));
    QCOMPARE(details->width(), 464);
    QVERIFY(details->height() >= 66);
    QVERIFY(details->wordWrap());
    QCOMPARE(details->textFormat(), Qt::PlainText);
    QCOMPARE(details->textInteractionFlags(), Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // It lies in the empty space: no other child overlaps it.
    for (QWidget* other : children) {
        if (other != details)
            QVERIFY2(!other->geometry().intersects(details->geometry()), qPrintable(other->objectName()));
    }

    // Outside the tab order: a full round of Tab never stops on the details or the result.
    QCOMPARE(details->focusPolicy(), Qt::ClickFocus);
    QCOMPARE(form_->DeclinaisonLabel->focusPolicy(), Qt::ClickFocus);
    QVERIFY(QTest::qWaitForWindowActive(form_.get(), kEventBound_ms));
    // The designed fields to Quit, the plot under them, then the side column: the chart's view,
    // the sections' tabs and the open section's controls (map and compass: grid, bearing,
    // old map), and round to the place search at its top and the latitude.
    auto* panel = form_->findChild<QWidget*>(QStringLiteral("NorthsPanel"));
    QVERIFY(panel);
    auto* search = form_->findChild<QLineEdit*>(QStringLiteral("PlaceSearchLineEdit"));
    QVERIFY(search);
    const QList<QWidget*> tabOrder =
        QList<QWidget*>() << form_->LongitudeLineEdit << form_->YearComboBox << form_->AltitudeLineEdit
                          << form_->QuitPushButton << form_->findChild<QWidget*>(QStringLiteral("TimePlotWidget"))
                          << form_->findChild<QWidget*>(QStringLiteral("ChartViewComboBox"))
                          << form_->Sections->tabBar() << panel->findChild<QWidget*>(QStringLiteral("GridComboBox"))
                          << panel->findChild<QWidget*>(QStringLiteral("BearingLineEdit"))
                          << panel->findChild<QWidget*>(QStringLiteral("NorthComboBox"))
                          << panel->findChild<QWidget*>(QStringLiteral("UnitComboBox"))
                          << panel->findChild<QWidget*>(QStringLiteral("MapDeclinationLineEdit")) << search
                          << form_->LatitudeLineEdit;
    form_->LatitudeLineEdit->setFocus();
    QList<QWidget*> visited;
    for (int i = 0; i < tabOrder.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
    }
    QCOMPARE(visited, tabOrder);
}

void TestDetails::defaultDetails() {
    QVERIFY(createForm());
    // Brest in 2004, WMM-2000: the independent double-precision synthesis gives -4.0491 degrees
    // (tests/ui/data/reference_declination.py), 4°02.9′ W, which rounds to 4°03′ W.
    const QString details = form_->DetailsLabel->text();
    QVERIFY2(details.startsWith(QStringLiteral("4°03′ W  ·  ")), qPrintable(details));
    QVERIFY2(details.endsWith(QStringLiteral("  ·  WMM-2000, 2004")), qPrintable(details));
    // Brest lies below 55° N and in a strong field: one line.
    QVERIFY2(!details.contains(QLatin1Char('\n')), qPrintable(details));
    QCOMPARE(details, expectedDetails());
    QCOMPARE(form_->DeclinaisonLabel->toolTip(), details);
}

// Every way the result changes, the details change with it and describe the new result.
void TestDetails::detailsFollowTheResult() {
    QVERIFY(createForm());
    QString previous = form_->DetailsLabel->text();
    auto check = [&](const char* step, bool changes) {
        const QString now = form_->DetailsLabel->text();
        if (now != expectedDetails())
            return QString::fromLatin1(step) + QStringLiteral(": details \"") + now +
                   QStringLiteral("\" for result \"") + form_->DeclinaisonLabel->text() + QLatin1Char('"');
        if (form_->DeclinaisonLabel->toolTip() != now)
            return QString::fromLatin1(step) + QStringLiteral(": tooltip differs");
        if (form_->DeclinaisonLabel->accessibleDescription() != now)
            return QString::fromLatin1(step) + QStringLiteral(": accessible description differs");
        if (changes == (now == previous))
            return QString::fromLatin1(step) + QStringLiteral(": details did not change as the result did");
        previous = now;
        return QString();
    };
    QString failure;

    typeInto(form_->LatitudeLineEdit, QStringLiteral("60"));
    failure = check("typed latitude", true);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(form_->DetailsLabel->text().contains(QLatin1String("grid variation")));

    typeInto(form_->AltitudeLineEdit, QStringLiteral("400000"));
    failure = check("typed altitude", true);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    form_->YearComboBox->setCurrentIndex(1);
    failure = check("year", true);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(form_->DetailsLabel->text().contains(QLatin1String(", 2001")));

    // A pick at the bottom-right corner of the chart: 69.98 S, 179.38 E (QTest takes (0, 0) for the centre).
    QTest::mouseClick(form_->MondePixMapLabel, Qt::LeftButton, Qt::NoModifier, QPoint(580, 319));
    QCOMPARE(form_->LatitudeLineEdit->text(), QStringLiteral("-69.98"));
    failure = check("pick", true);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    // A refused latitude: the box, then the emptied field counts as 0.
    boxes_->take();
    typeInto(form_->LatitudeLineEdit, QStringLiteral("95"));
    QCOMPARE(boxes_->take().size(), 1);
    QCOMPARE(form_->LatitudeLineEdit->text(), QString());
    failure = check("refusal", true);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    // A huge negative altitude, deep inside the Earth: no number, and the details say why.
    typeInto(form_->AltitudeLineEdit, QStringLiteral("-1e39"));
    QCOMPARE(form_->DeclinaisonLabel->text(), QString());
    QCOMPARE(form_->DetailsLabel->text(),
             QStringLiteral("No result below -100 km: the model is not made for the Earth's interior"));
    failure = check("non-finite result", true);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    // And back with a finite altitude.
    QTest::keyClick(form_->AltitudeLineEdit, Qt::Key_Backspace);
    QVERIFY(!form_->DeclinaisonLabel->text().isEmpty());
    failure = check("finite again", true);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(boxes_->take().size(), 0);
}

// A coefficient file of another epoch moves the year list; the details name the model read
// and the year the list then shows, and give that model's yearly change.
void TestDetails::detailsNameTheModelRead() {
    QVERIFY(createForm());
    const QString working = QDir::current().filePath(QStringLiteral("WMM.COF"));
    auto restore = qScopeGuard([&] {
        QFile::remove(working);
        QFile::copy(QStringLiteral(DECLIMAP_SHIPPED_COEFFICIENTS), working);
    });
    QVERIFY(QFile::remove(working));
    QVERIFY(QFile::copy(QStringLiteral(DECLIMAP_MODELS_DIR "/WMM2025/WMM.COF"), working));
    ReferenceModel reference2025;
    QVERIFY(read_reference_model(working.toStdString(), &reference2025));

    // One computation reads the new file, moves the list and shows the result of its year.
    form_->LatitudeLineEdit->setText(QStringLiteral("48.5"));
    QCOMPARE(QString::fromLatin1(loaded_model_header().name), QStringLiteral("WMM-2025"));
    const QString details = form_->DetailsLabel->text();
    QVERIFY2(details.endsWith(QStringLiteral("  ·  WMM-2025, ") + form_->YearComboBox->currentText()),
             qPrintable(details + QStringLiteral(" / ") + form_->YearComboBox->currentText()));
    QCOMPARE(details, expectedDetails());
    QCOMPARE(form_->DeclinaisonLabel->toolTip(), details);

    // WMM-2025 publishes its uncertainty: the details give it beside the declination.
    QVERIFY2(details.section(QStringLiteral("  ·  "), 0, 0).contains(QStringLiteral(" ± ")), qPrintable(details));

    // The tolerance of yearlyChangeAgreesWithModel: 0.5′ of rounding, 0.1′ of the rate.
    int shown_minutes = 0;
    QVERIFY(changeInText(details, &shown_minutes));
    const double independent = reference_rate(reference2025, 48.5, kDefaultLongitude, 0.0, selectedYear()).ddec;
    QVERIFY2(
        std::abs(shown_minutes - independent * 60.0) <= 0.6,
        qPrintable(QStringLiteral("%1′ shown, %2′ from the reference").arg(shown_minutes).arg(independent * 60.0)));
}

void TestDetails::yearlyChangeAgreesWithModel_data() {
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("altitude");
    QTest::addColumn<int>("yearIndex");

    QTest::newRow("Brest 2004") << "47.92"
                                << "-5.53"
                                << "0" << 4;
    QTest::newRow("Gulf of Guinea 2000") << "0"
                                         << "0"
                                         << "0" << 0;
    QTest::newRow("Cape Town 2002") << "-33.9"
                                    << "18.4"
                                    << "0" << 2;
    QTest::newRow("Tokyo, 5 km up, 2001") << "35.7"
                                          << "139.7"
                                          << "5000" << 1;
    QTest::newRow("Reykjavik 2003") << "64.1"
                                    << "-21.9"
                                    << "0" << 3;
    QTest::newRow("Resolute 2005") << "74.7"
                                   << "-94.8"
                                   << "0" << 5;
    QTest::newRow("McMurdo 2004") << "-77.8"
                                  << "166.7"
                                  << "0" << 4;
}

// The change the details give is the instantaneous rate from the model's secular variation:
// against the reference sum's own time derivative, and close to what two direct evaluations
// of the program's model one year apart give (the field changes linearly in a WMM, its
// declination nearly so).
void TestDetails::yearlyChangeAgreesWithModel() {
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);
    QFETCH(QString, altitude);
    QFETCH(int, yearIndex);

    QVERIFY(createForm());
    form_->YearComboBox->setCurrentIndex(yearIndex);
    typeInto(form_->AltitudeLineEdit, altitude);
    typeInto(form_->LongitudeLineEdit, longitude);
    typeInto(form_->LatitudeLineEdit, latitude);
    QCOMPARE(boxes_->take().size(), 0);
    int shown_minutes = 0;
    QVERIFY2(changeInText(form_->DetailsLabel->text(), &shown_minutes), qPrintable(form_->DetailsLabel->text()));

    const float lat = latitude.toFloat(), lon = longitude.toFloat(), alt_m = altitude.toFloat();
    const float year = selectedYear();
    double program =
        double(calcul_decliner(lat, lon, year + 0.5f, alt_m)) - double(calcul_decliner(lat, lon, year - 0.5f, alt_m));
    program = std::remainder(program, 360.0);
    // The central difference and the rate differ by the curvature of the declination over a
    // year, a small fraction of a minute at these places; with the rounding, 0.6′.
    QVERIFY2(std::abs(shown_minutes - program * 60.0) <= 0.6,
             qPrintable(QStringLiteral("%1′ shown, %2′ from the model").arg(shown_minutes).arg(program * 60.0)));

    // The reference's derivative: within 0.1′ a year where a compass points, and the rounding
    // to whole minutes.
    const double independent = reference_rate(reference_, lat, lon, alt_m / 1000.0, year).ddec;
    QVERIFY2(
        std::abs(shown_minutes - independent * 60.0) <= 0.6,
        qPrintable(QStringLiteral("%1′ shown, %2′ from the reference").arg(shown_minutes).arg(independent * 60.0)));
}

// Across the agonic line the declination changes side; on it, it has none. The line is found
// along the equator by bisection, with the model.
void TestDetails::agonicLine() {
    QVERIFY(createForm());
    const float year = selectedYear();
    // In 2004 the declination along the equator is west over the Atlantic at 30 W and east over
    // Africa at 30 E (tested below); the agonic line crosses the equator in between.
    float west = -30.0f, east = 30.0f;
    calcul_decliner(0.0f, 0.0f, year, 0.0f);
    MagneticModel model = MagneticModel::loaded();
    QVERIFY(model.field(0.0f, 0.0f, west, year).declination_deg < 0.0f);
    QVERIFY(model.field(0.0f, 0.0f, east, year).declination_deg > 0.0f);
    for (int i = 0; i < 40; ++i) {
        const float middle = 0.5f * (west + east);
        (model.field(0.0f, 0.0f, middle, year).declination_deg < 0.0f ? west : east) = middle;
    }
    const float agonic = 0.5f * (west + east);

    typeInto(form_->LatitudeLineEdit, QStringLiteral("0"));
    QStringList sides;
    for (float offset : {-2.0f, 0.0f, 2.0f}) {  // degrees of longitude from the agonic line
        typeInto(form_->LongitudeLineEdit, QString::number(double(agonic + offset), 'f', 4));
        const QString declinationText = form_->DetailsLabel->text().section(QStringLiteral("  ·  "), 0, 0);
        const float declination = calcul_decliner(0.0f, form_->LongitudeLineEdit->text().toFloat(), year, 0.0f);
        if (offset == 0.0f) {
            QVERIFY2(std::abs(declination) * 60.0f < 0.5f, qPrintable(QString::number(declination)));
            QCOMPARE(declinationText, QStringLiteral("0°00′"));
        } else {
            QVERIFY2(declinationText.endsWith(declination > 0.0f ? QStringLiteral("′ E") : QStringLiteral("′ W")),
                     qPrintable(declinationText));
        }
        sides << declinationText.right(1);
    }
    // West of the line the needle points west of north, east of it east.
    QCOMPARE(sides.first(), QStringLiteral("W"));
    QCOMPARE(sides.last(), QStringLiteral("E"));
}

void TestDetails::gridVariationFromFiftyFiveDegrees_data() {
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<bool>("shown");

    QTest::newRow("54.99 N") << "54.99" << false;
    QTest::newRow("55 N") << "55" << true;
    QTest::newRow("80 N") << "80" << true;
    QTest::newRow("54.99 S") << "-54.99" << false;
    QTest::newRow("55 S") << "-55" << true;
    QTest::newRow("90 S") << "-90" << true;
}

// North of 55 N the grid variation is the declination less the longitude, south of 55 S the
// declination plus the longitude, both the shorter way round.
void TestDetails::gridVariationFromFiftyFiveDegrees() {
    QFETCH(QString, latitude);
    QFETCH(bool, shown);

    QVERIFY(createForm());
    typeInto(form_->LongitudeLineEdit, QStringLiteral("100"));
    typeInto(form_->LatitudeLineEdit, latitude);
    const QString details = form_->DetailsLabel->text();
    const QStringList lines = details.split(QLatin1Char('\n'));
    const bool hasLine =
        lines.size() > 1 && lines[1].startsWith(QLatin1String("grid variation (polar grid, Greenwich) "));
    QCOMPARE(hasLine, shown);
    if (!shown)
        return;
    const float lat = latitude.toFloat();
    const double declination = calcul_decliner(lat, 100.0f, selectedYear(), 0.0f);
    const double grid = std::remainder(lat > 0 ? declination - 100.0 : declination + 100.0, 360.0);
    QCOMPARE(lines[1], QStringLiteral("grid variation (polar grid, Greenwich) ") + DeclinationText::angle(grid));
}

float TestDetails::crossing(float weakLatitude, float strongLatitude, float longitude, float year, double limit_nT) {
    MagneticModel model = MagneticModel::loaded();
    for (int i = 0; i < 60; ++i) {
        const float middle = 0.5f * (weakLatitude + strongLatitude);
        if (middle == weakLatitude || middle == strongLatitude)
            break;
        (model.field(0.0f, middle, longitude, year).horizontal_intensity_nT < limit_nT ? weakLatitude
                                                                                       : strongLatitude) = middle;
    }
    return 0.5f * (weakLatitude + strongLatitude);
}

void TestDetails::zoneThresholds_data() {
    QTest::addColumn<int>("hemisphere");  // +1 north, -1 south
    QTest::addColumn<double>("limit_nT");
    QTest::addColumn<QString>("weakSide");    // the start of the warning just inside
    QTest::addColumn<QString>("strongSide");  // just outside; empty: no warning

    QTest::newRow("north, 2000 nT") << 1 << kBlackoutBelow_nT << "Compass unreliable here"
                                    << "Caution";
    QTest::newRow("north, 6000 nT") << 1 << kCautionBelow_nT << "Caution"
                                    << "";
    QTest::newRow("south, 2000 nT") << -1 << kBlackoutBelow_nT << "Compass unreliable here"
                                    << "Caution";
    QTest::newRow("south, 6000 nT") << -1 << kCautionBelow_nT << "Caution"
                                    << "";
}

// A place just inside and one just outside each limit, found along the meridian of the dip
// pole by bisection on the model's horizontal intensity.
void TestDetails::zoneThresholds() {
    QFETCH(int, hemisphere);
    QFETCH(double, limit_nT);
    QFETCH(QString, weakSide);
    QFETCH(QString, strongSide);

    QVERIFY(createForm());
    const float year = selectedYear();
    MagneticModel model = MagneticModel::loaded();
    QVERIFY(model.epoch() > 0.0f);

    // The dip pole, to a degree: the weakest horizontal field poleward of 60 degrees.
    float poleLatitude = 0, poleLongitude = 0, weakest = INFINITY;
    for (int lat = 60; lat <= 89; ++lat) {
        for (int lon = -180; lon < 180; lon += 2) {
            const float h = model.field(0.0f, float(hemisphere * lat), float(lon), year).horizontal_intensity_nT;
            if (h < weakest) {
                weakest = h;
                poleLatitude = float(hemisphere * lat);
                poleLongitude = float(lon);
            }
        }
    }
    QVERIFY2(weakest < kBlackoutBelow_nT, qPrintable(QString::number(weakest)));
    // Equatorward along that meridian until the field is strong.
    float strongLatitude = poleLatitude;
    while (std::abs(strongLatitude) > 30.0f &&
           model.field(0.0f, strongLatitude, poleLongitude, year).horizontal_intensity_nT < limit_nT)
        strongLatitude -= float(hemisphere);
    QVERIFY(model.field(0.0f, strongLatitude, poleLongitude, year).horizontal_intensity_nT >= limit_nT);

    const float limitLatitude = crossing(poleLatitude, strongLatitude, poleLongitude, year, limit_nT);
    // A thousandth of a degree, about 110 m, either side; the fields carry four decimals.
    const float step = 0.001f * float(hemisphere);
    const QString inside = QString::number(double(limitLatitude + step), 'f', 4);
    const QString outside = QString::number(double(limitLatitude - step), 'f', 4);
    const QString longitude = QString::number(double(poleLongitude), 'f', 4);

    typeInto(form_->LongitudeLineEdit, longitude);
    for (const auto& [latitude, expected, weak] :
         {std::make_tuple(inside, weakSide, true), std::make_tuple(outside, strongSide, false)}) {
        typeInto(form_->LatitudeLineEdit, latitude);
        QCOMPARE(boxes_->take().size(), 0);
        // The places are on the sides claimed, for the very inputs the dialog read.
        const float h = model.field(0.0f, latitude.toFloat(), longitude.toFloat(), year).horizontal_intensity_nT;
        QVERIFY2((h < limit_nT) == weak, qPrintable(latitude + QStringLiteral(": H = ") + QString::number(h)));

        const QString line = zoneLine(form_.get());
        QVERIFY2(expected.isEmpty() ? line.isEmpty() : line.startsWith(expected),
                 qPrintable(latitude + QStringLiteral(": ") + form_->DetailsLabel->text()));
        if (!line.isEmpty()) {
            // It names H in whole nT, cut toward zero.
            QVERIFY2(line.contains(QString::number(static_cast<long long>(h)) + QStringLiteral(" nT")),
                     qPrintable(line + QStringLiteral(" vs H = ") + QString::number(h)));
        }
    }
}

void TestDetails::altitudeOutsideTheModelsRange_data() {
    QTest::addColumn<QString>("altitude");
    QTest::addColumn<bool>("result");   // a number is shown
    QTest::addColumn<bool>("caution");  // the details carry the altitude caution

    QTest::newRow("sea level") << "0" << true << false;
    QTest::newRow("lowest of the model's range") << "-1000" << true << false;
    QTest::newRow("below the model's range") << "-1000.5" << true << true;
    QTest::newRow("highest of the model's range") << "850000" << true << false;
    QTest::newRow("above the model's range") << "850001" << true << true;
    QTest::newRow("the dialog's own limit") << "1000000" << true << true;
    QTest::newRow("lowest with a result") << "-100000" << true << true;
    QTest::newRow("just below it") << "-100000.5" << false << false;
    QTest::newRow("the Earth's radius down") << "-6400000" << false << false;
    QTest::newRow("beyond a float") << "-1e39" << false << false;
}

// The altitude field takes any height down to minus infinity without a box, as designed; the
// result says what the model can say there: nothing below -100 km, with the reason; a caution
// outside -1 km to 850 km.
void TestDetails::altitudeOutsideTheModelsRange() {
    QFETCH(QString, altitude);
    QFETCH(bool, result);
    QFETCH(bool, caution);

    QVERIFY(createForm());
    typeInto(form_->AltitudeLineEdit, altitude);
    QCOMPARE(boxes_->take(), QStringList());
    QCOMPARE(form_->AltitudeLineEdit->text(), altitude);

    const float altitude_m = static_cast<float>(altitude.toDouble());
    const QString number =
        QString::number(double(calcul_decliner(kDefaultLatitude, kDefaultLongitude, 2004.0f, altitude_m)), 'f', 2);
    const QString details = form_->DetailsLabel->text();
    if (!result) {
        QCOMPARE(form_->DeclinaisonLabel->text(), QString());
        QCOMPARE(details, QStringLiteral("No result below -100 km: the model is not made for the Earth's interior"));
        // Where the altitude is finite the model would have given a number: it is withheld.
        if (std::isfinite(altitude_m))
            QVERIFY(std::isfinite(calcul_decliner(kDefaultLatitude, kDefaultLongitude, 2004.0f, altitude_m)));
    } else {
        QCOMPARE(form_->DeclinaisonLabel->text(), number);
        QVERIFY2(details.startsWith(
                     DeclinationText::angle(calcul_decliner(kDefaultLatitude, kDefaultLongitude, 2004.0f, altitude_m))),
                 qPrintable(details));
        QCOMPARE(
            details.contains(QStringLiteral("Altitude outside the model's range (-1 to 850 km): result less accurate")),
            caution);
        QCOMPARE(details, expectedDetails());
    }
    QCOMPARE(form_->DeclinaisonLabel->toolTip(), details);
    QCOMPARE(form_->DeclinaisonLabel->accessibleDescription(), details);

    // Back to the ground: the number and the plain details return.
    typeInto(form_->AltitudeLineEdit, QStringLiteral("0"));
    QCOMPARE(form_->DeclinaisonLabel->text(),
             QString::number(double(calcul_decliner(kDefaultLatitude, kDefaultLongitude, 2004.0f, 0.0f)), 'f', 2));
    QVERIFY(!form_->DetailsLabel->text().contains(QLatin1String("Altitude")));
}

void TestDetails::resultCanBeCopied() {
    QVERIFY(createForm());
    QVERIFY(QTest::qWaitForWindowActive(form_.get(), kEventBound_ms));
    for (QLabel* label : {form_->DeclinaisonLabel, form_->DetailsLabel}) {
        QCOMPARE(label->textInteractionFlags(), Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        QApplication::clipboard()->clear();
        label->setFocus();
        QTest::keyClick(label, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(label->selectedText(), label->text());
        QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), label->text());
    }
    QVERIFY(QApplication::clipboard()->text().contains(QLatin1String("WMM-2000")));
}

void TestDetails::windowSizeLimits() {
    QVERIFY(createForm());
    // The designed dialog and its side column on the right (from x 590): made larger, it
    // grows; made smaller, never below the designed part with the lines its details keep.
    const auto* column = form_->findChild<ui::SideColumn*>(QStringLiteral("SideColumn"));
    QVERIFY(column);
    const QSize least = form_->minimumSize();
    QVERIFY(least.width() >= 845);
    QVERIFY(least.height() >= 448);
    form_->resize(1500, 1000);
    QCoreApplication::processEvents();  // the events of the resize
    QCOMPARE(form_->size(), QSize(1500, 1000));
    form_->resize(100, 100);
    QCoreApplication::processEvents();  // the events of the resize
    QCOMPARE(form_->size(), least);
    QCOMPARE(form_->MondePixMapLabel->geometry(), QRect(0, 0, 581, 320));
}

// ---- Accessibility, themes, locales ----

void TestDetails::accessibleTexts() {
    QVERIFY(createForm());
    struct Expected {
        QWidget* widget;
        QLabel* caption;  // null: none
        QString name;
        QString description;
        bool readAsItsText = false;  // named by the text it shows, its caption aside
    };
    const Expected expected[] = {
        {form_->LatitudeLineEdit, form_->textLabel1, QStringLiteral("Latitude"), QStringLiteral("degrees north")},
        {form_->LongitudeLineEdit, form_->textLabel2, QStringLiteral("Longitude"), QStringLiteral("degrees east")},
        {form_->YearComboBox, form_->textLabel3, QStringLiteral("Year"), QString()},
        {form_->AltitudeLineEdit, form_->textLabel4, QStringLiteral("Altitude"), QStringLiteral("metres")},
        {form_->DeclinaisonLabel, form_->textLabel5, QStringLiteral("Variation: -4.05\u00b0, 4\u00b003\u2032 W"),
         form_->DetailsLabel->text()},
        {form_->MondePixMapLabel, nullptr, QStringLiteral("World declination chart"),
         QStringLiteral("Lines of equal magnetic declination; click a place to compute its declination.")},
    };
    for (const Expected& e : expected) {
        const QString name = e.widget->objectName();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(e.widget);
        QVERIFY2(accessible, qPrintable(name));
        if (e.readAsItsText) {
            QVERIFY2(e.widget->accessibleName().isEmpty(), qPrintable(name));
            QCOMPARE(accessible->text(QAccessible::Name), qobject_cast<QLabel*>(e.widget)->text());
        } else {
            QCOMPARE(e.widget->accessibleName(), e.name);
        }
        // Lists too are named by their captions (ui/namedlists.h), not by their current item.
        if (!e.readAsItsText)
            QCOMPARE(accessible->text(QAccessible::Name), e.name);
        QCOMPARE(accessible->text(QAccessible::Description), e.description);
        if (!e.caption)
            continue;
        const auto labels = accessible->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first->object(), e.caption);
        // The caption says what the field is; the result's name begins with it.
        QVERIFY(e.name.startsWith(labels.first().first->text(QAccessible::Name).trimmed()));
    }
    // A screen reader hears the side of the declination, not only a signed number.
    QVERIFY(form_->DeclinaisonLabel->accessibleDescription().startsWith(QStringLiteral("4°03′ W")));
    // The details line reads out as its text.
    QCOMPARE(QAccessible::queryAccessibleInterface(form_->DetailsLabel)->text(QAccessible::Name),
             form_->DetailsLabel->text());
}

// Under a dark desktop palette the whole window follows it: every background is dark, every
// text light and at least 4.5:1 from what is drawn behind it, measured on the drawn pixels
// (at 1x here, at 2x in ui.details.dark_2x); the result keeps a red of its own. The chart stays
// a light map, and its caption, dark on light, is measured the same way.
void TestDetails::darkPalette() {
    QApplication::setPalette(::darkPalette());
    QVERIFY(createForm());
    typeInto(form_->LatitudeLineEdit, QStringLiteral("64.1"));  // a grid variation line too
    QVERIFY(form_->DetailsLabel->text().contains(QLatin1Char('\n')));
    // The chart of the model read, with its caption, as a user sees the window.
    const LiveChart* liveChart = form_->MondePixMapLabel->findChild<LiveChart*>();
    QVERIFY(liveChart);
    QVERIFY2(QTest::qWaitFor(
                 [liveChart] { return !liveChart->shownCaption().isEmpty() && liveChart->drawingsRunning() == 0; },
                 kEventBound_ms),
             "the chart of the model read did not show");

    // The dialog's own text colour (the result's) reads on its window.
    QVERIFY(contrast(form_->palette().color(QPalette::WindowText), form_->palette().color(QPalette::Window)) >=
            kLeastTextContrast);

    // The window's own background between the chart and the captions, and every widget that
    // shows a text.
    // The side column's map-and-compass panel, with a bearing typed so that each of its
    // fields shows a text.
    auto* norths = form_->findChild<NorthsPanel*>();
    QVERIFY(norths);
    typeInto(norths->BearingLineEdit, QStringLiteral("45"));
    const QImage shot = darkwindow::grab(form_.get());
    // Where the chart was in that grab: scrolling the column below may move things.
    const QRect chartLogical = form_->MondePixMapLabel->geometry();
    const QStringList faults = darkwindow::faults(
        shot, form_.get(), {QRect(0, 321, 581, 7)},
        {form_->textLabel1, form_->textLabel2, form_->textLabel3, form_->textLabel5, form_->textLabel4,
         form_->LatitudeLineEdit, form_->LongitudeLineEdit, form_->AltitudeLineEdit, form_->YearComboBox,
         form_->DeclinaisonLabel, form_->DetailsLabel, form_->QuitPushButton, norths->GridLabel,
         norths->BearingLineEdit, norths->NorthComboBox, norths->UnitComboBox});
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // The bearings' answer at the foot of the column, scrolled into view where the screen is
    // too small for the whole column (at 2x).
    if (auto* column = form_->findChild<QScrollArea*>())
        column->ensureWidgetVisible(norths->BearingsLabel);
    const QStringList footFaults =
        darkwindow::faults(darkwindow::grab(form_.get()), form_.get(), {}, {norths->BearingsLabel});
    QVERIFY2(footFaults.isEmpty(), qPrintable(footFaults.join(QLatin1Char('\n'))));
    // The result keeps its colour: a red.
    const QColor result = darkwindow::measure(shot, form_->DeclinaisonLabel->geometry()).text;
    QVERIFY2(result.red() > result.green() + 64 && result.red() > result.blue() + 64, qPrintable(result.name()));
    const qreal ratio = shot.devicePixelRatio();

    // The chart's caption, in its bottom left quarter: there the pixels where the chart shown
    // differs from the same chart with a blank caption (the caption's box is as wide: its key
    // lines are longer) are its letters; each is measured against the pixel behind it. (The
    // place's marker, the other difference, is far north.)
    chart::ChartOptions options;
    // The dialog draws its chart in the palette shown, at its text size.
    options.textPixelSize = chartTextPixelSize();
    options.dark = ui::desktopIsDark();
    options.size = chartLogical.size();
    options.caption = QStringLiteral(" ");
    const QImage blank =
        chart::drawChart(MagneticModel::loaded(), selectedYear(), form_->MondePixMapLabel->devicePixelRatioF(), options)
            .convertToFormat(QImage::Format_RGB32);
    QVERIFY(!blank.isNull());
    const QRect chartArea(QPoint(qRound(chartLogical.left() * ratio), qRound(chartLogical.top() * ratio)),
                          QSize(qRound(chartLogical.width() * ratio), qRound(chartLogical.height() * ratio)));
    QCOMPARE(blank.size(), chartArea.size());
    QVERIFY2(shot.rect().contains(chartArea), "the chart lies outside the window's grab");
    QRect letters;
    double caption = 1.0;
    for (int y = blank.height() / 2; y < blank.height(); ++y) {
        for (int x = 0; x < blank.width() / 2; ++x) {
            const QColor shown(shot.pixel(chartArea.left() + x, chartArea.top() + y));
            const QColor behind(blank.pixel(x, y));
            if (shown == behind)
                continue;
            letters |= QRect(x, y, 1, 1);
            caption = std::max(caption, contrast(shown, behind));
        }
    }
    // One line of text.
    QVERIFY2(!letters.isEmpty() && letters.height() < 20 * ratio,
             qPrintable(QStringLiteral("the caption's letters lie in %1,%2 %3x%4")
                            .arg(letters.x())
                            .arg(letters.y())
                            .arg(letters.width())
                            .arg(letters.height())));
    QVERIFY2(caption >= kLeastTextContrast, qPrintable(QStringLiteral("caption: drawn ") + QString::number(caption)));

    // The year list's popup keeps readable items too.
    form_->YearComboBox->showPopup();
    QAbstractItemView* list = form_->YearComboBox->view();
    QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), kEventBound_ms);
    const double popup = contrast(list->palette().color(QPalette::Text), list->palette().color(QPalette::Base));
    form_->YearComboBox->hidePopup();
    QVERIFY2(popup >= kLeastTextContrast, qPrintable(QString::number(popup)));

    QVERIFY(savePicture(QStringLiteral("screenshot-dark.png")));
}

// The dialog where a compass is weak: the details line with its grid variation and caution.
void TestDetails::detailsPicture() {
    QVERIFY(createForm());
    typeInto(form_->LongitudeLineEdit, QStringLiteral("-94.83"));
    typeInto(form_->LatitudeLineEdit, QStringLiteral("74.70"));  // Resolute, Nunavut
    const QStringList lines = form_->DetailsLabel->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[1].startsWith(QLatin1String("grid variation")));
    QVERIFY(zoneLine(form_.get()).startsWith(QLatin1String("Compass unreliable here")));
    // Every line fits the label's width, so nothing is cut.
    const QFontMetrics metrics(form_->DetailsLabel->font());
    for (const QString& line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= form_->DetailsLabel->width(), qPrintable(line));
    QVERIFY(metrics.lineSpacing() * lines.size() <= form_->DetailsLabel->height());

    QVERIFY(savePicture(QStringLiteral("details.png")));
}

void TestDetails::decimalComma_data() {
    QTest::addColumn<QLocale>("locale");

    QTest::newRow("C") << QLocale::c();
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany);
    QTest::newRow("fr_FR") << QLocale(QLocale::French, QLocale::France);
}

// A comma typed is the decimal point under every default locale, as the point is; group
// separators are never taken.
void TestDetails::decimalComma() {
    QFETCH(QLocale, locale);

    QLocale::setDefault(locale);
    QVERIFY(createForm());
    const QString pointResult = [&] {
        typeInto(form_->LatitudeLineEdit, QStringLiteral("47.5"));
        return form_->DeclinaisonLabel->text();
    }();
    QCOMPARE(form_->LatitudeLineEdit->text(), QStringLiteral("47.5"));
    QCOMPARE(pointResult, QString::number(double(calcul_decliner(47.5f, kDefaultLongitude, 2004.0f, 0.0f)), 'f', 2));

    typeInto(form_->LatitudeLineEdit, QStringLiteral("47,5"));
    QCOMPARE(boxes_->take().size(), 0);
    QCOMPARE(form_->LatitudeLineEdit->text(), QStringLiteral("47,5"));
    QCOMPARE(form_->DeclinaisonLabel->text(), pointResult);
    QCOMPARE(coord.latitude, 47.5f);
    // The details describe the same place as with the point.
    typeInto(form_->LatitudeLineEdit, QStringLiteral("47.5"));
    const QString pointDetails = form_->DetailsLabel->text();
    typeInto(form_->LatitudeLineEdit, QStringLiteral("47,5"));
    QCOMPARE(form_->DetailsLabel->text(), pointDetails);
    // The altitude and longitude read the comma too.
    typeInto(form_->AltitudeLineEdit, QStringLiteral("1500,5"));
    QCOMPARE(coord.altitude, 1500.5f);
    typeInto(form_->LongitudeLineEdit, QStringLiteral("-5,53"));
    QCOMPARE(coord.longitude, -5.53f);

    struct Case {
        const char* text;
        bool acceptable;
    };
    const Case cases[] = {
        {"47.5", true},        {"-5.53", true},         {"1e3", true},
        {"47,5", true},        {"1,000", true},          // 1.000: a comma typed in a number field is a decimal mark
        {"1.000,5", false},                              // a German group separator with a decimal comma
        {"1,000.5", false},                              // an English group separator with a decimal point
        {"1\u202f000", false},                           // a French group separator
        {"1\u00a0000", false},                           // a no-break space as group separator
        {"1'000", false},                                // a Swiss one
        {"47,5,", false},      {"\u0664\u0667", false},  // 47 in Arabic-Indic digits: no conversion here reads them
        {"47.5\u066b", false},
    };
    for (QLineEdit* f : {form_->LatitudeLineEdit, form_->LongitudeLineEdit, form_->AltitudeLineEdit}) {
        for (const Case& c : cases) {
            QString text = QString::fromUtf8(c.text);
            int cursor = 0;
            const bool acceptable = f->validator()->validate(text, cursor) == QValidator::Acceptable;
            QVERIFY2(acceptable == c.acceptable, qPrintable(f->objectName() + QStringLiteral(": ") + text));
            QCOMPARE(text, QString::fromUtf8(c.text));  // the validator leaves the text alone
        }
    }
    // What the program writes keeps the point in every locale.
    QTest::mouseClick(form_->MondePixMapLabel, Qt::LeftButton, Qt::NoModifier, QPoint(580, 319));
    QCOMPARE(form_->LatitudeLineEdit->text(), QStringLiteral("-69.98"));
    QVERIFY(form_->DeclinaisonLabel->text().contains(QLatin1Char('.')));
}

// Run by CTest once for each locale of declimap_add_locale_tests (LC_ALL, or LC_NUMERIC alone)
// with its decimal point in DECLIMAP_TEST_DECIMAL_POINT; skipped otherwise. No
// QLocale::setDefault here: the dialog must follow the system locale as the process starts.
void TestDetails::desktopLocale() {
    const QString expectedPoint = QString::fromLocal8Bit(qgetenv("DECLIMAP_TEST_DECIMAL_POINT"));
    if (expectedPoint.isEmpty())
        QSKIP("needs the locale and DECLIMAP_TEST_DECIMAL_POINT (run through CTest)");
    // Without this the run would not test the locale it claims.
    QCOMPARE(QLocale::system().name(), QLocale().name());
    QCOMPARE(QLocale().decimalPoint(), expectedPoint);

    QVERIFY(createForm());
    typeInto(form_->LatitudeLineEdit, QStringLiteral("47.5"));
    const QString pointResult = form_->DeclinaisonLabel->text();
    QCOMPARE(pointResult, QString::number(double(calcul_decliner(47.5f, kDefaultLongitude, 2004.0f, 0.0f)), 'f', 2));
    // A comma typed is the decimal point in every locale, never dropped ("4,5" read as 45).
    typeInto(form_->LatitudeLineEdit, QStringLiteral("47,5"));
    QCOMPARE(boxes_->take().size(), 0);
    QCOMPARE(form_->LatitudeLineEdit->text(), QStringLiteral("47,5"));
    QCOMPARE(form_->DeclinaisonLabel->text(), pointResult);
    for (QLineEdit* f : {form_->LatitudeLineEdit, form_->LongitudeLineEdit, form_->AltitudeLineEdit}) {
        typeInto(f, QStringLiteral("4,5"));
        QCOMPARE(f->text(), QStringLiteral("4,5"));
    }
    QCOMPARE(boxes_->take().size(), 0);
    QCOMPARE(coord.latitude, 4.5f);
    QCOMPARE(coord.longitude, 4.5f);
    QCOMPARE(coord.altitude, 4.5f);
    QCOMPARE(form_->DeclinaisonLabel->text(),
             QString::number(double(calcul_decliner(4.5f, 4.5f, 2004.0f, 4.5f)), 'f', 2));
    // The bearing too: "90,5" is 90.5, not 905.
    auto* bearing = form_->findChild<QLineEdit*>(QStringLiteral("BearingLineEdit"));
    QVERIFY(bearing != nullptr);
    typeInto(bearing, QStringLiteral("90,5"));
    QCOMPARE(bearing->text(), QStringLiteral("90,5"));
    // Never a group separator: pasted, "1,000.5" is refused whole.
    QApplication::clipboard()->setText(QStringLiteral("1,000.5"));
    form_->AltitudeLineEdit->selectAll();
    form_->AltitudeLineEdit->paste();
    QCOMPARE(form_->AltitudeLineEdit->text(), QStringLiteral("4,5"));
}

// A number still being typed ("8E", "1e", "-") also counts as 0, and the details say so as
// they do for an empty field; once it is a number, nothing is said.
void TestDetails::unfinishedNumberIsSaid_data() {
    QTest::addColumn<bool>("latitude");  // else the longitude
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("said");
    QTest::newRow("latitude 8E") << true << "8E" << QStringLiteral("latitude \"8E\" unfinished: computed for 0\u00b0");
    QTest::newRow("latitude 1e") << true << "1e" << QStringLiteral("latitude \"1e\" unfinished: computed for 0\u00b0");
    QTest::newRow("latitude -") << true << "-" << QStringLiteral("latitude \"-\" unfinished: computed for 0\u00b0");
    QTest::newRow("longitude -") << false << "-" << QStringLiteral("longitude \"-\" unfinished: computed for 0\u00b0");
    QTest::newRow("longitude 1e") << false << "1e"
                                  << QStringLiteral("longitude \"1e\" unfinished: computed for 0\u00b0");
    QTest::newRow("a number with an exponent is a number") << true << "1e1" << QString();
    QTest::newRow("a decimal comma is a number") << false << "-5,5" << QString();
}

void TestDetails::unfinishedNumberIsSaid() {
    QFETCH(bool, latitude);
    QFETCH(QString, typed);
    QFETCH(QString, said);
    QVERIFY(createForm());
    QLineEdit* field = latitude ? form_->LatitudeLineEdit : form_->LongitudeLineEdit;
    typeInto(field, typed);
    QCOMPARE(field->text(), typed);
    const QString first = form_->DetailsLabel->text().section(QLatin1Char('\n'), 0, 0);
    if (said.isEmpty())
        QVERIFY2(!form_->DetailsLabel->text().contains(QStringLiteral("unfinished")), qPrintable(first));
    else
        QCOMPARE(first, said);
}

// An empty place field is computed as 0, as designed, and the details say so first.
void TestDetails::emptyFieldIsSaid() {
    QVERIFY(createForm());
    QVERIFY(!form_->DetailsLabel->text().contains(QStringLiteral("empty")));
    form_->LatitudeLineEdit->setFocus();
    form_->LatitudeLineEdit->selectAll();
    QTest::keyClick(form_->LatitudeLineEdit, Qt::Key_Backspace);
    QTRY_VERIFY_WITH_TIMEOUT(form_->LatitudeLineEdit->text().isEmpty(), 1000);
    form_->CalculDeclinaison();
    QCOMPARE(form_->DetailsLabel->text().section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("latitude empty: computed for 0\u00b0"));
    QCOMPARE(form_->DeclinaisonLabel->text(), QString::fromStdString(numbers::fixed(
                                                  double(calcul_decliner(0.0f, kDefaultLongitude, 2004.0f, 0.0f)), 2)));
    typeInto(form_->LatitudeLineEdit, QStringLiteral("47.5"));
    form_->LongitudeLineEdit->clear();
    form_->CalculDeclinaison();
    QCOMPARE(form_->DetailsLabel->text().section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("longitude empty: computed for 0\u00b0"));
    typeInto(form_->LongitudeLineEdit, QStringLiteral("-5.53"));
    QVERIFY(!form_->DetailsLabel->text().contains(QStringLiteral("empty")));
}

QTEST_MAIN(TestDetails)
#include "details_test.moc"
