// Every output of the command line right to its last digit, and every file it writes the
// user's own: the same place and day give the same digits in the plain line, --all, --field,
// --series and the tables; map declinations wrap across 180°; a model of zeros gets no number
// anywhere; GeoJSON reads back in a strict parser; control bytes of a model's name never
// reach the terminal; a file written over another user's keeps none of its modes. Run as a
// script runs declimap, in an empty folder (the installed model library answers) or with a
// coefficient file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const QString kProgram = QStringLiteral(DECLIMAP_PROGRAM);
const std::string kShippedModel = std::string(DECLIMAP_SOURCE_DIR) + "/data/WMM.COF";  // WMM-2000
constexpr int kUsage = 64, kDataError = 65, kOutputError = 74;
const std::string kNoResult = "declimap: the model gives no finite result for this place\n";

struct Outcome {
    int status = -1;
    std::string out, err;
};

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

std::vector<std::string> split(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, separator))
        fields.push_back(field);
    return fields;
}

std::vector<std::string> lines_of(const std::string& text) {
    return split(text, '\n');
}

// The text after "NAME " on the line that starts so ("difference -1.49 (...)" gives -1.49).
double value_after(const std::string& text, const std::string& start) {
    for (const std::string& line : lines_of(text)) {
        if (line.rfind(start, 0) == 0)
            return std::strtod(line.c_str() + start.size(), nullptr);
    }
    ADD_FAILURE() << "no line " << start << " in " << text;
    return NAN;
}

// The value of NAME=... in --field's row.
std::string field_value(const std::string& row, const std::string& name) {
    for (const std::string& word : words_of(row)) {
        if (word.rfind(name + "=", 0) == 0)
            return word.substr(name.size() + 1);
    }
    ADD_FAILURE() << "no " << name << " in " << row;
    return {};
}

// The angle between two directions in (-180, 180], worked out here on its own.
double wrapped(double angle_deg) {
    double angle = std::fmod(angle_deg, 360.0);
    if (angle > 180.0)
        angle -= 360.0;
    if (angle <= -180.0)
        angle += 360.0;
    return angle;
}

class Outputs : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    fs::path here() const { return fs::path(dir_.path().toStdString()); }

    // declimap in the test's folder, without a display, HOME and the XDG folders in it.
    // output_file: standard output goes there instead (/dev/full).
    Outcome run(const QStringList& arguments, const QByteArray& input = {}, const QString& output_file = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("HOME"), dir_.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dir_.path() + QStringLiteral("/data"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), dir_.path() + QStringLiteral("/cache"));
        QProcess process;
        process.setProgram(kProgram);
        process.setArguments(arguments);
        process.setWorkingDirectory(dir_.path());
        process.setProcessEnvironment(environment);
        if (!output_file.isEmpty())
            process.setStandardOutputFile(output_file);
        process.start();
        Outcome result;
        if (!process.waitForStarted(30000)) {
            ADD_FAILURE() << "declimap did not start";
            return result;
        }
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "declimap did not finish";
        }
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = process.readAllStandardOutput().toStdString();
        result.err = process.readAllStandardError().toStdString();
        return result;
    }

    // python3 reading a GeoJSON text strictly (NaN, Infinity refused); "ok" and the features'
    // geometry types, or the parser's complaint.
    std::string strict_json(const std::string& text) {
        const fs::path file = here() / "strict.json";
        write_file(file, text);
        QProcess python;
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import json, sys\n"
                                     "def refuse(name): raise ValueError('not JSON: ' + name)\n"
                                     "data = json.load(open(sys.argv[1]), parse_constant=refuse)\n"
                                     "print('ok', ' '.join(str((f['geometry'] or {}).get('type')) "
                                     "for f in data['features']))\n"),
                      QString::fromStdString(file.string())});
        python.waitForFinished(60000);
        return (python.readAllStandardOutput() + python.readAllStandardError()).trimmed().toStdString();
    }

    QTemporaryDir dir_;
};

// ---- One precision: the same digits in every form ----

