#include "ui/modelyears.h"

#include <cmath>

namespace ui {

namespace {

// The calendar years an epoch may name.
constexpr float kEarliestEpoch = 1.0f;
constexpr float kLatestEpoch = 9000.0f;

}  // namespace

std::optional<ModelYears> ModelYears::forEpoch(float epoch) {
    // Written so that a NaN fails both comparisons.
    if (!(epoch >= kEarliestEpoch && epoch <= kLatestEpoch))
        return std::nullopt;
    return ModelYears(static_cast<int>(std::floor(epoch)));
}

int ModelYears::indexToSelect(int clockYear, int keptYear) const {
    if (keptYear != kNoYear && holds(keptYear))
        return keptYear - firstYear_;
    if (holds(clockYear))
        return clockYear - firstYear_;
    return kDefaultIndex;
}

}  // namespace ui
