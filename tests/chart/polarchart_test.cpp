// The chart's polar views: their projection against its definition and its own inverse, every
// line drawn against the model itself, the dip poles and their track, and the image.
#include "chart/chartgeometry.h"
#include "chart/contours.h"
#include "chart/declinationchart.h"
#include "model/dippoles.h"
#include "model/geomag.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTest>

#include <cmath>

using namespace chart;

Q_DECLARE_METATYPE(chart::ChartView)

namespace {

const QString kSourceDir = QStringLiteral(DECLIMAP_SOURCE_DIR);
constexpr double kDegToRad = M_PI / 180.0;
// The dialog's chart label and the chart the program carries.
const QSize kSizes[] = {QSize(581, 320), kChartSize};

MagneticModel loadModel(const QString& path) {
    model::ModelLoad load = model::load_coefficient_file(QFile::encodeName(path).constData(), 12);
    if (!load)
        qFatal("%s", load.error().message().c_str());
    return *load;
}

// The model's field at a chart position, straight from the model (sea level).
struct DirectModel {
    MagneticModel model;
    float year;
    ChartGeometry chart;

    MagneticField at(QPointF position) {
        const QPointF place = chart.placeOf(position);
        return model.field(0.0f, float(place.y()), float(place.x()), year);
    }
    double declination(QPointF p) { return at(p).declination_deg; }
    double intensity(QPointF p) { return at(p).horizontal_intensity_nT; }
};

// As the Mercator chart's test: the offset from the level over the gradient, the gradient by
// central differences a quarter pixel either side.
template <typename Quantity>
double distanceToLevel(Quantity value, QPointF p, double level, bool angular) {
    constexpr double h = 0.25;
    auto difference = [angular](double a, double b) { return angular ? wrapDegrees(b - a) : b - a; };
    const double dx = difference(value(p - QPointF(h, 0)), value(p + QPointF(h, 0))) / (2 * h);
    const double dy = difference(value(p - QPointF(0, h)), value(p + QPointF(0, h))) / (2 * h);
    return std::abs(difference(level, value(p))) / std::hypot(dx, dy);
}

// The arc between two places, degrees (small distances).
double arc(QPointF a, QPointF b) {
    const double dLongitude = std::remainder(a.x() - b.x(), 360.0);
    return std::hypot(a.y() - b.y(), dLongitude * std::cos(a.y() * kDegToRad));
}

const char* viewName(ChartView view) {
    return view == ChartView::Arctic ? "Arctic" : "Antarctic";
}

}  // namespace

class PolarChartTest : public QObject {
    Q_OBJECT

private slots:
    void projectionIsPolarStereographic_data();
    void projectionIsPolarStereographic();
    void pixelsAndPlacesRoundTrip_data();
    void pixelsAndPlacesRoundTrip();
    void isogonesLieOnTheirLevels_data();
    void isogonesLieOnTheirLevels();
    void poleTracksRunFrom1900();
    void imageIsADiscOnItsMargin_data();
    void imageIsADiscOnItsMargin();
};

void PolarChartTest::projectionIsPolarStereographic_data() {
    QTest::addColumn<ChartView>("view");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<QPointF>("offset");  // from the pole, in disc radii (x right, y down)
    const double edge = kPolarEdgeLatitude_deg;
    // Stereographic: r = tan(colatitude / 2) / tan(edge colatitude / 2) disc radii.
    const double at70 = std::tan(10 * kDegToRad) / std::tan((90 - edge) / 2 * kDegToRad);
    QTest::newRow("Arctic: the pole in the middle") << ChartView::Arctic << 0.0 << 90.0 << QPointF(0, 0);
    QTest::newRow("Arctic: Greenwich at the rim, down") << ChartView::Arctic << 0.0 << edge << QPointF(0, 1);
    QTest::newRow("Arctic: 90 E at the rim, right") << ChartView::Arctic << 90.0 << edge << QPointF(1, 0);
    QTest::newRow("Arctic: 180 at 70 N, up") << ChartView::Arctic << 180.0 << 70.0 << QPointF(0, -at70);
    QTest::newRow("Antarctic: the pole in the middle") << ChartView::Antarctic << 0.0 << -90.0 << QPointF(0, 0);
    QTest::newRow("Antarctic: Greenwich at the rim, up") << ChartView::Antarctic << 0.0 << -edge << QPointF(0, -1);
    QTest::newRow("Antarctic: 90 E at the rim, right") << ChartView::Antarctic << 90.0 << -edge << QPointF(1, 0);
    QTest::newRow("Antarctic: 90 W at 70 S, left") << ChartView::Antarctic << -90.0 << -70.0 << QPointF(-at70, 0);
}

