/*
 * Combines the launch table's state, the eligibility dates and the availability of the current
 * jackpot game into one promotion item. InitializePromotionProvider looks up the tables and must
 * succeed before StartPromotionProvider, which reads the dates; stopping clears them again, and
 * destroying drops the launch table, after which the getters answer with defaults. Status messages
 * go through OnMessage to OnStatusMessage, which announces a changed state and, for a time-based
 * table, rearms the phase-end call. That call broadcasts under the same status message id. A queue
 * that is not known yet sets a waiting flag, and later queue updates repeat the availability check
 * while it is set.
 */
#include "pokerlib/services/promotions/providers/CPromotionProviderZentrixPromo.h"

#include <cstring>

#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/lobby/CKtvPokerSNGQueueRecord.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/promotions/IKtvPokerPromoEligibilityTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/providers/PromotionProviderLookups.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

namespace {

// True only for a stored BOOL that is true. A missing table, a missing key or a value of another
// type, such as the number 1, counts as false, so the promotion stays enabled unless the config
// explicitly disables it.
bool AppConfigFlag(const char* pszKey)
{
    const std::shared_ptr<IKtvCommonDBAppConfigTable> spConfig = CKtvPokerLibHelpersCollection::GetDBTableAppConfig();
    CKtvVariant value;
    return spConfig && spConfig->GetValue(pszKey, value) && value.GetType() == CKtvVariant::Type::BOOL &&
           value.AsBool();
}

// Returns a copy, so the provider does not depend on the definition's lifetime. A value that is
// not a map becomes a default variant instead of being kept in a shape the later lookups do not
// expect.
CKtvVariant MapOrNone(const CKtvVariant& definition, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::Find(definition, pszKey);
    return dbread::IsMap(pValue) ? *pValue : CKtvVariant();
}

} // namespace

// The armed call captures this, so it has to be cancelled before the members it uses are gone.
CPromotionProviderZentrixPromo::~CPromotionProviderZentrixPromo() { m_phaseEndCall.Cancel(true); }

bool CPromotionProviderZentrixPromo::QueryInterface(const char* pszIID, void** ppOut)
{
    // The cast to the interface comes before the conversion to void*: with two base classes the
    // interface subobject can have another address than the provider, and the caller casts the raw
    // pointer straight back. No reference is counted here, so the provider must outlive the
    // pointer.
    if (pszIID && ppOut && std::strcmp(pszIID, IPromotionProviderItemZentrixPromo::IID) == 0) {
        *ppOut = static_cast<IPromotionProviderItemZentrixPromo*>(this);
        return true;
    }
    return TPromotionSingleItemProvider<IPromotionProviderItem>::QueryInterface(pszIID, ppOut);
}

bool CPromotionProviderZentrixPromo::InitializePromotionProvider(const CKtvVariant& definition)
{
    // The base runs first, and its refusal ends the initialisation before any member of this class
    // is written.
    if (!CPromotionProviderBase::InitializePromotionProvider(definition))
        return false;
    if (!CKtvPokerLibApplicationFactory::GetAppDatabase() || AppConfigFlag("disableZentrixPromo"))
        return false;
    m_gamesAvailabilityFilters = MapOrNone(definition, "gamesAvailabilityFilters");
    m_alternativePromoParams = MapOrNone(definition, "alternativePromoParams");
    m_tableNudgesEligibility = MapOrNone(definition, "tableNudgesEligibility");
    m_customDefData = MapOrNone(definition, "customDefData");
    promolookup::TakeText(definition, "langIdPromoTitle", m_strTitleLabel);
    promolookup::TakeText(definition, "promoTitle", m_strTitle);
    promolookup::TakeText(definition, "icon", m_strIcon);
    // These four tables are optional: each use tests for null and falls back. Only the launch
    // table decides the result of the initialisation.
    m_pEligibilityTable = promolookup::AppTable<IKtvPokerPromoEligibilityTable>(IKtvPokerPromoEligibilityTable::IID);
    m_pQueuesTable = promolookup::AppTable<IKtvPokerDBSNGQueuesTable>(IKtvPokerDBSNGQueuesTable::IID);
    m_pTournamentsTable = promolookup::AppTable<IKtvPokerDBTournamentsDataTable>(IKtvPokerDBTournamentsDataTable::IID);
    m_pTokenData = promolookup::AppTable<IKtvPokerTokenData>(IKtvPokerTokenData::IID);
    m_pLaunchTable.store(
        promolookup::AppTable<IKtvPokerDBZentrixLaunchPromoTable>(IKtvPokerDBZentrixLaunchPromoTable::IID));
    PromotionsService();
    return m_pLaunchTable.load() != nullptr;
}

