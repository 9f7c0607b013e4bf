// The map-and-compass panel: the three norths drawn with their angles (measured on the drawing
// at 1x and 2x), widened where they are too small to see apart, the grid in words, bearings
// between the norths, and the dialog at Ben Nevis with today's model; readable under a dark
// palette. With DECLIMAP_PICTURES set to a folder, the pictures are saved there to be looked at.
#include <QtTest>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtMath>

#include <cmath>
#include <memory>
#include <vector>

#include "grid/bearing.h"
#include "grid/gridpoint.h"
#include "model/geomag.h"
#include "ui/datepanel.h"
#include "ui/declinaisonform.h"
#include "ui/declinationtext.h"
#include "ui/mapdeclinationpart.h"
#include "ui/gridsentence.h"
#include "ui/gridchooser.h"
#include "ui/livechart.h"
#include "ui/northsdiagram.h"
#include "ui/northspanel.h"
#include "ui/sidecolumn.h"

namespace {

constexpr double kBenNevisLatitude = 56.7969;
constexpr double kBenNevisLongitude = -5.0036;

// The line colours of the drawing (northsdiagram.cpp), to find the lines' pixels by.
const QColor kGridColour(0x1e, 0x46, 0xc8);
const QColor kMagneticColour(0xb4, 0x14, 0x14);

QPalette darkPalette() {
    QPalette p;
    const QColor window(0x2b, 0x2b, 0x2b), base(0x1e, 0x1e, 0x1e), text(0xe0, 0xe0, 0xe0);
    for (auto role : {QPalette::Window, QPalette::Button, QPalette::AlternateBase})
        p.setColor(role, window);
    p.setColor(QPalette::Base, base);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, text);
    return p;
}

// WCAG 2 relative luminance and contrast ratio (1 to 21); 4.5 is the least for body text.
double luminance(const QColor& color) {
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A widget drawn at a device pixel ratio, as a screen of that scale shows it.
QImage render(QWidget* widget, qreal ratio) {
    QImage image(widget->size() * ratio, QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta);
    widget->render(&image);
    return image;
}

void savePicture(const QImage& image, const QString& name) {
    const QString folder = qEnvironmentVariable("DECLIMAP_PICTURES");
    if (!folder.isEmpty())
        QVERIFY(image.save(QDir(folder).filePath(name)));
}

bool near(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The direction (degrees clockwise from up) of the pixels of a colour within a ring round the
// diagram's origin, measured on the image: their mean direction. NaN when there are none.
double measuredDirection(const QImage& image, const NorthsDiagram& diagram, const QColor& colour, double inner,
                         double outer) {
    const qreal ratio = image.devicePixelRatio();
    const QPointF origin = diagram.origin() * ratio;
    const double length = diagram.lineLength() * ratio;
    double sumSin = 0, sumCos = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double dx = x + 0.5 - origin.x(), dy = origin.y() - (y + 0.5);
            const double r = std::hypot(dx, dy);
            if (r < inner * length || r > outer * length || !near(image.pixelColor(x, y), colour, 12))
                continue;
            const double a = std::atan2(dx, dy);
            sumSin += std::sin(a);
            sumCos += std::cos(a);
            ++count;
        }
    }
    return count < 5 ? NAN : qRadiansToDegrees(std::atan2(sumSin, sumCos));
}

}  // namespace

class NorthsPanelTest : public QObject {
    Q_OBJECT

private slots:
    void layoutKeepsOrderAndWidensSmallAngles_data();
    void layoutKeepsOrderAndWidensSmallAngles();
    void anglesOnTheDrawing_data();
    void anglesOnTheDrawing();
    void longLinesStayInTheDrawing_data();
    void longLinesStayInTheDrawing();
    void gridTextNamesTheSides_data();
    void gridTextNamesTheSides();
    void gridSentencesNameTheirGrid_data();
    void gridSentencesNameTheirGrid();
    void bearingsThroughTheNorths_data();
    void bearingsThroughTheNorths();
    void unitSwitchConvertsTheBearing_data();
    void unitSwitchConvertsTheBearing();
    void dialogAtBenNevisToday();
    void dialogInTheModelLibrary();
    void darkPalette();
};

