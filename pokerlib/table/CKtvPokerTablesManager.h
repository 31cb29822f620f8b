#pragma once
// The service that owns the player's poker tables as game modules: it opens them by type within the opened-tables
// limits, keeps one record per ready table and per table the server reports the player in, answers lookups and
// counts, and owns the queue of tables that need the player. The application names the game modules.

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/animation/IAnimateable.h"
#include "framework/tools/IMonotonicClock.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/services/IKtvPokerLibService.h"
#include "pokerlib/table/CPokerTablesPriorityQueue.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/utils/TKtvRecencyMap.h"
#include "shared/variant/CKtvObject.h"

namespace libzarn {
class CEventListener;
class CGameModulesManager;
class IEvent;
class IWindow;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerAppOneWindowModeManager;

class CKtvPokerTablesManager : public IKtvPokerTablesManager {
public:
    // The kind of a railed table in an active record.
    static constexpr int32_t ACTIVE_RECORD_KIND_RAILED = 4;
    // The first text GetNewUniqueInstanceId gives.
    static constexpr int32_t FIRST_UNIQUE_INSTANCE_ID = 1000;

    CKtvPokerTablesManager() = default;
    ~CKtvPokerTablesManager() override;
    CKtvPokerTablesManager(const CKtvPokerTablesManager&) = delete;
    CKtvPokerTablesManager& operator=(const CKtvPokerTablesManager&) = delete;

    // Service lifecycle. InitializeService reads the "pokerTablesManager" block; false when already initialised.
    bool InitializeService(const CKtvVariant& config) override;
    void DestroyService() override;
    // Picks the specific tables limit of the first configured entry whose filter passes; true.
    bool StartService() override;
    // Forgets the specific tables limit; true.
    bool StopService() override;
    // Reacts to the connection, login, start-up, block and server messages sent with no sender; always -1, so that
    // every message goes on to the other receivers.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;

    // Limits, counts and lookups.
    uint32_t GetMaxAllowedOpenedTablesLimit() override;
    uint32_t GetOpenedTablesCount(bool bWithoutReplayers, bool bWithoutRailing) override;
    uint32_t GetOpenedTablesCountByTableType(ePokerTableTypes eKind) override;
    uint32_t GetUnopenedTablesCount() override;
    TKtvString<char> GetNewUniqueInstanceId() override;
    bool IsAllowedToOpenNewTablesBySpecificTablesLimit(int32_t nCount) override;
    int32_t GetSpecificTablesLimitValue() override;
    int32_t OpenNewTable(eTableType eType, const CKtvVariant& params) override;
    std::shared_ptr<IKtvPokerTable> GetTable(const TKtvString<char>& strInstance) override;
    std::shared_ptr<IKtvPokerTable> GetTable(const uint64_t& uTableId) override;
    CPokerTablesPriorityQueue* GetPriorityQueue() override;
    bool IsPriorityQueueActionBlocked() override;
    bool ChangeTableInstance(const TKtvString<char>& strOld, const TKtvString<char>& strNew) override;
    // The library's own module names: "ktvpokerplaytable", "zentrixTable", "ktvpokerrailtable", "replayerTable".
    TKtvString<char> GetTableGameModuleNameByType(eTableType eType,
                                                  const IKtvPokerTable::CPokerTableParameters& params) override;
    bool CloseQueuedTablesWithLeave() override;
    bool SubscribeCashGamesTopScoresUpdate(const TKtvString<char>& strSubscriberId) override;
    bool UnsubscribeCashGamesTopScoresUpdate(const TKtvString<char>& strSubscriberId) override;
    bool GetCashGameTopScores(uint32_t nKey, std::vector<int64_t>& vecScores) override;
    // Asks the server again for the tables and queues the player is in; the result of the last request.
    bool OpenClosedActiveTables() override;
    // Temporary initial buy-ins of cash tables, per instance in the user settings; no-ops without them.
    void StoreTempCashGameInitialBuyInValue(const TKtvString<char>& strInstance, int64_t nValue) override;
    int64_t GetStoredTempCashGameInitialBuyInValueByInstance(const TKtvString<char>& strInstance) override;
    // Forgets the buy-ins of instances the server no longer reports and that have no table open or loading.
    void RemoveExpiredInstancesFromStoredTempCashGameInitialBuyIns();
    // The seconds between two top-score requests, bounded to 1 .. 86,400 (0 reads as 60).
    static uint64_t ClampTopScoresRepeatTime(uint64_t nSeconds);
    uint64_t GetTopScoresRequestRepeatTime() const { return m_nTopScoresRequestRepeatTime; }

