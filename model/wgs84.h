// The WGS 84 ellipsoid, the surface the models' geodetic latitudes and heights refer to.
//
// Standard C++ only.
#ifndef DECLIMAP_MODEL_WGS84_H
#define DECLIMAP_MODEL_WGS84_H

namespace model {

constexpr double kSemiMajor_km = 6378.137;
constexpr double kFlattening = 1.0 / 298.257223563;
constexpr double kSemiMinor_km = kSemiMajor_km * (1.0 - kFlattening);

}  // namespace model

#endif
