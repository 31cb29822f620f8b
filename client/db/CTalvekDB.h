#pragma once
// The application's database: owns the tables and hands them out by interface id, queues the server messages and
// routes them by their tags to the tables on a thread of its own, in arrival order (at most MAX_QUEUED_MESSAGES
// waiting: later ones are dropped and logged), and resets the player's tables at every disconnection. Create it with
// make_shared; any thread may call it.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "client/db/CTalvekDBUserSettingsTable.h"
#include "framework/animation/IAnimateable.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBUserLocalSettingsTable.h"
#include "pokerlib/db/tables/settings/CKtvPokerContentValidationHelperTable.h"
#include "pokerlib/db/tables/account/CKtvPokerDBBalanceTable.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBBingoPromoTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBBonusShopBundlesTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/db/tables/achievements/CKtvPokerDBChallengesTable.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBDailySpecialsPromo.h"
#include "pokerlib/db/tables/achievements/CKtvPokerDBGameLabDataTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBHandHistoryTable.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBHighHandPromoTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBJPSNGAuxiliaryDataTable.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBLeaderboardsTable.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBZentrixLaunchPromoTable.h"
#include "pokerlib/db/tables/achievements/CKtvPokerDBLoyaltyFrTable.h"
#include "pokerlib/db/tables/achievements/CKtvPokerDBMissionsCampaignsTable.h"
#include "pokerlib/db/tables/achievements/CKtvPokerDBMissionsTable.h"
#include "pokerlib/db/tables/account/CKtvPokerDBNotificationsListTable.h"
#include "pokerlib/db/tables/account/CKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBPlaythroughBonusTable.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBPrizeDropPromoTable.h"
#include "pokerlib/db/tables/account/CKtvPokerDBServerNotificationHelperTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/account/CKtvPokerDBTimeLimitFr.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/db/tables/settings/CKtvPokerGamesExclusionByJurisdictionHelperTable.h"
#include "pokerlib/db/tables/promotions/CKtvPokerPromoEligibilityTable.h"
#include "pokerlib/db/tables/account/CKtvPokerTokenData.h"
#include "pokerlib/db/tables/promogames/CKtvPokerDBPromoGamesContainerTable.h"
#include "pokerlib/utils/CKtvDropBurstLog.h"
#include "shared/sync/KtvSyncEvent.h"

class CTalvekDB : public ktvpokerlib::IKtvPokerAppDB, public libzarn::IWindowMessageCallback {
public:
    // How long after the last "bonus" notification the profile is asked for again.
    static constexpr long long PROFILE_REFRESH_DELAY_MS = 1000;
    // Messages waiting to be handled at most. A login's lists and a busy lobby's updates queue a few thousand
    // while a large list is handled; a queue this long is fed by a server that floods it.
    static constexpr size_t MAX_QUEUED_MESSAGES = 131072;

    CTalvekDB();
    ~CTalvekDB() override;
    CTalvekDB(const CTalvekDB&) = delete;
    CTalvekDB& operator=(const CTalvekDB&) = delete;

    bool QueryAppDBTable(const char* pszIID, void** ppTable) override;
    TKtvString<char> GetNextUniqueInstance(bool bSitAndGo) override;
    int64_t GetLoggedInTime() override;
    int64_t GetNextFlashNotificationId() override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    bool IsZenTrixEnabled() override;
    bool IsSngEnabled() override;
    bool IsSngTypeEnabled(const TKtvString<char>& strGameType) override;
    bool IsVortanEnabled() override;

    // The "databaseConfiguration" block of the definition: the monitor password, and the tables' configuration
    // under "tablesConfiguration" ("appConfig": the configuration's local defaults; "userSettings": the settings'
    // defaults; "sngQueues": the sit-and-go queues' configuration).
    void Configure(const CKtvVariant& block);

    // Empties the queue and every per-user table; waits for the message being handled, so nothing of it lands
    // after the reset.
    void Reset();
    // Routes one queued record (as the queue thread does) and waits for no thread: tests and the fuzzer. The name
    // of the row that acted, or null when none did (as HandleMessage).
    const char* HandleXmppMessage(const std::shared_ptr<CKtvVariant>& spMessage);
    // Routes the "data" map of a message; the name of the row that acted, or null when none did.
    const char* HandleMessage(const CKtvVariant& data, const TKtvString<char>& strKind,
                              const TKtvString<char>& strSubKind, bool bPromoGame);

    // For tests: the instance counter as if the seed had drawn this value.
    void SeedInstanceCounter(uint32_t nValue) { m_nInstance.store(nValue); }
    // Messages not handled yet (queued, or taken by the thread and waiting).
    size_t GetQueuedMessageCount();
    bool HasPendingProfileRefresh();

private:
    struct SRegistryEntry {
        const char* pszIID;
        void* pTable;
    };

    void StartXmppMessageQueueThread();
    void XmppMessageQueueThreadFunction();
    // Queues a message unless MAX_QUEUED_MESSAGES wait already (then it is dropped).
    void Enqueue(std::shared_ptr<CKtvVariant> spMessage);
    const char* HandleLocked(const std::shared_ptr<CKtvVariant>& spMessage);
    void DropQueue();
    // Empties the queue and ends the thread's batch; the caller holds the handling mutex.
    void DropQueueHandlingHeld();
    void CatchUpInstanceCounter(const CKtvVariant& payload);
    void ScheduleProfileRefresh();
    void OnProfileRefresh(uint64_t nSequence);
    void BuildRegistry();
    // Fills the registry entry of a table made after the registry (tables that look others up when made).
    void SetRegistryEntry(const char* pszIID, void* pTable);
    // The eligibility rules of the login's token, then those of the configuration's "virtualPromotions".
    void ParsePromoEligibility();
    void CreatePromotionTables();

