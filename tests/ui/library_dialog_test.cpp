// The dialog started in a model library: the date row shows today, today's model answers with
// no warning, a day picked with the keyboard or set in the field brings its own model (IGRF-14
// for 1962-05-01) to the result, the details and the chart; the range is the library's days, and a
// day typed or stepped to outside them is refused beside the field, the day shown kept.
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
#include "ui/datefield.h"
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
    void theDigitsTypedSayWhyADayIsRefused_data();
    void theDigitsTypedSayWhyADayIsRefused();
    void aDayTypedOutsideTheDaysIsRefusedInPlace_data();
    void aDayTypedOutsideTheDaysIsRefusedInPlace();
    void theRefusalFollowsTheDigitsAsTheyCome();
    void aStepPastTheEndsIsRefusedInPlace_data();
    void aStepPastTheEndsIsRefusedInPlace();
    void aCoefficientFolderKeepsTheDesign();
    void aDayInAGapIsRefusedInPlace();
    void aFaultyModelIsNamedAndTheRestAnswers();
    void darkPalette();
    void picture();

private:
    QDateEdit* dateEdit() const { return form_->DatePanel->dateEdit(); }
    // What is said on the line reserved under the date field, empty where nothing is.
    QString refusalShown() const { return form_->DatePanel->refusalLabel()->text(); }
    // The field with the keyboard's focus and its first part, the year, selected: as a Tab
    // from the search above it leaves it.
    void startTypingIn(const QDate& shown);
    // The result shown, as a number.
    double shownDeclination() const { return form_->DeclinaisonLabel->text().toDouble(); }

    std::unique_ptr<MessageBoxCloser> boxes_;
    std::unique_ptr<DeclinaisonForm> form_;
};

void TestLibraryDialog::initTestCase() {
    QVERIFY(QDir::setCurrent(kLibrary));
}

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
    const model::Result<model::ModelLibrary> opened = model::ModelLibrary::open(kLibrary.toStdString());
    QVERIFY(opened);
    const model::ModelLibrary& library = *opened;
    const MagneticModel igrf(library.at(*library.find("IGRF14"), year));
    chart::ChartOptions options;
    // The dialog draws its chart in the palette shown, at its text size.
    options.textPixelSize = chartTextPixelSize();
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
    // Tab from the search, at the top of the side column, reaches the date; eight digits fill
    // year, month and day in turn.
    QWidget* search = form_->findChild<QWidget*>(QStringLiteral("PlaceSearchLineEdit"));
    search->setFocus();
    QTest::keyClick(search, Qt::Key_Tab);
    QTRY_VERIFY_WITH_TIMEOUT(dateEdit()->hasFocus(), kEventBound_ms);
    // Tab selects the year, the first section; each section full moves on to the next.
    QCOMPARE(dateEdit()->currentSection(), QDateTimeEdit::YearSection);
    QTest::keyClicks(dateEdit(), QStringLiteral("19620501"));
    QCOMPARE(dateEdit()->date(), QDate(1962, 5, 1));
    QVERIFY(form_->DetailsLabel->text().contains(QStringLiteral("IGRF-14, 1962-05-01")));
    // The next Tab goes on to the designed fields, the latitude first.
    QTest::keyClick(dateEdit(), Qt::Key_Tab);
    QTRY_VERIFY_WITH_TIMEOUT(form_->LatitudeLineEdit->hasFocus(), kEventBound_ms);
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

void TestLibraryDialog::startTypingIn(const QDate& shown) {
    dateEdit()->setDate(shown);
    QWidget* search = form_->findChild<QWidget*>(QStringLiteral("PlaceSearchLineEdit"));
    search->setFocus();
    QTest::keyClick(search, Qt::Key_Tab);
    QTRY_VERIFY_WITH_TIMEOUT(dateEdit()->hasFocus(), kEventBound_ms);
    QCOMPARE(dateEdit()->currentSection(), QDateTimeEdit::YearSection);
}

// The reason a day typed is refused, from the digits typed so far (the library's days are
// 1900-01-01 to 2029-12-31): refused as soon as no digit to come can make a day of the library.
void TestLibraryDialog::theDigitsTypedSayWhyADayIsRefused_data() {
    QTest::addColumn<QString>("digits");
    QTest::addColumn<int>("refusal");  // -1 for none: the digits may still become a day
    constexpr int kNone = -1;
    const int after = int(ui::DateField::Refusal::AfterLastDay);
    const int before = int(ui::DateField::Refusal::BeforeFirstDay);
    const int noSuchDay = int(ui::DateField::Refusal::NoSuchDay);
    QTest::newRow("2, 20, 202 may be 2029") << QStringLiteral("202") << kNone;
    QTest::newRow("1 may be 19xx") << QStringLiteral("1") << kNone;
    QTest::newRow("203 is past 2029") << QStringLiteral("203") << after;
    QTest::newRow("3 is past 2029") << QStringLiteral("3") << after;
    QTest::newRow("18 is before 1900") << QStringLiteral("18") << before;
    QTest::newRow("0 is before 1900") << QStringLiteral("0") << before;
    QTest::newRow("the first day") << QStringLiteral("19000101") << kNone;
    QTest::newRow("the day before it") << QStringLiteral("18991231") << before;
    QTest::newRow("the last day") << QStringLiteral("20291231") << kNone;
    QTest::newRow("the day after it") << QStringLiteral("20300101") << after;
    QTest::newRow("month 13") << QStringLiteral("202613") << noSuchDay;
    QTest::newRow("month 0") << QStringLiteral("202600") << noSuchDay;
    QTest::newRow("30 February") << QStringLiteral("20260230") << noSuchDay;
    QTest::newRow("29 February of 2025") << QStringLiteral("20250229") << noSuchDay;
    QTest::newRow("29 February of 2024") << QStringLiteral("20240229") << kNone;
    QTest::newRow("January 32") << QStringLiteral("20260132") << noSuchDay;
    QTest::newRow("month 13 past the last year") << QStringLiteral("203013") << noSuchDay;
}

