// The double-precision engine and IGRF against the reference sum (tests/reference), written
// apart from it: another geodetic conversion, another Legendre recursion, its own reading and
// interpolation of the IGRF table.
#include "model/geomag.h"
#include "model/harmonicmodel.h"
#include "model/igrf.h"
#include "model/modellibrary.h"
#include "tests/model/model_test_support.h"

#include <cmath>
#include <string>

namespace {

const std::string kSourceDir = DECLIMAP_SOURCE_DIR;
const std::string kIgrfFile = kSourceDir + "/data/models/IGRF14/igrf14coeffs.txt";
const std::string kWmm2025File = kSourceDir + "/data/models/WMM2025/WMM.COF";

model::Igrf load_igrf() {
    model::Result<model::Igrf> igrf = model::Igrf::read(kIgrfFile, "IGRF-14");
    EXPECT_TRUE(igrf) << igrf.error().located();
    return igrf ? std::move(*igrf) : model::Igrf();
}

double decimal(int y, int m, int d) {
    return model::decimal_year(model::CivilDate{y, m, d});
}

// Dates across IGRF's range: its first epoch, between the first two, a day of the degree-10
// era, the last day before the degree-13 epochs, an epoch, mid-segment, the last day before
// the forecast, and the forecast.
struct Date {
    const char* label;
    double year;
};
const Date kDates[] = {{"1900.0", 1900.0},
                       {"1900.5", 1900.5},
                       {"1962-05-01", decimal(1962, 5, 1)},
                       {"1999-12-31", decimal(1999, 12, 31)},
                       {"2000.0", 2000.0},
                       {"2012.3", 2012.3},
                       {"2024-12-31", decimal(2024, 12, 31)},
                       {"2027.5", 2027.5}};

// The poles, the dip-pole regions of 1900 and of today, the equator, and 400 km up.
struct Place {
    const char* label;
    double lat, lon, alt_km;
};
const Place kPlaces[] = {{"north pole", 90.0, 0.0, 0.0},
                         {"south pole", -90.0, 45.0, 0.0},
                         {"north dip pole 1900", 70.5, -96.0, 0.0},
                         {"north dip pole 2025", 86.0, 140.0, 0.0},
                         {"south dip pole", -64.0, 135.5, 0.0},
                         {"equator", 0.0, 0.0, 0.0},
                         {"equator, Pacific", 0.0, -150.0, 0.0},
                         {"Brest", 47.92, -5.53, 0.0},
                         {"400 km over Sydney", -33.9, 151.2, 400.0},
                         {"400 km over the dip pole", 86.0, 140.0, 400.0}};

constexpr double kDeclinationTolerance_deg = 0.01;  // the model's promise to its users
constexpr double kComponentTolerance_nT = 1e-6;     // two double sums of the same model
constexpr double kRateTolerance_deg = 0.1 / 60.0;   // 0.1 minute of arc a year
constexpr double kCompassMinimum_nT = 2000.0;       // where a compass still points

TEST(Igrf, MatchesTheReferenceSumOverDatesAndPlaces) {
    const model::Igrf igrf = load_igrf();
    for (const Date& date : kDates) {
        model::HarmonicModel engine = igrf.at(date.year);
        ReferenceModel reference;
        ASSERT_TRUE(read_reference_igrf(kIgrfFile, date.year, &reference));
        for (const Place& place : kPlaces) {
            SCOPED_TRACE(std::string(date.label) + ", " + place.label);
            const model::FieldAndRate f = engine.field(place.alt_km, place.lat, place.lon, date.year);
            const ReferenceField r = reference_field(reference, place.lat, place.lon, place.alt_km, date.year);
            EXPECT_NEAR(f.north_nT, r.x, kComponentTolerance_nT);
            EXPECT_NEAR(f.east_nT, r.y, kComponentTolerance_nT);
            EXPECT_NEAR(f.down_nT, r.z, kComponentTolerance_nT);
            EXPECT_NEAR(f.declination_deg, r.dec, kDeclinationTolerance_deg);
            EXPECT_NEAR(f.inclination_deg, r.dip, kDeclinationTolerance_deg);

            const ReferenceRate rate = reference_rate(reference, place.lat, place.lon, place.alt_km, date.year);
            EXPECT_NEAR(f.north_nT_per_year, rate.dx, kComponentTolerance_nT);
            EXPECT_NEAR(f.east_nT_per_year, rate.dy, kComponentTolerance_nT);
            EXPECT_NEAR(f.down_nT_per_year, rate.dz, kComponentTolerance_nT);
            if (r.h > kCompassMinimum_nT) {
                EXPECT_NEAR(f.declination_deg_per_year, rate.ddec, kRateTolerance_deg);
            }
        }
    }
}

// The same through MagneticModel, which the chart, the dialog and the command line take.
TEST(Igrf, MagneticModelGivesTheEngineRoundedToFloat) {
    const model::Igrf igrf = load_igrf();
    const double year = decimal(1962, 5, 1);
    MagneticModel wrapped(igrf.at(year));
    EXPECT_STREQ(wrapped.name(), "IGRF-14");
    EXPECT_EQ(wrapped.epoch(), static_cast<float>(year));
    ReferenceModel reference;
    ASSERT_TRUE(read_reference_igrf(kIgrfFile, year, &reference));
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(place.label);
        const MagneticField f = wrapped.field(static_cast<float>(place.alt_km), static_cast<float>(place.lat),
                                              static_cast<float>(place.lon), static_cast<float>(year));
        // The place and year rounded to float move the field by far less than this.
        const ReferenceField r = reference_field(reference, place.lat, place.lon, place.alt_km, year);
        EXPECT_NEAR(f.declination_deg, r.dec, kDeclinationTolerance_deg);
        EXPECT_NEAR(f.horizontal_intensity_nT, r.h, 0.05);
        if (std::fabs(place.lat) >= 55.0) {
            EXPECT_NE(f.grid_variation_deg, kNoGridVariation_deg);
        } else {
            EXPECT_EQ(f.grid_variation_deg, kNoGridVariation_deg);
        }
        if (r.h > kCompassMinimum_nT) {
            const double rate =
                wrapped.declination_rate_deg_per_year(static_cast<float>(place.alt_km), static_cast<float>(place.lat),
                                                      static_cast<float>(place.lon), static_cast<float>(year));
            EXPECT_NEAR(rate, reference_rate(reference, place.lat, place.lon, place.alt_km, year).ddec,
                        kRateTolerance_deg);
        }
    }
    // A copy evaluates on its own and gives the same.
    MagneticModel copy = wrapped;
    EXPECT_EQ(copy.field(0.0f, 47.92f, -5.53f, 1962.3f).declination_deg,
              wrapped.field(0.0f, 47.92f, -5.53f, 1962.3f).declination_deg);
}

