// The sports-predictor provider: its interface and the campaign copied from the item.

#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderSportsPredictor.h"

#include <cstring>

#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/ISportsPredictorPromotionProviderItem.h"

// Adds the campaign id and category to the single-promotion widget. The base class picks the item
// and calls CopyTypedData with m_mutex held; the two getters take the same mutex and return copies
// of the strings. QueryInterface answers for its own interface and leaves other ids to the base.
bool CDashboardWidgetProviderSportsPredictor::QueryInterface(const char* pszIID, void** ppOut)
{
    if (pszIID && ppOut && std::strcmp(pszIID, IDashboardWidgetProviderSportsPredictor::IID) == 0) {
        *ppOut = static_cast<IDashboardWidgetProviderSportsPredictor*>(this);
        return true;
    }
    return CDashboardWidgetProviderSinglePromotion::QueryInterface(pszIID, ppOut);
}

void CDashboardWidgetProviderSportsPredictor::CopyTypedData(ktvpokerlib::IPromotionProviderItem* pItem)
{
    // The item may be null or may not offer this interface; both end as a null pSports.
    auto* pSports = pItem ? static_cast<ktvpokerlib::ISportsPredictorPromotionProviderItem*>(pItem->QueryProviderItemInterface(
                                ktvpokerlib::ISportsPredictorPromotionProviderItem::IID))
                          : nullptr;
    // Both strings are overwritten at each update, so a campaign that has gone leaves empty
    // strings instead of its old values.
    m_strCampaignId = pSports ? pSports->GetCampaignIdSafe() : TKtvString<char>();
    m_strCampaignCategory = pSports ? pSports->GetCampaignCategorySafe() : TKtvString<char>();
}

TKtvString<char> CDashboardWidgetProviderSportsPredictor::GetActiveCampaignId()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_strCampaignId;
}

TKtvString<char> CDashboardWidgetProviderSportsPredictor::GetActiveCampaignCategory()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_strCampaignCategory;
}
