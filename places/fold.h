// The form in which names and what the user types are compared: case and accents ignored.
#ifndef DECLIMAP_PLACES_FOLD_H
#define DECLIMAP_PLACES_FOLD_H

#include <string>
#include <string_view>

namespace places {

// Folds UTF-8 text for comparison: ASCII letters to lower case; Latin letters with diacritics
// to their base letters ("São" -> "sao", "Zürich" -> "zurich"), the few spelled out in ASCII
// ("ß" -> "ss", "ø" -> "o"); hyphens and dashes to a blank, typographic apostrophes to '\'';
// runs of white space to one blank, none at either end. Cyrillic and Greek capitals to small
// letters ("Москва" -> "москва"); other characters (Arabic, CJK...) stay as they are; invalid
// UTF-8 bytes are kept unchanged.
std::string fold(std::string_view utf8);

// The same, but with the umlauts spelled out as Germans type them without the keys: "ä", "ö",
// "ü" (either case) to "ae", "oe", "ue" ("München" -> "muenchen").
std::string foldSpelledOut(std::string_view utf8);

// True when utf8 holds an umlaut that foldSpelledOut spells out: only then do the two folds differ.
bool hasUmlaut(std::string_view utf8);

}  // namespace places

#endif
