// The sports predictor provider: its contract with the promotions service, the campaigns of "promoInfo" with the
// timers at their visibility boundaries, the activity, priority and opt-in answers, and the item's readers.

#include "pokerlib/services/promotions/providers/CPromotionProviderSportsPredictor.h"

#include <algorithm>
#include <shared_mutex>
#include <cstring>

#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBMissionsTable.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBPromotionTable.h"
#include "pokerlib/db/tables/promotions/IKtvPokerPromoEligibilityTable.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

// Exclusive: the campaigns change. Shared: every reader (a page may hold LockData and read on).
using ReadLock = std::shared_lock<CKtvReentrantSharedMutex>;
using WriteLock = std::unique_lock<CKtvReentrantSharedMutex>;

// A clock before the epoch reads as 0, because a negative value cast to unsigned would become a
// huge time and make every campaign look expired.
uint64_t SportsNow()
{
    return static_cast<uint64_t>(std::max<int64_t>(0, CDateTimeUtil::GetTimestamp()));
}

// Milliseconds from now to a later moment, at least 1 so that the call runs.
long long SportsDelayMs(uint64_t ullAt, uint64_t ullNow)
{
    // The subtraction is unsigned, so a moment already reached must give 0 here instead of
    // wrapping to an enormous delay.
    const uint64_t ullSeconds = ullAt > ullNow ? ullAt - ullNow : 0;
    // With ullAt 1060 and ullNow 1000, 60 seconds become 60000 ms. A moment already past gives 0,
    // raised to 1. The upper bound is ten years of 366 days, 316224000000 ms.
    return static_cast<long long>(std::clamp<uint64_t>(ullSeconds * 1000, 1, 1000ull * 86400 * 366 * 10));
}

// The window is half open: visible from 900 to 1100 means 900 counts and 1100 does not. A campaign
// with either boundary missing (0) is never visible, however it is dated otherwise.
bool SportsVisibleNow(const CPromotionProviderSportsPredictor::SSportsPredictorPromoData& campaign, uint64_t ullNow)
{
    return campaign.visibleStartingTime != 0 && campaign.visibleEndingTime != 0 &&
           campaign.visibleStartingTime <= ullNow && ullNow < campaign.visibleEndingTime;
}

} // namespace

CPromotionProviderSportsPredictor::CPromotionProviderSportsPredictor() { PromotionsService(); }

CPromotionProviderSportsPredictor::~CPromotionProviderSportsPredictor()
{
    m_startTimer.Cancel(true);
    m_endTimer.Cancel(true);
}

// The face is a second base class, so its pointer must come from a static_cast of this object,
// which adjusts the address; handing out the plain object pointer would call through the wrong
// table. Other ids, and null arguments, go on to the base.
bool CPromotionProviderSportsPredictor::QueryInterface(const char* pszIID, void** ppOut)
{
    if (pszIID && ppOut && std::strcmp(pszIID, ISportsPredictorPromotionProviderItem::IID) == 0) {
        *ppOut = static_cast<ISportsPredictorPromotionProviderItem*>(this);
        return true;
    }
    return TPromotionSingleItemProvider<IPromotionProviderItem>::QueryInterface(pszIID, ppOut);
}

bool CPromotionProviderSportsPredictor::InitializePromotionProvider(const CKtvVariant& definition)
{
    // The promotions service is looked up when it is first needed: the client registers it after making its
    // providers.
    if (!CPromotionProviderBase::InitializePromotionProvider(definition))
        return false;
    // Without a database the table pointers stay null and initialization still succeeds, so each
    // use of them tests for null first.
    if (CKtvPokerLibApplicationFactory::GetAppDatabase()) {
        m_pEligibilityTable = static_cast<IKtvPokerPromoEligibilityTable*>(FindAppTable(IKtvPokerPromoEligibilityTable::IID));
        m_pTokenData = static_cast<IKtvPokerTokenData*>(FindAppTable(IKtvPokerTokenData::IID));
        m_pMissionsTable = static_cast<IKtvPokerDBMissionsTable*>(FindAppTable(IKtvPokerDBMissionsTable::IID));
    }
    // Minutes in the configuration; 0 never throttles.
    m_ullCampaignRequestInterval = dbread::UInt64(dbread::Find(definition, "requestCampaignInterval")) * 60;
    // Timestamps are in seconds, so the minutes are scaled here: a configured 5 becomes 300.
    m_ullLegRequestInterval = dbread::UInt64(dbread::Find(definition, "requestGetLegInterval")) * 60;
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(nullptr);
    return true;
}

