/*
 * Loads PROJ's shared library on first use and fills ProjLibrary with each function looked up by
 * name, so every caller of projLibrary() gets the same table or the same failure. load() opens the
 * library with dlopen and stops at the first missing symbol, naming it in the error. The outcome
 * is kept in a function-local static, so a failed load is never retried.
 */
#include "grid/projlibrary.h"

#include <dlfcn.h>

namespace grid {

namespace {

// The outcome of the one load. When ok is false, error gives the reason, and library may be only
// partly filled.
struct Loaded {
    ProjLibrary library{};
    std::string error;
    bool ok = false;
};

// Looks up a function by its name into *function; false, with *error, when it is missing.
template <typename Function>
bool resolve(void* handle, const char* name, Function* function, std::string* error) {
    *function = reinterpret_cast<Function>(dlsym(handle, name));
    if (*function == nullptr)
        *error = std::string(DECLIMAP_PROJ_SONAME) + " has no " + name;
    return *function != nullptr;
}

Loaded load() {
    Loaded loaded;
    // Kept loaded to the end of the process: the grids opened hold its objects.
    void* handle = dlopen(DECLIMAP_PROJ_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        // dlerror() may return null. The fallback joins adjacent string literals, so
        // DECLIMAP_PROJ_SONAME must expand to a literal.
        loaded.error = reason != nullptr ? reason : DECLIMAP_PROJ_SONAME " cannot be loaded";
        return loaded;
    }
    ProjLibrary& p = loaded.library;
    std::string& e = loaded.error;
    // The && chain stops at the first missing function, so e names only that one. Members after it
    // keep the null value that library{} gave them.
    loaded.ok =
        resolve(handle, "proj_as_proj_string", &p.as_proj_string, &e) &&
        resolve(handle, "proj_context_create", &p.context_create, &e) &&
        resolve(handle, "proj_context_destroy", &p.context_destroy, &e) &&
        resolve(handle, "proj_context_set_enable_network", &p.context_set_enable_network, &e) &&
        resolve(handle, "proj_create", &p.create, &e) &&
        resolve(handle, "proj_create_crs_to_crs", &p.create_crs_to_crs, &e) &&
        resolve(handle, "proj_create_crs_to_crs_from_pj", &p.create_crs_to_crs_from_pj, &e) &&
        resolve(handle, "proj_create_from_database", &p.create_from_database, &e) &&
        resolve(handle, "proj_crs_get_coordinate_system", &p.crs_get_coordinate_system, &e) &&
        resolve(handle, "proj_crs_get_geodetic_crs", &p.crs_get_geodetic_crs, &e) &&
        resolve(handle, "proj_cs_get_axis_count", &p.cs_get_axis_count, &e) &&
        resolve(handle, "proj_cs_get_axis_info", &p.cs_get_axis_info, &e) &&
        resolve(handle, "proj_destroy", &p.destroy, &e) && resolve(handle, "proj_errno_reset", &p.errno_reset, &e) &&
        resolve(handle, "proj_factors", &p.factors, &e) &&
        resolve(handle, "proj_get_area_of_use", &p.get_area_of_use, &e) &&
        resolve(handle, "proj_get_name", &p.get_name, &e) && resolve(handle, "proj_get_type", &p.get_type, &e) &&
        resolve(handle, "proj_log_level", &p.log_level, &e) &&
        resolve(handle, "proj_normalize_for_visualization", &p.normalize_for_visualization, &e) &&
        resolve(handle, "proj_trans", &p.trans, &e);
    return loaded;
}

}  // namespace

Result<const ProjLibrary*> projLibrary() {
    // A static local: loaded once, and safely when two threads ask first at once.
    static const Loaded loaded = load();
    // After a failure, every later call returns this same error without opening the library again.
    if (!loaded.ok)
        return fail(Error::Kind::no_projections, loaded.error);
    return &loaded.library;
}

}  // namespace grid
