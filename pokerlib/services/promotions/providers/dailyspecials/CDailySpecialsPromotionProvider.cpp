/*
 * Runs the daily specials promotion from the week's event list: picks today's event, loads its
 * textures, waits until a matching game exists and then announces it. Starting sends a request,
 * and the data notice leads through OnMessage to HandleDailySpecialsDataUpdate. If textures are
 * needed, OnLoadingFinished completes the activation; if the games are missing, a later game list
 * notice does so through ActivityFound. One loader helper works at a time, with further textures
 * and their purposes queued behind it. State is kept under m_mutex, which methods lock again when
 * they call each other, so it has to be recursive.
 */
#include "pokerlib/services/promotions/providers/dailyspecials/CDailySpecialsPromotionProvider.h"

#include <algorithm>
#include <chrono>
#include <iterator>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBDailySpecialsPromo.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBDailySpecialsPromo.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/providers/PromotionProviderLookups.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

namespace {

constexpr int64_t DAY_SECONDS = 86400;

uint64_t Now() { return static_cast<uint64_t>(CDateTimeUtil::GetTimestamp()); }

// {"tags": the texts}, the filter of the tournaments and queues a tag list selects.
CKtvVariant TagsVariant(const std::vector<TKtvString<char>>& vecTags)
{
    CKtvVariant::VariantVector vec;
    for (const TKtvString<char>& strTag : vecTags)
        vec.push_back(std::make_shared<CKtvVariant>(strTag));
    return CKtvVariant(std::move(vec));
}

} // namespace

// m_spAppDatabase keeps the database alive for the raw pointer beside it and the table look-ups
// made through that pointer. The clock seeds the random generator until SeedRandom replaces the
// seed.
CDailySpecialsPromotionProvider::CDailySpecialsPromotionProvider()
    : m_random(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()))
{
    PromotionsService();
    m_spAppDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pAppDatabase = m_spAppDatabase.get();
}

// The delayed calls capture this, so they are cancelled before the members go.
CDailySpecialsPromotionProvider::~CDailySpecialsPromotionProvider()
{
    m_assetsUnloadCall.Cancel(true);
    m_nextRequestCall.Cancel(true);
    m_nextNudgeCall.Cancel(true);
    m_eventStartCall.Cancel(true);
    std::map<int32_t, __SEventActiveLeaderboardData__> mapLeaderboards;
    std::vector<std::shared_ptr<CPromoDelayedCall>> vecRetired;
    {
        // The lists are only swapped out under the lock and cancelled after it, because callbacks
        // such as the daily request take m_mutex themselves.
        std::lock_guard lock(m_mutex);
        mapLeaderboards.swap(m_mapEventLeaderboards);
        vecRetired.swap(m_vecRetiredCalls);
    }
    for (auto& [nId, entry] : mapLeaderboards)
        if (entry.spDetailsCall)
            entry.spDetailsCall->Cancel(true);
    for (const auto& spCall : vecRetired)
        spCall->Cancel(true);
}

// Only the database and the daily specials table are required. The definition is read before the
// tables are looked up, and a missing table other than that one is no failure.
bool CDailySpecialsPromotionProvider::InitializePromotionProvider(const CKtvVariant& definition)
{
    if (!CPromotionProviderBase::InitializePromotionProvider(definition) || !m_pAppDatabase)
        return false;
    std::lock_guard lock(m_mutex);
    ReadDefinition(definition);
    LoadNudgesSchedule(definition);
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance()) {
        m_pAssetsManager = pBoss->GetSharedAssetsManager();
        m_pLocalizer = pBoss->GetLangLocalizer(nullptr);
    }
    LookUpTables();
    return m_pDailySpecials != nullptr;
}

// A key that is absent or of the wrong type leaves the member as it was, so a sparse definition
// runs on the defaults.
void CDailySpecialsPromotionProvider::ReadDefinition(const CKtvVariant& definition)
{
    const CKtvVariant* pDelay = dbread::Find(definition, "delayPromoAssetsUnloadAfterServiceStoppped");
    // In seconds, since StopPromotionProvider multiplies it by 1000 for the delayed call. A value
    // of 0 or less means no unload is scheduled after a stop.
    if (dbread::IsNumber(pDelay))
        m_nAssetsUnloadDelay = dbread::Int(pDelay, 600);
    promolookup::TakeText(definition, "assetsGroupName", m_strAssetsGroupName);
    promolookup::TakeText(definition, "defaultReadMoreLinkId", m_strDefaultReadMoreLinkId);
    const CKtvVariant* pAssets = dbread::Find(definition, "assets");
    const CKtvVariant* pCommon = pAssets ? dbread::Find(*pAssets, "common") : nullptr;
    const CKtvVariant* pTextures = pCommon ? dbread::Find(*pCommon, "textures") : nullptr;
    if (dbread::IsVector(pTextures))
        m_vecCommonTextures = pTextures->AsVector();
    const CKtvVariant* pEvents = dbread::Find(definition, "events");
    if (dbread::IsMap(pEvents))
        m_events = *pEvents;
    const CKtvVariant* pLead = dbread::Find(definition, "timeLeaderboardDetailsSubscribe");
    if (dbread::IsNumber(pLead))
        m_ullLeaderboardDetailsLeadTime = dbread::UInt64(pLead, 300);
    // A copy of the definition's data, because UpdateCPViewBannerTexturesDataByCurrentEvent
    // rewrites one of its keys with each event.
    if (const CKtvVariant* pCustom = CustomDefData(); pCustom && pCustom->GetType() == CKtvVariant::Type::MAP)
        m_customDefData = *pCustom;
    // The default banner is saved before an event can overwrite the key, so that it can be put
    // back when no event supplies its own.
    if (const CKtvVariant* pBanner = dbread::Find(m_customDefData, "cpViewBannerTextures")) {
        m_defaultBannerTextures = *pBanner;
        m_bHasDefaultBannerTextures = true;
    }
}

