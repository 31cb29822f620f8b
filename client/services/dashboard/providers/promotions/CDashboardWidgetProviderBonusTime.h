/*
 * Adds a theme string to the single-promotion base. The constructor passes the base the message id
 * of this promotion, CopyTypedData takes the theme from the item it is given, and GetTheme returns
 * a copy under the inherited mutex to callers who got the interface through QueryInterface.
 */
#pragma once
// CDashboardWidgetProviderBonusTime (type 23): the bonus-time promotion's first active item and its theme,
// refreshed on 108749.

#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderSinglePromotion.h"
#include "client/services/dashboard/providers/promotions/IDashboardWidgetProviderBonusTime.h"

class CDashboardWidgetProviderBonusTime : public CDashboardWidgetProviderSinglePromotion,
                                          public IDashboardWidgetProviderBonusTime {
public:
    static constexpr int ZRM_KTVPOKERLIB_BONUSTIME_PROMO_UPDATED = 108749;

    CDashboardWidgetProviderBonusTime() : CDashboardWidgetProviderSinglePromotion(ZRM_KTVPOKERLIB_BONUSTIME_PROMO_UPDATED) {}

    bool QueryInterface(const char* pszIID, void** ppOut) override;
    TKtvString<char> GetTheme() override;

protected:
    void CopyTypedData(ktvpokerlib::IPromotionProviderItem* pItem) override;

private:
    TKtvString<char> m_strTheme;
};
