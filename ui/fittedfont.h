// The designed children keep their designed rectangles at every desktop font. Where the
// user's font is larger than the design's (GNOME's usual 11 points, or 13), a text would be
// taller or wider than the room its widget gives it and be cut: its font shrinks instead,
// half a point at a time, until every text the widget shows fits. Text is laid out in logical
// pixels, so one size fits at every scale factor.
#ifndef DECLIMAP_UI_FITTEDFONT_H
#define DECLIMAP_UI_FITTEDFONT_H

#include <QRectF>
#include <QStringList>

class QWidget;

namespace ui {

// No font is made smaller than this, points.
constexpr double kSmallestFittedPointSize = 6.0;

// The rectangle a widget draws its text in, in its own coordinates: a label's contents less
// its margin, a line edit's text room, a combo box's current item (left of its arrow), a push
// button's label room, a date edit's field.
QRectF textRoom(const QWidget* widget);

// Shrinks the widget's font until each text is at most as wide as its text room and a line of
// the font at most as high. A widget whose texts fit keeps its font.
void shrinkFontToFit(QWidget* widget, const QStringList& texts);

}  // namespace ui

#endif
