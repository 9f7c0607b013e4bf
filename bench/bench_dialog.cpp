// From a year picked to the new chart on screen, in the dialog itself (offscreen platform):
// the pick, the result's computation, the chart drawn off the GUI thread, handed back, put on
// the chart label and painted. The years alternate, so every pick draws a chart.
//
// Model: WMM-2025 (its coefficients copied as WMM.COF into a folder of its own), years 2026
// and 2027. Then the same from a date picked in the model library (data/models): 1962-05-01
// and 1963-05-01, both IGRF-14's. Run it with QT_SCALE_FACTOR=2 for a 200 % desktop
// (bench/run.sh runs both).
#include "ui/chartviewswitch.h"
#include "ui/datepanel.h"
#include "ui/declinaisonform.h"
#include "ui/livechart.h"
#include "model/geomag.h"

#include <QDateEdit>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

DeclinaisonForm* form = nullptr;
DeclinaisonForm* libraryForm = nullptr;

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

void BM_date_to_chart_on_screen(benchmark::State& state) {
    const LiveChart* chart = libraryForm->MondePixMapLabel->findChild<LiveChart*>();
    QDateEdit* date = libraryForm->DatePanel->dateEdit();
    const QDate first(1962, 5, 1), second(1963, 5, 1);
    for (auto _ : state) {
        const int shown = chart->chartsShown();
        date->setDate(date->date() == first ? second : first);
        waitForChart(chart, shown);
        libraryForm->MondePixMapLabel->repaint();
    }
    state.counters["scale"] = libraryForm->devicePixelRatioF();
}
BENCHMARK(BM_date_to_chart_on_screen)->Unit(benchmark::kMillisecond)->UseRealTime();

// From another view of the chart picked to the new view on screen: a polar view, the Arctic
// and the Antarctic in turn, never drawn before for that year (a view drawn before for the
// same year comes back from the chart's own keeping, at once). Between two runs, outside the
// time, the year changes and the chart of the view shown is drawn for it.
void BM_view_to_chart_on_screen(benchmark::State& state) {
    const LiveChart* chart = form->MondePixMapLabel->findChild<LiveChart*>();
    auto* views = form->findChild<ChartViewSwitch*>();
    const int first = form->YearComboBox->findText(QStringLiteral("2026"));
    for (auto _ : state) {
        state.PauseTiming();
        int shown = chart->chartsShown();
        form->YearComboBox->setCurrentIndex(form->YearComboBox->currentIndex() == first ? first + 1 : first);
        waitForChart(chart, shown);
        state.ResumeTiming();
        shown = chart->chartsShown();
        views->setView(views->view() == chart::ChartView::Arctic ? chart::ChartView::Antarctic
                                                                 : chart::ChartView::Arctic);
        waitForChart(chart, shown);
        form->MondePixMapLabel->repaint();
    }
    const int shown = chart->chartsShown();
    views->setView(chart::ChartView::Mercator);
    waitForChart(chart, shown);
    state.counters["scale"] = form->devicePixelRatioF();
}
BENCHMARK(BM_view_to_chart_on_screen)->Unit(benchmark::kMillisecond)->UseRealTime();

// Start-up: the dialog built and its first result computed, in a WMM.COF folder (the
// design's start) and in the model library (which reads its models first).
void BM_dialog_start(benchmark::State& state, const char* folder) {
    const QString previous = QDir::currentPath();
    if (!QDir::setCurrent(QString::fromUtf8(folder))) {
        state.SkipWithError("no such folder");
        return;
    }
    for (auto _ : state) {
        DeclinaisonForm dialog;
        benchmark::DoNotOptimize(dialog.DeclinaisonLabel->text());
    }
    QDir::setCurrent(previous);
}
BENCHMARK_CAPTURE(BM_dialog_start, wmm_cof_folder, DECLIMAP_SOURCE_DIR "/data/models/WMM2025")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_dialog_start, library, DECLIMAP_SOURCE_DIR "/data/models")->Unit(benchmark::kMillisecond);

