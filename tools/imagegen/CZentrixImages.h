#pragma once
// CZentrixImages: the multiplier sit-and-go popup's pictures: its 64 x 64 emblem (a gold ring around a multiplication
// sign) and the game-type selector's 96 x 40 logos, two fanned cards for Hold'em and four for Omaha, without a font.

#include <vector>

#include "tools/imagegen/CBundleImages.h"

class CZentrixImages {
public:
    // Appends the emblem and the two game-type logos.
    static void AddAll(std::vector<CBundleImages::SImage>& vecImages);
    static CCanvas Emblem();
    // A fan of this many cards (2 or 4).
    static CCanvas GameLogo(int nCards);

    CZentrixImages() = delete;
};
