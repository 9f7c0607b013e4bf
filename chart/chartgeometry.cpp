#include "chart/chartgeometry.h"

#include <algorithm>
#include <cmath>

namespace chart {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegreesPerTurn = 360.0;
constexpr double kMercatorDegreesPerChartHeight = 200.0;
constexpr double kLatitudeClamp_deg = 89.0;

double radians(double degrees) { return degrees * kPi / 180.0; }
double degrees(double radians) { return radians * 180.0 / kPi; }

}  // namespace

double ChartGeometry::xOfLongitude(double longitude_deg) const {
    return (longitude_deg + kDegreesPerTurn / 2) * width / kDegreesPerTurn;
}

double ChartGeometry::yOfLatitude(double latitude_deg) const {
    const double phi = radians(std::clamp(latitude_deg, -kLatitudeClamp_deg, kLatitudeClamp_deg));
    const double ordinate_deg = degrees(std::log(std::tan(kPi / 4 + phi / 2)));
    return height * 0.5 - ordinate_deg * height / kMercatorDegreesPerChartHeight;
}

double ChartGeometry::longitudeOfX(double x) const {
    return x * kDegreesPerTurn / width - kDegreesPerTurn / 2;
}

double ChartGeometry::latitudeOfY(double y) const {
    const double ordinate_deg = (height * 0.5 - y) * kMercatorDegreesPerChartHeight / height;
    return degrees(2 * std::atan(std::exp(radians(ordinate_deg))) - kPi / 2);
}

}  // namespace chart
