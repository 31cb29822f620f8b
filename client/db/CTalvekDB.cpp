/*
 * Holds the client's poker data tables, hands them out by interface id and keeps them current from
 * server messages. OnMessage puts each arriving message into a queue; a thread of its own takes
 * the queue in batches and HandleMessage routes every message by its two leading tags to the table
 * concerned. The handling lock separates this routing from a drop or Reset, and a generation
 * number discards what remains of a batch taken before the drop. Login and disconnect messages
 * drive the session: they set the token data, drop the queue and empty the tables. The registry
 * must be built before the promotion tables enter themselves in it, and the thread starts last.
 */
#include "client/db/CTalvekDB.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "client/app/CTalvekApp.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/CKtvPokerDBAnnouncer.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/CKtvPokerDBServerRequests.h"
#include "pokerlib/db/CKtvPokerDBThread.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

// These ids go two ways: some are given to the tables as what they announce, others are what
// OnMessage reacts to. The global user settings and app config ids are both, so a table's
// announcement comes back to this class and triggers the follow-up work there.
constexpr int ZRM_KTVPOKERLIB_BALANCE_UPDATED = 108692;
constexpr int ZRM_KTVPOKERLIB_BONUS_POINTS_UPDATED = 108693;
constexpr int ZRM_KTVPOKERLIB_PLAYER_PROFILE_UPDATED = 108695;
constexpr int ZRM_KTVPOKERLIB_REALITY_CHECK_TRIGGERED = 108702;
constexpr int ZRM_KTVPOKERLIB_CREATE_IDENTITY_ERROR = 108704;
constexpr int ZRM_KTVPOKERLIB_MONEY_IN_PLAY_UPDATED = 108708;
constexpr int ZRM_KTVPOKERLIB_NOTIFICATIONS_LIST_UPDATED = 108709;
constexpr int ZRM_KTVPOKERLIB_NOTIFICATIONS_COUNT_UPDATED = 108710;
constexpr int ZRM_KTVPOKERLIB_PLATFORM_LOGIN_SUCCEEDED = 108998;
constexpr int ZRM_KTVPOKERLIB_REGISTRATION_NEEDED = 109003;
constexpr int ZRM_KTVPOKERLIB_UNREAD_MESSAGES_COUNT = 109011;
constexpr int ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED = 108694;
constexpr int ZRM_TALVEK_APP_CONFIG_LOADED = 208194;
constexpr int ZRM_KTVPOKERLIB_LOCAL_USER_SETTINGS_UPDATED = 108705;
constexpr const char* USER_SETTINGS_FILE = "cache:/settings.dat";
constexpr const char* LOCAL_SETTINGS_FILE = "cache:/local.dat";
constexpr int ZRM_KTVPOKERLIB_SNG_QUEUE_UPDATED = 108696;
constexpr int ZRM_KTVPOKERLIB_JPSNG_QUEUE_UPDATED = 108697;
constexpr int ZRM_KTVPOKERLIB_CASH_GAMES_LIST_UPDATED = 108713;
constexpr int ZRM_KTVPOKERLIB_CASH_GAMES_POOLS_UPDATED = 108714;
constexpr int ZRM_KTVPOKERLIB_GAME_RULES_UPDATED = 108737;
constexpr int ZRM_KTVPOKERLIB_GAME_REMOVED = 108738;
constexpr int ZRM_KTVPOKERLIB_SNG_QUEUES_BATCH_UPDATED = 108757;
constexpr int ZRM_KTVPOKERLIB_JPSNG_QUEUES_BATCH_UPDATED = 108758;
constexpr int ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED = ktvpokerlib::ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED;
constexpr int ZRM_KTVPOKERLIB_CASH_TICKET_BALANCE_UPDATED = 109229;
constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED = ktvpokerlib::ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED;
constexpr int ZRM_KTVPOKERLIB_MISSIONS_UPDATED = 108707;

// The registry in lookup order: interface ids of every table, those built so far filled in by BuildRegistry.
constexpr const char* REGISTRY_IIDS[] = {
    "2f53c2bb-4f7d-455f-8a94-e4c4d8357b77", "dc21a8cd-8ec5-465e-9a6c-5bebb4cfee4e",
    "b3a08b0f-6a21-42c8-8af7-af15d49d644a", "ce8d62ae-f579-4adf-94a9-5b252234ac3c",
    "013fdd21-c0e2-440b-9abc-e71e8443fbc8", "eb89de93-9c4e-499e-b195-29687f617f09",
    "8cf936ee-b8a1-4a39-acd5-c27a3cd6d828", "23d84705-b0a4-4169-8aef-76f952c8967d",
    "7d054b2a-a0b1-479e-a6e6-37dc3d3c9063", "000cce6d-d3fc-4659-852a-39d5dcddfaf5",
    "df32b539-1e1d-4071-bc65-675d48012c0f", "8a3ed1ab-c1ef-4fb7-97eb-de586ddfe844",
    "f9dca3c3-9c7c-47d7-95da-aa8f1c30b878", "58a8bf87-8525-4ab8-9a1c-0919d1b3afae",
    "b4242a4e-ffa0-43fb-82c2-8405dbcdb9e3", "e1920883-1c76-4118-a2a0-b6564619ade5",
    "d6787b32-9109-499c-ac77-3d5ceab8de63", "beae6d3a-d25c-41de-9756-d5b25cdf3e5f",
    "4a4dfeba-5895-45b3-b6a0-e304c631090a", "7472e455-dae1-4450-aa2c-56063e4cc274",
    "80edc0de-9ac5-4b0e-a184-b504d2df61cf", "aea238d3-5b3a-4df9-83cf-8b49d5511f65",
    "f3084603-d3f6-4029-a919-8d6ed713991f", "351e8365-2f1c-4514-ac32-35438b84eddc",
    "0ceb74e4-c801-4bc4-930e-de25c604504b", "28ac2dc4-7eb9-4692-911b-274995f8d29f",
    "d64fd25f-25e9-4199-802d-b75e536b7482", "755541f6-3259-430e-9591-54fb7bc367a1",
    "227d764d-b730-4801-8544-889a0592ecc0", "db477d59-8cb9-44f8-b5ee-11239d678eef",
    "56370d6c-dbf7-4cc9-bcc2-761012fc9dbc", "bd5a31c0-73d7-447b-bc3b-e9b44ea0d76b",
    "f48f10a6-1eb5-4b13-8115-c53e976f995a"};

