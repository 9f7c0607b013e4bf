// chartgen: draws the world declination chart that the program carries.
//
//   chartgen --coefficients data/WMM.COF --output images/cartedumonde.png
//            [--year 2000.0] [--device-pixel-ratio 2] [--size 581x320]
//
// Run it through the build: `cmake --build BUILD --target chart`. The drawing is the chart
// unit's, the same the dialog draws for the model it reads; the year defaults to the model's
// epoch.
#include "chart/declinationchart.h"
#include "model/geomag.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

namespace {

constexpr int kMaximumDegree = 12;

int fail(const QString& message) {
    std::fprintf(stderr, "chartgen: %s\n", qPrintable(message));
    return 1;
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
                                                QStringLiteral("World Magnetic Model coefficient file."),
                                                QStringLiteral("file"));
    const QCommandLineOption outputOption(QStringLiteral("output"), QStringLiteral("PNG file to write."),
                                          QStringLiteral("file"));
    const QCommandLineOption yearOption(QStringLiteral("year"),
                                        QStringLiteral("Decimal year of the chart (default: the model's epoch)."),
                                        QStringLiteral("year"));
    const QCommandLineOption ratioOption(QStringLiteral("device-pixel-ratio"),
                                         QStringLiteral("Device pixels per chart pixel (default: 1)."),
                                         QStringLiteral("ratio"), QStringLiteral("1"));
    const QCommandLineOption sizeOption(
        QStringLiteral("size"),
        QStringLiteral("Logical size in pixels (default: 582x321, the chart the program carries)."),
        QStringLiteral("WxH"));
    parser.addOptions({coefficientsOption, outputOption, yearOption, ratioOption, sizeOption});
    parser.process(app);
    if (!parser.isSet(coefficientsOption) || !parser.isSet(outputOption))
        return fail(QStringLiteral("--coefficients and --output are required (see --help)"));
    const QString coefficients = QFileInfo(parser.value(coefficientsOption)).absoluteFilePath();
    const QString output = QFileInfo(parser.value(outputOption)).absoluteFilePath();
    bool ratioOk = false;
    const double ratio = parser.value(ratioOption).toDouble(&ratioOk);
    if (!ratioOk || ratio <= 0)
        return fail(QStringLiteral("--device-pixel-ratio takes a positive number"));
    chart::ChartOptions options;
    if (parser.isSet(sizeOption)) {
        const QStringList sides = parser.value(sizeOption).split(QLatin1Char('x'));
        bool widthOk = false, heightOk = false;
        options.size = QSize(sides.value(0).toInt(&widthOk), sides.value(1).toInt(&heightOk));
        if (sides.size() != 2 || !widthOk || !heightOk || options.size.isEmpty())
            return fail(QStringLiteral("--size takes WIDTHxHEIGHT in pixels"));
    }
    if (!QFileInfo(coefficients).isReadable())
        return fail(QStringLiteral("cannot read %1").arg(coefficients));

    // A file that cannot be loaded ends the process here, with the model's own message.
    const QByteArray path = QFile::encodeName(coefficients);
    set_coefficient_file(path.constData());
    int maxdeg = kMaximumDegree;
    geomag(&maxdeg);
    const MagneticModel model = MagneticModel::loaded();

    float year = model.epoch();
    if (parser.isSet(yearOption)) {
        bool yearOk = false;
        year = parser.value(yearOption).toFloat(&yearOk);
        if (!yearOk)
            return fail(QStringLiteral("--year takes a decimal year"));
    }
    const QImage image = chart::drawChart(model, year, ratio, options);
    if (image.isNull())
        return fail(QStringLiteral("the chart could not be drawn"));
    if (!image.save(output, "PNG"))
        return fail(QStringLiteral("cannot write %1").arg(output));
    return 0;
}
