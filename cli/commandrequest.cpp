/*
 * Turns the program's arguments into one CommandLineRequest, or into a RequestError that holds an
 * exit status and a message. readRequest builds the option table from the grouped option structs
 * and, unless --batch is given, first takes out bare LAT LON numbers. It then parses with
 * QCommandLineParser and settles the early actions (help, version, add-model, find). After that it
 * reads numbers, the MGRS place, grid, precision, threads, view, exports and poles, checking that
 * the options make one request. Every reader fills *error through refuse or usage and returns
 * false, and the first failure stops reading, so *request may be left partly filled. Usage errors
 * are checked before ranges, so a wrong combination is reported with kExitUsage even when a value
 * is also out of range.
 */
#include "cli/commandrequest.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>
#include <QList>

#include <algorithm>
#include <string>
#include <thread>
#include <utility>

#include "cli/chartexport.h"
#include "cli/gridoutput.h"
#include "cli/isogonefile.h"
#include "cli/messages.h"
#include "cli/numbers.h"
#include "cli/placelookup.h"
#include "cli/poles.h"
#include "grid/nationalgrid.h"
#include "places/spelling.h"

namespace cli {

namespace {

// An unknown option is offered the known one within an edit for every kLettersPerTypo letters
// of it, one at least and kMaxOptionTypo at most; a name shorter than kMinTypoLetters is near
// too many options to guess.
constexpr std::size_t kMaxOptionTypo = 2;
// Worked at nearest_option: 9 letters allow 9/4 = 2 edits, 3 letters allow the minimum of 1.
constexpr std::size_t kLettersPerTypo = 4;
constexpr std::size_t kMinTypoLetters = 3;
// The word --date takes for the day the program runs.
constexpr char kTodayWord[] = "today";

// ---- The options' table ----

// Every option names its value "value": the usage text is the program's own (kUsage), not
// Qt's, so the name only says that the option takes one.
const QString& value_name() {
    // Built once on first use and returned by reference, so every with_value option shares one
    // QString.
    static const QString name = QStringLiteral("value");
    return name;
}

// The non-empty value name is what makes Qt expect a value after the option; optionsTakingValues
// finds these options by that name.
QCommandLineOption with_value(const char* name) {
    return QCommandLineOption(QString::fromLatin1(name), QString(), value_name());
}

// No value name: Qt treats it as a switch, and optionsTakingValues leaves it out.
QCommandLineOption flag(const char* name) {
    return QCommandLineOption(QString::fromLatin1(name));
}

// A single place and the model.
struct PlaceOptions {
    // The only options with two names; with_value options have one, so names().constLast() in
    // read_number is always the long name.
    const QCommandLineOption help{QStringList{QStringLiteral("h"), QStringLiteral("help")}};
    const QCommandLineOption version{QStringList{QStringLiteral("v"), QStringLiteral("version")}};
    const QCommandLineOption latitude = with_value("latitude");
    const QCommandLineOption longitude = with_value("longitude");
    const QCommandLineOption altitude = with_value("altitude");
    const QCommandLineOption year = with_value("year");
    const QCommandLineOption precision = with_value("precision");
    const QCommandLineOption all = flag("all");
    const QCommandLineOption batch = flag("batch");
    const QCommandLineOption coefficients = with_value("coefficients");
    const QCommandLineOption date = with_value("date");
    const QCommandLineOption named_model = with_value("model");
    const QCommandLineOption place = with_value("place");
    const QCommandLineOption find = with_value("find");
    const QCommandLineOption exact = flag("exact");
    const QCommandLineOption threads = with_value("threads");

    QList<QCommandLineOption> options() const {
        return {help,  version,      latitude, longitude,   altitude, year, precision, all,
                batch, coefficients, date,     named_model, place,    find, exact,     threads};
    }
};

// The map grid: --mgrs as a place, --grid, --bearing.
struct GridOptions {
    const QCommandLineOption mgrs = with_value("mgrs");
    const QCommandLineOption grid = flag("grid");
    const QCommandLineOption bearing = with_value("bearing");
    const QCommandLineOption from = with_value("from");
    const QCommandLineOption mils = flag("mils");
    const QCommandLineOption crs = with_value("grid-crs");

