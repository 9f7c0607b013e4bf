// The command line's places: --place TEXT (a name or coordinates), --find TEXT (the best
// matches), and a place given as two bare numbers, "declimap -33.9 18.4". Qt Core only.
#ifndef DECLIMAP_CLI_PLACELOOKUP_H
#define DECLIMAP_CLI_PLACELOOKUP_H

#include <QStringList>

#include <memory>
#include <string>

namespace places {
class Gazetteer;
}

namespace cli {

// --find prints at most this many places.
inline constexpr int kMaxFound = 10;

// Takes the bare numbers out of arguments (main's, the program first): those that are not the
// value of an option named in options_with_values (cli::optionsTakingValues, the parser's
// own table), before any "--". A negative number such as "-33.9" is a number here, not a
// cluster of one-letter options. Returns the numbers in order.
QStringList take_bare_numbers(QStringList* arguments, const QStringList& options_with_values);

// The position of --place TEXT: coordinates as people write them (a decimal point, whatever
// the locale) or the best match for a name. On success sets the degrees, names the place taken
// and its coordinates on standard error (and, when the name only starts with or contains the
// text, "Taken: PLACE — not an exact name"), and returns 0; otherwise complains and returns
// kExitDataError (no match, coordinates refused, a partial match with exact_only) or
// kExitNoInput (a name without a gazetteer, or a faulty one). A text found only inside other
// names is no place: refused with the names spelled nearly like it ("did you mean ...?").
// utm_zone, where not null, receives the zone of the MGRS reference that named the place
// (places::FoundPlace::utm_zone), grid::kOwnZone for any other place. taken, where not
// null, receives the title of the gazetteer's place taken ("Brest, Brittany, France"),
// untouched for coordinates and grid references.
// reference_epsg, where not null, receives the grid a grid reference was written in (its EPSG
// code), untouched for any other place.
int find_place(const std::string& text, bool exact_only, double* latitude_deg, double* longitude_deg,
               int* utm_zone = nullptr, std::string* taken = nullptr, int* reference_epsg = nullptr);

// The place names beside the program, for the batches' names; null, without a word, where
// there are none (a batch line with a name is then a bad line like any other).
std::shared_ptr<const places::Gazetteer> open_place_names();

// --find TEXT: prints the best matches for a name, one a line, tab-separated: name, region,
// country, latitude, longitude (degrees, 5 decimals), population; for coordinates, the
// nearest place within 25 km. Returns 0, kExitDataError when nothing is found, kExitNoInput
// without a gazetteer, kExitOutputError when the output cannot be written.
int print_found_places(const std::string& text);

}  // namespace cli

#endif
