// The chart unit: its projection, the land outlines, every
// line the chart draws checked against the model itself, the zones, the images it returns,
// and the committed picture as the drawing of the shipped model.
#include "chart/chartgeometry.h"
#include "chart/contours.h"
#include "coordinates/coordinates.h"
#include "chart/declinationchart.h"
#include "model/geomag.h"
#include "model/geomag_internal.h"
#include "chart/landoutlines.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QResource>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

// The tests reach into the chart unit's parts by their plain names.
using namespace chart;

namespace {

const QString kSourceDir = QStringLiteral(DECLIMAP_SOURCE_DIR);
constexpr int kMaximumDegree = 12;

// The model of a coefficient file, loaded through the unit's own state.
MagneticModel loadModel(const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    set_coefficient_file(file.constData());
    int maxdeg = kMaximumDegree;
    geomag(&maxdeg);
    set_coefficient_file(nullptr);
    return MagneticModel::loaded();
}

// The model's field at a chart position, straight from the model (sea level).
struct DirectModel {
    MagneticModel model;
    float year;
    ChartGeometry chart;

    MagneticField at(QPointF position) {
        return model.field(0.0f, float(chart.latitudeOfY(position.y())), float(chart.longitudeOfX(position.x())), year);
    }
    double declination(QPointF p) { return at(p).declination_deg; }
    double intensity(QPointF p) { return at(p).horizontal_intensity_nT; }
};

// How far a point lies from where a quantity takes a level, in pixels: the offset over the
// gradient, the gradient by central differences a quarter pixel either side.
template <typename Quantity>
double distanceToLevel(Quantity value, QPointF p, double level, bool angular) {
    constexpr double h = 0.25;
    auto difference = [angular](double a, double b) { return angular ? wrapDegrees(b - a) : b - a; };
    const double dx = difference(value(p - QPointF(h, 0)), value(p + QPointF(h, 0))) / (2 * h);
    const double dy = difference(value(p - QPointF(0, h)), value(p + QPointF(0, h))) / (2 * h);
    return std::abs(difference(level, value(p))) / std::hypot(dx, dy);
}

struct ModelFile {
    const char* file;  // under the source tree
    float epoch;
};
const ModelFile kModels[] = {
    {"data/WMM.COF", 2000.0f},
    {"data/models/WMM2015v2/WMM.COF", 2015.0f},
    {"data/models/WMM2020/WMM.COF", 2020.0f},
    {"data/models/WMM2025/WMM.COF", 2025.0f},
};

// A pixel tinted by a weak-field zone: an amber-to-orange hue, clearly saturated. The line
// colours (red, green, blue, grey), the sea and the land all fall outside.
bool zoneTinted(QRgb pixel) {
    const QColor c(pixel);
    const int hue = c.hsvHue();
    return hue >= 15 && hue <= 60 && c.hsvSaturation() >= 40;
}

}  // namespace

class ChartTest : public QObject {
    Q_OBJECT

private slots:
    void geometryIsCoordsProjection_data();
    void geometryIsCoordsProjection();
    void landComesFromACompressedResource();
    void topoJsonReading_data();
    void topoJsonReading();
    void captionNamesModelAndYear_data();
    void captionNamesModelAndYear();

    void isogonesLieOnTheirLevels_data();
    void isogonesLieOnTheirLevels();
    void zonesFollowTheHorizontalField_data();
    void zonesFollowTheHorizontalField();
    void imageSizeAndRatio_data();
    void imageSizeAndRatio();
    void sameChartOnAnyNumberOfThreads();
    void cancelledChartIsNull();
    void unusableModelDrawsNothing_data();
    void unusableModelDrawsNothing();
    void committedPictureIsTheDrawing();
};

void ChartTest::geometryIsCoordsProjection_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPointF>("position");
    for (const QSize size : {kChartSize, QSize(581, 320)}) {
        const QString name = QStringLiteral("%1x%2 ").arg(size.width()).arg(size.height());
        QTest::newRow(qPrintable(name + "corner")) << size << QPointF(0, 0);
        QTest::newRow(qPrintable(name + "centre")) << size << QPointF(size.width() / 2.0, size.height() / 2.0);
        QTest::newRow(qPrintable(name + "last pixel")) << size << QPointF(size.width() - 1, size.height() - 1);
        QTest::newRow(qPrintable(name + "beyond")) << size << QPointF(-3.5, size.height() + 2.25);
        QTest::newRow(qPrintable(name + "between")) << size << QPointF(123.375, 77.625);
    }
}