void NorthsPanelTest::layoutKeepsOrderAndWidensSmallAngles_data() {
    QTest::addColumn<double>("declination");
    QTest::addColumn<double>("convergence");
    QTest::addColumn<double>("grid");
    QTest::addColumn<double>("magnetic");
    QTest::addColumn<bool>("widened");
    const double gap = NorthsLayout::kMinSeparation_deg;
    QTest::newRow("wide apart, as they are") << 30.0 << -15.0 << -15.0 << 30.0 << false;
    // Widened by one factor: the smallest angle (here 0.5) becomes the separation.
    QTest::newRow("both small, opposite sides") << 1.0 << -0.5 << -gap << 2 * gap << true;
    // As written: -1°06', -1°41', so 0°35' between them; widened 15/0°35'.
    QTest::newRow("both west, magnetic nearer") << -1.1 << -1.68 << -101.0 / 35 * gap << -66.0 / 35 * gap << true;
    // The factor is held where the larger angle would pass 60 degrees.
    QTest::newRow("both east, grid nearer") << 40.0 << 2.0 << 3.0 << 60.0 << true;
    QTest::newRow("both east, far enough") << 40.0 << 20.0 << 20.0 << 40.0 << false;
    // Grid and magnetic north on one line: written 0°00' apart, drawn so.
    QTest::newRow("the same angle") << 3.0 << 3.0 << gap << gap << true;
    QTest::newRow("grid on true north stays on it") << -5.0 << 0.0 << 0.0 << -gap << true;
    QTest::newRow("a convergence written 0°00' is on true north") << 10.0 << 0.004 << 0.0 << gap << true;
    QTest::newRow("all three together") << 0.0 << 0.0 << 0.0 << 0.0 << false;
    QTest::newRow("far west, as it is") << -120.0 << 3.0 << 3.0 << -120.0 << false;
    // Two equal arcs of 11°08': drawn equal.
    QTest::newRow("equal arcs") << 22.0 + 16.0 / 60 << 11.0 + 8.0 / 60 << gap << 2 * gap << true;
}

void NorthsPanelTest::layoutKeepsOrderAndWidensSmallAngles() {
    QFETCH(double, declination);
    QFETCH(double, convergence);
    QFETCH(double, grid);
    QFETCH(double, magnetic);
    QFETCH(bool, widened);
    const NorthsLayout layout = NorthsLayout::of(declination, convergence);
    QVERIFY2(std::abs(layout.grid_deg - grid) < 1e-9, qPrintable(QString::number(layout.grid_deg, 'g', 12)));
    QVERIFY2(std::abs(layout.magnetic_deg - magnetic) < 1e-9,
             qPrintable(QString::number(layout.magnetic_deg, 'g', 12)));
    QCOMPARE(layout.widened, widened);
    // The three written add up to the minute, and the drawing keeps their order and proportions.
    QCOMPARE(layout.grid_magnetic_shown_deg, layout.declination_shown_deg - layout.convergence_shown_deg);
    QVERIFY(std::abs(layout.magnetic_deg * layout.convergence_shown_deg -
                     layout.grid_deg * layout.declination_shown_deg) < 1e-9);
}

void NorthsPanelTest::anglesOnTheDrawing_data() {
    QTest::addColumn<double>("declination");
    QTest::addColumn<double>("convergence");
    QTest::addColumn<qreal>("ratio");
    for (qreal ratio : {1.0, 1.5, 2.0}) {
        const QByteArray tag = QByteArray::number(ratio);
        QTest::newRow("wide, " + tag + "x") << 25.0 << -14.0 << ratio;
        QTest::newRow("Ben Nevis-like, widened, " + tag + "x") << -1.1 << -1.68 << ratio;
        QTest::newRow("east and west, " + tag + "x") << -33.0 << 2.5 << ratio;
    }
}

