#include "ui/theme.h"

#include <QApplication>
#include <QPalette>

namespace ui {

namespace {

constexpr double kMidGreyLightness = 0.5;

// About 6.7:1 on the design's light grey window (#efefef).
const QColor kWarningColor(0xaa, 0x00, 0x00);
// The same red, light enough to read on a dark desktop (7:1 on its usual window colours).
const QColor kWarningColorOnDark(0xff, 0x9e, 0x9e);

}  // namespace

bool desktopIsDark() {
    return QApplication::palette().color(QPalette::Window).lightnessF() < kMidGreyLightness;
}

QColor warningTextColor() { return desktopIsDark() ? kWarningColorOnDark : kWarningColor; }

}  // namespace ui
