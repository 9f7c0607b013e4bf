// The declination service: a fresh load on every call, metres to kilometres, and the process
// ending with status 2 when the coefficient file is missing or bad.
#include "model/geomag.h"
#include "tests/model/model_test_support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class Service : public ModelTest {};

TEST_F(Service, AltitudeIsGivenInMetres) {
    use_shipped();
    const struct { float metres, km; } cases[] = {{0.0f, 0.0f}, {1000.0f, 1.0f}, {250000.0f, 250.0f}, {-500.0f, -0.5f}};
    for (const auto& c : cases) {
        const float dec = calcul_decliner(47.92f, -5.53f, 2004.0f, c.metres);
        int maxdeg = 12;
        geomag(&maxdeg);
        EXPECT_EQ(dec, synthesize(c.km, 47.92f, -5.53f, 2004.0f).dec) << c.metres << " m";
    }
    // The conversion matters at this place: 250 km up the declination differs from the
    // ground value by far more than rounding.
    EXPECT_GT(std::fabs(calcul_decliner(47.92f, -5.53f, 2004.0f, 250000.0f) -
                        calcul_decliner(47.92f, -5.53f, 2004.0f, 250.0f)),
              1e-3f);
}

TEST_F(Service, SameArgumentsSameDeclination) {
    use_shipped();
    const float first = calcul_decliner(60.0f, 25.0f, 2001.0f, 100.0f);
    calcul_decliner(-20.0f, 100.0f, 2005.0f, 0.0f);
    EXPECT_TRUE(same_bits(calcul_decliner(60.0f, 25.0f, 2001.0f, 100.0f), first));
}

TEST_F(Service, ChangedFileCountsAtTheNextCall) {
    use_shipped();
    const float shipped = calcul_decliner(47.92f, -5.53f, 2004.0f, 0.0f);
    EXPECT_LT(shipped, -1.0f);  // Brittany, early 2000s: a few degrees west
    // An axial dipole has no east component anywhere.
    use_fixture("axial_dipole.cof");
    EXPECT_EQ(calcul_decliner(47.92f, -5.53f, 2004.0f, 0.0f), 0.0f);
    use_shipped();
    EXPECT_TRUE(same_bits(calcul_decliner(47.92f, -5.53f, 2004.0f, 0.0f), shipped));
}

// The service reuses the tables of the last load only for the very same bytes: a file changed
// in one digit, its size and the rest unchanged, counts at once, as does a change back.
TEST_F(Service, OneDigitChangedCountsAtTheNextCall) {
    use_shipped();
    const float shipped = calcul_decliner(47.92f, -5.53f, 2004.0f, 0.0f);
    std::string bytes = read_file(shipped_coefficients());
    const std::string g11 = "  1  1    -1722.7";
    const std::size_t at = bytes.find(g11);
    ASSERT_NE(at, std::string::npos);
    bytes[at + g11.size() - 5] = '6';  // g(1, 1) = -1622.7 nT
    use_coefficients(bytes);
    const float changed = calcul_decliner(47.92f, -5.53f, 2004.0f, 0.0f);
    EXPECT_NE(changed, shipped);
    // What a load that converts every number makes of the changed file.
    model::ModelLoad fresh = model::load_coefficient_file("WMM.COF", 12);
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(same_bits(changed, fresh->field(0.0f, 47.92f, -5.53f, 2004.0f).declination_deg));
    use_shipped();
    EXPECT_TRUE(same_bits(calcul_decliner(47.92f, -5.53f, 2004.0f, 0.0f), shipped));
}

// The program's toolkit adopts the user's locale; with a decimal comma the file's
// "-29616.0" must still read as one number.
TEST_F(Service, FileIsReadTheSameInACommaLocale) {
    use_shipped();
    const float in_c_locale = calcul_decliner(47.92f, -5.53f, 2004.0f, 0.0f);

    const std::string locales = (dir_ / "locales").string();
    std::filesystem::create_directory(locales);
    const std::string make = "localedef -i fr_FR -f UTF-8 '" + locales + "/fr_FR.UTF-8' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0)
        GTEST_SKIP() << "localedef cannot build fr_FR.UTF-8 here";
    setenv("LOCPATH", locales.c_str(), 1);
    if (std::setlocale(LC_ALL, "fr_FR.UTF-8") == nullptr) {
        unsetenv("LOCPATH");
        GTEST_SKIP() << "fr_FR.UTF-8 cannot be selected";
    }
    const double comma_read = std::strtod("1.5", nullptr);  // 1 with a decimal comma
    const float in_comma_locale = calcul_decliner(47.92f, -5.53f, 2004.0f, 0.0f);
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");

    ASSERT_EQ(comma_read, 1.0) << "the locale does not use a decimal comma";
    EXPECT_TRUE(same_bits(in_comma_locale, in_c_locale)) << in_comma_locale << " vs " << in_c_locale;
}

// ---- The process ends when the file is missing or bad ----

TEST_F(Service, MissingFileEndsTheProcessWithTheSystemReason) {
    const HelperRun run = run_helper(nullptr);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string("WMM.COF: ") + std::strerror(ENOENT) + "\n");
}

TEST_F(Service, FileRemovedBetweenCallsEndsTheProcessAtTheSecond) {
    use_shipped();
    const HelperRun run = run_helper("remove");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << "one declination printed: " << run.out;
    EXPECT_EQ(run.err, std::string("WMM.COF: ") + std::strerror(ENOENT) + "\n");
}

TEST_F(Service, BadHeaderEndsTheProcessWithTheMessage) {
    const struct {
        const char* what;
        const char* bytes;
    } cases[] = {{"number only", "2000.0\n  1  0  -29616.0  0.0  14.7  0.0\n9999\n"},
                 {"empty file", ""},
                 {"text", "not a coefficient file\n"}};
    for (const auto& c : cases) {
        use_coefficients(c.bytes);
        const HelperRun run = run_helper(nullptr);
        EXPECT_EQ(run.status, 2) << c.what;
        EXPECT_EQ(run.out, kHeaderMessage) << c.what;
        EXPECT_EQ(run.err, "") << c.what;
    }
}

// The hook hears the reason after the message is out, and the process still ends with 2.
TEST_F(Service, FailureHookGetsTheReasonThenTheProcessEnds) {
    HelperRun run = run_helper("hook");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    const std::string reason = std::string("WMM.COF: ") + std::strerror(ENOENT);
    EXPECT_EQ(run.err, reason + "\nhook: " + reason + "\n");

    use_coefficients("not a coefficient file\n");
    run = run_helper("hook");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, kHeaderMessage);
    EXPECT_EQ(run.err, "hook: " + kHeaderMessage);
}

// A file named by the caller: its failures name it as given.
TEST_F(Service, ChosenFileIsNamedInTheMessage) {
    HelperRun run = run_helper("file", "models/none.cof");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, std::string("models/none.cof: ") + std::strerror(ENOENT) + "\n");

    use_shipped();
    std::filesystem::rename("WMM.COF", "other.cof");
    run = run_helper("file", "other.cof");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
}

TEST_F(Service, GoodFileComputesInAnotherProcessAsHere) {
    use_shipped();
    const HelperRun run = run_helper(nullptr);
    EXPECT_EQ(run.status, 0);
    char here[64];
    std::snprintf(here, sizeof here, "%.9g\n", static_cast<double>(calcul_decliner(47.92f, -5.53f, 2004.0f, 0.0f)));
    EXPECT_EQ(run.out, here);
    EXPECT_EQ(run.err, "");
}

}  // namespace
