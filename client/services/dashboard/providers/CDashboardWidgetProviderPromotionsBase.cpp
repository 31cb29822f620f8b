// The promotion provider base: its interface and the opt-in priority.

#include "client/services/dashboard/providers/CDashboardWidgetProviderPromotionsBase.h"

#include <cstring>

#include "pokerlib/db/DBValueReaders.h"

namespace dbread = ktvpokerlib::dbread;

bool CDashboardWidgetProviderPromotionsBase::QueryInterface(const char* pszIID, void** ppOut)
{
    if (pszIID && ppOut && std::strcmp(pszIID, IDashboardWidgetProviderPromotionsBase::IID) == 0) {
        *ppOut = static_cast<IDashboardWidgetProviderPromotionsBase*>(this);
        return true;
    }
    return CDashboardWidgetProviderBase::QueryInterface(pszIID, ppOut);
}

int32_t CDashboardWidgetProviderPromotionsBase::GetWidgetPriority()
{
    // The question is asked on each call, so the rank follows the opt-in at once: with "priority"
    // 10 and "optInPriority" 50 it is 50 while waiting and 10 afterwards.
    return IsPromotionNeedsDynamicActivationByUser() ? m_nOptInPriority : m_nPriority;
}

bool CDashboardWidgetProviderPromotionsBase::Initialize(int32_t nWidgetProviderId, const CKtvVariant* pEntry)
{
    // The base class goes first, and its refusal returns before pEntry is dereferenced below.
    if (!CDashboardWidgetProviderBase::Initialize(nWidgetProviderId, pEntry))
        return false;
    // A missing or non-numeric value leaves the field as it was, DEFAULT_PRIORITY on a fresh
    // provider.
    if (const CKtvVariant* pOptIn = dbread::Find(*pEntry, "optInPriority"); dbread::IsNumber(pOptIn))
        m_nOptInPriority = dbread::Int(pOptIn);
    return true;
}
