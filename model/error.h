// The model unit's one way to fail: why a coefficient file, a table, a library or an added
// model was refused, returned in a model::Result. Nothing of the model prints or exits
// (besides calcul_decliner and geomag, the entry points that end the process by design).
//
// Standard C++ only; the bottom of the unit, it includes nothing else of it.
#ifndef DECLIMAP_MODEL_ERROR_H
#define DECLIMAP_MODEL_ERROR_H

#include <string>

#include "numbers/expected.h"

namespace model {

struct Error {
    enum class Kind {
        cannot_open,   // the system could not open, read or list it; reason is its text
                       // ("No such file or directory", "Is a directory")
        bad_header,    // a coefficient file's first line is not an epoch in range and a name
        bad_content,   // anything else wrong with a file: not a regular file, too large, a bad
                       // record line, a coefficient missing, no end line, a name that is no
                       // model's, a file that changed while it was copied
        no_model,      // a library folder, or a date, where no model answers
        taken_name,    // a model to add whose name the library already has
        cannot_write,  // the user's library cannot be made or written
    };
    Kind kind = Kind::cannot_open;
    // The file or folder at fault, as it was given; empty where the fault is no file's (then
    // the reason is the whole text).
    std::string file;
    int line = 0;        // 1-based line of the fault; 0 when it is the whole file's
    std::string reason;  // the fault alone: "not a finite number", "missing coefficient n=3 m=2"

    // The text the program prints for it, without a line feed: the header line's fixed text
    // ("Pb with :"epoch" ou "model" a partir de "WMM.COF"") for bad_header, whatever the
    // file; otherwise located().
    std::string message() const;
    // "<file>: <reason>" or "<file>: line <line>: <reason>" whatever the kind ("<reason>"
    // alone without a file): the text where the file must be named (a model of a library,
    // the command line), the header's too.
    std::string located() const;
};

// A T, or the model's Error saying why there is none.
template <typename T>
using Result = numbers::Expected<T, Error>;

// The failed Result of an Error: `return fail(Error::Kind::bad_content, path, 3, "...")`.
inline numbers::Unexpected<Error> fail(Error::Kind kind, std::string file, int line, std::string reason) {
    return numbers::Unexpected<Error>(Error{kind, std::move(file), line, std::move(reason)});
}

}  // namespace model

#endif
