// The user's own model library, read before the one installed with the program, so that a
// model published after a release (WMM-2030) is added without a new one; and adding a
// coefficient file to it. Standard C++ only.
#ifndef DECLIMAP_MODEL_USERLIBRARY_H
#define DECLIMAP_MODEL_USERLIBRARY_H

#include <string>
#include <vector>

#include "model/error.h"

namespace model {

// The user's library folder: <XDG_DATA_HOME>/declimap/models, or
// <HOME>/.local/share/declimap/models where XDG_DATA_HOME is unset, empty or not absolute
// (the desktop's rule for data folders). Empty when neither gives an absolute folder.
std::string user_library_folder(const char* xdg_data_home, const char* home);
// The same from the process's environment.
std::string user_library_folder();

// The folders to open as one library (ModelLibrary::open): the user's first when it is a
// library, then library_folder.
std::vector<std::string> with_user_library(const std::string& library_folder);
// The same with the user's library folder given (empty for none).
std::vector<std::string> with_user_library(const std::string& library_folder, const std::string& user_folder);

// A coefficient file checked and copied into the user's library.
struct AddedModel {
    std::string name;                     // "WMM-2030", "IGRF-15"
    std::string folder;                   // its folder in the library, "WMM2030"
    std::string path;                     // where the file now is
    double first_year = 0, end_year = 0;  // the years it holds for, [first, end)
    bool replaced = false;                // an earlier model of the same folder was replaced (force)
};

// Checks file with the library's own loader (a WMM.COF, or an IGRF table "igrfNNcoeffs.txt"
// with a "g/h n m" header row), names the model and its years, and copies it to
// <user_folder>/<folder>/ (WMM.COF, or the IGRF table under the library's table name). The
// folder is the model's name without its hyphen ("WMM-2030" -> "WMM2030"); a name that is
// not a WMM or IGRF name of letters, digits and points is refused as a bad file, so that no
// text of the file can lead the copy outside the library. A folder that the user's library
// or installed_folder already holds is refused (taken_name) unless force. The copy is made
// beside its place and renamed over it only once checked again, so a failure leaves nothing
// behind. Returns the model added, or the Error, nothing written, on any failure: the
// loader's for a refused file (cannot_open, bad_header, bad_content; a name that is no
// model's and a file that changed while it was copied are bad_content), taken_name, or
// cannot_write (the folder or file that could not be made, or no file where HOME is unset).
Result<AddedModel> add_model(const std::string& file, const std::string& user_folder,
                             const std::string& installed_folder, bool force);

}  // namespace model

#endif
