// Writing a file the user named on the command line (--chart, --isogones) without letting a
// link another user planted choose what is replaced. Standard C++ and POSIX, no Qt.
//
// The kernel's protected-symlinks rule, applied here whatever the system's setting: a link in
// a sticky world-writable folder (/tmp) is followed only when it belongs to the user running
// or to the folder's owner. A file is written beside its target and renamed over it, and a
// rename replaces a link rather than following it, so the rule must be applied before: no
// open goes through the link for the kernel to apply it.
#ifndef DECLIMAP_CLI_OUTPUTFILE_H
#define DECLIMAP_CLI_OUTPUTFILE_H

#include <string>
#include <string_view>

namespace cli {

// Writes bytes to path, whole or not at all: to a new file in the target's folder, then
// renamed over the target, so a reader never sees half of it. A link as path is written
// through (its target replaced) unless it is a link of another user in a sticky
// world-writable folder (refused, and so is every link of a chain of links through such a
// folder). The target must be a regular file or not exist: a device, a FIFO, a socket or a
// folder is refused before anything is written. An existing target keeps its permissions; a
// new one gets 0666 less the umask.
// Returns an empty string when written, else "<path>: <reason>" (path as given), with
// nothing changed.
std::string write_file_safely(const std::string& path, std::string_view bytes);

}  // namespace cli

#endif
