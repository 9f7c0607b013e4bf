#include "ui/focusframe.h"

#include <QPainter>
#include <QPen>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOption>

namespace ui {

namespace {

// The rectangle's inset from the button's edge, logical pixels: inside the style's frame.
constexpr int kFocusInset_px = 4;

// The desktop's style, with the focus rectangle drawn over a focused push button.
class FocusFrameStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element != CE_PushButton || !(option->state & State_HasFocus))
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        QPen pen(option->palette.color(QPalette::ButtonText), 1.0, Qt::DotLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(
            option->rect.adjusted(kFocusInset_px, kFocusInset_px, -kFocusInset_px - 1, -kFocusInset_px - 1));
        painter->restore();
    }
};

}  // namespace

void showKeyboardFocus(QPushButton* button) {
    auto* style = new FocusFrameStyle;
    // The button owns its style; QWidget::setStyle does not.
    style->setParent(button);
    button->setStyle(style);
}

}  // namespace ui
