// Which national grid a place lies on: a table of countries, each with boxes that hold its
// land (a few rectangles, latitude and longitude) and the rule for its grid's EPSG code. The
// table reads in order and the first country whose box holds the place names the first grid;
// where two countries' boxes overlap, the smaller country comes first. Boxes are tight enough
// for towns; within a few kilometres of a border the neighbour's grid may come first, and the
// other grids, with UTM, stay on offer. Where a country's maps run one UTM zone past its
// edge (Norway's and Denmark's zone 32), the zone of the longitude is taken instead: the EPSG
// registry bounds each zone's grid to its six degrees.
#include "grid/nationalgrid.h"

#include <algorithm>
#include <cmath>

namespace grid {

namespace {

struct Box {
    double south_deg, north_deg, west_deg, east_deg;
    bool holds(double latitude_deg, double longitude_deg) const {
        return latitude_deg >= south_deg && latitude_deg <= north_deg && longitude_deg >= west_deg &&
               longitude_deg <= east_deg;
    }
};

enum class Rule {
    Fixed,           // one code
    UtmByLongitude,  // code = base + the UTM zone of the longitude, within [first, last]
    Japan,           // the Japan Plane Rectangular zone nearest the place
};

struct Country {
    const char* name;  // for the reader of the table
    Rule rule;
    int code;  // Fixed: the code; UtmByLongitude: the base added to the zone
    int first_zone, last_zone;
    std::vector<Box> boxes;
};

constexpr double kZoneWidth_deg = 6.0;

int utmZone(double longitude_deg) {
    return static_cast<int>(std::floor((longitude_deg + 180.0) / kZoneWidth_deg)) + 1;
}

// EPSG 6669 to 6687: JGD2011 / Japan Plane Rectangular CS I to XIX.
constexpr int kJapanZoneBase = 6668;

// The zone of a place in Japan. The zones follow prefectures; this takes the nearest zone
// origin on the main islands, Hokkaido's three by longitude, Tohoku's north of 38 N, and
// Okinawa's south of 27.5 N. A prefecture near a zone's edge may use the next zone.
int japanZone(double latitude_deg, double longitude_deg) {
    if (latitude_deg < 27.5)
        return longitude_deg < 125.5 ? 16 : 15;
    if (latitude_deg >= 41.4 && longitude_deg >= 139.3)
        return longitude_deg < 141.5 ? 11 : longitude_deg < 143.3 ? 12 : 13;
    if (latitude_deg >= 38.0 && longitude_deg >= 139.5)
        return 10;
    // Origins of zones I to IX, degrees east.
    constexpr double kOrigins_deg[] = {
        129.5, 131.0, 132.0 + 10.0 / 60, 133.5, 134.0 + 20.0 / 60, 136.0, 137.0 + 10.0 / 60, 138.5, 139.0 + 50.0 / 60};
    int nearest = 0;
    for (int k = 1; k < 9; ++k) {
        if (std::abs(longitude_deg - kOrigins_deg[k]) < std::abs(longitude_deg - kOrigins_deg[nearest]))
            nearest = k;
    }
    return nearest + 1;
}

const std::vector<Country>& countries() {
    static const std::vector<Country> table = {
        {"Luxembourg", Rule::Fixed, 2169, 0, 0, {{49.44, 50.19, 5.73, 6.53}}},
        {"Netherlands", Rule::Fixed, 28992, 0, 0, {{51.25, 53.7, 3.3, 7.22}, {50.75, 51.25, 5.6, 6.2}}},
        {"Belgium", Rule::Fixed, 3812, 0, 0, {{49.5, 51.5, 2.54, 6.41}}},
        {"Switzerland",
         Rule::Fixed,
         2056,
         0,
         0,
         {{46.13, 47.81, 5.95, 9.6}, {45.8, 46.13, 6.8, 9.2}, {46.2, 47.1, 9.6, 10.5}}},
        // Ireland, north and south: the Irish Grid of the maps' lettered references, then ITM.
        {"Ireland", Rule::Fixed, 29903, 0, 0, {{51.4, 55.45, -10.7, -5.4}}},
        {"Ireland", Rule::Fixed, 2157, 0, 0, {{51.4, 55.45, -10.7, -5.4}}},
        {"Great Britain", Rule::Fixed, 27700, 0, 0, {{49.8, 61.0, -8.7, 1.8}}},
        {"Denmark",
         Rule::UtmByLongitude,
         25800,
         32,
         33,
         {{54.85, 57.8, 8.0, 12.7}, {54.55, 54.85, 10.8, 12.7}, {54.98, 55.3, 14.68, 15.2}}},
        {"Czechia", Rule::Fixed, 5514, 0, 0, {{48.55, 50.3, 12.09, 18.86}, {50.3, 51.06, 12.09, 16.3}}},
        // France before Germany for Alsace, whose border is the Rhine.
        {"France (Alsace)", Rule::Fixed, 2154, 0, 0, {{47.4, 49.0, 7.0, 7.8}}},
        {"Germany",
         Rule::UtmByLongitude,
         25800,
         32,
         33,
         {{47.7, 55.06, 5.87, 12.9}, {48.5, 55.06, 12.9, 14.3}, {47.27, 47.7, 7.5, 12.9}, {50.7, 51.6, 14.3, 15.04}}},
        {"Austria", Rule::UtmByLongitude, 25800, 32, 33, {{46.37, 49.02, 9.53, 17.16}}},
        {"Poland", Rule::Fixed, 2180, 0, 0, {{49.0, 54.85, 14.1, 24.15}}},
        {"Portugal",
         Rule::Fixed,
         3763,
         0,
         0,
         {{41.0, 42.15, -9.6, -6.2}, {37.0, 41.0, -9.6, -7.4}, {36.9, 37.0, -9.0, -7.4}}},
        {"Spain",
         Rule::UtmByLongitude,
         25800,
         29,
         31,
         {{36.0, 42.3, -9.3, 3.35}, {42.3, 43.8, -9.3, -1.8}, {42.3, 42.5, -1.8, 3.2}, {38.6, 40.1, 1.1, 4.35}}},
        {"France",
         Rule::Fixed,
         2154,
         0,
         0,
         {{42.3, 49.0, -5.2, 7.0},
          {49.0, 51.1, -5.2, 4.2},
          {49.0, 49.6, 4.2, 6.8},
          {43.5, 44.4, 7.0, 7.53},
          {41.3, 43.1, 8.5, 9.6}}},
        {"Norway",
         Rule::UtmByLongitude,
         25800,
         32,
         35,
         {{57.9, 61.0, 4.5, 11.8},
          {61.0, 63.0, 4.5, 12.2},
          {63.0, 65.5, 8.0, 13.5},
          {65.5, 68.5, 12.0, 16.0},
          {68.0, 68.5, 16.0, 18.2},
          {68.5, 69.3, 15.0, 21.0},
          {69.3, 71.2, 15.0, 31.2}}},
        {"Finland",
         Rule::Fixed,
         3067,
         0,
         0,
         {{59.7, 64.2, 20.9, 31.6},
          {59.9, 60.5, 19.1, 21.0},
          {64.2, 66.0, 24.15, 31.6},
          {66.0, 68.5, 23.7, 31.6},
          {68.5, 70.1, 20.5, 29.0}}},
        {"Sweden", Rule::Fixed, 3006, 0, 0, {{55.3, 69.1, 10.96, 24.17}}},
        {"New Zealand", Rule::Fixed, 2193, 0, 0, {{-47.4, -34.3, 166.3, 178.6}}},
        // GDA2020 / MGA zones 46 to 59: EPSG 7846 to 7859.
        {"Australia", Rule::UtmByLongitude, 7800, 46, 59, {{-44.0, -9.0, 112.0, 154.0}}},
        {"Japan",
         Rule::Japan,
         kJapanZoneBase,
         0,
         0,
         {{30.0, 34.8, 128.5, 132.0},
          {33.2, 41.6, 132.0, 142.2},
          {41.3, 45.6, 139.3, 146.0},
          {24.0, 30.0, 122.9, 131.5}}},
        // NAD83 / UTM zones 1N to 23N: EPSG 26901 to 26923, the grid of both countries' maps.
        {"United States and Canada",
         Rule::UtmByLongitude,
         26900,
         1,
         23,
         {{31.33, 49.4, -125.0, -66.9},
          {24.4, 31.33, -106.6, -79.9},
          {41.6, 83.2, -141.0, -52.6},
          {51.0, 71.5, -180.0, -129.9}}},
    };
    return table;
}

int codeAt(const Country& country, double latitude_deg, double longitude_deg) {
    switch (country.rule) {
        case Rule::Fixed:
            return country.code;
        case Rule::UtmByLongitude:
            return country.code + std::clamp(utmZone(longitude_deg), country.first_zone, country.last_zone);
        case Rule::Japan:
            return country.code + japanZone(latitude_deg, longitude_deg);
    }
    return country.code;
}

}  // namespace

std::vector<int> gridsForPlace(double latitude_deg, double longitude_deg) {
    std::vector<int> codes;
    if (!std::isfinite(latitude_deg) || !std::isfinite(longitude_deg))
        return codes;
    const double longitude = std::remainder(longitude_deg, 360.0);
    for (const Country& country : countries()) {
        const bool holds = std::any_of(country.boxes.begin(), country.boxes.end(),
                                       [&](const Box& box) { return box.holds(latitude_deg, longitude); });
        if (!holds)
            continue;
        const int code = codeAt(country, latitude_deg, longitude);
        if (std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
    }
    return codes;
}

}  // namespace grid
