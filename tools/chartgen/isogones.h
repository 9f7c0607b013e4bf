// Lines of equal declination: the declination sampled on a grid of chart positions, and
// contour lines traced through it.
//
// Declination is an angle: it jumps from +180 to -180 along the line where the compass
// points due south. The tracing treats every difference between two samples as the
// shorter way round, so that jump is never mistaken for a crowd of lines, and the lines
// near +-180 join up across it.
#ifndef DECLIMAP_TOOLS_CHARTGEN_ISOGONES_H
#define DECLIMAP_TOOLS_CHARTGEN_ISOGONES_H

#include <QList>
#include <QPointF>

#include <functional>
#include <vector>

// Declination samples on a regular grid of chart positions (see ChartGeometry).
struct DeclinationGrid {
    double x0 = 0, y0 = 0;  // position of sample (0, 0)
    double step = 1;        // spacing of the samples, pixels
    int columns = 0, rows = 0;
    std::vector<float> values;  // row after row, degrees in (-180, 180]

    float at(int column, int row) const { return values[size_t(row) * columns + column]; }
    QPointF position(double column, double row) const {
        return QPointF(x0 + column * step, y0 + row * step);
    }
    // The declination at a position, interpolated between the four samples around it
    // (the shorter way round); the nearest edge sample outside the grid.
    double interpolated(QPointF position) const;
    // How fast the declination changes at a position, degrees per pixel.
    double gradient(QPointF position) const;
};

// Samples declinationAt(latitude, longitude) (degrees in, degrees out) over the chart
// positions from (xFrom, yFrom) to at least (xTo, yTo), step pixels apart. placeOf maps
// a position to (longitude, latitude).
DeclinationGrid sampleDeclination(double xFrom, double yFrom, double xTo, double yTo, double step,
                                  const std::function<QPointF(QPointF)>& placeOf,
                                  const std::function<float(double, double)>& declinationAt);

// One line of equal declination, as chart positions.
struct Isogone {
    int level = 0;  // degrees
    QList<QPointF> points;
    bool closed = false;
};

// Traces the lines where the declination equals a level, by marching squares with
// linear interpolation along the cell edges. Saddle cells are resolved by the mean of
// their corners; a cell round which the declination turns a whole circle (a magnetic
// pole) ends the lines that reach it. Keeps its work buffers from one level to the next.
class IsogoneTracer {
public:
    explicit IsogoneTracer(const DeclinationGrid& grid);
    // The lines of declination level (degrees, -180 < level <= 180).
    QList<Isogone> trace(int level);

private:
    const DeclinationGrid& grid_;
    int horizontalEdges_ = 0;
    int edges_ = 0;
    std::vector<float> start_;      // declination at the first sample of each edge
    std::vector<float> change_;     // change along each edge, the shorter way round
    std::vector<float> fraction_;   // where the level crosses each edge, or NaN
    std::vector<int> links_;        // two neighbours per crossed edge, -1 for none
    std::vector<char> visited_;
};

// Chart positions of the magnetic poles within the grid: the centres of the cells round
// which the declination turns a whole circle, one position per pole.
QList<QPointF> magneticPoles(const DeclinationGrid& grid);

// d brought into (-180, 180].
double wrapDegrees(double d);

#endif
