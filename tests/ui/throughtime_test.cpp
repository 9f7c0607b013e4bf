// The strip through time in the window, started in the shipped model library: the plot's
// points against the independent sum at a table of dates (both sides of each IGRF epoch and
// of the hand-over to WMM-2025), the plot following the place and the date, the value under
// the keyboard's cursor, an old map's declination beside the model's, a bearing carried to
// another date, and the whole field. Offscreen; the user's library is an empty folder.
//
// With DECLIMAP_PICTURES set to a folder, picture saves the window there as timeplot.png
// (timeplot@2x.png at a scale factor of 2; timeplot-dark*.png under a dark palette).
#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QTabWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

#include "model/modellibrary.h"
#include "model/userlibrary.h"
#include "tests/reference/reference_field.h"
#include "tests/ui/darkwindow.h"
#include "tests/ui/eventbound.h"
#include "ui/livechart.h"
#include "tests/ui/messageboxcloser.h"
#include "ui/datepanel.h"
#include "ui/declinaisonform.h"
#include "ui/declinationtext.h"
#include "ui/mapdeclinationpart.h"
#include "ui/northspanel.h"
#include "ui/sidecolumn.h"
#include "ui/throughtimepanel.h"
#include "ui/timeplot.h"

namespace {

const QString kLibrary = QStringLiteral(DECLIMAP_SOURCE_DIR "/data/models");
const std::string kIgrfTable = DECLIMAP_SOURCE_DIR "/data/models/IGRF14/igrf14coeffs.txt";
const std::string kWmm2025 = DECLIMAP_SOURCE_DIR "/data/models/WMM2025/WMM.COF";
constexpr double kLatitude = 47.92, kLongitude = -5.53;  // the dialog's default place
// The plot's declination is the double sum rounded to single precision: about 1e-6 of 20
// degrees. The reference is a sum of its own; 1e-4 degree leaves room for the order of terms.
constexpr double kPlotTolerance_deg = 1e-4;

double decimalYear(const QDate& date) {
    return date.year() + (date.dayOfYear() - 1.0) / date.daysInYear();
}

// The reference declination of the library's model for a date: IGRF-14 before 2025, WMM-2025
// from 2025.
double referenceDeclination(const QDate& date, double latitude, double longitude) {
    const double year = decimalYear(date);
    ReferenceModel reference;
    const bool read =
        year < 2025.0 ? read_reference_igrf(kIgrfTable, year, &reference) : read_reference_model(kWmm2025, &reference);
    return read ? reference_field(reference, latitude, longitude, 0.0, year).dec : NAN;
}

}  // namespace

class TestThroughTime : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void plotPointsAgainstTheModel_data();
    void plotPointsAgainstTheModel();
    void followsThePlaceAndTheDate();
    void cursorReadsAPoint();
    void mapDeclinationBesideTheModel();
    void bearingCarriedToAnotherDate();
    void wholeField();
    void darkPalette();
    void userModelAnswersItsDates();
    void largerFonts_data();
    void largerFonts();
    void picture();

private:
    QDateEdit* dateEdit() const { return form_->DatePanel->dateEdit(); }
    ThroughTimePanel* panel() const { return form_->findChild<ThroughTimePanel*>(); }
    TimePlot* plot() const { return panel()->TimePlotWidget; }
    // The old map's part of the map-and-compass panel, which the strip feeds.
    MapDeclinationPart* mapPart() const { return form_->findChild<NorthsPanel*>()->MapDeclinationWidget; }
    // Opens the side column's section that holds control, if one does, and lets it be laid out:
    // a closed section's page keeps the tab widget's default size (100 x 30), its children
    // squeezed into it, and is drawn so by a grab.
    void openSectionOf(const QWidget* control) const {
        for (int i = 0; i < form_->Sections->count(); ++i) {
            if (form_->Sections->widget(i) == control || form_->Sections->widget(i)->isAncestorOf(control))
                form_->Sections->setCurrentIndex(i);
        }
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    QTemporaryDir userData_;
    std::unique_ptr<MessageBoxCloser> boxes_;
    std::unique_ptr<DeclinaisonForm> form_;
};

