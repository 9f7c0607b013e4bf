// What the user means by a text: a name to find in the gazetteer or coordinates to read.
#ifndef DECLIMAP_PLACES_FINDPLACE_H
#define DECLIMAP_PLACES_FINDPLACE_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "places/coordinatetext.h"
#include "places/gazetteer.h"

namespace places {

struct FoundPlace {
    enum class Kind {
        Place,        // a place of the gazetteer: index, and position is its
        Coordinates,  // coordinates read from the text: position
        Refused,      // coordinates that cannot be taken: error
        NoMatch,      // neither coordinates nor a name the gazetteer knows (or an empty text)
    };
    Kind kind = Kind::NoMatch;
    Position position;
    std::size_t index = 0;
    CoordinateError error = CoordinateError::None;
    // A place: how its name matched the text (anything but Exact is a partial match, which
    // the user is told of), and the alternate name that did, if one did (see Match).
    MatchKind match = MatchKind::Exact;
    std::string alternate;
};

// The coordinates in text (see parseCoordinates, with decimal_comma), or else the best match
// for it as a name (see Gazetteer::search, from *from when given). Coordinates refused are
// still a place when the text is exactly its name.
FoundPlace findPlace(const Gazetteer& gazetteer, std::string_view text, bool decimal_comma,
                     const std::optional<Position>& from = std::nullopt);

}  // namespace places

#endif
