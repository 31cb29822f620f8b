/*
 * Paints the draw's pictures as functions from a point to a colour, run over a canvas by Paint.
 * The tile, the ring and the extra emblem share HexDistance and cut their rims as bands of its
 * value, so these scale with the side; the seats and the ticket have fixed sizes built from
 * circles and a rounded rectangle. AddAll chooses the sizes and pairs each canvas with its path.
 */
#include "tools/imagegen/CZentrixDrawImages.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr CCanvas::Rgba CLEAR{0, 0, 0, 0};
constexpr uint32_t GOLD = 0xFFF2C14E;

// The hexagon's distance measure: below 1 inside the flat-topped hexagon of circumradius r centred on (cx, cy).
double HexDistance(double x, double y, double cx, double cy, double r)
{
    constexpr double kHalfRoot3 = 0.86602540378443864676;
    // Taking absolute values folds the hexagon into one quadrant, where only two edges are left to
    // test: the flat top and one slanted side.
    const double dx = std::fabs(x - cx), dy = std::fabs(y - cy);
    // Dividing by the centre-to-edge distance makes every edge come out at 1. With r = 63, the
    // corner at dx = 63, dy = 0 gives 54.56 / 54.56 = 1. r must not be 0.
    return std::max(dy, dx * kHalfRoot3 + dy / 2.0) / (r * kHalfRoot3);
}

} // namespace

CCanvas CZentrixDrawImages::Tile(int nSide)
{
    CCanvas canvas(nSide, nSide);
    // One pixel is kept free at the left and right corners. nSide must be above 2, or r is no
    // longer positive.
    const double c = nSide / 2.0, r = nSide / 2.0 - 1.0;
    canvas.Paint([c, r](double x, double y) {
        const double d = HexDistance(x, y, c, c, r);
        if (d > 1.0)
            return CLEAR;
        // The rim is the outer tenth of the distance, about 5.5 pixels for a side of 128.
        if (d > 0.9)
            return CCanvas::Color(0xFFFFFFFF);
        // Lit from the top: a white that darkens a little towards the bottom, so the tint keeps some depth.
        return CCanvas::Mix(CCanvas::Color(0xFFF0F0F0), CCanvas::Color(0xFFB8B8B8), y / (2.0 * c));
    });
    return canvas;
}

CCanvas CZentrixDrawImages::Ring(int nSide)
{
    CCanvas canvas(nSide, nSide);
    const double c = nSide / 2.0, r = nSide / 2.0 - 1.0;
    canvas.Paint([c, r](double x, double y) {
        const double d = HexDistance(x, y, c, c, r);
        return d <= 1.0 && d >= 0.86 ? CCanvas::Color(GOLD) : CLEAR;
    });
    return canvas;
}

CCanvas CZentrixDrawImages::Seat(bool bTaken)
{
    CCanvas canvas(64, 64);
    canvas.Paint([bTaken](double x, double y) {
        if (!CCanvas::InCircle(x, y, 32.0, 32.0, 31.0))
            return CLEAR;
        if (!CCanvas::InCircle(x, y, 32.0, 32.0, 27.0))
            return CCanvas::Color(bTaken ? GOLD : 0xFF8A948F);
        const bool bHead = CCanvas::InCircle(x, y, 32.0, 24.0, 9.0);
        // The shoulders' circle reaches down to y = 69, past the canvas; the rim test above has
        // already returned there, so the disc cuts it off.
        const bool bBody = CCanvas::InCircle(x, y, 32.0, 52.0, 17.0);
        if (bHead || bBody)
            return CCanvas::Color(bTaken ? 0xFFFFF4D6 : 0xFF55605A);
        return CCanvas::Color(bTaken ? 0xFF2E7D5B : 0xFF26302B);
    });
    return canvas;
}

CCanvas CZentrixDrawImages::Ticket()
{
    // A gold ticket with a notch on each short side and a dashed tear line.
    CCanvas canvas(48, 32);
    canvas.Paint([](double x, double y) {
        if (!CCanvas::InRoundedRect(x, y, 1.0, 3.0, 47.0, 29.0, 3.0) || CCanvas::InCircle(x, y, 1.0, 16.0, 5.0) ||
            CCanvas::InCircle(x, y, 47.0, 16.0, 5.0))
            return CLEAR;
        // The tear line is 2 pixels wide, and the remainder by 4 gives dashes of two rows on and
        // two off.
        if (std::fabs(x - 34.0) < 1.0 && static_cast<int>(y) % 4 < 2)
            return CCanvas::Color(0xFF8A6A1E);
        return CCanvas::Color(GOLD);
    });
    return canvas;
}

CCanvas CZentrixDrawImages::ExtraEmblem(int nSide)
{
    // A gold hexagon carrying a dark "x2" cross: the extra-multiplier round's emblem.
    CCanvas canvas(nSide, nSide);
    const double c = nSide / 2.0, r = nSide / 2.0 - 1.0;
    canvas.Paint([c, r, nSide](double x, double y) {
        const double d = HexDistance(x, y, c, c, r);
        if (d > 1.0)
            return CLEAR;
        // Offsets are divided by the side, so the cross keeps its proportions at any size.
        const double u = (x - c) / nSide, v = (y - c) / nSide;
        const bool bCross = std::fabs(u - v) < 0.06 || std::fabs(u + v) < 0.06;
        // The bands run along both diagonals without end; the limit of 0.62 trims them to arms
        // well short of the rim at 0.88.
        if (d < 0.62 && bCross)
            return CCanvas::Color(0xFF101814);
        if (d > 0.88)
            return CCanvas::Color(0xFFFFF4D6);
        return CCanvas::Mix(CCanvas::Color(GOLD), CCanvas::Color(0xFFE88A2E), y / (2.0 * c));
    });
    return canvas;
}

void CZentrixDrawImages::AddAll(std::vector<CBundleImages::SImage>& vec)
{
    vec.push_back({"assets/table/images/zentrix_draw_tile.png", Tile(128)});
    // Larger than the tile's 128, so that the ring's outer edge lies beyond the tile when both are
    // centred at the same scale.
    vec.push_back({"assets/table/images/zentrix_draw_ring.png", Ring(144)});
    vec.push_back({"assets/table/images/zentrix_draw_seat.png", Seat(false)});
    vec.push_back({"assets/table/images/zentrix_draw_seat_taken.png", Seat(true)});
    vec.push_back({"assets/table/images/zentrix_draw_ticket.png", Ticket()});
    vec.push_back({"assets/table/images/zentrix_extra_emblem.png", ExtraEmblem(64)});
}
