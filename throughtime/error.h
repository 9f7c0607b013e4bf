// The through-time unit's one way to fail: why a text is no declination as a map prints it,
// returned in a throughtime::Result. Nothing of the unit prints or exits.
//
// Standard C++ only; the bottom of the unit, it includes nothing else of it.
#ifndef DECLIMAP_THROUGHTIME_ERROR_H
#define DECLIMAP_THROUGHTIME_ERROR_H

#include <string>
#include <utility>

#include "numbers/expected.h"

namespace throughtime {

struct Error {
    enum class Kind {
        bad_declination,  // the declination is no angle of at most 180 degrees
        bad_year,         // no year of four digits or more after it
        bad_change,       // the annual change is no angle of at most 10 degrees, or more follows
    };
    Kind kind = Kind::bad_declination;
    // The unit reads texts, not files: file and line say where only when a text comes from a
    // file's line (none today); the reason is the whole text.
    std::string file;
    int line = 0;
    std::string reason;  // "no year after the declination (such as 1985)"

    // "FILE: line N: REASON", or the reason alone where there is no file.
    std::string message() const {
        std::string text = file.empty() ? std::string() : file + ": ";
        if (line > 0) text += "line " + std::to_string(line) + ": ";
        return text + reason;
    }
};

// A T, or the unit's Error saying why there is none.
template <typename T>
using Result = numbers::Expected<T, Error>;

// The failed Result of a fault that is no file's.
inline numbers::Unexpected<Error> fail(Error::Kind kind, std::string reason) {
    return numbers::Unexpected<Error>(Error{kind, std::string(), 0, std::move(reason)});
}

}  // namespace throughtime

#endif
