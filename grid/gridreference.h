// Grid references as a country's maps print them: the Ordnance Survey's letters and digits
// ("TQ 30073 80353"), the Irish Grid's one letter ("O 15123 34456"), Switzerland's metres in
// groups of three ("2 600 000 / 1 200 000"), and elsewhere the easting and northing in metres
// ("452698 E 5412035 N"). Plain arithmetic on eastings and northings: no projection here.
#ifndef DECLIMAP_GRID_GRIDREFERENCE_H
#define DECLIMAP_GRID_GRIDREFERENCE_H

#include <string>
#include <string_view>

#include "grid/error.h"

namespace grid {

// How a grid's references are written.
enum class ReferenceStyle {
    Metres,          // "452698 E 5412035 N"
    OrdnanceSurvey,  // Great Britain: two letters for the 100 km square, then digits
    Irish,           // Ireland's Irish Grid: one letter for the 100 km square, then digits
    Swiss,           // LV95: "2 600 000 / 1 200 000"
};

// EPSG codes of the grids whose references have a style of their own.
inline constexpr int kBritishNationalGridEpsg = 27700;
inline constexpr int kIrishGridEpsg = 29903;
inline constexpr int kSwissLv95Epsg = 2056;

// The style of a grid's references, by its EPSG code: Metres unless it is one of the above.
ReferenceStyle referenceStyle(int epsg);

// Digits of an easting and of a northing in a reference written here: 5, a square of 1 metre.
inline constexpr int kReferenceDigits = 5;

// The reference of a point in a style:
//   easting_m, northing_m  metres on the grid, false origin included
// Letters and digits are those of the point's 1 m square (metres rounded down). Returns false,
// leaving *reference unchanged, for a point outside the lettered squares (Great Britain:
// 0 to 700 km east, 0 to 1300 km north; Ireland: 0 to 500 km each) or a value not finite.
bool formatReference(ReferenceStyle style, double easting_m, double northing_m, std::string* reference);

// The square a lettered reference names.
struct ReferenceSquare {
    ReferenceStyle style = ReferenceStyle::OrdnanceSurvey;
    double easting_m = 0;   // south-west corner of the square, metres
    double northing_m = 0;  // south-west corner of the square, metres
    double size_m = 0;      // side of the square: 100000 (letters alone) down to 1 metre
};

// Reads an Ordnance Survey reference (two letters, "TQ 30073 80353") or an Irish one (one
// letter, "O 15 34"): letters in either case, then 2 to 10 digits, half for the easting and
// half for the northing, blanks allowed between the parts ("TQ3080", "tq 30 80"). Returns the
// square, or the Error (not_a_reference) saying why the text is no reference.
Result<ReferenceSquare> parseLetteredReference(std::string_view text);

// Whether text is written like a lettered reference (one or two letters, then digits and
// blanks only): what a text-to-place reader asks before taking a refusal from
// parseLetteredReference as the answer.
bool looksLikeLetteredReference(std::string_view text);

}  // namespace grid

#endif
