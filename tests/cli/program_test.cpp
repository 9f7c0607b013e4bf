// The shipped program as a script runs it: declimap with arguments, started with neither
// DISPLAY nor QT_QPA_PLATFORM set, its standard output, standard error and exit status.
// Expected results are the dialog's: calcul_decliner in this process, written with
// QString::number as the dialog writes its result.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/geomag.h"
#include "places/findplace.h"
#include "places/gazetteer.h"
#include "tests/reference/reference_field.h"

namespace {

const QString kProgram = QStringLiteral(DECLIMAP_PROGRAM);
const QString kShippedCoefficients = QStringLiteral(DECLIMAP_SOURCE_DIR "/data/WMM.COF");
const QString kWmm2025Coefficients = QStringLiteral(DECLIMAP_SOURCE_DIR "/data/models/WMM2025/WMM.COF");
constexpr int kUsage = 64, kDataError = 65, kNoInput = 66, kCoefficientFile = 2;
// What GeoNames asks of those who use its place names, with the version.
const QString kAttributionLine =
    QStringLiteral("Place names: GeoNames (geonames.org), CC BY 4.0 (https://creativecommons.org/licenses/by/4.0/)\n");

struct Outcome {
    int status = -1;
    bool crashed = false;
    std::string out, err;
};

// The environment of every run: no display of any kind, messages in plain English. Run once
// per locale (declimap_add_locale_tests, which names the locale's decimal point), the program
// keeps the locale it was given, as on a user's desktop; otherwise C.UTF-8.
QProcessEnvironment headless_environment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE"})
        environment.remove(QString::fromLatin1(name));
    if (!environment.contains(QStringLiteral("DECLIMAP_TEST_DECIMAL_POINT"))) {
        environment.remove(QStringLiteral("LC_ALL"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    }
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
    if (!std::isfinite(value))
        return "nan";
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
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::size_t column_count(const std::string& line) {
    std::istringstream in(line);
    std::size_t count = 0;
    for (std::string column; in >> column;)
        ++count;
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

// The C library's text for an error number in the language of the environment's locale, as the
// program, which takes its locale from there, writes it: "No such file or directory" in C,
// "Aucun fichier ou dossier de ce type" in fr_FR.
std::string system_message(int error_number) {
    const std::string before = std::setlocale(LC_MESSAGES, nullptr);
    std::setlocale(LC_MESSAGES, "");
    std::string text = std::strerror(error_number);
    std::setlocale(LC_MESSAGES, before.c_str());
    return text;
}

TEST_F(Program, UsageErrorsAndRangesAnswerWithOneLineAndTheirStatus) {
    const QString version_line = QStringLiteral("declimap " DECLIMAP_VERSION "\n") + kAttributionLine;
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
        {{"--latitude", "1", "--longitude", "2", "--year", "soon"},
         "",
         "declimap: --year: 'soon' is not a number\n",
         kUsage},
        {{"--latitude", "1", "--longitude", "2", "--altitude", "nan"},
         "",
         "declimap: --altitude: 'nan' is not a number\n",
         kUsage},
        {{"--latitude", "1", "--longitude", "2", "--altitude="},
         "",
         "declimap: --altitude: '' is not a number\n",
         kUsage},
        {{"--latitude", "1", "--longitude", "2", "--precision", "13"},
         "",
         "declimap: --precision: '13' is not a whole number from 0 to 12\n",
         kUsage},
        {{"--latitude", "1", "--longitude", "2", "--precision", "1.5"},
         "",
         "declimap: --precision: '1.5' is not a whole number from 0 to 12\n",
         kUsage},
        {{"--latitude", "1", "--longitude", "2", "--all=yes"},
         "",
         "declimap: unexpected value after '--all'\n",
         kUsage},
        // Bare numbers are a place: two of them, and no other place with them.
        {{"47.92"}, "", "declimap: a place needs two numbers, LAT LON; got 1\n", kUsage},
        {{"47.92", "-5.53", "0"}, "", "declimap: a place needs two numbers, LAT LON; got 3\n", kUsage},
        {{"47.92", "-5.53", "--latitude", "1"},
         "",
         "declimap: one place only: LAT LON, --latitude and --longitude, or --place\n",
         kUsage},
        {{"47.92", "-5.53x"}, "", "declimap: unknown option '-5'\n", kUsage},
        // After "--" every argument is a file name or text, never a number.
        {{"--year", "2004", "--", "-33.9", "18.4"}, "", "declimap: unexpected argument '-33.9'\n", kUsage},
        {{"95", "0"}, "", "declimap: --latitude: 95 is out of range (-90 to 90 degrees)\n", kDataError},
        {{"--place", "Brest", "--latitude", "1"},
         "",
         "declimap: one place only: --place, or --latitude and --longitude\n",
         kUsage},
        {{"--batch", "--place", "Brest"},
         "",
         "declimap: --batch reads the places from its input: no --latitude, --longitude or --place with it\n",
         kUsage},
        {{"--find", "Brest", "--place", "Brest"}, "", "declimap: --find prints places: give it alone\n", kUsage},
        {{"--find", "Brest", "1", "2"}, "", "declimap: --find prints places: give it alone\n", kUsage},
        {{"--place"}, "", "declimap: missing value after '--place'\n", kUsage},
        // No such place, or coordinates refused.
        {{"--place", "Qwxzyv"}, "", "declimap: --place: no place named 'Qwxzyv'\n", kDataError},
        {{"--place", "Münchenst", "--exact"},
         "",
         "declimap: --place: no place named exactly 'Münchenst' (the best match: Münchenstein, Basel-Landschaft, "
         "Switzerland)\n",
         kDataError},
        {{"--place", "95 4"}, "", "declimap: --place: '95 4': latitude beyond 90 degrees\n", kDataError},
        {{"--place", "48.39 N -4.49"},
         "",
         "declimap: --place: '48.39 N -4.49': a sign and a hemisphere letter together: use one or the other\n",
         kDataError},
        {{"--find", "Qwxzyv"}, "", "declimap: --find: no place named 'Qwxzyv'\n", kDataError},
        {{"--find", "30 -40"}, "", "declimap: --find: no place within 25 km of '30 -40'\n", kDataError},
        {{"--find", "12 abc"}, "", "declimap: --find: '12 abc': not a latitude and a longitude\n", kDataError},
        {{"--latitude", "1", "--longitude", "2", "places.txt"},
         "",
         "declimap: unexpected argument 'places.txt'\n",
         kUsage},
        {{"--latitude", "1"},
         "",
         "declimap: --longitude is missing: a place needs both --latitude and --longitude\n",
         kUsage},
        {{"--longitude", "1"},
         "",
         "declimap: --latitude is missing: a place needs both --latitude and --longitude\n",
         kUsage},
        {{"--all"}, "", "declimap: no place: give --latitude and --longitude, --place, or --batch\n", kUsage},
        {{"--batch", "--latitude", "1"},
         "",
         "declimap: --batch reads the places from its input: no --latitude, --longitude or --place with it\n",
         kUsage},
        {{"--batch", "a", "b"}, "", "declimap: unexpected argument 'b': --batch reads one FILE\n", kUsage},
        // The batch's threads: a whole number from 1 to 256, and only for a batch.
        {{"--batch", "--threads", "0"}, "", "declimap: --threads: '0' is not a whole number from 1 to 256\n", kUsage},
        {{"--batch", "--threads", "-2"}, "", "declimap: --threads: '-2' is not a whole number from 1 to 256\n", kUsage},
        {{"--batch", "--threads=-1"}, "", "declimap: --threads: '-1' is not a whole number from 1 to 256\n", kUsage},
        {{"--batch", "--threads", "four"},
         "",
         "declimap: --threads: 'four' is not a whole number from 1 to 256\n",
         kUsage},
        {{"--batch", "--threads", "2.5"},
         "",
         "declimap: --threads: '2.5' is not a whole number from 1 to 256\n",
         kUsage},
        {{"--batch", "--threads", "257"},
         "",
         "declimap: --threads: '257' is not a whole number from 1 to 256\n",
         kUsage},
        {{"--batch", "--threads", "18446744073709551617"},
         "",
         "declimap: --threads: '18446744073709551617' is not a whole number from 1 to 256\n",
         kUsage},
        {{"--batch", "--threads="}, "", "declimap: --threads: '' is not a whole number from 1 to 256\n", kUsage},
        {{"--batch", "--threads"}, "", "declimap: missing value after '--threads'\n", kUsage},
        {{"47.92", "-5.53", "--threads", "2"}, "", "declimap: --threads is for --batch\n", kUsage},
        // A value out of range is checked after the usage, before the model is read.
        {{"--latitude", "90.5", "--longitude", "0"},
         "",
         "declimap: --latitude: 90.5 is out of range (-90 to 90 degrees)\n",
         kDataError},
        {{"--latitude", "-1e39", "--longitude", "0"},
         "",
         "declimap: --latitude: -1e39 is out of range (-90 to 90 degrees)\n",
         kDataError},
        {{"--latitude", "0", "--longitude", "-181"},
         "",
         "declimap: --longitude: -181 is out of range (-180 to 180 degrees)\n",
         kDataError},
        {{"--latitude", "0", "--longitude", "0", "--altitude", "1000001"},
         "",
         "declimap: --altitude: 1000001 is out of range (-100000 to 1000000 metres)\n",
         kDataError},
        {{"--batch", "--altitude", "2e6"},
         "",
         "declimap: --altitude: 2e6 is out of range (-100000 to 1000000 metres)\n",
         kDataError},
        // The user's text in a message has its control bytes escaped: the terminal shows them.
        {{"--latitude", "\x1b[31m", "--longitude", "2"},
         "",
         "declimap: --latitude: '\\x1b[31m' is not a number\n",
         kUsage},
        {{"--\x1b]0;x\x07"}, "", "declimap: unknown option '--\\x1b]0;x\\x07'\n", kUsage},
        {{"--batch", "no\x1b[2Jfile"}, "", "declimap: no\\x1b[2Jfile: " + system_message(ENOENT) + "\n", kNoInput},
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
    EXPECT_EQ(result.out, "declimap " DECLIMAP_VERSION "\n" + kAttributionLine.toStdString());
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
        std::string err = "";  // the compass caution, near the dip poles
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
        {{"--latitude", "90", "--longitude", "180", "--year", "2000", "--altitude", "850000"},
         declination(90, 180, 2000, 850000),
         "declimap: warning: compass unreliable here: horizontal field only 1267 nT\n"},
        {{"--latitude", "90", "--longitude", "180", "--year", "2000", "--altitude", "-1000"},
         declination(90, 180, 2000, -1000),
         "declimap: caution: weak horizontal field (2027 nT): a compass is less reliable here\n"},
        {{"--latitude", "-90", "--longitude", "-180", "--year", "2005"}, declination(-90, -180, 2005)},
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
        EXPECT_EQ(result.err, c.err);
    }
    // The reference itself must be a number at the usual places, or the comparisons above
    // would prove little.
    EXPECT_NE(declination(-33.9, 18.4, 2004), "nan");
    EXPECT_NE(declination(-33.9, 18.4, 2004), declination(47.92, -5.53, 2004));
}

// ---- Places by name or coordinates text ----

TEST_F(Program, APlaceByNameCoordinatesTextOrBareNumbers) {
    const struct {
        QStringList arguments;
        std::string out;
        std::string err;
    } cases[] = {
        // Brest in France: the one near where the window opens, before the larger in Belarus.
        {{"--place", "Brest", "--year", "2004"},
         declination(48.39029, -4.48628, 2004),
         "declimap: Brest, Brittany, France: 48.39029, -4.48628\n"},
        {{"--place", "brest, belarus", "--year", "2004"},
         declination(52.09755, 23.68775, 2004),
         "declimap: Brest, Brest, Belarus: 52.09755, 23.68775\n"},
        {{"--place", "sao paulo", "--year", "2004"},
         declination(-23.5475, -46.63611, 2004),
         "declimap: São Paulo, São Paulo, Brazil: -23.54750, -46.63611\n"},
        // 48°23′24″ N = 48.39, 4°29′24″ W = -4.49
        {{"--place", "48°23′24″N 4°29′24″W", "--year", "2004"},
         declination(48.39, -4.49, 2004),
         "declimap: 48.39000, -4.49000 (near Brest, Brittany, France)\n"},
        {{"--place", "48d23.4'N, 4d29.4'W", "--year", "2004"},
         declination(48.39, -4.49, 2004),
         "declimap: 48.39000, -4.49000 (near Brest, Brittany, France)\n"},
        {{"--place", "30 -40", "--year", "2004"}, declination(30, -40, 2004), "declimap: 30.00000, -40.00000\n"},
        {{"-33.9", "18.4", "--year", "2004"}, declination(-33.9, 18.4, 2004), ""},
        // A name that starts like a number.
        {{"--place", "1 Decembrie", "--year", "2004"},
         declination(44.29083, 26.05806, 2004),
         "declimap: 1 Decembrie, Ilfov, Romania: 44.29083, 26.05806\n"},
        // A name in the place's own language; the name typed is said with the place's own.
        {{"--place", "Wien", "--year", "2004"},
         declination(48.20849, 16.37208, 2004),
         "declimap: Wien \u2014 Vienna, Vienna, Austria: 48.20849, 16.37208\n"},
        {{"--place", "muenchen", "--exact", "--year", "2004"},
         declination(48.13743, 11.57549, 2004),
         "declimap: Muenchen \u2014 Munich, Bavaria, Germany: 48.13743, 11.57549\n"},
        // A name that only starts with the text: taken, and said to be so.
        {{"--place", "Münchenst", "--year", "2004"},
         declination(47.51848, 7.60966, 2004),
         "declimap: Münchenstein, Basel-Landschaft, Switzerland: 47.51848, 7.60966\n"
         "declimap: Taken: Münchenstein, Basel-Landschaft, Switzerland \u2014 not an exact name\n"},
        {{"--year", "2004", "47.92", "-5.53", "--all"}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const Outcome result = run_here(c.arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        if (c.arguments.contains(QStringLiteral("--all"))) {
            EXPECT_EQ(lines_of(result.out).size(), 1u);
            EXPECT_EQ(column_count(result.out), 8u);
            EXPECT_EQ(result.out.substr(0, result.out.find(' ')), declination(47.92, -5.53, 2004));
        } else {
            EXPECT_EQ(result.out, c.out + "\n");
        }
        EXPECT_EQ(result.err, c.err);
    }
}

TEST_F(Program, FindPrintsTheBestMatchesTabSeparated) {
    const Outcome result = run_here({"--find", "brest"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::vector<std::string> lines = lines_of(result.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_LE(lines.size(), 10u);
    EXPECT_EQ(lines[0], "Brest\tBrittany\tFrance\t48.39029\t-4.48628\t144899");
    EXPECT_EQ(lines[1], "Brest\tBrest\tBelarus\t52.09755\t23.68775\t362641");
    for (const std::string& line : lines) {
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 5) << line;
        EXPECT_NE(line.find("\t"), 0u) << line;  // every line has a name
    }
    // For coordinates, the nearest place.
    const Outcome near = run_here({"--find", "-33.9 18.4"});
    ASSERT_EQ(near.status, 0) << near.err;
    EXPECT_EQ(near.out, "Cape Town\tWestern Cape\tSouth Africa\t-33.92584\t18.42322\t4710000\n");
}

// The program alone in a folder: no share/declimap/places beside it, no repository above. A
// name needs the gazetteer; coordinates, MGRS and grid references do not.
TEST_F(Program, WithoutItsGazetteerOnlyANameIs66) {
    const QString lonely = dir_.filePath(QStringLiteral("bin/declimap"));
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("bin")));
    ASSERT_TRUE(QFile::copy(kProgram, lonely));
    const Outcome name = run({"--place", "Brest"}, dir_.path(), {}, headless_environment(), lonely);
    EXPECT_EQ(name.status, kNoInput);
    EXPECT_EQ(name.err.rfind("declimap: gazetteer not found: looked for ", 0), 0u) << name.err;
    EXPECT_EQ(name.out, "");

    const struct {
        const char* text;
        double latitude, longitude;  // the place the text names (the references' from GeoConvert/cs2cs)
        const char* err;
    } cases[] = {
        {"48.39 -4.49", 48.39, -4.49, "declimap: 48.39000, -4.49000\n"},
        {"48°23′24″N 4°29′24″W", 48.39, -4.49, "declimap: 48.39000, -4.49000\n"},
        {"31U DQ 48251 11932", 0, 0, nullptr},
        {"NN 16667 71283", 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Outcome result =
            run({"--place", c.text, "--year", "2004"}, dir_.path(), {}, headless_environment(), lonely);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err.find("gazetteer"), std::string::npos) << result.err;
        if (c.err != nullptr) {
            EXPECT_EQ(result.err, c.err);
            EXPECT_EQ(result.out, declination(c.latitude, c.longitude, 2004) + "\n");
        }
        // The same place as with the gazetteer there, without the place named near it.
        const Outcome withNames = run_here({"--place", c.text, "--year", "2004"});
        ASSERT_EQ(withNames.status, 0) << withNames.err;
        EXPECT_EQ(result.out, withNames.out);
    }
}

TEST_F(Program, AFaultyGazetteerIs66AndADamagedIndexGivesWayToTheTable) {
    // The program in bin/, its gazetteer in share/declimap/places/ beside it, as installed.
    const QString program = dir_.filePath(QStringLiteral("bin/declimap"));
    const QString places = dir_.filePath(QStringLiteral("share/declimap/places"));
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("bin")));
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("share/declimap/places")));
    ASSERT_TRUE(QFile::copy(kProgram, program));
    const QString index = places + QStringLiteral("/gazetteer.index");
    const QString table = places + QStringLiteral("/gazetteer.tsv.gz");
    const std::string indexPath = index.toStdString(), tablePath = table.toStdString();
    QFile shippedIndex(QStringLiteral(DECLIMAP_BUILD_PLACES_DIR "/gazetteer.index"));
    ASSERT_TRUE(shippedIndex.open(QIODevice::ReadOnly));
    const QByteArray indexBytes = shippedIndex.readAll();
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile::remove(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    const std::string brest = "declimap: Brest, Brittany, France: 48.39029, -4.48628\n";

    // A damaged index: said, and the table answers.
    write(index, indexBytes.left(indexBytes.size() / 2));
    ASSERT_TRUE(QFile::copy(QStringLiteral(DECLIMAP_SOURCE_DIR "/data/places/gazetteer.tsv.gz"), table));
    Outcome result =
        run({QStringLiteral("--place"), QStringLiteral("Brest"), QStringLiteral("--year"), QStringLiteral("2004")},
            dir_.path(), {}, headless_environment(), program);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "declimap: gazetteer: " + indexPath +
                              ": the checksum does not match: the index is damaged; the table is read instead\n" +
                              brest);
    // The whole index: the same answer and nothing said.
    write(index, indexBytes);
    result = run({QStringLiteral("--place"), QStringLiteral("Brest"), QStringLiteral("--year"), QStringLiteral("2004")},
                 dir_.path(), {}, headless_environment(), program);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, brest);