// The lines are where the layout puts them: their direction measured on the picture.
void NorthsPanelTest::anglesOnTheDrawing() {
    QFETCH(double, declination);
    QFETCH(double, convergence);
    QFETCH(qreal, ratio);
    NorthsDiagram diagram;
    diagram.resize(250, 158);
    diagram.setCaption(QStringLiteral("WMM-2025, 2026"));
    diagram.setAngles(declination, convergence);
    const QImage image = render(&diagram, ratio);
    const NorthsLayout layout = diagram.layout();
    // Between the arcs (at 0.32, 0.56 and 0.82 of the line), where only the lines pass.
    const double magnetic = measuredDirection(image, diagram, kMagneticColour, 0.12, 0.28);
    const double gridNorth = measuredDirection(image, diagram, kGridColour, 0.62, 0.78);
    QVERIFY2(std::abs(magnetic - layout.magnetic_deg) < 1.0,
             qPrintable(QStringLiteral("MN drawn at %1, laid out at %2").arg(magnetic).arg(layout.magnetic_deg)));
    QVERIFY2(std::abs(gridNorth - layout.grid_deg) < 1.0,
             qPrintable(QStringLiteral("GN drawn at %1, laid out at %2").arg(gridNorth).arg(layout.grid_deg)));
    // Widened or not, the angles keep their proportions: magnetic / grid as declination /
    // convergence, to the degree the picture is measured to.
    QVERIFY2(std::abs(magnetic * layout.convergence_shown_deg - gridNorth * layout.declination_shown_deg) <
                 std::abs(layout.convergence_shown_deg) + std::abs(layout.declination_shown_deg),
             qPrintable(QStringLiteral("MN %1, GN %2").arg(magnetic).arg(gridNorth)));
    savePicture(image, QStringLiteral("norths-%1-%2x.png")
                           .arg(QString::fromLatin1(QTest::currentDataTag())
                                    .section(QLatin1Char(','), 0, 0)
                                    .replace(QLatin1Char(' '), QLatin1Char('-')))
                           .arg(ratio));
}

// Near a magnetic pole magnetic north may point down the page: every line, and room for its
// letter beyond it, stays inside the drawing and above the caption.
void NorthsPanelTest::longLinesStayInTheDrawing_data() {
    QTest::addColumn<double>("declination");
    QTest::addColumn<double>("convergence");
    QTest::newRow("150 E, Antarctic coast") << 150.9 << 0.9;
    QTest::newRow("120 W") << -120.0 << 3.0;
    QTest::newRow("almost south") << 179.0 << -2.0;
    QTest::newRow("pointing up, as before") << -33.0 << 2.5;
}

void NorthsPanelTest::longLinesStayInTheDrawing() {
    QFETCH(double, declination);
    QFETCH(double, convergence);
    NorthsDiagram diagram;
    diagram.resize(250, 158);
    diagram.setAngles(declination, convergence);
    const NorthsLayout layout = diagram.layout();
    constexpr double kLetterRoom_px = 10.0;  // half a letter and its gap, beyond the line's end
    const QRectF inside = QRectF(diagram.rect())
                              .adjusted(kLetterRoom_px, kLetterRoom_px, -kLetterRoom_px,
                                        -(28.0 + kLetterRoom_px));  // the caption's room below
    for (double angle : {0.0, layout.grid_deg, layout.magnetic_deg}) {
        const double a = qDegreesToRadians(angle);
        const QPointF tip = diagram.origin() + QPointF(std::sin(a), -std::cos(a)) * diagram.lineLength();
        QVERIFY2(
            inside.contains(tip),
            qPrintable(QStringLiteral("the line at %1 degrees ends at (%2, %3)").arg(angle).arg(tip.x()).arg(tip.y())));
    }
    QVERIFY(diagram.lineLength() >= 30.0);
}