// Absent tables become null. IsDataExistsForTheCurrentEvent counts a missing cash games,
// tournaments or queues table as nothing to wait for, so its absence cannot hold an event back.
void CDailySpecialsPromotionProvider::LookUpTables()
{
    auto table = [this](const char* pszIID) {
        void* pTable = nullptr;
        return m_pAppDatabase->QueryAppDBTable(pszIID, &pTable) ? pTable : nullptr;
    };
    m_pUserSettings = static_cast<IKtvCommonDBUserSettingsTable*>(table(IKtvCommonDBUserSettingsTable::IID));
    m_pTournaments = static_cast<IKtvPokerDBTournamentsDataTable*>(table(IKtvPokerDBTournamentsDataTable::IID));
    m_pTokenData = static_cast<IKtvPokerTokenData*>(table(IKtvPokerTokenData::IID));
    m_pCashGames = static_cast<IKtvPokerDBCashGamesTable*>(table(IKtvPokerDBCashGamesTable::IID));
    m_pQueues = static_cast<IKtvPokerDBSNGQueuesTable*>(table(IKtvPokerDBSNGQueuesTable::IID));
    m_pLeaderboards = static_cast<IKtvPokerDBLeaderboardsTable*>(table(IKtvPokerDBLeaderboardsTable::IID));
    m_pDailySpecials = static_cast<IKtvPokerDBDailySpecialsPromo*>(table(IKtvPokerDBDailySpecialsPromo::IID));
}

// Clearing the flag makes the next data update list the common textures again.
void CDailySpecialsPromotionProvider::DestroyPromotionProvider()
{
    m_assetsUnloadCall.Cancel();
    {
        std::lock_guard lock(m_mutex);
        m_bCommonAssetsLoaded = false;
    }
    CPromotionProviderBase::DestroyPromotionProvider();
}

// Counts as started only when the request was sent. Otherwise the start stays pending, and
// OnMessage tries again at the next login notice. A provider that is already started answers
// false.
bool CDailySpecialsPromotionProvider::StartPromotionProvider()
{
    std::lock_guard lock(m_mutex);
    if (IsStarted() || !m_pDailySpecials)
        return false;
    // A restart within the unload delay keeps the textures of the previous run.
    m_assetsUnloadCall.Cancel();
    const bool bSent = RequestDailySpecialsData();
    m_bStartPending = !bSent;
    SetStarted(bSent);
    return bSent;
}

// Puts the state back to that of a provider without an event and answers false if it was not
// running.
bool CDailySpecialsPromotionProvider::StopPromotionProvider()
{
    std::lock_guard lock(m_mutex);
    // Cleared before the started check, so that a login after this stop does not carry out a start
    // that was still pending.
    m_bStartPending = false;
    if (!IsStarted())
        return false;
    ClearNotificationNudges();
    m_eventStartCall.Cancel();
    // The calls are handed over before the map that holds them is cleared.
    for (auto& [nId, entry] : m_mapEventLeaderboards)
        RetireDetailsCall(entry);
    m_mapEventLeaderboards.clear();
    m_bWeekTexturesLoading = false;
    m_bFirstUpdate = true;
    m_nCurrentEventId = 0;
    m_bWaitingForGameData = false;
    m_bEventChanged = false;
    m_spTodayRecord.reset();
    // Without a record this stores null, so readers of the snapshot pointer see no event.
    PublishTodayRecord();
    m_nextRequestCall.Cancel();
    DestroyAssetsLoaderHelper();
    m_loadInFlight = SLoadPurposes();
    m_loadQueued = SLoadPurposes();
    m_vecQueuedTextures.clear();
    // The event id is 0 by now, so this puts the default banner back, or removes the key when
    // there is none.
    UpdateCPViewBannerTexturesDataByCurrentEvent();
    // A delay of 600 arms the call for 600000 ms. The cast comes before the multiplication, which
    // could overflow an int for long delays.
    if (m_nAssetsUnloadDelay > 0 && !m_strAssetsGroupName.empty())
        m_assetsUnloadCall.Arm(static_cast<long long>(m_nAssetsUnloadDelay) * 1000, [this] { UnloadAssetsGroup(); });
    CPromotionProviderBase::SetLastActiveStatus(false);
    SetStarted(false);
    return true;
}

