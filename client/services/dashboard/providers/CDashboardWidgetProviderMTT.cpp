// The tournament schedule provider: the tagged tournaments of the listed UTC day, the week-day start check and the
// refresh on the tournament monitor's updates.

#include "client/services/dashboard/providers/CDashboardWidgetProviderMTT.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "client/services/dashboard/DashboardMessageIds.h"
#include "client/services/dashboard/providers/DashboardValueReaders.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CDateTimeUtil;

namespace {

// A moment for the day arithmetic: the unsigned time clamped into the int64 range.
int64_t AsMoment(uint64_t ullTime)
{
    // Without the clamp a time above the int64 maximum would turn negative in the cast and count
    // as long past; clamped, it stays the farthest future moment.
    constexpr uint64_t MAX = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    return static_cast<int64_t>(std::min(ullTime, MAX));
}

} // namespace

CDashboardWidgetProviderMTT::CDashboardWidgetProviderMTT()
{
    // The table is not owned here: only a raw pointer is kept, and it stays null without a
    // database, which is why the later methods test it before use.
    if (const std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDb = CKtvPokerLibApplicationFactory::GetAppDatabase())
        m_pTournaments = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerDBTournamentsDataTable>(*spDb);
}

bool CDashboardWidgetProviderMTT::QueryInterface(const char* pszIID, void** ppOut)
{
    if (pszIID && ppOut && std::strcmp(pszIID, IDashboardWidgetProviderMTT::IID) == 0) {
        *ppOut = static_cast<IDashboardWidgetProviderMTT*>(this);
        return true;
    }
    return CDashboardWidgetProviderBase::QueryInterface(pszIID, ppOut);
}

// Refuses the entry when there is no table or when "tags" is missing or empty. The filter built
// here is the one UpdateData passes to the table on each refresh.
bool CDashboardWidgetProviderMTT::OnInitializatingProvider(const CKtvVariant& entry)
{
    const CKtvVariant* pTags = dbread::Find(entry, "tags");
    if (!m_pTournaments || dbread::VectorSize(pTags) == 0)
        return false;
    m_varTags = CKtvVariant();
    m_varTags.CopyFrom(*pTags);
    m_varFilter = CKtvVariant();
    m_varFilter.AddToMap("tags", m_varTags);
    m_vecActiveWeekDays.clear();
    if (const CKtvVariant* pDays = dbread::Find(entry, "activeOnWeekDays"); dbread::IsVector(pDays)) {
        // Elements that are null or not numbers are skipped, so a list holding nothing usable ends
        // up empty and means no week-day restriction.
        for (const auto& spDay : pDays->AsVector())
            if (spDay && dbread::IsNumber(spDay.get()))
                m_vecActiveWeekDays.push_back(dbread::Int64(spDay.get()));
        // OnStartingProvider looks the day up with a binary search, which needs this order.
        std::sort(m_vecActiveWeekDays.begin(), m_vecActiveWeekDays.end());
    }
    return true;
}

bool CDashboardWidgetProviderMTT::OnStartingProvider()
{
    if (!m_pTournaments)
        return false;
    if (!m_vecActiveWeekDays.empty()) {
        int64_t llToday = CDateTimeUtil::GetTodayDayOfTheWeek();
        // A day reported as 0 is looked up as 7, so the entry has to list 7 to match it; a 0 in
        // the list never matches.
        if (llToday == 0)
            llToday = 7;
        if (!std::binary_search(m_vecActiveWeekDays.begin(), m_vecActiveWeekDays.end(), llToday))
            return false;
    }
    // Each start waits anew: IsReady answers false until OnMessage has handled one monitor update.
    m_bWaitingForFirstUpdate = true;
    return true;
}

void CDashboardWidgetProviderMTT::OnStoppingProvider()
{
    m_bWaitingForFirstUpdate = false;
    m_bVisible = false;
    std::lock_guard<std::mutex> lock(m_mutexRecords);
    m_vecRecords.clear();
}

int CDashboardWidgetProviderMTT::OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&)
{
    // While waiting for the first update a hidden widget is refreshed too, since readiness depends
    // on it; afterwards updates count only while the widget is visible.
    if (nId != dashboard::ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_UPDATED || !m_bActive ||
        !(m_bVisible || m_bWaitingForFirstUpdate))
        return -1;
    // The list is rebuilt before readiness is reported, so whoever reacts to the report finds the
    // first data in place.
    UpdateData();
    if (m_bWaitingForFirstUpdate) {
        m_bWaitingForFirstUpdate = false;
        ReportWidgetProviderReadiness();
    }
    return -1;
}

bool CDashboardWidgetProviderMTT::IsReady()
{
    return !m_bWaitingForFirstUpdate && CDashboardWidgetProviderBase::IsReady();
}

bool CDashboardWidgetProviderMTT::IsActive()
{
    // The emptiness is read in its own scope so that the mutex is free again before the base class
    // is asked.
    bool bEmpty = true;
    {
        std::lock_guard<std::mutex> lock(m_mutexRecords);
        bEmpty = m_vecRecords.empty();
    }
    return !bEmpty && CDashboardWidgetProviderBase::IsActive();
}

void CDashboardWidgetProviderMTT::RequestDataUpdate()
{
    // Requests made before the first monitor update are dropped, because IsReady is still false
    // then.
    if (m_bActive && IsReady())
        UpdateData();
}

