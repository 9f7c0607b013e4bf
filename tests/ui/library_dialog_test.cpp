// The dialog started in a model library: the date row shows today, today's model answers with
// no warning, a day picked with the keyboard or set in the field brings its own model (IGRF-14
// for 1962-05-01) to the result, the details and the chart; the range is the library's days.
// Offscreen, in the repository's data/models. CTest runs it with the clock set by faketime
// too (DECLIMAP_TEST_TODAY names that day).
#include <QtTest>

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

#include "chart/declinationchart.h"
#include "model/geomag.h"
#include "model/modellibrary.h"
#include "tests/reference/reference_field.h"
#include "tests/ui/darkwindow.h"
#include "tests/ui/eventbound.h"
#include "tests/ui/messageboxcloser.h"
#include "ui/datepanel.h"
#include "ui/declinaisonform.h"
#include "ui/livechart.h"
#include "ui/northspanel.h"
#include "ui/placesearch.h"

namespace {

const QString kLibrary = QStringLiteral(DECLIMAP_SOURCE_DIR "/data/models");
const std::string kIgrfTable = DECLIMAP_SOURCE_DIR "/data/models/IGRF14/igrf14coeffs.txt";
const std::string kWmm2025 = DECLIMAP_SOURCE_DIR "/data/models/WMM2025/WMM.COF";
constexpr double kLatitude = 47.92, kLongitude = -5.53;  // the dialog's default place

double decimalYear(const QDate& date) {
    return model::decimal_year(model::CivilDate{date.year(), date.month(), date.day()});
}

}  // namespace

class TestLibraryDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsOnTodayWithTodaysModel();
    void aDayPickedBringsItsModelAndChart();
    void theKeyboardAloneReachesAnyDay();
    void theFieldHoldsTheLibrarysDaysOnly();
    void aCoefficientFolderKeepsTheDesign();
    void aDayInAGapIsRefusedInPlace();
    void aFaultyModelIsNamedAndTheRestAnswers();
    void darkPalette();
    void picture();

private:
    QDateEdit* dateEdit() const { return form_->DatePanel->dateEdit(); }
    // The result shown, as a number.
    double shownDeclination() const { return form_->DeclinaisonLabel->text().toDouble(); }

    std::unique_ptr<MessageBoxCloser> boxes_;
    std::unique_ptr<DeclinaisonForm> form_;
};

void TestLibraryDialog::initTestCase() { QVERIFY(QDir::setCurrent(kLibrary)); }

void TestLibraryDialog::init() {
    boxes_ = std::make_unique<MessageBoxCloser>();
    form_ = std::make_unique<DeclinaisonForm>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get(), kEventBound_ms));
}

void TestLibraryDialog::cleanup() {
    form_.reset();
    boxes_.reset();
}

void TestLibraryDialog::startsOnTodayWithTodaysModel() {
    const QDate today = QDate::currentDate();
    const QByteArray expectedToday = qgetenv("DECLIMAP_TEST_TODAY");
    if (!expectedToday.isEmpty())
        QCOMPARE(today.toString(Qt::ISODate), QString::fromLatin1(expectedToday));
    // No warning: the library holds today.
    QCOMPARE(boxes_->take(), QStringList());
    QVERIFY(form_->DatePanel);
    QCOMPARE(dateEdit()->date(), today);
    QCOMPARE(dateEdit()->displayFormat(), QStringLiteral("yyyy-MM-dd"));
    QVERIFY(dateEdit()->calendarPopup());
    // A row of the side column, right of the chart, between the search and map and compass.
    QCOMPARE(form_->DatePanel->mapTo(form_.get(), QPoint(0, 0)).x(), 590);
    QVERIFY(form_->DatePanel->y() > form_->findChild<PlaceSearch*>()->geometry().bottom());
    QVERIFY(form_->width() >= 845);
    // The year box shows the date's year and leaves the choosing to the date.
    QVERIFY(!form_->YearComboBox->isEnabled());
    QCOMPARE(form_->YearComboBox->currentText(), QString::number(today.year()));

    const QString details = form_->DetailsLabel->text();
    QVERIFY2(details.contains(QStringLiteral("WMM-2025, ") + today.toString(Qt::ISODate)), qPrintable(details));
    // WMM-2025 publishes its uncertainty: about a third of a degree at Brest.
    QVERIFY2(details.contains(QStringLiteral("± 0°2")), qPrintable(details));

    ReferenceModel reference;
    QVERIFY(read_reference_model(kWmm2025, &reference));
    const double expected = reference_field(reference, kLatitude, kLongitude, 0.0, decimalYear(today)).dec;
    // Two decimals shown, 0.01 degree the model's promise.
    QVERIFY2(std::abs(shownDeclination() - expected) <= 0.015,
             qPrintable(form_->DeclinaisonLabel->text() + QStringLiteral(" vs ") + QString::number(expected)));
}

