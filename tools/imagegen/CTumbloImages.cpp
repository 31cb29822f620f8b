/*
 * Paints the Tumblo game's buttons, tickets, panel and labels from geometry, and AddAll lists them
 * with their paths. The painters test a point from the outside in: clear outside the shape, then
 * usually a rim, then the face, so an inner test may assume the outer ones passed. Coloured faces
 * mostly go through LitFromTop, which gives them a common shading from top to bottom.
 */
#include "tools/imagegen/CTumbloImages.h"

#include <cmath>

namespace {

constexpr CCanvas::Rgba CLEAR{0, 0, 0, 0};

// Lit from the top: the colour brightened at the top edge and darkened towards the bottom of the height.
CCanvas::Rgba LitFromTop(uint32_t argb, double y, double dHeight)
{
    CCanvas::Rgba c = CCanvas::Color(argb);
    // The factor falls from 1.15 at y = 0 through 0.975 in the middle to 0.8 at dHeight. The loop
    // caps the brightened channels at 1 and leaves alpha as it is.
    const double dShade = 1.15 - 0.35 * y / dHeight;
    for (int i = 0; i < 3; ++i)
        c[i] = std::fmin(1.0, c[i] * dShade);
    return c;
}

} // namespace

CCanvas CTumbloImages::Button(uint32_t argb, int nWidth, int nHeight)
{
    CCanvas canvas(nWidth, nHeight);
    const double w = nWidth;
    const double h = nHeight;
    // A height of 60 gives a radius of 16.5, and 13.5 for the face, which lies 3 further in, so
    // the rim keeps its width round the corners. The height must stay above about 11, or the inner
    // radius would drop to zero or below.
    const double dRadius = h * 0.275;
    canvas.Paint([argb, w, h, dRadius](double x, double y) {
        if (!CCanvas::InRoundedRect(x, y, 1, 1, w - 1, h - 1, dRadius))
            return CLEAR;
        // A light rim round the lit face.
        if (!CCanvas::InRoundedRect(x, y, 4, 4, w - 4, h - 4, dRadius - 3))
            return CCanvas::Color(0xFFF7F2DC);
        return LitFromTop(argb, y, h);
    });
    return canvas;
}

CCanvas CTumbloImages::Ticket()
{
    CCanvas canvas(320, 80);
    // The notch circles are centred on the canvas's edges, so only half of each cuts into the
    // ticket. The tear line marks 5 of every 10 pixels, starting at y = 10, and is cut off at 72.
    canvas.Paint([](double x, double y) {
        // A rounded ticket with a half-round notch in the middle of each side, white so that a tint gives its colour.
        if (!CCanvas::InRoundedRect(x, y, 1, 1, 319, 79, 10) || CCanvas::InCircle(x, y, 0, 40, 12) ||
            CCanvas::InCircle(x, y, 320, 40, 12))
            return CLEAR;
        // A dotted tear line near the right end.
        if (std::fabs(x - 270) < 1.5 && std::fmod(y, 10.0) < 5.0 && y > 8 && y < 72)
            return CCanvas::Color(0xFFB8B8B8);
        // The shape begins at y = 1 and ends at 79, so the slightly darker edge is 2 pixels high
        // at the top and the bottom.
        return CCanvas::Color(y < 3 || y > 77 ? 0xFFE4E4E4 : 0xFFFFFFFF);
    });
    return canvas;
}

