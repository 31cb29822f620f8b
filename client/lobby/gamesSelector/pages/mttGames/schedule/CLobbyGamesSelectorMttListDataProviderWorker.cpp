// The schedule's worker: one pass per request (requests during a pass make one more), each reading the tournaments
// table, sorting by keys taken with one "now", capping the pinned list, filtering on a copy of the user filter and
// swapping the lists in under the stage lock, which it waits for only while no stop is asked.

#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttListDataProvider.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <system_error>
#include <string>

#include "client/lobby/gamesSelector/pages/mttGames/schedule/ILobbyGamesSelectorMttScheduleOwner.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvStageLock;
using RecordRules = CLobbyGamesSelectorMttScheduleRecords;

namespace {

constexpr uint64_t STAGE_LOCK_RETRY_MS = 1;
constexpr const char* SORT_ABORTED = "Sort operation aborted";

} // namespace

void CLobbyGamesSelectorMttListDataProvider::RequestDataUpdate()
{
    std::lock_guard<std::mutex> lock(m_mutexWorker);
    if (!m_pAbortEvent)
        m_pAbortEvent = KtvCreateEvent(true, false);
    if (!m_pRequestEvent)
        m_pRequestEvent = KtvCreateEvent(true, false);
    // A worker that left on its own (no stage) is joined and replaced.
    if (m_upWorker && !m_bRunning.load()) {
        if (m_upWorker->joinable())
            m_upWorker->join();
        m_upWorker.reset();
        m_abortFlag.exchange(0);
        KtvResetEvent(m_pAbortEvent);
    }
    if (!m_upWorker)
        StartWorker();
    KtvSetEvent(m_pRequestEvent);
}

void CLobbyGamesSelectorMttListDataProvider::StartWorker()
{
    m_bRunning = true;
    try {
        m_upWorker = std::make_unique<std::thread>([this] {
            FuncThreadDataUpdate();
            m_bRunning = false;
            Hook(PASS_STEP_EXITING);
        });
    } catch (const std::system_error&) {
        m_bRunning = false;
        m_upWorker.reset();
    }
}

void CLobbyGamesSelectorMttListDataProvider::FinishDataUpdateThread()
{
    std::lock_guard<std::mutex> lock(m_mutexWorker);
    KtvSetEvent(m_pAbortEvent);
    m_abortFlag.exchange(1);
    if (m_upWorker && m_upWorker->joinable()) {
        // Asked from the worker itself (an observer of its publish): it ends its loop on the abort flag, and the
        // next request joins it.
        if (m_upWorker->get_id() == std::this_thread::get_id())
            return;
        try {
            m_upWorker->join();
        } catch (const std::system_error&) {
        }
    }
    m_upWorker.reset();
    m_bRunning = false;
    m_abortFlag.exchange(0);
    KtvResetEvent(m_pAbortEvent);
    KtvResetEvent(m_pRequestEvent);
}

void CLobbyGamesSelectorMttListDataProvider::FuncThreadDataUpdate()
{
    KtvEventT* events[2] = {m_pAbortEvent, m_pRequestEvent};
    for (;;) {
        int nIndex = -1;
        const uint32_t uResult = KtvWaitForMultipleEvents(events, 2, false, KTV_WAIT_INFINITE, nIndex);
        if (uResult == KTV_WAIT_FAILED || Aborted() || (uResult == KTV_WAIT_SIGNALED && nIndex == 0))
            return;
        if (uResult != KTV_WAIT_SIGNALED || nIndex != 1)
            continue;
        KtvResetEvent(m_pRequestEvent);
        Hook(PASS_STEP_WOKEN);
        if (!m_pTournaments)
            continue;
        if (!RunDataUpdatePass())
            return;
        if (Aborted())
            return;
        if (libzarn::IStage* pStage = Stage()) {
            CKtvVariant payload;
            payload.AddToMap("refreshed", CKtvVariant(true));
            pStage->PostFrameworkMessage(GM_KTVPOKER_MTT_SCHEDULE_DATA_REFRESHED, payload);
        }
        Hook(PASS_STEP_POSTED);
    }
}

