/*
 * Draws the pictures of a card game from plain shape tests and queues them as PNG entries. Each
 * drawing method fills a canvas through a Paint callback that gives the colour at a point; the
 * layers are tested in order and the first match decides. AddAll runs these methods for each row
 * of THEMES and appends the results to the caller's vector.
 */
#include "tools/imagegen/CBonusTimeImages.h"

#include <cmath>
#include <string>

namespace {

constexpr CCanvas::Rgba CLEAR{0, 0, 0, 0};
constexpr double PI = 3.14159265358979323846;
// Indexed by face. Raising FACES without adding colours still compiles and leaves the extra
// entries zero.
constexpr uint32_t FACE_COLORS[CBonusTimeImages::FACES] = {0xFFE84A5F, 0xFFFF9F43, 0xFFFECA57, 0xFF1DD1A1,
                                                           0xFF54A0FF, 0xFF5F27CD, 0xFFFF6B9D, 0xFF00D2D3,
                                                           0xFF8395A7, 0xFFF5CD79};
// The themes the promotion names, with their tint: the server's "Gold" and the provider's "default".
struct STheme {
    const char* pszName;
    uint32_t argbTint;
};
constexpr STheme THEMES[] = {{"Gold", 0xFFD4A017}, {"default", 0xFF3B6FD4}};

bool InCard(double x, double y)
{
    return CCanvas::InRoundedRect(x, y, 2, 2, CBonusTimeImages::CARD_WIDTH - 2, CBonusTimeImages::CARD_HEIGHT - 2, 18);
}

// A star of n points round (cx, cy).
bool InStar(double x, double y, double cx, double cy, double dRadius, int nPoints)
{
    // The star is 2n triangles meeting at the centre, with corners alternating between the full
    // radius and 0.45 of it. Five points give steps of 36 degrees, starting straight up because y
    // grows downward.
    for (int i = 0; i < 2 * nPoints; ++i) {
        const double a0 = -PI / 2 + PI * i / nPoints, a1 = -PI / 2 + PI * (i + 1) / nPoints;
        const double r0 = i % 2 ? dRadius * 0.45 : dRadius, r1 = (i + 1) % 2 ? dRadius * 0.45 : dRadius;
        if (CCanvas::InTriangle(x, y, cx, cy, cx + r0 * std::cos(a0), cy + r0 * std::sin(a0),
                                cx + r1 * std::cos(a1), cy + r1 * std::sin(a1)))
            return true;
    }
    return false;
}

// The face's emblem in the card's middle: a circle, a diamond, a square or a star of five to eleven points.
bool InEmblem(int nFace, double x, double y)
{
    constexpr double CX = CBonusTimeImages::CARD_WIDTH / 2.0, CY = 140;
    switch (nFace) {
    case 0: return CCanvas::InCircle(x, y, CX, CY, 62);
    case 1: return std::fabs(x - CX) + std::fabs(y - CY) <= 70;
    case 2: return CCanvas::InRoundedRect(x, y, CX - 56, CY - 56, CX + 56, CY + 56, 12);
    // Face 3 gets 5 points, face 9 gets 11.
    default: return InStar(x, y, CX, CY, 72, nFace + 2);
    }
}

} // namespace

// nFace indexes FACE_COLORS directly, so it must lie in 0 to FACES - 1.
CCanvas CBonusTimeImages::Face(int nFace)
{
    CCanvas canvas(CARD_WIDTH, CARD_HEIGHT);
    canvas.Paint([nFace](double x, double y) {
        if (!InCard(x, y))
            return CLEAR;
        const CCanvas::Rgba color = CCanvas::Color(FACE_COLORS[nFace]);
        if (!CCanvas::InRoundedRect(x, y, 10, 10, CARD_WIDTH - 10, CARD_HEIGHT - 10, 12))
            return color;
        if (InEmblem(nFace, x, y))
            return color;
        // The face's number (one more than its index) of pips in a row along the bottom.
        const int nPips = nFace + 1;
        // One pip lands at x = 110, the middle. Ten get a pitch of 18 and a radius of 8, leaving 2
        // pixels between neighbours.
        const double dPitch = (CARD_WIDTH - 40.0) / nPips;
        for (int p = 0; p < nPips; ++p)
            if (CCanvas::InCircle(x, y, 20 + dPitch * (p + 0.5), 270, std::fmin(8.0, dPitch / 2 - 1)))
                return color;
        return CCanvas::Color(0xFFF7F3E8);
    });
    return canvas;
}

CCanvas CBonusTimeImages::Back(uint32_t argbTheme)
{
    CCanvas canvas(CARD_WIDTH, CARD_HEIGHT);
    canvas.Paint([argbTheme](double x, double y) {
        if (!InCard(x, y))
            return CLEAR;
        const CCanvas::Rgba tint = CCanvas::Color(argbTheme);
        if (!CCanvas::InRoundedRect(x, y, 10, 10, CARD_WIDTH - 10, CARD_HEIGHT - 10, 12))
            return CCanvas::Color(0xFFF7F3E8);
        // A lattice of diamonds in the theme's colour over a darker shade of it.
        const double u = std::fmod(x + y, 40.0), v = std::fmod(x - y + 400.0, 40.0);
        // fmod keeps its input's sign, so a negative v would always count as a line; adding 400
        // prevents that, and as a multiple of 40 it does not shift the lattice.
        const bool bLine = u < 3 || v < 3;
        return bLine ? tint : CCanvas::Mix(tint, CCanvas::Color(0xFF10131F), 0.55);
    });
    return canvas;
}

CCanvas CBonusTimeImages::Background(int nWidth, int nHeight, uint32_t argbTheme)
{
    CCanvas canvas(nWidth, nHeight);
    const double dWidth = nWidth, dHeight = nHeight;
    canvas.Paint([dWidth, dHeight, argbTheme](double x, double y) {
        // Dividing each axis by its own size makes the glow an ellipse. After the factor 1.5 a
        // side's middle gives 0.75 and a corner about 1.06, held at 1.
        const double r = std::hypot(x / dWidth - 0.5, y / dHeight - 0.5);
        const CCanvas::Rgba inner = CCanvas::Mix(CCanvas::Color(argbTheme), CCanvas::Color(0xFF0B3D2E), 0.8);
        return CCanvas::Mix(inner, CCanvas::Color(0xFF05080C), std::fmin(1.0, r * 1.5));
    }, 1);
    return canvas;
}

void CBonusTimeImages::AddAll(std::vector<CBundleImages::SImage>& vec)
{
    for (const STheme& theme : THEMES) {
        const std::string strDir = std::string("assets/games/bonustime/") + theme.pszName + "/";
        // Faces take no tint, so both themes get the same ten.
        for (int f = 0; f < FACES; ++f)
            vec.push_back({strDir + "face" + std::to_string(f) + ".png", Face(f)});
        vec.push_back({strDir + "back.png", Back(theme.argbTint)});
        vec.push_back({strDir + "backgroundL.png", Background(2048, 1152, theme.argbTint), 6});
        vec.push_back({strDir + "backgroundP.png", Background(1152, 2048, theme.argbTint), 6});
    }
}
