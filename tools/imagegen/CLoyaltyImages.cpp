#include "tools/imagegen/CLoyaltyImages.h"

#include <cmath>
#include <string>

namespace {

constexpr CCanvas::Rgba CLEAR{0, 0, 0, 0};

} // namespace

CCanvas CLoyaltyImages::Badge(int nLevel)
{
    // Bronze, silver, gold, platinum and diamond: the ring's colour, a darker disc, and the level as pips in a row.
    static const uint32_t s_rings[] = {0xFFB87333, 0xFFB8C0C8, 0xFFE8B830, 0xFF9FD8D0, 0xFF7FB8FF};
    const uint32_t uRing = s_rings[(nLevel - 1) % 5];
    CCanvas canvas(80, 80);
    canvas.Paint([nLevel, uRing](double x, double y) {
        const double r = std::hypot(x - 40.0, y - 40.0);
        if (r > 40.0)
            return CLEAR;
        if (r >= 33.0)
            return CCanvas::Color(uRing);
        const double dSpacing = 9.0;
        const double dFirst = 40.0 - dSpacing * (nLevel - 1) / 2.0;
        for (int i = 0; i < nLevel; ++i)
            if (CCanvas::InCircle(x, y, dFirst + dSpacing * i, 40.0, 3.5))
                return CCanvas::Color(uRing);
        return CCanvas::Mix(CCanvas::Color(0xFF20262A), CCanvas::Color(0xFF12161A), y / 80.0);
    });
    return canvas;
}

CCanvas CLoyaltyImages::CasinoTile()
{
    // A rounded dark tile with a light diamond: what shows until a game's own icon has been downloaded.
    CCanvas canvas(60, 60);
    canvas.Paint([](double x, double y) {
        if (!CCanvas::InRoundedRect(x, y, 0.0, 0.0, 60.0, 60.0, 8.0))
            return CLEAR;
        if (std::fabs(x - 30.0) + std::fabs(y - 30.0) <= 16.0)
            return CCanvas::Color(0xFFE0E6EA);
        return CCanvas::Mix(CCanvas::Color(0xFF3A4A5A), CCanvas::Color(0xFF1E2830), y / 60.0);
    });
    return canvas;
}

void CLoyaltyImages::AddAll(std::vector<CBundleImages::SImage>& vec)
{
    for (int nLevel = 1; nLevel <= 5; ++nLevel)
        vec.push_back({"assets/ui/loyalty/loyalty_badge_" + std::to_string(nLevel) + ".png", Badge(nLevel)});
    vec.push_back({"assets/ui/cip/cip_tile_placeholder.png", CasinoTile()});
}