// A segment's model carried to a year gives what the model interpolated to that year gives.
TEST(Igrf, ASegmentServesEveryYearOfIt) {
    const model::Igrf igrf = load_igrf();
    for (double year : {1900.0, 1902.5, 1962.33, 1999.99, 2000.0, 2012.3, 2024.999, 2025.0, 2029.9}) {
        SCOPED_TRACE(year);
        model::HarmonicModel interpolated = igrf.at(year);
        model::HarmonicModel segment = igrf.segment(year);
        EXPECT_LE(segment.epoch(), year);
        EXPECT_GT(segment.epoch(), year - 5.0);
        for (const Place& place : kPlaces) {
            const model::FieldAndRate a = interpolated.field(place.alt_km, place.lat, place.lon, year);
            const model::FieldAndRate b = segment.field(place.alt_km, place.lat, place.lon, year);
            EXPECT_NEAR(a.north_nT, b.north_nT, 1e-6);
            EXPECT_NEAR(a.east_nT, b.east_nT, 1e-6);
            EXPECT_NEAR(a.down_nT, b.down_nT, 1e-6);
            EXPECT_NEAR(a.east_nT_per_year, b.east_nT_per_year, 1e-9);
            if (a.horizontal_nT > kCompassMinimum_nT) {
                EXPECT_NEAR(a.declination_deg_per_year, b.declination_deg_per_year, 1e-9);
            }
        }
    }
}

// The interpolation is continuous at an epoch: the end of one segment is the start of the next.
TEST(Igrf, ContinuousAtEveryEpoch) {
    const model::Igrf igrf = load_igrf();
    for (double epoch = 1905.0; epoch <= 2025.0; epoch += 5.0) {
        SCOPED_TRACE(epoch);
        model::HarmonicModel before = igrf.at(epoch - 1.0);
        model::HarmonicModel at = igrf.at(epoch);
        // The earlier segment carried one year on to the epoch.
        const double d_before = before.field(0.0, 47.92, -5.53, epoch).declination_deg;
        const double d_at = at.field(0.0, 47.92, -5.53, epoch).declination_deg;
        EXPECT_NEAR(d_before, d_at, 1e-9);
    }
    EXPECT_EQ(igrf.first_year(), 1900.0);
    EXPECT_EQ(igrf.last_epoch(), 2025.0);
    EXPECT_EQ(igrf.end_year(), 2030.0);
    // Degree 10 up to 1995, 13 in the segment that reaches 2000.
    EXPECT_EQ(igrf.at(1962.0).degree(), 10);
    EXPECT_EQ(igrf.at(1997.0).degree(), 13);
    EXPECT_EQ(igrf.at(2027.5).degree(), 13);
}