    // No index, and a table that is none: 66, the file and why, whatever is asked.
    QFile::remove(index);
    const struct {
        const char* name;
        QByteArray bytes;  // the table; null: a FIFO
        std::string reason;
    } cases[] = {
        {"empty", QByteArray(""), "no places"},
        {"a control byte in a name", QByteArray("Bre\x1b[2Jst\t\tR\tFrance\t48.39\t-4.48\t1\n"),
         "line 1: column 1 holds a control character"},
        {"cut", QByteArray("Brest\t\tR\tFrance\t48.39\t-4.48\t1\nBre"), "line 2: no line end: the file is cut short"},
        {"a FIFO", QByteArray(), "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(table);
        if (c.bytes.isNull())
            ASSERT_EQ(mkfifo(tablePath.c_str(), 0600), 0);
        else
            write(table, c.bytes);
        for (const char* option : {"--place", "--find"}) {
            result = run({QString::fromLatin1(option), QStringLiteral("Brest")}, dir_.path(), {},
                         headless_environment(), program);
            EXPECT_EQ(result.status, kNoInput) << option;
            EXPECT_EQ(result.err, "declimap: gazetteer: " + tablePath + ": " + c.reason + "\n") << option;
            EXPECT_EQ(result.out, "") << option;
        }
    }
}

// Eight columns at every place, so a script reads the same column for the same value: the grid
// variation where the model defines it (|latitude| >= 55), "-" elsewhere.
TEST_F(Program, AllGivesTheSameEightColumnsEverywhere) {
    const struct {
        const char* latitude;
        bool grid_variation;
    } cases[] = {{"10", false}, {"54.99", false},  {"55", true},  {"70", true},
                 {"90", true},  {"-54.99", false}, {"-55", true}, {"-89", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.latitude);
        const Outcome result =
            run_here({"--latitude", c.latitude, "--longitude", "18.4", "--year", "2004", "--all", "--precision", "3"});
        ASSERT_EQ(result.status, 0) << result.err;
        ASSERT_EQ(lines_of(result.out).size(), 1u);
        EXPECT_EQ(column_count(result.out), 8u) << result.out;
        const std::string last = lines_of(result.out).front().substr(result.out.rfind(' ') + 1);
        if (c.grid_variation) {
            bool number = false;
            QString::fromStdString(last).toDouble(&number);
            EXPECT_TRUE(number) << result.out;
        } else {
            EXPECT_EQ(last, "-") << result.out;
        }
        const double latitude = QString::fromLatin1(c.latitude).toDouble();
        EXPECT_EQ(result.out.substr(0, result.out.find(' ')), declination(latitude, 18.4, 2004, 0, 3));
    }
}

// The year and the altitude against what the model is made for, and values the model gives no
// number for: a result with status 0 (with a one-line warning just outside the model's life
// span or stated altitudes), or no result, a message and status 65.
TEST_F(Program, DatesAltitudesAndNonFiniteValuesHaveTheirStatusAndMessage) {
    use_coefficients(kWmm2025Coefficients);
    const std::string refused_year = " is out of range (2020 to 2035 for WMM-2025, whose life span is 2025 to 2030)\n";
    const std::string year_warning = " is outside the life span of WMM-2025 (2025 to 2030): less accurate\n";
    const std::string refused_altitude = " is out of range (-100000 to 1000000 metres)\n";
    const std::string altitude_warning = " is outside the model's range (-1000 to 850000 metres): less accurate\n";
    const struct {
        QStringList arguments;  // after --latitude 47 --longitude -5 --coefficients WMM2025
        std::string out, err;
        int status;
    } cases[] = {
        // The life span and one more either side.
        {{"--year", "2025"}, declination(47, -5, 2025) + "\n", "", 0},
        {{"--year", "2027.5"}, declination(47, -5, 2027.5) + "\n", "", 0},
        {{"--year", "2030"}, declination(47, -5, 2030) + "\n", "", 0},
        {{"--year", "2031"}, declination(47, -5, 2031) + "\n", "declimap: warning: --year 2031" + year_warning, 0},
        {{"--year", "2035"}, declination(47, -5, 2035) + "\n", "declimap: warning: --year 2035" + year_warning, 0},
        {{"--year", "2024.5"},
         declination(47, -5, 2024.5) + "\n",
         "declimap: warning: --year 2024.5" + year_warning,
         0},
        {{"--year", "2020"}, declination(47, -5, 2020) + "\n", "declimap: warning: --year 2020" + year_warning, 0},
        // Farther: a number that looks as good as any other, never printed.
        {{"--year", "0"}, "", "declimap: --year: 0" + refused_year, kDataError},
        {{"--year", "1900"}, "", "declimap: --year: 1900" + refused_year, kDataError},
        {{"--year", "3000"}, "", "declimap: --year: 3000" + refused_year, kDataError},
        {{"--year", "2019.99"}, "", "declimap: --year: 2019.99" + refused_year, kDataError},
        {{"--year", "2035.01"}, "", "declimap: --year: 2035.01" + refused_year, kDataError},
        {{"--year", "1e39"}, "", "declimap: --year: 1e39" + refused_year, kDataError},
        {{"--year", "-1e39", "--all"}, "", "declimap: --year: -1e39" + refused_year, kDataError},
        // A date counts as its decimal year.
        {{"--date", "2031-06-01"},
         declination(47, -5, 2031 + 151.0 / 365) + "\n",
         "declimap: warning: --date 2031-06-01" + year_warning,
         0},
        {{"--date", "2040-01-01"}, "", "declimap: --date: 2040-01-01" + refused_year, kDataError},
        {{"--date", "1900-01-01"}, "", "declimap: --date: 1900-01-01" + refused_year, kDataError},
        // Altitudes: inside the Earth refused, outside the model's range a warning.
        {{"--year", "2026", "--altitude", "-6400000"},
         "",
         "declimap: --altitude: -6400000" + refused_altitude,
         kDataError},
        {{"--year", "2026", "--altitude", "-1e30"}, "", "declimap: --altitude: -1e30" + refused_altitude, kDataError},
        {{"--year", "2026", "--altitude", "-1e39", "--all"},
         "",
         "declimap: --altitude: -1e39" + refused_altitude,
         kDataError},
        {{"--year", "2026", "--altitude", "-100000.01"},
         "",
         "declimap: --altitude: -100000.01" + refused_altitude,
         kDataError},
        {{"--year", "2026", "--altitude", "-100000"},
         declination(47, -5, 2026, -100000) + "\n",
         "declimap: warning: --altitude -100000" + altitude_warning,
         0},
        {{"--year", "2026", "--altitude", "-1000"}, declination(47, -5, 2026, -1000) + "\n", "", 0},
        {{"--year", "2026", "--altitude", "850000"}, declination(47, -5, 2026, 850000) + "\n", "", 0},
        {{"--year", "2026", "--altitude", "1000000"},
         declination(47, -5, 2026, 1000000) + "\n",
         "declimap: warning: --altitude 1000000" + altitude_warning,
         0},
        {{"--year", "2031", "--altitude", "900000"},
         declination(47, -5, 2031, 900000) + "\n",
         "declimap: warning: --year 2031" + year_warning + "declimap: warning: --altitude 900000" + altitude_warning,
         0},
    };
    for (const auto& c : cases) {
        const QStringList arguments =
            QStringList{"--latitude", "47", "--longitude", "-5", "--coefficients", kWmm2025Coefficients} + c.arguments;
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const Outcome result = run_here(arguments);
        EXPECT_FALSE(result.crashed);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out.find("nan"), std::string::npos);
        EXPECT_EQ(result.out.find("inf"), std::string::npos);
    }
    // The number refused for 3000 is one the model would give: the refusal is no accident of
    // the sum.
    EXPECT_NE(declination(47, -5, 3000), "nan");
}

