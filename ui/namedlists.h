// A list (a non-editable combo box) read by a screen reader by what it is, not by what it
// shows: on Linux, Qt names such a combo box by its current item and leaves its caption to a
// relation, so a screen reader said "2004, combo box" for the year and "World" for the chart's
// view. Installed once, the interface here names each list by its accessible name, else by
// the caption whose buddy it is, and gives the current item as its value.
#ifndef DECLIMAP_UI_NAMEDLISTS_H
#define DECLIMAP_UI_NAMEDLISTS_H

namespace ui {

// Installs the interface for every list of the application; again does nothing. Call once the
// application object exists.
void nameListsByTheirCaptions();

}  // namespace ui

#endif
