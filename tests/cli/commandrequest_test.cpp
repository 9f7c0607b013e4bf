// The request the command line reads from its arguments, without running it: which action,
// which values, and which complaint with which status. Every option that takes a value is
// checked with a bare negative number after it, from the same table the parser is given.

#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "cli/commandrequest.h"
#include "cli/placelookup.h"

namespace {

using Action = cli::CommandLineRequest::Action;

// A fixed day, so that the year of a request without --date or --year is known:
// 2026-07-02 is day 183 of 365, 2026 + 182 / 365.
const QDate kToday(2026, 7, 2);
// The default year every RequestCase expects, and the one "--date today" must give, so these tests
// never depend on the day they run.
constexpr double kTodayYear = 2026.0 + 182.0 / 365.0;

// Builds the whole list the parser reads, program name first as in argv, so each case lists only
// what follows it.
QStringList program_and(const std::vector<const char*>& arguments) {
    QStringList list{QStringLiteral("declimap")};
    for (const char* argument : arguments)
        list << QString::fromUtf8(argument);
    return list;
}

// One reading's outcome: the tests look at request only when ok is true and at error only when it
// is false.
struct Read {
    bool ok = false;
    cli::CommandLineRequest request;
    cli::RequestError error;
};

// Every reading goes through readRequest with the fixed kToday, so a request without --date or
// --year gets kTodayYear.
Read read_arguments(const QStringList& arguments) {
    Read result;
    result.ok = cli::readRequest(arguments, kToday, &result.request, &result.error);
    return result;
}

// The form most cases use; read_arguments serves the cases that build their QStringList
// themselves.
Read read(const std::vector<const char*>& arguments) {
    return read_arguments(program_and(arguments));
}

// ---- Requests that are made ----

struct RequestCase {
    const char* name;
    std::vector<const char*> arguments;
    Action action;
    // The place, where one is given as numbers (NAN: none).
    double latitude_deg = NAN, longitude_deg = NAN;
    // A case without --date or --year keeps this default, the fractional year of kToday.
    double year = kTodayYear;
};

class Requests : public testing::TestWithParam<RequestCase> {};

// Each row of kRequests runs as its own test, named by its name field.
TEST_P(Requests, HoldWhatTheArgumentsSay) {
    const RequestCase& c = GetParam();
    const Read r = read(c.arguments);
    ASSERT_TRUE(r.ok) << r.error.message;
    EXPECT_EQ(r.request.action, c.action);
    // Coordinates are compared only when the row gives them; the other rows check the action and
    // the year alone.
    if (!std::isnan(c.latitude_deg)) {
        EXPECT_TRUE(r.request.latitude_deg.given);
        EXPECT_TRUE(r.request.longitude_deg.given);
        EXPECT_DOUBLE_EQ(r.request.latitude_deg.value, c.latitude_deg);
        EXPECT_DOUBLE_EQ(r.request.longitude_deg.value, c.longitude_deg);
    }
    // The year is not checked for help, version, find or add-model, which this table checks only
    // by their action.
    if (c.action != Action::help && c.action != Action::version && c.action != Action::find &&
        c.action != Action::add_model) {
        // A tolerance, not equality, since expected years such as 182/365 are fractions that
        // double cannot hold exactly.
        EXPECT_NEAR(r.request.year, c.year, 1e-12);
    }
}

// Worked rows: in "BareNumbersBetweenOptions" --altitude takes -20 as its value and --year takes
// 2020, which leaves 5 and -7 as LAT LON; in "Date", January to April hold 31+28+31+30 = 120 days,
// so 1962-05-01 is 1962 + 120/365; in "Poles", 1980-01-01 is day 0, so exactly 1980.0.
const RequestCase kRequests[] = {
    {"PlaceByOptions", {"--latitude", "47.92", "--longitude", "-5.53"}, Action::place, 47.92, -5.53},
    {"PlaceByOptionsWithEquals", {"--latitude=-33.9", "--longitude=18.4"}, Action::place, -33.9, 18.4},
    {"BareNumbers", {"-33.9", "18.4"}, Action::place, -33.9, 18.4},
    {"BareNumbersAfterAnOption", {"--precision", "3", "-33.9", "-18.4"}, Action::place, -33.9, -18.4},
    {"BareNumbersBetweenOptions", {"--altitude", "-20", "5", "--year", "2020", "-7"}, Action::place, 5, -7, 2020},
    {"Date", {"1", "2", "--date", "1962-05-01"}, Action::place, 1, 2, 1962.0 + 120.0 / 365.0},
    {"DecimalYear", {"1", "2", "--year", "2004.5"}, Action::place, 1, 2, 2004.5},
    {"DateToday", {"1", "2", "--date", "today"}, Action::place, 1, 2, kTodayYear},
    // A decimal comma in bare numbers, as a French or German user types them.
    {"BareNumbersWithDecimalCommas", {"48,39", "-4,49"}, Action::place, 48.39, -4.49},
    {"BareNumbersWithALeadingComma", {",5", "-,25"}, Action::place, 0.5, -0.25},
    {"FormatTextForAPlace", {"1", "2", "--format", "text"}, Action::place, 1, 2},
    {"FormatCsvWithHeaderForAPlace", {"1", "2", "--format", "csv", "--header", "--all"}, Action::place, 1, 2},
    {"FormatJsonForABatch", {"--batch", "--format", "json"}, Action::batch},
    {"PlaceText", {"--place", "Brest"}, Action::place},
    {"Mgrs", {"--mgrs", "31UDQ4825111932", "--grid"}, Action::place},
    {"Bearing", {"1", "2", "--bearing", "10", "--from", "grid"}, Action::place, 1, 2},
    {"Batch", {"--batch", "places.txt"}, Action::batch},
    {"BatchTakesNoBareNumbers", {"--batch", "--altitude", "-5"}, Action::batch},
    {"TableBatch", {"--batch", "--format", "csv"}, Action::batch},
    {"Chart", {"--chart", "world.svg", "--size", "100x50", "--view", "arctic"}, Action::exports},
    {"Poles", {"--poles", "--date", "1980-01-01"}, Action::poles, NAN, NAN, 1980.0},
    {"Find", {"--find", "Brest"}, Action::find},
    {"AddModel", {"--add-model", "WMM.COF", "--force"}, Action::add_model},
    {"Help", {"--help", "--latitude", "x"}, Action::help},
    {"Version", {"-v"}, Action::version},
};

// The lambda names each instance by the row's name field, so names must be unique and made only of
// letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Cli, Requests, testing::ValuesIn(kRequests),
                         [](const testing::TestParamInfo<RequestCase>& info) { return info.param.name; });

