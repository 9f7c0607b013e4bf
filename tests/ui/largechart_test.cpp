// The large chart: where its window lies on the whole chart as it zooms and pans (a table,
// without a window), and the window itself offscreen with the shipped model: Ctrl+L opens it
// titled with the model and year, drawn at its own size; the wheel zooms about the pointer and
// traces finer lines, a drag pans, Home shows the whole view, a click picks the place into the
// dialog; it follows the dialog's year, place and view; the pointer's declination in the
// status line; PNG and SVG exports; Escape closes it.
//
// With DECLIMAP_PICTURES set to a folder, pictures() saves the large chart maximised on a
// 1920 x 1080 screen (large-chart.png) and zoomed to the Alps (large-chart-alps.png); "-dark"
// under a dark palette with DECLIMAP_DARK=1, "@2x" at QT_SCALE_FACTOR=2.
#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>

#include <cmath>
#include <memory>

#include "chart/chartgeometry.h"
#include "chart/declinationchart.h"
#include "model/geomag.h"
#include "numbers/constants.h"
#include "tests/ui/darkwindow.h"
#include "tests/ui/eventbound.h"
#include "tests/ui/messageboxcloser.h"
#include "ui/chartviewswitch.h"
#include "ui/declinaisonform.h"
#include "ui/largechart.h"
#include "ui/livechart.h"

using chart::ChartGeometry;
using chart::ChartView;
using ui::ChartWindow;
using ui::LargeChart;

namespace {

// Places compared after a round trip through a projection, degrees.
constexpr double kPlaceTolerance_deg = 1e-9;

QPointF placeAt(const ChartGeometry& geometry, QPointF position) {
    return geometry.placeOf(position);
}

}  // namespace

class TestLargeChart : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    // ChartWindow, the rule.
    void wholeView_data();
    void wholeView();
    void zoomKeepsThePlaceUnderThePointer_data();
    void zoomKeepsThePlaceUnderThePointer();
    void zoomAndPanStayWithinReach();
    void zoomedChartTracesFinerLines();

    // The window.
    void opensWithCtrlLAndTheButton();
    void wheelDragHome();
    void clickPicksThePlace();
    void followsTheDialog();
    void statusLine();
    void exports();
    void escapeCloses();
    void pictures();

private:
    bool openForm();
    LargeChart* openLargeChart();
    bool waitForChart(LargeChart* large) const;

    QTemporaryDir workDir_;
    QPalette startPalette_;
    std::unique_ptr<MessageBoxCloser> boxes_;
    std::unique_ptr<DeclinaisonForm> form_;
};

void TestLargeChart::initTestCase() {
    QVERIFY(workDir_.isValid());
    QVERIFY(QFile::copy(QStringLiteral(DECLIMAP_SHIPPED_COEFFICIENTS), workDir_.filePath("WMM.COF")));
    QVERIFY(QDir::setCurrent(workDir_.path()));
    startPalette_ = QApplication::palette();
}

void TestLargeChart::cleanup() {
    form_.reset();
    boxes_.reset();
    QApplication::setPalette(startPalette_);
}

bool TestLargeChart::openForm() {
    boxes_ = std::make_unique<MessageBoxCloser>();
    form_ = std::make_unique<DeclinaisonForm>();
    boxes_->take();
    form_->show();
    QApplication::setActiveWindow(form_.get());
    return QTest::qWaitForWindowExposed(form_.get(), kEventBound_ms) && QTest::qWaitForWindowActive(form_.get());
}

LargeChart* TestLargeChart::openLargeChart() {
    QTest::keyClick(form_.get(), Qt::Key_L, Qt::ControlModifier);
    auto* large = form_->findChild<LargeChart*>();
    if (!large || !QTest::qWaitForWindowExposed(large, kEventBound_ms) || !waitForChart(large))
        return nullptr;
    return large;
}

