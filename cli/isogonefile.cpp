/*
 * Writes the isogones, given as GeoJSON text, to the path the user named, in the format its
 * extension picks. GeoJSON is written as it is. Other formats go through GDAL, whose library is
 * opened with dlopen on first use and whose functions are looked up once into a shared table. The
 * GeoJSON is laid in GDAL's in-memory file system and translated there into the target driver.
 * Every file that produces is copied out beside the path through write_file_safely, and the memory
 * folder is then removed. For a Shapefile, the features are split by their kind into two files.
 */
#include "cli/isogonefile.h"

#include <gdal.h>
#include <gdal_utils.h>
#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <cpl_vsi.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <type_traits>
#include <vector>

#include "cli/outputfile.h"

namespace cli {

// Lists the same extensions that isogoneFormatOf accepts.
const char* const kIsogoneExtensions = ".geojson, .json, .gpkg, .shp or .kml";

namespace {

// GDAL's functions, loaded at the first file that needs them: a run that writes no such file
// (a chart under a memory limit) maps none of GDAL's libraries.
struct Gdal {
    decltype(&::GDALAllRegister) allRegister = nullptr;
    decltype(&::GDALOpenEx) openEx = nullptr;
    decltype(&::GDALClose) close = nullptr;
    decltype(&::GDALVectorTranslateOptionsNew) optionsNew = nullptr;
    decltype(&::GDALVectorTranslateOptionsFree) optionsFree = nullptr;
    decltype(&::GDALVectorTranslate) vectorTranslate = nullptr;
    decltype(&::CPLErrorReset) errorReset = nullptr;
    decltype(&::CPLGetLastErrorMsg) lastErrorMsg = nullptr;
    decltype(&::CPLPushErrorHandler) pushErrorHandler = nullptr;
    decltype(&::CPLPopErrorHandler) popErrorHandler = nullptr;
    decltype(&::CPLQuietErrorHandler) quietErrorHandler = nullptr;
    decltype(&::VSIMkdir) mkdir = nullptr;
    decltype(&::VSIFCloseL) fcloseL = nullptr;
    decltype(&::VSIFileFromMemBuffer) fileFromMemBuffer = nullptr;
    decltype(&::VSIReadDir) readDir = nullptr;
    decltype(&::VSIGetMemFileBuffer) getMemFileBuffer = nullptr;
    decltype(&::CSLDestroy) cslDestroy = nullptr;
    decltype(&::VSIRmdirRecursive) rmdirRecursive = nullptr;
};

// GDAL, loaded once; null (with *why) where it cannot be.
const Gdal* loadGdal(std::string* why) {
    // These statics persist across calls. call_once loads at most once, even when called from
    // several threads together, and every later call returns the same table or the same failure.
    static const Gdal* loaded = nullptr;
    static std::string failure;
    static std::once_flag once;
    std::call_once(once, [] {
        // RTLD_NOW resolves the library's symbols now, so a missing dependency fails here rather
        // than partway through a write; RTLD_LOCAL keeps GDAL's symbols out of the global
        // namespace.
        void* handle = dlopen(DECLIMAP_GDAL_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            failure = std::string("GDAL cannot be loaded: ") + dlerror();
            return;
        }
        // Static so the table outlives the lambda; the handle is kept open, so its pointers stay
        // valid.
        static Gdal gdal;
        bool all = true;
        // Casts dlsym's void* to the exact pointer type of the field it fills, and clears all if
        // any name is missing.
        const auto find = [&](auto* function, const char* name) {
            *function = reinterpret_cast<std::remove_pointer_t<decltype(function)>>(dlsym(handle, name));
            all = all && *function != nullptr;
        };
        find(&gdal.allRegister, "GDALAllRegister");
        find(&gdal.openEx, "GDALOpenEx");
        find(&gdal.close, "GDALClose");
        find(&gdal.optionsNew, "GDALVectorTranslateOptionsNew");
        find(&gdal.optionsFree, "GDALVectorTranslateOptionsFree");
        find(&gdal.vectorTranslate, "GDALVectorTranslate");
        find(&gdal.errorReset, "CPLErrorReset");
        find(&gdal.lastErrorMsg, "CPLGetLastErrorMsg");
        find(&gdal.pushErrorHandler, "CPLPushErrorHandler");
        find(&gdal.popErrorHandler, "CPLPopErrorHandler");
        find(&gdal.quietErrorHandler, "CPLQuietErrorHandler");
        find(&gdal.mkdir, "VSIMkdir");
        find(&gdal.fcloseL, "VSIFCloseL");
        find(&gdal.fileFromMemBuffer, "VSIFileFromMemBuffer");
        find(&gdal.readDir, "VSIReadDir");
        find(&gdal.getMemFileBuffer, "VSIGetMemFileBuffer");
        find(&gdal.cslDestroy, "CSLDestroy");
        find(&gdal.rmdirRecursive, "VSIRmdirRecursive");
        // A partial table is never published: loaded stays null and each caller gets this reason.
        if (!all) {
            failure = "GDAL " DECLIMAP_GDAL_SONAME " lacks a function declimap uses";
            return;
        }
        // Drivers are registered before the table is published, so openEx and vectorTranslate can
        // find the GeoJSON, GPKG, KML and ESRI Shapefile drivers.
        gdal.allRegister();
        loaded = &gdal;
    });
    if (loaded == nullptr)
        *why = failure;
    return loaded;
}

// The zones' Shapefile beside the isogones': a Shapefile holds one kind of geometry.
constexpr std::string_view kZonesSuffix = "_zones";

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// path without its extension, and its folder and base name.
struct PathParts {
    std::string folder;  // with its final '/', or empty
    std::string stem;    // the name without the extension
    std::string extension;
};

// Only '/' separates folders. For "out/map.v2.shp" the folder is "out/", the stem "map.v2" and the
// extension ".shp". For "README" the extension is empty and the stem is the whole name.
PathParts partsOf(const std::string& path) {
    PathParts parts;
    const std::size_t slash = path.rfind('/');
    parts.folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    parts.stem = name.substr(0, dot);
    parts.extension = dot == std::string::npos ? std::string() : name.substr(dot);
    return parts;
}

// One translation by GDAL's ogr2ogr into memory: the source's features that `where` selects
// (all where empty) into a new dataset of driver at target. Returns "" or GDAL's reason.
std::string translate(const Gdal& gdal, GDALDatasetH source, const char* driver, const std::string& target,
                      const std::string& layer, const std::string& where) {
    // An ogr2ogr command line: -f chooses the driver, -nln names the output layer, and -where
    // filters features by an attribute expression.
    std::vector<std::string> words = {"-f", driver, "-nln", layer};
    if (!where.empty()) {
        words.push_back("-where");
        words.push_back(where);
    }
    // The array points into words, which must stay alive while optionsNew reads it; it ends in a
    // null pointer, as GDAL's string lists do.
    std::vector<char*> arguments;
    for (std::string& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    GDALVectorTranslateOptions* options = gdal.optionsNew(arguments.data(), nullptr);
    if (options == nullptr)
        return "GDAL refused its options";
    int usageError = 0;
    // Reset first, so that lastErrorMsg afterwards reports this translation's failure and not an
    // older one.
    gdal.errorReset();
    // GDAL's notices (a Shapefile's field names cut to its ten characters) are no message of
    // ours; a failure's reason is kept and said.
    gdal.pushErrorHandler(gdal.quietErrorHandler);
    GDALDatasetH written = gdal.vectorTranslate(target.c_str(), nullptr, 1, &source, options, &usageError);
    gdal.popErrorHandler();
    gdal.optionsFree(options);
    if (written == nullptr)
        return std::string("GDAL could not write it: ") + gdal.lastErrorMsg();
    // Closing the dataset completes its files in memory before copyOut reads them.
    gdal.close(written);
    return {};
}

// Every file GDAL wrote in the memory folder, written to folder under the same names.
std::string copyOut(const Gdal& gdal, const std::string& memory, const std::string& folder) {
    // The loop stops at the first write error, so later files are not written; the name list is
    // destroyed in either case.
    char** names = gdal.readDir(memory.c_str());
    std::string error;
    for (int i = 0; names != nullptr && names[i] != nullptr && error.empty(); ++i) {
        const std::string name = names[i];
        if (name == "." || name == "..")
            continue;
        vsi_l_offset length = 0;
        // FALSE leaves the buffer owned by the memory file, so it is freed when the memory folder
        // is removed.
        const GByte* bytes = gdal.getMemFileBuffer((memory + "/" + name).c_str(), &length, FALSE);
        if (bytes == nullptr)
            continue;
        error = write_file_safely(
            folder + name, std::string_view(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length)));
    }
    gdal.cslDestroy(names);
    return error;
}

}  // namespace

std::optional<IsogoneFormat> isogoneFormatOf(std::string_view path) {
    // Matched without regard to case: "Map.SHP" is a Shapefile.
    const std::string name = lowered(path);
    if (endsWith(name, ".geojson") || endsWith(name, ".json"))
        return IsogoneFormat::geojson;
    if (endsWith(name, ".gpkg"))
        return IsogoneFormat::geopackage;
    if (endsWith(name, ".shp"))
        return IsogoneFormat::shapefile;
    if (endsWith(name, ".kml"))
        return IsogoneFormat::kml;
    return std::nullopt;
}

std::string writeIsogoneFile(const std::string& geojson, const std::string& path, IsogoneFormat format) {
    // GeoJSON needs no GDAL, so a run that writes only GeoJSON never loads it.
    if (format == IsogoneFormat::geojson)
        return write_file_safely(path, geojson);
    std::string unavailable;
    const Gdal* loaded = loadGdal(&unavailable);
    if (loaded == nullptr)
        return path + ": " + unavailable;
    const Gdal& gdal = *loaded;
    // In GDAL's memory files, named for this process: nothing touches the disk before the
    // files are written as the user's own.
    const std::string memory = "/vsimem/declimap-" + std::to_string(getpid());
    const std::string source = memory + "/isogones.geojson";
    const std::string out = memory + "/out";
    gdal.mkdir(memory.c_str(), 0700);
    gdal.mkdir(out.c_str(), 0700);
    // With FALSE the memory file borrows geojson's bytes without copying or freeing them, so
    // geojson must outlive the memory folder. The handle is closed at once because only the file's
    // name is needed.
    gdal.fcloseL(gdal.fileFromMemBuffer(source.c_str(), reinterpret_cast<GByte*>(const_cast<char*>(geojson.data())),
                                        geojson.size(), FALSE));
    const char* const drivers[] = {"GeoJSON", nullptr};
    GDALDatasetH input = gdal.openEx(source.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, nullptr, nullptr);
    const PathParts parts = partsOf(path);
    std::string error;
    if (input == nullptr) {
        error = std::string("GDAL could not read the isogones: ") + gdal.lastErrorMsg();
    } else if (format == IsogoneFormat::shapefile) {
        // A Shapefile holds one geometry type, so the isogones and the zones are selected by their
        // kind attribute. For "out/map.shp" that gives out/map.shp and out/map_zones.shp, each
        // layer named after its file.
        error = translate(gdal, input, "ESRI Shapefile", out + "/" + parts.stem + parts.extension, parts.stem,
                          "kind = 'isogone'");
        if (error.empty())
            error =
                translate(gdal, input, "ESRI Shapefile", out + "/" + parts.stem + std::string(kZonesSuffix) + ".shp",
                          parts.stem + std::string(kZonesSuffix), "kind = 'zone'");
    } else {
        const char* driver = format == IsogoneFormat::geopackage ? "GPKG" : "KML";
        // GeoPackage and KML take both kinds in a single layer named isogones.
        error = translate(gdal, input, driver, out + "/" + parts.stem + parts.extension, "isogones", {});
    }
    if (input != nullptr)
        gdal.close(input);
    // Files reach the user's folder only when every translation succeeded. Translation failures
    // get the path as a prefix here, while copyOut's errors are returned as write_file_safely gave
    // them.
    if (error.empty())
        error = copyOut(gdal, out, parts.folder);
    else
        error = path + ": " + error;
    // Removed whether or not the write succeeded, freeing the translated files held in memory.
    gdal.rmdirRecursive(memory.c_str());
    return error;
}

}  // namespace cli