    bool IsServiceInitialized() const { return m_bServiceInitialized; }
    // The open table or a table still loading has the instance.
    bool IsTableExistsByInstance(const TKtvString<char>& strInstance);
    // Blocks or frees calling tables for priority (the operator's web view asks for it).
    void SetPriorityQueueBlocked(bool bBlocked);

    // Active table records; an existing record is never replaced.
    bool AddActivatedTableRecord(const TKtvString<char>& strInstance, const __SActiveTableRecord__& record);
    bool AddActivatedTableRecordByInstance(const TKtvString<char>& strInstance, bool bQueueSeat);
    bool AddActivatedTableRecordByInstanceFromPayload(const CKtvObject& message, bool bQueueSeat);
    bool RemoveActivatedTableRecordByInstance(const TKtvString<char>& strInstance);
    bool RemoveActivatedTableRecordByInstanceFromPayload(const CKtvObject& message);
    // A copy of the record of the instance; false when there is none.
    bool GetActivatedTableRecord(const TKtvString<char>& strInstance, __SActiveTableRecord__& record);
    // The instances that have a record, in order.
    std::vector<TKtvString<char>> GetActivatedTableRecordInstances();
    // Broadcasts whether tables the server reports have no open module (111199).
    void SendMessageToUpdateVisibilityOfOpenActivatedTablesButton();
    bool OpenTableByActiveRecordData(const __SActiveTableRecord__& record) override;

    // Missed server messages kept for an instance that has no open table, and queue notices held until the
    // buy-ins answer.
    size_t GetMissedTableMessagesCount(const TKtvString<char>& strInstance);
    size_t GetHeldQueueNoticesCount();
    // Where the ages of missed messages are read; null goes back to the steady clock. Set before messages come.
    void SetMonotonicClock(std::shared_ptr<const libzarn::IMonotonicClock> spClock);

    // The longest the unopened-tables check waits for the queue notices after a buy-ins answer.
    static constexpr long long UNOPENED_TABLES_CHECK_DELAY_MS = 2000;
    static constexpr long long UNOPENED_TABLES_CHECK_MAX_WAIT_MS = 10000;
    // Missed messages kept per instance, the most instances kept (the one missed longest ago goes first), and
    // their longest life.
    static constexpr size_t MISSED_MESSAGES_PER_INSTANCE = 5;
    static constexpr size_t MISSED_MESSAGES_MAX_INSTANCES = 1000;
    static constexpr int64_t MISSED_MESSAGES_MAX_AGE_S = 301;
    static constexpr int64_t MISSED_MESSAGES_MAX_AGE_NS = MISSED_MESSAGES_MAX_AGE_S * 1'000'000'000;
    // Queue notices held before the buy-ins answer: one per instance and kind, at most this many (the oldest goes
    // first), and no longer than this after the first: an answer that never comes does not hold them for good.
    static constexpr size_t HELD_QUEUE_NOTICES_MAX = 1000;
    static constexpr int64_t HELD_QUEUE_NOTICES_MAX_WAIT_NS = 30ll * 1'000'000'000;
    // Opens asked for and not yet taken up hold their places, at most this many for at most this long.
    static constexpr size_t MAX_OPENS_ASKED = 1000;
    static constexpr int64_t OPEN_ASKED_MAX_WAIT_NS = 10ll * 1'000'000'000;

protected:
    // Server messages (the "data" map of a 108996 record) by kind.
    virtual int OnMessageXmppMessageHandler(const CKtvVariant& payload);
    // The messages are shared read-only with the tables they go to.
    virtual void HandleHandMessage(const std::shared_ptr<const CKtvObject>& spMessage, const TKtvString<char>& strTag);
    virtual void HandleEventMessage(const std::shared_ptr<const CKtvObject>& spMessage);
    virtual bool HandleServerGetBuyInsMsg(const CKtvVariant& message);
    virtual bool HandleServerHelloInitMsg(const CKtvVariant& message, const TKtvString<char>& strSender);
    virtual bool HandleServerLeaveMsg(const CKtvVariant& message);
    virtual bool HandleServerNotifyQueueMsg(const CKtvVariant& message, bool bReplayed);
    virtual bool HandleServerNotifySNGQueueMsg(const CKtvVariant& message, bool bReplayed);
    virtual bool HandleServerRailMsg(const CKtvVariant& message);
    virtual bool HandleServerUnrailMsg(const CKtvVariant& message);
    virtual bool HandleServerGetRailInfoMsg(const CKtvVariant& message);
    virtual void HandleServerTopStackListMsg(const CKtvVariant& message);
    // Asks the server for the top stack list and notes when.
    virtual bool SendTopScoresRequest();
    // A hook for server messages of other kinds; false, does nothing here.
    virtual bool HandleOtherUnhandledMessage(const TKtvString<char>& strTag, const CKtvVariant& message);
    // Called with m_mutexTables held.
    void AddMessageIntoMissedTableMessagesMap(const TKtvString<char>& strInstance,
                                              const std::shared_ptr<const CKtvObject>& spMessage);
    void CheckAndCleanMissedTableMessagesMap();

