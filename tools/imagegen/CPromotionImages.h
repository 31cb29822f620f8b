#pragma once
// CPromotionImages: the promotions' white glyphs, tinted where they show: the table's 32 x 32 promotions button (a
// gift) and the promotions window's 24 x 24 tab icons, one per icon name of the start-up definition's providers.

#include <string>
#include <vector>

#include "tools/imagegen/CBundleImages.h"

class CPromotionImages {
public:
    // Appends the button's gift and every tab icon ("assets/ui/promotions/promo_icon_<name>.png").
    static void AddAll(std::vector<CBundleImages::SImage>& vecImages);
    // The icon names, as the file names carry them.
    static const std::vector<std::string>& IconNames();
    // The glyph of a name at the given size; an unknown name gives a plain disc.
    static CCanvas Icon(const std::string& strName, int nSize);

    CPromotionImages() = delete;
};
