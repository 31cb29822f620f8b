/*
 * Paints playing cards in code and lays them out in one atlas with a matching XML description. A
 * style supplies the suit colours and index texts; Face combines them with suit shapes, and Back
 * and Rabbit draw the remaining cells. DrawAtlas and Regions compute cell positions with the same
 * formulas and the same table of extras, and Description prints what Regions returns, so a change
 * of layout must reach both the picture and the names. Suits run clubs, diamonds, hearts, spades
 * and ranks from ace to king throughout, as plain indices.
 */
#include "tools/imagegen/CCardDeckImages.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tools/imagegen/CTextPainter.h"

namespace {

using Rgba = CCanvas::Rgba;

constexpr Rgba CLEAR{0, 0, 0, 0};
// The position in these strings is the rank or suit index used for colours, texts and cells, so
// the order must match SStyle and InSuitUnit.
constexpr const char* RANK_CODES = "a23456789tjqk";
constexpr const char* SUIT_CODES = "cdhs";
// Corner index: a 20 x 34 cell, rank text above a small pip, at (2, 3) and turned at the opposite corner.
constexpr int CORNER_WIDTH = 20;
constexpr int CORNER_HEIGHT = 34;

// Column and row count cells, not pixels: the rabbit at column 15, row 0 lands at x = 960, y = 0.
struct SExtra {
    const char* pszSuffix; // the name after "<deck>/"
    int nCol;
    int nRow;
    int nBack; // the back's kind, or -1 for the rabbit
};
// The 13 ranks fill columns 0 to 12, which leaves 13 to 15 free for these cells; column 15 ends
// exactly at the atlas width of 1024.
constexpr SExtra EXTRAS[] = {
    {"card-back", 13, 0, 0},           {"card-back-pellor", 14, 0, 1},   {"rabbit", 15, 0, -1},
    {"card-back-pellor-ccb-gold", 13, 1, 2}, {"card-back-ccb-red", 14, 1, 3}, {"card-back-ccb-blue", 15, 1, 4},
};

bool InEllipse(double x, double y, double cx, double cy, double rx, double ry)
{
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

// A suit symbol in a unit box (x and y in 0..1 from the top-left): 0 clubs, 1 diamonds, 2 hearts, 3 spades.
bool InSuitUnit(double x, double y, int nSuit)
{
    switch (nSuit) {
    case 0:
        return CCanvas::InCircle(x, y, 0.50, 0.27, 0.21) || CCanvas::InCircle(x, y, 0.27, 0.57, 0.21) ||
               CCanvas::InCircle(x, y, 0.73, 0.57, 0.21) || CCanvas::InTriangle(x, y, 0.50, 0.45, 0.32, 1.0, 0.68, 1.0);
    case 1:
        return std::fabs(x - 0.5) / 0.40 + std::fabs(y - 0.5) / 0.5 <= 1.0;
    case 2:
        return CCanvas::InCircle(x, y, 0.28, 0.32, 0.23) || CCanvas::InCircle(x, y, 0.72, 0.32, 0.23) ||
               CCanvas::InTriangle(x, y, 0.06, 0.40, 0.94, 0.40, 0.50, 0.96);
    default:
        return CCanvas::InCircle(x, y, 0.30, 0.58, 0.20) || CCanvas::InCircle(x, y, 0.70, 0.58, 0.20) ||
               CCanvas::InTriangle(x, y, 0.50, 0.0, 0.115, 0.56, 0.885, 0.56) ||
               CCanvas::InTriangle(x, y, 0.50, 0.45, 0.30, 1.0, 0.70, 1.0);
    }
}

// A suit symbol of the size centred on (cx, cy).
bool InSuit(double x, double y, int nSuit, double cx, double cy, double dSize)
{
    // Maps the point into the unit box around the symbol's centre, so one set of shapes serves the
    // corner pips and the large ones. At size 28 a point 14 pixels left of the centre has u = 0.
    const double u = (x - cx) / dSize + 0.5, v = (y - cy) / dSize + 0.5;
    return u >= 0 && u <= 1 && v >= 0 && v <= 1 && InSuitUnit(u, v, nSuit);
}

CCanvas Corner(const CCardDeckImages::SStyle& style, int nRank, int nSuit, const CTextPainter& text)
{
    const Rgba color = CCanvas::Color(style.suitColors[nSuit]);
    CCanvas corner(CORNER_WIDTH, CORNER_HEIGHT);
    corner.Paint([&](double x, double y) { return InSuit(x, y, nSuit, 10.0, 26.0, 11.0) ? color : CLEAR; });
    // A text of two characters such as "10" is drawn at size 12 instead of 15 to suit the narrow
    // 20-pixel cell.
    const std::string strRank = style.rankTexts[nRank];
    text.DrawCentred(corner, strRank, strRank.size() > 1 ? 12 : 15, 10.0, 15.0, color);
    return corner;
}

} // namespace

std::vector<CCardDeckImages::SStyle> CCardDeckImages::BundleDecks()
{
    constexpr uint32_t RED = 0xFFC62828, BLACK = 0xFF1A1A1A, GREEN = 0xFF2E7D32, BLUE = 0xFF1565C0;
    const std::array<const char*, 13> english = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    // Only the printed letters differ here. Region names are built from RANK_CODES, so this deck's
    // jack is still named with "j" although it shows a "B".
    const std::array<const char*, 13> german = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "B", "D", "K"};
    return {{"classic", {BLACK, RED, RED, BLACK}, english},
            {"fourcolor", {GREEN, BLUE, RED, BLACK}, english},
            {"classic-de", {BLACK, RED, RED, BLACK}, german}};
}

