/*
 * Keeps the player's open poker tables and the server's active-table records, and answers counts,
 * lookups and limit questions from them. InitializeService hooks up the application and module
 * events and stores the configured limits, StartService picks the one limit that applies, and
 * StopService forgets it again. Questions that only a table can answer go through SnapshotTables,
 * which collects live tables under m_mutexTables so that they can be called once it is released.
 * Code here that needs both table locks takes m_mutexTables before m_mutexLoadingTables. A record
 * whose instance has no entry in m_mapTables counts as an unopened table, and opening one means
 * broadcasting a request that holds a table place until it is taken up.
 */
#include "pokerlib/table/CKtvPokerTablesManager.h"

#include <algorithm>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/CPokerTablesPriorityQueue.h"
#include "pokerlib/table/IKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/table/TablesManagerMessageIds.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

// Shared by all managers in the process, so two of them do not hand out the same id.
std::atomic<int32_t> CKtvPokerTablesManager::ms_lNextInstanceId{FIRST_UNIQUE_INSTANCE_ID};

namespace {

// The instance under "payLoad"."instance" of a server message, or false.
bool PayloadInstance(const CKtvObject& message, TKtvString<char>& strInstance)
{
    // The output is written only on success: a missing "payLoad", a missing "instance" or one that
    // is not a string leaves strInstance as the caller had it. An empty string still counts as
    // found.
    CKtvVariant payload;
    if (!message.GetParameter("payLoad", payload))
        return false;
    const CKtvVariant* pInstance = dbread::Find(payload, "instance");
    if (!pInstance || pInstance->GetType() != CKtvVariant::Type::STRING)
        return false;
    // pInstance points into the local payload, so the text is taken over before the function
    // returns.
    strInstance = pInstance->AsString();
    return true;
}

} // namespace

CKtvPokerTablesManager::~CKtvPokerTablesManager()
{
    // A check running on the render thread arms itself again: it ends first, and its handle goes under the lock.
    m_checkLife.End();
    DisarmUnopenedTablesCheck();
    // The listeners call back through a plain this pointer, so they come off before the members
    // are destroyed. After DestroyService the pause and resume listeners are already gone and only
    // the module listeners are left to remove.
    RemoveServiceListeners();
    RemoveModuleListeners();
}

// Sets up the queue, the listeners and the stored configuration, but applies no limit yet: that
// waits for StartService. A missing configuration block is not an error and leaves the limits list
// empty and the repeat time at its default.
bool CKtvPokerTablesManager::InitializeService(const CKtvVariant& config)
{
    // Test and set in one atomic step, so of two concurrent calls only one does the setup and the
    // other gets false.
    if (m_bServiceInitialized.exchange(true))
        return false;
    // The queue is handed its owner: a lookup would find nothing before the poker manager registers this service.
    m_pPriorityQueue = std::make_unique<CPokerTablesPriorityQueue>(this);
    {
        // The scope ends before CreateModuleListeners, which locks the same mutex; that mutex is
        // not recursive, so calling it with the lock held would hang.
        std::lock_guard<std::mutex> lock(m_mutexListeners);
        m_spAppPauseListener = libzarn::CEventListener::Create(
            libzarn::CEvent::EVENT_APP_PAUSE, [this](libzarn::IEvent* pEvent) { OnAppPauseEvent(pEvent); });
        m_spAppResumeListener = libzarn::CEventListener::Create(
            libzarn::CEvent::EVENT_APP_RESUME, [this](libzarn::IEvent* pEvent) { OnAppRestoreEvent(pEvent); });
        libzarn::CBoss::GetInstance()->AddEventListener(m_spAppPauseListener);
        libzarn::CBoss::GetInstance()->AddEventListener(m_spAppResumeListener);
    }
    CreateModuleListeners();

    const CKtvVariant* pBlock = dbread::Find(config, "pokerTablesManager");
    std::lock_guard<std::recursive_mutex> lock(m_mutexConfig);
    // Cleared first, so that initialising again after DestroyService with a configuration that has
    // no limits does not keep the old ones.
    m_vecSpecificTablesLimits.clear();
    if (const CKtvVariant* pLimits = dbread::Find(pBlock ? *pBlock : CKtvVariant::ms_varEmpty, "specificTablesLimit");
        dbread::IsVector(pLimits))
        m_vecSpecificTablesLimits = pLimits->AsVector();
    const CKtvVariant* pRepeat =
        dbread::Find(pBlock ? *pBlock : CKtvVariant::ms_varEmpty, "timeCashGamesTopScoresUpdateRequestRepeatTime");
    // Only a number is read; an absent value or one of another type gives 60 seconds.
    m_nTopScoresRequestRepeatTime = ClampTopScoresRepeatTime(dbread::IsNumber(pRepeat) ? pRepeat->AsUInt64() : 60);
    return true;
}

