// The dialog's live chart: the chart of the model read replaces the embedded one, follows the
// year and the coefficient file, drops what is no longer wanted, survives a dialog closed
// while it is drawn; the marker at the place typed or picked; every text in its widget and the
// chart at device pixels, at the scale factor the run is given (QT_SCALE_FACTOR: CTest runs
// this program at 1, 1.5 and 2). Offscreen, in a temporary folder holding the coefficients.
//
// With DECLIMAP_PICTURES set to a folder, screenshot saves the dialog with today's model there
// (screenshot.png at a scale factor of 1, screenshot@2x.png at 2).
#include <QtTest>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTextDocumentFragment>

#include <cmath>
#include <limits>
#include <memory>

#include "ui/declinaisonform.h"
#include "tests/ui/eventbound.h"
#include "tests/ui/messageboxcloser.h"
#include "chart/declinationchart.h"
#include "model/geomag.h"
#include "ui/livechart.h"

// The tests reach into the chart unit's parts by their plain names.
using namespace chart;

namespace {

const QString kShipped = QStringLiteral(DECLIMAP_SOURCE_DIR "/data/WMM.COF");
const QString kToday = QStringLiteral(DECLIMAP_SOURCE_DIR "/data/models/WMM2025/WMM.COF");
constexpr QSize kChartLabelSize(581, 320);
constexpr double kPi = 3.141592653589793;

// Where the chart puts a place, from the Mercator projection written out here: longitudes
// -180..180 across the width, Mercator ordinates +-100 degrees from top to bottom. The
// marker's centre is the middle of that pixel, half a pixel further.
QPointF expectedCentre(double latitude, double longitude) {
    const double x = (longitude + 180) * kChartLabelSize.width() / 360.0;
    const double ordinate = std::log(std::tan(kPi / 4 + latitude * kPi / 360)) * 180 / kPi;
    const double y = kChartLabelSize.height() / 2.0 - ordinate * kChartLabelSize.height() / 200.0;
    return QPointF(x + 0.5, y + 0.5);
}

void replaceFile(const QString& from, const QString& to) {
    QFile::remove(to);
    QVERIFY(QFile::copy(from, to));
}

// A press and release at pos in the target's coordinates. QTest's own helpers take (0, 0) for
// "the centre", and the chart's corner is a place the tests need.
void press(QWidget* target, QPoint pos) {
    const QPointF local(pos);
    const QPointF global(target->mapToGlobal(pos));
    QMouseEvent down(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &up);
}

}  // namespace

class TestChartInDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void embeddedChartUntilShown();
    void chartOfTheModelAtTheLabelsPixels();
    void chartFollowsTheYear();
    void chartFollowsTheCoefficientFile();
    void chartNoLongerWantedIsDropped();
    void resultNeverWaitsForTheChart();
    void failedDrawingKeepsTheChartShown_data();
    void failedDrawingKeepsTheChartShown();
    void closingWhileDrawing_data();
    void closingWhileDrawing();
    void markerAtTypedPlace_data();
    void markerAtTypedPlace();
    void markerAtPickedPlace_data();
    void markerAtPickedPlace();
    void noMarker_data();
    void noMarker();
    void markerLetsPressesThrough();
    void textsFitTheirWidgets();
    void screenshot();

private:
    [[nodiscard]] bool showForm();
    LiveChart* liveChart() const { return form_->MondePixMapLabel->findChild<LiveChart*>(); }
    ChartMarker* marker() const { return liveChart()->marker(); }
    // The chart the dialog should show for the model last read at the selected year.
    QImage expectedChart() const;
    float selectedYear() const { return form_->YearComboBox->currentText().toFloat(); }
    QString expectedCaption(const char* model) const {
        return chartCaption(QString::fromLatin1(model), selectedYear());
    }

    QTemporaryDir workDir_;
    std::unique_ptr<MessageBoxCloser> boxes_;
    std::unique_ptr<DeclinaisonForm> form_;
};

void TestChartInDialog::initTestCase() {
    QVERIFY(workDir_.isValid());
    QVERIFY(QDir::setCurrent(workDir_.path()));
}

void TestChartInDialog::init() {
    replaceFile(kShipped, QStringLiteral("WMM.COF"));
    boxes_ = std::make_unique<MessageBoxCloser>();
}

void TestChartInDialog::cleanup() {
    form_.reset();
    boxes_.reset();
}

