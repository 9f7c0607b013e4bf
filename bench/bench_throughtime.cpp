// Through time: the window's plot of the declination since 1900, one point a month, computed
// and painted again after the place changes (at the scale factor of the run: QT_SCALE_FACTOR=2
// for a 200 % desktop); and the table of --series 1900:2030:1d, 47482 rows, computed and
// written as text. The shipped model library, IGRF-14 and WMM-2025.
#include "cli/batchformat.h"
#include "cli/series.h"
#include "cli/throughtime.h"
#include "model/modellibrary.h"
#include "ui/timeplot.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::shared_ptr<const model::ModelLibrary> library() {
    static const std::shared_ptr<const model::ModelLibrary> opened = [] {
        model::Result<model::ModelLibrary> read = model::ModelLibrary::open(DECLIMAP_SOURCE_DIR "/data/models");
        if (!read)
            std::abort();
        return std::shared_ptr<const model::ModelLibrary>(std::make_shared<model::ModelLibrary>(std::move(*read)));
    }();
    return opened;
}

// The place moves by a hundredth of a degree each time: every step computes anew.
void BM_PlotAfterThePlaceChanges(benchmark::State& state) {
    TimePlot plot;
    plot.resize(plot.sizeHint());
    plot.setLibrary(library());
    const qreal ratio = plot.devicePixelRatioF();
    QImage image(plot.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    float latitude = 48.39f;
    for (auto _ : state) {
        latitude = latitude > 48.5f ? 48.39f : latitude + 0.01f;
        plot.setPlace(latitude, -4.49f, 0.0f);
        plot.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["points"] = double(plot.points().size());
}
BENCHMARK(BM_PlotAfterThePlaceChanges)->Unit(benchmark::kMillisecond);

void BM_SeriesEveryDay(benchmark::State& state) {
    const cli::SeriesRange range = cli::parse_series("1900:2030:1d").value_or(cli::SeriesRange());
    std::size_t bytes = 0;
    for (auto _ : state) {
        cli::ModelSource models(library(), nullptr);
        const cli::Result<std::string> text =
            cli::series_text(models, range, 48.39f, -4.49f, 0.0f, cli::TableFormat::plain, false, 2);
        if (!text) {
            state.SkipWithError(text.error().message().c_str());
            break;
        }
        bytes = text->size();
        benchmark::DoNotOptimize(text->data());
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_SeriesEveryDay)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
