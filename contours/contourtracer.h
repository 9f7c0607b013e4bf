// Contour lines through a grid of samples: lines of equal declination and the lines where the
// horizontal intensity crosses a threshold, for the chart and for the lines written to files.
// Standard C++ only: positions are plain pairs of numbers in the grid's own frame (chart
// pixels, or longitude and latitude).
//
// Declination is an angle: it jumps from +180 to -180 along the line where the compass
// points due south. An angular grid treats every difference between two samples as the
// shorter way round, so that jump is never mistaken for a crowd of lines, and the lines
// near +-180 join up across it.
#ifndef DECLIMAP_CONTOURS_CONTOURTRACER_H
#define DECLIMAP_CONTOURS_CONTOURTRACER_H

#include <functional>
#include <vector>

#include "contours/angles.h"

namespace contours {

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point& other) const { return x == other.x && y == other.y; }
};

// Samples of one quantity on a regular grid of positions.
struct ScalarGrid {
    double x0 = 0, y0 = 0;  // position of sample (0, 0)
    double step = 1;        // spacing of the samples, in the frame's units
    int columns = 0, rows = 0;
    std::vector<float> values;  // row after row
    bool angular = false;       // degrees in (-180, 180], differences the shorter way round

    float at(int column, int row) const { return values[size_t(row) * size_t(columns) + size_t(column)]; }
    Point position(double column, double row) const { return {x0 + column * step, y0 + row * step}; }
    // to - from; for an angular grid the shorter way round, in (-180, 180].
    double difference(double from, double to) const { return angular ? wrapDegrees(to - from) : to - from; }
};

// Where a line crosses a side of a grid cell: the side joins samples `from` and `to` (indexes
// into the grid's values, `to` being the next sample along the row or the next row's), and the
// samples put the level `fraction` of the way from one to the other.
struct SideCrossing {
    int from = 0, to = 0;
    double fraction = 0;
};

// One contour line.
struct ContourLine {
    double level = 0;
    std::vector<Point> points;
    std::vector<SideCrossing> sides;  // the side each point lies on, point by point
    bool closed = false;              // the last point repeats the first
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
    ContourTracer(const ScalarGrid& grid, double bucketWidth, std::function<double(Point)> valueAt = {},
                  int threads = 1);

    // The lines of one level (for an angular grid, degrees in (-180, 180]), open lines first,
    // each from one of its ends, then the loops, in the same order on every run. Const:
    // several threads may trace levels at once.
    std::vector<ContourLine> trace(double level) const;

    static constexpr int kMaxBuckets = 1 << 20;

private:
    // Where the level crosses the side from sample `from` to sample `to` (indexes into the
    // grid's values), as a fraction of the way; false when it does not cross.
    bool crossing(int from, int to, double level, double* fraction) const;
    Point crossingPoint(int from, int to, double level, double fraction) const;
    int bucketOf(double value) const;

    const ScalarGrid& grid_;
    std::function<double(Point)> valueAt_;
    double bucketWidth_;
    double bucketOrigin_ = 0;
    int bucketCount_ = 0;
    // The cells of bucket b are cells_[bucketStart_[b]] up to cells_[bucketStart_[b + 1]],
    // in the grid's order; cell = row * (columns - 1) + column.
    std::vector<int> bucketStart_;
    std::vector<int> cells_;
};

// Positions of the magnetic poles within an angular grid: the centres of the cells round
// which the declination turns a whole circle, one position per pole. Looks on up to `threads`
// threads (0: one per core).
std::vector<Point> windingCells(const ScalarGrid& grid, int threads = 1);

// Where a quantity takes its level along a side, found by regula falsi (the Illinois variant)
// kept inside the bracket [0, 1] that the side's ends give, so the point never leaves its side.
//   start           the first fraction tried (the samples' linear guess, or a better one)
//   atStart, atEnd  the quantity less the level at fractions 0 and 1, of opposite signs
//   residual(t)     the quantity less the level at fraction t
// Stops once |residual| <= tolerance (placed) or after maxEvaluations evaluations.
struct Placement {
    double fraction = 0;
    bool placed = false;
};
Placement placeOnLevel(double start, double atStart, double atEnd, double tolerance, int maxEvaluations,
                       const std::function<double(double)>& residual);

// Turns a line so that, walked from its first point to its last with x to the right and y up,
// the side of the lower values lies on its left.
void orientLowOnLeft(const ScalarGrid& grid, ContourLine& line);

}  // namespace contours

#endif
