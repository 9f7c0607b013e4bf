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
// folder is refused before anything is written. The file written is the user's own, 0666
// less the umask, whether it is new or replaces another (whose modes, another owner's special
// bits among them, are not copied); it is 0600 until it is complete and renamed. Its
// temporary name fits the folder's limit whenever the name does.
// Returns an empty string when written, else "<path>: <reason>" (path as given), with
// nothing changed.
std::string write_file_safely(const std::string& path, std::string_view bytes);

// Whether two paths name one file to write: the same text, the same existing file (through
// links, as write_file_safely follows them), or the same new name in the same folder.
bool sameOutputFile(const std::string& first, const std::string& second);

}  // namespace cli

#endif