void TestThroughTime::initTestCase() {
    QVERIFY(userData_.isValid());
    qputenv("XDG_DATA_HOME", userData_.path().toUtf8());
    QVERIFY(QDir::setCurrent(kLibrary));
}

void TestThroughTime::init() {
    boxes_ = std::make_unique<MessageBoxCloser>();
    form_ = std::make_unique<DeclinaisonForm>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get(), kEventBound_ms));
    QVERIFY(panel());
}

void TestThroughTime::cleanup() {
    form_.reset();
    boxes_.reset();
}

void TestThroughTime::plotPointsAgainstTheModel_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("model");
    QTest::newRow("first day") << QDate(1900, 1, 1) << "IGRF-14";
    QTest::newRow("before the 1905 epoch") << QDate(1904, 12, 1) << "IGRF-14";
    QTest::newRow("the 1905 epoch") << QDate(1905, 1, 1) << "IGRF-14";
    QTest::newRow("before the 1945 epoch (first definitive)") << QDate(1944, 12, 1) << "IGRF-14";
    QTest::newRow("the 1945 epoch") << QDate(1945, 1, 1) << "IGRF-14";
    QTest::newRow("before the 2020 epoch") << QDate(2019, 12, 1) << "IGRF-14";
    QTest::newRow("the 2020 epoch") << QDate(2020, 1, 1) << "IGRF-14";
    QTest::newRow("last month of IGRF") << QDate(2024, 12, 1) << "IGRF-14";
    QTest::newRow("first of WMM-2025") << QDate(2025, 1, 1) << "WMM-2025";
    QTest::newRow("last month") << QDate(2029, 12, 1) << "WMM-2025";
}

void TestThroughTime::plotPointsAgainstTheModel() {
    QFETCH(QDate, date);
    QFETCH(QString, model);
    const auto& points = plot()->points();
    // One a month from 1900-01 to 2029-12.
    QCOMPARE(points.size(), std::size_t(130 * 12));
    const auto index = std::size_t((date.year() - 1900) * 12 + date.month() - 1);
    const cli::SeriesRow& point = points[index];
    QCOMPARE(QString::fromStdString(model::iso_date(point.date)), date.toString(Qt::ISODate));
    QCOMPARE(QString::fromStdString(point.model), model);
    const double expected = referenceDeclination(date, kLatitude, kLongitude);
    QVERIFY2(std::abs(point.declination_deg - expected) <= kPlotTolerance_deg,
             qPrintable(QString::number(point.declination_deg, 'f', 6) + QStringLiteral(" vs ") +
                        QString::number(expected, 'f', 6)));
}

void TestThroughTime::followsThePlaceAndTheDate() {
    QCOMPARE(plot()->markedDate(), dateEdit()->date());
    const QDate day(1962, 5, 1);
    dateEdit()->setDate(day);
    QCOMPARE(plot()->markedDate(), day);

    form_->LatitudeLineEdit->setText(QStringLiteral("-33.9"));
    form_->LongitudeLineEdit->setText(QStringLiteral("18.4"));
    const auto& points = plot()->points();
    QCOMPARE(points.size(), std::size_t(130 * 12));
    for (const QDate& date : {QDate(1900, 1, 1), QDate(1962, 5, 1), QDate(2026, 6, 1)}) {
        const auto index = std::size_t((date.year() - 1900) * 12 + date.month() - 1);
        const double expected = referenceDeclination(date, -33.9, 18.4);
        QVERIFY2(std::abs(points[index].declination_deg - expected) <= kPlotTolerance_deg,
                 qPrintable(date.toString(Qt::ISODate)));
    }
}

void TestThroughTime::cursorReadsAPoint() {
    plot()->setFocus();
    QTest::keyClick(plot(), Qt::Key_Home);
    QCOMPARE(plot()->pointerIndex(), 0);
    QTest::keyClick(plot(), Qt::Key_PageDown);
    QTest::keyClick(plot(), Qt::Key_Right);
    QCOMPARE(plot()->pointerIndex(), 13);
    const QString text = plot()->pointerText();
    QVERIFY2(text.startsWith(QStringLiteral("1901-02-01: ")) && text.endsWith(QStringLiteral("(IGRF-14)")),
             qPrintable(text));
    QVERIFY2(plot()->accessibleDescription().contains(text), qPrintable(plot()->accessibleDescription()));
    QTest::keyClick(plot(), Qt::Key_End);
    QCOMPARE(plot()->pointerIndex(), 130 * 12 - 1);
}

