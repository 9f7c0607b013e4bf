// The window's date field as people type dates: a whole date in each form (ISO, eight digits,
// the locale's short date) under en_US, fr_FR and de_DE, typed with the caret in each section
// and after Ctrl+A; a few digits ended in one section; refusals said on the reserved line
// under the field and cleared by the next valid day; Up and Down rolling over months and years.
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "tests/ui/eventbound.h"
#include "ui/datefield.h"
#include "ui/datepanel.h"

using ui::DateField;
using ui::DatePanel;

namespace {

// The range handed to the panel. Refusals name these bounds as they are, e.g. "no model before
// 1900-01-01" and "no model after 2029-12-31".
const QDate kFirst(1900, 1, 1);
const QDate kLast(2029, 12, 31);
// The day each test starts on unless startIn is given another. A refused entry leaves the field on
// it, and an entry into one section keeps its other parts: "15" in the day section gives
// 2020-03-15.
const QDate kShown(2020, 3, 10);

// Only names data rows. Any section other than year or month is called "day".
const char* sectionName(QDateTimeEdit::Section section) {
    switch (section) {
        case QDateTimeEdit::YearSection:
            return "year";
        case QDateTimeEdit::MonthSection:
            return "month";
        default:
            return "day";
    }
}

}  // namespace

// Every test function, and every data row, runs on a fresh window, because init and cleanup
// rebuild it each time.
class TestDateField : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void aWholeDateIsTakenWhereverTheCaretIs_data();
    void aWholeDateIsTakenWhereverTheCaretIs();
    void anEntryEndedIsRead_data();
    void anEntryEndedIsRead();
    void whatIsTypedShowsUntilItIsTaken();
    void aRefusalClearsWithTheNextDay();
    void theRefusalLineIsReserved();
    void stepsRollOver_data();
    void stepsRollOver();
    void aStepPastTheRangeIsRefused();

private:
    // The static_cast takes dateEdit() to be a DateField. entry(), the text still being typed
    // (empty when nothing is open), is reached only through it.
    DateField* field() const { return static_cast<DateField*>(panel_->dateEdit()); }
    // Empty while nothing is refused.
    QString said() const { return panel_->refusalLabel()->text(); }
    // The field with the focus, day shown and the caret in section (all selected with ctrlA).
    void startIn(const QLocale& locale, QDateTimeEdit::Section section, bool ctrlA, QDate shown = kShown);

    // Owns the panel through Qt parenting. Resetting it in cleanup deletes the panel as well, and
    // panel_ is set again in the next init.
    std::unique_ptr<QWidget> window_;
    DatePanel* panel_ = nullptr;
};

void TestDateField::init() {
    window_ = std::make_unique<QWidget>();
    // The panel is built with the range and the start day before it is laid out and shown.
    panel_ = new DatePanel(window_.get(), kFirst, kLast, kShown);
    auto* layout = new QVBoxLayout(window_.get());
    layout->addWidget(panel_);
    window_->show();
    window_->activateWindow();
    // The key clicks that follow go to the active window, so a window that is not active within
    // kEventBound_ms fails the row here.
    QVERIFY(QTest::qWaitForWindowActive(window_.get(), kEventBound_ms));
}

void TestDateField::cleanup() {
    window_.reset();
}

// Steps in this order: locale, then day, then the focus (waited for), then the section, then
// Ctrl+A sent as a real key press so that the field handles it like typing.
void TestDateField::startIn(const QLocale& locale, QDateTimeEdit::Section section, bool ctrlA, QDate shown) {
    field()->setLocale(locale);
    field()->setDate(shown);
    field()->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(field()->hasFocus(), kEventBound_ms);
    field()->setCurrentSection(section);
    if (ctrlA)
        QTest::keyClick(field(), Qt::Key_A, Qt::ControlModifier);
}

