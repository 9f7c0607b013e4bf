// The form in which names and what the user types are compared: case and accents ignored.
#ifndef DECLIMAP_PLACES_FOLD_H
#define DECLIMAP_PLACES_FOLD_H

#include <string>
#include <string_view>

namespace places {

// Folds UTF-8 text for comparison: ASCII letters to lower case; Latin letters with diacritics
// to their base letters ("São" -> "sao", "Zürich" -> "zurich"), the few spelled out in ASCII
// ("ß" -> "ss", "ø" -> "o"); hyphens and dashes to a blank, typographic apostrophes to '\'';
// runs of white space to one blank, none at either end. Other characters (Cyrillic, Arabic...)
// stay as they are; invalid UTF-8 bytes are kept unchanged.
std::string fold(std::string_view utf8);

}  // namespace places

#endif
