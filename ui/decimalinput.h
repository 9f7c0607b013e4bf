// Numbers typed into the dialog's fields: the decimal point always, and the decimal comma too
// where the desktop writes decimals with a comma.
#ifndef DECLIMAP_UI_DECIMALINPUT_H
#define DECLIMAP_UI_DECIMALINPUT_H

#include <QDoubleValidator>
#include <QLocale>
#include <QString>

// Whether a locale writes decimals with a comma ("47,5"): French or German do, English does not.
bool writesDecimalComma(const QLocale& locale);

// Takes a number written with the decimal point ("47.5", "-5.53", "1e3"), and with
// acceptComma a comma in its place too ("47,5"). Never a group separator: under English
// "1,000" means a thousand, and under German "1.000,5" is neither reading. Unlike a plain
// QDoubleValidator it does not follow the default locale (see the source).
class DecimalValidator : public QDoubleValidator {
public:
    DecimalValidator(bool acceptComma, QObject* parent);

    bool acceptsComma() const { return acceptComma_; }
    State validate(QString& input, int& pos) const override;

private:
    bool acceptComma_;
};

// The number a field's text stands for, read as DecimalValidator takes it; an empty text, a
// lone sign or anything unreadable counts as 0.
double decimalValue(const QString& text, bool acceptComma);

#endif
