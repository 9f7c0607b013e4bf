// The command line's exit statuses: those of <sysexits.h>, plus the model's own 2.
#ifndef DECLIMAP_CLI_EXITSTATUS_H
#define DECLIMAP_CLI_EXITSTATUS_H

namespace cli {

constexpr int kExitOk = 0;
constexpr int kExitCoefficientFile = 2;  // the coefficient file cannot be read or is bad
constexpr int kExitUsage = 64;           // unknown option, missing value, not a number
constexpr int kExitDataError = 65;       // a value out of range, no finite result, a batch line failed
constexpr int kExitNoInput = 66;         // the batch file cannot be opened or read
// No usable display (<sysexits.h>'s EX_UNAVAILABLE): the window started without one, or
// --chart with a platform QT_QPA_PLATFORM names that cannot start.
constexpr int kExitNoDisplay = 69;
constexpr int kExitOutputError = 74;  // the result could not be written

}  // namespace cli

#endif