void TestThroughTime::mapDeclinationBesideTheModel() {
    const QDate day(2026, 6, 1);
    dateEdit()->setDate(day);
    mapPart()->MapDeclinationLineEdit->setText(QStringLiteral("4\u00b030'W 1985 8'E"));
    // By hand: -4.5 + 8/60 * (2026.4137 - 1985) = -4.5 + 5.5218 = 1.0218 degrees, 1°01' E.
    const double map_deg = -4.5 + 8.0 / 60.0 * (decimalYear(day) - 1985.0);
    QVERIFY(std::abs(map_deg - 1.0218) < 1e-3);
    const double model_deg = form_->DeclinaisonLabel->text().toDouble();
    const QString text = mapPart()->MapDeclinationLabel->text();
    QVERIFY2(text.contains(DeclinationText::angle(map_deg)), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("WMM-2025")), qPrintable(text));
    QVERIFY2(std::abs(model_deg - referenceDeclination(day, kLatitude, kLongitude)) < 0.01, qPrintable(text));

    // The difference written is that of the two angles written: they add up to the minute.
    const QRegularExpression angles(QStringLiteral("(\\d+)\u00b0(\\d\\d)\u2032( [EW])?"));
    QList<long> minutes;
    for (const QRegularExpressionMatch& m : angles.globalMatch(text)) {
        const long size = m.captured(1).toLong() * 60 + m.captured(2).toLong();
        minutes << (m.captured(3) == QStringLiteral(" W") ? -size : size);
    }
    QCOMPARE(minutes.size(), 3);
    QCOMPARE(minutes[2], minutes[1] - minutes[0]);

    // A decimal comma, as French or German write it, is read in every locale.
    mapPart()->MapDeclinationLineEdit->setText(QStringLiteral("4,5 1985 0,1"));
    const double commaMap_deg = 4.5 + 0.1 * (decimalYear(day) - 1985.0);
    QVERIFY2(mapPart()->MapDeclinationLabel->text().contains(DeclinationText::angle(commaMap_deg)),
             qPrintable(mapPart()->MapDeclinationLabel->text()));

    mapPart()->MapDeclinationLineEdit->setText(QStringLiteral("4 degrees"));
    QVERIFY2(mapPart()->MapDeclinationLabel->text().startsWith(QStringLiteral("Not understood")),
             qPrintable(mapPart()->MapDeclinationLabel->text()));
}

void TestThroughTime::bearingCarriedToAnotherDate() {
    auto* norths = form_->findChild<NorthsPanel*>();
    QVERIFY(norths);
    const QDate then(1962, 5, 1), now(2026, 1, 1);
    dateEdit()->setDate(then);
    panel()->CarryDateEdit->setDate(now);
    norths->NorthComboBox->setCurrentIndex(2);  // from magnetic
    norths->BearingLineEdit->setText(QStringLiteral("45"));
    // True = magnetic + declination then; magnetic now = true - declination now.
    const double trueBearing = 45.0 + referenceDeclination(then, kLatitude, kLongitude);
    const double magneticNow = trueBearing - referenceDeclination(now, kLatitude, kLongitude);
    const QString text = panel()->CarriedBearingLabel->text();
    // Written one way in every locale: a decimal point.
    QVERIFY2(text.contains(QString::number(trueBearing, 'f', 1) + QStringLiteral("\u00b0")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("2026-01-01: ") + QString::number(magneticNow, 'f', 1)), qPrintable(text));
    QVERIFY2(!text.contains(QLatin1Char(',')), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("WMM-2025")), qPrintable(text));
}

