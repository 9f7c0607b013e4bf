// The one date field of the window (the date row, the date a bearing is carried to): a
// QDateEdit over the library's days that takes a whole date typed in it as people type dates,
// and says when a day is refused instead of changing it.
//
// QDateEdit types digit by digit into the section the caret is in: "2024-12-31" typed over
// another day gives 2024-12-12, "20241231" after Ctrl+A gives "0241-23-1", and Up on 31
// December stays on 31. This field keeps what is typed as one entry, shown as typed, and takes
// it as soon as it is a whole date in one of the forms people use (ISO 2024-12-31, the eight
// digits 20241231, or the locale's short date: 31.12.2024, 31/12/2024, 12/31/2024), wherever
// the caret was. A few digits typed into one section and ended (Tab, Return, the focus
// leaving) set that section. Up and Down roll over months and years. What cannot become a day
// of the range is said through refused() and the field keeps the day it showed.
#ifndef DECLIMAP_UI_DATEFIELD_H
#define DECLIMAP_UI_DATEFIELD_H

#include <QDate>
#include <QDateEdit>
#include <QLocale>
#include <QString>

namespace ui {

class DateField : public QDateEdit {
    Q_OBJECT

public:
    enum class Refusal {
        AfterLastDay,    // typed or stepped to a day after maximumDate()
        BeforeFirstDay,  // typed or stepped to a day before minimumDate()
        NoSuchDay,       // typed parts that make no day of the calendar (month 13, 30 February)
        NotADate,        // typed text in none of the forms a date is taken in
    };

    // What an entry typed so far reads as.
    struct Reading {
        enum class Kind {
            Unfinished,  // may still become a whole date
            Day,         // a whole date of the range: day
            Refused,     // can become no day of the range: refusal, typed as written back
        };
        Kind kind = Kind::Unfinished;
        QDate day;
        Refusal refusal = Refusal::NotADate;
        QString typed;
        // The entry is refused as a whole (all its parts typed): the next key begins another.
        bool whole = false;
    };

    // The digits of a full day, yyyyMMdd.
    static constexpr int kDayDigits = 8;

    explicit DateField(QWidget* parent = nullptr);

    // Why the digits of an entry typed so far ("203", "20300615") can become no day from first
    // to last: returns true and sets *refusal, or false, with *refusal untouched, where they
    // may still become such a day.
    static bool refusalOf(const QString& digits, QDate first, QDate last, Refusal* refusal);

    // "2030-06-15", "2030-0", "203": the digits typed as the field writes a day.
    static QString writtenAsDay(const QString& digits);

    // Reads an entry (digits and the separators - . / and the locale's) as a whole date of
    // first to last: ISO year-month-day, yyyyMMdd, or the order of locale's short date. While
    // typing (ended false) a date is taken only when no further digit can change it (a
    // two-digit day, a four-digit year at the end); ended reads "2024-12-3" as the 3rd.
    static Reading readEntry(const QString& entry, const QLocale& locale, QDate first, QDate last, bool ended);

    // The locale's short date with the year in four digits ("dd.MM.yyyy", "M/d/yyyy"), as the
    // field reads it.
    static QString localeShortFormat(const QLocale& locale);

    // The entry being typed, empty when none.
    const QString& entry() const { return entry_; }

signals:
    // A day was refused; the field still holds the day it showed before. typed is what was
    // typed ("2030-06-15", or "203" where the entry stopped there), empty for a step.
    void refused(const QString& typed, ui::DateField::Refusal refusal);
    // What was refused while typing is no longer (the entry was corrected or abandoned).
    void refusalWithdrawn();
    // An entry was taken as a day, which may be the day already shown.
    void taken();

public:
    // Up and Down on the day roll over months and years, on the month over years; a step past
    // the range is refused, the day kept.
    void stepBy(int steps) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Tab and Backtab reach the field here, not as key presses: they end an entry first.
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Up and Down stay enabled at the ends of the range, so that a step past them is heard.
    StepEnabled stepEnabled() const override;

private:
    // Adds a typed character to the entry, or begins one.
    void type(const QString& character);
    // The entry after an edit: shown as typed, taken when whole, refused when it cannot be.
    void readTyped();
    // Ends the entry as a user ends one (Tab, Return, the focus leaving): taken, set into its
    // section, or refused.
    void endEntry();
    // Drops the entry; the field shows its day again in its section.
    void dropEntry();
    // Shows day; whole: a whole date was typed (else a part of one).
    void take(QDate day, bool whole);
    void refuse(const Reading& reading);
    void showEntry();

    QString entry_;
    // The section the caret was in when the entry began.
    Section entrySection_ = NoSection;
    // Something typed in the current entry was refused and said.
    bool saidRefusal_ = false;
};

}  // namespace ui

#endif