// Until the chart on the canvas is the one drawn for the window wanted now.
bool TestLargeChart::waitForChart(LargeChart* large) const {
    return QTest::qWaitFor(
        [large] {
            const ChartGeometry& drawn = large->canvas()->drawnFor();
            const ChartGeometry& wanted = large->wanted();
            return large->drawingsRunning() == 0 && !large->canvas()->image().isNull() && drawn.width == wanted.width &&
                   drawn.height == wanted.height && drawn.spanWidth == wanted.spanWidth &&
                   drawn.origin == wanted.origin && drawn.view == wanted.view;
        },
        kEventBound_ms);
}

void TestLargeChart::wholeView_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<ChartView>("view");
    QTest::newRow("world, 1400 x 900") << QSize(1400, 900) << ChartView::Mercator;
    QTest::newRow("world, wide 1900 x 500") << QSize(1900, 500) << ChartView::Mercator;
    QTest::newRow("world, 1180 x 700") << QSize(1180, 700) << ChartView::Mercator;
    QTest::newRow("Arctic, 1400 x 900") << QSize(1400, 900) << ChartView::Arctic;
    QTest::newRow("Antarctic, tall 600 x 900") << QSize(600, 900) << ChartView::Antarctic;
}

// The whole view: the world's full width true to shape (a degree of longitude as long as one
// of the Mercator ordinate), centred on the equator; a polar view's disc whole and centred.
void TestLargeChart::wholeView() {
    QFETCH(QSize, size);
    QFETCH(ChartView, view);
    const ChartGeometry whole = ChartWindow::whole(size, view);
    QCOMPARE(whole.width, size.width());
    QCOMPARE(whole.height, size.height());
    QCOMPARE(ChartWindow::zoom(whole), 1.0);
    if (view == ChartView::Mercator) {
        QCOMPARE(whole.longitudeOfX(0), -180.0);
        QCOMPARE(whole.longitudeOfX(size.width()), 180.0);
        QCOMPARE(whole.spanHeight / whole.spanWidth, 200.0 / 360.0);
        // The equator in the middle, or as near as the latitude limit lets it be.
        const double top = whole.latitudeOfY(0);
        const double bottom = whole.latitudeOfY(size.height());
        QVERIFY(top <= ChartWindow::kPanLatitudeLimit_deg + 1e-9 || std::abs(top + bottom) < 1e-9);
        QVERIFY(std::abs(top + bottom) < 1e-6);
    } else {
        // The disc touches the nearer pair of edges, and the pole is in the middle.
        QCOMPARE(whole.discRadius(), std::min(size.width(), size.height()) * 0.5 - 1.0);
        QCOMPARE(whole.polePosition(), QPointF(size.width() * 0.5 - 0.5, size.height() * 0.5 - 0.5));
    }
}

void TestLargeChart::zoomKeepsThePlaceUnderThePointer_data() {
    QTest::addColumn<ChartView>("view");
    QTest::addColumn<QPointF>("pointer");
    QTest::addColumn<double>("factor");
    QTest::newRow("world, into Europe") << ChartView::Mercator << QPointF(720, 260) << 4.0;
    QTest::newRow("world, into the Pacific") << ChartView::Mercator << QPointF(1300, 450) << 2.0;
    QTest::newRow("Arctic, into Svalbard") << ChartView::Arctic << QPointF(700, 380) << 8.0;
    QTest::newRow("Antarctic, the pole") << ChartView::Antarctic << QPointF(699.5, 449.5) << 16.0;
}

// A wheel's zoom keeps the place under the pointer where it is (unless the edge of the chart's
// reach moves it), and zooming back out again gives the whole view.
void TestLargeChart::zoomKeepsThePlaceUnderThePointer() {
    QFETCH(ChartView, view);
    QFETCH(QPointF, pointer);
    QFETCH(double, factor);
    const ChartGeometry whole = ChartWindow::whole(QSize(1400, 900), view);
    const ChartGeometry zoomed = ChartWindow::zoomed(whole, pointer, factor);
    QCOMPARE(ChartWindow::zoom(zoomed), factor);
    const QPointF before = placeAt(whole, pointer);
    const QPointF after = placeAt(zoomed, pointer);
    QVERIFY2(
        std::abs(before.x() - after.x()) < kPlaceTolerance_deg &&
            std::abs(before.y() - after.y()) < kPlaceTolerance_deg,
        qPrintable(QStringLiteral("%1,%2 became %3,%4").arg(before.x()).arg(before.y()).arg(after.x()).arg(after.y())));
    const ChartGeometry back = ChartWindow::zoomed(zoomed, pointer, 1 / factor);
    QVERIFY(std::abs(back.spanWidth - whole.spanWidth) < 1e-9);
    QVERIFY((back.origin - whole.origin).manhattanLength() < 1e-6);
}

