// The pieces of the batch as a table and of --series, without the program: lines read in every
// form of place, a CSV header in any order, the table's writers, and the dates of a series.
#include "cli/batchformat.h"
#include "cli/batchinput.h"
#include "cli/series.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LineCase {
    const char* line;
    bool place;
    float latitude_deg, longitude_deg;
    bool has_altitude, has_year;
    const char* status;  // for a bad line
};

}  // namespace

TEST(BatchInput, ReadsEveryFormOfPlaceThenAltitudeAndDate) {
    const LineCase cases[] = {
        {"48.39 -4.49", true, 48.39f, -4.49f, false, false, ""},
        {"48.39,-4.49", true, 48.39f, -4.49f, false, false, ""},
        {"48.39;-4.49;120;2020-06-01", true, 48.39f, -4.49f, true, true, ""},
        {"48.39\t-4.49\t120", true, 48.39f, -4.49f, true, false, ""},
        {"48\u00b023'24\"N 4\u00b029'24\"W", true, 48.39f, -4.49f, false, false, ""},
        {"48\u00b023'24\"N 4\u00b029'24\"W 120 1962-05-01", true, 48.39f, -4.49f, true, true, ""},
        {"N 48\u00b023.4' W 4\u00b029.4' 0 2026.5", true, 48.39f, -4.49f, true, true, ""},
        // Plain numbers keep their old meaning: latitude longitude altitude year.
        {"48 23 4 29", true, 48.0f, 23.0f, true, true, ""},
        // Degrees and minutes written with blanks, a hemisphere letter before each.
        {"N 48 23.4 W 4 29.4", true, 48.39f, -4.49f, false, false, ""},
        {"nowhere", false, 0, 0, false, false, "not-a-place"},
        {"95 0", false, 0, 0, false, false, "out-of-range"},
        {"48 -4 high", false, 0, 0, false, false, "bad-altitude"},
        {"48 -4 0 2026-02-30", false, 0, 0, false, false, "bad-date"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        const cli::BatchRecord record = cli::readPlaceLine(c.line);
        if (!c.place) {
            EXPECT_EQ(record.kind, cli::BatchRecord::Kind::bad);
            EXPECT_EQ(record.status, c.status);
            EXPECT_FALSE(record.reason.empty());
            continue;
        }
        ASSERT_EQ(record.kind, cli::BatchRecord::Kind::place) << record.reason;
        // Degrees and minutes add up in double, then round to float once: 1e-5 degree.
        EXPECT_NEAR(record.latitude_deg, c.latitude_deg, 1e-5);
        EXPECT_NEAR(record.longitude_deg, c.longitude_deg, 1e-5);
        EXPECT_EQ(record.has_altitude, c.has_altitude);
        EXPECT_EQ(record.has_year, c.has_year);
    }
}

TEST(BatchInput, CsvHeaderNamesItsColumnsInAnyOrder) {
    cli::BatchInput input;
    EXPECT_EQ(input.read("# surveyed 1985").kind, cli::BatchRecord::Kind::skipped);
    EXPECT_EQ(input.read("Site;Date;LNG;Height;Lat").kind, cli::BatchRecord::Kind::skipped);
    EXPECT_TRUE(input.has_header());
    cli::BatchRecord record = input.read("\"A; B\";1985-07-01;-4.77;30;48.36");
    ASSERT_EQ(record.kind, cli::BatchRecord::Kind::place) << record.reason;
    EXPECT_FLOAT_EQ(record.latitude_deg, 48.36f);
    EXPECT_FLOAT_EQ(record.longitude_deg, -4.77f);
    EXPECT_FLOAT_EQ(record.altitude_m, 30.0f);
    EXPECT_EQ(record.year_text, "1985-07-01");
    // Degrees and minutes in their own columns.
    record = input.read("B;;4\u00b029'24\"W;;48\u00b023'24\"N");
    ASSERT_EQ(record.kind, cli::BatchRecord::Kind::place) << record.reason;
    EXPECT_NEAR(record.latitude_deg, 48.39f, 1e-5);
    EXPECT_FALSE(record.has_year);
    EXPECT_EQ(input.read("C;2020-01-01;;;48").status, "not-a-place");

    // A first line of numbers is no header.
    cli::BatchInput plain;
    EXPECT_EQ(plain.read("48.39,-4.49").kind, cli::BatchRecord::Kind::place);
    EXPECT_FALSE(plain.has_header());
}

TEST(TableWriter, QuotesAndEmptiesPerFormat) {
    const std::vector<cli::Cell> row = {cli::Cell::number(-0.001, 2), cli::Cell::exact(48.39f),
                                        cli::Cell::text("a, \"b\""), cli::Cell::none()};
    const struct {
        cli::TableFormat format;
        const char* header;
        const char* line;
    } cases[] = {
        {cli::TableFormat::csv, "d,lat,name,gv\n", "0.00,48.39,\"a, \"\"b\"\"\",\n"},
        {cli::TableFormat::tsv, "d\tlat\tname\tgv\n", "0.00\t48.39\ta, \"b\"\t\n"},
        {cli::TableFormat::plain, "d lat name gv\n", "0.00 48.39 a,_\"b\" -\n"},
    };
    for (const auto& c : cases) {
        cli::TableWriter writer(c.format, {"d", "lat", "name", "gv"}, true);
        EXPECT_EQ(writer.begin(), c.header);
        std::string out;
        writer.row(row, &out);
        EXPECT_EQ(out, c.line);
        EXPECT_EQ(writer.end(), "");
    }
    cli::TableWriter geojson(cli::TableFormat::geojson, {"d", "lat", "name", "lon"}, true, 1, 3);
    std::string out = geojson.begin();
    geojson.row(
        {cli::Cell::number(1.5, 1), cli::Cell::exact(48.39f), cli::Cell::text("q\"\n"), cli::Cell::exact(-4.5f)}, &out);
    geojson.row({cli::Cell::none(), cli::Cell::none(), cli::Cell::text("bad"), cli::Cell::none()}, &out);
    out += geojson.end();
    EXPECT_EQ(out,
              "{\"type\":\"FeatureCollection\",\"features\":[\n"
              "{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":[-4.5,48.39]},"
              "\"properties\":{\"d\":1.5,\"lat\":48.39,\"name\":\"q\\\"\\u000a\",\"lon\":-4.5}},\n"
              "{\"type\":\"Feature\",\"geometry\":null,\"properties\":{\"d\":null,\"lat\":null,\"name\":\"bad\","
              "\"lon\":null}}\n]}\n");
}