void TestThroughTime::wholeField() {
    const QDate day(1962, 5, 1);
    dateEdit()->setDate(day);
    ReferenceModel reference;
    QVERIFY(read_reference_igrf(kIgrfTable, decimalYear(day), &reference));
    const ReferenceField field = reference_field(reference, kLatitude, kLongitude, 0.0, decimalYear(day));
    const ReferenceRate rate = reference_rate(reference, kLatitude, kLongitude, 0.0, decimalYear(day));
    const QString text = panel()->FieldText->toPlainText();
    QVERIFY2(text.contains(QStringLiteral("IGRF-14, 1962-05-01")), qPrintable(text));
    // Numbers to copy, written one way in every locale: a decimal point, no group separator.
    const QLocale locale = QLocale::c();
    for (const auto& [name, value, change] : {std::tuple{"X", field.x, rate.dx}, std::tuple{"Z", field.z, rate.dz}}) {
        const QString line =
            text.split(QLatin1Char('\n'))
                .filter(QRegularExpression(QStringLiteral("^") + QLatin1String(name) + QStringLiteral(" ")))
                .value(0);
        QVERIFY2(!line.contains(QLatin1Char(',')), qPrintable(line));
        QVERIFY2(line.contains(locale.toString(value, 'f', 2)), qPrintable(line));
        QVERIFY2(line.contains(locale.toString(change, 'f', 2)), qPrintable(line));
    }
}

