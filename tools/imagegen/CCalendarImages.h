#pragma once
// CCalendarImages: the calendars' day pictures, 48 x 48, each day in a colour of its own and with as many small dots
// along the bottom as its week (so the days differ without a font): the advent calendar's 24 baubles, stars and trees
// in turn, and the days of promo's 31 gifts, coins and tickets in turn.

#include <vector>

#include "tools/imagegen/CBundleImages.h"

class CCalendarImages {
public:
    static constexpr int DAYS = 24;
    static constexpr int PROMO_DAYS = 31;

    // Appends the day pictures "assets/ui/calendars/day_<n>.png" and "assets/ui/calendars/promo_day_<n>.png", n
    // from 0.
    static void AddAll(std::vector<CBundleImages::SImage>& vecImages);
    // Day 0 to DAYS - 1.
    static CCanvas Day(int nDay);
    // Day 0 to PROMO_DAYS - 1.
    static CCanvas PromoDay(int nDay);

    CCalendarImages() = delete;
};
