// Coordinates as people write them: "48.39, -4.49", "48°23′24″N 4°29′24″W",
// "N 48 23.4 W 4 29.4" with degree and minute marks, ASCII stand-ins (48d23'24"N)...
#ifndef DECLIMAP_PLACES_COORDINATETEXT_H
#define DECLIMAP_PLACES_COORDINATETEXT_H

#include <string>
#include <string_view>

#include "places/place.h"

namespace places {

// Why a text that looks like coordinates was refused.
enum class CoordinateError {
    None,
    NotANumber,           // a character that no coordinate has, or a lone sign or mark
    OneCoordinate,        // one number (or one coordinate) only
    TooManyCoordinates,   // more than two coordinates, such as "48,5 4,5" with a decimal point locale
    AmbiguousComma,       // "48,39,4,49": the commas could be decimals or separators
    MixedSignAndLetter,   // a sign and a hemisphere letter in the same text: "-48 N 4 W"
    LetterOnOneOnly,      // a hemisphere letter on one coordinate but not on the other
    TwoLatitudes,         // N or S on both
    TwoLongitudes,        // E or W on both
    MarksOutOfOrder,      // minutes before degrees, seconds without minutes, a mark twice
    FractionBeforeLast,   // "48.5°30′": only the last part may have decimals
    MinutesOutOfRange,    // 60 minutes or more
    SecondsOutOfRange,    // 60 seconds or more
    LatitudeOutOfRange,   // beyond 90 degrees north or south
    LongitudeOutOfRange,  // beyond 180 degrees east or west
};

struct CoordinateText {
    enum class Kind {
        NotCoordinates,  // no digit, or a text that does not start like coordinates: a name
        Coordinates,     // position holds them
        Refused,         // looks like coordinates, but error says what is wrong
    };
    Kind kind = Kind::NotCoordinates;
    Position position;
    CoordinateError error = CoordinateError::None;
};

// Reads a latitude and a longitude from UTF-8 text:
// - two decimal numbers separated by a comma, a semicolon or blanks, latitude first;
//   negative for south and west;
// - each coordinate in degrees, minutes and seconds or degrees and decimal minutes, with
//   ° ′ ″ (or º, the ASCII stand-ins d ' ", and '' for seconds), or without any mark and
//   blanks between them where a hemisphere letter or a sign tells the coordinates apart
//   ("48 23.4 N 004 29.4 W", "N 48 23 24 W 4 29 24", "48 23 24 -4 29 24");
// - N, S, E or W before or after each (upper or lower case); with letters the order is free;
// - decimal_comma: the user's locale writes decimals with a comma, so a comma between two
//   digits is a decimal comma ("47,5; -5,5"); a point is always a decimal point.
// Latitude in [-90, 90], longitude in [-180, 180] degrees.
CoordinateText parseCoordinates(std::string_view text, bool decimal_comma);

// An English sentence for an error, for the command line: "latitude beyond 90 degrees".
std::string describe(CoordinateError error);

}  // namespace places

#endif
