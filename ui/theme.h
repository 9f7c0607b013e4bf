// One theme at a time: the form's design (black texts on light grey and white backgrounds)
// was chosen against a light desktop palette. Under a dark one, the form and its side column
// keep the desktop's own colours instead. Read when a widget is built.
#ifndef DECLIMAP_UI_THEME_H
#define DECLIMAP_UI_THEME_H

#include <QColor>

namespace ui {

// True when the application's palette is dark: its window colour darker than mid-grey
// (lightness below one half).
bool desktopIsDark();

// The colour of a warning's words: a dark red on the design's light greys, a light red on a
// dark desktop; either at least 4.5:1 from the window colour it is drawn on.
QColor warningTextColor();

}  // namespace ui

#endif