void CPromotionProviderZentrixPromo::DestroyPromotionProvider()
{
    CPromotionProviderBase::DestroyPromotionProvider();
    // The getters load this pointer once into a local and test that, so the null stored here
    // cannot slip in between their test and their use.
    m_pLaunchTable.store(nullptr);
}

bool CPromotionProviderZentrixPromo::StartPromotionProvider()
{
    if (IsStarted())
        return true;
    // The provider id is the key of the eligibility record and of the broadcast payload, so there
    // is no start without it.
    const TKtvString<char> strId = ProviderId();
    if (strId.empty() || !m_pLaunchTable.load())
        return false;
    if (m_pEligibilityTable) {
        m_ullEligibilityStart.store(m_pEligibilityTable->GetPromotionStartTime(strId));
        m_ullEligibilityFinish.store(m_pEligibilityTable->GetPromotionFinishTime(strId));
        const std::shared_ptr<const CKtvVariant> spRecord = m_pEligibilityTable->GetPromotionOriginalRecord(strId);
        const CKtvVariant* pTimeBased = spRecord ? dbread::Find(*spRecord, "timebased") : nullptr;
        // The flag is written only when the record has a "timebased" entry; otherwise it keeps the
        // false that StopPromotionProvider left.
        if (pTimeBased) {
            bool bTimeBased = dbread::Bool(pTimeBased);
            // The player's jurisdiction and country can only narrow the record's flag: a true
            // becomes false unless both are active, while a false stays false. Without token data
            // the record's own value stands.
            if (bTimeBased && m_pTokenData)
                bTimeBased = m_pEligibilityTable->IsPromotionActiveByJurisdiction(strId, m_pTokenData->GetJurisdiction()) &&
                             m_pEligibilityTable->IsPromotionActiveByCountry(strId, m_pTokenData->GetCountry());
            m_bTimeBasedByEligibility.store(bTimeBased);
        }
    }
    // Reset before the provider counts as started, so that the first status message with an active
    // table differs from the last status and is announced.
    SetLastActiveStatus(false);
    SetStarted(true);
    return true;
}

// Undoes what a start and the messages after it stored, so that the next start does not see the
// old dates, the old waiting state or a past end marked as announced. The pending call is
// cancelled before the marker is reset.
bool CPromotionProviderZentrixPromo::StopPromotionProvider()
{
    m_bWaitingForGameData.store(false);
    m_bTimeBasedByEligibility.store(false);
    m_phaseEndCall.Cancel();
    {
        std::lock_guard lock(m_mutexPhaseEnd);
        m_ullPastEndAnnounced = 0;
    }
    m_ullEligibilityStart.store(0);
    m_ullEligibilityFinish.store(0);
    return CPromotionProviderBase::StopPromotionProvider();
}

bool CPromotionProviderZentrixPromo::GetProviderItemsList(std::vector<IPromotionProviderItem*>& vecItems)
{
    // The provider is its own item. It is appended without clearing the list, and the caller does
    // not own the pointer.
    vecItems.push_back(this);
    return true;
}

