// The one shape of a unit's error: what kind of fault, the file and line at fault where a file
// is, and the reason, returned in a numbers::Expected. Each unit names its kinds in an enum and
// takes `Failure<ItsKind>` as its Error, so that every error reads and prints the same way.
//
// Header-only, standard C++17 only.
#ifndef DECLIMAP_NUMBERS_FAILURE_H
#define DECLIMAP_NUMBERS_FAILURE_H

#include <cstddef>
#include <string>
#include <utility>

#include "numbers/expected.h"

namespace numbers {

// "FILE: line N: REASON", "FILE: REASON", "line N: REASON", or the reason alone: the file
// where there is one, the line where it is known (1-based; 0 for none).
inline std::string locatedText(const std::string& file, std::size_t line, const std::string& reason) {
    std::string text = file.empty() ? std::string() : file + ": ";
    if (line > 0)
        text += "line " + std::to_string(line) + ": ";
    return text + reason;
}

template <typename KindType>
struct Failure {
    using Kind = KindType;
    Kind kind{};
    std::string file;      // the file at fault, as it was given; empty where the fault is no file's
    std::size_t line = 0;  // 1-based line of the fault; 0 when it is not one line's
    std::string reason;    // the fault alone; the whole text where there is no file

    std::string message() const { return locatedText(file, line, reason); }
};

// The failed Expected of a fault: `return fail(Error::Kind::bad_table, path, 3, "...")`, or
// without file and line where the fault is no file's.
template <typename Kind>
Unexpected<Failure<Kind>> fail(Kind kind, std::string file, std::size_t line, std::string reason) {
    return Unexpected<Failure<Kind>>(Failure<Kind>{kind, std::move(file), line, std::move(reason)});
}
template <typename Kind>
Unexpected<Failure<Kind>> fail(Kind kind, std::string reason) {
    return Unexpected<Failure<Kind>>(Failure<Kind>{kind, std::string(), 0, std::move(reason)});
}

}  // namespace numbers

#endif