// An event found in either map counts as already requested, so the maps are emptied together with
// the textures; otherwise they would not be listed again.
void CDailySpecialsPromotionProvider::UnloadAssetsGroup()
{
    std::lock_guard lock(m_mutex);
    if (m_pAssetsManager)
        m_pAssetsManager->RemoveGroupResources(m_strAssetsGroupName, false);
    m_mapWeekTextures.clear();
    m_mapDayTextures.clear();
    m_bDayTexturesPending = false;
}

bool CDailySpecialsPromotionProvider::GetProviderItemsList(std::vector<IPromotionProviderItem*>& vecItems)
{
    vecItems.push_back(this);
    return true;
}

// The flag is true on week day 0, the day that TodayIndex places last in the week.
bool CDailySpecialsPromotionProvider::RequestDailySpecialsData()
{
    return pokerapi::GetDailySpecials(CDateTimeUtil::GetTodayDayOfTheWeek() == 0);
}

// Arms one request for the start of the next day. For a day that began at 0 and a time of 82800,
// the next day starts at 86400, which gives 3600 s or 3600000 ms. The call does not rearm itself:
// HandleDailySpecialsDataUpdate comes back here when new data arrives.
void CDailySpecialsPromotionProvider::ScheduleNextGetDailySpecialsRequest()
{
    std::lock_guard lock(m_mutex);
    const int64_t nNow = CDateTimeUtil::GetTimestamp();
    const int64_t nDelay = CDateTimeUtil::GetDayStartValue(nNow + DAY_SECONDS) - nNow;
    // A delay of 0 or less becomes one second, so a clock at the boundary cannot make the request
    // fire at once.
    m_nextRequestCall.Arm(static_cast<long long>(nDelay > 0 ? nDelay : 1) * 1000, [this] {
        std::lock_guard callLock(m_mutex);
        if (IsStarted())
            RequestDailySpecialsData();
    });
}

// The week list starts with week day 1: day 1 gives index 0, day 6 gives 5 and day 0 gives 6.
int CDailySpecialsPromotionProvider::TodayIndex()
{
    const int nWeekDay = CDateTimeUtil::GetTodayDayOfTheWeek();
    return nWeekDay == 0 ? 6 : nWeekDay - 1;
}

// Definitions are keyed by the decimal text of the id, so event 12 is found under "12". Ids of 0
// or less mean no event. The pointer leads into m_events and is valid while that stays unchanged.
const CKtvVariant* CDailySpecialsPromotionProvider::EventDefinition(int32_t nEventId) const
{
    if (nEventId <= 0 || !dbread::IsMap(&m_events))
        return nullptr;
    const CKtvVariant* pEntry = dbread::Find(m_events, std::to_string(nEventId).c_str());
    return dbread::IsMap(pEntry) ? pEntry : nullptr;
}

// Appends to both lists in step; an entry without a text id is left out of both. Existing contents
// of the lists are kept, which lets callers gather several sources into one load.
void CDailySpecialsPromotionProvider::CollectTextures(const CKtvVariant* pList, std::vector<TKtvString<char>>& vecIds,
                                                      CKtvVariant::VariantVector& vecTextures) const
{
    if (!dbread::IsVector(pList))
        return;
    for (const auto& spTexture : pList->AsVector()) {
        const CKtvVariant* pId = spTexture && dbread::IsMap(spTexture.get()) ? dbread::Find(*spTexture, "id") : nullptr;
        if (!pId || pId->GetType() != CKtvVariant::Type::STRING)
            continue;
        vecIds.push_back(pId->AsString());
        // The group is added to a copy, as the entry itself is shared with the stored definition.
        // The group name is what lets RemoveGroupResources drop these textures together.
        auto spCopy = std::make_shared<CKtvVariant>(*spTexture);
        spCopy->AddToMap("group", m_strAssetsGroupName);
        vecTextures.push_back(std::move(spCopy));
    }
}

