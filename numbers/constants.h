// The mathematical constants every unit shares, named once here at the bottom of the house.
// Standard C++ only, so the model and the coordinates may use them.
#ifndef DECLIMAP_NUMBERS_CONSTANTS_H
#define DECLIMAP_NUMBERS_CONSTANTS_H

namespace numbers {

// π rounded to the nearest double (the same double as M_PI and as 3.14159265358979323846).
inline constexpr double kPi = 3.141592653589793;
// Exact: halving a double changes only its exponent (1.5707963267948966).
inline constexpr double kHalfPi = kPi / 2;

inline constexpr double kDegreesPerHalfTurn = 180.0;
inline constexpr double kDegreesPerTurn = 360.0;

// Each rounded once to the nearest double: π/180 and 180/π (57.29577951308232). A formula
// written as x * kPi / 180 rounds twice and may differ in the last bit; the code that does so
// keeps its order of operations on purpose.
inline constexpr double kRadiansPerDegree = kPi / kDegreesPerHalfTurn;
inline constexpr double kDegreesPerRadian = kDegreesPerHalfTurn / kPi;

}  // namespace numbers

#endif
