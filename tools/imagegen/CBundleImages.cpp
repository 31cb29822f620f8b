/*
 * Draws the client's interface pictures from shape tests and gathers them, with their bundle
 * paths, into one list. Each drawing method makes its own canvas and hands Paint a callback that
 * returns the colour at a point; the callback tests layers from the top one down, so the order of
 * its returns decides what covers what. DrawAll is the entry: it adds the pictures drawn here,
 * then passes the same vector to the other image classes, which add theirs. The drawing methods
 * share only constant tables and helpers, so each can be called alone.
 */
#include "tools/imagegen/CBundleImages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <numbers>
#include <optional>

#include "tools/imagegen/CLoyaltyImages.h"
#include "tools/imagegen/CCalendarImages.h"
#include "tools/imagegen/CTeamCollectorImages.h"
#include "tools/imagegen/CNotificationImages.h"
#include "tools/imagegen/CPromotionImages.h"
#include "tools/imagegen/CScheduleImages.h"
#include "tools/imagegen/CSettingsImages.h"
#include "tools/imagegen/CMttLobbyImages.h"
#include "tools/imagegen/CMttLobbyViewImages.h"
#include "tools/imagegen/CPlayBonusImages.h"
#include "tools/imagegen/CZentrix21WheelImages.h"
#include "tools/imagegen/CBonusTimeImages.h"
#include "tools/imagegen/CMysterySpinImages.h"
#include "tools/imagegen/CPromoClimbImages.h"
#include "tools/imagegen/CTumbloImages.h"
#include "tools/imagegen/CZentrixImages.h"
#include "tools/imagegen/CVortan20SceneImages.h"
#include "tools/imagegen/CZentrixDrawImages.h"

namespace {

using Rgba = CCanvas::Rgba;

constexpr Rgba CLEAR{0, 0, 0, 0};

// A white spade in a unit box (x and y in 0..1 from the top-left): two lobes, a point and a flared stem.
bool InSpade(double x, double y)
{
    // The stem's tip at y 0.45 starts inside the point's triangle, whose base is at 0.56, so no
    // gap shows between them. The lobes touch at x 0.50 and reach out to 0.10 and 0.90.
    return CCanvas::InCircle(x, y, 0.30, 0.58, 0.20) || CCanvas::InCircle(x, y, 0.70, 0.58, 0.20) ||
           CCanvas::InTriangle(x, y, 0.50, 0.0, 0.115, 0.56, 0.885, 0.56) ||
           CCanvas::InTriangle(x, y, 0.50, 0.45, 0.30, 1.0, 0.70, 1.0);
}

} // namespace

// The design is laid out for 256 pixels. Distances are divided by s before they are compared, so
// the same radii hold for any nSize. The rings are tested from the outside in, and each test
// relies on the larger radii having returned already.
CCanvas CBundleImages::Logo(int nSize)
{
    CCanvas canvas(nSize, nSize);
    const double s = nSize / 256.0;
    const double c = nSize / 2.0;
    canvas.Paint([=](double x, double y) {
        const double r = std::hypot(x - c, y - c) / s;
        if (r > 124)
            return CLEAR;
        if (r > 120)
            return CCanvas::Color(0xFF9C7220); // outer edge
        if (r > 94) {
            // Eight ivory inserts in the gold rim, each 22 degrees wide, centred on the eight directions.
            const double angle = std::atan2(y - c, x - c) * 180.0 / std::numbers::pi + 360.0;
            // Folds the angle into -22.5 to 22.5 degrees from the nearest of the eight directions.
            // The 360 added above keeps fmod's input positive. A point at 50 degrees gives 410 +
            // 22.5 = 432.5, remainder 27.5, offset 5, so it is ivory; one at 60 degrees gives 15
            // and stays gold.
            const double offset = std::fmod(angle + 22.5, 45.0) - 22.5;
            if (r > 98 && r < 117 && std::fabs(offset) < 11.0)
                return CCanvas::Color(0xFFF5ECD2);
            // Runs from 0 at the rim's inner radius of 94 to 1 at 120, where the outer edge takes
            // over.
            return CCanvas::Mix(CCanvas::Color(0xFFE8BE55), CCanvas::Color(0xFFC8952F), (r - 94) / 26.0);
        }
        if (r > 88)
            return CCanvas::Color(0xFFB9872B); // inner ring
        const Rgba felt = CCanvas::Mix(CCanvas::Color(0xFF23875B), CCanvas::Color(0xFF135639), r / 88.0);
        // The spade fills a 100 x 110 box in the middle of the felt.
        const double u = ((x - c) / s + 50.0) / 100.0;
        // 58 rather than 55 puts the box from 58 units above the centre to 52 below, so the spade
        // sits 3 units higher than an exact centring would place it.
        const double v = ((y - c) / s + 58.0) / 110.0;
        if (u >= 0 && u <= 1 && v >= 0 && v <= 1 && InSpade(u, v))
            return CCanvas::Color(0xFFFFFFFF);
        return felt;
    });
    return canvas;
}

