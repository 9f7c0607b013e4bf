// The program through time and for surveyors, as a script runs it: --series, --field against
// the independent double-precision sum, --map-declination and a bearing carried between dates
// worked by hand, the batch as a table (TSV, CSV with a header in any order, GeoJSON read back
// by ogrinfo), and --add-model into the user's library. Each run in the shipped library (no
// WMM.COF in the folder), with XDG_DATA_HOME a temporary folder of its own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/reference/reference_field.h"

namespace {

const QString kProgram = QStringLiteral(DECLIMAP_PROGRAM);
const QString kOgrinfo = QStringLiteral(OGRINFO);
const std::string kIgrfTable = DECLIMAP_SOURCE_DIR "/data/models/IGRF14/igrf14coeffs.txt";
const std::string kWmm2025 = DECLIMAP_SOURCE_DIR "/data/models/WMM2025/WMM.COF";
constexpr int kCoefficientFile = 2, kUsage = 64, kDataError = 65, kOutputError = 74;

struct Outcome {
    int status = -1;
    std::string out, err;
};

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

double decimal_year(int year, int month, int day) {
    static const int kBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int day_of_year = kBefore[month - 1] + day + (leap && month > 2 ? 1 : 0);
    return year + (day_of_year - 1.0) / (leap ? 366.0 : 365.0);
}

class ThroughTime : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(work_.isValid());
        ASSERT_TRUE(data_.isValid());
        environment_ = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment_.remove(QString::fromLatin1(name));
        // Under tests/with_locale.sh the program runs in the locale it set (what it writes for
        // scripts must not change); otherwise in C.
        if (!qEnvironmentVariableIsSet("DECLIMAP_TEST_DECIMAL_POINT")) {
            environment_.remove(QStringLiteral("LC_ALL"));
            environment_.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        }
        environment_.insert(QStringLiteral("XDG_DATA_HOME"), data_.path());
    }

    Outcome run(const QStringList& arguments, const QByteArray& input = {}) const {
        QProcess process;
        process.setProgram(kProgram);
        process.setArguments(arguments);
        process.setWorkingDirectory(work_.path());
        process.setProcessEnvironment(environment_);
        process.start();
        Outcome result;
        if (!process.waitForStarted(30000)) {
            ADD_FAILURE() << "declimap did not start";
            return result;
        }
        process.write(input);
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(120000));
        result.status = process.exitCode();
        result.out = process.readAllStandardOutput().toStdString();
        result.err = process.readAllStandardError().toStdString();
        return result;
    }

    QString write(const QString& name, const QByteArray& bytes) const {
        QFile file(work_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // The shipped WMM-2025 under another epoch and name: the next model, as a user gets it.
    QString nextModel(const QString& name, const QByteArray& epoch, const QByteArray& model_name) const {
        QFile shipped(QString::fromStdString(kWmm2025));
        EXPECT_TRUE(shipped.open(QIODevice::ReadOnly));
        QByteArray bytes = shipped.readAll();
        const qsizetype end = bytes.indexOf('\n');
        bytes.replace(0, end, "    " + epoch + "          " + model_name + "       12/01/2029");
        return write(name, bytes);
    }

    QTemporaryDir work_, data_;
    QProcessEnvironment environment_;
};

}  // namespace

// ---- --series ----

