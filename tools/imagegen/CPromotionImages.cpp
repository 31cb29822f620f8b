/*
 * Keeps a table from icon name to glyph, where a glyph is a yes-or-no test on a point of the unit
 * square and so has no size of its own. Icon looks a name up, scales the canvas's points down to
 * that square and paints white where the test holds. AddAll draws the button's gift by its own
 * name and then goes through IconNames, whose entries must match the table's keys exactly to get
 * their own glyph.
 */
#include "tools/imagegen/CPromotionImages.h"

#include <cmath>
#include <functional>
#include <map>

namespace {

constexpr CCanvas::Rgba CLEAR{0, 0, 0, 0};

// A glyph in a unit square: whether (u, v), both from 0 to 1, is inside.
using Shape = std::function<bool(double u, double v)>;

bool Ring(double u, double v, double cx, double cy, double r, double w)
{
    const double d = std::hypot(u - cx, v - cy);
    return d <= r && d >= r - w;
}

// Here w is the full width, half of it on each side of the segment, and the ends are round,
// reaching w / 2 past the end points.
bool Bar(double u, double v, double ax, double ay, double bx, double by, double w)
{
    return CCanvas::DistanceToSegment(u, v, ax, ay, bx, by) <= w / 2.0;
}

const std::map<std::string, Shape>& Shapes()
{
    // Built on the first call and kept, so the iterators and references that Icon takes from it
    // stay valid.
    static const std::map<std::string, Shape> shapes = {
        // A gift: the box, its lid and the ribbon's bow, the ribbon left clear.
        {"promotions", [](double u, double v) {
             const bool bBox = CCanvas::InRoundedRect(u, v, 0.12, 0.42, 0.88, 0.92, 0.06) ||
                               CCanvas::InRoundedRect(u, v, 0.06, 0.28, 0.94, 0.42, 0.04);
             const bool bBow = Ring(u, v, 0.38, 0.18, 0.12, 0.06) || Ring(u, v, 0.62, 0.18, 0.12, 0.06);
             // The gap for the ribbon cuts the box and lid only; the bow's two loops meet at u =
             // 0.5 and would lose their join if it cut them too.
             return (bBox && std::abs(u - 0.5) > 0.05) || bBow;
         }},
        // Two cards fanned.
        {"BestHands", [](double u, double v) {
             // The left card is solid and the right one an outline 0.06 thick, which keeps them
             // apart in a single colour.
             return CCanvas::InRoundedRect(u, v, 0.14, 0.18, 0.56, 0.86, 0.06) ||
                    (CCanvas::InRoundedRect(u, v, 0.44, 0.10, 0.86, 0.78, 0.06) &&
                     !CCanvas::InRoundedRect(u, v, 0.50, 0.16, 0.80, 0.72, 0.04));
         }},
        // A falling drop.
        {"PrizeDrop", [](double u, double v) {
             // The triangle's base lies inside the disc at v = 0.52, where the disc is about 0.26
             // wide to either side against the triangle's 0.25, so no corner sticks out.
             return CCanvas::InCircle(u, v, 0.5, 0.62, 0.28) ||
                    CCanvas::InTriangle(u, v, 0.5, 0.06, 0.25, 0.52, 0.75, 0.52);
         }},
        // A podium of three.
        {"Leaderboards", [](double u, double v) {
             // The blocks share their foot at 0.90, and the gaps of 0.03 between them come to
             // about 0.7 pixels at size 24.
             return CCanvas::InRoundedRect(u, v, 0.08, 0.50, 0.34, 0.90, 0.03) ||
                    CCanvas::InRoundedRect(u, v, 0.37, 0.22, 0.63, 0.90, 0.03) ||
                    CCanvas::InRoundedRect(u, v, 0.66, 0.62, 0.92, 0.90, 0.03);
         }},
        // A flag on its pole.
        {"Missions", [](double u, double v) {
             return Bar(u, v, 0.22, 0.08, 0.22, 0.92, 0.09) ||
                    CCanvas::InTriangle(u, v, 0.26, 0.10, 0.88, 0.30, 0.26, 0.52);
         }},
        // A cup on its stem and foot.
        {"CupSeries", [](double u, double v) {
             // The cut at v = 0.12 gives the disc a flat brim. The bowl ends at 0.56, so the stem
             // starting at 0.5 overlaps it.
             const bool bBowl = CCanvas::InCircle(u, v, 0.5, 0.22, 0.34) && v >= 0.12;
             return bBowl || Bar(u, v, 0.5, 0.5, 0.5, 0.78, 0.12) ||
                    CCanvas::InRoundedRect(u, v, 0.26, 0.78, 0.74, 0.90, 0.03);
         }},
        // A die showing three.
        {"PromoGames", [](double u, double v) {
             const bool bPip = CCanvas::InCircle(u, v, 0.30, 0.30, 0.08) || CCanvas::InCircle(u, v, 0.5, 0.5, 0.08) ||
                               CCanvas::InCircle(u, v, 0.70, 0.70, 0.08);
             return CCanvas::InRoundedRect(u, v, 0.10, 0.10, 0.90, 0.90, 0.14) && !bPip;
         }},
        // A cut diamond.
        {"ZentrixPromo", [](double u, double v) {
             // The first triangle is the part below the widest line at v = 0.36. The other two
             // split the crown above it along a diagonal, and both are needed to fill it.
             return CCanvas::InTriangle(u, v, 0.08, 0.36, 0.92, 0.36, 0.5, 0.92) ||
                    CCanvas::InTriangle(u, v, 0.08, 0.36, 0.28, 0.12, 0.72, 0.12) ||
                    CCanvas::InTriangle(u, v, 0.92, 0.36, 0.72, 0.12, 0.08, 0.36);
         }},
        // A lightning bolt.
        {"ZentBoost", [](double u, double v) {
             // The two halves overlap between v = 0.44 and 0.56, which joins them into one zigzag.
             return CCanvas::InTriangle(u, v, 0.62, 0.04, 0.22, 0.56, 0.56, 0.56) ||
                    CCanvas::InTriangle(u, v, 0.44, 0.44, 0.78, 0.44, 0.38, 0.96);
         }},
        // A calendar sheet with its rings.
        {"DailySpecials", [](double u, double v) {
             // The cut-out leaves a frame with a deep header; one day's square is put back inside
             // it below.
             const bool bSheet = CCanvas::InRoundedRect(u, v, 0.10, 0.18, 0.90, 0.90, 0.08) &&
                                 !CCanvas::InRoundedRect(u, v, 0.18, 0.40, 0.82, 0.82, 0.03);
             return bSheet || Bar(u, v, 0.32, 0.08, 0.32, 0.26, 0.08) || Bar(u, v, 0.68, 0.08, 0.68, 0.26, 0.08) ||
                    CCanvas::InRoundedRect(u, v, 0.26, 0.50, 0.46, 0.70, 0.02);
         }},
        // A ball with its seam.
        {"SportsPredictor", [](double u, double v) {
             return CCanvas::InCircle(u, v, 0.5, 0.5, 0.42) && !Ring(u, v, 0.5, 0.5, 0.24, 0.07) &&
                    std::abs(u - 0.5) > 0.035;
         }},
        // A clock face and its hands.
        {"BonusTime", [](double u, double v) {
             return Ring(u, v, 0.5, 0.5, 0.42, 0.10) || Bar(u, v, 0.5, 0.5, 0.5, 0.22, 0.08) ||
                    Bar(u, v, 0.5, 0.5, 0.70, 0.60, 0.08);
         }},
        // A card of three by three numbers.
        {"Bingo", [](double u, double v) {
             // Centres 0.28 apart with a radius of 0.11 leave 0.06 between neighbours, about 1.4
             // pixels at size 24.
             for (double cx : {0.22, 0.5, 0.78})
                 for (double cy : {0.22, 0.5, 0.78})
                     if (CCanvas::InCircle(u, v, cx, cy, 0.11))
                         return true;
             return false;
         }},
        // A stack of chips.
        {"Series", [](double u, double v) {
             // The corner radius equals half the chip's height, so the ends are fully round.
             for (double cy : {0.30, 0.52, 0.74})
                 if (CCanvas::InRoundedRect(u, v, 0.14, cy - 0.08, 0.86, cy + 0.08, 0.08))
                     return true;
             return false;
         }},
        // Steps up to the right.
        {"Phased", [](double u, double v) {
             return CCanvas::InRoundedRect(u, v, 0.08, 0.66, 0.92, 0.90, 0.02) ||
                    CCanvas::InRoundedRect(u, v, 0.36, 0.40, 0.92, 0.70, 0.02) ||
                    CCanvas::InRoundedRect(u, v, 0.64, 0.12, 0.92, 0.44, 0.02);
         }},
        // A crescent moon.
        {"HighrollerNights", [](double u, double v) {
             // The second disc, shifted up and to the right, bites the crescent out of the first.
             return CCanvas::InCircle(u, v, 0.46, 0.52, 0.38) && !CCanvas::InCircle(u, v, 0.64, 0.40, 0.32);
         }},
    };
    return shapes;
}

} // namespace

