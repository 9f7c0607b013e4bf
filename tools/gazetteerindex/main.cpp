// make_gazetteer_index TABLE INDEX: reads the gazetteer's table (data/places/gazetteer.tsv.gz),
// checks it as the program does and writes its index (places/gazetteerindex.h), the file the
// program maps. Run by the build; the same table gives the same bytes.
#include <cstdio>
#include <string>

#include "places/gazetteer.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_gazetteer_index TABLE INDEX\n");
        return 64;
    }
    const places::Result<places::Gazetteer> gazetteer = places::Gazetteer::load(argv[1]);
    if (!gazetteer) {
        std::fprintf(stderr, "make_gazetteer_index: %s\n", gazetteer.error().message().c_str());
        return 65;
    }
    // Written beside the index and renamed over it: the build never leaves half an index.
    const std::string output = argv[2];
    const std::string temporary = output + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    const std::string_view bytes = gazetteer->indexBytes();
    const bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (!file || std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::perror(output.c_str());
        std::remove(temporary.c_str());
        return 73;
    }
    return 0;
}