TEST_F(ThroughTime, SeriesGivesEachDateTheModelThatAnswersIt) {
    const Outcome result = run(
        {"--latitude", "48.39", "--longitude", "-4.49", "--series", "2024-11-01:2025-03-01:1m", "--precision", "4"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = split(result.out, '\n');
    ASSERT_EQ(lines.size(), 4u);
    const char* const dates[] = {"2024-11-01", "2024-12-01", "2025-01-01", "2025-02-01"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        const std::vector<std::string> columns = split(lines[i], ' ');
        ASSERT_EQ(columns.size(), 4u);
        EXPECT_EQ(columns[0], dates[i]);
        const int month = i < 2 ? 11 + int(i) : int(i) - 1;
        const double year = decimal_year(i < 2 ? 2024 : 2025, month, 1);
        ReferenceModel reference;
        ASSERT_TRUE(i < 2 ? read_reference_igrf(kIgrfTable, year, &reference)
                          : read_reference_model(kWmm2025, &reference));
        EXPECT_NEAR(std::stod(columns[1]), reference_field(reference, 48.39, -4.49, 0, year).dec, 1e-4);
        EXPECT_NEAR(std::stod(columns[2]), reference_rate(reference, 48.39, -4.49, 0, year).ddec, 1e-4);
        EXPECT_EQ(columns[3], i < 2 ? "IGRF-14" : "WMM-2025");
    }
}

TEST_F(ThroughTime, SeriesStepsAndItsTableForms) {
    // Every day of 1900 to 2029: the last is 2029-12-31.
    Outcome result = run({"48.39", "-4.49", "--series", "1900:2030:1d"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> days = split(result.out, '\n');
    EXPECT_EQ(days.size(), 47482u);
    EXPECT_EQ(days.front().substr(0, 10), "1900-01-01");
    EXPECT_EQ(days.back().substr(0, 10), "2029-12-31");
    // A month from the 31st keeps the last day of shorter months.
    result = run({"48.39", "-4.49", "--series", "2024-01-31:2024-05-01:1m", "--format", "csv", "--header"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> rows = split(result.out, '\n');
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], "date,declination_deg,declination_change_deg_per_year,model");
    EXPECT_EQ(rows[1].substr(0, 11), "2024-01-31,");
    EXPECT_EQ(rows[2].substr(0, 11), "2024-02-29,");
    EXPECT_EQ(rows[3].substr(0, 11), "2024-03-31,");
    EXPECT_EQ(rows[4].substr(0, 11), "2024-04-30,");
}

TEST_F(ThroughTime, SeriesRefusals) {
    const struct {
        QStringList arguments;
        int status;
        std::string err;
    } cases[] = {
        {{"--series", "1899:1901:1y"},
         kDataError,
         "declimap: --series: no model for 1899-01-01: the library covers 1900-01-01 to 2029-12-31\n"},
        {{"--series", "2020:2020"},
         kUsage,
         "declimap: --series: '2020' is not after '2020': the series runs from FROM up to TO\n"},
        {{"--series", "2020:2021:0d"}, kUsage, "declimap: --series: '0d' is not a step such as 1y, 6m or 10d\n"},
        {{"--series", "2020-02-30:2021"},
         kUsage,
         "declimap: --series: '2020-02-30' is no year or day of the calendar (YYYY or YYYY-MM-DD)\n"},
        {{"--series", "2020:2021", "--batch"},
         kUsage,
         "declimap: --batch reads the places from its input: no --latitude, --longitude or --place with it\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        QStringList arguments = c.arguments;
        if (!arguments.contains(QStringLiteral("--batch")))
            arguments << "--latitude"
                      << "1"
                      << "--longitude"
                      << "2";
        else
            arguments << "--latitude"
                      << "1";
        const Outcome result = run(arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.err);
    }
}

// ---- --field ----

TEST_F(ThroughTime, FieldAgainstTheIndependentSum) {
    const struct {
        double latitude, longitude, altitude_m;
        const char* date;
        int year, month, day;
    } cases[] = {{48.39, -4.49, 0, "1962-05-01", 1962, 5, 1},
                 {-33.9, 18.4, 1200, "2026-06-01", 2026, 6, 1},
                 {78.2, 15.6, 0, "2024-12-31", 2024, 12, 31}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        const Outcome result =
            run({"--latitude", QString::number(c.latitude), "--longitude", QString::number(c.longitude), "--altitude",
                 QString::number(c.altitude_m), "--date", c.date, "--field", "--precision", "6"});
        ASSERT_EQ(result.status, 0) << result.err;
        std::map<std::string, std::string> values;
        for (const std::string& pair : split(result.out.substr(0, result.out.size() - 1), ' ')) {
            const std::size_t equals = pair.find('=');
            ASSERT_NE(equals, std::string::npos) << pair;
            values[pair.substr(0, equals)] = pair.substr(equals + 1);
        }
        // The date as the program counts it, a decimal year in double.
        const double year = decimal_year(c.year, c.month, c.day);
        ReferenceModel reference;
        ASSERT_TRUE(year < 2025 ? read_reference_igrf(kIgrfTable, year, &reference)
                                : read_reference_model(kWmm2025, &reference));
        EXPECT_EQ(values["model"], year < 2025 ? "IGRF-14" : "WMM-2025");
        // And the place.
        const double km = c.altitude_m / 1000.0;
        const double latitude = c.latitude, longitude = c.longitude;
        const ReferenceField f = reference_field(reference, latitude, longitude, km, year);
        const ReferenceRate r = reference_rate(reference, latitude, longitude, km, year);
        // dH, dF and dI from the components' rates, the textbook way.
        const double dh = (f.x * r.dx + f.y * r.dy) / f.h;
        const double df = (f.x * r.dx + f.y * r.dy + f.z * r.dz) / f.ti;
        const double di = (f.h * r.dz - f.z * dh) / (f.ti * f.ti) * 180.0 / M_PI;
        // The values are computed in double from the place and date as given and printed with
        // 6 decimals: the last printed digit (5e-7) and the two sums' order are all that differ.
        const double nT = 1e-5, degrees = 1e-6;
        const std::pair<const char*, std::pair<double, double>> expected[] = {
            {"X", {f.x, nT}},      {"Y", {f.y, nT}},         {"Z", {f.z, nT}},        {"H", {f.h, nT}},
            {"F", {f.ti, nT}},     {"I", {f.dip, degrees}},  {"D", {f.dec, degrees}}, {"dX", {r.dx, nT}},
            {"dY", {r.dy, nT}},    {"dZ", {r.dz, nT}},       {"dH", {dh, nT}},        {"dF", {df, nT}},
            {"dI", {di, degrees}}, {"dD", {r.ddec, degrees}}};
        for (const auto& [name, value] : expected) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(values.count(name));
            EXPECT_NEAR(std::stod(values[name]), value.first, value.second);
        }
    }
}

// ---- --map-declination and a bearing carried between dates ----

TEST_F(ThroughTime, MapDeclinationBroughtUpToDate) {
    const Outcome result = run({"--latitude", "48.39", "--longitude", "-4.49", "--date", "2026-01-01",
                                "--map-declination", "4\u00b030'W 1985 8'E"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = split(result.out, '\n');
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "map 4\u00b030\u2032 W in 1985, 0\u00b008\u2032 E a year");
    // By hand: -4.5 + 8/60 * (2026 - 1985) = -4.5 + 5.4667 = 0.97.
    EXPECT_EQ(lines[1], "map on 2026-01-01 0.97 (magnetic north 0\u00b058\u2032 E of true north)");
    ReferenceModel reference;
    ASSERT_TRUE(read_reference_model(kWmm2025, &reference));
    const double model_deg = reference_field(reference, 48.39, -4.49, 0, 2026.0).dec;
    char expected[64];
    std::snprintf(expected, sizeof expected, "model on 2026-01-01 %.2f", model_deg);
    EXPECT_EQ(lines[2].substr(0, std::string(expected).size()), expected);
    std::snprintf(expected, sizeof expected, "difference %.2f", model_deg - (-4.5 + 41.0 * 8.0 / 60.0));
    EXPECT_EQ(lines[3].substr(0, std::string(expected).size()), expected);

    const Outcome bad = run({"--latitude", "1", "--longitude", "2", "--map-declination", "4 degrees"});
    EXPECT_EQ(bad.status, kUsage);
    EXPECT_EQ(bad.err, "declimap: --map-declination: no year after the declination (such as 1985)\n");
}

TEST_F(ThroughTime, BearingCarriedBetweenDates) {
    const Outcome result = run({"--latitude", "48.39", "--longitude", "-4.49", "--bearing", "45", "--from", "magnetic",
                                "--on", "1905-01-01", "--to", "2026-01-01"});
    ASSERT_EQ(result.status, 0) << result.err;
    ReferenceModel then, now;
    ASSERT_TRUE(read_reference_igrf(kIgrfTable, 1905.0, &then));
    ASSERT_TRUE(read_reference_model(kWmm2025, &now));
    const double then_deg = reference_field(then, 48.39, -4.49, 0, 1905.0).dec;
    const double now_deg = reference_field(now, 48.39, -4.49, 0, 2026.0).dec;
    // True = magnetic + declination then; magnetic now = true - declination now.
    const std::vector<std::string> lines = split(result.out, '\n');
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NEAR(std::stod(lines[0].substr(5)), 45 + then_deg, 0.006);
    EXPECT_EQ(lines[2].substr(0, 34), "magnetic on 1905-01-01 45.00 (decl");
    EXPECT_NEAR(std::stod(lines[3].substr(23)), 45 + then_deg - now_deg, 0.006);

    // Before the library: refused naming its span.
    const Outcome refused = run({"--latitude", "48.39", "--longitude", "-4.49", "--bearing", "45", "--from", "magnetic",
                                 "--on", "1885-06-01", "--to", "today"});
    EXPECT_EQ(refused.status, kDataError);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "declimap: no model for --on 1885-06-01: the library covers 1900-01-01 to 2029-12-31\n");
    const Outcome alone = run({"--latitude", "1", "--longitude", "2", "--on", "1950-01-01"});
    EXPECT_EQ(alone.status, kUsage);
    EXPECT_EQ(alone.err, "declimap: --on and --to carry a --bearing between dates\n");
}

// A bearing carried turns by the grid --grid-crs names, as --bearing alone does: carried to its
// own date it reads as --bearing on that date, on the British National Grid and on UTM alike.
TEST_F(ThroughTime, BearingCarriedOnTheGridOfGridCrs) {
    for (const char* crs : {"auto", "EPSG:27700", "utm"}) {
        SCOPED_TRACE(crs);
        const Outcome plain = run({"--latitude", "51.5", "--longitude", "-0.13", "--date", "2026-06-01", "--bearing",
                                   "45", "--from", "grid", "--grid-crs", crs});
        ASSERT_EQ(plain.status, 0) << plain.err;
        const Outcome carried = run({"--latitude", "51.5", "--longitude", "-0.13", "--bearing", "45", "--from", "grid",
                                     "--on", "2026-06-01", "--to", "2026-06-01", "--grid-crs", crs});
        ASSERT_EQ(carried.status, 0) << carried.err;
        // plain: true, grid, magnetic; carried: true, grid, magnetic on each date.
        const std::vector<std::string> a = split(plain.out, '\n'), b = split(carried.out, '\n');
        ASSERT_EQ(a.size(), 3u) << plain.out;
        ASSERT_EQ(b.size(), 4u) << carried.out;
        EXPECT_EQ(b[0], a[0]);
        EXPECT_EQ(b[1], a[1]);
        EXPECT_EQ(b[2].substr(0, 28), "magnetic on 2026-06-01 " + a[2].substr(9, 5));
    }
    // The two grids differ here by 0.78 degrees (1.47 against UTM's 2.25): the test can tell them apart.
    const Outcome national = run({"--latitude", "51.5", "--longitude", "-0.13", "--bearing", "45", "--from", "grid",
                                  "--on", "2026-06-01", "--grid-crs", "auto"});
    const Outcome utm =
        run({"--latitude", "51.5", "--longitude", "-0.13", "--bearing", "45", "--from", "grid", "--on", "2026-06-01"});
    ASSERT_EQ(national.status, 0) << national.err;
    ASSERT_EQ(utm.status, 0) << utm.err;
    EXPECT_NEAR(std::stod(split(utm.out, '\n')[0].substr(5)) - std::stod(split(national.out, '\n')[0].substr(5)), 0.78,
                0.02);
    // A grid that does not reach the place is refused as for --bearing alone.
    const Outcome outside = run({"--latitude", "46.948", "--longitude", "7.4474", "--bearing", "45", "--from", "grid",
                                 "--on", "2026-06-01", "--grid-crs", "EPSG:27700"});
    EXPECT_EQ(outside.status, kDataError);
    EXPECT_EQ(outside.out, "");
    // One EPSG grid is for a single place; a batch takes each line's country grid (auto).
    const Outcome batch = run({"--batch", "--format", "csv", "--grid", "--grid-crs", "EPSG:27700"}, "51.5 -0.13\n");
    EXPECT_EQ(batch.status, kUsage);
    EXPECT_EQ(batch.err, "declimap: --grid-crs EPSG:XXXX answers for a single place; a batch takes auto or utm\n");
}

// --grid-crs auto in a batch: each line in its country's grid, as --grid-crs auto answers for
// that place alone; at sea UTM.
TEST_F(ThroughTime, ABatchTakesEachLinesCountryGrid) {
    const char* places[] = {"56.7969 -5.0036", "53.35 -6.26", "46.948 7.4474", "45 -30"};
    std::string input;
    for (const char* place : places)
        input += std::string(place) + "\n";
    const Outcome batch =
        run({"--batch", "--format", "tsv", "--grid", "--grid-crs", "auto", "--date", "2026-06-01", "--header"},
            QByteArray::fromStdString(input));
    ASSERT_EQ(batch.status, 0) << batch.err;
    const std::vector<std::string> rows = split(batch.out, '\n');
    ASSERT_EQ(rows.size(), 5u) << batch.out;
    EXPECT_NE(rows[0].find("\tgrid\tconvergence_deg\tgrid_magnetic_angle_deg\treference\t"), std::string::npos)
        << rows[0];
    const char* grids[] = {"EPSG:27700", "EPSG:29903", "EPSG:2056", "26T"};
    for (std::size_t i = 0; i < std::size(places); ++i) {
        SCOPED_TRACE(places[i]);
        const std::vector<std::string> cells = split(rows[i + 1] + "\t", '\t');
        ASSERT_EQ(cells.size(), 13u) << rows[i + 1];
        EXPECT_EQ(cells[8], grids[i]);
        const QStringList place = QString::fromLatin1(places[i]).split(QLatin1Char(' '));
        const Outcome single = run({"--latitude", place[0], "--longitude", place[1], "--grid", "--grid-crs", "auto",
                                    "--all", "--date", "2026-06-01"});
        ASSERT_EQ(single.status, 0) << single.err;
        // The single place's columns: declination, convergence, grid-magnetic angle, ...
        const std::vector<std::string> columns = split(split(single.out, '\n')[0], ' ');
        ASSERT_GE(columns.size(), 3u) << single.out;
        EXPECT_EQ(cells[9], columns[1]) << single.out;
        EXPECT_EQ(cells[10], columns[2]) << single.out;
    }
}

// ---- The batch as a table ----

TEST_F(ThroughTime, TableBatchHasOneColumnSetForEveryKindOfLine) {
    const QByteArray input =
        "48.39 -4.49\n"
        "48.39,-4.49,100,2020-06-01\n"
        "\n"
        "# a comment\n"
        "48\u00b023'24\"N 4\u00b029'24\"W 0 2026-01-01\n"
        "no place\n"
        "95 0\n"
        "85 10 0 2026-01-01\n"
        "-89.5 0 0 2026-01-01\n";
    for (const char* format : {"tsv", "csv"}) {
        SCOPED_TRACE(format);
        const char separator = std::string(format) == "tsv" ? '\t' : ',';
        const Outcome result = run(
            {"--batch", "--format", format, "--header", "--grid", "--field", "--all", "--date", "2026-01-01"}, input);
        EXPECT_EQ(result.status, kDataError);
        const std::vector<std::string> rows = split(result.out, '\n');
        ASSERT_EQ(rows.size(), 8u);  // the header and seven places; blank and comment lines have none
        const std::vector<std::string> header = split(rows[0], separator);
        EXPECT_EQ(header.front(), "line");
        EXPECT_EQ(header.back(), "status");
        EXPECT_EQ(header.size(), 8u + 5u + 4u + 14u + 1u);
        const char* const status[] = {"ok", "ok", "ok", "not-a-place", "out-of-range", "ok", "ok"};
        const char* const line_numbers[] = {"1", "2", "5", "6", "7", "8", "9"};
        for (std::size_t i = 1; i < rows.size(); ++i) {
            SCOPED_TRACE(rows[i]);
            std::vector<std::string> cells = split(rows[i], separator);
            if (rows[i].back() == separator)
                cells.emplace_back();
            EXPECT_EQ(cells.size(), header.size());
            EXPECT_EQ(cells.front(), line_numbers[i - 1]);
            EXPECT_EQ(cells.back(), status[i - 1]);
        }
        // The inputs echoed as read: the degrees and minutes of line 5 are 48.39 and -4.49.
        const std::vector<std::string> dms = split(rows[3], separator);
        EXPECT_EQ(dms[1], "48.39");
        EXPECT_EQ(dms[2], "-4.49");
        EXPECT_EQ(dms[3], "0");
        EXPECT_EQ(dms[4], "2026-01-01");
        const std::vector<std::string> comma = split(rows[2], separator);
        EXPECT_EQ(comma[3], "100");
        EXPECT_EQ(comma[4], "2020-06-01");
        EXPECT_EQ(comma[7], "IGRF-14");
        // Polar: the grid is UPS and the grid variation is given.
        const std::vector<std::string> polar = split(rows[6], separator);
        // Columns: line, the four inputs, declination, change, model; with --all inclination, F,
        // H, uncertainty, grid variation (12); with --grid the zone (13).
        EXPECT_NE(polar[12], "");
        EXPECT_EQ(split(rows[1], separator)[12], "");  // no grid variation below 55 degrees
        EXPECT_EQ(polar[13], "UPS N");
        EXPECT_EQ(split(rows[7], separator)[13], "UPS S");
        EXPECT_NE(result.err.find("declimap: line 6: "), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("declimap: line 7: latitude 95 is out of range"), std::string::npos) << result.err;
    }
}

// The tables (--format) are written by one thread whatever --threads says, the plain batch by
// as many: either way the rows and the lines come in the order the places went in, the same
// bytes as on one thread, over more places than a chunk holds.
TEST_F(ThroughTime, ThreadsKeepTheOrderOfTablesAndOfThePlainBatch) {
    QByteArray input;
    for (int i = 0; i < 80000; ++i) {
        input += QByteArray::number(-80 + (i * 7) % 160) + " " + QByteArray::number(-170 + (i * 13) % 340) + "\n";
        if (i % 1000 == 0)
            input += "# a comment\n\nno place\n";
    }
    ASSERT_GT(input.size(), 2 * (1 << 18));  // two chunks of the threaded batch (cli/batch.h)
    for (const char* format : {"plain", "tsv", "csv", "geojson"}) {
        SCOPED_TRACE(format);
        QStringList arguments = {"--batch", "--date", "2026-01-01"};
        if (std::string(format) != "plain")
            arguments << "--format" << format;
        const Outcome one = run(arguments + QStringList{"--threads", "1"}, input);
        EXPECT_EQ(one.status, kDataError) << one.err;
        for (const char* threads : {"2", "8"}) {
            const Outcome many = run(arguments + QStringList{"--threads", threads}, input);
            EXPECT_EQ(many.status, one.status);
            EXPECT_TRUE(many.out == one.out) << threads << " threads: the output differs";
            EXPECT_EQ(many.err, one.err);
        }
    }
}

// A map's grid reference stands for latitude and longitude on a table's line as on --place: the
// row answers for the place --place finds; one the grid refuses is a bad row with the grid's reason.
TEST_F(ThroughTime, TableBatchReadsMapGridReferences) {
    const Outcome single = run({"--place", "TQ 30073 80353", "--date", "2026-06-01"});
    ASSERT_EQ(single.status, 0) << single.err;
    const Outcome table = run({"--batch", "--format", "tsv", "--date", "2026-06-01"},
                              "TQ 30073 80353 120 2026-06-01\nEPSG:27700 2600000 1200000\nEPSG:2056 2600000 1200000\n");
    EXPECT_EQ(table.status, kDataError);
    const std::vector<std::string> rows = split(table.out, '\n');
    ASSERT_EQ(rows.size(), 3u) << table.out;
    std::vector<std::vector<std::string>> cells;
    for (const std::string& row : rows) {
        cells.push_back(split(row + "\t", '\t'));
        ASSERT_EQ(cells.back().size(), 9u) << row;
    }
    // 51.50715, -0.12717 as --place reports the square's centre; its altitude and date as written.
    EXPECT_NEAR(std::stod(cells[0][1]), 51.50715, 1e-5);
    EXPECT_NEAR(std::stod(cells[0][2]), -0.12717, 1e-5);
    EXPECT_EQ(cells[0][3], "120");
    EXPECT_EQ(cells[0][4], "2026-06-01");
    EXPECT_EQ(cells[0][5] + "\n", single.out.substr(single.out.find_last_of(' ', single.out.size()) + 1));
    EXPECT_EQ(cells[0][8], "ok");
    EXPECT_EQ(cells[1][8], "not-a-place");
    EXPECT_EQ(cells[1][1], "");
    EXPECT_NE(table.err.find("line 2: grid reference 'EPSG:27700 2600000 1200000': "), std::string::npos) << table.err;
    EXPECT_NE(table.err.find("outside the area of British National Grid"), std::string::npos) << table.err;
    EXPECT_NEAR(std::stod(cells[2][1]), 46.95108, 1e-5);
    EXPECT_EQ(cells[2][8], "ok");
}

TEST_F(ThroughTime, CsvWithANamedHeaderInAnyOrder) {
    const QByteArray input =
        "name,Date,LON,altitude,lat\n"
        "Brest,2020-01-01,-4.49,50,48.39\n"
        "\"Cape, Town\",2026-06-01,18.4,,-33.9\n";
    const Outcome named = run({"--batch", "--format", "csv", "--precision", "4"}, input);
    ASSERT_EQ(named.status, 0) << named.err;
    const Outcome plain =
        run({"--batch", "--format", "csv", "--precision", "4"}, "48.39 -4.49 50 2020-01-01\n-33.9 18.4 0 2026-06-01\n");
    ASSERT_EQ(plain.status, 0) << plain.err;
    // The same places in both forms: the same rows, line numbers apart, and the name column
    // carried through unchanged after the line number.
    const std::vector<std::string> a = split(named.out, '\n'), b = split(plain.out, '\n');
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    const std::string carried[] = {"Brest", "\"Cape, Town\""};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string row = a[i].substr(a[i].find(',') + 1);
        EXPECT_EQ(row.substr(0, carried[i].size() + 1), carried[i] + ",");
        EXPECT_EQ(row.substr(carried[i].size()), b[i].substr(b[i].find(',')));
    }
}

TEST_F(ThroughTime, GeoJsonReadBackByOgrinfo) {
    const Outcome result =
        run({"--batch", "--format", "geojson", "--date", "2026-01-01"}, "48.39 -4.49\nnot a place\n-33.9 18.4 1200\n");
    EXPECT_EQ(result.status, kDataError);
    const QString file = write(QStringLiteral("places.geojson"), QByteArray::fromStdString(result.out));
    QProcess ogrinfo;
    ogrinfo.start(kOgrinfo, {QStringLiteral("-ro"), QStringLiteral("-al"), file});
    ASSERT_TRUE(ogrinfo.waitForFinished(60000));
    ASSERT_EQ(ogrinfo.exitCode(), 0) << ogrinfo.readAllStandardError().toStdString();
    const std::string info = ogrinfo.readAllStandardOutput().toStdString();
    EXPECT_NE(info.find("Feature Count: 3"), std::string::npos) << info;
    EXPECT_NE(info.find("POINT (-4.49 48.39)"), std::string::npos) << info;
    EXPECT_NE(info.find("POINT (18.4 -33.9)"), std::string::npos) << info;
    EXPECT_NE(info.find("status (String) = not-a-place"), std::string::npos) << info;
    EXPECT_NE(info.find("model (String) = WMM-2025"), std::string::npos) << info;
}

// ---- --add-model ----

TEST_F(ThroughTime, AddModelThenBothAnswerWithIt) {
    const QString next = nextModel(QStringLiteral("wmm2030.cof"), "2030.0", "WMM-2030");
    // Before: no model for 2031.
    Outcome result = run({"48.39", "-4.49", "--date", "2031-06-01", "--all"});
    EXPECT_EQ(result.status, kDataError);

    result = run({"--add-model", next});
    ASSERT_EQ(result.status, 0) << result.err;
    const QString added = data_.filePath(QStringLiteral("declimap/models/WMM2030/WMM.COF"));
    EXPECT_EQ(result.out, "added WMM-2030 (2030.0 to 2035.0) as " + added.toStdString() + "\n");
    EXPECT_TRUE(QFile::exists(added));

    result = run({"48.39", "-4.49", "--date", "2031-06-01", "--all"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find(" WMM-2030"), std::string::npos) << result.out;
    // The library's earlier days still answer with their own model.
    result = run({"48.39", "-4.49", "--date", "2026-06-01", "--all"});
    EXPECT_NE(result.out.find(" WMM-2025"), std::string::npos) << result.out;

    // Again: a duplicate, refused unless --force.
    result = run({"--add-model", next});
    EXPECT_EQ(result.status, kDataError);
    EXPECT_NE(result.err.find("already has a model WMM2030: --force"), std::string::npos) << result.err;
    result = run({"--add-model", next, "--force"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.substr(0, 17), "replaced WMM-2030");
}

TEST_F(ThroughTime, AddModelRefusals) {
    // A shipped model's name.
    const QString shipped = nextModel(QStringLiteral("shipped.COF"), "2025.0", "WMM-2025");
    Outcome result = run({"--add-model", shipped});
    EXPECT_EQ(result.status, kDataError);
    EXPECT_EQ(result.err,
              "declimap: --add-model: WMM-2025: the installed library already has a model WMM2025: --force to put "
              "this one in its place\n");
    // A malformed file: the loader's message, status 2, nothing copied.
    const QString bad =
        write(QStringLiteral("bad.COF"),
              "    2030.0          WMM-2030\n  1  0  -29351.8       0.0       12.0        0.0\n  1  1  x\n");
    result = run({"--add-model", bad});
    EXPECT_EQ(result.status, kCoefficientFile);
    EXPECT_EQ(result.err, "declimap: --add-model: " + bad.toStdString() + ": line 3: not a number\n");
    EXPECT_FALSE(QDir(data_.filePath(QStringLiteral("declimap/models/WMM2030"))).exists());
    // A name that is no folder of a library.
    const QString other = nextModel(QStringLiteral("other.COF"), "2030.0", "../../evil");
    result = run({"--add-model", other});
    EXPECT_EQ(result.status, kCoefficientFile);
    EXPECT_FALSE(QDir(data_.path()).exists(QStringLiteral("declimap")));
}

TEST_F(ThroughTime, AddModelWhereTheUserLibraryIs) {
    const QString next = nextModel(QStringLiteral("wmm2030.cof"), "2030.0", "WMM-2030");
    // XDG_DATA_HOME unset: below HOME.
    QTemporaryDir home;
    environment_.remove(QStringLiteral("XDG_DATA_HOME"));
    environment_.insert(QStringLiteral("HOME"), home.path());
    Outcome result = run({"--add-model", next});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral(".local/share/declimap/models/WMM2030/WMM.COF"))));
    // XDG_DATA_HOME where no folder can be made (a file stands there), whoever runs the test.
    const QString file = write(QStringLiteral("a-file"), "x");
    environment_.insert(QStringLiteral("XDG_DATA_HOME"), file);
    result = run({"--add-model", next});
    EXPECT_EQ(result.status, kOutputError);
    EXPECT_NE(result.err.find("declimap: --add-model: " + file.toStdString() + "/declimap/models/WMM2030: "),
              std::string::npos)
        << result.err;
}

// The plain batch takes the same forms of place as --place, and answers them as their plain
// numbers; its other lines, and a line that is no place, are as they always were.
TEST_F(ThroughTime, PlainBatchTakesEveryFormOfPlace) {
    const QByteArray forms =
        "48.39,-4.49\n"
        "48\u00b023'24\"N 4\u00b029'24\"W 120 1962-05-01\n"
        "N 48\u00b023.4' W 4\u00b029.4'\n"
        "31UDQ4825111932\n"
        "N 48 23.4 W 4 29.4\n"  // degrees and minutes with blanks, as --place takes them
        "48 -4 0 2026-02-30\n";
    const QByteArray plain =
        "48.39 -4.49\n"
        "48.39 -4.49 120 1962-05-01\n"
        "48.39 -4.49\n"
        "48.8582 2.294496\n"
        "48.39 -4.49\n";
    const Outcome a = run({"--batch", "--date", "2026-06-01", "--all"}, forms);
    const Outcome b = run({"--batch", "--date", "2026-06-01", "--all"}, plain);
    EXPECT_EQ(a.status, kDataError);
    ASSERT_EQ(b.status, 0) << b.err;
    const std::vector<std::string> lines = split(a.out, '\n');
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(a.out.substr(0, b.out.size()), b.out);
    EXPECT_EQ(lines[5], "nan nan nan nan nan nan nan nan");
    EXPECT_EQ(a.err.rfind("declimap: line 6: ", 0), 0u) << a.err;
}

// An IGRF table is added as the next generation, which then answers the years it holds.
TEST_F(ThroughTime, AddModelTakesAnIgrfTable) {
    QFile table(QString::fromStdString(kIgrfTable));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    const QString next = write(QStringLiteral("igrf15coeffs.txt"), table.readAll());
    Outcome result = run({"--add-model", next});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "added IGRF-15 (1900.0 to 2030.0) as " +
                              data_.filePath(QStringLiteral("declimap/models/IGRF15/igrf14coeffs.txt")).toStdString() +
                              "\n");
    result = run({"48.39", "-4.49", "--date", "1962-05-01", "--all"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find(" IGRF-15"), std::string::npos) << result.out;
    // A table cut short is refused with the table reader's message.
    const QString cut = write(QStringLiteral("igrf16coeffs.txt"), "# IGRF\ng/h n m 1900.0 1905.0 2025-30\ng 1 0 x\n");
    result = run({"--add-model", cut});
    EXPECT_EQ(result.status, kCoefficientFile);
    EXPECT_NE(result.err.find("igrf16coeffs.txt: line 3: "), std::string::npos) << result.err;
    EXPECT_FALSE(QDir(data_.filePath(QStringLiteral("declimap/models/IGRF16"))).exists());
}

namespace {

// ---- Batches as spreadsheets and GIS programs save them ----

struct SheetCase {
    const char* name;
    QByteArray input;
    // The first row's cells, after the line number: the carried columns, then latitude and
    // longitude as written back; and its status.
    std::vector<std::string> echoed;
    const char* status;
};

// Every file names Brest (48.39 N, 4.49 W) in its own way: each row must answer for Brest.
TEST_F(ThroughTime, SpreadsheetCsvsAreReadByTheirHeaderNames) {
    const SheetCase cases[] = {
        // A byte-order mark before "lon,lat": the header still read, the columns never swapped.
        {"byte-order mark", "\xEF\xBB\xBFlon,lat\n-4.49,48.39\n", {"48.39", "-4.49"}, "ok"},
        {"Y,X", "Y,X\n48.39,-4.49\n", {"48.39", "-4.49"}, "ok"},
        {"x,y in capitals", "X,Y,ALT\n-4.49,48.39,0\n", {"48.39", "-4.49"}, "ok"},
        // ';' between the fields with decimal commas, an id column carried through.
        {"semicolons and decimal commas", "id;Latitude;Longitude\n7;48,39;-4,49\n", {"7", "48,39", "-4,49"}, "ok"},
        // Quoted fields, a name column and an id, in any order.
        {"quoted, carried",
         "\"id\",\"Name\",\"lat\",\"long\"\n\"A-1\",\"Brest, port\",48.39,-4.49\n",
         {"A-1", "Brest, port", "48.39", "-4.49"},
         "ok"},
        // Degrees and minutes come back as they were typed, not as a float's digits.
        {"degrees and minutes", "lat,lon\n48°23.4'N,4°29.4'W\n", {"48°23.4'N", "4°29.4'W"}, "ok"},
        // A place column, by name.
        {"place column", "place,date\nBrest,2026-06-01\n", {"Brest", "48.39029", "-4.48628"}, "ok"},
    };
    const Outcome brest = run({"--batch", "--format", "tsv", "--date", "2026-06-01"}, "48.39 -4.49\n");
    ASSERT_EQ(brest.status, 0) << brest.err;
    const std::vector<std::string> reference = split(brest.out + "\t", '\t');
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome result = run({"--batch", "-", "--format", "tsv", "--date", "2026-06-01"}, c.input);
        EXPECT_EQ(result.status, 0) << result.err;
        const std::vector<std::string> rows = split(result.out, '\n');
        ASSERT_EQ(rows.size(), 1u) << result.out;
        const std::vector<std::string> cells = split(rows[0] + "\t", '\t');
        ASSERT_EQ(cells.size(), reference.size() + c.echoed.size() - 2) << rows[0];
        EXPECT_EQ(cells[0], "2") << rows[0];  // the file's own line number, its header line 1
        for (std::size_t i = 0; i < c.echoed.size(); ++i)
            EXPECT_EQ(cells[1 + i], c.echoed[i]) << rows[0];
        EXPECT_EQ(cells.back(), c.status) << rows[0];
        // The declination of Brest (the place column's Brest is the gazetteer's: 0.02' away).
        const std::size_t declination = 1 + c.echoed.size() + 2;
        EXPECT_EQ(cells[declination], reference[5]) << rows[0];
    }
}

// A first line of words that names no latitude and longitude is refused by name, and so is
// every line after it: never read with the columns guessed.
TEST_F(ThroughTime, AHeaderThatCannotBeUnderstoodIsRefused) {
    const Outcome result = run({"--batch", "-", "--format", "csv", "--date", "2026-06-01"},
                               "\xEF\xBB\xBF"
                               "easting,northing\n-4.49,48.39\n");
    EXPECT_EQ(result.status, kDataError);
    const std::vector<std::string> rows = split(result.out, '\n');
    ASSERT_EQ(rows.size(), 2u) << result.out;
    for (const std::string& row : rows)
        EXPECT_EQ(row.substr(row.rfind(',') + 1), "bad-header") << row;
    EXPECT_NE(result.err.find("line 1: header 'easting,northing' names no latitude and longitude column"),
              std::string::npos)
        << result.err;
}

// Names on a batch line, followed by an altitude and a date; a whole name only, as a batch
// has no one to tell of a partial match.
TEST_F(ThroughTime, BatchLinesByName) {
    const Outcome named = run({"--batch", "-", "--format", "tsv"}, "Paris 0 1910-06-01\nMünchen\nPariss\n");
    EXPECT_EQ(named.status, kDataError) << named.err;
    const std::vector<std::string> rows = split(named.out, '\n');
    ASSERT_EQ(rows.size(), 3u) << named.out;
    const std::vector<std::string> paris = split(rows[0] + "\t", '\t');
    EXPECT_EQ(paris[1], "48.85341");
    EXPECT_EQ(paris[2], "2.34880");
    EXPECT_EQ(paris[4], "1910-06-01");
    EXPECT_EQ(paris.back(), "ok");
    const std::vector<std::string> munich = split(rows[1] + "\t", '\t');
    EXPECT_EQ(munich[1], "48.13743");
    EXPECT_EQ(munich.back(), "ok");
    EXPECT_EQ(split(rows[2] + "\t", '\t').back(), "not-a-place");
    // The plain batch reads the same names.
    const Outcome plain = run({"--batch", "-", "--year", "2004"}, "Paris 0 1910-06-01\n48.85341 2.3488 0 1910-06-01\n");
    ASSERT_EQ(plain.status, 0) << plain.err;
    const std::vector<std::string> lines = split(plain.out, '\n');
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], lines[1]);
}

}  // namespace
