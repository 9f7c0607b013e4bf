// What the model offers beyond the declination service: the header of the last load, a
// coefficient file of the caller's choosing, the failure hook, MagneticModel (a copy that
// evaluates on its own), the yearly change, and numbers read exactly as "%f" reads them.
#include "model/geomag.h"
#include "model/geomag_internal.h"
#include "tests/model/model_test_support.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The shipped models: data/WMM.COF and the folders of data/models.
struct Shipped {
    const char* folder;  // "" for data/WMM.COF
    float epoch;
    const char* name;
};
const Shipped kShipped[] = {{"", 2000.0f, "WMM-2000"},
                            {"WMM2015v2", 2015.0f, "WMM-2015v2"},
                            {"WMM2020", 2020.0f, "WMM-2020"},
                            {"WMM2025", 2025.0f, "WMM-2025"}};

fs::path shipped_file(const Shipped& model) {
    if (*model.folder == '\0')
        return shipped_coefficients();
    return shipped_coefficients().parent_path() / "models" / model.folder / "WMM.COF";
}

void load12() {
    int maxdeg = 12;
    geomag(&maxdeg);
}

// Places over the globe, both poles, a pole's neighbourhood, altitudes below and far above
// the ground, and years either side of the epoch.
struct Input {
    float alt_km, lat, lon, dyear;
};
std::vector<Input> inputs() {
    std::vector<Input> all;
    const float lats[] = {-90.0f, -89.999f, -60.0f, -33.9f, 0.0f, 12.5f, 47.92f, 55.0f, 80.0f, 90.0f};
    const float lons[] = {-180.0f, -118.04f, -5.53f, 0.0f, 77.7f, 179.9f, 360.0f};
    const float alts[] = {-0.5f, 0.0f, 8.8f, 850.0f};
    const float dyears[] = {-3.0f, 0.0f, 0.25f, 4.99f, 12.0f};
    for (float lat : lats)
        for (float lon : lons)
            for (size_t i = 0; i < 4; ++i)
                all.push_back({alts[i], lat, lon, dyears[(all.size() + i) % 5]});
    return all;
}

class LoadedModel : public ModelTest {};

TEST_F(LoadedModel, HeaderIsThatOfTheLastLoad) {
    // Nothing loaded yet: only so in a process that has loaded nothing.
    inFreshProcess([&] {
        const ModelHeader none = loaded_model_header();
        EXPECT_EQ(none.epoch, 0.0f);
        EXPECT_STREQ(none.name, "");
        for (const Shipped& model : kShipped) {
            use_coefficients(read_file(shipped_file(model)));
            load12();
            const ModelHeader header = loaded_model_header();
            EXPECT_EQ(header.epoch, model.epoch) << model.name;
            EXPECT_STREQ(header.name, model.name);
            const MagneticModel copy = MagneticModel::loaded();
            EXPECT_EQ(copy.epoch(), model.epoch);
            EXPECT_STREQ(copy.name(), model.name);
        }
        // A failed load leaves the model of the last good one.
        std::remove("WMM.COF");
        EXPECT_EQ(geomag_internal::load(12), geomag_internal::LoadStatus::cannot_open);
        EXPECT_STREQ(loaded_model_header().name, kShipped[3].name);
        EXPECT_STREQ(MagneticModel::loaded().name(), kShipped[3].name);
    });
}

// Every output that geomg1 has, bit for bit, for every shipped model; and the components
// that geomg1 does not return agree with those it does.
TEST_F(LoadedModel, FieldGivesTheBitsOfGeomg1) {
    for (const Shipped& model : kShipped) {
        use_coefficients(read_file(shipped_file(model)));
        load12();
        MagneticModel copy = MagneticModel::loaded();
        for (const Input& in : inputs()) {
            const float year = model.epoch + in.dyear;
            const Outputs expected = synthesize(in.alt_km, in.lat, in.lon, year);
            const MagneticField f = copy.field(in.alt_km, in.lat, in.lon, year);
            EXPECT_TRUE(same_outputs({f.declination_deg, f.inclination_deg, f.total_intensity_nT, f.grid_variation_deg},
                                     expected))
                << model.name << " at " << in.lat << ", " << in.lon << ", " << in.alt_km << " km, " << year;
            // H from its components, exactly as the synthesis forms it.
            EXPECT_EQ(f.horizontal_intensity_nT, std::sqrt(f.north_nT * f.north_nT + f.east_nT * f.east_nT));
            EXPECT_NEAR(std::hypot(f.horizontal_intensity_nT, f.down_nT), f.total_intensity_nT,
                        1e-6 * f.total_intensity_nT);
        }
    }
}