TEST(Request, KeepsTheValuesTheRunNeeds) {
    Read r = read({"--latitude", "47.92", "--longitude", "-5.53", "--altitude", "-20", "--precision", "4", "--all",
                   "--date", " 2027-01-01 ", "--coefficients", "my.cof"});
    ASSERT_TRUE(r.ok) << r.error.message;
    EXPECT_EQ(r.request.format.precision, 4);
    EXPECT_TRUE(r.request.format.all);
    EXPECT_EQ(r.request.altitude_m.text, "-20");
    // The single --altitude value also becomes default_altitude_m, read back as a double from the
    // text "-20".
    EXPECT_DOUBLE_EQ(r.request.default_altitude_m, -20.0);
    EXPECT_EQ(r.request.date_text, std::optional<std::string>("2027-01-01"));
    EXPECT_DOUBLE_EQ(r.request.year, 2027.0);
    EXPECT_EQ(r.request.coefficients, std::optional<QByteArray>("my.cof"));
    // With --coefficients given and no --model, the request names no model.
    EXPECT_FALSE(r.request.model_name);

    r = read({"--place", "  Cape Town ", "--exact", "--model", "WMM2020"});
    ASSERT_TRUE(r.ok) << r.error.message;
    // The place text loses its outer blanks but keeps the inner one of "Cape Town".
    EXPECT_EQ(r.request.place_text, std::optional<std::string>("Cape Town"));
    EXPECT_TRUE(r.request.exact);
    EXPECT_EQ(r.request.model_name, std::optional<std::string>("WMM2020"));
    EXPECT_FALSE(r.request.coefficients);

    // "-" after --batch is kept as its input name, neither read as an option nor as a number.
    r = read({"--batch", "-", "--grid"});
    ASSERT_TRUE(r.ok) << r.error.message;
    EXPECT_TRUE(r.request.table_batch);
    EXPECT_EQ(r.request.batch_input, "-");

    // 3200 is kept as given together with the unit Mils, and "EPSG:2056" yields the Epsg kind and
    // the code 2056.
    r = read({"1", "2", "--bearing", "3200", "--from", "magnetic", "--mils", "--grid-crs", "EPSG:2056"});
    ASSERT_TRUE(r.ok) << r.error.message;
    EXPECT_TRUE(r.request.grid.bearing_given);
    EXPECT_DOUBLE_EQ(r.request.grid.bearing, 3200.0);
    EXPECT_EQ(r.request.grid.from, grid::North::Magnetic);
    EXPECT_EQ(r.request.grid.unit, grid::AngleUnit::Mils);
    EXPECT_EQ(r.request.grid.crs, cli::GridRequest::Crs::Epsg);
    EXPECT_EQ(r.request.grid.epsg, 2056);

    r = read({"--chart", "a.png", "--isogones", "b.geojson", "--step", "0.5"});
    ASSERT_TRUE(r.ok) << r.error.message;
    EXPECT_EQ(r.request.exports.chart_file, std::optional<QString>(QStringLiteral("a.png")));
    EXPECT_EQ(r.request.exports.isogones_file, std::optional<QString>(QStringLiteral("b.geojson")));
    EXPECT_DOUBLE_EQ(r.request.exports.step_deg, 0.5);
    // Without --size the chart keeps chart::kChartSize.
    EXPECT_EQ(r.request.exports.size, chart::kChartSize);

    r = read({"1", "2", "--series", "2000:2010:1y", "--format", "csv", "--header"});
    ASSERT_TRUE(r.ok) << r.error.message;
    EXPECT_EQ(r.request.time.series, std::optional<std::string>("2000:2010:1y"));
    EXPECT_EQ(r.request.time.format, std::optional<std::string>("csv"));
    EXPECT_TRUE(r.request.time.header);
    // A series for a place is held in the time part of the request, with its format and header.
    EXPECT_TRUE(r.request.time.place_request());
}