// The body is tested before the border because it lies within the border's shape; the other way
// round the border colour would fill the whole panel. The inner radius is one less than the outer,
// which keeps the border one pixel wide round the corners too.
CCanvas CBundleImages::Panel()
{
    CCanvas canvas(48, 48);
    canvas.Paint([](double x, double y) {
        if (CCanvas::InRoundedRect(x, y, 1, 1, 47, 47, 11))
            return CCanvas::Color(0xF8141A1F);
        if (CCanvas::InRoundedRect(x, y, 0, 0, 48, 48, 12))
            return CCanvas::Color(0xFF2E7D5B);
        return CLEAR;
    });
    return canvas;
}

CCanvas CBundleImages::Button(int nState)
{
    struct SLook {
        uint32_t top, bottom, border;
    };
    // The order of the rows is the state number, and DrawAll's list of file names follows the same
    // order, so a change here must be made there as well.
    static const SLook s_looks[] = {
        {0xFF2FA36B, 0xFF1E7A4E, 0xFF145237}, // normal
        {0xFF45BE82, 0xFF2A9461, 0xFF1B6645}, // hovered: lighter
        {0xFF1E7A4E, 0xFF175F3D, 0xFF0F4029}, // pressed: darker
        {0xFF707975, 0xFF565E5A, 0xFF444A47}, // disabled: grey
    };
    // The mask wraps any number into the four rows: 4 reads row 0 and -1 reads row 3. It works
    // only while the table has exactly four rows.
    const SLook look = s_looks[nState & 3];
    CCanvas canvas(96, 40);
    canvas.Paint([look](double x, double y) {
        if (CCanvas::InRoundedRect(x, y, 1, 1, 95, 39, 7)) {
            // A one-pixel light line under the top edge, then the gradient.
            const Rgba body = CCanvas::Mix(CCanvas::Color(look.top), CCanvas::Color(look.bottom), (y - 1) / 38.0);
            return y < 2 ? CCanvas::Over(body, CCanvas::Color(0x40FFFFFF)) : body;
        }
        if (CCanvas::InRoundedRect(x, y, 0, 0, 96, 40, 8))
            return CCanvas::Color(look.border);
        return CLEAR;
    });
    return canvas;
}

// The radius is half the height, which makes the ends half circles. The track is see-through
// white, while the fill is an opaque gradient from top to bottom.
CCanvas CBundleImages::Bar(bool bFill)
{
    CCanvas canvas(32, 12);
    canvas.Paint([bFill](double x, double y) {
        if (!CCanvas::InRoundedRect(x, y, 0, 0, 32, 12, 6))
            return CLEAR;
        if (!bFill)
            return CCanvas::Color(0x40FFFFFF);
        return CCanvas::Mix(CCanvas::Color(0xFFF7D070), CCanvas::Color(0xFFE0A83A), y / 12.0);
    });
    return canvas;
}

