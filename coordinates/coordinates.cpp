#include "coordinates/coordinates.h"

#include <cmath>

#include "numbers/constants.h"

namespace {

using numbers::kDegreesPerHalfTurn;
using numbers::kDegreesPerTurn;
using numbers::kHalfPi;
using numbers::kPi;
// The chart's full height spans the Mercator ordinates -100 to +100 degrees.
constexpr double kMercatorDegreesPerChartHeight = 200.0;

}  // namespace

float Coord::AssignLatitude(float value) {
    return latitude = value;
}
float Coord::AssignLongitude(float value) {
    return longitude = value;
}
float Coord::AssignAltitude(float value) {
    return altitude = value;
}

// Ordered comparisons on purpose: a NaN is accepted rather than reported.
int Coord::ControlLatitude(float value) {
    return (value < -kLatitudeLimit_deg || value > kLatitudeLimit_deg) ? 1 : 0;
}

int Coord::ControlLongitude(float value) {
    return (value < -kLongitudeLimit_deg || value > kLongitudeLimit_deg) ? 1 : 0;
}

int Coord::ControlAltitude(float value) {
    return value > kAltitudeLimit_m ? 1 : 0;
}

float Coord::CalculLongitude(float x, float width) {
    return static_cast<float>((x - width * 0.5) / (width / kDegreesPerTurn));
}

// The mix of precisions is deliberate and fixes the last bits of the result: the Mercator
// ordinate in double, its radian value and exponential in single precision, the arc
// tangent in double, each stage rounded to float where noted.
float Coord::CalculLatitude(float y, float height) {
    const double ordinate_deg = (height * 0.5 - y) / (height / kMercatorDegreesPerChartHeight);
    const float ordinate_rad = static_cast<float>(ordinate_deg * kPi / kDegreesPerHalfTurn);
    const float e = std::exp(ordinate_rad);  // the float overload: expf
    const float latitude_rad = static_cast<float>(2.0 * std::atan(static_cast<double>(e)) - kHalfPi);
    return static_cast<float>(latitude_rad / kPi * kDegreesPerHalfTurn);
}
