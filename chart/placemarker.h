// The mark of the place a chart is asked about: a ring with a cross, dark on a light outline,
// so that it shows on sea, land and every line. One look wherever the place is marked: the
// dialog's chart, the large chart, and a chart written by the command line.
#ifndef DECLIMAP_CHART_PLACEMARKER_H
#define DECLIMAP_CHART_PLACEMARKER_H

#include <QPointF>

class QPainter;

namespace chart {

// Paints the marker centred on a point, in the painter's coordinates (logical pixels); leaves
// the painter as it was given.
void paintPlaceMarker(QPainter& painter, QPointF centre);

// How far the marker reaches from its centre, pixels: what to repaint when it moves.
inline constexpr double kPlaceMarkerReach_px = 8.5 + 3.2;

}  // namespace chart

#endif
