#include "places/coordinatetext.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "coordinates/coordinates.h"
#include "numbers/numbers.h"

namespace places {
namespace {

enum class Mark { None, Degrees, Minutes, Seconds };

struct Token {
    enum class Type { Number, Sign, Mark, Letter, Separator } type;
    double number = 0.0;
    bool fraction = false;  // the number has decimals
    int sign = 1;
    Mark mark = Mark::None;
    char letter = 0;  // 'N', 'S', 'E' or 'W'
};

struct Part {
    double value;
    bool fraction;
    Mark mark;
};

// One coordinate as written: its numbers with their marks, its sign or its letter.
struct Component {
    std::vector<Part> parts;
    int sign = 0;     // 0: none written
    char letter = 0;  // 0: none written
    bool empty() const { return parts.empty() && sign == 0 && letter == 0; }
};

constexpr double kMinutesPerDegree = 60.0;
constexpr double kSecondsPerDegree = 3600.0;

bool isDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

// The code points of text; an invalid byte becomes U+FFFD, which no coordinate has.
std::vector<char32_t> codePoints(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80             ? 1
                     : (lead & 0xE0) == 0xC0 ? 2
                     : (lead & 0xF0) == 0xE0 ? 3
                     : (lead & 0xF8) == 0xF0 ? 4
                                             : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = valid && (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(valid ? cp : 0xFFFD);
        i += valid ? static_cast<std::size_t>(length) : 1;
    }
    return out;
}

bool isBlank(char32_t c) {
    return c == ' ' || c == '\t' || c == 0xA0 || c == 0x202F || (c >= 0x2000 && c <= 0x200A);
}
bool isMinuteMark(char32_t c) {
    return c == '\'' || c == 0x2032 || c == 0x2019 || c == 0x00B4;
}
bool isSecondMark(char32_t c) {
    return c == '"' || c == 0x2033 || c == 0x201D;
}

// Splits the text into tokens; false with *error set at a character no coordinate has.
bool tokenize(const std::vector<char32_t>& text, bool decimalComma, std::vector<Token>* tokens,
              CoordinateError* error) {
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = text[i];
        const bool digitNext = i + 1 < text.size() && isDigit(text[i + 1]);
        if (isBlank(c)) {
            ++i;
        } else if (isDigit(c) || (c == '.' && digitNext)) {
            std::string number;
            bool fraction = false;
            for (; i < text.size(); ++i) {
                const char32_t d = text[i];
                const bool between =
                    !number.empty() && isDigit(number.back()) && i + 1 < text.size() && isDigit(text[i + 1]);
                if (isDigit(d)) {
                    number.push_back(static_cast<char>(d));
                } else if (d == '.' || (d == ',' && decimalComma && between)) {
                    if (fraction) {
                        *error = d == ',' ? CoordinateError::AmbiguousComma : CoordinateError::NotANumber;
                        return false;
                    }
                    fraction = true;
                    number.push_back('.');
                } else {
                    break;
                }
            }
            if (number.back() == '.')
                number.push_back('0');
            Token t{Token::Type::Number};
            if (!numbers::parse(number, &t.number)) {
                *error = CoordinateError::NotANumber;
                return false;
            }
            t.fraction = fraction;
            tokens->push_back(t);
        } else if (c == '+' || c == '-' || c == 0x2212) {
            Token t{Token::Type::Sign};
            t.sign = c == '+' ? 1 : -1;
            tokens->push_back(t);
            ++i;
        } else if (c == 0x00B0 || c == 0x00BA || c == 'd' || c == 'D') {
            Token t{Token::Type::Mark};
            t.mark = Mark::Degrees;
            tokens->push_back(t);
            ++i;
        } else if (isMinuteMark(c)) {
            Token t{Token::Type::Mark};
            // Two apostrophes stand for the seconds' double prime.
            const bool twice = i + 1 < text.size() && isMinuteMark(text[i + 1]);
            t.mark = twice ? Mark::Seconds : Mark::Minutes;
            tokens->push_back(t);
            i += twice ? 2 : 1;
        } else if (isSecondMark(c)) {
            Token t{Token::Type::Mark};
            t.mark = Mark::Seconds;
            tokens->push_back(t);
            ++i;
        } else if (c == 'N' || c == 'S' || c == 'E' || c == 'W' || c == 'n' || c == 's' || c == 'e' || c == 'w') {
            Token t{Token::Type::Letter};
            t.letter = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
            tokens->push_back(t);
            ++i;
        } else if (c == ',' || c == ';') {
            tokens->push_back(Token{Token::Type::Separator});
            ++i;
        } else {
            *error = CoordinateError::NotANumber;
            return false;
        }
    }
    return true;
}

// How a text sets out the parts of its coordinates.
//   Marked  with degree, minute and second marks, or none at all ("48°23'24\"N 4°29'24\"W",
//           "48.39 -4.49"): a number after one without a mark, or after seconds, starts the
//           next coordinate; after degrees or minutes it is the next smaller unit.
//   Spaced  without marks, degrees and minutes with blanks between them as GPS units and
//           logbooks write them ("48 23.4 N 004 29.4 W", "N 48 23 24 W 4 29 24",
//           "48 23 24 -4 29 24"): the numbers of a coordinate run until its hemisphere letter
//           (all after or all before their numbers, as the first says) or the sign of the
//           next; up to three numbers each (degrees, minutes, seconds).
enum class Layout { Marked, Spaced };

// Groups the tokens into coordinates as the layout sets them out; false with *error set.
bool group(const std::vector<Token>& tokens, Layout layout, std::vector<Component>* components,
           CoordinateError* error) {
    const bool spaced = layout == Layout::Spaced;
    bool lettersAfter = false;
    if (spaced) {
        for (const Token& t : tokens) {
            if (t.type == Token::Type::Letter || t.type == Token::Type::Number) {
                lettersAfter = t.type == Token::Type::Number;
                break;
            }
        }
    }
    Component current;
    // A letter after the numbers closes its coordinate; a separator may still follow it.
    bool closedByLetter = false;
    const auto fail = [&](CoordinateError why) {
        *error = why;
        return false;
    };
    // Ends the coordinate being read; false where it is a sign or a letter without a number.
    const auto close = [&]() {
        if (current.parts.empty())
            return current.empty();
        components->push_back(current);
        current = Component{};
        return true;
    };
    for (const Token& t : tokens) {
        const bool afterLetter = closedByLetter;
        closedByLetter = false;
        switch (t.type) {
            case Token::Type::Number:
                if (!spaced && !current.parts.empty() &&
                    (current.parts.back().mark == Mark::None || current.parts.back().mark == Mark::Seconds))
                    close();
                current.parts.push_back({t.number, t.fraction, Mark::None});
                break;
            case Token::Type::Mark: {
                if (spaced || current.parts.empty())
                    return fail(CoordinateError::NotANumber);
                if (current.parts.back().mark != Mark::None)
                    return fail(CoordinateError::MarksOutOfOrder);
                const std::size_t n = current.parts.size();
                if (n >= 2 && t.mark <= current.parts[n - 2].mark) {
                    // "48° 4°": the second number starts the next coordinate.
                    const Part moved = current.parts.back();
                    current.parts.pop_back();
                    close();
                    current.parts.push_back(moved);
                }
                current.parts.back().mark = t.mark;
                break;
            }
            case Token::Type::Sign:
                if (!current.parts.empty())
                    close();
                if (current.sign != 0 || (spaced && current.letter != 0))
                    return fail(CoordinateError::NotANumber);
                current.sign = t.sign;
                break;
            case Token::Type::Letter:
                if (spaced ? lettersAfter : (!current.parts.empty() && current.letter == 0)) {
                    if (current.parts.empty())
                        return fail(CoordinateError::NotANumber);
                    current.letter = t.letter;  // after the numbers
                    close();
                    closedByLetter = true;
                    break;
                }
                if (!current.parts.empty())
                    close();
                if (current.letter != 0 || (spaced && current.sign != 0))
                    return fail(CoordinateError::NotANumber);
                current.letter = t.letter;  // before the numbers
                break;
            case Token::Type::Separator:
                if (afterLetter && current.empty())
                    break;
                if (current.parts.empty())
                    return fail(CoordinateError::NotANumber);
                close();
                break;
        }
    }
    if (!close())
        return fail(CoordinateError::NotANumber);
    constexpr std::size_t kMostSpacedParts = 3;  // degrees, minutes, seconds
    for (const Component& c : *components) {
        if (spaced && c.parts.size() > kMostSpacedParts)
            return fail(CoordinateError::TooManyCoordinates);
    }
    return true;
}

// The value in degrees of one coordinate, without its sign or letter; false with *error set.
bool degrees(const Component& c, double* value, CoordinateError* error) {
    Mark previous = Mark::None;
    *value = 0.0;
    for (std::size_t i = 0; i < c.parts.size(); ++i) {
        const Part& p = c.parts[i];
        // A number without a mark is degrees first, then the unit after the one before it.
        Mark mark = p.mark;
        if (mark == Mark::None)
            mark = i == 0 ? Mark::Degrees : static_cast<Mark>(static_cast<int>(previous) + 1);
        if (i == 0 && mark != Mark::Degrees) {
            *error = CoordinateError::MarksOutOfOrder;
            return false;
        }
        if (i > 0 && mark != static_cast<Mark>(static_cast<int>(previous) + 1)) {
            *error = CoordinateError::MarksOutOfOrder;
            return false;
        }
        if (p.fraction && i + 1 < c.parts.size()) {
            *error = CoordinateError::FractionBeforeLast;
            return false;
        }
        if (mark == Mark::Minutes && p.value >= kMinutesPerDegree) {
            *error = CoordinateError::MinutesOutOfRange;
            return false;
        }
        if (mark == Mark::Seconds && p.value >= kMinutesPerDegree) {
            *error = CoordinateError::SecondsOutOfRange;
            return false;
        }
        *value += mark == Mark::Degrees   ? p.value
                  : mark == Mark::Minutes ? p.value / kMinutesPerDegree
                                          : p.value / kSecondsPerDegree;
        previous = mark;
    }
    return true;
}

bool isLatitudeLetter(char letter) {
    return letter == 'N' || letter == 'S';
}

CoordinateText refused(CoordinateError error) {
    CoordinateText result;
    result.kind = CoordinateText::Kind::Refused;
    result.error = error;
    return result;
}

}  // namespace

