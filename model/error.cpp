#include "model/error.h"

#include "numbers/failure.h"

namespace model {

namespace {

// What the design's loader has always printed for a first line it cannot read, whatever the
// file's name.
constexpr const char* kBadHeaderMessage = "Pb with :\"epoch\" ou \"model\" a partir de \"WMM.COF\"";

}  // namespace

std::string Error::message() const {
    if (kind == Kind::bad_header)
        return kBadHeaderMessage;
    return located();
}

std::string Error::located() const {
    return numbers::locatedText(file, line > 0 ? static_cast<std::size_t>(line) : 0, reason);
}

}  // namespace model
