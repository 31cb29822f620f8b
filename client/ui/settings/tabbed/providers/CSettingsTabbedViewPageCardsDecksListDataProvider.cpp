/*
 * Turns deck ids into grid items that carry no texture name; the name is put together when a cell
 * is filled, because its prefix comes from the tag of the row.
 */
#include "client/ui/settings/tabbed/providers/CSettingsTabbedViewPageCardsDecksListDataProvider.h"

#include "pokerlib/db/DBValueReaders.h"

namespace dbread = ktvpokerlib::dbread;

void CSettingsTabbedViewPageCardsDecksListDataProvider::SetAvailableCardDecksList(std::vector<TKtvString<char>>&& vecIds)
{
    std::vector<SItem> vecItems;
    vecItems.reserve(vecIds.size());
    for (TKtvString<char>& strId : vecIds)
        vecItems.push_back({std::move(strId), {}});
    vecIds.clear();
    SetItems(std::move(vecItems));
}

TKtvString<char> CSettingsTabbedViewPageCardsDecksListDataProvider::TextureNameOf(const SItem& item,
                                                                                 const CKtvVariant& rowTag) const
{
    // A missing prefix, or one that is not a string, falls back to the default: the id classic
    // then gives pokerDeckThumb-classic.
    const CKtvVariant* pPrefix = dbread::Find(rowTag, "cardDecksThumbTexturePrefix");
    const TKtvString<char> strPrefix = pPrefix && pPrefix->GetType() == CKtvVariant::Type::STRING
                                           ? pPrefix->AsString()
                                           : TKtvString<char>(DEFAULT_THUMB_PREFIX);
    return TKtvString<char>(strPrefix + item.strId);
}
