// The shipped program as a script runs it: declimap with arguments, started with neither
// DISPLAY nor QT_QPA_PLATFORM set, its standard output, standard error and exit status.
// Expected results are the dialog's: calcul_decliner in this process, written with
// QString::number as the dialog writes its result.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/geomag.h"
#include "tests/reference/reference_field.h"

namespace {

const QString kProgram = QStringLiteral(DECLIMAP_PROGRAM);
const QString kShippedCoefficients = QStringLiteral(DECLIMAP_SOURCE_DIR "/data/WMM.COF");
const QString kWmm2025Coefficients = QStringLiteral(DECLIMAP_SOURCE_DIR "/data/models/WMM2025/WMM.COF");
constexpr int kUsage = 64, kDataError = 65, kNoInput = 66, kCoefficientFile = 2;

struct Outcome {
    int status = -1;
    bool crashed = false;
    std::string out, err;
};

// The environment of every run: no display of any kind, messages in plain English.
QProcessEnvironment headless_environment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_ALL"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return environment;
}

Outcome run(const QStringList& arguments, const QString& working_dir, const QByteArray& input = {},
        const QProcessEnvironment& environment = headless_environment(), const QString& program = kProgram) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(working_dir);
    process.setProcessEnvironment(environment);
    // A run that aborts leaves no core file behind.
    process.setChildProcessModifier([] {
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
    });
    process.start();
    Outcome result;
    if (!process.waitForStarted(30000)) {
        ADD_FAILURE() << "declimap did not start: " << process.errorString().toStdString();
        return result;
    }
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "declimap did not finish";
    }
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.status = process.exitCode();
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    return result;
}

void use_coefficients(const QString& path) {
    set_coefficient_file(QFile::encodeName(path).constData());
}

// The dialog's result for the place, as text: calcul_decliner of the float values the
// dialog's fields hold, QString::number as the dialog writes it, nan where it shows nothing.
std::string dialog_text(float value, int precision = 2) {
    if (!std::isfinite(value)) return "nan";
    return QString::number(static_cast<double>(value), 'f', precision).toStdString();
}