    // Tables (those of later work join the registry as they are built).
    std::unique_ptr<ktvpokerlib::CKtvPokerTokenData> m_spTokenData;
    std::unique_ptr<ktvpokerlib::CKtvCommonDBAppConfigTable> m_spAppConfig;
    std::unique_ptr<CTalvekDBUserSettingsTable> m_spUserSettings;
    std::unique_ptr<ktvpokerlib::CKtvCommonDBUserLocalSettingsTable> m_spLocalSettings;
    ktvpokerlib::CKtvPokerContentValidationHelperTable m_contentValidation;
    ktvpokerlib::CKtvPokerGamesExclusionByJurisdictionHelperTable m_gamesExclusion;
    ktvpokerlib::CKtvPokerDBBalanceTable m_balance;
    ktvpokerlib::CKtvPokerDBPlayerProfileTable m_profile;
    ktvpokerlib::CKtvPokerDBNotificationsListTable m_notifications;
    ktvpokerlib::CKtvPokerDBTimeLimitFr m_timeLimit;
    ktvpokerlib::CKtvPokerDBCashGamesTable m_cashGames;
    ktvpokerlib::CKtvPokerDBCashGamesTicketsTable m_cashTickets;
    ktvpokerlib::CKtvPokerDBSNGQueuesTable m_sngQueues{this};
    ktvpokerlib::CKtvPokerDBPlaythroughBonusTable m_playthroughBonus;
    ktvpokerlib::CKtvPokerDBBonusShopBundlesTable m_bundles;
    ktvpokerlib::CKtvPokerDBTournamentsDataTable m_tournaments;
    ktvpokerlib::CKtvPokerDBTournamentTicketsTable m_tournamentTickets;
    ktvpokerlib::CKtvPokerDBHandHistoryTable m_handHistory;
    ktvpokerlib::CKtvPokerDBJPSNGAuxiliaryDataTable m_jpsngAuxiliary{this};
    ktvpokerlib::CKtvPokerPromoEligibilityTable m_promoEligibility;
    ktvpokerlib::CKtvPokerDBDailySpecialsPromo m_dailySpecials;
    // Made after the registry: they look up the eligibility rules and the token data when made.
    std::unique_ptr<ktvpokerlib::CKtvPokerDBBingoPromoTable> m_spBingo;
    std::unique_ptr<ktvpokerlib::CKtvPokerDBPrizeDropPromoTable> m_spPrizeDrop;
    std::unique_ptr<ktvpokerlib::CKtvPokerDBHighHandPromoTable> m_spHighHand;
    std::unique_ptr<ktvpokerlib::CKtvPokerDBZentrixLaunchPromoTable> m_spLaunchPromo;
    std::unique_ptr<ktvpokerlib::CKtvPokerDBLeaderboardsTable> m_spLeaderboards;
    std::unique_ptr<ktvpokerlib::CKtvPokerDBMissionsTable> m_spMissions;
    ktvpokerlib::CKtvPokerDBServerNotificationHelperTable m_notificationHelper;
    ktvpokerlib::CKtvPokerDBChallengesTable m_challenges;
    ktvpokerlib::CKtvPokerDBLoyaltyFrTable m_loyalty;
    ktvpokerlib::CKtvPokerDBGameLabDataTable m_gameLab;
    ktvpokerlib::CKtvPokerDBMissionsCampaignsTable m_campaigns;
    ktvpokerlib::CKtvPokerDBPromoGamesContainerTable m_promoGames{this};
    std::vector<SRegistryEntry> m_vecRegistry;

    std::atomic<uint32_t> m_nInstance{0};
    std::atomic<int64_t> m_nLoggedInTime{0};
    std::atomic<int64_t> m_nFlashId{0};

    std::recursive_mutex m_mtxOwner;
    // What the receive thread writes for every message, on cache lines of its own: the queue thread's writes for
    // every message it handles (below) would otherwise take the line away from the receive thread each time.
    alignas(64) std::mutex m_mtxQueue;
    std::deque<std::shared_ptr<CKtvVariant>> m_queue;
    // The size of the batch the thread took last, which it holds until it comes back for more (under the queue
    // mutex: the receive thread reads no line the queue thread writes per message).
    size_t m_nBatchTaken = 0;
    // The messages refused while MAX_QUEUED_MESSAGES waited (under the queue mutex).
    ktvpokerlib::CKtvDropBurstLog m_drops{"database messages", MAX_QUEUED_MESSAGES};
    // Held by the queue thread while it takes and handles one message, and by whatever drops messages.
    alignas(64) std::mutex m_mtxHandling;
    // Advanced by every drop (under the handling and queue mutexes).
    uint64_t m_nGeneration = 0;
    // The messages of the thread's batch not handled yet: set when it is taken (queue mutex), lowered per message
    // and cleared by a drop (handling mutex).
    std::atomic<size_t> m_nBatchLeft{0};
    alignas(64) std::atomic<bool> m_bStopping{false};

    std::mutex m_mtxRefresh;
    std::shared_ptr<libzarn::IAnimateable> m_spProfileRefresh;
    uint64_t m_nRefreshSequence = 0;
    ktvpokerlib::CKtvLifeToken m_life;

    KtvEventT* m_pStopEvent = nullptr;
    KtvEventT* m_pWakeEvent = nullptr;
    std::thread m_thread;
};
