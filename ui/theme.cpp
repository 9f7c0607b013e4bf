#include "ui/theme.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QWidget>

namespace ui {

namespace {

constexpr double kMidGreyLightness = 0.5;
const QColor kLightWindow(0xef, 0xef, 0xef);

const QColor kProblemColor(QStringLiteral("#aa0000"));
const QColor kProblemColorOnDark(QStringLiteral("#ff9e9e"));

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

QColor problemTextColor() { return desktopIsDark() ? kProblemColorOnDark : kProblemColor; }

}  // namespace ui