// The module listeners stay registered until the destructor. A later InitializeService finds them
// in place and does not add a second pair.
void CKtvPokerTablesManager::DestroyService()
{
    StopService();
    RemoveServiceListeners();
    // From here GetPriorityQueue returns null until the service is initialised again.
    m_pPriorityQueue.reset();
    // Cleared last, so a new InitializeService is refused until the teardown above is done.
    m_bServiceInitialized = false;
}

// Entries are tried in configured order and the first usable one wins, so narrower filters belong
// before broader ones. When none passes, the limit keeps the value it had, which is -1 (no limit)
// at the start and after StopService.
bool CKtvPokerTablesManager::StartService()
{
    std::vector<std::shared_ptr<CKtvVariant>> vecLimits;
    {
        // The list is copied so that the filters are evaluated without holding the configuration
        // lock; the copy shares the entries, which its shared pointers keep alive.
        std::lock_guard<std::recursive_mutex> lock(m_mutexConfig);
        vecLimits = m_vecSpecificTablesLimits;
    }
    for (const std::shared_ptr<CKtvVariant>& spEntry : vecLimits) {
        const CKtvVariant* pFilter = spEntry ? dbread::Find(*spEntry, "filter") : nullptr;
        const CKtvVariant* pLimit = spEntry ? dbread::Find(*spEntry, "limit") : nullptr;
        // The range test relies on the numeric types lying together in the enum from BYTE to
        // DOUBLE.
        const bool bNumber = pLimit && pLimit->GetType() >= CKtvVariant::Type::BYTE &&
                             pLimit->GetType() <= CKtvVariant::Type::DOUBLE;
        if (!pFilter || !bNumber || !CKtvPokerLibHelpersCollection::IsPassedAvailabilityFilter(*pFilter, true))
            continue;
        // Anything below zero becomes -1, which means no limit, and large values are capped: -7 is
        // stored as -1 and 5,000,000,000 as 2,147,483,647. Without the clamp the narrowing cast
        // could turn a huge limit into a negative one and so switch it off.
        m_nSpecificTablesLimit = static_cast<int32_t>(std::clamp<int64_t>(pLimit->AsInt64(), -1, INT32_MAX));
        break;
    }
    return true;
}

bool CKtvPokerTablesManager::StopService()
{
    // -1 means no specific limit. The configured entries are kept, so StartService can choose
    // among them again.
    m_nSpecificTablesLimit = -1;
    StopTopScores();
    return true;
}

libzarn::CGameModulesManager* CKtvPokerTablesManager::GetGameModulesManager()
{
    return libzarn::CBoss::GetInstance()->GetGameModulesManager();
}

// Does nothing when there is no modules manager or the listeners already exist, which makes
// repeated calls harmless to the registration count.
void CKtvPokerTablesManager::CreateModuleListeners()
{
    libzarn::CGameModulesManager* pModules = GetGameModulesManager();
    std::lock_guard<std::mutex> lock(m_mutexListeners);
    if (!pModules || m_spGameReadyListener)
        return;
    // The event's user data is read as a pointer to a long long module id. A missing event or
    // missing data gives 0, meaning that no particular module is named.
    auto IdOf = [](libzarn::IEvent* pEvent) {
        const auto* pId = pEvent ? static_cast<const long long*>(pEvent->GetUserData()) : nullptr;
        return pId ? static_cast<int64_t>(*pId) : int64_t{0};
    };
    m_spGameReadyListener = libzarn::CEventListener::Create(
        libzarn::CGameModulesManager::GAME_READY,
        [this, IdOf](libzarn::IEvent* pEvent) { OnTableModuleReady(IdOf(pEvent)); });
    m_spGameDestroyListener = libzarn::CEventListener::Create(
        libzarn::CEvent::EVENT_GAME_DESTROY, [this, IdOf](libzarn::IEvent* pEvent) { OnGameDestroyed(IdOf(pEvent)); });
    pModules->AddEventListener(m_spGameReadyListener);
    pModules->AddEventListener(m_spGameDestroyListener);
    // Remembered so that removal can tell whether the manager it registered with is still the
    // current one.
    m_pListenedModulesManager = pModules;
}

