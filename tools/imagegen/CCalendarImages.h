#pragma once
// CCalendarImages: the advent calendar's 24 day pictures, 48 x 48: a bauble, a star or a tree in turn, each day in a
// colour of its own and with as many small dots along the bottom as its week (so the days differ without a font).

#include <vector>

#include "tools/imagegen/CBundleImages.h"

class CCalendarImages {
public:
    static constexpr int DAYS = 24;

    // Appends the day pictures "assets/ui/calendars/day_<n>.png", n from 0.
    static void AddAll(std::vector<CBundleImages::SImage>& vecImages);
    // Day 0 to DAYS - 1.
    static CCanvas Day(int nDay);

    CCalendarImages() = delete;
};
