// The life-span warning's text: the model's words, then six contact lines that say how to get
// today's model, among them how to start declimap in the folder where it was installed. A
// plain value: the form asks it, a table tests it. Qt Core only.
#ifndef DECLIMAP_UI_EXPIRYNOTICE_H
#define DECLIMAP_UI_EXPIRYNOTICE_H

#include <QString>

namespace ui {

class ExpiryNotice {
public:
    // Today's model ships in a folder of this name under the installed data folder
    // (share/declimap/models/), as that folder's WMM.COF.
    static QString todaysModelFolder() { return QStringLiteral("WMM2025"); }

    // program_folder: the folder of the running program (QCoreApplication::applicationDirPath),
    // beside which ../share/declimap/models is the installed library.
    explicit ExpiryNotice(const QString& program_folder);

    // The folder today's model is installed in, <program>/../share/declimap/models/WMM2025,
    // cleaned ("..") whether or not it exists.
    QString installedFolder() const { return installedFolder_; }
    // True when that folder holds an entry WMM.COF that exists (a link that leads nowhere does
    // not), probed when the notice is made.
    bool installed() const { return installed_; }

    // The warning: its first two lines, then the six contact lines, each after a line break
    // and nine blanks; the last names the installed folder where there is one, otherwise the
    // folder below an installation's prefix.
    QString text() const;

private:
    QString installedFolder_;
    bool installed_;
};

}  // namespace ui

#endif
