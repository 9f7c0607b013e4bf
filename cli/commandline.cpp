/*
 * Turns a parsed command line into output and an exit status. run_command_line creates the Qt
 * application object, reads the arguments into a CommandLineRequest and hands it to run_request.
 * Help, version, --add-model and --find return before any model is loaded. Every other action
 * resolves --place first, then picks the model source (a --coefficients file, a library, or
 * WMM.COF here) and checks the year and altitude against it. Dispatch then goes to through-time
 * requests, a carried bearing, the table batch, the one-model actions (exports, poles, map grid),
 * a single place, or the batch engine. The ModelSource is moved into whichever of these runs, so
 * each run uses it once.
 */
#include "cli/commandline.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>

#include <unistd.h>

#include <cerrno>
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
#include "cli/commandrequest.h"
#include "cli/compasscaution.h"
#include "cli/gridoutput.h"
#include "cli/isogones.h"
#include "cli/messages.h"
#include "cli/numbers.h"
#include "cli/outputfile.h"
#include "cli/placefield.h"
#include "grid/gridpoint.h"
#include "cli/batchinput.h"
#include "cli/placeanswer.h"
#include "cli/placelookup.h"
#include "cli/poles.h"
#include "cli/throughtimecommands.h"
#include "model/geomag.h"
#include "model/modellibrary.h"
#include "model/modelsource.h"
#include "model/userlibrary.h"
#include "numbers/numbers.h"
#include "places/findplace.h"

#ifndef DECLIMAP_VERSION
#error "DECLIMAP_VERSION must be defined by the build (the project's version)"
#endif