void TestLibraryDialog::aDayPickedBringsItsModelAndChart() {
    LiveChart* chart = form_->MondePixMapLabel->findChild<LiveChart*>();
    QVERIFY(chart);
    const QDate day(1962, 5, 1);
    dateEdit()->setDate(day);

    const double year = decimalYear(day);
    ReferenceModel reference;
    QVERIFY(read_reference_igrf(kIgrfTable, year, &reference));
    const double expected = reference_field(reference, kLatitude, kLongitude, 0.0, year).dec;
    QVERIFY2(std::abs(shownDeclination() - expected) <= 0.015,
             qPrintable(form_->DeclinaisonLabel->text() + QStringLiteral(" vs ") + QString::number(expected)));
    const QString details = form_->DetailsLabel->text();
    QVERIFY2(details.contains(QStringLiteral("IGRF-14, 1962-05-01")), qPrintable(details));
    // IGRF-14 publishes no error model: no figure.
    QVERIFY2(!details.contains(QStringLiteral("±")), qPrintable(details));
    QCOMPARE(form_->YearComboBox->currentText(), QStringLiteral("1962"));

    // The chart of that model at that day replaces the one before.
    const QString caption = QStringLiteral("IGRF-14 \u00b7 1962-05-01");
    QTRY_COMPARE_WITH_TIMEOUT(chart->shownCaption(), caption, kEventBound_ms);
    model::ModelLibrary library;
    std::string error;
    QVERIFY(model::ModelLibrary::open(kLibrary.toStdString(), &library, &error));
    const MagneticModel igrf(library.at(*library.find("IGRF14"), year));
    chart::ChartOptions options;
    options.size = form_->MondePixMapLabel->size();
    options.caption = caption;
    const QImage expectedChart =
        chart::drawChart(igrf, float(year), form_->MondePixMapLabel->devicePixelRatioF(), options);
    QCOMPARE(form_->MondePixMapLabel->pixmap().toImage().convertToFormat(expectedChart.format()), expectedChart);

    // Back to a day of WMM-2025.
    dateEdit()->setDate(QDate(2025, 1, 1));
    QVERIFY(form_->DetailsLabel->text().contains(QStringLiteral("WMM-2025, 2025-01-01")));
    dateEdit()->setDate(QDate(2024, 12, 31));
    QVERIFY(form_->DetailsLabel->text().contains(QStringLiteral("IGRF-14, 2024-12-31")));
}

void TestLibraryDialog::theKeyboardAloneReachesAnyDay() {
    // Tab from the longitude reaches the date; eight digits fill year, month and day in turn.
    form_->LongitudeLineEdit->setFocus();
    QTest::keyClick(form_->LongitudeLineEdit, Qt::Key_Tab);
    QTRY_VERIFY_WITH_TIMEOUT(dateEdit()->hasFocus(), kEventBound_ms);
    // Tab selects the year, the first section; each section full moves on to the next.
    QCOMPARE(dateEdit()->currentSection(), QDateTimeEdit::YearSection);
    QTest::keyClicks(dateEdit(), QStringLiteral("19620501"));
    QCOMPARE(dateEdit()->date(), QDate(1962, 5, 1));
    QVERIFY(form_->DetailsLabel->text().contains(QStringLiteral("IGRF-14, 1962-05-01")));
    // The next Tab goes on to the altitude, as the year box's did.
    QTest::keyClick(dateEdit(), Qt::Key_Tab);
    QTRY_VERIFY_WITH_TIMEOUT(form_->AltitudeLineEdit->hasFocus(), kEventBound_ms);
}

void TestLibraryDialog::theFieldHoldsTheLibrarysDaysOnly() {
    QCOMPARE(dateEdit()->minimumDate(), QDate(1900, 1, 1));
    QCOMPARE(dateEdit()->maximumDate(), QDate(2029, 12, 31));
    dateEdit()->setDate(QDate(1899, 12, 31));
    QCOMPARE(dateEdit()->date(), QDate(1900, 1, 1));
    QVERIFY(form_->DetailsLabel->text().contains(QStringLiteral("IGRF-14, 1900-01-01")));
    dateEdit()->setDate(QDate(2030, 1, 1));
    QCOMPARE(dateEdit()->date(), QDate(2029, 12, 31));
    QVERIFY(form_->DetailsLabel->text().contains(QStringLiteral("WMM-2025, 2029-12-31")));
    // The calendar of the popup offers the same days.
    QVERIFY(dateEdit()->calendarWidget());
    QCOMPARE(dateEdit()->calendarWidget()->minimumDate(), QDate(1900, 1, 1));
    QCOMPARE(dateEdit()->calendarWidget()->maximumDate(), QDate(2029, 12, 31));
    QCOMPARE(dateEdit()->accessibleName(), QStringLiteral("Date"));
    QCOMPARE(form_->DatePanel->caption()->buddy(), dateEdit());
}

