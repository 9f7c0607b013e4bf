// The designed children's look, and around them, as they keep their designed rectangles: the
// layout of what was added, and fonts in which their texts fit those rectangles at the user's
// font.
#ifndef DECLIMAP_UI_DESIGNLAYOUT_H
#define DECLIMAP_UI_DESIGNLAYOUT_H

#include <QRect>

class CompassWarning;
class DeclinaisonForm;
class QWidget;

namespace ui {

class SideColumn;

// The details under the field row, from x 2, y 378, 464 wide, at least 66 high.
inline constexpr QRect kDesignedDetails(2, 378, 464, 66);

// The designed children's colours, fonts and roles, once they are made: black texts on the
// light backgrounds they were chosen against (under a dark palette the desktop's), the
// result in bold red on light yellow, result and details selectable, each caption the buddy
// of its field.
void giveDesignedLook(DeclinaisonForm* form);

// The plot under the details is never narrower than this, logical pixels.
inline constexpr int kPlotMinimumWidth_px = 560;
// Lines kept for the details under the field row, and for the compass warning above them, at
// the details' font: the longest details (a place near a dip pole high above the ground, a
// field left empty) and the longest warning fit without the window changing its height.
inline constexpr int kDetailsLines = 6;
inline constexpr int kWarningLines = 2;

// The window's layout, in two columns. Left: the designed children at their places, the
// compass warning and the details under the field row in the lines kept for them, and the
// plot under those, which takes what the window gains. Right of the chart: the side column,
// which takes what the window gains in width and scrolls where the window is too short for it.
// The window can be resized and maximised; it opens at the size its parts ask, within the
// screen, and never changes its size by itself afterwards.
void layOutAroundDesign(DeclinaisonForm* form, CompassWarning* warning, QWidget* plot, SideColumn* column);
// Gives the window the size its parts ask, as far as the screen's work area allows.
void openAtNaturalSize(DeclinaisonForm* form);

// At a desktop font larger than the design's, the designed children's texts take a font small
// enough to fit their designed rectangles.
void fitDesignedTexts(DeclinaisonForm* form);

}  // namespace ui

#endif