// Each form in each locale, the caret in each section or everything selected: 31 December 2024.
void TestDateField::aWholeDateIsTakenWhereverTheCaretIs_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDateTimeEdit::Section>("section");
    QTest::addColumn<bool>("ctrlA");
    QTest::addColumn<QString>("typed");
    // Each locale with 31 December 2024 in its short form. 3 locales × 3 sections × 2 Ctrl+A
    // states × 3 forms gives 54 rows, e.g. "fr_FR, month after Ctrl+A, 31/12/2024".
    const struct {
        const char* locale;
        const char* shortDate;
    } locales[] = {{"en_US", "12/31/2024"}, {"fr_FR", "31/12/2024"}, {"de_DE", "31.12.2024"}};
    for (const auto& locale : locales) {
        for (const auto section :
             {QDateTimeEdit::YearSection, QDateTimeEdit::MonthSection, QDateTimeEdit::DaySection}) {
            for (const bool ctrlA : {false, true}) {
                for (const char* typed : {"2024-12-31", "20241231", locale.shortDate}) {
                    QTest::addRow("%s, %s%s, %s", locale.locale, sectionName(section), ctrlA ? " after Ctrl+A" : "",
                                  typed)
                        << QString::fromLatin1(locale.locale) << section << ctrlA << QString::fromLatin1(typed);
                }
            }
        }
    }
}

// No Return is sent, so each of these forms must be taken as soon as its last key is typed.
void TestDateField::aWholeDateIsTakenWhereverTheCaretIs() {
    QFETCH(QString, locale);
    QFETCH(QDateTimeEdit::Section, section);
    QFETCH(bool, ctrlA);
    QFETCH(QString, typed);
    startIn(QLocale(locale), section, ctrlA);
    QTest::keyClicks(field(), typed);
    QCOMPARE(field()->date(), QDate(2024, 12, 31));
    // Whatever the locale or form typed, a taken day is shown in ISO form.
    QCOMPARE(field()->text(), QStringLiteral("2024-12-31"));
    QCOMPARE(field()->entry(), QString());
    QCOMPARE(said(), QString());
}

// Entries that are whole only once ended (Return), entries refused, and digits into a section.
void TestDateField::anEntryEndedIsRead_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDateTimeEdit::Section>("section");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("after");
    QTest::addColumn<QString>("refusal");
    const QString none;
    // These three rows are whole only once Return ends them, because their one-digit parts leave
    // the reading open until then.
    QTest::newRow("ISO with a one-digit month and day")
        << "en_US" << QDateTimeEdit::YearSection << "2024-1-5" << QDate(2024, 1, 5) << none;
    QTest::newRow("de_DE with a one-digit day and month")
        << "de_DE" << QDateTimeEdit::DaySection << "5.1.2024" << QDate(2024, 1, 5) << none;
    QTest::newRow("en_US month first, one digit each")
        << "en_US" << QDateTimeEdit::DaySection << "1/5/2024" << QDate(2024, 1, 5) << none;
    // Digits into one section change only that part of kShown: "7" into the month gives
    // 2020-07-10, and "1985" into the year gives 1985-03-10.
    QTest::newRow("a day into the day section")
        << "fr_FR" << QDateTimeEdit::DaySection << "15" << QDate(2020, 3, 15) << none;
    QTest::newRow("a month into the month section")
        << "de_DE" << QDateTimeEdit::MonthSection << "7" << QDate(2020, 7, 10) << none;
    QTest::newRow("a year into the year section")
        << "en_US" << QDateTimeEdit::YearSection << "1985" << QDate(1985, 3, 10) << none;
    // A refused row leaves kShown. Its refusal repeats the text as typed, except eight digits,
    // which are echoed in ISO form: "20300101" becomes "2030-01-01".
    QTest::newRow("32 into the day section")
        << "en_US" << QDateTimeEdit::DaySection << "32" << kShown << "32: no such day";
    QTest::newRow("30 February") << "en_US" << QDateTimeEdit::YearSection << "2024-02-30" << kShown
                                 << "2024-02-30: no such day";
    QTest::newRow("month 13") << "en_US" << QDateTimeEdit::YearSection << "2024-13-01" << kShown
                              << "2024-13-01: no such day";
    QTest::newRow("after the last day, eight digits")
        << "en_US" << QDateTimeEdit::DaySection << "20300101" << kShown << "2030-01-01: no model after 2029-12-31";
    QTest::newRow("before the first day, de_DE")
        << "de_DE" << QDateTimeEdit::MonthSection << "31.12.1899" << kShown << "31.12.1899: no model before 1900-01-01";
    // The hint lists the three accepted forms, the last in the locale's short form: 31.12.2024
    // under de_DE, 12/31/2024 under en_US.
    QTest::newRow("a two-digit year is not guessed") << "de_DE" << QDateTimeEdit::DaySection << "31.12.24" << kShown
                                                     << "31.12.24: not a date; type 2024-12-31, 20241231 or 31.12.2024";
    // fr_FR reads the day first, so "12/31/2024" asks for month 31.
    QTest::newRow("fr_FR: month and day the wrong way round")
        << "fr_FR" << QDateTimeEdit::DaySection << "12/31/2024" << kShown << "12/31/2024: no such day";
    QTest::newRow("half a date") << "en_US" << QDateTimeEdit::YearSection << "2024-12" << kShown
                                 << "2024-12: not a date; type 2024-12-31, 20241231 or 12/31/2024";
}