// In a folder with WMM.COF, even one inside the library, the dialog is the designed one: no
// date row, the year box with the model's six years.
void TestLibraryDialog::aCoefficientFolderKeepsTheDesign() {
    for (const QString& folder : {QStringLiteral(DECLIMAP_SOURCE_DIR "/data"), kLibrary + QStringLiteral("/WMM2020")}) {
        QVERIFY(QDir::setCurrent(folder));
        DeclinaisonForm designed;
        boxes_->take();  // the life-span warning: these models' years are past
        QVERIFY(!designed.DatePanel);
        QVERIFY(!designed.findChild<QDateEdit*>());
        QVERIFY(designed.YearComboBox->isEnabled());
        QCOMPARE(designed.YearComboBox->count(), 6);
        QVERIFY(!designed.DetailsLabel->text().contains(QStringLiteral("IGRF")));
    }
    QVERIFY(QDir::setCurrent(kLibrary));
}

// Under a dark desktop palette the side column follows it as the rest of the window does: the
// date row's caption and field, and every other text, light on dark and at least 4.5:1 apart
// on the drawn pixels (at 1x here, at 2x in ui.library_dialog.dark_2x).
// A library of WMM-2015v2 and WMM-2025 alone: stepping the year through 2020 to 2024 reaches
// days no model answers. Each is refused beside the date field, without a box and without a
// result; on either side of the gap the models answer again.
void TestLibraryDialog::aDayInAGapIsRefusedInPlace() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char* folder : {"WMM2015v2", "WMM2025"}) {
        QVERIFY(QDir(dir.path()).mkdir(QString::fromLatin1(folder)));
        QVERIFY(QFile::copy(kLibrary + QLatin1Char('/') + QLatin1String(folder) + QStringLiteral("/WMM.COF"),
                            dir.filePath(QLatin1String(folder) + QStringLiteral("/WMM.COF"))));
    }
    form_.reset();
    QVERIFY(QDir::setCurrent(dir.path()));
    form_ = std::make_unique<DeclinaisonForm>();
    QVERIFY(QDir::setCurrent(kLibrary));
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get(), kEventBound_ms));
    QCOMPARE(dateEdit()->minimumDate(), QDate(2015, 1, 1));
    QCOMPARE(dateEdit()->maximumDate(), QDate(2029, 12, 31));

    dateEdit()->setDate(QDate(2018, 6, 1));
    dateEdit()->setFocus();
    dateEdit()->setCurrentSection(QDateTimeEdit::YearSection);
    for (int year = 2018; year <= 2027; ++year) {
        QCOMPARE(dateEdit()->date(), QDate(year, 6, 1));
        const bool gap = year >= 2020 && year <= 2024;
        QCOMPARE(form_->DatePanel->refusalLabel()->text().isEmpty(), !gap);
        QCOMPARE(form_->DeclinaisonLabel->text().isEmpty(), gap);
        if (gap) {
            const QString details = form_->DetailsLabel->text();
            QCOMPARE(details, QStringLiteral("No model for %1-06-01: the library covers 2015-01-01 to 2019-12-31 "
                                             "and 2025-01-01 to 2029-12-31.")
                                  .arg(year));
            QVERIFY(dateEdit()->accessibleDescription().startsWith(QStringLiteral("No model for this day")));
        } else {
            QVERIFY2(form_->DetailsLabel->text().contains(year < 2020 ? QStringLiteral("WMM-2015v2")
                                                                       : QStringLiteral("WMM-2025")),
                     qPrintable(form_->DetailsLabel->text()));
        }
        QTest::keyClick(dateEdit(), Qt::Key_Up);
    }
    QCOMPARE(boxes_->take(), QStringList());
    const QString pictures = qEnvironmentVariable("DECLIMAP_PICTURES");
    if (!pictures.isEmpty()) {
        dateEdit()->setDate(QDate(2022, 6, 1));
        const bool twice = form_->devicePixelRatioF() > 1.5;
        QVERIFY(form_->grab().save(pictures + (twice ? QStringLiteral("/library-gap@2x.png")
                                                     : QStringLiteral("/library-gap.png"))));
    }
}

