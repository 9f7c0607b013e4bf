#include "places/findplace.h"

#include "grid/gridpoint.h"
#include "grid/nationalgrid.h"
#include "places/spelling.h"

#include <utility>

namespace places {

namespace {

// The place whose whole name is text, if any: the first exact match of the search.
std::optional<Match> exactName(const Gazetteer& gazetteer, std::string_view text, const std::optional<Position>& from) {
    std::vector<Match> exact = gazetteer.search(text, 1, from);
    if (!exact.empty() && exact.front().kind == MatchKind::Exact)
        return std::move(exact.front());
    return std::nullopt;
}

FoundPlace placeAt(const Gazetteer& gazetteer, const Match& match) {
    FoundPlace found;
    found.kind = FoundPlace::Kind::Place;
    found.index = match.index;
    found.match = match.kind;
    found.alternate = match.alternate;
    found.position = gazetteer.position(match.index);
    found.title = placeTitle(gazetteer.place(match.index), match.alternate);
    return found;
}

// The place read from the text with the place near it, where the gazetteer has one.
FoundPlace withNearPlace(const Gazetteer* gazetteer, FoundPlace found) {
    if (gazetteer != nullptr)
        found.near = nearPlaceTitle(*gazetteer, found.position);
    return found;
}

}  // namespace

std::string placeTitle(const Place& place, std::string_view alternate) {
    std::string title = alternate.empty() ? place.name : std::string(alternate) + " \u2014 " + place.name;
    if (!place.region.empty())
        title += ", " + place.region;
    return title + ", " + place.country;
}

std::string nearPlaceTitle(const Gazetteer& gazetteer, const Position& position) {
    const std::optional<NearestPlace> near = gazetteer.nearest(position, kNearPlace_km);
    return near ? placeTitle(gazetteer.place(near->index)) : std::string();
}

bool isAlsoGridSquare(const Gazetteer& gazetteer, std::string_view text, Position* square_deg) {
    Position square;
    bool full = false;
    if (!grid::parseMgrs(text, &square.latitude_deg, &square.longitude_deg, &full) || full)
        return false;
    if (!exactName(gazetteer, text, std::nullopt))
        return false;
    *square_deg = square;
    return true;
}

FoundPlace findPlace(const Gazetteer& gazetteer, std::string_view text, bool decimal_comma,
                     const std::optional<Position>& from) {
    return findPlace(&gazetteer, text, decimal_comma, from);
}

FoundPlace findPlace(const Gazetteer* gazetteer, std::string_view text, bool decimal_comma,
                     const std::optional<Position>& from) {
    FoundPlace found;
    // Names before grid squares: a short MGRS form is also a word ("Ayr" is the polar square
    // A YR), and a town of that name is what a person typing it means.
    Position square;
    bool full = false;
    int zone = grid::kOwnZone;
    if (grid::parseMgrs(text, &square.latitude_deg, &square.longitude_deg, &full, &zone)) {
        if (!full && gazetteer != nullptr) {
            if (const std::optional<Match> named = exactName(*gazetteer, text, from))
                return placeAt(*gazetteer, *named);
        }
        found.kind = FoundPlace::Kind::GridSquare;
        found.position = square;
        found.utm_zone = zone;
        return withNearPlace(gazetteer, std::move(found));
    }
    const CoordinateText coordinates = parseCoordinates(text, decimal_comma);
    if (coordinates.kind != CoordinateText::Kind::Coordinates && grid::looksLikeGridReference(text)) {
        // A name written like a reference ("A1" as a place's name) is still that name.
        if (gazetteer != nullptr) {
            if (const std::optional<Match> named = exactName(*gazetteer, text, from))
                return placeAt(*gazetteer, *named);
        }
        const grid::Result<grid::GeographicPlace> place = grid::gridReferencePlace(text);
        if (!place) {
            found.grid_error = place.error().message();
            found.kind = FoundPlace::Kind::GridRefused;
            return found;
        }
        found.position.latitude_deg = place->latitude_deg;
        found.position.longitude_deg = place->longitude_deg;
        found.grid_epsg = place->epsg;
        found.kind = FoundPlace::Kind::GridReference;
        return withNearPlace(gazetteer, std::move(found));
    }
    switch (coordinates.kind) {
        case CoordinateText::Kind::Coordinates:
            found.kind = FoundPlace::Kind::Coordinates;
            found.position = coordinates.position;
            return withNearPlace(gazetteer, std::move(found));
        case CoordinateText::Kind::Refused: {
            // A name that starts with a digit ("6th of October") is still a name when the
            // gazetteer has it as it is.
            if (gazetteer != nullptr) {
                if (const std::optional<Match> named = exactName(*gazetteer, text, from))
                    return placeAt(*gazetteer, *named);
            }
            found.kind = FoundPlace::Kind::Refused;
            found.error = coordinates.error;
            return found;
        }
        case CoordinateText::Kind::NotCoordinates:
            break;
    }
    if (gazetteer == nullptr)
        return found;
    // A text found only inside other names is most often a typo ("Pariss" inside
    // "Kyparissía"): never taken, the names spelled nearly like it offered instead.
    const std::vector<Match> best = gazetteer->search(text, 1, from);
    if (!best.empty() && best.front().kind != MatchKind::Contains)
        return placeAt(*gazetteer, best.front());
    for (const Match& near : nearestSpellings(*gazetteer, text, kMaxSuggestions))
        found.suggestions.push_back(placeTitle(gazetteer->place(near.index), near.alternate));
    return found;
}

FoundPlace takePlace(const Gazetteer* gazetteer, std::string_view text, bool decimal_comma) {
    return findPlace(gazetteer, text, decimal_comma, kSearchFrom_deg);
}

std::vector<Match> offerPlaces(const Gazetteer& gazetteer, std::string_view text, std::size_t limit) {
    return gazetteer.search(text, limit, kSearchFrom_deg);
}

}  // namespace places
