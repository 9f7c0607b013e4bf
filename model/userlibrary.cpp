#include "model/userlibrary.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "model/geomag.h"
#include "model/harmonicmodel.h"
#include "model/igrf.h"
#include "model/modellibrary.h"

namespace model {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLibraryBelowDataHome = "/declimap/models";
constexpr const char* kDataHomeBelowHome = "/.local/share";
constexpr double kWmmLifeSpan_years = 5.0;
constexpr std::size_t kMaxFolderNameChars = 32;
// An IGRF table names its columns on a row that starts with this.
constexpr const char* kIgrfHeaderRow = "g/h";
constexpr int kIgrfHeaderSearchLines = 200;

std::string lower(std::string text) {
    for (char& ch : text)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// True when the file's first lines hold an IGRF table's header row.
bool looks_like_igrf_table(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    for (int i = 0; i < kIgrfHeaderSearchLines && std::getline(file, line); ++i) {
        std::istringstream fields(line);
        std::string first;
        if (fields >> first && first == kIgrfHeaderRow)
            return true;
    }
    return false;
}

// "igrf15coeffs.txt" -> "IGRF-15"; "IGRF" for a table whose file name gives no generation.
std::string igrf_name_from_file(const std::string& path) {
    const std::string name = lower(fs::path(path).filename().string());
    if (name.rfind("igrf", 0) != 0)
        return "IGRF";
    std::size_t end = 4;
    while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end])))
        ++end;
    return end == 4 ? std::string("IGRF") : "IGRF-" + name.substr(4, end - 4);
}

// "WMM-2030" -> "WMM2030"; empty for a name that cannot be a library folder: only letters,
// digits and points, starting as a model folder does, so that no name from a file leads
// outside the library.
std::string folder_for(const std::string& name) {
    std::string folder;
    for (char ch : name) {
        if (ch == '-')
            continue;
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '.')
            return {};
        folder.push_back(ch);
    }
    if (folder.size() > kMaxFolderNameChars || !ModelLibrary::is_model_folder_name(folder))
        return {};
    return folder;
}

// The loader's checks of a file, for the library: its name and years, or the loader's Error
// (whose located() names the file, the header's fault too).
// igrf_name: the name an IGRF table takes (from the file name the user gave).
Result<AddedModel> check_model_file(const std::string& path, bool igrf, const std::string& igrf_name) {
    AddedModel model;
    if (igrf) {
        const Result<Igrf> table = Igrf::read(path, igrf_name);
        if (!table)
            return numbers::Unexpected(table.error());
        model.name = igrf_name;
        model.first_year = table->first_year();
        model.end_year = table->end_year();
        return model;
    }
    const Result<HarmonicModel> wmm = read_wmm_file(path);
    if (!wmm)
        return numbers::Unexpected(wmm.error());
    model.name = wmm->name();
    model.first_year = wmm->epoch();
    model.end_year = wmm->epoch() + kWmmLifeSpan_years;
    return model;
}

// The sub-folder of library named folder, as the library reads it (case included: a
// "wmm2030" beside is no model of the library); empty when none.
std::string folder_in(const std::string& library, const std::string& folder) {
    if (library.empty())
        return {};
    std::error_code ec;
    const fs::path path = fs::path(library) / folder;
    return fs::is_directory(path, ec) ? path.string() : std::string();
}

bool read_whole(const std::string& path, std::string* bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad() && bytes->size() <= static_cast<std::size_t>(kMaxModelFile_bytes);
}

}  // namespace

std::string user_library_folder(const char* xdg_data_home, const char* home) {
    if (xdg_data_home != nullptr && xdg_data_home[0] == '/')
        return std::string(xdg_data_home) + kLibraryBelowDataHome;
    if (home != nullptr && home[0] == '/')
        return std::string(home) + kDataHomeBelowHome + kLibraryBelowDataHome;
    return {};
}

std::string user_library_folder() {
    return user_library_folder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::vector<std::string> with_user_library(const std::string& library_folder) {
    return with_user_library(library_folder, user_library_folder());
}

std::vector<std::string> with_user_library(const std::string& library_folder, const std::string& user) {
    std::error_code ec;
    if (!user.empty() && !fs::equivalent(user, library_folder, ec) && ModelLibrary::is_library(user))
        return {user, library_folder};
    return {library_folder};
}

Result<AddedModel> add_model(const std::string& file, const std::string& user_folder,
                             const std::string& installed_folder, bool force) {
    std::error_code ec;
    // A FIFO or a device is refused by the loader, which opens it without blocking.
    const bool igrf = fs::is_regular_file(file, ec) && looks_like_igrf_table(file);
    const std::string igrf_name = igrf_name_from_file(file);
    Result<AddedModel> checked = check_model_file(file, igrf, igrf_name);
    if (!checked)
        return checked;
    AddedModel model = std::move(*checked);
    model.folder = folder_for(model.name);
    if (model.folder.empty())
        return fail(Error::Kind::bad_content, file, 0,
                    "the model's name \"" + model.name + "\" is not a WMM or IGRF name");
    if (user_folder.empty())
        return fail(Error::Kind::cannot_write, std::string(), 0, "no folder for the user's models: HOME is not set");
    const std::string installed = folder_in(installed_folder, model.folder);
    const std::string existing = folder_in(user_folder, model.folder);
    if (!force && (!installed.empty() || !existing.empty())) {
        // The whole text is the reason: the fault is the name's, not a file's.
        return fail(Error::Kind::taken_name, std::string(), 0,
                    model.name + ": " +
                        (existing.empty() ? "the installed library" : "the user's library (" + existing + ")") +
                        " already has a model " + model.folder);
    }

    const fs::path target_folder = existing.empty() ? fs::path(user_folder) / model.folder : fs::path(existing);
    const fs::path target = target_folder / (igrf ? ModelLibrary::kIgrfFile : ModelLibrary::kSingleModelFile);
    const bool made_folder = !fs::exists(target_folder, ec);
    const auto cannot_write = [&](const std::string& what, const std::string& why) {
        if (made_folder)
            fs::remove(target_folder, ec);
        return fail(Error::Kind::cannot_write, what, 0, why);
    };
    fs::create_directories(target_folder, ec);
    if (ec)
        return cannot_write(target_folder.string(), ec.message());

    std::string bytes;
    if (!read_whole(file, &bytes))
        return cannot_write(file, "cannot be read");
    const fs::path copy = target_folder / ("." + target.filename().string() + ".new-" + std::to_string(::getpid()));
    {
        std::ofstream out(copy, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            fs::remove(copy, ec);
            return cannot_write(copy.string(), "cannot be written");
        }
    }
    // What was copied is what was checked: the file may have changed in between.
    const Result<AddedModel> copied = check_model_file(copy.string(), igrf, igrf_name);
    if (!copied || copied->name != model.name) {
        fs::remove(copy, ec);
        if (made_folder)
            fs::remove(target_folder, ec);
        return fail(Error::Kind::bad_content, file, 0, "changed while it was copied");
    }
    model.replaced = fs::exists(target, ec);
    fs::rename(copy, target, ec);
    if (ec) {
        const std::string why = ec.message();
        fs::remove(copy, ec);
        return cannot_write(target.string(), why);
    }
    model.path = target.string();
    return model;
}

}  // namespace model