// A WMM.COF the loader refuses, in a folder of the library: one box names it with its file,
// line and reason, and the other model answers.
void TestLibraryDialog::aFaultyModelIsNamedAndTheRestAnswers() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("WMM2025")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("WMMjunk")));
    QVERIFY(QFile::copy(kLibrary + QStringLiteral("/WMM2025/WMM.COF"), dir.filePath(QStringLiteral("WMM2025/WMM.COF"))));
    QFile junk(dir.filePath(QStringLiteral("WMMjunk/WMM.COF")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("junk\n");
    junk.close();
    form_.reset();
    boxes_->take();
    QVERIFY(QDir::setCurrent(dir.path()));
    form_ = std::make_unique<DeclinaisonForm>();
    QVERIFY(QDir::setCurrent(kLibrary));
    const QStringList boxes = boxes_->take();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.front().contains(QStringLiteral("WMMjunk left out: ") + dir.path() +
                                    QStringLiteral("/WMMjunk/WMM.COF: line 1: the first line is not an epoch and a "
                                                   "model name")),
             qPrintable(boxes.front()));
    dateEdit()->setDate(QDate(2026, 6, 1));
    QVERIFY(!form_->DeclinaisonLabel->text().isEmpty());
    QVERIFY(form_->DetailsLabel->text().contains(QStringLiteral("WMM-2025")));
}

void TestLibraryDialog::darkPalette() {
    struct RestorePalette {
        QPalette palette = QApplication::palette();
        ~RestorePalette() { QApplication::setPalette(palette); }
    } restore;
    form_.reset();
    QApplication::setPalette(darkwindow::darkPalette());
    form_ = std::make_unique<DeclinaisonForm>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get(), kEventBound_ms));
    QVERIFY(form_->DatePanel);
    auto* norths = form_->findChild<NorthsPanel*>();
    QVERIFY(norths);
    norths->BearingLineEdit->setText(QStringLiteral("45"));  // each of its fields shows a text
    // The place search with a text typed and refused: its caption, field and status all show.
    auto* search = form_->findChild<PlaceSearch*>();
    QVERIFY(search);
    search->field()->setFocus();
    QTest::keyClicks(search->field(), QStringLiteral("95 10"));
    QVERIFY(!search->statusLabel()->text().isEmpty());

    const QStringList faults = darkwindow::faults(
        darkwindow::grab(form_.get()), form_.get(),
        // The window between the chart and the captions, and the side column above the date.
        {QRect(0, 321, 581, 7), QRect(590, 0, 250, 90)},
        {form_->DatePanel->caption(), dateEdit(), form_->textLabel1, form_->textLabel2, form_->textLabel3,
         form_->textLabel5, form_->textLabel4, form_->LatitudeLineEdit, form_->LongitudeLineEdit,
         form_->AltitudeLineEdit, form_->YearComboBox, form_->DeclinaisonLabel, form_->DetailsLabel,
         form_->QuitPushButton, norths->GridLabel, norths->BearingLineEdit, norths->NorthComboBox,
         norths->UnitComboBox, search->caption(), search->field(), search->statusLabel()});
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // The bearings' answer at the foot of the column, scrolled into view where the screen is
    // too small for the whole column (at 2x).
    if (auto* column = form_->findChild<QScrollArea*>())
        column->ensureWidgetVisible(norths->BearingsLabel);
    const QStringList footFaults =
        darkwindow::faults(darkwindow::grab(form_.get()), form_.get(), {}, {norths->BearingsLabel});
    QVERIFY2(footFaults.isEmpty(), qPrintable(footFaults.join(QLatin1Char('\n'))));
}

// With DECLIMAP_PICTURES set to a folder: the dialog on 1962-05-01 once its chart is shown,
// saved there as library.png (library@2x.png at a scale factor of 2), to be looked at.
void TestLibraryDialog::picture() {
    const QString folder = qEnvironmentVariable("DECLIMAP_PICTURES");
    if (folder.isEmpty())
        QSKIP("DECLIMAP_PICTURES is not set");
    dateEdit()->setDate(QDate(1962, 5, 1));
    LiveChart* chart = form_->MondePixMapLabel->findChild<LiveChart*>();
    QTRY_COMPARE_WITH_TIMEOUT(chart->shownCaption(), QStringLiteral("IGRF-14 \u00b7 1962-05-01"), kEventBound_ms);
    const bool twice = form_->devicePixelRatioF() > 1.5;
    QVERIFY(form_->grab().save(folder + (twice ? QStringLiteral("/library@2x.png") : QStringLiteral("/library.png"))));
}

QTEST_MAIN(TestLibraryDialog)
#include "library_dialog_test.moc"
