#include "ui/decimalinput.h"

#include <QLineEdit>

// A validator must not change what it validates, so this works on a copy.
QString withDecimalPoint(const QString& text) {
    QString copy = text;
    copy.replace(QLatin1Char(','), QLatin1Char('.'));
    return copy;
}

bool writesDecimalComma(const QLocale& locale) {
    return locale.decimalPoint() == QStringLiteral(",");
}

// Qt 6's QDoubleValidator follows the default locale, which under French, say, refuses "47.5"
// and lets "47,5" through, which QString::toDouble then reads as 0. The checks are therefore
// those of the C locale, the point the program itself writes ("70.19"), and a comma is
// turned into that point before them.
DecimalValidator::DecimalValidator(QObject* parent) : QDoubleValidator(parent) {
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    setLocale(locale);
}

QValidator::State DecimalValidator::validate(QString& input, int& pos) const {
    // A coordinate is written with ASCII digits, a sign, the decimal point (or the comma where
    // it is the decimal mark) and an exponent, nothing else: a group separator would be read
    // as something else ("4,7" as 47 under English), and other scripts' digits are read by
    // no conversion here. Said here rather than left to Qt, whose handling of group
    // separators and of the locale's digits has changed between Qt 6 releases.
    for (const QChar ch : input) {
        const char16_t code = ch.unicode();
        const bool allowed = (code >= u'0' && code <= u'9') || code == u'+' || code == u'-' || code == u'.' ||
                             code == u'e' || code == u'E' || code == u',';
        if (!allowed)
            return Invalid;
    }
    QString pointed = withDecimalPoint(input);
    return QDoubleValidator::validate(pointed, pos);
}

double decimalValue(const QString& text) {
    // QString::toDouble reads the C locale whatever the default locale is.
    return withDecimalPoint(text).toDouble();
}

void installDecimalValidator(QLineEdit* field) {
    field->setValidator(new DecimalValidator(field));
}

float fieldValue(const QLineEdit* field) {
    return static_cast<float>(decimalValue(field->text()));
}
