// The leaderboard provider: the subscription that follows visibility, the rows and their order.

#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderLeaderboard.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "client/services/dashboard/providers/promotions/DashboardPromotionLookups.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBLeaderboardsTable.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"

namespace dbread = ktvpokerlib::dbread;
using Lock = std::lock_guard<std::recursive_mutex>;
using ktvpokerlib::IKtvPokerDBLeaderboardsTable;

namespace {

// The player's position counted from 1 (0 without one); the table's last position stays the last, never wraps.
int32_t ShownPosition(int32_t nTablePosition)
{
    if (nTablePosition < 0)
        return 0;
    // The table counts from 0, so 0 is shown as 1 and 4 as 5. The largest value is returned as it
    // is because adding 1 would overflow a signed integer.
    return nTablePosition == std::numeric_limits<int32_t>::max() ? nTablePosition : nTablePosition + 1;
}

} // namespace

const TKtvString<char> CDashboardWidgetProviderLeaderboard::ms_strLeaderboardSubscriberId =
    "dashboardWidgetProviderLeaderboard";

CDashboardWidgetProviderLeaderboard::CDashboardWidgetProviderLeaderboard()
{
    if (const std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDb = CKtvPokerLibApplicationFactory::GetAppDatabase())
        m_pLeaderboards = ktvpokerlib::QueryAppDBTable<IKtvPokerDBLeaderboardsTable>(*spDb);
    m_pPromotions = dashboard::FindPromotionsService();
}

bool CDashboardWidgetProviderLeaderboard::QueryInterface(const char* pszIID, void** ppOut)
{
    if (pszIID && ppOut && std::strcmp(pszIID, IDashboardWidgetProviderLeaderboard::IID) == 0) {
        *ppOut = static_cast<IDashboardWidgetProviderLeaderboard*>(this);
        return true;
    }
    return CDashboardWidgetProviderPromotionsBase::QueryInterface(pszIID, ppOut);
}

bool CDashboardWidgetProviderLeaderboard::Initialize(int32_t nWidgetProviderId, const CKtvVariant* pEntry)
{
    m_nMaxRecords = DEFAULT_MAX_RECORDS;
    if (!CDashboardWidgetProviderPromotionsBase::Initialize(nWidgetProviderId, pEntry))
        return false;
    // Reached only once the base has accepted the entry. A maxRecords that is absent or not a
    // number gives 3, whatever the base left in the field.
    if (!dbread::IsNumber(dbread::Find(*pEntry, "maxRecords")))
        m_nMaxRecords = DEFAULT_MAX_RECORDS;
    return true;
}

bool CDashboardWidgetProviderLeaderboard::OnStartingProvider()
{
    if (!m_pLeaderboards || m_nMaxRecords <= 0)
        return false;
    // Subscribes even while the widget is hidden, because readiness waits for a standings update.
    // If it is still hidden then, UpdateLeaderboardsDataInt drops the subscription again.
    m_pLeaderboards->SubscribeListUpdates(ms_strLeaderboardSubscriberId);
    return true;
}

void CDashboardWidgetProviderLeaderboard::OnStoppingProvider()
{
    if (m_pLeaderboards)
        m_pLeaderboards->UnsubscribeListUpdates(ms_strLeaderboardSubscriberId);
    // Both flags go back so that the next start reports readiness anew and the next visibility
    // call is not taken for a repeat.
    m_bReadinessReported = false;
    m_bVisible = false;
}

void CDashboardWidgetProviderLeaderboard::NotifyWidgetBecomesVisibile()
{
    if (m_bVisible || !m_pLeaderboards)
        return;
    // Must be set before the update below, which ends by unsubscribing whenever this flag is
    // false.
    m_bVisible = true;
    m_pLeaderboards->SubscribeListUpdates(ms_strLeaderboardSubscriberId);
    UpdateLeaderboardsDataInt();
}

void CDashboardWidgetProviderLeaderboard::NotifyWidgetBecomesHidden()
{
    // A hide without an earlier show changes nothing, so a subscription made by the start or by
    // RequestDataUpdate survives until its one update.
    if (!m_bVisible)
        return;
    m_bVisible = false;
    if (m_pLeaderboards)
        m_pLeaderboards->UnsubscribeListUpdates(ms_strLeaderboardSubscriberId);
}

void CDashboardWidgetProviderLeaderboard::RequestDataUpdate()
{
    // While visible the list is already subscribed; while hidden this subscription lasts until
    // UpdateLeaderboardsDataInt has run once.
    if (!m_bVisible && m_pLeaderboards)
        m_pLeaderboards->SubscribeListUpdates(ms_strLeaderboardSubscriberId);
}

int CDashboardWidgetProviderLeaderboard::OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&)
{
    if (nId != IKtvPokerDBLeaderboardsTable::ZRM_KTVPOKERLIB_LEADERBOARD_STANDING_UPDATED || !m_bActive)
        return -1;
    UpdateLeaderboardsDataInt();
    // The exchange lets one call per start through, even if two messages overlap, and it follows
    // the update so that the rows are in place when readiness is announced.
    if (!m_bReadinessReported.exchange(true))
        ReportWidgetProviderReadiness();
    return -1;
}

