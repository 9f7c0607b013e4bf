// Numbers typed into the dialog's fields: the decimal point, or a comma in its place, in every
// locale: a comma typed is never dropped nor read as a group separator.
#ifndef DECLIMAP_UI_DECIMALINPUT_H
#define DECLIMAP_UI_DECIMALINPUT_H

#include <QDoubleValidator>
#include <QLocale>
#include <QString>

// Whether a locale writes decimals with a comma ("47,5"): French or German do, English does not.
bool writesDecimalComma(const QLocale& locale);

// Takes a number written with the decimal point ("47.5", "-5.53", "1e3") or a comma in its
// place ("47,5"), whatever the desktop's locale: a person typing a comma means a decimal
// separator, and a comma refused as a keystroke silently made "4,5" read as 45. Never a group
// separator: "1.000,5" is refused. Unlike a plain QDoubleValidator it does not follow the
// default locale (see the source).
class DecimalValidator : public QDoubleValidator {
public:
    explicit DecimalValidator(QObject* parent);

    State validate(QString& input, int& pos) const override;
};

// The text with a comma turned into the decimal point, as DecimalValidator takes it.
QString withDecimalPoint(const QString& text);

// The number a field's text stands for, read as DecimalValidator takes it; an empty text, a
// lone sign or anything unreadable counts as 0.
double decimalValue(const QString& text);

class QLineEdit;
// Gives a field a DecimalValidator: it takes the point the program itself writes ("70.19")
// and a comma in its place, in every locale; never a group separator, which would be read
// as something else.
void installDecimalValidator(QLineEdit* field);
// The field's text as a number in single precision, read as decimalValue reads it.
float fieldValue(const QLineEdit* field);

#endif