CCanvas CBundleImages::Dot()
{
    CCanvas canvas(16, 16);
    canvas.Paint([](double x, double y) {
        const double r = std::hypot(x - 8.0, y - 8.0);
        // Solid to a radius of 5, fading out by 7.5.
        const double a = r <= 5.0 ? 1.0 : r >= 7.5 ? 0.0 : 1.0 - (r - 5.0) / 2.5;
        // The colour channels fall together with the alpha, so the fading rim is white scaled by
        // its own coverage. At a radius of 6 all four are 0.6.
        return Rgba{a, a, a, a};
    });
    return canvas;
}

CCanvas CBundleImages::TimerBar()
{
    CCanvas canvas(256, 24);
    canvas.Paint([](double x, double y) {
        return CCanvas::InRoundedRect(x, y, 0, 0, 256, 24, 12) ? CCanvas::Color(0xFFFFFFFF) : CLEAR;
    });
    return canvas;
}

// The outer radius is half the canvas, so the ring touches all four sides.
CCanvas CBundleImages::Ring()
{
    CCanvas canvas(128, 128);
    canvas.Paint([](double x, double y) {
        const double r = std::hypot(x - 64.0, y - 64.0);
        return r <= 64.0 && r >= 50.0 ? CCanvas::Color(0xFFFFFFFF) : CLEAR;
    });
    return canvas;
}

CCanvas CBundleImages::Stick()
{
    // An upright white bar with fully rounded ends: one segment of the digit cell, tinted by its colour.
    CCanvas canvas(10, 40);
    canvas.Paint([](double x, double y) {
        return CCanvas::InRoundedRect(x, y, 0, 0, 10, 40, 5) ? CCanvas::Color(0xFFFFFFFF) : CLEAR;
    });
    return canvas;
}

CCanvas CBundleImages::Chips()
{
    // Three 40 x 40 chips side by side (at x 0, 42 and 84): a coloured disc, a white ring of six notches and a
    // darker centre, for the hand-made chips skeleton's atlas.
    static const uint32_t s_colours[3][2] = {{0xFFC62828, 0xFF8E1B1B}, {0xFF1565C0, 0xFF0D3F7A}, {0xFF2E7D32, 0xFF1B4D1E}};
    CCanvas canvas(128, 64);
    canvas.Paint([](double x, double y) {
        // Each chip owns a column 42 pixels wide: x = 50 falls in chip 1, whose centre is at 62.
        // The two spare columns between chips belong to the chip on their left and come out clear
        // by the radius test. From x = 126 on the index is 3, which the next test rejects before
        // it can reach the colour table.
        const int chip = static_cast<int>(x) / 42;
        if (chip > 2 || y >= 40.0)
            return CLEAR;
        const double dx = x - (chip * 42 + 20.0), dy = y - 20.0;
        const double r = std::hypot(dx, dy);
        if (r > 19.5)
            return CLEAR;
        const double angle = std::atan2(dy, dx) + 3.14159265358979;
        // Adding half a turn makes the angle run from 0 to a full turn, which is scaled to 0 to 6,
        // and the fraction tells the place within one sixth. The first 0.35 of each sixth is
        // white, or 21 of every 60 degrees: 70 degrees gives 1.17, fraction 0.17, so it is a
        // notch.
        const bool notch = r > 14.0 && r < 18.5 && std::fmod(angle * 6.0 / (2 * 3.14159265358979), 1.0) < 0.35;
        if (notch)
            return CCanvas::Color(0xFFFFFFFF);
        return CCanvas::Color(r < 11.0 ? s_colours[chip][1] : s_colours[chip][0]);
    });
    return canvas;
}