// The copy keeps the coefficients it was taken with, whatever the unit loads afterwards,
// and the unit's own caches are not disturbed by the copy.
TEST_F(LoadedModel, IsACopyOfTheLoadItWasTakenAfter) {
    use_shipped();
    load12();
    MagneticModel wmm2000 = MagneticModel::loaded();
    const Outputs first = synthesize(0.0f, 47.92f, -5.53f, 2004.0f);

    use_coefficients(read_file(shipped_file(kShipped[3])));
    load12();
    const Outputs wmm2025 = synthesize(0.0f, 47.92f, -5.53f, 2026.0f);
    EXPECT_STREQ(wmm2000.name(), "WMM-2000");
    const MagneticField f = wmm2000.field(0.0f, 47.92f, -5.53f, 2004.0f);
    EXPECT_TRUE(same_bits(f.declination_deg, first.dec));
    // The unit's next evaluation is unchanged by the copy's.
    EXPECT_TRUE(same_outputs(synthesize(0.0f, 47.92f, -5.53f, 2026.0f), wmm2025));

    MagneticModel assigned = MagneticModel::loaded();
    assigned = wmm2000;
    EXPECT_TRUE(same_bits(assigned.field(0.0f, 47.92f, -5.53f, 2004.0f).declination_deg, first.dec));
    MagneticModel moved = std::move(assigned);
    EXPECT_TRUE(same_bits(moved.field(0.0f, 47.92f, -5.53f, 2004.0f).declination_deg, first.dec));
}

// Copies evaluated on several threads at once give what one thread gives.
TEST_F(LoadedModel, CopiesEvaluateConcurrently) {
    use_coefficients(read_file(shipped_file(kShipped[3])));
    load12();
    const std::vector<Input> all = inputs();
    std::vector<float> expected;
    for (const Input& in : all)
        expected.push_back(synthesize(in.alt_km, in.lat, in.lon, 2026.0f + in.dyear).dec);

    constexpr int kThreads = 4;
    std::vector<std::vector<float>> got(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t, copy = MagneticModel::loaded()]() mutable {
            for (int round = 0; round < 20; ++round) {
                got[t].clear();
                for (const Input& in : all)
                    got[t].push_back(copy.field(in.alt_km, in.lat, in.lon, 2026.0f + in.dyear).declination_deg);
            }
        });
    }
    // Meanwhile the unit itself loads and evaluates on this thread.
    for (int i = 0; i < 20; ++i)
        calcul_decliner(10.0f * static_cast<float>(i % 9), 5.0f, 2027.0f, 0.0f);
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(got[t].size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(same_bits(got[t][i], expected[i])) << t << ", " << i;
    }
}

// The yearly change against the independent double-precision sum half a year either side:
// the single-precision declination is good to about 1e-5 degrees, so the difference is good
// to a few 1e-5 degrees a year.
TEST_F(LoadedModel, DeclinationChangeAgreesWithTheReferenceSum) {
    for (const Shipped& model : kShipped) {
        const fs::path file = shipped_file(model);
        use_coefficients(read_file(file));
        load12();
        MagneticModel copy = MagneticModel::loaded();
        const ReferenceModel reference = read_reference_model(file);
        const struct {
            float lat, lon, alt_km;
        } places[] = {{47.92f, -5.53f, 0.0f}, {35.08f, -118.04f, 0.0f}, {-33.9f, 18.4f, 1.0f},
                      {64.1f, -21.9f, 0.0f},  {-54.8f, -68.3f, 0.0f},   {1.3f, 103.8f, 0.0f}};
        for (const auto& p : places) {
            const float year = model.epoch + 2.0f;
            const double expected = reference_field(reference, p.lat, p.lon, p.alt_km, year + 0.5).dec -
                                    reference_field(reference, p.lat, p.lon, p.alt_km, year - 0.5).dec;
            EXPECT_NEAR(declination_change_per_year(copy, p.alt_km, p.lat, p.lon, year), expected, 1e-4)
                << model.name << " at " << p.lat << ", " << p.lon;
            // And with two direct evaluations of the service one year apart.
            const float direct = calcul_decliner(p.lat, p.lon, year + 0.5f, p.alt_km * 1000.0f) -
                                 calcul_decliner(p.lat, p.lon, year - 0.5f, p.alt_km * 1000.0f);
            EXPECT_EQ(declination_change_per_year(copy, p.alt_km, p.lat, p.lon, year), direct);
        }
    }
}

