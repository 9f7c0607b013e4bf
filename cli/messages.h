// What the command line says to a person: its complaints and warnings on standard error
// ("declimap: ..."), and the user's text inside them made safe to show. Standard C++ only,
// so that the batch engine and the benchmarks link it without Qt.
#ifndef DECLIMAP_CLI_MESSAGES_H
#define DECLIMAP_CLI_MESSAGES_H

#include <cstddef>
#include <string>
#include <string_view>

namespace cli {

// The longest piece of the user's text a message repeats, in bytes.
constexpr std::size_t kMaxQuotedChars = 40;

// text with every byte a terminal could take for a command written as \xHH: the control
// bytes (0x00 to 0x1f, 0x7f), the C1 controls encoded in UTF-8, and any byte that is not part
// of a well-formed UTF-8 character. Everything else, backslashes included, is kept, so that
// escaping twice changes nothing.
std::string escaped(std::string_view text);

// A piece of the user's text for a message: at most a few dozen bytes of it, escaped, in
// quotes.
std::string quoted(std::string_view text);

// Prints "declimap: <message>" as one line on standard error, the message escaped: the user's
// text in it (an option's name, a value, a file name, a place's name from the gazetteer) is
// shown by a terminal, never obeyed.
void complain(std::string_view message);

// "declimap: warning: <message>": a warning leaves the exit status alone.
void warn(std::string_view message);

}  // namespace cli

#endif
