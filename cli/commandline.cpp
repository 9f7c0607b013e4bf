#include "cli/commandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "chart/charttypes.h"
#include "cli/batch.h"
#include "cli/chartexport.h"
#include "cli/compasscaution.h"
#include "cli/gridoutput.h"
#include "cli/isogones.h"
#include "grid/gridpoint.h"
#include "cli/batchinput.h"
#include "cli/placelookup.h"
#include "cli/poles.h"
#include "cli/throughtimecommands.h"
#include "model/geomag.h"
#include "model/modellibrary.h"
#include "model/modelsource.h"
#include "model/userlibrary.h"
#include "numbers/numbers.h"

#ifndef DECLIMAP_VERSION
#error "DECLIMAP_VERSION must be defined by the build (the project's version)"
#endif

namespace {

// The command line evaluates the whole model, as the dialog does.
constexpr int kMaxModelDegree = 12;

constexpr char kUsage[] =
    "Usage: declimap --latitude LAT --longitude LON [OPTIONS]\n"
    "       declimap LAT LON [OPTIONS]\n"
    "       declimap --place TEXT [OPTIONS]\n"
    "       declimap --batch [FILE] [OPTIONS]\n"
    "       declimap --find TEXT\n"
    "       declimap --poles [--date YYYY-MM-DD] [--all]\n"
    "\n"
    "Prints the magnetic declination, in degrees east of true north (negative west).\n"
    "The model: WMM.COF in the working directory when it holds one (or the FILE of\n"
    "--coefficients); otherwise the model library, the working directory when it is one\n"
    "or else the one installed with declimap, which answers each date with the best model\n"
    "for it: IGRF-14 from 1900-01-01 to 2024-12-31, WMM-2025 from 2025-01-01 to\n"
    "2029-12-31.\n"
    "Without any argument declimap opens its window instead.\n"
    "\n"
    "A single place:\n"
    "  --latitude LAT       geodetic latitude, degrees north, -90 to 90\n"
    "  --longitude LON      longitude, degrees east, -180 to 180\n"
    "  LAT LON              the same as two bare numbers: declimap -33.9 18.4\n"
    "  --place TEXT         a place by name (\"Brest\", \"Brest, Belarus\", \"sao paulo\") or\n"
    "                       coordinates as written (48.39 -4.49, 48°23'24\"N 4°29'24\"W,\n"
    "                       48d23.4'N 4d29.4'W), an MGRS reference (31UDQ4825111932), an\n"
    "                       Ordnance Survey or Irish grid reference (\"TQ 30073 80353\",\n"
    "                       \"O 15 34\") or EPSG:XXXX E N;\n"
    "                       standard error names the place taken, and says so when its\n"
    "                       name only starts with or contains TEXT (\"Taken: ... \u2014\n"
    "                       not an exact name\"); a name in the place's own language\n"
    "                       counts (\"M\u00fcnchen\", \"Wien\", \"Praha\")\n"
    "  --exact              with --place, a name must match whole (case and accents aside):\n"
    "                       anything else is refused (status 65)\n"
    "Places by name:\n"
    "  --find TEXT          prints the best matches for a name, one a line, tab-separated:\n"
    "                       name, region, country, latitude, longitude, population; for\n"
    "                       coordinates, the nearest place within 25 km\n"
    "                       Among places of one name, one within 300 km of where the window\n"
    "                       opens (47.92 N, 5.53 W) comes first, then the larger ones\n"
    "Many places:\n"
    "  --batch [FILE]       reads lines \"latitude longitude [altitude_m [year]]\" from FILE\n"
    "                       (standard input without FILE or with -) and writes one line for\n"
    "                       each; the year may be a date YYYY-MM-DD; blank lines and lines\n"
    "                       starting with # are copied through, a bad line gets nan and a\n"
    "                       message naming its number; a line ends with LF, CR or CR LF; a\n"
    "                       line longer than 4096 bytes is a bad line; a grid reference\n"
    "                       (\"TQ 30073 80353\", \"EPSG:2056 2600000 1200000\") may stand for\n"
    "                       latitude and longitude\n"
    "Options:\n"
    "  --altitude METRES    height above the WGS 84 ellipsoid, -100000 to 1000000 (default 0);\n"
    "                       outside the model's range, -1000 to 850000, with a warning\n"
    "  --date YYYY-MM-DD    the day (default: today); counted as year + (day of the year\n"
    "                       - 1) / (days in the year)\n"
    "  --year YEAR          decimal year instead of a date, 2004.5 for mid-2004\n"
    "  --model NAME         in a library, this model for every date (WMM2020, IGRF14, ...)\n"
    "  --precision N        decimals of every number, 0 to 12 (default 2)\n"
    "  --all                after the declination: its yearly rate from the model's secular\n"
    "                       variation (degrees a year), the inclination (degrees), total and\n"
    "                       horizontal intensity (nT), the declination's published\n"
    "                       uncertainty (degrees, one standard deviation; - for a model that\n"
    "                       publishes none), the model's name (WMM-2025, IGRF-14), and where\n"
    "                       |latitude| >= 55 the grid variation (degrees)\n"
    "  --coefficients FILE  reads the coefficients from FILE instead of WMM.COF\n"
    "  -h, --help           prints this help\n"
    "  -v, --version        prints the version and where the place names come from\n"
    "Map grid (a single place; --mgrs REF may name it instead of --latitude and --longitude):\n"
    "  --mgrs REF           the place an MGRS reference names, 31UDQ4825111932 or\n"
    "                       \"31U DQ 48251 11932\" (the centre of its square)\n"
    "  --grid               prints the UTM zone (UPS beyond 84 N and 80 S), the grid\n"
    "                       convergence (true north to grid north, degrees, east positive),\n"
    "                       the declination, the grid-magnetic angle (grid north to magnetic\n"
    "                       north, east positive) with its side in words, and the MGRS\n"
    "                       reference; with --all one line of columns: declination,\n"
    "                       convergence, grid-magnetic angle, zone (UPS-N, UPS-S), MGRS\n"
    "  --bearing VALUE      prints a bearing read from the north --from names as read from\n"
    "                       true, grid and magnetic north, one line each\n"
    "  --from NORTH         true, grid or magnetic\n"
    "  --mils               --bearing in mils (6400 to the circle) instead of degrees\n"
    "  --grid-crs GRID      the grid of --grid and --bearing: utm (the default: UTM/UPS),\n"
    "                       auto (the grid of the country's maps where declimap knows it,\n"
    "                       British National Grid, Lambert-93, LV95, ...; else UTM/UPS) or\n"
    "                       EPSG:XXXX (any projected grid of PROJ's EPSG database). On a\n"
    "                       national grid --grid prints the grid's name, easting, northing\n"
    "                       (metres), the reference as its maps print it, then the\n"
    "                       convergence, declination and grid-magnetic angle; with --all\n"
    "                       the columns: declination, convergence, grid-magnetic angle,\n"
    "                       EPSG:XXXX, easting, northing, reference\n"
    "Through time (a single place):\n"
    "  --series FROM:TO[:STEP]  the declination (degrees), its yearly change (degrees a\n"
    "                       year) and the model at each date from FROM up to, not including,\n"
    "                       TO; FROM and TO a year (its 1 January) or YYYY-MM-DD, STEP a\n"
    "                       number and y, m or d (default 1y): --series 1900:2030:1d\n"
    "  --field              X, Y, Z, H, F (nT), I, D (degrees) and their yearly changes dX,\n"
    "                       dY, dZ, dH, dF (nT a year), dI, dD (degrees a year), then the\n"
    "                       model: one row of NAME=value\n"
    "  --map-declination TEXT  a map's printed declination, year and annual change\n"
    "                       (\"4\u00b030'W 1985 8'E\", \"-4.5 1985 0.13\") brought to the date beside\n"
    "                       the model's, with the difference\n"
    "  --on DATE            with --bearing: the date the bearing was read; --to DATE (or\n"
    "                       today, the default) the date it is carried to: the true, grid and\n"
    "                       both magnetic bearings\n"
    "The batch as a table (--batch with any of these; also with --grid and --field):\n"
    "  --format FORMAT      tsv, csv or geojson (a FeatureCollection of points): the same\n"
    "                       columns on every row: line, latitude, longitude, altitude_m,\n"
    "                       date, declination_deg, declination_change_deg_per_year, model,\n"
    "                       [--all: inclination_deg total_intensity_nT horizontal_intensity_nT\n"
    "                       uncertainty_deg grid_variation_deg], [--grid: zone convergence_deg\n"
    "                       grid_magnetic_angle_deg mgrs], [--field: x_nT ... dd_deg_per_year],\n"
    "                       status; a bad line has empty values and its status; lines take\n"
    "                       every form --place reads, or CSV whose first line names latitude,\n"
    "                       longitude, altitude and date columns in any order\n"
    "  --header             a first line naming the columns (tsv, csv, --series)\n"
    "The user's models ($XDG_DATA_HOME/declimap/models, ~/.local/share/declimap/models by\n"
    "default; read before the installed library):\n"
    "  --add-model FILE     checks a WMM.COF or IGRF table with the library's loader and\n"
    "                       copies it there; --force replaces a model of the same name\n"
    "Files to take away (the whole world, no place; the model of --date or --year):\n"
    "  --chart FILE         writes the world chart of declination as FILE.png or FILE.svg\n"
    "  --size WxH           its size in pixels, at most 8192x8192 (default 582x321)\n"
    "  --isogones FILE      writes the lines of equal declination and the blackout and\n"
    "                       caution zones as GeoJSON (longitude, latitude; cut at 180)\n"
    "  --step DEGREES       between the lines, 0.1 to 180 (default 2)\n"
    "  --view VIEW          the chart's view: mercator (the world, default), arctic or\n"
    "                       antarctic (polar stereographic, from the pole to 50 degrees)\n"
    "The magnetic poles (the model of --date or --year):\n"
    "  --poles              prints the north and south dip poles (where the field is\n"
    "                       vertical), one a line, tab-separated: name, latitude, longitude;\n"
    "                       with --all the geomagnetic poles (of the dipole terms) after them\n"
    "\n"
    "Numbers are written with a decimal point whatever the locale, negative ones as\n"
    "--latitude -33.9 or --latitude=-33.9; nan marks a batch line that gave no result.\n"
    "A model that answers every date (a coefficient file's, a WMM named with --model)\n"
    "warns outside its life span, its epoch to 5 years later, and refuses a date more\n"
    "than 5 years outside it.\n"
    "Exit status: 0 done (warnings included); 2 coefficient file missing or bad; 64 wrong\n"
    "usage; 65 a value out of range, no finite result, a date the calendar or the library\n"
    "does not hold, a batch line that failed, or no such place; 66 FILE or the gazetteer\n"
    "cannot be read or is faulty (a data file at fault); 69 the platform QT_QPA_PLATFORM\n"
    "names cannot start (--chart); 74 output not written or refused (a device, or a link\n"
    "another user planted in /tmp).\n"
    "\n"
    "Examples:\n"
    "  declimap --latitude 47.92 --longitude -5.53\n"
    "  declimap --latitude 47.92 --longitude -5.53 --date 1962-05-01 --all\n"
    "  declimap --batch places.txt --all --precision 3 > results.txt\n"
    "  declimap --latitude 56.7969 --longitude -5.0036 --grid\n"
    "  declimap --mgrs 30VUH7763396568 --bearing 3200 --from grid --mils\n"
    "  declimap --place \"TQ 30073 80353\" --grid --grid-crs auto\n"
    "  declimap --chart world.svg --size 1164x642 --isogones lines.geojson --step 1\n"
    "  declimap --place \"Cape Town\" --date 2026-06-01\n"
    "  declimap --poles --date 1980-01-01 --all\n"
    "  declimap --chart arctic.png --view arctic --size 640x640\n"
    "\n"
    "Place names: GeoNames (geonames.org), CC BY 4.0.\n";

// The attribution GeoNames asks for, printed with the version.
constexpr char kPlaceNamesAttribution[] =
    "Place names: GeoNames (geonames.org), CC BY 4.0 (https://creativecommons.org/licenses/by/4.0/)\n";

// Every complaint is one line on standard error. The user's text in it (an option's name,
// a value, a file name) has its control bytes escaped: a terminal shows them, never obeys.
void complain(const std::string& message) {
    std::fprintf(stderr, "declimap: %s\n", cli::escaped(message).c_str());
}

// A warning is one line too, and leaves the exit status alone.
void warn(const std::string& message) { complain("warning: " + message); }

std::string utf8(const QString& text) { return text.toStdString(); }

std::string trimmed(const QString& text) { return utf8(text.trimmed()); }

// The option as the user wrote it: Qt reports an unknown option by its name alone.
std::string written_option(const QString& name, const QStringList& arguments) {
    if (name.size() > 1) return "--" + utf8(name);
    // A one-letter name may have come as "--x" as well as in "-x" or "-yx".
    const QString long_form = QStringLiteral("--") + name;
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--")) break;
        if (argument == long_form || argument.startsWith(long_form + QLatin1Char('='))) return utf8(long_form);
    }
    return "-" + utf8(name);
}

