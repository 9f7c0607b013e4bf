#include "ui/datefield.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStringList>

#include <algorithm>
#include <array>

namespace ui {

namespace {

constexpr int kYearDigits = 4;
constexpr int kYearAndMonthDigits = 6;
// Digits of a month or a day written in full.
constexpr int kPartDigits = 2;
constexpr int kMonthsPerYear = 12;
constexpr int kDateParts = 3;

// A day as the number yyyyMMdd, which orders days as the calendar does.
qint64 dayNumber(QDate day) {
    return qint64(day.year()) * 10000 + day.month() * 100 + day.day();
}

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isDigits(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isAsciiDigit);
}

// The order of day, month and year in the locale's short date ("dd.MM.yy": d, M, y) and the
// character between them.
struct ShortForm {
    std::array<char, kDateParts> order{'d', 'M', 'y'};
    QChar separator = u'/';
};

ShortForm shortForm(const QLocale& locale) {
    ShortForm form;
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    int found = 0;
    bool separatorFound = false;
    for (const QChar c : format) {
        const char letter = c.toLatin1();
        if (letter == 'd' || letter == 'M' || letter == 'y') {
            if (found < kDateParts &&
                std::find(form.order.begin(), form.order.begin() + found, letter) == form.order.begin() + found)
                form.order[found++] = letter;
        } else if (!separatorFound && found > 0 && !c.isLetter()) {
            form.separator = c;
            separatorFound = true;
        }
    }
    if (found != kDateParts)
        return ShortForm{};
    return form;
}

bool isSeparator(QChar c, const QLocale& locale) {
    return c == u'-' || c == u'.' || c == u'/' || c == shortForm(locale).separator;
}

}  // namespace

DateField::DateField(QWidget* parent) : QDateEdit(parent) {}

QString DateField::localeShortFormat(const QLocale& locale) {
    const ShortForm form = shortForm(locale);
    QStringList parts;
    for (const char part : form.order)
        parts << (part == 'y' ? QStringLiteral("yyyy") : part == 'M' ? QStringLiteral("MM") : QStringLiteral("dd"));
    return parts.join(form.separator);
}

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

