// The chart's three views in the dialog: the view's list beside the chart, the edge marker
// that keeps a place beyond the world chart in sight and opens its polar view, picking a place
// on a polar view, and all of it from the keyboard alone. Offscreen, with the shipped model.
//
// With DECLIMAP_PICTURES set to a folder, pictures() saves the window on the Arctic and the
// Antarctic view there (arctic.png, antarctic.png), and the world view with a place north of
// it (edge-marker.png); "-dark" under a dark palette with DECLIMAP_DARK=1, "@2x" at
// QT_SCALE_FACTOR=2.
#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

#include "chart/chartgeometry.h"
#include "tests/ui/darkwindow.h"
#include "tests/ui/eventbound.h"
#include "tests/ui/messageboxcloser.h"
#include "ui/chartviewswitch.h"
#include "ui/declinaisonform.h"
#include "ui/edgemarker.h"
#include "ui/livechart.h"

using chart::ChartView;

class TestChartViews : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void edgeMarkerForPlacesBeyondTheChart_data();
    void edgeMarkerForPlacesBeyondTheChart();
    void edgeMarkerOpensThePolarView();
    void pickOnAPolarView_data();
    void pickOnAPolarView();
    void keyboardOnly();
    void viewShowingAPlace_data();
    void viewShowingAPlace();
    void placePickedBeyondTheViewSwitchesIt();
    void pictures();

private:
    bool createForm();
    LiveChart* liveChart() const { return form_->MondePixMapLabel->findChild<LiveChart*>(); }
    ChartViewSwitch* viewSwitch() const { return form_->findChild<ChartViewSwitch*>(); }
    EdgeMarker* edgeMarker() const { return liveChart()->edgeMarker(); }
    // Types a place into the fields as a user does, field by field.
    void typePlace(const QString& latitude, const QString& longitude);
    // Waits until the chart shown is the view's, drawn for the label.
    bool waitForView(ChartView view) const;

    QTemporaryDir workDir_;
    QPalette startPalette_;
    std::unique_ptr<MessageBoxCloser> boxes_;
    std::unique_ptr<DeclinaisonForm> form_;
};

void TestChartViews::initTestCase() {
    QVERIFY(workDir_.isValid());
    QVERIFY(QFile::copy(QStringLiteral(DECLIMAP_SHIPPED_COEFFICIENTS), workDir_.filePath("WMM.COF")));
    QVERIFY(QDir::setCurrent(workDir_.path()));
    startPalette_ = QApplication::palette();
}

void TestChartViews::init() {
    boxes_ = std::make_unique<MessageBoxCloser>();
    QVERIFY(createForm());
}

void TestChartViews::cleanup() {
    form_.reset();
    boxes_.reset();
    QApplication::setPalette(startPalette_);
}

bool TestChartViews::createForm() {
    form_ = std::make_unique<DeclinaisonForm>();
    boxes_->take();  // the life-span warning, today
    form_->show();
    QApplication::setActiveWindow(form_.get());
    return QTest::qWaitForWindowExposed(form_.get(), kEventBound_ms) && QTest::qWaitForWindowActive(form_.get());
}

void TestChartViews::typePlace(const QString& latitude, const QString& longitude) {
    for (const auto& [field, text] :
         {std::pair{form_->LatitudeLineEdit, latitude}, std::pair{form_->LongitudeLineEdit, longitude}}) {
        field->selectAll();
        QTest::keyClicks(field, text);
    }
}

bool TestChartViews::waitForView(ChartView view) const {
    const LiveChart* chart = liveChart();
    return QTest::qWaitFor([chart, view] { return chart->shownView() == view && chart->drawingsRunning() == 0; },
                           kEventBound_ms);
}

void TestChartViews::edgeMarkerForPlacesBeyondTheChart_data() {
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("atTop");
    QTest::newRow("80 N") << "80"
                          << "0" << true << QStringLiteral("80°00′ N \u2191") << true;
    QTest::newRow("Resolute Bay") << "74.7"
                                  << "-94.8" << true << QStringLiteral("74°42′ N \u2191") << true;
    QTest::newRow("85 S") << "-85"
                          << "166.7" << true << QStringLiteral("85°00′ S \u2193") << false;
    QTest::newRow("Brest, on the chart") << "47.92"
                                         << "-5.53" << false << QString() << false;
    QTest::newRow("the top row, on the chart") << "70.19"
                                               << "10" << false << QString() << false;
}