// Works in four steps: find today's event and the textures it lacks, start loading them, drop what
// is no longer needed, then announce. When a load was started, the announcement of an active event
// is left to OnLoadingFinished.
void CDailySpecialsPromotionProvider::HandleDailySpecialsDataUpdate()
{
    std::lock_guard lock(m_mutex);
    // Begins with the day textures of all events held so far. Today's entry is taken out below,
    // and what remains is unloaded.
    std::map<int32_t, std::vector<TKtvString<char>>> mapUnload = m_mapDayTextures;
    std::vector<EventRecord> vecWeek;
    CKtvVariant::VariantVector vecTextures;
    bool bHasData = false;
    bool bCommonListed = false;
    const bool bWeek = m_pDailySpecials->GetWeekEvents(0, vecWeek) && !vecWeek.empty();
    if (bWeek) {
        // Without common textures there is nothing to wait for: they count as loaded.
        bCommonListed = !m_vecCommonTextures.empty() && (!m_bCommonAssetsLoaded || m_bCommonTexturesMissing);
        if (!m_bCommonAssetsLoaded) {
            vecTextures = m_vecCommonTextures;
            m_bCommonAssetsLoaded = vecTextures.empty();
        } else if (m_bCommonTexturesMissing) {
            vecTextures = m_vecCommonTextures; // the helper skips those that arrived
        }
        m_bCommonTexturesMissing = false;
        const size_t nToday = static_cast<size_t>(TodayIndex());
        // The list may be shorter than a week; an index past its end counts as no event today.
        if (nToday < vecWeek.size()) {
            const EventRecord& today = vecWeek[nToday];
            // Remembered until EVENTS_UPDATED is broadcast, which may be only after a load, so the
            // change is not lost in between.
            if (today.nId != m_nCurrentEventId) {
                m_nCurrentEventId = today.nId;
                m_bEventChanged = true;
            }
            if (today.nId > 0) {
                if (const CKtvVariant* pEvent = EventDefinition(today.nId)) {
                    m_spTodayRecord = std::make_shared<EventRecord>(today);
                    const auto it = m_mapDayTextures.find(today.nId);
                    const CKtvVariant* pDay = dbread::Find(*pEvent, "dayTextures");
                    if (it == m_mapDayTextures.end() && dbread::VectorSize(pDay) > 0) {
                        std::vector<TKtvString<char>>& vecIds = m_mapDayTextures[today.nId];
                        const size_t nBefore = vecTextures.size();
                        CollectTextures(pDay, vecIds, vecTextures);
                        m_bDayTexturesPending = vecTextures.size() > nBefore || m_bDayTexturesPending;
                    } else if (it != m_mapDayTextures.end()) {
                        m_bDayTexturesPending = false;
                        mapUnload.erase(today.nId);
                    }
                }
                bHasData = true;
            }
        }
    }
    const bool bLoading = !vecTextures.empty();
    if (bLoading) {
        // The purposes must be set before LoadTextures, because StartHelper moves them from the
        // queue to the load in flight.
        m_loadQueued.bActivation = true;
        m_loadQueued.bCommon = m_loadQueued.bCommon || bCommonListed;
        LoadTextures(vecTextures);
    }
    if (bHasData) {
        for (const auto& [nId, vecIds] : mapUnload) {
            for (const TKtvString<char>& strId : vecIds)
                if (m_pAssetsManager)
                    m_pAssetsManager->RemoveTexture(strId, false);
            // Erasing is possible inside this loop because it walks the copy and not
            // m_mapDayTextures itself.
            m_mapDayTextures.erase(nId);
        }
    } else {
        m_nCurrentEventId = 0;
        m_spTodayRecord.reset();
        m_bEventChanged = true;
        if (m_pAssetsManager)
            m_pAssetsManager->RemoveGroupResources(m_strAssetsGroupName, false);
    }
    PublishTodayRecord();
    m_bWaitingForGameData = !IsDataExistsForTheCurrentEvent();
    const bool bLastActive = GetLastActiveStatus();
    // Comes down to no event today, and either the promotion was active or this is the first
    // update. A second update without an event therefore broadcasts nothing.
    if ((bHasData != bLastActive && !bHasData) || (!bHasData && !bLastActive && m_bFirstUpdate)) {
        SetLastActiveStatus(false);
        BroadcastActiveStatusChangeMessage();
    }
    // Nothing to load, so a changed event is announced here. If its games are still missing only
    // EVENTS_UPDATED goes out, and ActivityFound announces the start later.
    if (!bLoading && m_bEventChanged) {
        m_bEventChanged = false;
        if (!m_bWaitingForGameData && m_nCurrentEventId > 0) {
            // The status is set first because the broadcast below reads it for its payload.
            SetLastActiveStatus(true);
            BroadcastActiveStatusChangeMessage();
            promolookup::Broadcast(ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENT_STARTED, CKtvVariant());
        }
        promolookup::Broadcast(ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENTS_UPDATED, CKtvVariant(m_nCurrentEventId));
    }
    ScheduleNextGetDailySpecialsRequest();
    if (GetLastActiveStatus())
        ScheduleNextNotificationNudge();
    UpdateCPViewBannerTexturesDataByCurrentEvent();
    m_bFirstUpdate = false;
}

// Gives readers a view of today's event through an atomic pointer. A snapshot is built only for a
// record not yet published; earlier ones stay in the vector, so a pointer a reader has already
// loaded remains valid.
void CDailySpecialsPromotionProvider::PublishTodayRecord()
{
    if (m_spTodayRecord && m_spTodayRecord != m_spPublishedRecord) {
        m_spPublishedRecord = m_spTodayRecord;
        m_vecTodaySnapshots.push_back(std::make_unique<const CDailySpecialsTodayTests>(
            m_spTodayRecord->nEventTableType, m_spTodayRecord->vecGameIds, m_spTodayRecord->vecTags));
    }
    // The release order makes the finished snapshot visible to a reader that loads the pointer
    // with acquire. If the record was published before, the last element belongs to it.
    m_pTodaySnapshot.store(m_spTodayRecord ? m_vecTodaySnapshots.back().get() : nullptr, std::memory_order_release);
}

libzarn::IDisplayObject* CDailySpecialsPromotionProvider::LoaderOwnerStage() const
{
    // The root window's stage outlives every game module, so the helper's notices always have a receiver.
    return promolookup::RootPrimaryStage();
}

