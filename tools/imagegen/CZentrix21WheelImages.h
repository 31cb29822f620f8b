#pragma once
// CZentrix21WheelImages: the wheel mini-game's pictures, per tier (gold, blue, purple): a sector's 180 x 180 light
// (a soft glow), its edge light (a bright rim), the 200 x 200 centre cover (a disc with a ring) and four spiral
// slices (arcs of a spiral, each a quarter further round); and the prize text's 180 x 60 shadow, the 180 x 180
// ticket and the 800 x 800 wheel face (a disc with a rim and the six sectors' plates where the layout puts the
// sectors), drawn for every tier alike ("assets/games/zentrix21/images/").

#include <vector>

#include "tools/imagegen/CBundleImages.h"

class CZentrix21WheelImages {
public:
    static constexpr int TIERS = 3;
    static constexpr int SPIRAL_SLICES = 4;

    static void AddAll(std::vector<CBundleImages::SImage>& vecImages);
    static CCanvas SectorLight(int nTier);
    static CCanvas SectorEdge(int nTier);
    static CCanvas Cover(int nTier);
    static CCanvas SpiralSlice(int nTier, int nSlice);
    static CCanvas TextShadow();
    static CCanvas Ticket();
    static CCanvas Face();

    CZentrix21WheelImages() = delete;
};
