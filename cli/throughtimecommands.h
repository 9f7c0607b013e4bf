// The command line's options through time and for surveyors: --series, --field,
// --map-declination, --on and --to (a bearing carried between dates), --format and --header
// (the batch as a table), --add-model and --force; read from Qt's parser into a request, and
// run. Qt Core only.
#ifndef DECLIMAP_CLI_THROUGHTIMECOMMANDS_H
#define DECLIMAP_CLI_THROUGHTIMECOMMANDS_H

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <optional>
#include <string>

#include "cli/batch.h"
#include "grid/bearing.h"

namespace cli {

// --format text: one place's answer in labelled lines (see cli/placeanswer.h).
inline constexpr char kTextFormat[] = "text";

struct ThroughTimeOptions {
    const QString value_name = QStringLiteral("value");
    const QCommandLineOption series{QStringLiteral("series"), QString(), value_name};
    const QCommandLineOption field{QStringLiteral("field")};
    const QCommandLineOption map_declination{QStringLiteral("map-declination"), QString(), value_name};
    const QCommandLineOption on{QStringLiteral("on"), QString(), value_name};
    const QCommandLineOption to{QStringLiteral("to"), QString(), value_name};
    const QCommandLineOption format{QStringLiteral("format"), QString(), value_name};
    const QCommandLineOption header{QStringLiteral("header")};
    const QCommandLineOption add_model{QStringLiteral("add-model"), QString(), value_name};
    const QCommandLineOption force{QStringLiteral("force")};

    // The options, for the parser's table.
    QList<QCommandLineOption> options() const {
        return {series, field, map_declination, on, to, format, header, add_model, force};
    }
};

// What those options ask for; a value given is there, trimmed (--add-model's FILE as written).
struct ThroughTimeRequest {
    std::optional<std::string> series, map_declination, on, to, format, add_model;
    bool field = false, header = false, force = false;

    // --series, --field or --map-declination: an answer at one place.
    bool place_request() const { return series || map_declination || field; }
    // --on or --to: the bearing of --bearing carried between two dates.
    bool carries_bearing() const { return on || to; }
    // --format, --header or --field with --batch: the batch as a table.
    bool table_batch(bool is_batch) const { return is_batch && (format || header || field); }

    // A complaint when the options do not make one request (empty when they do):
    //   is_batch     --batch is given
    //   bearing      --bearing is given
    //   grid         --grid is given
    //   exporting    --chart or --isogones is given
    std::string usage_error(bool is_batch, bool bearing, bool grid, bool exporting) const;
};

// Reads the options of options that parser holds.
ThroughTimeRequest read_through_time(const QCommandLineParser& parser, const ThroughTimeOptions& options);

// What a place request runs with.
struct PlaceContext {
    double latitude_deg = 0, longitude_deg = 0, altitude_m = 0;
    double year = 0;        // the date of the run, decimal year
    std::string date_text;  // as given (--date, --year), or today's date YYYY-MM-DD
    int precision = kDefaultPrecision;
};

// --add-model FILE [--force]. installed_folder: the library installed with the program.
int run_add_model(const ThroughTimeRequest& request, const std::string& installed_folder);

// --series, --field or --map-declination at one place, printed on standard output.
int run_place_request(const ThroughTimeRequest& request, ModelSource& models, const PlaceContext& place);

// --bearing VALUE --from NORTH --on DATE [--to DATE|today]: the bearing read on one date, at
// the place, carried to the other (today by default; --on defaults to the run's date).
// convergence_deg: of the grid --grid-crs names (UTM/UPS by default), degrees east of true north.
int run_carried_bearing(const ThroughTimeRequest& request, ModelSource& models, const PlaceContext& place,
                        double bearing, grid::North from, grid::AngleUnit unit, double convergence_deg);

// The batch as a table over the file of --batch ("-" for standard input).
// country_grid: with grid, each line in its country's grid (--grid-crs auto).
int run_table_batch(const ThroughTimeRequest& request, ModelSource models, const PlaceContext& defaults, bool all,
                    bool grid, bool country_grid, const std::string& input_path);

}  // namespace cli

#endif
