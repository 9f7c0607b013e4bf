/*
 * Opens a projected grid by its EPSG code through PROJ and converts between WGS 84 places and that
 * grid's eastings and northings. NationalGrid::open builds on a PROJ context of its own the CRS, a
 * metre-based projection for scale and convergence, and two normalised operations from WGS 84: one
 * to the grid and one to the grid's own geographic datum. The destructor frees all of these.
 * values goes from a place to grid values and a formatted reference, and place goes back.
 * ReferencePlaces reads a lettered or EPSG-prefixed reference and keeps opened grids, and
 * refusals, per EPSG code.
 */
#include "grid/nationalgrid.h"

#include "grid/projlibrary.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "numbers/constants.h"
#include "numbers/numbers.h"

namespace grid {

namespace {

using numbers::kRadiansPerDegree;
// Largest code that parseEpsgName and open accept; valid codes are 1 to 999999.
constexpr int kMaxEpsgCode = 999999;

// The source of every transformation: WGS 84 longitude and latitude, in that order once
// normalised for visualisation.
constexpr char kWgs84[] = "EPSG:4326";

std::string trimmed(std::string_view text) {
    // Only blanks and tabs are trimmed.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return std::string(text);
}

// An operation whose axes are longitude-latitude and easting-northing, whatever order the
// registry gives them (SWEREF 99 TM and Japan's zones are northing first). Takes src.
PJ* normalised(const ProjLibrary& proj, PJ_CONTEXT* context, PJ* source) {
    if (source == nullptr)
        return nullptr;
    // The source is destroyed whether or not normalising succeeds, so the caller passes ownership
    // and must not use it afterwards; a null source gives null.
    PJ* result = proj.normalize_for_visualization(context, source);
    proj.destroy(source);
    return result;
}

// A point for PROJ: x and y (longitude and latitude, or easting and northing), no height.
PJ_COORD coord(double x, double y, double z, double t) {
    PJ_COORD point;
    point.v[0] = x;
    point.v[1] = y;
    point.v[2] = z;
    point.v[3] = t;
    return point;
}

// "British National Grid" out of "OSGB36 / British National Grid"; a UTM zone keeps its datum.
std::string shortName(const std::string& full_name) {
    const std::size_t slash = full_name.find(" / ");
    if (slash == std::string::npos)
        return full_name;
    const std::string after = full_name.substr(slash + 3);
    // rfind at position 0 is a prefix test: "WGS 84 / UTM zone 33N" stays whole, while other names
    // keep what follows the first " / ".
    return after.rfind("UTM zone", 0) == 0 ? full_name : after;
}

// The grid's map projection alone, in metres and easting first, for PROJ's factors: on the CRS
// itself they come out wrong where its axes are northing first (SWEREF 99 TM, Japan's zones)
// or its unit is the foot (scale and convergence are the same in any unit).
PJ* projectionInMetres(const ProjLibrary& proj, PJ_CONTEXT* context, PJ* crs) {
    const char* definition = proj.as_proj_string(context, crs, PJ_PROJ_5, nullptr);
    if (definition != nullptr) {
        // Drops the unit, axis order and type tokens so the string defines the projection alone;
        // +units=m is then appended once.
        auto dropped = [](std::string_view token) {
            for (const std::string_view unwanted : {"+units=", "+to_meter=", "+axis=", "+type="}) {
                if (token.substr(0, unwanted.size()) == unwanted)
                    return true;
            }
            return false;
        };
        std::string kept;
        std::string_view rest(definition);
        // Splits on single blanks; an empty token from doubled blanks adds only a blank.
        while (!rest.empty()) {
            const std::size_t blank = rest.find(' ');
            const std::string_view token = rest.substr(0, blank);
            rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
            if (!dropped(token))
                kept += std::string(token) + ' ';
        }
        kept += "+units=m";
        if (PJ* projection = proj.create(context, kept.c_str()))
            return projection;
    }
    // Fallback when PROJ gives no string or the edited one does not build: the normalised CRS,
    // easting first, in its own unit.
    return proj.normalize_for_visualization(context, crs);
}

// The names and unit of a projected CRS's axes in the order its values are given here: the
// axes of the CRS normalised for display, as to_grid_ is.
GridAxes axesOf(const ProjLibrary& proj, PJ_CONTEXT* context, PJ* crs) {
    GridAxes axes;
    // Normalised first, so the names come in the order values and place use.
    PJ* shown = proj.normalize_for_visualization(context, crs);
    PJ* system = shown != nullptr ? proj.crs_get_coordinate_system(context, shown) : nullptr;
    const int count = system != nullptr ? proj.cs_get_axis_count(context, system) : 0;
    // Only the first two axes are named; any third axis is ignored.
    for (int i = 0; i < count && i < 2; ++i) {
        const char* direction = nullptr;
        const char* unit = nullptr;
        double factor = 0;
        if (!proj.cs_get_axis_info(context, system, i, nullptr, nullptr, &direction, &factor, &unit, nullptr,
                                   nullptr) ||
            direction == nullptr)
            continue;
        const std::string towards(direction);
        const std::string name = towards == "east"    ? "easting"
                                 : towards == "west"  ? "westing"
                                 : towards == "north" ? "northing"
                                 : towards == "south" ? "southing"
                                                      : towards;
        (i == 0 ? axes.first : axes.second) = name;
        // The unit kept is that of the last of the two axes that gives a positive factor.
        if (unit != nullptr && factor > 0) {
            axes.unit = unit;
            axes.metres_per_unit = factor;
        }
    }
    proj.destroy(system);
    proj.destroy(shown);
    return axes;
}

}  // namespace

bool AreaOfUse::holds(double latitude_deg, double longitude_deg) const {
    if (latitude_deg < south_deg || latitude_deg > north_deg)
        return false;
    // std::remainder folds the longitude into [-180, 180]: 190 becomes -170.
    const double longitude = std::remainder(longitude_deg, 360.0);
    if (west_deg <= east_deg)
        return longitude >= west_deg && longitude <= east_deg;
    // A west bound above the east one means the area wraps: west 170, east -170 holds 175 and -175
    // but not 0.
    return longitude >= west_deg || longitude <= east_deg;  // across the antimeridian
}

std::string placeText(double latitude_deg, double longitude_deg) {
    return numbers::fixed(latitude_deg, 5) + ", " + numbers::fixed(longitude_deg, 5);
}

bool parseEpsgName(std::string_view text, int* epsg) {
    const std::string name = trimmed(text);
    // Six characters are the fewest, as in "EPSG:1".
    if (name.size() < 6)
        return false;
    for (int k = 0; k < 4; ++k) {
        if (std::toupper(static_cast<unsigned char>(name[static_cast<std::size_t>(k)])) != "EPSG"[k])
            return false;
    }
    if (name[4] != ':')
        return false;
    int code = 0;
    const char* first = name.data() + 5;
    const char* last = name.data() + name.size();
    // A leading digit is required because from_chars takes a minus sign; "EPSG:-5" is refused here
    // and "EPSG:27700x" by the end check.
    if (!std::isdigit(static_cast<unsigned char>(*first)))
        return false;
    const auto [end, error] = std::from_chars(first, last, code);
    // Overflow, trailing text, zero, or a code above kMaxEpsgCode all leave *epsg unchanged.
    if (error != std::errc() || end != last || code <= 0 || code > kMaxEpsgCode)
        return false;
    *epsg = code;
    return true;
}

Result<std::unique_ptr<NationalGrid>> NationalGrid::open(int epsg) {
    std::unique_ptr<NationalGrid> grid(new NationalGrid);
    // Set before the range check so that epsgName can name the bad code in the message.
    grid->epsg_ = epsg;
    const std::string name = grid->epsgName();
    const auto unknown = [](const std::string& why) { return fail(Error::Kind::unknown_grid, why); };
    if (epsg <= 0 || epsg > kMaxEpsgCode)
        return unknown(name + " is no EPSG code");
    const Result<const ProjLibrary*> library = projLibrary();
    // On any failure from here on, the half-built grid is dropped and its destructor frees what
    // was made; it returns early while proj_ is still null.
    if (!library)
        return numbers::Unexpected(library.error());
    grid->proj_ = *library;
    const ProjLibrary& proj = *grid->proj_;
    grid->context_ = proj.context_create();
    if (grid->context_ == nullptr)
        return fail(Error::Kind::no_projections, "PROJ could not start");
    // PROJ logs failures on standard error by default; the reasons are returned here instead.
    proj.log_level(grid->context_, PJ_LOG_NONE);
    // Only what the package installs: no grid files fetched from the network.
    proj.context_set_enable_network(grid->context_, 0);
    grid->projected_ =
        proj.create_from_database(grid->context_, "EPSG", std::to_string(epsg).c_str(), PJ_CATEGORY_CRS, 0, nullptr);
    if (grid->projected_ == nullptr)
        return unknown(name + " is not in PROJ's EPSG database");
    // Geographic and other non-projected CRSs are refused, since only a projected CRS has eastings
    // and northings.
    if (proj.get_type(grid->projected_) != PJ_TYPE_PROJECTED_CRS)
        return unknown(name + " is not a projected grid");
    grid->projection_ = projectionInMetres(proj, grid->context_, grid->projected_);
    if (grid->projection_ == nullptr)
        return unknown(name + " has no projection");
    const char* full_name = proj.get_name(grid->projected_);
    grid->full_name_ = full_name != nullptr ? full_name : name;
    grid->name_ = shortName(grid->full_name_);
    grid->style_ = referenceStyle(epsg);
    grid->axes_ = axesOf(proj, grid->context_, grid->projected_);

    const char* area_name = nullptr;
    if (!proj.get_area_of_use(grid->context_, grid->projected_, &grid->area_.west_deg, &grid->area_.south_deg,
                              &grid->area_.east_deg, &grid->area_.north_deg, &area_name) ||
        grid->area_.west_deg == -1000) {
        grid->area_ = AreaOfUse();
    }
    if (area_name != nullptr)
        grid->area_.name = area_name;

    // The target is given as "EPSG:n" text, and PROJ chooses the operation between WGS 84 and the
    // grid.
    grid->to_grid_ =
        normalised(proj, grid->context_, proj.create_crs_to_crs(grid->context_, kWgs84, name.c_str(), nullptr));
    // to_geographic_ carries WGS 84 to the grid's own datum, where the projection's factors are
    // taken.
    PJ* geographic = proj.crs_get_geodetic_crs(grid->context_, grid->projected_);
    PJ* wgs84 = proj.create(grid->context_, kWgs84);
    if (geographic != nullptr && wgs84 != nullptr) {
        grid->to_geographic_ = normalised(
            proj, grid->context_, proj.create_crs_to_crs_from_pj(grid->context_, wgs84, geographic, nullptr, nullptr));
    }
    // Both temporaries are released whether or not an operation was built from them.
    proj.destroy(wgs84);
    proj.destroy(geographic);
    if (grid->to_grid_ == nullptr || grid->to_geographic_ == nullptr)
        return unknown("PROJ finds no way from WGS 84 to " + name);
    return grid;
}

NationalGrid::~NationalGrid() {
    // A grid refused before the library was found holds nothing to free.
    if (proj_ == nullptr)
        return;
    // Objects are freed before the context they were created in.
    proj_->destroy(to_geographic_);
    proj_->destroy(to_grid_);
    proj_->destroy(projection_);
    proj_->destroy(projected_);
    if (context_ != nullptr)
        proj_->context_destroy(context_);
}

std::string NationalGrid::epsgName() const {
    return "EPSG:" + std::to_string(epsg_);
}

Result<GridValues> NationalGrid::values(double latitude_deg, double longitude_deg) {
    const auto noPlace = [](const std::string& why) { return fail(Error::Kind::no_place, why); };
    // Latitude is bounded here; longitude may be any finite value and is folded next.
    if (!std::isfinite(latitude_deg) || !std::isfinite(longitude_deg) || std::abs(latitude_deg) > 90)
        return noPlace(placeText(latitude_deg, longitude_deg) + " is no place");
    const double longitude = std::remainder(longitude_deg, 360.0);
    if (!area_.holds(latitude_deg, longitude))
        return fail(Error::Kind::outside_area, placeText(latitude_deg, longitude) + " is outside the area of " + name_ +
                                                   " (" + epsgName() + "): " + area_.name);
    // The axes are longitude then latitude, in degrees, because both operations are normalised.
    const PJ_COORD grid_point = proj_->trans(to_grid_, PJ_FWD, coord(longitude, latitude_deg, 0, 0));
    // The factors are the projection's own, at the place on the grid's datum.
    const PJ_COORD own = proj_->trans(to_geographic_, PJ_FWD, coord(longitude, latitude_deg, 0, 0));
    if (!std::isfinite(grid_point.xy.x) || !std::isfinite(grid_point.xy.y) || !std::isfinite(own.lp.lam) ||
        !std::isfinite(own.lp.phi))
        return noPlace(placeText(latitude_deg, longitude) + " has no point on " + name_);
    // PROJ's factors take radians, on the grid's own datum rather than WGS 84.
    const PJ_FACTORS factors =
        proj_->factors(projection_, coord(own.lp.lam * kRadiansPerDegree, own.lp.phi * kRadiansPerDegree, 0, 0));
    // Clears any error the factors call left on projection_, so it does not carry into the next
    // call on this grid.
    proj_->errno_reset(projection_);
    GridValues result;
    result.easting_m = grid_point.xy.x;
    result.northing_m = grid_point.xy.y;
    // PROJ's convergence is ours: from true north to grid north, east positive.
    result.convergence_deg = factors.meridian_convergence / kRadiansPerDegree;
    // The scale along the meridian is reported as the point scale.
    result.scale = factors.meridional_scale;
    if (!std::isfinite(result.convergence_deg))
        return noPlace(placeText(latitude_deg, longitude) + " has no convergence on " + name_);
    // A style that cannot write the point, such as a British point west of the false origin, falls
    // back to metres: "-5000 E 100000 N".
    if (!formatReference(style_, result.easting_m, result.northing_m, &result.reference))
        formatReference(ReferenceStyle::Metres, result.easting_m, result.northing_m, &result.reference);
    return result;
}

Result<GeographicPlace> NationalGrid::place(double easting_m, double northing_m) {
    if (!std::isfinite(easting_m) || !std::isfinite(northing_m))
        return fail(Error::Kind::no_place, "a grid point is two numbers");
    // The inverse of to_grid_ gives WGS 84 longitude and latitude, in degrees.
    const PJ_COORD geographic = proj_->trans(to_grid_, PJ_INV, coord(easting_m, northing_m, 0, 0));
    // Cleared for the same reason as projection_ in values.
    proj_->errno_reset(to_grid_);
    const double longitude = geographic.lp.lam, latitude = geographic.lp.phi;
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::abs(latitude) > 90)
        return fail(Error::Kind::no_place, numbers::fixed(easting_m, 0) + " E " + numbers::fixed(northing_m, 0) +
                                               " N is no place on " + name_);
    // Refuses points that land outside the grid's area of use, even where PROJ found a place.
    if (!area_.holds(latitude, longitude))
        return fail(Error::Kind::outside_area, placeText(latitude, longitude) + " is outside the area of " + name_ +
                                                   " (" + epsgName() + "): " + area_.name);
    return GeographicPlace{latitude, longitude};
}

