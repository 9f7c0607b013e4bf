// The date field of the date row: a QDateEdit over the library's days that says when a day is
// refused instead of changing it.
//
// QDateEdit drops a digit that cannot lead to a day in its range without a word, and goes on
// with the next ones in the same place: "20300615" typed over 2026-12-17 shows 2000-06-15 and
// computes it. Stepping past the last day does nothing, also without a word. This field keeps
// the day it showed, lets the rest of a refused entry go (up to its eight digits) and tells
// what was refused through refused(); the panel says it beside the field.
#ifndef DECLIMAP_UI_DATEFIELD_H
#define DECLIMAP_UI_DATEFIELD_H

#include <QDateEdit>
#include <QString>

namespace ui {

class DateField : public QDateEdit {
    Q_OBJECT

public:
    enum class Refusal {
        AfterLastDay,    // typed or stepped to a day after maximumDate()
        BeforeFirstDay,  // typed or stepped to a day before minimumDate()
        NoSuchDay,       // typed digits that make no day of the calendar (month 13, 30 February)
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

signals:
    // A day was refused; the field still shows the day it showed before. typed is what was
    // typed, as the field writes a day ("2030-06-15", or "203" where the entry stopped there),
    // empty for a step.
    void refused(const QString& typed, ui::DateField::Refusal refusal);

public:
    // A step past the range is refused, the day kept; other steps as QDateEdit takes them.
    void stepBy(int steps) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Up and Down stay enabled at the ends of the range, so that a step past them is heard.
    StepEnabled stepEnabled() const override;

private:
    // Digits of the day left of where the next digit goes.
    QString digitsBeforeInput() const;

    // The digits of an entry refused so far, while its remaining digits are let go; empty
    // when no entry is being refused.
    QString refusedDigits_;
};

}  // namespace ui

#endif
