/*
 * Produces an animated gift scene in Spine's formats: one painted page, a text atlas that locates
 * its regions, and two JSON skeletons that animate them. The region constants tie these together:
 * Page paints inside their bounds, Atlas prints the same bounds, and the skeletons refer to
 * regions by name and repeat their sizes in their own text. Resizing or renaming a region
 * therefore also means editing the JSON by hand. AddAll hands over the page as an image and the
 * other three as texts, using the order of Paths.
 */
#include "tools/imagegen/CGiftSceneImages.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Rgba = CCanvas::Rgba;

constexpr Rgba CLEAR{0, 0, 0, 0};
const char* const FOLDER = "assets/spine/gift/";

// A region of the page: its name and bounds in pixels.
struct SRegion {
    const char* pszName;
    int x, y, w, h;
};
// Bounds are x, y, width and height on the page. At least 4 clear pixels separate neighbouring
// regions, so linear filtering does not mix one into the next. The names must equal the attachment
// names in the skeletons.
constexpr SRegion BOX{"box", 0, 0, 120, 88};
constexpr SRegion LID{"lid", 124, 0, 132, 32};
constexpr SRegion BOW{"bow", 124, 36, 64, 40};
constexpr SRegion SPARKLE{"sparkle", 192, 36, 32, 32};
constexpr SRegion GLOW{"glow", 0, 96, 128, 128};
// A region has to be listed here to appear in the atlas text, and needs its own branch in Page to
// be painted.
constexpr SRegion REGIONS[] = {BOX, LID, BOW, SPARKLE, GLOW};

