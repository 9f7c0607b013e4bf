// Costs of the declination chart, against the cost of evaluating the model once at every
// pixel of the chart (582 x 321 MagneticModel::field calls on one thread, row after row), the
// price of drawing the chart the plain way.
//
//   BM_field_at_every_pixel   the plain way's model evaluations alone
//   BM_trace_chart/<dpr>      sampling, interpolation and tracing every line, no painting
//   BM_draw_chart/<dpr>       the whole chart as the dialog draws it (581 x 320 logical px)
//   BM_draw_polar_chart/<v>   the Arctic (1) and the Antarctic (2) view at 1x, as the dialog
//                             draws them (the dip poles' track kept from the first drawing)
//   BM_draw_chart_cold        the same at 1x with nothing kept from earlier drawings (sea,
//                             land and graticule drawn anew at a size never drawn before)
//
// Model: WMM-2025 at 2026.0, the chart the dialog shows today. The dpr argument is in
// hundredths (100 = 1x, 150 = 1.5x, 200 = 2x).
#include "chart/declinationchart.h"
#include "model/geomag.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>

namespace {

constexpr float kYear = 2026.0f;
constexpr QSize kDialogChartSize(581, 320);
std::optional<MagneticModel> loadedModel;

void BM_field_at_every_pixel(benchmark::State& state) {
    MagneticModel own = *loadedModel;
    const chart::ChartGeometry chart;
    for (auto _ : state) {
        for (int y = 0; y < chart.height; ++y) {
            const float latitude = float(chart.latitudeOfY(y));
            for (int x = 0; x < chart.width; ++x) {
                const MagneticField field = own.field(0.0f, latitude, float(chart.longitudeOfX(x)), kYear);
                benchmark::DoNotOptimize(field.declination_deg);
            }
        }
    }
    state.counters["evaluations"] = double(chart.width) * chart.height;
}
BENCHMARK(BM_field_at_every_pixel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_trace_chart(benchmark::State& state) {
    const qreal dpr = state.range(0) / 100.0;
    chart::ChartOptions options;
    options.size = kDialogChartSize;
    for (auto _ : state) {
        const chart::ChartLines lines = chart::traceChart(*loadedModel, kYear, dpr, options);
        benchmark::DoNotOptimize(lines.lines.size());
    }
}
BENCHMARK(BM_trace_chart)->Arg(100)->Arg(150)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_draw_chart(benchmark::State& state) {
    const qreal dpr = state.range(0) / 100.0;
    chart::ChartOptions options;
    options.size = kDialogChartSize;
    for (auto _ : state) {
        const QImage image = chart::drawChart(*loadedModel, kYear, dpr, options);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_draw_chart)->Arg(100)->Arg(150)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_draw_polar_chart(benchmark::State& state) {
    chart::ChartOptions options;
    options.size = kDialogChartSize;
    options.view = state.range(0) == 1 ? chart::ChartView::Arctic : chart::ChartView::Antarctic;
    for (auto _ : state) {
        const QImage image = chart::drawChart(*loadedModel, kYear, 1.0, options);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_draw_polar_chart)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_draw_chart_cold(benchmark::State& state) {
    chart::ChartOptions options;
    options.size = kDialogChartSize;
    for (auto _ : state) {
        // A width no drawing has used: the sea, land and graticule are drawn anew.
        options.size.rwidth() += 1;
        const QImage image = chart::drawChart(*loadedModel, kYear, 1.0, options);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_draw_chart_cold)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Fonts need a QGuiApplication; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QByteArray coefficients =
        QFile::encodeName(QStringLiteral(DECLIMAP_SOURCE_DIR "/data/models/WMM2025/WMM.COF"));
    set_coefficient_file(coefficients.constData());
    int maxdeg = 12;
    geomag(&maxdeg);
    loadedModel = MagneticModel::loaded();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    loadedModel.reset();
    return 0;
}
