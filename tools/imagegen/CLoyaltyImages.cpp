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

CCanvas CLoyaltyImages::StepPrize(int nNumber)
{
    // A 16 x 16 gift: a coloured box under a lid with a light ribbon; the colour tells the four prizes apart.
    static const uint32_t s_boxes[] = {0xFF4FC08D, 0xFF5AA0E8, 0xFFE8B830, 0xFFD8607A};
    const uint32_t uBox = s_boxes[(nNumber - 1) % 4];
    CCanvas canvas(16, 16);
    canvas.Paint([uBox](double x, double y) {
        if (std::fabs(x - 8.0) < 1.2 && y >= 3.0)
            return CCanvas::Color(0xFFF4F0E0);
        if (y >= 3.0 && y < 6.0 && x >= 1.0 && x < 15.0)
            return CCanvas::Mix(CCanvas::Color(uBox), CCanvas::Color(0xFFFFFFFF), 0.25);
        if (y >= 6.0 && y < 15.0 && x >= 2.0 && x < 14.0)
            return CCanvas::Color(uBox);
        if (y < 3.0 && (CCanvas::InCircle(x, y, 6.0, 2.0, 1.6) || CCanvas::InCircle(x, y, 10.0, 2.0, 1.6)))
            return CCanvas::Color(0xFFF4F0E0);
        return CLEAR;
    });
    return canvas;
}

void CLoyaltyImages::AddAll(std::vector<CBundleImages::SImage>& vec)
{
    // The dashboard's step-prize icons, numbered as the server numbers its prizes (from 1).
    for (int nNumber = 1; nNumber <= 4; ++nNumber)
        vec.push_back({"assets/ui/loyalty/loyalty_prize_" + std::to_string(nNumber) + ".png", StepPrize(nNumber)});
    for (int nLevel = 1; nLevel <= 5; ++nLevel)
        vec.push_back({"assets/ui/loyalty/loyalty_badge_" + std::to_string(nLevel) + ".png", Badge(nLevel)});
    vec.push_back({"assets/ui/cip/cip_tile_placeholder.png", CasinoTile()});
    // Under the tile's icon folder, where the tile asks for its "new" label.
    vec.push_back({"assets/table/cip/cip_gameicon_table_new.png", NewLabel()});
}
