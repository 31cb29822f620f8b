#pragma once
// CMysterySpinImages: the three-reel slot's pictures ("assets/games/mysteryspin/images/"): ten 160 x 160 reel
// symbols (a shape of its own in a colour of its own each), a win glow behind and a bright rim in front of each
// symbol, the 800 x 800 machine per tier (gold, blue, purple) with three clear reel windows, the backgrounds
// (landscape 2048 x 1152, portrait 1152 x 2048), the spin button and the two popups' panels.

#include <vector>

#include "tools/imagegen/CBundleImages.h"

class CMysterySpinImages {
public:
    static constexpr int SYMBOLS = 10;
    static constexpr int TIERS = 3;
    // The machine's reel windows: three columns of 180 x 480 from (100, 140), 210 apart.
    static constexpr int REEL_LEFT = 100;
    static constexpr int REEL_TOP = 140;
    static constexpr int REEL_WIDTH = 180;
    static constexpr int REEL_HEIGHT = 480;
    static constexpr int REEL_PITCH = 210;

    static void AddAll(std::vector<CBundleImages::SImage>& vecImages);
    static CCanvas Symbol(int nSymbol);
    static CCanvas WinGlow(int nSymbol);
    static CCanvas WinRim(int nSymbol);
    static CCanvas Machine(int nTier);
    static CCanvas Background(int nWidth, int nHeight);
    static CCanvas SpinButton();
    static CCanvas Panel(uint32_t argbEdge);

    CMysterySpinImages() = delete;
};
