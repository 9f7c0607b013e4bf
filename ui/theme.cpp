/*
 * Gives the dialog's widgets colours that depend on whether the desktop palette is dark, and draws
 * input fields with a border that stands at least 3.3:1 from the face they sit on. desktopIsDark
 * chooses between fixed light colours and the desktop's own. Each palette helper copies a widget's
 * palette, changes some roles and sets it back. boundInputFields installs one proxy style that
 * lets the desktop style draw first, then adds a one-pixel rectangle coloured by fieldBorderColor
 * from the parent's window colour. relativeLuminance and contrastRatio follow the WCAG 2
 * definitions.
 */
#include "ui/theme.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTextEdit>
#include <QWidget>

#include <cmath>

namespace ui {

namespace {

// This is HSL lightness from QColor::lightnessF, from 0 to 1; a colour below it counts as dark.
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

// A field's border is this far from its surroundings (WCAG 2's least for a control's bounds is
// 3:1); the margin keeps antialiasing and rounding from taking it under.
constexpr double kFieldBorderContrast = 3.3;
// Steps from the face towards black or white while looking for the border's colour.
constexpr int kBorderSteps = 64;

// WCAG 2 relative luminance: each sRGB channel is linearised, then weighted, so white gives 1 and
// black 0.
double relativeLuminance(const QColor& colour) {
    const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// The face a field stands on: its parent's window colour.
QColor faceOf(const QWidget* field) {
    // A field with no parent is measured against its own window colour.
    const QWidget* around = field->parentWidget() ? field->parentWidget() : field;
    return around->palette().color(QPalette::Window);
}

// Draws the style's fields, then the border over their frame.
class BoundedFieldStyle : public QProxyStyle {
public:
    explicit BoundedFieldStyle(const QString& key) : QProxyStyle(key) {}

    // Each override lets the desktop style draw first, so the border lies on top of its frame.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        // A spin box's own line edit has no frame: the spin box's border is drawn round both.
        if (element == PE_FrameLineEdit && widget && !qobject_cast<const QAbstractSpinBox*>(widget->parentWidget()))
            drawBorder(option->rect, painter, widget);
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if ((control == CC_ComboBox || control == CC_SpinBox) && widget)
            drawBorder(option->rect, painter, widget);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_ShapedFrame &&
            (qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)))
            drawBorder(option->rect, painter, widget);
    }

private:
    // save and restore leave the painter's pen, brush and hints as the style left them. Pen width
    // 0 is cosmetic, one device pixel; with antialiasing off, shrinking the rect by one keeps the
    // right and bottom edges inside the widget.
    static void drawBorder(const QRect& rect, QPainter* painter, const QWidget* widget) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(fieldBorderColor(faceOf(widget)), 0));
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

}  // namespace

// This is the lighter luminance over the darker, each plus 0.05, so it runs from 1 (same colour)
// to 21 (black on white) whichever argument comes first.
double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor fieldBorderColor(const QColor& face) {
    // A dark face gets a lighter border and a light face a darker one.
    const QColor towards = face.lightnessF() < kMidGreyLightness ? QColor(Qt::white) : QColor(Qt::black);
    // If no step reaches the contrast, the border stays plain black or white.
    QColor border = towards;
    // For example, on face #efefef (luminance about 0.86) the border needs a luminance of at most
    // about 0.23. Mixing towards black first gets there at step 29 (t about 0.45), a grey of about
    // 131 per channel.
    for (int step = 1; step <= kBorderSteps; ++step) {
        const double t = double(step) / kBorderSteps;
        const QColor mixed = QColor::fromRgbF(float(face.redF() + t * (towards.redF() - face.redF())),
                                              float(face.greenF() + t * (towards.greenF() - face.greenF())),
                                              float(face.blueF() + t * (towards.blueF() - face.blueF())));
        if (contrastRatio(mixed, face) >= kFieldBorderContrast) {
            border = mixed;
            break;
        }
    }
    return border;
}

void boundInputFields(QWidget* window) {
    // One style for the window's fields, the desktop's own under the border; the window keeps it.
    auto* style = new BoundedFieldStyle(QApplication::style()->name());
    // The window owns the style, so it is deleted with the window; the fields only point to it.
    style->setParent(window);
    // findChildren searches every descendant that exists now; fields made later keep the desktop
    // style.
    for (QWidget* field : window->findChildren<QWidget*>()) {
        // A line edit inside a spin box or combo box is left out, because its container draws the
        // one border.
        const bool isField =
            (qobject_cast<QLineEdit*>(field) && !qobject_cast<QAbstractSpinBox*>(field->parentWidget()) &&
             !qobject_cast<QComboBox*>(field->parentWidget())) ||
            qobject_cast<QAbstractSpinBox*>(field) || qobject_cast<QComboBox*>(field) ||
            qobject_cast<QPlainTextEdit*>(field) || qobject_cast<QTextEdit*>(field);
        if (isField)
            field->setStyle(style);
    }
}

bool desktopIsDark() {
    // This is judged on the application's palette, not a widget's, so a panel given the light
    // palette still follows the desktop.
    return QApplication::palette().color(QPalette::Window).lightnessF() < kMidGreyLightness;
}

void useSidePalette(QWidget* panel) {
    QPalette palette = panel->palette();
    // On a dark desktop the panel keeps its own faces and takes only the desktop's text colours.
    // On a light desktop it gets the fixed light faces and the black text the form was designed
    // with.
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

// setColor without a colour group sets the role in every group: Active, Inactive and Disabled
// alike.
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

// This does nothing on a dark desktop. Otherwise, of the roles given, Base becomes white and every
// other role the light window grey.
void setLightBackground(QWidget* widget, std::initializer_list<QPalette::ColorRole> roles) {
    if (desktopIsDark())
        return;
    QPalette palette = widget->palette();
    for (QPalette::ColorRole role : roles)
        palette.setColor(role, role == QPalette::Base ? kLightBaseColor : kLightWindowColor);
    widget->setPalette(palette);
}

// Only the Disabled group changes. The widget's active colours stay, while its disabled text and
// faces match what the desktop draws for that widget's class.
void drawDisabledAsDesktop(QWidget* widget) {
    QPalette palette = widget->palette();
    const QPalette desktop = QApplication::palette(widget);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Window,
                                     QPalette::Base, QPalette::Button})
        palette.setColor(QPalette::Disabled, role, desktop.color(QPalette::Disabled, role));
    widget->setPalette(palette);
}

}  // namespace ui