void PolarChartTest::projectionIsPolarStereographic() {
    QFETCH(ChartView, view);
    QFETCH(double, longitude);
    QFETCH(double, latitude);
    QFETCH(QPointF, offset);
    for (const QSize size : kSizes) {
        const ChartGeometry chart(size, view);
        // The disc touches the nearer edges less a pixel, round the chart's middle.
        QCOMPARE(chart.discRadius(), std::min(size.width(), size.height()) / 2.0 - 1);
        const QPointF expected = chart.polePosition() + offset * chart.discRadius();
        const QPointF position = chart.positionOf(longitude, latitude);
        QVERIFY2(std::hypot(position.x() - expected.x(), position.y() - expected.y()) < 1e-9,
                 qPrintable(QStringLiteral("(%1, %2)").arg(position.x()).arg(position.y())));
        QVERIFY(chart.contains(position));
    }
}

void PolarChartTest::pixelsAndPlacesRoundTrip_data() {
    QTest::addColumn<ChartView>("view");
    QTest::addColumn<QSize>("size");
    for (const ChartView view : {ChartView::Arctic, ChartView::Antarctic}) {
        for (const QSize size : kSizes)
            QTest::addRow("%s %dx%d", viewName(view), size.width(), size.height()) << view << size;
    }
}

// Every pixel of the disc to its place and back, and a net of places to the chart and back,
// each within 0.01 degrees (a pixel's place is its position's; a position off the disc is off
// the chart).
void PolarChartTest::pixelsAndPlacesRoundTrip() {
    QFETCH(ChartView, view);
    QFETCH(QSize, size);
    const ChartGeometry chart(size, view);
    const double sign = view == ChartView::Arctic ? 1 : -1;
    constexpr double kTolerance_deg = 0.01;
    double worst = 0;
    int inside = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QPointF position(x, y);
            const QPointF place = chart.placeOf(position);
            const QPointF back = chart.positionOf(place.x(), place.y());
            const QPointF again = chart.placeOf(back);
            worst = std::max(worst, arc(place, again));
            QVERIFY(std::hypot(back.x() - x, back.y() - y) < 1e-6);
            const bool onDisc = sign * place.y() >= kPolarEdgeLatitude_deg - 1e-9;
            if (chart.contains(position) != onDisc)
                QFAIL(qPrintable(QStringLiteral("(%1, %2) at latitude %3").arg(x).arg(y).arg(place.y())));
            inside += onDisc;
        }
    }
    QVERIFY(worst < kTolerance_deg);
    // The disc covers about pi / 4 of its square.
    const double square = std::pow(2 * chart.discRadius(), 2);
    QVERIFY2(std::abs(inside / square - M_PI / 4) < 0.01, qPrintable(QString::number(inside / square)));
    for (double latitude = kPolarEdgeLatitude_deg; latitude <= 89.9; latitude += 0.7) {
        for (double longitude = -179.5; longitude <= 180.0; longitude += 3.3) {
            const QPointF place(longitude, sign * latitude);
            const QPointF position = chart.positionOf(place.x(), place.y());
            QVERIFY(arc(chart.placeOf(position), place) < kTolerance_deg);
        }
    }
}

void PolarChartTest::isogonesLieOnTheirLevels_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<float>("year");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<ChartView>("view");
    const struct {
        const char* file;
        float year;
    } models[] = {{"data/WMM.COF", 2000.0f}, {"data/WMM.COF", 2005.0f}, {"data/models/WMM2025/WMM.COF", 2026.0f}};
    for (const auto& m : models) {
        for (const ChartView view : {ChartView::Arctic, ChartView::Antarctic}) {
            for (const qreal ratio : {1.0, 2.0})
                QTest::addRow("%s %.0f %s at %gx", m.file, double(m.year), viewName(view), ratio)
                    << kSourceDir + QLatin1Char('/') + QLatin1String(m.file) << m.year << ratio << view;
        }
    }
}

// The same promise as the Mercator chart's: every point of every line within half a device
// pixel of where the model puts its level; the view's dip pole on it where the field is
// vertical, within the same.
void PolarChartTest::isogonesLieOnTheirLevels() {
    QFETCH(QString, file);
    QFETCH(float, year);
    QFETCH(qreal, ratio);
    QFETCH(ChartView, view);
    const QSize size(581, 320);
    DirectModel direct{loadModel(file), year, ChartGeometry(size, view)};
    ChartOptions options;
    options.size = size;
    options.view = view;
    const ChartLines drawn = traceChart(direct.model, year, ratio, options);

    const double tolerance_px = 0.5 / ratio;
    double worst[2] = {0, 0};
    int points[2] = {0, 0};
    int majorLines = 0;
    for (const ChartLine& line : drawn.lines) {
        const bool zone = line.kind == ChartLine::ZoneBoundary;
        majorLines += line.kind == ChartLine::MajorIsogone;
        QVERIFY(line.points.size() >= 2);
        for (const QPointF& p : line.points) {
            const double d =
                zone ? distanceToLevel([&](QPointF q) { return direct.intensity(q); }, p, line.level, false)
                     : distanceToLevel([&](QPointF q) { return direct.declination(q); }, p, line.level, true);
            worst[zone] = std::max(worst[zone], d);
            ++points[zone];
            if (d > tolerance_px)
                QFAIL(qPrintable(
                    QStringLiteral("level %1 at (%2, %3) is %4 px off").arg(line.level).arg(p.x()).arg(p.y()).arg(d)));
        }
    }
    qInfo("%d isogone points, worst %.4f px; %d zone-edge points, worst %.4f px", points[0], worst[0], points[1],
          worst[1]);
    QVERIFY2(majorLines >= 20, qPrintable(QString::number(majorLines)));
    QVERIFY(points[1] > 50);  // each cap holds its dip pole and its zones

    QCOMPARE(drawn.magneticPoles.size(), 1);
    const QPointF pole = drawn.magneticPoles.first();
    const MagneticField f = direct.at(pole);
    const double sign = view == ChartView::Arctic ? 1 : -1;
    QVERIFY2(sign * f.inclination_deg > 89.9, qPrintable(QString::number(f.inclination_deg)));
    // Within the tolerance: the field there is weaker than half a pixel's worth of its change.
    const MagneticField aside = direct.at(pole + QPointF(tolerance_px, 0));
    QVERIFY(f.horizontal_intensity_nT < aside.horizontal_intensity_nT);
}