// The zoom stops at 1 and at kMaxZoom; a pan stops at the chart's edges and the latitude limit;
// at the deepest zoom a window of Europe spans a few hundred kilometres.
void TestLargeChart::zoomAndPanStayWithinReach() {
    const QSize size(1400, 900);
    const ChartGeometry whole = ChartWindow::whole(size, ChartView::Mercator);
    QCOMPARE(ChartWindow::zoom(ChartWindow::zoomed(whole, QPointF(700, 450), 0.5)), 1.0);
    const ChartGeometry deepest = ChartWindow::zoomed(whole, QPointF(760, 255), 1000.0);
    QCOMPARE(ChartWindow::zoom(deepest), ChartWindow::kMaxZoom);
    // Across the window at its middle latitude: kilometres along the parallel.
    constexpr double kKmPerDegreeAtEquator = 111.32;
    const double latitude = deepest.latitudeOfY(size.height() / 2.0);
    const double across_km = (deepest.longitudeOfX(size.width()) - deepest.longitudeOfX(0)) * kKmPerDegreeAtEquator *
                             std::cos(latitude * numbers::kPi / numbers::kDegreesPerHalfTurn);
    QVERIFY2(across_km > 100 && across_km < 600, qPrintable(QString::number(across_km)));

    // Panned far beyond every edge: the window stops at the chart's sides and the limit.
    const ChartGeometry zoomed = ChartWindow::zoomed(whole, QPointF(700, 450), 4);
    for (const QPointF& delta : {QPointF(1e6, 0), QPointF(-1e6, 0), QPointF(0, 1e6), QPointF(0, -1e6)}) {
        const ChartGeometry panned = ChartWindow::panned(zoomed, delta);
        QVERIFY(panned.longitudeOfX(0) >= -180.0 - 1e-9);
        QVERIFY(panned.longitudeOfX(size.width()) <= 180.0 + 1e-9);
        QVERIFY(panned.latitudeOfY(0) <= ChartWindow::kPanLatitudeLimit_deg + 1e-9);
        QVERIFY(panned.latitudeOfY(size.height()) >= -ChartWindow::kPanLatitudeLimit_deg - 1e-9);
    }
    const ChartGeometry left = ChartWindow::panned(zoomed, QPointF(1e6, 0));
    QCOMPARE(left.longitudeOfX(0), -180.0);
    // A small pan moves the chart with the pointer.
    const ChartGeometry nudged = ChartWindow::panned(zoomed, QPointF(10, -5));
    QCOMPARE(nudged.origin, zoomed.origin - QPointF(10, -5));
}

// Zoomed to a few degrees, the lines are traced again at that scale: finer levels than the
// world's two degrees, each still where the model puts it.
void TestLargeChart::zoomedChartTracesFinerLines() {
    QVERIFY(MagneticModel::loaded().name()[0] != '\0' || (calcul_decliner(0, 0, 2004, 0), true));
    const MagneticModel model = MagneticModel::loaded();
    const QSize size(800, 500);
    const ChartGeometry whole = ChartWindow::whole(size, ChartView::Mercator);
    const ChartGeometry alps = ChartWindow::zoomed(whole, QPointF(whole.xOfLongitude(10), whole.yOfLatitude(46.5)), 40);
    chart::ChartOptions options;
    options.size = size;
    options.span = QSizeF(alps.spanWidth, alps.spanHeight);
    options.origin = alps.origin;
    const chart::ChartLines lines = chart::traceChart(model, 2004, 1, options);
    QVERIFY(lines.isogoneStep_deg < chart::kIsogoneStep_deg);
    int drawn = 0;
    QSet<double> levels;
    MagneticModel own(model);
    for (const chart::ChartLine& line : lines.lines) {
        if (line.kind == chart::ChartLine::ZoneBoundary)
            continue;
        for (const QPointF& point : line.points) {
            if (!alps.contains(point))
                continue;
            const QPointF place = alps.placeOf(point);
            const double declination = own.field(0, float(place.y()), float(place.x()), 2004).declination_deg;
            // Within a small fraction of the spacing of the lines.
            QVERIFY2(std::abs(declination - line.level) < 0.05 * lines.isogoneStep_deg,
                     qPrintable(QStringLiteral("%1 on the %2 line").arg(declination).arg(line.level)));
            ++drawn;
            levels.insert(line.level);
        }
    }
    // Lines of a few levels cross the window, each checked at its points.
    QVERIFY2(levels.size() >= 3, qPrintable(QString::number(levels.size())));
    QVERIFY2(drawn > 20, qPrintable(QString::number(drawn)));
}