bool Inside(const SRegion& r, double x, double y)
{
    // Right and bottom bounds are exclusive, so w and h are exact pixel counts: the box covers x
    // from 0 up to but not including 120.
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

// A premultiplied colour with its opacity scaled by a (0..1).
Rgba Faded(uint32_t argb, double a)
{
    Rgba c = CCanvas::Color(argb);
    // All four channels are scaled because the colour is premultiplied; clamping the factor keeps
    // the result a valid colour.
    for (double& v : c)
        v *= std::clamp(a, 0.0, 1.0);
    return c;
}

bool InEllipse(double x, double y, double cx, double cy, double rx, double ry)
{
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

// A red wrapped shape with a gold ribbon down its middle; u, v local pixels, w, h its size.
Rgba Wrapped(double u, double v, double w, double h, uint32_t top, uint32_t bottom)
{
    if (!CCanvas::InRoundedRect(u, v, 0.0, 0.0, w, h, 6.0))
        return CLEAR;
    // The ribbon is 18 pixels wide, with a darker strip of 2 pixels on either side. Measuring from
    // the middle puts it at 51 to 69 on the box and 57 to 75 on the lid; the skeleton centres both
    // parts, so the ribbons line up.
    if (std::fabs(u - w / 2.0) < 9.0)
        return CCanvas::Color(std::fabs(u - w / 2.0) > 7.0 ? 0xFFB8892A : 0xFFF2C14E);
    Rgba c = CCanvas::Mix(CCanvas::Color(top), CCanvas::Color(bottom), v / h);
    // A quarter-strength white line lights the top 3 pixels. The ribbon has already returned
    // above, so it stays unlit.
    if (v < 3.0)
        c = CCanvas::Over(c, Faded(0xFFFFFFFF, 0.25));
    return c;
}

Rgba Bow(double u, double v)
{
    const bool bLoop = InEllipse(u, v, 17.0, 20.0, 16.0, 13.0) || InEllipse(u, v, 47.0, 20.0, 16.0, 13.0);
    const bool bHole = InEllipse(u, v, 15.0, 20.0, 7.0, 5.0) || InEllipse(u, v, 49.0, 20.0, 7.0, 5.0);
    // Tests run from front to back: the knot covers the tails, and the tails cover the loops. The
    // loops come last, with their holes cut out to show what lies behind the bow.
    if (CCanvas::InCircle(u, v, 32.0, 21.0, 8.0))
        return CCanvas::Color(0xFFD9A23A);
    if (CCanvas::InTriangle(u, v, 28.0, 24.0, 18.0, 40.0, 26.0, 40.0) ||
        CCanvas::InTriangle(u, v, 36.0, 24.0, 46.0, 40.0, 38.0, 40.0))
        return CCanvas::Color(0xFFC99A36);
    if (bLoop && !bHole)
        return CCanvas::Color(0xFFF2C14E);
    return CLEAR;
}

// A four-pointed white star with a soft core.
Rgba Sparkle(double u, double v)
{
    const double dx = std::fabs(u - 16.0), dy = std::fabs(v - 16.0);
    // The sum of square roots gives inward-curving sides. Along an axis the star reaches 16
    // pixels, the edge of its region, but on the diagonal just 4, since 2 + 2 = 4.
    const double dStar = std::sqrt(dx) + std::sqrt(dy);
    const double dCore = std::hypot(dx, dy);
    double a = dStar <= 4.0 ? 1.0 : 0.0;
    // The core starts at 0.6 in the centre and fades out at 9 pixels. Taking the maximum leaves
    // the solid star as it is and lets the core fill the gaps between its points.
    a = std::max(a, 0.6 * std::max(0.0, 1.0 - dCore / 9.0));
    return Faded(0xFFFFF6D8, a);
}

// A gold halo fading outwards, with twelve soft rays.
Rgba Glow(double u, double v)
{
    // r is 0 at the centre and 1 at 64 pixels, the region's half width, so the halo ends before it
    // could be cut off by the region's edge.
    const double r = std::hypot(u - 64.0, v - 64.0) / 64.0;
    if (r >= 1.0)
        return CLEAR;
    // The factor swings between 0.4 and 1 twelve times around the circle, one ray per 30 degrees.
    // Inside r = 0.35 it is not applied, which keeps the centre even. At r = 0.5 the opacity runs
    // from 0.1 between rays to 0.25 on them.
    const double dRays = 0.7 + 0.3 * std::cos(12.0 * std::atan2(v - 64.0, u - 64.0));
    const double a = (1.0 - r) * (1.0 - r) * (r < 0.35 ? 1.0 : dRays);
    return Faded(0xFFFFD878, a);
}

std::string Bounds(const SRegion& r)
{
    // The box gives "box" on one line and "  bounds: 0, 0, 120, 88" on the next.
    return std::string(r.pszName) + "\n  bounds: " + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " +
           std::to_string(r.w) + ", " + std::to_string(r.h) + "\n";
}

} // namespace

std::vector<std::string> CGiftSceneImages::Paths()
{
    // AddAll picks these by position, so the order page, atlas, gift, sparkles must be kept.
    return {std::string(FOLDER) + "gift.png", std::string(FOLDER) + "gift.atlas", std::string(FOLDER) + "gift.json",
            std::string(FOLDER) + "sparkles.json"};
}

void CGiftSceneImages::AddAll(std::vector<CBundleImages::SImage>& vecImages, std::vector<CTableImages::SText>& vecTexts)
{
    const std::vector<std::string> vecPaths = Paths();
    vecImages.push_back({vecPaths[0], Page()});
    vecTexts.push_back({vecPaths[1], Atlas()});
    vecTexts.push_back({vecPaths[2], GiftSkeleton()});
    vecTexts.push_back({vecPaths[3], SparklesSkeleton()});
}

CCanvas CGiftSceneImages::Page()
{
    CCanvas canvas(PAGE_SIZE, PAGE_SIZE);
    // The regions do not overlap, so the order of the tests does not matter. Subtracting a
    // region's origin gives the painters local pixels, and whatever lies between regions stays
    // clear.
    canvas.Paint([](double x, double y) {
        if (Inside(BOX, x, y))
            return Wrapped(x - BOX.x, y - BOX.y, BOX.w, BOX.h, 0xFFD32F2F, 0xFF8E1B1B);
        if (Inside(LID, x, y))
            return Wrapped(x - LID.x, y - LID.y, LID.w, LID.h, 0xFFE53935, 0xFFB71C1C);
        if (Inside(BOW, x, y))
            return Bow(x - BOW.x, y - BOW.y);
        if (Inside(SPARKLE, x, y))
            return Sparkle(x - SPARKLE.x, y - SPARKLE.y);
        if (Inside(GLOW, x, y))
            return Glow(x - GLOW.x, y - GLOW.y);
        return CLEAR;
    });
    return canvas;
}

std::string CGiftSceneImages::Atlas()
{
    // The first line names the page file, as Paths does. "pma: false" fits the canvas, which
    // stores straight rather than premultiplied colour.
    std::string strText = "gift.png\nsize: " + std::to_string(PAGE_SIZE) + ", " + std::to_string(PAGE_SIZE) +
                          "\nfilter: Linear, Linear\npma: false\n";
    for (const SRegion& region : REGIONS)
        strText += Bounds(region);
    return strText;
}

// Attachments are placed by their centre, so half a part's height puts its base on its bone: 44
// for the box of 88, 16 for the lid of 32. The bow uses 18 instead of 20 and so sinks 2 units into
// the lid. Lid and bow descend from the box bone and follow its scaling and rocking. Intro ends at
// scale 1 and glow 0.5, where idle starts. Idle ends as it began; its glow turns 30 degrees, one
// ray spacing, so the loop shows no jump. Alpha belongs to slots, hence separate fades for lid and
// bow in "open".
std::string CGiftSceneImages::GiftSkeleton()
{
    // Up is positive y. The box stands on its bone (so that it grows from its base), the lid on the box's top and
    // the bow on the lid; the glow is centred behind them.
    return R"({"skeleton": {"spine": "4.1.00", "x": -128, "y": -100, "width": 256, "height": 256},
 "bones": [{"name": "root"},
           {"name": "glow", "parent": "root", "y": 30},
           {"name": "box", "parent": "root", "y": -40},
           {"name": "lid", "parent": "box", "y": 88},
           {"name": "bow", "parent": "lid", "y": 32}],
 "slots": [{"name": "glow", "bone": "glow", "attachment": "glow", "color": "ffffff80", "blend": "additive"},
           {"name": "box", "bone": "box", "attachment": "box"},
           {"name": "lid", "bone": "lid", "attachment": "lid"},
           {"name": "bow", "bone": "bow", "attachment": "bow"}],
 "skins": [{"name": "default", "attachments": {
   "glow": {"glow": {"width": 240, "height": 240}},
   "box": {"box": {"y": 44, "width": 120, "height": 88}},
   "lid": {"lid": {"y": 16, "width": 132, "height": 32}},
   "bow": {"bow": {"y": 18, "width": 64, "height": 40}}}}],
 "animations": {
   "intro": {
     "bones": {"box": {"scale": [{"time": 0, "x": 0.2, "y": 0.2}, {"time": 0.6, "x": 1.1, "y": 1.1},
                                 {"time": 0.8, "x": 0.95, "y": 0.95}, {"time": 1, "x": 1, "y": 1}]}},
     "slots": {"glow": {"alpha": [{"time": 0, "value": 0}, {"time": 1, "value": 0.5}]}}},
   "idle": {
     "bones": {"box": {"rotate": [{"time": 0, "value": 0}, {"time": 0.3, "value": -3}, {"time": 0.9, "value": 3},
                                  {"time": 1.2, "value": 0}]},
               "lid": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.6, "x": 0, "y": 5},
                                     {"time": 1.2, "x": 0, "y": 0}]},
               "glow": {"rotate": [{"time": 0, "value": 0}, {"time": 1.2, "value": 30}]}},
     "slots": {"glow": {"alpha": [{"time": 0, "value": 0.5}, {"time": 0.6, "value": 0.8}, {"time": 1.2, "value": 0.5}]}}},
   "open": {
     "bones": {"box": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.2, "x": 1.08, "y": 0.92},
                                 {"time": 0.4, "x": 1, "y": 1}]},
               "lid": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.5, "x": 30, "y": 90},
                                     {"time": 1, "x": 60, "y": 150}],
                       "rotate": [{"time": 0, "value": 0}, {"time": 1, "value": -40}]},
               "glow": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 1.5, "y": 1.5}]}},
     "slots": {"glow": {"alpha": [{"time": 0, "value": 0.8}, {"time": 1, "value": 1}]},
               "lid": {"alpha": [{"time": 0.6, "value": 1}, {"time": 1, "value": 0}]},
               "bow": {"alpha": [{"time": 0.6, "value": 1}, {"time": 1, "value": 0}]}}}}}
)";
}

