// From a keystroke in the latitude field to the three-norths diagram painted again, in the
// dialog itself (offscreen platform): the key, the result's computation, the panel's grid
// values and texts, and the diagram's paint. The keys alternate between typing a digit and
// taking it back, so every one moves the place.
//
// Model: WMM-2025 (copied as WMM.COF into a folder of its own), at Ben Nevis. Run it with
// QT_SCALE_FACTOR=2 for a 200 % desktop.
#include "ui/declinaisonform.h"
#include "ui/northsdiagram.h"
#include "ui/northspanel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

DeclinaisonForm* form = nullptr;

// Counts the paints a widget receives, to show that each keystroke is followed by one.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

void BM_keystroke_to_diagram_painted(benchmark::State& state) {
    auto* panel = form->findChild<NorthsPanel*>(QStringLiteral("NorthsPanel"));
    PaintCounter counter;
    panel->NorthsDiagramWidget->installEventFilter(&counter);
    const double before = panel->NorthsDiagramWidget->layout().magnetic_deg;
    bool typed = false;
    for (auto _ : state) {
        QTest::keyClick(form->LatitudeLineEdit, typed ? Qt::Key_Backspace : Qt::Key_7);
        typed = !typed;
        panel->NorthsDiagramWidget->repaint();
    }
    state.counters["scale"] = form->devicePixelRatioF();
    state.counters["paints_per_key"] = double(counter.paints) / double(state.iterations());
    if (counter.paints < state.iterations() || form->LatitudeLineEdit->text().isEmpty() || !std::isfinite(before))
        state.SkipWithError("the keys did not reach the field, or the diagram was not painted");
}
BENCHMARK(BM_keystroke_to_diagram_painted)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid() ||
        !QFile::copy(QStringLiteral(DECLIMAP_SOURCE_DIR "/data/models/WMM2025/WMM.COF"),
                     folder.filePath(QStringLiteral("WMM.COF"))) ||
        !QDir::setCurrent(folder.path()))
        return 1;
    auto dialog = std::make_unique<DeclinaisonForm>();
    form = dialog.get();
    form->LatitudeLineEdit->setText(QStringLiteral("56.7969"));
    form->LongitudeLineEdit->setText(QStringLiteral("-5.0036"));
    form->show();
    if (!QTest::qWaitForWindowExposed(form))
        return 1;
    form->LatitudeLineEdit->setFocus();
    form->LatitudeLineEdit->end(false);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
