#include "ui/decimalinput.h"

namespace {

// A comma as the decimal point, where one is accepted. A validator must not change what it
// validates, so this works on a copy.
QString withDecimalPoint(const QString& text, bool acceptComma) {
    QString copy = text;
    if (acceptComma)
        copy.replace(QLatin1Char(','), QLatin1Char('.'));
    return copy;
}

}  // namespace

bool writesDecimalComma(const QLocale& locale) { return locale.decimalPoint() == QStringLiteral(","); }

// Qt 6's QDoubleValidator follows the default locale, which under French, say, refuses "47.5"
// and lets "47,5" through, which QString::toDouble then reads as 0. The checks are therefore
// those of the C locale, the point the program itself writes ("70.19"), and the comma is
// turned into that point before them.
DecimalValidator::DecimalValidator(bool acceptComma, QObject* parent)
    : QDoubleValidator(parent), acceptComma_(acceptComma) {
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    setLocale(locale);
}

QValidator::State DecimalValidator::validate(QString& input, int& pos) const {
    QString pointed = withDecimalPoint(input, acceptComma_);
    return QDoubleValidator::validate(pointed, pos);
}

double decimalValue(const QString& text, bool acceptComma) {
    // QString::toDouble reads the C locale whatever the default locale is.
    return withDecimalPoint(text, acceptComma).toDouble();
}
