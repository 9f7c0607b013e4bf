// The region below a level, as polygons, from its contour lines within a rectangular frame.
#ifndef DECLIMAP_CONTOURS_REGIONS_H
#define DECLIMAP_CONTOURS_REGIONS_H

#include <vector>

#include "contours/contourtracer.h"

namespace contours {

using Polyline = std::vector<Point>;
// A polygon: its exterior ring counterclockwise, then its holes clockwise, each ring closed
// (last point = first point); counterclockwise with x to the right and y up.
using Polygon = std::vector<Polyline>;

// The rectangle the grid covers.
struct Frame {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// The rings of the region below a level from its lines, each with the lower values on its
// left (see orientLowOnLeft): closed lines as they are, open ones (ending on the frame) joined
// along the frame, counterclockwise, which keeps the low side inside. An open line that does
// not end on the frame (cut short at a pole) is left out.
std::vector<Polyline> ringsBelow(const std::vector<Polyline>& lines, const Frame& frame);

// Counterclockwise rings become polygons, each clockwise ring a hole of the smallest polygon
// holding it; rings of fewer than four points, or of no area, are left out.
std::vector<Polygon> polygonsOf(const std::vector<Polyline>& rings, const Frame& frame);

}  // namespace contours

#endif