namespace {

// The degree of the dialog's model; a coefficient file of higher degree is read whole.
constexpr int kMaxModelDegree = 12;

// The text --help prints through print, in a single write. Its 8192x8192 chart limit matches
// kMaxChartSide_px in cli/chartexport.h, and the exit statuses it lists are the cli::kExit* values
// returned below.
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
    "--coefficients); otherwise the model library, the working directory when it is\n"
    "one or else the one installed with declimap, which answers each date with the\n"
    "best model for it: IGRF-14 from 1900-01-01 to 2024-12-31, WMM-2025 from\n"
    "2025-01-01 to 2029-12-31. Without any argument declimap opens its window\n"
    "instead.\n"
    "\n"
    "A single place:\n"
    "  --latitude LAT       geodetic latitude, degrees north, -90 to 90\n"
    "  --longitude LON      longitude, degrees east, -180 to 180\n"
    "  LAT LON              the same as two bare numbers: declimap -33.9 18.4 (a\n"
    "                       decimal comma is read too: declimap 48,39 -4,49)\n"
    "  --place TEXT         a place by name (\"Brest\", \"Brest, Belarus\", \"sao paulo\")\n"
    "                       or coordinates as written (48.39 -4.49, 48\u00b023'24\"N\n"
    "                       4\u00b029'24\"W, 48d23.4'N 4d29.4'W), an MGRS reference\n"
    "                       (31UDQ4825111932), an Ordnance Survey or Irish grid\n"
    "                       reference (\"TQ 30073 80353\", \"O 15 34\") or EPSG:XXXX E N;\n"
    "                       standard error names the place taken, and says so when\n"
    "                       its name only starts with TEXT (\"Taken: ... \u2014\n"
    "                       not an exact name\"); a name in the place's own language\n"
    "                       counts (\"M\u00fcnchen\", \"Wien\", \"Praha\"); a text found only\n"
    "                       inside other names is refused (status 65) with the names\n"
    "                       spelled nearly like it (\"Pariss\": did you mean Paris\n"
    "                       ...?) Coordinates and grid references need no place names\n"
    "  --exact              with --place, a name must match whole (case and accents\n"
    "                       aside): anything else is refused (status 65)\n"
    "Places by name:\n"
    "  --find TEXT          prints the best matches for a name, one a line,\n"
    "                       tab-separated: name, region, country, latitude,\n"
    "                       longitude, population; for coordinates, the nearest place\n"
    "                       within 25 km Among places of one name, one within 300 km\n"
    "                       of where the window opens (47.92 N, 5.53 W) comes first,\n"
    "                       then the larger ones\n"
    "Many places:\n"
    "  --batch [FILE]       reads lines \"latitude longitude [altitude_m [year]]\" from\n"
    "                       FILE (standard input without FILE or with -) and writes\n"
    "                       one line for each; the year may be a date YYYY-MM-DD;\n"
    "                       blank lines and lines starting with # are copied through,\n"
    "                       a bad line gets nan and a message naming its number; a\n"
    "                       line ends with LF, CR or CR LF; a line longer than 4096\n"
    "                       bytes is a bad line; a grid reference (\"TQ 30073 80353\",\n"
    "                       \"EPSG:2056 2600000 1200000\") may stand for latitude and\n"
    "                       longitude\n"
    "  --threads N          computes a --batch on N threads, 1 to 256 (default: one a\n"
    "                       core); the lines come out in the order they went in\n"
    "Options:\n"
    "  --altitude METRES    height above the WGS 84 ellipsoid, -100000 to 1000000\n"
    "                       (default 0); outside the model's range, -1000 to 850000,\n"
    "                       with a warning\n"
    "  --date YYYY-MM-DD    the day, or today (the default); counted as year + (day\n"
    "                       of the year - 1) / (days in the year)\n"
    "  --year YEAR          decimal year instead of a date, 2004.5 for mid-2004\n"
    "  --model NAME         in a library, this model for every date (WMM2020, IGRF14,\n"
    "                       ...)\n"
    "  --precision N        decimals of every number, 0 to 12 (default 2)\n"
    "  --all                after the declination: its yearly rate from the model's\n"
    "                       secular variation (degrees a year), the inclination\n"
    "                       (degrees), total and horizontal intensity (nT), the\n"
    "                       declination's published uncertainty (degrees, one\n"
    "                       standard deviation; - for a model that publishes none),\n"
    "                       the model's name (WMM-2025, IGRF-14), the grid variation\n"
    "                       (degrees) where |latitude| >= 55, - elsewhere: the same\n"
    "                       eight columns at every place\n"
    "  --format FORMAT      one place's answer as text (labelled lines: declination\n"
    "                       in degrees and D\u00b0M\u2032 E/W, yearly change, uncertainty,\n"
    "                       model, the place taken, date, altitude; --all adds I, F,\n"
    "                       H and the grid variation) or as one row of csv, tsv\n"
    "                       (--header names the columns), json (one object) or\n"
    "                       geojson: latitude, longitude, altitude_m, date,\n"
    "                       declination_deg, declination_change_deg_per_year, model,\n"
    "                       [--all: inclination_deg total_intensity_nT\n"
    "                       horizontal_intensity_nT uncertainty_deg\n"
    "                       grid_variation_deg], place\n"
    "  --coefficients FILE  reads the coefficients from FILE instead of WMM.COF\n"
    "  -h, --help           prints this help\n"
    "  -v, --version        prints the version and where the place names come from\n"
    "Map grid (a single place; --mgrs REF may name it instead of --latitude and\n"
    "  --longitude):\n"
    "  --mgrs REF           the place an MGRS reference names, 31UDQ4825111932 or\n"
    "                       \"31U DQ 48251 11932\" (the centre of its square)\n"
    "  --grid               prints the UTM zone (UPS beyond 84 N and 80 S), the grid\n"
    "                       convergence (true north to grid north, degrees, east\n"
    "                       positive), the declination, the grid-magnetic angle (grid\n"
    "                       north to magnetic north, east positive) with its side in\n"
    "                       words, and the MGRS reference; with --all one line of\n"
    "                       columns: declination, convergence, grid-magnetic angle,\n"
    "                       zone (UPS-N, UPS-S), MGRS\n"
    "  --bearing VALUE      prints a bearing read from the north --from names as read\n"
    "                       from true, grid and magnetic north, one line each\n"
    "  --from NORTH         true, grid or magnetic\n"
    "  --mils               --bearing in mils (6400 to the circle) instead of degrees\n"
    "  --grid-crs GRID      the grid of --grid and --bearing: utm (the default:\n"
    "                       UTM/UPS), auto (the grid of the country's maps where\n"
    "                       declimap knows it, British National Grid, Lambert-93,\n"
    "                       LV95, ...; else UTM/UPS) or EPSG:XXXX (any projected grid\n"
    "                       of PROJ's EPSG database). On a national grid --grid\n"
    "                       prints the grid's name, easting, northing (metres), the\n"
    "                       reference as its maps print it, then the convergence,\n"
    "                       declination and grid-magnetic angle; with --all the\n"
    "                       columns: declination, convergence, grid-magnetic angle,\n"
    "                       EPSG:XXXX, easting, northing, reference\n"
    "Through time (a single place):\n"
    "  --series FROM:TO[:STEP]  the declination (degrees), its yearly change (degrees\n"
    "                       a year) and the model at each date from FROM up to, not\n"
    "                       including, TO; FROM and TO a year (its 1 January) or\n"
    "                       YYYY-MM-DD, STEP a number and y, m or d (default 1y):\n"
    "                       --series 1900:2030:1d\n"
    "  --field              X, Y, Z, H, F (nT), I, D (degrees) and their yearly\n"
    "                       changes dX, dY, dZ, dH, dF (nT a year), dI, dD (degrees a\n"
    "                       year), then the model: one row of NAME=value\n"
    "  --map-declination TEXT  a map's printed declination, year and annual change\n"
    "                       (\"4\u00b030'W 1985 8'E\", \"-4.5 1985 0.13\") brought to the date\n"
    "                       beside the model's, with the difference\n"
    "  --on DATE            with --bearing: the date the bearing was read; --to DATE\n"
    "                       (or today, the default) the date it is carried to: the\n"
    "                       true, grid and both magnetic bearings\n"
    "The batch as a table (--batch with any of these; also with --grid and --field):\n"
    "  --format FORMAT      tsv, csv, geojson (a FeatureCollection of points) or json\n"
    "                       (JSON Lines: one object a line, streamable): the same\n"
    "                       columns on every row: line, latitude, longitude,\n"
    "                       altitude_m, date, declination_deg,\n"
    "                       declination_change_deg_per_year, model, [--all:\n"
    "                       inclination_deg total_intensity_nT\n"
    "                       horizontal_intensity_nT uncertainty_deg\n"
    "                       grid_variation_deg], [--grid: zone convergence_deg\n"
    "                       grid_magnetic_angle_deg mgrs; with --grid-crs auto each\n"
    "                       line's country grid: grid convergence_deg\n"
    "                       grid_magnetic_angle_deg reference], [--field: x_nT ...\n"
    "                       dd_deg_per_year], status; a bad line has empty values and\n"
    "                       its status; lines take every form --place reads, or CSV\n"
    "                       whose first line names latitude, longitude, altitude and\n"
    "                       date columns in any order\n"
    "  --header             a first line naming the columns (tsv, csv, --series)\n"
    "The user's models ($XDG_DATA_HOME/declimap/models,\n"
    "~/.local/share/declimap/models by\n"
    "default; read before the installed library):\n"
    "  --add-model FILE     checks a WMM.COF or IGRF table with the library's loader\n"
    "                       and copies it there; --force replaces a model of the same\n"
    "                       name\n"
    "Files to take away (the whole world, no place; the model of --date or --year):\n"
    "  --chart FILE         writes the world chart of declination as FILE.png or\n"
    "                       FILE.svg\n"
    "  --size WxH           its size in pixels, at most 8192x8192 (default 582x321)\n"
    "  --mark PLACE         marks a place on the chart (as --place takes it)\n"
    "  --isogones FILE      writes the lines of equal declination and the blackout\n"
    "                       and caution zones (longitude, latitude; cut at 180) in\n"
    "                       the format FILE's name says: .geojson or .json (GeoJSON),\n"
    "                       .gpkg (GeoPackage), .kml (KML), .shp (Shapefile: the\n"
    "                       zones in NAME_zones.shp beside it)\n"
    "  --step DEGREES       between the lines, 0.1 to 180 (default 2)\n"
    "  --view VIEW          the chart's view: mercator (the world, default), arctic\n"
    "                       or antarctic (polar stereographic, from the pole to 50\n"
    "                       degrees)\n"
    "The magnetic poles (the model of --date or --year):\n"
    "  --poles              prints the north and south dip poles (where the field is\n"
    "                       vertical), one a line, tab-separated: name, latitude,\n"
    "                       longitude; with --all the geomagnetic poles (of the\n"
    "                       dipole terms) after them\n"
    "\n"
    "Numbers are written with a decimal point whatever the locale, negative ones as\n"
    "--latitude -33.9 or --latitude=-33.9; nan marks a batch line that gave no\n"
    "result. A model that answers every date (a coefficient file's, a WMM named with\n"
    "--model) warns outside its life span, its epoch to 5 years later, and refuses a\n"
    "date more than 5 years outside it. Exit status: 0 done (warnings included); 2\n"
    "coefficient file missing or bad; 64 wrong usage; 65 a value out of range, no\n"
    "finite result, a date the calendar or the library does not hold, a batch line\n"
    "that failed, or no such place; 66 FILE or the gazetteer cannot be read or is\n"
    "faulty (a data file at fault); 69 the platform QT_QPA_PLATFORM names cannot\n"
    "start (--chart); 74 output not written or refused (a device, or a link another\n"
    "user planted in /tmp).\n"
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

using cli::complain;
using cli::GridRequest;
using cli::warn;

// Writes text to standard output; a full disk or a closed pipe is an error of its own.
int print(std::string_view text) {
    // The flush is part of the check. Without it, a write that only fills stdio's buffer would
    // report success, and the failure would surface only at exit, after status 0 had already been
    // chosen.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        // errno is read straight after the failing fwrite or fflush, before complain can run and
        // change it.
        complain(std::string("standard output: ") + std::strerror(errno));
        // Standard output not written counts as an output error (74 in the usage), apart from the
        // data errors.
        return cli::kExitOutputError;
    }
    return cli::kExitOk;
}