// Callers mark their purpose in m_loadQueued first. With no helper running, the load starts at
// once and takes that purpose along.
void CDailySpecialsPromotionProvider::LoadTextures(const CKtvVariant::VariantVector& vecTextures)
{
    m_vecQueuedTextures.insert(m_vecQueuedTextures.end(), vecTextures.begin(), vecTextures.end());
    if (m_upLoader)
        return; // queued behind the load in flight
    StartHelper();
}

// Moves the queued textures and purposes into a new helper, leaving both queues empty for requests
// that come during the load.
void CDailySpecialsPromotionProvider::StartHelper()
{
    m_loadInFlight = m_loadQueued;
    m_loadQueued = SLoadPurposes();
    CKtvVariant::VariantVector vecList;
    vecList.swap(m_vecQueuedTextures);
    // Kept as well as passed on, because OnMessage compares the sender of the finished notice with
    // it. Owner and list are set before the helper starts.
    m_pOwnerStage = LoaderOwnerStage();
    m_upLoader = std::make_unique<CCachedAssetsLoadingHelper>();
    m_upLoader->SetMessageOwnerObject(m_pOwnerStage);
    m_upLoader->SetTexturesList(std::move(vecList));
    m_upLoader->StartEnqueueAssetsByCachedFileService();
}

void CDailySpecialsPromotionProvider::DestroyAssetsLoaderHelper()
{
    std::lock_guard lock(m_mutex);
    m_upLoader.reset();
    m_pOwnerStage = nullptr;
}

bool CDailySpecialsPromotionProvider::HasPendingLoad()
{
    std::lock_guard lock(m_mutex);
    return m_upLoader != nullptr;
}

// Broadcasts without a sender drive the state; of the messages with a sender, only the finished
// notice of the current helper is used and answered with 0. The lock is held throughout, and the
// methods called from here take it again.
int CDailySpecialsPromotionProvider::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    std::lock_guard lock(m_mutex);
    if (!IsStarted()) {
        // While stopped, only a login with a start still pending has an effect.
        if (nId == ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN && !pSender && m_bStartPending)
            StartPromotionProvider();
        return -1;
    }
    if (pSender) {
        // The payload carries the helper's address. Comparing it with the current helper drops
        // notices of another one, such as a helper that has since been replaced.
        if (nId == CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE && m_upLoader &&
            data.GetType() == CKtvVariant::Type::VOID_P && data.AsVoidP() == static_cast<void*>(m_upLoader.get()) &&
            (pSender == m_pOwnerStage || pSender->GetStage() == m_pOwnerStage)) {
            OnLoadingFinished(false);
            return 0;
        }
        return -1;
    }
    // True while today's event is known but its games are not there yet; the game list notices
    // below matter only then.
    const bool bCurrentWaits = m_nCurrentEventId > 0 && m_bWaitingForGameData && m_spTodayRecord;
    const int32_t nType = m_spTodayRecord ? m_spTodayRecord->nEventTableType : -1;
    switch (nId) {
    case libzarn::ZRM_ASSETS_LOAD_COMPLETED:
    case libzarn::ZRM_ASSETS_LOAD_CANCELED:
        // The notice concerns every asset load, so the transaction id picks out the one of this
        // helper. An id of 0 or less matches nothing.
        if (m_upLoader && m_upLoader->GetTransactionId() > 0 && dbread::IsNumber(&data) &&
            dbread::Int64(&data) == m_upLoader->GetTransactionId()) {
            // Must come before OnLoadingFinished, which destroys the helper.
            m_upLoader->ConfirmLoadingTransactionCompletion();
            OnLoadingFinished(nId == libzarn::ZRM_ASSETS_LOAD_CANCELED);
        }
        break;
    case CKtvPokerDBDailySpecialsPromo::ZRM_KTVPOKERLIB_DAILY_SPECIALS_PROMO_UPDATED:
        HandleDailySpecialsDataUpdate();
        break;
    case ZRM_KTVPOKERLIB_CASH_GAMES_LIST_UPDATED:
        if (bCurrentWaits && nType == 0)
            ActivityFound();
        break;
    case ZRM_KTVPOKERLIB_JPSNG_QUEUE_UPDATED:
    case ZRM_KTVPOKERLIB_JPSNG_QUEUES_BATCH_UPDATED:
        // A queue notice can be about other queues, so the event's own ids and tags are checked
        // before the wait ends.
        if (bCurrentWaits && (nType == 2 || nType == 3) && IsDataExistsForTheCurrentEvent())
            ActivityFound();
        break;
    case ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_DATA_UPDATED:
        if (bCurrentWaits && nType == 1)
            ActivityFound();
        break;
    case IKtvPokerDBLeaderboardsTable::ZRM_KTVPOKERLIB_LEADERBOARD_STANDING_UPDATED:
        HandleLeaderboardsRefreshed();
        break;
    default:
        break;
    }
    return -1;
}