std::string declination(double latitude, double longitude, double year, double altitude_m = 0.0, int precision = 2) {
    return dialog_text(calcul_decliner(static_cast<float>(latitude), static_cast<float>(longitude),
                                       static_cast<float>(year), static_cast<float>(altitude_m)),
                       precision);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::size_t column_count(const std::string& line) {
    std::istringstream in(line);
    std::size_t count = 0;
    for (std::string column; in >> column;) ++count;
    return count;
}

// Every test runs in a fresh folder holding the shipped WMM.COF.
class Program : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QFile::copy(kShippedCoefficients, dir_.filePath(QStringLiteral("WMM.COF"))));
        use_coefficients(kShippedCoefficients);
    }
    void TearDown() override { set_coefficient_file(nullptr); }

    Outcome run_here(const QStringList& arguments, const QByteArray& input = {}) {
        return run(arguments, dir_.path(), input);
    }
    QString write_file(const QString& name, const QByteArray& bytes) {
        QFile file(dir_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QTemporaryDir dir_;
};

// ---- Usage, errors, ranges ----

TEST_F(Program, UsageErrorsAndRangesAnswerWithOneLineAndTheirStatus) {
    const QString version_line = QStringLiteral("declimap " DECLIMAP_VERSION "\n");
    const struct {
        QStringList arguments;
        std::string out;  // exact, or, when starting with '~', a piece of it
        std::string err;  // exact
        int status;
    } cases[] = {
        {{"--help"}, "~Usage: declimap --latitude LAT --longitude LON", "", 0},
        {{"-h"}, "~--batch [FILE]", "", 0},
        {{"--version"}, version_line.toStdString(), "", 0},
        {{"-v"}, version_line.toStdString(), "", 0},
        {{"--foo"}, "", "declimap: unknown option '--foo'\n", kUsage},
        {{"--latitude", "1", "--longitude", "2", "-z"}, "", "declimap: unknown option '-z'\n", kUsage},
        {{"--help", "--colour"}, "", "declimap: unknown option '--colour'\n", kUsage},
        {{"--latitude"}, "", "declimap: missing value after '--latitude'\n", kUsage},
        {{"--latitude", "1", "--longitude"}, "", "declimap: missing value after '--longitude'\n", kUsage},
        {{"--latitude", "abc", "--longitude", "2"}, "", "declimap: --latitude: 'abc' is not a number\n", kUsage},
        {{"--latitude", "47,92", "--longitude", "2"}, "", "declimap: --latitude: '47,92' is not a number\n", kUsage},
        {{"--latitude", "1", "--longitude", "0x10"}, "", "declimap: --longitude: '0x10' is not a number\n", kUsage},
        {{"--latitude", "1", "--longitude", "2", "--year", "soon"}, "", "declimap: --year: 'soon' is not a number\n", kUsage},
        {{"--latitude", "1", "--longitude", "2", "--altitude", "nan"}, "", "declimap: --altitude: 'nan' is not a number\n", kUsage},
        {{"--latitude", "1", "--longitude", "2", "--altitude="}, "", "declimap: --altitude: '' is not a number\n", kUsage},
        {{"--latitude", "1", "--longitude", "2", "--precision", "13"}, "",
         "declimap: --precision: '13' is not a whole number from 0 to 12\n", kUsage},
        {{"--latitude", "1", "--longitude", "2", "--precision", "1.5"}, "",
         "declimap: --precision: '1.5' is not a whole number from 0 to 12\n", kUsage},
        {{"--latitude", "1", "--longitude", "2", "--all=yes"}, "", "declimap: unexpected value after '--all'\n", kUsage},
        {{"47.92", "5.53"}, "", "declimap: unexpected argument '47.92'\n", kUsage},
        // A negative number alone reads as options, as in any program.
        {{"47.92", "-5.53"}, "", "declimap: unknown option '-5'\n", kUsage},
        {{"--latitude", "1", "--longitude", "2", "places.txt"}, "", "declimap: unexpected argument 'places.txt'\n", kUsage},
        {{"--latitude", "1"}, "", "declimap: --longitude is missing: a place needs both --latitude and --longitude\n", kUsage},
        {{"--longitude", "1"}, "", "declimap: --latitude is missing: a place needs both --latitude and --longitude\n", kUsage},
        {{"--all"}, "", "declimap: no place: give --latitude and --longitude, or --batch\n", kUsage},
        {{"--batch", "--latitude", "1"}, "",
         "declimap: --batch reads the places from its input: no --latitude or --longitude with it\n", kUsage},
        {{"--batch", "a", "b"}, "", "declimap: unexpected argument 'b': --batch reads one FILE\n", kUsage},
        // A value out of range is checked after the usage, before the model is read.
        {{"--latitude", "90.5", "--longitude", "0"}, "",
         "declimap: --latitude: 90.5 is out of range (-90 to 90 degrees)\n", kDataError},
        {{"--latitude", "-1e39", "--longitude", "0"}, "",
         "declimap: --latitude: -1e39 is out of range (-90 to 90 degrees)\n", kDataError},
        {{"--latitude", "0", "--longitude", "-181"}, "",
         "declimap: --longitude: -181 is out of range (-180 to 180 degrees)\n", kDataError},
        {{"--latitude", "0", "--longitude", "0", "--altitude", "1000001"}, "",
         "declimap: --altitude: 1000001 is out of range (at most 1000000 metres)\n", kDataError},
        {{"--batch", "--altitude", "2e6"}, "",
         "declimap: --altitude: 2e6 is out of range (at most 1000000 metres)\n", kDataError},
        {{"--latitude", "95", "--longitude", "x"}, "", "declimap: --longitude: 'x' is not a number\n", kUsage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const Outcome result = run_here(c.arguments);
        EXPECT_FALSE(result.crashed);
        EXPECT_EQ(result.status, c.status);
        if (!c.out.empty() && c.out[0] == '~') {
            EXPECT_NE(result.out.find(c.out.substr(1)), std::string::npos) << result.out;
        } else {
            EXPECT_EQ(result.out, c.out);
        }
        EXPECT_EQ(result.err, c.err);
    }
}

TEST_F(Program, TheVersionIsTheProjects) {
    const Outcome result = run_here({"--version"});
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "declimap " DECLIMAP_VERSION "\n");
    // "declimap 1.x.y"
    unsigned major = 0, minor = 0, patch = 0;
    EXPECT_EQ(std::sscanf(DECLIMAP_VERSION, "%u.%u.%u", &major, &minor, &patch), 3);
    EXPECT_EQ(major, 1u);
}

// ---- One place ----

TEST_F(Program, APlaceGivesTheDialogsDeclination) {
    const struct {
        QStringList arguments;
        std::string out;
    } cases[] = {
        {{"--latitude", "-33.9", "--longitude", "18.4", "--year", "2004"}, declination(-33.9, 18.4, 2004)},
        {{"--latitude=-33.9", "--longitude=18.4", "--year=2004"}, declination(-33.9, 18.4, 2004)},
        {{"--year", "2002.5", "--longitude", "-5.53", "--altitude", "3500", "--latitude", "47.92"},
         declination(47.92, -5.53, 2002.5, 3500)},
        {{"--latitude", "47.92", "--longitude", "-5.53", "--year", "2004", "--altitude", "-420.5"},
         declination(47.92, -5.53, 2004, -420.5)},
        {{"--latitude", "47.92", "--longitude", "-5.53", "--year", "2004", "--precision", "0"},
         declination(47.92, -5.53, 2004, 0, 0)},
        {{"--latitude", "47.92", "--longitude", "-5.53", "--year", "2004", "--precision", "5"},
         declination(47.92, -5.53, 2004, 0, 5)},
        {{"--latitude", "47.92", "--longitude", "-5.53", "--year", "2004", "--precision", "12"},
         declination(47.92, -5.53, 2004, 0, 12)},
        {{"--latitude", "90", "--longitude", "180", "--year", "2000", "--altitude", "1000000"},
         declination(90, 180, 2000, 1000000)},
        {{"--latitude", "-90", "--longitude", "-180", "--year", "2005"}, declination(-90, -180, 2005)},
        // Beyond a float's range the altitude is -infinity: no number, as the dialog's empty field.
        {{"--latitude", "10", "--longitude", "20", "--year", "2004", "--altitude", "-1e39"}, "nan"},
        {{"--latitude", "10", "--longitude", "20", "--year", "2004", "--altitude", "-1e39", "--all"},
         "nan nan nan nan nan - WMM-2000"},
        // Blanks around a value do not count (a quoted shell variable may carry them).
        {{"--latitude", " -33.9 ", "--longitude", "18.4\t", "--year", "2004"}, declination(-33.9, 18.4, 2004)},
        // The last of a repeated option counts.
        {{"--latitude", "1", "--latitude", "-33.9", "--longitude", "18.4", "--year", "2004"},
         declination(-33.9, 18.4, 2004)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const Outcome result = run_here(c.arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.out + "\n");
        EXPECT_EQ(result.err, "");
    }
    // The reference itself must be a number at the usual places, or the comparisons above
    // would prove little.
    EXPECT_NE(declination(-33.9, 18.4, 2004), "nan");
    EXPECT_NE(declination(-33.9, 18.4, 2004), declination(47.92, -5.53, 2004));
}

TEST_F(Program, AllGivesSevenColumnsAndTheGridVariationOnlyFrom55Degrees) {
    const struct {
        const char* latitude;
        std::size_t columns;
    } cases[] = {{"10", 7}, {"54.99", 7}, {"55", 8}, {"70", 8}, {"90", 8}, {"-54.99", 7}, {"-55", 8}, {"-89", 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.latitude);
        const Outcome result =
            run_here({"--latitude", c.latitude, "--longitude", "18.4", "--year", "2004", "--all", "--precision", "3"});
        ASSERT_EQ(result.status, 0) << result.err;
        ASSERT_EQ(lines_of(result.out).size(), 1u);
        EXPECT_EQ(column_count(result.out), c.columns) << result.out;
        const double latitude = QString::fromLatin1(c.latitude).toDouble();
        EXPECT_EQ(result.out.substr(0, result.out.find(' ')), declination(latitude, 18.4, 2004, 0, 3));
    }
}

TEST_F(Program, WithoutAYearTodayCounts) {
    // Today as a decimal year, from the date before and after the run: a run across midnight
    // may take either day.
    const auto today_text = [](const QDate& date) {
        const double year = date.year() + static_cast<double>(date.dayOfYear() - 1) / date.daysInYear();
        return declination(47.92, -5.53, year, 0, 4) + "\n";
    };
    const std::string before = today_text(QDate::currentDate());
    const Outcome result = run_here({"--latitude", "47.92", "--longitude", "-5.53", "--precision", "4"});
    const std::string after = today_text(QDate::currentDate());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(result.out == before || result.out == after) << result.out << " vs " << before;
    // Today is not the default year of the dialog, 2004: the default is really another year.
    EXPECT_NE(before, declination(47.92, -5.53, 2004, 0, 4) + "\n");
}

// ---- The coefficient file ----

// A folder without WMM.COF, and no model library beside the program: the designed failure.
TEST_F(Program, AMissingCoefficientFileEndsWithStatus2AndTheDialogsMessage) {
    const QString empty = dir_.filePath(QStringLiteral("empty"));
    ASSERT_TRUE(QDir().mkpath(empty));
    // A copy of the program in a folder with no share/declimap/models beside it.
    const QString alone = dir_.filePath(QStringLiteral("bin/declimap"));
    ASSERT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("bin"))));
    ASSERT_TRUE(QFile::copy(kProgram, alone));
    for (const QStringList& arguments :
         {QStringList{"--latitude", "1", "--longitude", "2"}, QStringList{"--batch", "--all"}}) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const Outcome result = run(arguments, empty, "10 20\n", headless_environment(), alone);
        EXPECT_EQ(result.status, kCoefficientFile);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "WMM.COF: No such file or directory\n");
    }
    const Outcome named = run({"--latitude", "1", "--longitude", "2", "--coefficients", "other.cof"}, empty);
    EXPECT_EQ(named.status, kCoefficientFile);
    EXPECT_EQ(named.err, "other.cof: No such file or directory\n");
}

