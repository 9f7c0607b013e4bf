// The plot through time on its own: the curve cut where the declination wraps across 180° (86 N
// 140 E), the degrees' scale saying its side, the scales' labels clear of one another at 10 to
// 13 pt and several sizes (again at scales 1.5 and 2 through CTest), the value under the
// pointer clear of the scales, a library with a gap said, and models of the years 1000 and
// 3000 labelled as such.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

#include "model/modellibrary.h"
#include "tests/ui/eventbound.h"
#include "ui/timeplot.h"

namespace {

const QString kLibrary = QStringLiteral(DECLIMAP_SOURCE_DIR "/data/models");

std::shared_ptr<const model::ModelLibrary> openLibrary(const QString& folder) {
    model::Result<model::ModelLibrary> library = model::ModelLibrary::open(folder.toStdString());
    if (!library)
        return nullptr;
    return std::make_shared<const model::ModelLibrary>(std::move(*library));
}

// A library in dir of the shipped WMM-2025 copied under other epochs: "WMM1000" for 1000.0 ...
bool addModel(const QTemporaryDir& dir, int epoch) {
    QFile shipped(kLibrary + QStringLiteral("/WMM2025/WMM.COF"));
    if (!shipped.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = shipped.readAll();
    bytes.replace(0, bytes.indexOf('\n'), QStringLiteral("    %1.0          WMM-%1").arg(epoch).toLatin1());
    const QString folder = QStringLiteral("WMM%1").arg(epoch);
    if (!QDir(dir.path()).mkpath(folder))
        return false;
    QFile file(dir.filePath(folder + QStringLiteral("/WMM.COF")));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool copyModel(const QTemporaryDir& dir, const char* folder) {
    return QDir(dir.path()).mkpath(QString::fromLatin1(folder)) &&
           QFile::copy(kLibrary + QLatin1Char('/') + QLatin1String(folder) + QStringLiteral("/WMM.COF"),
                       dir.filePath(QLatin1String(folder) + QStringLiteral("/WMM.COF")));
}

// What is wrong with the labels as drawn: two that meet, one outside the widget, one inside the
// frame or over the readout strip; empty when none.
QStringList labelFaults(const TimePlot& plot) {
    QStringList faults;
    const QRectF widget(QPointF(0, 0), QSizeF(plot.size()));
    const QRectF frame = plot.plotArea();
    std::vector<TimePlot::Label> all = plot.yearLabels();
    const std::vector<TimePlot::Label> degrees = plot.degreeLabels();
    all.insert(all.end(), degrees.begin(), degrees.end());
    if (plot.yearLabels().size() < 2)
        faults << QStringLiteral("fewer than two year labels");
    if (degrees.size() < 2)
        faults << QStringLiteral("fewer than two degree labels");
    for (std::size_t i = 0; i < all.size(); ++i) {
        const QRectF& box = all[i].box;
        if (!widget.contains(box))
            faults << QStringLiteral("%1 outside the widget").arg(all[i].text);
        if (box.intersects(frame.adjusted(1, 1, -1, -1)))
            faults << QStringLiteral("%1 inside the frame").arg(all[i].text);
        if (box.intersects(plot.readoutArea()))
            faults << QStringLiteral("%1 under the readout").arg(all[i].text);
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            // Touching counts: a pixel apart at least.
            if (box.adjusted(-1, -1, 1, 1).intersects(all[j].box))
                faults << QStringLiteral("%1 touches %2").arg(all[i].text, all[j].text);
        }
    }
    return faults;
}

}  // namespace

class TestTimePlot : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aWrapAcross180IsABreak();
    void theDegreesSayTheirSide_data();
    void theDegreesSayTheirSide();
    void labelsNeverMeet_data();
    void labelsNeverMeet();
    void aGapInTheLibraryIsSaid();
    void modelsOfFarYears_data();
    void modelsOfFarYears();

private:
    std::shared_ptr<const model::ModelLibrary> library_;
};

void TestTimePlot::initTestCase() {
    library_ = openLibrary(kLibrary);
    QVERIFY(library_);
}

// Near the north dip pole the declination goes round: from one month to the next it passes
// from about +180° to about -180°. The curve is cut there, and only there and where the model
// changes.
void TestTimePlot::aWrapAcross180IsABreak() {
    TimePlot plot;
    plot.resize(560, 200);
    plot.setLibrary(library_);
    plot.setPlace(86, 140, 0);
    const auto& points = plot.points();
    QVERIFY(points.size() > 1000);
    int wraps = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const double step = std::abs(double(points[i].declination_deg) - double(points[i - 1].declination_deg));
        const bool sameModel = points[i].model == points[i - 1].model;
        if (step > 180) {
            ++wraps;
            QVERIFY2(!plot.joined(i), qPrintable(QString::fromStdString(model::iso_date(points[i].date))));
        } else {
            QCOMPARE(plot.joined(i), sameModel);
        }
    }
    QVERIFY2(wraps > 0, "86 N 140 E wraps across 180 degrees between 1900 and 2029");
    // The scale spans the whole turn, and says which side is east.
    const std::vector<TimePlot::Label> degrees = plot.degreeLabels();
    QVERIFY(degrees.front().text.endsWith(QStringLiteral(" W")));
    QVERIFY(degrees.back().text.endsWith(QStringLiteral(" E")));
    QVERIFY(plot.accessibleDescription().contains(QStringLiteral("east positive")));
    QVERIFY(plot.notices().isEmpty());
    // With DECLIMAP_PICTURES set to a folder, the plot with a point read is saved there as
    // timeplot-wrap.png (timeplot-wrap@2x.png at a scale of 2), to be looked at.
    const QString pictures = qEnvironmentVariable("DECLIMAP_PICTURES");
    if (!pictures.isEmpty()) {
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot, kEventBound_ms));
        plot.setFocus();
        QTest::keyClick(&plot, Qt::Key_Home);
        for (int i = 0; i < 60; ++i)
            QTest::keyClick(&plot, Qt::Key_PageDown);
        const bool twice = plot.devicePixelRatioF() > 1.5;
        QVERIFY(plot.grab().save(
            pictures + (twice ? QStringLiteral("/timeplot-wrap@2x.png") : QStringLiteral("/timeplot-wrap.png"))));
    }
}