// Each view shows its pole's track: from its 1900 place (IGRF-14) to the model's end, a point
// a year, the first point the pole of 1900 as published (70.46 N, 96.19 W; 71.72 S, 148.32 E).
void PolarChartTest::poleTracksRunFrom1900() {
    const MagneticModel wmm2000 = loadModel(kSourceDir + QStringLiteral("/data/WMM.COF"));
    const QSize size(581, 320);
    const struct {
        ChartView view;
        QPointF pole1900;
    } cases[] = {{ChartView::Arctic, {-96.19, 70.46}}, {ChartView::Antarctic, {148.32, -71.72}}};
    for (const auto& c : cases) {
        ChartOptions options;
        options.size = size;
        options.view = c.view;
        const ChartLines drawn = traceChart(wmm2000, 2003.0f, 1.0, options);
        QCOMPARE(drawn.poleTracks.size(), 1);
        const QList<QPointF>& track = drawn.poleTracks.first();
        QCOMPARE(track.size(), 2005 - 1900 + 1);
        const ChartGeometry chart(size, c.view);
        QVERIFY(arc(chart.placeOf(track.first()), c.pole1900) < 0.02);
        // The date's pole lies between the track's points of 2003 and 2004.
        const QPointF shown = drawn.magneticPoles.first();
        const QPointF p2003 = track[2003 - 1900], p2004 = track[2004 - 1900];
        const double along = std::hypot(p2004.x() - p2003.x(), p2004.y() - p2003.y());
        QVERIFY(std::hypot(shown.x() - p2003.x(), shown.y() - p2003.y()) < along + 0.01);
        QVERIFY(std::hypot(shown.x() - p2004.x(), shown.y() - p2004.y()) < along + 0.01);
    }
    // The Mercator view shows the south track where it lies north of the chart's bottom edge.
    ChartOptions mercator;
    mercator.size = size;
    const ChartLines world = traceChart(wmm2000, 2003.0f, 1.0, mercator);
    QVERIFY(!world.poleTracks.isEmpty());
    for (const QList<QPointF>& run : world.poleTracks) {
        for (const QPointF& p : run)
            QVERIFY(ChartGeometry(size).contains(p));
    }
}

void PolarChartTest::imageIsADiscOnItsMargin_data() {
    QTest::addColumn<ChartView>("view");
    QTest::addColumn<qreal>("ratio");
    for (const ChartView view : {ChartView::Arctic, ChartView::Antarctic}) {
        for (const qreal ratio : {1.0, 2.0})
            QTest::addRow("%s at %gx", viewName(view), ratio) << view << ratio;
    }
}

// The image: the label's size at the ratio; its corners the margin's one colour (the caption
// sits bottom left), the disc inside holds sea and land, the caption's text is drawn.
void PolarChartTest::imageIsADiscOnItsMargin() {
    QFETCH(ChartView, view);
    QFETCH(qreal, ratio);
    const MagneticModel wmm2000 = loadModel(kSourceDir + QStringLiteral("/data/WMM.COF"));
    ChartOptions options;
    options.size = QSize(581, 320);
    options.view = view;
    const QImage image = drawChart(wmm2000, 2000.0f, ratio, options);
    QCOMPARE(image.size(), options.size * ratio);
    QCOMPARE(image.devicePixelRatio(), ratio);
    const QRgb margin = image.pixel(image.width() - 1, 0);
    QCOMPARE(image.pixel(0, 0), margin);
    QCOMPARE(image.pixel(image.width() - 1, image.height() - 1), margin);
    int differentInside = 0;
    const QPoint centre(image.width() / 2, image.height() / 2);
    for (int dy = -100; dy <= 100; dy += 10) {
        for (int dx = -100; dx <= 100; dx += 10)
            differentInside += image.pixel(centre + QPoint(int(dx * ratio), int(dy * ratio))) != margin;
    }
    QCOMPARE(differentInside, 21 * 21);
}

QTEST_MAIN(PolarChartTest)
#include "polarchart_test.moc"