// Qt's own message for the other parse errors ("Missing value after '--latitude'."), in the
// form of ours.
std::string parse_error(const QCommandLineParser& parser, const QStringList& arguments) {
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) return "unknown option '" + written_option(unknown.first(), arguments) + "'";
    QString text = parser.errorText();
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    if (!text.isEmpty()) text[0] = text[0].toLower();
    return utf8(text);
}

// Today as a decimal year: the start of the day, the year's days counted from 0.
double today_as_decimal_year() {
    const QDate today = QDate::currentDate();
    return today.year() + static_cast<double>(today.dayOfYear() - 1) / static_cast<double>(today.daysInYear());
}

// A number option the user may have given.
struct NumberValue {
    bool given = false;
    double value = 0.0;  // kept in double from the argument to the result
    std::string text;  // as written, for messages
};

// Reads option's value into *number; false after complaining that it is not a number.
bool read_number(const QCommandLineParser& parser, const QCommandLineOption& option, NumberValue* number) {
    if (!parser.isSet(option)) return true;
    number->given = true;
    number->text = trimmed(parser.value(option));
    if (cli::parse_number(number->text, &number->value)) return true;
    complain("--" + utf8(option.names().constLast()) + ": " + cli::quoted(number->text) + " is not a number");
    return false;
}

