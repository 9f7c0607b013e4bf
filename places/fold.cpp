/*
 * Folds UTF-8 text into a comparison form. fold and foldSpelledOut both run foldWith, which walks
 * the text one code point at a time and sends each result through a lambda that merges blanks. A
 * multi-byte sequence is decoded, then tried in turn as a Unicode blank, as a spelled-out umlaut
 * (foldSpelledOut only), as a row of the sorted fold table, and as a Cyrillic or Greek capital;
 * anything else is copied as it was. hasUmlaut scans the raw bytes without decoding.
 */
#include "places/fold.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace places {
namespace {

struct FoldRow {
    char32_t code_point;
    const char* ascii;
};

// Latin letters with diacritics and their ASCII forms, generated from Unicode's canonical
// decompositions; see tools/make-fold-table.mjs.
constexpr FoldRow kFoldTable[] = {
#include "places/foldtable.inc"
};

// lower_bound needs kFoldTable sorted by code_point, ascending. A code point missing from it gives
// nullptr, and foldWith then moves on to its next test.
const char* foldedCodePoint(char32_t code_point) {
    const auto* end = std::end(kFoldTable);
    const auto* row = std::lower_bound(std::begin(kFoldTable), end, code_point,
                                       [](const FoldRow& r, char32_t cp) { return r.code_point < cp; });
    return row != end && row->code_point == code_point ? row->ascii : nullptr;
}

// The length of the UTF-8 sequence that starts with lead, 0 for a byte that starts none.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    // Continuation bytes (10xxxxxx) and bytes from 0xF8 up end here, and foldWith takes a length
    // of 0 as invalid.
    return 0;
}

// The umlauts and their spelled-out forms.
const char* spelledOutUmlaut(char32_t code_point) {
    switch (code_point) {
        case 0x00C4:
        case 0x00E4:
            return "ae";
        case 0x00D6:
        case 0x00F6:
            return "oe";
        case 0x00DC:
        case 0x00FC:
            return "ue";
        default:
            return nullptr;
    }
}

std::string foldWith(std::string_view utf8, bool spellOutUmlauts);

// Capital letters of the Cyrillic and Greek alphabets to small ones: Москва and москва alike.
char32_t smallLetter(char32_t code_point) {
    // Each range reaches its small letters by a fixed offset: М (0x041C) plus 0x20 is м (0x043C).
    // 0x03A2 is left out because no letter has that code point.
    if (code_point >= 0x0410 && code_point <= 0x042F)
        return code_point + 0x20;  // А..Я
    if (code_point >= 0x0400 && code_point <= 0x040F)
        return code_point + 0x50;  // Ѐ..Џ
    if (code_point >= 0x0391 && code_point <= 0x03A9 && code_point != 0x03A2)
        return code_point + 0x20;  // Α..Ω
    return code_point;
}

// Writes two bytes below 0x800 and three otherwise. Every result of smallLetter is below 0x800, so
// only the two-byte form is used here.
void appendUtf8(std::string* out, char32_t code_point) {
    if (code_point < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    } else {
        out->push_back(static_cast<char>(0xE0 | (code_point >> 12)));
        out->push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    }
    out->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
}

}  // namespace

std::string fold(std::string_view utf8) {
    return foldWith(utf8, false);
}

std::string foldSpelledOut(std::string_view utf8) {
    return foldWith(utf8, true);
}

bool hasUmlaut(std::string_view utf8) {
    // Each umlaut is two bytes in UTF-8: 0xC3 then 0x84, 0x96, 0x9C, 0xA4, 0xB6 or 0xBC.
    for (std::size_t i = 0; i + 1 < utf8.size(); ++i) {
        if (static_cast<unsigned char>(utf8[i]) != 0xC3)
            continue;
        switch (static_cast<unsigned char>(utf8[i + 1])) {
            case 0x84:
            case 0x96:
            case 0x9C:
            case 0xA4:
            case 0xB6:
            case 0xBC:
                return true;
            default:
                break;
        }
    }
    return false;
}

namespace {

std::string foldWith(std::string_view utf8, bool spellOutUmlauts) {
    std::string out;
    out.reserve(utf8.size());
    bool pendingBlank = false;
    // A blank only marks one as pending, and a non-blank writes it first. Leading, trailing and
    // repeated blanks therefore vanish: "  Saint - Malo " becomes "saint malo".
    auto append = [&](std::string_view text) {
        for (char c : text) {
            if (c == ' ') {
                pendingBlank = !out.empty();
                continue;
            }
            if (pendingBlank)
                out.push_back(' ');
            pendingBlank = false;
            out.push_back(c);
        }
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            char c = static_cast<char>(lead);
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            else if (c == '-' || c == '\t' || c == '\n' || c == '\r')
                c = ' ';
            append(std::string_view(&c, 1));
            ++i;
            continue;
        }
        const int length = sequenceLength(lead);
        // lead is at least 0x80 here, so length 1 cannot occur. A stray continuation byte (length
        // 0) and a sequence cut off by the end of the text are both invalid.
        bool valid = length > 1 && i + static_cast<std::size_t>(length) <= utf8.size();
        char32_t code_point = 0;
        if (valid) {
            // 0x7F >> length keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three,
            // 0x07 for four. For ü, C3 BC gives (0x03 << 6) | 0x3C = 0xFC.
            code_point = lead & (0x7F >> length);
            for (int k = 1; k < length; ++k) {
                const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
                if ((next & 0xC0) != 0x80)
                    valid = false;
                code_point = (code_point << 6) | (next & 0x3F);
            }
        }
        if (!valid) {
            // Only the lead byte is copied and i moves on by one. Each byte after it is then read
            // on its own, and stray continuation bytes among them are copied the same way.
            append(utf8.substr(i, 1));
            ++i;
            continue;
        }
        // No-break and other Unicode blanks count as blanks.
        if (code_point == 0xA0 || code_point == 0x202F || (code_point >= 0x2000 && code_point <= 0x200A)) {
            append(" ");
        } else if (const char* spelled = spellOutUmlauts ? spelledOutUmlaut(code_point) : nullptr) {
            append(spelled);
        } else if (const char* ascii = foldedCodePoint(code_point)) {
            append(ascii);
        } else if (const char32_t small = smallLetter(code_point); small != code_point) {
            std::string letter;
            appendUtf8(&letter, small);
            append(letter);
        } else {
            // Neither folded nor lowered (Arabic or CJK, for example): the whole sequence goes out
            // unchanged.
            append(utf8.substr(i, static_cast<std::size_t>(length)));
        }
        i += static_cast<std::size_t>(length);
    }
    return out;
}

}  // namespace

}  // namespace places