TEST_F(Program, BatchLinesOutsideTheModelsYearsAndAltitudes) {
    use_coefficients(kWmm2025Coefficients);
    const QByteArray input =
        "47 -5 0 1e39\n"
        "47 -5 0 2031\n"
        "47 -5 0 2032\n"
        "47 -5 -6400000\n"
        "47 -5 -5000 2026\n"
        "47 -5 -6000 2026\n"
        "47 -5 0 3000\n"
        "47 -5\n";
    const Outcome result = run_here({"--batch", "--year", "2026", "--coefficients", kWmm2025Coefficients}, input);
    EXPECT_EQ(result.status, kDataError);
    const std::vector<std::string> expected = {
        "nan", declination(47, -5, 2031),        declination(47, -5, 2032),
        "nan", declination(47, -5, 2026, -5000), declination(47, -5, 2026, -6000),
        "nan", declination(47, -5, 2026),
    };
    EXPECT_EQ(lines_of(result.out), expected);
    EXPECT_EQ(
        result.err,
        "declimap: line 1: year 1e39 is out of range (2020 to 2035 for WMM-2025, whose life span is 2025 to 2030)\n"
        "declimap: line 2: warning: year 2031 is outside the life span of WMM-2025 (2025 to 2030): less accurate; "
        "not repeated for later lines\n"
        "declimap: line 4: altitude -6400000 is out of range (-100000 to 1000000 metres)\n"
        "declimap: line 5: warning: altitude -5000 is outside the model's range (-1000 to 850000 metres): less "
        "accurate; not repeated for later lines\n"
        "declimap: line 7: year 3000 is out of range (2020 to 2035 for WMM-2025, whose life span is 2025 to 2030)\n");

    // The defaults for the lines are checked before any line is read.
    const Outcome far = run_here({"--batch", "--year", "3000", "--coefficients", kWmm2025Coefficients}, input);
    EXPECT_EQ(far.status, kDataError);
    EXPECT_EQ(far.out, "");
    EXPECT_EQ(far.err,
              "declimap: --year: 3000 is out of range (2020 to 2035 for WMM-2025, whose life span is 2025 to 2030)\n");
    const Outcome high =
        run_here({"--batch", "--year", "2026", "--altitude", "1e6", "--coefficients", kWmm2025Coefficients}, "47 -5\n");
    EXPECT_EQ(high.status, 0);
    EXPECT_EQ(high.out, declination(47, -5, 2026, 1e6) + "\n");
    EXPECT_EQ(
        high.err,
        "declimap: warning: --altitude 1e6 is outside the model's range (-1000 to 850000 metres): less accurate\n");
}

// Today's date, where no --year is given, is checked as a given year would be: with the
// shipped WMM-2000 it is decades past the life span.
TEST_F(Program, TodayFarFromTheModelsLifeSpanIsRefusedWhereItIsUsed) {
    // Today as the program names it: the decimal year with two decimals. From the date before
    // and after the runs: a run across midnight may take either day.
    const auto reason = [](const QDate& date) {
        const float year =
            static_cast<float>(date.year() + static_cast<double>(date.dayOfYear() - 1) / date.daysInYear());
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(year));
        return std::string("year ") + text +
               " (today) is out of range (1995 to 2010 for WMM-2000, whose life span is 2000 to 2005)";
    };
    const std::string before = reason(QDate::currentDate());
    const Outcome place = run_here({"--latitude", "47.92", "--longitude", "-5.53"});
    const Outcome batch = run_here({"--batch"}, "47.92 -5.53 0 2004\n47.92 -5.53\n");
    const std::string after = reason(QDate::currentDate());
    EXPECT_EQ(place.status, kDataError);
    EXPECT_EQ(place.out, "");
    EXPECT_TRUE(place.err == "declimap: " + before + ": give --date or --year\n" ||
                place.err == "declimap: " + after + ": give --date or --year\n")
        << place.err << " vs " << before;
    // In the batch only the line that takes today's date fails.
    EXPECT_EQ(batch.status, kDataError);
    EXPECT_EQ(lines_of(batch.out), (std::vector<std::string>{declination(47.92, -5.53, 2004), "nan"}));
    EXPECT_TRUE(batch.err == "declimap: line 2: " + before + "\n" || batch.err == "declimap: line 2: " + after + "\n")
        << batch.err << " vs " << before;
}

TEST_F(Program, WithoutAYearTodayCounts) {
    // With today's model, whose life span holds today (a warning on standard error after it).
    if (QDate::currentDate().year() >= 2035)
        GTEST_SKIP() << "WMM-2025 is refused this far from its life span";
    use_coefficients(kWmm2025Coefficients);
    // Today as a decimal year, from the date before and after the run: a run across midnight
    // may take either day.
    const auto today_text = [](const QDate& date) {
        const double year = date.year() + static_cast<double>(date.dayOfYear() - 1) / date.daysInYear();
        return declination(47.92, -5.53, year, 0, 4) + "\n";
    };
    const std::string before = today_text(QDate::currentDate());
    const Outcome result = run_here(
        {"--latitude", "47.92", "--longitude", "-5.53", "--precision", "4", "--coefficients", kWmm2025Coefficients});
    const std::string after = today_text(QDate::currentDate());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(result.out == before || result.out == after) << result.out << " vs " << before;
    // Today is not the year of the model's epoch: the default is really another year.
    EXPECT_NE(before, declination(47.92, -5.53, 2025, 0, 4) + "\n");
}

// ---- The coefficient file ----

// The command line's own message, naming the file it tried to read; in a folder without
// WMM.COF and no model library beside the program, WMM.COF.
TEST_F(Program, ACoefficientFileThatCannotBeReadEndsWithStatus2NamingIt) {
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
        EXPECT_EQ(result.err, "declimap: WMM.COF: No such file or directory\n");
    }
    const struct {
        QString file;
        std::string err;
    } cases[] = {
        {"other.cof", "declimap: other.cof: No such file or directory\n"},
        // A folder opens, but is no coefficient file; the message names it, not WMM.COF.
        {empty, "declimap: " + empty.toStdString() + ": Is a directory\n"},
        {"/tmp", "declimap: /tmp: Is a directory\n"},
        {"no\x1b[2J.cof", "declimap: no\\x1b[2J.cof: No such file or directory\n"},
        // A FIFO is refused, not waited on.
        {"fifo", "declimap: fifo: not a regular file\n"},
    };
    ASSERT_EQ(mkfifo(QFile::encodeName(QDir(empty).filePath(QStringLiteral("fifo"))).constData(), 0600), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const Outcome named = run({"--latitude", "1", "--longitude", "2", "--coefficients", c.file}, empty);
        EXPECT_EQ(named.status, kCoefficientFile);
        EXPECT_EQ(named.out, "");
        EXPECT_EQ(named.err, c.err);
    }
}

// A file that is read but refused: the command line's own message, naming the file and the
// line at fault, on standard error (the dialog's header message, which names neither, is the
// dialog's).
TEST_F(Program, ARefusedCoefficientFileEndsWithStatus2NamingFileAndLine) {
    const struct {
        QByteArray bytes;
        std::string err;
    } cases[] = {
        {"\n  1  0  -29615.0  0.0  14.6  0.0\n",
         "declimap: bad.cof: line 1: the first line is not an epoch and a model name\n"},
        {"5000.0 WMM-5000\n", "declimap: bad.cof: line 1: the epoch is not a year from 1000 to 3000\n"},
        {"2025.0 WMM-2025\n  1  0  -29615.0  0.0  14.6  nan\n9999\n",
         "declimap: bad.cof: line 2: not a finite number\n"},
        {"2025.0 WMM-2025\n  1  0  -29615.0  0.0  14.6  0.0\n", "declimap: bad.cof: no end line (9999)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        write_file(QStringLiteral("bad.cof"), c.bytes);
        for (const QStringList& arguments : {QStringList{"--latitude", "1", "--longitude", "2", "--year", "2026"},
                                             QStringList{"--batch", "--year", "2026"}}) {
            const Outcome result = run_here(arguments + QStringList{"--coefficients", "bad.cof"}, "10 20\n");
            EXPECT_EQ(result.status, kCoefficientFile);
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err, c.err);
        }
    }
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
    for (std::string column; in >> column;)
        columns.push_back(column);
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
    // Off Brittany, below 55 degrees: no grid variation, its column "-".
    ASSERT_EQ(columns.size(), 8u) << installed.out;
    EXPECT_EQ(columns[6], "WMM-2025");
    EXPECT_EQ(columns[7], "-");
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
    } places[] = {{90, 0, 0},      {-90, 45, 0}, {70.5, -96, 0},     {86, 140, 0},
                  {-64, 135.5, 0}, {0, 0, 0},    {-33.9, 151.2, 400}};
    // 2027.5 is WMM-2025's by date: IGRF-14's own forecast is asked for by name.
    const QStringList named_igrf = {"--model", "IGRF14"};
    for (const auto& d : dates) {
        ReferenceModel reference;
        ASSERT_TRUE(read_reference_igrf(kIgrfTable, d.year, &reference));
        for (const auto& p : places) {
            const bool is_date = std::string(d.date).find('-') != std::string::npos;
            const QStringList arguments = QStringList{"--latitude",
                                                      QString::number(p.lat),
                                                      "--longitude",
                                                      QString::number(p.lon),
                                                      "--altitude",
                                                      QString::number(p.alt_km * 1000.0),
                                                      is_date ? "--date" : "--year",
                                                      QString::fromLatin1(d.date),
                                                      "--all",
                                                      "--precision",
                                                      "5"} +
                                          (d.year > 2025.0 ? named_igrf : QStringList());
            SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
            const Outcome result = run_in_empty(arguments);
            ASSERT_EQ(result.status, 0) << result.err;
            const std::vector<std::string> columns = columns_of(result.out);
            ASSERT_GE(columns.size(), 7u);
            EXPECT_EQ(columns[6], "IGRF-14");
            EXPECT_EQ(columns[5], "-");
            // The place and year go through float: well within 0.01 degree.
            EXPECT_NEAR(std::stod(columns[0]), reference_field(reference, p.lat, p.lon, p.alt_km, d.year).dec, 0.01);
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
         "declimap: no model for --date 1899-12-31: the library covers 1900-01-01 to 2029-12-31\n"},
        {"1900-01-01", 0, "IGRF-14"},
        {"2024-02-29", 0, "IGRF-14"},
        {"2024-12-31", 0, "IGRF-14"},
        {"2025-01-01", 0, "WMM-2025"},
        {"2028-02-29", 0, "WMM-2025"},
        {"2029-12-31", 0, "WMM-2025"},
        {"2030-01-01", kDataError,
         "declimap: no model for --date 2030-01-01: the library covers 1900-01-01 to 2029-12-31\n"},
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
            ASSERT_EQ(columns.size(), 8u);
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
    EXPECT_EQ(unknown.err,
              "declimap: --model: no model 'WMM1990' in the library; it holds IGRF14 WMM2015v2 WMM2020 WMM2025 "
              "WMMHR2025\n");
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
    EXPECT_EQ(result.err,
              (library + QStringLiteral("/IGRF14/igrf14coeffs.txt: line 2: fewer values than epochs and the rate\n"))
                  .toStdString());
}

