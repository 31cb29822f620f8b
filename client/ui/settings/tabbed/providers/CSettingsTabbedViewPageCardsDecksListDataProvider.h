#pragma once
// The cards page's deck grid: three decks a row, each cell showing the deck's thumbnail (the row tag's
// "cardDecksThumbTexturePrefix", by default "pokerDeckThumb-", followed by the deck id) and marking the selected deck.

#include <vector>

#include "client/ui/settings/tabbed/providers/CSettingsTabbedViewPageCardsListDataProviderBase.h"

class CSettingsTabbedViewPageCardsDecksListDataProvider : public CSettingsTabbedViewPageCardsListDataProviderBase {
public:
    static constexpr int DECKS_PER_ROW = 3;
    static constexpr const char* DEFAULT_THUMB_PREFIX = "pokerDeckThumb-";

    void SetSelectedCardDeckId(const TKtvString<char>& strId) { SetSelectedId(strId); }
    void SetAvailableCardDecksList(std::vector<TKtvString<char>>&& vecIds);
    bool GetCardDeckIdAtIndex(size_t nIndex, TKtvString<char>& strId) const { return GetItemIdAtIndex(nIndex, strId); }
    int GetCardDecksPerRow() const { return DECKS_PER_ROW; }
    int GetItemsPerRow() const override { return DECKS_PER_ROW; }

protected:
    TKtvString<char> TextureNameOf(const SItem& item, const CKtvVariant& rowTag) const override;
};
