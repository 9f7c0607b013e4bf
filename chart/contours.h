// The contour tracer as the chart uses it: chart positions as QPointF. The tracing itself
// (marching squares, the angular grid, the poles) is the contours unit's; this only carries
// its points into Qt's type.
#ifndef DECLIMAP_CHART_CONTOURS_H
#define DECLIMAP_CHART_CONTOURS_H

#include <QList>
#include <QPointF>

#include <functional>

#include "contours/contourtracer.h"

namespace chart {

// Samples on a regular grid of chart positions (see ChartGeometry).
using contours::ScalarGrid;
using contours::wrapDegrees;

inline QPointF toQPointF(contours::Point p) {
    return QPointF(p.x, p.y);
}

// One contour line, as chart positions.
struct ContourLine {
    double level = 0;
    QList<QPointF> points;
    bool closed = false;  // the last point repeats the first
};

// contours::ContourTracer with the quantity given at chart positions (see there).
class ContourTracer {
public:
    ContourTracer(const ScalarGrid& grid, double bucketWidth, std::function<double(QPointF)> valueAt = {},
                  int threads = 1);
    ContourTracer(const ContourTracer&) = delete;  // the traced grid's quantity calls back into this
    ContourTracer& operator=(const ContourTracer&) = delete;
    QList<ContourLine> trace(double level) const;

private:
    std::function<double(QPointF)> valueAt_;
    contours::ContourTracer tracer_;
};

// contours::windingCells as chart positions.
QList<QPointF> windingCells(const ScalarGrid& grid, int threads = 1);

}  // namespace chart

#endif
