/*
 * Paints the slot game's pictures from point tests and colour tables, and AddAll queues them under
 * numbered file names. A symbol's index picks its shape and also its colour, which the glow and
 * the rim reuse, so the three pictures of one symbol match. A tier's index likewise picks the
 * machine's frame and payline colour. Indices start at 0 and are used directly on the tables, so
 * callers must stay below SYMBOLS and TIERS.
 */
#include "tools/imagegen/CMysterySpinImages.h"

#include <cmath>
#include <string>

namespace {

constexpr CCanvas::Rgba CLEAR{0, 0, 0, 0};
constexpr double PI = 3.14159265358979323846;
constexpr uint32_t TIER_COLORS[CMysterySpinImages::TIERS] = {0xFFF2C14E, 0xFF4EA8F2, 0xFFB04EF2};
constexpr uint32_t SYMBOL_COLORS[CMysterySpinImages::SYMBOLS] = {0xFFE84A5F, 0xFFFF9F43, 0xFFFECA57, 0xFF1DD1A1,
                                                                 0xFF54A0FF, 0xFF5F27CD, 0xFFFF6B9D, 0xFF00D2D3,
                                                                 0xFFC8D6E5, 0xFFF5CD79};
const std::string DIR = "assets/games/mysteryspin/images/";

// Scales all four channels, not just alpha, so the colour is weighted by its opacity: at 0.5 an
// opaque colour has its red, green, blue and alpha all halved.
CCanvas::Rgba WithAlpha(uint32_t argb, double dAlpha)
{
    CCanvas::Rgba c = CCanvas::Color(argb);
    for (double& v : c)
        v *= dAlpha;
    return c;
}

// A regular polygon (or a star when bStar) of nPoints round (cx, cy).
bool InPolygon(double x, double y, double cx, double cy, double dRadius, int nPoints, bool bStar)
{
    // The shape is a fan of triangles from the centre, one per edge. A star doubles the corners
    // and draws the odd ones in to 0.45 of the radius, so five points make ten triangles. The
    // first corner points up.
    const int nCorners = bStar ? 2 * nPoints : nPoints;
    for (int i = 0; i < nCorners; ++i) {
        const double a0 = -PI / 2 + 2 * PI * i / nCorners, a1 = -PI / 2 + 2 * PI * (i + 1) / nCorners;
        const double r0 = bStar && (i % 2) ? dRadius * 0.45 : dRadius;
        const double r1 = bStar && ((i + 1) % 2) ? dRadius * 0.45 : dRadius;
        if (CCanvas::InTriangle(x, y, cx, cy, cx + r0 * std::cos(a0), cy + r0 * std::sin(a0), cx + r1 * std::cos(a1),
                                cy + r1 * std::sin(a1)))
            return true;
    }
    return false;
}

// The shape of each symbol: circle, triangle, square, diamond, pentagon, hexagon and four stars.
bool InSymbolShape(int nSymbol, double x, double y)
{
    switch (nSymbol) {
    case 0: return CCanvas::InCircle(x, y, 80, 80, 58);
    // The centre sits at 88 rather than 80 because a triangle reaches twice as far above its
    // centre as below: this one spans y = 22 to 121.
    case 1: return InPolygon(x, y, 80, 88, 66, 3, false);
    case 2: return CCanvas::InRoundedRect(x, y, 30, 30, 130, 130, 14);
    case 3: return std::fabs(x - 80) + std::fabs(y - 80) <= 62;
    case 4: return InPolygon(x, y, 80, 82, 62, 5, false);
    case 5: return InPolygon(x, y, 80, 80, 60, 6, false);
    // Symbols 6 to 9 become stars of 5, 6, 7 and 8 points.
    default: return InPolygon(x, y, 80, 82, 66, nSymbol - 1, true);
    }
}

} // namespace

CCanvas CMysterySpinImages::Symbol(int nSymbol)
{
    CCanvas canvas(160, 160);
    canvas.Paint([nSymbol](double x, double y) {
        if (!InSymbolShape(nSymbol, x, y))
            return CLEAR;
        // Lit from the top left.
        const double dShade = 1.15 - 0.5 * (x + y) / 320.0;
        CCanvas::Rgba c = CCanvas::Color(SYMBOL_COLORS[nSymbol]);
        // Alpha is left alone. The factor falls from 1.15 at the top left corner to 0.65 at the
        // bottom right, and the clamp holds bright channels at 1 where it exceeds 1.
        for (int i = 0; i < 3; ++i)
            c[i] = std::fmin(1.0, c[i] * dShade);
        return c;
    });
    return canvas;
}

CCanvas CMysterySpinImages::WinGlow(int nSymbol)
{
    CCanvas canvas(160, 160);
    canvas.Paint([nSymbol](double x, double y) {
        const double r = std::hypot(x - 80.0, y - 80.0) / 80.0;
        // Opacity falls from 0.9 at the centre to 0.225 halfway and 0 at the edge. The cut at r =
        // 1 matters, since the square would grow again towards the corners.
        return r >= 1.0 ? CLEAR : WithAlpha(SYMBOL_COLORS[nSymbol], 0.9 * (1.0 - r) * (1.0 - r));
    }, 1);
    return canvas;
}