// Messages handled per hold of the handling lock.
constexpr size_t HANDLING_CHUNK = 16;

// A built table under its interface's id.
template <typename Interface, typename Table>
std::pair<const char*, void*> RegistryEntry(Table* pTable)
{
    // The cast to the interface comes before the pointer loses its type. With several base classes
    // the interface part may lie at another address than the table, and a caller reading the void
    // pointer as the interface needs exactly that address.
    return {Interface::IID, static_cast<Interface*>(pTable)};
}

} // namespace

CTalvekDB::CTalvekDB()
    : m_spTokenData(std::make_unique<ktvpokerlib::CKtvPokerTokenData>(this)),
      m_spAppConfig(std::make_unique<ktvpokerlib::CKtvCommonDBAppConfigTable>(this)),
      m_spUserSettings(std::make_unique<CTalvekDBUserSettingsTable>(this)),
      m_spLocalSettings(std::make_unique<ktvpokerlib::CKtvCommonDBUserLocalSettingsTable>()),
      m_spMissions(std::make_unique<ktvpokerlib::CKtvPokerDBMissionsTable>())
{
    // The message id is set before Initialize, so a load started by it already has the id to
    // announce.
    m_spUserSettings->SetBroadcastLoadedMessageId(ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED);
    m_spUserSettings->Initialize(CKtvVariant(CKtvVariant::VariantMap()), USER_SETTINGS_FILE);
    m_spLocalSettings->SetBroadcastLoadedMessageId(ZRM_KTVPOKERLIB_LOCAL_USER_SETTINGS_UPDATED);
    m_spLocalSettings->Initialize(CKtvVariant(), LOCAL_SETTINGS_FILE);
    m_spAppConfig->SetBroadcastLoadedMessageId(ZRM_TALVEK_APP_CONFIG_LOADED);
    m_balance.SetBroadcastBalanceUpdateMessageId(ZRM_KTVPOKERLIB_BALANCE_UPDATED);
    m_balance.SetBroadcastBonusPointsUpdateMessageId(ZRM_KTVPOKERLIB_BONUS_POINTS_UPDATED);
    m_profile.SetBroadcastUpdateMessageId(ZRM_KTVPOKERLIB_PLAYER_PROFILE_UPDATED);
    m_profile.SetBroadcastCreateIdentityErrorMessageId(ZRM_KTVPOKERLIB_CREATE_IDENTITY_ERROR);
    m_notifications.SetBroadcastListUpdateMessageId(ZRM_KTVPOKERLIB_NOTIFICATIONS_LIST_UPDATED);
    m_notifications.SetBroadcastCountUpdateMessageId(ZRM_KTVPOKERLIB_NOTIFICATIONS_COUNT_UPDATED);
    m_cashGames.SetBroadcastGamesListUpdateMessageId(ZRM_KTVPOKERLIB_CASH_GAMES_LIST_UPDATED);
    m_cashGames.SetBroadcastPoolUpdateMessageId(ZRM_KTVPOKERLIB_CASH_GAMES_POOLS_UPDATED);
    m_sngQueues.SetBroadcastSNGUpdateMessageId(ZRM_KTVPOKERLIB_SNG_QUEUE_UPDATED);
    m_sngQueues.SetBroadcastJPSNGUpdateMessageId(ZRM_KTVPOKERLIB_JPSNG_QUEUE_UPDATED);
    m_sngQueues.SetBroadcastGameRulesUpdatedMessageId(ZRM_KTVPOKERLIB_GAME_RULES_UPDATED);
    m_sngQueues.SetBroadcastGameRemovedMessageId(ZRM_KTVPOKERLIB_GAME_REMOVED);
    m_sngQueues.SetBroadcastSNGBatchUpdateMessageId(ZRM_KTVPOKERLIB_SNG_QUEUES_BATCH_UPDATED);
    m_sngQueues.SetBroadcastJPSNGBatchUpdateMessageId(ZRM_KTVPOKERLIB_JPSNG_QUEUES_BATCH_UPDATED);
    m_cashTickets.SetBroadcastUpdateMessageId(ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED);
    m_cashTickets.SetBroadcasTicketBalancetUpdateMessageId(ZRM_KTVPOKERLIB_CASH_TICKET_BALANCE_UPDATED);
    // Before the queue thread starts: every confirmed registration switches the hero-player view on.
    m_tournaments.SetHeroPlayerEyeModeAutomaticallyOnRegistrationToMtt(true);
    m_tournamentTickets.SetBroadcastUpdateMessageId(ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED);
    m_jpsngAuxiliary.SetBroadcastUpdateMessageId(
        ktvpokerlib::IKtvPokerDBJPSNGAuxiliaryDataTable::ZRM_KTVPOKERLIB_JPSNG_AUX_DATA_UPDATED);
    m_spMissions->SetBroadcastUpdateMessageId(ZRM_KTVPOKERLIB_MISSIONS_UPDATED);
    // CreatePromotionTables only fills entries that BuildRegistry has listed, so these two calls
    // cannot change places.
    BuildRegistry();
    CreatePromotionTables();
    // A broken or missing package file leaves its line in the client's log.
    if (auto* pApp = dynamic_cast<CTalvekApp*>(libzarn::CApp::TryGetInstance()))
        m_contentValidation.SetExternalLogger(pApp->GetLogger());
    // Six hex digits from the first id on: a draw from 0x100000 to 0xAFFFFF.
    std::mt19937 generator(static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count()));
    m_nInstance.store(std::uniform_int_distribution<uint32_t>(0x100000, 0xAFFFFF)(generator));
    // Started last, so the thread finds every table, message id and registry entry in place.
    StartXmppMessageQueueThread();
}

CTalvekDB::~CTalvekDB()
{
    // The settings table's server answers look this owner up (its registry and token data, which go before the
    // table): none runs from here on, and a delayed save still pending is written when the table goes.
    m_spUserSettings->EndCallbacks();
    // The flag and the event are both needed: the event wakes a thread that is waiting, and the
    // flag stops one that is working through a batch, at its next chunk.
    m_bStopping.store(true);
    KtvSetEvent(m_pStopEvent);
    if (m_thread.joinable())
        m_thread.join();
    // The thread waits on both events, so they are destroyed only after the join.
    KtvDestroyEvent(m_pStopEvent);
    KtvDestroyEvent(m_pWakeEvent);
    Reset();
    m_life.End();
}

