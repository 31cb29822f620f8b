// The bonus-time provider: its interface and the theme copied from the item.

#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderBonusTime.h"

#include <cstring>

#include "pokerlib/services/promotions/IBonusTimePromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"

bool CDashboardWidgetProviderBonusTime::QueryInterface(const char* pszIID, void** ppOut)
{
    // The cast comes before the pointer is stored as void*: with two base classes the interface
    // part can lie at another address than the object, and the caller will use the result as the
    // interface.
    if (pszIID && ppOut && std::strcmp(pszIID, IDashboardWidgetProviderBonusTime::IID) == 0) {
        *ppOut = static_cast<IDashboardWidgetProviderBonusTime*>(this);
        return true;
    }
    return CDashboardWidgetProviderSinglePromotion::QueryInterface(pszIID, ppOut);
}

void CDashboardWidgetProviderBonusTime::CopyTypedData(ktvpokerlib::IPromotionProviderItem* pItem)
{
    auto* pBonusTime = pItem ? static_cast<ktvpokerlib::IBonusTimePromotionProviderItem*>(
                                   pItem->QueryProviderItemInterface(ktvpokerlib::IBonusTimePromotionProviderItem::IID))
                             : nullptr;
    // A null item, or one that does not answer for the bonus-time interface, empties the theme, so
    // none is left over from an earlier item.
    m_strTheme = pBonusTime ? pBonusTime->GetTheme() : TKtvString<char>();
}

TKtvString<char> CDashboardWidgetProviderBonusTime::GetTheme()
{
    // The returned copy is made before the lock is released.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_strTheme;
}
