#pragma once
// CDashboardWidgetProviderPromotionsBase: a promotion widget's provider; while its promotion waits for the
// player's opt-in it ranks with "optInPriority" instead of "priority". Subclasses answer the opt-in question.

#include <cstdint>

#include "client/services/dashboard/providers/CDashboardWidgetProviderBase.h"
#include "client/services/dashboard/providers/IDashboardWidgetProviderPromotionsBase.h"

class CDashboardWidgetProviderPromotionsBase : public CDashboardWidgetProviderBase,
                                               public IDashboardWidgetProviderPromotionsBase {
public:
    bool QueryInterface(const char* pszIID, void** ppOut) override;
    int32_t GetWidgetPriority() override;
    bool Initialize(int32_t nWidgetProviderId, const CKtvVariant* pEntry) override;
    // No opt-in here; subclasses ask their promotion.
    bool IsPromotionNeedsDynamicActivationByUser() override { return false; }

protected:
    int32_t m_nOptInPriority = DEFAULT_PRIORITY;
};
