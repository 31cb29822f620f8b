#pragma once
// CSettingsImages: the settings popup's six 32 x 32 tab icons in white on transparent, tinted by the tab strip:
// general (a gear), cards (two cards), table backgrounds (a table top), language and time zone (a globe), betting
// (a stack of chips) and sounds (a speaker); and the cards page's 140 x 60 deck thumbnails, the four suits on
// white cards in the deck's suit colours.

#include <vector>

#include "tools/imagegen/CBundleImages.h"
#include "tools/imagegen/CCardDeckImages.h"

class CSettingsImages {
public:
    static constexpr int SIZE = 32;
    static constexpr int THUMB_WIDTH = 140;
    static constexpr int THUMB_HEIGHT = 60;

    // Appends the six icons under "assets/common/images/settings_tab_<name>.png" and a thumbnail per bundle deck
    // under "assets/common/images/settings_deck_<deck>.png".
    static void AddAll(std::vector<CBundleImages::SImage>& vecImages);
    static CCanvas General();
    static CCanvas Cards();
    static CCanvas Backgrounds();
    static CCanvas Language();
    static CCanvas Betting();
    static CCanvas Media();
    static CCanvas DeckThumbnail(const CCardDeckImages::SStyle& style);

    CSettingsImages() = delete;
};