// The chart's places are those Coord gives for a click: the same projection (double here,
// float stages in Coord: they agree within 1e-4 degrees), and the geometry inverts itself.
void ChartTest::geometryIsCoordsProjection() {
    QFETCH(QSize, size);
    QFETCH(QPointF, position);
    const ChartGeometry chart(size);
    Coord coord{};
    QVERIFY(std::abs(chart.longitudeOfX(position.x()) -
                     coord.CalculLongitude(float(position.x()), float(size.width()))) < 1e-4);
    QVERIFY(std::abs(chart.latitudeOfY(position.y()) -
                     coord.CalculLatitude(float(position.y()), float(size.height()))) < 1e-4);
    QVERIFY(std::abs(chart.xOfLongitude(chart.longitudeOfX(position.x())) - position.x()) < 1e-9);
    QVERIFY(std::abs(chart.yOfLatitude(chart.latitudeOfY(position.y())) - position.y()) < 1e-9);
    QCOMPARE(chart.contains(position),
             position.x() >= 0 && position.y() >= 0 && position.x() < size.width() && position.y() < size.height());
}

void ChartTest::landComesFromACompressedResource() {
    QResource resource(QStringLiteral(":/declimap/land-110m.json"));
    QVERIFY(resource.isValid());
    QVERIFY(resource.compressionAlgorithm() != QResource::NoCompression);
    QVERIFY(resource.size() < resource.uncompressedSize() / 2);
    QFile shipped(kSourceDir + QStringLiteral("/data/land-110m.json"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    QCOMPARE(resource.uncompressedData(), shipped.readAll());
    // Natural Earth's land at 1:110m: over a hundred polygons (continents and islands).
    QVERIFY2(worldLand().size() > 100, qPrintable(QString::number(worldLand().size())));
}

void ChartTest::topoJsonReading_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("polygons");
    QTest::addColumn<QList<QPointF>>("firstRing");  // empty when none is expected
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("kind");  // the chart::Error::Kind refused with, -1 when read
    constexpr int kRead = -1;
    const auto kind = [](Error::Kind k) { return static_cast<int>(k); };

    // Two arcs, quantized: positions are the sums of the deltas, scaled and translated; the
    // second ring takes arc 0 reversed (~0 = -1) and shares its end points.
    const QByteArray quantized = R"({"type":"Topology",
        "transform":{"scale":[2,0.5],"translate":[-10,20]},
        "arcs":[[[0,0],[5,0],[0,4]],[[5,4],[-5,0],[0,-4]]],
        "objects":{"land":{"type":"GeometryCollection","geometries":[
            {"type":"Polygon","arcs":[[0,1]]},
            {"type":"MultiPolygon","arcs":[[[-1,1]]]},
            {"type":"LineString","arcs":[0]}]}}})";
    QTest::newRow("quantized, reversed arc, line ignored")
        << quantized << 2 << QList<QPointF>{{-10, 20}, {0, 20}, {0, 22}, {-10, 22}, {-10, 20}} << QString() << kRead;
    QTest::newRow("plain positions") << QByteArray(R"({"type":"Topology","arcs":[[[1,1],[3,1],[3,4],[1,1]]],
                         "objects":{"o":{"type":"Polygon","arcs":[[0]]}}})")
                                     << 1 << QList<QPointF>{{1, 1}, {3, 1}, {3, 4}, {1, 1}} << QString() << kRead;
    QTest::newRow("missing arc")
        << QByteArray(R"({"type":"Topology","arcs":[],"objects":{"o":{"type":"Polygon","arcs":[[3]]}}})") << 0
        << QList<QPointF>() << QStringLiteral("object o refers to a missing arc") << kind(Error::Kind::missing_arc);
    QTest::newRow("not a topology") << QByteArray(R"({"type":"FeatureCollection"})") << 0 << QList<QPointF>()
                                    << QStringLiteral("not a TopoJSON topology") << kind(Error::Kind::not_topology);
    QTest::newRow("not JSON") << QByteArray("{") << 0 << QList<QPointF>() << QStringLiteral("not JSON")
                              << kind(Error::Kind::not_json);
    QTest::newRow("only a line") << QByteArray(R"({"type":"Topology","arcs":[[[0,0],[1,1]]],
                                     "objects":{"o":{"type":"LineString","arcs":[0]}}})")
                                 << 0 << QList<QPointF>() << QStringLiteral("no polygons")
                                 << kind(Error::Kind::no_polygons);
}

