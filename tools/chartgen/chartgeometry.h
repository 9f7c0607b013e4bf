// Where a place lies on the world chart, and the place of a chart position.
//
// The chart is the Mercator map that the dialog converts clicks on: longitude -180 at
// position x = 0 to +180 at x = width, the equator at y = height / 2, Mercator ordinates
// +100 and -100 degrees at y = 0 and y = height. A "position" here is what Coord takes:
// the position of pixel (i, j) is (i, j). QPainter puts the centre of that pixel at
// (i + 0.5, j + 0.5), so drawing adds half a pixel to every position; that way the pixel
// a user clicks is where the chart shows the place that Coord gives for it.
#ifndef DECLIMAP_TOOLS_CHARTGEN_CHARTGEOMETRY_H
#define DECLIMAP_TOOLS_CHARTGEN_CHARTGEOMETRY_H

#include <QPointF>

struct ChartGeometry {
    int width = 582;   // pixels
    int height = 321;  // pixels

    // Position of a longitude (degrees, east positive, not wrapped).
    double xOfLongitude(double longitude_deg) const;
    // Position of a latitude (degrees, north positive; clamped to +-89 so that the poles
    // stay finite, far outside the chart).
    double yOfLatitude(double latitude_deg) const;
    // Longitude and latitude of a position, exactly as Coord computes them.
    double longitudeOfX(double x) const;
    double latitudeOfY(double y) const;

    // Painter coordinates of a position: half a pixel further, onto the pixel centre.
    static QPointF paintPoint(double x, double y) { return QPointF(x + 0.5, y + 0.5); }
    // Painter coordinates of a place.
    QPointF paintPointOf(double longitude_deg, double latitude_deg) const {
        return paintPoint(xOfLongitude(longitude_deg), yOfLatitude(latitude_deg));
    }
};

#endif