void TestDateField::anEntryEndedIsRead() {
    QFETCH(QString, locale);
    QFETCH(QDateTimeEdit::Section, section);
    QFETCH(QString, typed);
    QFETCH(QDate, after);
    QFETCH(QString, refusal);
    startIn(QLocale(locale), section, false);
    QTest::keyClicks(field(), typed);
    // Return ends an entry still open; one refused whole has ended already.
    if (!field()->entry().isEmpty())
        QTest::keyClick(field(), Qt::Key_Return);
    // Whether the entry was taken or refused, the field ends up showing an ISO date and holds no
    // open entry.
    QCOMPARE(field()->date(), after);
    QCOMPARE(field()->text(), after.toString(Qt::ISODate));
    QCOMPARE(said(), refusal);
    QCOMPARE(field()->entry(), QString());
}

// The entry shows as typed; Backspace mends it; Escape gives back the day shown.
void TestDateField::whatIsTypedShowsUntilItIsTaken() {
    // The caret is in the day section, but a typed "2024-1" is shown as it is rather than being
    // put into that section.
    startIn(QLocale(QStringLiteral("en_US")), QDateTimeEdit::DaySection, false);
    QSignalSpy changed(field(), &QDateEdit::dateChanged);
    QTest::keyClicks(field(), QStringLiteral("2024-1"));
    QCOMPARE(field()->text(), QStringLiteral("2024-1"));
    QCOMPARE(field()->date(), kShown);
    // No dateChanged while an entry is open.
    QCOMPARE(changed.count(), 0);
    QTest::keyClick(field(), Qt::Key_Backspace);
    QCOMPARE(field()->text(), QStringLiteral("2024-"));
    QTest::keyClick(field(), Qt::Key_Escape);
    QCOMPARE(field()->text(), QStringLiteral("2020-03-10"));
    QCOMPARE(field()->entry(), QString());
    // Escape gives back the day already shown, so nothing is emitted.
    QCOMPARE(changed.count(), 0);
    // The focus leaving ends an entry as Return does.
    QTest::keyClicks(field(), QStringLiteral("2024-6-7"));
    // A second focusable widget in the same window, so that the focus has somewhere to go. It
    // lives on the stack until the test ends.
    QLineEdit other(window_.get());
    other.show();
    other.setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(other.hasFocus(), kEventBound_ms);
    QCOMPARE(field()->date(), QDate(2024, 6, 7));
    // Exactly one change: the entry ended by the focus leaving.
    QCOMPARE(changed.count(), 1);
}

// A refusal stays said while the next entry is refused, and is gone once a day is taken.
void TestDateField::aRefusalClearsWithTheNextDay() {
    startIn(QLocale(QStringLiteral("de_DE")), QDateTimeEdit::YearSection, false);
    // "203" can only start a year from 2030 on, so it is refused before the entry is complete.
    QTest::keyClicks(field(), QStringLiteral("203"));
    QCOMPARE(said(), QStringLiteral("203: no model after 2029-12-31"));
    // Mended with Backspace: no longer refused.
    QTest::keyClick(field(), Qt::Key_Backspace);
    QCOMPARE(said(), QString());
    // Added to the "20" left after Backspace, this makes "20300101", eight digits read as
    // 2030-01-01.
    QTest::keyClicks(field(), QStringLiteral("300101"));
    QCOMPARE(said(), QStringLiteral("2030-01-01: no model after 2029-12-31"));
    QCOMPARE(field()->date(), kShown);
    // Typing the very day shown clears it too (no change of day to tell it).
    QTest::keyClicks(field(), QStringLiteral("10.03.2020"));
    QCOMPARE(field()->date(), kShown);
    QCOMPARE(said(), QString());
    // The description is checked to begin with "year-month-day" once the refusal is gone.
    QVERIFY(field()->accessibleDescription().startsWith(QStringLiteral("year-month-day")));
}

