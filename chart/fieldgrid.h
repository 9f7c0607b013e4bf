// The model's horizontal field sampled on a regular grid of chart positions, and a smooth
// interpolant through the samples.
//
// The declination and the horizontal intensity are derived from the field's north and east
// components rather than sampled themselves: the components vary smoothly everywhere, also
// round a magnetic pole, where the declination turns a full circle and the intensity has the
// tip of a cone. A cubic through the components, six pixels apart, stays within a small
// fraction of a pixel of the model (tests/chart checks every line drawn against the model).
#ifndef DECLIMAP_CHART_FIELDGRID_H
#define DECLIMAP_CHART_FIELDGRID_H

#include "chart/chartgeometry.h"

#include <QPointF>

#include <atomic>
#include <vector>

class MagneticModel;

namespace chart {

// Samples on the positions (x0 + i * step, y0 + j * step), 0 <= i < columns, 0 <= j < rows.
//
// On a polar view the components are taken along the chart's up and right rather than true
// north and east: true north turns round the geographic pole, and the components along it
// would break there; along the chart's axes they stay smooth. The declination is then the
// field's angle from the chart's up plus the chart's northTurn_deg.
struct FieldGrid {
    double x0 = 0, y0 = 0;  // position of sample (0, 0)
    double step = 1;        // pixels
    int columns = 0, rows = 0;
    std::vector<float> north_nT, east_nT;  // X and Y of the model (polar: up and right), row after row
    ChartGeometry chart;                   // the chart sampled

    QPointF position(double column, double row) const { return QPointF(x0 + column * step, y0 + row * step); }
};

// A model whose north or east component exceeds this anywhere on the chart is not drawn: the
// Earth's field stays below 70000 nT, and the contour tracing's work grows with the range of
// the horizontal intensity.
inline constexpr float kMaxFieldComponent_nT = 1.0e6f;

// The model's field at sea level in the given year (decimal), sampled step pixels apart over
// the chart positions from (xFrom, yFrom) to at least (xTo, yTo), a row at a time on up to
// `threads` threads (0: one per core), each with its own copy of the model. Returns false,
// with the grid unfinished, when *cancel (if given) becomes true meanwhile, or when the model
// gives a component that is not a finite number of at most kMaxFieldComponent_nT (a broken
// model or year: nothing of it can be drawn).
bool sampleField(const MagneticModel& model, float year, const ChartGeometry& chart, double xFrom, double yFrom,
                 double xTo, double yTo, double step, int threads, const std::atomic_bool* cancel, FieldGrid* grid);

// The horizontal field at a position and how it changes across the chart.
struct HorizontalField {
    double north = 0, east = 0;           // X, Y: nT (polar views: along the chart's up and right)
    double dNorth_dx = 0, dNorth_dy = 0;  // nT per pixel
    double dEast_dx = 0, dEast_dy = 0;    // nT per pixel
    double northTurn_deg = 0;             // the chart's turn from up to true north, degrees
    QPointF northTurnGradient;            // degrees per pixel

    // Declination, degrees in (-180, 180], east positive.
    double declination() const;
    // Its gradient, degrees per pixel (x right, y down).
    QPointF declinationGradient() const;
    // Horizontal intensity H, nT.
    double intensity() const;
    // Its gradient, nT per pixel.
    QPointF intensityGradient() const;
};

// Cubic (four-point Lagrange) interpolation of a FieldGrid in x and in y. Exact at the
// samples; beyond the grid's second sample from an edge it extrapolates the edge cubic.
// Holds a reference to the grid, which must outlive it. Const and safe from many threads.
class FieldInterpolant {
public:
    explicit FieldInterpolant(const FieldGrid& grid) : grid_(grid) {}

    // The field and its derivatives at a position.
    HorizontalField at(QPointF position) const;
    // The declination (degrees) and the horizontal intensity (nT) alone, cheaper.
    double declinationAt(QPointF position) const;
    double intensityAt(QPointF position) const;
    // Both along a row of positions (x0 + i * step, y), 0 <= i < count, cheaper still: the
    // cubic in y is taken once per sample column.
    void row(double y, double x0, double step, int count, float* declination, float* intensity) const;

    const FieldGrid& grid() const { return grid_; }

private:
    void components(QPointF position, double* north, double* east) const;
    const FieldGrid& grid_;
};

}  // namespace chart

#endif
