// The isogones written in the format their file name says: GeoJSON as it is, GeoPackage,
// Shapefile and KML translated from it by GDAL/OGR, in memory, then written as the user's
// other files are (cli/outputfile.h). Standard C++ and GDAL's C API, no Qt.
#ifndef DECLIMAP_CLI_ISOGONEFILE_H
#define DECLIMAP_CLI_ISOGONEFILE_H

#include <optional>
#include <string>
#include <string_view>

namespace cli {

enum class IsogoneFormat {
    geojson,     // .geojson, .json
    geopackage,  // .gpkg
    shapefile,   // .shp: the isogones; the zones in NAME_zones.shp beside it (one geometry a file)
    kml          // .kml
};

// The format a file name says by its extension (any case); none for a name no format has.
std::optional<IsogoneFormat> isogoneFormatOf(std::string_view path);

// The extensions isogoneFormatOf knows, for a message: ".geojson, .json, .gpkg, .shp or .kml".
extern const char* const kIsogoneExtensions;

// Writes geojson (a FeatureCollection of the isogones and zones: cli::isogonesGeoJson) to path
// in format. Returns an empty string when written, else "<path>: <reason>".
std::string writeIsogoneFile(const std::string& geojson, const std::string& path, IsogoneFormat format);

}  // namespace cli

#endif