// Gives every id in REGISTRY_IIDS an entry, with a null pointer where no table is built yet. A
// table whose interface id is absent from that list is dropped here without notice, so a new table
// needs its id in both places.
void CTalvekDB::BuildRegistry()
{
    const std::pair<const char*, void*> built[] = {
        RegistryEntry<ktvpokerlib::IKtvPokerTokenData>(m_spTokenData.get()),
        RegistryEntry<ktvpokerlib::IKtvCommonDBAppConfigTable>(m_spAppConfig.get()),
        RegistryEntry<ktvpokerlib::IKtvCommonDBUserSettingsTable>(m_spUserSettings.get()),
        RegistryEntry<ktvpokerlib::IKtvCommonDBUserLocalSettingsTable>(m_spLocalSettings.get()),
        RegistryEntry<ktvpokerlib::IKtvPokerContentValidationHelperTable>(&m_contentValidation),
        RegistryEntry<ktvpokerlib::IKtvPokerGamesExclusionByJurisdictionHelperTable>(&m_gamesExclusion),
        RegistryEntry<ktvpokerlib::IKtvPokerDBBalanceTable>(&m_balance),
        RegistryEntry<ktvpokerlib::IKtvPokerDBPlayerProfileTable>(&m_profile),
        RegistryEntry<ktvpokerlib::IKtvPokerDBNotificationsListTable>(&m_notifications),
        RegistryEntry<ktvpokerlib::IKtvPokerDBTimeLimitFr>(&m_timeLimit),
        RegistryEntry<ktvpokerlib::IKtvPokerDBCashGamesTable>(&m_cashGames),
        RegistryEntry<ktvpokerlib::IKtvPokerDBCashGamesTicketsTable>(&m_cashTickets),
        RegistryEntry<ktvpokerlib::IKtvPokerDBSNGQueuesTable>(&m_sngQueues),
        RegistryEntry<ktvpokerlib::IKtvPokerDBPlaythroughBonusTable>(&m_playthroughBonus),
        RegistryEntry<ktvpokerlib::IKtvPokerDBBonusShopBundlesTable>(&m_bundles),
        RegistryEntry<ktvpokerlib::IKtvPokerDBTournamentsDataTable>(&m_tournaments),
        RegistryEntry<ktvpokerlib::IKtvPokerDBTournamentTicketsTable>(&m_tournamentTickets),
        RegistryEntry<ktvpokerlib::IKtvPokerDBHandHistoryTable>(&m_handHistory),
        RegistryEntry<ktvpokerlib::IKtvPokerDBJPSNGAuxiliaryDataTable>(&m_jpsngAuxiliary),
        RegistryEntry<ktvpokerlib::IKtvPokerPromoEligibilityTable>(&m_promoEligibility),
        RegistryEntry<ktvpokerlib::IKtvPokerDBDailySpecialsPromo>(&m_dailySpecials),
        RegistryEntry<ktvpokerlib::IKtvPokerDBMissionsTable>(m_spMissions.get()),
        RegistryEntry<ktvpokerlib::IKtvPokerDBServerNotificationHelperTable>(&m_notificationHelper),
        RegistryEntry<ktvpokerlib::IKtvPokerDBChallengesTable>(&m_challenges),
        RegistryEntry<ktvpokerlib::IKtvPokerDBLoyaltyFrTable>(&m_loyalty),
        RegistryEntry<ktvpokerlib::IKtvPokerDBGameLabDataTable>(&m_gameLab),
        RegistryEntry<ktvpokerlib::IKtvPokerDBMissionsCampaignsTable>(&m_campaigns),
        RegistryEntry<ktvpokerlib::IKtvPokerDBPromoGamesContainerTable>(&m_promoGames)};
    for (const char* pszIID : REGISTRY_IIDS) {
        // Ids are compared as text, since the list above and an interface's own IID are separate
        // strings with separate addresses.
        void* pTable = nullptr;
        for (const auto& [pszBuilt, pBuilt] : built) {
            if (std::strcmp(pszBuilt, pszIID) == 0)
                pTable = pBuilt;
        }
        m_vecRegistry.push_back({pszIID, pTable});
    }
}

// Replaces the pointer of an existing entry and never adds one; an id that is not listed changes
// nothing. The registry does not own what it points to, so a table must live as long as its entry
// can be queried.
void CTalvekDB::SetRegistryEntry(const char* pszIID, void* pTable)
{
    for (SRegistryEntry& entry : m_vecRegistry) {
        if (std::strcmp(entry.pszIID, pszIID) == 0)
            entry.pTable = pTable;
    }
}

// These tables are built with this database as their owner and are entered in the registry one by
// one. HandleMessage uses several of them without a null test, which holds because this runs in
// the constructor before the thread starts.
void CTalvekDB::CreatePromotionTables()
{
    using namespace ktvpokerlib;
    m_spBingo = std::make_unique<CKtvPokerDBBingoPromoTable>(this);
    m_spBingo->SetBroadcastUpdateMessageId(CKtvPokerDBBingoPromoTable::ZRM_KTVPOKERLIB_BINGO_PROMO_UPDATED);
    m_spBingo->SetBroadcastHistoryUpdateMessageId(CKtvPokerDBBingoPromoTable::ZRM_KTVPOKERLIB_BINGO_PROMO_HISTORY_UPDATED);
    SetRegistryEntry(IKtvPokerBingoPromoTable::IID, static_cast<IKtvPokerBingoPromoTable*>(m_spBingo.get()));
    m_spPrizeDrop = std::make_unique<CKtvPokerDBPrizeDropPromoTable>(this);
    m_spPrizeDrop->SetBroadcastUpdateMessageId(CKtvPokerDBPrizeDropPromoTable::ZRM_KTVPOKERLIB_PRIZE_DROP_PROMO_UPDATED);
    SetRegistryEntry(IKtvPokerDBPrizeDropPromoTable::IID,
                     static_cast<IKtvPokerDBPrizeDropPromoTable*>(m_spPrizeDrop.get()));
    m_spHighHand = std::make_unique<CKtvPokerDBHighHandPromoTable>(this);
    m_spHighHand->SetBroadcastUpdateMessageId(CKtvPokerDBHighHandPromoTable::ZRM_KTVPOKERLIB_HIGH_HAND_PROMO_UPDATED);
    SetRegistryEntry(IKtvPokerDBHighHandPromoTable::IID,
                     static_cast<IKtvPokerDBHighHandPromoTable*>(m_spHighHand.get()));
    m_spLeaderboards = std::make_unique<CKtvPokerDBLeaderboardsTable>(this);
    m_spLeaderboards->SetBroadcastUpdateMessageId(IKtvPokerDBLeaderboardsTable::ZRM_KTVPOKERLIB_LEADERBOARD_STANDING_UPDATED);
    SetRegistryEntry(IKtvPokerDBLeaderboardsTable::IID,
                     static_cast<IKtvPokerDBLeaderboardsTable*>(m_spLeaderboards.get()));
    m_spLaunchPromo = std::make_unique<CKtvPokerDBZentrixLaunchPromoTable>(this);
    m_spLaunchPromo->SetBroadcastUpdateMessageId(CKtvPokerDBZentrixLaunchPromoTable::ZRM_KTVPOKERLIB_ZENTRIX_LAUNCH_PROMO_UPDATED);
    SetRegistryEntry(IKtvPokerDBZentrixLaunchPromoTable::IID,
                     static_cast<IKtvPokerDBZentrixLaunchPromoTable*>(m_spLaunchPromo.get()));
}

