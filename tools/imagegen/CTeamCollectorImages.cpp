/*
 * Paints each team's emblem from its number alone: the number picks two colours and a split,
 * InShield gives the outline and FirstHalf the colour on either side.
 */
#include "tools/imagegen/CTeamCollectorImages.h"

#include <string>

namespace {

constexpr CCanvas::Rgba CLEAR{0, 0, 0, 0};

// A shield: a rounded top half above a point at the bottom.
bool InShield(double x, double y)
{
    return CCanvas::InRoundedRect(x, y, 6.0, 4.0, 42.0, 28.0, 6.0) || CCanvas::InTriangle(x, y, 6.0, 27.0, 42.0, 27.0, 24.0, 45.0);
}

// Which half of the split the point lies in.
bool FirstHalf(int nSplit, double x, double y)
{
    switch (nSplit) {
    case 0:
        return x < 24.0;
    case 1:
        return y < 22.0;
    case 2:
        return x + y < 46.0;
    default:
        // Exactly one of the two tests holds, so opposite quarters share a colour.
        return (x < 24.0) != (y < 22.0);
    }
}

} // namespace

CCanvas CTeamCollectorImages::Team(int nTeam)
{
    static const uint32_t s_colours[] = {0xFFE0533C, 0xFFF2C14E, 0xFF4FC08D, 0xFF5AA0E8,
                                         0xFFD8607A, 0xFFF4F0E0, 0xFF8E6FD8, 0xFF2E4A40};
    const int n = nTeam - 1;
    const uint32_t uFirst = s_colours[n % 8];
    // The second index is n / 8 + 3 ahead of the first, 3 to 6 for 32 teams, so the two colours
    // never match. Team 12 has n = 11: colours 3 and 7, split 1.
    const uint32_t uSecond = s_colours[(n / 8 + n % 8 + 3) % 8];
    const int nSplit = (n / 8) % 4;
    CCanvas canvas(48, 48);
    canvas.Paint([uFirst, uSecond, nSplit](double x, double y) {
        if (!InShield(x, y))
            return CLEAR;
        // A point is rim when a small shift takes it out of the shield.
        const bool bRim = !InShield(x - 2.0, y - 2.0) || !InShield(x + 2.0, y - 2.0) || !InShield(x, y + 2.5);
        if (bRim)
            return CCanvas::Color(0xFFE8EDEA);
        return CCanvas::Color(FirstHalf(nSplit, x, y) ? uFirst : uSecond);
    });
    return canvas;
}

void CTeamCollectorImages::AddAll(std::vector<CBundleImages::SImage>& vec)
{
    for (int nTeam = 1; nTeam <= TEAMS; ++nTeam)
        vec.push_back({"assets/ui/teamcollector/team_" + std::to_string(nTeam) + ".png", Team(nTeam)});
}
