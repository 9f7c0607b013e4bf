// The years the year box offers for a model, the one it selects, and when the clock has left
// them behind. A plain value: the form asks it, the tests ask it through a table.
#ifndef DECLIMAP_UI_MODELYEARS_H
#define DECLIMAP_UI_MODELYEARS_H

#include <optional>

namespace ui {

class ModelYears {
public:
    // A model's life span: the whole year of its epoch and the five after it.
    static constexpr int kCount = 6;
    // The item a start selects when the clock's year is not in the list: the fifth.
    static constexpr int kDefaultIndex = 4;
    // The shipped model, WMM-2000, whose years the list offers before any file is read.
    static constexpr int kShippedFirstYear = 2000;
    // Stands for "no year kept" in indexToSelect.
    static constexpr int kNoYear = -1;

    // The years firstYear .. firstYear + kCount - 1.
    explicit ModelYears(int firstYear = kShippedFirstYear) : firstYear_(firstYear) {}

    // The years of a model whose epoch (decimal year) is read from its file: from the whole
    // year of the epoch. An epoch that is not a number, or lies outside years 1 to 9000, is no
    // calendar year a list could show: nothing.
    static std::optional<ModelYears> forEpoch(float epoch);

    int firstYear() const { return firstYear_; }
    int lastYear() const { return firstYear_ + kCount - 1; }
    // The year of item index (0 to kCount - 1).
    int yearAt(int index) const { return firstYear_ + index; }
    bool holds(int year) const { return year >= firstYear_ && year <= lastYear(); }

    // The item to select: the kept year when the list holds it (a pick the user made before
    // the list changed), else the clock's year when it holds that, else kDefaultIndex.
    int indexToSelect(int clockYear, int keptYear = kNoYear) const;

    // True when the clock's year is past the last year of the list: the life-span warning.
    bool clockIsPast(int clockYear) const { return clockYear > lastYear(); }

    bool operator==(const ModelYears& other) const { return firstYear_ == other.firstYear_; }
    bool operator!=(const ModelYears& other) const { return !(*this == other); }

private:
    int firstYear_;
};

}  // namespace ui

#endif