// A text from a file (a model's name) with control bytes or bytes of no UTF-8 character: never
// raw in any format; a CSV field so escaped is quoted; JSON stays JSON a strict parser reads.
TEST(TableWriter, ControlBytesAreEscapedInEveryFormat) {
    const std::vector<cli::Cell> row = {cli::Cell::text("W\x1b[31m\a"), cli::Cell::text("\xff\xc3\xa9")};
    const struct {
        cli::TableFormat format;
        const char* line;
    } cases[] = {
        {cli::TableFormat::csv, "\"W\\x1b[31m\\x07\",\"\\xff\xc3\xa9\"\n"},
        {cli::TableFormat::tsv, "W\\x1b[31m\\x07\t\\xff\xc3\xa9\n"},
        {cli::TableFormat::plain, "W\\x1b[31m\\x07 \\xff\xc3\xa9\n"},
        {cli::TableFormat::geojson,
         "{\"type\":\"Feature\",\"geometry\":null,\"properties\":{\"a\":\"W\\u001b[31m\\u0007\","
         "\"b\":\"\\\\xff\xc3\xa9\"}}"},
    };
    for (const auto& c : cases) {
        cli::TableWriter writer(c.format, {"a", "b"}, false);
        std::string out;
        writer.row(row, &out);
        EXPECT_EQ(out, c.line) << static_cast<int>(c.format);
    }
    // A table of one place (a series): every feature takes its point, written by the program.
    cli::TableWriter series(cli::TableFormat::geojson, {"d"}, false);
    series.setPlace(48.39, -4.49);
    std::string out;
    series.row({cli::Cell::whole(18446744073709551615u)}, &out);
    EXPECT_EQ(out,
              "{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":[-4.49,48.39]},"
              "\"properties\":{\"d\":18446744073709551615}}");
    // Numbers as the program writes them, never "-0" or a float's digits of a double.
    EXPECT_EQ(cli::Cell::exact(-0.0).value, "0");
    EXPECT_EQ(cli::Cell::exact(2026.5).value, "2026.5");
    EXPECT_EQ(cli::Cell::exact(48.123456789).value, "48.123456789");
}

TEST(Series, DatesOfARange) {
    const struct {
        const char* text;
        long index;
        const char* date;
    } cases[] = {
        {"1900:2030:1d", 0, "1900-01-01"},       {"1900:2030:1d", 59, "1900-03-01"},  // 1900 is no leap year
        {"1900:2030:1d", 47481, "2029-12-31"},   {"2000-01-31:2001:1m", 1, "2000-02-29"},
        {"2000-01-31:2001:1m", 2, "2000-03-31"}, {"2024-02-29:2030:1y", 1, "2025-02-28"},
        {"2024-02-29:2030:1y", 4, "2028-02-29"}, {"1985:2026:6m", 3, "1986-07-01"},
        {"1985:2026", 41, "2026-01-01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const cli::Result<cli::SeriesRange> range = cli::parse_series(c.text);
        ASSERT_TRUE(range) << range.error().message();
        EXPECT_EQ(model::iso_date(cli::series_date(*range, c.index)), c.date);
    }
    for (const char* bad : {"1900", "1900:", ":2030", "2030:1900", "1900:2030:", "1900:2030:1w", "1900:2030:-1d",
                            "1900:2030:d", "19x0:2030", "1900-13-01:2030"}) {
        SCOPED_TRACE(bad);
        const cli::Result<cli::SeriesRange> range = cli::parse_series(bad);
        ASSERT_FALSE(range);
        EXPECT_EQ(range.error().kind, cli::Error::Kind::bad_series);
        EXPECT_FALSE(range.error().message().empty());
    }
}