void ChartTest::topoJsonReading() {
    QFETCH(QByteArray, json);
    QFETCH(int, polygons);
    QFETCH(QList<QPointF>, firstRing);
    QFETCH(QString, error);
    QFETCH(int, kind);
    const Result<QList<Polygon>> result = readTopoJsonPolygons(json);
    const QString message = result ? QString() : result.error().message();
    if (kind == -1) {
        QVERIFY2(result, qPrintable(message));
    } else {
        QVERIFY(!result);
        QCOMPARE(static_cast<int>(result.error().kind), kind);
    }
    const QList<Polygon> read = result.value_or(QList<Polygon>());
    QCOMPARE(read.size(), polygons);
    if (!firstRing.isEmpty())
        QCOMPARE(read[0][0], firstRing);
    QVERIFY2(message.startsWith(error), qPrintable(message));
}

void ChartTest::captionNamesModelAndYear_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<float>("year");
    QTest::addColumn<QString>("caption");
    QTest::newRow("whole year") << "WMM-2025" << 2026.0f << QStringLiteral("WMM-2025 \u00b7 2026");
    QTest::newRow("the epoch") << "WMM-2000" << 2000.0f << QStringLiteral("WMM-2000 \u00b7 2000");
    QTest::newRow("half a year") << "WMM-2020" << 2022.5f << QStringLiteral("WMM-2020 \u00b7 2022.5");
}

void ChartTest::captionNamesModelAndYear() {
    QFETCH(QString, name);
    QFETCH(float, year);
    QFETCH(QString, caption);
    QCOMPARE(chartCaption(name, year), caption);
}

void ChartTest::isogonesLieOnTheirLevels_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<float>("year");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("size");
    for (const ModelFile& model : kModels) {
        for (const float year : {model.epoch, model.epoch + 5})
            for (const qreal ratio : {1.0, 2.0})
                QTest::addRow("%s %.0f at %gx", model.file, double(year), ratio)
                    << kSourceDir + QLatin1Char('/') + QLatin1String(model.file) << year << ratio << kChartSize;
    }
    // The dialog's chart: today's model in 2026, at the label's size, on a 150 % desktop.
    QTest::newRow("the dialog's chart at 1.5x")
        << kSourceDir + QStringLiteral("/data/models/WMM2025/WMM.COF") << 2026.0f << 1.5 << QSize(581, 320);
}