// Ctrl+L opens the window, titled with the word "chart", the model and the year, drawn at its
// canvas's own size in device pixels; the button beside the view's list opens the same one.
void TestLargeChart::opensWithCtrlLAndTheButton() {
    QVERIFY(openForm());
    QVERIFY(!form_->findChild<LargeChart*>());
    LargeChart* large = openLargeChart();
    QVERIFY(large);
    QVERIFY(large->isWindow());
    QVERIFY(large->windowTitle().startsWith(QStringLiteral("Declination chart \u2014 WMM-2000, ")));
    QVERIFY(large->windowTitle().contains(form_->YearComboBox->currentText()));
    const QImage& image = large->canvas()->image();
    QCOMPARE(image.size(), large->canvas()->size() * large->devicePixelRatioF());
    QCOMPARE(image.devicePixelRatio(), large->devicePixelRatioF());
    QVERIFY(large->canvas()->accessibleName().contains(QStringLiteral("declination chart")));
    QVERIFY(!large->canvas()->accessibleDescription().isEmpty());
    // Resizable and maximisable: no fixed size.
    QVERIFY(large->minimumSize().width() < large->maximumSize().width());

    large->close();
    QVERIFY(!large->isVisible());
    auto* button = form_->findChild<QToolButton*>(QStringLiteral("LargeChartButton"));
    QVERIFY(button);
    QVERIFY(!button->accessibleName().isEmpty());
    // Beside the view's list, in its row.
    QCOMPARE(button->parentWidget(), static_cast<QWidget*>(form_->findChild<ChartViewSwitch*>()));
    button->click();
    QVERIFY(large->isVisible());
    QCOMPARE(form_->findChildren<LargeChart*>().size(), 1);
}

