// The grid unit's one way to fail: why a grid could not be opened, a place has no values on
// it, or a text is no grid reference, returned in a grid::Result. Nothing of the unit prints
// or exits.
//
// Standard C++ only; the bottom of the unit, it includes nothing else of it.
#ifndef DECLIMAP_GRID_ERROR_H
#define DECLIMAP_GRID_ERROR_H

#include "numbers/failure.h"

namespace grid {

enum class ErrorKind {
    no_projections,   // PROJ cannot be loaded, lacks a function or cannot start
    unknown_grid,     // no EPSG code, or not a projected grid PROJ's database holds
    no_place,         // not a place (not finite, beyond the poles), or one the grid
                      // cannot project
    outside_area,     // a place outside the grid's area of use
    not_a_reference,  // a text that is no grid reference as written
};

// kind, file, line, reason; message() is "FILE: line N: REASON" or the reason alone.
using Error = numbers::Failure<ErrorKind>;

// A T, or the unit's Error saying why there is none.
template <typename T>
using Result = numbers::Expected<T, Error>;

using numbers::fail;

}  // namespace grid

#endif