TEST_F(Program, ABadHeaderEndsWithStatus2AndTheDialogsMessage) {
    write_file(QStringLiteral("bad.cof"), "\n  1  0  -29615.0  0.0  14.6  0.0\n");
    const Outcome result = run_here({"--latitude", "1", "--longitude", "2", "--coefficients", "bad.cof"});
    EXPECT_EQ(result.status, kCoefficientFile);
    EXPECT_EQ(result.out, "Pb with :\"epoch\" ou \"model\" a partir de \"WMM.COF\"\n");
}

TEST_F(Program, CoefficientsNamesAnotherModel) {
    // In a folder without WMM.COF: the named file alone is read.
    const QString empty = dir_.filePath(QStringLiteral("empty"));
    ASSERT_TRUE(QDir().mkpath(empty));
    const Outcome result = run({"--latitude", "-33.9", "--longitude", "18.4", "--year", "2026.5", "--coefficients",
                            kWmm2025Coefficients, "--precision", "3"},
                           empty);
    ASSERT_EQ(result.status, 0) << result.err;
    use_coefficients(kWmm2025Coefficients);
    const std::string wmm2025 = declination(-33.9, 18.4, 2026.5, 0, 3);
    EXPECT_EQ(loaded_model_header().name, std::string("WMM-2025"));
    use_coefficients(kShippedCoefficients);
    EXPECT_EQ(result.out, wmm2025 + "\n");
    EXPECT_NE(result.out, declination(-33.9, 18.4, 2026.5, 0, 3) + "\n") << "the two models agree here: no proof";
}

