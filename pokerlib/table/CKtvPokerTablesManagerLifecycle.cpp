// The table modules' lifecycle as the tables manager follows it (ready, destroyed), the login, the lost and the
// resumed connection, the check of tables the server no longer reports and the reopening of waiting tables.

#include <algorithm>
#include <utility>

#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/startup/IKtvPokerValidUserStartupService.h"
#include "pokerlib/services/tournaments/IKtvPokerTournamentMonitorService.h"
#include "pokerlib/services/xmpp/CXmppConnectionManager.h"
#include "pokerlib/services/xmpp/CXmppScheduler.h"
#include "pokerlib/table/CKtvPokerTablesManager.h"
#include "pokerlib/table/IKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/table/TablesManagerMessageIds.h"
#include "pokerlib/table/TablesManagerNoticeIds.h"

namespace ktvpokerlib {

namespace {

// The factory writes an untyped pointer, so the cast holds only if the service registered under
// T::IID is a T. A failed query gives null, which the callers test before use.
template <typename T>
T* QueryService()
{
    void* pService = nullptr;
    return CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(T::IID, &pService) ? static_cast<T*>(pService)
                                                                                        : nullptr;
}

void Broadcast(int nId, const CKtvVariant& payload)
{
    libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(nId, payload);
}

} // namespace

// Without a connection manager the answer is false. The shared pointer keeps the manager alive for
// the length of the state query.
bool CKtvPokerTablesManager::IsMasterConnectionLoggedIn()
{
    std::shared_ptr<CXmppConnectionManager> spConnections = CKtvPokerLibApplicationFactory::GetXmppConnectionManager();
    return spConnections && spConnections->GetConnectionState(false) == connection::STATE_LOGGED_IN;
}

// Turns a loading table into an open one. The module must still be in the loading list, so a
// repeated ready notice for one id, or one for a module already destroyed, ends at the first
// lookup.
void CKtvPokerTablesManager::OnTableModuleReady(int64_t nGameModuleId)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexLoadingTables);
        auto it = std::find_if(m_vecLoadingTables.begin(), m_vecLoadingTables.end(),
                               [&](const SLoadingTable& loading) { return loading.nGameModuleId == nGameModuleId; });
        if (it == m_vecLoadingTables.end())
            return;
        // The loading entry goes before anything can fail, so a module that is missing or is no
        // poker table does not stay counted as loading.
        m_vecLoadingTables.erase(it);
    }
    libzarn::CGameModulesManager* pModules = GetGameModulesManager();
    std::shared_ptr<IKtvPokerTable> spTable =
        pModules ? std::dynamic_pointer_cast<IKtvPokerTable>(pModules->GetGameModuleInstance(nGameModuleId))
                 : nullptr;
    if (!spTable)
        return;
    const IKtvPokerTable::CPokerTableParameters params = spTable->GetTableParameters();
    // The table is filed under its own instance or, when that is empty, under the one it resumes:
    // an empty own instance with the resume instance "tt34" gives the key "tt34". The server's
    // messages must name this same key to reach the table.
    const TKtvString<char> strInstance = !params.m_strInstance.empty() ? params.m_strInstance : params.m_strResumeInstance;
    // The one window is told before the table lock is taken (it shows stages under its own lock). A table it
    // cannot launch would run unseen: it is closed and the limit reported.
    std::shared_ptr<IKtvPokerAppOneWindowModeManager> spOneWindow =
        CKtvPokerLibApplicationFactory::GetAppOneWindowModeManager();
    // On a refusal the method leaves before the subscription and the map entry, so a refused table
    // has nothing here to undo. Without a one-window manager the table is simply accepted.
    if (spOneWindow && !spOneWindow->AddNewActiveTable(strInstance, nGameModuleId, spTable)) {
        spTable->OnConfirmedGameExitRequest(true);
        ReportOneWindowLimit(spOneWindow, spTable->GetCurrentTableType());
        return;
    }
    // Services are looked up before the table lock is taken.
    SubscribeTournamentOfTable(params, true);
    {
        // One lock spans the missed messages and the new map entry. DeliverToTable needs the same
        // lock, so a message arriving now waits and queues behind the older ones; with two
        // separate locks it could be stored as missed after the take and stay there.
        std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
        // The missed messages only queue on the table, which reads them on its own thread.
        DeliverMissedMessages(strInstance, spTable);
        auto itRecord = m_mapActiveTableRecords.find(strInstance);
        // The mark keeps CheckForUnopenedTablesInWaiting from opening this instance again after
        // its table is closed.
        if (itRecord != m_mapActiveTableRecords.end())
            itRecord->second.bWasOpened = true;
        auto spData = std::make_unique<SPokerTableData>();
        spData->nGameModuleId = nGameModuleId;
        spData->strInstance = strInstance;
        spData->pTable = spTable;
        m_mapTables[strInstance] = std::move(spData);
        BroadcastTableReady(params.m_strInstance, strInstance);
    }
}

