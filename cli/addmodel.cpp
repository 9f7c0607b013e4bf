/*
 * Runs --add-model by handing the file to the user library's add_model, turning its error kinds
 * into exit statuses and reporting success on standard output, or on standard error when that
 * report cannot be written.
 */
#include "cli/addmodel.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/exitstatus.h"
#include "cli/messages.h"
#include "model/userlibrary.h"
#include "numbers/numbers.h"

namespace cli {

namespace {

// Years with one decimal, as the report shows them: 2030 gives "2030.0".
std::string year_text(double year) {
    return numbers::fixed(year, 1);
}

}  // namespace

int add_model(const std::string& file, bool force, const std::string& installed_folder) {
    const model::Result<model::AddedModel> result =
        model::add_model(file, model::user_library_folder(), installed_folder, force);
    if (!result) {
        const model::Error& error = result.error();
        std::string message = error.located();
        // A taken name alone gets the --force hint and exit status kExitDataError; cannot_write
        // gives kExitOutputError; every other error counts as a refused coefficient file.
        if (error.kind == model::Error::Kind::taken_name)
            message += ": --force to put this one in its place";
        complain("--add-model: " + message);
        if (error.kind == model::Error::Kind::taken_name)
            return kExitDataError;
        if (error.kind == model::Error::Kind::cannot_write)
            return kExitOutputError;
        return kExitCoefficientFile;
    }
    const model::AddedModel& added = *result;
    const std::string text = std::string(added.replaced ? "replaced " : "added ") + added.name + " (" +
                             year_text(added.first_year) + " to " + year_text(added.end_year) + ") as " + added.path +
                             "\n";
    // Only the text before its final line feed is escaped, so the line end itself is written raw;
    // the flush makes a write failure show here.
    if (std::fputs(escaped(text.substr(0, text.size() - 1)).c_str(), stdout) < 0 || std::fputc('\n', stdout) == EOF ||
        std::fflush(stdout) != 0) {
        // The model is in the library all the same: say so where the report could not go.
        const int error = errno;
        complain("--add-model: " + text.substr(0, text.size() - 1) + ", but standard output: " + std::strerror(error));
        return kExitOutputError;
    }
    return kExitOk;
}

}  // namespace cli
