// The command line's own way to fail below its entry point: why a series of dates cannot be
// read or answered, returned in a cli::Result; the entry point prints it and picks the exit
// status. (The units below cli have an error type each; cli passes their messages on.)
//
// Standard C++ only; includes nothing else of cli.
#ifndef DECLIMAP_CLI_ERROR_H
#define DECLIMAP_CLI_ERROR_H

#include <string>
#include <utility>

#include "numbers/expected.h"

namespace cli {

struct Error {
    enum class Kind {
        bad_series,      // a text that is no FROM:TO[:STEP] range
        no_model,        // a date of the range that no model answers
        too_many_dates,  // a range of more dates than a table holds
    };
    Kind kind = Kind::bad_series;
    // Texts given on the command line have no file: file and line say where only when a
    // text comes from a file's line (none today); the reason is the whole text.
    std::string file;
    int line = 0;
    std::string reason;

    // "FILE: line N: REASON", or the reason alone where there is no file.
    std::string message() const {
        std::string text = file.empty() ? std::string() : file + ": ";
        if (line > 0) text += "line " + std::to_string(line) + ": ";
        return text + reason;
    }
};

// A T, or cli's Error saying why there is none.
template <typename T>
using Result = numbers::Expected<T, Error>;

// The failed Result of a fault that is no file's.
inline numbers::Unexpected<Error> fail(Error::Kind kind, std::string reason) {
    return numbers::Unexpected<Error>(Error{kind, std::string(), 0, std::move(reason)});
}

}  // namespace cli

#endif