// Where the declination passes through due south during the year, it jumps from +180 to -180;
// the change is taken the shorter way round. Such a place is looked for near the north
// magnetic pole, where every declination occurs.
TEST_F(LoadedModel, DeclinationChangeTakesTheShorterWayRound) {
    use_coefficients(read_file(shipped_file(kShipped[3])));
    load12();
    MagneticModel copy = MagneticModel::loaded();
    const float year = 2026.0f;
    bool found = false;
    for (float lat = 75.0f; lat <= 89.0f && !found; lat += 0.5f) {
        for (float lon = -180.0f; lon < 180.0f && !found; lon += 0.5f) {
            const float before = copy.field(0.0f, lat, lon, year - 0.5f).declination_deg;
            const float after = copy.field(0.0f, lat, lon, year + 0.5f).declination_deg;
            if (before > 170.0f && after < -170.0f) {
                found = true;
                const float change = declination_change_per_year(copy, 0.0f, lat, lon, year);
                EXPECT_NEAR(change, after + 360.0f - before, 1e-3f) << lat << ", " << lon;
                EXPECT_GT(change, 0.0f);
            } else if (before < -170.0f && after > 170.0f) {
                found = true;
                const float change = declination_change_per_year(copy, 0.0f, lat, lon, year);
                EXPECT_NEAR(change, after - 360.0f - before, 1e-3f) << lat << ", " << lon;
                EXPECT_LT(change, 0.0f);
            }
        }
    }
    EXPECT_TRUE(found) << "no place whose declination passes due south within the year";
}

TEST_F(LoadedModel, CoefficientFileOfTheCallersChoice) {
    use_shipped();
    const float wmm2000 = calcul_decliner(47.92f, -5.53f, 2004.0f, 0.0f);
    const fs::path other = shipped_file(kShipped[3]);
    set_coefficient_file(other.c_str());
    const float chosen = calcul_decliner(47.92f, -5.53f, 2026.0f, 0.0f);
    EXPECT_STREQ(loaded_model_header().name, "WMM-2025");
    set_coefficient_file(nullptr);
    EXPECT_TRUE(same_bits(calcul_decliner(47.92f, -5.53f, 2004.0f, 0.0f), wmm2000));
    EXPECT_STREQ(loaded_model_header().name, "WMM-2000");
    // The same file under the default name gives the same value.
    use_coefficients(read_file(other));
    EXPECT_TRUE(same_bits(calcul_decliner(47.92f, -5.53f, 2026.0f, 0.0f), chosen));
}

// ---- Numbers read as "%f" reads them ----

// What the loader should store for a file: the file parsed with sscanf in the "C" locale
// ("%d%d%f%f%f%f"), then scaled by the Schmidt factors the load leaves in snorm.
void expect_loaded_as_sscanf_reads(const std::string& bytes) {
    write_file("WMM.COF", bytes);
    ASSERT_EQ(geomag_internal::load(12), geomag_internal::LoadStatus::loaded);
    const geomag_internal::State s = geomag_internal::state();
    float c[13][13] = {}, cd[13][13] = {};
    std::istringstream lines(bytes);
    std::string line;
    std::getline(lines, line);
    float epoch = 0.0f;
    ASSERT_EQ(std::sscanf(line.c_str(), "%f", &epoch), 1);
    EXPECT_EQ(s.epoch, epoch);
    while (std::getline(lines, line) && line.rfind("9999", 0) != 0) {
        int n = 0, m = 0;
        float g = 0, h = 0, dg = 0, dh = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%d%d%f%f%f%f", &n, &m, &g, &h, &dg, &dh), 6) << line;
        c[m][n] = s.snorm[m][n] * g;
        cd[m][n] = s.snorm[m][n] * dg;
        if (m != 0) {
            c[n][m - 1] = s.snorm[m][n] * h;
            cd[n][m - 1] = s.snorm[m][n] * dh;
        }
    }
    for (int i = 0; i < 13; ++i) {
        for (int j = 0; j < 13; ++j) {
            EXPECT_TRUE(same_bits(s.c[i][j], c[i][j]))
                << "c[" << i << "][" << j << "] " << s.c[i][j] << " vs " << c[i][j];
            EXPECT_TRUE(same_bits(s.cd[i][j], cd[i][j])) << "cd[" << i << "][" << j << "]";
        }
    }
}

TEST_F(LoadedModel, ShippedFilesReadAsSscanfReadsThem) {
    std::setlocale(LC_NUMERIC, "C");
    for (const Shipped& model : kShipped) {
        SCOPED_TRACE(model.name);
        expect_loaded_as_sscanf_reads(read_file(shipped_file(model)));
    }
}

