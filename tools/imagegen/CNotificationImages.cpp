#include "tools/imagegen/CNotificationImages.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr CCanvas::Rgba CLEAR{0, 0, 0, 0};

// The distance from (x, y) to the segment from (ax, ay) to (bx, by).
} // namespace

CCanvas CNotificationImages::ToastPanel()
{
    // Corners of radius 10 and a 2-pixel edge, so that a scale area of [12, 12, 24, 24] keeps them whole.
    CCanvas canvas(48, 48);
    canvas.Paint([](double x, double y) {
        if (!CCanvas::InRoundedRect(x, y, 0.0, 0.0, 48.0, 48.0, 10.0))
            return CLEAR;
        if (!CCanvas::InRoundedRect(x, y, 2.0, 2.0, 46.0, 46.0, 8.0))
            return CCanvas::Color(0xFF5A6E7A);
        return CCanvas::Mix(CCanvas::Color(0xF0263038), CCanvas::Color(0xF0182026), y / 48.0);
    });
    return canvas;
}

CCanvas CNotificationImages::OpenIndicator()
{
    // A white chevron pointing right, 2.5 pixels thick: the row can be opened.
    CCanvas canvas(16, 16);
    canvas.Paint([](double x, double y) {
        const double d =
            std::min(CCanvas::DistanceToSegment(x, y, 5.5, 3.0, 10.5, 8.0), CCanvas::DistanceToSegment(x, y, 10.5, 8.0, 5.5, 13.0));
        return d <= 1.25 ? CCanvas::Color(0xFFFFFFFF) : CLEAR;
    });
    return canvas;
}

CCanvas CNotificationImages::TilingCell()
{
    // White, so that the popup's normal, hover and selected colours tint it.
    CCanvas canvas(20, 20);
    canvas.Paint([](double x, double y) {
        return CCanvas::InRoundedRect(x, y, 0.0, 0.0, 20.0, 20.0, 3.0) ? CCanvas::Color(0xFFFFFFFF) : CLEAR;
    });
    return canvas;
}

void CNotificationImages::AddAll(std::vector<CBundleImages::SImage>& vec)
{
    vec.push_back({"assets/ui/notifications/toast_panel.png", ToastPanel()});
    vec.push_back({"assets/ui/notifications/open_indicator.png", OpenIndicator()});
    vec.push_back({"assets/ui/tabs/tiling_cell.png", TilingCell()});
}