// At each place and day (the date line, both poles, a hair from the north pole, and Brest on a
// day where float and double disagree in the second decimal: -17.634999968), the declination
// of the plain line, --all, --field, --series and the three tables, and H of --all and
// --field, written with 6 and 2 decimals, are the same text.
TEST_F(Outputs, EveryFormPrintsTheSameDigits) {
    const struct {
        const char* latitude;
        const char* longitude;
        const char* date;
    } places[] = {
        {"48.39", "-4.49", "1903-07-01"},   {"89.99", "-123.4", "2027-07-02"}, {"90", "0", "2027-07-02"},
        {"-90", "0", "1962-05-01"},         {"10", "180", "2027-07-02"},       {"-33.9", "-180", "1955-01-01"},
        {"-12.5", "179.999", "2026-12-17"},
    };
    for (const auto& p : places) {
        for (const char* precision : {"6", "2"}) {
            SCOPED_TRACE(std::string(p.latitude) + " " + p.longitude + " " + p.date + " precision " + precision);
            const QStringList place = {QStringLiteral("--latitude"),  QString::fromLatin1(p.latitude),
                                       QStringLiteral("--longitude"), QString::fromLatin1(p.longitude),
                                       QStringLiteral("--precision"), QString::fromLatin1(precision)};
            const Outcome plain = run(place + QStringList{QStringLiteral("--date"), QString::fromLatin1(p.date)});
            ASSERT_EQ(plain.status, 0) << plain.err;
            const std::string declination = words_of(plain.out).at(0);

            const Outcome all = run(
                place + QStringList{QStringLiteral("--date"), QString::fromLatin1(p.date), QStringLiteral("--all")});
            ASSERT_EQ(all.status, 0) << all.err;
            const std::vector<std::string> columns = words_of(all.out);
            ASSERT_GE(columns.size(), 5u) << all.out;
            EXPECT_EQ(columns[0], declination);

            const Outcome field = run(
                place + QStringList{QStringLiteral("--date"), QString::fromLatin1(p.date), QStringLiteral("--field")});
            ASSERT_EQ(field.status, 0) << field.err;
            EXPECT_EQ(field_value(field.out, "D"), declination);
            EXPECT_EQ(field_value(field.out, "H"), columns[4]);  // --all: D dD I F H ...

            // One row: the day, then a step past the end of its month.
            const std::string day = p.date;
            const Outcome series =
                run(place + QStringList{QStringLiteral("--series"),
                                        QString::fromStdString(day + ":" + day.substr(0, 8) + "28:100d")});
            ASSERT_EQ(series.status, 0) << series.err;
            const std::vector<std::string> row = words_of(series.out);
            ASSERT_EQ(row.size(), 4u) << series.out;
            EXPECT_EQ(row[0], day);
            EXPECT_EQ(row[1], declination);

            const QByteArray line = QByteArray(p.latitude) + ' ' + p.longitude + " 0 " + p.date + '\n';
            for (const char* format : {"csv", "tsv"}) {
                const Outcome table =
                    run({QStringLiteral("--batch"), QStringLiteral("--format"), QString::fromLatin1(format),
                         QStringLiteral("--precision"), QString::fromLatin1(precision)},
                        line);
                ASSERT_EQ(table.status, 0) << table.err;
                const std::vector<std::string> cells = split(lines_of(table.out).at(0), format[0] == 'c' ? ',' : '\t');
                ASSERT_GE(cells.size(), 6u) << table.out;
                EXPECT_EQ(cells[5], declination) << format;  // line latitude longitude altitude date D
            }
            const Outcome geojson =
                run({QStringLiteral("--batch"), QStringLiteral("--format"), QStringLiteral("geojson"),
                     QStringLiteral("--precision"), QString::fromLatin1(precision)},
                    line);
            ASSERT_EQ(geojson.status, 0) << geojson.err;
            EXPECT_NE(geojson.out.find("\"declination_deg\":" + declination + ","), std::string::npos) << geojson.out;
        }
    }
    // The case that was wrong, as a person reads it.
    const Outcome brest = run({"--latitude", "48.39", "--longitude", "-4.49", "--series", "1903-07-01:1903-07-02"});
    EXPECT_EQ(words_of(brest.out).at(1), "-17.63") << brest.out;
}