void TestLibraryDialog::theDigitsTypedSayWhyADayIsRefused() {
    QFETCH(QString, digits);
    QFETCH(int, refusal);
    constexpr int kUntouched = 99;
    auto found = static_cast<ui::DateField::Refusal>(kUntouched);
    const bool refused = ui::DateField::refusalOf(digits, QDate(1900, 1, 1), QDate(2029, 12, 31), &found);
    QCOMPARE(refused, refusal >= 0);
    QCOMPARE(int(found), refused ? refusal : kUntouched);
}

// A day outside the library's days typed in the field: the field keeps the day it showed and
// its result, says why on the line under it, and shows no box; the next entry is taken as usual.
void TestLibraryDialog::aDayTypedOutsideTheDaysIsRefusedInPlace_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("kept");
    QTest::addColumn<QString>("said");
    const QDate shown(2020, 3, 10);
    QTest::newRow("after the last day") << QStringLiteral("20300615") << shown
                                        << QStringLiteral("2030-06-15: no model after 2029-12-31");
    QTest::newRow("before the first day")
        << QStringLiteral("18990615") << shown << QStringLiteral("1899-06-15: no model before 1900-01-01");
    // The year 2026 was a day of the library: the field took it before the month came.
    // Nothing of a refused entry is taken on the way (the year 2026 alone is no date).
    QTest::newRow("month 13") << QStringLiteral("20261301") << shown << QStringLiteral("2026-13-01: no such day");
    QTest::newRow("January 32") << QStringLiteral("20260132") << shown << QStringLiteral("2026-01-32: no such day");
    QTest::newRow("a day of the library") << QStringLiteral("19620501") << QDate(1962, 5, 1) << QString();
}

void TestLibraryDialog::aDayTypedOutsideTheDaysIsRefusedInPlace() {
    QFETCH(QString, typed);
    QFETCH(QDate, kept);
    QFETCH(QString, said);
    startTypingIn(QDate(2020, 3, 10));
    boxes_->take();
    QTest::keyClicks(dateEdit(), typed);

    QCOMPARE(dateEdit()->date(), kept);
    QCOMPARE(dateEdit()->text(), kept.toString(Qt::ISODate));
    QCOMPARE(refusalShown(), said);
    // The line is kept whether or not it says something: the column does not move.
    QVERIFY(form_->DatePanel->refusalLabel()->isVisibleTo(form_.get()));
    if (!said.isEmpty())
        QVERIFY2(dateEdit()->accessibleDescription().startsWith(said), qPrintable(dateEdit()->accessibleDescription()));
    // The result and the details are the kept day's.
    const QString details = form_->DetailsLabel->text();
    QVERIFY2(details.contains(QStringLiteral(", ") + kept.toString(Qt::ISODate)), qPrintable(details));
    QCOMPARE(boxes_->take(), QStringList());

    if (said.isEmpty())
        return;
    // The next entry starts afresh at the year, and a day taken clears what was said.
    QTest::keyClicks(dateEdit(), QStringLiteral("20250102"));
    QCOMPARE(dateEdit()->date(), QDate(2025, 1, 2));
    QCOMPARE(refusalShown(), QString());
    QVERIFY(form_->DetailsLabel->text().contains(QStringLiteral("WMM-2025, 2025-01-02")));
}

// What is said grows with the digits of a refused entry, shown as typed; a key other than a
// digit ends it.
void TestLibraryDialog::theRefusalFollowsTheDigitsAsTheyCome() {
    startTypingIn(QDate(2020, 3, 10));
    QTest::keyClicks(dateEdit(), QStringLiteral("203"));
    QCOMPARE(refusalShown(), QStringLiteral("203: no model after 2029-12-31"));
    QTest::keyClicks(dateEdit(), QStringLiteral("00"));
    QCOMPARE(refusalShown(), QStringLiteral("2030-0: no model after 2029-12-31"));
    QCOMPARE(dateEdit()->text(), QStringLiteral("20300"));
    QCOMPARE(dateEdit()->date(), QDate(2020, 3, 10));
    // Tab ends the refused entry (the day shown comes back) and goes on to the month, as in
    // any entry; digits ended there are the month's.
    QTest::keyClick(dateEdit(), Qt::Key_Tab);
    QCOMPARE(dateEdit()->text(), QStringLiteral("2020-03-10"));
    QCOMPARE(dateEdit()->currentSection(), QDateTimeEdit::MonthSection);
    QTest::keyClicks(dateEdit(), QStringLiteral("06"));
    QTest::keyClick(dateEdit(), Qt::Key_Return);
    QCOMPARE(dateEdit()->date(), QDate(2020, 6, 10));
    QCOMPARE(refusalShown(), QString());
}