void CKtvPokerTablesManager::RemoveModuleListeners()
{
    std::lock_guard<std::mutex> lock(m_mutexListeners);
    // The stored pointer is used only while the boss still reports the same manager. If that was
    // replaced or is gone, the pointer may dangle, so it is compared and dropped but not called.
    if (m_pListenedModulesManager && m_pListenedModulesManager == GetGameModulesManager()) {
        m_pListenedModulesManager->RemoveEventListener(m_spGameReadyListener);
        m_pListenedModulesManager->RemoveEventListener(m_spGameDestroyListener);
    }
    m_pListenedModulesManager = nullptr;
    m_spGameReadyListener.reset();
    m_spGameDestroyListener.reset();
}

void CKtvPokerTablesManager::RemoveServiceListeners()
{
    std::lock_guard<std::mutex> lock(m_mutexListeners);
    // Each listener is reset after removal, so a second call, such as the destructor's after
    // DestroyService, finds nothing to do.
    for (std::shared_ptr<libzarn::CEventListener>* pListener : {&m_spAppPauseListener, &m_spAppResumeListener}) {
        if (*pListener)
            libzarn::CBoss::GetInstance()->RemoveEventListener(*pListener);
        pListener->reset();
    }
}

uint32_t CKtvPokerTablesManager::GetMaxAllowedOpenedTablesLimit()
{
    const int64_t nLimit = CKtvPokerLibApplicationFactory::GetMaximumOpenedGameModulesCount();
    // Clamped before the cast to unsigned: a count of -1 becomes 0 places, where a bare cast would
    // give 4,294,967,295.
    return static_cast<uint32_t>(std::clamp<int64_t>(nLimit, 0, UINT32_MAX));
}

// Each weak table pointer is turned into an owning one under the lock, so the tables stay alive
// for the caller even if they are removed from the map meanwhile. Entries whose table is already
// gone are left out. The result is a moment's view: tables added later are not in it.
std::vector<CKtvPokerTablesManager::TableRef> CKtvPokerTablesManager::SnapshotTables()
{
    std::vector<TableRef> vecTables;
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    vecTables.reserve(m_mapTables.size());
    for (const auto& [strInstance, spData] : m_mapTables) {
        if (std::shared_ptr<IKtvPokerTable> spTable = spData->pTable.lock())
            vecTables.emplace_back(strInstance, std::move(spTable));
    }
    return vecTables;
}

uint32_t CKtvPokerTablesManager::GetOpenedTablesCount(bool bWithoutReplayers, bool bWithoutRailing)
{
    // Tables whose module is gone are not counted (a destruction of every module names none of them). The tables
    // are asked after the lock is released.
    const std::vector<TableRef> vecTables = SnapshotTables();
    size_t nLeftOut = 0;
    for (const TableRef& table : vecTables) {
        // The two exclusions share one if/else, so a table that is both railed and a replayer is
        // subtracted once. With five live tables, one railed and one replayer, and both flags set,
        // the answer is 3. With both flags false no table is called at all, which FreeTableSlots
        // relies on as it holds the lock.
        if (bWithoutRailing && table.second->GetTableParameters().m_bRailing)
            ++nLeftOut;
        else if (bWithoutReplayers && table.second->IsReplayerTable())
            ++nLeftOut;
    }
    return static_cast<uint32_t>(vecTables.size() - nLeftOut);
}

