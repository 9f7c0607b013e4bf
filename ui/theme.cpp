#include "ui/theme.h"

#include <QApplication>
#include <QPalette>

namespace ui {

namespace {

constexpr double kMidGreyLightness = 0.5;

}  // namespace

bool desktopIsDark() {
    return QApplication::palette().color(QPalette::Window).lightnessF() < kMidGreyLightness;
}

}  // namespace ui
