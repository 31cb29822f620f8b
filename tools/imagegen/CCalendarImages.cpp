/*
 * Draws small calendar pictures from shape tests over a 48 x 48 canvas. The day number alone
 * decides a picture: its remainder by 3 picks the shape, a remainder by 8 the colour, and its
 * quotient by 7 the number of dots. Both calendars share one painter, which asks a shape callback
 * whether a sample point is inside and whether that part is darker. AddAll appends the finished
 * canvases with their paths to the caller's list, the advent days first.
 */
#include "tools/imagegen/CCalendarImages.h"

#include <cmath>
#include <functional>
#include <string>

namespace {

constexpr CCanvas::Rgba CLEAR{0, 0, 0, 0};
constexpr double kPi = 3.14159265358979323846;

// The star is a fan of ten triangles around its centre, whose corners alternate between the outer
// and the inner radius. Angles start at -pi/2, which points up because y grows downwards: with
// centre (24, 23) and outer radius 18 the first tip is at (24, 5).
bool InStar(double x, double y, double cx, double cy, double dOuter, double dInner)
{
    for (int i = 0; i < 10; ++i) {
        const double a0 = -kPi / 2.0 + kPi * i / 5.0, a1 = -kPi / 2.0 + kPi * (i + 1) / 5.0;
        const double r0 = i % 2 == 0 ? dOuter : dInner, r1 = i % 2 == 0 ? dInner : dOuter;
        if (CCanvas::InTriangle(x, y, cx, cy, cx + r0 * std::cos(a0), cy + r0 * std::sin(a0), cx + r1 * std::cos(a1),
                                cy + r1 * std::sin(a1)))
            return true;
    }
    return false;
}

bool InShape(int nShape, double x, double y)
{
    switch (nShape) {
    case 0: // a bauble under its cap
        return CCanvas::InCircle(x, y, 24.0, 24.0, 15.0) || (x >= 20.0 && x < 28.0 && y >= 5.0 && y < 10.0);
    case 1:
        return InStar(x, y, 24.0, 23.0, 18.0, 7.5);
    default: // a tree on its trunk
        return CCanvas::InTriangle(x, y, 24.0, 4.0, 8.0, 36.0, 40.0, 36.0) || (x >= 21.0 && x < 27.0 && y >= 36.0 && y < 41.0);
    }
}

// The days of promo's shapes, with the parts drawn darker (the gift's ribbon, the coin's rim, the ticket's
// perforation) answered by bDark.
bool InPromoShape(int nShape, double x, double y, bool& bDark)
{
    switch (nShape) {
    case 0: // a gift box under its bow
        // This is set for points outside the gift too; DayPicture returns clear for those before
        // it looks at bDark.
        bDark = (x >= 21.0 && x < 27.0) || (y >= 18.0 && y < 22.0);
        return CCanvas::InRoundedRect(x, y, 8.0, 14.0, 40.0, 40.0, 3.0) || CCanvas::InCircle(x, y, 19.0, 10.0, 5.0) ||
               CCanvas::InCircle(x, y, 29.0, 10.0, 5.0);
    case 1: // a coin with its rim
        bDark = !CCanvas::InCircle(x, y, 24.0, 24.0, 13.0);
        return CCanvas::InCircle(x, y, 24.0, 24.0, 17.0);
    default: // a ticket with its notches and perforation
        bDark = x >= 31.0 && x < 33.0 && static_cast<int>(y) % 4 < 2;
        return CCanvas::InRoundedRect(x, y, 4.0, 12.0, 44.0, 36.0, 3.0) && !CCanvas::InCircle(x, y, 4.0, 24.0, 4.0) &&
               !CCanvas::InCircle(x, y, 44.0, 24.0, 4.0);
    }
}

using ShapeFunction = std::function<bool(double x, double y, bool& bDark)>;

CCanvas DayPicture(uint32_t uColour, int nDots, const ShapeFunction& fnShape)
{
    CCanvas canvas(48, 48);
    canvas.Paint([uColour, nDots, &fnShape](double x, double y) {
        // Dots are tested first, so they lie over the shape. The row is centred on x = 24 in steps
        // of 8: three dots sit at 16, 24 and 32.
        for (int i = 0; i < nDots; ++i)
            if (CCanvas::InCircle(x, y, 24.0 - 4.0 * (nDots - 1) + 8.0 * i, 45.0, 2.0))
                return CCanvas::Color(0xFFF4F0E0);
        bool bDark = false;
        if (!fnShape(x, y, bDark))
            return CLEAR;
        // On a canvas 48 high y / 96 stays below 0.5, so the colour darkens by less than half
        // towards the bottom.
        const CCanvas::Rgba colour = CCanvas::Mix(CCanvas::Color(uColour), CCanvas::Color(0xFF20262A), y / 96.0);
        return bDark ? CCanvas::Mix(colour, CCanvas::Color(0xFF20262A), 0.45) : colour;
    });
    return canvas;
}

const uint32_t s_colours[] = {0xFFE0533C, 0xFFF2C14E, 0xFF4FC08D, 0xFF5AA0E8, 0xFFD8607A, 0xFFB8C0C8, 0xFFE8B830,
                              0xFF9FD8D0};

} // namespace

CCanvas CCalendarImages::Day(int nDay)
{
    const int nShape = nDay % 3;
    // 3 and 8 share no divisor, so a pair of shape and colour comes back only after 24 days and no
    // two advent days have the same one.
    return DayPicture(s_colours[nDay % 8], nDay / 7 + 1, [nShape](double x, double y, bool&) {
        return InShape(nShape, x, y);
    });
}

CCanvas CCalendarImages::PromoDay(int nDay)
{
    const int nShape = nDay % 3;
    // Promo day 24 has the shape and colour of day 0 again; its four dots against one tell them
    // apart.
    return DayPicture(s_colours[(nDay + 3) % 8], nDay / 7 + 1, [nShape](double x, double y, bool& bDark) {
        return InPromoShape(nShape, x, y, bDark);
    });
}

void CCalendarImages::AddAll(std::vector<CBundleImages::SImage>& vec)
{
    for (int nDay = 0; nDay < DAYS; ++nDay)
        vec.push_back({"assets/ui/calendars/day_" + std::to_string(nDay) + ".png", Day(nDay)});
    for (int nDay = 0; nDay < PROMO_DAYS; ++nDay)
        vec.push_back({"assets/ui/calendars/promo_day_" + std::to_string(nDay) + ".png", PromoDay(nDay)});
}