// ---- The model library ----

const QString kLibraryFolder = QStringLiteral(DECLIMAP_SOURCE_DIR "/data/models");
const std::string kIgrfTable = DECLIMAP_SOURCE_DIR "/data/models/IGRF14/igrf14coeffs.txt";

// The fields of one line of --all.
std::vector<std::string> columns_of(const std::string& line) {
    std::vector<std::string> columns;
    std::istringstream in(line);
    for (std::string column; in >> column;) columns.push_back(column);
    return columns;
}

double decimal_year_of(const QDate& date) {
    return date.year() + static_cast<double>(date.dayOfYear() - 1) / date.daysInYear();
}

class Library : public Program {
protected:
    // A folder with neither WMM.COF nor models: the program takes the library installed
    // beside it (in the build tree, the repository's data/models).
    Outcome run_in_empty(const QStringList& arguments, const QByteArray& input = {}) {
        const QString empty = dir_.filePath(QStringLiteral("empty"));
        EXPECT_TRUE(QDir().mkpath(empty));
        return run(arguments, empty, input);
    }
};

// Today, where a user starts it: WMM-2025, the model of today's date, from the installed
// library or from a library folder it is started in.
TEST_F(Library, TodayIsAnsweredByTodaysModel) {
    const QStringList today = {"--latitude", "47.92", "--longitude", "-5.53", "--all", "--precision", "6"};
    const QDate before = QDate::currentDate();
    const Outcome installed = run_in_empty(today);
    const Outcome here = run(today, kLibraryFolder);
    const QDate after = QDate::currentDate();
    ASSERT_EQ(installed.status, 0) << installed.err;
    ASSERT_EQ(here.status, 0) << here.err;
    EXPECT_EQ(installed.out, here.out);
    EXPECT_EQ(installed.err, "");
    const std::vector<std::string> columns = columns_of(installed.out);
    ASSERT_EQ(columns.size(), 7u) << installed.out;
    EXPECT_EQ(columns[6], "WMM-2025");
    ReferenceModel wmm2025;
    ASSERT_TRUE(read_reference_model(DECLIMAP_SOURCE_DIR "/data/models/WMM2025/WMM.COF", &wmm2025));
    const double dec_before = reference_field(wmm2025, 47.92, -5.53, 0.0, decimal_year_of(before)).dec;
    const double dec_after = reference_field(wmm2025, 47.92, -5.53, 0.0, decimal_year_of(after)).dec;
    EXPECT_TRUE(std::fabs(std::stod(columns[0]) - dec_before) < 0.01 ||
                std::fabs(std::stod(columns[0]) - dec_after) < 0.01)
        << columns[0] << " vs " << dec_before;
    // Today's date written out gives the same.
    const Outcome dated = run_in_empty(today + QStringList{"--date", before.toString(Qt::ISODate)});
    if (QDate::currentDate() == before) {
        EXPECT_EQ(dated.out, installed.out);
    }
}