bool CPromotionProviderSportsPredictor::StartPromotionProvider()
{
    if (IsStarted())
        return true;
    // The id is what server messages are matched against, so a provider without one refuses to
    // start.
    if (ProviderId().empty())
        return false;
    SetLastActiveStatus(false);
    SetStarted(true);
    return true;
}

// Stopping forgets all campaigns and request times, so a later start begins empty and waits for
// the next "promoInfo". The result tells whether the provider was running; the base is stopped in
// either case.
bool CPromotionProviderSportsPredictor::StopPromotionProvider()
{
    const bool bWasStarted = IsStarted();
    if (bWasStarted) {
        m_startTimer.Cancel(true);
        m_endTimer.Cancel(true);
        // Cancelling a timer does not recall a message it has already posted. Moving both counters
        // on makes such a message stale, so OnTimerDue drops it even if the provider has been
        // started again by then.
        ++m_ullStartGeneration;
        ++m_ullEndGeneration;
        SetLastActiveStatus(false);
        WriteLock lock(m_mutexData);
        m_nPriority = DEFAULT_PROMOTION_PRIORITY;
        m_ullLastCampaignRequest = 0;
        m_vecLegRequestTimes.clear();
        m_strCurrentId.clear();
        m_mapCampaigns.clear();
    }
    CPromotionProviderBase::StopPromotionProvider();
    return bWasStarted;
}

// Messages that carry a sender are left alone. The provider's two private timer messages are
// answered with 0; the missions update and the server message are acted on but still return -1.
int CPromotionProviderSportsPredictor::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    if (pSender)
        return -1;
    if (nId == ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_START_DUE || nId == ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_END_DUE) {
        OnTimerDue(nId, payload);
        return 0;
    }
    if (nId == ZRM_KTVPOKERLIB_MISSIONS_UPDATED)
        UpdateMissionsData(true);
    else if (nId == ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED)
        HandleServerMessage(payload);
    return -1;
}

// Unwraps the server's envelope and routes it by the first entry of "tags". The announcement is
// keyed by provider id inside the payload, while the three answers name the provider in "gameId";
// anything addressed to another id is ignored. The handlers check for themselves that the provider
// is started.
void CPromotionProviderSportsPredictor::HandleServerMessage(const CKtvVariant& message)
{
    if (message.GetType() != CKtvVariant::Type::VARIANT_PTR || !message.AsVariantPtr())
        return;
    const CKtvVariant* pData = dbread::Find(*message.AsVariantPtr(), "data");
    const CKtvVariant* pTags = pData ? dbread::Find(*pData, "tags") : nullptr;
    const CKtvVariant* pPayload = pData ? dbread::Find(*pData, "payLoad") : nullptr;
    if (!dbread::IsVector(pTags) || !dbread::IsMap(pPayload))
        return;
    const TKtvString<char> strTag = dbread::String(dbread::At(*pTags, 0));
    const TKtvString<char> strId = ProviderId();
    if (strTag == "promoInfo") {
        if (const CKtvVariant* pInfo = dbread::Find(*pPayload, strId.c_str()))
            HandlePromoInfoMessage(*pInfo);
        return;
    }
    if (strTag != "getcampaigns" && strTag != "getLeg" && strTag != "setLeg")
        return;
    if (strId.empty() || dbread::String(dbread::Find(*pPayload, "gameId")) != strId)
        return;
    if (strTag == "getcampaigns")
        HandleGetCampaignsMessage(*pPayload);
    else if (strTag == "getLeg")
        HandleGetLegMessage(*pPayload);
    else
        HandleSetLegResponseMessage(*pPayload);
}

