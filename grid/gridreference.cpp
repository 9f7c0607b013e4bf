/*
 * Writes and reads grid references as plain text, with no projection. formatReference turns an
 * easting and northing into its style's text. parseLetteredReference turns British or Irish
 * letters and digits back into a square. looksLikeLetteredReference checks only the text's shape.
 * The letter arithmetic in the two directions mirrors itself, so a change to one side must be
 * matched on the other; both lettered styles share the 25-letter alphabet and its rows of five.
 */
#include "grid/gridreference.h"

#include <cctype>
#include <cmath>

#include "numbers/numbers.h"

namespace grid {

namespace {

// Side of a lettered square, metres; eastings and northings are counted in these squares from the
// false origin.
constexpr double kSquare_m = 100000.0;
// Metres in a square of kReferenceDigits digits: 1.
constexpr long kDigitsPerSquare = 100000;
// Bounds on the count of digits a parsed reference may carry, both halves together: 2 gives a 10
// km square, 10 a 1 m square.
constexpr int kMinDigits = 2;
constexpr int kMaxDigits = 10;

// The lettered squares: Great Britain's grid runs 7 squares east and 13 north from its false
// origin; Ireland's 5 by 5.
constexpr int kBritishSquaresEast = 7;
constexpr int kBritishSquaresNorth = 13;
constexpr int kIrishSquares = 5;

// The alphabet of grid squares: 25 letters, I left out (it reads as J or 1).
constexpr char kSquareLetters[] = "ABCDEFGHJKLMNOPQRSTUVWXYZ";
// Letters in a row of a 5 x 5 block: index / 5 is the row counted from the north, index % 5 the
// column from the west.
constexpr int kLettersPerRow = 5;

// A letter's place in kSquareLetters, or -1.
int letterIndex(char letter) {
    // Upper-cased first so "tq" reads as "TQ"; the cast through unsigned char keeps toupper
    // defined for bytes above 127.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (int k = 0; kSquareLetters[k] != '\0'; ++k) {
        if (kSquareLetters[k] == upper)
            return k;
    }
    // Also -1 for the letter I, which the alphabet leaves out.
    return -1;
}

// "00123": a count of metres in a 100 km square, zero-padded to kReferenceDigits.
std::string paddedDigits(long metres) {
    std::string digits = std::to_string(metres);
    // Assumes metres has at most kReferenceDigits digits, which the callers' remainder by
    // kDigitsPerSquare keeps below 100000: 123 gives "00123".
    return std::string(static_cast<std::size_t>(kReferenceDigits) - digits.size(), '0') + digits;
}

// "5 412 035": whole metres in groups of three.
std::string groupedMetres(double value_m) {
    // Grouping works on the magnitude and the sign is put back at the end; 2600000 gets a blank at
    // 4, then at 1, giving "2 600 000".
    std::string digits = numbers::fixed(std::abs(value_m), 0);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), " ");
    // A value that rounds to zero, such as -0.4, is written "0" rather than "-0".
    return value_m < 0 && digits != "0" ? "-" + digits : digits;
}

}  // namespace

ReferenceStyle referenceStyle(int epsg) {
    switch (epsg) {
        case kBritishNationalGridEpsg:
            return ReferenceStyle::OrdnanceSurvey;
        case kIrishGridEpsg:
            return ReferenceStyle::Irish;
        case kSwissLv95Epsg:
            return ReferenceStyle::Swiss;
        default:
            return ReferenceStyle::Metres;
    }
}

bool formatReference(ReferenceStyle style, double easting_m, double northing_m, std::string* reference) {
    if (!std::isfinite(easting_m) || !std::isfinite(northing_m))
        return false;
    switch (style) {
        case ReferenceStyle::Metres:
            *reference = numbers::fixed(easting_m, 0) + " E " + numbers::fixed(northing_m, 0) + " N";
            return true;
        case ReferenceStyle::Swiss:
            *reference = groupedMetres(easting_m) + " / " + groupedMetres(northing_m);
            return true;
        case ReferenceStyle::OrdnanceSurvey:
        case ReferenceStyle::Irish:
            break;
    }
    const bool british = style == ReferenceStyle::OrdnanceSurvey;
    const double squares_east = british ? kBritishSquaresEast : kIrishSquares;
    const double squares_north = british ? kBritishSquaresNorth : kIrishSquares;
    // Checked before flooring and indexing, so every square number below falls inside the letter
    // tables.
    if (easting_m < 0 || northing_m < 0 || easting_m >= squares_east * kSquare_m ||
        northing_m >= squares_north * kSquare_m)
        return false;
    // Floored rather than rounded, so the reference names the 1 m square holding the point:
    // 530073.9 gives 530073.
    const long east_m = static_cast<long>(std::floor(easting_m));
    const long north_m = static_cast<long>(std::floor(northing_m));
    const int east_square = static_cast<int>(east_m / kDigitsPerSquare);
    const int north_square = static_cast<int>(north_m / kDigitsPerSquare);
    std::string letters;
    if (british) {
        // The first letter names a 500 km square of a 5 x 5 block whose south-west corner
        // ('S') is the false origin, the second a 100 km square within it; both read rows from
        // the north, west to east. The block is offset by 2 squares north and 1 west.
        const int rows_from_top = 19 - north_square;
        // Worked for TQ 30073 80353 (530073, 180353): east_square 5, north_square 1, rows_from_top
        // 18; first is 18 - 3 + 15 / 5 = 18, T; second is 90 % 25 + 0 = 15, Q.
        const int first = rows_from_top - rows_from_top % kLettersPerRow + (east_square + 10) / kLettersPerRow;
        const int second = (rows_from_top * kLettersPerRow) % 25 + east_square % kLettersPerRow;
        letters += kSquareLetters[first];
        letters += kSquareLetters[second];
    } else {
        // Ireland's single block: the row from the north times 5, plus the column. For 315000,
        // 234000: north_square 2, east_square 3, index (4 - 2) * 5 + 3 = 13, O.
        letters += kSquareLetters[(kIrishSquares - 1 - north_square) * kLettersPerRow + east_square];
    }
    *reference =
        letters + ' ' + paddedDigits(east_m % kDigitsPerSquare) + ' ' + paddedDigits(north_m % kDigitsPerSquare);
    return true;
}

