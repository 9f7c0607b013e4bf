// Runs the declination service in its own process, so that the tests can watch the process
// end when the coefficient file is missing or bad.
//   exit_helper            one computation at Brest in 2004, printed with %.9g
//   exit_helper remove     one computation, then "WMM.COF" is removed and a second one made
//   exit_helper hook       one computation with a load-failure hook that writes
//                          "hook: <reason>" on stderr and returns
//   exit_helper file PATH  one computation reading PATH instead of "WMM.COF"
#include "model/geomag.h"

#include <cstdio>
#include <cstring>

namespace {

void hook(const char* reason) {
    std::fprintf(stderr, "hook: %s\n", reason);
}

}  // namespace

int main(int argc, char** argv) {
    const bool remove = argc > 1 && std::strcmp(argv[1], "remove") == 0;
    if (argc > 1 && std::strcmp(argv[1], "hook") == 0)
        set_load_failure_hook(hook);
    if (argc > 2 && std::strcmp(argv[1], "file") == 0)
        set_coefficient_file(argv[2]);
    std::printf("%.9g\n", static_cast<double>(calcul_decliner(47.92f, -5.53f, 2004.0f, 0.0f)));
    std::fflush(stdout);
    if (remove) {
        std::remove("WMM.COF");
        std::printf("%.9g\n", static_cast<double>(calcul_decliner(47.92f, -5.53f, 2004.0f, 0.0f)));
    }
    return 0;
}