bool CLobbyGamesSelectorMttListDataProvider::RunDataUpdatePass()
{
    if (!m_pTournaments)
        return false;
    ReleaseDroppedLists();
    SPassInput input = TakePassInput();
    Records vecMain;
    Records vecPinned;
    Records vecFiltered;
    // A stopped pass leaves its lists to be released later, so that a stop never waits for their release.
    auto abandon = [&] {
        std::lock_guard<std::mutex> lock(m_mutexDropped);
        for (Records* pList : {&vecMain, &vecPinned, &vecFiltered})
            m_vecDropped.push_back(std::move(*pList));
        return false;
    };
    RetrieveWith(input, vecMain, vecPinned);
    Hook(PASS_STEP_RETRIEVED);
    if (Aborted())
        return abandon();
    if (!vecPinned.empty()) {
        SortWith(vecPinned, input);
        ApplyPinnedRecordsCapping(vecMain, vecPinned);
    }
    Hook(PASS_STEP_PINNED_SORTED);
    if (Aborted())
        return abandon();
    // The filter keeps records in their order, so the kept ones are sorted alone: a stable sort gives them the
    // order they have in the sorted whole, and column 0's run ends where it ends in the whole.
    // Links are resolved once per shown record here, not at every row fill. One walk over the whole list filters,
    // resolves the kept records' links and takes their sort keys.
    for (CKtvVariant& record : vecPinned)
        RecordRules::ResolveLinks(record, m_strPartnerId);
    if (input.filter.bActive) {
        const RecordRules::SRunCutoff cutoff = input.nColumn == 0 ? RecordRules::FindRunCutoff(vecMain, input.llNow)
                                                                  : RecordRules::SRunCutoff();
        std::vector<uint32_t> vecIndexes;
        std::vector<RecordRules::SSortKey> vecKeys;
        vecFiltered.reserve(vecMain.size());
        for (uint32_t n = 0; n < vecMain.size() && !Aborted(); ++n) {
            CKtvVariant& record = vecMain[n];
            if (!RecordRules::PassesFilter(record, input.filter, m_pTickets))
                continue;
            RecordRules::ResolveLinks(record, m_strPartnerId);
            vecKeys.push_back(RecordRules::MakeSortKey(record, input.nColumn, input.llNow));
            vecFiltered.push_back(std::move(record));
            vecIndexes.push_back(n);
        }
        SortWith(vecFiltered, input, &vecIndexes, &cutoff, &vecKeys);
    } else {
        vecFiltered = std::move(vecMain);
        // The walk over every record looks at the stop as the filtered walk does: a stop waits for one record.
        const bool bHook = static_cast<bool>(m_fnHook);
        for (CKtvVariant& record : vecFiltered) {
            if (bHook)
                Hook(PASS_STEP_LINKING);
            if (Aborted())
                return abandon();
            RecordRules::ResolveLinks(record, m_strPartnerId);
        }
        SortWith(vecFiltered, input);
    }
    Hook(PASS_STEP_SORTED);
    if (Aborted())
        return abandon();
    Hook(PASS_STEP_FILTERED);
    if (Aborted() || !Stage())
        return abandon();
    if (!Publish(vecPinned, vecFiltered, input))
        return abandon();
    // The lists shown before are released here, after unlocking.
    return true;
}

void CLobbyGamesSelectorMttListDataProvider::ReleaseDroppedLists()
{
    std::vector<Records> vecDropped;
    {
        std::lock_guard<std::mutex> lock(m_mutexDropped);
        vecDropped.swap(m_vecDropped);
    }
}