uint32_t CKtvPokerTablesManager::GetOpenedTablesCountByTableType(ePokerTableTypes eKind)
{
    // NONE marks loading tables outside the specific limit and is not a type to count, so it gives
    // 0 without asking any table.
    if (eKind == POKER_TABLE_TYPE_NONE)
        return 0;
    uint32_t nCount = 0;
    for (const TableRef& table : SnapshotTables())
        nCount += table.second->GetCurrentTableType() == eKind ? 1 : 0;
    return nCount;
}

// Compares the keys of the two maps only, so a table entry whose module has gone still makes its
// record count as opened until the entry is removed.
uint32_t CKtvPokerTablesManager::GetUnopenedTablesCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    uint32_t nCount = 0;
    for (const auto& entry : m_mapActiveTableRecords)
        nCount += m_mapTables.count(entry.first) == 0 ? 1 : 0;
    return nCount;
}

bool CKtvPokerTablesManager::HasUnopenedTables()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    // Records with a table are at most as many as the tables, so the walk stops after at most that many.
    return std::any_of(m_mapActiveTableRecords.begin(), m_mapActiveTableRecords.end(),
                       [this](const auto& entry) { return m_mapTables.count(entry.first) == 0; });
}

TKtvString<char> CKtvPokerTablesManager::GetNewUniqueInstanceId()
{
    // fetch_add returns the value before the increment, so the first id is "1000" and the next
    // "1001", with no id given twice to concurrent callers.
    return TKtvString<char>(std::to_string(ms_lNextInstanceId.fetch_add(1)).c_str());
}

std::vector<TKtvString<char>> CKtvPokerTablesManager::SpectatingInstances()
{
    std::vector<TKtvString<char>> vecSpectating;
    for (const TableRef& table : SnapshotTables()) {
        if (table.second->IsSpectatingTable())
            vecSpectating.push_back(table.first);
    }
    return vecSpectating;
}

// The spectating tables are found before the locks are taken, because that calls into the tables.
// IsWithinSpecificLimit then counts under both locks using that list.
bool CKtvPokerTablesManager::IsAllowedToOpenNewTablesBySpecificTablesLimit(int32_t nCount)
{
    if (m_nSpecificTablesLimit < 0)
        return true;
    const std::vector<TKtvString<char>> vecSpectating = SpectatingInstances();
    std::lock_guard<std::recursive_mutex> lockTables(m_mutexTables);
    std::lock_guard<std::recursive_mutex> lockLoading(m_mutexLoadingTables);
    return IsWithinSpecificLimit(nCount, vecSpectating);
}

bool CKtvPokerTablesManager::IsWithinSpecificLimit(int32_t nCount, const std::vector<TKtvString<char>>& vecSpectating)
{
    // Called with both table locks held. Playing tables still loading count as open ones: fast opens must not
    // overrun the limit before the modules are ready.
    const int64_t nLimit = m_nSpecificTablesLimit;
    if (nLimit < 0)
        return true;
    // Counts loading tables that have a playing type, then the open ones that are live and not
    // spectating. Spectating, railing and replayer loads therefore do not use up the limit while
    // they load.
    int64_t nPlaying = 0;
    for (const SLoadingTable& loading : m_vecLoadingTables)
        nPlaying += loading.eKind != POKER_TABLE_TYPE_NONE ? 1 : 0;
    // With nothing open and nothing playing being loaded, the request passes whatever the limit
    // is, so a limit of 0 still lets a first table open.
    if (m_mapTables.empty() && nPlaying == 0)
        return true;
    for (const auto& [strInstance, spData] : m_mapTables) {
        const bool bSpectating =
            std::find(vecSpectating.begin(), vecSpectating.end(), strInstance) != vecSpectating.end();
        nPlaying += !bSpectating && !spData->pTable.expired() ? 1 : 0;
    }
    // A request for zero or fewer tables is checked as one. With a limit of 3, one playing table
    // open and one loading, a request for 1 gives 1 + 2 = 3 and passes, while a request for 2
    // gives 4 and is refused.
    return std::max<int64_t>(1, nCount) + nPlaying <= nLimit;
}

int32_t CKtvPokerTablesManager::GetSpecificTablesLimitValue()
{
    return m_nSpecificTablesLimit;
}