// In a WMM.COF folder a date is that file's model at the date's decimal year.
TEST_F(Library, ADateInACoefficientFileFolderIsItsDecimalYear) {
    const Outcome result =
        run_here({"--latitude", "47.92", "--longitude", "-5.53", "--date", "2004-07-01", "--precision", "6"});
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
    const Outcome place =
        run({"--latitude", "47.92", "--longitude", "-5.53", "--year", "2004"}, dir_.path(), {}, environment);
    EXPECT_FALSE(place.crashed);
    EXPECT_EQ(place.status, 0) << place.err;
    EXPECT_EQ(place.out, declination(47.92, -5.53, 2004) + "\n");
    const Outcome batch = run({"--batch"}, dir_.path(), "47.92 -5.53 0 2004\n", environment);
    EXPECT_EQ(batch.status, 0) << batch.err;
    EXPECT_EQ(batch.out, declination(47.92, -5.53, 2004) + "\n");

    // The same environment without arguments does start the dialog, and so fails for want
    // of the display: the test above would have seen it. It says so in a line and ends with
    // its own status, never an abort and its core dump.
    const Outcome dialog = run({}, dir_.path(), {}, environment);
    EXPECT_FALSE(dialog.crashed) << dialog.err;
    EXPECT_EQ(dialog.status, 69) << dialog.err;
    EXPECT_NE(dialog.err.find("declimap: no usable display: the window cannot be shown (could not connect to display"),
              std::string::npos)
        << dialog.err;
}

// ---- Locale ----

TEST_F(Program, NumbersKeepTheirPointInADecimalCommaLocale) {
    // fr_FR built into a private folder, as the model's tests do: the machine is not changed.
    const QString locales = dir_.filePath(QStringLiteral("locales"));
    ASSERT_TRUE(QDir().mkpath(locales));
    const std::string make = "localedef -i fr_FR -f UTF-8 '" + locales.toStdString() + "/fr_FR.UTF-8' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0)
        GTEST_SKIP() << "localedef cannot build fr_FR.UTF-8 here";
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
        declination(47.92, -5.53, 2003.5),
        "",
        "  # a comment",
        "nan",
        declination(-33.9, 18.4, 2003.5, 1200),
        "nan",
        "nan",
        declination(70, 18.4, 2001),
        "\t",
        "nan",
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
    EXPECT_EQ(column_count(lines[0]), 8u);
    EXPECT_EQ(lines[0].substr(lines[0].rfind(' ')), " -");  // no grid variation below 55 degrees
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
    const std::string expected =
        "# places\n" + declination(47.92, -5.53, 2004) + "\n" + declination(-33.9, 18.4, 2002) + "\n";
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

// A lone carriage return ends a line, as old Mac files and some devices write them; carriage
// return and line feed together are one line end.
TEST_F(Program, BatchTakesCarriageReturnsAsLineEnds) {
    const std::string expected = declination(47, -5, 2004) + "\n" + declination(10, 20, 2004) + "\n";
    for (const QByteArray& input :
         {QByteArray("47 -5\r10 20\r"), QByteArray("47 -5\r\n10 20\r\n"), QByteArray("47 -5\r10 20")}) {
        SCOPED_TRACE(input.toPercentEncoding().toStdString());
        const Outcome result = run_here({"--batch", "--year", "2004"}, input);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, expected);
        EXPECT_EQ(result.err, "");
    }
    const QString path = write_file(QStringLiteral("mac.txt"), "# old Mac file\r47 -5 0 2004\r\r10 20 0 2004\r");
    const Outcome from_file = run_here({"--batch", path});
    EXPECT_EQ(from_file.out,
              "# old Mac file\n" + declination(47, -5, 2004) + "\n\n" + declination(10, 20, 2004) + "\n");
}

// An input that never ends its line, from a pipe and from a file: the line is reported with
// its number and skipped, the next one computed, and the program ends, within an address-space
// limit far below the input's size (a program that kept the line would run out of memory).
TEST_F(Program, AnEndlessLineIsReportedAndSkippedInFlatMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: no limit on it can be set";
#endif
    constexpr qint64 kInputBytes = qint64{600} << 20;
    constexpr int kAddressSpaceLimit_kB = 256 * 1024;
    // Sparse files: 600 MB of zero bytes that take no room on the disk, then a place or not.
    const auto sparse_file = [this](const QString& name, const QByteArray& tail) {
        QFile file(dir_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(kInputBytes) && file.seek(kInputBytes) &&
                    file.write(tail) == tail.size());
        return file.fileName();
    };
    const QString zeros = sparse_file(QStringLiteral("zeros"), {});
    const QString zeros_then_place = sparse_file(QStringLiteral("zeros-then-place"), "\n10 20\n");
    const QString limit = QStringLiteral("ulimit -v %1 && ").arg(kAddressSpaceLimit_kB);
    const std::string place = declination(10, 20, 2004) + "\n";
    const struct {
        const char* name;
        QString script, file;
        std::string out;
    } inputs[] = {
        {"pipe",
         limit + QStringLiteral("{ head -c %1 /dev/zero; printf '\\n10 20\\n'; } | \"$0\" --batch --year 2004")
                     .arg(kInputBytes),
         {},
         "nan\n" + place},
        {"file", limit + QStringLiteral("exec \"$0\" --batch --year 2004 \"$1\""), zeros_then_place, "nan\n" + place},
        {"file without a line end", limit + QStringLiteral("exec \"$0\" --batch --year 2004 \"$1\""), zeros, "nan\n"},
    };
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.name);
        const Outcome result = run({"-c", input.script, kProgram, input.file}, dir_.path(), {}, headless_environment(),
                                   QStringLiteral("bash"));
        EXPECT_FALSE(result.crashed);
        EXPECT_EQ(result.status, kDataError);
        EXPECT_EQ(result.err, "declimap: line 1: longer than 4096 bytes: skipped\n");
        EXPECT_EQ(result.out, input.out);
    }
}

TEST_F(Program, BatchOfRandomPlacesAgreesWithTheDialogsComputation) {
    std::mt19937 random(2004);
    std::uniform_real_distribution<double> latitude(-90.0, 90.0), longitude(-180.0, 180.0), altitude(-500.0, 50000.0),
        year(2000.0, 2005.0);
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
    for (std::size_t i = 0; i < lines.size(); ++i)
        ASSERT_EQ(lines[i], expected[i]) << "line " << i + 1;
}

}  // namespace

int main(int argc, char** argv) {
    // QProcess needs an application object; the tests need no event loop of their own.
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    std::setlocale(LC_ALL, "C");
    return RUN_ALL_TESTS();
}

// ---- The map grid: --grid, --bearing, --mgrs ----

namespace {

// GeoConvert's answer for one input line ("56.7969 -5.0036", or an MGRS reference).
std::string geo_convert(const QStringList& options, const QByteArray& input) {
    QProcess process;
    process.start(QStringLiteral(GEOCONVERT), options);
    EXPECT_TRUE(process.waitForStarted(30000));
    process.write(input + '\n');
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(30000));
    return process.readAllStandardOutput().trimmed().toStdString();
}

// The first number of GeoConvert's -c output: the convergence, degrees.
double convergence_of(const char* latitude, const char* longitude) {
    const std::string text = geo_convert({"-c", "-p", "3"}, QByteArray(latitude) + ' ' + QByteArray(longitude));
    return std::strtod(text.c_str(), nullptr);
}

// "1°09′ E" style, worked here from the angle: degrees and minutes, rounded to the minute.
std::string side_text(double angle_deg) {
    const long minutes = std::lround(std::abs(angle_deg) * 60);
    char text[64];
    std::snprintf(text, sizeof text, "%ld\u00b0%02ld\u2032 %c", minutes / 60, minutes % 60, angle_deg > 0 ? 'E' : 'W');
    return text;
}

}  // namespace

