// The through-time unit's one way to fail: why a text is no declination as a map prints it,
// returned in a throughtime::Result. Nothing of the unit prints or exits.
//
// Standard C++ only; the bottom of the unit, it includes nothing else of it.
#ifndef DECLIMAP_THROUGHTIME_ERROR_H
#define DECLIMAP_THROUGHTIME_ERROR_H

#include "numbers/failure.h"

namespace throughtime {

enum class ErrorKind {
    bad_declination,  // the declination is no angle, or one of more than 180 degrees
    bad_year,         // no year of four digits or more after it, or a date in its place
    bad_change,       // the annual change is no angle, one of more than 1 degree, or more follows
};

// kind, file, line, reason; message() is "FILE: line N: REASON" or the reason alone.
using Error = numbers::Failure<ErrorKind>;

// A T, or the unit's Error saying why there is none.
template <typename T>
using Result = numbers::Expected<T, Error>;

using numbers::fail;

}  // namespace throughtime

#endif
