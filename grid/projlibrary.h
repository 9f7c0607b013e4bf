// PROJ, loaded from its shared library the first time a grid is opened rather than with the
// program: PROJ brings thirty-odd libraries of its own (network, TLS, image files), whose
// loading would otherwise be paid by every start of the window, which opens grids only
// later and off the GUI thread.
#ifndef DECLIMAP_GRID_PROJLIBRARY_H
#define DECLIMAP_GRID_PROJLIBRARY_H

#include <proj.h>

#include <string>

#include "grid/error.h"

namespace grid {

// The PROJ functions this unit calls, as PROJ declares them.
struct ProjLibrary {
    decltype(&::proj_as_proj_string) as_proj_string;
    decltype(&::proj_context_create) context_create;
    decltype(&::proj_context_destroy) context_destroy;
    decltype(&::proj_context_set_enable_network) context_set_enable_network;
    decltype(&::proj_create) create;
    decltype(&::proj_create_crs_to_crs) create_crs_to_crs;
    decltype(&::proj_create_crs_to_crs_from_pj) create_crs_to_crs_from_pj;
    decltype(&::proj_create_from_database) create_from_database;
    decltype(&::proj_crs_get_coordinate_system) crs_get_coordinate_system;
    decltype(&::proj_crs_get_geodetic_crs) crs_get_geodetic_crs;
    decltype(&::proj_cs_get_axis_count) cs_get_axis_count;
    decltype(&::proj_cs_get_axis_info) cs_get_axis_info;
    decltype(&::proj_destroy) destroy;
    decltype(&::proj_errno_reset) errno_reset;
    decltype(&::proj_factors) factors;
    decltype(&::proj_get_area_of_use) get_area_of_use;
    decltype(&::proj_get_name) get_name;
    decltype(&::proj_get_type) get_type;
    decltype(&::proj_log_level) log_level;
    decltype(&::proj_normalize_for_visualization) normalize_for_visualization;
    decltype(&::proj_trans) trans;
};

// PROJ's functions, the library loaded at the first call (from any thread, once). Returns them
// (never null), or the Error (no_projections: "libproj.so.25: cannot open shared object
// file ...") where it cannot be loaded or lacks a function.
Result<const ProjLibrary*> projLibrary();

}  // namespace grid

#endif