CCanvas CBundleImages::Emotes()
{
    // Eight 64 x 64 faces in a row: a coloured disc, two eyes and a mouth whose curve differs from face to face.
    static const uint32_t s_colors[] = {0xFFF2C230, 0xFFE8783A, 0xFF4FB3D9, 0xFF7AC05A,
                                        0xFFD95A8C, 0xFF9A7BD6, 0xFFE0E0E0, 0xFFD94A3A};
    CCanvas canvas(64 * 8, 64);
    canvas.Paint([](double x, double y) {
        // The cap keeps the index inside the eight colours even for a point on the right edge, x =
        // 512.
        const int nFace = std::min(7, static_cast<int>(x / 64.0));
        const double u = x - nFace * 64.0;
        if (!CCanvas::InCircle(u, y, 32.0, 32.0, 28.0))
            return CLEAR;
        if (CCanvas::InCircle(u, y, 22.0, 25.0, 4.0) || CCanvas::InCircle(u, y, 42.0, 25.0, 4.0))
            return CCanvas::Color(0xFF202020);
        // The mouth: a band along a parabola that bends from a frown (face 0) to a smile (face 7).
        const double dBend = 0.04 - 0.0114 * nFace;
        // Since y grows downward, a positive bend is a frown. Taking off 100 times the bend makes
        // each curve pass through y = 43 at 10 pixels either side of the middle, so the mouths
        // keep their height. Face 0 has its middle at 39 and its ends near 44.8; face 7 has its
        // middle near 47 and its ends near 41.3.
        const double dMouth = 43.0 + dBend * (u - 32.0) * (u - 32.0) - dBend * 100.0;
        if (u > 20.0 && u < 44.0 && std::fabs(y - dMouth) < 2.5)
            return CCanvas::Color(0xFF202020);
        return CCanvas::Color(s_colors[nFace]);
    });
    return canvas;
}

CCanvas CBundleImages::RevealEye()
{
    constexpr double CX = 19.0, CY = 26.5;
    CCanvas canvas(38, 53);
    canvas.Paint([](double x, double y) {
        if (!CCanvas::InCircle(x, y, CX, CY, 15.0))
            return CLEAR;
        // The almond: where two large circles above and below the middle overlap.
        const bool bEye = CCanvas::InCircle(x, y, CX, CY - 7.0, 13.0) && CCanvas::InCircle(x, y, CX, CY + 7.0, 13.0);
        // The overlap reaches 13 - 7 = 6 pixels up and down and about 11 to each side, so the iris
        // of radius 5 fits within it. The pupil comes before the iris, which would otherwise cover
        // it.
        if (!bEye)
            return CCanvas::Color(0xE0101820);
        if (CCanvas::InCircle(x, y, CX, CY, 2.2))
            return CCanvas::Color(0xFF101010);
        if (CCanvas::InCircle(x, y, CX, CY, 5.0))
            return CCanvas::Color(0xFF3A8FD9);
        return CCanvas::Color(0xFFF4F4F4);
    });
    return canvas;
}

namespace {

// One playing card of the banner's fan: turned by dAngle (radians) round the bottom middle (px, py) of its
// w x h box; its colour at (x, y), or nothing outside it.
std::optional<Rgba> FanCard(double x, double y, double px, double py, double w, double h, double dAngle, bool bRed)
{
    const double dx = x - px, dy = y - py;
    // Turns the point back by dAngle instead of turning the card, so the tests below work on an
    // upright box: u runs across from -w/2 to w/2 and v from -h at the top to 0 at the pivot. A
    // positive angle leans the card to the right.
    const double u = dx * std::cos(-dAngle) - dy * std::sin(-dAngle);
    const double v = dx * std::sin(-dAngle) + dy * std::cos(-dAngle);
    if (!CCanvas::InRoundedRect(u, v, -w / 2, -h, w / 2, 0, w * 0.1))
        return std::nullopt;
    if (!CCanvas::InRoundedRect(u, v, -w / 2 + 1.5, -h + 1.5, w / 2 - 1.5, -1.5, w * 0.1))
        return CCanvas::Color(0xFF9AA3A0);
    if (CCanvas::InCircle(u, v, 0, -h / 2, w * 0.18))
        return CCanvas::Color(bRed ? 0xFFC62828 : 0xFF1A1A1A);
    return CCanvas::Color(0xFFFBFAF5);
}

} // namespace

