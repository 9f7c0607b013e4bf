/*
 * Turns a place's horizontal intensity into the text the command line writes on standard error,
 * with compassZone from the model choosing the zone. compass_caution words one place at a time.
 * CompassCautionCount tallies a batch line by line, can merge counts kept for parts of the same
 * batch, and words the total once through summary. Every nanotesla figure is cut toward zero by
 * whole_nT, so a value just under a limit never prints as the limit.
 */
#include "cli/compasscaution.h"

#include <cmath>

#include "model/geomag.h"
#include "numbers/numbers.h"

namespace cli {

namespace {

// Whole nanotesla cut toward zero, as the window shows them: 5999.7 nT reads 5999, on the
// side of the limit that the zone is.
std::string whole_nT(double value_nT) {
    return numbers::fixed(std::trunc(value_nT), 0);
}

// Singular only for exactly one: 1 reads "1 line", while 0 and 3 read "0 lines" and "3 lines".
std::string lines(std::uint64_t count) {
    return std::to_string(count) + (count == 1 ? " line" : " lines");
}

}  // namespace

std::string compass_caution(double horizontal_nT) {
    switch (compassZone(horizontal_nT)) {
        case CompassZone::Unreliable:
            return "declimap: warning: compass unreliable here: horizontal field only " + whole_nT(horizontal_nT) +
                   " nT\n";
        case CompassZone::Caution:
            return "declimap: caution: weak horizontal field (" + whole_nT(horizontal_nT) +
                   " nT): a compass is less reliable here\n";
        case CompassZone::Reliable:
            break;
    }
    return {};
}

// A caution-zone line counts as weak only, and an unreliable line counts in both. So
// unreliable_lines_ never exceeds weak_lines_, merging included, which is what lets summary speak
// of "of them".
void CompassCautionCount::add(double horizontal_nT) {
    const CompassZone zone = compassZone(horizontal_nT);
    if (zone != CompassZone::Reliable)
        ++weak_lines_;
    if (zone == CompassZone::Unreliable)
        ++unreliable_lines_;
}

void CompassCautionCount::add(const CompassCautionCount& other) {
    weak_lines_ += other.weak_lines_;
    unreliable_lines_ += other.unreliable_lines_;
}

std::string CompassCautionCount::summary() const {
    if (weak_lines_ == 0)
        return {};
    std::string text = "declimap: caution: " + lines(weak_lines_) + (weak_lines_ == 1 ? " is" : " are") +
                       " where the horizontal field is below " + whole_nT(kCautionBelow_nT) + " nT";
    // With weak_lines_ at 1 and an unreliable line present, that single line is the unreliable
    // one, so "of them" is dropped: "(1 below ... nT, ...)".
    if (unreliable_lines_ > 0)
        text += " (" + std::to_string(unreliable_lines_) + (weak_lines_ == 1 ? "" : " of them") + " below " +
                whole_nT(kBlackoutBelow_nT) + " nT, where a compass is unreliable)";
    return text + ": a compass is less reliable there\n";
}

}  // namespace cli
