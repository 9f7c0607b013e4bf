// Angles in degrees, brought into one turn.
#ifndef DECLIMAP_CONTOURS_ANGLES_H
#define DECLIMAP_CONTOURS_ANGLES_H

namespace contours {

inline constexpr double kHalfTurn_deg = 180.0;
inline constexpr double kTurn_deg = 360.0;

// d brought into (-180, 180].
double wrapDegrees(double d);

}  // namespace contours

#endif
