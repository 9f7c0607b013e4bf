// Where a place lies on a chart, and the place of a chart position.
//
// The Mercator view is the world chart that the dialog converts clicks on: longitude -180 at
// position x = 0 to +180 at x = width, the equator at y = height / 2, Mercator ordinates
// +100 and -100 degrees at y = 0 and y = height. A "position" here is what Coord takes:
// the position of pixel (i, j) is (i, j). QPainter puts the centre of that pixel at
// (i + 0.5, j + 0.5), so drawing adds half a pixel to every position; that way the pixel
// a user clicks is where the chart shows the place that Coord gives for it.
//
// The polar views are polar stereographic, true to shape: the pole in the middle of the
// chart, the parallel of kPolarEdgeLatitude_deg a circle touching the nearer pair of edges
// less a pixel, the chart's disc. The Arctic is seen from above the north pole, Greenwich
// down and 90 E to the right; the Antarctic from above the south pole, Greenwich up and 90 E
// to the right (each as the maps of its pole show it).
#ifndef DECLIMAP_CHART_CHARTGEOMETRY_H
#define DECLIMAP_CHART_CHARTGEOMETRY_H

#include "chart/charttypes.h"

#include <QPointF>
#include <QSize>
#include <QSizeF>

namespace chart {

//
// A zoomed chart shows a window of a larger one: the projection spans spanWidth x spanHeight
// pixels (the whole chart at that zoom), and position (0, 0) of the window lies at `origin` in
// it. Unzoomed, the span is the chart's own size and the origin (0, 0).
struct ChartGeometry {
    int width = kChartSize.width();    // logical pixels
    int height = kChartSize.height();  // logical pixels
    ChartView view = ChartView::Mercator;
    double spanWidth = kChartSize.width();    // the whole chart's size, logical pixels
    double spanHeight = kChartSize.height();  // the whole chart's size, logical pixels
    QPointF origin;                           // the window's place in the whole chart, pixels

    ChartGeometry() = default;
    explicit ChartGeometry(QSize size, ChartView chartView = ChartView::Mercator)
        : width(size.width()),
          height(size.height()),
          view(chartView),
          spanWidth(size.width()),
          spanHeight(size.height()) {}
    // A window of `size` pixels at `windowOrigin` on the whole chart of `span` pixels.
    ChartGeometry(QSize size, ChartView chartView, QSizeF span, QPointF windowOrigin)
        : width(size.width()),
          height(size.height()),
          view(chartView),
          spanWidth(span.width()),
          spanHeight(span.height()),
          origin(windowOrigin) {}
    bool isZoomed() const { return spanWidth != width || spanHeight != height || !origin.isNull(); }

    // ---- The Mercator view's axes (whatever the view) ----
    // Position of a longitude (degrees, east positive, not wrapped).
    double xOfLongitude(double longitude_deg) const;
    // Position of a latitude (degrees, north positive; clamped to +-89 so that the poles
    // stay finite, far outside the chart).
    double yOfLatitude(double latitude_deg) const;
    // Longitude and latitude (degrees) of a position: Coord's projection, in double
    // precision (Coord rounds its stages to float; the two agree within 1e-4 degrees).
    double longitudeOfX(double x) const;
    double latitudeOfY(double y) const;

    // ---- Any view ----
    bool isPolar() const { return view != ChartView::Mercator; }
    // Position of a place (degrees). On a polar view the opposite pole lies at infinity; a
    // place of the other hemisphere far off the chart.
    QPointF positionOf(double longitude_deg, double latitude_deg) const;
    // (longitude, latitude) of a position, degrees: longitude in [-180, 180] (on a polar view
    // (-180, 180], 0 at the pole itself).
    QPointF placeOf(QPointF position) const;

    // True when a position lies on the chart: 0 <= x < width and 0 <= y < height, the
    // positions whose pixels the chart shows; on a polar view, within its disc too.
    bool contains(QPointF position) const;

    // ---- The polar views ----
    // The position of the pole, and the disc's radius, pixels.
    QPointF polePosition() const {
        return QPointF(spanWidth * 0.5 - 0.5 - origin.x(), spanHeight * 0.5 - 0.5 - origin.y());
    }
    double discRadius() const;
    // What turns the angle of a direction from the chart's up into its angle from true north,
    // degrees, at a position: 0 on the Mercator view (up is north), the longitude on the
    // Arctic view, minus the longitude on the Antarctic one (0 at the pole). And its gradient,
    // degrees per pixel (x right, y down).
    double northTurn_deg(QPointF position) const;
    QPointF northTurnGradient(QPointF position) const;

    // Painter coordinates of a position: half a pixel further, onto the pixel centre.
    static QPointF paintPoint(double x, double y) { return QPointF(x + 0.5, y + 0.5); }
    static QPointF paintPoint(QPointF position) { return position + QPointF(0.5, 0.5); }
    // Painter coordinates of a place.
    QPointF paintPointOf(double longitude_deg, double latitude_deg) const {
        return paintPoint(positionOf(longitude_deg, latitude_deg));
    }
};

}  // namespace chart

#endif
