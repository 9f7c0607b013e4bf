// Loading "WMM.COF": the header, the records, the end marker, the Schmidt scaling and the
// state each load leaves behind.
#include "model/geomag.h"
#include "model/geomag_internal.h"
#include "tests/model/model_test_support.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using geomag_internal::LoadStatus;
using geomag_internal::State;

const std::string kEnd = "999999999999999999999999999999999999999999999999\n";

// Records of every coefficient to degree 12, all zero: the loader refuses a table with a hole,
// so the record lines under test follow these and replace some of them.
std::string zero_table() {
    std::string records;
    for (int n = 1; n <= 12; ++n) {
        for (int m = 0; m <= n; ++m)
            records += " " + std::to_string(n) + " " + std::to_string(m) + " 0 0 0 0\n";
    }
    return records;
}

// Schmidt factors of degrees 1 and 2, the values the scaling must produce (worked by hand:
// S[0][n] = S[0][n-1] (2n-1)/n, S[1][n] = S[0][n] sqrt(2n/(n+1)),
// S[m][n] = S[m-1][n] sqrt((n-m+1)/(n+m))).
const float kS01 = 1.0f, kS11 = 1.0f;
const float kS02 = 1.5f, kS12 = std::sqrt(3.0f), kS22 = std::sqrt(3.0f) / 2.0f;

struct Entry {
    int row, col;
    float value;
};

