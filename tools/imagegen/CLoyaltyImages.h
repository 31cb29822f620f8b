#pragma once
// CLoyaltyImages: the loyalty badge's level backgrounds (five 80 x 80 coloured rings with one to five pips, so that
// the level shows without a font), the casino tile's 60 x 60 placeholder icon and its 28 x 14 "new" label, and the
// dashboard's four 16 x 16 step-prize icons.

#include <vector>

#include "tools/imagegen/CBundleImages.h"

class CLoyaltyImages {
public:
    // Appends the five badges, the tile placeholder, the "new" label and the step-prize icons.
    static void AddAll(std::vector<CBundleImages::SImage>& vecImages);
    // Level 1 to 5.
    static CCanvas Badge(int nLevel);
    static CCanvas CasinoTile();
    static CCanvas NewLabel();
    // Prize 1 to 4.
    static CCanvas StepPrize(int nNumber);

    CLoyaltyImages() = delete;
};
