/*
 * Shrinks the fonts of texts drawn by standard Qt widgets so that they fit the room those widgets
 * give them. textRoom asks the widget's style for the rectangle it draws text in, using one branch
 * per kind of widget. shrinkFontToFit measures the given texts against that rectangle and lowers
 * the font until they fit.
 */
#include "ui/fittedfont.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>

namespace ui {

namespace {

// QLineEdit keeps two pixels between its contents' edge and the text, each side; the styles
// draw a combo box's current item a pixel in from each side of its room.
constexpr int kLineEditTextMargin_px = 2;
// Used on both sides of the edit field's rectangle, left of the arrow.
constexpr int kComboTextMargin_px = 1;

}  // namespace

// Branches are tried in order, and any other widget falls back to its contents rectangle.
QRectF textRoom(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        const int m = label->margin();
        return QRectF(label->contentsRect().adjusted(m, m, -m, -m));
    }
    if (const auto* field = qobject_cast<const QLineEdit*>(widget)) {
        QStyleOptionFrame option;
        option.initFrom(field);
        // The option carries the frame width, so that the contents rectangle sits inside the
        // field's frame as the style draws it.
        option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
        return QRectF(field->style()
                          ->subElementRect(QStyle::SE_LineEditContents, &option, field)
                          .marginsRemoved(field->textMargins())
                          .adjusted(kLineEditTextMargin_px, 0, -kLineEditTextMargin_px, 0));
    }
    // Editable and framed are copied from the box, since the edit field's rectangle depends on
    // both.
    if (const auto* list = qobject_cast<const QComboBox*>(widget)) {
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.editable = list->isEditable();
        option.frame = list->hasFrame();
        return QRectF(list->style()
                          ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list)
                          .adjusted(kComboTextMargin_px, 0, -kComboTextMargin_px, 0));
    }
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        return QRectF(button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button));
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) {
        QStyleOptionSpinBox option;
        option.initFrom(spin);
        option.frame = spin->hasFrame();
        return QRectF(spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, spin));
    }
    return QRectF(widget->contentsRect());
}

// The font's height is checked against the room's height once, and each text's advance against its
// width, all at the widget's paint device.
void shrinkFontToFit(QWidget* widget, const QStringList& texts) {
    const QRectF room = textRoom(widget);
    QFont font = widget->font();
    auto fits = [&] {
        const QFontMetricsF metrics(font, widget);
        if (metrics.height() > room.height())
            return false;
        for (const QString& text : texts) {
            if (metrics.horizontalAdvance(text) > room.width())
                return false;
        }
        return true;
    };
    // A widget whose texts already fit gets no font set on it, so it keeps whatever it inherits.
    if (fits())
        return;
    // Half a point per step: 13 points shrinking to a fit at 10 takes six steps. The loop stops
    // once the size is no longer above the smallest, whether or not the texts fit by then.
    while (!fits() && font.pointSizeF() > kSmallestFittedPointSize)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    widget->setFont(font);
}

}  // namespace ui
