// The playthrough-bonus provider: the active bonus of the table, readiness on its first data after each start.

#include "client/services/dashboard/providers/CDashboardWidgetProviderPlaythroughBonus.h"

#include <cstring>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::IKtvPokerDBPlaythroughBonusTable;

CDashboardWidgetProviderPlaythroughBonus::CDashboardWidgetProviderPlaythroughBonus()
{
    if (const std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDb = CKtvPokerLibApplicationFactory::GetAppDatabase())
        m_pTable = ktvpokerlib::QueryAppDBTable<IKtvPokerDBPlaythroughBonusTable>(*spDb);
}

bool CDashboardWidgetProviderPlaythroughBonus::QueryInterface(const char* pszIID, void** ppOut)
{
    if (pszIID && ppOut && std::strcmp(pszIID, IDashboardWidgetProviderPlaythroughBonus::IID) == 0) {
        *ppOut = static_cast<IDashboardWidgetProviderPlaythroughBonus*>(this);
        return true;
    }
    return CDashboardWidgetProviderBase::QueryInterface(pszIID, ppOut);
}

bool CDashboardWidgetProviderPlaythroughBonus::OnInitializatingProvider(const CKtvVariant& entry)
{
    // An entry without the flag gives false: the provider then sends no request and waits for an
    // update to arrive.
    m_bRequestOnStart = dbread::Bool(dbread::Find(entry, "requestDataOnStartup"), false);
    return true;
}

// Starting succeeds even without a table; IsReady then keeps answering false because it tests the
// pointer.
bool CDashboardWidgetProviderPlaythroughBonus::OnStartingProvider()
{
    m_bReadinessPending = true;
    if (!m_pTable)
        return true;
    if (m_pTable->IsDataReceived()) {
        m_bReadinessPending = false;
        // The bonus is copied before readiness is reported, because IsReady goes through IsActive,
        // which needs the id of the copied bonus.
        UpdateData();
        ReportWidgetProviderReadiness();
    } else if (m_bRequestOnStart) {
        // Nothing is reported ready on this path; OnMessage does that on the first bonus update
        // after the start.
        pokerapi::GetBonuses();
    }
    return true;
}

void CDashboardWidgetProviderPlaythroughBonus::OnStoppingProvider()
{
    // The copy is shared with readers on another thread, so even the reset takes the lock.
    // IsActive answers false once the id is 0.
    std::lock_guard<std::mutex> lock(m_mutexBonus);
    m_activeBonus.Reset();
}

int CDashboardWidgetProviderPlaythroughBonus::OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&)
{
    // Updates that arrive while the provider is not active are ignored; the next start reads the
    // table again if it holds data.
    if (nId != IKtvPokerDBPlaythroughBonusTable::ZRM_KTVPOKERLIB_PLAYTHROUGH_BONUS_UPDATED || !m_bActive)
        return -1;
    // The flag limits the readiness report to once per start, while the data is refreshed on each
    // update.
    if (m_bReadinessPending) {
        m_bReadinessPending = false;
        ReportWidgetProviderReadiness();
    }
    UpdateData();
    return -1;
}

void CDashboardWidgetProviderPlaythroughBonus::UpdateData()
{
    if (!m_pTable)
        return;
    IKtvPokerDBPlaythroughBonusTable::SBonusRecord bonus;
    // The table is asked into a local record before the lock is taken, so readers wait only for
    // the move.
    const bool bFound = m_pTable->GetActiveBonus(bonus);
    {
        std::lock_guard<std::mutex> lock(m_mutexBonus);
        // Resetting first means that a table without an active bonus leaves an empty copy instead
        // of the previous bonus.
        m_activeBonus.Reset();
        if (bFound)
            m_activeBonus = std::move(bonus);
    }
    // Reported on each call, also when the bonus is the same or gone, and outside the lock so that
    // a listener can call GetActiveBonus.
    ReportWidgetProviderDataUpdate();
}

bool CDashboardWidgetProviderPlaythroughBonus::IsActive()
{
    uint32_t uId = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutexBonus);
        uId = m_activeBonus.m_uId;
    }
    return uId != 0 && CDashboardWidgetProviderBase::IsActive();
}

bool CDashboardWidgetProviderPlaythroughBonus::IsReady()
{
    // Readiness here includes activity: a table that has received data but holds no active bonus
    // still gives false.
    return m_pTable && m_pTable->IsDataReceived() && IsActive();
}

bool CDashboardWidgetProviderPlaythroughBonus::GetActiveBonus(IKtvPokerDBPlaythroughBonusTable::SBonusRecord& out)
{
    // On failure the caller's record is left untouched.
    if (!IsActive() || !IsReady())
        return false;
    std::lock_guard<std::mutex> lock(m_mutexBonus);
    out = m_activeBonus;
    return true;
}
