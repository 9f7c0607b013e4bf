// Where a place lies on the world chart, and the place of a chart position.
//
// The chart is the Mercator map that the dialog converts clicks on: longitude -180 at
// position x = 0 to +180 at x = width, the equator at y = height / 2, Mercator ordinates
// +100 and -100 degrees at y = 0 and y = height. A "position" here is what Coord takes:
// the position of pixel (i, j) is (i, j). QPainter puts the centre of that pixel at
// (i + 0.5, j + 0.5), so drawing adds half a pixel to every position; that way the pixel
// a user clicks is where the chart shows the place that Coord gives for it.
#ifndef DECLIMAP_CHART_CHARTGEOMETRY_H
#define DECLIMAP_CHART_CHARTGEOMETRY_H

#include "chart/charttypes.h"

#include <QPointF>
#include <QSize>

namespace chart {

struct ChartGeometry {
    int width = kChartSize.width();    // logical pixels
    int height = kChartSize.height();  // logical pixels

    ChartGeometry() = default;
    explicit ChartGeometry(QSize size) : width(size.width()), height(size.height()) {}

    // Position of a longitude (degrees, east positive, not wrapped).
    double xOfLongitude(double longitude_deg) const;
    // Position of a latitude (degrees, north positive; clamped to +-89 so that the poles
    // stay finite, far outside the chart).
    double yOfLatitude(double latitude_deg) const;
    // Longitude and latitude (degrees) of a position: Coord's projection, in double
    // precision (Coord rounds its stages to float; the two agree within 1e-4 degrees).
    double longitudeOfX(double x) const;
    double latitudeOfY(double y) const;
    // (longitude, latitude) of a position.
    QPointF placeOf(QPointF position) const { return QPointF(longitudeOfX(position.x()), latitudeOfY(position.y())); }

    // True when a position lies on the chart: 0 <= x < width and 0 <= y < height, the
    // positions whose pixels the chart shows.
    bool contains(QPointF position) const {
        return position.x() >= 0 && position.x() < width && position.y() >= 0 && position.y() < height;
    }

    // Painter coordinates of a position: half a pixel further, onto the pixel centre.
    static QPointF paintPoint(double x, double y) { return QPointF(x + 0.5, y + 0.5); }
    static QPointF paintPoint(QPointF position) { return position + QPointF(0.5, 0.5); }
    // Painter coordinates of a place.
    QPointF paintPointOf(double longitude_deg, double latitude_deg) const {
        return paintPoint(xOfLongitude(longitude_deg), yOfLatitude(latitude_deg));
    }
};

}  // namespace chart

#endif