// Every entry of table equals the listed value, or 0 when not listed.
::testing::AssertionResult table_is(const float (&table)[13][13], const std::vector<Entry>& expected) {
    float want[13][13] = {};
    for (const Entry& e : expected)
        want[e.row][e.col] = e.value;
    for (int row = 0; row < 13; ++row) {
        for (int col = 0; col < 13; ++col) {
            const float got = table[row][col], w = want[row][col];
            const bool equal = std::isinf(w) ? got == w : std::fabs(got - w) <= 1e-6f * std::fabs(w);
            if (!equal) {
                return ::testing::AssertionFailure()
                       << "[" << row << "][" << col << "] is " << got << ", expected " << w;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

bool same_tables(const State& x, const State& y) {
    return std::memcmp(x.c, y.c, sizeof x.c) == 0 && std::memcmp(x.cd, y.cd, sizeof x.cd) == 0 &&
           std::memcmp(x.snorm, y.snorm, sizeof x.snorm) == 0 && std::memcmp(x.k, y.k, sizeof x.k) == 0;
}

class Load : public ModelTest {};

// ---- The header line ----

struct HeaderCase {
    const char* what;
    std::string header;
    LoadStatus status;
    float epoch;
    const char* model;
};

class HeaderLine : public ModelTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderLine, DecidesWhetherTheFileLoads) {
    const HeaderCase& hc = GetParam();
    use_coefficients(hc.header + "  1  0   -30000.0  0.0  0.0  0.0\n  1  1  0.0  0.0  0.0  0.0\n" + kEnd);
    ASSERT_EQ(geomag_internal::load(12), hc.status);
    if (hc.status != LoadStatus::loaded)
        return;
    const State s = geomag_internal::state();
    EXPECT_EQ(s.epoch, hc.epoch);
    EXPECT_STREQ(s.model, hc.model);
    // The records after the header are read.
    EXPECT_TRUE(table_is(s.c, {{0, 1, -30000.0f}}));
}

INSTANTIATE_TEST_SUITE_P(
    Variants, HeaderLine,
    ::testing::Values(HeaderCase{"shipped layout", "    2000.0            WMM-2000\n", LoadStatus::loaded, 2000.0f,
                                 "WMM-2000"},
                      HeaderCase{"further words are ignored", "2005.0 WMM-2005 12/20/2004 more words\n",
                                 LoadStatus::loaded, 2005.0f, "WMM-2005"},
                      HeaderCase{"tabs and a CR-LF", "\t2002.5\tNAME\r\n", LoadStatus::loaded, 2002.5f, "NAME"},
                      // The name is cut after 19 characters; the rest of the word is ignored with the
                      // rest of the line.
                      HeaderCase{"long name", "2000.0 ABCDEFGHIJKLMNOPQRSTUVWXYZ trailing\n", LoadStatus::loaded,
                                 2000.0f, "ABCDEFGHIJKLMNOPQRS"},
                      HeaderCase{"number only", "2000.0\n", LoadStatus::bad_header, 0, ""},
                      HeaderCase{"number and blanks", "2000.0   \t \n", LoadStatus::bad_header, 0, ""},
                      HeaderCase{"word first", "WMM-2000 2000.0\n", LoadStatus::bad_header, 0, ""},
                      HeaderCase{"blank first line", "\n2000.0 WMM-2000\n", LoadStatus::bad_header, 0, ""},
                      HeaderCase{"NUL first", std::string("\0 2000.0 WMM-2000\n", 18), LoadStatus::bad_header, 0, ""},
                      // The epoch must be a year from 1000 to 3000, limits included.
                      HeaderCase{"earliest epoch", "1000 OLD\n", LoadStatus::loaded, 1000.0f, "OLD"},
                      HeaderCase{"latest epoch", "3000.0 FAR\n", LoadStatus::loaded, 3000.0f, "FAR"},
                      HeaderCase{"epoch too early", "999.9 OLD\n", LoadStatus::bad_header, 0, ""},
                      HeaderCase{"epoch too late", "3000.1 FAR\n", LoadStatus::bad_header, 0, ""},
                      HeaderCase{"negative epoch", "-2000.0 WMM\n", LoadStatus::bad_header, 0, ""},
                      HeaderCase{"NaN epoch", "nan WMM\n", LoadStatus::bad_header, 0, ""},
                      HeaderCase{"infinite epoch", "inf WMM\n", LoadStatus::bad_header, 0, ""},
                      HeaderCase{"huge epoch", "1e30 WMM\n", LoadStatus::bad_header, 0, ""},
                      HeaderCase{"epoch beyond a float", "1e999 WMM\n", LoadStatus::bad_header, 0, ""}),
    [](const ::testing::TestParamInfo<HeaderCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        return name;
    });

TEST_F(Load, EmptyFileIsABadHeader) {
    use_coefficients("");
    EXPECT_EQ(geomag_internal::load(12), LoadStatus::bad_header);
}

TEST_F(Load, MissingFileCannotBeOpened) {
    EXPECT_EQ(geomag_internal::load(12), LoadStatus::cannot_open);
}

// ---- The end marker ----

struct MarkerCase {
    const char* line;
    bool ends_records;
};

class EndMarker : public ModelTest, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(EndMarker, OnlyFourLeadingNinesEndTheRecords) {
    // Degree 1 before the line, degree 2 after it: complete either way.
    use_coefficients(std::string("2000.0 WMM\n  1  0  -30000.0  0.0  10.0  0.0\n  1  1  0  0  0  0\n") +
                     GetParam().line + "\n  2  0  -2000.0  0.0  4.0  0.0\n  2  1  0  0  0  0\n  2  2  0  0  0  0\n" +
                     kEnd);
    ASSERT_EQ(geomag_internal::load(12), LoadStatus::loaded);
    const State s = geomag_internal::state();
    if (GetParam().ends_records) {
        EXPECT_TRUE(table_is(s.c, {{0, 1, -30000.0f}}));
        EXPECT_TRUE(table_is(s.cd, {{0, 1, 10.0f}}));
    } else {
        EXPECT_TRUE(table_is(s.c, {{0, 1, -30000.0f}, {0, 2, -2000.0f * kS02}}));
        EXPECT_TRUE(table_is(s.cd, {{0, 1, 10.0f}, {0, 2, 4.0f * kS02}}));
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, EndMarker,
                         ::testing::Values(MarkerCase{"9999", true}, MarkerCase{"999999999999999999999999", true},
                                           MarkerCase{"9999 and anything after", true}, MarkerCase{"9999\r", true},
                                           MarkerCase{" 9999", false}, MarkerCase{"\t99999999", false},
                                           MarkerCase{"999", false}, MarkerCase{"99 99", false}));

// A file cut short must not pass for a model of lower degree, even at a record's end.
TEST_F(Load, FileWithoutEndMarkerIsRefused) {
    use_fixture("no_end_marker.cof");
    const model::ModelLoad load = model::load_into_unit(12);
    ASSERT_FALSE(load);
    EXPECT_EQ(load.error().kind, model::Error::Kind::bad_content);
    EXPECT_EQ(load.error().message(), "WMM.COF: no end line (9999)");
}

// ---- Record lines ----

struct RecordCase {
    const char* what;
    std::string records;
    std::vector<Entry> c, cd;
};

class RecordLines : public ModelTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RecordLines, StoreExactlyTheValidRecords) {
    use_coefficients("2000.0 WMM\n" + zero_table() + GetParam().records + kEnd);
    ASSERT_EQ(geomag_internal::load(12), LoadStatus::loaded);
    const State s = geomag_internal::state();
    EXPECT_TRUE(table_is(s.c, GetParam().c)) << "c";
    EXPECT_TRUE(table_is(s.cd, GetParam().cd)) << "cd";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordLines,
    ::testing::Values(
        // g(n, m) goes to [m][n], h(n, m) to [n][m-1], each times S[m][n].
        RecordCase{"layout",
                   " 2 1 100 200 10 20\n 2 2 300 400 30 40\n",
                   {{1, 2, 100 * kS12}, {2, 0, 200 * kS12}, {2, 2, 300 * kS22}, {2, 1, 400 * kS22}},
                   {{1, 2, 10 * kS12}, {2, 0, 20 * kS12}, {2, 2, 30 * kS22}, {2, 1, 40 * kS22}}},
        RecordCase{"m greater than n is ignored", " 1 2 100 200 10 20\n", {}, {}},
        // The h of an m = 0 line is never stored, so h(2, 1) survives a later g(2, 0).
        RecordCase{"m = 0 leaves h alone",
                   " 2 1 100 200 10 20\n 2 0 300 999 30 99\n",
                   {{1, 2, 100 * kS12}, {2, 0, 200 * kS12}, {0, 2, 300 * kS02}},
                   {{1, 2, 10 * kS12}, {2, 0, 20 * kS12}, {0, 2, 30 * kS02}}},
        // The last record of a coefficient wins.
        RecordCase{
            "repeated record", " 1 0 -30000 0 10 0\n 1 0 -29000 0 5 0\n", {{0, 1, -29000 * kS01}}, {{0, 1, 5 * kS01}}},
        // The values of a skipped line stay unchecked.
        RecordCase{"skipped lines are not checked", " 1 2 nan 1e30 x\n 13 0 inf\n 1 -1\n", {}, {}},
        RecordCase{"values at the limits",
                   " 1 0 -1000000 1000000 -100000 100000\n 1 1 1e6 -1e6 1e5 -1e5\n",
                   {{0, 1, -1e6f}, {1, 1, 1e6f}, {1, 0, -1e6f}},
                   {{0, 1, -1e5f}, {1, 1, 1e5f}, {1, 0, -1e5f}}},
        RecordCase{"indexes out of range",
                   " 13 0 1 1 1 1\n -1 0 1 1 1 1\n 3 -1 1 1 1 1\n 12 13 1 1 1 1\n"
                   " 99999999999999999999999 0 1 1 1 1\n 1 -99999999999999999999999 1 1 1 1\n",
                   {},
                   {}},
        RecordCase{"indexes missing", " x 1 1 1 1 1\n 1\n\n 1.5 0 1 1 1 1\n", {}, {}},
        // A line is read 79 characters at a time; the rest is a line of its own.
        // The second record starts at character 80 exactly.
        RecordCase{"long line",
                   " 1 0 -30000 0 0 0" + std::string(62, ' ') + "2 0 -2000 0 0 0\n",
                   {{0, 1, -30000 * kS01}, {0, 2, -2000 * kS02}},
                   {}},
        // 79 characters and a line feed: the line feed is read alone, as an empty line.
        RecordCase{"79-character record",
                   " 1 1 -30000 0 0" + std::string(60, ' ') + "12.5\n",
                   {{1, 1, -30000 * kS11}},
                   {{1, 0, 12.5f * kS11}}},
        // A long line that is no record may be cut anywhere.
        RecordCase{"long comment", "# " + std::string(200, 'x') + "\n", {}, {}}),
    [](const ::testing::TestParamInfo<RecordCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        return name;
    });

TEST_F(Load, RecordsAboveTheLoadedDegreeStayUnscaled) {
    use_coefficients(
        "2000.0 WMM\n 1 0 -30000 0 0 0\n 1 1 0 0 0 0\n 2 0 0 0 0 0\n 2 1 100 200 10 20\n"
        " 2 2 0 0 0 0\n" +
        kEnd);
    ASSERT_EQ(geomag_internal::load(1), LoadStatus::loaded);
    const State s = geomag_internal::state();
    EXPECT_EQ(s.maxord, 1);
    EXPECT_TRUE(table_is(s.c, {{0, 1, -30000.0f}, {1, 2, 100.0f}, {2, 0, 200.0f}}));
}

// A model of higher degree in the same format reads to degree 12: the records beyond are
// skipped, whatever their values.
TEST_F(Load, HigherDegreeFileReadsToDegreeTwelve) {
    use_shipped();
    ASSERT_EQ(geomag_internal::load(12), LoadStatus::loaded);
    const State shipped = geomag_internal::state();
    std::string bytes = read_file(shipped_coefficients());
    std::string higher;
    for (int n = 13; n <= 20; ++n) {
        for (int m = 0; m <= n; ++m)
            higher += " " + std::to_string(n) + " " + std::to_string(m) + " 1e30 nan 0.1 0.2\n";
    }
    bytes.insert(bytes.find("\n9999") + 1, higher);
    use_coefficients(bytes);
    ASSERT_EQ(geomag_internal::load(12), LoadStatus::loaded);
    EXPECT_TRUE(same_tables(shipped, geomag_internal::state()));
}

TEST_F(Load, BytesThatAreNoRecordStoreNothing) {
    // Out-of-range and missing indexes, saturating numbers, a NUL byte, " 9999": only the
    // last line is a record.
    use_fixture("rejected_records.cof");
    ASSERT_EQ(geomag_internal::load(12), LoadStatus::loaded);
    const State s = geomag_internal::state();
    EXPECT_TRUE(table_is(s.c, {{0, 1, -30000.0f}}));
    EXPECT_TRUE(table_is(s.cd, {}));
}

TEST_F(Load, CrLfLoadsLikeLf) {
    use_fixture("lf.cof");
    ASSERT_EQ(geomag_internal::load(12), LoadStatus::loaded);
    const State lf = geomag_internal::state();
    use_fixture("crlf.cof");
    ASSERT_EQ(geomag_internal::load(12), LoadStatus::loaded);
    const State crlf = geomag_internal::state();
    EXPECT_TRUE(same_tables(lf, crlf));
    EXPECT_STREQ(crlf.model, "WMM-2000");
}

// ---- Schmidt and recursion factors ----

struct FactorCase {
    int m, n;
    float value;
};

TEST_F(Load, SchmidtAndRecursionFactorsOfDegreeTwo) {
    use_shipped();
    ASSERT_EQ(geomag_internal::load(12), LoadStatus::loaded);
    const State s = geomag_internal::state();
    const FactorCase schmidt[] = {{0, 0, 1.0f}, {0, 1, 1.0f},       {1, 1, 1.0f},
                                  {0, 2, 1.5f}, {1, 2, 1.7320508f}, {2, 2, 0.8660254f}};
    for (const FactorCase& f : schmidt) {
        EXPECT_FLOAT_EQ(s.snorm[f.m][f.n], f.value) << "S[" << f.m << "][" << f.n << "]";
    }
    const FactorCase recursion[] = {{0, 2, 1.0f / 3.0f}, {1, 2, 0.0f}, {2, 2, -1.0f}, {1, 1, 0.0f}};
    for (const FactorCase& f : recursion) {
        EXPECT_FLOAT_EQ(s.k[f.m][f.n], f.value) << "k[" << f.m << "][" << f.n << "]";
    }
}

TEST_F(Load, SchmidtFactorsOfEveryDegree) {
    // Identity: the factor between Schmidt semi-normalised and Gauss-normalised Legendre
    // functions is sqrt((2 - delta(m, 0)) (n-m)! / (n+m)!) (2n-1)!! / (n-m)!.
    use_shipped();
    ASSERT_EQ(geomag_internal::load(12), LoadStatus::loaded);
    const State s = geomag_internal::state();
    for (int n = 1; n <= 12; ++n) {
        double odd_factorial = 1.0;  // (2n-1)!!
        for (int i = 1; i <= 2 * n - 1; i += 2)
            odd_factorial *= i;
        for (int m = 0; m <= n; ++m) {
            double ratio = 1.0, n_minus_m = 1.0;
            for (int i = n - m + 1; i <= n + m; ++i)
                ratio /= i;
            for (int i = 2; i <= n - m; ++i)
                n_minus_m *= i;
            const double expected = std::sqrt((m == 0 ? 1.0 : 2.0) * ratio) * odd_factorial / n_minus_m;
            EXPECT_NEAR(s.snorm[m][n], expected, 2e-6 * expected) << "S[" << m << "][" << n << "]";
        }
    }
}

// ---- State after a load ----

TEST_F(Load, EveryLoadResetsThePreviousInputs) {
    use_shipped();
    int maxdeg = 12;
    geomag(&maxdeg);
    const State first = geomag_internal::state();
    for (const float lat : {47.92f, -89.5f, 90.0f}) {
        synthesize(1.0f, lat, 10.0f, 2003.0f);
        State s = geomag_internal::state();
        ASSERT_EQ(s.olat, lat);
        geomag(&maxdeg);
        s = geomag_internal::state();
        EXPECT_EQ(s.otime, -1000.0f);
        EXPECT_EQ(s.oalt, -1000.0f);
        EXPECT_EQ(s.olat, -1000.0f);
        EXPECT_EQ(s.olon, -1000.0f);
        EXPECT_EQ(s.k[1][1], 0.0f);
        // The synthesis used the Schmidt factors' storage; the reload restores everything.
        EXPECT_TRUE(same_tables(first, s)) << "reload after latitude " << lat;
    }
}

TEST_F(Load, EachLoadHoldsOnlyTheCurrentFile) {
    use_shipped();
    ASSERT_EQ(geomag_internal::load(12), LoadStatus::loaded);
    use_fixture("axial_dipole.cof");
    ASSERT_EQ(geomag_internal::load(12), LoadStatus::loaded);
    const State s = geomag_internal::state();
    EXPECT_TRUE(table_is(s.c, {{0, 1, -30000.0f}}));
    EXPECT_TRUE(table_is(s.cd, {}));
    EXPECT_STREQ(s.model, "DIPOLE");
}

// A record lacking values once took them from the line before, or from an earlier file; now
// the file is refused and the earlier file's model stays.
TEST_F(Load, FirstRecordLackingValuesIsRefusedAndTheEarlierModelStays) {
    use_coefficients("2000.0 A\n" + zero_table() + " 2 1 100 200 10 20\n" + kEnd);
    ASSERT_EQ(geomag_internal::load(12), LoadStatus::loaded);
    const State before = geomag_internal::state();
    use_coefficients("2000.0 B\n 1 0 -30000\n 1 1 0 0 0 0\n" + kEnd);
    ASSERT_EQ(geomag_internal::load(12), LoadStatus::refused);
    const State s = geomag_internal::state();
    EXPECT_TRUE(same_tables(before, s));
    EXPECT_STREQ(s.model, "A");
    EXPECT_TRUE(table_is(s.c, {{1, 2, 100 * kS12}, {2, 0, 200 * kS12}}));
}

TEST_F(Load, MaximumDegreeIsClampedToTheTables) {
    use_shipped();
    const struct {
        int requested, loaded;
    } cases[] = {{12, 12}, {1, 1}, {6, 6}, {13, 12}, {1000000, 12}, {0, 1}, {-7, 1}};
    for (const auto& c : cases) {
        ASSERT_EQ(geomag_internal::load(c.requested), LoadStatus::loaded);
        EXPECT_EQ(geomag_internal::state().maxord, c.loaded) << "requested " << c.requested;
        const Outputs out = synthesize(0.0f, 47.92f, -5.53f, 2002.0f);
        EXPECT_TRUE(std::isfinite(out.dec) && std::isfinite(out.ti)) << "requested " << c.requested;
    }
}

TEST_F(Load, ReloadingIsRepeatable) {
    use_shipped();
    ASSERT_EQ(geomag_internal::load(12), LoadStatus::loaded);
    const State first = geomag_internal::state();
    ASSERT_EQ(geomag_internal::load(12), LoadStatus::loaded);
    EXPECT_TRUE(same_tables(first, geomag_internal::state()));
}

}  // namespace