// ---- Arguments that make no request ----

struct ErrorCase {
    // The scenario's name, used as the test name.
    const char* name;
    std::vector<const char*> arguments;
    int status;
    // Compared in full, so any change to a message's wording fails its row.
    const char* message;
};

class Errors : public testing::TestWithParam<ErrorCase> {};

// A refused reading must give both the exact status and the exact message.
TEST_P(Errors, SayWhyWithTheirStatus) {
    const ErrorCase& c = GetParam();
    const Read r = read(c.arguments);
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(r.error.status, c.status);
    EXPECT_EQ(r.error.message, c.message);
}

// Status by kind: values that parse but lie outside their range, and dates that are no day of the
// calendar, give kExitDataError; unknown options, missing values, text that is not a number,
// conflicting options, and a precision of 13 give kExitUsage. "NotANumber" shows that --latitude
// refuses "4,5" although bare numbers accept a decimal comma. "--colour" and "--xy" get no
// suggestion.
const ErrorCase kErrors[] = {
    {"UnknownOption", {"--latitud", "1"}, cli::kExitUsage, "unknown option '--latitud'; did you mean --latitude?"},
    {"UnknownOptionTwoEdits",
     {"--lattitude", "1"},
     cli::kExitUsage,
     "unknown option '--lattitude'; did you mean --latitude?"},
    {"UnknownOptionSwapped",
     {"--pleace", "Brest"},
     cli::kExitUsage,
     "unknown option '--pleace'; did you mean --place?"},
    {"UnknownOptionFarFromAll", {"--colour"}, cli::kExitUsage, "unknown option '--colour'"},
    {"UnknownOptionTooShort", {"--xy"}, cli::kExitUsage, "unknown option '--xy'"},
    {"FormatTextForABatch",
     {"--batch", "--format", "text"},
     cli::kExitUsage,
     "--format text is the form of one place's answer"},
    {"FormatTextWithHeader",
     {"1", "2", "--format", "text", "--header"},
     cli::kExitUsage,
     "--header names the columns of csv or tsv"},
    {"FormatJsonWithHeader",
     {"1", "2", "--format", "json", "--header"},
     cli::kExitUsage,
     "--header names the columns of csv or tsv; json names its values itself"},
    {"FormatUnknown",
     {"1", "2", "--format", "xml"},
     cli::kExitUsage,
     "--format: 'xml' is not text, tsv, csv, json or geojson"},
    {"FormatWithGrid",
     {"1", "2", "--grid", "--format", "csv"},
     cli::kExitUsage,
     "--format is the form of a place, --batch or --series"},
    {"HeaderAlone",
     {"1", "2", "--header"},
     cli::kExitUsage,
     "--header goes with --batch, --series or a place's --format csv or tsv"},
    {"DateNotToday",
     {"1", "2", "--date", "tomorrow"},
     cli::kExitDataError,
     "--date: 'tomorrow' is no day of the calendar (YYYY-MM-DD)"},
    {"UnknownLetter", {"-x"}, cli::kExitUsage, "unknown option '-x'"},
    {"MissingValue", {"1", "2", "--date"}, cli::kExitUsage, "missing value after '--date'"},
    {"NotANumber", {"--latitude", "4,5", "--longitude", "1"}, cli::kExitUsage, "--latitude: '4,5' is not a number"},
    {"OneBareNumber", {"-33.9"}, cli::kExitUsage, "a place needs two numbers, LAT LON; got 1"},
    {"ThreeBareNumbers", {"1", "2", "3"}, cli::kExitUsage, "a place needs two numbers, LAT LON; got 3"},
    {"BareNumbersAndLatitude",
     {"1", "2", "--latitude", "3"},
     cli::kExitUsage,
     "one place only: LAT LON, --latitude and --longitude, or --place"},
    {"NoPlace", {"--all"}, cli::kExitUsage, "no place: give --latitude and --longitude, --place, or --batch"},
    {"LongitudeMissing",
     {"--latitude", "1"},
     cli::kExitUsage,
     "--longitude is missing: a place needs both --latitude and --longitude"},
    {"LatitudeOutOfRange", {"95", "0"}, cli::kExitDataError, "--latitude: 95 is out of range (-90 to 90 degrees)"},
    {"AltitudeOutOfRange",
     {"1", "2", "--altitude", "-200000"},
     cli::kExitDataError,
     "--altitude: -200000 is out of range (-100000 to 1000000 metres)"},
    {"NoSuchDay",
     {"1", "2", "--date", "2026-02-30"},
     cli::kExitDataError,
     "--date: '2026-02-30' is no day of the calendar (YYYY-MM-DD)"},
    {"YearAndDate",
     {"1", "2", "--year", "2020", "--date", "2020-01-01"},
     cli::kExitUsage,
     "--year and --date name the same thing: give one of them"},
    {"Precision",
     {"1", "2", "--precision", "13"},
     cli::kExitUsage,
     "--precision: '13' is not a whole number from 0 to 12"},
    {"FindNotAlone", {"--find", "Brest", "1", "2"}, cli::kExitUsage, "--find prints places: give it alone"},
    {"PolesWithAPlace",
     {"--poles", "1", "2"},
     cli::kExitUsage,
     "--poles prints the poles of the whole Earth: no place, --batch, --grid, --bearing or --chart with it"},
    {"ChartWithAPlace",
     {"--chart", "a.png", "--latitude", "1", "--longitude", "2"},
     cli::kExitUsage,
     "--chart and --isogones draw the whole world: no place, --batch, --grid or --bearing with them"},
    {"ChartName", {"--chart", "a.jpg"}, cli::kExitUsage, "--chart: 'a.jpg' does not end in .png or .svg"},
    {"ViewWithoutChart", {"--view", "arctic"}, cli::kExitUsage, "--view is the view of a --chart"},
    {"BatchWithAPlace",
     {"--batch", "--latitude", "1"},
     cli::kExitUsage,
     "--batch reads the places from its input: no --latitude, --longitude or --place with it"},
    {"BatchTwoFiles", {"--batch", "a", "b"}, cli::kExitUsage, "unexpected argument 'b': --batch reads one FILE"},
    {"BearingWithoutFrom",
     {"1", "2", "--bearing", "10"},
     cli::kExitUsage,
     "--bearing needs --from true, grid or magnetic"},
    {"MgrsAndLatitude",
     {"--mgrs", "31UDQ4825111932", "--latitude", "1"},
     cli::kExitUsage,
     "--mgrs names the place: no --latitude or --longitude with it"},
    {"TwoRequests",
     {"1", "2", "--grid", "--series", "2000:2010"},
     cli::kExitUsage,
     "one request at a time: --series, --field, --map-declination, --grid, --bearing or a file"},
    {"ForceAlone", {"1", "2", "--force"}, cli::kExitUsage, "--force goes with --add-model"},
    {"OnWithoutBearing", {"1", "2", "--on", "2000"}, cli::kExitUsage, "--on and --to carry a --bearing between dates"},
};

