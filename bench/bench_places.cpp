// The gazetteer: completions for one keystroke over the whole gazetteer, the nearest place to a
// position, opening the index the build made (as the program does) and, for comparison,
// reading the table and indexing it in memory (its time, and the memory that gazetteer holds,
// as the "heap_MB" counter). Standard C++ only.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "places/gazetteer.h"

namespace {

const std::string kShippedGazetteer = DECLIMAP_SOURCE_DIR "/data/places/gazetteer.tsv.gz";
const std::string kBuiltIndex = DECLIMAP_BUILD_PLACES_DIR "/gazetteer.index";

const places::Gazetteer& gazetteer() {
    static const places::Gazetteer opened = *places::Gazetteer::openIndex(kBuiltIndex);
    return opened;
}

// Where the dialog opens: the origin of the ranking by nearness.
const places::Position kFrom{47.92, -5.53};

// What one keystroke searches for: the text typed so far.
void BM_completions(benchmark::State& state, const char* typed) {
    const places::Gazetteer& g = gazetteer();
    std::size_t found = 0;
    for (auto _ : state) {
        const auto matches = g.search(typed, 12, kFrom);
        found = matches.size();
        benchmark::DoNotOptimize(matches.data());
    }
    state.counters["found"] = static_cast<double>(found);
}
// One letter matches most of the gazetteer: the slowest keystroke.
BENCHMARK_CAPTURE(BM_completions, one_letter_a, "a")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_completions, three_letters_bre, "bre")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_completions, word_brest, "brest")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_completions, accents_sao_paulo, "São Paulo")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_completions, no_match, "qwxzyv")->Unit(benchmark::kMillisecond);
// Other names: whole, their start, a partial match of a name.
BENCHMARK_CAPTURE(BM_completions, other_name_muenchen, "München")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_completions, other_name_start_wi, "wi")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_completions, partial_munchenst, "munchenst")->Unit(benchmark::kMillisecond);

// What one --place or --find costs the program past its start: the index opened (its checksum
// read through) and the best match found.
void BM_openIndexAndFind(benchmark::State& state) {
    for (auto _ : state) {
        places::Result<places::Gazetteer> g = places::Gazetteer::openIndex(kBuiltIndex);
        benchmark::DoNotOptimize(g->search("Brest", 1, kFrom));
    }
}
BENCHMARK(BM_openIndexAndFind)->Unit(benchmark::kMillisecond)->UseRealTime();

// Positions around places (within 0.3 degree) and anywhere, taken in turn.
void BM_nearest(benchmark::State& state) {
    const places::Gazetteer& g = gazetteer();
    std::mt19937 random(17);
    std::uniform_real_distribution<double> offset(-0.3, 0.3);
    std::uniform_int_distribution<std::size_t> anyPlace(0, g.size() - 1);
    std::vector<places::Position> positions;
    for (int i = 0; i < 4096; ++i) {
        const places::Position p = g.position(anyPlace(random));
        positions.push_back(
            {std::max(-90.0, std::min(90.0, p.latitude_deg + offset(random))), p.longitude_deg + offset(random)});
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(g.nearest(positions[i++ % positions.size()], places::kNearPlace_km));
    }
}
BENCHMARK(BM_nearest)->Unit(benchmark::kMicrosecond);

// The table read and indexed in memory: what the program does when the index is refused.
void BM_loadTable(benchmark::State& state) {
    double heap_MB = 0.0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        places::Result<places::Gazetteer> g = places::Gazetteer::load(kShippedGazetteer);
        heap_MB = static_cast<double>(mallinfo2().uordblks - before) / (1024.0 * 1024.0);
        benchmark::DoNotOptimize(g);
    }
    state.counters["heap_MB"] = heap_MB;
}
BENCHMARK(BM_loadTable)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
