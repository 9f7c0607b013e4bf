#include "ui/theme.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

namespace ui {

namespace {

constexpr double kMidGreyLightness = 0.5;

const QColor kProblemColor(QStringLiteral("#aa0000"));
const QColor kProblemColorOnDark(QStringLiteral("#ff9e9e"));

}  // namespace

bool desktopIsDark() {
    return QApplication::palette().color(QPalette::Window).lightnessF() < kMidGreyLightness;
}

QColor problemTextColor() { return desktopIsDark() ? kProblemColorOnDark : kProblemColor; }

}  // namespace ui
