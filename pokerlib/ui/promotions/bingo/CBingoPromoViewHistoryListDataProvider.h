#pragma once
// The rows of the bingo page's history list: the player's finished boards, several to a row, each cell with the
// tier's name and the board's time, the cards with the collected ones marked, the prizes won and an expired mark.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/tools/CKtvListDataProviderBase.h"
#include "pokerlib/services/promotions/IBingoPromotionProviderItem.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace libzarn {
class CLangLocalizer;
class IDisplayObject;
} // namespace libzarn

namespace ktvpokerlib {

class CBingoPromoViewPage;

class CBingoPromoViewHistoryListDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    // Index paths below a cell, read from the keys of the same names.
    struct __SItemPatterns__ {
        TKtvString<char> strTextHeader;
        TKtvString<char> strContainerBoardCardsBackgrounds;
        TKtvString<char> strContainerBoardCards;
        TKtvString<char> strImagePokerCard;
        TKtvString<char> strContainerPrizeHighlight;
        TKtvString<char> strContainerPrizeTexts;
        TKtvString<char> strImagePrize;
        TKtvString<char> strTextPrizeValue;
        TKtvString<char> strContainerExpired;
    };

    explicit CBingoPromoViewHistoryListDataProvider(CBingoPromoViewPage* pPage);
    ~CBingoPromoViewHistoryListDataProvider() override = default;

    int GetCount() override;
    int GetItemId(int nPosition) override { return nPosition; }
    bool HasStableIds() override { return true; }
    std::shared_ptr<libzarn::IDisplayObject> GetDisplayObject(
        int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled) override;
    int GetViewTypeCount() override { return 1; }
    int GetItemViewType(int) override { return 0; }
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int) override { return true; }

    // The configuration P + "DataProviderConfig" and the row definitions P + "ItemLandscape" / "ItemPortrait" (the
    // portrait one may be missing on the desktop); false when anything required is missing.
    virtual bool Initialize(CKtvObject* pDefinitions, const TKtvString<char>& strPrefix);
    // True when the orientation changed; the observers are told then.
    virtual bool NotifyOrientationChanged(int nOrientation);
    // Boards in one row for the current orientation (at least 1).
    virtual int32_t GetHistoryRecordsPerRow();
    // The tier names again when the language changed or more tiers exist than names were made for.
    virtual void UpdateLocalizedCache();

    // The cached name of the tier; empty for a tier without name.
    TKtvString<char> GetTierName(int32_t nTier) const;

private:
    void ReadItemsPerRow(const CKtvVariant* pItemsPerRow);
    void ReadPatterns(const CKtvVariant* pPatterns);
    void FillCell(libzarn::IDisplayObject* pCell, int nIndex, const __SItemPatterns__& patterns,
                  const TKtvString<char>& strDeck);
    void FillCards(libzarn::IDisplayObject* pCell, const __SItemPatterns__& patterns, const TKtvString<char>& strDeck,
                   const std::vector<TKtvString<char>>& vecBoard, int32_t nCollected);
    void FillPrizes(libzarn::IDisplayObject* pCell, const __SItemPatterns__& patterns, const IBingoPromotionProviderItem::SHistoryRecord& record);

    CBingoPromoViewPage* m_pPage;
    CKtvVariant m_rowDefinitionLandscape;
    CKtvVariant m_rowDefinitionPortrait;
    int32_t m_nRecordsPerRowPortrait = 3;
    int32_t m_nRecordsPerRowLandscape = 3;
    mutable std::mutex m_mutexNames;
    std::vector<TKtvString<char>> m_vecTierNames;
    TKtvString<char> m_strCachedLanguage;
    bool m_bNamesBuilt = false;
    int32_t m_nOrientation = 2;
    __SItemPatterns__ m_patterns[2];
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
};

} // namespace ktvpokerlib
