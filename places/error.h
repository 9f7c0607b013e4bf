// The places unit's one way to fail: why the gazetteer's table or index was refused, returned
// in a places::Result. Nothing of the unit prints or exits.
//
// Standard C++ only; the bottom of the unit, it includes nothing else of it.
#ifndef DECLIMAP_PLACES_ERROR_H
#define DECLIMAP_PLACES_ERROR_H

#include "numbers/failure.h"

namespace places {

enum class ErrorKind {
    cannot_open,  // the system could not open, read or map the file; reason is its text
                  // ("No such file or directory")
    bad_table,    // the table is refused: no regular file, too large, a bad compressed
                  // stream, a bad line, no places, more than an index can hold
    bad_index,    // the index is refused: no regular file, too large or short, foreign,
                  // of another version, damaged
    not_found,    // a folder holds neither the index nor the table (no file: the reason
                  // names both paths)
};

// kind, file, line, reason; message() is "FILE: line N: REASON" or the reason alone.
using Error = numbers::Failure<ErrorKind>;

// A T, or the unit's Error saying why there is none.
template <typename T>
using Result = numbers::Expected<T, Error>;

using numbers::fail;

}  // namespace places

#endif