// Sizes of the cards and chips come from the height alone, so they keep their proportions in both
// the wide and the tall banner; only their places along x follow the width. Cards are tested
// before chips, so they lie in front where the two meet.
CCanvas CBundleImages::StaticBanner(int nWidth, int nHeight)
{
    CCanvas canvas(nWidth, nHeight);
    const double w = nWidth, h = nHeight;
    canvas.Paint([w, h](double x, double y) -> Rgba {
        if (!CCanvas::InRoundedRect(x, y, 0, 0, w, h, 14))
            return CLEAR;
        if (!CCanvas::InRoundedRect(x, y, 3, 3, w - 3, h - 3, 11))
            return CCanvas::Color(0xFFE0A83A);
        // The fan: three cards round one point, the right one on top.
        const double px = w * 0.80, py = h * 0.86, cw = h * 0.40, ch = h * 0.58;
        // The first card hit returns, so the first angle, the right-leaning card, is the top one.
        // An empty result means the point missed that card and the next is tried. The middle card
        // is the black one.
        const double angles[] = {0.35, 0.0, -0.35};
        for (int i = 0; i < 3; ++i) {
            if (std::optional<Rgba> card = FanCard(x, y, px, py, cw, ch, angles[i], i != 1))
                return *card;
        }
        // The chip stack: four red chips seen from the side, the top one with its white edge marks.
        const double cx = w * 0.62, rx = h * 0.16, ry = h * 0.06;
        // Goes from the top chip down, so that a higher chip hides the one under it. At a height
        // of 160 the centres are 11.2 pixels apart and each ellipse is 19.2 tall, so they overlap
        // into a stack.
        for (int i = 3; i >= 0; --i) {
            const double cy = h * 0.78 - i * h * 0.07;
            const double ex = (x - cx) / rx, ey = (y - cy) / ry;
            if (ex * ex + ey * ey <= 1.0) {
                // Only the top chip has marks, near its rim. Adding 7 keeps the angle positive for
                // fmod, and a third of every 0.9 radians is white.
                const bool bMark = i == 3 && ex * ex + ey * ey > 0.55 && std::fmod(std::atan2(ey, ex) + 7.0, 0.9) < 0.3;
                return CCanvas::Color(bMark ? 0xFFFFFFFF : (ey < 0 ? 0xFFD63A3A : 0xFF9E1F1F));
            }
        }
        // The felt, lighter on the left where the text of a promotion would sit.
        return CCanvas::Mix(CCanvas::Color(0xFF23875B), CCanvas::Color(0xFF0B3B28), x / w);
    });
    return canvas;
}

CCanvas CBundleImages::SliderTrack()
{
    CCanvas canvas(64, 8);
    canvas.Paint([](double x, double y) {
        // White, so that the slider's background and fill colours tint it.
        return CCanvas::InRoundedRect(x, y, 0, 0, 64, 8, 4) ? CCanvas::Color(0xFFFFFFFF) : CLEAR;
    });
    return canvas;
}

// The face of radius 8.5 is tested first, which leaves a grey rim 1.5 pixels wide from the disc of
// radius 10.
CCanvas CBundleImages::SliderThumb()
{
    CCanvas canvas(20, 20);
    canvas.Paint([](double x, double y) {
        if (CCanvas::InCircle(x, y, 10, 10, 8.5))
            return CCanvas::Mix(CCanvas::Color(0xFFFFFFFF), CCanvas::Color(0xFFD8DDE0), y / 20.0);
        if (CCanvas::InCircle(x, y, 10, 10, 10))
            return CCanvas::Color(0xFF5A6166);
        return CLEAR;
    });
    return canvas;
}

