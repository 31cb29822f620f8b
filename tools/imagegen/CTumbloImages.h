#pragma once
// CTumbloImages: the flip game's pictures in "assets/games/tumblo/images/": the flip and collect buttons (200 x 80,
// green and gold), the white 320 x 80 prize ticket with its side notches that the ladder tints, the 48 x 48 popup
// panel the definitions nine-slice, the popups' 40 x 40 close button and the white 40 x 40 equity label the seats
// tint.

#include <vector>

#include "tools/imagegen/CBundleImages.h"

class CTumbloImages {
public:
    static void AddAll(std::vector<CBundleImages::SImage>& vecImages);
    static CCanvas Button(uint32_t argb);
    static CCanvas Ticket();
    static CCanvas PopupPanel();
    static CCanvas CloseButton();
    static CCanvas EquityLabel();

    CTumbloImages() = delete;
};