    QList<QCommandLineOption> options() const { return {mgrs, grid, bearing, from, mils, crs}; }
    // --mgrs is left out: it names a place rather than asking for grid work. This is what --poles,
    // the exports and --batch test against.
    bool any_request(const QCommandLineParser& parser) const {
        return parser.isSet(grid) || parser.isSet(bearing) || parser.isSet(from) || parser.isSet(mils) ||
               parser.isSet(crs);
    }
};

// Files to take away: --chart, --isogones.
struct ExportOptions {
    const QCommandLineOption chart = with_value("chart");
    const QCommandLineOption size = with_value("size");
    const QCommandLineOption isogones = with_value("isogones");
    const QCommandLineOption step = with_value("step");
    const QCommandLineOption mark = with_value("mark");

    QList<QCommandLineOption> options() const { return {chart, size, isogones, step, mark}; }
    // Any export option counts, so --size or --mark alone makes exporting true, and
    // read_export_request then reports that it needs --chart.
    bool requested(const QCommandLineParser& parser) const {
        return parser.isSet(chart) || parser.isSet(isogones) || parser.isSet(size) || parser.isSet(step) ||
               parser.isSet(mark);
    }
};

// The whole table, the one list the parser is given.
struct CommandLineOptions {
    const PlaceOptions place;
    const GridOptions grid;
    const ExportOptions exports;
    const PoleOptions poles;
    const ThroughTimeOptions time;