// Writes the result line of one place to standard output; nothing there, and status 65,
// where the model gives no finite result.
int print_place(cli::PlaceWriter& writer, double latitude_deg, double longitude_deg, double altitude_m, double year) {
    // One byte beyond kMaxResultChars leaves room for the newline appended after the result. This
    // relies on write_place never writing more than kMaxResultChars characters.
    char line[cli::kMaxResultChars + 1];
    // Returns one past the last character written, or null when the model gives no finite result;
    // in that case nothing is printed.
    char* end = writer.write_place(line, latitude_deg, longitude_deg, altitude_m, year);
    if (end == nullptr) {
        complain(cli::kNoFiniteResult);
        return cli::kExitDataError;
    }
    *end++ = '\n';
    // The length is the pointer difference and already counts the newline, so the line goes out in
    // one print call.
    const int status = print(std::string_view(line, static_cast<std::size_t>(end - line)));
    // Where the window cautions, the line for scripts stays as it is and a person reads why.
    const std::string caution = cli::compass_caution(writer.last_horizontal_nT());
    if (status == cli::kExitOk && !caution.empty())
        std::fputs(caution.c_str(), stderr);
    return status;
}

// One place's answer in the form --format names (text, or a table's row); status 65 where
// the model gives no finite result.
int print_place_answer(cli::PlaceWriter& writer, const std::string& form, bool header, const cli::AnsweredPlace& place,
                       double year) {
    // format supplies the --all flag and the precision used by both text and table answers.
    const cli::OutputFormat& format = writer.format();
    // nullopt when the model gives no finite result at this place.
    const std::optional<cli::PlaceValues> values =
        writer.values(place.latitude_deg, place.longitude_deg, place.altitude_m, year);
    if (!values) {
        complain("the model gives no finite result for this place");
        return cli::kExitDataError;
    }
    // plain is only a starting value. parse_table_format overwrites it when it recognises form,
    // and it is unused otherwise.
    cli::TableFormat table = cli::TableFormat::plain;
    // Three outcomes: the text form, a table form that parse_table_format knows, or kExitUsage
    // with no message printed here.
    const int status = form == cli::kTextFormat
                           ? print(cli::place_answer_text(*values, place, format.all, format.precision))
                       : cli::parse_table_format(form, &table)
                           ? print(cli::place_answer_table(*values, place, format.all, format.precision, table, header))
                           : cli::kExitUsage;  // refused with the other options' usage
    // As in print_place, the caution is read after the values were computed and is printed only
    // after a successful print.
    const std::string caution = cli::compass_caution(writer.last_horizontal_nT());
    if (status == cli::kExitOk && !caution.empty())
        std::fputs(caution.c_str(), stderr);
    return status;
}