// Start-up: from nothing to the window shown and painted once. The dialog's own against a bare
// QDialog of its size; the gazetteer loads off the GUI thread after the first turn of the event
// loop, so it must not show here. Taking a window down (which waits for a load or a chart still
// running) is left out of the time.
template <typename Make>
void startUp(benchmark::State& state, Make make) {
    for (auto _ : state) {
        auto window = make();
        window->show();
        QCoreApplication::processEvents();
        window->repaint();
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_start_bare_dialog(benchmark::State& state) {
    startUp(state, [] {
        auto dialog = std::make_unique<QDialog>();
        dialog->resize(845, 448);
        return dialog;
    });
}
BENCHMARK(BM_start_bare_dialog)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_start_declimap_dialog(benchmark::State& state) {
    startUp(state, [] { return std::make_unique<DeclinaisonForm>(); });
}
BENCHMARK(BM_start_declimap_dialog)->Unit(benchmark::kMillisecond)->UseRealTime();

// Start-up as a user meets it: a process of its own, from exec to its window shown and painted
// once (Qt's libraries, platform and fonts included), for the declimap dialog in the model
// library and for a bare QDialog of the same size. The child is this program, started with
// --start-probe; it ends as soon as its window is painted, without taking it down.
constexpr char kStartProbe[] = "--start-probe";

void runProbe(benchmark::State& state, const char* kind) {
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        state.SkipWithError("cannot find this program");
        return;
    }
    self[length] = '\0';
    char* const arguments[] = {self, const_cast<char*>(kStartProbe), const_cast<char*>(kind), nullptr};
    for (auto _ : state) {
        pid_t child = 0;
        int status = 0;
        if (posix_spawn(&child, self, nullptr, nullptr, arguments, environ) != 0 ||
            waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the start-up probe failed");
            return;
        }
    }
}

void BM_process_start_bare_dialog(benchmark::State& state) {
    runProbe(state, "bare");
}
BENCHMARK(BM_process_start_bare_dialog)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bare dialog with one line of text: what drawing any text first costs a process
// (the font database and the first glyphs).
void BM_process_start_dialog_with_text(benchmark::State& state) {
    runProbe(state, "text");
}
BENCHMARK(BM_process_start_dialog_with_text)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_process_start_declimap_library(benchmark::State& state) {
    runProbe(state, "library");
}
BENCHMARK(BM_process_start_declimap_library)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_process_start_declimap_wmm_cof(benchmark::State& state) {
    runProbe(state, "wmm");
}
BENCHMARK(BM_process_start_declimap_wmm_cof)->Unit(benchmark::kMillisecond)->UseRealTime();

// The child's side: the window up and painted once, then out at once.
int startProbe(int argc, char** argv, const char* kind) {
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> window;
    if (std::strcmp(kind, "library") == 0 || std::strcmp(kind, "wmm") == 0) {
        const QString folder = std::strcmp(kind, "library") == 0
                                   ? QStringLiteral(DECLIMAP_SOURCE_DIR "/data/models")
                                   : QStringLiteral(DECLIMAP_SOURCE_DIR "/data/models/WMM2025");
        if (!QDir::setCurrent(folder))
            return 1;
        window = std::make_unique<DeclinaisonForm>();
    } else {
        auto dialog = std::make_unique<QDialog>();
        dialog->resize(845, 448);
        if (std::strcmp(kind, "text") == 0)
            new QLabel(QStringLiteral("Magnetic declination"), dialog.get());
        window = std::move(dialog);
    }
    window->show();
    QCoreApplication::processEvents();
    window->repaint();
    std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::strcmp(argv[1], kStartProbe) == 0)
        return startProbe(argc, argv, argv[2]);
    QApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid() ||
        !QFile::copy(QStringLiteral(DECLIMAP_SOURCE_DIR "/data/models/WMM2025/WMM.COF"),
                     folder.filePath(QStringLiteral("WMM.COF"))) ||
        !QDir::setCurrent(folder.path()))
        return 1;
    // The first dialog reloads WMM.COF at every computation, a chart drawn off the GUI thread
    // included, while the start-up benchmarks move the working directory to other folders:
    // named absolutely, its file is found whatever the working directory is then.
    static const QByteArray coefficients = QFile::encodeName(folder.filePath(QStringLiteral("WMM.COF")));
    set_coefficient_file(coefficients.constData());
    auto dialog = std::make_unique<DeclinaisonForm>();
    form = dialog.get();
    form->show();
    // The first chart, drawn once the dialog shows.
    waitForChart(form->MondePixMapLabel->findChild<LiveChart*>(), 0);

    if (!QDir::setCurrent(QStringLiteral(DECLIMAP_SOURCE_DIR "/data/models")))
        return 1;
    auto library = std::make_unique<DeclinaisonForm>();
    libraryForm = library.get();
    libraryForm->show();
    waitForChart(libraryForm->MondePixMapLabel->findChild<LiveChart*>(), 0);
    // The first dialog reads its WMM.COF from the working directory at every computation; the
    // library's dialog read its models once.
    if (!QDir::setCurrent(folder.path()))
        return 1;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