// Ends a load in one of three ways: a cancelled one is forgotten, one with more textures queued
// hands its purposes on to the next, and a complete one serves them.
void CDailySpecialsPromotionProvider::OnLoadingFinished(bool bCancelled)
{
    std::lock_guard lock(m_mutex);
    // Copied first, because StartHelper overwrites the purposes in flight and the helper is
    // destroyed below.
    const SLoadPurposes purposes = m_loadInFlight;
    m_loadInFlight = SLoadPurposes();
    // The helper goes before any new one starts; while it exists, LoadTextures only queues.
    DestroyAssetsLoaderHelper();
    if (bCancelled) {
        // What was cancelled stays unloaded: the next schedule asks again. Loads queued behind it are dropped too,
        // save the purposes that only wait for an end (the nudge is shown without its icon, the week view told).
        const SLoadPurposes queued = m_loadQueued;
        m_loadQueued = SLoadPurposes();
        m_vecQueuedTextures.clear();
        ForgetTexturesNotLoaded(purposes.bCommon || queued.bCommon);
        // A nudge of the cancelled load goes before one that was queued.
        const int64_t llNudge = purposes.llNudge > 0 ? purposes.llNudge : queued.llNudge;
        if (llNudge > 0) {
            ExecuteNotificationNudgeShowAction(llNudge, nullptr);
            ScheduleNextNotificationNudge();
        }
        if (m_bWeekTexturesLoading) {
            m_bWeekTexturesLoading = false;
            promolookup::Broadcast(ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_UPDATE, CKtvVariant());
        }
        return;
    }
    if (!m_vecQueuedTextures.empty()) {
        // The purposes of this load wait for the queued one too; they are served when the queue is empty.
        m_loadQueued.bActivation = m_loadQueued.bActivation || purposes.bActivation;
        m_loadQueued.bWeek = m_loadQueued.bWeek || purposes.bWeek;
        m_loadQueued.bCommon = m_loadQueued.bCommon || purposes.bCommon;
        // A nudge already queued is kept; this load's nudge fills the place only when it is empty.
        if (m_loadQueued.llNudge <= 0)
            m_loadQueued.llNudge = purposes.llNudge;
        StartHelper();
        return;
    }
    // Textures that did not arrive are forgotten before the purposes are served, so a later
    // request lists them again.
    ForgetTexturesNotLoaded(purposes.bCommon);
    if (purposes.llNudge > 0) {
        ExecuteNotificationNudgeShowAction(purposes.llNudge, nullptr);
        ScheduleNextNotificationNudge();
    }
    if (purposes.bWeek && m_bWeekTexturesLoading) {
        m_bWeekTexturesLoading = false;
        promolookup::Broadcast(ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_UPDATE, CKtvVariant());
    }
    // Loads made only for the week view or a nudge end here and leave the activation alone.
    if (!purposes.bActivation)
        return;
    m_bCommonAssetsLoaded = true;
    m_bDayTexturesPending = false;
    // Games may have arrived during the load, so they are checked again. If they are still
    // missing, the textures now count as loaded and ActivityFound makes the announcement.
    if (m_bWaitingForGameData) {
        if (!IsDataExistsForTheCurrentEvent())
            return;
        m_bWaitingForGameData = false;
    }
    SetLastActiveStatus(true);
    AnnounceEventStarted();
}

// An id may name a texture or an atlas, so both are tried. Without an assets manager everything
// counts as loaded, and nothing is forgotten and asked for again.
bool CDailySpecialsPromotionProvider::IsTextureLoaded(const TKtvString<char>& strId) const
{
    return !m_pAssetsManager || m_pAssetsManager->GetTexture(strId) || m_pAssetsManager->GetTextureAtlas(strId);
}

// One missing texture drops the whole entry of its event: with two ids of which one arrived, the
// event is removed and both are listed next time. Common textures are judged only when they were
// part of the load.
void CDailySpecialsPromotionProvider::ForgetTexturesNotLoaded(bool bCommonInLoad)
{
    for (auto* pMap : {&m_mapDayTextures, &m_mapWeekTextures}) {
        for (auto it = pMap->begin(); it != pMap->end();) {
            const bool bMissing = std::any_of(it->second.begin(), it->second.end(),
                                              [this](const TKtvString<char>& strId) { return !IsTextureLoaded(strId); });
            it = bMissing ? pMap->erase(it) : std::next(it);
        }
    }
    if (!bCommonInLoad)
        return;
    for (const auto& spTexture : m_vecCommonTextures) {
        const CKtvVariant* pId = spTexture && dbread::IsMap(spTexture.get()) ? dbread::Find(*spTexture, "id") : nullptr;
        if (pId && pId->GetType() == CKtvVariant::Type::STRING && !IsTextureLoaded(pId->AsString()))
            m_bCommonTexturesMissing = true;
    }
}

// The active status goes out before the start of the event; the update follows only if the event
// has changed since it was last sent.
void CDailySpecialsPromotionProvider::AnnounceEventStarted()
{
    BroadcastActiveStatusChangeMessage();
    promolookup::Broadcast(ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENT_STARTED, CKtvVariant());
    BroadcastEventsUpdated();
}

void CDailySpecialsPromotionProvider::BroadcastEventsUpdated()
{
    if (!m_bEventChanged)
        return;
    // Cleared before the broadcast, so a receiver that leads back here does not send the update
    // twice.
    m_bEventChanged = false;
    promolookup::Broadcast(ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENTS_UPDATED, CKtvVariant(m_nCurrentEventId));
}

