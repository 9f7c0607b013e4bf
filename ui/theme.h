// One theme at a time: the form's design (black texts on light grey and white backgrounds)
// was chosen against a light desktop palette. Under a dark one, the form and its side column
// keep the desktop's own colours instead. Read when a widget is built.
#ifndef DECLIMAP_UI_THEME_H
#define DECLIMAP_UI_THEME_H

#include <QPalette>
#include <initializer_list>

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

// ---- The form's designed colours ----
// Qt 6 widgets have no colour setters: a widget's text is drawn in its palette's foreground
// role (Text for a line edit, WindowText for a label), its fill in its background role.

// The result's red, and the light yellow it stands on; under a dark palette a light red on a
// dark yellow-grey, 7:1 apart. A light palette keeps the design exactly.
QColor resultColor();
QColor resultBackgroundColor();
// The design's black for a text of the widget drawn in a role, or under a dark palette the
// desktop's own colour for it (set all the same: the dialog's own text colour, the result's
// red, would be inherited otherwise).
QColor designTextColor(const QWidget* widget, QPalette::ColorRole role);
// Sets the colour of the widget's foreground role.
void setForegroundColor(QWidget* widget, const QColor& color);
// The design's text colour (designTextColor) for the widget's foreground role.
void setDesignTextColor(QWidget* widget);
// Sets the colour of the widget's background role.
void setBackgroundColor(QWidget* widget, const QColor& color);
// Gives the roles a widget's background is drawn in the light colours of the design (white
// for Base, light grey for the others); under a dark palette the widget keeps the desktop's.
void setLightBackground(QWidget* widget, std::initializer_list<QPalette::ColorRole> roles);
// ---- Input fields ----

// The contrast ratio of two colours as WCAG 2 defines it, from 1 (the same) to 21 (black on
// white).
double contrastRatio(const QColor& a, const QColor& b);
// A border for an input field standing on a face of this colour: the face moved towards black
// (a light face) or white (a dark one) just far enough to be 3:1 against it, with a margin.
QColor fieldBorderColor(const QColor& face);
// Draws every input field of the window (line edits, spin and date boxes, combo boxes, text
// boxes) with a one-pixel border of fieldBorderColor against its parent's face, over the
// style's own frame, which some palettes (a dark desktop's) leave nearly invisible.
void boundInputFields(QWidget* window);

// Draws a disabled widget as the desktop draws disabled controls: the design's colours were
// given to every colour group, the disabled one too, and would make it look live.
void drawDisabledAsDesktop(QWidget* widget);

}  // namespace ui

#endif
