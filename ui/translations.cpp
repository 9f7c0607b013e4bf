#include "ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {

namespace {

// The languages translations/ carries, each compiled into the program as
// :/i18n/declimap_<language>.qm.
const QStringList kTranslated = {QStringLiteral("fr"), QStringLiteral("de"), QStringLiteral("es")};
const QString kResourceFolder = QStringLiteral(":/i18n");

// "de-DE", "de_DE.UTF-8", "de_DE@euro" and "de" all name the language "de"; "C" and "POSIX"
// are the untranslated texts, as English is.
QString languageOf(const QString& ui_language) {
    const QString language = ui_language.section(QLatin1Char('.'), 0, 0)
                                 .section(QLatin1Char('@'), 0, 0)
                                 .section(QLatin1Char('-'), 0, 0)
                                 .section(QLatin1Char('_'), 0, 0);
    if (language == QLatin1String("C") || language == QLatin1String("POSIX"))
        return QStringLiteral("en");
    return language.toLower();
}

// A few of the window's helpers ask for the dialog's texts (context "DeclinaisonForm") through
// a tr() of their own inside another class, and lupdate files those texts under that class's
// name: a text not found in the dialog's context is looked for there too.
class DeclimapTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* source_text, const char* disambiguation = nullptr,
                      int n = -1) const override {
        QString text = QTranslator::translate(context, source_text, disambiguation, n);
        if (!text.isEmpty() || qstrcmp(context, "DeclinaisonForm") != 0)
            return text;
        for (const char* helper : {"ui::ResultView", "ui::ExpiryNotice"}) {
            text = QTranslator::translate(helper, source_text, disambiguation, n);
            if (!text.isEmpty())
                break;
        }
        return text;
    }
};

}  // namespace

QString windowLanguage(const QStringList& ui_languages) {
    for (const QString& wanted : ui_languages) {
        const QString language = languageOf(wanted);
        if (language == QLatin1String("en"))
            return QString();
        if (kTranslated.contains(language))
            return language;
    }
    return QString();
}

QString installTranslations(QCoreApplication& application) {
    const QString language = windowLanguage(QLocale::system().uiLanguages());
    if (language.isEmpty())
        return QString();
    auto* own = new DeclimapTranslator(&application);
    if (!own->load(QStringLiteral("declimap_") + language, kResourceFolder)) {
        delete own;
        return QString();
    }
    QCoreApplication::installTranslator(own);
    // Qt's own texts (the calendar's, the message boxes' buttons) where Debian's
    // qt6-translations-l10n has put them; without it those stay English.
    auto* qt = new QTranslator(&application);
    if (qt->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    return language;
}

}  // namespace ui
