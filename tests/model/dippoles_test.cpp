// The pole search against what it is not built from: at every dip pole found, the reference
// sum (tests/reference, written apart from the model) finds the field vertical; and IGRF's
// poles at three epochs against the positions published for them.
#include "model/dippoles.h"
#include "model/geomag.h"
#include "model/igrf.h"
#include "tests/reference/reference_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const std::string kSourceDir = DECLIMAP_SOURCE_DIR;
const std::string kIgrfFile = kSourceDir + "/data/models/IGRF14/igrf14coeffs.txt";

// Published positions (tests/data/poles.md: Alken et al. 2021, Table 4, from IGRF-13, whose
// definitive models before 2015 are IGRF-14's), geodetic degrees.
struct PublishedPoles {
    double epoch;
    model::PolePosition north_dip, south_dip, north_geomagnetic;
};
const PublishedPoles kPublished[] = {
    {1900.0, {70.46, -96.19}, {-71.72, 148.32}, {78.68, -68.79}},
    {1950.0, {74.64, -100.86}, {-67.89, 143.55}, {78.55, -68.85}},
    {1980.0, {76.91, -101.68}, {-65.42, 139.35}, {78.88, -70.76}},
};
// The table gives two decimals: half its last digit, and as much again for the searches' and
// the table's rounding.
constexpr double kPublishedTolerance_deg = 0.02;
// A pole found is the dip pole when the independent sum's field there is this steep.
constexpr double kVerticalWithin_deg = 0.01;

model::Igrf igrf() {
    model::Result<model::Igrf> table = model::Igrf::read(kIgrfFile, "IGRF-14");
    EXPECT_TRUE(table) << table.error().located();
    return table ? std::move(*table) : model::Igrf();
}

double longitudeDifference(double a, double b) {
    return std::remainder(a - b, 360.0);
}

void expectNear(const model::PolePosition& found, const model::PolePosition& published, const char* what) {
    EXPECT_NEAR(found.latitude_deg, published.latitude_deg, kPublishedTolerance_deg) << what;
    // Longitude: an arc of the same tolerance, so wider in degrees near the pole.
    const double arc = std::fabs(longitudeDifference(found.longitude_deg, published.longitude_deg)) *
                       std::cos(published.latitude_deg * M_PI / 180.0);
    EXPECT_LE(arc, kPublishedTolerance_deg)
        << what << ": longitude " << found.longitude_deg << " against " << published.longitude_deg;
}

TEST(DipPoles, IgrfAgreesWithThePublishedPoles) {
    const model::Igrf table = igrf();
    for (const PublishedPoles& epoch : kPublished) {
        SCOPED_TRACE(epoch.epoch);
        MagneticModel at(table.at(epoch.epoch));
        const model::DipPoles dip = model::find_dip_poles(at, static_cast<float>(epoch.epoch));
        ASSERT_TRUE(dip.north && dip.south);
        expectNear(*dip.north, epoch.north_dip, "north dip pole");
        expectNear(*dip.south, epoch.south_dip, "south dip pole");
        const auto geomagnetic = model::geomagnetic_poles(at.dipole(static_cast<float>(epoch.epoch)));
        ASSERT_TRUE(geomagnetic);
        expectNear(geomagnetic->north, epoch.north_geomagnetic, "north geomagnetic pole");
        // The south one is its antipode.
        EXPECT_DOUBLE_EQ(geomagnetic->south.latitude_deg, -geomagnetic->north.latitude_deg);
        EXPECT_NEAR(std::fabs(longitudeDifference(geomagnetic->south.longitude_deg, geomagnetic->north.longitude_deg)),
                    180.0, 1e-9);
    }
}