DateField::Reading DateField::readEntry(const QString& entry, const QLocale& locale, QDate first, QDate last,
                                        bool ended) {
    Reading reading;
    const auto refused = [&](Refusal why, const QString& typed, bool whole) {
        reading.kind = Reading::Kind::Refused;
        reading.refusal = why;
        reading.typed = typed;
        reading.whole = whole;
        return reading;
    };
    const auto day = [&](int year, int month, int dayOfMonth, bool whole) {
        if (!QDate::isValid(year, month, dayOfMonth))
            return refused(Refusal::NoSuchDay, entry, whole);
        const QDate found(year, month, dayOfMonth);
        if (found > last)
            return refused(Refusal::AfterLastDay, entry, whole);
        if (found < first)
            return refused(Refusal::BeforeFirstDay, entry, whole);
        reading.kind = Reading::Kind::Day;
        reading.day = found;
        return reading;
    };
    if (entry.isEmpty())
        return reading;

    // Digits alone: yyyyMMdd, or its beginning; one or two digits may also begin a day or a
    // month of the locale's short date.
    if (isDigits(entry)) {
        if (entry.size() > kDayDigits)
            return refused(Refusal::NotADate, entry, true);
        Refusal why = Refusal::NotADate;
        if (entry.size() > kPartDigits && refusalOf(entry, first, last, &why))
            return refused(why, writtenAsDay(entry), entry.size() == kDayDigits);
        if (entry.size() == kDayDigits)
            return day(entry.left(kYearDigits).toInt(), entry.mid(kYearDigits, 2).toInt(),
                       entry.mid(kYearAndMonthDigits, 2).toInt(), true);
        return reading;  // unfinished; ended, the caller sets it into its section
    }

    QStringList parts(QString{});
    for (const QChar c : entry) {
        if (isAsciiDigit(c))
            parts.back() += c;
        else
            parts << QString();
    }
    const bool allParts = parts.size() == kDateParts;
    if (parts.size() > kDateParts)
        return refused(Refusal::NotADate, entry, true);
    for (int i = 0; i + 1 < parts.size(); ++i)
        if (parts[i].isEmpty())
            return refused(Refusal::NotADate, entry, false);

    // A year of four digits first is ISO's order (and that of the locales that write the year
    // first); one or two digits first is the locale's short date.
    std::array<char, kDateParts> order{'y', 'M', 'd'};
    if (parts[0].size() <= kPartDigits) {
        order = shortForm(locale).order;
        // A locale that writes the year first still reads a short first part as nothing.
        if (order[0] == 'y')
            return refused(Refusal::NotADate, entry, false);
    } else if (parts[0].size() != kYearDigits) {
        return refused(Refusal::NotADate, entry, false);
    }

    int year = 0, month = 0, dayOfMonth = 0;
    bool yearKnown = false;
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const bool lastPart = i + 1 == parts.size();
        const int width = order[i] == 'y' ? kYearDigits : kPartDigits;
        if (part.size() > width)
            return refused(Refusal::NotADate, entry, false);
        // A part is finished by the separator after it, by its full width, or by the end.
        const bool finished = !lastPart || part.size() == width || (ended && !part.isEmpty());
        if (!finished)
            continue;
        const int value = part.toInt();
        switch (order[i]) {
            case 'y':
                // Two-digit years are not guessed into a century.
                if (part.size() != kYearDigits)
                    return refused(Refusal::NotADate, entry, false);
                year = value;
                yearKnown = true;
                break;
            case 'M':
                if (value < 1 || value > kMonthsPerYear)
                    return refused(Refusal::NoSuchDay, entry, false);
                month = value;
                break;
            default:
                dayOfMonth = value;
                break;
        }
    }
    if (yearKnown && year > last.year())
        return refused(Refusal::AfterLastDay, entry, false);
    if (yearKnown && year < first.year())
        return refused(Refusal::BeforeFirstDay, entry, false);
    if (allParts && year != 0 && month != 0 && dayOfMonth != 0)
        return day(year, month, dayOfMonth, true);
    if (ended)
        return refused(Refusal::NotADate, entry, false);
    return reading;
}

void DateField::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!isReadOnly() && plain && text.size() == 1 && (isAsciiDigit(text[0]) || isSeparator(text[0], locale()))) {
        type(text);
        event->accept();
        return;
    }
    if (!entry_.isEmpty()) {
        switch (event->key()) {
            case Qt::Key_Backspace:
                entry_.chop(1);
                if (entry_.isEmpty()) {
                    dropEntry();
                    if (saidRefusal_) {
                        saidRefusal_ = false;
                        emit refusalWithdrawn();
                    }
                } else {
                    readTyped();
                }
                event->accept();
                return;
            case Qt::Key_Escape:
                dropEntry();
                if (saidRefusal_) {
                    saidRefusal_ = false;
                    emit refusalWithdrawn();
                }
                event->accept();
                return;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                endEntry();
                event->accept();
                return;
            default:
                // Tab, Up, Left ...: the entry ends, then the key does what it does.
                endEntry();
                break;
        }
    }
    QDateEdit::keyPressEvent(event);
}

void DateField::type(const QString& character) {
    if (entry_.isEmpty())
        entrySection_ = currentSection();
    entry_ += character;
    readTyped();
}

void DateField::readTyped() {
    const Reading reading = readEntry(entry_, locale(), minimumDate(), maximumDate(), false);
    switch (reading.kind) {
        case Reading::Kind::Day:
            take(reading.day, true);
            return;
        case Reading::Kind::Refused:
            refuse(reading);
            if (reading.whole)
                dropEntry();
            else
                showEntry();
            return;
        case Reading::Kind::Unfinished:
            showEntry();
            if (saidRefusal_) {
                saidRefusal_ = false;
                emit refusalWithdrawn();
            }
            return;
    }
}