bool looksLikeLetteredReference(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    const std::size_t letters_from = at;
    while (at < text.size() && std::isalpha(static_cast<unsigned char>(text[at])))
        ++at;
    const std::size_t letters = at - letters_from;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    // One or two letters and something after them; "TQ" alone, or three letters, does not look
    // like a reference.
    if ((letters != 1 && letters != 2) || at == text.size())
        return false;
    // Digits and blanks to the end: "N 48°23.4′ W 4°29.4′" is coordinates.
    for (; at < text.size(); ++at) {
        if (!std::isdigit(static_cast<unsigned char>(text[at])) && text[at] != ' ' && text[at] != '\t')
            return false;
    }
    return true;
}

Result<ReferenceSquare> parseLetteredReference(std::string_view text) {
    const auto refuse = [](const std::string& why) { return fail(Error::Kind::not_a_reference, why); };
    std::string letters, digits;
    for (char c : text) {
        if (c == ' ' || c == '\t')
            continue;
        // A letter counts only before the first digit; one after it falls to the refusal below, so
        // "TQ30A80" is refused.
        if (std::isalpha(static_cast<unsigned char>(c)) && digits.empty())
            letters += c;
        else if (std::isdigit(static_cast<unsigned char>(c)))
            digits += c;
        else
            return refuse("a grid reference is letters, then digits");
    }
    if (letters.empty() || letters.size() > 2)
        return refuse("a grid reference starts with one letter (Irish Grid) or two (Ordnance Survey)");
    // Letters alone are refused as well, since two digits are the fewest.
    if (digits.size() < kMinDigits || digits.size() > kMaxDigits || digits.size() % 2 != 0)
        return refuse("a grid reference has 2 to 10 digits, half for the easting and half for the northing");
    int east_square = 0, north_square = 0;
    ReferenceSquare read;
    if (letters.size() == 2) {
        const int first = letterIndex(letters[0]);
        const int second = letterIndex(letters[1]);
        if (first < 0 || second < 0)
            return refuse("the letter I names no grid square");
        // The inverse of formatReference's letters.
        east_square = ((first - 2) % kLettersPerRow) * kLettersPerRow + second % kLettersPerRow;
        north_square = 19 - (first / kLettersPerRow) * kLettersPerRow - second / kLettersPerRow;
        // A first letter below 2 (A or B) would give a negative column; the bounds keep the square
        // inside Great Britain's 7 by 13.
        if (first < 2 || east_square < 0 || east_square >= kBritishSquaresEast || north_square < 0 ||
            north_square >= kBritishSquaresNorth)
            return refuse("no square of Great Britain's National Grid is named " + letters);
        read.style = ReferenceStyle::OrdnanceSurvey;
    } else {
        const int index = letterIndex(letters[0]);
        if (index < 0)
            return refuse("the letter I names no grid square");
        east_square = index % kLettersPerRow;
        north_square = kIrishSquares - 1 - index / kLettersPerRow;
        read.style = ReferenceStyle::Irish;
    }
    const std::size_t half = digits.size() / 2;
    // Each added digit pair narrows the square tenfold: "O 15 34" has half 2, a 1000 m square at
    // 315000, 234000.
    const double size_m = kSquare_m / std::pow(10.0, static_cast<double>(half));
    read.size_m = size_m;
    double east_digits = 0, north_digits = 0;
    numbers::parse(std::string_view(digits).substr(0, half), &east_digits);
    numbers::parse(std::string_view(digits).substr(half), &north_digits);
    read.easting_m = east_square * kSquare_m + east_digits * size_m;
    read.northing_m = north_square * kSquare_m + north_digits * size_m;
    return read;
}

}  // namespace grid