// A place north or south of the world chart: the marker on that edge, above its longitude, with
// its latitude; none for a place on the chart, and the view stays the world's.
void TestChartViews::edgeMarkerForPlacesBeyondTheChart() {
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);
    QFETCH(bool, shown);
    QFETCH(QString, text);
    QFETCH(bool, atTop);
    typePlace(latitude, longitude);
    EdgeMarker* marker = edgeMarker();
    QCOMPARE(marker->isVisible(), shown);
    QCOMPARE(liveChart()->marker()->centre().has_value(), !shown);
    QCOMPARE(liveChart()->view(), ChartView::Mercator);
    QCOMPARE(viewSwitch()->view(), ChartView::Mercator);
    if (!shown)
        return;
    QCOMPARE(marker->text(), text);
    QVERIFY(marker->accessibleName().startsWith(text.chopped(2)));
    const QRect chartRect = form_->MondePixMapLabel->rect();
    QVERIFY(chartRect.contains(marker->geometry()));
    QCOMPARE(atTop ? marker->geometry().top() : marker->geometry().bottom(), atTop ? 0 : chartRect.bottom());
    // Over the place's longitude, unless the chart's side stops it.
    const chart::ChartGeometry chart(chartRect.size());
    const double x = chart.xOfLongitude(longitude.toDouble()) + 0.5;
    // (Its left edge a whole pixel: within half a pixel of the place.)
    QVERIFY2(std::abs(QRectF(marker->geometry()).center().x() - x) <= 0.5 || marker->geometry().left() == 0 ||
                 marker->geometry().right() == chartRect.right(),
             qPrintable(QString::number(marker->geometry().center().x())));
}

// A click on the marker shows the view that holds the place, with the place marked on it.
void TestChartViews::edgeMarkerOpensThePolarView() {
    for (const auto& [latitude, view] :
         {std::pair{QStringLiteral("80"), ChartView::Arctic}, std::pair{QStringLiteral("-85"), ChartView::Antarctic}}) {
        viewSwitch()->setView(ChartView::Mercator);
        QVERIFY(waitForView(ChartView::Mercator));
        typePlace(latitude, QStringLiteral("10"));
        QVERIFY(edgeMarker()->isVisible());
        QTest::mouseClick(edgeMarker(), Qt::LeftButton);
        QCOMPARE(viewSwitch()->view(), view);
        QCOMPARE(liveChart()->view(), view);
        QVERIFY(waitForView(view));
        QVERIFY(!edgeMarker()->isVisible());
        // The ring where the view puts the place.
        const chart::ChartGeometry chart(form_->MondePixMapLabel->size(), view);
        const QPointF expected = chart::ChartGeometry::paintPoint(chart.positionOf(10, latitude.toDouble()));
        QVERIFY(liveChart()->marker()->centre());
        QVERIFY(std::hypot(liveChart()->marker()->centre()->x() - expected.x(),
                           liveChart()->marker()->centre()->y() - expected.y()) < 1e-6);
        QCOMPARE(form_->MondePixMapLabel->accessibleName(), ChartViewSwitch::chartName(view));
    }
}

void TestChartViews::pickOnAPolarView_data() {
    QTest::addColumn<ChartView>("view");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<bool>("picks");
    QTest::newRow("Arctic, the pole") << ChartView::Arctic << QPoint(290, 159) << true;
    QTest::newRow("Arctic, near the rim") << ChartView::Arctic << QPoint(420, 100) << true;
    QTest::newRow("Arctic, off the disc") << ChartView::Arctic << QPoint(20, 20) << false;
    QTest::newRow("Antarctic, McMurdo's side") << ChartView::Antarctic << QPoint(300, 230) << true;
    QTest::newRow("Antarctic, off the disc") << ChartView::Antarctic << QPoint(570, 300) << false;
}

