// The window in the user's language: declimap's own translations, embedded in the program,
// and Qt's for its standard dialogs. The command line never installs them: its output stays
// English for the scripts that read it.
#ifndef DECLIMAP_UI_TRANSLATIONS_H
#define DECLIMAP_UI_TRANSLATIONS_H

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace ui {

// The language of the window for a list of the user's languages, most wanted first, as
// QLocale::uiLanguages() gives them ("de-DE", "fr", "en-US"): the first that declimap has a
// translation for ("fr", "de", "es"), or empty for English (the source texts). English, C or
// POSIX in the list ends the search: a user who ranks English above German reads English.
QString windowLanguage(const QStringList& ui_languages);

// Installs on the application the translators of windowLanguage(QLocale::system()'s list):
// declimap's, from the resources, then Qt's own (qtbase_<language>.qm in QLibraryInfo's
// translations folder) where it is installed. Returns the language installed, or empty when
// the window stays English. The translators live as long as the application.
QString installTranslations(QCoreApplication& application);

}  // namespace ui

#endif