int CPromotionProviderZentrixPromo::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant&)
{
    // Messages that come with a sender object are ignored, and so is id 0. The result is -1 on
    // each path, handled or not.
    if (pSender || nId == 0)
        return -1;
    if (nId == GetStatusMessageId()) {
        if (m_pLaunchTable.load() && !ProviderId().empty())
            OnStatusMessage();
    } else if ((nId == ZRM_KTVPOKERLIB_JPSNG_QUEUES_BATCH_UPDATED || nId == ZRM_KTVPOKERLIB_JPSNG_QUEUE_UPDATED) &&
               m_bWaitingForGameData.load()) {
        // Queue updates matter only after a lookup failed for want of the queue. The check clears
        // the waiting flag once the queue is found, so later updates cost nothing.
        AnnounceActiveStatusChange(GetActiveStatusByTheCurrentJPGameAvailability());
    }
    return -1;
}

void CPromotionProviderZentrixPromo::OnStatusMessage()
{
    IKtvPokerDBZentrixLaunchPromoTable* pTable = m_pLaunchTable.load();
    const bool bRaw = pTable->IsActive();
    // The table's raw state is what is compared with the last status, but the announced value also
    // takes in the game's availability. A table that turned inactive is announced as false without
    // asking for the game.
    if (bRaw != GetLastActiveStatus())
        AnnounceActiveStatus(bRaw ? GetActiveStatusByTheCurrentJPGameAvailability() : false);
    // Runs on every status message of a time-based table, not just on a change, because the ending
    // time may have moved while the state stayed the same.
    if (pTable->IsTimeBased())
        SchedulePhaseEnd();
}

void CPromotionProviderZentrixPromo::SchedulePhaseEnd()
{
    const DataPtr spJackpot = m_pLaunchTable.load()->GetActiveJPGameData();
    bool bAnnouncePast = false;
    // The old call goes first, even when there is no active jackpot to replace it, so that no call
    // stays armed for a phase that is gone.
    m_phaseEndCall.Cancel();
    if (!spJackpot)
        return;
    {
        std::lock_guard lock(m_mutexPhaseEnd);
        // Both times are made signed before subtracting; an end that has passed gives a negative
        // number instead of a huge unsigned one. With an end of 1000 and a time of 940, 60 are
        // left and the call is armed with 60000.
        const int64_t llLeft =
            static_cast<int64_t>(spJackpot->m_ullEndingTime) - static_cast<int64_t>(CDateTimeUtil::GetTimestamp());
        if (llLeft > 0) {
            m_phaseEndCall.Arm(llLeft * 1000, [this] { BroadcastPhaseEnd(); });
        } else if (m_ullPastEndAnnounced != spJackpot->m_ullEndingTime) {
            // A phase that ended already is announced once; its own re-broadcast must not arm it again.
            m_ullPastEndAnnounced = spJackpot->m_ullEndingTime;
            bAnnouncePast = true;
        }
    }
    // Sent after the lock is released: the broadcast carries the status message id, so it can come
    // back through OnMessage into SchedulePhaseEnd, which takes the same non-recursive mutex.
    if (bAnnouncePast)
        BroadcastPhaseEnd();
}

void CPromotionProviderZentrixPromo::BroadcastPhaseEnd()
{
    // The payload maps the provider id to a small state map. "active" comes from the eligibility
    // dates alone, not from the launch table, and "updated" is set on each of these broadcasts.
    CKtvVariant::VariantMap state;
    state["mystery"] = std::make_shared<CKtvVariant>(false);
    state["active"] = std::make_shared<CKtvVariant>(IsPromoActiveByEligibilityDates());
    state["updated"] = std::make_shared<CKtvVariant>(true);
    CKtvVariant::VariantMap payload;
    payload[ProviderId()] = std::make_shared<CKtvVariant>(CKtvVariant(std::move(state)));
    promolookup::Broadcast(GetStatusMessageId(), CKtvVariant(std::move(payload)));
}