int CDashboardWidgetProviderLeaderboard::OptInStatusOf(const TKtvString<char>& strCategory) const
{
    if (!m_pPromotions || !m_pPromotions->IsPromotionDynamicActivationStatusFeatureSupported())
        return 0;
    return m_pPromotions->GetPromotionDynamicActivationStatus(strCategory);
}

// Builds the rows in local vectors, preferring boards that need no opt-in and falling back to
// those waiting for one, then sorts, cuts and publishes them. The result therefore holds one kind
// or the other, never a mix, which IsPromotionNeedsDynamicActivationByUser relies on.
void CDashboardWidgetProviderLeaderboard::UpdateLeaderboardsDataInt()
{
    if (!m_pLeaderboards)
        return;
    const std::vector<IKtvPokerDBLeaderboardsTable::SLeaderboardStandingData> vecList =
        m_pLeaderboards->GetActiveLeaderboardsList(IKtvPokerDBLeaderboardsTable::ANY_TABLE_TYPE);
    std::vector<SLeaderboardRecord> vecRecords;
    // Points into vecList, which has to stay unchanged until the fallback below has run.
    std::vector<const IKtvPokerDBLeaderboardsTable::SLeaderboardStandingData*> vecWaiting;
    for (const auto& board : vecList) {
        const int nStatus = OptInStatusOf(board.m_strOptInCategory);
        if (nStatus == 1)
            vecWaiting.push_back(&board);
        // Waiting boards leave here too, as their status is 1. Boards without a position are
        // dropped, but only from the normal rows: a waiting board is kept with position 0.
        if (nStatus != 0 || board.m_iPosition < 0)
            continue;
        vecRecords.push_back({board.m_strId, board.m_strName, TKtvString<char>(), ShownPosition(board.m_iPosition)});
    }
    if (vecRecords.empty())
        for (const auto* pBoard : vecWaiting)
            vecRecords.push_back({pBoard->m_strId, pBoard->m_strName, pBoard->m_strOptInCategory,
                                  ShownPosition(pBoard->m_iPosition)});
    // Stable: rows of equal position keep the table's order, so they do not swap between updates.
    std::stable_sort(vecRecords.begin(), vecRecords.end(),
                     [](const SLeaderboardRecord& a, const SLeaderboardRecord& b) { return a.nPosition < b.nPosition; });
    // Cutting after the sort keeps the best positions: 7, 2, 5, 1 with a limit of 3 becomes 1, 2,
    // 5. The sign test comes first because a negative limit would turn into a huge size_t.
    if (m_nMaxRecords >= 0 && vecRecords.size() > static_cast<size_t>(m_nMaxRecords))
        vecRecords.resize(static_cast<size_t>(m_nMaxRecords));
    {
        Lock lock(m_mutex);
        m_vecRecords = std::move(vecRecords);
    }
    // Sent after the lock is released, so another thread that reads the rows in response does not
    // have to wait for this call.
    ReportWidgetProviderDataUpdate();
    if (!m_bVisible)
        m_pLeaderboards->UnsubscribeListUpdates(ms_strLeaderboardSubscriberId);
}

bool CDashboardWidgetProviderLeaderboard::IsActive()
{
    if (!m_pLeaderboards)
        return false;
    Lock lock(m_mutex);
    for (const auto& record : m_vecRecords) {
        IKtvPokerDBLeaderboardsTable::SLeaderboardStandingData board;
        // A board the table no longer finds gets size -1, which no row can pass, since shown
        // positions start at 0.
        const int32_t nSize = m_pLeaderboards->GetLeaderboardRecord(record.strId, board) ? board.m_iSize : -1;
        // One row within its board's size is enough. Position 5 counts on a board of 5 but not on
        // one of 4, and a waiting row at position 0 passes on any board found with a size of 0 or
        // more.
        if (record.nPosition <= nSize)
            return m_bActive;
    }
    return false;
}

bool CDashboardWidgetProviderLeaderboard::IsReady() { return m_bReadinessReported && IsActive(); }

bool CDashboardWidgetProviderLeaderboard::IsPromotionNeedsDynamicActivationByUser()
{
    TKtvString<char> strCategory;
    {
        Lock lock(m_mutex);
        if (m_vecRecords.empty())
            return false;
        // The first row speaks for all, since the list is either all waiting or all standing. The
        // category is copied so that the service is asked without holding the lock.
        strCategory = m_vecRecords.front().strOptInCategory;
    }
    // Rows the player stands in carry no category: an empty one would ask for the global status instead.
    return !strCategory.empty() && m_pPromotions && m_pPromotions->IsPromotionDynamicActivationStatusFeatureSupported() &&
           m_pPromotions->GetPromotionDynamicActivationStatus(strCategory) == 1;
}

bool CDashboardWidgetProviderLeaderboard::GetLeaderboardRecords(std::vector<SLeaderboardRecord>& vecRecords)
{
    // On failure the caller's vector is left as it was.
    if (!IsActive() || !IsReady())
        return false;
    Lock lock(m_mutex);
    vecRecords = m_vecRecords;
    return true;
}
