#include "ui/expirynotice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace ui {

namespace {

// The warning's first two lines; six contact lines follow.
const QString kExpiryWarningStart =
    QStringLiteral("\n\n WARNING - TIME EXTENDS BEYOND MODEL 5-YEAR LIFE SPAN \n CONTACT NIMA FOR PRODUCT UPDATES:");
const QString kContactLineStart = QStringLiteral("\n         ");

// The texts are the dialog's, translated in its context.
QString tr(const char* text) {
    return QCoreApplication::translate("DeclinaisonForm", text);
}

}  // namespace

ExpiryNotice::ExpiryNotice(const QString& program_folder)
    : installedFolder_(
          QDir::cleanPath(program_folder + QStringLiteral("/../share/declimap/models/") + todaysModelFolder())),
      installed_(QFileInfo::exists(installedFolder_ + QStringLiteral("/WMM.COF"))) {}

// The six contact lines tell what to do today: the agency has a new name, every release of
// the model is free, and the current one ships with declimap in a folder of its own.
QString ExpiryNotice::text() const {
    const QString howToStart =
        installed_ ? tr("In a terminal: cd %1 && declimap").arg(installedFolder_)
                   : tr("In a terminal: cd share/declimap/models/%1 && declimap").arg(todaysModelFolder());
    const QStringList contact = {
        tr("NIMA is now the National Geospatial-Intelligence Agency (NGA)."),
        tr("Each new World Magnetic Model is public and free to use."),
        tr("Today's model, %1, ships with declimap.").arg(QStringLiteral("WMM-2025")),
        tr("To use it, choose \"Declimap (WMM-2025)\" in the desktop menu,"),
        tr("or start declimap in the folder that holds it."),
        howToStart,
    };
    QString text = kExpiryWarningStart;
    for (const QString& line : contact)
        text += kContactLineStart + line;
    return text;
}

}  // namespace ui