bool CPromotionProviderZentrixPromo::IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter)
{
    IKtvPokerDBZentrixLaunchPromoTable* pTable = m_pLaunchTable.load();
    if (!IsStarted() || !pTable)
        return false;
    // A filter narrows the answer to a table type and game, under the table's server id rather
    // than the provider id. Without a filter or an eligibility table this step is skipped.
    if (pFilter && m_pEligibilityTable &&
        !m_pEligibilityTable->IsPromotionActive(pTable->GetPromoServerId(),
                                                static_cast<ePokerTableTypes>(pFilter->m_nTableType), pFilter->m_nGameId))
        return false;
    // Either source is enough: an active table, or the eligibility flag together with the current
    // time lying inside the dates. The jackpot game's availability still has the last word.
    if (pTable->IsActive() || (m_bTimeBasedByEligibility.load() && IsPromoActiveByEligibilityDates()))
        return GetActiveStatusByTheCurrentJPGameAvailability();
    return false;
}

bool CPromotionProviderZentrixPromo::GetActiveStatusByTheCurrentJPGameAvailability()
{
    IKtvPokerDBZentrixLaunchPromoTable* pTable = m_pLaunchTable.load();
    // Without a filter map or a queue table there is nothing to check the game against, so
    // availability does not hold the promotion back.
    if (!dbread::IsMap(&m_gamesAvailabilityFilters) || !m_pQueuesTable || !pTable)
        return true;
    const int nId = pTable->GetActiveJPGameId();
    if (nId > 0)
        return IsZentrixGameAvailableForPromo(static_cast<uint32_t>(nId));
    // With no current game, a mystery or time-based promotion is still shown, while a normal one
    // is not.
    return pTable->IsMystery() || IsTimeBased();
}

bool CPromotionProviderZentrixPromo::IsZentrixGameAvailableForPromo(uint32_t nQueueId)
{
    const std::shared_ptr<CKtvPokerSNGQueueRecord> spQueue = m_pQueuesTable ? m_pQueuesTable->GetQueueById(nQueueId) : nullptr;
    // An unknown queue counts as unavailable for now. The flag makes OnMessage ask again when
    // queue data arrive.
    if (!spQueue) {
        m_bWaitingForGameData.store(true);
        return false;
    }
    m_bWaitingForGameData.store(false);
    for (const std::shared_ptr<CKtvVariant>& spTag : spQueue->GetTags()) {
        if (!spTag || spTag->GetType() != CKtvVariant::Type::STRING)
            continue;
        // A filter is a list of entries; anything else has none to fail.
        if (const CKtvVariant* pFilter = dbread::Find(m_gamesAvailabilityFilters, spTag->AsString().c_str()))
            return !dbread::IsVector(pFilter) || CKtvPokerLibHelpersCollection::IsPassedAvailabilityFilter(*pFilter, true);
    }
    return true;
}

bool CPromotionProviderZentrixPromo::IsPromoActiveByEligibilityDates()
{
    if (!m_pEligibilityTable)
        return true;
    const uint64_t ullNow = static_cast<uint64_t>(CDateTimeUtil::GetTimestamp());
    const uint64_t ullFinish = m_ullEligibilityFinish.load();
    // The start is included and the finish is not: with 100 and 200, the times 100 to 199 are
    // active. A finish of 0 means inactive, and testing it first keeps the unsigned subtraction
    // from wrapping.
    return m_ullEligibilityStart.load() <= ullNow && ullFinish > 0 && ullNow <= ullFinish - 1;
}

bool CPromotionProviderZentrixPromo::IsPromotionProviderItemActivedDynamically()
{
    IKtvPokerDBZentrixLaunchPromoTable* pTable = m_pLaunchTable.load();
    return ItemActivedDynamically(pTable ? pTable->GetPromoServerId() : TKtvString<char>(), pTable != nullptr);
}

bool CPromotionProviderZentrixPromo::IsJurisdictionMonetary()
{
    IPromotionsHelperService* pService = PromotionsService();
    return pService ? pService->IsJurisdicitonMonetary(TKtvString<char>()) : true;
}

int32_t CPromotionProviderZentrixPromo::GetPromotionProviderItemPriority()
{
    IKtvPokerDBZentrixLaunchPromoTable* pTable = m_pLaunchTable.load();
    return IsStarted() && pTable ? pTable->GetPromoPriority() : DEFAULT_PROMOTION_PRIORITY;
}

