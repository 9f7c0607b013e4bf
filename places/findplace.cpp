#include "places/findplace.h"

#include "grid/nationalgrid.h"

namespace places {

FoundPlace findPlace(const Gazetteer& gazetteer, std::string_view text, bool decimal_comma,
                     const std::optional<Position>& from) {
    FoundPlace found;
    const CoordinateText coordinates = parseCoordinates(text, decimal_comma);
    if (coordinates.kind != CoordinateText::Kind::Coordinates && grid::looksLikeGridReference(text)) {
        // A name written like a reference ("A1" as a place's name) is still that name.
        const std::vector<Match> exact = gazetteer.search(text, 1, from);
        if (!exact.empty() && exact.front().kind == MatchKind::Exact) {
            found.kind = FoundPlace::Kind::Place;
            found.index = exact.front().index;
            found.position = gazetteer.position(found.index);
            return found;
        }
        found.grid_error = grid::gridReferencePlace(text, &found.position.latitude_deg, &found.position.longitude_deg);
        found.kind = found.grid_error.empty() ? FoundPlace::Kind::GridReference : FoundPlace::Kind::GridRefused;
        return found;
    }
    switch (coordinates.kind) {
    case CoordinateText::Kind::Coordinates:
        found.kind = FoundPlace::Kind::Coordinates;
        found.position = coordinates.position;
        return found;
    case CoordinateText::Kind::Refused: {
        // A name that starts with a digit ("6th of October") is still a name when the
        // gazetteer has it as it is.
        const std::vector<Match> exact = gazetteer.search(text, 1, from);
        if (!exact.empty() && exact.front().kind == MatchKind::Exact) {
            found.kind = FoundPlace::Kind::Place;
            found.index = exact.front().index;
            found.alternate = exact.front().alternate;
            found.position = gazetteer.position(found.index);
            return found;
        }
        found.kind = FoundPlace::Kind::Refused;
        found.error = coordinates.error;
        return found;
    }
    case CoordinateText::Kind::NotCoordinates:
        break;
    }
    const std::vector<Match> best = gazetteer.search(text, 1, from);
    if (best.empty()) return found;
    found.kind = FoundPlace::Kind::Place;
    found.index = best.front().index;
    found.match = best.front().kind;
    found.alternate = best.front().alternate;
    found.position = gazetteer.position(found.index);
    return found;
}

}  // namespace places
