// chartgen: draws the world declination chart that the program carries.
//
//   chartgen --coefficients data/WMM.COF --land data/land-110m.json --output images/cartedumonde.png
//
// Run it through the build: `cmake --build BUILD --target chart`.
#include "chartgeometry.h"
#include "chartpainter.h"
#include "geomag.h"
#include "isogones.h"
#include "landoutlines.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Samples per pixel: four in each direction keep the traced lines well within a pixel
// of where the model puts them.
constexpr double kSampleStep_px = 0.25;
constexpr int kMaximumDegree = 12;
constexpr float kSeaLevel_km = 0.0f;

int fail(const QString& message) {
    std::fprintf(stderr, "chartgen: %s\n", qPrintable(message));
    return 1;
}

struct CoefficientHeader {
    QString name;      // e.g. "WMM-2000"
    double epoch = 0;  // decimal year
};

// The model's epoch and name from the first line of a coefficient file ("2000.0 WMM-2000").
bool readModelHeader(const QString& path, CoefficientHeader* header) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QStringList words = QString::fromLatin1(file.readLine()).simplified().split(QLatin1Char(' '));
    bool ok = false;
    header->epoch = words.value(0).toDouble(&ok);
    header->name = words.value(1);
    return ok && !header->name.isEmpty();
}

// Declination (degrees, east positive) at sea level on the model's epoch, sampled over
// the whole chart. The model reads "WMM.COF" from the working directory, so the file is
// copied into a directory of our own and loaded there, once.
bool sampleModel(const QString& coefficients, double epoch, const ChartGeometry& chart, DeclinationGrid* grid) {
    QTemporaryDir workDir;
    if (!workDir.isValid() || !QFile::copy(coefficients, workDir.filePath(QStringLiteral("WMM.COF"))))
        return false;
    const QString previous = QDir::currentPath();
    if (!QDir::setCurrent(workDir.path()))
        return false;
    int maxdeg = kMaximumDegree;
    geomag(&maxdeg);
    QDir::setCurrent(previous);

    const float year = float(epoch);
    auto placeOf = [&](QPointF p) { return QPointF(chart.longitudeOfX(p.x()), chart.latitudeOfY(p.y())); };
    auto declinationAt = [&](double latitude, double longitude) {
        float dec = 0, dip = 0, ti = 0, gv = 0;
        geomg1(kSeaLevel_km, float(latitude), float(longitude), year, &dec, &dip, &ti, &gv);
        return dec;
    };
    // A pixel of margin all round, so that the lines run out through the chart's edges.
    *grid = sampleDeclination(-1.0, -1.0, chart.width, chart.height, kSampleStep_px, placeOf, declinationAt);
    return true;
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
    if (!parser.isSet(coefficientsOption) || !parser.isSet(landOption) || !parser.isSet(outputOption))
        return fail(QStringLiteral("--coefficients, --land and --output are required (see --help)"));
    const QString coefficients = parser.value(coefficientsOption);
    const QString output = QFileInfo(parser.value(outputOption)).absoluteFilePath();

    const ChartGeometry chart;

    QFile landFile(parser.value(landOption));
    if (!landFile.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(landFile.fileName()));
    QString error;
    const QList<Polygon> land = readTopoJsonPolygons(landFile.readAll(), &error);
    if (land.isEmpty())
        return fail(QStringLiteral("%1: %2").arg(landFile.fileName(), error));

    if (!QFileInfo(coefficients).isReadable())
        return fail(QStringLiteral("cannot read %1").arg(coefficients));
    CoefficientHeader model;
    if (!readModelHeader(coefficients, &model))
        return fail(QStringLiteral("%1: no model epoch and name on the first line").arg(coefficients));
    DeclinationGrid declination;
    if (!sampleModel(coefficients, model.epoch, chart, &declination))
        return fail(QStringLiteral("cannot load the model from %1").arg(coefficients));

    const QString caption = QStringLiteral("%1, %2").arg(model.name, QString::number(model.epoch, 'f', 1));
    const QImage image = paintChart(chart, landPath(land, chart), declination, caption);
    if (!image.save(output, "PNG"))
        return fail(QStringLiteral("cannot write %1").arg(output));
    return 0;
}