    // This one list feeds the parser, nearest_option and optionsTakingValues, so an option added
    // to any group is known to all three.
    QList<QCommandLineOption> options() const {
        return place.options() + grid.options() + exports.options() + poles.options() + time.options();
    }
};

// ---- Reading ----

std::string utf8(const QString& text) {
    // QString::toStdString gives UTF-8.
    return text.toStdString();
}

// Surrounding spaces are dropped before parsing, so " 12 " reads as 12 and messages quote the text
// without them.
std::string trimmed(const QString& text) {
    return utf8(text.trimmed());
}

// Always false, so a caller can fail and fill the error in one return statement.
bool refuse(RequestError* error, int status, std::string message) {
    error->status = status;
    error->message = std::move(message);
    return false;
}

// Wrong use of the options, as opposed to values out of range, which use kExitDataError.
bool usage(RequestError* error, std::string message) {
    return refuse(error, kExitUsage, std::move(message));
}

// The option as the user wrote it: Qt reports an unknown option by its name alone.
std::string written_option(const QString& name, const QStringList& arguments) {
    // Names longer than one letter can only be long options, written with two dashes.
    if (name.size() > 1)
        return "--" + utf8(name);
    // A one-letter name may have come as "--x" as well as in "-x" or "-yx".
    const QString long_form = QStringLiteral("--") + name;
    for (const QString& argument : arguments) {
        // Arguments after "--" are positional, so an option spelled there was not what Qt
        // reported.
        if (argument == QLatin1String("--"))
            break;
        // Matches "--h" and also "--h=x".
        if (argument == long_form || argument.startsWith(long_form + QLatin1Char('=')))
            return utf8(long_form);
    }
    // Not found as a long form, so it came as "-h" or inside a group of short options.
    return "-" + utf8(name);
}

// The option of the table spelled most nearly like an unknown one ("--lattitude" ->
// "--latitude"), as it is written; empty when none is near enough.
std::string nearest_option(const std::string& written, const QList<QCommandLineOption>& table) {
    // Strips the leading dashes; an argument made only of dashes leaves nothing, which is below
    // the minimum and gets no offer.
    const std::size_t dashes = written.find_first_not_of('-');
    const std::string bare = dashes == std::string::npos ? std::string() : written.substr(dashes);
    if (bare.size() < kMinTypoLetters)
        return {};
    std::string best;
    // Edits allowed plus one, because the test below is strict. For "lattitude" (9 letters): 9/4 =
    // 2, at least 1, at most 2, plus 1 gives 3, so 2 edits at most. For "lat": 3/4 = 0, raised to
    // 1, plus 1 gives 2, so 1 edit. On ties the first name in table order stays.
    std::size_t best_edits = std::min(kMaxOptionTypo, std::max<std::size_t>(1, bare.size() / kLettersPerTypo)) + 1;
    for (const QCommandLineOption& option : table) {
        for (const QString& name : option.names()) {
            // One-letter names (-h, -v) are near every short typo: never offered.
            if (name.size() < 2)
                continue;
            const std::size_t edits = places::spellingDistance(bare, utf8(name));
            if (edits < best_edits) {
                best_edits = edits;
                best = "--" + utf8(name);
            }
        }
    }
    return best;
}

// Qt's own message for the other parse errors ("Missing value after '--latitude'."), in the
// form of ours.
std::string parse_error(const QCommandLineParser& parser, const QStringList& arguments,
                        const QList<QCommandLineOption>& table) {
    // Only the first unknown option is reported, even when several were given.
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const std::string written = written_option(unknown.first(), arguments);
        const std::string nearest = nearest_option(written, table);
        return "unknown option '" + written + "'" + (nearest.empty() ? "" : "; did you mean " + nearest + "?");
    }
    // Qt's text loses its final period and its first capital: "Missing value after '--latitude'."
    // becomes "missing value after '--latitude'".
    QString text = parser.errorText();
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return utf8(text);
}

// The decimal year of a day: the start of the day, the year's days counted from 0.
double as_decimal_year(const QDate& day) {
    // Worked example: 2024-03-01 is day 61 of 366, so 2024 + 60/366 ≈ 2024.164. January 1 gives
    // exactly the whole year.
    return day.year() + static_cast<double>(day.dayOfYear() - 1) / static_cast<double>(day.daysInYear());
}

// Reads option's value into *number; false when it is not a number.
bool read_number(const QCommandLineParser& parser, const QCommandLineOption& option, NumberValue* number,
                 RequestError* error) {
    // An option that is absent leaves *number untouched (given stays as it was) and counts as
    // success.
    if (!parser.isSet(option))
        return true;
    // given and text are recorded before the parse, so a failed number still carries the text the
    // user wrote.
    number->given = true;
    number->text = trimmed(parser.value(option));
    if (parseNumber(number->text, &number->value))
        return true;
    return usage(error,
                 "--" + utf8(option.names().constLast()) + ": " + cli::quoted(number->text) + " is not a number");
}

// False when the given value is out of the dialog's range.
bool check_range(PlaceValue which, const char* option_name, const NumberValue& number, RequestError* error) {
    // Values that were not given always pass. An out-of-range value is a data error
    // (kExitDataError), not a usage error.
    if (!number.given || inRange(which, number.value))
        return true;
    return refuse(error, kExitDataError, std::string(option_name) + ": " + outOfRangeReason(which, number.text));
}

// --mgrs names the place: it fills latitude and longitude.
bool read_mgrs_place(const QCommandLineParser& parser, const GridOptions& options, CommandLineRequest* request,
                     RequestError* error) {
    if (!parser.isSet(options.mgrs))
        return true;
    // The bare LAT LON numbers are only filled in after this, so this check does not see them; the
    // earlier LAT LON check in readRequest does not look at --mgrs.
    if (request->latitude_deg.given || request->longitude_deg.given)
        return usage(error, "--mgrs names the place: no --latitude or --longitude with it");
    const std::string text = trimmed(parser.value(options.mgrs));
    double latitude = 0, longitude = 0;
    bool full = false;
    // Besides the position, parseMgrs writes the grid zone into request->grid.zone;
    // read_grid_request runs next and does not overwrite it.
    if (!grid::parseMgrs(text, &latitude, &longitude, &full, &request->grid.zone))
        return usage(error, "--mgrs: " + cli::quoted(text) + " is not an MGRS reference");
    // Both halves keep the MGRS reference as their text, so a range complaint quotes the reference
    // the user gave.
    request->latitude_deg = {true, latitude, text};
    request->longitude_deg = {true, longitude, text};
    return true;
}

// Reads --grid, --bearing, --from, --mils and --grid-crs.
bool read_grid_request(const QCommandLineParser& parser, const GridOptions& options, GridRequest* request,
                       RequestError* error) {
    // These flags are recorded before any check, so they are set even when a later check refuses
    // the request.
    request->grid = parser.isSet(options.grid);
    request->unit = parser.isSet(options.mils) ? grid::AngleUnit::Mils : grid::AngleUnit::Degrees;
    request->bearing_given = parser.isSet(options.bearing);
    request->crs_named = parser.isSet(options.crs);
    // utm and auto are tried first, then parseEpsgName. When that refuses, the form "EPSG:" plus
    // digits (any case) is told apart from other text for a clearer message. "EPSG:" alone is only
    // 5 characters and gets the general message.
    if (parser.isSet(options.crs)) {
        if (!request->grid && !request->bearing_given)
            return usage(error, "--grid-crs chooses the grid of --grid and --bearing");
        const std::string crs = trimmed(parser.value(options.crs));
        if (crs == "utm") {
            request->crs = GridRequest::Crs::Utm;
        } else if (crs == "auto") {
            request->crs = GridRequest::Crs::Auto;
        } else if (grid::parseEpsgName(crs, &request->epsg)) {
            request->crs = GridRequest::Crs::Epsg;
        } else if (crs.size() > 5 &&
                   QString::fromStdString(crs.substr(0, 5)).compare(QLatin1String("EPSG:"), Qt::CaseInsensitive) == 0 &&
                   crs.find_first_not_of("0123456789", 5) == std::string::npos) {
            // The form is right; the number names no grid.
            return usage(error, "--grid-crs: " + cli::quoted(crs) + " names no EPSG grid (codes are 1 and up)");
        } else {
            return usage(error, "--grid-crs: " + cli::quoted(crs) + " is not EPSG:XXXX, auto or utm");
        }
    }
    // --bearing and --from come together or not at all; the message names whichever one is missing
    // its partner.
    if (parser.isSet(options.from) != request->bearing_given)
        return usage(error, request->bearing_given ? "--bearing needs --from true, grid or magnetic"
                                                   : "--from names the north of a --bearing");
    // --mils is checked here, but --mils and --from without --bearing are already refused by the
    // check above.
    if (parser.isSet(options.mils) && !request->bearing_given)
        return usage(error, "--mils is the unit of a --bearing");
    if (!request->bearing_given)
        return true;
    // The unit was set from --mils before this, and it sets the range parseBearing accepts: 0 to
    // 6400 mils or 0 to 360 degrees.
    const std::string from = trimmed(parser.value(options.from));
    if (!parse_north(from, &request->from))
        return usage(error, "--from: " + cli::quoted(from) + " is not true, grid or magnetic");
    const std::string text = trimmed(parser.value(options.bearing));
    if (!grid::parseBearing(text, request->unit, &request->bearing)) {
        return usage(error, "--bearing: " + cli::quoted(text) + " is not a bearing from 0 to " +
                                (request->unit == grid::AngleUnit::Mils ? "6400 mils" : "360 degrees"));
    }
    return true;
}

// Reads --chart, --size, --isogones and --step.
bool read_export_request(const QCommandLineParser& parser, const ExportOptions& options, ExportRequest* request,
                         RequestError* error) {
    // The options that depend on another are checked before any value is read, so "--size 10x10"
    // without --chart reports the missing --chart.
    if (parser.isSet(options.size) && !parser.isSet(options.chart))
        return usage(error, "--size is the size of a --chart");
    if (parser.isSet(options.step) && !parser.isSet(options.isogones))
        return usage(error, "--step is the spacing of --isogones");
    if (parser.isSet(options.mark) && !parser.isSet(options.chart))
        return usage(error, "--mark is a place to mark on a --chart");
    if (parser.isSet(options.mark)) {
        const std::string text = trimmed(parser.value(options.mark));
        if (text.empty())
            return usage(error, "--mark: no place given");
        request->mark_text = text;
    }
    // The test is on the untrimmed value, which is also the name stored below.
    if (parser.isSet(options.chart) && !is_chart_file_name(parser.value(options.chart)))
        return usage(error,
                     "--chart: " + cli::quoted(utf8(parser.value(options.chart))) + " does not end in .png or .svg");
    // encodeName gives the name in the local file-name encoding before the extension is checked.
    if (parser.isSet(options.isogones) &&
        !isogoneFormatOf(QFile::encodeName(parser.value(options.isogones)).toStdString()))
        return usage(error, "--isogones: " + cli::quoted(utf8(parser.value(options.isogones))) + " does not end in " +
                                kIsogoneExtensions);
    if (parser.isSet(options.size) && !parse_chart_size(parser.value(options.size), &request->size)) {
        return usage(error, "--size: " + cli::quoted(trimmed(parser.value(options.size))) +
                                " is not WIDTHxHEIGHT, 1 to " + std::to_string(kMaxChartSide_px) + " pixels each");
    }
    if (parser.isSet(options.step)) {
        const std::string text = trimmed(parser.value(options.step));
        float step = 0;
        // Written as a negated range so that a NaN, which fails every comparison, is also refused.
        if (!parseNumber(text, &step) ||
            !(step >= isogones::kMinIsogoneStep_deg && step <= isogones::kMaxIsogoneStep_deg))
            return usage(error, "--step: " + cli::quoted(text) + " is not a number of degrees from 0.1 to 180");
        request->step_deg = step;
    }
    // File names are stored as the user wrote them, without trimming.
    if (parser.isSet(options.chart))
        request->chart_file = parser.value(options.chart);
    if (parser.isSet(options.isogones))
        request->isogones_file = parser.value(options.isogones);
    return true;
}

}  // namespace

