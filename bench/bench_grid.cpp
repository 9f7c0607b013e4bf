// The map grid and the lines to take away: the grid values of one place (zone, convergence,
// MGRS reference), and the isogones and weak-field zones of the whole world every degree, as
// --isogones traces them before writing (and with the GeoJSON text).
//
// Model: WMM-2025 in 2026.5. Standard C++ only: no Qt.
#include "cli/isogones.h"
#include "grid/bearing.h"
#include "grid/gridpoint.h"
#include "grid/nationalgrid.h"
#include "model/geomag.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_grid_point(benchmark::State& state) {
    // Places spread over zones and both hemispheres, so no cache of the library's helps.
    const double places[][2] = {{56.7969, -5.0036}, {-33.87, 151.21}, {78.2, 15.6}, {-85.0, 100.0}, {0.1, 0.1}};
    std::size_t k = 0;
    for (auto _ : state) {
        grid::GridPoint point;
        const auto& p = places[k++ % std::size(places)];
        benchmark::DoNotOptimize(grid::gridPoint(p[0], p[1], &point));
        benchmark::DoNotOptimize(grid::gridMagneticAngle_deg(-1.1, point.convergence_deg));
    }
}
BENCHMARK(BM_grid_point);

// A national grid's values once it is open: easting, northing, PROJ's convergence through the
// datum shift, and the reference as the maps print it. Britain's (a Helmert shift from WGS 84,
// lettered references) and Sweden's (northing first in the registry).
void BM_national_grid_values(benchmark::State& state) {
    const int epsg = static_cast<int>(state.range(0));
    const grid::Result<std::unique_ptr<grid::NationalGrid>> read = grid::NationalGrid::open(epsg);
    if (!read) {
        state.SkipWithError(read.error().message().c_str());
        return;
    }
    const std::unique_ptr<grid::NationalGrid>& opened = *read;
    const double places[][2] = {{51.5074, -0.1278}, {56.7969, -5.0036}, {59.3293, 18.0686}, {55.6, 13.0}};
    std::size_t k = 0;
    for (auto _ : state) {
        const auto& p = places[k++ % std::size(places)];
        const grid::Result<grid::GridValues> values = opened->values(p[0], p[1]);
        benchmark::DoNotOptimize(values);
        benchmark::DoNotOptimize(grid::gridMagneticAngle_deg(-1.1, values ? values->convergence_deg : 0.0));
    }
}
BENCHMARK(BM_national_grid_values)->Arg(27700)->Arg(3006);

// Opening a grid from PROJ's database: what the window does on the thread pool.
void BM_national_grid_open(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(grid::NationalGrid::open(27700));
    }
}
BENCHMARK(BM_national_grid_open)->Unit(benchmark::kMillisecond);

void BM_isogones_world_1deg(benchmark::State& state) {
    const MagneticModel model = MagneticModel::loaded();
    for (auto _ : state) {
        const isogones::IsogoneMap map = isogones::traceIsogones(model, 2026.5f, 1.0);
        benchmark::DoNotOptimize(map.isogones.size());
    }
}
BENCHMARK(BM_isogones_world_1deg)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_isogones_world_1deg_geojson(benchmark::State& state) {
    const MagneticModel model = MagneticModel::loaded();
    for (auto _ : state) {
        const isogones::IsogoneMap map = isogones::traceIsogones(model, 2026.5f, 1.0);
        const std::string json = cli::isogonesGeoJson(map, model.name(), 2026.5f);
        benchmark::DoNotOptimize(json.size());
    }
}
BENCHMARK(BM_isogones_world_1deg_geojson)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    set_coefficient_file(DECLIMAP_SOURCE_DIR "/data/models/WMM2025/WMM.COF");
    int degree = 12;
    geomag(&degree);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
