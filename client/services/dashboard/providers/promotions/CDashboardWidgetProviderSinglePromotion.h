#pragma once
// CDashboardWidgetProviderSinglePromotion: a widget advertising the first active item of one promotion provider,
// refreshed by that promotion's update message; what the widget shows of the item is copied at each update.

#include <mutex>

#include "client/services/dashboard/providers/CDashboardWidgetProviderPromotionsBase.h"
#include "client/services/dashboard/providers/promotions/DashboardPromotionLookups.h"

namespace ktvpokerlib {
class IPromotionProvider;
class IPromotionProviderItem;
} // namespace ktvpokerlib

class CDashboardWidgetProviderSinglePromotion : public CDashboardWidgetProviderPromotionsBase {
public:
    explicit CDashboardWidgetProviderSinglePromotion(int nUpdateMessageId) : m_nUpdateMessageId(nUpdateMessageId) {}

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    bool IsActive() override;
    bool IsPromotionNeedsDynamicActivationByUser() override;
    // Takes the provider's first active item (or none) and reports new data.
    void OnPromoDataUpdate();

protected:
    bool OnInitializatingProvider(const CKtvVariant& entry) override;
    // The typed texts of the item, read during the update.
    virtual void CopyTypedData(ktvpokerlib::IPromotionProviderItem* pItem) = 0;

    mutable std::recursive_mutex m_mutex;

private:
    const int m_nUpdateMessageId;
    TKtvString<char> m_strPromotionProviderId;
    ktvpokerlib::IPromotionProvider* m_pPromotionProvider = nullptr;
    dashboard::SPromotionItemCopy m_item;
};