// Called with m_mutexTables held, once the table is in m_mapTables. The first notice carries the
// table's own instance, which may be empty, and the second the key it was filed under.
void CKtvPokerTablesManager::BroadcastTableReady(const TKtvString<char>& strOwnInstance,
                                                 const TKtvString<char>& strInstance)
{
    // The ready notices and the open-tables button's visibility reach each window in this order, as one post:
    // its message thread is woken once for the three.
    CKtvVariant ready;
    ready.AddToMap("instance", CKtvVariant(strOwnInstance));
    const std::pair<int, CKtvVariant> messages[] = {
        {ZRM_KTVPOKERLIB_TABLE_MODULE_READY, ready},
        {ZRM_KTVPOKERLIB_TABLE_MODULE_READY_DETAILS, CKtvVariant(strInstance)},
        {ZRM_KTVPOKERLIB_OPEN_TABLES_BUTTON_VISIBILITY, CKtvVariant(NoteOpenTablesButtonVisibility())}};
    libzarn::CBoss::GetInstance()->BroadcastFrameworkMessages(messages);
}

// Called with m_mutexTables held. The messages leave the store and are pushed oldest first, as
// AddMessageIntoMissedTableMessagesMap appended them.
void CKtvPokerTablesManager::DeliverMissedMessages(const TKtvString<char>& strInstance,
                                                   const std::shared_ptr<IKtvPokerTable>& spTable)
{
    std::vector<std::shared_ptr<const CKtvObject>> vecMessages;
    if (!m_missedTableMessages.Take(strInstance, vecMessages))
        return;
    for (const std::shared_ptr<const CKtvObject>& spMessage : vecMessages)
        spTable->PushSharedServerMessage(spMessage);
}

// Used in both directions, by OnTableModuleReady to start and by OnGameDestroyed to stop, so the
// two apply the same conditions. A tournament id of 0 means there is nothing to follow.
void CKtvPokerTablesManager::SubscribeTournamentOfTable(const IKtvPokerTable::CPokerTableParameters& params,
                                                        bool bSubscribe)
{
    // A replayer shows a finished hand: its tournament is not followed.
    if (params.m_uReplayedHandId != 0 || params.m_uTournamentId == 0)
        return;
    IKtvPokerTournamentMonitorService* pMonitor = QueryService<IKtvPokerTournamentMonitorService>();
    if (!pMonitor)
        return;
    if (bSubscribe)
        pMonitor->SubscribeMTTForPulling(params.m_uTournamentId);
    else
        pMonitor->UnsubscribeMTTFromPulling(params.m_uTournamentId);
}