// The caller must hold m_mutexData, and the pointer is good while that lock is held: a writer may
// erase the campaign afterwards. Null means that no campaign is current or that its id is no
// longer in the map.
CPromotionProviderSportsPredictor::SSportsPredictorPromoData* CPromotionProviderSportsPredictor::CurrentLocked()
{
    if (m_strCurrentId.empty())
        return nullptr;
    auto it = m_mapCampaigns.find(m_strCurrentId);
    return it == m_mapCampaigns.end() ? nullptr : &it->second;
}

// Takes a position in the current campaign's leg list, not a legNo. The same lock rule applies as
// for CurrentLocked, since a new campaign answer may replace the whole list.
CPromotionProviderSportsPredictor::SLegData* CPromotionProviderSportsPredictor::LegLocked(int32_t nLeg)
{
    SSportsPredictorPromoData* pCampaign = CurrentLocked();
    if (!pCampaign || nLeg < 0 || static_cast<size_t>(nLeg) >= pCampaign->legs.size())
        return nullptr;
    return &pCampaign->legs[static_cast<size_t>(nLeg)];
}

// Sorts the announced campaigns by the clock, then stores them and sets one timer. At time 1000, a
// campaign visible 900 to 1100 becomes current, one visible 1200 to 1500 is kept as the next
// start, and one that ended at 1000 is skipped. Parsing happens on local data, so the write lock
// is held just for the merge.
void CPromotionProviderSportsPredictor::HandlePromoInfoMessage(const CKtvVariant& info)
{
    const CKtvVariant* pCampaigns = dbread::IsMap(&info) ? dbread::Find(info, "campaigns") : nullptr;
    if (!IsStarted() || !dbread::IsVector(pCampaigns))
        return;
    const uint64_t ullNow = SportsNow();
    TKtvString<char> strCurrent;
    uint64_t ullNextStart = 0;
    std::map<TKtvString<char>, SSportsPredictorPromoData> mapKept;
    for (const std::shared_ptr<CKtvVariant>& spEntry : pCampaigns->AsVector()) {
        if (!spEntry || !dbread::IsMap(spEntry.get()))
            continue;
        SSportsPredictorPromoData record;
        record.campaignId = dbread::String(dbread::Find(*spEntry, "campaignId"));
        record.category = dbread::String(dbread::Find(*spEntry, "theme"));
        // Both texts are required: the id is the map key, and the theme becomes part of the
        // translation labels.
        if (record.campaignId.empty() || record.category.empty())
            continue;
        record.visibleStartingTime = dbread::UInt64(dbread::Find(*spEntry, "visibleStartingTime"));
        record.startingTime = dbread::UInt64(dbread::Find(*spEntry, "startingTime"));
        record.visibleEndingTime = dbread::UInt64(dbread::Find(*spEntry, "visibleEndingTime"));
        record.endingTime = dbread::UInt64(dbread::Find(*spEntry, "endingTime"));
        // A campaign lacking a visible boundary is still stored, but it can neither become current
        // nor set a start timer.
        if (record.visibleStartingTime != 0 && record.visibleEndingTime != 0) {
            // If several listed campaigns are visible at once, the last one in the server's list
            // becomes current. Among those still ahead, the earliest start is remembered.
            if (ullNow >= record.visibleEndingTime)
                continue;
            if (ullNow >= record.visibleStartingTime)
                strCurrent = record.campaignId;
            else if (ullNextStart == 0 || record.visibleStartingTime < ullNextStart)
                ullNextStart = record.visibleStartingTime;
        }
        // The key is taken from the record before the assignment moves its contents out. An id
        // listed twice keeps its later entry.
        mapKept[record.campaignId] = std::move(record);
    }
    bool bUpdated = false;
    {
        WriteLock lock(m_mutexData);
        // emplace does not replace an existing key, so a campaign already held keeps its record,
        // with the legs, events and mission gathered since. An assignment here would wipe them on
        // each announcement.
        for (auto& [strId, record] : mapKept)
            m_mapCampaigns.emplace(strId, std::move(record));
        // An announcement lifts the throttle: the campaign and its legs may be requested again at
        // once. The emptied list is sized anew by the next leg request.
        m_ullLastCampaignRequest = 0;
        m_vecLegRequestTimes.clear();
        // With a campaign visible, just its end is timed; OnEndTimer then looks for the following
        // start. With none visible, the nearest start is timed and the current id is left as it
        // was.
        if (!strCurrent.empty()) {
            m_strCurrentId = strCurrent;
            ArmEndTimerLocked(ullNow);
            bUpdated = true;
        } else if (ullNextStart != 0) {
            FindAndScheduleNextCampaignToStart(ullNextStart);
        }
    }
    // Broadcast after the write lock is released, so that readers on other threads are not kept
    // waiting while the listeners run.
    if (bUpdated)
        libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_PROMO_UPDATED,
                                                                 CKtvVariant());
}

