// The multiplier-21 tokens provider: its refresh messages and the item's own tiers.

#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderZentrix21Promo.h"

#include "pokerlib/db/tables/promogames/IKtvPokerDBPromoGamesContainerTable.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionProviderItemZentrix21.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"

// Adapts the tiered tokens widget to a promotion whose items carry their own tier data. Only two
// steps differ: which messages cause a refresh and where the tokens come from. The base's
// UpdateData still chooses the item and calls ReadTokensByTiersData with m_mutex held.
bool CDashboardWidgetProviderZentrix21Promo::IsMessageForDataUpdate(int nId)
{
    return nId == ktvpokerlib::ZRM_KTVPOKERLIB_ZENTRIX21_PROMO_UPDATED ||
           nId == ktvpokerlib::IKtvPokerDBPromoGamesContainerTable::ZRM_KTVPOKERLIB_PROMO_GAMES_LIST_UPDATED;
}

bool CDashboardWidgetProviderZentrix21Promo::ReadTokensByTiersData(ktvpokerlib::IPromotionProviderItem& item)
{
    auto* pTiers = static_cast<ktvpokerlib::IPromotionProviderItemZentrix21*>(
        item.QueryProviderItemInterface(ktvpokerlib::IPromotionProviderItemZentrix21::IID));
    // An item without this interface has no tokens, and the base then leaves the widget without an
    // active item.
    if (!pTiers)
        return false;
    const int32_t nCount = pTiers->GetAvailableTiersCount();
    if (!IsTierCountShown(nCount))
        return false;
    // Closed tiers stay 0 here, where the base uses -1: 4 tokens, closed, 7 tokens gives 4, 0, 7.
    m_vecTokens.assign(static_cast<size_t>(nCount), 0);
    for (int32_t i = 0; i < nCount; ++i)
        if (pTiers->IsTierAvailable(i))
            m_vecTokens[static_cast<size_t>(i)] = pTiers->GetAvailableTokensByTier(i);
    return true;
}