// Ben Nevis, with today's model: the zone, the convergence and the MGRS reference as
// GeoConvert gives them, the dialog's declination, and the grid-magnetic angle as their
// difference with its side in words.
TEST_F(Program, GridAtBenNevisGivesZoneConvergenceAngleAndMgrs) {
    use_coefficients(kWmm2025Coefficients);
    const double convergence = convergence_of("56.7969", "-5.0036");
    const float declination_deg = calcul_decliner(56.7969f, -5.0036f, 2026.5f, 0.0f);
    const double angle = static_cast<double>(declination_deg) - convergence;
    const std::string mgrs = geo_convert({"-m", "-p", "0"}, "56.7969 -5.0036");
    ASSERT_FALSE(mgrs.empty());

    const Outcome result = run_here({"--coefficients", kWmm2025Coefficients, "--latitude", "56.7969", "--longitude",
                                     "-5.0036", "--year", "2026.5", "--grid"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = lines_of(result.out);
    ASSERT_EQ(lines.size(), 5u) << result.out;
    EXPECT_EQ(lines[0], "zone 30V");
    EXPECT_EQ(lines[1], "convergence " + dialog_text(static_cast<float>(convergence)) + " (grid north " +
                            side_text(convergence) + " of true north)");
    EXPECT_EQ(lines[2], "declination " + dialog_text(declination_deg) + " (magnetic north " +
                            side_text(declination_deg) + " of true north)");
    EXPECT_EQ(lines[3], "grid-magnetic angle " + dialog_text(static_cast<float>(angle)) + " (magnetic north " +
                            side_text(angle) + " of grid north)");
    EXPECT_EQ(lines[4], "mgrs " + mgrs);
    // Grid north lies west of true north there (west of zone 30's central meridian, 3 W).
    EXPECT_LT(convergence, -1.0);

    const Outcome columns = run_here({"--coefficients", kWmm2025Coefficients, "--latitude", "56.7969", "--longitude",
                                      "-5.0036", "--year", "2026.5", "--grid", "--all", "--precision", "4"});
    ASSERT_EQ(columns.status, 0) << columns.err;
    EXPECT_EQ(columns.out, dialog_text(declination_deg, 4) + ' ' + dialog_text(static_cast<float>(convergence), 4) +
                               ' ' + dialog_text(static_cast<float>(angle), 4) + " 30V " + mgrs + "\n");
}

TEST_F(Program, GridInThePolarRegionsNamesUps) {
    const Outcome north = run_here({"--latitude", "86", "--longitude", "10", "--year", "2004", "--grid", "--all"});
    ASSERT_EQ(north.status, 0) << north.err;
    EXPECT_NE(north.out.find(" UPS-N Z"), std::string::npos) << north.out;
    const Outcome south = run_here({"--latitude", "-81", "--longitude", "-10", "--year", "2004", "--grid"});
    ASSERT_EQ(south.status, 0) << south.err;
    EXPECT_EQ(lines_of(south.out).at(0), "zone UPS S");
    EXPECT_EQ(lines_of(south.out).at(4), "mgrs " + geo_convert({"-m", "-p", "0"}, "-81 -10"));
}

// An MGRS reference names the place: the centre of its square, as GeoConvert reads it.
TEST_F(Program, MgrsNamesThePlace) {
    const std::string place = geo_convert({"-p", "6"}, "31UDQ4825111932");
    double latitude = 0, longitude = 0;
    ASSERT_EQ(std::sscanf(place.c_str(), "%lf %lf", &latitude, &longitude), 2) << place;
    for (const char* written : {"31UDQ4825111932", "31u dq 48251 11932"}) {
        for (const char* option : {"--mgrs", "--place"}) {
            SCOPED_TRACE(std::string(option) + " " + written);
            const Outcome result = run_here({option, written, "--year", "2004"});
            ASSERT_EQ(result.status, 0) << result.err;
            EXPECT_EQ(result.out,
                      declination(static_cast<float>(latitude), static_cast<float>(longitude), 2004) + "\n");
        }
    }
    // --place says which place it took, as for a name.
    const Outcome said = run_here({"--place", "31UDQ4825111932", "--year", "2004"});
    EXPECT_NE(said.err.find("MGRS '31UDQ4825111932': "), std::string::npos) << said.err;
}

// A bearing from one north through the other two, with the dialog's declination and
// GeoConvert's convergence: true = magnetic + declination, grid = true - convergence.
TEST_F(Program, BearingThroughTheThreeNorthsInDegreesAndMils) {
    const float declination_deg = calcul_decliner(47.92f, -5.53f, 2004.0f, 0.0f);
    const double convergence = convergence_of("47.92", "-5.53");
    const auto wrap = [](double value, double full) { return std::fmod(std::fmod(value, full) + full, full); };
    const auto shown = [](double value) { return QString::number(value, 'f', 2).toStdString(); };
    const double magnetic = 10.0;
    const double true_deg = wrap(magnetic + declination_deg, 360.0);
    const double grid_deg = wrap(true_deg - convergence, 360.0);
    const std::vector<std::string> base = {"--latitude", "47.92", "--longitude", "-5.53", "--year", "2004"};
    auto arguments = [&](std::initializer_list<const char*> more) {
        QStringList list;
        for (const std::string& a : base)
            list << QString::fromStdString(a);
        for (const char* a : more)
            list << QString::fromLatin1(a);
        return list;
    };
    const Outcome degrees = run_here(arguments({"--bearing", "10", "--from", "magnetic"}));
    ASSERT_EQ(degrees.status, 0) << degrees.err;
    EXPECT_EQ(degrees.out, "true " + shown(true_deg) + "\ngrid " + shown(grid_deg) + "\nmagnetic 10.00\n");

    // Across north: the declination there is west, so magnetic 0 is a true bearing short of 360.
    ASSERT_LT(declination_deg, 0.0f);
    const Outcome across = run_here(arguments({"--bearing", "0", "--from", "magnetic"}));
    ASSERT_EQ(across.status, 0) << across.err;
    EXPECT_EQ(lines_of(across.out).at(0), "true " + shown(360.0 + declination_deg));

    const double perDegree = 6400.0 / 360.0;
    const Outcome mils = run_here(arguments({"--bearing", "4800", "--from", "grid", "--mils"}));
    ASSERT_EQ(mils.status, 0) << mils.err;
    const double true_mils = wrap(4800 + convergence * perDegree, 6400);
    const double magnetic_mils = wrap(true_mils - declination_deg * perDegree, 6400);
    EXPECT_EQ(mils.out, "true " + shown(true_mils) + "\ngrid 4800.00\nmagnetic " + shown(magnetic_mils) + "\n");
}

// London on the country's grid (--grid-crs auto): the British National Grid's easting and
// northing as PROJ's cs2cs gives them, its lettered reference, the convergence and the
// grid-magnetic angle in words; the same in columns with --all; a bearing turned by that
// convergence; and a grid that does not reach the place refused with its area.
TEST_F(Program, NationalGridOnTheCommandLine) {
    use_coefficients(kWmm2025Coefficients);
    QProcess cs2cs;
    cs2cs.start(QStringLiteral(CS2CS), {"-d", "3", "EPSG:4326", "EPSG:27700"});
    ASSERT_TRUE(cs2cs.waitForStarted(30000));
    // The place as the command line reads it: the degrees as written, kept in double.
    cs2cs.write("51.5074 -0.1278\n");
    cs2cs.closeWriteChannel();
    ASSERT_TRUE(cs2cs.waitForFinished(30000));
    const QStringList en = QString::fromUtf8(cs2cs.readAllStandardOutput())
                               .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    ASSERT_GE(en.size(), 2);
    const double easting = en[0].toDouble(), northing = en[1].toDouble();

    const QStringList place = {
        "--coefficients", kWmm2025Coefficients, "--latitude", "51.5074", "--longitude", "-0.1278", "--year", "2026.5"};
    const Outcome result = run_here(place + QStringList{"--grid", "--grid-crs", "auto"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = lines_of(result.out);
    ASSERT_EQ(lines.size(), 8u) << result.out;
    EXPECT_EQ(lines[0], "grid British National Grid (EPSG:27700)");
    EXPECT_EQ(lines[1].substr(0, 8), "easting ");
    EXPECT_NEAR(std::strtod(lines[1].c_str() + 8, nullptr), easting, 0.006) << lines[1];
    EXPECT_EQ(lines[2].substr(0, 9), "northing ");
    EXPECT_NEAR(std::strtod(lines[2].c_str() + 9, nullptr), northing, 0.006) << lines[2];
    EXPECT_EQ(lines[3], "unit metre");
    EXPECT_EQ(lines[4].substr(0, 13), "reference TQ ");
    // 1.47 degrees east: London is 1.87 degrees east of the grid's central meridian, 2 W.
    const double convergence = std::strtod(lines[5].c_str() + 12, nullptr);
    EXPECT_NEAR(convergence, 1.47, 0.005) << lines[5];
    EXPECT_EQ(lines[5], "convergence 1.47 (grid north " + side_text(convergence) + " of true north)");
    const float declination_deg = calcul_decliner(51.5074f, -0.1278f, 2026.5f, 0.0f);
    EXPECT_EQ(lines[6], "declination " + dialog_text(declination_deg) + " (magnetic north " +
                            side_text(declination_deg) + " of true north)");
    EXPECT_EQ(lines[7].substr(0, 20), "grid-magnetic angle ");

    const Outcome columns = run_here(place + QStringList{"--grid", "--grid-crs", "EPSG:27700", "--all"});
    ASSERT_EQ(columns.status, 0) << columns.err;
    const std::vector<std::string> words = [&] {
        std::vector<std::string> split;
        std::istringstream line(columns.out);
        for (std::string word; line >> word;)
            split.push_back(word);
        return split;
    }();
    ASSERT_EQ(words.size(), 7u) << columns.out;
    EXPECT_EQ(words[0], dialog_text(declination_deg));
    EXPECT_EQ(words[3], "EPSG:27700");
    EXPECT_EQ(words[6].substr(0, 2), "TQ");
    EXPECT_EQ(words[6].size(), 12u);

    // A bearing of 90 from grid north is 90 + convergence from true north.
    const Outcome bearing =
        run_here(place + QStringList{"--bearing", "90", "--from", "grid", "--grid-crs", "auto", "--precision", "3"});
    ASSERT_EQ(bearing.status, 0) << bearing.err;
    EXPECT_EQ(lines_of(bearing.out).at(0).substr(0, 7), "true 91");

    const Outcome refused = run_here(place + QStringList{"--grid", "--grid-crs", "EPSG:2056"});
    EXPECT_EQ(refused.status, 65);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("declimap: --grid-crs: 51.50740, -0.12780 is outside the area of LV95 (EPSG:2056): "),
              std::string::npos)
        << refused.err;
    const Outcome geographic = run_here(place + QStringList{"--grid", "--grid-crs", "EPSG:4326"});
    EXPECT_EQ(geographic.status, 65);
    EXPECT_EQ(geographic.err, "declimap: --grid-crs: EPSG:4326 is not a projected grid\n");
    // An Ordnance Survey reference as the place.
    const Outcome reference = run_here({"--coefficients", kWmm2025Coefficients, "--place", "TQ 30073 80353", "--year",
                                        "2026.5", "--grid", "--grid-crs", "auto"});
    ASSERT_EQ(reference.status, 0) << reference.err;
    EXPECT_NE(reference.out.find("reference TQ 30073 80353\n"), std::string::npos) << reference.out;
}

TEST_F(Program, GridUsageErrors) {
    const struct {
        QStringList arguments;
        std::string err;
    } cases[] = {
        {{"--mgrs", "31UDQ482511193"}, "declimap: --mgrs: '31UDQ482511193' is not an MGRS reference\n"},
        {{"--mgrs", "31UDQ4825111932", "--latitude", "1"},
         "declimap: --mgrs names the place: no --latitude or --longitude with it\n"},
        {{"--latitude", "1", "--longitude", "2", "--bearing", "10"},
         "declimap: --bearing needs --from true, grid or magnetic\n"},
        {{"--latitude", "1", "--longitude", "2", "--from", "grid"},
         "declimap: --from names the north of a --bearing\n"},
        {{"--latitude", "1", "--longitude", "2", "--grid", "--mils"}, "declimap: --mils is the unit of a --bearing\n"},
        {{"--latitude", "1", "--longitude", "2", "--bearing", "10", "--from", "compass"},
         "declimap: --from: 'compass' is not true, grid or magnetic\n"},
        {{"--latitude", "1", "--longitude", "2", "--bearing", "400", "--from", "true"},
         "declimap: --bearing: '400' is not a bearing from 0 to 360 degrees\n"},
        {{"--latitude", "1", "--longitude", "2", "--bearing", "6401", "--from", "true", "--mils"},
         "declimap: --bearing: '6401' is not a bearing from 0 to 6400 mils\n"},
        {{"--batch", "--bearing", "10", "--from", "true"},
         "declimap: --bearing answers for a single place, not --batch\n"},
        {{"--latitude", "1", "--longitude", "2", "--grid-crs", "auto"},
         "declimap: --grid-crs chooses the grid of --grid and --bearing\n"},
        {{"--latitude", "1", "--longitude", "2", "--grid", "--grid-crs", "lambert"},
         "declimap: --grid-crs: 'lambert' is not EPSG:XXXX, auto or utm\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const Outcome result = run_here(c.arguments);
        EXPECT_EQ(result.status, kUsage);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.err);
    }
}

// ---- Files to take away: --chart, --isogones ----

namespace {

// Runs a program and returns its status and standard output.
std::pair<int, std::string> run_tool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(30000) || !process.waitForFinished(120000))
        return {-1, std::string()};
    return {process.exitCode(), process.readAllStandardOutput().toStdString()};
}

}  // namespace

// The chart at the size asked, as PNG and as SVG; the SVG read by librsvg's converter.
TEST_F(Program, ChartIsWrittenAsPngAndSvgAtTheSizeAsked) {
    const struct {
        const char* file;
        const char* size;  // nullptr: the default
        int width, height;
    } cases[] = {
        {"world.png", nullptr, 582, 321},   {"world.svg", nullptr, 582, 321}, {"big.PNG", "1200x640", 1200, 640},
        {"big.svg", "1200x640", 1200, 640}, {"odd.svg", "333x187", 333, 187},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QStringList arguments = {"--coefficients", kWmm2025Coefficients, "--year", "2026", "--chart", c.file};
        if (c.size)
            arguments << "--size" << c.size;
        const Outcome result = run_here(arguments);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "");
        QString png = dir_.filePath(QString::fromLatin1(c.file));
        if (png.endsWith(QLatin1String(".svg"))) {
            // The lines and the letters are drawing, not only a picture: many paths, and the
            // caption's text as text.
            QFile svg(png);
            ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
            const QByteArray text = svg.readAll();
            EXPECT_GT(text.count("<path"), 100) << c.file;
            EXPECT_TRUE(text.contains("WMM-2025")) << c.file;
            const QString converted = png + QStringLiteral(".png");
            const auto [status, out] = run_tool(QStringLiteral("rsvg-convert"), {png, "-o", converted});
            ASSERT_EQ(status, 0) << "rsvg-convert could not read " << c.file;
            png = converted;
        }
        // Width and height from the PNG header, big-endian, bytes 16 to 23.
        QFile file(png);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray header = file.read(24);
        ASSERT_EQ(header.mid(1, 3), QByteArray("PNG"));
        auto be32 = [&](int at) {
            return (uchar(header[at]) << 24) | (uchar(header[at + 1]) << 16) | (uchar(header[at + 2]) << 8) |
                   uchar(header[at + 3]);
        };
        EXPECT_EQ(be32(16), c.width);
        EXPECT_EQ(be32(20), c.height);
    }
}

