// The line the command line writes on standard error where a compass can hardly be trusted,
// as the window cautions or warns in its details: once for a single place, and once per
// batch run with the number of lines concerned. The result itself goes to standard output
// and the status stays 0: the number is right, the needle is what is weak.
#ifndef DECLIMAP_CLI_COMPASSCAUTION_H
#define DECLIMAP_CLI_COMPASSCAUTION_H

#include <cstdint>
#include <string>

namespace cli {

// For one place of horizontal intensity horizontal_nT: "declimap: caution: weak horizontal
// field (5432 nT): a compass is less reliable here\n", or for the blackout zone "declimap:
// warning: compass unreliable here: horizontal field only 1234 nT\n"; empty where the field
// is strong enough (kCautionBelow_nT, model/geomag.h) or not a number.
std::string compass_caution(double horizontal_nT);

// Counts the lines of a batch by their compass zone and says it once at the end.
class CompassCautionCount {
public:
    void add(double horizontal_nT);
    // Adds the lines another count counted (a part of the same batch).
    void add(const CompassCautionCount& other);
    // "declimap: caution: 3 lines are where the horizontal field is below 6000 nT (1 of them
    // below 2000 nT, where a compass is unreliable): a compass is less reliable there\n";
    // empty where no line was.
    std::string summary() const;

private:
    std::uint64_t weak_lines_ = 0;        // below kCautionBelow_nT, the unreliable ones included
    std::uint64_t unreliable_lines_ = 0;  // below kBlackoutBelow_nT
};

}  // namespace cli

#endif
