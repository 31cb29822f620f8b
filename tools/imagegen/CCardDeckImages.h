#pragma once
// CCardDeckImages: one card deck's atlas, 1024 x 512 with its two smaller mipmap levels and its XML description:
// the 52 faces "<deck>/card-<rank><suit>", the plain back "<deck>/card-back", the partner's back
// "<deck>/card-back-pellor", the custom backs and the "<deck>/rabbit" overlay, each card 64 x 88.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/imagegen/CCanvas.h"

class CTextPainter;

class CCardDeckImages {
public:
    static constexpr int ATLAS_WIDTH = 1024;
    static constexpr int ATLAS_HEIGHT = 512;
    static constexpr int CARD_WIDTH = 64;
    static constexpr int CARD_HEIGHT = 88;
    static constexpr int ROW_PITCH = 96;

    struct SStyle {
        std::string strDeckId;
        // Colours of clubs, diamonds, hearts and spades (0xAARRGGBB).
        std::array<uint32_t, 4> suitColors;
        // Index texts of the ranks a, 2..9, t, j, q, k.
        std::array<const char*, 13> rankTexts;
    };
    struct SRegion {
        std::string strName;
        int x = 0;
        int y = 0;
    };

    // The bundle's decks: classic, fourcolor (a colour per suit) and classic-de (German court letters).
    static std::vector<SStyle> BundleDecks();
    // The named cells of a deck, in atlas order.
    static std::vector<SRegion> Regions(const std::string& strDeckId);
    static CCanvas DrawAtlas(const SStyle& style, const CTextPainter& text);
    static std::string Description(const std::string& strDeckId);

    static CCanvas Face(const SStyle& style, int nRank, int nSuit, const CTextPainter& text);
    // 0 plain, 1 the partner's, 2 the partner's gold, 3 red, 4 blue.
    static CCanvas Back(int nKind);
    static CCanvas Rabbit();

    CCardDeckImages() = delete;
};