// Reads the token data, so it must run after SetTokenData. The promotions from the app config go
// through the same Parse, after those of the token; a config without them leaves only the token's.
void CTalvekDB::ParsePromoEligibility()
{
    m_promoEligibility.Parse(m_spTokenData->GetPromoEligibilityOriginalData());
    CKtvVariant virtualPromotions;
    if (m_spAppConfig && m_spAppConfig->GetValue("virtualPromotions", virtualPromotions))
        m_promoEligibility.Parse(virtualPromotions);
}

// The caller must set *ppTable before the call, because it is read as well as written. An unknown
// or null id leaves it alone and reports whether it already held a table. A listed id without a
// table overwrites it with null and returns false.
bool CTalvekDB::QueryAppDBTable(const char* pszIID, void** ppTable)
{
    if (!ppTable)
        return false;
    if (!pszIID)
        return *ppTable != nullptr;
    for (const SRegistryEntry& entry : m_vecRegistry) {
        if (std::strcmp(entry.pszIID, pszIID) == 0) {
            *ppTable = entry.pTable;
            return entry.pTable != nullptr;
        }
    }
    return *ppTable != nullptr;
}

// The counter is raised first and the new value is used: from 0x100000 the first cash game id is
// "cg100001" and a following sit and go gets "sg100002". Both kinds share one counter, so the
// digits alone differ between any two neighbouring ids. CatchUpInstanceCounter relies on the
// two-letter prefix.
TKtvString<char> CTalvekDB::GetNextUniqueInstance(bool bSitAndGo)
{
    const uint32_t nValue = m_nInstance.fetch_add(1) + 1;
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%s%06x", bSitAndGo ? "sg" : "cg", nValue);
    return buffer;
}

// Set when the platform token arrives and back to 0 at disconnect, so 0 means that no session is
// running.
int64_t CTalvekDB::GetLoggedInTime() { return m_nLoggedInTime.load(); }

// Counts from 1 and starts again after a disconnect, so these ids are distinct within one session
// only.
int64_t CTalvekDB::GetNextFlashNotificationId() { return m_nFlashId.fetch_add(1) + 1; }

// Here and in the three queries below, a missing table answers true: a feature counts as enabled
// until a table says otherwise.
bool CTalvekDB::IsZenTrixEnabled() { return !m_spTokenData || m_spTokenData->IsZenTrixEnabled(); }

bool CTalvekDB::IsSngEnabled() { return !m_spAppConfig || m_spAppConfig->IsSngEnabled(); }

bool CTalvekDB::IsSngTypeEnabled(const TKtvString<char>& strGameType)
{
    return !m_spAppConfig || m_spAppConfig->IsSngTypeEnabled(strGameType);
}

bool CTalvekDB::IsVortanEnabled() { return !m_spAppConfig || m_spAppConfig->IsVortanEnabled(); }

// Every part of the block is optional, and a part that is absent leaves the table's present
// settings alone. The user settings are initialised a second time here, now with their
// configuration but with the same file as in the constructor.
void CTalvekDB::Configure(const CKtvVariant& block)
{
    if (const CKtvVariant* pPassword = dbread::Find(block, "monitorPassword"); dbread::IsScalar(pPassword))
        m_spTokenData->SetMonitorPassword(dbread::String(pPassword));
    const CKtvVariant* pTables = dbread::Find(block, "tablesConfiguration");
    if (const CKtvVariant* pAppConfig = pTables ? dbread::Find(*pTables, "appConfig") : nullptr; pAppConfig && m_spAppConfig)
        m_spAppConfig->Configure(*pAppConfig);
    if (const CKtvVariant* pUser = pTables ? dbread::Find(*pTables, "userSettings") : nullptr; pUser && m_spUserSettings)
        m_spUserSettings->Initialize(*pUser, USER_SETTINGS_FILE);
    if (const CKtvVariant* pQueues = pTables ? dbread::Find(*pTables, "sngQueues") : nullptr)
        m_sngQueues.Configure(*pQueues);
}

