// The provider base: the entry's keys, the start's checks and the reports to the root window.

#include "client/services/dashboard/providers/CDashboardWidgetProviderBase.h"

#include <cstring>

#include "client/services/dashboard/DashboardMessageIds.h"
#include "framework/app/CBoss.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace dbread = ktvpokerlib::dbread;

// Holds what the widget providers have in common: it reads a configuration entry once, decides at
// each start whether the provider may run, and reports to the root window under the provider's id.
// Initialize has to succeed before StartProvider does anything, and StopProvider acts only on an
// active provider. Subclasses add their part through hooks that run inside these steps and can
// refuse initialization or a start. The posted messages carry the id the service assigned, which
// is how it matches a readiness report to the provider it waits for.
bool CDashboardWidgetProviderBase::QueryInterface(const char* pszIID, void** ppOut)
{
    // The null tests must precede strcmp, which may not be given a null pointer. On failure the
    // output is left unchanged.
    if (!pszIID || !ppOut || std::strcmp(pszIID, IKtvPokerDashboardViewServiceWidgetProvider::IID) != 0)
        return false;
    *ppOut = static_cast<IKtvPokerDashboardViewServiceWidgetProvider*>(this);
    return true;
}

// Passes every message on, so a provider without an override never ends the service's walk.
int CDashboardWidgetProviderBase::OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) { return -1; }

const CKtvVariant& CDashboardWidgetProviderBase::GetWidgetControlData()
{
    // Both branches are lasting objects, so the returned reference does not point to a temporary.
    return m_bInitialized ? m_varWidgetControlData : CKtvVariant::ms_varEmpty;
}

// Succeeds at most once per object. After a failure some fields may already be set, but
// m_bInitialized stays false, so the provider cannot start.
bool CDashboardWidgetProviderBase::Initialize(int32_t nWidgetProviderId, const CKtvVariant* pEntry)
{
    if (!pEntry || nWidgetProviderId <= 0 || m_bInitialized)
        return false;
    m_nProviderId = nWidgetProviderId;
    const CKtvVariant* pType = dbread::Find(*pEntry, "widgetType");
    const CKtvVariant* pArea = dbread::Find(*pEntry, "tileArea");
    // Type and tile area are required; the keys read below are optional and leave their members as
    // they were when absent or unusable.
    if (!dbread::IsNumber(pType) || !dbread::IsNumber(pArea))
        return false;
    m_nWidgetType = dbread::Int(pType);
    m_nTileArea = dbread::Int(pArea);
    if (const CKtvVariant* pPriority = dbread::Find(*pEntry, "priority"); dbread::IsNumber(pPriority))
        m_nPriority = dbread::Int(pPriority);
    m_bMonetaryOnly = dbread::Bool(dbread::Find(*pEntry, "monetaryOnly"), false);
    m_bNonMonetaryOnly = dbread::Bool(dbread::Find(*pEntry, "nonMonetaryOnly"), false);
    // If an entry sets both flags, non-monetary wins. Otherwise the service's market check would
    // find one of them fitting in either market and start the provider everywhere.
    if (m_bNonMonetaryOnly)
        m_bMonetaryOnly = false;
    m_bReadyOnStart = dbread::Bool(dbread::Find(*pEntry, "readyOnStart"), false);
    if (const CKtvVariant* pData = dbread::Find(*pEntry, "widgetControlData"))
        m_varWidgetControlData.CopyFrom(*pData);
    if (const CKtvVariant* pMax = dbread::Find(*pEntry, "maxRecords"); dbread::IsNumber(pMax))
        m_nMaxRecords = dbread::Int(pMax);
    m_vecExcludeJurisdictions.clear();
    // Null, non-text and empty elements are dropped here, so IsJurisdictionExcluded can compare
    // the rest without checking them again.
    if (const CKtvVariant* pExcluded = dbread::Find(*pEntry, "excludeJurisdictions"); dbread::IsVector(pExcluded)) {
        for (const auto& spValue : pExcluded->AsVector())
            if (spValue && spValue->GetType() == CKtvVariant::Type::STRING && !spValue->AsString().empty())
                m_vecExcludeJurisdictions.push_back(spValue);
    }
    if (const CKtvVariant* pFilter = dbread::Find(*pEntry, "availabilityFilter")) {
        m_varAvailabilityFilter.CopyFrom(*pFilter);
        // Records that a filter was given, so StartProvider runs the check only then.
        m_bHasAvailabilityFilter = true;
    }
    // The hook runs last and can rely on the base fields. The provider does not count as
    // initialized yet, so GetWidgetControlData still returns the empty variant inside it.
    if (!OnInitializatingProvider(*pEntry))
        return false;
    m_bInitialized = true;
    return true;
}

bool CDashboardWidgetProviderBase::OnInitializatingProvider(const CKtvVariant&) { return true; }

bool CDashboardWidgetProviderBase::IsJurisdictionExcluded() const
{
    // Without a list the token is not looked up at all. A missing token counts as not excluded.
    if (m_vecExcludeJurisdictions.empty())
        return false;
    const std::shared_ptr<ktvpokerlib::IKtvPokerTokenData> spToken =
        ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableToken();
    if (!spToken)
        return false;
    const TKtvString<char> strJurisdiction = spToken->GetJurisdiction();
    // Letter case is ignored, so a configured "abc" matches "ABC".
    for (const auto& spValue : m_vecExcludeJurisdictions)
        if (strJurisdiction.CompareNoCase(spValue->AsString()) == 0)
            return true;
    return false;
}

// Filter and jurisdiction are checked at each start rather than at initialization, so a provider
// refused once may run after a later start.
bool CDashboardWidgetProviderBase::StartProvider()
{
    if (!m_bInitialized || m_bActive)
        return false;
    if (m_bHasAvailabilityFilter &&
        !ktvpokerlib::CKtvPokerLibHelpersCollection::IsPassedAvailabilityFilter(m_varAvailabilityFilter, true))
        return false;
    if (IsJurisdictionExcluded())
        return false;
    // A refusal leaves the provider inactive, and StopProvider will then not call
    // OnStoppingProvider. A hook that returns false must undo its own partial work.
    if (!OnStartingProvider())
        return false;
    // Without this flag a provider that is not ready has to report later by itself, or the service
    // keeps waiting for it.
    if (m_bReadyOnStart)
        ReportWidgetProviderReadiness();
    m_bActive = true;
    return true;
}

bool CDashboardWidgetProviderBase::StopProvider()
{
    if (!m_bInitialized || !m_bActive)
        return false;
    // The hook runs while the provider still counts as active.
    OnStoppingProvider();
    m_bActive = false;
    return true;
}

// Without a CBoss instance nothing is posted, and the provider does not learn of it.
void CDashboardWidgetProviderBase::PostWithId(int nMessageId) const
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (!pBoss)
        return;
    CKtvVariant payload;
    payload.AddToMap("id", static_cast<int>(m_nProviderId));
    pBoss->PostMessageRootWindow(nullptr, nMessageId, payload);
}

void CDashboardWidgetProviderBase::ReportWidgetProviderReadiness()
{
    PostWithId(dashboard::ZRM_TALVEK_DASHBOARD_WIDGET_PROVIDER_READY);
}

void CDashboardWidgetProviderBase::ReportWidgetProviderDataUpdate()
{
    PostWithId(dashboard::ZRM_TALVEK_DASHBOARD_WIDGET_DATA_UPDATED);
}