// ---- The map grid: --grid, --bearing ----

// The national grid --grid-crs names at a place (the one named, or the country's), with its
// values there; null for UTM/UPS (asked for, or no country's grid here). On a refusal
// *status is the exit status, after complaining.
std::unique_ptr<grid::NationalGrid> open_requested_grid(const GridRequest& request, double latitude_deg,
                                                        double longitude_deg, grid::GridValues* values, int* status) {
    *status = 0;
    // Stays null for the UTM/UPS choice, so callers fall back to grid::gridPointInZone.
    std::unique_ptr<grid::NationalGrid> national;
    // An EPSG code given on the command line (or taken from a place's grid reference) must open. A
    // code PROJ cannot open is a data error (65), not a fallback to UTM.
    if (request.crs == GridRequest::Crs::Epsg) {
        grid::Result<std::unique_ptr<grid::NationalGrid>> opened = grid::NationalGrid::open(request.epsg);
        if (!opened) {
            complain("--grid-crs: " + opened.error().message());
            *status = cli::kExitDataError;
            return nullptr;
        }
        national = std::move(*opened);
    } else if (request.crs == GridRequest::Crs::Auto) {
        // --grid-crs auto: a null result here means the place has no known country grid, and the
        // function returns null with status 0, meaning UTM/UPS.
        national = grid::openCountryGrid(latitude_deg, longitude_deg);
    }
    // A grid that opened can still refuse the place, for example a point outside its area. That is
    // reported as 65 and null is returned, just as for a failed open.
    if (national) {
        const grid::Result<grid::GridValues> at = national->values(latitude_deg, longitude_deg);
        if (!at) {
            complain("--grid-crs: " + at.error().message());
            *status = cli::kExitDataError;
            return nullptr;
        }
        *values = *at;
    }
    // Callers tell the cases apart by status: null with 0 means UTM/UPS, null with a non-zero
    // status means already complained.
    return national;
}

// The convergence of the grid --grid-crs names (UTM/UPS by default, in the zone of --mgrs) at
// a place, degrees east of true north; 0, or the exit status after complaining.
int requested_convergence(const GridRequest& request, double latitude_deg, double longitude_deg,
                          double* convergence_deg) {
    // Filled by open_requested_grid only when a national grid opens. It is read only in that
    // branch.
    grid::GridValues values;
    int status = 0;
    // A national grid, named or the country's: its convergence at the place wins.
    if (open_requested_grid(request, latitude_deg, longitude_deg, &values, &status)) {
        *convergence_deg = values.convergence_deg;
        return 0;
    }
    // A refusal already complained about in open_requested_grid passes its status straight
    // through.
    if (status != 0)
        return status;
    // UTM/UPS in request.zone. That zone was filled by --mgrs or by find_place for an MGRS
    // --place, so a reference near a zone edge keeps its own zone.
    grid::GridPoint point;
    // gridPointInZone returning false means no UTM/UPS point for this place, a data error (65).
    if (!grid::gridPointInZone(latitude_deg, longitude_deg, request.zone, &point)) {
        complain("the place has no map grid");
        return cli::kExitDataError;
    }
    *convergence_deg = point.convergence_deg;
    return 0;
}

// Prints what --grid and --bearing ask for at one place.
int print_grid(const GridRequest& request, MagneticModel model, bool single_precision, const cli::OutputFormat& format,
               double latitude_deg, double longitude_deg, double altitude_m, double year) {
    // As the line of the place computes it; a field without a direction gives no grid angle.
    const std::optional<model::FieldAndRate> field =
        cli::fieldAt(model, single_precision, latitude_deg, longitude_deg, altitude_m, year);
    // A null result covers a field that is not finite or has no horizontal direction; either way
    // there is no declination to subtract.
    if (!field) {
        complain(cli::kNoFiniteResult);
        return cli::kExitDataError;
    }
    // Every grid angle and bearing below is built from this one declination.
    const double declination_deg = field->declination_deg;
    // A national grid: the one named, or the country's (UTM/UPS below where it has none).
    grid::GridValues values;
    // open_requested_grid resets status to 0, so a non-zero value afterwards is only ever a
    // refusal it has already complained about.
    int status = 0;
    const std::unique_ptr<grid::NationalGrid> national =
        open_requested_grid(request, latitude_deg, longitude_deg, &values, &status);
    if (status != 0)
        return status;
    // National grid branch: the --grid lines come first, then the --bearing lines. run_request
    // calls this function only when at least one of the two was asked for, so text is not empty.
    if (national) {
        std::string text;
        if (request.grid)
            text += cli::national_grid_lines(*national, values, declination_deg, format.precision, format.all);
        if (request.bearing_given)
            text += cli::bearing_lines(request.bearing, request.from, request.unit, declination_deg,
                                       values.convergence_deg, format.precision);
        return print(text);
    }
    // UTM/UPS branch, reached for --grid-crs utm, or for auto where no country grid covers the
    // place.
    grid::GridPoint point;
    if (!grid::gridPointInZone(latitude_deg, longitude_deg, request.zone, &point)) {
        complain("the place has no map grid");
        return cli::kExitDataError;
    }
    // Same order as the national branch (grid lines, then bearing lines), but using the UTM/UPS
    // point's convergence.
    std::string text;
    if (request.grid)
        text += cli::grid_lines(point, declination_deg, format.precision, format.all);
    if (request.bearing_given)
        text += cli::bearing_lines(request.bearing, request.from, request.unit, declination_deg, point.convergence_deg,
                                   format.precision);
    return print(text);
}