std::unique_ptr<NationalGrid> openCountryGrid(double latitude_deg, double longitude_deg) {
    // Candidate codes are tried in gridsForPlace's order; the first that opens and gives values at
    // the place wins, and the others opened are freed on the way.
    for (const int epsg : gridsForPlace(latitude_deg, longitude_deg)) {
        Result<std::unique_ptr<NationalGrid>> opened = NationalGrid::open(epsg);
        if (opened && (*opened)->values(latitude_deg, longitude_deg))
            return std::move(*opened);
    }
    return nullptr;
}

bool looksLikeGridReference(std::string_view text) {
    int epsg = 0;
    // Only the first word, ended by a blank, tab or comma, is tried as an EPSG name: "EPSG:2056,
    // 2600000 1200000" gives "EPSG:2056".
    const std::string name = trimmed(text).substr(0, trimmed(text).find_first_of(" \t,"));
    return looksLikeLetteredReference(text) || parseEpsgName(name, &epsg);
}

Result<GeographicPlace> gridReferencePlace(std::string_view text) {
    // A fresh cache on each call, so each call opens its grid anew; a ReferencePlaces kept across
    // calls avoids that.
    ReferencePlaces places;
    return places.place(text);
}

ReferencePlaces::ReferencePlaces() = default;
ReferencePlaces::~ReferencePlaces() = default;

