// The grid of the map in hand in the panel: the country's grid offered first and opened off
// the GUI thread; the drawing's caption, the grid sentences and the bearings naming it; the
// user's pick holding while the place moves; a typed EPSG grid, refused where it does not
// reach and when it is no projected grid.
#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

#include <memory>
#include <string>

#include "grid/bearing.h"
#include "grid/nationalgrid.h"
#include "tests/ui/eventbound.h"
#include "ui/declinationtext.h"
#include "ui/gridchooser.h"
#include "ui/northsdiagram.h"
#include "ui/northspanel.h"

namespace {

constexpr double kLondonLatitude = 51.5074, kLondonLongitude = -0.1278;
constexpr double kBernLatitude = 46.9480, kBernLongitude = 7.4474;
constexpr double kParisLatitude = 48.8566, kParisLongitude = 2.3522;

// The grid's values at a place, from the grid unit itself.
grid::GridValues valuesOn(int epsg, double latitude, double longitude) {
    const grid::Result<std::unique_ptr<grid::NationalGrid>> opened = grid::NationalGrid::open(epsg);
    if (!opened)
        qFatal("EPSG:%d does not open: %s", epsg, opened.error().message().c_str());
    const grid::Result<grid::GridValues> values = (*opened)->values(latitude, longitude);
    if (!values)
        qFatal("EPSG:%d does not answer here: %s", epsg, values.error().message().c_str());
    return *values;
}

// Types a text in the grid list and presses Return, as the user does.
void typeGrid(NorthsPanel& panel, const QString& text) {
    QLineEdit* field = panel.GridChooserWidget->GridComboBox->lineEdit();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

}  // namespace

class GridChooserTest : public QObject {
    Q_OBJECT

private slots:
    void countrysGridNamedEverywhere();
    void userPickHoldsWhileThePlaceMoves();
    void typedGridsAndRefusals();
};

void GridChooserTest::countrysGridNamedEverywhere() {
    QLocale::setDefault(QLocale::c());
    NorthsPanel panel;
    const double declination = 1.24;
    panel.showPlace(kLondonLatitude, kLondonLongitude, declination, QStringLiteral("WMM-2025, 2026"));
    // Opened on the thread pool: UTM/UPS until then, the country's grid once it is open.
    QTRY_VERIFY_WITH_TIMEOUT(panel.GridChooserWidget->grid() != nullptr, kEventBound_ms);
    QCOMPARE(panel.GridChooserWidget->chosenCode(), 27700);
    QCOMPARE(panel.GridChooserWidget->GridComboBox->currentText(), QStringLiteral("British National Grid"));
    const QComboBox* list = panel.GridChooserWidget->GridComboBox;
    QCOMPARE(list->itemText(list->count() - 1), QStringLiteral("UTM/UPS"));
    QVERIFY(!list->accessibleName().isEmpty());

    const grid::GridValues values = valuesOn(27700, kLondonLatitude, kLondonLongitude);
    const QStringList lines = panel.GridLabel->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    // The reference with what its figures are: the grid's axes and their unit.
    QCOMPARE(lines[0],
             QString::fromStdString(values.reference) + QStringLiteral(" (easting and northing, unit: metre)"));
    QVERIFY(lines[0].startsWith(QStringLiteral("TQ ")));
    QCOMPARE(lines[1], QStringLiteral("British National Grid: grid north %1 of true north")
                           .arg(DeclinationText::angle(values.convergence_deg)));
    const double gridMagnetic = grid::gridMagneticAngle_deg(declination, values.convergence_deg);
    QCOMPARE(lines[2], QStringLiteral("British National Grid: magnetic north %1 of grid north")
                           .arg(DeclinationText::angle(gridMagnetic)));
    // London: grid north about 1°28′ east of true north, 0°14′ west of magnetic north.
    QVERIFY2(lines[2].contains(QStringLiteral("0\u00b014\u2032 W")), qPrintable(lines[2]));
    QCOMPARE(panel.NorthsDiagramWidget->caption(), QStringLiteral("WMM-2025, 2026 \u00b7 British National Grid"));
    QVERIFY(panel.NorthsDiagramWidget->hasAngles());
    QVERIFY(std::abs(panel.NorthsDiagramWidget->layout().grid_deg - values.convergence_deg) < 1e-9 ||
            panel.NorthsDiagramWidget->layout().widened);

    // The bearing converter turns by this grid's convergence and names it as it names every
    // grid ("Grid (UTM 30V)"), with a decimal point in every locale.
    panel.NorthComboBox->setCurrentIndex(0);  // from true
    panel.BearingLineEdit->setText(QStringLiteral("90"));
    const double fromGrid = grid::convertBearing(90, grid::North::True, grid::North::Grid, grid::AngleUnit::Degrees,
                                                 declination, values.convergence_deg);
    QVERIFY2(panel.BearingsLabel->text().contains(
                 QStringLiteral("Grid (British National Grid): %1\u00b0").arg(QString::number(fromGrid, 'f', 1))),
             qPrintable(panel.BearingsLabel->text()));

    // With DECLIMAP_PICTURES set to a folder, the panel as the window shows it (at the
    // screen's scale: QT_SCALE_FACTOR=2 for 2x), to be looked at.
    const QString folder = qEnvironmentVariable("DECLIMAP_PICTURES");
    if (!folder.isEmpty()) {
        // As tall as its parts ask, at the side column's designed width.
        panel.resize(250, panel.heightForWidth(250));
        const QPixmap picture = panel.grab();
        const QString suffix = picture.devicePixelRatio() > 1 ? QStringLiteral("@2x") : QString();
        QVERIFY(picture.save(folder + QStringLiteral("/grid-panel-london") + suffix + QStringLiteral(".png")));
    }
}

void GridChooserTest::userPickHoldsWhileThePlaceMoves() {
    NorthsPanel panel;
    panel.showPlace(kLondonLatitude, kLondonLongitude, 1.0, QStringLiteral("WMM-2025, 2026"));
    QTRY_VERIFY_WITH_TIMEOUT(panel.GridChooserWidget->grid() != nullptr, kEventBound_ms);

    // The user picks UTM/UPS from the list with the keyboard.
    QComboBox* list = panel.GridChooserWidget->GridComboBox;
    const int utm = list->findData(GridChooser::kUtm);
    QVERIFY(utm >= 0);
    for (int k = list->currentIndex(); k < utm; ++k)
        QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(panel.GridChooserWidget->chosenCode(), GridChooser::kUtm);
    QVERIFY(panel.GridLabel->text().startsWith(QStringLiteral("Zone 30U")));
    QVERIFY(panel.NorthsDiagramWidget->caption().endsWith(QStringLiteral("UTM 30U")));

    // Moved to Paris, where Lambert-93 would come first: the pick holds.
    panel.showPlace(kParisLatitude, kParisLongitude, 1.0, QStringLiteral("WMM-2025, 2026"));
    QCOMPARE(panel.GridChooserWidget->chosenCode(), GridChooser::kUtm);
    QVERIFY(panel.GridLabel->text().startsWith(QStringLiteral("Zone 31U")));
    QCOMPARE(list->itemData(0).toInt(), 2154);

    // A new panel, as a new run: it follows the place again; nothing was remembered.
    NorthsPanel fresh;
    fresh.showPlace(kParisLatitude, kParisLongitude, 1.0, QStringLiteral("WMM-2025, 2026"));
    QTRY_VERIFY_WITH_TIMEOUT(fresh.GridChooserWidget->grid() != nullptr, kEventBound_ms);
    QCOMPARE(fresh.GridChooserWidget->chosenCode(), 2154);
    QVERIFY(fresh.GridLabel->text().contains(QStringLiteral("Lambert-93: magnetic north")));
}

void GridChooserTest::typedGridsAndRefusals() {
    NorthsPanel panel;
    panel.showPlace(kParisLatitude, kParisLongitude, 1.0, QStringLiteral("WMM-2025, 2026"));

    // LV95 typed in Paris: opened, but Paris is outside its area; UTM/UPS is shown under why.
    typeGrid(panel, QStringLiteral("EPSG:2056"));
    QCOMPARE(panel.GridChooserWidget->chosenCode(), 2056);
    QTRY_VERIFY_WITH_TIMEOUT(!panel.GridChooserWidget->isOpening(), kEventBound_ms);
    QCOMPARE(panel.GridChooserWidget->problem(), QStringLiteral("Outside the area of LV95: UTM/UPS shown."));
    QStringList lines = panel.GridLabel->text().split(QLatin1Char('\n'));
    QCOMPARE(lines[0], panel.GridChooserWidget->problem());
    QVERIFY(lines[1].startsWith(QStringLiteral("Zone 31U")));

    // In Bern it answers, with the Swiss way of writing the point.
    panel.showPlace(kBernLatitude, kBernLongitude, 3.4, QStringLiteral("WMM-2025, 2026"));
    QVERIFY(panel.GridChooserWidget->grid() != nullptr);
    lines = panel.GridLabel->text().split(QLatin1Char('\n'));
    QCOMPARE(lines[0], QString::fromStdString(valuesOn(2056, kBernLatitude, kBernLongitude).reference) +
                           QStringLiteral(" (easting and northing, unit: metre)"));
    QVERIFY(lines[0].contains(QStringLiteral(" / ")));
    QVERIFY(lines[2].startsWith(QStringLiteral("LV95: magnetic north ")));

    // A geographic CRS and a text that is no grid: refused with the reason.
    typeGrid(panel, QStringLiteral("EPSG:4326"));
    QTRY_VERIFY_WITH_TIMEOUT(!panel.GridChooserWidget->isOpening(), kEventBound_ms);
    QCOMPARE(panel.GridChooserWidget->problem(), QStringLiteral("EPSG:4326 is not a projected grid"));
    QVERIFY(panel.GridLabel->text().startsWith(QStringLiteral("EPSG:4326 is not a projected grid\nZone 32T")));
    typeGrid(panel, QStringLiteral("lambert"));
    QCOMPARE(panel.GridChooserWidget->problem(),
             QStringLiteral("Type a grid as EPSG: and its number, such as EPSG:27700."));
    // The list's own items are taken by name too.
    typeGrid(panel, QStringLiteral("UTM/UPS"));
    QCOMPARE(panel.GridChooserWidget->chosenCode(), GridChooser::kUtm);
    QCOMPARE(panel.GridChooserWidget->problem(), QString());
}

QTEST_MAIN(GridChooserTest)
#include "gridchooser_test.moc"