void NorthsPanelTest::gridSentencesNameTheirGrid_data() {
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QString>("grid");
    // Resolute Bay, where UTM's grid north and the polar grid's differ by 80 degrees; and the
    // polar caps, where UPS takes over (north of 84 N, south of 80 S).
    QTest::newRow("Resolute Bay") << 74.7 << -94.8 << QStringLiteral("UTM 15X");
    QTest::newRow("84.5 N") << 84.5 << 10.0 << QStringLiteral("UPS N");
    QTest::newRow("McMurdo") << -77.85 << 166.67 << QStringLiteral("UTM 58C");
    QTest::newRow("South Pole") << -90.0 << 0.0 << QStringLiteral("UPS S");
}

// Both grid sentences start with the grid's name; the details' grid variation names the polar
// grid, so that two figures of two grids are never read as one.
void NorthsPanelTest::gridSentencesNameTheirGrid() {
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QString, grid);
    grid::GridPoint point;
    QVERIFY(grid::gridPoint(latitude, longitude, &point));
    QCOMPARE(GridSentence::utmUpsName(point), grid);
    NorthsPanel panel;
    panel.showPlace(latitude, longitude, -13.05, QStringLiteral("WMM-2025, 2026"));
    const QStringList lines = panel.GridLabel->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines[1].startsWith(grid + QStringLiteral(": grid north ")), qPrintable(lines[1]));
    QVERIFY2(lines[2].startsWith(grid + QStringLiteral(": magnetic north ")), qPrintable(lines[2]));
    QVERIFY(DeclinationText::gridVariation(80.0).startsWith(QStringLiteral("grid variation (polar grid, Greenwich) ")));
}

void NorthsPanelTest::gridTextNamesTheSides_data() {
    // Declination and place in the four quadrants of declination and convergence; the text
    // worked by hand from the grid's convergence there.
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<double>("declination");
    QTest::newRow("grid W, declination W") << kBenNevisLatitude << kBenNevisLongitude << -4.0;
    QTest::newRow("grid W, declination E") << kBenNevisLatitude << kBenNevisLongitude << 2.0;
    QTest::newRow("grid E, declination W") << 45.0 << 5.0 << -3.0;
    QTest::newRow("grid E, declination E") << 45.0 << 5.0 << 3.0;
    QTest::newRow("southern hemisphere") << -33.87 << 151.21 << 12.8;
}

void NorthsPanelTest::gridTextNamesTheSides() {
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(double, declination);
    grid::GridPoint point;
    QVERIFY(grid::gridPoint(latitude, longitude, &point));
    NorthsPanel panel;
    // UTM's words: a national grid's are the grid chooser test's.
    panel.GridChooserWidget->choose(GridChooser::kUtm);
    panel.showPlace(latitude, longitude, declination, QStringLiteral("WMM-2025, 2026"));
    const QStringList lines = panel.GridLabel->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].startsWith(QStringLiteral("Zone ") + QString::fromStdString(grid::zoneName(point))));
    auto words = [](double angle_deg) {
        const long minutes = std::lround(std::abs(angle_deg) * 60);
        return QStringLiteral("%1\u00b0%2\u2032 %3")
            .arg(minutes / 60)
            .arg(minutes % 60, 2, 10, QLatin1Char('0'))
            .arg(angle_deg > 0 ? QLatin1Char('E') : QLatin1Char('W'));
    };
    // Each grid sentence names its grid, UTM's zone.
    const QString grid = QStringLiteral("UTM ") + QString::fromStdString(grid::zoneName(point));
    QCOMPARE(lines[1], grid + QStringLiteral(": grid north %1 of true north").arg(words(point.convergence_deg)));
    QCOMPARE(
        lines[2],
        grid + QStringLiteral(": magnetic north %1 of grid north").arg(words(declination - point.convergence_deg)));
    QCOMPARE(panel.NorthsDiagramWidget->layout().magnetic_deg < 0, declination < 0);
    QCOMPARE(panel.NorthsDiagramWidget->layout().grid_deg < 0, point.convergence_deg < 0);

    // No result: no place, nothing drawn but true north.
    panel.showPlace(latitude, longitude, NAN, QString());
    QCOMPARE(panel.GridLabel->text(), QString());
    QVERIFY(!panel.NorthsDiagramWidget->hasAngles());
}

