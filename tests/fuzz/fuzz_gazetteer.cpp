// libFuzzer target: arbitrary bytes as the gazetteer's files, read as the program reads them,
// then searched. The first byte chooses what the rest is:
//   0  the table's text (parseTable, the index built in memory)
//   1  the table's file, compressed or not (readTableFile: sizes, gzip, cut streams)
//   2  patches to a good index, whose checksum is then made right again, so that the layout
//      checks and every read of a damaged index are reached: 5 bytes each, an offset (4 bytes)
//      and a byte to XOR there; a first patch byte of 0xFF cuts the index at the offset instead
//   3  an index as it is (the checksum made right when there is a header)
// Beyond the sanitizers' checks it asserts that a search keeps to its limit and answers places
// of the gazetteer, and that no name read back holds a control character.
#include "places/gazetteer.h"
#include "places/gazetteerindex.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr char kTable[] =
    "Paris\t\tÎle-de-France\tFrance\t48.85341\t2.34880\t2138551\tParigi,Parÿs,Париж\n"
    "Munich\t\tBavaria\tGermany\t48.13743\t11.57549\t1260391\tMünchen,Monaco di Baviera\n"
    "Münchenstein\tMunchenstein\tBasel-Landschaft\tSwitzerland\t47.51848\t7.60966\t12000\n"
    "Бережани\tBerezhany\tTernopil\tUkraine\t49.45\t24.93333\t16962\n"
    "East Point\t\tChukotka\tRussia\t65.0\t179.99\t1200\tEast\n";

void check(bool condition, const char* what) {
    if (condition)
        return;
    std::fprintf(stderr, "fuzz_gazetteer: %s\n", what);
    std::abort();
}

bool hasControl(std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return true;
    }
    return false;
}

void exercise(const places::Gazetteer& g, std::string_view query) {
    const std::size_t size = g.size();
    for (std::size_t i = 0; i < size && i < 64; ++i) {
        const places::Place p = g.place(i);
        check(!hasControl(p.name) && !hasControl(p.region) && !hasControl(p.country), "a control byte read back");
        check(p.position.latitude_deg >= -90 && p.position.latitude_deg <= 90, "a latitude off the Earth");
    }
    for (std::string_view q : {query, std::string_view("a"), std::string_view("pa"), std::string_view("münchen"),
                               std::string_view("par, fr"), std::string_view("east")}) {
        for (std::size_t limit : {std::size_t{1}, std::size_t{12}}) {
            const auto matches = g.search(q, limit, places::Position{47.92, -5.53});
            check(matches.size() <= limit, "more matches than the limit");
            for (const places::Match& m : matches) {
                check(m.index < size, "a match beyond the places");
                check(!hasControl(m.alternate), "a control byte in an alternate name");
            }
        }
    }
    for (const places::Position& at : {places::Position{48.85, 2.35}, places::Position{65.0, -179.99},
                                       places::Position{-90, 180}, places::Position{90, -180}}) {
        if (const auto near = g.nearest(at, 50.0))
            check(near->index < size, "a nearest place beyond the places");
    }
}

void fixChecksum(std::string* index) {
    if (index->size() < places::kIndexHeader_bytes)
        return;
    const std::uint32_t crc =
        places::indexChecksum(0, reinterpret_cast<const unsigned char*>(index->data()) + 16, index->size() - 16);
    for (int k = 0; k < 4; ++k)
        (*index)[12 + static_cast<std::size_t>(k)] = static_cast<char>((crc >> (8 * k)) & 0xFF);
}

const std::string& goodIndex() {
    static const std::string index(places::Gazetteer::fromText(kTable)->indexBytes());
    return index;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string_view query = rest.substr(0, 24);
    switch (data[0] & 3) {
        case 0: {
            if (const auto g = places::Gazetteer::fromText(rest))
                exercise(*g, query);
            break;
        }
        case 1: {
            char path[] = "/tmp/fuzz_gazetteer-XXXXXX";
            const int fd = mkstemp(path);
            if (fd < 0)
                return 0;
            const bool written = write(fd, rest.data(), rest.size()) == static_cast<ssize_t>(rest.size());
            close(fd);
            if (!written) {
                unlink(path);
                break;
            }
            const places::Result<places::Gazetteer> g = places::Gazetteer::load(path);
            unlink(path);
            check(g || !g.error().reason.empty(), "a table refused without a reason");
            if (g)
                exercise(*g, query);
            break;
        }
        case 2: {
            std::string index = goodIndex();
            for (std::size_t at = 0; at + 5 <= rest.size(); at += 5) {
                std::uint32_t offset = 0;
                std::memcpy(&offset, rest.data() + at, 4);
                const auto value = static_cast<unsigned char>(rest[at + 4]);
                if (static_cast<unsigned char>(rest[at]) == 0xFF)
                    index.resize(offset % (index.size() + 1));
                else if (!index.empty())
                    index[offset % index.size()] = static_cast<char>(index[offset % index.size()] ^ value);
            }
            fixChecksum(&index);
            if (const auto g = places::Gazetteer::fromIndex(index))
                exercise(*g, query);
            else
                check(!g.error().reason.empty(), "an index refused without a reason");
            break;
        }
        default: {
            std::string index(rest);
            fixChecksum(&index);
            if (const auto g = places::Gazetteer::fromIndex(index))
                exercise(*g, query);
            break;
        }
    }
    return 0;
}