// The status becomes active at once, but the announcement waits for the textures;
// OnLoadingFinished makes it if they are still on their way.
void CDailySpecialsPromotionProvider::ActivityFound()
{
    m_bWaitingForGameData = false;
    SetLastActiveStatus(true);
    if (m_bCommonAssetsLoaded && !m_bDayTexturesPending)
        AnnounceEventStarted();
}

// Answers whether the event can be played now. True also stands for nothing to wait for: no event,
// no record, a missing table or an unknown table type. Type 0 looks in the cash games, 1 in the
// tournaments, 2 and 3 in the queues.
bool CDailySpecialsPromotionProvider::IsDataExistsForTheCurrentEvent()
{
    std::lock_guard lock(m_mutex);
    if (m_nCurrentEventId <= 0 || !m_spTodayRecord)
        return true;
    const EventRecord& record = *m_spTodayRecord;
    switch (record.nEventTableType) {
    case 0:
        if (!m_pCashGames)
            return true;
        // The sign is checked before the cast, as an id of -1 would otherwise become 4294967295.
        for (const int32_t nGame : record.vecGameIds)
            if (nGame > 0 && m_pCashGames->IsCashGameExist(static_cast<uint32_t>(nGame)))
                return true;
        return false;
    case 1: {
        if (!m_pTournaments)
            return true;
        CKtvVariant filter;
        filter.AddToMap("tags", TagsVariant(record.vecTags));
        std::vector<CKtvVariant> vecTournaments;
        m_pTournaments->GetMttValidList(filter, vecTournaments);
        for (const CKtvVariant& tournament : vecTournaments) {
            const CKtvVariant* pTime = dbread::Find(tournament, "time");
            if (!dbread::IsNumber(pTime))
                continue;
            const uint64_t ullTime = dbread::UInt64(pTime);
            // Both ends count: for an event from 1000 to 2000, a tournament at 2000 matches and
            // one at 2001 does not. Tournaments without a numeric time were skipped above.
            if (ullTime >= record.ullStart && ullTime <= record.ullEnd)
                return true;
        }
        return false;
    }
    case 2:
    case 3:
        if (!m_pQueues)
            return true;
        for (const int32_t nGame : record.vecGameIds)
            if (nGame > 0 && m_pQueues->IsQueueByIdExist(static_cast<uint32_t>(nGame)))
                return true;
        // Queue ids are tried first and tags only when no id matched. Type 3 searches the "JPSNG"
        // queues, type 2 the "SNG" ones.
        if (record.vecTags.empty())
            return false;
        return m_pQueues->IsQueuesByTagsExist(record.vecTags, record.nEventTableType == 3 ? "JPSNG" : "SNG");
    default:
        return true;
    }
}

// Does its work only on a change, so repeated calls with the same status do not arm the calls
// again. StopPromotionProvider uses the base version instead, having cleared the nudges itself.
void CDailySpecialsPromotionProvider::SetLastActiveStatus(bool bActive)
{
    std::lock_guard lock(m_mutex);
    if (bActive == GetLastActiveStatus())
        return;
    CPromotionProviderBase::SetLastActiveStatus(bActive);
    if (!bActive) {
        ClearNotificationNudges();
        return;
    }
    ScheduleNextNotificationNudge();
    SetupLeaderboardsUpdate();
    const uint64_t ullNow = Now();
    // The comparison comes before the subtraction because the times are unsigned. An event at 5000
    // seen at 4400 arms the call for 600 s, or 600000 ms. The id is captured by value, as today's
    // record may have been replaced by then.
    if (m_spTodayRecord && ullNow < m_spTodayRecord->ullStart) {
        const int32_t nEventId = m_spTodayRecord->nId;
        m_eventStartCall.Arm(static_cast<long long>(m_spTodayRecord->ullStart - ullNow) * 1000,
                             [this, nEventId] { OnEventStartDelayCall(nEventId); });
    }
}

void CDailySpecialsPromotionProvider::OnEventStartDelayCall(int32_t nEventId)
{
    std::lock_guard lock(m_mutex);
    ClearCurrentLeaderData(nEventId);
}

// Sends the status as stored, so callers set it first.
void CDailySpecialsPromotionProvider::BroadcastActiveStatusChangeMessage()
{
    promolookup::Broadcast(ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED,
                           promolookup::ActiveStatusPayload(ProviderId(), GetLastActiveStatus()));
}

// Answers true only when a load was started or queued. False also covers a week whose textures
// were requested before, in which case no VIEW_UPDATE follows from this call.
bool CDailySpecialsPromotionProvider::RequestLoadWeekTextures(int nWeek)
{
    std::lock_guard lock(m_mutex);
    std::vector<EventRecord> vecWeek;
    if (nWeek < 0 || !m_pDailySpecials || !m_pDailySpecials->GetWeekEvents(nWeek, vecWeek) || vecWeek.empty())
        return false;
    CKtvVariant::VariantVector vecTextures;
    const bool bMobile = GetDeviceType() != 1;
    for (const EventRecord& day : vecWeek) {
        const CKtvVariant* pEvent = EventDefinition(day.nId);
        // An event already in the map is skipped, so one that fills several days of the week is
        // collected once.
        if (!pEvent || m_mapWeekTextures.count(day.nId) != 0)
            continue;
        const CKtvVariant* pWeek = dbread::Find(*pEvent, "weekTextures");
        // The size is checked before the map is indexed, since indexing creates an entry and would
        // mark an event without textures as requested.
        if (dbread::VectorSize(pWeek) > 0)
            CollectTextures(pWeek, m_mapWeekTextures[day.nId], vecTextures);
        const CKtvVariant* pMobile = bMobile ? dbread::Find(*pEvent, "weekTexturesMobile") : nullptr;
        if (dbread::VectorSize(pMobile) > 0)
            CollectTextures(pMobile, m_mapWeekTextures[day.nId], vecTextures);
    }
    if (vecTextures.empty())
        return false;
    m_bWeekTexturesLoading = true;
    m_loadQueued.bWeek = true;
    LoadTextures(vecTextures);
    return true;
}