TEST_F(Program, ExportUsageErrors) {
    const struct {
        QStringList arguments;
        std::string err;
    } cases[] = {
        {{"--chart", "world.jpg"}, "declimap: --chart: 'world.jpg' does not end in .png or .svg\n"},
        {{"--chart", "w.png", "--size", "100"}, "declimap: --size: '100' is not WIDTHxHEIGHT, 1 to 8192 pixels each\n"},
        {{"--chart", "w.png", "--size", "0x10"},
         "declimap: --size: '0x10' is not WIDTHxHEIGHT, 1 to 8192 pixels each\n"},
        {{"--size", "100x100"}, "declimap: --size is the size of a --chart\n"},
        {{"--step", "1"}, "declimap: --step is the spacing of --isogones\n"},
        {{"--isogones", "l.geojson", "--step", "0"},
         "declimap: --step: '0' is not a number of degrees from 0.1 to 180\n"},
        {{"--isogones", "l.geojson", "--step", "many"},
         "declimap: --step: 'many' is not a number of degrees from 0.1 to 180\n"},
        {{"--isogones", "l.geojson", "--latitude", "1", "--longitude", "2"},
         "declimap: --chart and --isogones draw the whole world: no place, --batch, --grid or --bearing with them\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const Outcome result = run_here(c.arguments);
        EXPECT_EQ(result.status, kUsage);
        EXPECT_EQ(result.err, c.err);
    }
    // A folder that does not exist: nothing written, status 74. (A year of the shipped
    // WMM-2000's life span: today is refused for it.)
    const Outcome missing = run_here({"--chart", "no/such/folder/w.png", "--year", "2004"});
    EXPECT_EQ(missing.status, 74);
    EXPECT_NE(missing.err.find("no/such/folder/w.png"), std::string::npos) << missing.err;
}

// Writes the isogones of a model in a year every step_deg degrees into dir and checks the file:
// GDAL reads it; every vertex of every isogone lies on its line by the model (within 0.01
// degrees of declination), inside the world, and no line crosses the antimeridian; the zones'
// edges lie on their intensities and their rings turn the way RFC 7946 asks.
void check_isogones_file(const QString& dir, const QString& coefficients, float year, double step_deg) {
    const Outcome result = run({"--coefficients", coefficients, "--year", QString::number(year), "--isogones",
                                "lines.geojson", "--step", QString::number(step_deg)},
                               dir);
    ASSERT_EQ(result.status, 0) << result.err;
    const QString path = QDir(dir).filePath(QStringLiteral("lines.geojson"));

    const auto [status, info] = run_tool(QStringLiteral("ogrinfo"), {"-ro", "-so", "-al", path});
    ASSERT_EQ(status, 0) << "ogrinfo could not read the file";
    EXPECT_NE(info.find("using driver `GeoJSON' successful"), std::string::npos) << info;
    EXPECT_NE(info.find("declination_deg:"), std::string::npos) << info;
    EXPECT_NE(info.find("zone:"), std::string::npos) << info;

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonArray features = document.object().value(QStringLiteral("features")).toArray();

    use_coefficients(coefficients);
    int degree = 12;
    geomag(&degree);
    MagneticModel model = MagneticModel::loaded();
    auto field = [&](const QJsonArray& point) {
        return model.field(0.0f, float(point[1].toDouble()), float(point[0].toDouble()), year);
    };
    std::size_t vertices = 0, isogones = 0, ends_on_antimeridian = 0;
    // Twice the signed area of a ring in the longitude-latitude plane: positive counterclockwise.
    auto twice_area = [](const QJsonArray& ring) {
        double sum = 0;
        for (qsizetype k = 0; k + 1 < ring.size(); ++k) {
            const QJsonArray a = ring[k].toArray(), b = ring[k + 1].toArray();
            sum += a[0].toDouble() * b[1].toDouble() - b[0].toDouble() * a[1].toDouble();
        }
        return sum;
    };
    double worst_deg = 0, worst_nT = 0;
    std::vector<std::string> zones;
    for (const QJsonValue& value : features) {
        const QJsonObject feature = value.toObject();
        const QJsonObject properties = feature.value(QStringLiteral("properties")).toObject();
        const QJsonObject geometry = feature.value(QStringLiteral("geometry")).toObject();
        const QJsonArray parts = geometry.value(QStringLiteral("coordinates")).toArray();
        if (properties.value(QStringLiteral("kind")).toString() == QLatin1String("isogone")) {
            ++isogones;
            ASSERT_EQ(geometry.value(QStringLiteral("type")).toString(), QStringLiteral("MultiLineString"));
            const double level = properties.value(QStringLiteral("declination_deg")).toDouble();
            for (const QJsonValue& line : parts) {
                const QJsonArray points = line.toArray();
                EXPECT_GE(points.size(), 2);
                for (const QJsonValue& end : {points.first(), points.last()})
                    if (std::abs(end.toArray()[0].toDouble()) == 180.0)
                        ++ends_on_antimeridian;
                for (qsizetype k = 0; k < points.size(); ++k) {
                    const QJsonArray p = points[k].toArray();
                    ASSERT_EQ(p.size(), 2);
                    ASSERT_LE(std::abs(p[0].toDouble()), 180.0);
                    ASSERT_LE(std::abs(p[1].toDouble()), 90.0);
                    const double off = std::abs(std::remainder(double(field(p).declination_deg) - level, 360.0));
                    worst_deg = std::max(worst_deg, off);
                    ++vertices;
                    // Neighbours are a grid cell apart at most: no segment jumps across 180.
                    if (k > 0) {
                        EXPECT_LT(std::abs(p[0].toDouble() - points[k - 1].toArray()[0].toDouble()), 1.0);
                    }
                }
            }
        } else {
            ASSERT_EQ(properties.value(QStringLiteral("kind")).toString(), QStringLiteral("zone"));
            ASSERT_EQ(geometry.value(QStringLiteral("type")).toString(), QStringLiteral("MultiPolygon"));
            zones.push_back(properties.value(QStringLiteral("zone")).toString().toStdString());
            for (const QJsonValue& polygon : parts) {
                const QJsonArray rings = polygon.toArray();
                for (qsizetype r = 0; r < rings.size(); ++r) {
                    const QJsonArray points = rings[r].toArray();
                    EXPECT_EQ(points.first(), points.last());  // closed
                    // RFC 7946: the exterior counterclockwise, holes clockwise.
                    EXPECT_EQ(twice_area(points) > 0, r == 0);
                    for (const QJsonValue& point : points) {
                        const QJsonArray p = point.toArray();
                        // Rings close along the antimeridian and the poles; elsewhere a vertex
                        // lies on 2000 or 6000 nT.
                        if (std::abs(p[0].toDouble()) == 180.0 || std::abs(p[1].toDouble()) == 90.0)
                            continue;
                        const double h = field(p).horizontal_intensity_nT;
                        worst_nT = std::max(worst_nT, std::min(std::abs(h - 2000.0), std::abs(h - 6000.0)));
                    }
                }
            }
        }
    }
    // Every step from -180 (excluded) to 180 has a line somewhere (declination takes every
    // value round the magnetic poles).
    EXPECT_EQ(isogones, std::size_t(std::lround(360.0 / step_deg)));
    EXPECT_GT(vertices, 10000u);
    // Lines that cross 180 degrees are cut there: both pieces end on it.
    EXPECT_GT(ends_on_antimeridian, 50u);
    EXPECT_LE(worst_deg, 0.01);
    EXPECT_LE(worst_nT, 1.0);
    EXPECT_EQ(zones, (std::vector<std::string>{"blackout", "caution"}));
}

TEST_F(Program, IsogonesAreGeoJsonThatGdalReadsAndLieOnTheirLines) {
    // Today's model every degree, as the benchmark traces it; the shipped one every 5 degrees.
    check_isogones_file(dir_.path(), kWmm2025Coefficients, 2026.5f, 1.0);
    check_isogones_file(dir_.path(), kShippedCoefficients, 2004.0f, 5.0);
}

// In the model library the grid, the bearings and the chart take the model of the day asked
// for, as a place's declination does.
TEST_F(Program, GridAndChartInTheModelLibraryTakeTheDaysModel) {
    const QString library = QStringLiteral(DECLIMAP_SOURCE_DIR "/data/models");
    const QStringList place = {"--latitude", "56.7969", "--longitude", "-5.0036", "--date", "1962-05-01"};
    const Outcome plain = run(place, library);
    ASSERT_EQ(plain.status, 0) << plain.err;
    const Outcome columns = run(place + QStringList{"--grid", "--all"}, library);
    ASSERT_EQ(columns.status, 0) << columns.err;
    // The first column is the declination; the day's model is not today's.
    EXPECT_EQ(columns.out.substr(0, columns.out.find(' ')) + "\n", plain.out);
    const Outcome today = run({"--latitude", "56.7969", "--longitude", "-5.0036"}, library);
    ASSERT_EQ(today.status, 0) << today.err;
    EXPECT_NE(today.out, plain.out);

    const QString chart = dir_.filePath(QStringLiteral("igrf-1962.png"));
    const Outcome drawn = run({"--chart", chart, "--date", "1962-05-01"}, library);
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_TRUE(QFileInfo(chart).size() > 0);
    const Outcome none =
        run({"--isogones", dir_.filePath(QStringLiteral("l.geojson")), "--date", "1850-01-01"}, library);
    EXPECT_EQ(none.status, kDataError);
    EXPECT_NE(none.err.find("no model for --date 1850-01-01"), std::string::npos) << none.err;
}

// ---- The whole Earth: --poles and --view ----

// --poles in the model library at 1980 (IGRF-14): the dip and geomagnetic poles as published for
// that epoch (Alken et al. 2021, Table 4; tests/data/poles.md), within 0.02 degrees; the same
// text, with decimal points, under German and French locales.
TEST_F(Program, PolesAreThePublishedOnes) {
    const QString library = QStringLiteral(DECLIMAP_SOURCE_DIR "/data/models");
    const Outcome poles = run({"--poles", "--date", "1980-01-01", "--all"}, library);
    ASSERT_EQ(poles.status, 0) << poles.err;
    const std::vector<std::string> lines = lines_of(poles.out);
    ASSERT_EQ(lines.size(), 4u) << poles.out;
    const struct {
        const char* name;
        double latitude, longitude;
    } published[] = {{"north dip pole", 76.91, -101.68},
                     {"south dip pole", -65.42, 139.35},
                     {"north geomagnetic pole", 78.88, -70.76},
                     {"south geomagnetic pole", -78.88, 109.24}};
    for (std::size_t k = 0; k < lines.size(); ++k) {
        std::istringstream columns(lines[k]);
        std::string name, latitude, longitude;
        ASSERT_TRUE(std::getline(columns, name, '\t') && std::getline(columns, latitude, '\t') &&
                    std::getline(columns, longitude, '\t'))
            << lines[k];
        EXPECT_EQ(name, published[k].name);
        EXPECT_NEAR(std::stod(latitude), published[k].latitude, 0.02) << lines[k];
        EXPECT_NEAR(std::stod(longitude), published[k].longitude, 0.02 / std::cos(published[k].latitude * M_PI / 180))
            << lines[k];
    }
    // Without --all the dip poles alone; --precision as for a place.
    const Outcome dip = run({"--poles", "--date", "1980-01-01", "--precision", "3"}, library);
    ASSERT_EQ(dip.status, 0) << dip.err;
    ASSERT_EQ(lines_of(dip.out).size(), 2u);
    EXPECT_EQ(lines_of(dip.out)[0].rfind("north dip pole\t76.9", 0), 0u) << dip.out;
    EXPECT_EQ(column_count(lines_of(dip.out)[0]), 5u);  // "north dip pole", then two numbers
    // Under locales that write a decimal comma, built into a private folder (the machine is not
    // changed): the same text.
    const QString locales = dir_.filePath(QStringLiteral("locales"));
    ASSERT_TRUE(QDir().mkpath(locales));
    for (const char* locale : {"de_DE", "fr_FR"}) {
        const std::string make = "localedef -i " + std::string(locale) + " -f UTF-8 '" + locales.toStdString() + "/" +
                                 locale + ".UTF-8' >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0)
            GTEST_SKIP() << "localedef cannot build " << locale << " here";
        QProcessEnvironment environment = headless_environment();
        environment.insert(QStringLiteral("LOCPATH"), locales);
        environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale) + QStringLiteral(".UTF-8"));
        const Outcome there = run({"--poles", "--date", "1980-01-01", "--all"}, library, {}, environment);
        EXPECT_EQ(there.status, 0) << there.err;
        EXPECT_EQ(there.out, poles.out) << locale;
    }
}