CCanvas CBundleImages::SliderButton(bool bPlus)
{
    CCanvas canvas(20, 20);
    canvas.Paint([bPlus](double x, double y) {
        // The half-open ranges make the bar 10 x 2 and the stem 2 x 10, both centred on (10, 10).
        // They are tested before the disc so that the sign shows on it.
        const bool bar = x >= 5 && x < 15 && y >= 9 && y < 11;
        const bool stem = bPlus && x >= 9 && x < 11 && y >= 5 && y < 15;
        if (bar || stem)
            return CCanvas::Color(0xFFFFFFFF);
        return CCanvas::InCircle(x, y, 10, 10, 10) ? CCanvas::Color(0xFF2E7D5B) : CLEAR;
    });
    return canvas;
}

CCanvas CBundleImages::CheckBox(bool bOn)
{
    CCanvas canvas(18, 18);
    // The tick comes first, then the fill, then the border, each lying over the next. Its first
    // two triangles form the short arm and the last two the long one; they share edges, so the
    // arms join without a gap.
    canvas.Paint([bOn](double x, double y) {
        // A tick from (4, 9) down to (7.5, 13) and up to (14, 5), two pixels thick.
        if (bOn && (CCanvas::InTriangle(x, y, 3.5, 9.5, 5, 8, 8, 13.5) || CCanvas::InTriangle(x, y, 5, 8, 7.5, 11, 8, 13.5) ||
                    CCanvas::InTriangle(x, y, 7.5, 11, 13, 4, 14.5, 5.5) ||
                    CCanvas::InTriangle(x, y, 7.5, 11, 14.5, 5.5, 8, 13.5)))
            return CCanvas::Color(0xFFFFFFFF);
        if (CCanvas::InRoundedRect(x, y, 1.5, 1.5, 16.5, 16.5, 2.5))
            return CCanvas::Color(bOn ? 0xFF2FA36B : 0xFF1B2126);
        if (CCanvas::InRoundedRect(x, y, 0, 0, 18, 18, 4))
            return CCanvas::Color(bOn ? 0xFF1E7A4E : 0xFF8A9398);
        return CLEAR;
    });
    return canvas;
}

// Switching on adds the middle dot and recolours the rim, while the dark disc between them stays
// the same.
CCanvas CBundleImages::Radio(bool bOn)
{
    CCanvas canvas(18, 18);
    canvas.Paint([bOn](double x, double y) {
        if (bOn && CCanvas::InCircle(x, y, 9, 9, 4))
            return CCanvas::Color(0xFF2FA36B);
        if (CCanvas::InCircle(x, y, 9, 9, 7.5))
            return CCanvas::Color(0xFF1B2126);
        if (CCanvas::InCircle(x, y, 9, 9, 9))
            return CCanvas::Color(bOn ? 0xFF2FA36B : 0xFF8A9398);
        return CLEAR;
    });
    return canvas;
}

CCanvas CBundleImages::ToggleBack(int nState)
{
    static const uint32_t s_fills[] = {0xFF4A5256, 0xFF2FA36B, 0xFF33393C};
    // Folds any state into the three fills: 3 reads as off and 4 as on, and a negative number
    // reads as its positive one.
    const uint32_t fill = s_fills[std::abs(nState) % 3];
    CCanvas canvas(48, 24);
    canvas.Paint([fill](double x, double y) {
        return CCanvas::InRoundedRect(x, y, 0, 0, 48, 24, 12) ? CCanvas::Color(fill) : CLEAR;
    });
    return canvas;
}

// The 18-pixel thumb is smaller than the 24-pixel height of the toggle's back, and its shading
// runs from top to bottom.
CCanvas CBundleImages::ToggleThumb()
{
    CCanvas canvas(18, 18);
    canvas.Paint([](double x, double y) {
        return CCanvas::InCircle(x, y, 9, 9, 9) ? CCanvas::Mix(CCanvas::Color(0xFFFFFFFF), CCanvas::Color(0xFFE4E8EA), y / 18.0)
                                                 : CLEAR;
    });
    return canvas;
}

