#pragma once
// CLoyaltyImages: the loyalty badge's level backgrounds (five 80 x 80 coloured rings with one to five pips, so that
// the level shows without a font) and the casino tile's 60 x 60 placeholder icon.

#include <vector>

#include "tools/imagegen/CBundleImages.h"

class CLoyaltyImages {
public:
    // Appends the five badges and the tile placeholder.
    static void AddAll(std::vector<CBundleImages::SImage>& vecImages);
    // Level 1 to 5.
    static CCanvas Badge(int nLevel);
    static CCanvas CasinoTile();

    CLoyaltyImages() = delete;
};