void NorthsPanelTest::bearingsThroughTheNorths_data() {
    // Declination 5 E, convergence 2 W (worked by hand): true = magnetic + 5, grid = true + 2.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("from");  // item: 0 true, 1 grid, 2 magnetic
    QTest::addColumn<int>("unit");  // item: 0 degrees, 1 mils
    QTest::addColumn<QString>("shown");
    QTest::newRow("from magnetic") << "100" << 2 << 0
                                   << QStringLiteral("True: 105.0\u00b0\nGrid (UTM 31V): 107.0\u00b0");
    QTest::newRow("from true, across north")
        << "2" << 0 << 0 << QStringLiteral("Grid (UTM 31V): 4.0\u00b0\nMagnetic: 357.0\u00b0");
    QTest::newRow("from grid, across north")
        << "359" << 1 << 0 << QStringLiteral("True: 357.0\u00b0\nMagnetic: 352.0\u00b0");
    QTest::newRow("just short of north reads 0")
        << "355.02" << 2 << 0 << QStringLiteral("True: 0.0\u00b0\nGrid (UTM 31V): 2.0\u00b0");
    // 5 degrees = 88.9 mils, 2 degrees = 35.6 mils.
    QTest::newRow("mils from grid") << "3200" << 1 << 1 << QStringLiteral("True: 3164 mils\nMagnetic: 3076 mils");
    QTest::newRow("out of range") << "361" << 0 << 0 << QStringLiteral("Type a bearing from 0 to 360\u00b0.");
    QTest::newRow("mils out of range") << "6500" << 0 << 1 << QStringLiteral("Type a bearing from 0 to 6400 mils.");
    QTest::newRow("nothing typed") << "" << 0 << 0 << QStringLiteral("Type a bearing from 0 to 360\u00b0.");
}

void NorthsPanelTest::bearingsThroughTheNorths() {
    QFETCH(QString, typed);
    QFETCH(int, from);
    QFETCH(int, unit);
    QFETCH(QString, shown);
    QLocale::setDefault(QLocale::c());
    NorthsPanel panel;
    // A place where grid north lies 2 degrees west of true north, within 0.001 (GeoConvert
    // -c gives -2.00052 at 63 N, 0.755 E); the panel takes the grid unit's convergence there.
    const double latitude = 63.0, longitude = 0.755;
    grid::GridPoint point;
    QVERIFY(grid::gridPoint(latitude, longitude, &point));
    QVERIFY2(std::abs(point.convergence_deg + 2.0) < 1e-3, qPrintable(QString::number(point.convergence_deg)));
    panel.GridChooserWidget->choose(GridChooser::kUtm);
    panel.showPlace(latitude, longitude, 5.0, QString());
    panel.NorthComboBox->setCurrentIndex(from);
    panel.UnitComboBox->setCurrentIndex(unit);
    // Typed key by key, as a user does.
    panel.BearingLineEdit->clear();
    QTest::keyClicks(panel.BearingLineEdit, typed);
    QCOMPARE(panel.BearingLineEdit->text(), typed);
    if (!shown.contains(QLatin1Char(':'))) {
        QCOMPARE(panel.BearingsLabel->text(), shown);
        return;
    }
    // The numbers within a last decimal, which the convergence's 0.0005 may move.
    const QStringList got = panel.BearingsLabel->text().split(QLatin1Char('\n'));
    const QStringList want = shown.split(QLatin1Char('\n'));
    QCOMPARE(got.size(), want.size());
    const double slack = unit == 1 ? 1.0 : 0.1;
    for (int k = 0; k < got.size(); ++k) {
        QCOMPARE(got[k].section(QLatin1Char(':'), 0, 0), want[k].section(QLatin1Char(':'), 0, 0));
        auto number = [](const QString& s) {
            return s.section(QStringLiteral(": "), 1).section(QLatin1Char(' '), 0, 0).remove(QChar(0x00b0)).toDouble();
        };
        const double difference =
            std::abs(std::remainder(number(got[k]) - number(want[k]), unit == 1 ? 6400.0 : 360.0));
        QVERIFY2(difference <= slack + 1e-9, qPrintable(got[k] + QStringLiteral(" vs ") + want[k]));
    }
}