Result<GeographicPlace> ReferencePlaces::place(std::string_view text) {
    int epsg = 0;
    double easting_m = 0, northing_m = 0;
    // Text shaped like a lettered reference is read only as one: a refusal from
    // parseLetteredReference is returned rather than trying the EPSG form.
    if (looksLikeLetteredReference(text)) {
        const Result<ReferenceSquare> read = parseLetteredReference(text);
        if (!read)
            return numbers::Unexpected(read.error());
        const ReferenceSquare& square = *read;
        epsg = square.style == ReferenceStyle::Irish ? kIrishGridEpsg : kBritishNationalGridEpsg;
        // The square's centre: the best guess of the place it stands for.
        easting_m = square.easting_m + square.size_m / 2;
        northing_m = square.northing_m + square.size_m / 2;
    } else {
        std::vector<std::string> words;
        std::string word;
        // A blank is appended so the last word is flushed; blanks, tabs and commas all separate
        // words, and runs of them make no empty words.
        for (const char c : std::string(text) + ' ') {
            if (c == ' ' || c == '\t' || c == ',') {
                if (!word.empty())
                    words.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        }
        if (words.empty() || !parseEpsgName(words[0], &epsg))
            return fail(Error::Kind::not_a_reference,
                        "a grid point is written EPSG:XXXX, then its easting and northing");
        auto number = [](const std::string& digits, double* value) {
            return numbers::parse(digits, value) && std::isfinite(*value);
        };
        // Exactly three words are needed: the code, the easting and the northing. Numbers that
        // parse but are not finite are refused.
        if (words.size() != 3 || !number(words[1], &easting_m) || !number(words[2], &northing_m))
            return fail(Error::Kind::not_a_reference,
                        "after " + words[0] + " come two numbers, the easting and the northing, with a decimal point");
    }
    // A code that failed to open before returns the same error without asking PROJ again.
    if (const auto failed = failures_.find(epsg); failed != failures_.end())
        return numbers::Unexpected(failed->second);
    // operator[] inserts an empty entry, which is erased below if the grid cannot open, so grids_
    // holds only opened grids.
    std::unique_ptr<NationalGrid>& grid = grids_[epsg];
    if (!grid) {
        Result<std::unique_ptr<NationalGrid>> opened = NationalGrid::open(epsg);
        if (!opened) {
            grids_.erase(epsg);
            failures_[epsg] = opened.error();
            return numbers::Unexpected(opened.error());
        }
        grid = std::move(*opened);
    }
    Result<GeographicPlace> place = grid->place(easting_m, northing_m);
    // The code is recorded so that callers know which grid the place was read on.
    if (place)
        place->epsg = epsg;
    return place;
}

}  // namespace grid
