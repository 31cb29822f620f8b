#include "tools/imagegen/CZentrixImages.h"

#include <cmath>

namespace {

constexpr CCanvas::Rgba CLEAR{0, 0, 0, 0};
constexpr uint32_t GOLD = 0xFFF2C14E;

// Whether the point lies in the w x h rectangle centred on (cx, cy) and turned by the angle (radians).
bool InTurnedRect(double x, double y, double cx, double cy, double w, double h, double dAngle)
{
    const double dx = x - cx, dy = y - cy;
    const double u = dx * std::cos(dAngle) + dy * std::sin(dAngle);
    const double v = -dx * std::sin(dAngle) + dy * std::cos(dAngle);
    return std::fabs(u) <= w / 2.0 && std::fabs(v) <= h / 2.0;
}

} // namespace

CCanvas CZentrixImages::Emblem()
{
    // A gold ring on a dark disc with a gold multiplication sign: the prize pool multiplied.
    CCanvas canvas(64, 64);
    canvas.Paint([](double x, double y) {
        const double r = std::hypot(x - 32.0, y - 32.0);
        if (r > 32.0)
            return CLEAR;
        if (r >= 27.0)
            return CCanvas::Color(GOLD);
        constexpr double kQuarter = 0.78539816339744830962;
        if (r <= 17.0 && (InTurnedRect(x, y, 32.0, 32.0, 30.0, 7.0, kQuarter) ||
                          InTurnedRect(x, y, 32.0, 32.0, 30.0, 7.0, -kQuarter)))
            return CCanvas::Color(GOLD);
        return CCanvas::Mix(CCanvas::Color(0xFF1E3A2E), CCanvas::Color(0xFF0E1A14), y / 64.0);
    });
    return canvas;
}

CCanvas CZentrixImages::GameLogo(int nCards)
{
    // White cards with a red edge fanned around the bottom centre, each turned a little further than the last.
    CCanvas canvas(96, 40);
    canvas.Paint([nCards](double x, double y) {
        const double dStep = 0.28;
        const double dFirst = -dStep * (nCards - 1) / 2.0;
        // Later cards lie on top: look from the last one down.
        for (int i = nCards - 1; i >= 0; --i) {
            const double a = dFirst + dStep * i;
            const double cx = 48.0 + 40.0 * std::sin(a), cy = 62.0 - 40.0 * std::cos(a);
            if (InTurnedRect(x, y, cx, cy, 20.0, 30.0, a))
                return InTurnedRect(x, y, cx, cy, 16.0, 26.0, a) ? CCanvas::Color(0xFFF4F4F0)
                                                                 : CCanvas::Color(0xFFC8283C);
        }
        return CLEAR;
    });
    return canvas;
}

CCanvas CZentrixImages::BoostBadge()
{
    // A gold disc with a dark rim and a dark lightning bolt: the prize pool boosted.
    CCanvas canvas(48, 48);
    canvas.Paint([](double x, double y) {
        const double r = std::hypot(x - 24.0, y - 24.0);
        if (r > 23.0)
            return CLEAR;
        const double u = x / 48.0, v = y / 48.0;
        const bool bBolt = CCanvas::InTriangle(u, v, 0.60, 0.14, 0.30, 0.54, 0.54, 0.54) ||
                           CCanvas::InTriangle(u, v, 0.46, 0.46, 0.70, 0.46, 0.40, 0.88);
        if (bBolt || r >= 20.5)
            return CCanvas::Color(0xFF3A2A06);
        return CCanvas::Mix(CCanvas::Color(0xFFFFE08A), CCanvas::Color(GOLD), r / 20.5);
    });
    return canvas;
}

CCanvas CZentrixImages::BoostRibbon()
{
    // A gold band with notched ends, lighter along its top edge, for the boost's caption.
    CCanvas canvas(200, 28);
    canvas.Paint([](double x, double y) {
        const double dNotch = 10.0 * (1.0 - std::fabs(y - 14.0) / 14.0);
        if (x < dNotch || x > 200.0 - dNotch)
            return CLEAR;
        return CCanvas::Mix(CCanvas::Color(0xFFFFE08A), CCanvas::Color(0xFFD89A1E), y / 28.0);
    });
    return canvas;
}

void CZentrixImages::AddAll(std::vector<CBundleImages::SImage>& vec)
{
    vec.push_back({"assets/lobby/images/zentrix_emblem.png", Emblem()});
    vec.push_back({"assets/lobby/images/zentrix_logo_holdem.png", GameLogo(2)});
    vec.push_back({"assets/lobby/images/zentrix_logo_omaha.png", GameLogo(4)});
    // The boost promotion's "gold" theme, fetched from the operator's CDN while the boost runs in that theme.
    vec.push_back({"assets/promotions/zentboost/gold/badge.png", BoostBadge()});
    vec.push_back({"assets/promotions/zentboost/gold/ribbon.png", BoostRibbon()});
}