// Undoes what OnTableModuleReady set up. The map entry is taken out under the lock and the rest
// works on local copies without it, so the one window and the receivers of the notice are not
// called with the tables locked.
void CKtvPokerTablesManager::OnGameDestroyed(int64_t nGameModuleId)
{
    // This comes before the id test and the table search because a module can be destroyed while
    // still loading, when it has no entry in m_mapTables.
    RemoveLoadingTable(nGameModuleId);
    if (nGameModuleId <= 0)
        return;
    std::shared_ptr<IKtvPokerAppOneWindowModeManager> spOneWindow =
        CKtvPokerLibApplicationFactory::GetAppOneWindowModeManager();
    TKtvString<char> strInstance;
    std::shared_ptr<IKtvPokerTable> spTable;
    bool bFound = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
        auto it = std::find_if(m_mapTables.begin(), m_mapTables.end(),
                               [&](const auto& entry) { return entry.second->nGameModuleId == nGameModuleId; });
        if (it != m_mapTables.end()) {
            bFound = true;
            strInstance = it->first;
            // The map holds the table weakly. If the object is already gone the pointer is null,
            // and the steps that need its parameters are passed over while the notices still go
            // out.
            spTable = it->second->pTable.lock();
            m_mapTables.erase(it);
        }
    }
    if (bFound) {
        if (spOneWindow)
            spOneWindow->RemoveActiveTable(strInstance);
        Broadcast(ZRM_KTVPOKERLIB_TABLE_MODULE_DESTROYED, CKtvVariant(strInstance));
        if (spTable) {
            const IKtvPokerTable::CPokerTableParameters params = spTable->GetTableParameters();
            // The tournament is tested first, so a table with both ids counts as a tournament
            // table. A replayed hand takes neither branch: it was never subscribed, and a live
            // table's stored buy-in is not its to remove.
            if (params.m_uReplayedHandId == 0 && params.m_uTournamentId != 0)
                SubscribeTournamentOfTable(params, false);
            else if (params.m_uReplayedHandId == 0 && params.m_nCashGameId > 0)
                RemoveStoredTempCashGameInitialBuyIn(strInstance);
        }
        CheckAndCleanMissedTableMessagesMap();
        SendMessageToUpdateVisibilityOfOpenActivatedTablesButton();
    }
    // The map is read again because the lock was released in between and another table may have
    // become ready or gone.
    bool bTablesRemain = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
        bTablesRemain = !m_mapTables.empty();
    }
    // A closed table frees a place, which a waiting record may take. With no table left the tabbed
    // control is hidden instead, even if the destroyed module was still loading and had no entry.
    if (bFound && bTablesRemain && HasUnopenedTables())
        CheckForUnopenedTablesInWaiting();
    else if (!bTablesRemain && spOneWindow)
        spOneWindow->ShowTabbedControl(false, false);
}

// Fills free places from the active records. The lock is held throughout, so the records and the
// open tables cannot change between the count and the requests.
void CKtvPokerTablesManager::CheckForUnopenedTablesInWaiting()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    // The subtraction is signed on purpose: a limit of 4 with 5 open tables gives -1 and the loop
    // does not start, where an unsigned result would be a huge number of free places.
    int32_t nFree = static_cast<int32_t>(GetMaxAllowedOpenedTablesLimit()) -
                    static_cast<int32_t>(GetOpenedTablesCount(false, false));
    // One walk: a record asked for once is loading (its open is asynchronous), so asking again would only end in
    // "already open" and use up a slot meant for another record.
    std::vector<TKtvString<char>> vecOpened;
    for (auto it = m_mapActiveTableRecords.begin(); it != m_mapActiveTableRecords.end() && nFree > 0; ++it) {
        const __SActiveTableRecord__& record = it->second;
        // Skipped are records whose table was opened before, queue seats, which the queue notices
        // open themselves, and instances that already have a table.
        if (record.bWasOpened || record.bQueueSeat || m_mapTables.count(it->first) != 0 ||
            IsTableExistsByInstance(it->first))
            continue;
        // A place is used up only by a request that was accepted; after a refused one the next
        // record may still try.
        nFree -= OpenRecordOnce(record, vecOpened) ? 1 : 0;
    }
}

int CKtvPokerTablesManager::OnMessageXmppUserLoggedInHandler(const CKtvVariant&)
{
    SendServerRequestsOnLogin();
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
        // What the previous session reported is dropped, and with m_bBuyInsReceived false the
        // queue notices are held again until the new answer. m_bReconnected is left as it is,
        // since the coming check needs it to know that the connection was resumed.
        m_vecServerTableInstances.clear();
        m_heldQueueNotices.Clear();
        m_opensAsked.Clear();
        m_bBuyInsReceived = false;
        m_nOpenTablesButtonBroadcast = -1;
    }
    // While the startup service is active the lists are not asked for here: its finished message
    // makes OnMessage request them. Without the service, or with it inactive, nothing else would,
    // so they are requested at once.
    IKtvPokerValidUserStartupService* pStartup = QueryService<IKtvPokerValidUserStartupService>();
    if (!pStartup || !pStartup->IsActivated())
        RequestUnfinishedGamesLists();
    return -1;
}

// Drops what was learnt over the lost connection. The tables in m_mapTables stay open and are
// compared with the server's lists after the connection is resumed.
int CKtvPokerTablesManager::OnMessageXmppUserDisconnectedHandler(const CKtvVariant&)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
        m_missedTableMessages.Clear();
        m_opensAsked.Clear();
        m_mapActiveTableRecords.clear();
        m_vecServerTableInstances.clear();
        m_nOpenTablesButtonBroadcast = -1;
        m_bAppRestored = false;
        // A check armed before the loss would treat every open table as no longer reported, and a block the
        // operator's web view asked for does not outlive the connection.
        m_bReconnected = false;
        m_bPriorityQueueBlocked = false;
    }
    DisarmUnopenedTablesCheck();
    return -1;
}

