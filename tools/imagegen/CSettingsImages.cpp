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

} // namespace

CCanvas CSettingsImages::General()
{
    // A ring with eight teeth around a hole.
    return Icon([](double x, double y) {
        const double r = Distance(x, y, 16.0, 16.0);
        const double angle = std::atan2(y - 16.0, x - 16.0);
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
}