bool CKtvPokerTablesManager::IsTableExistsByInstance(const TKtvString<char>& strInstance)
{
    std::lock_guard<std::recursive_mutex> lockTables(m_mutexTables);
    // Tests for the key alone, so an entry whose table has expired still reserves its instance
    // here, although GetTable returns null for it.
    if (m_mapTables.count(strInstance) != 0)
        return true;
    // The tables lock is still held while the loading list is searched, so no entry can be added
    // to the tables between the two checks.
    std::lock_guard<std::recursive_mutex> lockLoading(m_mutexLoadingTables);
    return std::any_of(m_vecLoadingTables.begin(), m_vecLoadingTables.end(),
                       [&](const SLoadingTable& loading) { return loading.strInstance == strInstance; });
}

std::shared_ptr<IKtvPokerTable> CKtvPokerTablesManager::GetTable(const TKtvString<char>& strInstance)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    auto it = m_mapTables.find(strInstance);
    // Null both for an unknown instance and for an entry whose table no longer exists.
    return it != m_mapTables.end() ? it->second->pTable.lock() : nullptr;
}

std::shared_ptr<IKtvPokerTable> CKtvPokerTablesManager::GetTable(const uint64_t& uTableId)
{
    // An id of 0 is treated as no id; otherwise a table that reports 0 would be returned as a
    // match.
    if (uTableId == 0)
        return nullptr;
    for (const TableRef& table : SnapshotTables()) {
        if (table.second->GetTableParameters().m_uTableId == uTableId)
            return table.second;
    }
    return nullptr;
}

CPokerTablesPriorityQueue* CKtvPokerTablesManager::GetPriorityQueue()
{
    return m_pPriorityQueue.get();
}

void CKtvPokerTablesManager::SetPriorityQueueBlocked(bool bBlocked)
{
    m_bPriorityQueueBlocked = bBlocked;
}

// The queue is held back by the manager's own flag or by a single table that asks for it. The flag
// is read first, so no table is called while it is set.
bool CKtvPokerTablesManager::IsPriorityQueueActionBlocked()
{
    if (m_bPriorityQueueBlocked)
        return true;
    const std::vector<TableRef> vecTables = SnapshotTables();
    return std::any_of(vecTables.begin(), vecTables.end(),
                       [](const TableRef& table) { return table.second->IsPriorityQueueActionBlocked(); });
}

// Moves a table, with its data and its active record, from one instance key to another. It is
// refused when the old instance has no table or the new one is already in use, which also covers
// equal instances, and nothing is changed then.
bool CKtvPokerTablesManager::ChangeTableInstance(const TKtvString<char>& strOld, const TKtvString<char>& strNew)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
        auto it = m_mapTables.find(strOld);
        if (it == m_mapTables.end() || m_mapTables.count(strNew) != 0)
            return false;
        // The data is moved out before the erase, which would otherwise destroy it with the map
        // entry. Its own strInstance is updated as well, so that it matches the new key.
        std::unique_ptr<SPokerTableData> spData = std::move(it->second);
        m_mapTables.erase(it);
        spData->strInstance = strNew;
        m_mapTables.emplace(strNew, std::move(spData));
        // Messages missed under the old instance are discarded, not carried over to the new one.
        m_missedTableMessages.Erase(strOld);
        auto itRecord = m_mapActiveTableRecords.find(strOld);
        if (itRecord != m_mapActiveTableRecords.end()) {
            __SActiveTableRecord__ record = itRecord->second;
            m_mapActiveTableRecords.erase(itRecord);
            record.strInstance = strNew;
            // Unlike AddActivatedTableRecord, this replaces a record already stored under the new
            // instance: the one that belongs to the moved table wins.
            m_mapActiveTableRecords[strNew] = record;
        }
    }
    // The one-window manager is told after the tables lock is released, and only when the change
    // went through.
    if (std::shared_ptr<IKtvPokerAppOneWindowModeManager> spOneWindow =
            CKtvPokerLibApplicationFactory::GetAppOneWindowModeManager())
        spOneWindow->ChangeTableInstance(strOld, strNew);
    return true;
}