// The caller holds the write lock. Without a current campaign nothing is armed and the counter
// stays put.
void CPromotionProviderSportsPredictor::ArmEndTimerLocked(uint64_t ullNow)
{
    SSportsPredictorPromoData* pCampaign = CurrentLocked();
    if (!pCampaign)
        return;
    // The new number is captured by value in the callback, so a message from an earlier arming
    // carries a lower number and is recognised as overtaken.
    const uint64_t ullGeneration = ++m_ullEndGeneration;
    m_endTimer.Arm(SportsDelayMs(pCampaign->visibleEndingTime, ullNow),
                   [this, ullGeneration] { PostTimerDue(ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_END_DUE, ullGeneration); });
}

// A non-zero ullAt is taken as the start to wait for; 0 means search the stored campaigns. Callers
// may already hold the write lock, as HandlePromoInfoMessage and OnEndTimer do, which relies on
// the mutex being re-entrant.
void CPromotionProviderSportsPredictor::FindAndScheduleNextCampaignToStart(uint64_t ullAt)
{
    const uint64_t ullNow = SportsNow();
    WriteLock lock(m_mutexData);
    if (ullAt == 0) {
        // The nearest visible start still ahead: one already passed would never fire.
        for (const auto& [strId, campaign] : m_mapCampaigns) {
            // At time 1000, visible starts of 900, 1300 and 1200 give 1200: 900 has passed, and
            // 1200 replaces 1300 as the smaller.
            if (campaign.visibleStartingTime != 0 && campaign.visibleEndingTime != 0 &&
                campaign.visibleStartingTime > ullNow && (ullAt == 0 || campaign.visibleStartingTime < ullAt))
                ullAt = campaign.visibleStartingTime;
        }
        if (ullAt == 0)
            return;
    }
    const uint64_t ullGeneration = ++m_ullStartGeneration;
    m_startTimer.Arm(SportsDelayMs(ullAt, ullNow), [this, ullGeneration] {
        PostTimerDue(ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_START_DUE, ullGeneration);
    });
}

// A timer fires on the render thread, which advances the root window's juggler: it only posts, and the campaign
// switch runs on the message thread with the server's messages. A post that a re-arm or a stop overtook is dropped.
void CPromotionProviderSportsPredictor::PostTimerDue(int nId, uint64_t ullGeneration)
{
    // The counter travels as a signed 64-bit number, and OnTimerDue casts its own counter the same
    // way before comparing.
    CKtvVariant payload;
    payload.AddToMap("generation", static_cast<int64_t>(ullGeneration));
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->PostMessageRootWindow(nullptr, nId, payload);
}

// Acts on a post only if it carries the latest arming of its timer. If arming 3 has posted and the
// timer is then re-armed as 4, the message with 3 is dropped and the one with 4 is awaited.
void CPromotionProviderSportsPredictor::OnTimerDue(int nId, const CKtvVariant& payload)
{
    const bool bStart = nId == ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_START_DUE;
    const uint64_t ullCurrent = bStart ? m_ullStartGeneration.load() : m_ullEndGeneration.load();
    const CKtvVariant* pGeneration = dbread::Find(payload, "generation");
    if (!IsStarted() || !pGeneration || dbread::Int64(pGeneration, -1) != static_cast<int64_t>(ullCurrent))
        return;
    if (bStart)
        OnStartTimer();
    else
        OnEndTimer();
}