// Only messages without a sender are looked at. Each path returns MESSAGE_PASSED_ON, so other
// receivers still get the message after this class has acted on it.
int CTalvekDB::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    if (pSender)
        return MESSAGE_PASSED_ON;
    switch (nId) {
    case ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED: {
        // Messages marked "handMsg" are left out of the queue. For the others the queue shares
        // ownership of the record, which keeps it alive until the thread has handled it.
        std::shared_ptr<CKtvVariant> spMessage = payload.AsVariantPtr();
        if (spMessage && !dbread::Bool(dbread::Find(*spMessage, "handMsg")))
            Enqueue(std::move(spMessage));
        break;
    }
    case ktvpokerlib::ZRM_KTVPOKERLIB_PLATFORM_TOKEN_RECEIVED:
        // Messages of the previous login are dropped, the one being handled included.
        DropQueue();
        if (m_spUserSettings)
            m_spUserSettings->InitializeWithPokerToken();
        m_nLoggedInTime.store(ktvpokerlib::CDateTimeUtil::GetTimestamp());
        m_gamesExclusion.SetCurrentJurisdiction(m_spTokenData->GetJurisdiction());
        break;
    case ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED:
        // Only a change that names "language" matters here: the config table then renews its
        // links.
        if (dbread::Find(payload, "language") && m_spAppConfig)
            m_spAppConfig->UpdateLinks();
        break;
    case ZRM_TALVEK_APP_CONFIG_LOADED: {
        CKtvVariant rules;
        if (m_spAppConfig && m_spAppConfig->GetValue("gamesExclusionByJurisdiction", rules))
            m_gamesExclusion.UpdateExclusionsData(&rules);
        break;
    }
    case ZRM_KTVPOKERLIB_PLATFORM_LOGIN_SUCCEEDED:
        // The token data must be stored first, since the eligibility is parsed from it.
        m_spTokenData->SetTokenData(payload);
        ParsePromoEligibility();
        break;
    case ZRM_KTVPOKERLIB_REGISTRATION_NEEDED:
        m_spTokenData->SetTokenData(payload);
        break;
    case ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN:
        m_jpsngAuxiliary.RequestUpdate(CKtvVariant());
        break;
    case ktvpokerlib::IKtvPokerDBPromoGamesContainerTable::ZRM_KTVPOKERLIB_PROMO_GAME_TOKENS_CHANGED:
        m_promoGames.UpdateByGameMessage(payload);
        break;
    case ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED:
        // Before the tables: whoever sees a table emptied by the end of the session sees the session's time gone.
        m_nLoggedInTime.store(0);
        m_nFlashId.store(0);
        Reset();
        break;
    default:
        break;
    }
    return MESSAGE_PASSED_ON;
}

// Called by the receiving side while the thread may be taking the queue. The log text is made
// under the queue lock but written after it, so the thread never waits for the log.
void CTalvekDB::Enqueue(std::shared_ptr<CKtvVariant> spMessage)
{
    bool bWasEmpty = false;
    std::string strLog;
    {
        std::lock_guard<std::mutex> lock(m_mtxQueue);
        // The thread's batch counts until the thread comes back for more: it holds the batch until then.
        if (m_queue.size() + m_nBatchTaken >= MAX_QUEUED_MESSAGES) {
            // The newest goes: what is queued stays a whole run of the server's messages, in order.
            strLog = m_drops.OnRefused();
        } else {
            strLog = m_drops.OnAccepted();
            bWasEmpty = m_queue.empty();
            m_queue.push_back(std::move(spMessage));
        }
    }
    ktvpokerlib::CKtvDropBurstLog::Write(strLog);
    // The thread drains until it finds the queue empty, so only a message into an empty queue must wake it.
    if (bWasEmpty)
        KtvSetEvent(m_pWakeEvent);
}

// Waits for the chunk being handled to end, so once this returns no earlier message can still
// change a table. It must not be called from inside a message's handling: the lock is already held
// there and is not recursive.
void CTalvekDB::DropQueue()
{
    std::lock_guard<std::mutex> handling(m_mtxHandling);
    DropQueueHandlingHeld();
}

// The caller must hold m_mtxHandling. Raising the generation under both locks lets the thread read
// it while holding either one. The dropped messages are swapped into a local and freed after the
// queue lock is released.
void CTalvekDB::DropQueueHandlingHeld()
{
    std::deque<std::shared_ptr<CKtvVariant>> dropped;
    std::string strLog;
    {
        std::lock_guard<std::mutex> lock(m_mtxQueue);
        dropped.swap(m_queue);
        // What is left of the batch the thread took goes too.
        ++m_nGeneration;
        // Zeroing the count of taken messages gives the whole queue limit back to the next login
        // at once, even if the thread has not yet noticed the drop.
        m_nBatchLeft.store(0);
        m_nBatchTaken = 0;
        strLog = m_drops.OnAccepted();
    }
    ktvpokerlib::CKtvDropBurstLog::Write(strLog);
}

// Counts what is queued plus what is left of the thread's batch. The second part falls by whole
// chunks: a batch of 40 shows 40, then 24, 8 and 0.
size_t CTalvekDB::GetQueuedMessageCount()
{
    std::lock_guard<std::mutex> lock(m_mtxQueue);
    return m_queue.size() + m_nBatchLeft.load();
}

// The handling lock is held from the drop to the last table, so no message can fill a table that
// has just been emptied. Locks are taken in the order handling, queue, owner, refresh, with the
// queue and refresh locks released again early; other code that needs several must keep to that
// order.
void CTalvekDB::Reset()
{
    std::lock_guard<std::mutex> handling(m_mtxHandling);
    DropQueueHandlingHeld();
    std::lock_guard<std::recursive_mutex> owner(m_mtxOwner);
    std::shared_ptr<libzarn::IAnimateable> spRefresh;
    {
        // The pending call is only moved out under the refresh lock and released later, outside
        // it, because the scheduler's own lock and this one are taken in the opposite order when a
        // call runs.
        std::lock_guard<std::mutex> lock(m_mtxRefresh);
        spRefresh = std::move(m_spProfileRefresh);
        m_spProfileRefresh.reset();
    }
    // A refresh already running finishes first; none of this login runs afterwards.
    m_life.Renew();
    m_balance.Reset();
    m_profile.Reset();
    m_notifications.Reset();
    m_timeLimit.Reset();
    m_gamesExclusion.Reset();
    m_cashTickets.Reset();
    m_cashGames.Reset();
    m_bundles.Reset();
    m_playthroughBonus.Reset();
    m_spTokenData->Clear();
    m_sngQueues.Reset();
    m_tournaments.Reset();
    m_tournamentTickets.Reset();
    m_handHistory.Reset();
    m_jpsngAuxiliary.Reset();
    m_promoEligibility.Reset();
    m_dailySpecials.Reset();
    if (m_spBingo)
        m_spBingo->Reset();
    if (m_spPrizeDrop)
        m_spPrizeDrop->Reset();
    if (m_spHighHand)
        m_spHighHand->Reset();
    if (m_spLaunchPromo)
        m_spLaunchPromo->Reset();
    if (m_spLeaderboards)
        m_spLeaderboards->Reset();
    m_challenges.Reset();
    m_loyalty.Reset();
    m_gameLab.Reset();
    m_campaigns.Reset();
    m_promoGames.Reset();
    if (m_spMissions)
        m_spMissions->Reset();
}