// Under a dark desktop palette every text of the strip is light on dark, at least 4.5:1 apart
// on the drawn pixels (at 2x in ui.throughtime.dark_2x).
void TestThroughTime::darkPalette() {
    struct RestorePalette {
        QPalette palette = QApplication::palette();
        ~RestorePalette() { QApplication::setPalette(palette); }
    } restore;
    cleanup();
    QApplication::setPalette(darkwindow::darkPalette());
    init();
    mapPart()->MapDeclinationLineEdit->setText(QStringLiteral("4\u00b030'W 1985 8'E"));
    form_->findChild<NorthsPanel*>()->BearingLineEdit->setText(QStringLiteral("45"));
    // The section through time and the field's own section, in the side column, which scrolls
    // where the screen is short: their own pixels are read, each section open as a user sees it.
    QCoreApplication::processEvents();  // the texts set above, laid out
    openSectionOf(panel());
    QStringList faults = darkwindow::faults(darkwindow::grab(panel()), panel(), {},
                                            {panel()->CarryDateEdit, panel()->CarriedBearingLabel});
    openSectionOf(panel()->FieldText);
    faults << darkwindow::faults(darkwindow::grab(panel()->FieldText), panel()->FieldText, {}, {panel()->FieldText});
    // The old map's part, in the map-and-compass panel beside it.
    openSectionOf(mapPart());
    faults << darkwindow::faults(
        darkwindow::grab(mapPart()), mapPart(), {},
        {mapPart()->MapDeclinationCaption, mapPart()->MapDeclinationLineEdit, mapPart()->MapDeclinationLabel});
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// A model added to the user's library (as --add-model does) answers its own dates in the
// window: the date row reaches its last day, and the plot runs to it.
void TestThroughTime::userModelAnswersItsDates() {
    QFile shipped(QString::fromStdString(kWmm2025));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    QByteArray bytes = shipped.readAll();
    bytes.replace(0, bytes.indexOf('\n'), "    2030.0          WMM-2030       12/01/2029");
    QTemporaryDir folder;
    QFile next(folder.filePath(QStringLiteral("wmm2030.cof")));
    QVERIFY(next.open(QIODevice::WriteOnly));
    next.write(bytes);
    next.close();
    const std::string user = model::user_library_folder();
    QCOMPARE(QString::fromStdString(user), userData_.path() + QStringLiteral("/declimap/models"));
    const model::Result<model::AddedModel> added =
        model::add_model(next.fileName().toStdString(), user, kLibrary.toStdString(), false);
    QVERIFY2(added, added ? "" : added.error().located().c_str());
    struct RemoveUserLibrary {
        QString path;
        ~RemoveUserLibrary() { QDir(path).removeRecursively(); }
    } remove{userData_.path() + QStringLiteral("/declimap")};

    cleanup();
    init();
    QCOMPARE(dateEdit()->maximumDate(), QDate(2034, 12, 31));
    dateEdit()->setDate(QDate(2031, 6, 1));
    QVERIFY2(form_->DetailsLabel->text().contains(QStringLiteral("WMM-2030, 2031-06-01")),
             qPrintable(form_->DetailsLabel->text()));
    QCOMPARE(plot()->points().size(), std::size_t(135 * 12));
    QCOMPARE(QString::fromStdString(plot()->points().back().model), QStringLiteral("WMM-2030"));
}

void TestThroughTime::largerFonts_data() {
    QTest::addColumn<double>("points");
    QTest::newRow("11 pt") << 11.0;
    QTest::newRow("13 pt") << 13.0;
}

// At the desktop's larger fonts every control of the strip keeps at least its minimum height
// and none reaches past the strip: the layout shares the room.
void TestThroughTime::largerFonts() {
    QFETCH(double, points);
    const QFont before = QApplication::font();
    struct RestoreFont {
        QFont font;
        ~RestoreFont() { QApplication::setFont(font); }
    } restore{before};
    QFont larger = before;
    larger.setPointSizeF(points);
    QApplication::setFont(larger);
    cleanup();
    init();
    mapPart()->MapDeclinationLineEdit->setText(QStringLiteral("4\u00b030'W 1985 8'E"));
    QCoreApplication::processEvents();
    // Each control inside what holds it: the window for the plot under the details, the
    // section through time, the field's own section, or the map-and-compass panel for the old map.
    auto* norths = form_->findChild<NorthsPanel*>();
    const struct {
        QWidget* control;
        QWidget* within;
    } placedIn[] = {{plot(), form_.get()},
                    {panel()->CarryDateEdit, panel()},
                    {panel()->FieldText, panel()->FieldText->parentWidget()},
                    {mapPart()->MapDeclinationLineEdit, norths},
                    {mapPart()->MapDeclinationLabel, norths}};
    for (const auto& [control, within] : placedIn) {
        openSectionOf(control);
        const QRect placed(control->mapTo(within, QPoint(0, 0)), control->size());
        QVERIFY2(within->rect().contains(placed), qPrintable(control->objectName()));
        QVERIFY2(control->height() >= control->minimumSizeHint().height(), qPrintable(control->objectName()));
    }
    // The comparison's wrapped lines all shown: the label as tall as its text asks at its width,
    // once the rows have settled (in posted events, a round or two after the text changed).
    QLabel* answer = mapPart()->MapDeclinationLabel;
    QTRY_VERIFY_WITH_TIMEOUT(answer->height() >= answer->heightForWidth(answer->width()), kEventBound_ms);
}

void TestThroughTime::picture() {
    const QString folder = qEnvironmentVariable("DECLIMAP_PICTURES");
    if (folder.isEmpty())
        QSKIP("DECLIMAP_PICTURES is not set");
    const bool dark = qEnvironmentVariableIsSet("DECLIMAP_PICTURES_DARK");
    if (dark) {
        cleanup();
        QApplication::setPalette(darkwindow::darkPalette());
        init();
    }
    dateEdit()->setDate(QDate(1962, 5, 1));
    mapPart()->MapDeclinationLineEdit->setText(QStringLiteral("4\u00b030'W 1985 8'E"));
    plot()->setFocus();
    QTest::keyClick(plot(), Qt::Key_Home);
    for (int i = 0; i < 62; ++i)
        QTest::keyClick(plot(), Qt::Key_PageDown);
    // The plot under the details, whole in the window; the old map's comparison in view in
    // the side column (which scrolls on a short screen).
    auto* column = form_->findChild<ui::SideColumn*>();
    QVERIFY(column);
    QCoreApplication::processEvents();
    column->ensureWidgetVisible(mapPart()->MapDeclinationLineEdit, 0, 0);
    QCoreApplication::processEvents();
    QVERIFY(form_->rect().contains(QRect(plot()->mapTo(form_.get(), QPoint(0, 0)), plot()->size())));
    // The chart is drawn off the GUI thread: the picture shows it once it is the day's model's.
    const LiveChart* chart = form_->MondePixMapLabel->findChild<LiveChart*>();
    QVERIFY(chart);
    QTRY_VERIFY_WITH_TIMEOUT(
        chart->shownCaption().startsWith(QLatin1String("IGRF-14")) && chart->drawingsRunning() == 0, kEventBound_ms);
    QCoreApplication::processEvents();
    const bool twice = form_->devicePixelRatioF() > 1.5;
    const QString name = QStringLiteral("/timeplot") + (dark ? QStringLiteral("-dark") : QString()) +
                         (twice ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
    QVERIFY(form_->grab().save(folder + name));
}

QTEST_MAIN(TestThroughTime)
#include "throughtime_test.moc"
