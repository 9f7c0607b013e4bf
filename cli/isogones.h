// The lines of equal declination of a model over the whole world, and its weak-field zones
// (traced by the isogones unit), written as GeoJSON (RFC 7946) for GIS programs. Standard C++
// only, so the benchmarks link it without Qt.
#ifndef DECLIMAP_CLI_ISOGONES_H
#define DECLIMAP_CLI_ISOGONES_H

#include <string>

#include "isogones/isogones.h"

namespace cli {

// The map as a GeoJSON FeatureCollection: one MultiLineString feature per isogone with the
// properties kind "isogone" and declination_deg, one MultiPolygon feature per zone with kind
// "zone", zone ("blackout", "caution") and its intensities in nT; model and year on each.
std::string isogonesGeoJson(const isogones::IsogoneMap& map, const std::string& modelName, float year);

}  // namespace cli

#endif