// A second call does nothing while the thread exists. Both events are created first, as the thread
// uses them from its first lines.
void CTalvekDB::StartXmppMessageQueueThread()
{
    if (m_thread.joinable())
        return;
    m_pStopEvent = KtvCreateEvent(true, false);
    m_pWakeEvent = KtvCreateEvent(true, false);
    m_thread = std::thread(&CTalvekDB::XmppMessageQueueThreadFunction, this);
}

// The outer loop sleeps until a message or the stop arrives; the inner loop takes whole batches
// until the queue is empty. Each batch is handled in chunks, with the handling lock released
// between them so that a drop or Reset can step in.
void CTalvekDB::XmppMessageQueueThreadFunction()
{
    const ktvpokerlib::CKtvPokerDBThread::CScope dbThread;
    // Messages queued before the thread first waits are handled.
    KtvSetEvent(m_pWakeEvent);
    KtvEventT* const events[2] = {m_pStopEvent, m_pWakeEvent};
    for (;;) {
        int nIndex = -1;
        // The stop event has index 0 and the wake event index 1. A failed wait is treated like a
        // stop: the thread ends.
        if (KtvWaitForMultipleEvents(events, 2, false, KTV_WAIT_INFINITE, nIndex) != 0 || nIndex != 1)
            return;
        // Reset before the queue is read, not after. A message that arrives later sets the event
        // again, so the worst case is one extra round that finds the queue empty; the other order
        // could lose the wake-up.
        KtvResetEvent(m_pWakeEvent);
        std::deque<std::shared_ptr<CKtvVariant>> batch;
        for (;;) {
            uint64_t nGeneration = 0;
            {
                std::lock_guard<std::mutex> lock(m_mtxQueue);
                // Coming back here means the previous batch is finished, so it no longer counts
                // against the queue limit.
                m_nBatchTaken = 0;
                if (m_queue.empty())
                    break;
                // The whole queue at once; a drop meanwhile (a new generation) discards what is left of it.
                batch.swap(m_queue);
                // The generation is noted in the same hold of the lock as the swap, so it belongs
                // to exactly these messages.
                nGeneration = m_nGeneration;
                m_nBatchLeft.store(batch.size());
                m_nBatchTaken = batch.size();
            }
            // A few messages per hold of the handling lock: a drop waits for at most that many short handlings,
            // and the generation is checked before each, so nothing of a dropped login lands after the drop.
            for (size_t nStart = 0; nStart < batch.size(); nStart += HANDLING_CHUNK) {
                if (m_bStopping.load(std::memory_order_relaxed))
                    return;
                // A batch of 40 is handled as 0 to 15, 16 to 31 and 32 to 39; the minimum keeps
                // the last chunk inside the batch.
                const size_t nEnd = std::min(batch.size(), nStart + HANDLING_CHUNK);
                std::lock_guard<std::mutex> handling(m_mtxHandling);
                // A drop has set m_nBatchLeft to 0, so leaving before the subtraction below also
                // keeps that unsigned count from wrapping around.
                if (m_nGeneration != nGeneration)
                    break;
                for (size_t i = nStart; i < nEnd; ++i)
                    HandleLocked(batch[i]);
                m_nBatchLeft.fetch_sub(nEnd - nStart);
            }
            // The swap above hands this deque to the queue, so it must be empty by then, also
            // after a batch that was broken off.
            batch.clear();
        }
    }
}

// Handles one message at once on the calling thread, past the queue, under the same lock and
// thread scope as the queue thread. Returns the name of the route taken, or null when the message
// had no effect. A caller that already holds the handling lock would block itself.
const char* CTalvekDB::HandleXmppMessage(const std::shared_ptr<CKtvVariant>& spMessage)
{
    std::lock_guard<std::mutex> handling(m_mtxHandling);
    const ktvpokerlib::CKtvPokerDBThread::CScope dbThread;
    return HandleLocked(spMessage);
}

namespace {

// A tag's text as dbread::String reads it: the tag's own string when it is one (nothing copied), else its
// conversion, kept in strScratch.
const TKtvString<char>& TagText(const CKtvVariant* pTag, TKtvString<char>& strScratch)
{
    // The result refers either to the tag's own string or to the scratch text, so it is valid only
    // while both the message and the scratch exist.
    if (pTag && pTag->GetType() == CKtvVariant::Type::STRING)
        return pTag->AsString();
    strScratch = dbread::String(pTag);
    return strScratch;
}

} // namespace

// Needs m_mtxHandling held by the caller. It expects a map under "data" with a vector "tags" in
// it, whose first two entries are the kind and the sub-kind; a record of another shape is ignored
// and gives null.
const char* CTalvekDB::HandleLocked(const std::shared_ptr<CKtvVariant>& spMessage)
{
    if (!spMessage)
        return nullptr;
    // Both of the record's entries in one walk of its few entries.
    static constexpr std::string_view RECORD_KEYS[] = {"data", "promogameMsg"};
    const CKtvVariant* apRecord[2] = {};
    dbread::FindEach(*spMessage, RECORD_KEYS, apRecord);
    const CKtvVariant* pData = apRecord[0];
    const CKtvVariant* pTags = dbread::IsMap(pData) ? dbread::Find(*pData, "tags") : nullptr;
    if (!dbread::IsVector(pTags))
        return nullptr;
    // Each tag has its own scratch text: with a shared one, converting the second tag would
    // overwrite the first before HandleMessage reads it.
    TKtvString<char> strKindScratch;
    TKtvString<char> strSubScratch;
    return HandleMessage(*pData, TagText(dbread::At(*pTags, 0), strKindScratch),
                         TagText(dbread::At(*pTags, 1), strSubScratch), dbread::Bool(apRecord[1]));
}

