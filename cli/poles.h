// The command line's whole-Earth requests: --poles (where the dip poles are at a date, and
// with --all the geomagnetic poles) and --view (which view of the chart --chart draws).
#ifndef DECLIMAP_CLI_POLES_H
#define DECLIMAP_CLI_POLES_H

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

#include <string>

#include "chart/charttypes.h"

class MagneticModel;

namespace cli {

struct PoleOptions {
    const QCommandLineOption poles{QStringLiteral("poles")};
    const QCommandLineOption view{QStringLiteral("view"), QString(), QStringLiteral("value")};

    // The options, for the parser's table.
    QList<QCommandLineOption> options() const { return {poles, view}; }
};

// Reads a view's name: "mercator", "arctic" or "antarctic" (any case, blanks round it).
// False, *view untouched, for anything else.
bool parse_view(const QString& text, chart::ChartView* view);

// The lines --poles prints for the model at a decimal year, tab-separated: the pole's name,
// its geodetic latitude and its longitude in degrees (north and east positive) with
// `precision` decimals, in the C locale (numbers/numbers.h):
//   north dip pole<TAB>86.50<TAB>162.87
//   south dip pole<TAB>-64.07<TAB>135.87
// and with `geomagnetic` the north and south geomagnetic poles after them. Empty, with *why
// set, when the model has no dip pole there (a model whose horizontal field vanishes nowhere
// near a geographic pole).
std::string pole_lines(MagneticModel model, float year, bool geomagnetic, int precision, std::string* why);

}  // namespace cli

#endif
