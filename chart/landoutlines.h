// The land of the world from a TopoJSON file of land outlines (such as Natural Earth's
// land at 1:110m), turned into a path on the chart.
#ifndef DECLIMAP_CHART_LANDOUTLINES_H
#define DECLIMAP_CHART_LANDOUTLINES_H

#include "chart/charterror.h"
#include "chart/chartgeometry.h"

#include <QByteArray>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QString>

namespace chart {

// A closed ring of (longitude, latitude) points in degrees.
using Ring = QList<QPointF>;
// An outer ring followed by its holes.
using Polygon = QList<Ring>;

// Reads every polygon of every geometry of every object of a TopoJSON topology:
// quantized arcs (the topology's transform), delta-encoded, with reversed arcs given as
// negative indexes. Returns the polygons (one at least), or the Error: not_json,
// not_topology, missing_arc or no_polygons.
Result<QList<Polygon>> readTopoJsonPolygons(const QByteArray& json);

// The land of the world that the program carries (Natural Earth's land at 1:110m, in the
// program's resources), read once on first use; safe to call from any thread.
const QList<Polygon>& worldLand();

// The land as one path in painter coordinates, to be filled with the odd-even rule.
// Rings that cross the antimeridian are made continuous and drawn once on each side; a
// ring that goes round a pole (Antarctica) is closed across that pole.
QPainterPath landPath(const QList<Polygon>& polygons, const ChartGeometry& chart);

}  // namespace chart

#endif