// Every point of every line drawn lies within half a device pixel of where the model itself
// puts its level: the declination's offset from the level over its gradient (the model
// evaluated at the point and a quarter pixel either side). The same for the zones' edges.
void ChartTest::isogonesLieOnTheirLevels() {
    QFETCH(QString, file);
    QFETCH(float, year);
    QFETCH(qreal, ratio);
    QFETCH(QSize, size);
    DirectModel direct{loadModel(file), year, ChartGeometry(size)};
    ChartOptions options;
    options.size = size;
    const ChartLines drawn = traceChart(direct.model, year, ratio, options);

    const double tolerance_px = 0.5 / ratio;
    double worst[2] = {0, 0};  // isogones, zone edges
    int points[2] = {0, 0};
    int majorLines = 0, zoneLines = 0;
    for (const ChartLine& line : drawn.lines) {
        const bool zone = line.kind == ChartLine::ZoneBoundary;
        majorLines += line.kind == ChartLine::MajorIsogone;
        zoneLines += zone;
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
    // Enough lines to mean something: every model has its coloured lines and a zone round the
    // south magnetic pole, which lies on the chart.
    QVERIFY2(majorLines >= 30, qPrintable(QString::number(majorLines)));
    QVERIFY(zoneLines >= 2);
    QVERIFY(points[1] > 50);

    // The poles: where the horizontal field vanishes, within the same tolerance. Near a
    // pole the north and east components are nearly linear, so the distance to it is the
    // length of one Newton step on them (derivatives a quarter pixel either side).
    QCOMPARE(drawn.magneticPoles.size(), 1);
    for (const QPointF& pole : drawn.magneticPoles) {
        constexpr double h = 0.25;
        const MagneticField f = direct.at(pole);
        const MagneticField left = direct.at(pole - QPointF(h, 0)), right = direct.at(pole + QPointF(h, 0));
        const MagneticField up = direct.at(pole - QPointF(0, h)), down = direct.at(pole + QPointF(0, h));
        const double xx = (right.north_nT - left.north_nT) / (2 * h), xy = (down.north_nT - up.north_nT) / (2 * h);
        const double yx = (right.east_nT - left.east_nT) / (2 * h), yy = (down.east_nT - up.east_nT) / (2 * h);
        const double det = xx * yy - xy * yx;
        const double dx = (yy * f.north_nT - xy * f.east_nT) / det, dy = (-yx * f.north_nT + xx * f.east_nT) / det;
        const double d = std::hypot(dx, dy);
        QVERIFY2(d <= tolerance_px,
                 qPrintable(QStringLiteral("pole %1 px off (H %2 nT)").arg(d).arg(f.horizontal_intensity_nT)));
        QVERIFY(pole.y() > direct.chart.height / 2);  // the south one
    }
}

void ChartTest::zonesFollowTheHorizontalField_data() {
    isogonesLieOnTheirLevels_data();
}

// The zones' wash lies where the model's horizontal field is weak: no tint where it is
// clearly above the caution threshold, and most pixels tinted where it is clearly below
// (about three in four: the coloured lines crowd towards the pole and cover the rest).
// "Clearly": further from the threshold than the zone's edge line and its antialiasing
// reach, by the model's own gradient.
void ChartTest::zonesFollowTheHorizontalField() {
    QFETCH(QString, file);
    QFETCH(float, year);
    QFETCH(qreal, ratio);
    QFETCH(QSize, size);
    DirectModel direct{loadModel(file), year, ChartGeometry(size)};
    ChartOptions options;
    options.size = size;
    const QImage image = drawChart(direct.model, year, ratio, options);
    QVERIFY(!image.isNull());
    // The legend shows the zones' colours; it sits in the bottom left corner, a third of the
    // chart wide at most.
    const QRectF key(0, direct.chart.height - 110, direct.chart.width / 3.0 + 4, 110);

    constexpr double kClear_px = 1.5;
    int inside = 0, insideTinted = 0, outsideTinted = 0;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            const QPointF paint((x + 0.5) / ratio, (y + 0.5) / ratio);
            if (key.contains(paint))
                continue;
            const QPointF position = paint - QPointF(0.5, 0.5);
            const double h = direct.intensity(position);
            if (h > kCautionBelow_nT * 1.5) {
                outsideTinted += zoneTinted(image.pixel(x, y));
                continue;
            }
            const double d =
                distanceToLevel([&](QPointF q) { return direct.intensity(q); }, position, kCautionBelow_nT, false);
            if (h < kCautionBelow_nT && d > kClear_px) {
                ++inside;
                insideTinted += zoneTinted(image.pixel(x, y));
            } else if (h > kCautionBelow_nT && d > kClear_px) {
                outsideTinted += zoneTinted(image.pixel(x, y));
            }
        }
    }
    qInfo("inside the zones: %d of %d pixels tinted; outside: %d tinted", insideTinted, inside, outsideTinted);
    QCOMPARE(outsideTinted, 0);
    QVERIFY(inside > 20);
    QVERIFY2(insideTinted >= 2 * inside / 3, qPrintable(QStringLiteral("%1 of %2").arg(insideTinted).arg(inside)));
}

void ChartTest::imageSizeAndRatio_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("pixels");
    QTest::newRow("committed picture") << kChartSize << 1.0 << QSize(582, 321);
    QTest::newRow("dialog at 1x") << QSize(581, 320) << 1.0 << QSize(581, 320);
    QTest::newRow("dialog at 1.5x") << QSize(581, 320) << 1.5 << QSize(872, 480);
    QTest::newRow("dialog at 2x") << QSize(581, 320) << 2.0 << QSize(1162, 640);
    QTest::newRow("committed picture at 2x") << kChartSize << 2.0 << QSize(1164, 642);
    // Rounded as Qt rounds a widget's size: 726.25 x 400.
    QTest::newRow("dialog at 1.25x") << QSize(581, 320) << 1.25 << QSize(726, 400);
    QTest::newRow("no ratio") << kChartSize << 0.0 << QSize();
    QTest::newRow("empty") << QSize(0, 321) << 1.0 << QSize();
}

void ChartTest::imageSizeAndRatio() {
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);
    QFETCH(QSize, pixels);
    ChartOptions options;
    options.size = size;
    const QImage image = drawChart(loadModel(kSourceDir + QStringLiteral("/data/WMM.COF")), 2003.0f, ratio, options);
    if (pixels.isEmpty()) {
        QVERIFY(image.isNull());
        return;
    }
    QCOMPARE(image.size(), pixels);
    QCOMPARE(image.devicePixelRatio(), ratio);
    QVERIFY(!image.hasAlphaChannel());
    QCOMPARE(image.size(), size * ratio);
    // Laid out at its logical size: within a device pixel of the size asked for.
    QVERIFY(std::abs(image.deviceIndependentSize().width() - size.width()) < 1);
    QVERIFY(std::abs(image.deviceIndependentSize().height() - size.height()) < 1);
}

