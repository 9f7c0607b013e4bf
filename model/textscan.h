// Reading whole numbers and white space in the coefficient files as "%ld" and isspace read
// them in the C locale, whatever the user's locale. Internal to the model unit.
#ifndef DECLIMAP_MODEL_TEXTSCAN_H
#define DECLIMAP_MODEL_TEXTSCAN_H

namespace model {

// The six characters isspace takes in the C locale.
bool isSpace(char ch);

// The first character at or after s that is no space.
const char* skipSpaces(const char* s);

// Reads one whole number at *s as strtol does in base 10: white space, a sign, digits;
// saturates at the limits of long. Returns false, *s untouched, where no digit comes.
bool scanLong(const char** s, long* value);

}  // namespace model

#endif
