#include "chart/chartgeometry.h"

#include <algorithm>
#include <cmath>

#include "numbers/constants.h"

namespace chart {

namespace {

constexpr double kMercatorDegreesPerChartHeight = 200.0;
constexpr double kLatitudeClamp_deg = 89.0;
// The disc keeps a pixel from the chart's edges, so that its rim shows whole.
constexpr double kDiscMargin_px = 1.0;

using numbers::kDegreesPerHalfTurn;
using numbers::kDegreesPerTurn;
using numbers::kPi;

double radians(double degrees) {
    return degrees * kPi / kDegreesPerHalfTurn;
}
double degrees(double radians) {
    return radians * kDegreesPerHalfTurn / kPi;
}

// +1 on the Arctic view, -1 on the Antarctic one: the sign of the pole's latitude, and of
// the chart's y along the meridian of Greenwich away from the pole.
double hemisphere(ChartView view) {
    return view == ChartView::Antarctic ? -1.0 : 1.0;
}

}  // namespace

double ChartGeometry::xOfLongitude(double longitude_deg) const {
    return (longitude_deg + kDegreesPerTurn / 2) * spanWidth / kDegreesPerTurn - origin.x();
}

double ChartGeometry::yOfLatitude(double latitude_deg) const {
    const double phi = radians(std::clamp(latitude_deg, -kLatitudeClamp_deg, kLatitudeClamp_deg));
    const double ordinate_deg = degrees(std::log(std::tan(kPi / 4 + phi / 2)));
    return spanHeight * 0.5 - ordinate_deg * spanHeight / kMercatorDegreesPerChartHeight - origin.y();
}

double ChartGeometry::longitudeOfX(double x) const {
    return (x + origin.x()) * kDegreesPerTurn / spanWidth - kDegreesPerTurn / 2;
}

double ChartGeometry::latitudeOfY(double y) const {
    const double ordinate_deg = (spanHeight * 0.5 - (y + origin.y())) * kMercatorDegreesPerChartHeight / spanHeight;
    return degrees(2 * std::atan(std::exp(radians(ordinate_deg))) - kPi / 2);
}

double ChartGeometry::discRadius() const {
    return std::min(spanWidth, spanHeight) * 0.5 - kDiscMargin_px;
}

// Polar stereographic: the distance from the pole is proportional to the tangent of half the
// angle from the pole, scaled so that the edge latitude lies on the disc's rim.
QPointF ChartGeometry::positionOf(double longitude_deg, double latitude_deg) const {
    if (!isPolar())
        return QPointF(xOfLongitude(longitude_deg), yOfLatitude(latitude_deg));
    const double sign = hemisphere(view);
    const double fromPole_deg = 90.0 - sign * latitude_deg;
    const double edgeFromPole_deg = 90.0 - kPolarEdgeLatitude_deg;
    const double r = discRadius() * std::tan(radians(fromPole_deg / 2)) / std::tan(radians(edgeFromPole_deg / 2));
    const double lambda = radians(longitude_deg);
    const QPointF pole = polePosition();
    return QPointF(pole.x() + r * std::sin(lambda), pole.y() + sign * r * std::cos(lambda));
}

QPointF ChartGeometry::placeOf(QPointF position) const {
    if (!isPolar())
        return QPointF(longitudeOfX(position.x()), latitudeOfY(position.y()));
    const double sign = hemisphere(view);
    const QPointF d = position - polePosition();
    const double r = std::hypot(d.x(), d.y());
    const double edgeFromPole_deg = 90.0 - kPolarEdgeLatitude_deg;
    const double fromPole_deg = 2 * degrees(std::atan(r / discRadius() * std::tan(radians(edgeFromPole_deg / 2))));
    const double longitude_deg = r > 0 ? degrees(std::atan2(d.x(), sign * d.y())) : 0.0;
    return QPointF(longitude_deg, sign * (90.0 - fromPole_deg));
}

bool ChartGeometry::contains(QPointF position) const {
    if (!(position.x() >= 0 && position.x() < width && position.y() >= 0 && position.y() < height))
        return false;
    if (!isPolar())
        return true;
    const QPointF d = position - polePosition();
    return std::hypot(d.x(), d.y()) <= discRadius();
}

double ChartGeometry::northTurn_deg(QPointF position) const {
    if (!isPolar())
        return 0.0;
    return hemisphere(view) * placeOf(position).x();
}

QPointF ChartGeometry::northTurnGradient(QPointF position) const {
    if (!isPolar())
        return QPointF(0, 0);
    // d(+-longitude) = (dy, -dx) / r^2 radians a pixel, on both polar views.
    const QPointF d = position - polePosition();
    const double r2 = d.x() * d.x() + d.y() * d.y();
    if (r2 <= 0)
        return QPointF(0, 0);
    return QPointF(d.y(), -d.x()) * (degrees(1.0) / r2);
}

}  // namespace chart