CCanvas CMysterySpinImages::WinRim(int nSymbol)
{
    CCanvas canvas(160, 160);
    canvas.Paint([nSymbol](double x, double y) {
        const bool bOuter = CCanvas::InRoundedRect(x, y, 2, 2, 158, 158, 18);
        const bool bInner = CCanvas::InRoundedRect(x, y, 10, 10, 150, 150, 12);
        return bOuter && !bInner ? CCanvas::Mix(CCanvas::Color(0xFFFFFFFF), CCanvas::Color(SYMBOL_COLORS[nSymbol]), 0.4)
                                 : CLEAR;
    });
    return canvas;
}

CCanvas CMysterySpinImages::Machine(int nTier)
{
    CCanvas canvas(800, 800);
    canvas.Paint([nTier](double x, double y) {
        // The windows are tested before the body, which would otherwise fill them. They span x =
        // 100 to 280, 310 to 490 and 520 to 700, which leaves 80 pixels to the body's edge on
        // either side.
        for (int r = 0; r < 3; ++r) {
            const double dLeft = REEL_LEFT + r * REEL_PITCH;
            if (x >= dLeft && x < dLeft + REEL_WIDTH && y >= REEL_TOP && y < REEL_TOP + REEL_HEIGHT) {
                // The payline across the middle row.
                const double dMiddle = REEL_TOP + REEL_HEIGHT / 2.0;
                return std::fabs(y - dMiddle) < 2.0 ? WithAlpha(TIER_COLORS[nTier], 0.8) : CLEAR;
            }
        }
        if (!CCanvas::InRoundedRect(x, y, 20, 40, 780, 760, 48))
            return CLEAR;
        // Points inside the outer outline but outside this one form the 16-pixel frame in the
        // tier's colour.
        if (!CCanvas::InRoundedRect(x, y, 36, 56, 764, 744, 36))
            return CCanvas::Color(TIER_COLORS[nTier]);
        return CCanvas::Mix(CCanvas::Color(0xFF2A2F45), CCanvas::Color(0xFF10131F), y / 800.0);
    });
    return canvas;
}

CCanvas CMysterySpinImages::Background(int nWidth, int nHeight)
{
    CCanvas canvas(nWidth, nHeight);
    const double dWidth = nWidth, dHeight = nHeight;
    canvas.Paint([dWidth, dHeight](double x, double y) {
        // Each axis is divided by its own size, so the glow stretches with the canvas and both
        // orientations share one look. The dark end is reached at r = 0.625; the clamp covers the
        // corners beyond.
        const double r = std::hypot(x / dWidth - 0.5, y / dHeight - 0.45);
        return CCanvas::Mix(CCanvas::Color(0xFF2B1B4D), CCanvas::Color(0xFF07060F), std::fmin(1.0, r * 1.6));
    }, 1);
    return canvas;
}

CCanvas CMysterySpinImages::SpinButton()
{
    CCanvas canvas(240, 96);
    canvas.Paint([](double x, double y) {
        // A radius of 46 is half the shape's height of 92, which makes the ends half circles.
        if (!CCanvas::InRoundedRect(x, y, 2, 2, 238, 94, 46))
            return CLEAR;
        // A play arrow on the button.
        if (CCanvas::InTriangle(x, y, 104, 26, 104, 70, 144, 48))
            return CCanvas::Color(0xFFFFFFFF);
        return CCanvas::Mix(CCanvas::Color(0xFF3DDC84), CCanvas::Color(0xFF1B8A4C), y / 96.0);
    });
    return canvas;
}

CCanvas CMysterySpinImages::Panel(uint32_t argbEdge)
{
    CCanvas canvas(640, 360);
    canvas.Paint([argbEdge](double x, double y) {
        if (!CCanvas::InRoundedRect(x, y, 2, 2, 638, 358, 32))
            return CLEAR;
        // The inner area is slightly see-through, while the 8-pixel edge keeps the given colour's
        // own alpha.
        return CCanvas::InRoundedRect(x, y, 10, 10, 630, 350, 26) ? WithAlpha(0xFF141826, 0.94)
                                                                   : CCanvas::Color(argbEdge);
    });
    return canvas;
}

void CMysterySpinImages::AddAll(std::vector<CBundleImages::SImage>& vec)
{
    for (int s = 0; s < SYMBOLS; ++s) {
        const std::string strS = std::to_string(s);
        vec.push_back({DIR + "symbol_" + strS + ".png", Symbol(s)});
        vec.push_back({DIR + "win_back_" + strS + ".png", WinGlow(s)});
        vec.push_back({DIR + "win_front_" + strS + ".png", WinRim(s)});
    }
    for (int t = 0; t < TIERS; ++t)
        vec.push_back({DIR + "machine_" + std::to_string(t) + ".png", Machine(t)});
    vec.push_back({DIR + "background_L.png", Background(2048, 1152)});
    vec.push_back({DIR + "background_P.png", Background(1152, 2048)});
    vec.push_back({DIR + "spin_button.png", SpinButton()});
    vec.push_back({DIR + "popup_win.png", Panel(0xFFF2C14E)});
    vec.push_back({DIR + "popup_lose.png", Panel(0xFF6B7390)});
}
