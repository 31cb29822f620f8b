#pragma once
// The cards page's card-back grid: four backs a row, each cell showing the back's texture and marking the
// selected back.

#include <utility>
#include <vector>

#include "client/ui/settings/tabbed/providers/CSettingsTabbedViewPageCardsListDataProviderBase.h"

class CSettingsTabbedViewPageCardsBacksListDataProvider : public CSettingsTabbedViewPageCardsListDataProviderBase {
public:
    static constexpr int BACKS_PER_ROW_LANDSCAPE = 4;
    static constexpr int BACKS_PER_ROW_PORTRAIT = 4;
    using BackPair = std::pair<TKtvString<char>, TKtvString<char>>;

    void SetSelectedCardBackId(const TKtvString<char>& strId) { SetSelectedId(strId); }
    // Pairs of back id and texture id.
    void SetAvailableCardBacksList(std::vector<BackPair>&& vecBacks);
    bool GetCardBackIdAtIndex(size_t nIndex, TKtvString<char>& strId) const { return GetItemIdAtIndex(nIndex, strId); }
    int GetCardBacksPerRow() const { return BACKS_PER_ROW_LANDSCAPE; }
    int GetItemsPerRow() const override { return GetCardBacksPerRow(); }

protected:
    TKtvString<char> TextureNameOf(const SItem& item, const CKtvVariant&) const override { return item.strTexture; }
};
