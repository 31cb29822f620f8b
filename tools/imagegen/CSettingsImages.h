#pragma once
// CSettingsImages: the settings popup's six 32 x 32 tab icons in white on transparent, tinted by the tab strip:
// general (a gear), cards (two cards), table backgrounds (a table top), language and time zone (a globe), betting
// (a stack of chips) and sounds (a speaker).

#include <vector>

#include "tools/imagegen/CBundleImages.h"

class CSettingsImages {
public:
    static constexpr int SIZE = 32;

    // Appends the six icons under "assets/common/images/settings_tab_<name>.png".
    static void AddAll(std::vector<CBundleImages::SImage>& vecImages);
    static CCanvas General();
    static CCanvas Cards();
    static CCanvas Backgrounds();
    static CCanvas Language();
    static CCanvas Betting();
    static CCanvas Media();

    CSettingsImages() = delete;
};
