// Names spelled nearly like a text: what a person who mistyped a place's name meant.
#ifndef DECLIMAP_PLACES_SPELLING_H
#define DECLIMAP_PLACES_SPELLING_H

#include <cstddef>
#include <string_view>
#include <vector>

#include "places/gazetteer.h"

namespace places {

// Edits (a letter added, left out, changed, or two neighbours swapped) between two texts,
// counted in Unicode code points of their folded forms (see fold): "Pariss" and "paris" are 1.
std::size_t spellingDistance(std::string_view a, std::string_view b);

// At most limit places whose name (or an alternate name) is within a few edits of the name in
// query (before any comma; the parts after it narrow the places as in Gazetteer::search),
// the larger places first. Only the places of the fewest edits found are given: "Pariss"
// gives the Parises, not "Parisot" as well.
std::vector<Match> nearestSpellings(const Gazetteer& gazetteer, std::string_view query, std::size_t limit);

}  // namespace places

#endif
