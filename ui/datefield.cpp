#include "ui/datefield.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace ui {

namespace {

constexpr int kYearDigits = 4;
constexpr int kYearAndMonthDigits = 6;
constexpr int kMonthsPerYear = 12;

// A day as the number yyyyMMdd, which orders days as the calendar does.
qint64 dayNumber(QDate day) {
    return qint64(day.year()) * 10000 + day.month() * 100 + day.day();
}

bool isAsciiDigit(const QString& text) {
    return text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9';
}

}  // namespace

DateField::DateField(QWidget* parent) : QDateEdit(parent) {}

bool DateField::refusalOf(const QString& digits, QDate first, QDate last, Refusal* refusal) {
    if (digits.isEmpty() || digits.size() > kDayDigits)
        return false;
    const auto number = [&](int from, int count) { return QStringView(digits).mid(from, count).toInt(); };
    Refusal why;
    if (digits.size() >= kYearAndMonthDigits &&
        (number(kYearDigits, 2) < 1 || number(kYearDigits, 2) > kMonthsPerYear)) {
        why = Refusal::NoSuchDay;
    } else if (digits.size() == kDayDigits &&
               !QDate::isValid(number(0, kYearDigits), number(kYearDigits, 2), number(kYearAndMonthDigits, 2))) {
        why = Refusal::NoSuchDay;
    } else {
        // The entry's lowest and highest completions, as yyyyMMdd.
        const qint64 lowest = QString(digits).leftJustified(kDayDigits, u'0').toLongLong();
        const qint64 highest = QString(digits).leftJustified(kDayDigits, u'9').toLongLong();
        if (lowest > dayNumber(last))
            why = Refusal::AfterLastDay;
        else if (highest < dayNumber(first))
            why = Refusal::BeforeFirstDay;
        else
            return false;
    }
    *refusal = why;
    return true;
}

QString DateField::writtenAsDay(const QString& digits) {
    QString written = digits.left(kYearDigits);
    if (digits.size() > kYearDigits)
        written += u'-' + digits.mid(kYearDigits, 2);
    if (digits.size() > kYearAndMonthDigits)
        written += u'-' + digits.mid(kYearAndMonthDigits, 2);
    return written;
}

QString DateField::digitsBeforeInput() const {
    const QLineEdit* edit = lineEdit();
    const int at = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    QString digits;
    for (const QChar c : edit->text().left(at))
        if (c >= u'0' && c <= u'9')
            digits += c;
    return digits;
}

void DateField::keyPressEvent(QKeyEvent* event) {
    const QString key = event->text();
    const bool digit = isAsciiDigit(key) && !isReadOnly();
    if (!refusedDigits_.isEmpty()) {
        if (digit) {
            // The rest of a refused entry: heard, so that it does not begin a day of its own.
            refusedDigits_ += key;
            Refusal refusal = Refusal::NoSuchDay;
            refusalOf(refusedDigits_, minimumDate(), maximumDate(), &refusal);
            emit refused(writtenAsDay(refusedDigits_), refusal);
            // A whole day refused: the next digit begins the next day, at the year.
            if (refusedDigits_.size() >= kDayDigits) {
                refusedDigits_.clear();
                setSelectedSection(sectionAt(0));
            }
            event->accept();
            return;
        }
        refusedDigits_.clear();
    }
    if (!digit) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    const QString digits = digitsBeforeInput() + key;
    const QString textBefore = text();
    const QDate dayBefore = date();
    QDateEdit::keyPressEvent(event);
    Refusal refusal = Refusal::NoSuchDay;
    // QDateEdit drops a digit that cannot lead to a day in range: the text stays as it was.
    if (text() != textBefore || date() != dayBefore || !refusalOf(digits, minimumDate(), maximumDate(), &refusal))
        return;
    // The section typed into may hold the start of the refused entry ("20"): the day shown
    // before comes back whole (setting it rewrites the text), and the next entry starts at the
    // first section.
    setDate(dayBefore);
    setSelectedSection(sectionAt(0));
    if (digits.size() < kDayDigits)
        refusedDigits_ = digits;
    emit refused(writtenAsDay(digits), refusal);
}

void DateField::focusOutEvent(QFocusEvent* event) {
    refusedDigits_.clear();
    QDateEdit::focusOutEvent(event);
}

void DateField::mousePressEvent(QMouseEvent* event) {
    refusedDigits_.clear();
    QDateEdit::mousePressEvent(event);
}

QAbstractSpinBox::StepEnabled DateField::stepEnabled() const {
    if (isReadOnly())
        return StepNone;
    return StepUpEnabled | StepDownEnabled;
}

void DateField::stepBy(int steps) {
    const QDate day = date();
    QDate stepped;
    switch (currentSection()) {
        case YearSection:
            stepped = day.addYears(steps);
            break;
        case MonthSection:
            stepped = day.addMonths(steps);
            break;
        default:
            stepped = day.addDays(steps);
            break;
    }
    if (stepped > maximumDate()) {
        emit refused(QString(), Refusal::AfterLastDay);
        return;
    }
    if (stepped < minimumDate()) {
        emit refused(QString(), Refusal::BeforeFirstDay);
        return;
    }
    QDateEdit::stepBy(steps);
}

}  // namespace ui
