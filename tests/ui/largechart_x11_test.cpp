// The large chart on a real X server: Ctrl+L in the dialog opens it, the server resizes it to
// 1400 x 900, and the chart on its canvas is drawn for the canvas's new size in device pixels,
// not the first chart scaled. Run by on_xvfb.sh.
#include <QtTest>

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

#include "tests/ui/eventbound.h"
#include "tests/ui/messageboxcloser.h"
#include "ui/declinaisonform.h"
#include "ui/largechart.h"

class TestLargeChartX11 : public QObject {
    Q_OBJECT

private slots:
    void openedResizedAndDrawnAtThatSize();
};

void TestLargeChartX11::openedResizedAndDrawnAtThatSize() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QTemporaryDir workDir;
    QVERIFY(QFile::copy(QStringLiteral(DECLIMAP_SHIPPED_COEFFICIENTS), workDir.filePath("WMM.COF")));
    QVERIFY(QDir::setCurrent(workDir.path()));
    MessageBoxCloser boxes;
    auto form = std::make_unique<DeclinaisonForm>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get(), kEventBound_ms));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get(), kEventBound_ms));

    QTest::keyClick(form.get(), Qt::Key_L, Qt::ControlModifier);
    auto* large = form->findChild<ui::LargeChart*>();
    QVERIFY(large);
    QVERIFY(QTest::qWaitForWindowExposed(large, kEventBound_ms));
    QVERIFY(large->windowTitle().contains(QStringLiteral("chart")));

    const QSize wanted(1400, 900);
    large->resize(wanted);
    // The server's answer: the window at its new size, then the chart drawn for it.
    QVERIFY(QTest::qWaitFor([&] { return large->size() == wanted; }, kEventBound_ms));
    ui::LargeChartCanvas* canvas = large->canvas();
    QVERIFY(QTest::qWaitFor(
        [&] {
            return large->drawingsRunning() == 0 && canvas->drawnFor().width == canvas->width() &&
                   canvas->drawnFor().height == canvas->height();
        },
        kEventBound_ms));
    QVERIFY(canvas->width() > 1300 && canvas->height() > 750);
    QCOMPARE(canvas->image().size(), canvas->size() * large->devicePixelRatioF());
    // The world's full width at this size: the chart's longitudes span the canvas.
    QCOMPARE(canvas->drawnFor().spanWidth, double(canvas->width()));
    // What the server shows is that chart: the canvas's grab has the chart's pixels.
    const QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage drawn = canvas->image().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), drawn.size());
    int differ = 0;
    for (int y = 0; y < drawn.height(); y += 7) {
        for (int x = 0; x < drawn.width(); x += 7)
            differ += shown.pixel(x, y) != drawn.pixel(x, y);
    }
    // The marker covers a few of them.
    QVERIFY2(differ < 40, qPrintable(QString::number(differ)));
    form.reset();
}

QTEST_MAIN(TestLargeChartX11)
#include "largechart_x11_test.moc"