// ---- Files to take away: --chart, --isogones ----

// Writes the files asked for.
// Whether the model's field has a direction at one place at least of a few around the world
// (the poles, the equator every 90 degrees): false for a model that is zero everywhere.
bool has_direction_somewhere(MagneticModel model, double year) {
    // Seven probes: both poles, four equator points 90 degrees apart, and 45 N 45 E, each as
    // {latitude, longitude}. A model whose coefficients are all zero gives nullopt at all seven,
    // so the function returns false.
    constexpr double kProbes_deg[][2] = {{90, 0}, {-90, 0}, {0, 0}, {0, 90}, {0, 180}, {0, -90}, {45, 45}};
    // Stops at the first probe that has a direction, so a usual model costs a single evaluation.
    for (const auto& probe : kProbes_deg) {
        // Evaluated in single precision at altitude 0 in the run's year.
        if (cli::fieldAt(model, true, probe[0], probe[1], 0.0, year))
            return true;
    }
    return false;
}

// The day a chart is drawn for, as its caption names it: --date's, or today's; none for a
// --year, which names a year.
std::string chart_day(const cli::CommandLineRequest& request) {
    // The --date text is parsed again and written back in ISO form. If it does not parse, the code
    // falls through to the --year and today cases.
    if (request.date_text) {
        const QDate day = QDate::fromString(QString::fromStdString(*request.date_text), Qt::ISODate);
        if (day.isValid())
            return day.toString(Qt::ISODate).toStdString();
    }
    // A --year names a fractional year, not a day, so the caption is left empty; write_chart then
    // shows the model and the year.
    if (request.decimal_year.given)
        return std::string();
    // No --date and no --year: the run's today, the same date that default_year was derived from.
    return request.today.toString(Qt::ISODate).toStdString();
}

// day: the day the chart is drawn for, named in its caption ("2026-12-17"); empty for a --year.
int write_exports(const cli::ExportRequest& request, const MagneticModel& model, float year, const std::string& day,
                  bool exact) {
    // One file for both would keep only the second: refused before either is written.
    if (request.chart_file && request.isogones_file &&
        cli::sameOutputFile(QFile::encodeName(*request.chart_file).toStdString(),
                            QFile::encodeName(*request.isogones_file).toStdString())) {
        // Both names are compared as the encoded file names that will be opened, and the refusal
        // comes before either file is written.
        complain("--chart and --isogones name the same file " + cli::quoted(request.isogones_file->toStdString()));
        // Naming one file for both outputs is a usage error (64), not an output error.
        return cli::kExitUsage;
    }
    // A model whose field has no direction anywhere (a file of zeros) draws no chart: its
    // "declination" would be the angle of a zero vector at every pixel.
    if (!has_direction_somewhere(model, year)) {
        // Refused before --mark is looked up or any file is opened.
        complain("the model gives no finite result anywhere: nothing to draw");
        return cli::kExitDataError;
    }
    // The chart is written before the isogones. A failure in the isogones step therefore leaves a
    // chart already on disk.
    if (request.chart_file) {
        cli::ChartMarks marks;
        // Example: model name "WMM-2025" and day "2026-12-17" give "WMM-2025 · 2026-12-17". An
        // empty day leaves the caption empty.
        if (!day.empty())
            marks.caption =
                QString::fromLatin1(model.name()) + QStringLiteral(" \u00b7 ") + QString::fromStdString(day);
        // --mark takes the same text --place takes. exact is --exact, and a place that is not
        // found returns its status before anything is written.
        if (request.mark_text) {
            if (const int status =
                    cli::find_place(*request.mark_text, exact, &marks.latitude_deg, &marks.longitude_deg);
                status != 0)
                return status;
            // The place stays marked even when it lies off the view. chart_mark_centre is called
            // here only to warn, and the centre it computes is discarded.
            marks.marked = true;
            QPointF centre;
            if (!cli::chart_mark_centre(marks, request.size, request.view, &centre))
                warn("--mark: the place lies off the chart's view; it is not marked");
        }
        // request.size and request.view come from --size and --view. write_chart chooses PNG or
        // SVG from the file name's ending.
        const std::string error = cli::write_chart(model, year, *request.chart_file, request.size, request.view, marks);
        if (!error.empty()) {
            // write_chart returns the reason as text, and any such failure maps to 74.
            complain(error);
            return cli::kExitOutputError;
        }
    }
    if (request.isogones_file) {
        // step_deg comes from --step. The format follows the file name's ending, as write_isogones
        // decides.
        const std::string error = cli::write_isogones(model, year, request.step_deg, *request.isogones_file);
        if (!error.empty()) {
            complain(error);
            return cli::kExitOutputError;
        }
    }
    // Reached only when every requested file was written.
    return cli::kExitOk;
}