// First picks the tables that can be closed, then asks them to exit, so the choice is complete
// before any table starts to leave. True means that at least one table was asked, not that it has
// closed.
bool CKtvPokerTablesManager::CloseQueuedTablesWithLeave()
{
    std::vector<std::shared_ptr<IKtvPokerTable>> vecQueued;
    for (const TableRef& table : SnapshotTables()) {
        if (table.second->CanCloseQueuedTable())
            vecQueued.push_back(table.second);
    }
    for (const std::shared_ptr<IKtvPokerTable>& spTable : vecQueued)
        spTable->OnConfirmedGameExitRequest(true);
    return !vecQueued.empty();
}

bool CKtvPokerTablesManager::AddActivatedTableRecord(const TKtvString<char>& strInstance,
                                                     const __SActiveTableRecord__& record)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    // emplace leaves an existing record alone, and the result is false then, so callers can tell a
    // new record from a repeated report.
    return m_mapActiveTableRecords.emplace(strInstance, record).second;
}

bool CKtvPokerTablesManager::AddActivatedTableRecordByInstance(const TKtvString<char>& strInstance, bool bQueueSeat)
{
    // Only the instance and the queue-seat flag are filled in; the other fields keep the record's
    // defaults.
    __SActiveTableRecord__ record;
    record.strInstance = strInstance;
    record.bQueueSeat = bQueueSeat;
    return AddActivatedTableRecord(strInstance, record);
}

bool CKtvPokerTablesManager::AddActivatedTableRecordByInstanceFromPayload(const CKtvObject& message, bool bQueueSeat)
{
    TKtvString<char> strInstance;
    return PayloadInstance(message, strInstance) && AddActivatedTableRecordByInstance(strInstance, bQueueSeat);
}

bool CKtvPokerTablesManager::RemoveActivatedTableRecordByInstance(const TKtvString<char>& strInstance)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    return m_mapActiveTableRecords.erase(strInstance) > 0;
}

bool CKtvPokerTablesManager::RemoveActivatedTableRecordByInstanceFromPayload(const CKtvObject& message)
{
    TKtvString<char> strInstance;
    return PayloadInstance(message, strInstance) && RemoveActivatedTableRecordByInstance(strInstance);
}

bool CKtvPokerTablesManager::GetActivatedTableRecord(const TKtvString<char>& strInstance,
                                                     __SActiveTableRecord__& record)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    auto it = m_mapActiveTableRecords.find(strInstance);
    if (it == m_mapActiveTableRecords.end())
        return false;
    // Copied under the lock, so the caller can go on using it after the record is removed. When
    // nothing is found, the caller's record is left untouched.
    record = it->second;
    return true;
}

std::vector<TKtvString<char>> CKtvPokerTablesManager::GetActivatedTableRecordInstances()
{
    std::vector<TKtvString<char>> vecInstances;
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    vecInstances.reserve(m_mapActiveTableRecords.size());
    for (const auto& entry : m_mapActiveTableRecords)
        vecInstances.push_back(entry.first);
    return vecInstances;
}

void CKtvPokerTablesManager::SendMessageToUpdateVisibilityOfOpenActivatedTablesButton()
{
    // Reading the state, noting it and broadcasting it happen under one lock. Otherwise two
    // threads could send their values in the opposite order to the one in which they were noted.
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_OPEN_TABLES_BUTTON_VISIBILITY,
                                                             CKtvVariant(NoteOpenTablesButtonVisibility()));
}

void CKtvPokerTablesManager::BroadcastOpenTablesButtonIfChanged()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    // The stored value is -1 before the first broadcast, which equals neither 0 nor 1, so that
    // first call sends even when the button is to stay hidden. The nested lock works because the
    // mutex is recursive.
    if (m_nOpenTablesButtonBroadcast != static_cast<int>(HasUnopenedTables()))
        SendMessageToUpdateVisibilityOfOpenActivatedTablesButton();
}

bool CKtvPokerTablesManager::NoteOpenTablesButtonVisibility()
{
    const bool bVisible = HasUnopenedTables();
    m_nOpenTablesButtonBroadcast = bVisible ? 1 : 0;
    return bVisible;
}

