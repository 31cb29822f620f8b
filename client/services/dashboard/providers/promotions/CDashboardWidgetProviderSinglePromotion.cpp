// The single-promotion provider: the first active item, copied at each update of its promotion.

#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderSinglePromotion.h"

#include <vector>

#include "pokerlib/services/promotions/IPromotionProvider.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"

using Lock = std::lock_guard<std::recursive_mutex>;

// Keeps a copy of the first active item of one promotion provider, which is looked up from the
// widget's entry at initialization. The update message given to the constructor leads OnMessage to
// OnPromoDataUpdate, which replaces the copy, lets the derived class read its own fields through
// CopyTypedData, and then reports the change. The state queries answer from the copy under
// m_mutex.
bool CDashboardWidgetProviderSinglePromotion::OnInitializatingProvider(const CKtvVariant& entry)
{
    m_pPromotionProvider = dashboard::FindPromotionProvider(entry, m_strPromotionProviderId);
    return m_pPromotionProvider != nullptr;
}

int CDashboardWidgetProviderSinglePromotion::OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&)
{
    if (m_bActive && nId == m_nUpdateMessageId)
        OnPromoDataUpdate();
    return -1;
}

void CDashboardWidgetProviderSinglePromotion::OnPromoDataUpdate()
{
    std::vector<ktvpokerlib::IPromotionProviderItem*> vecItems;
    ktvpokerlib::IPromotionProviderItem* pItem = nullptr;
    // A missing provider, a failed call and an empty list all leave pItem null, which clears the
    // previous data below.
    if (m_pPromotionProvider && m_pPromotionProvider->GetActivePromotionProviderItems(nullptr, true, vecItems) &&
        !vecItems.empty())
        pItem = vecItems.front();
    {
        Lock lock(m_mutex);
        m_item = pItem ? dashboard::SPromotionItemCopy::Of(*pItem) : dashboard::SPromotionItemCopy();
        // Runs under the same lock as the copy, so readers never see the common and typed data of
        // different updates. The derived class must accept null here.
        CopyTypedData(pItem);
    }
    ReportWidgetProviderDataUpdate();
}

bool CDashboardWidgetProviderSinglePromotion::IsActive()
{
    Lock lock(m_mutex);
    return m_bActive && m_item.IsSet() && m_item.bActive;
}

bool CDashboardWidgetProviderSinglePromotion::IsPromotionNeedsDynamicActivationByUser()
{
    Lock lock(m_mutex);
    return m_item.IsSet() && m_item.bNeedsOptIn;
}