// False after complaining that the given value is out of the dialog's range.
bool check_range(cli::PlaceValue which, const char* option_name, const NumberValue& number) {
    if (!number.given || cli::in_range(which, number.value)) return true;
    complain(std::string(option_name) + ": " + cli::out_of_range_reason(which, number.text));
    return false;
}

// Writes text to standard output; a full disk or a closed pipe is an error of its own.
int print(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        complain(std::string("standard output: ") + std::strerror(errno));
        return cli::kExitOutputError;
    }
    return cli::kExitOk;
}

// Writes the result line of one place to standard output; nothing there, and status 65,
// where the model gives no finite result.
int print_place(cli::PlaceWriter& writer, double latitude_deg, double longitude_deg, double altitude_m, double year) {
    char line[cli::kMaxResultChars + 1];
    char* end = writer.write_place(line, latitude_deg, longitude_deg, altitude_m, year);
    if (end == nullptr) {
        complain("the model gives no finite result for this place");
        return cli::kExitDataError;
    }
    *end++ = '\n';
    const int status = print(std::string_view(line, static_cast<std::size_t>(end - line)));
    // Where the window cautions, the line for scripts stays as it is and a person reads why.
    const std::string caution = cli::compass_caution(writer.last_horizontal_nT());
    if (status == cli::kExitOk && !caution.empty()) std::fputs(caution.c_str(), stderr);
    return status;
}

// ---- The map grid: --mgrs as a place, --grid, --bearing ----

struct GridOptions {
    const QString value_name = QStringLiteral("value");
    const QCommandLineOption mgrs{QStringLiteral("mgrs"), QString(), value_name};
    const QCommandLineOption grid{QStringLiteral("grid")};
    const QCommandLineOption bearing{QStringLiteral("bearing"), QString(), value_name};
    const QCommandLineOption from{QStringLiteral("from"), QString(), value_name};
    const QCommandLineOption mils{QStringLiteral("mils")};
    const QCommandLineOption crs{QStringLiteral("grid-crs"), QString(), value_name};

    void add_to(QCommandLineParser& parser) const { parser.addOptions({mgrs, grid, bearing, from, mils, crs}); }
    bool any_request(const QCommandLineParser& parser) const {
        return parser.isSet(grid) || parser.isSet(bearing) || parser.isSet(from) || parser.isSet(mils) ||
               parser.isSet(crs);
    }
};

// What --grid and --bearing ask for, read before the model is loaded.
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
};

