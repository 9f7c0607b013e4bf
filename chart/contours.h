// Contour lines through a grid of samples: lines of equal declination and the lines where the
// horizontal intensity crosses a threshold.
//
// Declination is an angle: it jumps from +180 to -180 along the line where the compass
// points due south. An angular grid treats every difference between two samples as the
// shorter way round, so that jump is never mistaken for a crowd of lines, and the lines
// near +-180 join up across it.
#ifndef DECLIMAP_CHART_CONTOURS_H
#define DECLIMAP_CHART_CONTOURS_H

#include <QList>
#include <QPointF>

#include <functional>
#include <vector>

namespace chart {

// d brought into (-180, 180].
double wrapDegrees(double d);

// Samples of one quantity on a regular grid of chart positions (see ChartGeometry).
struct ScalarGrid {
    double x0 = 0, y0 = 0;  // position of sample (0, 0)
    double step = 1;        // spacing of the samples, pixels
    int columns = 0, rows = 0;
    std::vector<float> values;  // row after row
    bool angular = false;       // degrees in (-180, 180], differences the shorter way round

    float at(int column, int row) const { return values[size_t(row) * size_t(columns) + size_t(column)]; }
    QPointF position(double column, double row) const {
        return QPointF(x0 + column * step, y0 + row * step);
    }
    // to - from; for an angular grid the shorter way round, in (-180, 180].
    double difference(double from, double to) const { return angular ? wrapDegrees(to - from) : to - from; }
};

// One contour line, as chart positions.
struct ContourLine {
    double level = 0;
    QList<QPointF> points;
    bool closed = false;  // the last point repeats the first
};

// Traces the lines where a grid's quantity equals a level, by marching squares. Each point
// lies on a side of a grid cell, where the level crosses it: found on the quantity itself
// (valueAt) when the tracer is given it, else by linear interpolation between the samples.
// Saddle cells are resolved by the mean of their corners; a cell round which an angular
// quantity turns a whole circle (a magnetic pole) ends the lines that reach it.
class ContourTracer {
public:
    // bucketWidth: the levels' spacing, or less; cells are indexed by the buckets of that
    // width their values span, so that a level visits only the cells it may cross. The index
    // is built on up to `threads` threads (0: one per core).
    // valueAt (optional) gives the quantity at any position; it must be safe to call from
    // several threads when trace is. A grid that holds a value which is not a finite number,
    // an angle outside [-360, 360], or a range of more than kMaxBuckets buckets traces no line.
    ContourTracer(const ScalarGrid& grid, double bucketWidth, std::function<double(QPointF)> valueAt = {},
                  int threads = 1);

    // The lines of one level (for an angular grid, degrees in (-180, 180]). Const: several
    // threads may trace levels at once.
    QList<ContourLine> trace(double level) const;

    static constexpr int kMaxBuckets = 1 << 20;

private:
    // Where the level crosses the side from sample `from` to sample `to` (indexes into the
    // grid's values), as a fraction of the way; false when it does not cross.
    bool crossing(int from, int to, double level, double* fraction) const;
    QPointF crossingPoint(int from, int to, double level, double fraction) const;
    int bucketOf(double value) const;

    const ScalarGrid& grid_;
    std::function<double(QPointF)> valueAt_;
    double bucketWidth_;
    double bucketOrigin_ = 0;
    int bucketCount_ = 0;
    // The cells of bucket b are cells_[bucketStart_[b]] up to cells_[bucketStart_[b + 1]],
    // in the grid's order; cell = row * (columns - 1) + column.
    std::vector<int> bucketStart_;
    std::vector<int> cells_;
};

// Chart positions of the magnetic poles within an angular grid: the centres of the cells round
// which the declination turns a whole circle, one position per pole. Looks on up to `threads`
// threads (0: one per core).
QList<QPointF> windingCells(const ScalarGrid& grid, int threads = 1);

}  // namespace chart

#endif