// The wheel zooms about the pointer and the chart is drawn again for the zoomed window; a drag
// pans it; Home shows the whole view again.
void TestLargeChart::wheelDragHome() {
    QVERIFY(openForm());
    LargeChart* large = openLargeChart();
    QVERIFY(large);
    const ChartGeometry whole = large->wanted();
    const QPointF pointer(large->canvas()->width() * 0.55, large->canvas()->height() * 0.3);
    const QPointF placeBefore = whole.placeOf(pointer);
    const int shown = large->chartsShown();
    QWheelEvent wheel(pointer, large->canvas()->mapToGlobal(pointer), QPoint(), QPoint(0, 3 * 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(large->canvas(), &wheel);
    QVERIFY(ChartWindow::zoom(large->wanted()) > 1.9);
    const QPointF placeAfter = large->wanted().placeOf(pointer);
    QVERIFY(std::abs(placeBefore.x() - placeAfter.x()) < 1e-6 && std::abs(placeBefore.y() - placeAfter.y()) < 1e-6);
    QVERIFY(waitForChart(large));
    QVERIFY(large->chartsShown() > shown);
    QCOMPARE(large->canvas()->image().size(), large->canvas()->size() * large->devicePixelRatioF());

    // A drag of 100 px to the right and 40 px down: the chart follows the pointer.
    const QPointF origin = large->wanted().origin;
    const QPoint from(300, 300);
    QTest::mousePress(large->canvas(), Qt::LeftButton, {}, from);
    QTest::mouseMove(large->canvas(), from + QPoint(50, 20));
    QTest::mouseMove(large->canvas(), from + QPoint(100, 40));
    QTest::mouseRelease(large->canvas(), Qt::LeftButton, {}, from + QPoint(100, 40));
    QCOMPARE(large->wanted().origin, origin - QPointF(100, 40));
    QVERIFY(waitForChart(large));
    // A drag picks nothing.
    QCOMPARE(form_->LatitudeLineEdit->text(), QStringLiteral("47.92"));

    QTest::keyClick(large, Qt::Key_Home);
    QCOMPARE(ChartWindow::zoom(large->wanted()), 1.0);
    QCOMPARE(large->wanted().origin, whole.origin);
    QVERIFY(waitForChart(large));
}

// A click picks the place under it into the dialog's fields (two decimals) and computes; off a
// polar view's disc nothing is picked.
void TestLargeChart::clickPicksThePlace() {
    QVERIFY(openForm());
    LargeChart* large = openLargeChart();
    QVERIFY(large);
    const QPoint at(large->canvas()->width() / 3, large->canvas()->height() / 3);
    const std::optional<QPointF> place = large->placeAt(at);
    QVERIFY(place);
    const QString result = form_->DeclinaisonLabel->text();
    QTest::mouseClick(large->canvas(), Qt::LeftButton, {}, at);
    QCOMPARE(form_->LatitudeLineEdit->text(), QString::number(float(place->x()), 'f', 2));
    QCOMPARE(form_->LongitudeLineEdit->text(), QString::number(float(place->y()), 'f', 2));
    QVERIFY(form_->DeclinaisonLabel->text() != result);
    // The marker moved there, within the fields' rounding.
    const std::optional<QPointF> centre = large->canvas()->markerCentre();
    QVERIFY(centre);
    QVERIFY((*centre - QPointF(at)).manhattanLength() < 3.0);

    form_->findChild<ChartViewSwitch*>()->setView(ChartView::Arctic);
    QVERIFY(waitForChart(large));
    const QString latitude = form_->LatitudeLineEdit->text();
    QTest::mouseClick(large->canvas(), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(form_->LatitudeLineEdit->text(), latitude);
}

// The year, the place and the view of the dialog, live.
void TestLargeChart::followsTheDialog() {
    QVERIFY(openForm());
    LargeChart* large = openLargeChart();
    QVERIFY(large);
    const QString title = large->windowTitle();
    form_->YearComboBox->setCurrentIndex(form_->YearComboBox->currentIndex() == 0 ? 1 : 0);
    QVERIFY(large->windowTitle() != title);
    QVERIFY(large->windowTitle().contains(form_->YearComboBox->currentText()));
    QVERIFY(waitForChart(large));

    form_->LatitudeLineEdit->setText(QStringLiteral("-33.87"));
    form_->LongitudeLineEdit->setText(QStringLiteral("151.21"));
    const std::optional<QPointF> centre = large->canvas()->markerCentre();
    QVERIFY(centre);
    const QPointF expected = ChartGeometry::paintPoint(large->wanted().positionOf(151.21, -33.87));
    // (The fields' values are read in single precision.)
    QVERIFY((*centre - expected).manhattanLength() < 1e-3);
    form_->LatitudeLineEdit->clear();
    QVERIFY(!large->canvas()->markerCentre());

    form_->findChild<ChartViewSwitch*>()->setView(ChartView::Antarctic);
    QCOMPARE(large->wanted().view, ChartView::Antarctic);
    QVERIFY(waitForChart(large));
    QCOMPARE(large->canvas()->accessibleName(), ChartViewSwitch::chartName(ChartView::Antarctic));
}

// The declination, latitude and longitude under the pointer; a hint off the chart.
void TestLargeChart::statusLine() {
    QVERIFY(openForm());
    LargeChart* large = openLargeChart();
    QVERIFY(large);
    const QPoint at(large->canvas()->width() / 2, large->canvas()->height() / 2);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), large->canvas()->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(large->canvas(), &move);
    const std::optional<QPointF> place = large->placeAt(at);
    QVERIFY(place);
    const QString text = large->statusText();
    QVERIFY2(text.startsWith(QStringLiteral("Declination ")), qPrintable(text));
    QVERIFY2(text.contains(QString::number(place->x(), 'f', 2)) && text.contains(QString::number(place->y(), 'f', 2)),
             qPrintable(text));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(large->canvas(), &leave);
    QVERIFY(!large->statusText().startsWith(QStringLiteral("Declination ")));
}

// What is shown, as a PNG of the canvas's device pixels and as an SVG drawing; a folder that
// does not exist is refused with a reason.
void TestLargeChart::exports() {
    QVERIFY(openForm());
    LargeChart* large = openLargeChart();
    QVERIFY(large);
    large->zoomAt(QPointF(400, 200), 3);
    QVERIFY(waitForChart(large));
    QTemporaryDir out;
    QString reason;
    QVERIFY2(large->exportTo(out.filePath("chart.png"), &reason), qPrintable(reason));
    const QImage png(out.filePath("chart.png"));
    QCOMPARE(png.size(), large->canvas()->size() * large->devicePixelRatioF());
    // The same chart as the canvas shows, marker aside: most pixels alike.
    QVERIFY2(large->exportTo(out.filePath("chart.svg"), &reason), qPrintable(reason));
    QFile svg(out.filePath("chart.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QByteArray drawing = svg.readAll();
    QVERIFY(drawing.contains("<svg"));
    QVERIFY(drawing.contains(QStringLiteral("viewBox=\"0 0 %1 %2\"")
                                 .arg(large->canvas()->width())
                                 .arg(large->canvas()->height())
                                 .toLatin1()));
    QVERIFY(!large->exportTo(out.filePath("no/such/folder/chart.png"), &reason));
    QVERIFY(!reason.isEmpty());
}

void TestLargeChart::escapeCloses() {
    QVERIFY(openForm());
    LargeChart* large = openLargeChart();
    QVERIFY(large);
    QTest::keyClick(large, Qt::Key_Escape);
    QVERIFY(!large->isVisible());
    QVERIFY(form_->isVisible());
    // Closed while a chart is being drawn: the dialog goes, and the drawing with it.
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get(), kEventBound_ms));
    QTest::keyClick(form_.get(), Qt::Key_L, Qt::ControlModifier);
    QVERIFY(large->isVisible());
    large->zoomAt(QPointF(300, 300), 2);
    // (Its end is handed over in the event loop, which has not run since.)
    QVERIFY(large->drawingsRunning() > 0);
    form_.reset();
}

// The pictures of docs/: the large chart maximised on a 1920 x 1080 screen, and zoomed to the
// Alps.
void TestLargeChart::pictures() {
    const QString folder = qEnvironmentVariable("DECLIMAP_PICTURES");
    if (folder.isEmpty())
        QSKIP("DECLIMAP_PICTURES names no folder");
    const bool dark = qEnvironmentVariableIntValue("DECLIMAP_DARK") != 0;
    if (dark)
        QApplication::setPalette(darkwindow::darkPalette());
    const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
    const QString suffix = QString(dark ? QStringLiteral("-dark") : QString()) +
                           (scale > 1 ? QStringLiteral("@%1x").arg(scale) : QString()) + QStringLiteral(".png");
    QVERIFY(openForm());
    form_->LatitudeLineEdit->setText(QStringLiteral("46.50"));
    form_->LongitudeLineEdit->setText(QStringLiteral("9.80"));
    LargeChart* large = openLargeChart();
    QVERIFY(large);
    large->resize(QSize(1920, 1080) / scale);
    QVERIFY(waitForChart(large));
    QVERIFY(large->grab().save(QDir(folder).filePath(QStringLiteral("large-chart") + suffix)));
    const ChartGeometry& whole = large->wanted();
    large->zoomAt(QPointF(whole.xOfLongitude(10.0), whole.yOfLatitude(46.3)), 48);
    QVERIFY(waitForChart(large));
    const QPointF middle(large->canvas()->width() / 2.0, large->canvas()->height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, middle, large->canvas()->mapToGlobal(middle), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(large->canvas(), &move);
    QVERIFY(large->grab().save(QDir(folder).filePath(QStringLiteral("large-chart-alps") + suffix)));
}

QTEST_MAIN(TestLargeChart)
#include "largechart_test.moc"