// Changing the unit converts the bearing typed, there and back (45° is 800 mils), a comma
// typed for the decimal point included; the answers follow in the new unit.
void NorthsPanelTest::unitSwitchConvertsTheBearing_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("inMils");
    QTest::addColumn<QString>("back");
    QTest::newRow("45 degrees") << "45"
                                << "800"
                                << "45";
    QTest::newRow("a decimal comma") << "320,4"
                                     << "5696"
                                     << "320.4";
    QTest::newRow("a tenth of a degree") << "0.1"
                                         << "2"
                                         << "0.1";
    QTest::newRow("the full circle reads as north") << "360"
                                                    << "0"
                                                    << "0";
    QTest::newRow("not a bearing is left alone") << "1e"
                                                 << "1e"
                                                 << "1e";
}

void NorthsPanelTest::unitSwitchConvertsTheBearing() {
    QFETCH(QString, typed);
    QFETCH(QString, inMils);
    QFETCH(QString, back);
    NorthsPanel panel;
    panel.GridChooserWidget->choose(GridChooser::kUtm);
    panel.showPlace(63.0, 0.755, 5.0, QString());
    panel.UnitComboBox->setCurrentIndex(0);
    QTest::keyClicks(panel.BearingLineEdit, typed);
    panel.UnitComboBox->setCurrentIndex(1);
    QCOMPARE(panel.BearingLineEdit->text(), inMils);
    if (inMils != typed)
        QVERIFY2(panel.BearingsLabel->text().contains(QStringLiteral(" mils")),
                 qPrintable(panel.BearingsLabel->text()));
    panel.UnitComboBox->setCurrentIndex(0);
    QCOMPARE(panel.BearingLineEdit->text(), back);
}

