// The title of every message box the dialog shows, whatever it tells.
#ifndef DECLIMAP_UI_MESSAGETITLE_H
#define DECLIMAP_UI_MESSAGETITLE_H

#include <QString>

namespace ui {

inline const QString kMessageTitle = QStringLiteral("CalculDeclination");

}  // namespace ui

#endif