// IGRF-14 through the command line against the reference sum: dates and places, 400 km up.
TEST_F(Library, IgrfAgreesWithTheReferenceSum) {
    const struct {
        const char* date;  // a --date, or a --year when it has no hyphen
        double year;
    } dates[] = {{"1900.0", 1900.0},
                 {"1900.5", 1900.5},
                 {"1962-05-01", 1962.0 + 120.0 / 365.0},
                 {"1999-12-31", 1999.0 + 364.0 / 365.0},
                 {"2000.0", 2000.0},
                 {"2012.3", 2012.3},
                 {"2024-12-31", 2024.0 + 365.0 / 366.0},
                 {"2027.5", 2027.5}};
    const struct {
        double lat, lon, alt_km;
    } places[] = {{90, 0, 0}, {-90, 45, 0}, {70.5, -96, 0}, {86, 140, 0}, {-64, 135.5, 0}, {0, 0, 0}, {-33.9, 151.2, 400}};
    // 2027.5 is WMM-2025's by date: IGRF-14's own forecast is asked for by name.
    const QStringList named_igrf = {"--model", "IGRF14"};
    for (const auto& d : dates) {
        ReferenceModel reference;
        ASSERT_TRUE(read_reference_igrf(kIgrfTable, d.year, &reference));
        for (const auto& p : places) {
            const bool is_date = std::string(d.date).find('-') != std::string::npos;
            const QStringList arguments = QStringList{"--latitude", QString::number(p.lat), "--longitude", QString::number(p.lon),
                                           "--altitude", QString::number(p.alt_km * 1000.0),
                                           is_date ? "--date" : "--year", QString::fromLatin1(d.date),
                                           "--all", "--precision", "5"} +
                                          (d.year > 2025.0 ? named_igrf : QStringList());
            SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
            const Outcome result = run_in_empty(arguments);
            ASSERT_EQ(result.status, 0) << result.err;
            const std::vector<std::string> columns = columns_of(result.out);
            ASSERT_GE(columns.size(), 7u);
            EXPECT_EQ(columns[6], "IGRF-14");
            EXPECT_EQ(columns[5], "-");
            // The place and year go through float: well within 0.01 degree.
            EXPECT_NEAR(std::stod(columns[0]),
                        reference_field(reference, p.lat, p.lon, p.alt_km, d.year).dec, 0.01);
        }
    }
}

TEST_F(Library, EveryBoundaryAndBadDate) {
    const struct {
        const char* date;
        int status;
        const char* model;  // the model column, or the message
    } cases[] = {
        {"1899-12-31", kDataError,
         "declimap: no model for --date 1899-12-31: the library holds 1900-01-01 to 2029-12-31\n"},
        {"1900-01-01", 0, "IGRF-14"},
        {"2024-02-29", 0, "IGRF-14"},
        {"2024-12-31", 0, "IGRF-14"},
        {"2025-01-01", 0, "WMM-2025"},
        {"2028-02-29", 0, "WMM-2025"},
        {"2029-12-31", 0, "WMM-2025"},
        {"2030-01-01", kDataError,
         "declimap: no model for --date 2030-01-01: the library holds 1900-01-01 to 2029-12-31\n"},
        {"2026-02-30", kDataError, "declimap: --date: '2026-02-30' is no day of the calendar (YYYY-MM-DD)\n"},
        {"2026-13-01", kDataError, "declimap: --date: '2026-13-01' is no day of the calendar (YYYY-MM-DD)\n"},
        {"2025-02-29", kDataError, "declimap: --date: '2025-02-29' is no day of the calendar (YYYY-MM-DD)\n"},
        {"2026-1-1", kDataError, "declimap: --date: '2026-1-1' is no day of the calendar (YYYY-MM-DD)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        const Outcome result = run_in_empty({"--latitude", "47.92", "--longitude", "-5.53", "--date", c.date, "--all"});
        EXPECT_EQ(result.status, c.status) << result.err;
        if (c.status == 0) {
            const std::vector<std::string> columns = columns_of(result.out);
            ASSERT_EQ(columns.size(), 7u);
            EXPECT_EQ(columns[6], c.model);
        } else {
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err, c.model);
        }
    }
}

