// Speed of the command line's batch: places a second through the engine (read the numbers,
// check the ranges, evaluate the model, write the line) over an in-memory input of random
// places, so the disk and the pipes are not measured. items_per_second is places a second.
//
// BM_synthesis_only evaluates the model alone at the very places BM_batch_declination reads
// (the same text read once beforehand), so the ratio of the two rates is what reading,
// checking and writing cost on top of the synthesis; BM_batch_against_synthesis takes the two
// in turns, slice by slice, and reports that ratio. BM_batch_threads/N runs the whole batch,
// descriptors and all, from an in-memory file to /dev/null on N threads.
#include "cli/batch.h"
#include "model/geomag.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kPlaces = 100000;
// The threaded runs read more places, so that eight threads have more than a few chunks each.
constexpr int kThreadedPlaces = 1000000;
constexpr float kDefaultAltitude_m = 0.0f;
constexpr float kDefaultYear = 2003.0f;

// Random places over the globe, written as a user's file would be: four decimals, and with
// with_altitude_and_year the altitude in metres and a decimal year on each line too.
std::string random_places(bool with_altitude_and_year, int places = kPlaces) {
    std::mt19937 random(1);
    std::uniform_real_distribution<double> latitude(-90.0, 90.0), longitude(-180.0, 180.0), altitude(0.0, 10000.0),
        year(2000.0, 2005.0);
    std::string input;
    char line[96];
    for (int i = 0; i < places; ++i) {
        const double lat = latitude(random), lon = longitude(random);
        const int size = with_altitude_and_year ? std::snprintf(line, sizeof line, "%.4f %.4f %.1f %.3f\n", lat, lon,
                                                                altitude(random), year(random))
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
    if (engine.lines_failed() != 0)
        state.SkipWithError("some input lines failed");
    state.SetItemsProcessed(state.iterations() * kPlaces);
}

// The case the speed is promised for: latitude and longitude, the declination alone.
void BM_batch_declination(benchmark::State& state) {
    static const std::string input = random_places(false);
    run_batch_engine(state, input, false);
}
BENCHMARK(BM_batch_declination)->Unit(benchmark::kMillisecond);

// The places of random_places(false) read once beforehand, as the batch reads them.
struct ReadPlaces {
    std::vector<double> latitudes, longitudes;
};
ReadPlaces read_places(const std::string& input) {
    ReadPlaces places;
    std::istringstream lines(input);
    std::string latitude_text, longitude_text;
    while (lines >> latitude_text >> longitude_text) {
        double latitude_deg = 0, longitude_deg = 0;
        if (!cli::parseNumber(latitude_text, &latitude_deg) || !cli::parseNumber(longitude_text, &longitude_deg))
            break;
        places.latitudes.push_back(latitude_deg);
        places.longitudes.push_back(longitude_deg);
    }
    return places;
}

// The synthesis alone at the places, with the default altitude and year the batch gives them,
// the altitude in km as the batch converts it for a coefficient file. Returns a sum of the
// declinations, so that nothing is left out.
double synthesize_places(MagneticModel& model, const ReadPlaces& places) {
    const double altitude_km = static_cast<double>(kDefaultAltitude_m / kMetresPerKilometre);
    double sum = 0;
    for (std::size_t i = 0; i < places.latitudes.size(); ++i)
        sum += model.precise_field(altitude_km, places.latitudes[i], places.longitudes[i], kDefaultYear, false)
                   .declination_deg;
    return sum;
}

// The floor of BM_batch_declination: the synthesis alone at the same places.
void BM_synthesis_only(benchmark::State& state) {
    static const ReadPlaces places = read_places(random_places(false));
    if (places.latitudes.size() != kPlaces) {
        state.SkipWithError("a place of the input is not a number");
        return;
    }
    MagneticModel model = MagneticModel::loaded();
    for (auto _ : state)
        benchmark::DoNotOptimize(synthesize_places(model, places));
    state.SetItemsProcessed(state.iterations() * kPlaces);
}
BENCHMARK(BM_synthesis_only)->Unit(benchmark::kMillisecond);

// The two above taken turn about, a slice of a thousand places at a time, each timed by the
// processor time of its thread (time when another process has the core is not counted), so
// that a machine whose load changes from second to second slows both alike: the counters are
// each one's places a second of processor time and batch_over_synthesis, the ratio of the
// batch's rate to the synthesis's (1 would be a batch that costs nothing but the synthesis).
double thread_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

void BM_batch_against_synthesis(benchmark::State& state) {
    constexpr std::size_t kSlice = 1000;
    static const std::string input = random_places(false);
    static const ReadPlaces places = read_places(input);
    // Where each slice of lines starts in the text, and the places of each slice.
    std::vector<std::size_t> slice_starts;
    std::vector<ReadPlaces> slices;
    for (std::size_t line = 0, at = 0; line < places.latitudes.size(); ++line) {
        if (line % kSlice == 0) {
            slice_starts.push_back(at);
            slices.emplace_back();
        }
        slices.back().latitudes.push_back(places.latitudes[line]);
        slices.back().longitudes.push_back(places.longitudes[line]);
        at = input.find('\n', at) + 1;
    }
    slice_starts.push_back(input.size());
    MagneticModel model = MagneticModel::loaded();
    cli::BatchEngine engine(MagneticModel::loaded(), cli::OutputFormat{}, kDefaultAltitude_m, kDefaultYear);
    double synthesis_s = 0, batch_s = 0;
    for (auto _ : state) {
        for (std::size_t k = 0; k < slices.size(); ++k) {
            const double start = thread_seconds();
            benchmark::DoNotOptimize(synthesize_places(model, slices[k]));
            const double between = thread_seconds();
            engine.feed(input.data() + slice_starts[k], input.data() + slice_starts[k + 1], true);
            benchmark::DoNotOptimize(engine.output().data());
            engine.output().clear();
            const double end = thread_seconds();
            synthesis_s += between - start;
            batch_s += end - between;
        }
    }
    if (engine.lines_failed() != 0 || places.latitudes.size() != kPlaces)
        state.SkipWithError("a line failed");
    const double places_read = static_cast<double>(state.iterations()) * kPlaces;
    state.counters["synthesis_per_s"] = places_read / synthesis_s;
    state.counters["batch_per_s"] = places_read / batch_s;
    state.counters["batch_over_synthesis"] = synthesis_s / batch_s;
}
BENCHMARK(BM_batch_against_synthesis)->Unit(benchmark::kMillisecond);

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

// The whole batch as the program runs it (cli::run_batch: reading the descriptor, the
// threads, writing in input order) on state.range(0) threads, declination alone.
void BM_batch_threads(benchmark::State& state) {
    static const std::string input = random_places(false, kThreadedPlaces);
    const int input_fd = memfd_create("places", MFD_CLOEXEC);
    const int output_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (input_fd < 0 || output_fd < 0 ||
        ::write(input_fd, input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
        state.SkipWithError("no in-memory input or no /dev/null");
        return;
    }
    const auto threads = static_cast<unsigned>(state.range(0));
    int status = cli::kExitOk;
    for (auto _ : state) {
        ::lseek(input_fd, 0, SEEK_SET);
        cli::BatchEngine engine(MagneticModel::loaded(), cli::OutputFormat{}, kDefaultAltitude_m, kDefaultYear);
        status = cli::run_batch(engine, input_fd, "places", output_fd, STDERR_FILENO, threads);
    }
    ::close(input_fd);
    ::close(output_fd);
    if (status != cli::kExitOk)
        state.SkipWithError("the batch failed");
    state.SetItemsProcessed(state.iterations() * kThreadedPlaces);
}
BENCHMARK(BM_batch_threads)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    set_coefficient_file(DECLIMAP_COEFFICIENTS);
    int max_degree = 12;
    geomag(&max_degree);  // ends the program with a message when the file is missing
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
