#include "tools/imagegen/CVortan20SceneImages.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr CCanvas::Rgba CLEAR{0, 0, 0, 0};
constexpr uint32_t GOLD = 0xFFF2C14E;

// Gold with the alpha a (0..1).
CCanvas::Rgba Gold(double a)
{
    CCanvas::Rgba gold = CCanvas::Color(GOLD);
    const double dClamped = std::clamp(a, 0.0, 1.0);
    return CCanvas::Mix(CLEAR, gold, dClamped);
}

// Whether the point lies on the letter V drawn in the box (left, top, width, height) with strokes of the width.
bool InV(double x, double y, double left, double top, double w, double h, double stroke)
{
    const double dBottomX = left + w / 2.0, dBottomY = top + h;
    return CCanvas::DistanceToSegment(x, y, left, top, dBottomX, dBottomY) <= stroke / 2.0 ||
           CCanvas::DistanceToSegment(x, y, left + w, top, dBottomX, dBottomY) <= stroke / 2.0;
}

// Whether the point lies on the letter S drawn as two half rings in the box.
bool InS(double x, double y, double left, double top, double w, double h, double stroke)
{
    const double r = h / 4.0, cx = left + w / 2.0;
    const double dTop = std::hypot((x - cx) / (w / 2.0) * r, y - (top + r));
    const double dBottom = std::hypot((x - cx) / (w / 2.0) * r, y - (top + 3.0 * r));
    const bool bUpper = std::fabs(dTop - r + stroke / 4.0) <= stroke / 2.0 && !(x > cx && y > top + r && y < top + 2 * r);
    const bool bLower =
        std::fabs(dBottom - r + stroke / 4.0) <= stroke / 2.0 && !(x < cx && y < top + 3 * r && y > top + 2 * r);
    return bUpper || bLower;
}

} // namespace

CCanvas CVortan20SceneImages::Logo()
{
    // A dark rounded plate with a gold edge and the gold letters V and S: the players face each other.
    CCanvas canvas(240, 120);
    canvas.Paint([](double x, double y) {
        if (!CCanvas::InRoundedRect(x, y, 0.0, 0.0, 240.0, 120.0, 24.0))
            return CLEAR;
        if (!CCanvas::InRoundedRect(x, y, 5.0, 5.0, 235.0, 115.0, 20.0))
            return CCanvas::Color(GOLD);
        if (InV(x, y, 58.0, 26.0, 56.0, 68.0, 14.0) || InS(x, y, 128.0, 26.0, 52.0, 68.0, 14.0))
            return CCanvas::Color(GOLD);
        return CCanvas::Mix(CCanvas::Color(0xFF2A1A10), CCanvas::Color(0xFF120A06), y / 120.0);
    });
    return canvas;
}

CCanvas CVortan20SceneImages::Ring()
{
    // A white ring 6 pixels wide whose edges fade, tinted by the definitions where they want a colour.
    CCanvas canvas(84, 84);
    canvas.Paint([](double x, double y) {
        const double d = std::fabs(std::hypot(x - 42.0, y - 42.0) - 36.0);
        if (d > 4.0)
            return CLEAR;
        return CCanvas::Mix(CLEAR, CCanvas::Color(0xFFFFFFFF), std::min(1.0, (4.0 - d) / 2.0));
    });
    return canvas;
}

CCanvas CVortan20SceneImages::Glow()
{
    // A soft gold halo, brightest just outside the avatar and fading to nothing at the edge.
    CCanvas canvas(110, 110);
    canvas.Paint([](double x, double y) {
        const double r = std::hypot(x - 55.0, y - 55.0);
        if (r > 55.0)
            return CLEAR;
        const double t = r < 36.0 ? r / 36.0 : 1.0 - (r - 36.0) / 19.0;
        return Gold(0.85 * t);
    });
    return canvas;
}

CCanvas CVortan20SceneImages::WinnerGlow()
{
    // The halo with twelve rays round it: the winner's flare.
    CCanvas canvas(150, 150);
    canvas.Paint([](double x, double y) {
        const double r = std::hypot(x - 75.0, y - 75.0);
        if (r > 75.0)
            return CLEAR;
        const double dRays = 0.5 + 0.5 * std::cos(12.0 * std::atan2(y - 75.0, x - 75.0));
        const double dHalo = r < 40.0 ? r / 40.0 : 1.0 - (r - 40.0) / 35.0;
        const double dRay = r < 40.0 ? 0.0 : std::pow(dRays, 6.0) * (1.0 - (r - 40.0) / 35.0);
        return Gold(std::max(0.9 * dHalo, dRay));
    });
    return canvas;
}

void CVortan20SceneImages::AddAll(std::vector<CBundleImages::SImage>& vec)
{
    vec.push_back({"assets/table/images/vortan20_allin_logo.png", Logo()});
    vec.push_back({"assets/table/images/vortan20_allin_ring.png", Ring()});
    vec.push_back({"assets/table/images/vortan20_allin_glow.png", Glow()});
    vec.push_back({"assets/table/images/vortan20_allin_winner_glow.png", WinnerGlow()});
}