// --mgrs names the place: it fills latitude and longitude. False after complaining.
bool read_mgrs_place(const QCommandLineParser& parser, const GridOptions& options, NumberValue* latitude_deg,
                     NumberValue* longitude_deg, int* zone) {
    if (!parser.isSet(options.mgrs)) return true;
    if (latitude_deg->given || longitude_deg->given) {
        complain("--mgrs names the place: no --latitude or --longitude with it");
        return false;
    }
    const std::string text = trimmed(parser.value(options.mgrs));
    double latitude = 0, longitude = 0;
    bool full = false;
    if (!grid::parseMgrs(text, &latitude, &longitude, &full, zone)) {
        complain("--mgrs: " + cli::quoted(text) + " is not an MGRS reference");
        return false;
    }
    *latitude_deg = {true, latitude, text};
    *longitude_deg = {true, longitude, text};
    return true;
}

// Reads --grid, --bearing, --from and --mils. False after complaining.
bool read_grid_request(const QCommandLineParser& parser, const GridOptions& options, GridRequest* request) {
    request->grid = parser.isSet(options.grid);
    request->unit = parser.isSet(options.mils) ? grid::AngleUnit::Mils : grid::AngleUnit::Degrees;
    request->bearing_given = parser.isSet(options.bearing);
    if (parser.isSet(options.crs)) {
        if (!request->grid && !request->bearing_given) {
            complain("--grid-crs chooses the grid of --grid and --bearing");
            return false;
        }
        const std::string crs = trimmed(parser.value(options.crs));
        if (crs == "utm") {
            request->crs = GridRequest::Crs::Utm;
        } else if (crs == "auto") {
            request->crs = GridRequest::Crs::Auto;
        } else if (grid::parseEpsgName(crs, &request->epsg)) {
            request->crs = GridRequest::Crs::Epsg;
        } else {
            complain("--grid-crs: " + cli::quoted(crs) + " is not EPSG:XXXX, auto or utm");
            return false;
        }
    }
    if (parser.isSet(options.from) != request->bearing_given) {
        complain(request->bearing_given ? "--bearing needs --from true, grid or magnetic"
                                        : "--from names the north of a --bearing");
        return false;
    }
    if (parser.isSet(options.mils) && !request->bearing_given) {
        complain("--mils is the unit of a --bearing");
        return false;
    }
    if (!request->bearing_given) return true;
    const std::string from = trimmed(parser.value(options.from));
    if (!cli::parse_north(from, &request->from)) {
        complain("--from: " + cli::quoted(from) + " is not true, grid or magnetic");
        return false;
    }
    const std::string text = trimmed(parser.value(options.bearing));
    if (!grid::parseBearing(text, request->unit, &request->bearing)) {
        complain("--bearing: " + cli::quoted(text) + " is not a bearing from 0 to " +
                 (request->unit == grid::AngleUnit::Mils ? "6400 mils" : "360 degrees"));
        return false;
    }
    return true;
}

// The national grid --grid-crs names at a place (the one named, or the country's), with its
// values there; null for UTM/UPS (asked for, or no country's grid here). On a refusal
// *status is the exit status, after complaining.
std::unique_ptr<grid::NationalGrid> open_requested_grid(const GridRequest& request, double latitude_deg,
                                                        double longitude_deg, grid::GridValues* values, int* status) {
    *status = 0;
    std::unique_ptr<grid::NationalGrid> national;
    if (request.crs == GridRequest::Crs::Epsg) {
        std::string error;
        national = grid::NationalGrid::open(request.epsg, &error);
        if (!national) {
            complain("--grid-crs: " + error);
            *status = cli::kExitDataError;
            return nullptr;
        }
    } else if (request.crs == GridRequest::Crs::Auto) {
        national = grid::openCountryGrid(latitude_deg, longitude_deg);
    }
    if (national) {
        const std::string refused = national->values(latitude_deg, longitude_deg, values);
        if (!refused.empty()) {
            complain("--grid-crs: " + refused);
            *status = cli::kExitDataError;
            return nullptr;
        }
    }
    return national;
}

// The convergence of the grid --grid-crs names (UTM/UPS by default, in the zone of --mgrs) at
// a place, degrees east of true north; 0, or the exit status after complaining.
int requested_convergence(const GridRequest& request, double latitude_deg, double longitude_deg,
                          double* convergence_deg) {
    grid::GridValues values;
    int status = 0;
    if (open_requested_grid(request, latitude_deg, longitude_deg, &values, &status)) {
        *convergence_deg = values.convergence_deg;
        return 0;
    }
    if (status != 0)
        return status;
    grid::GridPoint point;
    if (!grid::gridPointInZone(latitude_deg, longitude_deg, request.zone, &point)) {
        complain("the place has no map grid");
        return cli::kExitDataError;
    }
    *convergence_deg = point.convergence_deg;
    return 0;
}

// Prints what --grid and --bearing ask for at one place.
int print_grid(const GridRequest& request, MagneticModel model, const cli::OutputFormat& format, double latitude_deg,
               double longitude_deg, double altitude_m, double year) {
    // A national grid: the one named, or the country's (UTM/UPS below where it has none).
    grid::GridValues values;
    int status = 0;
    const std::unique_ptr<grid::NationalGrid> national =
        open_requested_grid(request, latitude_deg, longitude_deg, &values, &status);
    if (status != 0)
        return status;
    if (national) {
        const double declination_deg =
            model.precise_field(altitude_m / static_cast<double>(kMetresPerKilometre), latitude_deg, longitude_deg, year,
                                false)
                .declination_deg;
        std::string text;
        if (request.grid)
            text += cli::national_grid_lines(*national, values, declination_deg, format.precision, format.all);
        if (request.bearing_given)
            text += cli::bearing_lines(request.bearing, request.from, request.unit, declination_deg,
                                       values.convergence_deg, format.precision);
        return print(text);
    }
    grid::GridPoint point;
    if (!grid::gridPointInZone(latitude_deg, longitude_deg, request.zone, &point)) {
        complain("the place has no map grid");
        return cli::kExitDataError;
    }
    // A coefficient file's model rounds the place to float, as calcul_decliner does; a
    // library's computes in double.
    const double declination_deg =
        model.precise_field(altitude_m / static_cast<double>(kMetresPerKilometre), latitude_deg, longitude_deg, year, false)
            .declination_deg;
    std::string text;
    if (request.grid) text += cli::grid_lines(point, declination_deg, format.precision, format.all);
    if (request.bearing_given)
        text += cli::bearing_lines(request.bearing, request.from, request.unit, declination_deg, point.convergence_deg,
                                   format.precision);
    return print(text);
}

