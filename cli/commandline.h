// declimap as a command-line tool: with any argument the program prints results and opens no
// window. Qt Core only: it creates a QCoreApplication, never a GUI one, so it needs no display.
#ifndef DECLIMAP_CLI_COMMANDLINE_H
#define DECLIMAP_CLI_COMMANDLINE_H

#include "cli/commandrequest.h"

namespace cli {

// Runs a request read by readRequest: finds the place of --place, loads the model (a
// coefficient file, or a model library), and prints the result on standard output and any
// complaint or warning on standard error. Returns the exit status (cli/exitstatus.h). The
// application object (make_application, cli/chartexport.h) must exist.
int run_request(CommandLineRequest request);

}  // namespace cli

// Reads the options in argv (readRequest) and runs them (run_request): prints the result on
// standard output and any complaint or warning on standard error ("declimap: ..."), and
// returns the exit status (see cli/exitstatus.h:
// 0, 2 for a coefficient file that cannot be read or is refused, 64, 65, 66, 74). argc and
// argv are main's; argc is a reference because the application object keeps it.
int run_command_line(int& argc, char** argv);

#endif
