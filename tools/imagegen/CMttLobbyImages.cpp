/*
 * Paints one icon per bounty level by testing points against a disc and the white marks on it,
 * then queues the icons under file names numbered from 1. Level relies on its caller for a level
 * of at least 1.
 */
#include "tools/imagegen/CMttLobbyImages.h"

#include <cmath>
#include <string>

namespace {

constexpr CCanvas::Rgba CLEAR{0, 0, 0, 0};
constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr double PI = 3.14159265358979323846;
// From the lowest level to the highest: green, teal, blue, violet, magenta, red, orange, amber, gold, white gold.
constexpr uint32_t COLORS[CMttLobbyImages::LEVELS] = {0xFF3FA34D, 0xFF2E9E9A, 0xFF3C78D8, 0xFF7B55C7, 0xFFB4479C,
                                                      0xFFD0463B, 0xFFE07B2A, 0xFFE8A928, 0xFFF2C14E, 0xFFF7E3A1};

} // namespace

CCanvas CMttLobbyImages::Level(int nLevel)
{
    CCanvas canvas(20, 20);
    const uint32_t color = COLORS[(nLevel - 1) % LEVELS];
    canvas.Paint([nLevel, color](double x, double y) {
        if (!CCanvas::InCircle(x, y, 10.0, 10.0, 9.5))
            return CLEAR;
        // Ten pips would crowd the circle, so the top level gets a ring from radius 3.8 to 6.2.
        if (nLevel >= LEVELS)
            return std::fabs(std::hypot(x - 10.0, y - 10.0) - 5.0) <= 1.2 ? CCanvas::Color(WHITE) : CCanvas::Color(color);
        for (int n = 0; n < nLevel; ++n) {
            // The first pip is at the top: level 4 gives (10, 5), (15, 10), (10, 15) and (5, 10).
            const double a = -PI / 2 + n * 2 * PI / nLevel;
            const double r = nLevel == 1 ? 0.0 : 5.0;
            if (CCanvas::InCircle(x, y, 10.0 + r * std::cos(a), 10.0 + r * std::sin(a), 1.8))
                return CCanvas::Color(WHITE);
        }
        return CCanvas::Color(color);
    });
    return canvas;
}

void CMttLobbyImages::AddAll(std::vector<CBundleImages::SImage>& vec)
{
    for (int n = 1; n <= LEVELS; ++n)
        vec.push_back({"assets/lobby/images/mtt_pko_level_" + std::to_string(n) + ".png", Level(n)});
}
