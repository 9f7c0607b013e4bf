// Paints a traced chart: sea and land, the graticule, the weak-field zones, the lines of
// equal declination with their labels, the magnetic poles, and the caption with the zones' key.
#ifndef DECLIMAP_CHART_CHARTPAINTER_H
#define DECLIMAP_CHART_CHARTPAINTER_H

#include "chart/charttracing.h"

#include <QImage>
#include <QPainter>
#include <QString>

#include <atomic>

namespace chart {

// The chart as an opaque image of the traced geometry's size times its device pixel ratio
// (rounded to the nearest pixel), with that ratio set. Null when *cancel (if given) became true meanwhile.
// The options give the palette, the text size and the flag polled for cancelling.
QImage paintChart(const TracedChart& traced, const QString& caption, const ChartOptions& options);

// The same chart on any painter (an SVG generator, a printer), in the traced geometry's logical
// pixels: the ground (sea, land, graticule and the shaded zones, which are washed in pixel by
// pixel) as an image at the traced device pixel ratio, and over it the lines, pole marks,
// labels and caption as drawing. False, with the ground alone or nothing drawn, when *cancel
// became true meanwhile.
bool paintChartOn(QPainter& painter, const TracedChart& traced, const QString& caption, const ChartOptions& options);

}  // namespace chart

#endif