bool TestChartInDialog::showForm() {
    if (!form_)
        form_ = std::make_unique<DeclinaisonForm>();
    // The life-span warning, when the clock is past the model's years.
    boxes_->take();
    form_->show();
    return QTest::qWaitForWindowExposed(form_.get(), kEventBound_ms);
}

QImage TestChartInDialog::expectedChart() const {
    ChartOptions options;
    // The dialog draws its chart in the palette shown, at its text size.
    options.textPixelSize = chartTextPixelSize();
    options.size = kChartLabelSize;
    return drawChart(MagneticModel::loaded(), selectedYear(), form_->MondePixMapLabel->devicePixelRatioF(), options);
}

// Built but not shown, the dialog draws nothing and shows the embedded chart.
void TestChartInDialog::embeddedChartUntilShown() {
    form_ = std::make_unique<DeclinaisonForm>();
    QCOMPARE(liveChart()->drawingsRunning(), 0);
    // A drawing started all the same would be done once the pool is idle, and its chart shown
    // once the events it posted are handled.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(kEventBound_ms));
    QCoreApplication::processEvents();
    QCOMPARE(liveChart()->shownCaption(), QString());
    QCOMPARE(form_->MondePixMapLabel->pixmap().size(), QSize(582, 321));
}

// Once shown: the chart of WMM-2000 at the selected year, pixel for pixel the chart unit's
// drawing at the label's size and pixel ratio, shown as it is (no scaling: a grab of the
// label gives the same pixels wherever the marker is not).
void TestChartInDialog::chartOfTheModelAtTheLabelsPixels() {
    QVERIFY(showForm());
    QTRY_COMPARE_WITH_TIMEOUT(liveChart()->shownCaption(), expectedCaption("WMM-2000"), kEventBound_ms);
    const qreal dpr = form_->MondePixMapLabel->devicePixelRatioF();
    const QPixmap shown = form_->MondePixMapLabel->pixmap();
    QCOMPARE(shown.devicePixelRatio(), dpr);
    QCOMPARE(shown.size(), kChartLabelSize * dpr);
    const QImage expected = expectedChart();
    QCOMPARE(shown.toImage().convertToFormat(QImage::Format_RGB32), expected);

    const QImage grabbed = form_->MondePixMapLabel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(grabbed.size(), expected.size());
    const QPointF centre = marker()->centre().value() * dpr;
    const double markerReach = 12 * dpr;
    int compared = 0;
    for (int y = 0; y < grabbed.height(); ++y) {
        for (int x = 0; x < grabbed.width(); ++x) {
            if (std::abs(x - centre.x()) < markerReach && std::abs(y - centre.y()) < markerReach)
                continue;
            if (grabbed.pixel(x, y) != expected.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) shows %3, drawn %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(grabbed.pixel(x, y), 8, 16)
                                     .arg(expected.pixel(x, y), 8, 16)));
            ++compared;
        }
    }
    QVERIFY(compared > grabbed.width() * grabbed.height() * 9 / 10);
}

void TestChartInDialog::chartFollowsTheYear() {
    QVERIFY(showForm());
    QTRY_COMPARE_WITH_TIMEOUT(liveChart()->shownCaption(), expectedCaption("WMM-2000"), kEventBound_ms);
    for (const int index : {0, 5, 2}) {
        form_->YearComboBox->setCurrentIndex(index);
        QCOMPARE(selectedYear(), 2000.0f + index);
        QTRY_COMPARE_WITH_TIMEOUT(liveChart()->shownCaption(), expectedCaption("WMM-2000"), kEventBound_ms);
        QCOMPARE(form_->MondePixMapLabel->pixmap().toImage().convertToFormat(QImage::Format_RGB32), expectedChart());
    }
}

// Another coefficient file in the working folder: the next computation reads it, the year list
// moves to its epoch, and the chart becomes its own.
void TestChartInDialog::chartFollowsTheCoefficientFile() {
    QVERIFY(showForm());
    QTRY_COMPARE_WITH_TIMEOUT(liveChart()->shownCaption(), expectedCaption("WMM-2000"), kEventBound_ms);
    replaceFile(kToday, QStringLiteral("WMM.COF"));
    form_->LatitudeLineEdit->setText(QStringLiteral("45"));
    QCOMPARE(form_->YearComboBox->itemText(0), QStringLiteral("2025"));
    QTRY_COMPARE_WITH_TIMEOUT(liveChart()->shownCaption(), expectedCaption("WMM-2025"), kEventBound_ms);
    QCOMPARE(form_->MondePixMapLabel->pixmap().toImage().convertToFormat(QImage::Format_RGB32), expectedChart());

    // And back: the shipped model again.
    replaceFile(kShipped, QStringLiteral("WMM.COF"));
    form_->LatitudeLineEdit->setText(QStringLiteral("46"));
    QTRY_COMPARE_WITH_TIMEOUT(liveChart()->shownCaption(), expectedCaption("WMM-2000"), kEventBound_ms);
}

