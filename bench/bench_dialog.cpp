// From a year picked to the new chart on screen, in the dialog itself (offscreen platform):
// the pick, the result's computation, the chart drawn off the GUI thread, handed back, put on
// the chart label and painted. The years alternate, so every pick draws a chart.
//
// Model: WMM-2025 (its coefficients copied as WMM.COF into a folder of its own), years 2026
// and 2027. Run it with QT_SCALE_FACTOR=2 for a 200 % desktop (bench/run.sh runs both).
#include "ui/declinaisonform.h"
#include "ui/livechart.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

DeclinaisonForm* form = nullptr;

// Events until the chart label has taken one more chart.
void waitForChart(const LiveChart* chart, int shownBefore) {
    while (chart->chartsShown() == shownBefore)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void BM_year_to_chart_on_screen(benchmark::State& state) {
    const LiveChart* chart = form->MondePixMapLabel->findChild<LiveChart*>();
    const int first = form->YearComboBox->findText(QStringLiteral("2026"));
    for (auto _ : state) {
        const int shown = chart->chartsShown();
        // The other of the two years, whichever the last run ended on.
        form->YearComboBox->setCurrentIndex(form->YearComboBox->currentIndex() == first ? first + 1 : first);
        waitForChart(chart, shown);
        form->MondePixMapLabel->repaint();
    }
    state.counters["scale"] = form->devicePixelRatioF();
}
BENCHMARK(BM_year_to_chart_on_screen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid() || !QFile::copy(QStringLiteral(DECLIMAP_SOURCE_DIR "/data/models/WMM2025/WMM.COF"),
                                          folder.filePath(QStringLiteral("WMM.COF"))) ||
        !QDir::setCurrent(folder.path()))
        return 1;
    auto dialog = std::make_unique<DeclinaisonForm>();
    form = dialog.get();
    form->show();
    // The first chart, drawn once the dialog shows.
    waitForChart(form->MondePixMapLabel->findChild<LiveChart*>(), 0);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