// The model for the command line, read from path (WMM.COF in the working directory when
// empty). Returns it, or nothing with *reason set to "FILE: why" or "FILE: line N: why",
// naming the file read. A file of degree 12 or less is evaluated as the dialog evaluates it;
// a file of higher degree (a high-resolution model) whole and in double, as a library
// evaluates it: never cut to its first twelve degrees.
std::optional<MagneticModel> load_model_for_cli(const QByteArray& path, std::string* reason) {
    // An empty path means WMM.COF in the working directory, the same default the usage text
    // describes.
    const QByteArray file = path.isEmpty() ? QByteArrayLiteral("WMM.COF") : path;
    // The first read is capped at degree 12, as the dialog reads it. Its errors, with file and
    // line, end the load before the second read.
    model::ModelLoad load = model::load_coefficient_file(file.constData(), kMaxModelDegree);
    if (!load) {
        *reason = load.error().located();
        return std::nullopt;
    }
    // The same file is read again, whole and without the cap, only to learn its degree and to keep
    // the full model for a high-degree file.
    model::Result<model::HarmonicModel> whole = model::read_wmm_file(file.toStdString());
    if (!whole) {
        *reason = whole.error().located();
        return std::nullopt;
    }
    // Example: a degree-133 file is evaluated whole as a HarmonicModel, while a degree-12 WMM.COF
    // keeps the capped load from the first read.
    if (whole->degree() > kMaxModelDegree)
        return MagneticModel(*whole);
    // The capped load is moved out; this is reached only when the whole file's degree is 12 or
    // less.
    return std::move(*load);
}

// One warning for each model a library left out, naming its file and why.
void warn_left_out(const model::ModelLibrary& library) {
    // Warnings only: a left-out model does not stop the run, which goes on with the models the
    // library kept.
    for (const model::LeftOutModel& left : library.left_out())
        warn("model " + left.folder + " left out: " + left.reason);
}

// Today's date as the year of a message: "2026.96 (today)".
std::string today_text(double year) {
    // Example: year 2026.957 gives "2026.96 (today)", always two decimals.
    return numbers::fixed(year, 2) + " (today)";
}

// False after complaining that the year of the run is too far from the model's life span; a
// warning when it is outside that life span but near it. option is the one that gave the
// year ("--year", "--date"), empty for today's date; text the year as given, or today's.
bool check_year(const model::LifeSpan& life_span, const std::string& option, const std::string& text, double year) {
    // fit sorts the year into three cases: inside the life span, outside but near it, or too far.
    switch (life_span.fit(year)) {
        case cli::YearFit::life_span:
            return true;
        // Outside but near still runs: the warning names the option that gave the year, or "year"
        // for today's date.
        case cli::YearFit::outside_life_span:
            warn((option.empty() ? "year" : option) + " " + cli::outside_reason(life_span, text));
            return true;
        case cli::YearFit::too_far:
            break;
    }
    // Without an option the year is today's, so the message asks for --date or --year. With one,
    // the message names it, for example "--year: ...".
    complain(option.empty() ? "year " + cli::outOfRangeReason(life_span, text) + ": give --date or --year"
                            : option + ": " + cli::outOfRangeReason(life_span, text));
    return false;
}

}  // namespace

