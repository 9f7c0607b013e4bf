// Evaluating the loaded model: reference values, the caches between calls, the grid
// variation and the geographic poles.
#include "model/geomag.h"
#include "model/geomag_internal.h"
#include "tests/model/model_test_support.h"

#include <cmath>
#include <string>

namespace {

class Synthesis : public ModelTest {
protected:
    void load_shipped() {
        use_shipped();
        int maxdeg = 12;
        geomag(&maxdeg);
    }
};

// ---- Reference values ----

struct Place {
    const char* name;
    float lat, lon, alt_km, year;
};

class ReferenceValues : public Synthesis, public ::testing::WithParamInterface<Place> {};

TEST_P(ReferenceValues, MatchAnIndependentDoublePrecisionEvaluation) {
    // Reference: the same coefficients summed in double precision by textbook formulas
    // (model_test_support.cpp). Away from the poles single precision costs the unit about
    // 3e-5 degrees and 0.02 nT at these places; the tolerances are 2e-4 degrees, 0.1 nT.
    const Place& pl = GetParam();
    load_shipped();
    const Outputs out = synthesize(pl.alt_km, pl.lat, pl.lon, pl.year);
    const ReferenceField ref =
        reference_field(read_reference_model(shipped_coefficients()), pl.lat, pl.lon, pl.alt_km, pl.year);
    EXPECT_NEAR(out.dec, ref.dec, 2e-4);
    EXPECT_NEAR(out.dip, ref.dip, 2e-4);
    EXPECT_NEAR(out.ti, ref.ti, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Places, ReferenceValues,
                         ::testing::Values(Place{"Brest", 47.92f, -5.53f, 0.0f, 2000.0f},
                                           Place{"BrestLater", 47.92f, -5.53f, 0.0f, 2004.5f},
                                           Place{"CapeTown", -33.92f, 18.42f, 0.0f, 2003.0f},
                                           Place{"QuitoHigh", -0.22f, -78.51f, 2.85f, 2002.0f},
                                           Place{"Tokyo", 35.68f, 139.77f, 0.0f, 2005.0f},
                                           Place{"HudsonBayOrbit", 60.0f, -95.0f, 400.0f, 2001.0f},
                                           Place{"Svalbard", 78.22f, 15.65f, 0.0f, 2001.0f},
                                           Place{"SouthPacific", -55.0f, -150.0f, 0.0f, 2000.5f},
                                           // Before the epoch the coefficients are extrapolated backwards.
                                           Place{"BeforeEpoch", 40.0f, -105.0f, 1.6f, 1996.0f},
                                           Place{"WestOfDateLine", 10.0f, 179.99f, 0.0f, 2003.0f}),
                         [](const ::testing::TestParamInfo<Place>& info) { return std::string(info.param.name); });

// ---- Caches ----

enum class Change { time, longitude, latitude, altitude, everything };

struct CacheCase {
    const char* name;
    Change change;
};

class Caches : public Synthesis, public ::testing::WithParamInterface<CacheCase> {
protected:
    static constexpr float kAlt = 0.5f, kLat = 47.92f, kLon = -5.53f, kYear = 2001.0f;

    static Outputs changed_call() {
        const Change c = GetParam().change;
        const bool all = c == Change::everything;
        return synthesize(c == Change::altitude || all ? 12.0f : kAlt, c == Change::latitude || all ? -31.5f : kLat,
                          c == Change::longitude || all ? 120.25f : kLon, c == Change::time || all ? 2004.5f : kYear);
    }
};

TEST_P(Caches, ChangedInputGivesTheResultOfAFreshLoad) {
    load_shipped();
    synthesize(kAlt, kLat, kLon, kYear);
    const Outputs after_cached_call = changed_call();
    load_shipped();
    const Outputs after_fresh_load = changed_call();
    EXPECT_TRUE(same_outputs(after_cached_call, after_fresh_load));
}

TEST_P(Caches, ReturningToEarlierInputsGivesTheEarlierResult) {
    load_shipped();
    const Outputs first = synthesize(kAlt, kLat, kLon, kYear);
    EXPECT_TRUE(same_outputs(first, synthesize(kAlt, kLat, kLon, kYear))) << "identical call";
    changed_call();
    EXPECT_TRUE(same_outputs(first, synthesize(kAlt, kLat, kLon, kYear))) << "after a change";
}

INSTANTIATE_TEST_SUITE_P(Inputs, Caches,
                         ::testing::Values(CacheCase{"Time", Change::time}, CacheCase{"Longitude", Change::longitude},
                                           CacheCase{"Latitude", Change::latitude},
                                           CacheCase{"Altitude", Change::altitude},
                                           CacheCase{"Everything", Change::everything}),
                         [](const ::testing::TestParamInfo<CacheCase>& info) { return std::string(info.param.name); });

// After a load the previous inputs read -1000. A caller may pass exactly that as a
// longitude or a year (nothing checks them); the first call after the load must still
// compute from its own inputs, not from what the call before the load left behind.
struct SentinelCase {
    const char* name;
    float alt, lat, lon, year;
};

class InputsEqualToTheResetValue : public Synthesis, public ::testing::WithParamInterface<SentinelCase> {};

TEST_P(InputsEqualToTheResetValue, AreComputedAfterALoad) {
    const SentinelCase& sc = GetParam();
    // Expected: the same call made when the previous inputs differ from it.
    load_shipped();
    synthesize(3.0f, 10.0f, 20.0f, 2002.0f);
    const Outputs expected = synthesize(sc.alt, sc.lat, sc.lon, sc.year);
    // Leave other values in every cache, then load and call.
    synthesize(7.0f, -40.0f, 100.0f, 2005.0f);
    load_shipped();
    EXPECT_TRUE(same_outputs(synthesize(sc.alt, sc.lat, sc.lon, sc.year), expected));
}

INSTANTIATE_TEST_SUITE_P(Inputs, InputsEqualToTheResetValue,
                         ::testing::Values(SentinelCase{"Longitude", 0.0f, 47.92f, -1000.0f, 2003.0f},
                                           SentinelCase{"Year", 0.0f, 47.92f, -5.53f, -1000.0f},
                                           SentinelCase{"AltitudeAndLatitude", -1000.0f, -1000.0f, -5.53f, 2003.0f}),
                         [](const ::testing::TestParamInfo<SentinelCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- Grid variation ----

struct GridCase {
    float lat, lon;
    bool defined;
};

TEST_F(Synthesis, GridVariationIsDefinedFrom55DegreesPoleward) {
    load_shipped();
    const GridCase cases[] = {{54.99f, 10.0f, false}, {55.0f, 10.0f, true},   {-54.99f, 10.0f, false},
                              {-55.0f, 10.0f, true},  {0.0f, 10.0f, false},   {-0.0f, 10.0f, false},
                              {70.0f, -30.0f, true},  {-70.0f, -30.0f, true}, {89.0f, 0.0f, true}};
    for (const GridCase& g : cases) {
        const Outputs out = synthesize(0.0f, g.lat, g.lon, 2002.0f);
        if (!g.defined) {
            EXPECT_EQ(out.gv, -999.0f) << "latitude " << g.lat;
            continue;
        }
        // Declination against grid north: minus the longitude in the north, plus it in the
        // south (no wrap is needed at these places).
        const float expected = g.lat > 0 ? out.dec - g.lon : out.dec + g.lon;
        EXPECT_EQ(out.gv, expected) << "latitude " << g.lat << " longitude " << g.lon;
    }
}

TEST_F(Synthesis, GridVariationAtLongitudeZeroIsTheDeclination) {
    load_shipped();
    for (const float lat : {55.0f, 72.5f, 89.9f}) {
        const Outputs out = synthesize(0.0f, lat, 0.0f, 2003.0f);
        EXPECT_EQ(out.gv, out.dec) << "latitude " << lat;
    }
}

TEST_F(Synthesis, GridVariationWrapsIntoHalfTurns) {
    // An axial dipole has declination 0 everywhere, so the raw grid variation is minus the
    // longitude in the north and plus it in the south.
    use_fixture("axial_dipole.cof");
    int maxdeg = 12;
    geomag(&maxdeg);
    const struct {
        float lat, lon, gv;
    } cases[] = {{60.0f, 190.0f, 170.0f},   {-60.0f, 190.0f, -170.0f}, {60.0f, -190.0f, -170.0f},
                 {-60.0f, -190.0f, 170.0f}, {60.0f, -170.0f, 170.0f},  {60.0f, 180.0f, -180.0f},
                 {-60.0f, 180.0f, 180.0f}};
    for (const auto& c : cases) {
        const Outputs out = synthesize(0.0f, c.lat, c.lon, 2000.0f);
        ASSERT_EQ(out.dec, 0.0f);
        EXPECT_EQ(out.gv, c.gv) << "latitude " << c.lat << " longitude " << c.lon;
    }
}

// ---- Geographic poles ----

TEST_F(Synthesis, PolesUseThePoleSumAndStayFinite) {
    load_shipped();
    const ReferenceModel model = read_reference_model(shipped_coefficients());
    for (const float pole : {90.0f, -90.0f}) {
        for (const float lon : {0.0f, -5.53f, 135.0f}) {
            const Outputs out = synthesize(0.0f, pole, lon, 2002.0f);
            ASSERT_EQ(geomag_internal::state().st, 0.0f) << "the pole path is not taken";
            ASSERT_TRUE(std::isfinite(out.dec) && std::isfinite(out.dip) && std::isfinite(out.ti) &&
                        std::isfinite(out.gv));
            // Continuity: the field 10 m from the pole along the same meridian, from the
            // double-precision reference, which divides by the colatitude's sine there.
            const double near = pole > 0 ? 89.9999 : -89.9999;
            const ReferenceField ref = reference_field(model, near, lon, 0.0, 2002.0);
            EXPECT_NEAR(out.dec, ref.dec, 0.01) << "pole " << pole << " longitude " << lon;
            EXPECT_NEAR(out.dip, ref.dip, 0.01) << "pole " << pole << " longitude " << lon;
            EXPECT_NEAR(out.ti, ref.ti, 1.0) << "pole " << pole << " longitude " << lon;
        }
    }
}

}  // namespace