std::vector<CCardDeckImages::SRegion> CCardDeckImages::Regions(const std::string& strDeckId)
{
    std::vector<SRegion> vec;
    // Suits are rows and ranks are columns: the queen of hearts has rank 11 and suit 2, so
    // "card-qh" is at x = 704, y = 192.
    for (int nSuit = 0; nSuit < 4; ++nSuit)
        for (int nRank = 0; nRank < 13; ++nRank)
            vec.push_back({strDeckId + "/card-" + RANK_CODES[nRank] + SUIT_CODES[nSuit], nRank * CARD_WIDTH,
                           nSuit * ROW_PITCH});
    for (const SExtra& extra : EXTRAS)
        vec.push_back({strDeckId + "/" + extra.pszSuffix, extra.nCol * CARD_WIDTH, extra.nRow * ROW_PITCH});
    return vec;
}

CCanvas CCardDeckImages::Face(const SStyle& style, int nRank, int nSuit, const CTextPainter& text)
{
    const Rgba color = CCanvas::Color(style.suitColors[nSuit]);
    // Ranks 10, 11 and 12 are jack, queen and king. The ten has index 9 and still gets a pip.
    const bool bCourt = nRank >= 10;
    const double dPip = nRank == 0 ? 38.0 : 28.0;
    CCanvas card(CARD_WIDTH, CARD_HEIGHT);
    card.Paint([&](double x, double y) {
        if (!CCanvas::InRoundedRect(x, y, 0, 0, CARD_WIDTH, CARD_HEIGHT, 6))
            return CLEAR;
        // The inner outline is inset by one pixel, which leaves a grey border one pixel wide.
        if (!CCanvas::InRoundedRect(x, y, 1, 1, CARD_WIDTH - 1, CARD_HEIGHT - 1, 5))
            return CCanvas::Color(0xFF9AA0A6);
        if (bCourt) {
            // Court cards: a frame tinted with the suit's colour around the big letter.
            const bool bInside = CCanvas::InRoundedRect(x, y, 20.5, 17.5, 43.5, 70.5, 2);
            // The frame is what lies between two rounded rectangles 1.5 pixels apart, so the inner
            // one has to be excluded here.
            if (CCanvas::InRoundedRect(x, y, 19, 16, 45, 72, 3) && !bInside)
                return color;
            if (bInside)
                return CCanvas::Mix(CCanvas::Color(0xFFFFFFFF), color, 0.12);
            return CCanvas::Color(0xFFFFFFFF);
        }
        return InSuit(x, y, nSuit, 32.0, 45.0, dPip) ? color : CCanvas::Color(0xFFFFFFFF);
    });
    // The letter and the corners have to follow Paint, which overwrites every pixel of the card.
    if (bCourt)
        text.DrawCentred(card, style.rankTexts[nRank], 24, 32.0, 53.0, color);
    const CCanvas corner = Corner(style, nRank, nSuit, text);
    // The corner's background is clear, so placing it leaves the card and the court frame beneath
    // visible. The turned copy goes to (42, 51), the same margins of 2 and 3 pixels from the
    // opposite corner.
    card.Place(corner, 2, 3);
    card.Place(corner.Turned(), CARD_WIDTH - 2 - CORNER_WIDTH, CARD_HEIGHT - 3 - CORNER_HEIGHT);
    return card;
}

