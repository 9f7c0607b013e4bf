#include "ui/theme.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace ui {

namespace {

constexpr double kMidGreyLightness = 0.5;
const QColor kLightWindow(0xef, 0xef, 0xef);

}  // namespace

bool desktopIsDark() {
    return QApplication::palette().color(QPalette::Window).lightnessF() < kMidGreyLightness;
}

void useSidePalette(QWidget* panel) {
    QPalette palette = panel->palette();
    if (desktopIsDark()) {
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, QApplication::palette().color(role));
    } else {
        palette.setColor(QPalette::Window, kLightWindow);
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Button, kLightWindow);
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, Qt::black);
        palette.setColor(QPalette::Mid, QColor(0xa0, 0xa0, 0xa0));
    }
    panel->setPalette(palette);
}

}  // namespace ui
