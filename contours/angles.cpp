#include "contours/angles.h"

#include <cmath>

namespace contours {

double wrapDegrees(double d) {
    // fmod first only for a value many turns away: a plain loop would take forever on 1e30.
    if (std::abs(d) > 2 * kTurn_deg)
        d = std::fmod(d, kTurn_deg);
    while (d > kHalfTurn_deg)
        d -= kTurn_deg;
    while (d <= -kHalfTurn_deg)
        d += kTurn_deg;
    return d;
}

}  // namespace contours
