// The command line's files to take away: the world chart as PNG or SVG (--chart) and the
// lines of equal declination with the weak-field zones as GeoJSON (--isogones).
//
// The chart is drawn with fonts, so --chart needs Qt's GUI application object; it is created
// on the "offscreen" platform unless QT_QPA_PLATFORM names another, so no display is needed.
#ifndef DECLIMAP_CLI_CHARTEXPORT_H
#define DECLIMAP_CLI_CHARTEXPORT_H

#include <QCoreApplication>

#include "chart/charttypes.h"
#include <QSize>
#include <QString>

#include <memory>
#include <string>

class MagneticModel;

namespace cli {

// The largest chart --chart draws, logical pixels each way.
inline constexpr int kMaxChartSide_px = 8192;

// The application object for these arguments: a QGuiApplication when they ask for --chart,
// else a QCoreApplication. argc and argv are main's.
std::unique_ptr<QCoreApplication> make_application(int& argc, char** argv);

// Reads "WIDTHxHEIGHT" (pixels, 1 to kMaxChartSide_px each). False otherwise.
bool parse_chart_size(const QString& text, QSize* size);

// What a chart written by --chart shows besides the model: its caption ("WMM-2025 ·
// 2026-12-17"; empty: the model and the year) and a place to mark (--mark).
struct ChartMarks {
    QString caption;
    bool marked = false;
    double latitude_deg = 0, longitude_deg = 0;  // the place marked, degrees north and east
};

// Writes the chart of the model in the decimal year, of size logical pixels, in a view (the
// world, or a polar cap), to path: PNG or SVG by the name's ending (".png", ".svg", in any
// case), with the marked place as the window marks it. Returns an empty string when written,
// else why not ("cannot write FILE", "FILE: the name must end in .png or .svg").
std::string write_chart(const MagneticModel& model, float year, const QString& path, QSize size,
                        chart::ChartView view = chart::ChartView::Mercator, const ChartMarks& marks = {});

// The marker's centre on a chart of that size and view, in painter coordinates; false when the
// place lies off the chart (beyond a polar view's disc, or north or south of the world chart).
bool chart_mark_centre(const ChartMarks& marks, QSize size, chart::ChartView view, QPointF* centre);

// True when a chart file name ends in a type write_chart writes.
bool is_chart_file_name(const QString& path);

// Writes the isogones every step_deg degrees and the weak-field zones of the model in the
// decimal year to path, in the format its name says (cli/isogonefile.h). Returns an empty
// string when written, else why not.
std::string write_isogones(const MagneticModel& model, float year, double step_deg, const QString& path);

}  // namespace cli

#endif