    // Login, connection and resuming.
    virtual int OnMessageXmppUserLoggedInHandler(const CKtvVariant& payload);
    virtual int OnMessageXmppUserDisconnectedHandler(const CKtvVariant& payload);
    virtual int OnMessageXmppMasterConnectionStateHandler(const CKtvVariant& payload);
    bool SendServerRequestsOnLogin();
    bool RequestUnfinishedGamesLists();
    // The check after a buy-ins answer: closes the tables the server no longer reports after a restore or a
    // reconnection, trims the stored buy-ins and clears the flags.
    virtual void OnUnopenedTablesCheckTimerFired(const CKtvVariant& payload);
    void CheckForFinishedOpenedTables();
    void CheckForUnopenedTablesInWaiting();

    // The open operation of each table type; the answers of OpenNewTable.
    virtual int32_t OpenNewCashGameTable(const CKtvVariant& params);
    virtual int32_t OpenNewMttTable(const CKtvVariant& params);
    virtual int32_t OpenNewSngTable(const CKtvVariant& params);
    virtual int32_t OpenNewZenTrixTable(const CKtvVariant& params);
    virtual int32_t OpenNewRailingTable(const CKtvVariant& params);
    virtual int32_t OpenNewReplayerTable(const CKtvVariant& params);
    // Copies the resume keys present in the request.
    virtual void AddResumeParams(const CKtvVariant& params, IKtvPokerTable::CPokerTableParameters& tableParams);
    // Checks the limits, then creates and loads the module; eKind -1 (railing, replayer) is outside the specific
    // limit.
    virtual int32_t StartNewTable(const TKtvString<char>& strModuleName,
                                  IKtvPokerTable::CPokerTableParameters& tableParams, ePokerTableTypes eKind);

    // Module events of the game modules manager.
    virtual void OnTableModuleReady(int64_t nGameModuleId);
    virtual void OnGameDestroyed(int64_t nGameModuleId);
    // The boss's pause and resume.
    virtual void OnAppPauseEvent(libzarn::IEvent* pEvent);
    virtual void OnAppRestoreEvent(libzarn::IEvent* pEvent);
    virtual void OnUserLogoutInitiatedEvent(libzarn::IEvent* pEvent);

    static libzarn::CGameModulesManager* GetGameModulesManager();

private:
    // A module created and not yet ready; eKind -1 is a railing or replayer table.
    struct SLoadingTable {
        int64_t nGameModuleId = 0;
        TKtvString<char> strInstance;
        ePokerTableTypes eKind = POKER_TABLE_TYPE_NONE;
        bool bCreated = false; // CreateGameModule has answered
    };
    using TableRef = std::pair<TKtvString<char>, std::shared_ptr<IKtvPokerTable>>;

