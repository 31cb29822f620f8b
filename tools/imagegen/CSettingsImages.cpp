/*
 * Draws the settings popup's tab icons and deck thumbnails from plain geometry. An icon method
 * hands Icon a test that says whether a point belongs to the shape, and Icon paints the answer
 * white or clear. DeckThumbnail paints its own canvas instead, because it needs the deck's suit
 * colours, which InPip places in the shape of each suit. AddAll pairs the results with their
 * paths. The shapes are given in canvas pixels with y growing downwards, so a smaller y is nearer
 * the top.
 */
#include "tools/imagegen/CSettingsImages.h"

#include <cmath>
#include <numbers>

namespace {

const CCanvas::Rgba WHITE = CCanvas::Color(0xFFFFFFFF);
const CCanvas::Rgba CLEAR = CCanvas::Color(0x00000000);

CCanvas Icon(const std::function<bool(double, double)>& fnInside)
{
    CCanvas canvas(CSettingsImages::SIZE, CSettingsImages::SIZE);
    canvas.Paint([&](double x, double y) { return fnInside(x, y) ? WHITE : CLEAR; });
    return canvas;
}

double Distance(double x, double y, double cx, double cy)
{
    return std::hypot(x - cx, y - cy);
}

// A suit's pip of radius r around (cx, cy): 0 clubs, 1 diamonds, 2 hearts, 3 spades.
bool InPip(int nSuit, double x, double y, double cx, double cy, double r)
{
    // With r = 10 the club has three circles of radius 4.2, one 4.5 above the centre and two 4.5
    // to the sides and 1.5 below it, over a stem that widens to 6 at the bottom.
    const double dx = x - cx;
    const double dy = y - cy;
    switch (nSuit) {
    case 0:
        return CCanvas::InCircle(x, y, cx, cy - r * 0.45, r * 0.42) ||
               CCanvas::InCircle(x, y, cx - r * 0.45, cy + r * 0.15, r * 0.42) ||
               CCanvas::InCircle(x, y, cx + r * 0.45, cy + r * 0.15, r * 0.42) ||
               CCanvas::InTriangle(x, y, cx, cy, cx - r * 0.3, cy + r, cx + r * 0.3, cy + r);
    case 1:
        // A diamond is the set of points whose weighted distances add up to at most 1: with r = 10
        // it reaches 7.5 to each side and 10 up and down.
        return std::fabs(dx) / (r * 0.75) + std::fabs(dy) / r <= 1.0;
    case 2:
        return CCanvas::InCircle(x, y, cx - r * 0.45, cy - r * 0.3, r * 0.5) ||
               CCanvas::InCircle(x, y, cx + r * 0.45, cy - r * 0.3, r * 0.5) ||
               CCanvas::InTriangle(x, y, cx - r * 0.92, cy - r * 0.1, cx + r * 0.92, cy - r * 0.1, cx, cy + r);
    // Also taken for numbers above 3. The first triangle is the blade, pointing up; the second is
    // the stem, which starts inside the body so that no gap shows.
    default:
        return CCanvas::InCircle(x, y, cx - r * 0.45, cy + r * 0.2, r * 0.5) ||
               CCanvas::InCircle(x, y, cx + r * 0.45, cy + r * 0.2, r * 0.5) ||
               CCanvas::InTriangle(x, y, cx - r * 0.92, cy + r * 0.1, cx + r * 0.92, cy + r * 0.1, cx, cy - r) ||
               CCanvas::InTriangle(x, y, cx, cy + r * 0.3, cx - r * 0.3, cy + r, cx + r * 0.3, cy + r);
    }
}

} // namespace

CCanvas CSettingsImages::DeckThumbnail(const CCardDeckImages::SStyle& style)
{
    // Four cards side by side, each with one suit's pip in the deck's colour for it.
    constexpr double CARD_W = 30.0, CARD_H = 48.0, GAP = 4.0;
    // The cards take 4 * 30 + 3 * 4 = 132 of the 140 pixels, so left is 4 and the cards start at x
    // = 4, 38, 72 and 106; top is 6.
    const double left = (THUMB_WIDTH - 4 * CARD_W - 3 * GAP) / 2.0;
    const double top = (THUMB_HEIGHT - CARD_H) / 2.0;
    CCanvas canvas(THUMB_WIDTH, THUMB_HEIGHT);
    canvas.Paint([&](double x, double y) {
        for (int i = 0; i < 4; ++i) {
            const double l = left + i * (CARD_W + GAP);
            if (!CCanvas::InRoundedRect(x, y, l, top, l + CARD_W, top + CARD_H, 3.0))
                continue;
            // The card's index chooses both the shape and the colour, so suitColors must follow
            // InPip's order: clubs, diamonds, hearts, spades.
            if (InPip(i, x, y, l + CARD_W / 2.0, top + CARD_H / 2.0, 10.0))
                return CCanvas::Color(style.suitColors[static_cast<size_t>(i)]);
            return WHITE;
        }
        return CLEAR;
    });
    return canvas;
}