// Routes by kind, then by sub-kind, and the first match wins, so the order of the tests matters.
// The result names the route and does not tell whether the table accepted the payload. Kinds
// tested together with bOk take effect only with the sub-kind "ok"; for example "getcashgames"
// with another sub-kind matches nothing further down and ends in null.
const char* CTalvekDB::HandleMessage(const CKtvVariant& data, const TKtvString<char>& strKind,
                                     const TKtvString<char>& strSubKind, bool bPromoGame)
{
    const CKtvVariant* pPayload = dbread::Find(data, "payLoad");
    if (!pPayload)
        return nullptr;
    const CKtvVariant& payload = *pPayload;
    const std::string_view kind(strKind);
    const std::string_view sub(strSubKind);
    const bool bOk = sub == "ok";
    // Rows whose table is not built yet end the routing without an effect, as an absent table does.
    if (bPromoGame) {
        // The record's promo game mark outranks the tags: such a message goes to the promo games
        // even if its kind has a route of its own below.
        m_promoGames.Update(payload, strKind);
        return "promoGames.Update";
    }
    if (kind == "trnupdate") {
        m_tournaments.Update(payload, strSubKind, 0.0);
        return "tournaments.Update";
    }
    if (kind == "sngupdate") {
        m_sngQueues.Update(payload, strSubKind);
        return "sngQueues.Update";
    }
    if (kind == "notify") {
        if (sub == "balance") {
            m_balance.Update(payload);
            return "balance.Update";
        }
        if (sub == "bonuspoints") {
            m_balance.UpdateBonusPoints(payload);
            return "balance.UpdateBonusPoints";
        }
        if (sub == "cgticketupdate" || sub == "cgtbalance") {
            // A ticket change pushed by "notify" passes true, and the answer to "getcgtickets"
            // further down passes false. The tournament tickets and the playthrough bonus make the
            // same distinction.
            m_cashTickets.Update(payload, true);
            return "cashGameTickets.Update";
        }
        if (sub == "pdbutton") {
            m_spPrizeDrop->Update(payload);
            return "prizeDrop.Update";
        }
        if (sub == "tourticketupdate") {
            m_tournamentTickets.Update(payload, true);
            return "tournamentTickets.Update";
        }
        if (sub == "rctrigger") {
            ktvpokerlib::CKtvPokerDBAnnouncer::Broadcast(ZRM_KTVPOKERLIB_REALITY_CHECK_TRIGGERED, payload);
            return "realityCheck";
        }
        if (sub == "frtimelimit") {
            m_timeLimit.Update(payload);
            return "timeLimit.Update";
        }
        if (sub == "bonus") {
            // The message's content is not used: it only says that something changed, and the
            // profile is fetched from the server after a delay.
            ScheduleProfileRefresh();
            return "profileRefresh";
        }
        if (sub == "bonusupdate") {
            m_playthroughBonus.Update(payload, true);
            return "playthroughBonus.Update";
        }
        if (sub == "tour") {
            m_tournaments.HandleNotifyTour(payload);
            return "tournaments.HandleNotifyTour";
        }
        if (sub == "unreadmessages") {
            // Without "unread" nothing is posted, yet the message still counts as handled and does
            // not reach the notifications list.
            if (const CKtvVariant* pUnread = dbread::Find(payload, "unread")) {
                CKtvVariant count;
                count.AddToMap("unreadMessages", static_cast<int>(dbread::Int(pUnread)));
                ktvpokerlib::CKtvPokerDBAnnouncer::PostToRootWindow(ZRM_KTVPOKERLIB_UNREAD_MESSAGES_COUNT, count);
            }
            return "unreadMessages";
        }
        // The fallback of "notify": a sub-kind not named above is kept as an entry of the
        // notifications list, so a new sub-kind with its own table must be tested before this
        // line.
        m_notifications.AddMessage(payload, strSubKind);
        return "notifications.AddMessage";
    }
    if (kind == "gettourtickets" && bOk) {
        m_tournamentTickets.Update(payload, false);
        return "tournamentTickets.Update";
    }
    if (kind == "getcgtickets" && bOk) {
        m_cashTickets.Update(payload, false);
        return "cashGameTickets.Update";
    }
    if (kind == "getcashgames" && bOk) {
        m_cashGames.Update(payload);
        // The high hand promotion takes its available games from the same answer, so this one
        // message feeds two tables.
        m_spHighHand->UpdateAvailableGames(payload);
        return "cashGames.Update";
    }
    if (kind == "getjpsngs" || kind == "getsngs") {
        // Both kinds of queue list share this call, and unlike most "get" answers here they are
        // taken with any sub-kind.
        m_sngQueues.UpdateBatch(payload);
        return "sngQueues.UpdateBatch";
    }
    if (kind == "cgupdate" && sub == "pools") {
        m_cashGames.UpdatePool(payload);
        return "cashGames.UpdatePool";
    }
    if (kind == "getbuyins" && bOk) {
        CatchUpInstanceCounter(payload);
        return "instanceCatchUp";
    }
    if (kind == "getnotiscount") {
        m_notifications.UpdateNotisCount(payload);
        return "notifications.UpdateNotisCount";
    }
    if (kind == "getnotis") {
        m_notifications.Update(payload);
        return "notifications.Update";
    }
    if (kind == "acknotis") {
        // An acknowledgement brings no new count to store, so the count is asked for again; its
        // answer returns as "getnotiscount".
        ktvpokerlib::CKtvPokerDBServerRequests::GetNotisCount();
        return "notifications.Count";
    }
    if (kind == "getplayerprofile" || kind == "createidentity" || kind == "setidentity" || kind == "setbackground" ||
        kind == "changeavatar") {
        // The five kinds share one update, so the kind is passed along for the table to tell them
        // apart.
        m_profile.Update(payload, strKind.c_str());
        return "profile.Update";
    }
    if (kind == ktvpokerlib::IKtvPokerDBZentrixLaunchPromoTable::PROMO_SERVER_ID) {
        m_spLaunchPromo->Update(payload);
        return "launchPromo.Update";
    }
    if (kind == "getmissions" && bOk) {
        if (m_spMissions) {
            // The missions are updated first, because the campaigns then refresh themselves on the
            // strength of that update.
            m_spMissions->Update(payload);
            m_campaigns.RefreshByMissionsUpdate();
        }
        return "missions.Update";
    }
    if (kind == "campaignUpdate") {
        // One payload serves two tables here; the promo games also need the kind, as they receive
        // several.
        m_promoGames.Update(payload, strKind);
        m_campaigns.Update(payload);
        return "promoGames.Update+campaigns.Update";
    }
    if (kind == "promoInfo" || kind == "promogameupdate") {
        m_promoGames.Update(payload, strKind);
        return "promoGames.Update";
    }
    if (kind == "getdailyspecials") {
        m_dailySpecials.Update(payload);
        return "dailySpecials.Update";
    }
    if (kind == "addPlayer") {
        m_tournaments.HandleAddPlayer(payload, strSubKind);
        return "tournaments.HandleAddPlayer";
    }
    if (kind == "removePlayer") {
        m_tournaments.HandleRemovePlayer(payload, strSubKind);
        return "tournaments.HandleRemovePlayer";
    }
    if (kind == "getregistrations") {
        m_tournaments.HandleGetRegistrations(payload);
        return "tournaments.HandleGetRegistrations";
    }
    if (kind == "besthandspromo") {
        m_spHighHand->Update(payload);
        return "highHand.Update";
    }
    if (kind == "getmoneyinplay") {
        if (const CKtvVariant* pMoney = dbread::Find(payload, "moneyinplay"))
            ktvpokerlib::CKtvPokerDBAnnouncer::Broadcast(ZRM_KTVPOKERLIB_MONEY_IN_PLAY_UPDATED,
                                                         CKtvVariant().CopyFrom(*pMoney));
        return "moneyInPlay";
    }
    if (kind == "leave") {
        m_tournaments.HandleLeave(payload, strSubKind);
        return "tournaments.HandleLeave";
    }
    if (kind == "getbundles") {
        m_bundles.Update(payload);
        return "bonusShopBundles.Update";
    }
    if (kind == "getbonuses") {
        m_playthroughBonus.Update(payload, false);
        return "playthroughBonus.Update";
    }
    if ((kind == "getchallenges" || kind == "discardchallenge") && bOk) {
        m_challenges.Update(payload);
        return "challenges.Update";
    }
    if (kind == "getnewloyalty") {
        m_loyalty.Update(payload);
        return "loyalty.Update";
    }
    if ((kind == "labgetdata" || kind == "labgetavailabledata") && bOk) {
        m_gameLab.Update(payload, strKind.c_str());
        return "gameLab.Update";
    }
    if (kind == "bingopromo" || kind == "getbingopromohistory") {
        m_spBingo->Update(payload, strKind);
        return "bingo.Update";
    }
    return nullptr;
}

