/*
 * Draws one side-view chip per denomination into an atlas and writes the XML that names the cells.
 * Chips is the single source of values, colours and positions; DrawAtlas and Description both walk
 * its list, so picture and names agree. A chip's name carries its denomination, so changing a
 * value in the table also changes the name under which it is looked up.
 */
#include "tools/imagegen/CChipImages.h"

#include <cmath>
#include <cstdio>

namespace {

const CCanvas::Rgba CLEAR = {0.0, 0.0, 0.0, 0.0};

CCanvas::Rgba Scaled(const CCanvas::Rgba& c, double f)
{
    // Alpha is left alone, so this darkens the colour without making it more transparent.
    return {c[0] * f, c[1] * f, c[2] * f, c[3]};
}

} // namespace

std::vector<CChipImages::SChip> CChipImages::Chips()
{
    static const int64_t s_denominations[] = {100000000, 25000000, 10000000, 2500000, 1000000, 500000,
                                              100000,    50000,    10000,    2500,    1000,    500,
                                              100,       25,       10,       5,       1};
    // Paired with the denominations by index, so both tables need the same length and order.
    static const uint32_t s_colors[] = {0xFF6A1B9A, 0xFFAD1457, 0xFF283593, 0xFF00838F, 0xFFEF6C00, 0xFF9E9D24,
                                        0xFF4E342E, 0xFF558B2F, 0xFF37474F, 0xFFD81B60, 0xFFF9A825, 0xFF5E35B1,
                                        0xFF212121, 0xFF2E7D32, 0xFF1565C0, 0xFFC62828, 0xFFECEFF1};
    std::vector<SChip> vec;
    for (size_t i = 0; i < sizeof s_denominations / sizeof s_denominations[0]; ++i) {
        const int n = static_cast<int>(i);
        // Cells fill rows of seven, with a 2-pixel margin and 4 clear pixels between chips. Index
        // 9, the 2500 chip, is in column 2 of row 1, at x = 74, y = 16.
        vec.push_back({s_denominations[i], s_colors[i], 2 + (n % COLUMNS) * PITCH_X, 2 + (n / COLUMNS) * PITCH_Y});
    }
    return vec;
}

CCanvas CChipImages::Chip(uint32_t uColor)
{
    // A chip from the side: a 3-pixel sliver of its top face over a 7-pixel edge with white stripes, rounded at
    // both ends, so that stacked 7 pixels apart the towers show edges with the top chip's face.
    const CCanvas::Rgba edge = CCanvas::Color(uColor);
    const CCanvas::Rgba top = CCanvas::Mix(edge, CCanvas::Color(0xFFFFFFFF), 0.35);
    const CCanvas::Rgba white = CCanvas::Color(0xFFF5F5F5);
    CCanvas canvas(CHIP_WIDTH, CHIP_HEIGHT);
    canvas.Paint([=](double x, double y) {
        if (!CCanvas::InRoundedRect(x, y, 0.0, 0.0, CHIP_WIDTH, CHIP_HEIGHT, 4.0))
            return CLEAR;
        if (y < 3.0)
            return top;
        // Stripes are 2.5 pixels wide and start at x = 0, 8, 16 and 24; the limits on y keep a
        // line of the edge colour above and below them.
        const bool stripe = std::fmod(x, 8.0) < 2.5 && y > 4.0 && y < 9.0;
        // The shade falls from 1 in the middle to 0.75 at either end, which makes the edge look
        // round: at x = 8 it is 0.875.
        const double shade = 1.0 - 0.25 * std::fabs(x - CHIP_WIDTH / 2.0) / (CHIP_WIDTH / 2.0);
        return stripe ? Scaled(white, shade) : Scaled(edge, shade);
    });
    return canvas;
}

CCanvas CChipImages::DrawAtlas()
{
    CCanvas atlas(ATLAS_WIDTH, ATLAS_HEIGHT);
    for (const SChip& chip : Chips())
        atlas.Place(Chip(chip.uColor), chip.x, chip.y);
    return atlas;
}

std::string CChipImages::Description()
{
    std::string strXml = "<TextureAtlas imagePath=\"chips.png\">\n";
    char szLine[256];
    for (const SChip& chip : Chips()) {
        // The cast matches %lld on platforms where int64_t is long rather than long long.
        std::snprintf(szLine, sizeof szLine,
                      "  <SubTexture name=\"chip/chip_%lld\" x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\"/>\n",
                      static_cast<long long>(chip.nDenomination), chip.x, chip.y, CHIP_WIDTH, CHIP_HEIGHT);
        strXml += szLine;
    }
    return strXml + "</TextureAtlas>\n";
}
