// What the command line asks for, read from its arguments: the options' table, and the
// request they make, checked for usage and ranges. Reading prints nothing and touches no
// file; cli/commandline.cpp runs the request (finds the place, loads the model, prints).
// Qt Core only.
#ifndef DECLIMAP_CLI_COMMANDREQUEST_H
#define DECLIMAP_CLI_COMMANDREQUEST_H

#include <QByteArray>
#include <QDate>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

#include "chart/charttypes.h"
#include "isogones/isogones.h"
#include "cli/batch.h"
#include "cli/throughtimecommands.h"
#include "grid/bearing.h"
#include "grid/gridpoint.h"

namespace cli {

// The names of the options that take a value ("latitude", "grid-crs", ...), from the very
// table the parser is given: what follows one of them is its value, even "-33.9".
QStringList optionsTakingValues();

// A number option the user may have given.
struct NumberValue {
    bool given = false;
    double value = 0.0;  // kept in double from the argument to the result
    std::string text;    // as written, for messages
};

// What --grid and --bearing ask for.
struct GridRequest {
    bool grid = false;
    bool bearing_given = false;
    double bearing = 0;  // in unit, [0, circle)
    grid::North from = grid::North::True;
    grid::AngleUnit unit = grid::AngleUnit::Degrees;
    int zone = grid::kOwnZone;  // that of --mgrs: its place stays in its reference's zone
    // --grid-crs: UTM/UPS (the default), the country's grid, or one EPSG grid.
    enum class Crs { Utm, Auto, Epsg };
    Crs crs = Crs::Utm;
    int epsg = 0;
    // Whether --grid-crs was given: without it a place written as a grid reference answers in
    // that reference's grid.
    bool crs_named = false;
};

// The files to take away: --chart, --size, --view, --isogones, --step.
struct ExportRequest {
    std::optional<QString> chart_file;
    QSize size = chart::kChartSize;
    chart::ChartView view = chart::ChartView::Mercator;
    std::optional<QString> isogones_file;
    double step_deg = isogones::kDefaultIsogoneStep_deg;
    std::optional<std::string> mark_text;  // --mark: a place on the chart, as --place takes it
};

// One run of the command line.
struct CommandLineRequest {
    enum class Action {
        help,       // print the usage
        version,    // print the version and the place names' attribution
        add_model,  // --add-model FILE [--force] (time.add_model)
        find,       // --find TEXT (find_text)
        poles,      // --poles
        exports,    // --chart, --isogones
        place,      // one place: its line, --grid, --bearing, --series, --field, --map-declination
        batch,      // --batch: the plain lines, or the table (table_batch)
    };
    Action action = Action::place;

    std::string find_text;  // --find, trimmed

    // The place: --latitude and --longitude, LAT LON, or --mgrs (whose text both hold). A
    // --place text is found when the request runs, into latitude_deg and longitude_deg.
    NumberValue latitude_deg, longitude_deg;
    std::optional<std::string> place_text;  // --place, trimmed
    bool exact = false;                     // --exact
    NumberValue altitude_m;                 // --altitude
    double default_altitude_m = 0.0;        // --altitude's, or 0

    // The date: --date (its text), --year, or today.
    std::optional<std::string> date_text;
    NumberValue decimal_year;  // --year
    QDate today;               // the day the request was read
    double year = 0.0;         // decimal year of --date, --year or today

    OutputFormat format;  // --precision, --all
    GridRequest grid;
    ExportRequest exports;
    ThroughTimeRequest time;

    bool table_batch = false;       // --batch with --format, --header, --field or --grid
    std::string batch_input = "-";  // --batch's FILE, encoded for the file system ("-": standard input)
    unsigned batch_threads = 1;     // --threads: 1 to kMaxBatchThreads (default: one a core)

    // The model: --coefficients FILE (encoded for the file system), --model NAME (trimmed).
    std::optional<QByteArray> coefficients;
    std::optional<std::string> model_name;

    bool is_batch() const { return action == Action::batch; }
};

// Why arguments make no request: the exit status (kExitUsage, or kExitDataError for a value
// out of range or a date the calendar does not hold) and the message, without "declimap: ".
struct RequestError {
    int status = kExitOk;
    std::string message;
};

// Reads arguments (main's, the program's name first) into *request, today being the day of
// the run. Returns false, with *error set, where they make no request; *request is then of
// no use. Prints nothing.
bool readRequest(const QStringList& arguments, const QDate& today, CommandLineRequest* request, RequestError* error);

}  // namespace cli

#endif
