// chartgen: draws the world declination chart that the program carries.
//
//   chartgen --coefficients data/WMM.COF --land data/land-110m.json --output images/cartedumonde.png
//
// Run it through the build: `cmake --build BUILD --target chart`.
#include "chartgeometry.h"
#include "landoutlines.h"

#include <QColor>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cstdio>

namespace {

const QColor kSea(0xe4, 0xef, 0xf7);
const QColor kLand(0xcd, 0xcd, 0xc8);
const QColor kCoast(0xa8, 0xa8, 0xa2);
const QColor kGraticule(0x9a, 0xae, 0xc0);
constexpr int kGraticuleStep_deg = 30;

int fail(const QString& message) {
    std::fprintf(stderr, "chartgen: %s\n", qPrintable(message));
    return 1;
}

void drawGraticule(QPainter& painter, const ChartGeometry& chart) {
    QPen pen(kGraticule, 0.6);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    for (int longitude = -180; longitude <= 180; longitude += kGraticuleStep_deg) {
        const double x = ChartGeometry::paintPoint(chart.xOfLongitude(longitude), 0).x();
        painter.drawLine(QPointF(x, 0), QPointF(x, chart.height));
    }
    for (int latitude = -60; latitude <= 60; latitude += kGraticuleStep_deg) {
        const double y = ChartGeometry::paintPoint(0, chart.yOfLatitude(latitude)).y();
        painter.drawLine(QPointF(0, y), QPointF(chart.width, y));
    }
}

}  // namespace

int main(int argc, char** argv) {
    // No display is needed: the chart is painted on an image.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws the world declination chart."));
    parser.addHelpOption();
    const QCommandLineOption coefficientsOption(QStringLiteral("coefficients"),
        QStringLiteral("World Magnetic Model coefficient file."), QStringLiteral("file"));
    const QCommandLineOption landOption(QStringLiteral("land"),
        QStringLiteral("TopoJSON land outlines."), QStringLiteral("file"));
    const QCommandLineOption outputOption(QStringLiteral("output"),
        QStringLiteral("PNG file to write."), QStringLiteral("file"));
    parser.addOptions({coefficientsOption, landOption, outputOption});
    parser.process(app);
    if (!parser.isSet(landOption) || !parser.isSet(outputOption))
        return fail(QStringLiteral("--land and --output are required (see --help)"));

    const ChartGeometry chart;

    QFile landFile(parser.value(landOption));
    if (!landFile.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(landFile.fileName()));
    QString error;
    const QList<Polygon> land = readTopoJsonPolygons(landFile.readAll(), &error);
    if (land.isEmpty())
        return fail(QStringLiteral("%1: %2").arg(landFile.fileName(), error));

    QImage image(chart.width, chart.height, QImage::Format_RGB32);
    image.fill(kSea);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath landShape = landPath(land, chart);
    painter.fillPath(landShape, kLand);
    painter.strokePath(landShape, QPen(kCoast, 0.5));
    drawGraticule(painter, chart);
    painter.end();

    const QString output = QFileInfo(parser.value(outputOption)).absoluteFilePath();
    if (!image.save(output, "PNG"))
        return fail(QStringLiteral("cannot write %1").arg(output));
    return 0;
}
