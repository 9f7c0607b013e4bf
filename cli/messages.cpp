#include "cli/messages.h"

#include <cstdint>
#include <cstdio>

namespace cli {

namespace {

// Bidirectional formatting characters reorder what a terminal shows around them: a message
// quoting them could read as something else.
bool is_bidi_control(std::uint32_t code_point) {
    return code_point == 0x061C || code_point == 0x200E || code_point == 0x200F ||
           (code_point >= 0x202A && code_point <= 0x202E) || (code_point >= 0x2066 && code_point <= 0x2069);
}

// The length of the well-formed UTF-8 character of two to four bytes at the start of text
// when a terminal shows it as a character: not a C1 control (U+0080 to U+009F, which some
// terminals obey as commands), not a bidirectional control. 0 otherwise.
std::size_t shown_utf8_length(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    std::uint32_t code_point = 0;
    std::uint32_t least = 0;  // below it the encoding is overlong
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code_point = lead & 0x1Fu, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code_point = lead & 0x0Fu, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code_point = lead & 0x07u, least = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0u) != 0x80u)
            return 0;
        code_point = (code_point << 6) | (next & 0x3Fu);
    }
    const bool well_formed =
        code_point >= least && code_point <= 0x10FFFF && !(code_point >= 0xD800 && code_point <= 0xDFFF);
    const bool shown = code_point >= 0xA0 && !is_bidi_control(code_point);
    return well_formed && shown ? length : 0;
}

}  // namespace

std::string escaped(std::string_view text) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7f) {
            result.push_back(text[i]);
            ++i;
            continue;
        }
        const std::size_t length = byte >= 0x80 ? shown_utf8_length(text.substr(i)) : 0;
        if (length > 0) {
            result.append(text.substr(i, length));
            i += length;
            continue;
        }
        result.append("\\x").push_back(kHexDigits[byte >> 4]);
        result.push_back(kHexDigits[byte & 0x0Fu]);
        ++i;
    }
    return result;
}

std::string quoted(std::string_view text) {
    if (text.size() <= kMaxQuotedChars)
        return "'" + escaped(text) + "'";
    // Cut before a character rather than inside one, which would show as escaped bytes.
    std::size_t cut = kMaxQuotedChars;
    while (cut > kMaxQuotedChars - 3 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u)
        --cut;
    return "'" + escaped(text.substr(0, cut)) + "...'";
}

void complain(std::string_view message) {
    std::fprintf(stderr, "declimap: %s\n", escaped(message).c_str());
}

void warn(std::string_view message) {
    complain("warning: " + std::string(message));
}

}  // namespace cli