// Named from each row's field, as for kRequests.
INSTANTIATE_TEST_SUITE_P(Cli, Errors, testing::ValuesIn(kErrors),
                         [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

// ---- A bare number after each option that takes a value ----

// The rows are the parser's own table: an option added to it is checked here with no row
// written for it.
std::vector<std::string> option_names() {
    // Turned into std::string so that gtest can carry each name as a parameter and print it.
    std::vector<std::string> names;
    for (const QString& name : cli::optionsTakingValues())
        names.push_back(name.toStdString());
    return names;
}

// One instance for each option the parser says takes a value.
class ValueOptions : public testing::TestWithParam<std::string> {};

// Checks that optionsTakingValues has every option below that needs a value and none of the flags
// that take none.
TEST(ValueOptionsTable, HoldsTheValueOptionsAndNoFlag) {
    const QStringList names = cli::optionsTakingValues();
    for (const char* name :
         {"latitude", "longitude", "altitude",        "year",  "date", "precision", "place",    "find", "mgrs",
          "bearing",  "from",      "grid-crs",        "chart", "size", "view",      "isogones", "step", "coefficients",
          "model",    "series",    "map-declination", "on",    "to",   "format",    "add-model"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
    // Flags must stay out of the table, or the number after a flag would be taken as its value.
    for (const char* flag : {"all", "batch", "exact", "grid", "mils", "poles", "field", "header", "force", "help", "h"})
        EXPECT_FALSE(names.contains(QString::fromLatin1(flag))) << flag;
}

// "--OPTION -33.9 5 -7": -33.9 is the option's value; 5 and -7 are the bare numbers.
TEST_P(ValueOptions, TakeTheNumberAfterThemAsTheirValue) {
    // Each name in the table is written as "--NAME" before the arguments are built.
    const QString option = QStringLiteral("--") + QString::fromStdString(GetParam());
    QStringList arguments{QStringLiteral("declimap"), option, QStringLiteral("-33.9"), QStringLiteral("5"),
                          QStringLiteral("-7")};
    // take_bare_numbers removes the bare numbers from arguments and returns them, leaving the
    // option's own value in place: here -33.9 stays after the option, and 5 and -7 come out in
    // order.
    const QStringList numbers = cli::take_bare_numbers(&arguments, cli::optionsTakingValues());
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("5"), QStringLiteral("-7")}));
    // The program name is kept at the front of what is left.
    EXPECT_EQ(arguments, (QStringList{QStringLiteral("declimap"), option, QStringLiteral("-33.9")}));
}

// The whole reading: with "--OPTION -33.9 5" the one bare number left is 5, so the place
// lacks its longitude; a value read as options would be an unknown option '-3' instead,
// and one read as a bare number would leave --OPTION without its value.
TEST_P(ValueOptions, LeaveOnlyTheNumbersAfterTheirValue) {
    const QString option = QStringLiteral("--") + QString::fromStdString(GetParam());
    const Read r =
        read_arguments(QStringList{QStringLiteral("declimap"), option, QStringLiteral("-33.9"), QStringLiteral("5")});
    // --add-model is the one option in the table whose request is made: "-33.9" becomes its FILE
    // and the 5 is not refused.
    if (GetParam() == "add-model") {
        // --add-model runs alone, with its FILE.
        ASSERT_TRUE(r.ok) << r.error.message;
        EXPECT_EQ(r.request.action, Action::add_model);
        EXPECT_EQ(r.request.time.add_model, std::optional<std::string>("-33.9"));
        return;
    }
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(r.error.status, cli::kExitUsage);
    // --find refuses any other argument, so its message differs from the others, which all report
    // one bare number.
    EXPECT_EQ(r.error.message, GetParam() == "find" ? "--find prints places: give it alone"
                                                    : "a place needs two numbers, LAT LON; got 1");
}

// And with two bare numbers around it, the option keeps its negative value.
TEST(ValueOptionsReading, KeepANegativeValue) {
    // The first -33.9 is a bare number, the latitude; the second is the value of --altitude; 18.4
    // is the longitude.
    Read r = read({"-33.9", "--altitude", "-33.9", "18.4"});
    ASSERT_TRUE(r.ok) << r.error.message;
    EXPECT_DOUBLE_EQ(r.request.altitude_m.value, -33.9);
    EXPECT_DOUBLE_EQ(r.request.latitude_deg.value, -33.9);
    EXPECT_DOUBLE_EQ(r.request.longitude_deg.value, 18.4);

    // Far from any model's years, which the run checks against the model it loads.
    r = read({"-33.9", "--year", "-5", "18.4"});
    ASSERT_TRUE(r.ok) << r.error.message;
    // The parser accepts -5 both as decimal_year and as the request's year.
    EXPECT_DOUBLE_EQ(r.request.decimal_year.value, -5.0);
    EXPECT_DOUBLE_EQ(r.request.year, -5.0);
    EXPECT_DOUBLE_EQ(r.request.longitude_deg.value, 18.4);
}

// gtest names allow only letters, digits and underscores, so '-' becomes '_': "grid-crs" gives
// "grid_crs" and "map-declination" gives "map_declination".
INSTANTIATE_TEST_SUITE_P(Cli, ValueOptions, testing::ValuesIn(option_names()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name;
                             for (char ch : info.param)
                                 name += ch == '-' ? '_' : ch;
                             return name;
                         });

}  // namespace
