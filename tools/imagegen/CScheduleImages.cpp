/*
 * Draws small glyphs in white and gold, each from a rule that tells for a point whether it lies in
 * one of the glyph's parts. Parts that belong together overlap or touch, so no clear line opens
 * between them, and holes come from testing for clear first or from a smaller shape inside. AddAll
 * names the results with a common prefix, calling the star, chevron and bounty painters with
 * different arguments for their variants.
 */
#include "tools/imagegen/CScheduleImages.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr CCanvas::Rgba CLEAR{0, 0, 0, 0};
constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t GOLD = 0xFFF2C14E;
constexpr double PI = 3.14159265358979323846;

// Whether the point lies in the five-pointed star of outer radius r centred on (cx, cy), a point up.
bool InStar(double x, double y, double cx, double cy, double r)
{
    // The inner corners lie at 0.4 of the outer radius; a smaller factor would make the arms
    // thinner.
    const double inner = r * 0.4;
    for (int n = 0; n < 5; ++n) {
        // One arm per turn of the loop: the tip at a0 and the inner corners 36 degrees to either
        // side. Neighbouring arms share a corner, so together they close round the centre. With r
        // 7.5 round (8, 8.5) the first tip is at (8, 1) and the inner corners are 3 from the
        // centre.
        const double a0 = -PI / 2 + n * 2 * PI / 5;
        const double a1 = a0 + PI / 5;
        const double a2 = a0 - PI / 5;
        const double ox = cx + r * std::cos(a0), oy = cy + r * std::sin(a0);
        const double ix1 = cx + inner * std::cos(a1), iy1 = cy + inner * std::sin(a1);
        const double ix2 = cx + inner * std::cos(a2), iy2 = cy + inner * std::sin(a2);
        if (CCanvas::InTriangle(x, y, ox, oy, ix1, iy1, ix2, iy2) || CCanvas::InTriangle(x, y, cx, cy, ix1, iy1, ox, oy) ||
            CCanvas::InTriangle(x, y, cx, cy, ix2, iy2, ox, oy))
            return true;
    }
    return false;
}

} // namespace

CCanvas CScheduleImages::Pin()
{
    // A round head over a needle.
    CCanvas canvas(16, 16);
    canvas.Paint([](double x, double y) {
        // The needle starts at y = 8, inside the head, which ends at 10; its round end reaches y =
        // 16, the canvas's edge.
        if (CCanvas::InCircle(x, y, 8.0, 5.5, 4.5) || CCanvas::DistanceToSegment(x, y, 8.0, 8.0, 8.0, 15.0) <= 1.0)
            return CCanvas::Color(WHITE);
        return CLEAR;
    });
    return canvas;
}

CCanvas CScheduleImages::Trophy()
{
    // A cup with two handles on a stem and a foot.
    CCanvas canvas(16, 16);
    canvas.Paint([](double x, double y) {
        // The half width stays 4.5 down to y = 5 and then shrinks by 0.8 a pixel, to 2.1 at y = 8.
        // The max keeps the upper part from widening.
        const bool bCup = y >= 2.0 && y <= 8.0 && std::fabs(x - 8.0) <= 4.5 - std::max(0.0, y - 5.0) * 0.8;
        // The rings are centred on the cup's sides at x 3.5 and 12.5, so their inner halves vanish
        // into the cup and only the outer loops show.
        const bool bHandles = std::fabs(std::hypot(x - 3.5, y - 5.0) - 2.0) <= 0.7 ||
                              std::fabs(std::hypot(x - 12.5, y - 5.0) - 2.0) <= 0.7;
        const bool bStem = std::fabs(x - 8.0) <= 1.0 && y > 8.0 && y <= 12.0;
        const bool bFoot = std::fabs(x - 8.0) <= 4.0 && y > 12.0 && y <= 14.5;
        return bCup || bHandles || bStem || bFoot ? CCanvas::Color(GOLD) : CLEAR;
    });
    return canvas;
}

CCanvas CScheduleImages::Ticket()
{
    // A ticket with a notch on each side.
    CCanvas canvas(16, 16);
    canvas.Paint([](double x, double y) {
        if (!CCanvas::InRoundedRect(x, y, 1.0, 4.0, 15.0, 12.0, 1.5))
            return CLEAR;
        // The circles are centred on the ticket's left and right edges, so half of each cuts in, 2
        // pixels deep.
        if (CCanvas::InCircle(x, y, 1.0, 8.0, 2.0) || CCanvas::InCircle(x, y, 15.0, 8.0, 2.0))
            return CLEAR;
        return CCanvas::Color(WHITE);
    });
    return canvas;
}

CCanvas CScheduleImages::Star(bool bFilled)
{
    // The outline of a star, or the star filled.
    CCanvas canvas(16, 16);
    canvas.Paint([bFilled](double x, double y) {
        if (!InStar(x, y, 8.0, 8.5, 7.5))
            return CLEAR;
        // The outline is what a star of radius 5 leaves of the one of radius 7.5: 2.5 pixels at
        // the tips and 1 at the inner corners. Both variants have the same outer edge, so swapping
        // them does not shift the shape.
        return bFilled || !InStar(x, y, 8.0, 8.5, 5.0) ? CCanvas::Color(WHITE) : CLEAR;
    });
    return canvas;
}