// Without a device the answer is 1, the type for which the mobile textures are left out.
int CDailySpecialsPromotionProvider::GetDeviceType() const
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? pDevice->GetDeviceType() : 1;
}

// The event's own banner wins, then the saved default. With neither, the key is erased so that the
// banner of an earlier event does not stay.
void CDailySpecialsPromotionProvider::UpdateCPViewBannerTexturesDataByCurrentEvent()
{
    std::lock_guard lock(m_mutex);
    const CKtvVariant* pEvent = EventDefinition(m_nCurrentEventId);
    const CKtvVariant* pBanner = pEvent ? dbread::Find(*pEvent, "cpViewBannerTextures") : nullptr;
    if (pBanner)
        m_customDefData.AddToMap("cpViewBannerTextures", *pBanner);
    else if (m_bHasDefaultBannerTextures)
        m_customDefData.AddToMap("cpViewBannerTextures", m_defaultBannerTextures);
    else if (m_customDefData.GetType() == CKtvVariant::Type::MAP)
        m_customDefData.AsMap().erase("cpViewBannerTextures");
}

const CKtvVariant* CDailySpecialsPromotionProvider::GetPromotionProviderItemCustomDefData()
{
    std::lock_guard lock(m_mutex);
    return &m_customDefData;
}

bool CDailySpecialsPromotionProvider::IsPromotionProviderItemActive(const SPromotionServiceFilter*)
{
    return IsStarted() && GetLastActiveStatus();
}

// Read from the token data on demand. While the value is still the default each call looks again,
// so a priority that arrives late is picked up; once another value is found it is kept.
int32_t CDailySpecialsPromotionProvider::GetPromotionProviderItemPriority()
{
    std::lock_guard lock(m_mutex);
    const TKtvString<char> strId = ProviderId();
    if (IsStarted() && m_nPriority == DEFAULT_PROMOTION_PRIORITY && !strId.empty() && m_pTokenData) {
        CKtvVariant priorities;
        if (m_pTokenData->GetParameter("promopriority", priorities)) {
            const CKtvVariant* pPriority = dbread::Find(priorities, strId.c_str());
            if (dbread::IsNumber(pPriority))
                m_nPriority = dbread::Int(pPriority, DEFAULT_PROMOTION_PRIORITY);
        }
    }
    return m_nPriority;
}

// Without the service, or without its support for activation states, a started promotion counts as
// activated. Otherwise states 0 and 1 do, where 1 is also the state that still needs the user.
bool CDailySpecialsPromotionProvider::IsPromotionProviderItemActivedDynamically()
{
    if (!IsStarted())
        return false;
    IPromotionsHelperService* pService = PromotionsService();
    if (!pService || !pService->IsPromotionDynamicActivationStatusFeatureSupported())
        return true;
    const int nStatus = pService->GetPromotionDynamicActivationStatus(ProviderId());
    return nStatus == 0 || nStatus == 1;
}

bool CDailySpecialsPromotionProvider::IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>&, bool)
{
    IPromotionsHelperService* pService = PromotionsService();
    return IsStarted() && pService && pService->IsPromotionDynamicActivationStatusFeatureSupported() &&
           pService->GetPromotionDynamicActivationStatus(ProviderId()) == 1;
}

// Works only from state 1, the same state that IsPromotionNeedsDynamicActivationByUser reports.
bool CDailySpecialsPromotionProvider::ActivatePromotionByUser(const TKtvString<char>&)
{
    IPromotionsHelperService* pService = PromotionsService();
    const TKtvString<char> strId = ProviderId();
    if (!IsStarted() || !pService || pService->GetPromotionDynamicActivationStatus(strId) != 1)
        return false;
    return pService->SetPromotionDynamicActivationStatus(strId, true);
}

int32_t CDailySpecialsPromotionProvider::GetCurrentlyActiveEventId()
{
    std::lock_guard lock(m_mutex);
    return m_nCurrentEventId;
}

bool CDailySpecialsPromotionProvider::IsPromotionAssetsLoad()
{
    std::lock_guard lock(m_mutex);
    return m_bCommonAssetsLoaded;
}

// Replaces the clock seed of the constructor; the same seed gives the same sequence of random
// choices.
void CDailySpecialsPromotionProvider::SeedRandom(uint64_t ullSeed)
{
    std::lock_guard lock(m_mutex);
    m_random.seed(ullSeed);
}

} // namespace ktvpokerlib
