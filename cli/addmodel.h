// --add-model FILE [--force]: a coefficient file checked with the library's loader and copied
// into the user's model library. Qt Core only.
#ifndef DECLIMAP_CLI_ADDMODEL_H
#define DECLIMAP_CLI_ADDMODEL_H

#include <string>

namespace cli {

// Adds file to the user's library (model/userlibrary.h), installed_folder being the library
// installed with the program. Prints what was added on standard output ("added WMM-2030
// (2030.0 to 2035.0) as /home/ann/.local/share/declimap/models/WMM2030/WMM.COF") and any
// complaint on standard error. Returns 0; kExitCoefficientFile (2) for a file the loader
// refuses, with its message; kExitDataError (65) for a name the library already has
// without force; kExitOutputError (74) when the user's folder cannot be written.
int add_model(const std::string& file, bool force, const std::string& installed_folder);

}  // namespace cli

#endif