// ---- Angles that wrap ----

TEST_F(Outputs, MapDeclinationsWrapAcrossTheBackOfTheCircle) {
    // Near the pole the model's declination lies near 180 (177.3 W here): the difference with a
    // map's 178 E is a few degrees, not 355.
    const Outcome pole = run({"--latitude", "87", "--longitude", "145", "--date", "2026-12-17", "--precision", "6",
                              "--map-declination", "178E 2026"});
    ASSERT_EQ(pole.status, 0) << pole.err;
    const double model_deg = value_after(pole.out, "model on 2026-12-17 ");
    ASSERT_LT(model_deg, -170.0) << pole.out;
    const double difference_deg = value_after(pole.out, "difference ");
    EXPECT_NEAR(difference_deg, wrapped(model_deg - 178.0), 2e-6) << pole.out;
    EXPECT_LT(std::fabs(difference_deg), 10.0) << pole.out;

    // A map's own declination carried past 180 E comes out west: 170 + 0.5 (2026.4137 - 2000)
    // = 183.2068 is 176.7932 W. (2026-06-01 is day 152: 2026 + 151/365.)
    const Outcome brest = run({"--latitude", "48.39", "--longitude", "-4.49", "--date", "2026-06-01", "--precision",
                               "6", "--map-declination", "170E 2000 0.5"});
    ASSERT_EQ(brest.status, 0) << brest.err;
    const double map_deg = value_after(brest.out, "map on 2026-06-01 ");
    EXPECT_NEAR(map_deg, wrapped(170.0 + 0.5 * (151.0 / 365.0 + 26.0)), 2e-6) << brest.out;
    EXPECT_NEAR(value_after(brest.out, "difference "),
                wrapped(value_after(brest.out, "model on 2026-06-01 ") - map_deg), 2e-6);

    // What no map prints is refused with the reason.
    const struct {
        const char* text;
        std::string err;
    } refusals[] = {
        {"4W 2020 8", "declimap: --map-declination: the annual change is more than 1\u00b0 a year\n"},
        {"190W 2020", "declimap: --map-declination: the declination is more than 180\u00b0 east or west\n"},
        {"4\u00b030'W 1985-06-01",
         "declimap: --map-declination: the year is not a year such as 1985 or 1985.5 (a map prints no day)\n"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.text);
        const Outcome refused =
            run({"--latitude", "48.39", "--longitude", "-4.49", "--map-declination", QString::fromUtf8(r.text)});
        EXPECT_EQ(refused.status, kUsage);
        EXPECT_EQ(refused.err, r.err);
        EXPECT_EQ(refused.out, "");
    }
}

// ---- A degenerate field is never a number ----