// Moves the id counter past the ids of buy-ins the server still holds, so that new ids do not
// repeat them. With the counter at 0x200000 and an open "cg2000ff", the counter becomes 0x200100
// and the next id ends in 200101. Only entries with at least four fields are read: the name is
// field 0 and the state field 3.
void CTalvekDB::CatchUpInstanceCounter(const CKtvVariant& payload)
{
    const CKtvVariant* pBuyIns = dbread::Find(payload, "buyins");
    if (!dbread::IsVector(pBuyIns))
        return;
    uint32_t nSeen = 0;
    for (size_t i = 0; i < pBuyIns->AsVector().size(); ++i) {
        const CKtvVariant* pEntry = dbread::At(*pBuyIns, i);
        if (dbread::VectorSize(pEntry) < 4)
            continue;
        // Only open buy-ins count (state 0, 2 or 3); an entry of another kind of state is not one.
        const CKtvVariant* pState = dbread::At(*pEntry, 3);
        // A state that is not a scalar is read as 1, which the next test rejects together with
        // everything above 3.
        const uint64_t nState = dbread::IsScalar(pState) ? dbread::UInt64(pState) : 1;
        if (nState > 3 || nState == 1)
            continue;
        TKtvString<char> strName = dbread::String(dbread::At(*pEntry, 0));
        // Cuts the two-letter prefix, so "sg1000ab" leaves "1000ab". A name shorter than three
        // characters stays whole, as nothing would be left to parse.
        if (strName.size() >= 3)
            strName.erase(0, 2);
        uint64_t nValue = 0;
        // A name that is not hex (or too large to be ours) is skipped; the maximum so far stays.
        if (!dbread::ParseHex(strName, nValue) || nValue > UINT32_MAX)
            continue;
        nSeen = std::max(nSeen, static_cast<uint32_t>(nValue));
    }
    // Never below an id another thread took meanwhile.
    uint32_t nCurrent = m_nInstance.load();
    // A failed exchange reloads nCurrent, so the maximum is worked out again from the newest
    // value. The counter moves up by one even when no open buy-in was found, which merely skips an
    // id.
    while (!m_nInstance.compare_exchange_weak(nCurrent, std::max(nCurrent, nSeen) + 1)) {
    }
}

// Puts the profile request off, so that a burst of bonus notifications ends in one request. Every
// call draws a new sequence number, and only the call carrying the latest number acts: after
// numbers 5, 6 and 7 the calls of 5 and 6 return without asking the server.
void CTalvekDB::ScheduleProfileRefresh()
{
    uint64_t nSequence = 0;
    {
        std::lock_guard<std::mutex> lock(m_mtxRefresh);
        nSequence = ++m_nRefreshSequence;
    }
    // The weak token belongs to the present login: Reset renews the life, so a call scheduled
    // before it no longer runs afterwards.
    ktvpokerlib::CKtvLifeToken::Weak life = m_life.GetWeak();
    // Scheduled outside the refresh lock: the juggler runs its calls under its own lock, and they take it.
    std::shared_ptr<libzarn::IAnimateable> spCall = ktvpokerlib::CKtvPokerDBScheduler::DelayCall(
        [this, life, nSequence](const CKtvVariant&) { life.RunIfAlive([&] { OnProfileRefresh(nSequence); }); },
        PROFILE_REFRESH_DELAY_MS);
    if (!spCall)
        return;
    // Declared before the lock, so it is destroyed after it: the replaced call is released with
    // the refresh lock already free.
    std::shared_ptr<libzarn::IAnimateable> spReplaced;
    std::lock_guard<std::mutex> lock(m_mtxRefresh);
    // A later notification may have scheduled meanwhile: the newest call is kept.
    if (nSequence == m_nRefreshSequence)
        spReplaced = std::exchange(m_spProfileRefresh, std::move(spCall));
}

// Runs when a delayed call comes due. A number that is no longer the latest means a newer call is
// on its way and will do the work. The request itself is sent after the lock is released, and its
// answer comes back as "getplayerprofile".
void CTalvekDB::OnProfileRefresh(uint64_t nSequence)
{
    std::shared_ptr<libzarn::IAnimateable> spDone;
    {
        std::lock_guard<std::mutex> lock(m_mtxRefresh);
        if (nSequence != m_nRefreshSequence)
            return;
        spDone = std::move(m_spProfileRefresh);
        m_spProfileRefresh.reset();
    }
    ktvpokerlib::CKtvPokerDBServerRequests::GetPlayerProfile();
}

// True from the moment a call is stored until it runs or Reset takes it away.
bool CTalvekDB::HasPendingProfileRefresh()
{
    std::lock_guard<std::mutex> lock(m_mtxRefresh);
    return m_spProfileRefresh != nullptr;
}