// Up or Down past the library's last or first day keeps the day and says it is the last or
// the first (QDateEdit alone did nothing there, or moved to the last day without a word).
void TestLibraryDialog::aStepPastTheEndsIsRefusedInPlace_data() {
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<QDateTimeEdit::Section>("section");
    QTest::addColumn<int>("key");
    QTest::addColumn<QDate>("after");
    QTest::addColumn<QString>("said");
    const QString last = QStringLiteral("2029-12-31 is the last day with a model");
    const QString first = QStringLiteral("1900-01-01 is the first day with a model");
    QTest::newRow("day up from the last")
        << QDate(2029, 12, 31) << QDateTimeEdit::DaySection << int(Qt::Key_Up) << QDate(2029, 12, 31) << last;
    QTest::newRow("month up in the last month")
        << QDate(2029, 12, 15) << QDateTimeEdit::MonthSection << int(Qt::Key_Up) << QDate(2029, 12, 15) << last;
    QTest::newRow("year up in the last year")
        << QDate(2029, 6, 15) << QDateTimeEdit::YearSection << int(Qt::Key_Up) << QDate(2029, 6, 15) << last;
    QTest::newRow("day down from the first")
        << QDate(1900, 1, 1) << QDateTimeEdit::DaySection << int(Qt::Key_Down) << QDate(1900, 1, 1) << first;
    QTest::newRow("year down in the first year")
        << QDate(1900, 6, 15) << QDateTimeEdit::YearSection << int(Qt::Key_Down) << QDate(1900, 6, 15) << first;
    QTest::newRow("day up to the last") << QDate(2029, 12, 30) << QDateTimeEdit::DaySection << int(Qt::Key_Up)
                                        << QDate(2029, 12, 31) << QString();
    QTest::newRow("year down from the last")
        << QDate(2029, 12, 31) << QDateTimeEdit::YearSection << int(Qt::Key_Down) << QDate(2028, 12, 31) << QString();
}

void TestLibraryDialog::aStepPastTheEndsIsRefusedInPlace() {
    QFETCH(QDate, shown);
    QFETCH(QDateTimeEdit::Section, section);
    QFETCH(int, key);
    QFETCH(QDate, after);
    QFETCH(QString, said);
    startTypingIn(shown);
    dateEdit()->setCurrentSection(section);
    boxes_->take();
    QTest::keyClick(dateEdit(), Qt::Key(key));
    QCOMPARE(dateEdit()->date(), after);
    QCOMPARE(refusalShown(), said);
    QVERIFY(form_->DetailsLabel->text().contains(QStringLiteral(", ") + after.toString(Qt::ISODate)));
    QCOMPARE(boxes_->take(), QStringList());
}

// In a folder with WMM.COF, even one inside the library, the dialog is the designed one: no
// date row, the year box with the model's six years.
void TestLibraryDialog::aCoefficientFolderKeepsTheDesign() {
    for (const QString& folder : {QStringLiteral(DECLIMAP_SOURCE_DIR "/data"), kLibrary + QStringLiteral("/WMM2020")}) {
        QVERIFY(QDir::setCurrent(folder));
        DeclinaisonForm designed;
        boxes_->take();  // the life-span warning: these models' years are past
        QVERIFY(!designed.DatePanel);
        QVERIFY(!designed.findChild<QDateEdit*>(QStringLiteral("DateEdit")));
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
        QVERIFY(form_->grab().save(
            pictures + (twice ? QStringLiteral("/library-gap@2x.png") : QStringLiteral("/library-gap.png"))));
    }
}

// A WMM.COF the loader refuses, in a folder of the library: one box names it with its file,
// line and reason, and the other model answers.
void TestLibraryDialog::aFaultyModelIsNamedAndTheRestAnswers() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("WMM2025")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("WMMjunk")));
    QVERIFY(
        QFile::copy(kLibrary + QStringLiteral("/WMM2025/WMM.COF"), dir.filePath(QStringLiteral("WMM2025/WMM.COF"))));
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
         form_->QuitPushButton, search->caption(), search->field(), search->statusLabel()});
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // The bearing converter and its answer lower in the column, scrolled into view where the
    // screen is too small for the whole column (at 2x).
    if (auto* column = form_->findChild<QScrollArea*>())
        column->ensureWidgetVisible(norths->BearingsLabel);
    const QStringList footFaults =
        darkwindow::faults(darkwindow::grab(form_.get()), form_.get(), {},
                           {norths->GridLabel, norths->BearingLineEdit, norths->NorthComboBox, norths->UnitComboBox,
                            norths->BearingsLabel});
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