CoordinateText parseCoordinates(std::string_view text, bool decimal_comma) {
    const std::vector<char32_t> points = codePoints(text);
    bool anyDigit = false;
    for (char32_t c : points)
        anyDigit = anyDigit || isDigit(c);
    if (!anyDigit)
        return CoordinateText{};

    std::vector<Token> tokens;
    CoordinateError error = CoordinateError::None;
    if (!tokenize(points, decimal_comma, &tokens, &error)) {
        // A text that starts like a number is meant as coordinates; one that starts with a
        // letter other than a hemisphere's is a name ("Brest 2").
        char32_t first = 0;
        for (char32_t c : points) {
            if (!isBlank(c)) {
                first = c;
                break;
            }
        }
        const bool startsLikeNumber = isDigit(first) || first == '+' || first == '-' || first == 0x2212 || first == '.';
        if (!startsLikeNumber)
            return CoordinateText{};
        return refused(error);
    }

    std::vector<Component> components;
    if (!group(tokens, Layout::Marked, &components, &error))
        return refused(error);
    // Without marks, more than two numbers may be degrees, minutes and seconds written with
    // blanks between them.
    const bool anyMark =
        std::any_of(tokens.begin(), tokens.end(), [](const Token& t) { return t.type == Token::Type::Mark; });
    if (components.size() > 2 && !anyMark) {
        std::vector<Component> spaced;
        CoordinateError spacedError = CoordinateError::None;
        if (group(tokens, Layout::Spaced, &spaced, &spacedError) && spaced.size() == 2)
            components = spaced;
    }
    if (components.empty())
        return refused(CoordinateError::NotANumber);
    if (components.size() == 1)
        return refused(CoordinateError::OneCoordinate);
    if (components.size() > 2)
        return refused(CoordinateError::TooManyCoordinates);

    Component first = components[0];
    Component second = components[1];
    const bool anyLetter = first.letter != 0 || second.letter != 0;
    const bool anySign = first.sign != 0 || second.sign != 0;
    if (anyLetter && anySign)
        return refused(CoordinateError::MixedSignAndLetter);
    if (anyLetter && (first.letter == 0 || second.letter == 0))
        return refused(CoordinateError::LetterOnOneOnly);
    if (anyLetter) {
        if (isLatitudeLetter(first.letter) && isLatitudeLetter(second.letter))
            return refused(CoordinateError::TwoLatitudes);
        if (!isLatitudeLetter(first.letter) && !isLatitudeLetter(second.letter))
            return refused(CoordinateError::TwoLongitudes);
        if (!isLatitudeLetter(first.letter))
            std::swap(first, second);
    }

    double latitude = 0.0;
    double longitude = 0.0;
    if (!degrees(first, &latitude, &error) || !degrees(second, &longitude, &error))
        return refused(error);
    if (first.sign < 0 || first.letter == 'S')
        latitude = -latitude;
    if (second.sign < 0 || second.letter == 'W')
        longitude = -longitude;
    if (!(std::abs(latitude) <= Coord::kLatitudeLimit_deg))
        return refused(CoordinateError::LatitudeOutOfRange);
    if (!(std::abs(longitude) <= Coord::kLongitudeLimit_deg))
        return refused(CoordinateError::LongitudeOutOfRange);

    CoordinateText result;
    result.kind = CoordinateText::Kind::Coordinates;
    result.position = {latitude, longitude};
    return result;
}

