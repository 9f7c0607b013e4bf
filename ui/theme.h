// One theme at a time: the form's design (black texts on light grey and white backgrounds)
// was chosen against a light desktop palette. Under a dark one, the form and its side column
// keep the desktop's own colours instead. Read when a widget is built.
#ifndef DECLIMAP_UI_THEME_H
#define DECLIMAP_UI_THEME_H

class QWidget;
class QColor;

namespace ui {

// True when the application's palette is dark: its window colour darker than mid-grey
// (lightness below one half).
bool desktopIsDark();

// Gives a panel of the window's side column and strip its face: the desktop's texts under a
// dark palette (not the dialog's red result colour it would inherit); black texts on the
// dialog's light grey and white under a light one.
void useSidePalette(QWidget* panel);
// The colour of a text that says something is wrong (a refusal, nothing found): a dark red on
// the light design, a light red under a dark palette (7:1 on its window colours).
QColor problemTextColor();

}  // namespace ui

#endif