TEST_F(Program, PolesAndViewsRefuseWhatTheyCannotDo) {
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{"--poles", "47", "-5"}, "--poles prints the poles of the whole Earth"},
        {{"--poles", "--latitude", "47", "--longitude", "-5"}, "--poles prints the poles of the whole Earth"},
        {{"--poles", "--chart", "x.png"}, "--poles prints the poles of the whole Earth"},
        {{"--view", "arctic"}, "--view is the view of a --chart"},
        {{"--chart", "x.png", "--view", "north"}, "--view: 'north' is not mercator, arctic or antarctic"},
    };
    for (const auto& c : cases) {
        const Outcome refused = run_here(c.arguments);
        EXPECT_EQ(refused.status, kUsage) << c.arguments.join(' ').toStdString();
        EXPECT_NE(refused.err.find(c.message), std::string::npos) << refused.err;
        EXPECT_TRUE(refused.out.empty());
    }
}

// The chart's caption names the day it is drawn for, not the decimal year rounded (2026-12-17
// is 2026.96, once written "2027.0"); --year names a year. --mark draws the place as the
// window marks it: only the pixels round the place differ from the chart without it.
TEST_F(Program, ChartNamesItsDayAndMarksAPlace) {
    const QString dayChart = dir_.filePath(QStringLiteral("day.svg"));
    const Outcome day = run_here({"--coefficients", kWmm2025Coefficients, "--date", "2026-12-17", "--chart", dayChart});
    ASSERT_EQ(day.status, 0) << day.err;
    QFile svg(dayChart);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray text = svg.readAll();
    EXPECT_TRUE(text.contains(QStringLiteral("WMM-2025 \u00b7 2026-12-17").toUtf8()));
    EXPECT_FALSE(text.contains("2027.0"));

    const QString plain = dir_.filePath(QStringLiteral("plain.png"));
    const QString marked = dir_.filePath(QStringLiteral("marked.png"));
    ASSERT_EQ(run_here({"--coefficients", kWmm2025Coefficients, "--year", "2026", "--chart", plain}).status, 0);
    const Outcome mark = run_here(
        {"--coefficients", kWmm2025Coefficients, "--year", "2026", "--chart", marked, "--mark", "48.39 -4.49"});
    ASSERT_EQ(mark.status, 0) << mark.err;
    const QImage without(plain), with(marked);
    ASSERT_EQ(without.size(), with.size());
    // Brest on the 582 x 321 Mercator chart (the chart's geometry; painter coordinates half a
    // pixel on).
    const double x = (-4.49 + 180.0) * 582 / 360 + 0.5;
    const double ordinate_deg = std::log(std::tan(M_PI / 4 + 48.39 * M_PI / 360)) * 180 / M_PI;
    const double y = 321 * 0.5 - ordinate_deg * 321 / 200 + 0.5;
    int differ = 0;
    for (int j = 0; j < with.height(); ++j) {
        for (int i = 0; i < with.width(); ++i) {
            if (with.pixel(i, j) == without.pixel(i, j))
                continue;
            ++differ;
            EXPECT_LT(std::hypot(i + 0.5 - x, j + 0.5 - y), 13.0) << i << "," << j;
        }
    }
    EXPECT_GT(differ, 30);

    const Outcome off = run_here({"--coefficients", kWmm2025Coefficients, "--year", "2026", "--chart", marked, "--view",
                                  "arctic", "--mark", "-77.85 166.67"});
    EXPECT_EQ(off.status, 0) << off.err;
    EXPECT_NE(off.err.find("--mark: the place lies off the chart's view"), std::string::npos) << off.err;
    const Outcome alone = run_here({"--mark", "48.39 -4.49"});
    EXPECT_EQ(alone.status, 64);  // usage
    EXPECT_EQ(alone.err, "declimap: --mark is a place to mark on a --chart\n");
}

// --chart with --view: the polar chart, its disc on the margin round it, as PNG and as SVG.
TEST_F(Program, ChartInAPolarView) {
    for (const char* view : {"arctic", "Antarctic"}) {
        const QString png = dir_.filePath(QStringLiteral("%1.png").arg(QLatin1String(view)));
        const Outcome drawn = run_here({"--chart", png, "--view", view, "--year", "2003", "--size", "400x300"});
        ASSERT_EQ(drawn.status, 0) << drawn.err;
        const QImage image(png);
        ASSERT_EQ(image.size(), QSize(400, 300));
        // The corners are the margin, the middle (the pole's cap) is drawn.
        EXPECT_EQ(image.pixel(0, 0), image.pixel(399, 0));
        EXPECT_NE(image.pixel(200, 150), image.pixel(399, 0));
        const QString svg = dir_.filePath(QStringLiteral("%1.svg").arg(QLatin1String(view)));
        ASSERT_EQ(run_here({"--chart", svg, "--view", view, "--year", "2003"}).status, 0);
        EXPECT_GT(QFileInfo(svg).size(), 0);
    }
}

// ---- Places by name: typos never taken ----

namespace {

TEST_F(Program, ATypoIsRefusedWithTheNearestNamesAndAPrefixTakenWithANotice) {
    const struct {
        const char* text;
        int status;
        const char* err;  // the start of standard error
    } cases[] = {
        // Found only inside other names ("Kyparissía"): no place, the nearest spellings offered.
        {"Pariss", kDataError, "declimap: --place: no place named 'Pariss'; did you mean Paris, Île-de-France, France"},
        {"Lodnon", kDataError, "declimap: --place: no place named 'Lodnon'; did you mean London, England"},
        {"qwxzyv", kDataError, "declimap: --place: no place named 'qwxzyv'\n"},
        // The start of a name: taken, and said to be partial.
        {"Marse", 0, "declimap: Marseille, Provence-Alpes-Côte d'Azur, France: "},
        // A whole name, case and accents aside.
        {"PARIS", 0, "declimap: Paris, Île-de-France, France: 48.85341, 2.34880\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Outcome result = run_here({"--place", c.text, "--year", "2004"});
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_EQ(result.err.rfind(c.err, 0), 0u) << result.err;
        EXPECT_EQ(result.out.empty(), c.status != 0) << result.out;
    }
    const Outcome prefix = run_here({"--place", "Marse", "--year", "2004"});
    EXPECT_NE(prefix.err.find("Taken: Marseille"), std::string::npos) << prefix.err;
}

// The window takes a place with places::takePlace (tests/ui/placesearch_test.cpp); the command
// line must take the same one for the same text, wherever the window was before.
TEST_F(Program, OneTextGivesThePlaceThePlacesRuleTakes) {
    places::Result<places::Gazetteer> opened =
        places::Gazetteer::openIndex(DECLIMAP_BUILD_PLACES_DIR "/gazetteer.index");
    ASSERT_TRUE(opened) << opened.error().message();
    for (const char* text : {"Brest", "brest, belarus", "Springfield", "San Jose", "Córdoba", "Wien", "Marse"}) {
        SCOPED_TRACE(text);
        const places::FoundPlace taken = places::takePlace(&*opened, text, false);
        ASSERT_EQ(taken.kind, places::FoundPlace::Kind::Place);
        const Outcome result = run_here({"--place", text, "--year", "2004"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err.rfind("declimap: " + taken.title + ": ", 0), 0u) << result.err;
        EXPECT_EQ(result.out, declination(taken.position.latitude_deg, taken.position.longitude_deg, 2004) + "\n");
    }
}

// ---- Messages that help ----

TEST_F(Program, BareNumbersWithDecimalCommasTodayAndNearestOptions) {
    // A decimal comma in bare coordinates, a negative one not taken for an option.
    const Outcome comma = run_here({"48,39", "-4,49", "--year", "2004"});
    EXPECT_EQ(comma.status, 0) << comma.err;
    EXPECT_EQ(comma.out, declination(48.39, -4.49, 2004) + "\n");

    const Outcome typo = run_here({"--lattitude", "48", "--longitude", "-4"});
    EXPECT_EQ(typo.status, kUsage);
    EXPECT_EQ(typo.err, "declimap: unknown option '--lattitude'; did you mean --latitude?\n");

    // "today" is the day of the run, as when --date is left out (run again should the day turn
    // between the two runs).
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QDate before = QDate::currentDate();
        const Outcome today =
            run_here({"47.92", "-5.53", "--date", "today", "--precision", "6", "--coefficients", kWmm2025Coefficients});
        const Outcome unsaid = run_here({"47.92", "-5.53", "--precision", "6", "--coefficients", kWmm2025Coefficients});
        if (QDate::currentDate() != before)
            continue;
        ASSERT_EQ(today.status, 0) << today.err;
        EXPECT_EQ(today.out, unsaid.out);
        break;
    }
}

TEST_F(Program, HelpFitsEightyColumns) {
    const Outcome help = run_here({"--help"});
    ASSERT_EQ(help.status, 0);
    const std::vector<std::string> lines = lines_of(help.out);
    ASSERT_GT(lines.size(), 20u);
    for (const std::string& line : lines)
        EXPECT_LE(QString::fromStdString(line).toUcs4().size(), 80) << line;
}

// ---- One place, labelled or machine-readable ----

// RFC 4180 read strictly: a quote only opens a field or closes it (doubled inside), every
// record ends with a line feed. Refuses anything else (nullopt).
std::optional<std::vector<std::vector<std::string>>> strict_csv(const std::string& text, char separator) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record(1);
    bool quoted = false, after_quote = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (quoted) {
            if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                record.back().push_back('"');
                ++i;
            } else if (ch == '"') {
                quoted = false;
                after_quote = true;
            } else {
                record.back().push_back(ch);
            }
        } else if (ch == '"') {
            if (!record.back().empty() || after_quote || separator == '\t')
                return std::nullopt;
            quoted = true;
        } else if (ch == separator) {
            record.emplace_back();
            after_quote = false;
        } else if (ch == '\n') {
            records.push_back(record);
            record.assign(1, std::string());
            after_quote = false;
        } else if (ch == '\r' || after_quote) {
            return std::nullopt;
        } else {
            record.back().push_back(ch);
        }
    }
    if (quoted || record.size() != 1 || !record.front().empty())
        return std::nullopt;  // no line end after the last record
    return records;
}