// Turns a stored record into the open request for its table kind. The shared keys are set first
// and the switch adds the ids that the kind needs. The result is that of the broadcast and does
// not say that a table has opened.
bool CKtvPokerTablesManager::OpenTableByActiveRecordData(const __SActiveTableRecord__& record)
{
    CKtvVariant params;
    params.AddToMap("resumeInstance", CKtvVariant(record.strInstance));
    params.AddToMap("instance", CKtvVariant(record.strInstance));
    params.AddToMap("tableId", CKtvVariant(static_cast<unsigned long long>(record.nTableId)));
    params.AddToMap("tableJid", CKtvVariant(record.strTableJid));
    params.AddToMap("resumeHandId", CKtvVariant(static_cast<unsigned long long>(record.nHandId)));
    params.AddToMap("handJid", CKtvVariant(record.strHandJid));
    int nMessage = 0;
    switch (record.nTableKind) {
    case POKER_TABLE_TYPE_CASH:
        params.AddToMap("cashGameId", CKtvVariant(static_cast<unsigned long long>(record.nGameId)));
        nMessage = ZRM_KTVPOKERLIB_OPEN_CASH_TABLE;
        break;
    case POKER_TABLE_TYPE_MTT:
    // A railed table carries the same tournament data as an MTT one; only the message differs.
    case ACTIVE_RECORD_KIND_RAILED:
        params.AddToMap("mttTournamentId", CKtvVariant(static_cast<unsigned long long>(record.nTournamentId)));
        params.AddToMap("mysteryProgressive", CKtvVariant(record.bMysteryProgressive));
        nMessage = record.nTableKind == POKER_TABLE_TYPE_MTT ? ZRM_KTVPOKERLIB_OPEN_MTT_TABLE
                                                             : ZRM_KTVPOKERLIB_OPEN_RAILING_TABLE;
        break;
    case POKER_TABLE_TYPE_SNG:
    case POKER_TABLE_TYPE_ZENTRIX:
        // Sit-and-go and Zentrix records use both ids: nGameId goes out as "sngId" and
        // nTournamentId as "sngTournamentId".
        params.AddToMap("sngId", CKtvVariant(static_cast<unsigned long long>(record.nGameId)));
        params.AddToMap("sngTournamentId", CKtvVariant(static_cast<unsigned long long>(record.nTournamentId)));
        nMessage = record.nTableKind == POKER_TABLE_TYPE_SNG ? ZRM_KTVPOKERLIB_OPEN_SNG_TABLE
                                                             : ZRM_KTVPOKERLIB_OPEN_ZENTRIX_TABLE;
        break;
    default:
        // An unknown kind leaves before NoteOpenAsked, so a request that is not sent does not hold
        // a table place.
        return false;
    }
    // Noted before the broadcast, so that the place already counts as taken in FreeTableSlots when
    // receivers react to the message.
    NoteOpenAsked(record.strInstance);
    return libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(nMessage, params);
}

void CKtvPokerTablesManager::NoteOpenAsked(const TKtvString<char>& strInstance)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    // Keyed by instance, so asking again for the same table renews the time and does not take a
    // second place.
    m_opensAsked.Touch(strInstance, NowNanoseconds()) = true;
}

int32_t CKtvPokerTablesManager::FreeTableSlots()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    // Tables that are ready, loading, or asked for and not yet answered all take a place.
    m_opensAsked.DropTouchedUntil(NowNanoseconds() - OPEN_ASKED_MAX_WAIT_NS);
    const int64_t nTaken = static_cast<int64_t>(GetOpenedTablesCount(false, false)) + LoadingTablesCount() +
                           static_cast<int64_t>(m_opensAsked.Size());
    // Computed in signed 64 bits and floored at 0. With a limit of 4, one ready, one loading and
    // one asked-for table leave 1 place; with 5 taken the difference is -1 and the answer 0, where
    // unsigned arithmetic would wrap to a huge number.
    return static_cast<int32_t>(std::max<int64_t>(0, static_cast<int64_t>(GetMaxAllowedOpenedTablesLimit()) - nTaken));
}

} // namespace ktvpokerlib