    // Shared by the open operations of the cash, sit-and-go and multiplier tables.
    int32_t OpenNewQueueTable(const CKtvVariant& params, eTableType eType, ePokerTableTypes eKind);
    // The reservation step of StartNewTable, under both table locks; an eOpenTableResult, or -2 when reserved.
    int32_t ReserveLoadingSlot(const IKtvPokerTable::CPokerTableParameters& tableParams, ePokerTableTypes eKind,
                               uint32_t uLimit, const std::vector<TKtvString<char>>& vecSpectating,
                               std::shared_ptr<IKtvPokerTable>& spExisting);
    bool IsWithinSpecificLimit(int32_t nCount, const std::vector<TKtvString<char>>& vecSpectating);
    void RemoveLoadingTable(int64_t nGameModuleId);
    int64_t LoadingTablesCount();
    // A ready table that the one window could not launch was closed: the user is told of the games limit.
    static void ReportOneWindowLimit(const std::shared_ptr<IKtvPokerAppOneWindowModeManager>& spOneWindow,
                                     ePokerTableTypes eKind);
    void MarkLoadingTableCreated(int64_t nGameModuleId);
    // Forgets loading entries whose module is gone and tables whose module no longer exists: a destruction of
    // every module is announced without the ids.
    void ForgetGoneModules(libzarn::CGameModulesManager* pModules);
    // The live tables in instance order, taken under the lock and used after it.
    std::vector<TableRef> SnapshotTables();
    std::vector<TKtvString<char>> SpectatingInstances();
    void CreateModuleListeners();
    void RemoveModuleListeners();
    void RemoveServiceListeners();

    int64_t NowNanoseconds() const;
    bool IsMasterConnectionLoggedIn();
    void StopTopScores();
    void RemoveStoredTempCashGameInitialBuyIn(const TKtvString<char>& strInstance);
    template <typename Keep>
    void TrimStoredTempCashGameInitialBuyIns(const Keep& fnKeep);
    // Under m_mutexTables: one open per instance and round; true when the open request was broadcast.
    bool OpenRecordOnce(const __SActiveTableRecord__& record, std::vector<TKtvString<char>>& vecOpened);
    // Keeps a queue notice until the buy-ins answer has been handled; false once it has (handle the notice now).
    bool HoldQueueNotice(const CKtvVariant& message, const TKtvString<char>& strKind);
    // Whether a record has no table, as GetUnopenedTablesCount() != 0 but without counting every record.
    bool HasUnopenedTables();
    // Places left under the open-tables limit: ready, loading and asked-for tables take one each.
    int32_t FreeTableSlots();
    // An open broadcast for the instance waits for its OpenNewTable.
    void NoteOpenAsked(const TKtvString<char>& strInstance);
    // How many notices HoldQueueNotice has held since the start: a notice that raised it waits for the buy-ins.
    uint64_t HeldQueueNoticesSoFar();
    void ReplayHeldQueueNotices();
    void ResumeBuyInEntry(const __SActiveTableRecord__& record);
    bool ReadBuyInEntry(const CKtvVariant& entry, __SActiveTableRecord__& record);
    bool OpenRailedTableFromEvent(const CKtvObject& message, const TKtvString<char>& strInstance);
    void DeliverToTable(const TKtvString<char>& strInstance, const std::shared_ptr<const CKtvObject>& spMessage);
    // The check's schedule: armed by a buy-ins answer, run early once every answer of the round has come.
    void ArmUnopenedTablesCheck(long long nDelayMs);
    void RunUnopenedTablesCheckIfComplete();
    void DisarmUnopenedTablesCheck();
    // The table-side work of readiness and destruction.
    void SubscribeTournamentOfTable(const IKtvPokerTable::CPokerTableParameters& params, bool bSubscribe);
    void DeliverMissedMessages(const TKtvString<char>& strInstance, const std::shared_ptr<IKtvPokerTable>& spTable);
    // The ready notices of a table just added (its own instance, the instance it is kept under) and the
    // open-tables button's visibility, broadcast together.
    void BroadcastTableReady(const TKtvString<char>& strOwnInstance, const TKtvString<char>& strInstance);
    // After a server answer that changes only the records: the visibility is broadcast when it differs from the
    // last one broadcast (readers re-read the counts, which such an answer leaves alone otherwise).
    void BroadcastOpenTablesButtonIfChanged();
    // Under m_mutexTables: the visibility now, noted as the last one broadcast.
    bool NoteOpenTablesButtonVisibility();
    void StartTopScoresRepeat();

