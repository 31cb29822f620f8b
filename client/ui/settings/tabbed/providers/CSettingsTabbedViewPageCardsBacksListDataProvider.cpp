/*
 * Moves the strings of each pair of ids into a grid item and passes the items to SetItems, which
 * notifies the observers.
 */
#include "client/ui/settings/tabbed/providers/CSettingsTabbedViewPageCardsBacksListDataProvider.h"

void CSettingsTabbedViewPageCardsBacksListDataProvider::SetAvailableCardBacksList(std::vector<BackPair>&& vecBacks)
{
    std::vector<SItem> vecItems;
    vecItems.reserve(vecBacks.size());
    for (BackPair& back : vecBacks)
        vecItems.push_back({std::move(back.first), std::move(back.second)});
    // Leaves the caller an empty vector instead of pairs with moved-from strings.
    vecBacks.clear();
    SetItems(std::move(vecItems));
}