const std::vector<std::string>& CPromotionImages::IconNames()
{
    static const std::vector<std::string> names = {
        "BestHands", "PrizeDrop", "Leaderboards", "Missions", "CupSeries", "PromoGames", "ZentrixPromo", "ZentBoost",
        "DailySpecials", "SportsPredictor", "BonusTime", "Bingo", "Series", "Phased", "HighrollerNights"};
    return names;
}

CCanvas CPromotionImages::Icon(const std::string& strName, int nSize)
{
    const auto it = Shapes().find(strName);
    // Both branches must have the type Shape, so the fallback lambda is wrapped. A misspelt name
    // therefore raises no error and shows up only as a disc.
    const Shape shape = it != Shapes().end() ? it->second : Shape([](double u, double v) {
        return CCanvas::InCircle(u, v, 0.5, 0.5, 0.4);
    });
    CCanvas canvas(nSize, nSize);
    const double dSize = nSize;
    // At size 24 the point x = 12 becomes u = 0.5, the glyph's middle.
    canvas.Paint([&](double x, double y) {
        return shape(x / dSize, y / dSize) ? CCanvas::Color(0xFFFFFFFF) : CLEAR;
    });
    return canvas;
}

void CPromotionImages::AddAll(std::vector<CBundleImages::SImage>& vec)
{
    vec.push_back({"assets/ui/promotions/promo_button.png", Icon("promotions", 32)});
    for (const std::string& strName : IconNames())
        vec.push_back({"assets/ui/promotions/promo_icon_" + strName + ".png", Icon(strName, 24)});
}
