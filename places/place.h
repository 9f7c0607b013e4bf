// The value types of the places unit: one place of the gazetteer, and a position.
#ifndef DECLIMAP_PLACES_PLACE_H
#define DECLIMAP_PLACES_PLACE_H

#include <cstdint>
#include <string>

namespace places {

// A position on the Earth: degrees, north and east positive; latitude in [-90, 90],
// longitude in [-180, 180].
struct Position {
    double latitude_deg = 0.0;
    double longitude_deg = 0.0;
};

// One place of the gazetteer, as GeoNames names it. Texts are UTF-8.
struct Place {
    std::string name;     // "São Paulo"
    std::string region;   // first-level region: "Brittany", "Western Cape"; may be empty
    std::string country;  // "France"
    Position position;
    std::int64_t population = 0;
};

}  // namespace places

#endif