CCanvas CCardDeckImages::Back(int nKind)
{
    struct SLook {
        uint32_t body, pattern;
        bool bEmblem;
    };
    static const SLook s_looks[] = {
        {0xFF1F3A68, 0xFF2C5190, false}, // plain
        {0xFF1E7A4E, 0xFF23875B, true},  // the partner's
        {0xFFC8952F, 0xFFE0B04A, true},  // the partner's gold
        {0xFFB3261E, 0xFFCC3A2E, false}, // red
        {0xFF1565C0, 0xFF2A7BD6, false}, // blue
    };
    // The kind wraps around, so a number past the table still picks a look: 5 gives the plain
    // back. The entries follow the nBack values in EXTRAS.
    const SLook look = s_looks[std::abs(nKind) % 5];
    CCanvas card(CARD_WIDTH, CARD_HEIGHT);
    card.Paint([&](double x, double y) {
        if (!CCanvas::InRoundedRect(x, y, 0, 0, CARD_WIDTH, CARD_HEIGHT, 6))
            return CLEAR;
        if (!CCanvas::InRoundedRect(x, y, 4, 4, CARD_WIDTH - 4, CARD_HEIGHT - 4, 3))
            return CCanvas::Color(0xFFF4F4F0);
        // The spade is tested before the ring and the ring before the lattice; the first match
        // decides the colour, so this order is the stacking order.
        if (look.bEmblem && InSuit(x, y, 3, 32.0, 44.0, 26.0))
            return CCanvas::Color(0xFFFFFFFF);
        if (look.bEmblem && CCanvas::InCircle(x, y, 32.0, 44.0, 19.0) && !CCanvas::InCircle(x, y, 32.0, 44.0, 17.5))
            return CCanvas::Color(0xFFF5ECD2);
        // The two conditions draw diagonal lines in both directions, 8 apart. fmod keeps the sign
        // of its first argument and x - y can fall to almost -88, so 96 is added; being a multiple
        // of 8, it does not shift the pattern.
        const bool bLattice = std::fmod(x + y, 8.0) < 1.3 || std::fmod(x - y + 96.0, 8.0) < 1.3;
        return CCanvas::Color(bLattice ? look.pattern : look.body);
    });
    return card;
}

CCanvas CCardDeckImages::Rabbit()
{
    // A light veil over the whole card with a small rabbit head in the top-right corner.
    CCanvas card(CARD_WIDTH, CARD_HEIGHT);
    card.Paint([](double x, double y) {
        if (!CCanvas::InRoundedRect(x, y, 0, 0, CARD_WIDTH, CARD_HEIGHT, 6))
            return CLEAR;
        if (CCanvas::InCircle(x, y, 48.0, 24.0, 7.0) || InEllipse(x, y, 44.5, 12.0, 2.4, 7.0) ||
            InEllipse(x, y, 51.5, 12.0, 2.4, 7.0))
            return CCanvas::Color(0xD04A5156);
        // The veil has alpha 0x50, about 31 percent, so a card drawn below it stays readable,
        // while the head at 0xD0 is about 82 percent opaque.
        return CCanvas::Color(0x50FFFFFF);
    });
    return card;
}

CCanvas CCardDeckImages::DrawAtlas(const SStyle& style, const CTextPainter& text)
{
    CCanvas atlas(ATLAS_WIDTH, ATLAS_HEIGHT);
    for (int nSuit = 0; nSuit < 4; ++nSuit)
        for (int nRank = 0; nRank < 13; ++nRank)
            atlas.Place(Face(style, nRank, nSuit, text), nRank * CARD_WIDTH, nSuit * ROW_PITCH);
    // A row pitch of 96 under cards 88 high leaves 8 clear pixels between rows; columns touch
    // without a gap.
    for (const SExtra& extra : EXTRAS)
        atlas.Place(extra.nBack < 0 ? Rabbit() : Back(extra.nBack), extra.nCol * CARD_WIDTH, extra.nRow * ROW_PITCH);
    return atlas;
}

std::string CCardDeckImages::Description(const std::string& strDeckId)
{
    std::string strXml = "<TextureAtlas imagePath=\"" + strDeckId + ".png\">\n";
    char szLine[256];
    for (const SRegion& region : Regions(strDeckId)) {
        // snprintf cuts a line at 255 characters. The longest bundled id and suffix together stay
        // far below that; a much longer deck id would lose the end of its tag.
        std::snprintf(szLine, sizeof szLine, "  <SubTexture name=\"%s\" x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\"/>\n",
                      region.strName.c_str(), region.x, region.y, CARD_WIDTH, CARD_HEIGHT);
        strXml += szLine;
    }
    return strXml + "</TextureAtlas>\n";
}
