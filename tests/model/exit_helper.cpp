// Runs the declination service in its own process, so that the tests can watch the process
// end when "WMM.COF" is missing or bad.
//   exit_helper            one computation at Brest in 2004, printed with %.9g
//   exit_helper remove     one computation, then "WMM.COF" is removed and a second one made
#include "geomag.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    std::printf("%.9g\n", static_cast<double>(calcul_decliner(47.92f, -5.53f, 2004.0f, 0.0f)));
    std::fflush(stdout);
    if (argc > 1 && std::strcmp(argv[1], "remove") == 0) {
        std::remove("WMM.COF");
        std::printf("%.9g\n", static_cast<double>(calcul_decliner(47.92f, -5.53f, 2004.0f, 0.0f)));
    }
    return 0;
}