// The flag lets the next check close tables the server no longer reports. It must be set after the
// disconnect handler has run, which clears it; other states and a state that is no number change
// nothing.
int CKtvPokerTablesManager::OnMessageXmppMasterConnectionStateHandler(const CKtvVariant& payload)
{
    const CKtvVariant* pState = dbread::Find(payload, "state");
    if (dbread::IsNumber(pState) && pState->AsInt() == connection::STATE_RECONNECTING) {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
        m_bReconnected = true;
    }
    return -1;
}

// The four requests go out regardless of each other's result; the return value is that of the
// bonuses request alone.
bool CKtvPokerTablesManager::SendServerRequestsOnLogin()
{
    pokerapi::GetCashGames();
    pokerapi::GetSNGs();
    pokerapi::GetJPSNGs();
    return pokerapi::GetBonuses();
}

bool CKtvPokerTablesManager::RequestUnfinishedGamesLists()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
        // Both flags are cleared before the requests leave. Cleared afterwards, they could wipe
        // out an answer that came quickly, and the check would wait for a notice already received.
        m_bQueueNoticeArrived = false;
        m_bSngQueueNoticeArrived = false;
    }
    pokerapi::GetBuyins();
    pokerapi::RefreshQueues();
    return pokerapi::RefreshSNGQueues();
}

bool CKtvPokerTablesManager::OpenClosedActiveTables()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
        // The new answers build the list afresh; a leftover instance would count as still reported
        // and keep a finished table open.
        m_vecServerTableInstances.clear();
    }
    return RequestUnfinishedGamesLists();
}

// Replaces any armed check with a new one. The stored handle also serves as the armed mark:
// without a juggler it becomes null and no check is pending.
void CKtvPokerTablesManager::ArmUnopenedTablesCheck(long long nDelayMs)
{
    std::shared_ptr<libzarn::IAnimateable> spCall;
    if (std::shared_ptr<libzarn::IJuggler> spJuggler = CXmppScheduler::GetJuggler())
        spCall = spJuggler->DelayCall(
            [this, wpLife = m_checkLife.GetWeak()](const CKtvVariant& arg) {
                wpLife.RunIfAlive([&] { OnUnopenedTablesCheckTimerFired(arg); });
            },
            nDelayMs, CKtvVariant());
    // Declared outside the locked block, so the replaced handle is released after this method's
    // own lock.
    std::shared_ptr<libzarn::IAnimateable> spOld;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
        spOld = std::exchange(m_pUnopenedTablesCheckCall, spCall);
    }
}

void CKtvPokerTablesManager::DisarmUnopenedTablesCheck()
{
    // Declared before the lock and therefore destroyed after it, so the call object is not
    // released under m_mutexTables.
    std::shared_ptr<libzarn::IAnimateable> spOld;
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    spOld = std::move(m_pUnopenedTablesCheckCall);
    m_pUnopenedTablesCheckCall.reset();
}

// Runs the check ahead of its timer once both queue notices are in. The queue handlers call it
// after adding their instance to m_vecServerTableInstances, so the check sees the complete list.
void CKtvPokerTablesManager::RunUnopenedTablesCheckIfComplete()
{
    bool bRun = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
        bRun = m_pUnopenedTablesCheckCall && m_bQueueNoticeArrived && m_bSngQueueNoticeArrived;
    }
    if (bRun)
        OnUnopenedTablesCheckTimerFired(CKtvVariant());
}

