#pragma once
// CZentrixImages: the multiplier sit-and-go popup's pictures: its 64 x 64 emblem (a gold ring around a multiplication
// sign) and the game-type selector's 96 x 40 logos, two fanned cards for Hold'em and four for Omaha, without a font;
// and the boost promotion's "gold" theme: its 48 x 48 badge (a lightning bolt on a gold disc) and 200 x 28 ribbon.

#include <vector>

#include "tools/imagegen/CBundleImages.h"

class CZentrixImages {
public:
    // Appends the emblem, the two game-type logos and the boost theme's badge and ribbon.
    static void AddAll(std::vector<CBundleImages::SImage>& vecImages);
    static CCanvas Emblem();
    // A fan of this many cards (2 or 4).
    static CCanvas GameLogo(int nCards);
    static CCanvas BoostBadge();
    static CCanvas BoostRibbon();

    CZentrixImages() = delete;
};