// The refusal's line is there, one line high, whether or not it says something: the panel keeps
// its height, and a long refusal does not widen it.
void TestDateField::theRefusalLineIsReserved() {
    // Sizes taken before anything is refused and compared after a refusal is said.
    const int height = panel_->sizeHint().height();
    const int width = panel_->sizeHint().width();
    QVERIFY(panel_->refusalLabel()->isVisible());
    // The line is shown and at least one text line high even while it is empty.
    QVERIFY(panel_->refusalLabel()->height() >= panel_->refusalLabel()->fontMetrics().height());
    startIn(QLocale(QStringLiteral("en_US")), QDateTimeEdit::YearSection, false);
    QTest::keyClicks(field(), QStringLiteral("1899-12-31"));
    QCOMPARE(said(), QStringLiteral("1899-12-31: no model before 1900-01-01"));
    // The tooltip carries the same text as the line.
    QCOMPARE(panel_->refusalLabel()->toolTip(), said());
    QCOMPARE(panel_->sizeHint().height(), height);
    QCOMPARE(panel_->sizeHint().width(), width);
}

// Day steps cross the ends of months and years. A month step from 31 January 2024 gives 29
// February, because 2024 is a leap year. A year step from 29 February 2024 gives 28 February 2025.
void TestDateField::stepsRollOver_data() {
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<QDateTimeEdit::Section>("section");
    // Kept as an int and turned back with Qt::Key(key) when the key is sent.
    QTest::addColumn<int>("key");
    QTest::addColumn<QDate>("after");
    QTest::newRow("31 December, day up") << QDate(2024, 12, 31) << QDateTimeEdit::DaySection << int(Qt::Key_Up)
                                         << QDate(2025, 1, 1);
    QTest::newRow("1 January, day down") << QDate(2025, 1, 1) << QDateTimeEdit::DaySection << int(Qt::Key_Down)
                                         << QDate(2024, 12, 31);
    QTest::newRow("31 January, day up") << QDate(2024, 1, 31) << QDateTimeEdit::DaySection << int(Qt::Key_Up)
                                        << QDate(2024, 2, 1);
    QTest::newRow("1 March of a leap year, day down")
        << QDate(2024, 3, 1) << QDateTimeEdit::DaySection << int(Qt::Key_Down) << QDate(2024, 2, 29);
    QTest::newRow("December, month up") << QDate(2024, 12, 15) << QDateTimeEdit::MonthSection << int(Qt::Key_Up)
                                        << QDate(2025, 1, 15);
    QTest::newRow("January, month down") << QDate(2025, 1, 15) << QDateTimeEdit::MonthSection << int(Qt::Key_Down)
                                         << QDate(2024, 12, 15);
    QTest::newRow("31 January, month up")
        << QDate(2024, 1, 31) << QDateTimeEdit::MonthSection << int(Qt::Key_Up) << QDate(2024, 2, 29);
    QTest::newRow("29 February, year up")
        << QDate(2024, 2, 29) << QDateTimeEdit::YearSection << int(Qt::Key_Up) << QDate(2025, 2, 28);
}

void TestDateField::stepsRollOver() {
    QFETCH(QDate, shown);
    QFETCH(QDateTimeEdit::Section, section);
    QFETCH(int, key);
    QFETCH(QDate, after);
    startIn(QLocale(QStringLiteral("en_US")), section, false, shown);
    // One key press steps the part of the date the caret is in.
    QTest::keyClick(field(), Qt::Key(key));
    QCOMPARE(field()->date(), after);
    // The caret stays in its section, so that the next step steps the same part.
    QCOMPARE(field()->currentSection(), section);
    QCOMPARE(said(), QString());
}

// Starting on kLast, Up is refused with its own message and the day does not move. Down from the
// same day is taken and clears the line.
void TestDateField::aStepPastTheRangeIsRefused() {
    startIn(QLocale(QStringLiteral("en_US")), QDateTimeEdit::DaySection, false, kLast);
    QTest::keyClick(field(), Qt::Key_Up);
    QCOMPARE(field()->date(), kLast);
    QCOMPARE(said(), QStringLiteral("2029-12-31 is the last day with a model"));
    QTest::keyClick(field(), Qt::Key_Down);
    QCOMPARE(field()->date(), QDate(2029, 12, 30));
    QCOMPARE(said(), QString());
}

// Supplies main, which creates the application the widgets need before running every slot of the
// class.
QTEST_MAIN(TestDateField)
#include "datefield_test.moc"
