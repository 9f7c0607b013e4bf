// Costs of the model: the declination service (file load and synthesis), the load that
// converts every number, the synthesis alone with the place or the time changing, and the
// floor under any load of the file: reading it line by line without converting anything.
#include "model/dippoles.h"
#include "model/geomag.h"
#include "model/igrf.h"
#include "model/modellibrary.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Places spread over the globe and a range of altitudes, so every call of the place
// benchmark recomputes the geometry, the Legendre functions and the longitude multiples.
struct Place {
    float alt_km, lat, lon;
};
constexpr int kPlaces = 64;
Place places[kPlaces];

void make_places() {
    for (int i = 0; i < kPlaces; ++i) {
        places[i] = {static_cast<float>(i % 5) * 0.7f, -80.0f + 2.5f * static_cast<float>(i),
                     -175.0f + 5.5f * static_cast<float>(i)};
    }
}

void load_once() {
    int maxdeg = 12;
    geomag(&maxdeg);
}

void BM_calcul_decliner(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        const Place& p = places[i++ % kPlaces];
        benchmark::DoNotOptimize(calcul_decliner(p.lat, p.lon, 2003.0f, p.alt_km * 1000.0f));
    }
}
BENCHMARK(BM_calcul_decliner);

void BM_geomg1_place_changing(benchmark::State& state) {
    load_once();
    float dec, dip, ti, gv;
    int i = 0;
    for (auto _ : state) {
        const Place& p = places[i++ % kPlaces];
        geomg1(p.alt_km, p.lat, p.lon, 2003.0f, &dec, &dip, &ti, &gv);
        benchmark::DoNotOptimize(dec);
    }
}
BENCHMARK(BM_geomg1_place_changing);

// Every input changes: nothing is reused from the previous call.
void BM_geomg1_everything_changing(benchmark::State& state) {
    load_once();
    float dec, dip, ti, gv;
    int i = 0;
    for (auto _ : state) {
        const Place& p = places[i % kPlaces];
        geomg1(p.alt_km, p.lat, p.lon, 2000.0f + static_cast<float>(i % 6), &dec, &dip, &ti, &gv);
        ++i;
        benchmark::DoNotOptimize(dec);
    }
}
BENCHMARK(BM_geomg1_everything_changing);

void BM_geomg1_time_changing(benchmark::State& state) {
    load_once();
    float dec, dip, ti, gv;
    int i = 0;
    for (auto _ : state) {
        geomg1(0.0f, 47.92f, -5.53f, 2000.0f + static_cast<float>(i++ % 6), &dec, &dip, &ti, &gv);
        benchmark::DoNotOptimize(dec);
    }
}
BENCHMARK(BM_geomg1_time_changing);

// The reporting load of WMM.COF into a model of its own: reading and converting every number,
// each time (the declination service converts again only when the file's bytes change).
void BM_load_coefficient_file(benchmark::State& state) {
    for (auto _ : state) {
        model::ModelLoad load = model::load_coefficient_file("WMM.COF", 12);
        if (!load) {
            state.SkipWithError(load.error().message().c_str());
            break;
        }
        benchmark::DoNotOptimize(load);
    }
}
BENCHMARK(BM_load_coefficient_file);

// ---- The double-precision engine (IGRF-14) against the design's single-precision synthesis ----

// IGRF-14 as the library reads it, once.
const model::Igrf& igrf() {
    static const model::Igrf table = [] {
        model::Result<model::Igrf> read = model::Igrf::read(DECLIMAP_IGRF, "IGRF-14");
        if (!read) {
            std::fprintf(stderr, "%s\n", read.error().located().c_str());
            return model::Igrf();
        }
        return std::move(*read);
    }();
    return table;
}

// A chart's pattern: a row of longitudes at one latitude, then the next row. What depends on
// the latitude is reused along a row, as the chart reuses it.
template <typename Model>
void sweep_rows(benchmark::State& state, Model& model, float year) {
    constexpr int kColumns = 64;
    int i = 0;
    for (auto _ : state) {
        const float lat = -80.0f + 2.5f * static_cast<float>((i / kColumns) % 64);
        const float lon = -180.0f + 5.625f * static_cast<float>(i % kColumns);
        benchmark::DoNotOptimize(model.field(0.0f, lat, lon, year).declination_deg);
        ++i;
    }
}

void BM_wmm_field_chart_rows(benchmark::State& state) {
    load_once();
    MagneticModel wmm = MagneticModel::loaded();
    sweep_rows(state, wmm, 2003.0f);
}
BENCHMARK(BM_wmm_field_chart_rows);

void BM_igrf_field_chart_rows(benchmark::State& state) {
    MagneticModel model(igrf().at(1962.33));
    sweep_rows(state, model, 1962.33f);
}
BENCHMARK(BM_igrf_field_chart_rows);

// Degree 13, from 2000 on.
void BM_igrf13_field_chart_rows(benchmark::State& state) {
    MagneticModel model(igrf().at(2012.3));
    sweep_rows(state, model, 2012.3f);
}
BENCHMARK(BM_igrf13_field_chart_rows);

// Every call at another place: nothing reused.
void BM_wmm_field_place_changing(benchmark::State& state) {
    load_once();
    MagneticModel wmm = MagneticModel::loaded();
    int i = 0;
    for (auto _ : state) {
        const Place& p = places[i++ % kPlaces];
        benchmark::DoNotOptimize(wmm.field(p.alt_km, p.lat, p.lon, 2003.0f).declination_deg);
    }
}
BENCHMARK(BM_wmm_field_place_changing);