// Picks the campaign from the clock instead of from the timer that fired, so the choice holds even
// if the message was delayed. Of several visible campaigns the last in id order wins.
void CPromotionProviderSportsPredictor::OnStartTimer()
{
    const uint64_t ullNow = SportsNow();
    bool bCurrent = false;
    {
        WriteLock lock(m_mutexData);
        for (const auto& [strId, campaign] : m_mapCampaigns) {
            if (SportsVisibleNow(campaign, ullNow))
                m_strCurrentId = strId;
        }
        bCurrent = CurrentLocked() != nullptr;
        if (bCurrent)
            ArmEndTimerLocked(ullNow);
    }
    // Called for its side effect: it works out the activity again and announces a change. It runs
    // after the write lock is released.
    if (bCurrent)
        IsPromotionProviderItemActive(nullptr);
}

// Drops the finished campaign and waits for the next visible start.
void CPromotionProviderSportsPredictor::OnEndTimer()
{
    WriteLock lock(m_mutexData);
    if (CurrentLocked()) {
        // The id must be cleared after the erase, which needs it as the key.
        m_mapCampaigns.erase(m_strCurrentId);
        m_strCurrentId.clear();
        // Back to the default, which GetPromotionProviderItemPriority takes as the signal to read
        // the server's value again.
        m_nPriority = DEFAULT_PROMOTION_PRIORITY;
        AnnounceActiveStatus(false);
    }
    FindAndScheduleNextCampaignToStart(0);
}

// The item is active when jurisdiction and country allow it and the current campaign is inside its
// visible window. This query also announces: a result that differs from the last one is reported
// from here.
bool CPromotionProviderSportsPredictor::IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter)
{
    if (!IsStarted())
        return false;
    const TKtvString<char> strId = ProviderId();
    // A filter asks about one table type or game. Its refusal returns before the announcement
    // below, so a question about a single table does not switch the whole item off.
    if (pFilter && m_pEligibilityTable &&
        !m_pEligibilityTable->IsPromotionActive(strId, static_cast<ePokerTableTypes>(pFilter->m_nTableType),
                                                pFilter->m_nGameId))
        return false;
    // Both tables are needed; without either the item counts as not eligible.
    const bool bEligible = m_pEligibilityTable && m_pTokenData &&
                           m_pEligibilityTable->IsPromotionActiveByJurisdiction(strId, m_pTokenData->GetJurisdiction()) &&
                           m_pEligibilityTable->IsPromotionActiveByCountry(strId, m_pTokenData->GetCountry());
    bool bActive = false;
    if (bEligible) {
        ReadLock lock(m_mutexData);
        const SSportsPredictorPromoData* pCampaign = CurrentLocked();
        // The window is tested against the clock again, because the end timer's message may still
        // be on its way when the campaign's time is over.
        bActive = pCampaign && SportsVisibleNow(*pCampaign, SportsNow());
    }
    AnnounceActiveStatusChange(bActive);
    return bActive;
}

// Without the promotions service the jurisdiction counts as monetary.
bool CPromotionProviderSportsPredictor::IsJurisdictionMonetary()
{
    IPromotionsHelperService* pService = PromotionsService();
    return !pService || pService->IsJurisdicitonMonetary(TKtvString<char>());
}

// The default value doubles as "not read yet": while it stands, each call looks for this provider
// in the "promopriority" map of the token data, and a number found there is cached until a stop or
// a campaign's end resets it. The cache is written under the shared lock, where other readers may
// run, which is why the field is atomic.
int32_t CPromotionProviderSportsPredictor::GetPromotionProviderItemPriority()
{
    ReadLock lock(m_mutexData);
    const TKtvString<char> strId = ProviderId();
    if (IsStarted() && m_nPriority == DEFAULT_PROMOTION_PRIORITY && !strId.empty() && m_pTokenData) {
        CKtvVariant priorities;
        if (m_pTokenData->GetData().GetParameter("promopriority", priorities) && dbread::IsMap(&priorities)) {
            if (const CKtvVariant* pEntry = dbread::Find(priorities, strId.c_str()); dbread::IsNumber(pEntry))
                m_nPriority = dbread::Int(pEntry, DEFAULT_PROMOTION_PRIORITY);
        }
    }
    return m_nPriority;
}

// Reports the campaign's own end, not the end of its visibility, which is what the timers follow.
// 0 means no current campaign.
uint64_t CPromotionProviderSportsPredictor::GetPromotionProviderItemExpireDate()
{
    ReadLock lock(m_mutexData);
    const SSportsPredictorPromoData* pCampaign = CurrentLocked();
    return pCampaign ? pCampaign->endingTime : 0;
}

