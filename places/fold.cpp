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

const char* foldedCodePoint(char32_t code_point) {
    const auto* end = std::end(kFoldTable);
    const auto* row = std::lower_bound(std::begin(kFoldTable), end, code_point,
                                       [](const FoldRow& r, char32_t cp) { return r.code_point < cp; });
    return row != end && row->code_point == code_point ? row->ascii : nullptr;
}

// The length of the UTF-8 sequence that starts with lead, 0 for a byte that starts none.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

}  // namespace

std::string fold(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    bool pendingBlank = false;
    auto append = [&](std::string_view text) {
        for (char c : text) {
            if (c == ' ') {
                pendingBlank = !out.empty();
                continue;
            }
            if (pendingBlank) out.push_back(' ');
            pendingBlank = false;
            out.push_back(c);
        }
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            char c = static_cast<char>(lead);
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            else if (c == '-' || c == '\t' || c == '\n' || c == '\r') c = ' ';
            append(std::string_view(&c, 1));
            ++i;
            continue;
        }
        const int length = sequenceLength(lead);
        bool valid = length > 1 && i + static_cast<std::size_t>(length) <= utf8.size();
        char32_t code_point = 0;
        if (valid) {
            code_point = lead & (0x7F >> length);
            for (int k = 1; k < length; ++k) {
                const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
                if ((next & 0xC0) != 0x80) valid = false;
                code_point = (code_point << 6) | (next & 0x3F);
            }
        }
        if (!valid) {
            append(utf8.substr(i, 1));
            ++i;
            continue;
        }
        // No-break and other Unicode blanks count as blanks.
        if (code_point == 0xA0 || code_point == 0x202F || (code_point >= 0x2000 && code_point <= 0x200A)) {
            append(" ");
        } else if (const char* ascii = foldedCodePoint(code_point)) {
            append(ascii);
        } else {
            append(utf8.substr(i, static_cast<std::size_t>(length)));
        }
        i += static_cast<std::size_t>(length);
    }
    return out;
}

}  // namespace places