uint64_t CPromotionProviderZentrixPromo::GetPromotionProviderItemExpireDate()
{
    IKtvPokerDBZentrixLaunchPromoTable* pTable = m_pLaunchTable.load();
    return pTable ? pTable->GetPromotionExpireDate() : 0;
}

// Finds an override in the "timebased" block, and only while the promotion is time based. On
// success pOut points into this provider's own copy, so it must not be freed; on failure it is
// left untouched, which is why callers set it to null first.
bool CPromotionProviderZentrixPromo::GetAlternativeParam(const char* pszName, const CKtvVariant*& pOut)
{
    if (!IsTimeBased() || !dbread::IsMap(&m_alternativePromoParams))
        return false;
    const CKtvVariant* pTimeBased = dbread::Find(m_alternativePromoParams, "timebased");
    const CKtvVariant* pValue = pTimeBased ? dbread::Find(*pTimeBased, pszName) : nullptr;
    if (!pValue)
        return false;
    pOut = pValue;
    return true;
}

TKtvString<char> CPromotionProviderZentrixPromo::GetAlternativeStrParam(const char* pszName,
                                                                        const TKtvString<char>& strFallback)
{
    const CKtvVariant* pValue = nullptr;
    // An override that is empty or not a string does not hide the definition's own text.
    if (GetAlternativeParam(pszName, pValue) && pValue->GetType() == CKtvVariant::Type::STRING &&
        !pValue->AsString().empty())
        return pValue->AsString();
    return strFallback;
}

bool CPromotionProviderZentrixPromo::GetPromotionProviderItemTitle(TKtvString<char>& strTitle)
{
    // A label, whether override or definition, comes before any plain title. When a label exists
    // the result is true even if there is no localizer, and the title is then empty.
    const TKtvString<char> strLabel = GetAlternativeStrParam("langIdPromoTitle", m_strTitleLabel);
    if (!strLabel.empty()) {
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        const libzarn::CLangLocalizer* pLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
        strTitle = pLocalizer ? pLocalizer->GetText(strLabel, false) : TKtvString<char>();
        return true;
    }
    const TKtvString<char> strText = GetAlternativeStrParam("promoTitle", m_strTitle);
    if (strText.empty())
        return false;
    strTitle = strText;
    return true;
}

bool CPromotionProviderZentrixPromo::GetPromotionProviderItemIconId(TKtvString<char>& strIconId)
{
    IKtvAppGlobalThemeService* pTheme = CKtvPokerLibHelpersCollection::GetAppGlobalThemeService();
    CKtvVariant* pIcons = nullptr;
    if (pTheme && pTheme->GetActiveThemeCustomProperty("promoProviderIcons", pIcons) && pIcons) {
        const CKtvVariant* pSet = dbread::Find(*pIcons, "zentpromoCPIcons");
        if (dbread::IsMap(pSet)) {
            // Time based is asked before mystery, so it wins when both hold. A kind without a
            // string icon falls back to the set's "default", and without that to the override or
            // the definition's icon below.
            const char* pszKind = IsTimeBased() ? "timeBased" : (IsMystery() ? "mystery" : nullptr);
            const CKtvVariant* pIcon = pszKind ? dbread::Find(*pSet, pszKind) : nullptr;
            if (!pIcon || pIcon->GetType() != CKtvVariant::Type::STRING)
                pIcon = dbread::Find(*pSet, "default");
            if (pIcon && pIcon->GetType() == CKtvVariant::Type::STRING) {
                strIconId = pIcon->AsString();
                return true;
            }
        }
    }
    const TKtvString<char> strIcon = GetAlternativeStrParam("icon", m_strIcon);
    if (strIcon.empty())
        return false;
    strIconId = strIcon;
    return true;
}

const CKtvVariant* CPromotionProviderZentrixPromo::GetPromotionProviderItemCustomDefData()
{
    const CKtvVariant* pAlternative = nullptr;
    if (GetAlternativeParam("customDefData", pAlternative))
        return pAlternative;
    return &m_customDefData;
}