void TestTimePlot::theDegreesSayTheirSide_data() {
    QTest::addColumn<double>("degrees");
    QTest::addColumn<QString>("label");
    QTest::newRow("east") << 20.0 << QStringLiteral("20° E");
    QTest::newRow("west") << -5.0 << QStringLiteral("5° W");
    QTest::newRow("a half west") << -0.5 << QStringLiteral("0.5° W");
    QTest::newRow("zero") << 0.0 << QStringLiteral("0°");
    QTest::newRow("a step's rounding below zero") << -1e-12 << QStringLiteral("0°");
    QTest::newRow("half a turn") << 180.0 << QStringLiteral("180° E");
}

void TestTimePlot::theDegreesSayTheirSide() {
    QFETCH(double, degrees);
    QFETCH(QString, label);
    QCOMPARE(TimePlot::degreeLabel(degrees), label);
}

void TestTimePlot::labelsNeverMeet_data() {
    QTest::addColumn<double>("points");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    for (const double points : {10.0, 11.0, 12.0, 13.0}) {
        for (const QSize size : {QSize(220, 100), QSize(300, 130), QSize(560, 200), QSize(900, 300)}) {
            for (const auto& [name, latitude, longitude] :
                 {std::tuple{"Brest", 48.39, -4.49}, std::tuple{"86 N 140 E", 86.0, 140.0}}) {
                QTest::addRow("%g pt, %dx%d, %s", points, size.width(), size.height(), name)
                    << points << size << latitude << longitude;
            }
        }
    }
}

void TestTimePlot::labelsNeverMeet() {
    QFETCH(double, points);
    QFETCH(QSize, size);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    TimePlot plot;
    QFont font = plot.font();
    font.setPointSizeF(points);
    plot.setFont(font);
    plot.resize(size);
    plot.setLibrary(library_);
    plot.setPlace(float(latitude), float(longitude), 0);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot, kEventBound_ms));
    const QStringList faults = labelFaults(plot);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    // The value under the pointer has a strip of its own above the frame.
    QVERIFY(!plot.readoutArea().intersects(plot.plotArea()));
    QVERIFY(plot.readoutArea().height() >= QFontMetricsF(font).height() * 0.7);
}

// A library of WMM-2015v2 and WMM-2025: the plot draws both and says what is missing.
void TestTimePlot::aGapInTheLibraryIsSaid() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(copyModel(dir, "WMM2015v2"));
    QVERIFY(copyModel(dir, "WMM2025"));
    const auto library = openLibrary(dir.path());
    QVERIFY(library);
    TimePlot plot;
    plot.resize(560, 200);
    plot.setLibrary(library);
    plot.setPlace(48.39f, -4.49f, 0);
    QCOMPARE(plot.notices(), QStringList{QStringLiteral("no model for 2020\u20132024 in the library")});
    QCOMPARE(plot.points().size(), std::size_t(10 * 12));
    QVERIFY(plot.accessibleDescription().contains(plot.notices().front()));
}

// Models far from today: the years label the scale as years (no smear of forty labels), and
// a library from 1000 to 2029 says the gap.
void TestTimePlot::modelsOfFarYears_data() {
    QTest::addColumn<QList<int>>("epochs");
    QTest::addColumn<QString>("firstLabel");
    QTest::addColumn<QStringList>("notices");
    QTest::newRow("1000 alone") << QList<int>{1000} << QStringLiteral("1000") << QStringList{};
    QTest::newRow("3000 alone") << QList<int>{3000} << QStringLiteral("3000") << QStringList{};
    QTest::newRow("1000 and 2025") << QList<int>{1000, 2025} << QStringLiteral("1000")
                                   << QStringList{QStringLiteral("no model for 1005\u20132024 in the library")};
}

void TestTimePlot::modelsOfFarYears() {
    QFETCH(QList<int>, epochs);
    QFETCH(QString, firstLabel);
    QFETCH(QStringList, notices);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const int epoch : epochs)
        QVERIFY(addModel(dir, epoch));
    const auto library = openLibrary(dir.path());
    QVERIFY(library);
    TimePlot plot;
    plot.resize(560, 200);
    plot.setLibrary(library);
    plot.setPlace(48.39f, -4.49f, 0);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot, kEventBound_ms));
    QCOMPARE(plot.notices(), notices);
    QVERIFY(!plot.points().empty());
    const std::vector<TimePlot::Label> years = plot.yearLabels();
    QVERIFY(!years.empty());
    QCOMPARE(years.front().text, firstLabel);
    for (const TimePlot::Label& label : years) {
        const int year = label.text.toInt();
        QVERIFY2(year >= epochs.front() && year <= epochs.back() + 5, qPrintable(label.text));
    }
    const QStringList faults = labelFaults(plot);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestTimePlot)
#include "timeplot_test.moc"