TEST_F(Library, ANamedModelAndTheUsageAroundIt) {
    const QStringList place = {"--latitude", "47.92", "--longitude", "-5.53", "--all"};
    const Outcome wmm2020 = run_in_empty(place + QStringList{"--model", "WMM2020", "--date", "2026-06-01"});
    ASSERT_EQ(wmm2020.status, 0) << wmm2020.err;
    EXPECT_EQ(columns_of(wmm2020.out).at(6), "WMM-2020");
    const Outcome igrf = run_in_empty(place + QStringList{"--model", "igrf14", "--date", "2026-06-01"});
    ASSERT_EQ(igrf.status, 0) << igrf.err;
    EXPECT_EQ(columns_of(igrf.out).at(6), "IGRF-14");
    EXPECT_NE(columns_of(igrf.out).at(0), columns_of(wmm2020.out).at(0));

    const Outcome unknown = run_in_empty(place + QStringList{"--model", "WMM1990"});
    EXPECT_EQ(unknown.status, kUsage);
    EXPECT_EQ(unknown.err, "declimap: --model: no model 'WMM1990' in the library; it holds IGRF14 WMM2015v2 WMM2020 WMM2025\n");
    const Outcome both = run_in_empty(place + QStringList{"--year", "2026", "--date", "2026-01-01"});
    EXPECT_EQ(both.status, kUsage);
    EXPECT_EQ(both.err, "declimap: --year and --date name the same thing: give one of them\n");
    // Where WMM.COF is, it is the model: no library, no named model.
    const Outcome in_cof_folder = run_here(place + QStringList{"--model", "WMM2020"});
    EXPECT_EQ(in_cof_folder.status, kUsage);
    // --coefficients is the designed way too, even in an empty folder.
    const Outcome chosen = run_in_empty(place + QStringList{"--coefficients", kShippedCoefficients, "--year", "2004"});
    ASSERT_EQ(chosen.status, 0) << chosen.err;
    EXPECT_EQ(columns_of(chosen.out).at(6), "WMM-2000");
}

// A library folder whose model cannot be read ends with status 2 and says which file.
TEST_F(Library, ABrokenLibraryHereIsStatus2) {
    const QString library = dir_.filePath(QStringLiteral("library"));
    ASSERT_TRUE(QDir().mkpath(library + QStringLiteral("/IGRF14")));
    QFile table(library + QStringLiteral("/IGRF14/igrf14coeffs.txt"));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write("g/h n m 1900.0 1905.0 1905-10\ng 1 0 -31543\n");
    table.close();
    const Outcome result = run({"--latitude", "1", "--longitude", "2"}, library);
    EXPECT_EQ(result.status, kCoefficientFile);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, (library + QStringLiteral("/IGRF14/igrf14coeffs.txt: line 2: a value is missing or not a number\n"))
                              .toStdString());
}

// In a WMM.COF folder a date is that file's model at the date's decimal year.
TEST_F(Library, ADateInACoefficientFileFolderIsItsDecimalYear) {
    const Outcome result = run_here({"--latitude", "47.92", "--longitude", "-5.53", "--date", "2004-07-01",
                                     "--precision", "6"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, declination(47.92, -5.53, 2004.0 + 182.0 / 366.0, 0, 6) + "\n");
}

TEST_F(Library, ABatchLineMayGiveADate) {
    const Outcome result = run_in_empty({"--batch", "--all"}, "47.92 -5.53 0 1962-05-01\n47.92 -5.53 0 2026-12-17\n");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = lines_of(result.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(columns_of(lines[0]).at(6), "IGRF-14");
    EXPECT_EQ(columns_of(lines[1]).at(6), "WMM-2025");
}

// ---- No display ----

TEST_F(Program, NeedsNoDisplayAndNeverConnectsToOne) {
    // An X display that does not exist, and the X platform asked for: a program that created
    // a GUI application would fail to connect and abort.
    QProcessEnvironment environment = headless_environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":64999"));
    environment.insert(QStringLiteral("XAUTHORITY"), dir_.filePath(QStringLiteral("no-xauthority")));
    const Outcome place = run({"--latitude", "47.92", "--longitude", "-5.53", "--year", "2004"}, dir_.path(), {}, environment);
    EXPECT_FALSE(place.crashed);
    EXPECT_EQ(place.status, 0) << place.err;
    EXPECT_EQ(place.out, declination(47.92, -5.53, 2004) + "\n");
    const Outcome batch = run({"--batch"}, dir_.path(), "47.92 -5.53 0 2004\n", environment);
    EXPECT_EQ(batch.status, 0) << batch.err;
    EXPECT_EQ(batch.out, declination(47.92, -5.53, 2004) + "\n");

    // The same environment without arguments does start the dialog, and so fails for want
    // of the display: the test above would have seen it.
    const Outcome dialog = run({}, dir_.path(), {}, environment);
    EXPECT_TRUE(dialog.crashed || dialog.status != 0);
    EXPECT_NE(dialog.err.find("could not connect to display"), std::string::npos) << dialog.err;
}

