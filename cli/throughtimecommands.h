// The command line's options through time and for surveyors, read from Qt's parser: --series,
// --field, --map-declination, --on and --to (a bearing carried between dates), --format and
// --header (the batch as a table), --add-model and --force. Qt Core only.
#ifndef DECLIMAP_CLI_THROUGHTIMECOMMANDS_H
#define DECLIMAP_CLI_THROUGHTIMECOMMANDS_H

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <string>

#include "cli/batch.h"
#include "grid/bearing.h"

namespace cli {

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

    void add_to(QCommandLineParser& parser) const;
    // The names of those that take a value, for telling bare numbers from values.
    QStringList with_values() const;

    // --series, --field or --map-declination: an answer at one place.
    bool place_request(const QCommandLineParser& parser) const;
    // --on or --to: the bearing of --bearing carried between two dates.
    bool carries_bearing(const QCommandLineParser& parser) const;
    // --format, --header or --field with --batch: the batch as a table.
    bool table_batch(const QCommandLineParser& parser, bool is_batch) const;

    // A complaint when the options do not make one request (empty when they do):
    //   is_batch     --batch is given
    //   bearing      --bearing is given
    //   grid         --grid is given
    //   exporting    --chart or --isogones is given
    std::string usage_error(const QCommandLineParser& parser, bool is_batch, bool bearing, bool grid,
                            bool exporting) const;
};

// What a place request runs with.
struct PlaceContext {
    float latitude_deg = 0, longitude_deg = 0, altitude_m = 0;
    float year = 0;          // the date of the run, decimal year
    std::string date_text;   // as given (--date, --year), or today's date YYYY-MM-DD
    int precision = kDefaultPrecision;
};

// --add-model FILE [--force]. installed_folder: the library installed with the program.
int run_add_model(const QCommandLineParser& parser, const ThroughTimeOptions& options,
                  const std::string& installed_folder);

// --series, --field or --map-declination at one place, printed on standard output.
int run_place_request(const QCommandLineParser& parser, const ThroughTimeOptions& options, ModelSource& models,
                      const PlaceContext& place);

// --bearing VALUE --from NORTH --on DATE [--to DATE|today]: the bearing read on one date, at
// the place, carried to the other (today by default; --on defaults to the run's date).
// convergence_deg: of the grid --grid-crs names (UTM/UPS by default), degrees east of true north.
int run_carried_bearing(const QCommandLineParser& parser, const ThroughTimeOptions& options, ModelSource& models,
                        const PlaceContext& place, double bearing, grid::North from, grid::AngleUnit unit,
                        double convergence_deg);

// The batch as a table over the file of --batch ("-" for standard input).
int run_table_batch(const QCommandLineParser& parser, const ThroughTimeOptions& options, ModelSource models,
                    const PlaceContext& defaults, bool all, bool grid, const std::string& input_path);

}  // namespace cli

#endif