std::string CGiftSceneImages::SparklesSkeleton()
{
    // The gift's bounds, so that both animations line up in boxes of one size. Each sparkle turns a quarter (its
    // own symmetry) per loop and shows in its own part of it.
    return R"({"skeleton": {"spine": "4.1.00", "x": -128, "y": -100, "width": 256, "height": 256},
 "bones": [{"name": "root"},
           {"name": "s1", "parent": "root", "x": -92, "y": 70},
           {"name": "s2", "parent": "root", "x": 96, "y": 30},
           {"name": "s3", "parent": "root", "x": -70, "y": -60},
           {"name": "s4", "parent": "root", "x": 62, "y": 120}],
 "slots": [{"name": "s1", "bone": "s1", "attachment": "sparkle", "color": "ffffff00"},
           {"name": "s2", "bone": "s2", "attachment": "sparkle", "color": "ffffff00"},
           {"name": "s3", "bone": "s3", "attachment": "sparkle", "color": "ffffff00"},
           {"name": "s4", "bone": "s4", "attachment": "sparkle", "color": "ffffff00"}],
 "skins": [{"name": "default", "attachments": {
   "s1": {"sparkle": {"width": 32, "height": 32}}, "s2": {"sparkle": {"width": 24, "height": 24}},
   "s3": {"sparkle": {"width": 28, "height": 28}}, "s4": {"sparkle": {"width": 20, "height": 20}}}}],
 "animations": {
   "twinkle": {
     "bones": {"s1": {"rotate": [{"time": 0, "value": 0}, {"time": 1.6, "value": 90}]},
               "s2": {"rotate": [{"time": 0, "value": 0}, {"time": 1.6, "value": -90}]},
               "s3": {"rotate": [{"time": 0, "value": 0}, {"time": 1.6, "value": 90}]},
               "s4": {"rotate": [{"time": 0, "value": 0}, {"time": 1.6, "value": -90}]}},
     "slots": {"s1": {"alpha": [{"time": 0, "value": 0}, {"time": 0.4, "value": 1}, {"time": 0.8, "value": 0}]},
               "s2": {"alpha": [{"time": 0.4, "value": 0}, {"time": 0.8, "value": 1}, {"time": 1.2, "value": 0}]},
               "s3": {"alpha": [{"time": 0.8, "value": 0}, {"time": 1.2, "value": 1}, {"time": 1.6, "value": 0}]},
               "s4": {"alpha": [{"time": 0, "value": 0.6}, {"time": 0.2, "value": 0}, {"time": 1.2, "value": 0},
                                {"time": 1.6, "value": 0.6}]}}}}}
)";
}
