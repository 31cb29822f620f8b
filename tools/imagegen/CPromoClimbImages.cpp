/*
 * Draws round and rounded shapes by testing a point against circles, rectangles and segments, from
 * the outside in: clear first, then rim or mark, then the body. The bodies take their colour
 * through one shading helper, so the pictures look lit from the same side. AddAll files them under
 * the folders of the two games.
 */
#include "tools/imagegen/CPromoClimbImages.h"

#include <cmath>
#include <string>

namespace {

constexpr CCanvas::Rgba CLEAR{0, 0, 0, 0};
constexpr double PI = 3.14159265358979323846;

// Lit from the top left: the colour brightened or darkened by the point's place in a square of the size.
CCanvas::Rgba Shaded(uint32_t argb, double x, double y, double dSize)
{
    CCanvas::Rgba c = CCanvas::Color(argb);
    // The factor runs from 1.12 in the top left corner through 0.97 at the centre of a square to
    // 0.82 in the bottom right. Bright colours would pass 1 near the top left, hence the cap
    // below; the fourth channel is not scaled.
    const double dShade = 1.12 - 0.3 * (x + y) / (2 * dSize);
    for (int i = 0; i < 3; ++i)
        c[i] = std::fmin(1.0, c[i] * dShade);
    return c;
}

} // namespace

CCanvas CPromoClimbImages::Ball()
{
    CCanvas canvas(40, 40);
    canvas.Paint([](double x, double y) {
        if (!CCanvas::InCircle(x, y, 20, 20, 19))
            return CLEAR;
        // A centre patch and five round it.
        bool bPatch = CCanvas::InCircle(x, y, 20, 20, 5.5);
        for (int i = 0; i < 5 && !bPatch; ++i) {
            // The first patch sits straight up, as y grows downwards, and the others follow 72
            // degrees apart. They reach 19.5 from the centre, so the ball's edge at 19 cuts them
            // off.
            const double a = -PI / 2 + 2 * PI * i / 5;
            bPatch = CCanvas::InCircle(x, y, 20 + 15 * std::cos(a), 20 + 15 * std::sin(a), 4.5);
        }
        return Shaded(bPatch ? 0xFF202530 : 0xFFF4F6FA, x, y, 40);
    });
    return canvas;
}

CCanvas CPromoClimbImages::StartButton()
{
    CCanvas canvas(200, 80);
    canvas.Paint([](double x, double y) {
        if (!CCanvas::InRoundedRect(x, y, 1, 1, 199, 79, 20))
            return CLEAR;
        if (!CCanvas::InRoundedRect(x, y, 5, 5, 195, 75, 16))
            return CCanvas::Color(0xFFE9F7EC);
        return Shaded(0xFF2FA84F, x, y, 200);
    });
    return canvas;
}

CCanvas CPromoClimbImages::Indicator(bool bWin)
{
    CCanvas canvas(80, 80);
    canvas.Paint([bWin](double x, double y) {
        if (!CCanvas::InCircle(x, y, 40, 40, 38))
            return CLEAR;
        // A tick from the lower middle, or a cross through the centre, 6 pixels wide.
        const bool bMark = bWin ? CCanvas::DistanceToSegment(x, y, 22, 42, 35, 55) <= 6 ||
                                      CCanvas::DistanceToSegment(x, y, 35, 55, 59, 27) <= 6
                                : CCanvas::DistanceToSegment(x, y, 25, 25, 55, 55) <= 6 ||
                                      CCanvas::DistanceToSegment(x, y, 55, 25, 25, 55) <= 6;
        return bMark ? CCanvas::Color(0xFFFFFFFF) : Shaded(bWin ? 0xFF2FA84F : 0xFFD6453D, x, y, 80);
    });
    return canvas;
}

CCanvas CPromoClimbImages::IdleHint()
{
    CCanvas canvas(80, 80);
    canvas.Paint([](double x, double y) {
        // A five-pointed gold star: inside when the point is within the star's radius at its angle.
        const double dx = x - 40, dy = y - 42, r = std::hypot(dx, dy);
        const double a = std::atan2(dy, dx) + PI / 2;
        // Counts the star's points round the circle and turns the fraction into 1 at a tip and 0
        // midway between two. Straight up gives a = 0, so t = 1 and an edge of 36; 36 degrees
        // further gives t = 0 and an edge of 16. The 100 keeps fmod's operand positive, since a
        // can be as low as a quarter turn below zero.
        const double t = std::fabs(std::fmod(a * 5 / (2 * PI) + 100.0, 1.0) - 0.5) * 2;
        const double dEdge = 16 + 20 * std::pow(t, 2.2);
        if (r > dEdge)
            return CLEAR;
        return r > dEdge - 3 ? CCanvas::Color(0xFFB07A10) : Shaded(0xFFFFC83A, x, y, 80);
    });
    return canvas;
}

void CPromoClimbImages::AddAll(std::vector<CBundleImages::SImage>& vec)
{
    vec.push_back({"assets/games/penalty/images/ball.png", Ball()});
    vec.push_back({"assets/games/penalty/images/start_button.png", StartButton()});
    vec.push_back({"assets/games/ragstoriches/images/indicator_win.png", Indicator(true)});
    vec.push_back({"assets/games/ragstoriches/images/indicator_loose.png", Indicator(false)});
    vec.push_back({"assets/games/ragstoriches/images/idle_hint.png", IdleHint()});
}
