// The command line's numbers from argument to output, run as a script runs declimap in an
// empty folder (the installed model library answers): MGRS references come back as they went
// in, the last hours of the library's last day are answered, a zero is written without a
// sign, degrees and minutes may be written with blanks, and a place where a compass can
// hardly be trusted gets one line on standard error.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

const QString kProgram = QStringLiteral(DECLIMAP_PROGRAM);
constexpr int kDataError = 65;

struct Outcome {
    int status = -1;
    std::string out, err;
};

class Precision : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // declimap in an empty folder, without a display; the locale as the test was given it.
    Outcome run(const QStringList& arguments, const QByteArray& input = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        QProcess process;
        process.setProgram(kProgram);
        process.setArguments(arguments);
        process.setWorkingDirectory(dir_.path());
        process.setProcessEnvironment(environment);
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

    QTemporaryDir dir_;
};

std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// References of one metre (GeoConvert -m -p 0 of the places beside them): in Samoa; a square
// of 31U near Paris; a hair either side of the 6° E zone edge; on the edges of the Norwegian and
// Svalbard exceptions; a metre from the equator either side; near 84° N. In float the
// coordinates moved by up to half a metre, and the reference printed was the next square.
TEST_F(Precision, AnMgrsReferenceComesBackAsItWentIn) {
    const char* const references[] = {
        "02LNK2487118900",  // given with the Samoa fault
        "02LNK3235419073",  // -14.3, -170.7
        "31UDQ4825111932",
        "32TKT7406865092",  // 47.5, 6.00000001: the centre of its square lies in zone 31
        "31TGN2593165092",  // 47.5, 5.99999999
        "31VDC9999961730",  // 56.5, 2.9999999
        "32WME9999977778",  // 71.9, 8.9999999
        "30NZF3397800000",  // 1e-8, -1e-8
        "31MAV6602199999",  // -1e-8, 1e-8
        "33XWP7105520633",  // 83.9, 20.99999
        "60CWS5870728062",  // -79.9, 179.99999: the centre of its square is across the antimeridian
    };
    // --mgrs names the place, and so does --place with the same text.
    for (const QString& option : {QStringLiteral("--mgrs"), QStringLiteral("--place")}) {
        for (const char* reference : references) {
            const Outcome outcome = run({option, QString::fromLatin1(reference), "--grid", "--date", "2025-06-01"});
            ASSERT_EQ(outcome.status, 0) << option.toStdString() << ' ' << reference << ": " << outcome.err;
            EXPECT_NE(outcome.out.find(std::string("\nmgrs ") + reference + "\n"), std::string::npos)
                << option.toStdString() << ' ' << reference << ":\n"
                << outcome.out;
        }
    }
}

TEST_F(Precision, TheLastHoursOfTheLibrarysLastDayAreAnswered) {
    // 2029.99994 is in the evening of 2029-12-31; in float it was 2030.0, which no model holds.
    const Outcome late = run({"--latitude", "48", "--longitude", "-4", "--year", "2029.99994"});
    EXPECT_EQ(late.status, 0) << late.err;
    ASSERT_EQ(words_of(late.out).size(), 1u) << late.out;
    const Outcome after = run({"--latitude", "48", "--longitude", "-4", "--year", "2030.00001"});
    EXPECT_EQ(after.status, kDataError) << after.out;
    // The same evening through every request that reads a date of its own.
    const QStringList requests[] = {
        {"--year", "2029.99994", "--field"},
        {"--year", "2029.99994", "--map-declination", "4.5W 1985"},
        {"--bearing", "45", "--from", "magnetic", "--on", "2029.99994", "--to", "2029.99994"},
        {"--bearing", "45", "--from", "magnetic", "--on", "2026-01-01", "--to", "2029.99994"},
    };
    // A line of the surveyor's table read from standard input.
    const Outcome table = run({"--batch", "-", "--format", "csv"}, "48.39 -4.49 0 2029.99994\n");
    EXPECT_EQ(table.status, 0) << table.out << table.err;
    EXPECT_NE(table.out.find(",WMM-2025,"), std::string::npos) << table.out;
    for (const QStringList& request : requests) {
        const Outcome outcome = run(QStringList{"--latitude", "48", "--longitude", "-4"} + request);
        EXPECT_EQ(outcome.status, 0) << request.join(' ').toStdString() << ": " << outcome.err;
        EXPECT_FALSE(outcome.out.empty()) << request.join(' ').toStdString();
    }
}