CLobbyGamesSelectorMttListDataProvider::SPassInput CLobbyGamesSelectorMttListDataProvider::TakePassInput()
{
    SPassInput input;
    input.llNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    input.nColumn = m_nSortColumn;
    input.bAscending = m_bAscending;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexFilter);
        input.staticFilter = CKtvVariant().CopyFrom(m_varStaticFilter);
        input.filter = m_bUserFilterApplied ? RecordRules::ReadFilter(m_varUserFilter) : RecordRules::SFilter();
        input.bPinnedShown = !m_bUserFilterApplied || m_bPinnedRequested;
    }
    // The page changes its favourites under the stage lock: the pass works on a copy.
    if (input.staticFilter.KeyExists("__favorites") && m_pPage) {
        libzarn::IStage* pStage = Stage();
        if (LockStageUnlessStopped(pStage)) {
            input.favorites = CKtvVariant().CopyFrom(m_pPage->GetScheduleFavorites());
            if (pStage)
                pStage->Unlock();
        }
    }
    return input;
}

void CLobbyGamesSelectorMttListDataProvider::RetrieveTournamentsRecords(Records& vecMain, Records& vecPinned)
{
    RetrieveWith(TakePassInput(), vecMain, vecPinned);
}

void CLobbyGamesSelectorMttListDataProvider::RetrieveWith(const SPassInput& input, Records& vecMain,
                                                          Records& vecPinned)
{
    CKtvVariant query = input.staticFilter;
    if (query.GetType() != CKtvVariant::Type::MAP)
        query = CKtvVariant();
    const bool bFavorites = query.KeyExists("__favorites");
    if (m_nPinnedCap != 0 && !bFavorites && input.bPinnedShown)
        query.AddToMap(ktvpokerlib::IKtvPokerDBTournamentsDataTable::LIB_TOURNAMENT_TAG_PINNED, CKtvVariant(true));
    Records vecList;
    m_pTournaments->GetMttValidListWithSeparatedPinned(query, vecList, vecPinned);
    if (bFavorites) {
        for (CKtvVariant& record : vecList) {
            const CKtvVariant* pTemplate = dbread::Find(record, "templateId");
            if (dbread::IsScalar(pTemplate) && dbread::Find(input.favorites, dbread::String(pTemplate).c_str()))
                vecMain.push_back(std::move(record));
        }
    } else {
        vecMain = std::move(vecList);
    }
}

void CLobbyGamesSelectorMttListDataProvider::ApplyPinnedRecordsCapping(Records& vecMain, Records& vecPinned)
{
    const size_t nCap = static_cast<size_t>(std::max(0, m_nPinnedCap));
    if (vecPinned.size() <= nCap)
        return;
    std::move(vecPinned.begin() + static_cast<std::ptrdiff_t>(nCap), vecPinned.end(), std::back_inserter(vecMain));
    vecPinned.resize(nCap);
}

bool CLobbyGamesSelectorMttListDataProvider::SortRecords(Records& vecRecords)
{
    SPassInput input;
    input.llNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    input.nColumn = m_nSortColumn;
    input.bAscending = m_bAscending;
    return SortWith(vecRecords, input);
}