TEST(Igrf, RefusesWhatIsNoTable) {
    struct Case {
        const char* label;
        const char* text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"no header row", "g 1 0 -31543 -31464 12.6\n"},
        {"a value missing", "g/h n m 1900.0 1905.0 1905-10\ng 1 0 -31543 -31464\n"},
        {"h of order 0", "g/h n m 1900.0 1905.0 1905-10\nh 1 0 1 2 3\n"},
        {"degree 14", "g/h n m 1900.0 1905.0 1905-10\ng 14 0 1 2 3\n"},
        {"epochs out of order", "g/h n m 1905.0 1900.0 1905-10\ng 1 0 1 2 3\n"},
        {"a word for a number", "g/h n m 1900.0 1905.0 1905-10\ng 1 0 1 x 3\n"},
    };
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("igrf_bad_" + std::to_string(::getpid()) + ".txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        write_file(path, c.text);
        const model::Result<model::Igrf> igrf = model::Igrf::read(path.string(), "IGRF");
        ASSERT_FALSE(igrf);
        const std::string error = igrf.error().located();
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    }
    std::filesystem::remove(path);
    EXPECT_FALSE(model::Igrf::read("/nonexistent/igrf.txt", "IGRF"));
}

// The WMM of a library through the double engine agrees with the reference sum, and its
// instantaneous rate with the reference's derivative; the design's tables give the same rate.
TEST(HarmonicModel, WmmAndItsRateMatchTheReference) {
    const model::Result<model::HarmonicModel> read = model::read_wmm_file(kWmm2025File);
    ASSERT_TRUE(read) << read.error().located();
    model::HarmonicModel engine = *read;
    EXPECT_EQ(engine.name(), "WMM-2025");
    EXPECT_EQ(engine.epoch(), 2025.0);
    const ReferenceModel reference = read_reference_model(std::filesystem::path(kWmm2025File));

    set_coefficient_file(kWmm2025File.c_str());
    int maxdeg = 12;
    geomag(&maxdeg);
    set_coefficient_file(nullptr);
    MagneticModel tables = MagneticModel::loaded();

    for (const Place& place : kPlaces) {
        for (double year : {2025.0, 2026.96, 2029.9}) {
            SCOPED_TRACE(std::string(place.label) + " " + std::to_string(year));
            const model::FieldAndRate f = engine.field(place.alt_km, place.lat, place.lon, year);
            const ReferenceField r = reference_field(reference, place.lat, place.lon, place.alt_km, year);
            const ReferenceRate rate = reference_rate(reference, place.lat, place.lon, place.alt_km, year);
            EXPECT_NEAR(f.north_nT, r.x, kComponentTolerance_nT);
            EXPECT_NEAR(f.east_nT, r.y, kComponentTolerance_nT);
            EXPECT_NEAR(f.down_nT, r.z, kComponentTolerance_nT);
            EXPECT_NEAR(f.east_nT_per_year, rate.dy, kComponentTolerance_nT);
            if (r.h > kCompassMinimum_nT) {
                EXPECT_NEAR(f.declination_deg_per_year, rate.ddec, kRateTolerance_deg);
                const double single = tables.declination_rate_deg_per_year(
                    static_cast<float>(place.alt_km), static_cast<float>(place.lat), static_cast<float>(place.lon),
                    static_cast<float>(year));
                EXPECT_NEAR(single, rate.ddec, kRateTolerance_deg);
            }
        }
    }
}

// The rate is the derivative: over a short step the declination moves by rate times step.
TEST(HarmonicModel, RateIsTheDerivativeOfTheDeclination) {
    const model::Igrf igrf = load_igrf();
    const double year = 1962.4;
    model::HarmonicModel engine = igrf.at(year);
    const double step = 1e-3;
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(place.label);
        const model::FieldAndRate f = engine.field(place.alt_km, place.lat, place.lon, year);
        if (f.horizontal_nT < kCompassMinimum_nT)
            continue;
        const double after = engine.field(place.alt_km, place.lat, place.lon, year + step).declination_deg;
        const double before = engine.field(place.alt_km, place.lat, place.lon, year - step).declination_deg;
        EXPECT_NEAR((after - before) / (2 * step), f.declination_deg_per_year, 1e-6);
    }
}

}  // namespace