// A press on a polar view fills the fields with its place (two decimals) and computes, as on the
// world chart; a press off the disc picks nothing.
void TestChartViews::pickOnAPolarView() {
    QFETCH(ChartView, view);
    QFETCH(QPoint, pixel);
    QFETCH(bool, picks);
    // Brest first: typed on a polar view it is beyond reach, and the world view would come.
    typePlace(QStringLiteral("47.92"), QStringLiteral("-5.53"));
    viewSwitch()->setView(view);
    QVERIFY(waitForView(view));
    const QString result = form_->DeclinaisonLabel->text();
    QTest::mouseClick(form_->MondePixMapLabel, Qt::LeftButton, {}, pixel);
    if (!picks) {
        QCOMPARE(form_->LatitudeLineEdit->text(), QStringLiteral("47.92"));
        QCOMPARE(form_->LongitudeLineEdit->text(), QStringLiteral("-5.53"));
        QCOMPARE(form_->DeclinaisonLabel->text(), result);
        return;
    }
    const chart::ChartGeometry chart(form_->MondePixMapLabel->size(), view);
    const QPointF place = chart.placeOf(QPointF(pixel));
    QCOMPARE(form_->LatitudeLineEdit->text(), QString::number(place.y(), 'f', 2));
    QCOMPARE(form_->LongitudeLineEdit->text(), QString::number(place.x(), 'f', 2));
    QVERIFY(!form_->DeclinaisonLabel->text().isEmpty());
    QVERIFY(form_->DeclinaisonLabel->text() != result);
    QVERIFY(form_->LatitudeLineEdit->hasFocus());
    // The place picked is marked where it was pressed.
    QVERIFY(liveChart()->marker()->centre());
    QVERIFY(std::hypot(liveChart()->marker()->centre()->x() - (pixel.x() + 0.5),
                       liveChart()->marker()->centre()->y() - (pixel.y() + 0.5)) < 0.05);
}

// A place typed north of the chart, the marker reached with Tab and pressed with Space, then
// the list reached with Alt+V and moved with the arrow keys: no mouse at all.
void TestChartViews::keyboardOnly() {
    QVERIFY(form_->LatitudeLineEdit->hasFocus());
    QTest::keyClicks(form_->LatitudeLineEdit, QStringLiteral("78.22"));  // the start selects the text
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(form_->LongitudeLineEdit->hasFocus());
    QTest::keyClicks(form_->LongitudeLineEdit, QStringLiteral("15.65"));  // Longyearbyen
    QVERIFY(edgeMarker()->isVisible());
    QCOMPARE(liveChart()->view(), ChartView::Mercator);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), edgeMarker());
    QTest::keyClick(edgeMarker(), Qt::Key_Space);
    QCOMPARE(liveChart()->view(), ChartView::Arctic);
    QVERIFY(waitForView(ChartView::Arctic));

    QTest::keyClick(form_.get(), Qt::Key_V, Qt::AltModifier);
    QComboBox* list = viewSwitch()->list();
    QCOMPARE(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(liveChart()->view(), ChartView::Antarctic);
    QTest::keyClick(list, Qt::Key_Home);
    QCOMPARE(liveChart()->view(), ChartView::Mercator);
    QVERIFY(waitForView(ChartView::Mercator));
    // Back on the world chart, the place is beyond its edge again.
    QVERIFY(edgeMarker()->isVisible());
    // The list and the marker have their names for a screen reader.
    QCOMPARE(list->accessibleName(), QStringLiteral("Chart view"));
    QVERIFY(edgeMarker()->accessibleName().contains(QLatin1String("Arctic")));
}

void TestChartViews::viewShowingAPlace_data() {
    QTest::addColumn<ChartView>("shown");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<ChartView>("wanted");
    QTest::newRow("world keeps every place (edge marker)") << ChartView::Mercator << -77.85 << ChartView::Mercator;
    QTest::newRow("world, Brest") << ChartView::Mercator << 47.92 << ChartView::Mercator;
    QTest::newRow("Arctic, Longyearbyen") << ChartView::Arctic << 78.22 << ChartView::Arctic;
    QTest::newRow("Arctic, its rim") << ChartView::Arctic << 50.0 << ChartView::Arctic;
    QTest::newRow("Arctic, McMurdo") << ChartView::Arctic << -77.85 << ChartView::Antarctic;
    QTest::newRow("Arctic, Brest") << ChartView::Arctic << 47.92 << ChartView::Mercator;
    QTest::newRow("Antarctic, its rim") << ChartView::Antarctic << -50.0 << ChartView::Antarctic;
    QTest::newRow("Antarctic, Alert") << ChartView::Antarctic << 82.5 << ChartView::Arctic;
    QTest::newRow("Antarctic, Cape Town") << ChartView::Antarctic << -33.9 << ChartView::Mercator;
}