void CKtvPokerTablesManager::OnUnopenedTablesCheckTimerFired(const CKtvVariant&)
{
    std::shared_ptr<libzarn::IAnimateable> spCall;
    {
        // The timer and an early run may meet: whichever takes the handle first runs the check.
        std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
        if (!m_pUnopenedTablesCheckCall)
            return;
        const bool bComplete = m_bQueueNoticeArrived && m_bSngQueueNoticeArrived;
        // Were the delay 5 and the maximum 15, the timer would be armed again with 0 and with 5
        // waited, and the check would run at the third firing, as 10 + 5 is not below 15. An
        // answer that never comes thus delays the check but cannot prevent it.
        if (!bComplete && m_nUnopenedCheckWaitedMs + UNOPENED_TABLES_CHECK_DELAY_MS < UNOPENED_TABLES_CHECK_MAX_WAIT_MS) {
            // A queue answer is still missing: a table that only waits in a list is not closed before it comes.
            m_nUnopenedCheckWaitedMs += UNOPENED_TABLES_CHECK_DELAY_MS;
            ArmUnopenedTablesCheck(UNOPENED_TABLES_CHECK_DELAY_MS);
            return;
        }
        // Emptying the member under the lock makes a second arrival return at the test above.
        spCall = std::move(m_pUnopenedTablesCheckCall);
        m_pUnopenedTablesCheckCall.reset();
    }
    CheckForFinishedOpenedTables();
    RemoveExpiredInstancesFromStoredTempCashGameInitialBuyIns();
    {
        // The flags are cleared only after CheckForFinishedOpenedTables has read them; cleared
        // earlier, the check would return without looking at a table.
        std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
        m_bAppRestored = false;
        m_bReconnected = false;
    }
    SendMessageToUpdateVisibilityOfOpenActivatedTablesButton();
}

// Closes open tables absent from m_vecServerTableInstances, but only after a restore or a resumed
// connection. The tables are chosen under the table lock and asked to close after it, since
// posting takes the lock of each stage.
void CKtvPokerTablesManager::CheckForFinishedOpenedTables()
{
    std::vector<std::weak_ptr<IKtvPokerTable>> vecClosing;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
        if (!m_bAppRestored && !m_bReconnected)
            return;
        for (auto it = m_mapTables.begin(); it != m_mapTables.end();) {
            if (std::find(m_vecServerTableInstances.begin(), m_vecServerTableInstances.end(), it->first) !=
                m_vecServerTableInstances.end()) {
                ++it;
                continue;
            }
            std::shared_ptr<IKtvPokerTable> spTable = it->second->pTable.lock();
            // An entry whose table object is gone has nothing to close and is just dropped.
            if (!spTable) {
                it = m_mapTables.erase(it);
                continue;
            }
            if (spTable->CanCloseOpenedNotInQueueTable()) {
                // Without its record the table is not opened again by the waiting check. The map
                // entry stays until OnGameDestroyed removes it with the notices that belong to it.
                RemoveActivatedTableRecordByInstance(it->first);
                vecClosing.push_back(spTable);
            }
            ++it;
        }
    }
    for (const std::weak_ptr<IKtvPokerTable>& wpTable : vecClosing) {
        std::shared_ptr<IKtvPokerTable> spTable = wpTable.lock();
        libzarn::CStage* pStage = spTable ? spTable->GetTableGameStage() : nullptr;
        if (!pStage)
            continue;
        pStage->Lock();
        pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CKtvVariant());
        pStage->Unlock();
    }
}

void CKtvPokerTablesManager::OnAppPauseEvent(libzarn::IEvent*)
{
    // Remembers whether tables were closed, so that the restore can tell the player.
    m_bQueuedTablesClosedOnPause = CloseQueuedTablesWithLeave();
}

void CKtvPokerTablesManager::OnAppRestoreEvent(libzarn::IEvent*)
{
    // The exchange reads and clears in one step, so one pause leads to at most one notification.
    if (m_bQueuedTablesClosedOnPause.exchange(false)) {
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        libzarn::CLangLocalizer* pLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
        // Without a localizer the text key itself is shown in place of the translation.
        const TKtvString<char> strText =
            pLocalizer ? pLocalizer->GetText("common.text.queueS", true) : TKtvString<char>("common.text.queueS");
        CKtvVariant notification;
        notification.AddToMap("idBody", CKtvVariant(6));
        notification.AddToMap("idSubject", CKtvVariant(55));
        notification.AddToMap("placeHolders",
                              CKtvVariant(CKtvVariant::VariantVector{std::make_shared<CKtvVariant>(strText)}));
        Broadcast(ZRM_KTVPOKERLIB_SYSTEM_NOTIFICATION_SHOW, notification);
    }
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    // Only the mark is set here; the tables are compared when the next armed check runs.
    m_bAppRestored = true;
}

void CKtvPokerTablesManager::OnUserLogoutInitiatedEvent(libzarn::IEvent*)
{
    // The result is dropped, unlike on a pause, so a later restore shows no notification for
    // tables closed by the logout.
    CloseQueuedTablesWithLeave();
}

} // namespace ktvpokerlib
