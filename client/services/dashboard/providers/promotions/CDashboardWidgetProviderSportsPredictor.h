/*
 * Binds the single-promotion widget to the sports-predictor update message and adds the campaign's
 * id and category. The base class handles the message and the item choice, then calls
 * CopyTypedData to refresh the two strings.
 */
#pragma once
// CDashboardWidgetProviderSportsPredictor (type 24): the sports-predictor promotion's first active item and its
// campaign's id and category, refreshed on 108750.

#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderSinglePromotion.h"
#include "client/services/dashboard/providers/promotions/IDashboardWidgetProviderSportsPredictor.h"

class CDashboardWidgetProviderSportsPredictor : public CDashboardWidgetProviderSinglePromotion,
                                                public IDashboardWidgetProviderSportsPredictor {
public:
    static constexpr int ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_PROMO_UPDATED = 108750;

    CDashboardWidgetProviderSportsPredictor()
        : CDashboardWidgetProviderSinglePromotion(ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_PROMO_UPDATED)
    {
    }

    bool QueryInterface(const char* pszIID, void** ppOut) override;
    TKtvString<char> GetActiveCampaignId() override;
    TKtvString<char> GetActiveCampaignCategory() override;

protected:
    // Called by the base with m_mutex held, and with null when there is no active item.
    void CopyTypedData(ktvpokerlib::IPromotionProviderItem* pItem) override;

private:
    // Guarded by the base's m_mutex, like the category below.
    TKtvString<char> m_strCampaignId;
    TKtvString<char> m_strCampaignCategory;
};
