/*
 * Paints the wheel pictures point by point: a drawing method makes a canvas and gives Paint a
 * function that turns a point into a colour, CLEAR where nothing shows. Shapes are tested from the
 * outside in, so the first return that matches decides the colour. The per-tier methods index
 * TIER_COLORS, so nTier must lie in 0 to TIERS - 1. AddAll runs them for each tier, then draws the
 * three shared pictures once, and appends each canvas with its path.
 */
#include "tools/imagegen/CZentrix21WheelImages.h"

#include <cmath>

namespace {

constexpr CCanvas::Rgba CLEAR{0, 0, 0, 0};
constexpr uint32_t TIER_COLORS[CZentrix21WheelImages::TIERS] = {0xFFF2C14E, 0xFF4EA8F2, 0xFFB04EF2};
constexpr double PI = 3.14159265358979323846;
// A std::string rather than a literal, so that + in AddAll can join it to the file names.
const std::string DIR = "assets/games/zentrix21/images/";

CCanvas::Rgba WithAlpha(uint32_t argb, double dAlpha)
{
    // All four components are scaled, not the alpha alone, so the colour fades to exactly CLEAR at
    // 0.
    CCanvas::Rgba c = CCanvas::Color(argb);
    for (double& v : c)
        v *= dAlpha;
    return c;
}

} // namespace

CCanvas CZentrix21WheelImages::SectorLight(int nTier)
{
    CCanvas canvas(180, 180);
    canvas.Paint([nTier](double x, double y) {
        const double r = std::hypot(x - 90.0, y - 90.0) / 90.0;
        // The square gives a broad bright middle: alpha is 0.85 at the centre, about 0.64 at half
        // the radius and 0 at the edge, so no rim shows.
        return r >= 1.0 ? CLEAR : WithAlpha(TIER_COLORS[nTier], 0.85 * (1.0 - r * r));
    }, 1);
    return canvas;
}

CCanvas CZentrix21WheelImages::SectorEdge(int nTier)
{
    CCanvas canvas(180, 180);
    canvas.Paint([nTier](double x, double y) {
        const double r = std::hypot(x - 90.0, y - 90.0);
        return r > 88.0 || r < 80.0 ? CLEAR : CCanvas::Color(TIER_COLORS[nTier]);
    });
    return canvas;
}

CCanvas CZentrix21WheelImages::Cover(int nTier)
{
    CCanvas canvas(200, 200);
    canvas.Paint([nTier](double x, double y) {
        const double r = std::hypot(x - 100.0, y - 100.0);
        if (r > 100.0)
            return CLEAR;
        if (r >= 90.0)
            return CCanvas::Color(TIER_COLORS[nTier]);
        return CCanvas::Mix(CCanvas::Color(0xFF202838), CCanvas::Color(0xFF0C1018), y / 200.0);
    });
    return canvas;
}

CCanvas CZentrix21WheelImages::SpiralSlice(int nTier, int nSlice)
{
    // An arc a quarter turn long, its radius growing along it: the slices together wind once round the sector.
    CCanvas canvas(180, 180);
    canvas.Paint([nTier, nSlice](double x, double y) {
        const double dx = x - 90.0, dy = y - 90.0;
        // Measures the angle from this slice's own start, a quarter turn further on for each
        // slice.
        double a = std::atan2(dy, dx) - nSlice * PI / 2.0;
        // A loop, since one turn may not be enough: slice 3 at -0.75 PI gives -2.25 PI, which
        // needs two turns to reach 1.75 PI.
        while (a < 0)
            a += 2.0 * PI;
        if (a > PI / 2.0)
            return CLEAR;
        // The radius grows by 15 a slice: slice 0 runs from 20 to 35 and slice 3 from 65 to 80, so
        // each slice starts where the last one ended. With 5 either side of the line, the
        // outermost point is at 85, inside the box's 90.
        const double dRadius = 20.0 + (nSlice * PI / 2.0 + a) / (2.0 * PI) * 60.0;
        return std::fabs(std::hypot(dx, dy) - dRadius) <= 5.0 ? CCanvas::Color(TIER_COLORS[nTier]) : CLEAR;
    });
    return canvas;
}

CCanvas CZentrix21WheelImages::TextShadow()
{
    CCanvas canvas(180, 60);
    canvas.Paint([](double x, double y) {
        return CCanvas::InRoundedRect(x, y, 4.0, 4.0, 176.0, 56.0, 16.0) ? WithAlpha(0xFF000000, 0.55) : CLEAR;
    });
    return canvas;
}

CCanvas CZentrix21WheelImages::Ticket()
{
    CCanvas canvas(180, 180);
    canvas.Paint([](double x, double y) {
        if (!CCanvas::InRoundedRect(x, y, 10.0, 40.0, 170.0, 140.0, 12.0))
            return CLEAR;
        // The inner rectangle is inset by 6 on each side, which leaves the gold as a frame.
        return CCanvas::InRoundedRect(x, y, 16.0, 46.0, 164.0, 134.0, 8.0) ? CCanvas::Color(0xFFFFF4D6)
                                                                            : CCanvas::Color(0xFFF2C14E);
    });
    return canvas;
}

CCanvas CZentrix21WheelImages::Face()
{
    // The sectors' centres in the wheel group of the definition (each sector a 180 x 180 box).
    static constexpr double SECTORS[6][2] = {{400, 140}, {625, 270}, {625, 530}, {400, 660}, {174, 530}, {174, 270}};
    CCanvas canvas(800, 800);
    canvas.Paint([](double x, double y) {
        const double r = std::hypot(x - 400.0, y - 400.0);
        if (r > 396.0)
            return CLEAR;
        if (r >= 386.0)
            return CCanvas::Color(0xFFB8923A);
        // Neighbouring centres are about 260 apart and the plates 88 in radius, so no two overlap
        // and the order of the search does not matter.
        for (const auto& c : SECTORS) {
            const double d = std::hypot(x - c[0], y - c[1]);
            if (d <= 88.0)
                return d >= 84.0 ? CCanvas::Color(0xFF5A4A2A)
                                 : CCanvas::Mix(CCanvas::Color(0xFF2A3450), CCanvas::Color(0xFF1A2036), d / 84.0);
        }
        return CCanvas::Mix(CCanvas::Color(0xFF161C2C), CCanvas::Color(0xFF0A0E18), r / 386.0);
    }, 2);
    return canvas;
}

void CZentrix21WheelImages::AddAll(std::vector<CBundleImages::SImage>& vec)
{
    for (int t = 0; t < TIERS; ++t) {
        const std::string strT = std::to_string(t);
        vec.push_back({DIR + "zx21_sector_highlight_" + strT + ".png", SectorLight(t)});
        vec.push_back({DIR + "zx21_sector_edge_" + strT + ".png", SectorEdge(t)});
        vec.push_back({DIR + "zx21_cover_" + strT + ".png", Cover(t)});
        for (int k = 0; k < SPIRAL_SLICES; ++k)
            vec.push_back({DIR + "zx21_spiral_" + strT + "_" + std::to_string(k) + ".png", SpiralSlice(t, k)});
    }
    vec.push_back({DIR + "zx21_text_shadow.png", TextShadow()});
    vec.push_back({DIR + "zx21_ticket.png", Ticket()});
    vec.push_back({DIR + "zx21_wheel_face.png", Face()});
}
