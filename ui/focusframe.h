// A push button's keyboard focus, drawn so that it is seen: some styles (Fusion among them,
// which Qt takes on GNOME) draw a focused push button with the same frame as the dialog's
// default button, so the focus on Quit could not be told from Quit waiting for Return. A
// dotted rectangle inside the button's face, in its text colour, shows the focus whatever the
// style and palette.
#ifndef DECLIMAP_UI_FOCUSFRAME_H
#define DECLIMAP_UI_FOCUSFRAME_H

class QPushButton;

namespace ui {

// Draws the dotted focus rectangle on this button whenever it has the keyboard; the rest of
// its look stays the desktop style's.
void showKeyboardFocus(QPushButton* button);

}  // namespace ui

#endif
