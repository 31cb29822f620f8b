// The opt-in banner provider: the waiting promotions, their order and the readiness.

#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderOptInBanner.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"

using Lock = std::lock_guard<std::recursive_mutex>;

// Counts the active promotions the player can still opt in to and keeps a copy of the first one
// for the banner. OnMessage starts each refresh: UpdateData collects, sorts and filters the
// service's items in local variables, then stores the result under m_mutex, which the getters also
// take. The first handled message also marks the data as received and reports readiness. Stopping
// the provider resets all of this, while the service pointer found at initialization is kept.
bool CDashboardWidgetProviderOptInBanner::QueryInterface(const char* pszIID, void** ppOut)
{
    if (pszIID && ppOut && std::strcmp(pszIID, IDashboardWidgetProviderOptInBanner::IID) == 0) {
        *ppOut = static_cast<IDashboardWidgetProviderOptInBanner*>(this);
        return true;
    }
    return CDashboardWidgetProviderBase::QueryInterface(pszIID, ppOut);
}

bool CDashboardWidgetProviderOptInBanner::OnInitializatingProvider(const CKtvVariant&)
{
    m_pPromotions = dashboard::FindPromotionsService();
    return m_pPromotions != nullptr;
}

void CDashboardWidgetProviderOptInBanner::OnStoppingProvider()
{
    // Clearing the received flag along with the data makes the first handled message after a
    // restart report readiness again.
    Lock lock(m_mutex);
    m_firstItem = {};
    m_nCount = 0;
    m_bDataReceived = false;
}

int CDashboardWidgetProviderOptInBanner::OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&)
{
    if (!m_bActive || (nId != ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED &&
                       nId != ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED))
        return -1;
    // The item and count are stored before the flag is set, because IsReady needs both the flag
    // and an item.
    UpdateData();
    bool bFirst = false;
    {
        // The flag is tested and set under one lock, so just one message after a start sees bFirst
        // as true. The report itself runs after the lock is released.
        Lock lock(m_mutex);
        bFirst = !m_bDataReceived;
        m_bDataReceived = true;
    }
    if (bFirst)
        ReportWidgetProviderReadiness();
    return -1;
}

void CDashboardWidgetProviderOptInBanner::UpdateData()
{
    struct SWaiting {
        ktvpokerlib::IPromotionProviderItem* pItem;
        int32_t nPriority;
        uint64_t ullExpires;
    };
    std::vector<SWaiting> vecItems;
    // Without the service or the activation feature the list stays empty, so the update still runs
    // through and stores no item and a count of 0.
    if (m_pPromotions && m_pPromotions->IsPromotionDynamicActivationStatusFeatureSupported())
        for (ktvpokerlib::IPromotionProviderItem* pItem : m_pPromotions->GetActivePromotionProviderItemsList(nullptr, true))
            if (pItem)
                vecItems.push_back({pItem, pItem->GetPromotionProviderItemPriority(), pItem->GetPromotionProviderItemExpireDate()});
    // Stable: promotions equal in both keys keep the service's order, so the first one does not flip.
    std::stable_sort(vecItems.begin(), vecItems.end(), [](const SWaiting& a, const SWaiting& b) {
        // A lower number comes first, and the expiry decides only between equal priorities: (1,
        // 500), (1, 300), (0, 900) become (0, 900), (1, 300), (1, 500).
        if (a.nPriority != b.nPriority)
            return a.nPriority < b.nPriority;
        return a.ullExpires < b.ullExpires;
    });
    ktvpokerlib::IPromotionProviderItem* pFirst = nullptr;
    int32_t nCount = 0;
    for (const SWaiting& waiting : vecItems) {
        // Items that fail either test are skipped after sorting, so pFirst is the best of those
        // left and nCount covers just those.
        if (!waiting.pItem->CanPromotionBeActivatedByUser() ||
            !waiting.pItem->IsPromotionNeedsDynamicActivationByUser(TKtvString<char>(), true))
            continue;
        if (!pFirst)
            pFirst = waiting.pItem;
        ++nCount;
    }
    {
        Lock lock(m_mutex);
        m_firstItem = pFirst ? dashboard::SPromotionItemCopy::Of(*pFirst) : dashboard::SPromotionItemCopy();
        m_nCount = nCount;
    }
    ReportWidgetProviderDataUpdate();
}

bool CDashboardWidgetProviderOptInBanner::IsActive()
{
    Lock lock(m_mutex);
    return m_firstItem.IsSet() && m_bActive;
}

bool CDashboardWidgetProviderOptInBanner::IsReady()
{
    Lock lock(m_mutex);
    // IsActive takes m_mutex again while it is held here, which works because the mutex is
    // recursive.
    return m_bDataReceived && IsActive();
}

int32_t CDashboardWidgetProviderOptInBanner::GetOptInsAvailableCount()
{
    Lock lock(m_mutex);
    return m_nCount;
}

bool CDashboardWidgetProviderOptInBanner::GetActivePromoProviderItemId(TKtvString<char>& strId)
{
    Lock lock(m_mutex);
    if (!IsActive() || !m_firstItem.bHasId)
        return false;
    strId = m_firstItem.strId;
    return true;
}