// Two years picked before either chart is drawn: only the second is ever shown; the first is
// cancelled or dropped, and nothing is left running.
void TestChartInDialog::chartNoLongerWantedIsDropped() {
    QVERIFY(showForm());
    QTRY_COMPARE_WITH_TIMEOUT(liveChart()->shownCaption(), expectedCaption("WMM-2000"), kEventBound_ms);
    const int shownBefore = liveChart()->chartsShown();
    form_->YearComboBox->setCurrentIndex(1);
    form_->YearComboBox->setCurrentIndex(3);
    QCOMPARE(liveChart()->drawingsRunning(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(liveChart()->drawingsRunning(), 0, kEventBound_ms);
    QCOMPARE(liveChart()->chartsShown(), shownBefore + 1);
    QCOMPARE(liveChart()->shownCaption(), chartCaption(QStringLiteral("WMM-2000"), 2003.0f));

    // Asking again for the chart shown draws nothing.
    liveChart()->draw(2003.0f);
    QCOMPARE(liveChart()->drawingsRunning(), 0);
    QCOMPARE(liveChart()->chartsShown(), shownBefore + 1);
}

// The result of a new year is there when the pick returns, the chart still being drawn.
void TestChartInDialog::resultNeverWaitsForTheChart() {
    QVERIFY(showForm());
    QTRY_COMPARE_WITH_TIMEOUT(liveChart()->shownCaption(), expectedCaption("WMM-2000"), kEventBound_ms);
    form_->YearComboBox->setCurrentIndex(2);
    QCOMPARE(liveChart()->drawingsRunning(), 1);
    QCOMPARE(form_->DeclinaisonLabel->text(),
             QString::number(double(calcul_decliner(47.92f, -5.53f, 2002.0f, 0.0f)), 'f', 2));
    QTRY_COMPARE_WITH_TIMEOUT(liveChart()->drawingsRunning(), 0, kEventBound_ms);
}

// A drawing that gives no chart (a year that is no number), or that throws (a label too
// large for its chart to be allocated), leaves the chart shown as it was, and the dialog goes
// on drawing the charts asked for next.
void TestChartInDialog::failedDrawingKeepsTheChartShown_data() {
    QTest::addColumn<float>("year");
    QTest::addColumn<QSize>("labelSize");
    QTest::newRow("year that is no number") << std::numeric_limits<float>::quiet_NaN() << kChartLabelSize;
    QTest::newRow("chart too large to allocate") << 2003.0f << QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void TestChartInDialog::failedDrawingKeepsTheChartShown() {
    QFETCH(float, year);
    QFETCH(QSize, labelSize);
#if defined(__SANITIZE_ADDRESS__)
    if (labelSize != kChartLabelSize)
        QSKIP("AddressSanitizer ends the process on an allocation it cannot make");
#endif
    QVERIFY(showForm());
    QTRY_COMPARE(liveChart()->shownCaption(), expectedCaption("WMM-2000"));
    QLabel* label = form_->MondePixMapLabel;
    const QString caption = liveChart()->shownCaption();
    const qint64 pixmapKey = label->pixmap().cacheKey();
    const int shownBefore = liveChart()->chartsShown();

    label->setMaximumSize(labelSize);
    label->resize(labelSize);
    liveChart()->draw(year);
    QCOMPARE(liveChart()->drawingsRunning(), 1);
    QTRY_COMPARE(liveChart()->drawingsRunning(), 0);
    QCOMPARE(liveChart()->chartsShown(), shownBefore);
    QCOMPARE(liveChart()->shownCaption(), caption);
    QCOMPARE(label->pixmap().cacheKey(), pixmapKey);

    label->setMaximumSize(kChartLabelSize);
    label->resize(kChartLabelSize);
    form_->YearComboBox->setCurrentIndex((form_->YearComboBox->currentIndex() + 1) % form_->YearComboBox->count());
    QTRY_COMPARE(liveChart()->shownCaption(), expectedCaption("WMM-2000"));
    QCOMPARE(liveChart()->chartsShown(), shownBefore + 1);
}

void TestChartInDialog::closingWhileDrawing_data() {
    QTest::addColumn<int>("wait_ms");  // events processed between the pick and the close
    for (const int wait : {0, 1, 2, 4, 8})
        QTest::addRow("after %d ms", wait) << wait;
}

// The dialog goes while a chart is being drawn: no crash, no hang, nothing left running (the
// sanitizer build runs this too).
void TestChartInDialog::closingWhileDrawing() {
    QFETCH(int, wait_ms);
    QVERIFY(showForm());
    QTRY_COMPARE_WITH_TIMEOUT(liveChart()->shownCaption(), expectedCaption("WMM-2000"), kEventBound_ms);
    form_->YearComboBox->setCurrentIndex(0);
    form_->YearComboBox->setCurrentIndex(1);
    QCOMPARE(liveChart()->drawingsRunning(), 2);
    if (wait_ms > 0)
        QTest::qWait(wait_ms);
    form_->close();
    form_.reset();
    QVERIFY(QThreadPool::globalInstance()->waitForDone(kEventBound_ms));
    // The next dialog works as the first did.
    QVERIFY(showForm());
    QTRY_COMPARE_WITH_TIMEOUT(liveChart()->shownCaption(), expectedCaption("WMM-2000"), kEventBound_ms);
}

void TestChartInDialog::markerAtTypedPlace_data() {
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");
    QTest::newRow("the default place") << "47.92"
                                       << "-5.53";
    QTest::newRow("the equator at Greenwich") << "0"
                                              << "0";
    QTest::newRow("south-east") << "-45.5"
                                << "170.25";
    QTest::newRow("near the top edge") << "70"
                                       << "-179.9";
    QTest::newRow("near the bottom edge") << "-69.9"
                                          << "10";
    QTest::newRow("a whole number typed as such") << "12"
                                                  << "100";
}

// Typed into the fields, a place is marked where the chart shows it, as the text changes.
void TestChartInDialog::markerAtTypedPlace() {
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);
    QVERIFY(showForm());
    form_->LatitudeLineEdit->selectAll();
    QTest::keyClicks(form_->LatitudeLineEdit, latitude);
    form_->LongitudeLineEdit->selectAll();
    QTest::keyClicks(form_->LongitudeLineEdit, longitude);
    QCOMPARE(boxes_->take(), QStringList());
    const std::optional<QPointF> centre = marker()->centre();
    QVERIFY(centre);
    // The fields are read in single precision: a few hundred-thousandths of a pixel.
    const QPointF expected = expectedCentre(latitude.toDouble(), longitude.toDouble());
    QVERIFY2(std::abs(centre->x() - expected.x()) < 1e-3 && std::abs(centre->y() - expected.y()) < 1e-3,
             qPrintable(QStringLiteral("(%1, %2), expected (%3, %4)")
                            .arg(centre->x())
                            .arg(centre->y())
                            .arg(expected.x())
                            .arg(expected.y())));

    // It is drawn there: the marker's dark stroke on its ring, at each of the ring's four
    // extremes that lies on the chart.
    QTRY_COMPARE_WITH_TIMEOUT(liveChart()->drawingsRunning(), 0, kEventBound_ms);
    const QImage grabbed = form_->MondePixMapLabel->grab().toImage();
    const qreal dpr = grabbed.devicePixelRatio();
    int onChart = 0;
    for (const QPointF& offset : {QPointF(-4.5, 0), QPointF(4.5, 0), QPointF(0, -4.5), QPointF(0, 4.5)}) {
        const QPointF ringPoint = (*centre + offset) * dpr;
        const QPoint pixel(qFloor(ringPoint.x()), qFloor(ringPoint.y()));  // the device pixel it falls in
        if (!grabbed.rect().contains(pixel))
            continue;
        ++onChart;
        const QColor ring = grabbed.pixelColor(pixel);
        QVERIFY2(ring.red() < 0x90 && ring.green() < 0x40 && ring.blue() < 0x80, qPrintable(ring.name()));
    }
    QVERIFY(onChart >= 2);

    // Each keystroke moves it: one digit less is another place.
    QTest::keyClick(form_->LongitudeLineEdit, Qt::Key_Backspace);
    QVERIFY(marker()->centre() != centre);
}

void TestChartInDialog::markerAtPickedPlace_data() {
    QTest::addColumn<QPoint>("pixel");
    QTest::newRow("top-left corner") << QPoint(0, 0);
    QTest::newRow("bottom-right corner") << QPoint(580, 319);
    QTest::newRow("middle") << QPoint(290, 160);
    QTest::newRow("Brittany") << QPoint(281, 72);
}

// A press picks a place; the marker sits on the pixel pressed, within the rounding of the
// fields' two decimals (0.005 degrees, under a hundredth of a pixel here).
void TestChartInDialog::markerAtPickedPlace() {
    QFETCH(QPoint, pixel);
    QVERIFY(showForm());
    press(form_->MondePixMapLabel, pixel);
    const std::optional<QPointF> centre = marker()->centre();
    QVERIFY(centre);
    const QPointF expected = QPointF(pixel) + QPointF(0.5, 0.5);
    QVERIFY2(std::abs(centre->x() - expected.x()) < 0.02 && std::abs(centre->y() - expected.y()) < 0.02,
             qPrintable(QStringLiteral("(%1, %2)").arg(centre->x()).arg(centre->y())));
}

void TestChartInDialog::noMarker_data() {
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<int>("boxes");  // refusals shown on the way
    QTest::newRow("latitude empty") << ""
                                    << "10" << 0;
    QTest::newRow("longitude empty") << "10"
                                     << "" << 0;
    QTest::newRow("a lone sign") << "-"
                                 << "10" << 0;
    QTest::newRow("north of the chart") << "75"
                                        << "10" << 0;
    QTest::newRow("south of the chart") << "-70.3"
                                        << "10" << 0;
    QTest::newRow("a pole") << "90"
                            << "10" << 0;
    QTest::newRow("refused latitude") << "95"
                                      << "10" << 1;
}

void TestChartInDialog::noMarker() {
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);
    QFETCH(int, boxes);
    QVERIFY(showForm());
    QVERIFY(marker()->centre());
    boxes_->take();
    form_->LongitudeLineEdit->selectAll();
    QTest::keyClicks(form_->LongitudeLineEdit, longitude);
    if (longitude.isEmpty())
        QTest::keyClick(form_->LongitudeLineEdit, Qt::Key_Backspace);
    form_->LatitudeLineEdit->selectAll();
    QTest::keyClicks(form_->LatitudeLineEdit, latitude);
    if (latitude.isEmpty())
        QTest::keyClick(form_->LatitudeLineEdit, Qt::Key_Backspace);
    QCOMPARE(boxes_->take().size(), boxes);
    QCOMPARE(marker()->centre(), std::nullopt);
}

// The marker covers the chart but takes no press: the widget under the mouse is the chart,
// and a press on the marker picks the place under it.
void TestChartInDialog::markerLetsPressesThrough() {
    QVERIFY(showForm());
    QVERIFY(marker()->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(marker()->parentWidget(), form_->MondePixMapLabel);
    const QPoint onMarker = marker()->centre()->toPoint();
    QCOMPARE(form_->childAt(onMarker), form_->MondePixMapLabel);
    press(form_->MondePixMapLabel, onMarker + QPoint(3, 0));
    const QPointF expected = QPointF(onMarker + QPoint(3, 0)) + QPointF(0.5, 0.5);
    QVERIFY(std::abs(marker()->centre()->x() - expected.x()) < 0.02);
}

// Every text the dialog shows fits its widget at this scale factor, measured with the
// widget's own font metrics against the room its style leaves for text.
void TestChartInDialog::textsFitTheirWidgets() {
    QVERIFY(showForm());
    const qreal scale = form_->devicePixelRatioF();
    QStringList misfits;
    auto check = [&](const QWidget* w, const QString& text, double room, double height, const QFont& font) {
        const QFontMetricsF metrics(font, const_cast<QWidget*>(w));
        const double width = metrics.horizontalAdvance(text);
        if (width > room || metrics.height() > height)
            misfits << QStringLiteral("%1 \"%2\": %3 x %4 in %5 x %6")
                           .arg(w->objectName(), text)
                           .arg(width)
                           .arg(metrics.height())
                           .arg(room)
                           .arg(height);
    };

    for (QLabel* label :
         {form_->textLabel1, form_->textLabel2, form_->textLabel3, form_->textLabel4, form_->textLabel5}) {
        const QString text = QTextDocumentFragment::fromHtml(label->text()).toPlainText().trimmed();
        check(label, text, label->contentsRect().width(), label->contentsRect().height(), label->font());
    }
    // The result at its widest, and the details, wrapped within their height.
    check(form_->DeclinaisonLabel, QStringLiteral("-179.99"), form_->DeclinaisonLabel->contentsRect().width(),
          form_->DeclinaisonLabel->contentsRect().height(), form_->DeclinaisonLabel->font());
    QVERIFY2(form_->DetailsLabel->heightForWidth(form_->DetailsLabel->contentsRect().width()) <=
                 form_->DetailsLabel->contentsRect().height(),
             qPrintable(form_->DetailsLabel->text()));

    // Fields: the texts the dialog writes into them itself (a pick at the corners).
    for (QLineEdit* field : {form_->LatitudeLineEdit, form_->LongitudeLineEdit, form_->AltitudeLineEdit}) {
        QStyleOptionFrame option;
        option.initFrom(field);
        option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
        // QLineEdit keeps two pixels between its contents' edge and the text, each side.
        const QRect contents = field->style()
                                   ->subElementRect(QStyle::SE_LineEditContents, &option, field)
                                   .marginsRemoved(field->textMargins());
        for (const QString& text : {QStringLiteral("-180.00"), QStringLiteral("-69.98"), QStringLiteral("1000000")})
            check(field, text, contents.width() - 2 * 2, contents.height(), field->font());
    }

    // The year list: every year, in the room left of the arrow.
    QStyleOptionComboBox comboOption;
    comboOption.initFrom(form_->YearComboBox);
    comboOption.editable = false;
    comboOption.frame = form_->YearComboBox->hasFrame();
    const QRect edit = form_->YearComboBox->style()->subControlRect(QStyle::CC_ComboBox, &comboOption,
                                                                    QStyle::SC_ComboBoxEditField, form_->YearComboBox);
    for (int i = 0; i < form_->YearComboBox->count(); ++i) {
        // The label is drawn a pixel in from each side of that room.
        check(form_->YearComboBox, form_->YearComboBox->itemText(i), edit.width() - 2, edit.height(),
              form_->YearComboBox->font());
    }

    QStyleOptionButton buttonOption;
    buttonOption.initFrom(form_->QuitPushButton);
    const QRect button = form_->QuitPushButton->style()->subElementRect(QStyle::SE_PushButtonContents, &buttonOption,
                                                                        form_->QuitPushButton);
    check(form_->QuitPushButton, QStringLiteral("Quit"), button.width(), button.height(),
          form_->QuitPushButton->font());

    qInfo("scale %g: %s", scale, misfits.isEmpty() ? "every text fits" : qPrintable(misfits.join("; ")));
    QVERIFY2(misfits.isEmpty(), qPrintable(misfits.join(QStringLiteral("; "))));
}

// The dialog with today's model, a place marked and the zones on the chart; saved when
// DECLIMAP_PICTURES names a folder.
void TestChartInDialog::screenshot() {
    const QString folder = qEnvironmentVariable("DECLIMAP_PICTURES");
    if (folder.isEmpty())
        QSKIP("set DECLIMAP_PICTURES to a folder to save the screenshot");
    replaceFile(kToday, QStringLiteral("WMM.COF"));
    QVERIFY(showForm());
    form_->YearComboBox->setCurrentIndex(form_->YearComboBox->findText(QStringLiteral("2026")));
    QCOMPARE(selectedYear(), 2026.0f);
    // Dumont d'Urville station, inside the zone where a compass is unreliable.
    form_->LatitudeLineEdit->selectAll();
    QTest::keyClicks(form_->LatitudeLineEdit, QStringLiteral("-66.66"));
    form_->LongitudeLineEdit->selectAll();
    QTest::keyClicks(form_->LongitudeLineEdit, QStringLiteral("140.01"));
    QTRY_COMPARE_WITH_TIMEOUT(liveChart()->shownCaption(), expectedCaption("WMM-2025"), kEventBound_ms);
    QTRY_COMPARE_WITH_TIMEOUT(liveChart()->drawingsRunning(), 0, kEventBound_ms);
    const qreal scale = form_->devicePixelRatioF();
    const QString name =
        scale == 1 ? QStringLiteral("screenshot.png") : QStringLiteral("screenshot@%1x.png").arg(scale);
    QVERIFY(form_->grab().save(QDir(folder).filePath(name)));
}

QTEST_MAIN(TestChartInDialog)
#include "chart_in_dialog_test.moc"