bool CLobbyGamesSelectorMttListDataProvider::SortWith(Records& vecRecords, const SPassInput& input,
                                                      const std::vector<uint32_t>* pIndexes,
                                                      const CLobbyGamesSelectorMttScheduleRecords::SRunCutoff* pCutoff,
                                                      std::vector<CLobbyGamesSelectorMttScheduleRecords::SSortKey>* pKeys)
{
    if (input.nColumn < 0 || input.nColumn >= RecordRules::SORT_COLUMNS || vecRecords.size() < 2)
        return true;
    // Decorate: every key once, with the pass's now.
    std::vector<RecordRules::SSortKey> vecKeys;
    if (pKeys && pKeys->size() == vecRecords.size()) {
        vecKeys.swap(*pKeys);
    } else {
        vecKeys.reserve(vecRecords.size());
        for (const CKtvVariant& record : vecRecords) {
            if (Aborted())
                return false;
            vecKeys.push_back(RecordRules::MakeSortKey(record, input.nColumn, input.llNow));
        }
    }
    std::vector<uint32_t> vecOrder(vecRecords.size());
    std::iota(vecOrder.begin(), vecOrder.end(), 0u);
    const bool bHook = static_cast<bool>(m_fnHook);
    auto check = [this, bHook] {
        if (bHook)
            Hook(PASS_STEP_COMPARING);
        if (Aborted())
            throw std::logic_error(SORT_ABORTED);
    };
    try {
        std::stable_sort(vecOrder.begin(), vecOrder.end(), [&](uint32_t a, uint32_t b) {
            check();
            return RecordRules::Less(vecKeys[a], vecKeys[b], input.nColumn, input.bAscending);
        });
        if (input.nColumn == 0) {
            const auto itRunEnd = std::find_if(vecOrder.begin(), vecOrder.end(), [&](uint32_t n) {
                return !vecKeys[n].bStartedRun ||
                       (pCutoff && pIndexes && !RecordRules::BeforeCutoff(vecKeys[n], (*pIndexes)[n], *pCutoff));
            });
            std::stable_sort(vecOrder.begin(), itRunEnd, [&](uint32_t a, uint32_t b) {
                check();
                return vecKeys[a].llRegistrationCloses < vecKeys[b].llRegistrationCloses;
            });
        }
    } catch (const std::logic_error&) {
        return false;
    }
    // Undecorate.
    Records vecSorted;
    vecSorted.reserve(vecRecords.size());
    for (uint32_t n : vecOrder)
        vecSorted.push_back(std::move(vecRecords[n]));
    vecRecords.swap(vecSorted);
    return true;
}

bool CLobbyGamesSelectorMttListDataProvider::FilterRecords(const Records& vecInput, Records& vecOutput)
{
    RecordRules::SFilter filter;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexFilter);
        if (!m_bUserFilterApplied)
            return false;
        filter = RecordRules::ReadFilter(m_varUserFilter);
    }
    if (!filter.bActive)
        return false;
    for (const CKtvVariant& record : vecInput) {
        if (RecordRules::PassesFilter(record, filter, m_pTickets))
            vecOutput.push_back(record);
    }
    return true;
}

bool CLobbyGamesSelectorMttListDataProvider::LockStageUnlessStopped(libzarn::IStage* pStage)
{
    if (!pStage)
        return true;
    // A stop asked by a thread that holds the stage lock is never waited for here.
    while (!pStage->TryLock()) {
        if (Aborted() || (m_pAbortEvent && KtvWaitForSingleEvent(m_pAbortEvent, STAGE_LOCK_RETRY_MS) == KTV_WAIT_SIGNALED))
            return false;
    }
    if (Aborted()) {
        pStage->Unlock();
        return false;
    }
    return true;
}

bool CLobbyGamesSelectorMttListDataProvider::Publish(Records& vecPinned, Records& vecMain, const SPassInput& input)
{
    libzarn::IStage* pStage = Stage();
    Hook(PASS_STEP_LOCKING);
    if (!pStage || !LockStageUnlessStopped(pStage))
        return false;
    m_vecPinned.swap(vecPinned);
    m_vecMain.swap(vecMain);
    m_nPinnedCount = static_cast<int>(m_vecPinned.size());
    m_bPinnedShown = input.bPinnedShown;
    // A column chosen during the pass re-sorted the lists then shown; the new list is brought to it as well.
    if (m_nSortColumn != input.nColumn || (input.nColumn == 5 && m_bAscending != input.bAscending)) {
        SPassInput current = input;
        current.nColumn = m_nSortColumn;
        current.bAscending = m_bAscending;
        SortWith(m_vecMain, current);
    }
    FixExpandedTournamentItemPosition();
    NotifyObserversOnChanged();
    pStage->Unlock();
    Hook(PASS_STEP_PUBLISHED);
    return true;
}
