/*
 * Paints its pictures point by point: a colour rule is handed to the canvas and answers with
 * clear, a flat colour or a gradient for the point it is given. The step cards share one layout
 * and differ only in the colours looked up for their state, and AddAll pairs the five pictures
 * with their bundle paths.
 */
#include "tools/imagegen/CPlayBonusImages.h"

#include <cmath>

namespace {

constexpr CCanvas::Rgba CLEAR{0, 0, 0, 0};
constexpr int CARD_WIDTH = 132;
constexpr int CARD_HEIGHT = 104;

struct SCardColors {
    uint32_t uTop;
    uint32_t uBottom;
    uint32_t uRim;
};

SCardColors ColorsOf(CPlayBonusImages::EStep eStep)
{
    switch (eStep) {
    case CPlayBonusImages::EStep::CURRENT:
        return {0xFF3FA776, 0xFF226B4B, 0xFFB9F0D3};
    case CPlayBonusImages::EStep::FINISHED:
        return {0xFFD9A93A, 0xFF8E6A1C, 0xFFF7DC95};
    case CPlayBonusImages::EStep::UPCOMING:
        // Falls out to the muted colours below, which also answer for a value outside the enum.
        break;
    }
    return {0xFF34413C, 0xFF222B28, 0xFF56645E};
}

} // namespace

CCanvas CPlayBonusImages::StepCard(EStep eStep)
{
    const SCardColors colors = ColorsOf(eStep);
    CCanvas canvas(CARD_WIDTH, CARD_HEIGHT);
    canvas.Paint([colors](double x, double y) {
        if (!CCanvas::InRoundedRect(x, y, 0.5, 0.5, CARD_WIDTH - 0.5, CARD_HEIGHT - 0.5, 10.0))
            return CLEAR;
        // The inner edge lies 2 pixels inside the outer one with a radius 2 smaller, so the rim
        // keeps its width round the corners.
        if (!CCanvas::InRoundedRect(x, y, 2.5, 2.5, CARD_WIDTH - 2.5, CARD_HEIGHT - 2.5, 8.0))
            return CCanvas::Color(colors.uRim);
        return CCanvas::Mix(CCanvas::Color(colors.uTop), CCanvas::Color(colors.uBottom), y / CARD_HEIGHT);
    });
    return canvas;
}

CCanvas CPlayBonusImages::CurrentMark()
{
    CCanvas canvas(20, 20);
    canvas.Paint([](double x, double y) {
        // The ring covers radii 6.2 to 8.8 and the dot ends at 3.2, which leaves a clear gap of 3
        // pixels.
        const bool bRing = std::fabs(std::hypot(x - 10.0, y - 10.0) - 7.5) <= 1.3;
        return bRing || CCanvas::InCircle(x, y, 10.0, 10.0, 3.2) ? CCanvas::Color(0xFFFFFFFF) : CLEAR;
    });
    return canvas;
}

CCanvas CPlayBonusImages::FinishedMark()
{
    CCanvas canvas(20, 20);
    canvas.Paint([](double x, double y) {
        if (!CCanvas::InCircle(x, y, 10.0, 10.0, 9.0))
            return CLEAR;
        // The two strokes share the end (8.8, 13.8), so the tick has no break at its corner.
        const bool bTick = CCanvas::DistanceToSegment(x, y, 5.5, 10.5, 8.8, 13.8) <= 1.4 ||
                           CCanvas::DistanceToSegment(x, y, 8.8, 13.8, 14.8, 6.5) <= 1.4;
        return bTick ? CCanvas::Color(0xFF10241C) : CCanvas::Color(0xFFF7DC95);
    });
    return canvas;
}

void CPlayBonusImages::AddAll(std::vector<CBundleImages::SImage>& vec)
{
    const std::string strFolder = "assets/lobby/images/playbonus_";
    vec.push_back({strFolder + "step_current.png", StepCard(EStep::CURRENT)});
    vec.push_back({strFolder + "step_finished.png", StepCard(EStep::FINISHED)});
    vec.push_back({strFolder + "step_upcoming.png", StepCard(EStep::UPCOMING)});
    vec.push_back({strFolder + "mark_current.png", CurrentMark()});
    vec.push_back({strFolder + "mark_finished.png", FinishedMark()});
}
