#include "places/spelling.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <utility>

#include "places/fold.h"

namespace places {
namespace {

// Places drawn from the gazetteer to compare: the largest that start as the text does.
constexpr std::size_t kCandidatesPerPrefix = 400;
// One edit allowed for every this many letters typed, one at least: a longer name carries
// more typing slips before it stops looking like itself.
constexpr std::size_t kLettersPerEdit = 4;

std::u32string codePoints(std::string_view utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 1;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(c);
        i += length;
    }
    return out;
}

// The first letters of a folded text, as UTF-8 (whole code points).
std::string firstLetters(std::string_view folded, std::size_t letters) {
    std::size_t i = 0;
    for (std::size_t seen = 0; i < folded.size() && seen < letters; ++seen) {
        ++i;
        while (i < folded.size() && (static_cast<unsigned char>(folded[i]) & 0xC0) == 0x80)
            ++i;
    }
    return std::string(folded.substr(0, i));
}

}  // namespace

std::size_t spellingDistance(std::string_view a, std::string_view b) {
    const std::u32string s = codePoints(fold(a));
    const std::u32string t = codePoints(fold(b));
    // Optimal string alignment: three rows of the edit table.
    std::vector<std::size_t> before(t.size() + 1), previous(t.size() + 1), row(t.size() + 1);
    std::iota(previous.begin(), previous.end(), std::size_t{0});
    for (std::size_t i = 1; i <= s.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= t.size(); ++j) {
            const std::size_t change = s[i - 1] == t[j - 1] ? 0 : 1;
            row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + change});
            if (i > 1 && j > 1 && s[i - 1] == t[j - 2] && s[i - 2] == t[j - 1])
                row[j] = std::min(row[j], before[j - 2] + 1);
        }
        std::swap(before, previous);
        std::swap(previous, row);
    }
    return previous[t.size()];
}

std::vector<Match> nearestSpellings(const Gazetteer& gazetteer, std::string_view query, std::size_t limit) {
    const std::size_t comma = query.find(',');
    const std::string name = fold(query.substr(0, comma));
    const std::string_view qualifiers = comma == std::string_view::npos ? std::string_view() : query.substr(comma);
    const std::size_t letters = codePoints(name).size();
    if (letters == 0 || limit == 0)
        return {};
    const std::size_t allowed = std::max<std::size_t>(1, letters / kLettersPerEdit);

    // A slip is rarely in the first letter: the places that start as the text does, with one,
    // three and all but the last letter of it; the largest of each, from nowhere in particular
    // (the many villages near one place would hide the city a typo meant).
    struct Candidate {
        Match match;
        std::size_t edits = 0;
    };
    std::vector<Candidate> candidates;
    for (const std::size_t kept : {letters - 1, std::min<std::size_t>(3, letters), std::size_t{1}}) {
        if (kept == 0)
            continue;
        for (Match& match :
             gazetteer.search(firstLetters(name, kept) + std::string(qualifiers), kCandidatesPerPrefix)) {
            const bool seen = std::any_of(candidates.begin(), candidates.end(),
                                          [&](const Candidate& c) { return c.match.index == match.index; });
            if (seen)
                continue;
            // The place's own name where it is as near as the other name that matched: the
            // title then names it alone.
            const std::size_t own = spellingDistance(name, gazetteer.name(match.index));
            const std::size_t other = match.alternate.empty() ? own : spellingDistance(name, match.alternate);
            if (own <= other)
                match.alternate.clear();
            const std::size_t edits = std::min(own, other);
            if (edits > allowed)
                continue;
            candidates.push_back({std::move(match), edits});
        }
    }
    if (candidates.empty())
        return {};
    // The fewest edits, then the larger place (the gazetteer's order).
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.edits != b.edits ? a.edits < b.edits : a.match.index < b.match.index;
    });
    std::vector<Match> out;
    for (Candidate& candidate : candidates) {
        if (out.size() == limit || candidate.edits != candidates.front().edits)
            break;
        out.push_back(std::move(candidate.match));
    }
    return out;
}

}  // namespace places
