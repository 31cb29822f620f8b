#pragma once
// CPromoClimbImages: the penalty shoot-out's and the rags-to-riches climb's pictures: the penalty ball (a 40 x 40
// white ball with dark patches) and start button (200 x 80, green) in "assets/games/penalty/images/", and the climb's
// 80 x 80 item result indicators, a green disc with a tick for a winning item and a red one with a cross for a
// losing one, and the 80 x 80 gold star that pulses on a level waiting for a pick, in
// "assets/games/ragstoriches/images/".

#include <vector>

#include "tools/imagegen/CBundleImages.h"

class CPromoClimbImages {
public:
    static void AddAll(std::vector<CBundleImages::SImage>& vecImages);
    static CCanvas Ball();
    static CCanvas StartButton();
    static CCanvas Indicator(bool bWin);
    static CCanvas IdleHint();

    CPromoClimbImages() = delete;
};