// ---- Locale ----

TEST_F(Program, NumbersKeepTheirPointInADecimalCommaLocale) {
    // fr_FR built into a private folder, as the model's tests do: the machine is not changed.
    const QString locales = dir_.filePath(QStringLiteral("locales"));
    ASSERT_TRUE(QDir().mkpath(locales));
    const std::string make = "localedef -i fr_FR -f UTF-8 '" + locales.toStdString() + "/fr_FR.UTF-8' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "localedef cannot build fr_FR.UTF-8 here";
    QProcessEnvironment french = headless_environment();
    french.insert(QStringLiteral("LOCPATH"), locales);
    french.insert(QStringLiteral("LC_ALL"), QStringLiteral("fr_FR.UTF-8"));

    // The locale is real and writes a comma: checked in this process with the same settings.
    setenv("LOCPATH", QFile::encodeName(locales).constData(), 1);
    const bool selected = std::setlocale(LC_ALL, "fr_FR.UTF-8") != nullptr;
    const std::string point = selected ? std::localeconv()->decimal_point : "";
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    ASSERT_TRUE(selected);
    ASSERT_EQ(point, ",");

    const QStringList arguments{"--latitude", "47.5", "--longitude", "-5.25", "--year", "2004.5", "--all"};
    const Outcome in_french = run(arguments, dir_.path(), {}, french);
    const Outcome in_c = run_here(arguments);
    ASSERT_EQ(in_french.status, 0) << in_french.err;
    EXPECT_EQ(in_french.out, in_c.out);
    EXPECT_EQ(in_french.out.substr(0, in_french.out.find(' ')), declination(47.5, -5.25, 2004.5));
    const Outcome batch = run({"--batch"}, dir_.path(), "47.5 -5.25 0 2004.5\n", french);
    EXPECT_EQ(batch.out, declination(47.5, -5.25, 2004.5) + "\n");
    const Outcome comma = run({"--latitude", "47,5", "--longitude", "-5,25"}, dir_.path(), {}, french);
    EXPECT_EQ(comma.status, kUsage);
}

// ---- The batch ----

TEST_F(Program, BatchFromStandardInputKeepsLinesAlignedAndNumbersTheBadOnes) {
    const QByteArray input =
        "47.92 -5.53\n"
        "\n"
        "  # a comment\n"
        "abc 3\n"
        "-33.9 18.4 1200\n"
        "1 2 3 4 5\n"
        "95 0\n"
        "70 18.4 0 2001\n"
        "\t\n"
        "10 200";
    const Outcome result = run_here({"--batch", "--year", "2003.5"}, input);
    EXPECT_EQ(result.status, kDataError);
    const std::vector<std::string> expected = {
        declination(47.92, -5.53, 2003.5), "", "  # a comment", "nan", declination(-33.9, 18.4, 2003.5, 1200),
        "nan", "nan", declination(70, 18.4, 2001), "\t", "nan",
    };
    EXPECT_EQ(lines_of(result.out), expected);
    EXPECT_EQ(result.err,
              "declimap: line 4: 'abc' is not a number\n"
              "declimap: line 6: expected latitude longitude [altitude_m [year]], found 5 fields\n"
              "declimap: line 7: latitude 95 is out of range (-90 to 90 degrees)\n"
              "declimap: line 10: longitude 200 is out of range (-180 to 180 degrees)\n");
}

TEST_F(Program, BatchWithAllHasEveryColumnAndANanForEachOnABadLine) {
    const Outcome result = run_here({"--batch", "--all", "--year", "2004"}, "10 20\n70 20\nx 1\n-60 20\n");
    EXPECT_EQ(result.status, kDataError);
    const std::vector<std::string> lines = lines_of(result.out);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(column_count(lines[0]), 7u);
    EXPECT_EQ(column_count(lines[1]), 8u);
    EXPECT_EQ(lines[2], "nan nan nan nan nan nan nan nan");
    EXPECT_EQ(column_count(lines[3]), 8u);
    EXPECT_EQ(lines[0].substr(0, lines[0].find(' ')), declination(10, 20, 2004));
    // The single place gives the same line.
    const Outcome single = run_here({"--latitude", "70", "--longitude", "20", "--year", "2004", "--all"});
    EXPECT_EQ(single.out, lines[1] + "\n");
}