void CDashboardWidgetProviderMTT::NotifyWidgetBecomesVisibile()
{
    if (m_bVisible)
        return;
    m_bVisible = true;
    // Updates are ignored while hidden, so the list may be stale and is rebuilt at once. A
    // repeated call while already visible does nothing.
    UpdateData();
}

void CDashboardWidgetProviderMTT::NotifyWidgetBecomesHidden() { m_bVisible = false; }

bool CDashboardWidgetProviderMTT::GetActiveMTTRecords(std::vector<SWidgetMTTRecord>& vecOut)
{
    std::lock_guard<std::mutex> lock(m_mutexRecords);
    // On an empty list the caller's vector is left as it was and only the false result tells.
    if (m_vecRecords.empty())
        return false;
    vecOut = m_vecRecords;
    return true;
}

std::vector<IDashboardWidgetProviderMTT::SWidgetMTTRecord>
CDashboardWidgetProviderMTT::BuildList(std::vector<CKtvVariant>& vecTournaments, int64_t llNow) const
{
    // The start times read once, the tournaments walked in start order.
    std::vector<std::pair<uint64_t, size_t>> vecOrder;
    vecOrder.reserve(vecTournaments.size());
    for (size_t i = 0; i < vecTournaments.size(); ++i)
        vecOrder.emplace_back(dashboard::UnsignedOf(dbread::Find(vecTournaments[i], "time")), i);
    // Only pairs of time and index are sorted; the variants stay in place and are reached through
    // the index. The loop below relies on the order to stop early.
    std::sort(vecOrder.begin(), vecOrder.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<SWidgetMTTRecord> vecList;
    int64_t llWindowStart = CDateTimeUtil::GetDayStartValue(llNow);
    int64_t llWindowEnd = CDateTimeUtil::GetDayEndValue(llNow);
    // The window starts as the current day and may jump ahead. With nothing left on Monday and
    // tournaments on Wednesday at 18:00 and 20:00 and on Thursday, it moves to Wednesday, takes
    // both and stops at Thursday.
    for (const auto& [ullTime, nIndex] : vecOrder) {
        const int64_t llTime = AsMoment(ullTime);
        if (llTime < llWindowStart)
            continue;
        if (llTime > llWindowEnd) {
            // Once something is listed, a later day ends the walk. With week days configured the
            // window never moves, so the list then holds the current day or nothing.
            if (!m_vecActiveWeekDays.empty() || !vecList.empty())
                break;
            llWindowStart = CDateTimeUtil::GetDayStartValue(llTime);
            llWindowEnd = CDateTimeUtil::GetDayEndValue(llTime);
        }
        const CKtvVariant& tournament = vecTournaments[nIndex];
        // A tournament that has already started stays only while its registration is open: with a
        // closing time of 1000 it is kept at 999 and dropped at 1000. Without a numeric closing
        // time it is dropped.
        if (llTime <= llNow) {
            const CKtvVariant* pCloses = dbread::Find(tournament, "registrationCloses");
            if (!dbread::IsNumber(pCloses) || llNow < 0 ||
                static_cast<uint64_t>(llNow) >= dashboard::UnsignedOf(pCloses))
                continue;
        }
        SWidgetMTTRecord record;
        record.ullTournamentId = dashboard::UnsignedOf(dbread::Find(tournament, "trid"));
        // An id of 0 counts as no tournament. The record is not added, so the window can still
        // move on to a later day.
        if (record.ullTournamentId == 0)
            continue;
        // The record keeps the time as read, not the clamped value used for the day arithmetic.
        record.ullStartTime = ullTime;
        if (const CKtvVariant* pName = dbread::Find(tournament, "tname"); pName && dbread::IsScalar(pName))
            record.strName = dbread::String(pName);
        record.llBuyIn = dashboard::SignedOf(dbread::Find(tournament, "buyIn"));
        vecList.push_back(std::move(record));
        // The test follows the push, so a limit of 3 gives at most 3 records; 0 or less means no
        // limit.
        if (m_nMaxRecords > 0 && vecList.size() >= static_cast<size_t>(m_nMaxRecords))
            break;
    }
    return vecList;
}

void CDashboardWidgetProviderMTT::UpdateData()
{
    if (!m_pTournaments)
        return;
    std::vector<CKtvVariant> vecTournaments;
    m_pTournaments->GetMttValidList(m_varFilter, vecTournaments);
    std::vector<SWidgetMTTRecord> vecList;
    // With no valid tournaments the new list stays empty, and the swap below then clears a list
    // stored earlier.
    if (!vecTournaments.empty())
        vecList = BuildList(vecTournaments, CDateTimeUtil::GetTimestamp());
    {
        std::lock_guard<std::mutex> lock(m_mutexRecords);
        // The first ids are compared only when the sizes match and the new list is not empty, so
        // front() is never called on an empty vector. When nothing changed by this measure the
        // stored list is kept.
        const bool bChanged =
            vecList.size() != m_vecRecords.size() ||
            (!vecList.empty() && vecList.front().ullTournamentId != m_vecRecords.front().ullTournamentId);
        if (!bChanged)
            return;
        m_vecRecords = std::move(vecList);
    }
    // The report comes after the lock is released: the mutex is not recursive, and a listener
    // reading the list back during the report would otherwise block.
    ReportWidgetProviderDataUpdate();
}