CCanvas CTumbloImages::TopPrizeTicket()
{
    CCanvas canvas(800, 300);
    canvas.Paint([](double x, double y) {
        // The ladder's ticket shape in gold, with a light inner border and a crown at the top in the middle.
        if (!CCanvas::InRoundedRect(x, y, 1, 1, 799, 299, 24) || CCanvas::InCircle(x, y, 0, 150, 30) ||
            CCanvas::InCircle(x, y, 800, 150, 30))
            return CLEAR;
        const CCanvas::Rgba light = CCanvas::Color(0xFFFFF1B8);
        // The three spikes stand with their feet at y = 52, inside the band that starts at 48, so
        // they join it without a seam; the middle one is 8 pixels taller.
        const bool bCrown = CCanvas::InRoundedRect(x, y, 364, 48, 436, 62, 3) ||
                            CCanvas::InTriangle(x, y, 364, 52, 372, 18, 390, 52) ||
                            CCanvas::InTriangle(x, y, 384, 52, 400, 10, 416, 52) ||
                            CCanvas::InTriangle(x, y, 410, 52, 428, 18, 436, 52);
        // A frame 4 wide, 12 inside the edge. The circles of 40 around the notches of 30 interrupt
        // it, so it ends 10 pixels short of each notch rather than running into it.
        const bool bBorder = CCanvas::InRoundedRect(x, y, 12, 12, 788, 288, 16) &&
                             !CCanvas::InRoundedRect(x, y, 16, 16, 784, 284, 12) &&
                             !CCanvas::InCircle(x, y, 0, 150, 40) && !CCanvas::InCircle(x, y, 800, 150, 40);
        return bCrown || bBorder ? light : LitFromTop(0xFFD9A21E, y, 300);
    });
    return canvas;
}

CCanvas CTumbloImages::PopupPanel()
{
    CCanvas canvas(48, 48);
    canvas.Paint([](double x, double y) {
        if (!CCanvas::InRoundedRect(x, y, 0, 0, 48, 48, 12))
            return CLEAR;
        if (!CCanvas::InRoundedRect(x, y, 3, 3, 45, 45, 9))
            return CCanvas::Color(0xFFD9B45A);
        // Alpha 0xF0 is about 94 %, so the table behind shows through faintly, while the 3 pixel
        // rim is opaque.
        return CCanvas::Color(0xF01C2A3A);
    });
    return canvas;
}

CCanvas CTumbloImages::CloseButton()
{
    CCanvas canvas(40, 40);
    canvas.Paint([](double x, double y) {
        if (!CCanvas::InCircle(x, y, 20, 20, 19))
            return CLEAR;
        // Every point within 3 of a diagonal belongs to the cross, which gives strokes 6 wide with
        // round ends.
        const bool bCross = CCanvas::DistanceToSegment(x, y, 13, 13, 27, 27) <= 3 ||
                            CCanvas::DistanceToSegment(x, y, 27, 13, 13, 27) <= 3;
        return bCross ? CCanvas::Color(0xFFFFFFFF) : LitFromTop(0xFFC0392B, y, 40);
    });
    return canvas;
}

CCanvas CTumbloImages::EquityLabel()
{
    CCanvas canvas(40, 40);
    canvas.Paint([](double x, double y) {
        return CCanvas::InRoundedRect(x, y, 1, 1, 39, 39, 8) ? CCanvas::Color(0xFFFFFFFF) : CLEAR;
    });
    return canvas;
}

CCanvas CTumbloImages::RoundButton(eIcon eShown)
{
    CCanvas canvas(48, 48);
    canvas.Paint([eShown](double x, double y) {
        if (!CCanvas::InCircle(x, y, 24, 24, 23))
            return CLEAR;
        if (!CCanvas::InCircle(x, y, 24, 24, 21))
            return CCanvas::Color(0xFFF7F2DC);
        // Strokes for the line icons: 4 wide with round ends, so segments that share an end point
        // join smoothly.
        const auto fnNear = [x, y](double ax, double ay, double bx, double by) {
            return CCanvas::DistanceToSegment(x, y, ax, ay, bx, by) <= 2.0;
        };
        // Stays false outside the icon's strokes, which leaves the shaded face.
        bool bIcon = false;
        switch (eShown) {
        case eIcon::EXIT:
            // An arrow leaving an open bracket.
            bIcon = fnNear(19, 14, 14, 14) || fnNear(14, 14, 14, 34) || fnNear(14, 34, 19, 34) ||
                    fnNear(20, 24, 34, 24) || fnNear(34, 24, 29, 19) || fnNear(34, 24, 29, 29);
            break;
        case eIcon::INFO:
            bIcon = CCanvas::InCircle(x, y, 24, 14.5, 3) || CCanvas::InRoundedRect(x, y, 21.5, 20, 26.5, 35, 1.5);
            break;
        case eIcon::SOUND: {
            // A speaker with two sound waves.
            const double d = std::hypot(x - 25, y - 24);
            // The last condition keeps the waves within 45 degrees either side of straight right:
            // (31, 24) has d = 6 and is drawn, while (29, 28.5) is also about 6 away but is left
            // out.
            bIcon = CCanvas::InRoundedRect(x, y, 12, 20, 19, 28, 1) || CCanvas::InTriangle(x, y, 17, 24, 26, 13, 26, 35) ||
                    (x > 28 && (std::fabs(d - 6) <= 1.3 || std::fabs(d - 11) <= 1.3) && std::fabs(y - 24) < x - 25);
            break;
        }
        }
        return bIcon ? CCanvas::Color(0xFFFFFFFF) : LitFromTop(0xFF24425E, y, 48);
    });
    return canvas;
}