std::string describe(CoordinateError error) {
    switch (error) {
        case CoordinateError::None:
            return "no error";
        case CoordinateError::NotANumber:
            return "not a latitude and a longitude";
        case CoordinateError::OneCoordinate:
            return "one coordinate only: give a latitude and a longitude";
        case CoordinateError::TooManyCoordinates:
            return "more than two coordinates";
        case CoordinateError::AmbiguousComma:
            return "ambiguous commas: separate latitude and longitude with a semicolon";
        case CoordinateError::MixedSignAndLetter:
            return "a sign and a hemisphere letter together: use one or the other";
        case CoordinateError::LetterOnOneOnly:
            return "a hemisphere letter on one coordinate only";
        case CoordinateError::TwoLatitudes:
            return "two latitudes (N or S on both)";
        case CoordinateError::TwoLongitudes:
            return "two longitudes (E or W on both)";
        case CoordinateError::MarksOutOfOrder:
            return "degrees, minutes and seconds out of order";
        case CoordinateError::FractionBeforeLast:
            return "decimals only on the last of degrees, minutes and seconds";
        case CoordinateError::MinutesOutOfRange:
            return "minutes must be below 60";
        case CoordinateError::SecondsOutOfRange:
            return "seconds must be below 60";
        case CoordinateError::LatitudeOutOfRange:
            return "latitude beyond 90 degrees";
        case CoordinateError::LongitudeOutOfRange:
            return "longitude beyond 180 degrees";
    }
    return "unknown error";
}

}  // namespace places
