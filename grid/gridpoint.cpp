#include "grid/gridpoint.h"

#include <GeographicLib/MGRS.hpp>
#include <GeographicLib/UTMUPS.hpp>

#include <cctype>
#include <cmath>
#include <exception>

namespace grid {

namespace {

constexpr double kMaxLatitude_deg = 90.0;

}  // namespace

static_assert(kOwnZone == GeographicLib::UTMUPS::STANDARD, "GeographicLib's choice of the place's own zone");

bool gridPoint(double latitude_deg, double longitude_deg, GridPoint* point) {
    return gridPointInZone(latitude_deg, longitude_deg, kOwnZone, point);
}

bool gridPointInZone(double latitude_deg, double longitude_deg, int zone, GridPoint* point) {
    if (!std::isfinite(latitude_deg) || !std::isfinite(longitude_deg) || std::abs(latitude_deg) > kMaxLatitude_deg)
        return false;
    // GeographicLib reports its own failures by throwing; the checks above leave none it
    // should raise, but no exception leaves this unit.
    try {
        GridPoint result;
        GeographicLib::UTMUPS::Forward(latitude_deg, longitude_deg, result.zone, result.north, result.easting_m,
                                       result.northing_m, result.convergence_deg, result.scale, zone);
        GeographicLib::MGRS::Forward(result.zone, result.north, result.easting_m, result.northing_m, latitude_deg,
                                     kMgrsDigits, result.mgrs);
        // The band is the letter after the zone's digits, or the first letter in UPS.
        result.band = result.zone == kUpsZone ? result.mgrs.at(0) : result.mgrs.at(2);
        *point = std::move(result);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string zoneName(const GridPoint& point) {
    if (point.zone == kUpsZone)
        return point.north ? "UPS N" : "UPS S";
    return std::to_string(point.zone) + point.band;
}

bool parseMgrs(std::string_view reference, double* latitude_deg, double* longitude_deg) {
    bool full = false;
    return parseMgrs(reference, latitude_deg, longitude_deg, &full);
}

bool parseMgrs(std::string_view reference, double* latitude_deg, double* longitude_deg, bool* full, int* zone_out) {
    std::string packed;
    for (char c : reference) {
        if (c == ' ' || c == '\t')
            continue;
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
        packed += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (packed.empty())
        return false;
    try {
        int zone = 0, precision = 0;
        bool north = true;
        double easting_m = 0, northing_m = 0;
        // Reverse refuses a square outside its zone and band. centerp: the centre of the
        // square named, the best guess of the place it stands for.
        GeographicLib::MGRS::Reverse(packed, zone, north, easting_m, northing_m, precision, true);
        double latitude = 0, longitude = 0;
        GeographicLib::UTMUPS::Reverse(zone, north, easting_m, northing_m, latitude, longitude);
        if (!std::isfinite(latitude) || !std::isfinite(longitude))
            return false;
        *latitude_deg = latitude;
        *longitude_deg = longitude;
        // precision: the pairs of digits, -1 for a band without its square.
        *full = zone != kUpsZone ? precision >= 0 : precision >= 1;
        if (zone_out != nullptr)
            *zone_out = zone;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace grid
