// The high-resolution model (WMMHR-2025, degree 133: 99 times the terms of degree 12) against
// the standard one (WMM-2025) on the same places, in one run; the argument picks the model
// (0: WMM-2025, 1: WMMHR-2025), so that each pair of lines gives a ratio.
//
//   BM_place/<m>            one place at a time, the place changing at every call, on one
//                           thread (the batch's way): field alone
//   BM_place_with_rate/<m>  the same with the yearly rates (the batch's --all)
//   BM_chart/<m>            the Mercator chart at 1162 x 640 at 1x, sampled and traced on one
//                           thread (no painting)
//   BM_isogones/<m>         --isogones every 10 degrees on one thread
//   BM_read_file/<m>        reading and checking the coefficient file, as a library opens it
#include "chart/charttracing.h"
#include "isogones/isogones.h"
#include "model/geomag.h"
#include "model/modellibrary.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double kYear = 2026.5;
constexpr QSize kLargeChart(1162, 640);
constexpr double kIsogoneStep_deg = 10.0;

std::optional<MagneticModel> models[2];

MagneticModel& modelOf(const benchmark::State& state) {
    return *models[state.range(0)];
}

struct Place {
    float alt_km, lat, lon;
};

// Places spread over the globe: every call recomputes the geometry, the Legendre functions
// and the longitude multiples.
std::vector<Place> places() {
    std::vector<Place> result;
    for (int i = 0; i < 64; ++i) {
        result.push_back({float(i % 5) * 0.7f, -80.0f + 2.5f * float(i), -175.0f + 5.5f * float(i)});
    }
    return result;
}

void BM_place(benchmark::State& state) {
    MagneticModel own = modelOf(state);
    const std::vector<Place> spread = places();
    std::size_t i = 0;
    for (auto _ : state) {
        const Place& p = spread[i++ % spread.size()];
        benchmark::DoNotOptimize(own.field(p.alt_km, p.lat, p.lon, float(kYear)).declination_deg);
    }
    state.SetLabel(own.name());
}
BENCHMARK(BM_place)->Arg(0)->Arg(1);

void BM_place_with_rate(benchmark::State& state) {
    MagneticModel own = modelOf(state);
    const std::vector<Place> spread = places();
    std::size_t i = 0;
    for (auto _ : state) {
        const Place& p = spread[i++ % spread.size()];
        benchmark::DoNotOptimize(own.precise_field(p.alt_km, p.lat, p.lon, kYear, true).declination_deg);
    }
    state.SetLabel(own.name());
}
BENCHMARK(BM_place_with_rate)->Arg(0)->Arg(1);

void BM_chart(benchmark::State& state) {
    const MagneticModel& own = modelOf(state);
    chart::ChartOptions options;
    options.size = kLargeChart;
    options.threads = 1;
    for (auto _ : state) {
        chart::TracedChart traced;
        benchmark::DoNotOptimize(chart::traceField(own, float(kYear), 1.0, options, &traced));
    }
    state.SetLabel(own.name());
}
BENCHMARK(BM_chart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_isogones(benchmark::State& state) {
    const MagneticModel& own = modelOf(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(isogones::traceIsogones(own, float(kYear), kIsogoneStep_deg, 1));
    state.SetLabel(own.name());
}
BENCHMARK(BM_isogones)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

const char* const kFolders[2] = {"WMM2025", "WMMHR2025"};

std::string fileOf(int model) {
    return std::string(DECLIMAP_LIBRARY) + "/" + kFolders[model] + "/WMM.COF";
}

void BM_read_file(benchmark::State& state) {
    const std::string path = fileOf(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(model::read_wmm_file(path));
}
BENCHMARK(BM_read_file)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 0; i < 2; ++i) {
        model::Result<model::HarmonicModel> read = model::read_wmm_file(fileOf(i));
        if (!read) {
            std::fprintf(stderr, "%s\n", read.error().located().c_str());
            return EXIT_FAILURE;
        }
        models[i].emplace(*read);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