TEST_F(Program, OnePlaceAsLabelledText) {
    const QStringList brest = {"--place", "Brest", "--date", "2026-06-01", "--coefficients", kWmm2025Coefficients};
    const Outcome plain = run_here(brest);
    ASSERT_EQ(plain.status, 0) << plain.err;
    const Outcome text = run_here(brest + QStringList{"--format", "text"});
    ASSERT_EQ(text.status, 0) << text.err;
    const std::vector<std::string> lines = lines_of(text.out);
    ASSERT_EQ(lines.size(), 7u) << text.out;
    const std::string d = lines_of(plain.out).front();
    EXPECT_EQ(lines[0].rfind("declination: " + d + "\u00b0 (", 0), 0u) << lines[0];
    // West of true north, in degrees and minutes: "-0.53" is "0°32′ W".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^declination: -[0-9.]+\u00b0 \\([0-9]+\u00b0[0-5][0-9]\u2032 W\\)$"))
                    .match(QString::fromStdString(lines[0]))
                    .hasMatch())
        << lines[0];
    EXPECT_EQ(lines[1].rfind("yearly change: ", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find("\u00b0 a year"), std::string::npos) << lines[1];
    // WMM-2025 publishes its uncertainty.
    EXPECT_EQ(lines[2].rfind("uncertainty: 0.", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3], "model: WMM-2025");
    EXPECT_EQ(lines[4], "place: Brest, Brittany, France (48.39029, -4.48628)");
    EXPECT_EQ(lines[5], "date: 2026-06-01");
    EXPECT_EQ(lines[6], "altitude: 0 m");

    // WMM-2000 publishes no uncertainty; coordinates typed are the place; --all adds the field,
    // and north of 84 N, where the polar stereographic grid is the map grid, its variation.
    const Outcome all = run_here({"85", "18.4", "--year", "2004", "--format", "text", "--all"});
    ASSERT_EQ(all.status, 0) << all.err;
    const std::vector<std::string> more = lines_of(all.out);
    ASSERT_EQ(more.size(), 11u) << all.out;
    EXPECT_EQ(more[0].rfind("declination: " + declination(85, 18.4, 2004) + "\u00b0 (", 0), 0u) << more[0];
    EXPECT_EQ(more[2], "uncertainty: none published");
    EXPECT_EQ(more[4], "place: 85.00000, 18.40000");
    EXPECT_EQ(more[7].rfind("inclination: ", 0), 0u);
    EXPECT_EQ(more[8].rfind("total intensity: ", 0), 0u);
    EXPECT_EQ(more[9].rfind("horizontal intensity: ", 0), 0u);
    EXPECT_EQ(more[10].rfind("UPS grid variation (", 0), 0u) << more[10];
    // Where the map grid is UTM (Ben Nevis, Tromsø) or below 55 degrees, no polar grid's angle.
    for (const char* latitude : {"56.8", "70", "10"}) {
        const Outcome other = run_here({latitude, "18.4", "--year", "2004", "--format", "text", "--all"});
        ASSERT_EQ(other.status, 0) << other.err;
        EXPECT_EQ(lines_of(other.out).size(), 10u) << other.out;
        EXPECT_EQ(other.out.find("grid variation"), std::string::npos) << other.out;
    }
}

TEST_F(Program, OnePlaceAsARowOfCsvTsvOrJson) {
    const std::vector<std::string> columns = {"latitude",
                                              "longitude",
                                              "altitude_m",
                                              "date",
                                              "declination_deg",
                                              "declination_change_deg_per_year",
                                              "model",
                                              "inclination_deg",
                                              "total_intensity_nT",
                                              "horizontal_intensity_nT",
                                              "uncertainty_deg",
                                              "grid_variation_deg",
                                              "place"};
    const std::string d = declination(48.39029, -4.48628, 2004);
    for (const char separator : {',', '\t'}) {
        const QString format = separator == ',' ? QStringLiteral("csv") : QStringLiteral("tsv");
        SCOPED_TRACE(format.toStdString());
        const Outcome row = run_here({"--place", "Brest", "--year", "2004", "--all", "--format", format, "--header"});
        ASSERT_EQ(row.status, 0) << row.err;
        const auto records = strict_csv(row.out, separator);
        ASSERT_TRUE(records) << row.out;
        ASSERT_EQ(records->size(), 2u) << row.out;
        EXPECT_EQ((*records)[0], columns);
        const std::vector<std::string>& values = (*records)[1];
        ASSERT_EQ(values.size(), columns.size()) << row.out;
        EXPECT_EQ(values[0], "48.39029");
        EXPECT_EQ(values[1], "-4.48628");
        EXPECT_EQ(values[2], "0");
        EXPECT_EQ(values[3], "2004");
        EXPECT_EQ(values[4], d);
        EXPECT_EQ(values[6], "WMM-2000");
        EXPECT_EQ(values[10], "");  // WMM-2000 publishes no uncertainty
        EXPECT_EQ(values[11], "");  // below 55 degrees
        EXPECT_EQ(values[12], "Brest, Brittany, France");
        // Without --header, the row alone.
        const Outcome bare = run_here({"--place", "Brest", "--year", "2004", "--all", "--format", format});
        ASSERT_EQ(bare.status, 0) << bare.err;
        EXPECT_EQ(bare.out, row.out.substr(row.out.find('\n') + 1));
    }

    // JSON: one object, the numbers as numbers, a value that does not apply null.
    const Outcome json = run_here({"--place", "Brest", "--date", "2004-07-01", "--format", "json", "--all"});
    ASSERT_EQ(json.status, 0) << json.err;
    ASSERT_EQ(std::count(json.out.begin(), json.out.end(), '\n'), 1) << json.out;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << json.out;
    ASSERT_TRUE(document.isObject());
    const QJsonObject object = document.object();
    EXPECT_EQ(static_cast<std::size_t>(object.size()), columns.size());
    for (const std::string& column : columns)
        EXPECT_TRUE(object.contains(QString::fromStdString(column))) << column;
    EXPECT_DOUBLE_EQ(object.value(QStringLiteral("latitude")).toDouble(), 48.39029);
    EXPECT_TRUE(object.value(QStringLiteral("declination_deg")).isDouble());
    EXPECT_EQ(object.value(QStringLiteral("date")).toString(), QStringLiteral("2004-07-01"));
    EXPECT_TRUE(object.value(QStringLiteral("grid_variation_deg")).isNull());
    EXPECT_EQ(object.value(QStringLiteral("place")).toString(), QStringLiteral("Brest, Brittany, France"));

    // A batch in JSON: JSON Lines, one object a line.
    const Outcome lines = run_here({"--batch", "-", "--format", "json", "--year", "2004"}, "48.39 -4.49\n10 20\n");
    ASSERT_EQ(lines.status, 0) << lines.err;
    const std::vector<std::string> objects = lines_of(lines.out);
    ASSERT_EQ(objects.size(), 2u) << lines.out;
    for (const std::string& line : objects) {
        const QJsonDocument one = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << line;
        EXPECT_TRUE(one.isObject());
        EXPECT_EQ(one.object().value(QStringLiteral("status")).toString(), QStringLiteral("ok"));
    }
}

}  // namespace

namespace {

// A place written as a map's grid reference answers --grid in that map's grid (the walker's
// map), unless --grid-crs names another.
TEST_F(Program, AGridReferenceAnswersInItsOwnGrid) {
    const struct {
        const char* reference;
        const char* epsg;
    } cases[] = {
        {"NN 16667 71283", "EPSG:27700"}, {"O 15 34", "EPSG:29903"}, {"EPSG:2056 2600000 1200000", "EPSG:2056"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        const Outcome own = run_here({"--place", c.reference, "--grid", "--year", "2004"});
        ASSERT_EQ(own.status, 0) << own.err;
        const Outcome named = run_here({"--place", c.reference, "--grid", "--year", "2004", "--grid-crs", c.epsg});
        ASSERT_EQ(named.status, 0) << named.err;
        EXPECT_EQ(own.out, named.out);
        const Outcome utm = run_here({"--place", c.reference, "--grid", "--year", "2004", "--grid-crs", "utm"});
        ASSERT_EQ(utm.status, 0) << utm.err;
        EXPECT_NE(own.out, utm.out);
        EXPECT_NE(utm.out.find("zone"), std::string::npos) << utm.out;
    }
}

}  // namespace

namespace {

// --isogones writes the format its name says; GDAL's ogrinfo reads each back, with as many
// isogones (and zones) as the GeoJSON holds. A name no format has is refused before anything
// is drawn.
TEST_F(Program, IsogonesInTheFormatTheirNameSaysReadBackByOgrinfo) {
    const auto features = [](const std::string& info) {
        std::size_t count = 0;
        for (std::size_t at = info.find("Feature Count: "); at != std::string::npos;
             at = info.find("Feature Count: ", at + 1))
            count += std::stoul(info.substr(at + 15));
        return count;
    };
    ASSERT_EQ(run_here({"--year", "2004", "--isogones", "lines.geojson", "--step", "20"}).status, 0);
    const auto [geojson_status, geojson_info] =
        run_tool(QStringLiteral("ogrinfo"), {"-ro", "-so", "-al", dir_.filePath(QStringLiteral("lines.geojson"))});
    ASSERT_EQ(geojson_status, 0);
    const std::size_t expected = features(geojson_info);
    ASSERT_GT(expected, 2u) << geojson_info;

    const struct {
        const char* name;
        const char* driver;
        std::vector<const char*> files;  // what ogrinfo reads: a Shapefile's zones beside it
    } cases[] = {
        {"lines.gpkg", "GPKG", {"lines.gpkg"}},
        {"LINES.KML", "KML", {"LINES.KML"}},
        {"lines.shp", "ESRI Shapefile", {"lines.shp", "lines_zones.shp"}},
        {"lines.json", "GeoJSON", {"lines.json"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome written = run_here({"--year", "2004", "--isogones", c.name, "--step", "20"});
        ASSERT_EQ(written.status, 0) << written.err;
        EXPECT_EQ(written.err, "");  // GDAL's notices are not the program's
        std::size_t count = 0;
        for (const char* file : c.files) {
            const auto [status, info] =
                run_tool(QStringLiteral("ogrinfo"), {"-ro", "-so", "-al", dir_.filePath(QString::fromLatin1(file))});
            ASSERT_EQ(status, 0) << file;
            // (KML is read by GDAL's LIBKML driver where it has one.)
            EXPECT_NE(info.find(std::string(c.driver) + "' successful"), std::string::npos) << info;
            count += features(info);
        }
        EXPECT_EQ(count, expected);
    }
    // A Shapefile keeps one kind of geometry a file: the lines in one, the zones' polygons in
    // the other.
    const auto [lines_status, lines_info] =
        run_tool(QStringLiteral("ogrinfo"), {"-ro", "-so", "-al", dir_.filePath(QStringLiteral("lines.shp"))});
    EXPECT_NE(lines_info.find("Geometry: Line String"), std::string::npos) << lines_info;

    const Outcome refused = run_here({"--year", "2004", "--isogones", "lines.txt"});
    EXPECT_EQ(refused.status, kUsage);
    EXPECT_EQ(refused.err, "declimap: --isogones: 'lines.txt' does not end in .geojson, .json, .gpkg, .shp or .kml\n");
    EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("lines.txt"))));
}

}  // namespace