    std::atomic<bool> m_bServiceInitialized{false};
    std::atomic<bool> m_bAppRestored{false};
    std::atomic<bool> m_bQueuedTablesClosedOnPause{false};
    std::recursive_mutex m_mutexTables;
    std::recursive_mutex m_mutexLoadingTables;
    std::map<TKtvString<char>, std::unique_ptr<SPokerTableData>> m_mapTables;
    std::map<TKtvString<char>, __SActiveTableRecord__> m_mapActiveTableRecords;
    // Server messages that came for a table before it was ready, by instance, stamped with the monotonic time of
    // the last one; under m_mutexTables.
    TKtvRecencyMap<TKtvString<char>, std::vector<std::shared_ptr<const CKtvObject>>> m_missedTableMessages{MISSED_MESSAGES_MAX_INSTANCES};
    std::vector<SLoadingTable> m_vecLoadingTables;
    std::unique_ptr<CPokerTablesPriorityQueue> m_pPriorityQueue;
    std::atomic<bool> m_bPriorityQueueBlocked{false};
    std::mutex m_mutexListeners;
    std::shared_ptr<libzarn::CEventListener> m_spAppPauseListener;
    std::shared_ptr<libzarn::CEventListener> m_spAppResumeListener;
    std::shared_ptr<libzarn::CEventListener> m_spGameReadyListener;
    std::shared_ptr<libzarn::CEventListener> m_spGameDestroyListener;
    libzarn::CGameModulesManager* m_pListenedModulesManager = nullptr;
    std::recursive_mutex m_mutexConfig;
    std::vector<std::shared_ptr<CKtvVariant>> m_vecSpecificTablesLimits;
    std::atomic<int32_t> m_nSpecificTablesLimit{-1};
    std::atomic<uint64_t> m_nTopScoresRequestRepeatTime{60};

    std::atomic<bool> m_bBuyInsReceived{false};
    std::atomic<bool> m_bReconnected{false};
    std::vector<TKtvString<char>> m_vecServerTableInstances;
    // The open-tables button's visibility last broadcast (-1: none since the connection changed, when the windows
    // reset what they show); under m_mutexTables, which is held while it is broadcast, so the posts keep its order.
    int m_nOpenTablesButtonBroadcast = -1;
    // The latest "data" map of each instance and kind ("queue", "sngqueue"), in arrival order.
    // By "<kind>/<instance>", in the order they came; the monotonic time the first of them was held.
    TKtvRecencyMap<TKtvString<char>, CKtvVariant> m_heldQueueNotices{HELD_QUEUE_NOTICES_MAX};
    int64_t m_nFirstHeldQueueNoticeNs = 0;
    uint64_t m_nHeldQueueNoticesSoFar = 0;
    // Instances whose open was broadcast and not yet taken up by OpenNewTable, stamped with the time of the ask; an
    // ask nobody took up within OPEN_ASKED_MAX_WAIT_NS frees its place again.
    TKtvRecencyMap<TKtvString<char>, bool> m_opensAsked{MAX_OPENS_ASKED};
    std::shared_ptr<libzarn::IAnimateable> m_pUnopenedTablesCheckCall;
    // The check's life as its timer sees it: the manager's end waits for a check the render thread runs.
    CKtvLifeToken m_checkLife;
    // Answers of the current round of unfinished-games requests, and when the check was armed.
    bool m_bQueueNoticeArrived = false;
    bool m_bSngQueueNoticeArrived = false;
    long long m_nUnopenedCheckWaitedMs = 0;
    std::shared_ptr<const libzarn::IMonotonicClock> m_spClock;

    std::recursive_mutex m_mutexTempBuyIns;
    std::recursive_mutex m_mutexTopScores;
    std::vector<TKtvString<char>> m_vecTopScoresSubscribers;
    std::map<uint32_t, std::vector<int64_t>> m_mapCashGamesTopScores;
    std::atomic<uint64_t> m_nLastTopScoresRequestTime{0};
    std::shared_ptr<libzarn::IAnimateable> m_pTopScoresRequestCall;

    static std::atomic<int32_t> ms_lNextInstanceId;
};

} // namespace ktvpokerlib
