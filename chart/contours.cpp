/*
 * Lets the chart use the contours unit in QPointF: the constructor keeps the caller's value
 * function and gives the inner tracer one that turns each contours::Point into a QPointF before
 * calling it. trace and windingCells copy the inner results, point by point, into Qt lists.
 */
#include "chart/contours.h"

#include <utility>

namespace chart {

// valueAt_ is declared before tracer_, so it is moved in before the lambda that reads it is built.
// An empty function gives the inner tracer a null one.
ContourTracer::ContourTracer(const ScalarGrid& grid, double bucketWidth, std::function<double(QPointF)> valueAt,
                             int threads)
    : valueAt_(std::move(valueAt)),
      tracer_(grid, bucketWidth,
              valueAt_
                  ? std::function<double(contours::Point)>([this](contours::Point p) { return valueAt_(toQPointF(p)); })
                  : nullptr,
              threads) {}

QList<ContourLine> ContourTracer::trace(double level) const {
    QList<ContourLine> lines;
    for (const contours::ContourLine& traced : tracer_.trace(level)) {
        ContourLine line{traced.level, {}, traced.closed};
        line.points.reserve(qsizetype(traced.points.size()));
        for (const contours::Point& p : traced.points)
            line.points.append(toQPointF(p));
        lines.append(line);
    }
    return lines;
}

QList<QPointF> windingCells(const ScalarGrid& grid, int threads) {
    QList<QPointF> poles;
    for (const contours::Point& p : contours::windingCells(grid, threads))
        poles.append(toQPointF(p));
    return poles;
}

}  // namespace chart
