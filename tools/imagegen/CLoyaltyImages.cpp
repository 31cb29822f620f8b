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

CCanvas CLoyaltyImages::NewLabel()
{
    // A red rounded tab with a white five-pointed star: the casino tile's mark of a new game, without a font.
    CCanvas canvas(28, 14);
    canvas.Paint([](double x, double y) {
        if (!CCanvas::InRoundedRect(x, y, 0.0, 0.0, 28.0, 14.0, 4.0))
            return CLEAR;
        constexpr double kPi = 3.14159265358979323846;
        const double cx = 14.0, cy = 7.4, dOuter = 6.0, dInner = 2.4;
        for (int i = 0; i < 10; ++i) {
            const double a0 = -kPi / 2.0 + kPi * i / 5.0, a1 = -kPi / 2.0 + kPi * (i + 1) / 5.0;
            const double r0 = i % 2 == 0 ? dOuter : dInner, r1 = i % 2 == 0 ? dInner : dOuter;
            if (CCanvas::InTriangle(x, y, cx, cy, cx + r0 * std::cos(a0), cy + r0 * std::sin(a0),
                                    cx + r1 * std::cos(a1), cy + r1 * std::sin(a1)))
                return CCanvas::Color(0xFFFFFFFF);
        }
        return CCanvas::Color(0xFFE0533C);
    });
    return canvas;
}

void CLoyaltyImages::AddAll(std::vector<CBundleImages::SImage>& vec)
{
    for (int nLevel = 1; nLevel <= 5; ++nLevel)
        vec.push_back({"assets/ui/loyalty/loyalty_badge_" + std::to_string(nLevel) + ".png", Badge(nLevel)});
    vec.push_back({"assets/ui/cip/cip_tile_placeholder.png", CasinoTile()});
    // Under the tile's icon folder, where the tile asks for its "new" label.
    vec.push_back({"assets/table/cip/cip_gameicon_table_new.png", NewLabel()});
}