// This promotion has no progress of its own, so it packs the pair that stands for unsupported
// progress.
int64_t CPromotionProviderSportsPredictor::GetPromotionProviderItemProgressData()
{
    return IKtvPokerDBPromotionTable::PackProgress(CKtvPokerLibHelpersCollection::ms_pairNotSupportedPromoOrMissionProgress.first,
                                                   CKtvPokerLibHelpersCollection::ms_pairNotSupportedPromoOrMissionProgress.second);
}

// The opt-in is tied to the campaign id, here and in the two methods below, so a new campaign is a
// new question; the sub-item id they receive is not used. The id is copied out first, so the
// shared lock is not held during the base call.
bool CPromotionProviderSportsPredictor::IsPromotionProviderItemActivedDynamically()
{
    const TKtvString<char> strCampaign = GetCampaignIdSafe();
    return ItemActivedDynamically(strCampaign, !strCampaign.empty());
}

bool CPromotionProviderSportsPredictor::IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>&, bool)
{
    const TKtvString<char> strCampaign = GetCampaignIdSafe();
    return ItemNeedsActivationByUser(strCampaign, !strCampaign.empty());
}

bool CPromotionProviderSportsPredictor::ActivatePromotionByUser(const TKtvString<char>&)
{
    const TKtvString<char> strCampaign = GetCampaignIdSafe();
    return ItemActivateByUser(strCampaign, !strCampaign.empty());
}

// Prefers a text for the campaign's theme and falls back to the general one. For prefix "promo",
// theme "cup" and key "title" it tries "promo.cup.title", then "promo.title". Without a campaign,
// a localizer or either argument the result is empty.
TKtvString<char> CPromotionProviderSportsPredictor::GetTranslatedCampaignString(const char* pszPrefix, const char* pszKey)
{
    TKtvString<char> strCategory;
    {
        ReadLock lock(m_mutexData);
        const SSportsPredictorPromoData* pCampaign = CurrentLocked();
        if (!pCampaign || !m_pLocalizer || !pszPrefix || !pszKey)
            return {};
        // Copied so that the lock can be released before the localizer is called.
        strCategory = pCampaign->category;
    }
    TKtvString<char> strLabel = TKtvString<char>(pszPrefix) + "." + strCategory + "." + pszKey;
    if (!m_pLocalizer->IsLabelExists(strLabel))
        strLabel = TKtvString<char>(pszPrefix) + "." + pszKey;
    return m_pLocalizer->GetText(strLabel, false);
}

TKtvString<char> CPromotionProviderSportsPredictor::GetCampaignIdSafe()
{
    ReadLock lock(m_mutexData);
    const SSportsPredictorPromoData* pCampaign = CurrentLocked();
    return pCampaign ? pCampaign->campaignId : TKtvString<char>();
}

TKtvString<char> CPromotionProviderSportsPredictor::GetCampaignCategorySafe()
{
    ReadLock lock(m_mutexData);
    const SSportsPredictorPromoData* pCampaign = CurrentLocked();
    return pCampaign ? pCampaign->category : TKtvString<char>();
}

int32_t CPromotionProviderSportsPredictor::GetLegsCount()
{
    ReadLock lock(m_mutexData);
    const SSportsPredictorPromoData* pCampaign = CurrentLocked();
    return pCampaign ? static_cast<int32_t>(pCampaign->legs.size()) : 0;
}

int32_t CPromotionProviderSportsPredictor::GetPredictionType()
{
    ReadLock lock(m_mutexData);
    const SSportsPredictorPromoData* pCampaign = CurrentLocked();
    return pCampaign ? pCampaign->predictionType : 0;
}

// This and the leg readers below take a position in the leg list. A bad position or no campaign
// gives a neutral value, here an empty list, so pages need not check first.
ISportsPredictorPromotionProviderItem::LegPrizes CPromotionProviderSportsPredictor::GetLegPrizes(int32_t nLeg)
{
    ReadLock lock(m_mutexData);
    const SLegData* pLeg = LegLocked(nLeg);
    return pLeg ? pLeg->prizes : LegPrizes();
}

