#pragma once
// The rows of the hand ranking popup, best combination first: each row's name and example cards from the chosen
// deck (the cards an item names in colour, further card images as black-and-white backs), one row highlightable.

#include <cstdint>
#include <memory>

#include "framework/tools/CKtvListDataProviderBase.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CKtvPokerTableHandRankingPopupListDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    using Str = TKtvString<char>;

    CKtvPokerTableHandRankingPopupListDataProvider() = default;
    ~CKtvPokerTableHandRankingPopupListDataProvider() override = default;

    int GetCount() override;
    int GetItemId(int nPosition) override { return nPosition; }
    bool HasStableIds() override { return true; }
    std::shared_ptr<libzarn::IDisplayObject> GetDisplayObject(
        int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled) override;
    int GetViewTypeCount() override { return 1; }
    int GetItemViewType(int) override { return 0; }
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int) override { return true; }

    // "defPopupHandRankingListItems" (a vector), "defPopupHandRankingListItemObjLandscape" (a map) and the optional
    // "defPopupHandRankingListItemObjPortrait" (a map when present).
    virtual bool Initialize(const CKtvObject& definitions);
    virtual void SetCardDeck(const Str& strDeckId);
    // Rank 0 is the last row; a rank outside the items clears the highlight and answers false.
    virtual bool HighlightItem(int32_t nRank);
    virtual void ClearHighlight();
    virtual void NotifyOrientationChanged(int32_t nOrientation);

    const Str& GetCardDeck() const { return m_strCardDeckId; }
    int32_t GetHighlightedRow() const { return m_nHighlightedRow; }

private:
    void FillCards(libzarn::IDisplayObject& cards, const CKtvVariant& item) const;
    void FillName(libzarn::IDisplayObject* pName, int nPosition, bool bHighlighted) const;

    CKtvVariant m_varItemDefLandscape;
    CKtvVariant m_varItemDefPortrait;
    CKtvVariant m_varItems;
    Str m_strCardDeckId;
    int32_t m_nHighlightedRow = -1;
    int32_t m_nOrientation = 2;
};

} // namespace ktvpokerlib