CCanvas CSettingsImages::General()
{
    // A ring with eight teeth around a hole.
    return Icon([](double x, double y) {
        const double r = Distance(x, y, 16.0, 16.0);
        const double angle = std::atan2(y - 16.0, x - 16.0);
        // atan2 gives -pi to pi and fmod keeps the sign, so a full turn is added first. Each 45
        // degrees then holds a tooth of 22.5 and a gap of 22.5: -10 degrees becomes 350, which
        // leaves 35 and falls in a gap.
        const bool bTooth = std::fmod(angle + 2.0 * std::numbers::pi, std::numbers::pi / 4.0) < std::numbers::pi / 8.0;
        return r >= 5.0 && (r <= 10.0 || (bTooth && r <= 14.0));
    });
}

CCanvas CSettingsImages::Cards()
{
    // Two overlapping card outlines.
    return Icon([](double x, double y) {
        const bool bBack = CCanvas::InRoundedRect(x, y, 4.0, 4.0, 20.0, 26.0, 3.0) &&
                           !CCanvas::InRoundedRect(x, y, 6.0, 6.0, 18.0, 24.0, 2.0);
        const bool bFront = CCanvas::InRoundedRect(x, y, 12.0, 6.0, 28.0, 28.0, 3.0);
        const bool bFrontHole = CCanvas::InRoundedRect(x, y, 14.0, 8.0, 26.0, 26.0, 2.0);
        // The front card hides the back one even through its hollow middle: (19, 15) lies on the
        // back outline but inside the front card, so it stays clear.
        return (bFront && !bFrontHole) || (bBack && !bFront);
    });
}

CCanvas CSettingsImages::Backgrounds()
{
    // A table top: an oval ring with its felt inside.
    return Icon([](double x, double y) {
        const double dx = (x - 16.0) / 14.0;
        const double dy = (y - 16.0) / 9.0;
        const double d = dx * dx + dy * dy;
        // d is a squared distance, 1 on the outer oval. Along the horizontal axis the rim runs
        // from about 11.7 to 14 pixels from the centre, and the felt fills the inner 9.4.
        return d <= 1.0 && (d >= 0.7 || d <= 0.45);
    });
}

CCanvas CSettingsImages::Language()
{
    // A globe: a circle outline with its equator and meridian.
    return Icon([](double x, double y) {
        const double r = Distance(x, y, 16.0, 16.0);
        if (r > 13.0)
            return false;
        if (r >= 11.0)
            return true;
        // The meridian is a thin band inside an upright ellipse, 5 wide and 12 high from its
        // centre; its ends run into the outline, which was already decided above.
        const double dx = (x - 16.0) / 5.0;
        const double dy = (y - 16.0) / 12.0;
        const double d = dx * dx + dy * dy;
        return std::fabs(y - 16.0) <= 1.0 || (d >= 0.75 && d <= 1.0);
    });
}

CCanvas CSettingsImages::Betting()
{
    // Three stacked chips.
    return Icon([](double x, double y) {
        // Chips 5 high at steps of 7 leave gaps of 2; the radius of 2.5 is half the height, so the
        // ends are fully round.
        for (double top : {6.0, 13.0, 20.0})
            if (CCanvas::InRoundedRect(x, y, 5.0, top, 27.0, top + 5.0, 2.5))
                return true;
        return false;
    });
}

CCanvas CSettingsImages::Media()
{
    // A speaker with two sound waves.
    return Icon([](double x, double y) {
        if (CCanvas::InRoundedRect(x, y, 4.0, 12.0, 10.0, 20.0, 1.0) ||
            CCanvas::InTriangle(x, y, 8.0, 16.0, 17.0, 6.0, 17.0, 26.0))
            return true;
        const double r = Distance(x, y, 17.0, 16.0);
        // The waves are parts of rings around the middle of the cone's wide side at x = 17.
        // Without the limit on x they would also be drawn over and behind the speaker.
        return x > 19.0 && ((r >= 5.0 && r <= 6.5) || (r >= 9.5 && r <= 11.0));
    });
}

void CSettingsImages::AddAll(std::vector<CBundleImages::SImage>& vec)
{
    vec.push_back({"assets/common/images/settings_tab_general.png", General()});
    vec.push_back({"assets/common/images/settings_tab_cards.png", Cards()});
    vec.push_back({"assets/common/images/settings_tab_backgrounds.png", Backgrounds()});
    vec.push_back({"assets/common/images/settings_tab_language.png", Language()});
    vec.push_back({"assets/common/images/settings_tab_betting.png", Betting()});
    vec.push_back({"assets/common/images/settings_tab_media.png", Media()});
    for (const CCardDeckImages::SStyle& style : CCardDeckImages::BundleDecks())
        vec.push_back({"assets/common/images/settings_deck_" + style.strDeckId + ".png", DeckThumbnail(style)});
}