// Whether "%f" reads the number as a value the loader accepts in a column whose limit is
// limit: finite and no larger than it.
bool accepted(const std::string& number, float limit) {
    float value = 0.0f;
    return std::sscanf(number.c_str(), "%f", &value) == 1 && std::isfinite(value) && std::fabs(value) <= limit;
}

// Well-formed numbers of every shape a file may hold: signs, exponents, leading and trailing
// points, many digits (where rounding to single precision decides), zeros of both signs, and
// values near the loader's limits and the small end of the float range. (Larger ones are
// refused: see model_test's refusal tables.)
TEST_F(LoadedModel, NumbersOfEveryShapeReadAsSscanfReadsThem) {
    std::setlocale(LC_NUMERIC, "C");
    const char* shapes[] = {
        "-29616.0", "+14.7", "1.5e2", "-2.5E-3", ".5", "5.", "-0.0", "0", "007.250", "1e-45", "1e6", "-1.17549435e-38",
        "0.1000000014901161193847656250", "1677.7217", "3355.44315", "1234567.89012345678901234567890e-2",
        "0.000000000000000000000000000000000000000000001401298",
        // Where a short decimal stops being a quotient of two exact floats.
        "1677.7216", "167772.16", "-0.0000000001", "0.00000000001", "16777.217", "0.1", "0.3", "2.7", "-8.4", "99999.9",
        "12.345678", "0.00012345679", "-0.00000001234", "999999.97", "-100000", "0.16777217", "-0.33554431"};
    // The limits of the four values of a record: g, h, then their yearly rates.
    const float limits[4] = {model::kMaxCoefficient_nT, model::kMaxCoefficient_nT, model::kMaxCoefficientRate_nTPerYear,
                             model::kMaxCoefficientRate_nTPerYear};
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> digit(0, 9), length(1, 12), point(0, 13), exponent(-40, 38);
    // One number of the kind of the file: its list of shapes, short decimals or random ones.
    int shape = 0;
    auto draw = [&](int file) {
        std::string number;
        if (file == 0) {
            number = shapes[shape++ % (sizeof shapes / sizeof shapes[0])];
        } else if (file >= 8) {
            // Short decimals of 6 to 9 digits, around the 2^24 and 10^10 limits
            // of the quotient of two exact floats.
            const int digits = 6 + length(random) % 4;
            // Half of them small, "0.000…" with up to 5 zeros: 6 to 14 digits
            // after the point.
            const int at = digit(random) < 5 ? point(random) % (digits + 1) : -1;
            if (at < 0)
                number = "0." + std::string(digit(random) % 6, '0');
            for (int d = 0; d < digits; ++d) {
                if (d == at)
                    number += '.';
                number += static_cast<char>('0' + digit(random));
            }
            if (digit(random) < 5)
                number = "-" + number;
        } else {
            // Random decimals, with as many digits as a double would need.
            const int digits = length(random);
            const int at = point(random);
            for (int d = 0; d < digits; ++d) {
                if (d == at)
                    number += '.';
                number += static_cast<char>('0' + digit(random));
            }
            if (digit(random) < 3)
                number += "e" + std::to_string(exponent(random));
            if (digit(random) < 5)
                number = "-" + number;
        }
        return number;
    };
    for (int file = 0; file < 16; ++file) {
        std::ostringstream bytes;
        bytes << "2025.0 TEST\n";
        shape = 0;
        for (int n = 1; n <= 12; ++n) {
            for (int m = 0; m <= n; ++m) {
                std::string values[4];
                for (int v = 0; v < 4; ++v) {
                    // A number beyond the column's limit is drawn again.
                    do
                        values[v] = draw(file);
                    while (!accepted(values[v], limits[v]));
                }
                // The loader reads 79 characters of a line at a time, sscanf here the whole
                // line: keep every line shorter, making numbers from the end plain zeros.
                std::string line;
                for (int keep = 4; keep >= 0; --keep) {
                    line = " " + std::to_string(n) + " " + std::to_string(m);
                    for (int v = 0; v < 4; ++v)
                        line += " " + (v < keep ? values[v] : std::string("0"));
                    if (line.size() < 79)
                        break;
                }
                bytes << line << '\n';
            }
        }
        bytes << "999999999999999999999999999999999999999999999999\n";
        SCOPED_TRACE("file " + std::to_string(file));
        expect_loaded_as_sscanf_reads(bytes.str());
    }
}

}  // namespace
