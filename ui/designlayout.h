// The designed children's look, and around them, as they keep their designed rectangles: the
// layout of what was added, and fonts in which their texts fit those rectangles at the user's
// font.
#ifndef DECLIMAP_UI_DESIGNLAYOUT_H
#define DECLIMAP_UI_DESIGNLAYOUT_H

#include <QRect>

class CompassWarning;
class DeclinaisonForm;

namespace ui {

class SideColumn;

// The details under the field row, from x 2, y 378, 464 wide, at least 66 high.
inline constexpr QRect kDesignedDetails(2, 378, 464, 66);

// The designed children's colours, fonts and roles, once they are made: black texts on the
// light backgrounds they were chosen against (under a dark palette the desktop's), the
// result in bold red on light yellow, result and details selectable, each caption the buddy
// of its field.
void giveDesignedLook(DeclinaisonForm* form);

// The window's layout: the designed children keep their places; the details (with the compass
// warning above them) under the field row grow downwards with their lines; the column stands
// right of the chart. With the column at its designed 250 and four lines of details, the
// window has the designed 845 x 448.
void layOutAroundDesign(DeclinaisonForm* form, CompassWarning* warning, SideColumn* column);

// At a desktop font larger than the design's, the designed children's texts take a font small
// enough to fit their designed rectangles.
void fitDesignedTexts(DeclinaisonForm* form);

}  // namespace ui

#endif
