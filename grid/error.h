// The grid unit's one way to fail: why a grid could not be opened, a place has no values on
// it, or a text is no grid reference, returned in a grid::Result. Nothing of the unit prints
// or exits.
//
// Standard C++ only; the bottom of the unit, it includes nothing else of it.
#ifndef DECLIMAP_GRID_ERROR_H
#define DECLIMAP_GRID_ERROR_H

#include <string>
#include <utility>

#include "numbers/expected.h"

namespace grid {

struct Error {
    enum class Kind {
        no_projections,   // PROJ cannot be loaded, lacks a function or cannot start
        unknown_grid,     // no EPSG code, or not a projected grid PROJ's database holds
        no_place,         // not a place (not finite, beyond the poles), or one the grid
                          // cannot project
        outside_area,     // a place outside the grid's area of use
        not_a_reference,  // a text that is no grid reference as written
    };
    Kind kind = Kind::not_a_reference;
    // The grid reads no file of its own: file and line say where only when a fault is a
    // file's (none today); the reason is the whole text.
    std::string file;
    int line = 0;
    std::string reason;  // "EPSG:4326 is not a projected grid"

    // "FILE: line N: REASON", or the reason alone where there is no file.
    std::string message() const {
        std::string text = file.empty() ? std::string() : file + ": ";
        if (line > 0) text += "line " + std::to_string(line) + ": ";
        return text + reason;
    }
};

// A T, or the grid's Error saying why there is none.
template <typename T>
using Result = numbers::Expected<T, Error>;

// The failed Result of a fault that is no file's.
inline numbers::Unexpected<Error> fail(Error::Kind kind, std::string reason) {
    return numbers::Unexpected<Error>(Error{kind, std::string(), 0, std::move(reason)});
}

}  // namespace grid

#endif