// The threads share out rows and levels in whatever order they run; the picture is the same.
void ChartTest::sameChartOnAnyNumberOfThreads() {
    const MagneticModel model = loadModel(kSourceDir + QStringLiteral("/data/models/WMM2025/WMM.COF"));
    ChartOptions one;
    one.threads = 1;
    ChartOptions three;
    three.threads = 3;
    const QImage a = drawChart(model, 2026.0f, 1.0, one);
    const QImage b = drawChart(model, 2026.0f, 1.0, three);
    const QImage c = drawChart(model, 2026.0f, 1.0);
    QVERIFY(!a.isNull());
    QCOMPARE(a, b);
    QCOMPARE(a, c);
    // Another year is another chart.
    QVERIFY(drawChart(model, 2030.0f, 1.0) != a);
}

void ChartTest::cancelledChartIsNull() {
    const MagneticModel model = loadModel(kSourceDir + QStringLiteral("/data/WMM.COF"));
    std::atomic_bool cancel{true};
    ChartOptions options;
    options.cancel = &cancel;
    QVERIFY(drawChart(model, 2000.0f, 1.0, options).isNull());
    QVERIFY(traceChart(model, 2000.0f, 1.0, options).lines.isEmpty());
    cancel = false;
    QVERIFY(!drawChart(model, 2000.0f, 1.0, options).isNull());
}

// A model whose field is not a finite number of sane size somewhere (a coefficient no file
// can give any more, or a year that is no number) draws no chart: a null image, no lines, and
// no undefined conversion of a NaN or an infinity to a pixel on the way (the sanitizer build
// checks that). The same model with its coefficient restored draws.
void ChartTest::unusableModelDrawsNothing_data() {
    QTest::addColumn<float>("g10_nT");  // g(1, 0), the axial dipole; -29616 nT in WMM-2000
    QTest::addColumn<float>("year");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    QTest::newRow("NaN coefficient") << nan << 2000.0f;
    QTest::newRow("infinite coefficient") << -inf << 2000.0f;
    QTest::newRow("1e30 nT coefficient") << 1e30f << 2000.0f;  // the sums overflow to infinity
    QTest::newRow("1e7 nT coefficient") << -1e7f << 2000.0f;   // finite, beyond the chart's bound
    QTest::newRow("NaN year") << -29616.0f << nan;
    QTest::newRow("infinite year") << -29616.0f << inf;
}

void ChartTest::unusableModelDrawsNothing() {
    QFETCH(float, g10_nT);
    QFETCH(float, year);
    MagneticModel model = loadModel(kSourceDir + QStringLiteral("/data/WMM.COF"));
    const MagneticModel good = model;
    geomag_internal::set_coefficient(model, 0, 1, g10_nT);
    for (const qreal ratio : {1.0, 2.0}) {
        QVERIFY(drawChart(model, year, ratio).isNull());
        QVERIFY(traceChart(model, year, ratio).lines.isEmpty());
        QVERIFY(traceChart(model, year, ratio).magneticPoles.isEmpty());
    }
    QVERIFY(!drawChart(good, 2000.0f, 1.0).isNull());
}

// images/cartedumonde.png is what the chart target wrote: the drawing of the shipped model
// (WMM-2000) on its epoch at 1x. The program's drawing of the same must give it back
// pixel for pixel (same drawing code, same font, same arithmetic).
void ChartTest::committedPictureIsTheDrawing() {
    const QImage committed =
        QImage(kSourceDir + QStringLiteral("/images/cartedumonde.png")).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!committed.isNull());
    const QImage drawn = drawChart(loadModel(kSourceDir + QStringLiteral("/data/WMM.COF")), 2000.0f, 1.0);
    QCOMPARE(drawn.size(), committed.size());
    int differing = 0, worst = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb a = drawn.pixel(x, y), b = committed.pixel(x, y);
            const int d =
                std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            differing += d > 0;
            worst = std::max(worst, d);
        }
    }
    qInfo("drawn vs committed: %d pixels differ, largest channel difference %d", differing, worst);
    QCOMPARE(differing, 0);
}

QTEST_MAIN(ChartTest)
#include "chart_test.moc"
