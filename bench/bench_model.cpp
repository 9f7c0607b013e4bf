// Costs of the model: the declination service (file load and synthesis), the load that
// converts every number, the synthesis alone with the place or the time changing, and the
// floor under any load of the file: reading it line by line without converting anything.
#include "model/geomag.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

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
            state.SkipWithError(load.error.message().c_str());
            break;
        }
        benchmark::DoNotOptimize(load);
    }
}
BENCHMARK(BM_load_coefficient_file);

// Open, read every line of WMM.COF into the loader's 79-character pieces, close.
void BM_read_file_floor(benchmark::State& state) {
    char line[81];
    for (auto _ : state) {
        std::FILE* file = std::fopen("WMM.COF", "r");
        if (file == nullptr) {
            state.SkipWithError("WMM.COF not found");
            break;
        }
        while (std::fgets(line, 80, file) != nullptr) benchmark::DoNotOptimize(line);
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
        if (chdir(dir.c_str()) != 0) std::perror(dir.c_str());
    }
    if (access("WMM.COF", R_OK) != 0) {
        std::fprintf(stderr, "bench_model: no WMM.COF next to the program\n");
        return 1;
    }
    make_places();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