CCanvas CTumbloImages::TierButton(bool bLit)
{
    CCanvas canvas(110, 60);
    canvas.Paint([bLit](double x, double y) {
        if (!CCanvas::InRoundedRect(x, y, 1, 1, 109, 59, 14))
            return CLEAR;
        // The token further down has a dark ring from 11 to 15 around its face. That face spans y
        // = 19 to 41, so it is shaded with y - 19 over 22, its own height instead of the button's.
        if (!CCanvas::InRoundedRect(x, y, 3, 3, 107, 57, 12))
            return CCanvas::Color(bLit ? 0xFFFFD34D : 0xFFB9A6D8);
        // A gold token on the left of the face; the count is written to its right.
        if (CCanvas::InCircle(x, y, 24, 30, 15))
            return CCanvas::InCircle(x, y, 24, 30, 11) ? LitFromTop(0xFFF2C230, y - 19, 22)
                                                       : CCanvas::Color(0xFFB07E12);
        return LitFromTop(bLit ? 0xFF9D6BDB : 0xFF6A3FA0, y, 60);
    });
    return canvas;
}

CCanvas CTumbloImages::TierCurrentBar()
{
    CCanvas canvas(110, 4);
    canvas.Paint([](double x, double y) {
        // The radius of 2 is half the bar's height, so both ends are round.
        return CCanvas::InRoundedRect(x, y, 0, 0, 110, 4, 2) ? CCanvas::Color(0xFFFFD34D) : CLEAR;
    });
    return canvas;
}

void CTumbloImages::AddAll(std::vector<CBundleImages::SImage>& vec)
{
    // Flip and collect take Button's default size, while the box buttons ask for 200 x 60. The two
    // tier buttons differ only in rim and face colours, so one can replace the other in place.
    vec.push_back({"assets/games/tumblo/images/button_flip.png", Button(0xFF2FA84F)});
    vec.push_back({"assets/games/tumblo/images/button_collect.png", Button(0xFFD99A1E)});
    vec.push_back({"assets/games/tumblo/images/ticket.png", Ticket()});
    vec.push_back({"assets/games/tumblo/images/popup_panel.png", PopupPanel()});
    vec.push_back({"assets/games/tumblo/images/button_close.png", CloseButton()});
    vec.push_back({"assets/games/tumblo/images/equity_label.png", EquityLabel()});
    vec.push_back({"assets/games/tumblo/images/top_prize_ticket.png", TopPrizeTicket()});
    vec.push_back({"assets/games/tumblo/images/box_button_ok.png", Button(0xFF2FA84F, 200, 60)});
    vec.push_back({"assets/games/tumblo/images/box_button_cancel.png", Button(0xFF6B7785, 200, 60)});
    vec.push_back({"assets/games/tumblo/images/button_exit.png", RoundButton(eIcon::EXIT)});
    vec.push_back({"assets/games/tumblo/images/button_info.png", RoundButton(eIcon::INFO)});
    vec.push_back({"assets/games/tumblo/images/button_sound.png", RoundButton(eIcon::SOUND)});
    vec.push_back({"assets/games/tumblo/images/tier_button.png", TierButton(false)});
    vec.push_back({"assets/games/tumblo/images/tier_button_lit.png", TierButton(true)});
    vec.push_back({"assets/games/tumblo/images/tier_current.png", TierCurrentBar()});
}