// Ben Nevis with today's model in today's year: the dialog's panel gives the grid-magnetic
// angle with its side and draws it.
void NorthsPanelTest::dialogAtBenNevisToday() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(
        QFile::copy(QStringLiteral(DECLIMAP_MODELS_DIR "/WMM2025/WMM.COF"), dir.filePath(QStringLiteral("WMM.COF"))));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    {
        DeclinaisonForm form;
        // Shown: the side column lays out its rows as it is shown.
        form.show();
        form.LatitudeLineEdit->setText(QStringLiteral("56.7969"));
        form.LongitudeLineEdit->setText(QStringLiteral("-5.0036"));
        auto* panel = form.findChild<NorthsPanel*>(QStringLiteral("NorthsPanel"));
        QVERIFY(panel);
        // On UTM, as the user picks it: Britain's own grid is the grid chooser test's.
        panel->GridChooserWidget->choose(GridChooser::kUtm);
        // In the side column, right of the chart, in its section's frame.
        const QRect inForm(panel->mapTo(&form, QPoint(0, 0)), panel->size());
        QVERIFY(inForm.left() >= 590);
        QVERIFY(inForm.width() >= 250);
        // Within the column's rows; the column within the window, scrolling where the screen
        // is too short for the rows (at 2x on the test's small screen).
        auto* column = form.findChild<ui::SideColumn*>();
        QVERIFY(column);
        QVERIFY(form.rect().contains(QRect(column->mapTo(&form, QPoint(0, 0)), column->size())));
        QVERIFY(column->rows()->rect().contains(QRect(panel->mapTo(column->rows(), QPoint(0, 0)), panel->size())));

        const float year = form.YearComboBox->currentText().toFloat();
        const float declination = calcul_decliner(56.7969f, -5.0036f, year, 0.0f);
        grid::GridPoint point;
        QVERIFY(grid::gridPoint(56.7969f, -5.0036f, &point));
        const double angle = double(declination) - point.convergence_deg;
        const long minutes = std::lround(std::abs(angle) * 60);
        const QString expected = QStringLiteral("UTM 30V: magnetic north %1\u00b0%2\u2032 %3 of grid north")
                                     .arg(minutes / 60)
                                     .arg(minutes % 60, 2, 10, QLatin1Char('0'))
                                     .arg(angle > 0 ? QLatin1Char('E') : QLatin1Char('W'));
        QVERIFY2(panel->GridLabel->text().contains(expected),
                 qPrintable(panel->GridLabel->text() + QStringLiteral(" / ") + expected));
        QVERIFY(panel->GridLabel->text().startsWith(QStringLiteral("Zone 30V")));
        QVERIFY(panel->NorthsDiagramWidget->hasAngles());
        QCOMPARE(panel->NorthsDiagramWidget->layout().magnetic_deg < panel->NorthsDiagramWidget->layout().grid_deg,
                 angle < 0);

        // The panel's controls follow the sections' tabs in the tab order, then the other
        // sections' (their own tests follow them), then the search at the column's top.
        QWidget* search = form.findChild<QWidget*>(QStringLiteral("PlaceSearchLineEdit"));
        QVERIFY(search);
        QWidget* tabs = form.Sections->tabBar();
        QList<QWidget*> order;
        for (QWidget* w = tabs->nextInFocusChain(); w != tabs; w = w->nextInFocusChain()) {
            // The grid list's own line edit is part of the list; Tab passes what is not shown.
            if ((w->focusPolicy() & Qt::TabFocus) && !qobject_cast<QComboBox*>(w->parentWidget()) && w->isVisible())
                order << w;
            if (w == search)
                break;
        }
        const QList<QWidget*> expectedOrder = {panel->GridChooserWidget->GridComboBox, panel->BearingLineEdit,
                                               panel->NorthComboBox, panel->UnitComboBox,
                                               panel->MapDeclinationWidget->MapDeclinationLineEdit};
        QCOMPARE(order.mid(0, 5), expectedOrder);
        QCOMPARE(order.last(), search);
        for (QWidget* control : std::initializer_list<QWidget*>{
                 panel->NorthsDiagramWidget, panel->GridLabel, panel->BearingLineEdit, panel->NorthComboBox,
                 panel->UnitComboBox, panel->BearingsLabel, panel->MapDeclinationWidget->MapDeclinationLineEdit,
                 panel->MapDeclinationWidget->MapDeclinationLabel})
            QVERIFY2(!QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name).isEmpty(),
                     qPrintable(control->objectName()));

        QTest::keyClicks(panel->BearingLineEdit, QStringLiteral("90"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The pictures show the chart of the model read, once it is drawn.
        const LiveChart* chart = form.MondePixMapLabel->findChild<LiveChart*>();
        QVERIFY(chart);
        QTRY_VERIFY_WITH_TIMEOUT(chart->chartsShown() > 0, 60000);
        for (qreal ratio : {1.0, 2.0})
            savePicture(render(&form, ratio), QStringLiteral("dialog-ben-nevis-%1x.png").arg(ratio));
    }
    QDir::setCurrent(previous);
}