// ---- Files to take away: --chart, --isogones ----

struct ExportOptions {
    const QString value_name = QStringLiteral("value");
    const QCommandLineOption chart{QStringLiteral("chart"), QString(), value_name};
    const QCommandLineOption size{QStringLiteral("size"), QString(), value_name};
    const QCommandLineOption isogones{QStringLiteral("isogones"), QString(), value_name};
    const QCommandLineOption step{QStringLiteral("step"), QString(), value_name};

    void add_to(QCommandLineParser& parser) const { parser.addOptions({chart, size, isogones, step}); }
    bool requested(const QCommandLineParser& parser) const {
        return parser.isSet(chart) || parser.isSet(isogones) || parser.isSet(size) || parser.isSet(step);
    }
};

struct ExportRequest {
    QSize size = chart::kChartSize;
    double step_deg = isogones::kDefaultIsogoneStep_deg;
};

// Reads --chart, --size, --isogones and --step. False after complaining.
bool read_export_request(const QCommandLineParser& parser, const ExportOptions& options, ExportRequest* request) {
    if (parser.isSet(options.size) && !parser.isSet(options.chart)) {
        complain("--size is the size of a --chart");
        return false;
    }
    if (parser.isSet(options.step) && !parser.isSet(options.isogones)) {
        complain("--step is the spacing of --isogones");
        return false;
    }
    if (parser.isSet(options.chart) && !cli::is_chart_file_name(parser.value(options.chart))) {
        complain("--chart: " + cli::quoted(utf8(parser.value(options.chart))) + " does not end in .png or .svg");
        return false;
    }
    if (parser.isSet(options.size) && !cli::parse_chart_size(parser.value(options.size), &request->size)) {
        complain("--size: " + cli::quoted(trimmed(parser.value(options.size))) + " is not WIDTHxHEIGHT, 1 to " +
                 std::to_string(cli::kMaxChartSide_px) + " pixels each");
        return false;
    }
    if (parser.isSet(options.step)) {
        const std::string text = trimmed(parser.value(options.step));
        float step = 0;
        if (!cli::parse_number(text, &step) || !(step >= isogones::kMinIsogoneStep_deg && step <= isogones::kMaxIsogoneStep_deg)) {
            complain("--step: " + cli::quoted(text) + " is not a number of degrees from 0.1 to 180");
            return false;
        }
        request->step_deg = step;
    }
    return true;
}

// Writes the files asked for.
int write_exports(const QCommandLineParser& parser, const ExportOptions& options, const ExportRequest& request,
                  const MagneticModel& model, float year, chart::ChartView view) {
    if (parser.isSet(options.chart)) {
        const std::string error = cli::write_chart(model, year, parser.value(options.chart), request.size, view);
        if (!error.empty()) {
            complain(error);
            return cli::kExitOutputError;
        }
    }
    if (parser.isSet(options.isogones)) {
        const std::string error = cli::write_isogones(model, year, request.step_deg, parser.value(options.isogones));
        if (!error.empty()) {
            complain(error);
            return cli::kExitOutputError;
        }
    }
    return cli::kExitOk;
}

// The model for the command line, read from path (WMM.COF in the working directory when
// empty). Returns it, or nothing with *reason set to "FILE: why" or "FILE: line N: why",
// naming the file read. The model's own exit-on-failure load prints the dialog's message for
// a bad header line, which names no file; the command line says which file and why.
std::optional<MagneticModel> load_model_for_cli(const QByteArray& path, std::string* reason) {
    const QByteArray file = path.isEmpty() ? QByteArrayLiteral("WMM.COF") : path;
    model::ModelLoad load = model::load_coefficient_file(file.constData(), kMaxModelDegree);
    if (load) return std::move(load.model);
    *reason = load.error.located();
    return std::nullopt;
}

// One warning for each model a library left out, naming its file and why.
void warn_left_out(const model::ModelLibrary& library) {
    for (const model::LeftOutModel& left : library.left_out())
        warn("model " + left.folder + " left out: " + left.reason);
}

// Today's date as the year of a message: "2026.96 (today)".
std::string today_text(double year) {
    return numbers::fixed(year, 2) + " (today)";
}

// False after complaining that the year of the run is too far from the model's life span; a
// warning when it is outside that life span but near it. option is the one that gave the
// year ("--year", "--date"), empty for today's date; text the year as given, or today's.
bool check_year(const model::LifeSpan& life_span, const std::string& option, const std::string& text, double year) {
    switch (life_span.fit(year)) {
        case cli::YearFit::life_span:
            return true;
        case cli::YearFit::outside_life_span:
            warn((option.empty() ? "year" : option) + " " + cli::outside_reason(life_span, text));
            return true;
        case cli::YearFit::too_far:
            break;
    }
    complain(option.empty() ? "year " + cli::out_of_range_reason(life_span, text) + ": give --date or --year"
                            : option + ": " + cli::out_of_range_reason(life_span, text));
    return false;
}

}  // namespace