// A coefficient file of all zeros: its field is zero everywhere, its declination the angle of
// a zero vector. Every command refuses it as the plain query does.
TEST_F(Outputs, AModelOfZerosAnswersNowhere) {
    write_file(here() / "zeros.COF", read_file(fs::path(DECLIMAP_SOURCE_DIR) / "tests/cli/data/zeros.COF"));
    write_file(here() / "places.txt", "51.5 -0.13\n");
    const QStringList model = {"--coefficients", "zeros.COF", "--year",      "2001",
                               "--latitude",     "51.5",      "--longitude", "-0.13"};
    const QStringList batch = {"--coefficients", "zeros.COF", "--year", "2001", "--batch", "places.txt"};
    const struct {
        const char* name;
        QStringList arguments;
    } commands[] = {
        {"plain", model},
        {"all", model + QStringList{"--all"}},
        {"field", model + QStringList{"--field"}},
        {"grid", model + QStringList{"--grid"}},
        {"national grid", model + QStringList{"--grid", "--grid-crs", "EPSG:27700"}},
        {"bearing", model + QStringList{"--bearing", "10", "--from", "true"}},
        {"series", model + QStringList{"--series", "2001:2003"}},
        {"map declination", model + QStringList{"--map-declination", "4W 2001"}},
        {"carried bearing",
         model + QStringList{"--bearing", "10", "--from", "magnetic", "--on", "2001-01-01", "--to", "2002-01-01"}},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        const Outcome refused = run(c.arguments);
        EXPECT_EQ(refused.status, kDataError) << refused.out;
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, kNoResult);
    }
    // Nor a chart or isogones: no direction anywhere, nothing to draw, no file.
    for (const char* option : {"--chart", "--isogones"}) {
        SCOPED_TRACE(option);
        const std::string file = std::string(option) == "--chart" ? "out.svg" : "out.json";
        const Outcome refused =
            run({"--coefficients", "zeros.COF", "--year", "2001", option, QString::fromStdString(file)});
        EXPECT_EQ(refused.status, kDataError);
        EXPECT_EQ(refused.err, "declimap: the model gives no finite result anywhere: nothing to draw\n");
        EXPECT_FALSE(fs::exists(here() / file));
    }
    for (const char* format : {"plain", "csv", "tsv", "geojson"}) {
        SCOPED_TRACE(format);
        QStringList arguments = batch;
        if (std::string(format) != "plain")
            arguments += QStringList{"--format", format};
        const Outcome refused = run(arguments);
        EXPECT_EQ(refused.status, kDataError) << refused.out;
        EXPECT_EQ(refused.out.find("180"), std::string::npos) << refused.out;
    }
}

// ---- Valid output ----

