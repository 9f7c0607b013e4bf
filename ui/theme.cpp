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

const QColor kResultColor(QStringLiteral("#aa0000"));
const QColor kResultBackgroundColor(255, 255, 239);
const QColor kResultColorOnDark(QStringLiteral("#ff9e9e"));
const QColor kResultBackgroundColorOnDark(QStringLiteral("#2e2b1c"));

// The backgrounds the form's black texts were chosen against: those of a light desktop.
const QColor kLightWindowColor(0xef, 0xef, 0xef);
const QColor kLightBaseColor(Qt::white);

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

QColor problemTextColor() {
    return desktopIsDark() ? kProblemColorOnDark : kProblemColor;
}

QColor resultColor() {
    return desktopIsDark() ? kResultColorOnDark : kResultColor;
}

QColor resultBackgroundColor() {
    return desktopIsDark() ? kResultBackgroundColorOnDark : kResultBackgroundColor;
}

QColor designTextColor(const QWidget* widget, QPalette::ColorRole role) {
    return desktopIsDark() ? QApplication::palette(widget).color(role) : QColor(Qt::black);
}

void setForegroundColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(widget->foregroundRole(), color);
    widget->setPalette(palette);
}

void setDesignTextColor(QWidget* widget) {
    setForegroundColor(widget, designTextColor(widget, widget->foregroundRole()));
}

void setBackgroundColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(widget->backgroundRole(), color);
    widget->setPalette(palette);
}

void setLightBackground(QWidget* widget, std::initializer_list<QPalette::ColorRole> roles) {
    if (desktopIsDark())
        return;
    QPalette palette = widget->palette();
    for (QPalette::ColorRole role : roles)
        palette.setColor(role, role == QPalette::Base ? kLightBaseColor : kLightWindowColor);
    widget->setPalette(palette);
}

void drawDisabledAsDesktop(QWidget* widget) {
    QPalette palette = widget->palette();
    const QPalette desktop = QApplication::palette(widget);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Window,
                                     QPalette::Base, QPalette::Button})
        palette.setColor(QPalette::Disabled, role, desktop.color(QPalette::Disabled, role));
    widget->setPalette(palette);
}

}  // namespace ui