void TestChartViews::viewShowingAPlace() {
    QFETCH(ChartView, shown);
    QFETCH(double, latitude);
    QFETCH(ChartView, wanted);
    QCOMPARE(ChartViewSwitch::viewShowing(shown, latitude), wanted);
}

// McMurdo filled in by the search while the Arctic is shown: the Antarctic view comes, with the
// place marked. Typed, the view changes once the field is left, not at its first digits.
void TestChartViews::placePickedBeyondTheViewSwitchesIt() {
    viewSwitch()->setView(ChartView::Arctic);
    QVERIFY(waitForView(ChartView::Arctic));
    form_->QuitPushButton->setFocus();  // the search's list has the focus, not the fields
    form_->LatitudeLineEdit->setText(QStringLiteral("-77.85"));
    form_->LongitudeLineEdit->setText(QStringLiteral("166.67"));
    QCOMPARE(viewSwitch()->view(), ChartView::Antarctic);
    QVERIFY(waitForView(ChartView::Antarctic));
    QVERIFY(liveChart()->marker()->centre());

    viewSwitch()->setView(ChartView::Arctic);
    QVERIFY(waitForView(ChartView::Arctic));
    form_->LatitudeLineEdit->setFocus();
    form_->LatitudeLineEdit->selectAll();
    QTest::keyClicks(form_->LatitudeLineEdit, QStringLiteral("8"));
    QCOMPARE(viewSwitch()->view(), ChartView::Arctic);
    QTest::keyClicks(form_->LatitudeLineEdit, QStringLiteral("0"));
    QTest::keyClick(form_->LatitudeLineEdit, Qt::Key_Tab);
    QCOMPARE(viewSwitch()->view(), ChartView::Arctic);
    form_->LatitudeLineEdit->setFocus();
    form_->LatitudeLineEdit->selectAll();
    QTest::keyClicks(form_->LatitudeLineEdit, QStringLiteral("40"));
    QCOMPARE(viewSwitch()->view(), ChartView::Arctic);
    QTest::keyClick(form_->LatitudeLineEdit, Qt::Key_Tab);
    QCOMPARE(viewSwitch()->view(), ChartView::Mercator);
}

// The pictures of the README: the window on each polar view with a place of its own.
void TestChartViews::pictures() {
    const QString folder = qEnvironmentVariable("DECLIMAP_PICTURES");
    if (folder.isEmpty())
        QSKIP("DECLIMAP_PICTURES names no folder");
    const bool dark = qEnvironmentVariableIntValue("DECLIMAP_DARK") != 0;
    if (dark) {
        QApplication::setPalette(darkwindow::darkPalette());
        QVERIFY(createForm());
    }
    const QString suffix = (dark ? QStringLiteral("-dark") : QString()) +
                           (form_->devicePixelRatioF() > 1 ? QStringLiteral("@2x") : QString());
    const struct {
        ChartView view;
        const char* latitude;
        const char* longitude;
        const char* name;
    } shots[] = {{ChartView::Arctic, "74.70", "-94.83", "arctic"},
                 {ChartView::Antarctic, "-77.85", "166.67", "antarctic"}};
    for (const auto& shot : shots) {
        typePlace(QString::fromLatin1(shot.latitude), QString::fromLatin1(shot.longitude));
        viewSwitch()->setView(shot.view);
        QVERIFY(waitForView(shot.view));
        QVERIFY(form_->grab().save(QDir(folder).filePath(QLatin1String(shot.name) + suffix + QStringLiteral(".png"))));
    }
    // The world view with a place north of it: Longyearbyen's marker on the top edge.
    typePlace(QStringLiteral("78.22"), QStringLiteral("15.65"));
    viewSwitch()->setView(ChartView::Mercator);
    QVERIFY(waitForView(ChartView::Mercator));
    QVERIFY(edgeMarker()->isVisible());
    QVERIFY(form_->grab().save(QDir(folder).filePath(QStringLiteral("edge-marker") + suffix + QStringLiteral(".png"))));
}

QTEST_MAIN(TestChartViews)
#include "chartviews_test.moc"