// Adds twelve entries to the end of the vector and leaves what is already there. The numbers given
// to ToggleBack must match the off, on and disabled file names.
void CBundleImages::AddInputControlImages(std::vector<SImage>& vec)
{
    vec.push_back({"assets/common/images/slider_track.png", SliderTrack()});
    vec.push_back({"assets/common/images/slider_thumb.png", SliderThumb()});
    vec.push_back({"assets/common/images/slider_minus.png", SliderButton(false)});
    vec.push_back({"assets/common/images/slider_plus.png", SliderButton(true)});
    vec.push_back({"assets/common/images/checkbox_off.png", CheckBox(false)});
    vec.push_back({"assets/common/images/checkbox_on.png", CheckBox(true)});
    vec.push_back({"assets/common/images/radio_off.png", Radio(false)});
    vec.push_back({"assets/common/images/radio_on.png", Radio(true)});
    vec.push_back({"assets/common/images/toggle_off.png", ToggleBack(0)});
    vec.push_back({"assets/common/images/toggle_on.png", ToggleBack(1)});
    vec.push_back({"assets/common/images/toggle_disabled.png", ToggleBack(2)});
    vec.push_back({"assets/common/images/toggle_thumb.png", ToggleThumb()});
}

std::vector<CBundleImages::SImage> CBundleImages::DrawAll()
{
    // Entries given only a path and a canvas keep the default PNG level of 9.
    std::vector<SImage> vec;
    vec.push_back({"assets/startup/images/logo.png", Logo(256)});
    vec.push_back({"icons/ketrapoker-256.png", Logo(256)});
    vec.push_back({"assets/common/images/panel.png", Panel()});
    // Button(i) is stored under name i, so these names must keep the order of the looks in Button.
    static const char* const s_states[] = {"normal", "over", "pressed", "disabled"};
    for (int i = 0; i < 4; ++i)
        vec.push_back({std::string("assets/common/images/button_") + s_states[i] + ".png", Button(i)});
    vec.push_back({"assets/common/images/bar_track.png", Bar(false)});
    vec.push_back({"assets/common/images/bar_fill.png", Bar(true)});
    vec.push_back({"assets/common/images/dot.png", Dot()});
    vec.push_back({"assets/common/images/timer_bar.png", TimerBar()});
    vec.push_back({"assets/common/images/ring.png", Ring()});
    vec.push_back({"assets/common/images/stick.png", Stick()});
    vec.push_back({"assets/spine/chips/chips.png", Chips()});
    AddInputControlImages(vec);
    vec.push_back({"assets/table/chat/emotes.png", Emotes()});
    vec.push_back({"assets/table/images/reveal_eye.png", RevealEye()});
    vec.push_back({"assets/lobby/images/banner_static_landscape.png", StaticBanner(960, 160)});
    vec.push_back({"assets/lobby/images/banner_static_portrait.png", StaticBanner(600, 300)});
    // From here on other classes append to the same vector, so the list follows the order of these
    // calls. CBonusTimeImages, for one, adds 26 entries: 13 for each of its two themes.
    CLoyaltyImages::AddAll(vec);
    CNotificationImages::AddAll(vec);
    CPromotionImages::AddAll(vec);
    CZentrixImages::AddAll(vec);
    CZentrixDrawImages::AddAll(vec);
    CVortan20SceneImages::AddAll(vec);
    CZentrix21WheelImages::AddAll(vec);
    CMysterySpinImages::AddAll(vec);
    CPromoClimbImages::AddAll(vec);
    CTumbloImages::AddAll(vec);
    CBonusTimeImages::AddAll(vec);
    CScheduleImages::AddAll(vec);
    CMttLobbyImages::AddAll(vec);
    CMttLobbyViewImages::AddAll(vec);
    CSettingsImages::AddAll(vec);
    CCalendarImages::AddAll(vec);
    CTeamCollectorImages::AddAll(vec);
    CPlayBonusImages::AddAll(vec);
    return vec;
}