CCanvas CScheduleImages::Kind(int nChevrons)
{
    // Chevrons pointing right: one for slow, two for turbo, three for hyper.
    CCanvas canvas(16, 16);
    canvas.Paint([nChevrons](double x, double y) {
        const double step = 4.0;
        // Centres the row on x = 8: one chevron starts at 6, two at 4, three at 2, where the last
        // ends at 14. The step equals a chevron's width, so the next starts where the one before
        // has its point. Four would start at 0 and lose their outer strokes at the canvas's edge;
        // zero leaves the picture clear.
        const double first = 8.0 - (nChevrons - 1) * step / 2.0 - 2.0;
        for (int n = 0; n < nChevrons; ++n) {
            const double ax = first + n * step;
            if (std::min(CCanvas::DistanceToSegment(x, y, ax, 3.5, ax + 4.0, 8.0),
                         CCanvas::DistanceToSegment(x, y, ax + 4.0, 8.0, ax, 12.5)) <= 1.1)
                return CCanvas::Color(WHITE);
        }
        return CLEAR;
    });
    return canvas;
}

CCanvas CScheduleImages::Flip()
{
    // Two arrows, one each way: the table flips.
    CCanvas canvas(16, 16);
    canvas.Paint([](double x, double y) {
        const bool bTop = CCanvas::DistanceToSegment(x, y, 2.0, 5.0, 12.0, 5.0) <= 1.0 ||
                          CCanvas::InTriangle(x, y, 11.0, 1.5, 15.0, 5.0, 11.0, 8.5);
        // This is the top arrow turned half round about (8, 8): its shaft from (2, 5) to (12, 5)
        // becomes (14, 11) to (4, 11). Keep the two in step when changing one.
        const bool bBottom = CCanvas::DistanceToSegment(x, y, 4.0, 11.0, 14.0, 11.0) <= 1.0 ||
                             CCanvas::InTriangle(x, y, 5.0, 7.5, 1.0, 11.0, 5.0, 14.5);
        return bTop || bBottom ? CCanvas::Color(WHITE) : CLEAR;
    });
    return canvas;
}

CCanvas CScheduleImages::Qualifier()
{
    // A seat won: a ticket with an arrow up.
    CCanvas canvas(16, 16);
    canvas.Paint([](double x, double y) {
        // The shaft starts at y = 5, inside the head that ends at 6, and stops at 9, a pixel above
        // the ticket.
        if (CCanvas::InTriangle(x, y, 8.0, 1.0, 3.5, 6.0, 12.5, 6.0) || (std::fabs(x - 8.0) <= 1.2 && y >= 5.0 &&
                                                                          y <= 9.0))
            return CCanvas::Color(WHITE);
        if (CCanvas::InRoundedRect(x, y, 2.0, 10.0, 14.0, 15.0, 1.0))
            return CCanvas::Color(WHITE);
        return CLEAR;
    });
    return canvas;
}

CCanvas CScheduleImages::Bounty(bool bJackpot)
{
    // Cross-hairs on a ring; the multiplier knock-out's have a gold centre.
    CCanvas canvas(16, 16);
    canvas.Paint([bJackpot](double x, double y) {
        const double r = std::hypot(x - 8.0, y - 8.0);
        // The gold disc ends at 2.5 and the hairs stop 3 from the centre, so they do not touch;
        // without it the middle stays clear.
        if (bJackpot && r <= 2.5)
            return CCanvas::Color(GOLD);
        // The ring covers radii 4.5 to 6.5, and the hairs below cross it on their way out to the
        // canvas's edge.
        const bool bRing = std::fabs(r - 5.5) <= 1.0;
        const bool bCross = (std::fabs(x - 8.0) <= 0.7 && (y <= 5.0 || y >= 11.0)) ||
                            (std::fabs(y - 8.0) <= 0.7 && (x <= 5.0 || x >= 11.0));
        return bRing || bCross ? CCanvas::Color(WHITE) : CLEAR;
    });
    return canvas;
}

CCanvas CScheduleImages::SortArrow()
{
    // A triangle pointing down; flipped, it points up.
    CCanvas canvas(10, 10);
    canvas.Paint([](double x, double y) {
        return CCanvas::InTriangle(x, y, 1.0, 2.5, 9.0, 2.5, 5.0, 8.0) ? CCanvas::Color(WHITE) : CLEAR;
    });
    return canvas;
}

CCanvas CScheduleImages::Chevron()
{
    // A chevron pointing down, 2 pixels thick.
    CCanvas canvas(16, 16);
    canvas.Paint([](double x, double y) {
        // The nearer of the two strokes decides; both end at (8, 10.5), which makes a closed,
        // rounded point.
        const double d =
            std::min(CCanvas::DistanceToSegment(x, y, 3.0, 5.5, 8.0, 10.5), CCanvas::DistanceToSegment(x, y, 8.0, 10.5, 13.0, 5.5));
        return d <= 1.0 ? CCanvas::Color(WHITE) : CLEAR;
    });
    return canvas;
}

void CScheduleImages::AddAll(std::vector<CBundleImages::SImage>& vec)
{
    const char* pszDir = "assets/lobby/images/";
    // Takes the canvas by value and moves it on, so the pixels of a freshly drawn picture need no
    // copy here.
    auto add = [&](const char* pszName, CCanvas canvas) {
        vec.push_back({std::string(pszDir) + "mtt_" + pszName + ".png", std::move(canvas)});
    };
    add("pin", Pin());
    add("trophy", Trophy());
    add("ticket", Ticket());
    add("star", Star(false));
    add("star_selected", Star(true));
    add("flip", Flip());
    add("hyper", Kind(3));
    add("qualifier", Qualifier());
    add("slow", Kind(1));
    add("turbo", Kind(2));
    add("bounty", Bounty(false));
    add("bounty_jppko", Bounty(true));
    add("sort_arrow", SortArrow());
    add("chevron", Chevron());
}