// Builds a fresh table on each call and gathers every name, short and long, of the options that
// take a value; readRequest hands this list to take_bare_numbers.
QStringList optionsTakingValues() {
    QStringList names;
    for (const QCommandLineOption& option : CommandLineOptions().options()) {
        if (!option.valueName().isEmpty())
            names += option.names();
    }
    return names;
}

bool readRequest(const QStringList& original_arguments, const QDate& today, CommandLineRequest* request,
                 RequestError* error) {
    // A single table serves the parser, the readers and the error messages for the whole call.
    const CommandLineOptions table;
    const PlaceOptions& o = table.place;
    QCommandLineParser parser;
    parser.addOptions(table.options());
    // parse, not process: process ends the program with status 1 on an error, and prints Qt's
    // own help. Bare numbers are a place (LAT LON); taken out first, since Qt would read
    // "-33.9" as options.
    QStringList arguments = original_arguments;
    // Only the exact spelling "--batch" turns off taking bare numbers; in a batch, numbers stay
    // for the parser.
    const bool batch_given = arguments.contains(QStringLiteral("--batch"));
    const QStringList bare_numbers = batch_given ? QStringList() : take_bare_numbers(&arguments, optionsTakingValues());
    // Any parse error is a usage error, and messages quote the arguments without the bare numbers
    // taken out.
    if (!parser.parse(arguments))
        return usage(error, parse_error(parser, arguments, table.options()));
    // Set first, so every action, including help and version, carries today's date.
    request->today = today;
    // Help wins over version and over everything after it, but a parse error still comes first.
    if (parser.isSet(o.help)) {
        request->action = CommandLineRequest::Action::help;
        return true;
    }
    if (parser.isSet(o.version)) {
        request->action = CommandLineRequest::Action::version;
        return true;
    }
    // The through-time options are read before --find, so an add-model request wins over --find
    // and over any place.
    request->time = read_through_time(parser, table.time);
    if (request->time.add_model) {
        request->action = CommandLineRequest::Action::add_model;
        return true;
    }
    // --find refuses any place, in any form, and any batch.
    if (parser.isSet(o.find)) {
        if (parser.isSet(o.batch) || parser.isSet(o.latitude) || parser.isSet(o.longitude) || parser.isSet(o.place) ||
            !bare_numbers.isEmpty() || !parser.positionalArguments().isEmpty()) {
            return usage(error, "--find prints places: give it alone");
        }
        request->action = CommandLineRequest::Action::find;
        request->find_text = trimmed(parser.value(o.find));
        return true;
    }
    // LAT LON: the same as --latitude LAT --longitude LON.
    if (!bare_numbers.isEmpty()) {
        // E.g. "10 20 30" gives "got 3". Exactly two numbers is the only form allowed past this
        // point.
        if (bare_numbers.size() != 2)
            return usage(error, "a place needs two numbers, LAT LON; got " + std::to_string(bare_numbers.size()));
        if (parser.isSet(o.latitude) || parser.isSet(o.longitude) || parser.isSet(o.place))
            return usage(error, "one place only: LAT LON, --latitude and --longitude, or --place");
    }

    // Usage first: every value must be a number, and the options must make one request.
    if (!read_number(parser, o.latitude, &request->latitude_deg, error) ||
        !read_number(parser, o.longitude, &request->longitude_deg, error) ||
        !read_number(parser, o.altitude, &request->altitude_m, error) ||
        !read_number(parser, o.year, &request->decimal_year, error)) {
        return false;
    }
    // The conflict checks above make sure these do not clash with --latitude or --longitude; they
    // fill the same fields.
    if (bare_numbers.size() == 2) {
        // The first number is the latitude, the second the longitude.
        NumberValue* bare[] = {&request->latitude_deg, &request->longitude_deg};
        for (int i = 0; i < 2; ++i) {
            bare[i]->given = true;
            bare[i]->text = utf8(bare_numbers.at(i));
            if (!parseNumber(bare[i]->text, &bare[i]->value))
                return usage(error, cli::quoted(bare[i]->text) + " is not a number");
        }
    }
    const GridOptions& grid_options = table.grid;
    // The MGRS place is read first: it refuses a latitude or longitude given in any form, and it
    // writes the zone that the grid request keeps.
    if (!read_mgrs_place(parser, grid_options, request, error) ||
        !read_grid_request(parser, grid_options, &request->grid, error)) {
        return false;
    }
    request->format.all = parser.isSet(o.all);
    if (parser.isSet(o.precision)) {
        const std::string text = trimmed(parser.value(o.precision));
        if (!parsePrecision(text, &request->format.precision)) {
            return usage(error, "--precision: " + cli::quoted(text) + " is not a whole number from 0 to " +
                                    std::to_string(kMaxPrecision));
        }
    }
    // The batch on every core unless told otherwise.
    request->batch_threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxBatchThreads);
    // Without --threads, the default above stays. hardware_concurrency may report 0, hence the
    // lower bound of 1 in the clamp. The number is checked before its need of --batch, so a bad
    // number is what gets reported.
    if (parser.isSet(o.threads)) {
        const std::string text = trimmed(parser.value(o.threads));
        if (!parseThreads(text, &request->batch_threads))
            return usage(error, "--threads: " + cli::quoted(text) + " is not a whole number from 1 to " +
                                    std::to_string(kMaxBatchThreads));
        if (!parser.isSet(o.batch))
            return usage(error, "--threads is for --batch");
    }
    // --chart and --isogones draw the whole world: no place to ask for.
    const ExportOptions& export_options = table.exports;
    const bool exporting = export_options.requested(parser);
    // --view chooses the view of a --chart; --poles, like the exports, asks for no place.
    const PoleOptions& pole_options = table.poles;
    // --view is settled before the poles and export conflicts are checked.
    if (parser.isSet(pole_options.view)) {
        if (!parser.isSet(export_options.chart))
            return usage(error, "--view is the view of a --chart");
        if (!parse_view(parser.value(pole_options.view), &request->exports.view)) {
            return usage(error, "--view: " + cli::quoted(trimmed(parser.value(pole_options.view))) +
                                    " is not mercator, arctic or antarctic");
        }
    }
    // Includes a place from bare numbers and from --mgrs, since both fill latitude_deg and
    // longitude_deg.
    const bool place_given = request->latitude_deg.given || request->longitude_deg.given || parser.isSet(o.place);
    const bool poles = parser.isSet(pole_options.poles);
    if (poles && (exporting || place_given || parser.isSet(o.batch) || grid_options.any_request(parser) ||
                  !parser.positionalArguments().isEmpty())) {
        return usage(
            error,
            "--poles prints the poles of the whole Earth: no place, --batch, --grid, --bearing or --chart with it");
    }
    // read_export_request comes before the conflict check, so its own complaints are reported
    // first.
    if (exporting) {
        if (!read_export_request(parser, export_options, &request->exports, error))
            return false;
        if (place_given || parser.isSet(o.batch) || grid_options.any_request(parser) ||
            !parser.positionalArguments().isEmpty()) {
            return usage(
                error, "--chart and --isogones draw the whole world: no place, --batch, --grid or --bearing with them");
        }
    }
    const QStringList positional = parser.positionalArguments();
    const bool is_batch = parser.isSet(o.batch);
    // The batch as a table: --format, --header, --field or --grid with --batch.
    request->table_batch = request->time.table_batch(is_batch) || (is_batch && parser.isSet(grid_options.grid));
    if (is_batch) {
        if (request->latitude_deg.given || request->longitude_deg.given || parser.isSet(o.place))
            return usage(error,
                         "--batch reads the places from its input: no --latitude, --longitude or --place with it");
        // A batch takes each line's country grid (auto), or UTM/UPS; one EPSG grid is for a place.
        if (parser.isSet(grid_options.crs) && request->grid.crs == GridRequest::Crs::Epsg)
            return usage(error, "--grid-crs EPSG:XXXX answers for a single place; a batch takes auto or utm");
        // In a batch, --grid and --grid-crs (auto or utm) pass only for a table batch. --bearing,
        // --from and --mils are refused here.
        if (grid_options.any_request(parser) &&
            !(request->table_batch && !parser.isSet(grid_options.bearing) && !parser.isSet(grid_options.from) &&
              !parser.isSet(grid_options.mils))) {
            return usage(error, "--bearing answers for a single place, not --batch");
        }
        // One input file at most; with none, batch_input is left as it was.
        if (positional.size() > 1)
            return usage(error,
                         "unexpected argument " + cli::quoted(utf8(positional.at(1))) + ": --batch reads one FILE");
    } else if (!exporting && !poles) {
        if (!positional.isEmpty())
            return usage(error, "unexpected argument " + cli::quoted(utf8(positional.first())));
        if (parser.isSet(o.place) && (request->latitude_deg.given || request->longitude_deg.given))
            return usage(error, "one place only: --place, or --latitude and --longitude");
        // The message depends on which half of the place was given.
        if (!parser.isSet(o.place) && (!request->latitude_deg.given || !request->longitude_deg.given)) {
            return usage(error, request->latitude_deg.given
                                    ? "--longitude is missing: a place needs both --latitude and --longitude"
                                : request->longitude_deg.given
                                    ? "--latitude is missing: a place needs both --latitude and --longitude"
                                    : "no place: give --latitude and --longitude, --place, or --batch");
        }
    }

    // Runs whatever the action, after the place checks. It returns an empty string when the
    // through-time options fit the rest.
    const std::string time_usage = request->time.usage_error(is_batch, parser.isSet(grid_options.bearing),
                                                             parser.isSet(grid_options.grid), exporting);
    if (!time_usage.empty())
        return usage(error, time_usage);

    // Then the ranges the dialog enforces.
    if (!check_range(PlaceValue::latitude, "--latitude", request->latitude_deg, error) ||
        !check_range(PlaceValue::longitude, "--longitude", request->longitude_deg, error) ||
        !check_range(PlaceValue::altitude, "--altitude", request->altitude_m, error)) {
        return false;
    }
    if (request->decimal_year.given && parser.isSet(o.date))
        return usage(error, "--year and --date name the same thing: give one of them");
    // Defaults to the start of today when --year is not given; --date below replaces it.
    request->year = request->decimal_year.given ? request->decimal_year.value : as_decimal_year(today);
    if (parser.isSet(o.date)) {
        std::string text = trimmed(parser.value(o.date));
        // "today" as --to takes it: the default, said aloud.
        if (text == kTodayWord)
            text = utf8(today.toString(Qt::ISODate));
        bool bad_date = false;
        // The length check refuses any text that is not exactly ten characters, such as
        // "2024-3-1", whatever parseYear makes of it. The message quotes the text after "today"
        // has been replaced.
        if (!parseYear(text, &request->year, &bad_date) || text.size() != 10) {
            return refuse(error, kExitDataError,
                          "--date: " + cli::quoted(text) + " is no day of the calendar (YYYY-MM-DD)");
        }
        request->date_text = text;
    }
    if (parser.isSet(o.place))
        request->place_text = trimmed(parser.value(o.place));
    request->exact = parser.isSet(o.exact);
    // Altitude is 0 m unless --altitude was given.
    request->default_altitude_m = request->altitude_m.given ? request->altitude_m.value : 0.0;
    // The file name is kept in the local file-name encoding.
    if (parser.isSet(o.coefficients))
        request->coefficients = QFile::encodeName(parser.value(o.coefficients));
    if (parser.isSet(o.named_model))
        request->model_name = trimmed(parser.value(o.named_model));
    if (is_batch && !positional.isEmpty())
        request->batch_input = QFile::encodeName(positional.first()).toStdString();
    // When several could apply, batch wins, then poles, then exports; the checks above refuse most
    // such mixes already.
    request->action = is_batch    ? CommandLineRequest::Action::batch
                      : poles     ? CommandLineRequest::Action::poles
                      : exporting ? CommandLineRequest::Action::exports
                                  : CommandLineRequest::Action::place;
    return true;
}

}  // namespace cli
