// The grids printed on national maps (British National Grid, Lambert-93, LV95, ...) and any
// projected grid of the EPSG registry, through PROJ and its EPSG database: which grids a place
// lies on, the country's topographic grid first; and on an opened grid, a place's easting,
// northing, meridian convergence and reference, and the place a grid point names. WGS 84
// degrees in and out; datum shifts are PROJ's choice for the area. Knows no magnetic field.
#ifndef DECLIMAP_GRID_NATIONALGRID_H
#define DECLIMAP_GRID_NATIONALGRID_H

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "grid/error.h"
#include "grid/gridreference.h"

// PROJ's opaque types, so that users of this header need not include proj.h.
struct PJconsts;
struct pj_ctx;

namespace grid {

struct ProjLibrary;

// The grids offered at a place, as EPSG codes of projected coordinate reference systems: the
// country's topographic grid first, then any other national grid whose area holds the place.
//   latitude_deg, longitude_deg  WGS 84 degrees, north and east positive
// Empty out at sea, outside the countries known here, and for a value that is not finite. UTM
// and UPS (gridPoint) are not in the list: they hold everywhere, and callers add them last.
std::vector<int> gridsForPlace(double latitude_deg, double longitude_deg);

// Reads "EPSG:27700" (letters in either case, blanks around it allowed) into *epsg. Returns
// false, leaving *epsg unchanged, for anything else.
bool parseEpsgName(std::string_view text, int* epsg);

// The area where a grid may be used, as the EPSG registry bounds it: degrees, west to east
// (west > east when it crosses the antimeridian), south to north.
struct AreaOfUse {
    double west_deg = -180, south_deg = -90, east_deg = 180, north_deg = 90;
    std::string name;  // "UK - Britain and UKCS 49°45'N to 61°N, 9°W to 2°E"
    bool holds(double latitude_deg, double longitude_deg) const;
};

// A place as latitude and longitude, WGS 84 degrees, north and east positive.
struct GeographicPlace {
    double latitude_deg = 0;
    double longitude_deg = 0;
    // The grid a reference was written in (gridReferencePlace): its maps' grid, the one its
    // reader's angles are wanted in; 0 otherwise.
    int epsg = 0;
};

// How a grid names its two coordinates and their unit, as PROJ's EPSG database gives them,
// in the order of GridValues (PROJ's order for display, which keeps some grids' own order:
// Krovak's southing comes first). A grid whose axes point west or south (South Africa's Lo
// grids, Krovak) counts its coordinates that way: "westing", "southing".
struct GridAxes {
    std::string first = "easting";    // GridValues::easting_m's name
    std::string second = "northing";  // GridValues::northing_m's name
    std::string unit = "metre";       // "metre", "US survey foot", "foot", ...
    double metres_per_unit = 1;
};

// The values of one place on a grid.
struct GridValues {
    // The two coordinates in the grid's own unit, directions and display order (GridAxes),
    // false origin included: for most grids easting and northing in metres.
    double easting_m = 0;
    double northing_m = 0;
    // The angle from true north to grid north, degrees, east (clockwise) positive: a bearing
    // from grid north is the true bearing less this angle. PROJ's meridian convergence.
    double convergence_deg = 0;
    double scale = 1;       // point scale of the projection along the meridian, dimensionless
    std::string reference;  // as the country's maps print it (see formatReference)
};

// A projected grid opened from PROJ's EPSG database. Opening reads the database (milliseconds:
// keep it off a thread that paints); values() and place() then take microseconds. One object
// is used by one thread at a time (PROJ's context is not shared); it may be moved to another.
class NationalGrid {
public:
    // Opens EPSG:epsg. Returns the grid (never null), or the Error: unknown_grid ("EPSG:4326
    // is not a projected grid") for a code PROJ's database does not hold as a projected CRS,
    // or one it cannot reach from WGS 84; no_projections where PROJ cannot be loaded.
    static Result<std::unique_ptr<NationalGrid>> open(int epsg);
    ~NationalGrid();
    NationalGrid(const NationalGrid&) = delete;
    NationalGrid& operator=(const NationalGrid&) = delete;

    int epsg() const { return epsg_; }
    // "EPSG:27700"
    std::string epsgName() const;
    // The registry's name: "OSGB36 / British National Grid".
    const std::string& fullName() const { return full_name_; }
    // The name a map's margin gives: what follows the datum ("British National Grid", "LV95"),
    // or the full name for a UTM zone, whose datum tells two grids apart
    // ("ETRS89 / UTM zone 32N").
    const std::string& name() const { return name_; }
    const AreaOfUse& area() const { return area_; }
    const GridAxes& axes() const { return axes_; }
    ReferenceStyle style() const { return style_; }

    // The grid's values at a place, WGS 84 degrees (longitude any finite value). Returns them,
    // or the Error: outside_area ("48.85660, 2.35220 is outside the area of British National
    // Grid: UK - ..."), or no_place.
    Result<GridValues> values(double latitude_deg, double longitude_deg);

    // The place at a grid point (metres), WGS 84 degrees. Returns it, or the Error: no_place
    // (not finite, no place) or outside_area.
    Result<GeographicPlace> place(double easting_m, double northing_m);

private:
    NationalGrid() = default;

    int epsg_ = 0;
    std::string full_name_;
    std::string name_;
    AreaOfUse area_;
    GridAxes axes_;
    ReferenceStyle style_ = ReferenceStyle::Metres;
    const ProjLibrary* proj_ = nullptr;  // PROJ's functions, loaded at the first open
    pj_ctx* context_ = nullptr;
    PJconsts* projected_ = nullptr;      // the projected CRS
    PJconsts* projection_ = nullptr;     // the same, easting first, for the factors
    PJconsts* to_grid_ = nullptr;        // WGS 84 longitude, latitude to easting, northing
    PJconsts* to_geographic_ = nullptr;  // WGS 84 to the grid's own datum, longitude, latitude
};

// The first grid of gridsForPlace that opens and whose area holds the place: the grid of the
// country's maps. Null where none does (at sea, beyond the countries known here): UTM/UPS is
// the grid there. Reads PROJ's database: keep it off a thread that paints.
std::unique_ptr<NationalGrid> openCountryGrid(double latitude_deg, double longitude_deg);

// Whether text is written as a grid reference that names a place: an Ordnance Survey or Irish
// reference (letters, then digits: looksLikeLetteredReference) or "EPSG:XXXX E N".
bool looksLikeGridReference(std::string_view text);

// The place a grid reference names, WGS 84 degrees: the centre of an Ordnance Survey or Irish
// reference's square ("TQ 30073 80353", "O 15 34"), or the point of "EPSG:27700 530073 180353"
// (easting and northing in the grid's unit, a decimal point, blanks or a comma between).
// Opens the grid from PROJ's database. Returns the place, or the Error: not_a_reference for a
// text that is no reference as written, or the grid's own (opening it, the point's place).
Result<GeographicPlace> gridReferencePlace(std::string_view text);

// The places of many grid references (a batch of them), each grid opened once and kept.
class ReferencePlaces {
public:
    ReferencePlaces();
    ~ReferencePlaces();
    // As gridReferencePlace.
    Result<GeographicPlace> place(std::string_view text);

private:
    std::map<int, std::unique_ptr<NationalGrid>> grids_;
    std::map<int, Error> failures_;  // codes that did not open, and why
};

// "52.20500, 0.11900": degrees as this unit's messages write them (C locale, 5 decimals).
std::string placeText(double latitude_deg, double longitude_deg);

}  // namespace grid

#endif
