#pragma once
// What the bingo page, its history list and the table's board popup share: their look (colours, alphas, prizes
// mapping), card texture names, the drawing of a board and of a prize pattern's cells, and a prize's image and value.

#include <cstdint>
#include <memory>
#include <vector>

#include "pokerlib/services/promotions/IBingoPromotionProviderItem.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IDisplayObject;
class IImage;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerCurrencyFormatter;

namespace bingo {

using Object = std::shared_ptr<libzarn::IDisplayObject>;
using Objects = std::vector<Object>;

// The look the bingo views read from their configuration; missing keys keep these defaults.
struct SBingoLook {
    uint32_t uPrizeItemNormal = 0xff999999u;
    uint32_t uPrizeItemSelected = 0xfff8b91fu;
    uint32_t uCardBackgroundNormal = 0xff444444u;
    uint32_t uCardBackgroundSelected = 0xfff8b91fu;
    float fCardAlphaNormal = 1.0f;
    float fCardAlphaSelected = 0.6f;
    // "prizesMapping": a map by the decimal text of a prize type; none when absent or not a map.
    CKtvVariant prizesMapping;
};

// How one prize is shown: the amount format (below 0 a plain integer), the image's texture and whether it shows.
struct SPrizeLook {
    int nFormat = -1;
    TKtvString<char> strTexture;
    bool bImageShown = false;
};

// Bit i of a board mask; positions count modulo 32.
inline uint32_t PositionBit(size_t nPosition) { return 1u << (nPosition % 32u); }
inline bool HasBit(int32_t nMask, size_t nPosition) { return (static_cast<uint32_t>(nMask) & PositionBit(nPosition)) != 0; }

void ReadLook(const CKtvVariant& configuration, SBingoLook& look);
SPrizeLook PrizeLookOf(const CKtvVariant& prizesMapping, int32_t nPrizeType);
// "%s/card-%s" of deck and card, in lower case.
TKtvString<char> CardTexture(const TKtvString<char>& strDeck, const TKtvString<char>& strCard);
libzarn::IImage* ImageOf(libzarn::IDisplayObject* pObject);
// The prize's image and value text as the mapping says (the formatter may be null: plain integers).
void ShowPrize(const SBingoLook& look, const IBingoPromotionProviderItem::SPrizeData& prize, libzarn::IDisplayObject* pImage,
               libzarn::IDisplayObject* pValue, CKtvPokerCurrencyFormatter* pFormatter);
// Cell j of a pattern takes the selected colour when bit j of the mask is set.
void PaintPatternCells(const SBingoLook& look, const Objects& vecCells, int32_t nMask);
// One board position: the card (shown or hidden, textured and faded when collected) and its background.
void PaintCard(const SBingoLook& look, libzarn::IDisplayObject* pImage, libzarn::IDisplayObject* pBackground,
               const TKtvString<char>& strTexture, bool bShown, bool bCollected);
// The whole board: cards as many as the images, else nothing changes (false). With bAll every card is shown,
// otherwise only the positions of the mask.
bool PaintBoard(const SBingoLook& look, const Objects& vecImages, const Objects& vecBackgrounds,
                const std::vector<TKtvString<char>>& vecCards, const TKtvString<char>& strDeck, int32_t nCollected,
                int32_t nMask, bool bAll);
// The children of the object, each taken at the index path below it (the child itself for an empty path).
Objects ChildrenAt(libzarn::IDisplayObject* pContainer, const TKtvString<char>& strPath);

} // namespace bingo
} // namespace ktvpokerlib
