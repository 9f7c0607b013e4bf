// The world declination chart of a magnetic model: sea and land, the graticule, the lines of
// equal declination with their labels, the magnetic poles, the zones where a compass is
// unreliable (weak horizontal field) and a caption naming the model and the year.
//
// Everything here works on QImage and QPainter alone, so a chart may be drawn on any thread;
// the model is taken by value, a copy of the thread's own.
#ifndef DECLIMAP_CHART_DECLINATIONCHART_H
#define DECLIMAP_CHART_DECLINATIONCHART_H

#include "chart/chartgeometry.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QSize>
#include <QString>

#include <atomic>

class MagneticModel;

// Lines of equal declination every this many degrees; every kMajorIsogoneStep_deg-th one is
// coloured and labelled.
inline constexpr int kIsogoneStep_deg = 2;
inline constexpr int kMajorIsogoneStep_deg = 10;

struct ChartOptions {
    QSize size = kChartSize;  // logical pixels; the projection spans it (see ChartGeometry)
    QString caption;          // empty: chartCaption(model name, year)
    // Polled while the chart is made; once it is true, drawChart returns a null image and
    // traceChart empty lines, soon.
    const std::atomic_bool* cancel = nullptr;
    int threads = 0;  // worker threads; 0: one per core
};

// A line as drawn, in chart positions (see ChartGeometry; painter coordinates are half a
// pixel further).
struct ChartLine {
    enum Kind { Isogone, MajorIsogone, ZoneBoundary };
    Kind kind = Isogone;
    double level = 0;  // degrees for an isogone, nT for a zone boundary
    QList<QPointF> points;
};

// The geometry a chart draws: every line (an isogone cut where it would merge with its
// neighbours near a pole), and the magnetic poles on the chart.
struct ChartLines {
    QList<ChartLine> lines;
    QList<QPointF> magneticPoles;  // chart positions
};

// The model's field at sea level in the given decimal year, at a device pixel ratio (1, 1.5,
// 2, ...: the lines are placed to a fraction of a device pixel).
ChartLines traceChart(MagneticModel model, float year, qreal devicePixelRatio, const ChartOptions& options = {});

// The chart, an opaque image of options.size logical pixels: options.size * devicePixelRatio
// device pixels (rounded to the nearest, as Qt rounds a widget's size, so that a label of that
// size shows it unscaled), with that device pixel ratio set. Null when cancelled, or when
// the size is empty or the ratio not positive.
QImage drawChart(MagneticModel model, float year, qreal devicePixelRatio, const ChartOptions& options = {});

// "WMM-2025 · 2026": the model's name and the year, whole when it is, else to a tenth.
QString chartCaption(const QString& modelName, float year);

#endif
