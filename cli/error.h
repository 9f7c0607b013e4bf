// The command line's own way to fail below its entry point: why a series of dates cannot be
// read or answered, returned in a cli::Result; the entry point prints it and picks the exit
// status. (The units below cli have an error type each; cli passes their messages on.)
//
// Standard C++ only; includes nothing else of cli.
#ifndef DECLIMAP_CLI_ERROR_H
#define DECLIMAP_CLI_ERROR_H

#include "numbers/failure.h"

namespace cli {

enum class ErrorKind {
    bad_series,      // a text that is no FROM:TO[:STEP] range
    no_model,        // a date of the range that no model answers
    too_many_dates,  // a range of more dates than a table holds
    no_result,       // a date where the model's field has no direction
};

// kind, file, line, reason; message() is "FILE: line N: REASON" or the reason alone.
using Error = numbers::Failure<ErrorKind>;

// A T, or the unit's Error saying why there is none.
template <typename T>
using Result = numbers::Expected<T, Error>;

using numbers::fail;

}  // namespace cli

#endif