namespace cli {

// Actions are checked in a fixed order, and the first that applies returns. Whatever is not a
// batch ends in print_place or print_place_answer, and a batch ends in run_batch_file.
int run_request(CommandLineRequest request) {
    using Action = CommandLineRequest::Action;
    // These four actions need no model, so they return before any model source is chosen.
    switch (request.action) {
        case Action::help:
            return print(kUsage);
        case Action::version:
            // DECLIMAP_VERSION must be a string literal, because it is joined to the text at
            // compile time; the #error above stops a build that does not define it.
            return print(std::string("declimap " DECLIMAP_VERSION "\n") + kPlaceNamesAttribution);
        case Action::add_model:
            // The installed library folder is found from the executable's directory, and a new
            // model is checked against it.
            return run_add_model(request.time,
                                 model::installed_library_folder(
                                     QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString()));
        case Action::find:
            return print_found_places(request.find_text);
        // The remaining actions all need a model and share the code below.
        case Action::poles:
        case Action::exports:
        case Action::place:
        case Action::batch:
            break;
    }
    // Latitude and longitude are references because a --place text overwrites their values below.
    // The other fields are only read.
    NumberValue& latitude_deg = request.latitude_deg;
    NumberValue& longitude_deg = request.longitude_deg;
    const NumberValue& altitude_m = request.altitude_m;
    const NumberValue& decimal_year = request.decimal_year;
    GridRequest& grid_request = request.grid;
    const OutputFormat& format = request.format;
    // These flags are fixed once, and the dispatch below tests them in order.
    const bool is_batch = request.is_batch();
    const bool exporting = request.action == Action::exports;
    const bool poles = request.action == Action::poles;
    const double default_year = request.year;
    const double default_altitude_m = request.default_altitude_m;

    // A place by name or coordinates text: found after every usage check, before the model.
    std::string place_taken;
    // Resolved before the model, so a bad place fails without reading any model file.
    if (request.place_text) {
        double place_latitude_deg = 0.0, place_longitude_deg = 0.0;
        // An MGRS reference's place stays in its zone, as with --mgrs.
        int reference_epsg = 0;
        const int status = cli::find_place(*request.place_text, request.exact, &place_latitude_deg,
                                           &place_longitude_deg, &grid_request.zone, &place_taken, &reference_epsg);
        if (status != cli::kExitOk)
            return status;
        // A place written as a map's grid reference answers --grid and --bearing in that grid:
        // the walker holds that map.
        if (reference_epsg != 0 && !grid_request.crs_named) {
            grid_request.crs = GridRequest::Crs::Epsg;
            grid_request.epsg = reference_epsg;
        }
        // From here on these values stand for the place, exactly as --latitude and --longitude
        // would.
        latitude_deg.value = place_latitude_deg;
        longitude_deg.value = place_longitude_deg;
    }

    // The model: --coefficients, loaded once; otherwise the source the window would take
    // here (model/modelsource.h): WMM.COF here, a library here, or the installed library.
    std::optional<cli::ModelSource> models;
    // With --coefficients the choice is skipped; only that file is read, below.
    if (!request.coefficients) {
        const model::Result<model::ModelSource> chosen = model::ModelSource::choose(
            model::SourceFolders::ofProcess(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString()));
        // A library here whose model cannot be read is this folder's fault, as a bad WMM.COF is.
        if (!chosen) {
            // Written with fprintf rather than complain, and escaped, with exit status 2 as for a
            // bad WMM.COF.
            std::fprintf(stderr, "%s\n", cli::escaped(chosen.error().located()).c_str());
            return cli::kExitCoefficientFile;
        }
        // Null library: the source chosen here is a coefficient file, which is loaded below
        // through load_model_for_cli.
        if (const std::shared_ptr<const model::ModelLibrary>& library = chosen->library()) {
            warn_left_out(*library);
            const model::LibraryModel* named = nullptr;
            // Without --model, named stays null and the library picks the best model for each
            // date.
            if (request.model_name) {
                const std::string& name = *request.model_name;
                named = library->find(name);
                if (named == nullptr) {
                    std::string names;
                    // Example: a library with folders WMM2020 and IGRF14 produces " WMM2020
                    // IGRF14" after "it holds".
                    for (const model::LibraryModel& m : library->models())
                        names += " " + m.folder;
                    complain("--model: no model " + cli::quoted(name) + " in the library; it holds" + names);
                    return cli::kExitUsage;
                }
            }
            models.emplace(library, named);
        }
    }
    // Still empty here means either --coefficients was given or the chosen source was a plain
    // WMM.COF.
    if (!models) {
        // --model applies only to a library, so with a single file it is a usage error (64).
        if (request.model_name) {
            complain("--model chooses a model of a library; this folder's model is its WMM.COF");
            return cli::kExitUsage;
        }
        // One load for the whole run.
        std::string load_failure;
        // value_or with an empty array means WMM.COF in the working directory.
        std::optional<MagneticModel> loaded =
            load_model_for_cli(request.coefficients.value_or(QByteArray()), &load_failure);
        if (!loaded) {
            complain(load_failure);
            return cli::kExitCoefficientFile;
        }
        models.emplace(std::move(*loaded));
    }

    // The year and the altitude against what the model is made for; a batch line's own are
    // checked with the line, and so is today's date where a line takes it.
    const std::string year_option = request.date_text ? "--date" : decimal_year.given ? "--year" : "";
    const std::string year_text = request.date_text    ? *request.date_text
                                  : decimal_year.given ? decimal_year.text
                                                       : today_text(default_year);
    // In a batch with no --date or --year, today's date is checked per line: year_text is passed
    // to the BatchEngine instead.
    const bool year_checked_here = !year_option.empty() || !is_batch;
    // Only a model with a life span is checked; without one, any year passes here.
    if (year_checked_here && models->life_span() &&
        !check_year(*models->life_span(), year_option, year_text, default_year)) {
        return cli::kExitDataError;
    }
    // An altitude outside the stated range is warned about but still used.
    if (altitude_m.given && !cli::inStatedRange(altitude_m.value))
        warn("--altitude " + cli::outsideStatedRange(altitude_m.text));

    // Through time, and the batch as a table.
    const cli::PlaceContext context{latitude_deg.value,
                                    longitude_deg.value,
                                    default_altitude_m,
                                    default_year,
                                    request.date_text    ? *request.date_text
                                    : decimal_year.given ? decimal_year.text
                                                         : request.today.toString(Qt::ISODate).toStdString(),
                                    format.precision};
    // Through-time requests (--series, --field, --map-declination) for one place take the whole
    // ModelSource, because their dates can span several models.
    if (!is_batch && request.time.place_request())
        return cli::run_place_request(request.time, *models, context);
    // A bearing carried between two dates needs the grid's convergence at the place, which is
    // computed before the model is used.
    if (grid_request.bearing_given && request.time.carries_bearing()) {
        double convergence_deg = 0;
        if (const int status =
                requested_convergence(grid_request, latitude_deg.value, longitude_deg.value, &convergence_deg);
            status != 0)
            return status;
        return cli::run_carried_bearing(request.time, *models, context, grid_request.bearing, grid_request.from,
                                        grid_request.unit, convergence_deg);
    }
    // The table batch takes ownership of the ModelSource; nothing below runs after it.
    if (request.table_batch)
        return cli::run_table_batch(request.time, std::move(*models), context, format.all, grid_request.grid,
                                    grid_request.crs == GridRequest::Crs::Auto, request.batch_input);

    // The map grid and the files to take away: one model, that of the date.
    if (exporting || poles || grid_request.grid || grid_request.bearing_given) {
        // These actions use one model, the one for default_year; a library with none for that date
        // is a data error (65).
        const model::Result<MagneticModel*> found = models->modelFor(default_year);
        if (!found) {
            const std::string when = request.date_text    ? "--date " + *request.date_text
                                     : decimal_year.given ? "--year " + decimal_year.text
                                                          : "today";
            complain("no model for " + when + ": " + found.error().reason);
            return cli::kExitDataError;
        }
        MagneticModel* dated = *found;
        // Exports use this model and year, with the caption's day from chart_day.
        if (exporting)
            return write_exports(request.exports, *dated, default_year, chart_day(request), request.exact);
        // pole_lines returns empty and fills no_pole when no pole can be found, for example
        // because the field has no direction.
        if (poles) {
            std::string no_pole;
            const std::string lines = cli::pole_lines(*dated, default_year, format.all, format.precision, &no_pole);
            if (lines.empty()) {
                complain(no_pole);
                return cli::kExitDataError;
            }
            return print(lines);
        }
        // singlePrecision tells print_grid to evaluate the field the same way the place's result
        // line would.
        return print_grid(grid_request, *dated, models->singlePrecision(), format, latitude_deg.value,
                          longitude_deg.value, default_altitude_m, default_year);
    }
    if (!is_batch) {
        // The writer takes ownership of the models; the failure check that follows runs against
        // the writer.
        cli::PlaceWriter writer(std::move(*models), format);
        std::string no_model;
        // A library can lack a model for the year even after check_year, so the writer's own
        // answer decides here.
        if (!writer.hasModelFor(default_year, &no_model)) {
            const std::string when = request.date_text    ? "--date " + *request.date_text
                                     : decimal_year.given ? "--year " + decimal_year.text
                                                          : "today";
            complain("no model for " + when + ": " + no_model);
            return cli::kExitDataError;
        }
        // --format chooses the labelled text or table answer; without it, print_place prints the
        // plain single line.
        if (request.time.format) {
            cli::AnsweredPlace answered{latitude_deg.value, longitude_deg.value, default_altitude_m, context.date_text,
                                        place_taken,        latitude_deg.text,   longitude_deg.text};
            // A gazetteer's place to the five decimals it holds (as standard error names it).
            if (!place_taken.empty()) {
                // kPlaceDecimals fixes the written coordinates to the gazetteer's precision, not
                // the text the user typed.
                answered.latitude_text = numbers::fixed(latitude_deg.value, places::kPlaceDecimals);
                answered.longitude_text = numbers::fixed(longitude_deg.value, places::kPlaceDecimals);
            }
            return print_place_answer(writer, *request.time.format, request.time.header, answered, default_year);
        }
        // The plain result line, with status 65 when the model gives no finite result.
        return print_place(writer, latitude_deg.value, longitude_deg.value, default_altitude_m, default_year);
    }
    // An empty year text means the year was already checked here; otherwise the engine checks
    // today's date per line with this text.
    cli::BatchEngine engine(std::move(*models), format, default_altitude_m, default_year,
                            year_checked_here ? std::string() : year_text);
    // Names too ("Paris 0 1910-06-01"), where the place names are there.
    const std::shared_ptr<const places::Gazetteer> names = cli::open_place_names();
    // The lambda holds the shared_ptr by value, so the gazetteer lives as long as the engine keeps
    // its reader.
    engine.set_place_line_reader([names](std::string_view line, std::string fields[4]) {
        return cli::plainPlaceFields(line, fields, names.get());
    });
    std::fflush(stdout);  // the batch writes to the descriptor itself
    // Output goes to descriptors rather than stdio, which is why stdout was flushed first.
    // batch_threads comes from --threads.
    return cli::run_batch_file(engine, request.batch_input.c_str(), STDOUT_FILENO, STDERR_FILENO,
                               request.batch_threads);
}

}  // namespace cli

// Builds the application, reads the request, runs it; every path returns an exit status.
int run_command_line(int& argc, char** argv) {
    // A chart is drawn with fonts, which need Qt's GUI application (on no display).
    const std::unique_ptr<QCoreApplication> application = cli::make_application(argc, argv);
    cli::CommandLineRequest request;
    cli::RequestError error;
    // The current date is read once here and becomes request.today, so every later default uses
    // the same day.
    if (!cli::readRequest(QCoreApplication::arguments(), QDate::currentDate(), &request, &error)) {
        complain(error.message);
        // A reading failure carries its own status, such as 64 for wrong usage.
        return error.status;
    }
    // The request is moved in, because run_request changes its place and grid fields.
    return cli::run_request(std::move(request));
}
