/*
 * Builds the GeoJSON text of an isogone map by appending to one string. isogonesGeoJson writes a
 * FeatureCollection with a feature for each isogone first, then one for each zone that has
 * polygons, each feature on its own line. appendLine writes every point as [longitude,latitude],
 * GeoJSON's order, and serves both the isogones' lines and the zones' rings. Text properties go
 * through jsonString, and the model and year, built once, close every feature's properties.
 */
#include "cli/isogones.h"

#include <algorithm>
#include <charconv>

#include "numbers/numbers.h"

namespace cli {

namespace {

using isogones::GeoLine;
using isogones::Isogone;
using isogones::kCoordinateDecimals;
using isogones::WeakFieldZone;

void appendNumber(std::string& out, double value) {
    char text[32];
    // to_chars: exact rounding, no locale, and much faster than printf for millions of numbers.
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, kCoordinateDecimals).ptr;
    // No "-0.000000".
    const bool negativeZero = text[0] == '-' && std::all_of(text + 1, end, [](char c) { return c == '0' || c == '.'; });
    // Drops the sign when only zeros and the point follow it: with six decimals, -0.0000001 rounds
    // to "-0.000000" and is written "0.000000".
    out.append(negativeZero ? text + 1 : text, end);
}

void appendLine(std::string& out, const GeoLine& line) {
    out += '[';
    for (std::size_t k = 0; k < line.size(); ++k) {
        if (k)
            out += ',';
        out += '[';
        appendNumber(out, line[k].longitude_deg);
        out += ',';
        appendNumber(out, line[k].latitude_deg);
        out += ']';
    }
    out += ']';
}

// Puts a backslash before a quote or a backslash and drops every byte below 0x20 instead of
// escaping it, so a name holding a tab loses the tab. Bytes from 0x80 up pass unchanged.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (static_cast<unsigned char>(c) < 0x20)
            continue;
        out += c;
    }
    return out + '"';
}

std::string shortNumber(double value) {
    return numbers::general(value, 10);
}

}  // namespace

std::string isogonesGeoJson(const isogones::IsogoneMap& map, const std::string& modelName, float year) {
    // Starts with a comma because it follows the feature's other properties.
    const std::string common = ",\"model\":" + jsonString(modelName) + ",\"year\":" + shortNumber(year);
    std::string out = "{\"type\":\"FeatureCollection\",\"features\":[\n";
    bool firstFeature = true;
    // Writes a comma and newline before every feature but the first. An empty map still closes as
    // a valid empty "features" array.
    auto startFeature = [&] {
        if (!firstFeature)
            out += ",\n";
        firstFeature = false;
    };
    for (const Isogone& isogone : map.isogones) {
        startFeature();
        out += "{\"type\":\"Feature\",\"properties\":{\"kind\":\"isogone\",\"declination_deg\":" +
               shortNumber(isogone.declination_deg) + common +
               "},\"geometry\":{\"type\":\"MultiLineString\",\"coordinates\":[";
        for (std::size_t k = 0; k < isogone.lines.size(); ++k) {
            if (k)
                out += ',';
            appendLine(out, isogone.lines[k]);
        }
        out += "]}}";
    }
    for (const WeakFieldZone& zone : map.zones) {
        // A zone without polygons gets no feature rather than an empty MultiPolygon.
        if (zone.polygons.empty())
            continue;
        startFeature();
        out += "{\"type\":\"Feature\",\"properties\":{\"kind\":\"zone\",\"zone\":" + jsonString(zone.name) +
               ",\"horizontal_intensity_from_nT\":" + shortNumber(zone.from_nT) +
               ",\"horizontal_intensity_below_nT\":" + shortNumber(zone.below_nT) + common +
               "},\"geometry\":{\"type\":\"MultiPolygon\",\"coordinates\":[";
        for (std::size_t p = 0; p < zone.polygons.size(); ++p) {
            if (p)
                out += ',';
            out += '[';
            for (std::size_t r = 0; r < zone.polygons[p].size(); ++r) {
                if (r)
                    out += ',';
                appendLine(out, zone.polygons[p][r]);
            }
            out += ']';
        }
        out += "]}}";
    }
    out += "\n]}\n";
    return out;
}

}  // namespace cli