// A year however it was typed is written as the program writes numbers: a strict parser and
// GDAL read the table; a series carries its place as a Point.
TEST_F(Outputs, GeoJsonReadsBackStrictly) {
    const Outcome table = run({"--batch", "--format", "geojson"},
                              "48.39 -4.49 0 2026.\n48.39 -4.49 0 +2026.5\n48.39 -4.49 0 02026.5\n"
                              "48.39 -4.49 0 .20265e4\n48.39 -4.49 0 2026-07-02\n");
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(strict_json(table.out), "ok Point Point Point Point Point");
    for (const char* year : {"\"date\":2026,", "\"date\":2026.5,", "\"date\":\"2026-07-02\","})
        EXPECT_NE(table.out.find(year), std::string::npos) << year << '\n' << table.out;
    EXPECT_NE(table.out.find("\"line\":5,"), std::string::npos) << table.out;

    const Outcome series =
        run({"--latitude", "48.39", "--longitude", "-4.49", "--series", "2026:2029", "--format", "geojson"});
    ASSERT_EQ(series.status, 0) << series.err;
    EXPECT_EQ(strict_json(series.out), "ok Point Point Point");
    EXPECT_NE(series.out.find("\"coordinates\":[-4.49,48.39]"), std::string::npos) << series.out;

    const fs::path file = here() / "series.geojson";
    write_file(file, series.out);
    QProcess ogrinfo;
    ogrinfo.start(QStringLiteral(OGRINFO), {QStringLiteral("-ro"), QStringLiteral("-al"), QStringLiteral("-so"),
                                            QString::fromStdString(file.string())});
    ASSERT_TRUE(ogrinfo.waitForFinished(60000));
    const std::string summary = ogrinfo.readAllStandardOutput().toStdString();
    EXPECT_EQ(ogrinfo.exitCode(), 0) << summary;
    EXPECT_NE(summary.find("Geometry: Point"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Feature Count: 3"), std::string::npos) << summary;
}

// ---- Escaping ----

// A model's name with an escape sequence and a bell: no output a terminal shows carries them
// raw; a CSV field holding the escaped name is quoted.
TEST_F(Outputs, ControlBytesOfAModelNameNeverReachTheTerminal) {
    std::string wmm = read_file(kShippedModel);
    wmm.replace(wmm.find("WMM-2000"), 8, "WMM\x1b[31mEVIL\a");
    write_file(here() / "evil.COF", wmm);
    write_file(here() / "places.txt", "48.39 -4.49\n");
    const QStringList model = {"--coefficients", "evil.COF", "--year",      "2001",
                               "--latitude",     "48.39",    "--longitude", "-4.49"};
    const QStringList batch = {"--coefficients", "evil.COF", "--year", "2001", "--batch", "places.txt"};
    const std::string kEscaped = "WMM\\x1b[31mEVIL\\x07";
    const struct {
        const char* name;
        QStringList arguments;
        std::string shown;  // how the name shows in the output
    } commands[] = {
        {"all", model + QStringList{"--all"}, kEscaped},
        {"field", model + QStringList{"--field"}, "model=" + kEscaped},
        {"series", model + QStringList{"--series", "2001:2003"}, kEscaped},
        {"series csv", model + QStringList{"--series", "2001:2003", "--format", "csv"}, "\"" + kEscaped + "\""},
        {"map declination", model + QStringList{"--map-declination", "4W 2001"}, kEscaped},
        {"carried bearing",
         model + QStringList{"--bearing", "10", "--from", "magnetic", "--on", "2001-01-01", "--to", "2002-01-01"},
         kEscaped},
        {"batch csv", batch + QStringList{"--format", "csv"}, ",\"" + kEscaped + "\","},
        {"batch tsv", batch + QStringList{"--format", "tsv"}, "\t" + kEscaped + "\t"},
        {"batch geojson", batch + QStringList{"--format", "geojson"}, "\"WMM\\u001b[31mEVIL\\u0007\""},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        const Outcome result = run(c.arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        const std::string shown = result.out + result.err;
        EXPECT_EQ(shown.find('\x1b'), std::string::npos) << shown;
        EXPECT_EQ(shown.find('\a'), std::string::npos) << shown;
        EXPECT_NE(result.out.find(c.shown), std::string::npos) << result.out;
    }
}

// ---- Files written as the user's own ----

// A file with special bits in a sticky world-writable folder (another user's, where the test
// runs as root): the file written in its place has 0666 less the umask, no setuid, setgid or
// world-write bit, and the writer as its owner.
TEST_F(Outputs, AFileWrittenOverKeepsNoneOfItsModes) {
    const fs::path sticky = here() / "shared";
    fs::create_directory(sticky);
    ASSERT_EQ(chmod(sticky.c_str(), 01777), 0);
    write_file(here() / "WMM.COF", read_file(kShippedModel));
    const bool root = geteuid() == 0;
    for (const char* name : {"isogones.json", "chart.svg"}) {
        SCOPED_TRACE(name);
        const fs::path target = sticky / name;
        write_file(target, "old");
        if (root) {
            ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
        }
        ASSERT_EQ(chmod(target.c_str(), 06777), 0);
        const bool chart = std::string(name) == "chart.svg";
        const Outcome written =
            run({chart ? "--chart" : "--isogones", QString::fromStdString(target.string()), "--year", "2001"});
        ASSERT_EQ(written.status, 0) << written.err;
        struct stat info {};
        ASSERT_EQ(stat(target.c_str(), &info), 0);
        const mode_t mask = umask(0);
        umask(mask);
        EXPECT_EQ(info.st_mode & 07777, 0666 & ~mask);
        EXPECT_EQ(info.st_uid, geteuid());
        EXPECT_NE(read_file(target), "old");
    }
    // Nothing left beside it: the temporary file was renamed.
    EXPECT_EQ(std::distance(fs::directory_iterator(sticky), fs::directory_iterator()), 2);
}

TEST_F(Outputs, NamesAtTheSystemsLimitAndOneFileForTwoOutputs) {
    write_file(here() / "WMM.COF", read_file(kShippedModel));
    const long name_max = pathconf(dir_.path().toLocal8Bit().constData(), _PC_NAME_MAX);
    ASSERT_GT(name_max, 10);
    // A name as long as the folder allows is written (its temporary name then is shorter);
    // one byte more is refused with the system's reason.
    for (const long length : {name_max - 5, name_max}) {
        const std::string name = std::string(static_cast<std::size_t>(length) - 5, 'n') + ".json";
        const Outcome written = run({"--isogones", QString::fromStdString(name), "--year", "2001"});
        EXPECT_EQ(written.status, 0) << length << ' ' << written.err;
        EXPECT_TRUE(fs::exists(here() / name)) << length;
    }
    const std::string too_long = std::string(static_cast<std::size_t>(name_max) - 4, 'n') + ".json";
    const Outcome refused = run({"--isogones", QString::fromStdString(too_long), "--year", "2001"});
    EXPECT_EQ(refused.status, kOutputError);
    EXPECT_EQ(refused.err, "declimap: " + too_long + ": File name too long\n");
    EXPECT_FALSE(fs::exists(here() / too_long.substr(0, static_cast<std::size_t>(name_max))));

    // The chart and the isogones into one file: refused before either is written, by name or
    // through a link.
    // The two take different name endings (.png/.svg, .geojson/...), so one file is reached
    // through a link with the other's ending.
    write_file(here() / "kept.svg", "kept");
    fs::create_symlink("kept.svg", here() / "link.geojson");
    fs::create_symlink(fs::absolute(here() / "kept.svg"), here() / "absolute.json");
    const QStringList same[] = {{"--chart", "kept.svg", "--isogones", "link.geojson"},
                                {"--chart", "./kept.svg", "--isogones", "absolute.json"}};
    for (const QStringList& arguments : same) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const Outcome both = run(arguments + QStringList{"--year", "2001"});
        EXPECT_EQ(both.status, kUsage);
        EXPECT_NE(both.err.find("--chart and --isogones name the same file"), std::string::npos) << both.err;
    }
    EXPECT_FALSE(fs::exists(here() / "x.svg"));
    EXPECT_EQ(read_file(here() / "kept.svg"), "kept");
}

// ---- Honest units and axes ----

// A grid's two coordinates named as the grid names them, in its unit, with the values PROJ's
// own cs2cs gives in the grid's order: feet in California, a westing then a southing in South
// Africa, Krovak's southing first.
TEST_F(Outputs, GridCoordinatesCarryTheirNamesAndUnit) {
    const struct {
        const char* crs;
        const char* latitude;
        const char* longitude;
        const char* first;
        const char* second;
        const char* unit;
    } grids[] = {
        {"EPSG:2227", "37.5", "-122", "easting", "northing", "US survey foot"},
        {"EPSG:2048", "-33.9", "18.4", "westing", "southing", "metre"},
        {"EPSG:2065", "50", "15", "southing", "westing", "metre"},
        {"EPSG:27700", "51.5", "-0.13", "easting", "northing", "metre"},
    };
    for (const auto& g : grids) {
        SCOPED_TRACE(g.crs);
        const Outcome result =
            run({"--latitude", g.latitude, "--longitude", g.longitude, "--grid", "--grid-crs", g.crs});
        ASSERT_EQ(result.status, 0) << result.err;
        const std::vector<std::string> lines = lines_of(result.out);
        ASSERT_GE(lines.size(), 4u) << result.out;
        EXPECT_EQ(lines[3], std::string("unit ") + g.unit);
        QProcess cs2cs;
        cs2cs.start(QStringLiteral(CS2CS), {QStringLiteral("EPSG:4326"), QString::fromLatin1(g.crs)});
        cs2cs.write(QByteArray(g.latitude) + ' ' + g.longitude + '\n');
        cs2cs.closeWriteChannel();
        ASSERT_TRUE(cs2cs.waitForFinished(60000));
        const std::vector<std::string> expected = words_of(cs2cs.readAllStandardOutput().toStdString());
        ASSERT_GE(expected.size(), 2u);
        EXPECT_EQ(lines[1].substr(0, lines[1].find(' ')), g.first);
        EXPECT_NEAR(value_after(result.out, std::string(g.first) + " "), std::stod(expected[0]), 0.006);
        EXPECT_EQ(lines[2].substr(0, lines[2].find(' ')), g.second);
        EXPECT_NEAR(value_after(result.out, std::string(g.second) + " "), std::stod(expected[1]), 0.006);
    }
}

// ---- Messages that say what is wrong ----

TEST_F(Outputs, EachFaultIsNamedWithOneStatusPerKind) {
    const QStringList place = {"--latitude", "48.39", "--longitude", "-4.49"};
    const struct {
        const char* name;
        QStringList arguments;
        int status;
        std::string err;  // a piece of it
    } cases[] = {
        // A script's notation is no hemisphere letter.
        {"exponent", {"--place", "1e400 0"}, kDataError, "a number with an exponent (such as 1e5) is no coordinate"},
        // The form of an EPSG code with no grid behind it.
        {"EPSG:0", place + QStringList{"--grid", "--grid-crs", "EPSG:0"}, kUsage, "'EPSG:0' names no EPSG grid"},
        // A day that is not one: the same status wherever the date is given.
        {"bad --date", place + QStringList{"--date", "2026-02-30"}, kDataError, "is no day of the calendar"},
        {"bad --on",
         place + QStringList{"--bearing", "10", "--from", "magnetic", "--on", "2026-02-30", "--to", "2026-03-01"},
         kDataError, "is no day of the calendar"},
        {"bad --to",
         place + QStringList{"--bearing", "10", "--from", "magnetic", "--on", "2026-03-01", "--to", "2026-02-30"},
         kDataError, "is no day of the calendar"},
        // A millimetre above the highest altitude.
        {"altitude", place + QStringList{"--altitude", "1000000.001"}, kDataError, "is out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome refused = run(c.arguments);
        EXPECT_EQ(refused.status, c.status) << refused.err;
        EXPECT_NE(refused.err.find(c.err), std::string::npos) << refused.err;
        EXPECT_EQ(refused.out, "");
    }
    const Outcome highest = run(place + QStringList{"--altitude", "1000000"});
    EXPECT_EQ(highest.status, 0) << highest.err;

    // A model added whose report cannot be written: the status says so, and so does a line on
    // standard error, naming what was added.
    const std::string model = std::string(DECLIMAP_SOURCE_DIR) + "/data/models/WMM2025/WMM.COF";
    const Outcome added =
        run({"--add-model", QString::fromStdString(model), "--force"}, {}, QStringLiteral("/dev/full"));
    EXPECT_EQ(added.status, kOutputError);
    EXPECT_NE(added.err.find("--add-model: added WMM-2025"), std::string::npos) << added.err;
    EXPECT_NE(added.err.find("but standard output: No space left on device"), std::string::npos) << added.err;
    EXPECT_TRUE(fs::exists(here() / "data/declimap/models/WMM2025/WMM.COF"));
}

// --add-model --force names the folder as the library reads it: a lowercase folder of the same
// letters is no model of the library, so the model goes beside it, where it answers.
TEST_F(Outputs, AModelAddedIsWhereTheLibraryReadsIt) {
    const fs::path library = here() / "data/declimap/models";
    fs::create_directories(library / "wmm2030");
    std::string wmm = read_file(std::string(DECLIMAP_SOURCE_DIR) + "/data/models/WMM2025/WMM.COF");
    wmm.replace(wmm.find("2025.0"), 6, "2030.0");
    wmm.replace(wmm.find("WMM-2025"), 8, "WMM-2030");
    write_file(here() / "new.COF", wmm);
    const Outcome added = run({"--add-model", "new.COF", "--force"});
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_NE(added.out.find(library.string() + "/WMM2030/WMM.COF"), std::string::npos) << added.out;
    EXPECT_TRUE(fs::exists(library / "WMM2030/WMM.COF"));
    EXPECT_FALSE(fs::exists(library / "wmm2030/WMM.COF"));
    // And it answers.
    const Outcome answer = run({"--latitude", "48.39", "--longitude", "-4.49", "--date", "2031-01-01", "--all"});
    ASSERT_EQ(answer.status, 0) << answer.err;
    EXPECT_NE(answer.out.find("WMM-2030"), std::string::npos) << answer.out;
}

}  // namespace
