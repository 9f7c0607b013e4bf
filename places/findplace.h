// What the user means by a text: a name to find in the gazetteer, coordinates to read, an
// MGRS reference (a map's grid square) or another map's grid reference.
#ifndef DECLIMAP_PLACES_FINDPLACE_H
#define DECLIMAP_PLACES_FINDPLACE_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grid/gridpoint.h"
#include "places/coordinatetext.h"
#include "places/gazetteer.h"

namespace places {

struct FoundPlace {
    enum class Kind {
        Place,          // a place of the gazetteer: index, and position is its
        Coordinates,    // coordinates read from the text: position
        GridSquare,     // an MGRS reference: position is its square's centre
        Refused,        // coordinates that cannot be taken: error
        GridReference,  // a grid reference read from the text: position, the place it names
        GridRefused,    // written as a grid reference that cannot be taken: grid_error
        NoMatch,        // neither coordinates nor a name the gazetteer knows (or an empty text)
    };
    Kind kind = Kind::NoMatch;
    Position position;
    std::size_t index = 0;
    CoordinateError error = CoordinateError::None;
    // A place: how its name matched the text (anything but Exact is a partial match, which
    // the user is told of), and the alternate name that did, if one did (see Match).
    MatchKind match = MatchKind::Exact;
    std::string alternate;
    std::string grid_error;  // why a grid reference was refused
    // A place: its title with the name that matched (placeTitle(place, alternate)).
    std::string title;
    // Coordinates, a grid square or a grid reference: the title of the nearest place within
    // kNearPlace_km; empty where there is none, or no gazetteer.
    std::string near;
    // A grid square: its reference's zone (grid::kUpsZone, or 1 to 60), in which its place
    // stays (grid::gridPointInZone), as the square's centre may lie a hair across the zone's
    // edge; grid::kOwnZone for any other place.
    int utm_zone = grid::kOwnZone;
    // A grid reference: the EPSG code of the grid it is written in (British National Grid,
    // Irish Grid, or the one named); 0 for any other place.
    int grid_epsg = 0;
    // NoMatch: the titles of the places spelled nearly like the text (see nearestSpellings),
    // what a person who mistyped it may have meant; empty where none is near.
    std::vector<std::string> suggestions;
};

// Among places of one name, the one within kNearbyForSearch_km of where the window opens
// (47.92 N, 5.53 W, off Brittany) comes first, then the larger: the window and the command
// line take the same place for the same text, wherever the window was before ("Brest" is
// Brest in France, "Brest, Belarus" the other one).
inline constexpr Position kSearchFrom_deg{47.92, -5.53};

// The gazetteer holds positions to this many decimals of a degree (about a metre): a place's
// coordinates are written with them.
inline constexpr int kPlaceDecimals = 5;

// At most this many suggestions come with a NoMatch.
inline constexpr std::size_t kMaxSuggestions = 3;

// How a place is named to a person: "Brest, Brittany, France", the region left out where
// there is none; "München — Munich, Bavaria, Germany" where alternate, another name of
// the place, is the one that matched.
std::string placeTitle(const Place& place, std::string_view alternate = {});

// The title of the gazetteer's nearest place within kNearPlace_km of position (degrees);
// empty where there is none.
std::string nearPlaceTitle(const Gazetteer& gazetteer, const Position& position);

// The place a text names, in this order:
//   - an MGRS reference in its full form (see grid::parseMgrs: "31U DQ 48251 11932");
//   - a short MGRS form that no place has as its whole name: "Ayr" is Ayr, Scotland, "31U"
//     and "Ayrx" are grid squares;
//   - the place a grid reference names (an Ordnance Survey or Irish reference, or
//     "EPSG:XXXX E N": see grid::gridReferencePlace; a gazetteer name written the same way is
//     the name);
//   - the coordinates in text (see parseCoordinates, with decimal_comma);
//   - the best match for it as a name (see Gazetteer::search, from *from when given), where
//     a name is the text whole or starts with it; a text found only inside other names is
//     NoMatch, with suggestions.
// Coordinates refused are still a place when the text is exactly its name. The place found
// comes with its title, or with the title of the place near it (see FoundPlace).
FoundPlace findPlace(const Gazetteer& gazetteer, std::string_view text, bool decimal_comma,
                     const std::optional<Position>& from = std::nullopt);
// The same without place names (gazetteer null: not loaded, or unavailable): grid squares
// and coordinates only, NoMatch for anything else.
FoundPlace findPlace(const Gazetteer* gazetteer, std::string_view text, bool decimal_comma,
                     const std::optional<Position>& from = std::nullopt);

// The one rule by which the window and the command line take a place for a text: findPlace
// from kSearchFrom_deg. A name is taken when it matches whole (case and accents aside) or as
// the start of a name; a text found only inside other names ("Pariss" in "Kyparissía") is no
// place (NoMatch, with the nearest names by spelling as suggestions).
FoundPlace takePlace(const Gazetteer* gazetteer, std::string_view text, bool decimal_comma);

// The places offered for a text as it is typed, in the order takePlace ranks them (the first
// is the one it takes, where it takes a name): Gazetteer::search from kSearchFrom_deg.
std::vector<Match> offerPlaces(const Gazetteer& gazetteer, std::string_view text, std::size_t limit);

// Where text is an MGRS reference that some place also has as its whole name ("Ayr", "Bam"):
// both readings are plausible, the name first. Sets *square_deg to the square's centre.
bool isAlsoGridSquare(const Gazetteer& gazetteer, std::string_view text, Position* square_deg);

}  // namespace places

#endif
