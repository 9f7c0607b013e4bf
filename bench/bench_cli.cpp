// Speed of the command line's batch: places a second through the engine (read the numbers,
// check the ranges, evaluate the model, write the line) over an in-memory input of random
// places, so the disk and the pipes are not measured. items_per_second is places a second.
#include "cli/batch.h"
#include "model/geomag.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

namespace {

constexpr int kPlaces = 100000;
constexpr float kDefaultAltitude_m = 0.0f;
constexpr float kDefaultYear = 2003.0f;

// Random places over the globe, written as a user's file would be: four decimals, and with
// with_altitude_and_year the altitude in metres and a decimal year on each line too.
std::string random_places(bool with_altitude_and_year) {
    std::mt19937 random(1);
    std::uniform_real_distribution<double> latitude(-90.0, 90.0), longitude(-180.0, 180.0),
        altitude(0.0, 10000.0), year(2000.0, 2005.0);
    std::string input;
    char line[96];
    for (int i = 0; i < kPlaces; ++i) {
        const double lat = latitude(random), lon = longitude(random);
        const int size = with_altitude_and_year
                             ? std::snprintf(line, sizeof line, "%.4f %.4f %.1f %.3f\n", lat, lon, altitude(random),
                                             year(random))
                             : std::snprintf(line, sizeof line, "%.4f %.4f\n", lat, lon);
        input.append(line, static_cast<std::size_t>(size));
    }
    return input;
}

void run_batch_engine(benchmark::State& state, const std::string& input, bool all) {
    cli::OutputFormat format;
    format.all = all;
    cli::BatchEngine engine(MagneticModel::loaded(), format, kDefaultAltitude_m, kDefaultYear);
    for (auto _ : state) {
        engine.feed(input.data(), input.data() + input.size(), true);
        benchmark::DoNotOptimize(engine.output().data());
        engine.output().clear();
    }
    if (engine.lines_failed() != 0) state.SkipWithError("some input lines failed");
    state.SetItemsProcessed(state.iterations() * kPlaces);
}

// The case the speed is promised for: latitude and longitude, the declination alone.
void BM_batch_declination(benchmark::State& state) {
    static const std::string input = random_places(false);
    run_batch_engine(state, input, false);
}
BENCHMARK(BM_batch_declination)->Unit(benchmark::kMillisecond);

// Every line with its own altitude and year: the synthesis redoes the time terms too.
void BM_batch_declination_altitude_year(benchmark::State& state) {
    static const std::string input = random_places(true);
    run_batch_engine(state, input, false);
}
BENCHMARK(BM_batch_declination_altitude_year)->Unit(benchmark::kMillisecond);

// --all: two more evaluations a place for the yearly change, and five more numbers written.
void BM_batch_all(benchmark::State& state) {
    static const std::string input = random_places(false);
    run_batch_engine(state, input, true);
}
BENCHMARK(BM_batch_all)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    set_coefficient_file(DECLIMAP_COEFFICIENTS);
    int max_degree = 12;
    geomag(&max_degree);  // ends the program with a message when the file is missing
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