void DateField::endEntry() {
    if (entry_.isEmpty())
        return;
    Reading reading = readEntry(entry_, locale(), minimumDate(), maximumDate(), true);
    const bool whole = reading.kind != Reading::Kind::Unfinished;
    if (!whole) {
        // A few digits typed into a section: that part of the day shown.
        const QDate shown = date();
        const int value = entry_.toInt();
        int year = shown.year(), month = shown.month(), dayOfMonth = shown.day();
        bool inSection = true;
        switch (entrySection_) {
            case YearSection:
                year = value;
                break;
            case MonthSection:
                month = value;
                break;
            case DaySection:
                dayOfMonth = value;
                break;
            default:
                inSection = false;
                break;
        }
        // A year or month typed keeps the day within its month (31 March to February: 28 or 29).
        if (entrySection_ != DaySection && month >= 1 && month <= kMonthsPerYear && year > 0)
            dayOfMonth = std::min(dayOfMonth, QDate(year, month, 1).daysInMonth());
        const QString typed = entry_;
        reading = Reading{};
        if (!inSection) {
            reading.kind = Reading::Kind::Refused;
            reading.refusal = Refusal::NotADate;
        } else if (!QDate::isValid(year, month, dayOfMonth)) {
            reading.kind = Reading::Kind::Refused;
            reading.refusal = Refusal::NoSuchDay;
        } else if (QDate(year, month, dayOfMonth) > maximumDate()) {
            reading.kind = Reading::Kind::Refused;
            reading.refusal = Refusal::AfterLastDay;
        } else if (QDate(year, month, dayOfMonth) < minimumDate()) {
            reading.kind = Reading::Kind::Refused;
            reading.refusal = Refusal::BeforeFirstDay;
        } else {
            reading.kind = Reading::Kind::Day;
            reading.day = QDate(year, month, dayOfMonth);
        }
        reading.typed = typed;
    }
    if (reading.kind == Reading::Kind::Day) {
        take(reading.day, whole);
        return;
    }
    refuse(reading);
    dropEntry();
}

void DateField::take(QDate day, bool whole) {
    // After a whole date the caret is at its end, as after typing in any field (Tab then
    // leaves the field); after a part, in that part.
    const Section section = whole ? sectionAt(sectionCount() - 1) : entrySection_;
    entry_.clear();
    saidRefusal_ = false;
    setDate(day);
    entrySection_ = section;
    dropEntry();
    emit taken();
}

void DateField::refuse(const Reading& reading) {
    saidRefusal_ = true;
    emit refused(reading.typed, reading.refusal);
}

void DateField::showEntry() {
    // Shown as typed; the spin box does not read it (its signals are held) until it is taken.
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(entry_);
    lineEdit()->setCursorPosition(int(entry_.size()));
}

void DateField::dropEntry() {
    entry_.clear();
    {
        const QSignalBlocker quiet(lineEdit());
        lineEdit()->setText(textFromDateTime(dateTime()));
    }
    setSelectedSection(entrySection_ != NoSection ? entrySection_ : sectionAt(0));
}

void DateField::focusOutEvent(QFocusEvent* event) {
    endEntry();
    QDateEdit::focusOutEvent(event);
}

bool DateField::focusNextPrevChild(bool next) {
    endEntry();
    return QDateEdit::focusNextPrevChild(next);
}

void DateField::mousePressEvent(QMouseEvent* event) {
    endEntry();
    QDateEdit::mousePressEvent(event);
}

QAbstractSpinBox::StepEnabled DateField::stepEnabled() const {
    if (isReadOnly())
        return StepNone;
    return StepUpEnabled | StepDownEnabled;
}

void DateField::stepBy(int steps) {
    endEntry();
    const QDate day = date();
    const Section section = currentSection();
    QDate stepped;
    switch (section) {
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
    // Set whole, so that the day carries into the month and the month into the year
    // (QDateEdit's own step keeps them apart: 31 December + 1 stays on the 31st).
    setDate(stepped);
    setSelectedSection(section == NoSection ? DaySection : section);
}

}  // namespace ui
