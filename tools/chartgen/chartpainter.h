// Paints the world declination chart: sea and land, the graticule, the lines of equal
// declination with their labels, and a caption naming the model.
#ifndef DECLIMAP_TOOLS_CHARTGEN_CHARTPAINTER_H
#define DECLIMAP_TOOLS_CHARTGEN_CHARTPAINTER_H

#include "chartgeometry.h"
#include "isogones.h"

#include <QImage>
#include <QPainterPath>
#include <QString>

// The chart as an opaque image of chart.width x chart.height pixels.
//   land        the land, in painter coordinates (see landPath)
//   declination declination samples covering the whole chart
//   caption     short text for a corner of the sea, e.g. "WMM-2000, 2000.0"
QImage paintChart(const ChartGeometry& chart, const QPainterPath& land, const DeclinationGrid& declination,
                  const QString& caption);

#endif
