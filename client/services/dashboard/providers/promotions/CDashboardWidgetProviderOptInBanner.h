#pragma once
// CDashboardWidgetProviderOptInBanner (type 21): counts the active promotions the player can and still has to
// opt in to, first by priority then by the earlier expiry; ready at the first opt-in or activity change.

#include <cstdint>
#include <mutex>

#include "client/services/dashboard/providers/CDashboardWidgetProviderBase.h"
#include "client/services/dashboard/providers/promotions/DashboardPromotionLookups.h"
#include "client/services/dashboard/providers/promotions/IDashboardWidgetProviderOptInBanner.h"

namespace ktvpokerlib {
class IPromotionsHelperService;
}

class CDashboardWidgetProviderOptInBanner : public CDashboardWidgetProviderBase,
                                            public IDashboardWidgetProviderOptInBanner {
public:
    bool QueryInterface(const char* pszIID, void** ppOut) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    bool IsReady() override;
    bool IsActive() override;

    int32_t GetOptInsAvailableCount() override;
    bool GetActivePromoProviderItemId(TKtvString<char>& strId) override;
    void UpdateData();

protected:
    bool OnInitializatingProvider(const CKtvVariant& entry) override;
    void OnStoppingProvider() override;

private:
    mutable std::recursive_mutex m_mutex;
    ktvpokerlib::IPromotionsHelperService* m_pPromotions = nullptr;
    dashboard::SPromotionItemCopy m_firstItem;
    int32_t m_nCount = 0;
    bool m_bDataReceived = false;
};