// Started in the model library the dialog takes the model of the date row's day; the panel
// follows it and names the model and the day.
void NorthsPanelTest::dialogInTheModelLibrary() {
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(QStringLiteral(DECLIMAP_MODELS_DIR)));
    {
        DeclinaisonForm form;
        form.show();
        QVERIFY(form.DatePanel);
        form.LatitudeLineEdit->setText(QStringLiteral("56.7969"));
        form.LongitudeLineEdit->setText(QStringLiteral("-5.0036"));
        auto* panel = form.findChild<NorthsPanel*>(QStringLiteral("NorthsPanel"));
        QVERIFY(panel);
        panel->GridChooserWidget->choose(GridChooser::kUtm);
        // Under the date row, clear of it, in the same column.
        QVERIFY(panel->mapTo(&form, QPoint(0, 0)).y() >
                form.DatePanel->mapTo(&form, QPoint(0, form.DatePanel->height() - 1)).y());
        QVERIFY(form.DatePanel->parentWidget()->isAncestorOf(panel));
        QVERIFY(panel->GridLabel->text().startsWith(QStringLiteral("Zone 30V")));
        QVERIFY(panel->GridLabel->text().contains(QStringLiteral(" of grid north")));
        QVERIFY(panel->NorthsDiagramWidget->hasAngles());
        // The declination the panel draws is the result the dialog shows.
        grid::GridPoint point;
        QVERIFY(grid::gridPoint(56.7969f, -5.0036f, &point));
        const double shown = form.DeclinaisonLabel->text().toDouble();
        const double drawnAngle = grid::gridMagneticAngle_deg(shown, point.convergence_deg);
        const long minutes = std::lround(std::abs(drawnAngle) * 60);
        QVERIFY2(panel->GridLabel->text().contains(QStringLiteral("%1\u00b0").arg(minutes / 60)),
                 qPrintable(panel->GridLabel->text()));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const LiveChart* chart = form.MondePixMapLabel->findChild<LiveChart*>();
        QVERIFY(chart);
        QTRY_VERIFY_WITH_TIMEOUT(chart->chartsShown() > 0, 60000);
        for (qreal ratio : {1.0, 2.0})
            savePicture(render(&form, ratio), QStringLiteral("dialog-library-ben-nevis-%1x.png").arg(ratio));
    }
    QDir::setCurrent(QDir(previous).absolutePath());
}

// Under a dark desktop palette the panel follows it as the dialog does (light texts and lines
// on dark): its texts and lines keep their contrast.
void NorthsPanelTest::darkPalette() {
    const QPalette before = QApplication::palette();
    QApplication::setPalette(::darkPalette());
    {
        NorthsPanel panel;
        panel.GridChooserWidget->choose(GridChooser::kUtm);
        panel.showPlace(kBenNevisLatitude, kBenNevisLongitude, -1.1, QStringLiteral("WMM-2025, 2026"));
        QTest::keyClicks(panel.BearingLineEdit, QStringLiteral("45"));
        // As tall as its parts ask with these texts, at the column's designed width.
        panel.resize(250, panel.heightForWidth(250));
        for (qreal ratio : {1.0, 2.0}) {
            const QImage image = render(&panel, ratio);
            savePicture(image, QStringLiteral("norths-panel-dark-%1x.png").arg(ratio));
            // In the grid's text and in the drawing: the lightest and the darkest pixel.
            for (QWidget* part :
                 std::initializer_list<QWidget*>{panel.GridLabel, panel.NorthsDiagramWidget, panel.BearingsLabel}) {
                const QRect area(part->geometry().topLeft() * ratio, part->size() * ratio);
                QColor lightest(Qt::black), darkest(Qt::white);
                for (int y = area.top(); y <= area.bottom(); ++y) {
                    for (int x = area.left(); x <= area.right(); ++x) {
                        const QColor c = image.pixelColor(x, y);
                        if (luminance(c) > luminance(lightest))
                            lightest = c;
                        if (luminance(c) < luminance(darkest))
                            darkest = c;
                    }
                }
                QVERIFY2(contrast(lightest, darkest) >= 7.0, qPrintable(part->objectName()));
                QVERIFY2(luminance(lightest) > 0.6, qPrintable(part->objectName()));  // light texts or face
            }
        }
    }
    QApplication::setPalette(before);
}

QTEST_MAIN(NorthsPanelTest)
#include "northspanel_test.moc"