int64_t CPromotionProviderZentrixPromo::GetPromotionProviderItemProgressData()
{
    IKtvPokerDBZentrixLaunchPromoTable* pTable = m_pLaunchTable.load();
    // Mystery and time-based promotions have no progress to count; they return the pair -1 and 0,
    // as does a missing table.
    if (!pTable || pTable->IsMystery() || IsTimeBased())
        return IKtvPokerDBPromotionTable::PackProgress(-1, 0);
    std::vector<DataPtr> vecRecords;
    pTable->GetPromotionRecords(vecRecords);
    int64_t llHits = 0;
    int64_t llRounds = 0;
    for (const DataPtr& spRecord : vecRecords) {
        // Only records whose game is currently available are counted; a null record is skipped.
        // Hits and entries of 3/10 and 2/5 add up to 5/15. The sums are 64 bits wide and are
        // narrowed to 32 when packed.
        if (!spRecord || !IsZentrixGameAvailableForPromo(static_cast<uint32_t>(spRecord->m_iTemplateId)))
            continue;
        llHits += spRecord->m_uHitCount;
        llRounds += spRecord->m_uEntryCount;
    }
    return IKtvPokerDBPromotionTable::PackProgress(static_cast<int32_t>(llHits), static_cast<int32_t>(llRounds));
}

bool CPromotionProviderZentrixPromo::IsMystery()
{
    IKtvPokerDBZentrixLaunchPromoTable* pTable = m_pLaunchTable.load();
    return pTable && pTable->IsMystery();
}

bool CPromotionProviderZentrixPromo::IsTimeBased()
{
    IKtvPokerDBZentrixLaunchPromoTable* pTable = m_pLaunchTable.load();
    if (!pTable)
        return false;
    // Either the eligibility record or the table can make the promotion time based, but without
    // the table the answer is false even when the record's flag is set.
    return m_bTimeBasedByEligibility.load() || pTable->IsTimeBased();
}

int CPromotionProviderZentrixPromo::GetActiveJPGameId()
{
    IKtvPokerDBZentrixLaunchPromoTable* pTable = m_pLaunchTable.load();
    // -1 stands for no table; the availability check treats any id that is not above 0 as no
    // current game.
    return pTable ? pTable->GetActiveJPGameId() : -1;
}

void CPromotionProviderZentrixPromo::GetPromotionRecords(std::vector<DataPtr>& vecRecords)
{
    if (IKtvPokerDBZentrixLaunchPromoTable* pTable = m_pLaunchTable.load())
        pTable->GetPromotionRecords(vecRecords);
}

uint64_t CPromotionProviderZentrixPromo::GetNextRoundStartsTime()
{
    IKtvPokerDBZentrixLaunchPromoTable* pTable = m_pLaunchTable.load();
    return pTable ? pTable->GetNextRoundStartsTime() : 0;
}

CPromotionProviderZentrixPromo::DataPtr CPromotionProviderZentrixPromo::GetPromotionDataBySngId(uint32_t nQueueId)
{
    IKtvPokerDBZentrixLaunchPromoTable* pTable = m_pLaunchTable.load();
    return pTable ? pTable->GetPromotionDataBySngId(static_cast<int>(nQueueId)) : nullptr;
}

CPromotionProviderZentrixPromo::DataPtr CPromotionProviderZentrixPromo::GetActiveJPGameData()
{
    IKtvPokerDBZentrixLaunchPromoTable* pTable = m_pLaunchTable.load();
    return pTable ? pTable->GetActiveJPGameData() : nullptr;
}

CPromotionProviderZentrixPromo::DataPtr CPromotionProviderZentrixPromo::GetNextAvailableTimeBasedJPGameData()
{
    IKtvPokerDBZentrixLaunchPromoTable* pTable = m_pLaunchTable.load();
    return pTable ? pTable->GetNextAvailableTimeBasedJPGameData() : nullptr;
}

bool CPromotionProviderZentrixPromo::HasJPEntriesData()
{
    // A known next round is enough, even while no jackpot game is active.
    return GetNextRoundStartsTime() != 0 || GetActiveJPGameData() != nullptr;
}

} // namespace ktvpokerlib
