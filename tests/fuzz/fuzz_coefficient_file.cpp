// libFuzzer target: arbitrary bytes as "WMM.COF", loaded as the program loads it (from the
// file, by the unit and by the reporting load), then the field evaluated whenever the load
// succeeded.
#include "model/geomag.h"
#include "model/geomag_internal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string work_dir;
int work_fd = -1, home_fd = -1;  // the model's directory and the fuzzer's own

void remove_work_dir() {
    if (work_dir.empty())
        return;
    std::remove((work_dir + "/WMM.COF").c_str());
    rmdir(work_dir.c_str());
}

void evaluate_everywhere() {
    // Ordinary places, both poles (the pole sum), the grid-variation wrap, a year far
    // before the epoch and the reset value -1000 as an input.
    const float places[][4] = {{0.0f, 47.92f, -5.53f, 2004.0f},
                               {100.0f, 90.0f, 0.0f, 2000.0f},
                               {0.0f, -90.0f, 45.0f, 2002.0f},
                               {0.0f, -60.0f, 190.0f, 1990.0f},
                               {-1000.0f, -1000.0f, -1000.0f, -1000.0f}};
    float dec, dip, ti, gv;
    for (const auto& p : places)
        geomg1(p[0], p[1], p[2], p[3], &dec, &dip, &ti, &gv);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The model reads "WMM.COF" from the working directory: each input is run in a private
    // one, and the fuzzer's directory restored after it (its paths may be relative).
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/declimap-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr || (work_fd = open(pattern.c_str(), O_RDONLY | O_DIRECTORY)) < 0 ||
        (home_fd = open(".", O_RDONLY | O_DIRECTORY)) < 0) {
        std::perror("declimap fuzzer: temporary directory");
        std::abort();
    }
    work_dir = pattern;
    std::atexit(remove_work_dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (fchdir(work_fd) != 0)
        std::abort();
    std::FILE* file = std::fopen("WMM.COF", "wb");
    if (file == nullptr)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);

    // The reporting load into a model of its own and the load into the unit accept the same
    // files, and what they accept evaluates to the same bits.
    model::ModelLoad standalone = model::load_coefficient_file("WMM.COF", 12);
    const bool loaded = geomag_internal::load(12) == geomag_internal::LoadStatus::loaded;
    if (loaded != static_cast<bool>(standalone))
        std::abort();
    if (loaded) {
        evaluate_everywhere();
        float dec, dip, ti, gv;
        geomg1(0.0f, 47.92f, -5.53f, 2004.0f, &dec, &dip, &ti, &gv);
        const MagneticField f = standalone->field(0.0f, 47.92f, -5.53f, 2004.0f);
        if (std::memcmp(&dec, &f.declination_deg, sizeof dec) != 0 ||
            std::memcmp(&ti, &f.total_intensity_nT, sizeof ti) != 0) {
            std::abort();
        }
    }
    // Also a maximum degree from -2 to 14, outside the tables at both ends.
    const int maxdeg = static_cast<int>(size % 17) - 2;
    if (geomag_internal::load(maxdeg) == geomag_internal::LoadStatus::loaded)
        evaluate_everywhere();
    if (fchdir(home_fd) != 0)
        std::abort();
    return 0;
}