TEST_F(Program, BatchTakesItsDefaultsFromYearAndAltitude) {
    const Outcome result = run_here({"--batch", "--year", "2001.75", "--altitude", "2500", "--precision", "4"},
                                "10 20\n10 20 500\n10 20 500 2004\n");
    EXPECT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> expected = {
        declination(10, 20, 2001.75, 2500, 4),
        declination(10, 20, 2001.75, 500, 4),
        declination(10, 20, 2004, 500, 4),
    };
    EXPECT_EQ(lines_of(result.out), expected);
    // Three different answers, or the defaults could have gone unused unseen.
    EXPECT_NE(expected[0], expected[1]);
    EXPECT_NE(expected[1], expected[2]);
}

TEST_F(Program, BatchReadsAFileOrStandardInputForADash) {
    const QByteArray input = "# places\n47.92 -5.53 0 2004\n-33.9 18.4 0 2002\n";
    const QString path = write_file(QStringLiteral("places.txt"), input);
    const std::string expected = "# places\n" + declination(47.92, -5.53, 2004) + "\n" + declination(-33.9, 18.4, 2002) + "\n";
    const Outcome from_file = run_here({"--batch", path});
    EXPECT_EQ(from_file.status, 0) << from_file.err;
    EXPECT_EQ(from_file.out, expected);
    const Outcome relative = run_here({"--batch", "places.txt"});
    EXPECT_EQ(relative.out, expected);
    const Outcome dash = run_here({"--batch", "-"}, input);
    EXPECT_EQ(dash.out, expected);
    const Outcome empty = run_here({"--batch"}, "");
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, "");
}

// A program that writes a place and waits for its answer before the next one gets it: the
// batch answers what it has read without waiting for a full block or the end of the input.
TEST_F(Program, BatchAnswersEachLineAsItArrives) {
    QProcess process;
    process.setProgram(kProgram);
    process.setArguments({"--batch", "--year", "2004"});
    process.setWorkingDirectory(dir_.path());
    process.setProcessEnvironment(headless_environment());
    process.start();
    ASSERT_TRUE(process.waitForStarted(30000));
    const struct {
        QByteArray line;
        std::string answer;
    } exchanges[] = {
        {"47.92 -5.53\n", declination(47.92, -5.53, 2004)},
        {"# a note\n", "# a note"},
        {"-33.9 18.4\n", declination(-33.9, 18.4, 2004)},
    };
    for (const auto& exchange : exchanges) {
        SCOPED_TRACE(exchange.line.toStdString());
        process.write(exchange.line);
        // The bound only ends a program that would never answer.
        while (!process.canReadLine() && process.waitForReadyRead(60000)) {
        }
        ASSERT_TRUE(process.canReadLine()) << "no answer before the input ended";
        EXPECT_EQ(process.readLine().toStdString(), exchange.answer + "\n");
    }
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
}

TEST_F(Program, AnUnreadableBatchFileIs66) {
    const Outcome missing = run_here({"--batch", "no-such-file"});
    EXPECT_EQ(missing.status, kNoInput);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "declimap: no-such-file: No such file or directory\n");
    const Outcome folder = run_here({"--batch", "."});
    EXPECT_EQ(folder.status, kNoInput);
    EXPECT_EQ(folder.err, "declimap: .: Is a directory\n");
}

TEST_F(Program, BatchOfRandomPlacesAgreesWithTheDialogsComputation) {
    std::mt19937 random(2004);
    std::uniform_real_distribution<double> latitude(-90.0, 90.0), longitude(-180.0, 180.0),
        altitude(-500.0, 50000.0), year(2000.0, 2005.0);
    QByteArray input;
    std::vector<std::string> expected;
    for (int i = 0; i < 2000; ++i) {
        const double lat = latitude(random), lon = longitude(random), alt = altitude(random), when = year(random);
        char line[128];
        std::snprintf(line, sizeof line, "%.6f %.6f %.2f %.5f\n", lat, lon, alt, when);
        input += line;
        // The program reads the text: so does the reference.
        double read_lat, read_lon, read_alt, read_when;
        std::sscanf(line, "%lf %lf %lf %lf", &read_lat, &read_lon, &read_alt, &read_when);
        expected.push_back(declination(read_lat, read_lon, read_when, read_alt, 3));
    }
    const Outcome result = run_here({"--batch", "--precision", "3"}, input);
    EXPECT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = lines_of(result.out);
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i], expected[i]) << "line " << i + 1;
}

}  // namespace

int main(int argc, char** argv) {
    // QProcess needs an application object; the tests need no event loop of their own.
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    std::setlocale(LC_ALL, "C");
    return RUN_ALL_TESTS();
}