void BM_igrf_field_place_changing(benchmark::State& state) {
    MagneticModel model(igrf().at(1962.33));
    int i = 0;
    for (auto _ : state) {
        const Place& p = places[i++ % kPlaces];
        benchmark::DoNotOptimize(model.field(p.alt_km, p.lat, p.lon, 1962.33f).declination_deg);
    }
}
BENCHMARK(BM_igrf_field_place_changing);

void BM_igrf13_field_place_changing(benchmark::State& state) {
    MagneticModel model(igrf().at(2012.3));
    int i = 0;
    for (auto _ : state) {
        const Place& p = places[i++ % kPlaces];
        benchmark::DoNotOptimize(model.field(p.alt_km, p.lat, p.lon, 2012.3f).declination_deg);
    }
}
BENCHMARK(BM_igrf13_field_place_changing);

// Any date: a new date for every point, each evaluated with the model of its interpolation
// segment carried to it (as the command line's batch does), against the design's synthesis
// with place and year changing. The degree-13 years, 2000 to 2030.
void BM_igrf_new_date_every_point(benchmark::State& state) {
    std::vector<MagneticModel> segments;
    for (double epoch = 2000.0; epoch <= 2025.0; epoch += 5.0)
        segments.emplace_back(igrf().segment(epoch));
    int i = 0;
    for (auto _ : state) {
        const Place& p = places[i % kPlaces];
        const float year = 2000.0f + 0.083f * static_cast<float>(i % 360);
        MagneticModel& model = segments[static_cast<std::size_t>((year - 2000.0f) / 5.0f)];
        benchmark::DoNotOptimize(model.field(p.alt_km, p.lat, p.lon, year).declination_deg);
        ++i;
    }
}
BENCHMARK(BM_igrf_new_date_every_point);

// The same with the model interpolated to each date anew (what the dialog does for a day).
void BM_igrf_interpolated_every_point(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        const Place& p = places[i % kPlaces];
        const double year = 2000.0 + 0.083 * static_cast<double>(i % 360);
        model::HarmonicModel model = igrf().at(year);
        benchmark::DoNotOptimize(model.field(p.alt_km, p.lat, p.lon, year, false).declination_deg);
        ++i;
    }
}
BENCHMARK(BM_igrf_interpolated_every_point);

// What a start in the library adds: reading its four models.
void BM_open_library(benchmark::State& state) {
    for (auto _ : state) {
        const model::Result<model::ModelLibrary> library = model::ModelLibrary::open(DECLIMAP_LIBRARY);
        if (!library) {
            state.SkipWithError(library.error().located().c_str());
            break;
        }
        benchmark::DoNotOptimize(library->last_day());
    }
}
BENCHMARK(BM_open_library)->Unit(benchmark::kMicrosecond);

// The declination with its instantaneous rate: the rate's sums beside the field's.
void BM_igrf_field_and_rate(benchmark::State& state) {
    model::HarmonicModel model = igrf().at(1962.33);
    int i = 0;
    for (auto _ : state) {
        const Place& p = places[i++ % kPlaces];
        benchmark::DoNotOptimize(model.field(p.alt_km, p.lat, p.lon, 1962.33, true).declination_deg_per_year);
    }
}
BENCHMARK(BM_igrf_field_and_rate);

// The dip poles of a date, north and south: Newton's iteration from the geomagnetic poles, as
// --poles and the charts search them. The shipped WMM-2000 (single precision) at 2003, and
// IGRF-14 (double) at a date each in turn.
void BM_dip_poles_wmm(benchmark::State& state) {
    load_once();
    MagneticModel wmm = MagneticModel::loaded();
    for (auto _ : state)
        benchmark::DoNotOptimize(model::find_dip_poles(wmm, 2003.0f).north);
}
BENCHMARK(BM_dip_poles_wmm);

void BM_dip_poles_igrf(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        const double year = 1900.0 + (i++ % 125);
        MagneticModel dated(igrf().segment(year));
        benchmark::DoNotOptimize(model::find_dip_poles(dated, static_cast<float>(year)).north);
    }
}
BENCHMARK(BM_dip_poles_igrf);

// Open, read every line of WMM.COF into the loader's 79-character pieces, close.
void BM_read_file_floor(benchmark::State& state) {
    char line[81];
    for (auto _ : state) {
        std::FILE* file = std::fopen("WMM.COF", "r");
        if (file == nullptr) {
            state.SkipWithError("WMM.COF not found");
            break;
        }
        while (std::fgets(line, 80, file) != nullptr)
            benchmark::DoNotOptimize(line);
        std::fclose(file);
    }
}
BENCHMARK(BM_read_file_floor);

}  // namespace

int main(int argc, char** argv) {
    // The build copies WMM.COF next to this program; read it from there.
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        std::string dir(self, static_cast<std::size_t>(length));
        dir.erase(dir.find_last_of('/'));
        if (chdir(dir.c_str()) != 0)
            std::perror(dir.c_str());
    }
    if (access("WMM.COF", R_OK) != 0) {
        std::fprintf(stderr, "bench_model: no WMM.COF next to the program\n");
        return 1;
    }
    make_places();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
