#pragma once
// CBonusTimeImages: the pick-a-card game's pictures per theme ("assets/games/bonustime/<theme>/"): ten 220 x 320
// card faces (a colour and a shape of their own each, the face's number of pips along the bottom), the card back,
// and the landscape (2048 x 1152) and portrait (1152 x 2048) backgrounds.

#include <vector>

#include "tools/imagegen/CBundleImages.h"

class CBonusTimeImages {
public:
    static constexpr int FACES = 10;
    static constexpr int CARD_WIDTH = 220;
    static constexpr int CARD_HEIGHT = 320;

    static void AddAll(std::vector<CBundleImages::SImage>& vecImages);
    static CCanvas Face(int nFace);
    static CCanvas Back(uint32_t argbTheme);
    static CCanvas Background(int nWidth, int nHeight, uint32_t argbTheme);

    CBonusTimeImages() = delete;
};
