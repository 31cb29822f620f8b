#include "tools/imagegen/CTumbloImages.h"

#include <cmath>

namespace {

constexpr CCanvas::Rgba CLEAR{0, 0, 0, 0};

// Lit from the top: the colour brightened at the top edge and darkened towards the bottom of the height.
CCanvas::Rgba LitFromTop(uint32_t argb, double y, double dHeight)
{
    CCanvas::Rgba c = CCanvas::Color(argb);
    const double dShade = 1.15 - 0.35 * y / dHeight;
    for (int i = 0; i < 3; ++i)
        c[i] = std::fmin(1.0, c[i] * dShade);
    return c;
}

} // namespace

CCanvas CTumbloImages::Button(uint32_t argb)
{
    CCanvas canvas(200, 80);
    canvas.Paint([argb](double x, double y) {
        if (!CCanvas::InRoundedRect(x, y, 1, 1, 199, 79, 22))
            return CLEAR;
        // A light rim round the lit face.
        if (!CCanvas::InRoundedRect(x, y, 4, 4, 196, 76, 19))
            return CCanvas::Color(0xFFF7F2DC);
        return LitFromTop(argb, y, 80);
    });
    return canvas;
}

CCanvas CTumbloImages::Ticket()
{
    CCanvas canvas(320, 80);
    canvas.Paint([](double x, double y) {
        // A rounded ticket with a half-round notch in the middle of each side, white so that a tint gives its colour.
        if (!CCanvas::InRoundedRect(x, y, 1, 1, 319, 79, 10) || CCanvas::InCircle(x, y, 0, 40, 12) ||
            CCanvas::InCircle(x, y, 320, 40, 12))
            return CLEAR;
        // A dotted tear line near the right end.
        if (std::fabs(x - 270) < 1.5 && std::fmod(y, 10.0) < 5.0 && y > 8 && y < 72)
            return CCanvas::Color(0xFFB8B8B8);
        return CCanvas::Color(y < 3 || y > 77 ? 0xFFE4E4E4 : 0xFFFFFFFF);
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

void CTumbloImages::AddAll(std::vector<CBundleImages::SImage>& vec)
{
    vec.push_back({"assets/games/tumblo/images/button_flip.png", Button(0xFF2FA84F)});
    vec.push_back({"assets/games/tumblo/images/button_collect.png", Button(0xFFD99A1E)});
    vec.push_back({"assets/games/tumblo/images/ticket.png", Ticket()});
    vec.push_back({"assets/games/tumblo/images/popup_panel.png", PopupPanel()});
    vec.push_back({"assets/games/tumblo/images/button_close.png", CloseButton()});
    vec.push_back({"assets/games/tumblo/images/equity_label.png", EquityLabel()});
}