int run_command_line(int& argc, char** argv) {
    // A chart is drawn with fonts, which need Qt's GUI application (on no display).
    const std::unique_ptr<QCoreApplication> application = cli::make_application(argc, argv);

    const QString value_name = QStringLiteral("value");
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption latitude(QStringLiteral("latitude"), QString(), value_name);
    const QCommandLineOption longitude(QStringLiteral("longitude"), QString(), value_name);
    const QCommandLineOption altitude(QStringLiteral("altitude"), QString(), value_name);
    const QCommandLineOption year(QStringLiteral("year"), QString(), value_name);
    const QCommandLineOption precision(QStringLiteral("precision"), QString(), value_name);
    const QCommandLineOption all(QStringLiteral("all"));
    const QCommandLineOption batch(QStringLiteral("batch"));
    const QCommandLineOption coefficients(QStringLiteral("coefficients"), QString(), value_name);
    const QCommandLineOption date(QStringLiteral("date"), QString(), value_name);
    const QCommandLineOption named_model(QStringLiteral("model"), QString(), value_name);
    const QCommandLineOption place(QStringLiteral("place"), QString(), value_name);
    const QCommandLineOption find(QStringLiteral("find"), QString(), value_name);
    const QCommandLineOption exact(QStringLiteral("exact"));

    QCommandLineParser parser;
    parser.addOptions({help, version, latitude, longitude, altitude, year, precision, all, batch, coefficients});
    parser.addOptions({date, named_model});
    const GridOptions grid_options;
    grid_options.add_to(parser);
    const ExportOptions export_options;
    export_options.add_to(parser);
    const cli::PoleOptions pole_options;
    pole_options.add_to(parser);
    parser.addOptions({place, find, exact});
    const cli::ThroughTimeOptions time_options;
    time_options.add_to(parser);
    // parse, not process: process ends the program with status 1 on an error, and prints Qt's
    // own help. Bare numbers are a place (LAT LON); taken out first, since Qt would read
    // "-33.9" as options.
    QStringList arguments = QCoreApplication::arguments();
    const bool batch_given = arguments.contains(QStringLiteral("--batch"));
    const QStringList bare_numbers =
        batch_given ? QStringList()
                    : cli::take_bare_numbers(&arguments, QStringList{QStringLiteral("latitude"), QStringLiteral("longitude"),
                                                          QStringLiteral("altitude"), QStringLiteral("year"),
                                                          QStringLiteral("precision"), QStringLiteral("coefficients"),
                                                          QStringLiteral("date"), QStringLiteral("model"),
                                                          QStringLiteral("mgrs"), QStringLiteral("bearing"),
                                                          QStringLiteral("from"), QStringLiteral("chart"),
                                                          QStringLiteral("size"), QStringLiteral("isogones"),
                                                          QStringLiteral("step"), QStringLiteral("place"),
                                                          QStringLiteral("find"), QStringLiteral("view"), QStringLiteral("grid-crs")} +
                                                              time_options.with_values());
    if (!parser.parse(arguments)) {
        complain(parse_error(parser, arguments));
        return cli::kExitUsage;
    }
    if (parser.isSet(help)) return print(kUsage);
    if (parser.isSet(version)) return print(std::string("declimap " DECLIMAP_VERSION "\n") + kPlaceNamesAttribution);
    if (parser.isSet(time_options.add_model))
        return cli::run_add_model(parser, time_options,
                                  model::installed_library_folder(
                                      QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString()));
    if (parser.isSet(find)) {
        if (parser.isSet(batch) || parser.isSet(latitude) || parser.isSet(longitude) || parser.isSet(place) ||
            !bare_numbers.isEmpty() || !parser.positionalArguments().isEmpty()) {
            complain("--find prints places: give it alone");
            return cli::kExitUsage;
        }
        return cli::print_found_places(trimmed(parser.value(find)));
    }
    // LAT LON: the same as --latitude LAT --longitude LON.
    if (!bare_numbers.isEmpty()) {
        if (bare_numbers.size() != 2) {
            complain("a place needs two numbers, LAT LON; got " + std::to_string(bare_numbers.size()));
            return cli::kExitUsage;
        }
        if (parser.isSet(latitude) || parser.isSet(longitude) || parser.isSet(place)) {
            complain("one place only: LAT LON, --latitude and --longitude, or --place");
            return cli::kExitUsage;
        }
    }

    // Usage first: every value must be a number, and the options must make one request.
    NumberValue latitude_deg, longitude_deg, altitude_m, decimal_year;
    if (!read_number(parser, latitude, &latitude_deg) || !read_number(parser, longitude, &longitude_deg) ||
        !read_number(parser, altitude, &altitude_m) || !read_number(parser, year, &decimal_year)) {
        return cli::kExitUsage;
    }
    if (bare_numbers.size() == 2) {
        NumberValue* bare[] = {&latitude_deg, &longitude_deg};
        for (int i = 0; i < 2; ++i) {
            bare[i]->given = true;
            bare[i]->text = utf8(bare_numbers.at(i));
            if (!cli::parse_number(bare[i]->text, &bare[i]->value)) {
                complain(cli::quoted(bare[i]->text) + " is not a number");
                return cli::kExitUsage;
            }
        }
    }
    GridRequest grid_request;
    if (!read_mgrs_place(parser, grid_options, &latitude_deg, &longitude_deg, &grid_request.zone) ||
        !read_grid_request(parser, grid_options, &grid_request)) {
        return cli::kExitUsage;
    }
    cli::OutputFormat format;
    format.all = parser.isSet(all);
    if (parser.isSet(precision)) {
        const std::string text = trimmed(parser.value(precision));
        if (!cli::parse_precision(text, &format.precision)) {
            complain("--precision: " + cli::quoted(text) + " is not a whole number from 0 to " +
                     std::to_string(cli::kMaxPrecision));
            return cli::kExitUsage;
        }
    }
    // --chart and --isogones draw the whole world: no place to ask for.
    const bool exporting = export_options.requested(parser);
    ExportRequest export_request;
    // --view chooses the view of a --chart; --poles, like the exports, asks for no place.
    chart::ChartView chart_view = chart::ChartView::Mercator;
    if (parser.isSet(pole_options.view)) {
        if (!parser.isSet(export_options.chart)) {
            complain("--view is the view of a --chart");
            return cli::kExitUsage;
        }
        if (!cli::parse_view(parser.value(pole_options.view), &chart_view)) {
            complain("--view: " + cli::quoted(trimmed(parser.value(pole_options.view))) +
                     " is not mercator, arctic or antarctic");
            return cli::kExitUsage;
        }
    }
    const bool poles = parser.isSet(pole_options.poles);
    if (poles && (exporting || latitude_deg.given || longitude_deg.given || parser.isSet(place) ||
                  parser.isSet(batch) || grid_options.any_request(parser) || !parser.positionalArguments().isEmpty())) {
        complain("--poles prints the poles of the whole Earth: no place, --batch, --grid, --bearing or --chart with it");
        return cli::kExitUsage;
    }
    if (exporting) {
        if (!read_export_request(parser, export_options, &export_request)) return cli::kExitUsage;
        if (latitude_deg.given || longitude_deg.given || parser.isSet(place) || parser.isSet(batch) ||
            grid_options.any_request(parser) ||
            !parser.positionalArguments().isEmpty()) {
            complain("--chart and --isogones draw the whole world: no place, --batch, --grid or --bearing with them");
            return cli::kExitUsage;
        }
    }
    const QStringList positional = parser.positionalArguments();
    const bool is_batch = parser.isSet(batch);
    // The batch as a table: --format, --header, --field or --grid with --batch.
    const bool table_batch = time_options.table_batch(parser, is_batch) || (is_batch && parser.isSet(grid_options.grid));
    if (is_batch) {
        if (latitude_deg.given || longitude_deg.given || parser.isSet(place)) {
            complain("--batch reads the places from its input: no --latitude, --longitude or --place with it");
            return cli::kExitUsage;
        }
        if (parser.isSet(grid_options.crs)) {
            complain("--grid-crs answers for a single place; a batch's grid columns are UTM/UPS");
            return cli::kExitUsage;
        }
        if (grid_options.any_request(parser) && !(table_batch && !parser.isSet(grid_options.bearing) &&
                                                  !parser.isSet(grid_options.from) && !parser.isSet(grid_options.mils))) {
            complain("--bearing answers for a single place, not --batch");
            return cli::kExitUsage;
        }
        if (positional.size() > 1) {
            complain("unexpected argument " + cli::quoted(utf8(positional.at(1))) + ": --batch reads one FILE");
            return cli::kExitUsage;
        }
    } else if (!exporting && !poles) {
        if (!positional.isEmpty()) {
            complain("unexpected argument " + cli::quoted(utf8(positional.first())));
            return cli::kExitUsage;
        }
        if (parser.isSet(place) && (latitude_deg.given || longitude_deg.given)) {
            complain("one place only: --place, or --latitude and --longitude");
            return cli::kExitUsage;
        }
        if (!parser.isSet(place) && (!latitude_deg.given || !longitude_deg.given)) {
            complain(latitude_deg.given    ? "--longitude is missing: a place needs both --latitude and --longitude"
                     : longitude_deg.given ? "--latitude is missing: a place needs both --latitude and --longitude"
                                           : "no place: give --latitude and --longitude, --place, or --batch");
            return cli::kExitUsage;
        }
    }

    const std::string time_usage = time_options.usage_error(parser, is_batch, parser.isSet(grid_options.bearing),
                                                            parser.isSet(grid_options.grid), exporting);
    if (!time_usage.empty()) {
        complain(time_usage);
        return cli::kExitUsage;
    }

    // Then the ranges the dialog enforces.
    if (!check_range(cli::PlaceValue::latitude, "--latitude", latitude_deg) ||
        !check_range(cli::PlaceValue::longitude, "--longitude", longitude_deg) ||
        !check_range(cli::PlaceValue::altitude, "--altitude", altitude_m)) {
        return cli::kExitDataError;
    }
    if (decimal_year.given && parser.isSet(date)) {
        complain("--year and --date name the same thing: give one of them");
        return cli::kExitUsage;
    }
    double default_year = decimal_year.given ? decimal_year.value : today_as_decimal_year();
    if (parser.isSet(date)) {
        const std::string text = trimmed(parser.value(date));
        bool bad_date = false;
        if (!cli::parse_year(text, &default_year, &bad_date) || text.size() != 10) {
            complain("--date: " + cli::quoted(text) + " is no day of the calendar (YYYY-MM-DD)");
            return cli::kExitDataError;
        }
    }
    // A place by name or coordinates text: found after every usage check, before the model.
    if (parser.isSet(place)) {
        double place_latitude_deg = 0.0, place_longitude_deg = 0.0;
        // An MGRS reference's place stays in its zone, as with --mgrs.
        const int status = cli::find_place(trimmed(parser.value(place)), parser.isSet(exact), &place_latitude_deg,
                                           &place_longitude_deg, &grid_request.zone);
        if (status != cli::kExitOk) return status;
        latitude_deg.value = place_latitude_deg;
        longitude_deg.value = place_longitude_deg;
    }
    const double default_altitude_m = altitude_m.given ? altitude_m.value : 0.0;

    // The model: --coefficients, loaded once; otherwise the source the window would take
    // here (model/modelsource.h): WMM.COF here, a library here, or the installed library.
    std::optional<cli::ModelSource> models;
    if (!parser.isSet(coefficients)) {
        model::ModelSource chosen;
        std::string error;
        if (!model::ModelSource::choose(
                model::SourceFolders::of_process(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString()),
                &chosen, &error)) {
            std::fprintf(stderr, "%s\n", cli::escaped(error).c_str());
            return cli::kExitCoefficientFile;
        }
        if (const std::shared_ptr<const model::ModelLibrary>& library = chosen.library()) {
            warn_left_out(*library);
            const model::LibraryModel* named = nullptr;
            if (parser.isSet(named_model)) {
                const std::string name = trimmed(parser.value(named_model));
                named = library->find(name);
                if (named == nullptr) {
                    std::string names;
                    for (const model::LibraryModel& m : library->models()) names += " " + m.folder;
                    complain("--model: no model " + cli::quoted(name) + " in the library; it holds" + names);
                    return cli::kExitUsage;
                }
            }
            models.emplace(library, named);
        }
    }
    if (!models) {
        if (parser.isSet(named_model)) {
            complain("--model chooses a model of a library; this folder's model is its WMM.COF");
            return cli::kExitUsage;
        }
        // One load for the whole run.
        std::string load_failure;
        std::optional<MagneticModel> loaded =
            load_model_for_cli(QFile::encodeName(parser.value(coefficients)), &load_failure);
        if (!loaded) {
            complain(load_failure);
            return cli::kExitCoefficientFile;
        }
        models.emplace(std::move(*loaded));
    }

    // The year and the altitude against what the model is made for; a batch line's own are
    // checked with the line, and so is today's date where a line takes it.
    const std::string year_option = parser.isSet(date) ? "--date" : decimal_year.given ? "--year" : "";
    const std::string year_text = parser.isSet(date)    ? trimmed(parser.value(date))
                                  : decimal_year.given ? decimal_year.text
                                                       : today_text(default_year);
    const bool year_checked_here = !year_option.empty() || !is_batch;
    if (year_checked_here && models->life_span() &&
        !check_year(*models->life_span(), year_option, year_text, default_year)) {
        return cli::kExitDataError;
    }
    if (altitude_m.given && !cli::in_stated_range(altitude_m.value))
        warn("--altitude " + cli::outside_stated_range(altitude_m.text));

    // Through time, and the batch as a table.
    const cli::PlaceContext context{latitude_deg.value, longitude_deg.value, default_altitude_m, default_year,
                                    parser.isSet(date)    ? trimmed(parser.value(date))
                                    : decimal_year.given ? decimal_year.text
                                                         : utf8(QDate::currentDate().toString(Qt::ISODate)),
                                    format.precision};
    if (!is_batch && time_options.place_request(parser))
        return cli::run_place_request(parser, time_options, *models, context);
    if (grid_request.bearing_given && time_options.carries_bearing(parser)) {
        double convergence_deg = 0;
        if (const int status = requested_convergence(grid_request, latitude_deg.value, longitude_deg.value,
                                                     &convergence_deg);
            status != 0)
            return status;
        return cli::run_carried_bearing(parser, time_options, *models, context, grid_request.bearing,
                                        grid_request.from, grid_request.unit, convergence_deg);
    }
    if (table_batch)
        return cli::run_table_batch(parser, time_options, std::move(*models), context, format.all,
                                    parser.isSet(grid_options.grid),
                                    positional.isEmpty() ? std::string("-")
                                                         : QFile::encodeName(positional.first()).toStdString());

    // The map grid and the files to take away: one model, that of the date.
    if (exporting || poles || grid_request.grid || grid_request.bearing_given) {
        std::string no_model;
        MagneticModel* dated = models->model_for(default_year, &no_model);
        if (dated == nullptr) {
            const std::string when = parser.isSet(date)    ? "--date " + trimmed(parser.value(date))
                                     : decimal_year.given ? "--year " + decimal_year.text
                                                          : "today";
            complain("no model for " + when + ": " + no_model);
            return cli::kExitDataError;
        }
        if (exporting) return write_exports(parser, export_options, export_request, *dated, default_year, chart_view);
        if (poles) {
            std::string no_pole;
            const std::string lines = cli::pole_lines(*dated, default_year, format.all, format.precision, &no_pole);
            if (lines.empty()) {
                complain(no_pole);
                return cli::kExitDataError;
            }
            return print(lines);
        }
        return print_grid(grid_request, *dated, format, latitude_deg.value, longitude_deg.value, default_altitude_m,
                          default_year);
    }
    if (!is_batch) {
        cli::PlaceWriter writer(std::move(*models), format);
        std::string no_model;
        if (!writer.has_model_for(default_year, &no_model)) {
            const std::string when = parser.isSet(date)    ? "--date " + trimmed(parser.value(date))
                                     : decimal_year.given ? "--year " + decimal_year.text
                                                          : "today";
            complain("no model for " + when + ": " + no_model);
            return cli::kExitDataError;
        }
        return print_place(writer, latitude_deg.value, longitude_deg.value, default_altitude_m, default_year);
    }
    cli::BatchEngine engine(std::move(*models), format, default_altitude_m, default_year,
                            year_checked_here ? std::string() : year_text);
    engine.set_place_line_reader(cli::plainPlaceFields);
    const QByteArray input_path = positional.isEmpty() ? QByteArray("-") : QFile::encodeName(positional.first());
    std::fflush(stdout);  // the batch writes to the descriptor itself
    return cli::run_batch_file(engine, input_path.constData(), STDOUT_FILENO, STDERR_FILENO);
}