ISportsPredictorPromotionProviderItem::LegCorrectPredictions
CPromotionProviderSportsPredictor::GetLegCorrectPredictions(int32_t nLeg)
{
    ReadLock lock(m_mutexData);
    const SLegData* pLeg = LegLocked(nLeg);
    // The pair of -1 is also what a leg holds until the server reports its correct predictions.
    return pLeg ? pLeg->correctPredictions : LegCorrectPredictions(-1, -1);
}

int32_t CPromotionProviderSportsPredictor::GetLegPredictionsCount(int32_t nLeg)
{
    ReadLock lock(m_mutexData);
    const SLegData* pLeg = LegLocked(nLeg);
    return pLeg ? static_cast<int32_t>(pLeg->predictions.size()) : 0;
}

// Copies the events out, so the result stays usable after the lock is gone. On false, vecOut is
// left as the caller passed it.
bool CPromotionProviderSportsPredictor::GetLegPredictions(int32_t nLeg, std::vector<SPredictionData>& vecOut)
{
    ReadLock lock(m_mutexData);
    const SLegData* pLeg = LegLocked(nLeg);
    if (!pLeg)
        return false;
    vecOut = pLeg->predictions;
    return true;
}

uint64_t CPromotionProviderSportsPredictor::GetLegStartTime(int32_t nLeg)
{
    ReadLock lock(m_mutexData);
    const SLegData* pLeg = LegLocked(nLeg);
    return pLeg ? pLeg->startingTime : 0;
}

uint64_t CPromotionProviderSportsPredictor::GetLegEndTime(int32_t nLeg)
{
    ReadLock lock(m_mutexData);
    const SLegData* pLeg = LegLocked(nLeg);
    return pLeg ? pLeg->endingTime : 0;
}

// The latest event time of the leg, whatever the order of the events: times 1500, 1800 and 1700
// give 1800. Without a leg or events the result is 0.
uint64_t CPromotionProviderSportsPredictor::GetLegLastEventStartTime(int32_t nLeg)
{
    ReadLock lock(m_mutexData);
    const SLegData* pLeg = LegLocked(nLeg);
    uint64_t ullLast = 0;
    for (const SPredictionData& event : pLeg ? pLeg->predictions : std::vector<SPredictionData>())
        ullLast = std::max(ullLast, event.eventTime);
    return ullLast;
}

bool CPromotionProviderSportsPredictor::IsLegSettled(int32_t nLeg)
{
    ReadLock lock(m_mutexData);
    const SLegData* pLeg = LegLocked(nLeg);
    return pLeg && pLeg->settled;
}

// One unsettled leg is enough; the leg's times play no part. A campaign whose legs have not
// arrived yet gives false.
bool CPromotionProviderSportsPredictor::IsPossibleToMakePredictions()
{
    ReadLock lock(m_mutexData);
    const SSportsPredictorPromoData* pCampaign = CurrentLocked();
    return pCampaign && std::any_of(pCampaign->legs.begin(), pCampaign->legs.end(),
                                    [](const SLegData& leg) { return !leg.settled; });
}

bool CPromotionProviderSportsPredictor::GetMissionData(SMissionData& out)
{
    ReadLock lock(m_mutexData);
    const SSportsPredictorPromoData* pCampaign = CurrentLocked();
    // Mission id 0 marks a summary not filled yet; out is then left unchanged.
    if (!pCampaign || pCampaign->mission.missionId == 0)
        return false;
    out = pCampaign->mission;
    return true;
}

uint64_t CPromotionProviderSportsPredictor::GetMissionExpires()
{
    ReadLock lock(m_mutexData);
    const SSportsPredictorPromoData* pCampaign = CurrentLocked();
    return pCampaign && pCampaign->mission.missionId != 0 ? pCampaign->mission.expires : 0;
}

// Lets a page hold the shared lock over several reads, so that counts and positions still match
// from one call to the next. Each call must be paired with UnlockData on the same thread; until
// then the message handlers that change campaigns wait.
void CPromotionProviderSportsPredictor::LockData() { m_mutexData.lock_shared(); }

void CPromotionProviderSportsPredictor::UnlockData() { m_mutexData.unlock_shared(); }

} // namespace ktvpokerlib
