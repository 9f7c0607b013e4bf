// The places unit's one way to fail: why the gazetteer's table or index was refused, returned
// in a places::Result. Nothing of the unit prints or exits.
//
// Standard C++ only; the bottom of the unit, it includes nothing else of it.
#ifndef DECLIMAP_PLACES_ERROR_H
#define DECLIMAP_PLACES_ERROR_H

#include <cstddef>
#include <string>
#include <utility>

#include "numbers/expected.h"

namespace places {

struct Error {
    enum class Kind {
        cannot_open,  // the system could not open, read or map the file; reason is its text
                      // ("No such file or directory")
        bad_table,    // the table is refused: no regular file, too large, a bad compressed
                      // stream, a bad line, no places, more than an index can hold
        bad_index,    // the index is refused: no regular file, too large or short, foreign,
                      // of another version, damaged
        not_found,    // a folder holds neither the index nor the table (no file: the reason
                      // names both paths)
    };
    Kind kind = Kind::cannot_open;
    std::string file;      // the file at fault; empty where there is none (a text, a folder)
    std::size_t line = 0;  // 1-based line of the fault; 0 when the fault is not of one line
    std::string reason;

    // "FILE: line N: REASON", "FILE: REASON" or "line N: REASON" when there is no file.
    std::string message() const;
};

// A T, or the places' Error saying why there is none.
template <typename T>
using Result = numbers::Expected<T, Error>;

// The failed Result of an Error.
inline numbers::Unexpected<Error> fail(Error::Kind kind, std::string file, std::size_t line, std::string reason) {
    return numbers::Unexpected<Error>(Error{kind, std::move(file), line, std::move(reason)});
}

}  // namespace places

#endif
