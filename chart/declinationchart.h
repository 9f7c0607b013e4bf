// The world declination chart of a magnetic model: sea and land, the graticule, the lines of
// equal declination with their labels, the magnetic poles, the zones where a compass is
// unreliable (weak horizontal field) and a caption naming the model and the year.
//
// Everything here works on QImage and QPainter alone, so a chart may be drawn on any thread;
// the model is taken by value, a copy of the thread's own.
#ifndef DECLIMAP_CHART_DECLINATIONCHART_H
#define DECLIMAP_CHART_DECLINATIONCHART_H

#include "chart/chartgeometry.h"
#include "chart/charttypes.h"

#include <QImage>
#include <QPainter>
#include <QList>
#include <QPointF>
#include <QSize>
#include <QString>

#include <atomic>

class MagneticModel;

namespace chart {

// The model's field at sea level in the given decimal year, at a device pixel ratio (1, 1.5,
// 2, ...: the lines are placed to a fraction of a device pixel). No lines when drawChart
// would give a null image.
ChartLines traceChart(MagneticModel model, float year, qreal devicePixelRatio, const ChartOptions& options = {});

// The chart, an opaque image of options.size logical pixels: options.size * devicePixelRatio
// device pixels (rounded to the nearest, as Qt rounds a widget's size, so that a label of that
// size shows it unscaled), with that device pixel ratio set. Null when cancelled, or when
// the size is empty or the ratio not positive, or when the model's field at that year is not
// a finite number of sane size everywhere on the chart (see sampleField). Throws only what
// memory allocation throws.
QImage drawChart(MagneticModel model, float year, qreal devicePixelRatio, const ChartOptions& options = {});

// The same chart drawn on a painter (an SVG generator, a printer) in logical pixels of
// options.size: the lines, the pole marks, the labels and the caption as drawing that stays
// sharp at any zoom, over the ground (sea, land, graticule and the shaded zones) drawn as an
// image at groundPixelRatio device pixels a logical one. False when cancelled, or when the size
// is empty or the ratio not positive; the painter is left as it was given.
bool drawChartOn(QPainter& painter, MagneticModel model, float year, qreal groundPixelRatio,
                 const ChartOptions& options = {});

// "WMM-2025 · 2026": the model's name and the year, whole when it is, else to a tenth.
QString chartCaption(const QString& modelName, float year);

}  // namespace chart

#endif