// Every model the program ships, at its epoch and at the end of its life span, and IGRF over
// its whole range: the reference sum finds the field vertical at each pole found.
TEST(DipPoles, TheFieldIsVerticalAtEveryPoleFound) {
    struct Case {
        std::string file;
        float year;
    };
    const Case cases[] = {{"/data/WMM.COF", 2000.0f},
                          {"/data/WMM.COF", 2005.0f},
                          {"/data/models/WMM2015v2/WMM.COF", 2017.5f},
                          {"/data/models/WMM2020/WMM.COF", 2020.0f},
                          {"/data/models/WMM2025/WMM.COF", 2025.0f},
                          {"/data/models/WMM2025/WMM.COF", 2030.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + std::to_string(c.year));
        model::ModelLoad load = model::load_coefficient_file((kSourceDir + c.file).c_str(), 12);
        ASSERT_TRUE(load) << load.error().message();
        ReferenceModel reference;
        ASSERT_TRUE(read_reference_model(kSourceDir + c.file, &reference));
        const model::DipPoles dip = model::find_dip_poles(*load, c.year);
        ASSERT_TRUE(dip.north && dip.south);
        for (const auto& [pole, sign] : {std::pair{*dip.north, 1.0}, std::pair{*dip.south, -1.0}}) {
            const ReferenceField f = reference_field(reference, pole.latitude_deg, pole.longitude_deg, 0.0, c.year);
            EXPECT_GT(sign * f.dip, 90.0 - kVerticalWithin_deg) << pole.latitude_deg << " " << pole.longitude_deg;
        }
    }
    const model::Igrf table = igrf();
    for (double year = 1900.0; year <= 2030.0; year += 10.0) {
        SCOPED_TRACE(year);
        ReferenceModel reference;
        ASSERT_TRUE(read_reference_igrf(kIgrfFile, year, &reference));
        MagneticModel at(table.at(year));
        const model::DipPoles dip = model::find_dip_poles(at, static_cast<float>(year));
        ASSERT_TRUE(dip.north && dip.south);
        for (const auto& [pole, sign] : {std::pair{*dip.north, 1.0}, std::pair{*dip.south, -1.0}}) {
            const ReferenceField f = reference_field(reference, pole.latitude_deg, pole.longitude_deg, 0.0, year);
            EXPECT_GT(sign * f.dip, 90.0 - kVerticalWithin_deg) << pole.latitude_deg << " " << pole.longitude_deg;
        }
    }
}

// A start far off (the other side of the cap) still ends at the same pole: the coarse search
// of the cap takes over when Newton from there fails.
TEST(DipPoles, AFarStartFindsTheSamePole) {
    const model::Igrf table = igrf();
    MagneticModel at(table.at(1980.0));
    const auto near = model::find_dip_pole(at, 1980.0f, model::Hemisphere::south);
    const auto far = model::find_dip_pole(at, 1980.0f, model::Hemisphere::south, model::PolePosition{-50.0, -40.0});
    ASSERT_TRUE(near && far);
    EXPECT_NEAR(far->latitude_deg, near->latitude_deg, 1e-3);
    EXPECT_NEAR(longitudeDifference(far->longitude_deg, near->longitude_deg), 0.0, 1e-3);
}

// A model of zeros has no pole, and no geomagnetic pole either.
TEST(DipPoles, AModelOfZerosHasNone) {
    MagneticModel zeros(model::HarmonicModel{});
    EXPECT_FALSE(model::find_dip_pole(zeros, 2000.0f, model::Hemisphere::north));
    EXPECT_FALSE(model::geomagnetic_poles(zeros.dipole(2000.0f)));
}

// The track: a point a year, IGRF before the model's epoch and the model from it, each year's
// pole next to the year before's (the north dip pole has moved at most 60 km a year).
TEST(DipPoles, TrackHasAYearlyPointNearTheOneBefore) {
    const model::Igrf table = igrf();
    model::ModelLoad load = model::load_coefficient_file((kSourceDir + "/data/WMM.COF").c_str(), 12);
    ASSERT_TRUE(load);
    const auto track = model::dip_pole_track(&table, *load, 1900, 2005);
    ASSERT_EQ(track.size(), 106u);
    EXPECT_EQ(track.front().year, 1900);
    EXPECT_EQ(track.back().year, 2005);
    constexpr double kMostInAYear_deg = 0.6;
    for (size_t k = 1; k < track.size(); ++k) {
        ASSERT_TRUE(track[k].north && track[k].south) << track[k].year;
        for (const auto& [now, before] :
             {std::pair{*track[k].north, *track[k - 1].north}, std::pair{*track[k].south, *track[k - 1].south}}) {
            const double arc = std::hypot(now.latitude_deg - before.latitude_deg,
                                          longitudeDifference(now.longitude_deg, before.longitude_deg) *
                                              std::cos(now.latitude_deg * M_PI / 180.0));
            EXPECT_LT(arc, kMostInAYear_deg) << track[k].year;
        }
    }
    // 1950 from IGRF: the published pole.
    expectNear(*track[50].north, kPublished[1].north_dip, "1950 on the track");
    // Without a history, the model's own years only.
    EXPECT_EQ(model::dip_pole_track(nullptr, *load, 1900, 2005).size(), 6u);
}

}  // namespace
