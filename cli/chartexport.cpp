#include "cli/chartexport.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QFile>
#include <QStringList>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chart/declinationchart.h"
#include "chart/placemarker.h"
#include "cli/exitstatus.h"
#include "cli/isogonefile.h"
#include "cli/isogones.h"
#include "cli/messages.h"
#include "cli/outputfile.h"
#include "model/geomag.h"

namespace cli {

namespace {

// The SVG's ground (sea, land, shaded zones) is an image of twice the chart's size in pixels,
// so that it stays sharp when a viewer zooms in twice; its lines and letters are drawing.
constexpr qreal kSvgPixelRatio = 2.0;
// ... up to this many pixels: a larger chart's ground has fewer pixels than the chart, which
// keeps the largest SVG's memory near the largest PNG's (the ground is held as an image and
// again as the PNG inside the SVG's text).
constexpr double kMaxSvgGround_px = 4096.0 * 4096.0;

qreal svgGroundRatio(QSize size) {
    const double pixels = double(size.width()) * double(size.height());
    return std::min(kSvgPixelRatio, std::sqrt(kMaxSvgGround_px / pixels));
}

// Starting on the offscreen platform, Qt warns on standard error of things a command line
// need not hear (no XDG_RUNTIME_DIR, say); the program's own complaints go through complain().
// A platform that QT_QPA_PLATFORM names and that cannot start (xcb without a display) is
// fatal to Qt, which would abort without a word that reaches the user: the last warning says
// why, and the program ends with a status of its own.
QString& last_platform_warning() {
    static QString text;
    return text;
}

void platform_message(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtFatalMsg) {
        last_platform_warning() = text;
        return;
    }
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    std::string message =
        "--chart: the platform QT_QPA_PLATFORM names, " + cli::quoted(platform.toStdString()) + ", cannot start";
    if (!last_platform_warning().isEmpty())
        message += " (" + last_platform_warning().toStdString() + ")";
    message += "; without QT_QPA_PLATFORM the chart is drawn with no display";
    cli::complain(message);
    std::fflush(stderr);
    std::_Exit(kExitNoDisplay);
}

bool ends_with(const QString& path, const char* suffix) {
    return path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

std::string why(const QString& path, const QString& reason) {
    return QString(path % QStringLiteral(": ") % reason).toStdString();
}

// Writes the file whole or not at all, never through a link another user planted (see
// cli/outputfile.h).
std::string save(const QString& path, const QByteArray& bytes) {
    return write_file_safely(QFile::encodeName(path).toStdString(),
                             std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace

std::unique_ptr<QCoreApplication> make_application(int& argc, char** argv) {
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--") == 0)
            break;
        if (std::strcmp(argv[k], "--chart") == 0 || std::strncmp(argv[k], "--chart=", 8) == 0) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            qInstallMessageHandler(platform_message);
            auto application = std::make_unique<QGuiApplication>(argc, argv);
            qInstallMessageHandler(nullptr);
            return application;
        }
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

bool parse_chart_size(const QString& text, QSize* size) {
    const QStringList sides = text.trimmed().split(QLatin1Char('x'));
    if (sides.size() != 2)
        return false;
    bool widthOk = false, heightOk = false;
    const int width = sides[0].toInt(&widthOk);
    const int height = sides[1].toInt(&heightOk);
    if (!widthOk || !heightOk || width < 1 || height < 1 || width > kMaxChartSide_px || height > kMaxChartSide_px)
        return false;
    *size = QSize(width, height);
    return true;
}

bool is_chart_file_name(const QString& path) {
    return ends_with(path, ".png") || ends_with(path, ".svg");
}

bool chart_mark_centre(const ChartMarks& marks, QSize size, chart::ChartView view, QPointF* centre) {
    if (!marks.marked)
        return false;
    const chart::ChartGeometry geometry(size, view);
    QPointF position = geometry.positionOf(marks.longitude_deg, marks.latitude_deg);
    // A longitude of 180 is the chart's left edge, as in the window.
    if (!geometry.isPolar() && position.x() >= geometry.width)
        position.rx() -= geometry.width;
    if (!geometry.contains(position))
        return false;
    *centre = chart::ChartGeometry::paintPoint(position);
    return true;
}

std::string write_chart(const MagneticModel& model, float year, const QString& path, QSize size, chart::ChartView view,
                        const ChartMarks& marks) {
    if (!is_chart_file_name(path))
        return why(path, QStringLiteral("the name must end in .png or .svg"));
    chart::ChartOptions options;
    options.size = size;
    options.view = view;
    options.caption = marks.caption;
    QPointF centre;
    const bool marked = chart_mark_centre(marks, size, view, &centre);
    if (!ends_with(path, ".svg")) {
        QImage image = chart::drawChart(model, year, 1.0, options);
        if (image.isNull())
            return why(path, QStringLiteral("the chart could not be drawn"));
        if (marked) {
            QPainter painter(&image);
            chart::paintPlaceMarker(painter, centre);
        }
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        if (!image.save(&png, "PNG"))
            return why(path, QStringLiteral("the chart could not be encoded"));
        return save(path, png.data());
    }
    // The same chart as the window's, its lines, labels and caption as SVG drawing over the
    // ground (sea, land and the shaded zones, which are washed in pixel by pixel) as an image.
    QBuffer svgText;
    svgText.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&svgText);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(marks.caption.isEmpty() ? chart::chartCaption(QString::fromLatin1(model.name()), year)
                                               : marks.caption);
    generator.setDescription(QStringLiteral("World chart of magnetic declination, drawn by declimap"));
    QPainter painter;
    if (!painter.begin(&generator))
        return why(path, QStringLiteral("the chart could not be drawn"));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool drawn = chart::drawChartOn(painter, model, year, svgGroundRatio(size), options);
    if (drawn && marked)
        chart::paintPlaceMarker(painter, centre);
    painter.end();
    if (!drawn)
        return why(path, QStringLiteral("the chart could not be drawn"));
    // The generator states the size in millimetres, which a reader turns back into pixels with
    // rounding of its own; in pixels it is the size asked, exactly.
    QByteArray text = svgText.data();
    static const QRegularExpression millimetres(QStringLiteral("<svg width=\"[0-9.]+mm\" height=\"[0-9.]+mm\""));
    const QRegularExpressionMatch match = millimetres.match(QString::fromLatin1(text.left(512)));
    if (match.hasMatch()) {
        text.replace(match.capturedStart(), match.capturedLength(),
                     QStringLiteral("<svg width=\"%1\" height=\"%2\"").arg(size.width()).arg(size.height()).toLatin1());
    }
    return save(path, text);
}

std::string write_isogones(const MagneticModel& model, float year, double step_deg, const QString& path) {
    const isogones::IsogoneMap map = isogones::traceIsogones(model, year, step_deg);
    const std::string json = isogonesGeoJson(map, model.name(), year);
    // The name was checked with the request: it has a format.
    return writeIsogoneFile(json, QFile::encodeName(path).toStdString(),
                            isogoneFormatOf(QFile::encodeName(path).toStdString()).value_or(IsogoneFormat::geojson));
}

}  // namespace cli
