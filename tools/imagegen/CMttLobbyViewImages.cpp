/*
 * Draws white 20 x 20 icons on a clear ground, each as a yes-or-no test of a point against a few
 * simple shapes. AddAll paints them and pairs each with its file name; the card icons share one
 * painter that differs by the number of cards.
 */
#include "tools/imagegen/CMttLobbyViewImages.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr CCanvas::Rgba CLEAR{0, 0, 0, 0};
constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr double PI = 3.14159265358979323846;

// Whether the point lies on the outline (1.2 pixels wide) of the card turned by the angle about (10, 17).
bool OnCard(double x, double y, double dAngle)
{
    // Turns the point back by the card's angle instead of turning the card, so that the upright
    // rectangle tests below serve for any angle. As y grows downward, a positive angle leans the
    // card to the right.
    const double c = std::cos(-dAngle), s = std::sin(-dAngle);
    const double u = 10.0 + (x - 10.0) * c - (y - 17.0) * s;
    const double v = 17.0 + (x - 10.0) * s + (y - 17.0) * c;
    return CCanvas::InRoundedRect(u, v, 6.0, 3.0, 14.0, 16.0, 1.5) &&
           !CCanvas::InRoundedRect(u, v, 7.2, 4.2, 12.8, 14.8, 0.8);
}

} // namespace

CCanvas CMttLobbyViewImages::Cards(int nCards)
{
    CCanvas canvas(20, 20);
    canvas.Paint([nCards](double x, double y) {
        // Angles are spread evenly about upright: two cards stand at -0.25 and 0.25 radians, four
        // at -0.525, -0.175, 0.175 and 0.525. The smaller step keeps the fan of four from
        // spreading too wide.
        const double dStep = nCards > 2 ? 0.35 : 0.5;
        for (int n = 0; n < nCards; ++n)
            if (OnCard(x, y, (n - (nCards - 1) / 2.0) * dStep))
                return CCanvas::Color(WHITE);
        return CLEAR;
    });
    return canvas;
}

CCanvas CMttLobbyViewImages::Screen()
{
    CCanvas canvas(20, 20);
    canvas.Paint([](double x, double y) {
        const bool bFrame = CCanvas::InRoundedRect(x, y, 1.5, 3.0, 18.5, 15.0, 2.0) &&
                            !CCanvas::InRoundedRect(x, y, 3.0, 4.5, 17.0, 13.5, 1.0);
        const bool bPlay = CCanvas::InTriangle(x, y, 8.0, 6.5, 8.0, 11.5, 12.5, 9.0);
        const bool bStand = std::fabs(x - 10.0) <= 4.0 && y >= 16.5 && y <= 18.0;
        return bFrame || bPlay || bStand ? CCanvas::Color(WHITE) : CLEAR;
    });
    return canvas;
}

CCanvas CMttLobbyViewImages::Tag()
{
    // A price tag pointing left, with its hole.
    CCanvas canvas(20, 20);
    canvas.Paint([](double x, double y) {
        // The body and the point overlap from x = 7 to 7.5, which leaves no seam. The hole crosses
        // both, so it is cut from their union.
        const bool bBody = CCanvas::InRoundedRect(x, y, 7.0, 4.0, 18.5, 16.0, 1.5) ||
                           CCanvas::InTriangle(x, y, 1.5, 10.0, 7.5, 4.0, 7.5, 16.0);
        return bBody && !CCanvas::InCircle(x, y, 6.5, 10.0, 1.6) ? CCanvas::Color(WHITE) : CLEAR;
    });
    return canvas;
}

CCanvas CMttLobbyViewImages::Clock()
{
    CCanvas canvas(20, 20);
    canvas.Paint([](double x, double y) {
        const bool bRing = std::fabs(std::hypot(x - 10.0, y - 10.0) - 7.5) <= 0.9;
        // The long hand points to twelve; the short one, 30 degrees below the horizontal, points
        // to four.
        const bool bHands = CCanvas::DistanceToSegment(x, y, 10.0, 10.0, 10.0, 5.0) <= 0.8 ||
                            CCanvas::DistanceToSegment(x, y, 10.0, 10.0, 10.0 + 4.0 * std::cos(PI / 6), 10.0 + 4.0 * std::sin(PI / 6)) <= 0.8;
        return bRing || bHands ? CCanvas::Color(WHITE) : CLEAR;
    });
    return canvas;
}

CCanvas CMttLobbyViewImages::Phases()
{
    CCanvas canvas(20, 20);
    canvas.Paint([](double x, double y) {
        const bool bFirst = std::fabs(std::hypot(x - 5.0, y - 10.0) - 3.5) <= 0.9;
        const bool bSecond = CCanvas::InCircle(x, y, 15.0, 10.0, 3.8);
        // The link starts within the first ring's stroke and ends at the second disc's edge (15 -
        // 3.8 = 11.2), so the three shapes join.
        const bool bLink = CCanvas::DistanceToSegment(x, y, 8.5, 10.0, 11.2, 10.0) <= 0.8;
        return bFirst || bSecond || bLink ? CCanvas::Color(WHITE) : CLEAR;
    });
    return canvas;
}

void CMttLobbyViewImages::AddAll(std::vector<CBundleImages::SImage>& vec)
{
    const std::string strFolder = "assets/lobby/images/mtt_lobby_";
    vec.push_back({strFolder + "texas.png", Cards(2)});
    vec.push_back({strFolder + "omaha.png", Cards(4)});
    vec.push_back({strFolder + "twitch.png", Screen()});
    vec.push_back({strFolder + "promo.png", Tag()});
    vec.push_back({strFolder + "estimate.png", Clock()});
    vec.push_back({strFolder + "phased.png", Phases()});
}