TEST_F(Precision, AZeroIsWrittenWithoutASign) {
    // Whole degrees and nanotesla of many places: the yearly rates in (-0.5, 0) round to zero,
    // which is written "0", never "-0".
    std::mt19937 random(22);
    std::uniform_real_distribution<double> latitude(-89.0, 89.0), longitude(-180.0, 180.0);
    std::string input;
    for (int i = 0; i < 500; ++i)
        input += std::to_string(latitude(random)) + ' ' + std::to_string(longitude(random)) + '\n';
    const Outcome outcome =
        run({"--batch", "--all", "--precision", "0", "--date", "2025-06-01"}, QByteArray::fromStdString(input));
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    int zeros = 0;
    for (const std::string& word : words_of(outcome.out)) {
        EXPECT_NE(word, "-0");
        zeros += word == "0";
    }
    EXPECT_GT(zeros, 10) << "too few zeros for the test to mean anything";
}

TEST_F(Precision, DegreesAndMinutesWithBlanksAreAPlace) {
    const Outcome decimal = run({"--latitude", "48.39", "--longitude", "-4.49", "--date", "2025-06-01"});
    ASSERT_EQ(decimal.status, 0) << decimal.err;
    for (const char* text :
         {"48 23.4 N 004 29.4 W", "48 23 24 N 4 29 24 W", "N 48 23.4 W 4 29.4", "48 23 24 -4 29 24"}) {
        const Outcome spaced = run({"--place", QString::fromLatin1(text), "--date", "2025-06-01"});
        EXPECT_EQ(spaced.status, 0) << text << ": " << spaced.err;
        EXPECT_EQ(spaced.out, decimal.out) << text;
    }
}

TEST_F(Precision, AWeakHorizontalFieldIsSaidOnStandardError) {
    const struct {
        const char* latitude;
        const char* longitude;
        std::string err;  // a piece of it; empty: nothing at all
    } cases[] = {
        {"48", "-4", ""},
        {"80", "-100", "declimap: caution: weak horizontal field ("},
        {"85.25", "131.7", "declimap: warning: compass unreliable here: horizontal field only "},
    };
    for (const auto& c : cases) {
        const Outcome outcome = run({"--latitude", c.latitude, "--longitude", c.longitude, "--date", "2025-06-01"});
        EXPECT_EQ(outcome.status, 0) << c.latitude << ' ' << c.longitude;
        EXPECT_EQ(words_of(outcome.out).size(), 1u) << outcome.out;
        if (c.err.empty()) {
            EXPECT_EQ(outcome.err, "") << c.latitude;
        } else {
            EXPECT_EQ(outcome.err.rfind(c.err, 0), 0u) << outcome.err;
            EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
        }
    }
    // A batch says it once, with the count.
    const Outcome batch = run({"--batch", "--date", "2025-06-01"}, "85.25 131.7\n48 -4\n80 -100\n85.25 131.7\n");
    EXPECT_EQ(batch.status, 0) << batch.err;
    EXPECT_EQ(words_of(batch.out).size(), 4u);
    EXPECT_EQ(batch.err,
              "declimap: caution: 3 lines are where the horizontal field is below 6000 nT (2 of them below 2000 nT, "
              "where a compass is unreliable): a compass is less reliable there\n");
    // And so does every table: the rows for a script, the caution for a person.
    for (const char* format : {"tsv", "csv", "geojson"}) {
        SCOPED_TRACE(format);
        const Outcome table =
            run({"--batch", "--format", format, "--date", "2025-06-01"}, "85.25 131.7\n48 -4\n80 -100\n85.25 131.7\n");
        EXPECT_EQ(table.status, 0) << table.err;
        EXPECT_EQ(table.err, batch.err);
    }
}

}  // namespace
