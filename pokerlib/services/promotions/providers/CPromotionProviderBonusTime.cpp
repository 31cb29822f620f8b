// The bonus-time provider: the period of the "bonustime" pushes, the activity by period and market, the
// verification of finished multiplier games with "verifytokenstatus", the tokens it grants, and the re-sends when
// the application comes back.

#include "pokerlib/services/promotions/providers/CPromotionProviderBonusTime.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "framework/app/CBoss.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/connection/PokerApiHelpers.h"
#include "pokerlib/connection/PokerApiJID.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/promotions/IKtvPokerPromoEligibilityTable.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/providers/CTokensTiersPromoGameProviderItem.h"
#include "pokerlib/services/promotions/providers/PromotionProviderLookups.h"
#include "pokerlib/services/xmpp/CXmppConnectionManager.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

// The queue ids of a list; anything not a whole number in the 32-bit range is dropped, never truncated.
std::vector<uint32_t> QueueIds(const CKtvVariant* pList)
{
    std::vector<uint32_t> vecIds;
    if (!dbread::IsVector(pList))
        return vecIds;
    for (const auto& spValue : pList->AsVector()) {
        const CKtvVariant* pValue = spValue.get();
        if (!dbread::IsNumber(pValue) || pValue->GetType() == CKtvVariant::Type::FLOAT ||
            pValue->GetType() == CKtvVariant::Type::DOUBLE)
            continue;
        const bool bUnsigned = pValue->GetType() == CKtvVariant::Type::UINT64;
        const uint64_t ullId = pValue->AsUInt64();
        // A signed value is tested for its sign first, since a negative one has no meaning as an
        // unsigned id. 4294967295 is kept, 4294967296 and -1 are dropped.
        if ((bUnsigned || pValue->AsInt64() >= 0) && ullId <= std::numeric_limits<uint32_t>::max())
            vecIds.push_back(static_cast<uint32_t>(ullId));
    }
    return vecIds;
}

// Entries that are not numbers are skipped, so the result can be shorter than the list; order and
// duplicates are kept.
std::vector<int32_t> PrizeIds(const CKtvVariant* pList)
{
    std::vector<int32_t> vecPrizes;
    if (!dbread::IsVector(pList))
        return vecPrizes;
    for (const auto& spValue : pList->AsVector())
        if (dbread::IsNumber(spValue.get()))
            vecPrizes.push_back(dbread::Int(spValue.get()));
    return vecPrizes;
}

} // namespace

CPromotionProviderBonusTime::CPromotionProviderBonusTime() { PromotionsService(); }

CPromotionProviderBonusTime::~CPromotionProviderBonusTime()
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance(); pBoss && m_spResumeListener)
        pBoss->RemoveEventListener(m_spResumeListener);
    // The resume listener runs its handler through this token, so ending it keeps a late event
    // from reaching the destroyed provider.
    m_life.End();
}

bool CPromotionProviderBonusTime::QueryInterface(const char* pszIID, void** ppOut)
{
    // The ids are compared by content, so both pointers are checked before strcmp. The cast
    // matters: the class has two interface bases, and the caller reads the void pointer back as
    // the one it asked for.
    if (pszIID && ppOut && std::strcmp(pszIID, IBonusTimePromotionProviderItem::IID) == 0) {
        *ppOut = static_cast<IBonusTimePromotionProviderItem*>(this);
        return true;
    }
    return TPromotionSingleItemProvider<IPromotionProviderItem>::QueryInterface(pszIID, ppOut);
}

bool CPromotionProviderBonusTime::InitializePromotionProvider(const CKtvVariant& definition)
{
    // The promotions service registers after making its providers: it is looked up on first use.
    if (!CPromotionProviderBase::InitializePromotionProvider(definition))
        return false;
    // Without a database the three table pointers stay null. The provider still initializes, but
    // then it is never active, keeps its default priority and finds no eligible queue.
    if (CKtvPokerLibApplicationFactory::GetAppDatabase()) {
        m_pEligibilityTable = static_cast<IKtvPokerPromoEligibilityTable*>(FindAppTable(IKtvPokerPromoEligibilityTable::IID));
        m_pTokenData = static_cast<IKtvPokerTokenData*>(FindAppTable(IKtvPokerTokenData::IID));
        m_pQueuesTable = static_cast<IKtvPokerDBSNGQueuesTable*>(FindAppTable(IKtvPokerDBSNGQueuesTable::IID));
    }
    return true;
}

// Starting twice is harmless, as the second call returns before a second listener is made. An
// empty provider id is refused because pushes, eligibility and priority are all looked up by that
// id.
bool CPromotionProviderBonusTime::StartPromotionProvider()
{
    if (IsStarted())
        return true;
    if (ProviderId().empty())
        return false;
    // The listener can outlive this object, so the lambda carries a weak life token beside the raw
    // pointer and goes through it before touching any member.
    CKtvLifeToken::Weak life = m_life.GetWeak();
    auto spListener = libzarn::CEventListener::Create(libzarn::CEvent::EVENT_APP_RESUME, [this, life](libzarn::IEvent* p) {
        life.RunIfAlive([&] { OnAppResumeEventHandler(p); });
    });
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->AddEventListener(spListener);
    {
        Lock lock(m_mutex);
        m_spResumeListener = spListener;
    }
    // The last status is reset before the provider counts as started, so the first activity check
    // after a start is compared with inactive and not with a status from an earlier run.
    SetLastActiveStatus(false);
    SetStarted(true);
    return true;
}

bool CPromotionProviderBonusTime::StopPromotionProvider()
{
    if (IsStarted()) {
        // The default value also means "not read yet", so the next start reads the priority again.
        m_nCachedPriority.store(DEFAULT_PROMOTION_PRIORITY);
        SetLastActiveStatus(false);
        std::shared_ptr<libzarn::CEventListener> spListener;
        {
            Lock lock(m_mutex);
            // The listener is moved out under the lock and removed from the boss after it, so the
            // boss is not called while the provider's lock is held.
            spListener = std::move(m_spResumeListener);
            m_mapPendingVerifications.clear();
            m_mapTokens.clear();
            m_spPromoData.reset();
        }
        if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance(); pBoss && spListener)
            pBoss->RemoveEventListener(spListener);
    }
    return CPromotionProviderBase::StopPromotionProvider();
}

bool CPromotionProviderBonusTime::GetProviderItemsList(std::vector<IPromotionProviderItem*>& vecItems)
{
    vecItems.push_back(static_cast<IPromotionProviderItem*>(this));
    return true;
}

// Only messages without a sender are handled, and only between start and stop. The result is -1
// for handled messages too.
int CPromotionProviderBonusTime::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    if (pSender || !IsStarted())
        return -1;
    if (nId == ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED)
        HandleServerMessage(data);
    else if (nId == ZRM_KTVPOKERLIB_BONUSTIME_BROKEN_GAME_CHANGED)
        OnBrokenGameChanged(data);
    return -1;
}

// Expects a map with "data", which holds a "tags" list and a "payLoad" map. The first tag picks
// the handler: the provider's own id brings a new period, "verifytokenstatus" an answer to a
// verification. A message of another shape is dropped silently.
void CPromotionProviderBonusTime::HandleServerMessage(const CKtvVariant& message)
{
    if (message.GetType() != CKtvVariant::Type::VARIANT_PTR || !message.AsVariantPtr())
        return;
    const CKtvVariant* pData = dbread::Find(*message.AsVariantPtr(), "data");
    const CKtvVariant* pTags = pData ? dbread::Find(*pData, "tags") : nullptr;
    const CKtvVariant* pPayload = pData ? dbread::Find(*pData, "payLoad") : nullptr;
    if (!dbread::IsVector(pTags) || !dbread::IsMap(pPayload))
        return;
    const CKtvVariant* pTag = dbread::At(*pTags, 0);
    if (!pTag || pTag->GetType() != CKtvVariant::Type::STRING)
        return;
    const TKtvString<char> strTag = pTag->AsString();
    if (strTag == ProviderId()) {
        HandlePayLoadData(*pPayload);
    } else if (strTag == "verifytokenstatus") {
        // The second tag is optional. When it is missing or not a string the kind is empty, which
        // the handler does not take for an error.
        const CKtvVariant* pKind = dbread::At(*pTags, 1);
        HandleVerifyTokenStatusMessage(*pPayload, pKind && pKind->GetType() == CKtvVariant::Type::STRING
                                                      ? pKind->AsString()
                                                      : TKtvString<char>());
    }
}

bool CPromotionProviderBonusTime::HandlePayLoadData(const CKtvVariant& payLoad)
{
    if (!dbread::IsMap(&payLoad) || payLoad.AsMap().empty())
        return false;
    // The new record is filled before the lock is taken and then replaces the old one whole.
    // Nothing is merged, so a field absent from this push does not keep its value from the last
    // one.
    auto spData = std::make_shared<SBonusTimePromoData>();
    spData->m_ullStart = dbread::UInt64(dbread::Find(payLoad, "start"));
    spData->m_ullEnd = dbread::UInt64(dbread::Find(payLoad, "end"));
    promolookup::TakeText(payLoad, "theme", spData->m_strTheme);
    spData->m_strThemeLowercase = spData->m_strTheme;
    spData->m_strThemeLowercase.ToLower();
    // A count that is missing or not a number leaves the default of the record in place.
    if (const CKtvVariant* pTotal = dbread::Find(payLoad, "totalGames"); dbread::IsNumber(pTotal))
        spData->m_nTotalGames = dbread::Int(pTotal);
    if (const CKtvVariant* pPlayed = dbread::Find(payLoad, "playedGames"); dbread::IsNumber(pPlayed))
        spData->m_nPlayedGames = dbread::Int(pPlayed);
    spData->m_nBrokenGame = dbread::Int(dbread::Find(payLoad, "brokenGame"));
    // Only this list is read from the push. A table type without an entry in the map gets an empty
    // list from EligibleGames.
    if (const CKtvVariant* pEligible = dbread::Find(payLoad, "eligibleGames"); dbread::IsMap(pEligible))
        if (const CKtvVariant* pZentrix = dbread::Find(*pEligible, "zentrixs"))
            spData->m_mapEligibleGames[POKER_TABLE_TYPE_ZENTRIX] = QueueIds(pZentrix);
    spData->m_vecPrizes = PrizeIds(dbread::Find(payLoad, "prizes"));
    {
        Lock lock(m_mutex);
        m_spPromoData = std::move(spData);
    }
    promolookup::Broadcast(ZRM_KTVPOKERLIB_BONUSTIME_PROMO_UPDATED, CKtvVariant());
    // Called for its side effect: the new period may switch the promotion on or off, and the check
    // announces such a change. It must come after the record is stored, or it would judge the old
    // period.
    IsPromotionProviderItemActive(nullptr);
    return true;
}

void CPromotionProviderBonusTime::OnBrokenGameChanged(const CKtvVariant& payload)
{
    if (!dbread::IsNumber(&payload))
        return;
    const int32_t nBroken = dbread::Int(&payload);
    {
        Lock lock(m_mutex);
        // Without a period there is no record to change, and an unchanged value returns here so
        // that listeners get no needless update.
        if (!m_spPromoData || m_spPromoData->m_nBrokenGame == nBroken)
            return;
        // Readers hold copies of the record, so a changed one replaces it.
        auto spChanged = std::make_shared<SBonusTimePromoData>(*m_spPromoData);
        spChanged->m_nBrokenGame = nBroken;
        m_spPromoData = std::move(spChanged);
    }
    promolookup::Broadcast(ZRM_KTVPOKERLIB_BONUSTIME_PROMO_UPDATED, CKtvVariant());
}

void CPromotionProviderBonusTime::HandleVerifyTokenStatusMessage(const CKtvVariant& payLoad,
                                                                 const TKtvString<char>& strResultKind)
{
    const CKtvVariant* pInstance = dbread::Find(payLoad, "instance");
    if (!pInstance)
        return;
    const TKtvString<char> strInstance = dbread::String(pInstance);
    const CKtvVariant* pToken = dbread::Find(payLoad, "token");
    // Success needs both a token and a kind other than "error". A token with an empty kind is
    // accepted; a token sent with "error" is not stored.
    const bool bSuccess = pToken && strResultKind != "error";
    CKtvVariant::VariantMap answer;
    answer["instance"] = std::make_shared<CKtvVariant>(strInstance);
    {
        Lock lock(m_mutex);
        // Any answer ends the wait, a failed one too, so a refused verification is not sent again
        // on the next resume.
        m_mapPendingVerifications.erase(strInstance);
        if (bSuccess && !strInstance.empty())
            m_mapTokens[strInstance] = dbread::String(pToken);
    }
    if (!bSuccess)
        answer["error"] = std::make_shared<CKtvVariant>(true);
    // Sent after the token is stored, so a listener can take it at once with
    // RetrieveBonusGameTokenForTable. The message carries only the instance and, on failure,
    // "error"; the token itself is not in it.
    promolookup::Broadcast(ZRM_KTVPOKERLIB_BONUSTIME_TOKEN_STATUS_VERIFIED, CKtvVariant(std::move(answer)));
}

void CPromotionProviderBonusTime::OnAppResumeEventHandler(libzarn::IEvent*)
{
    std::map<TKtvString<char>, PendingVerification> mapPending;
    {
        Lock lock(m_mutex);
        // The map is swapped out because NotifyZentrixGameFinished writes to the same member. The
        // loop then walks a private copy without the lock, and an entry that passes the checks
        // there is put back as pending.
        mapPending.swap(m_mapPendingVerifications);
    }
    for (const auto& [strInstance, pending] : mapPending)
        NotifyZentrixGameFinished(strInstance, pending.first, pending.second);
}

bool CPromotionProviderBonusTime::IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter)
{
    if (!IsStarted())
        return false;
    const TKtvString<char> strId = ProviderId();
    // A filter asks about one table or game. Its refusal returns before the announcement below, so
    // a question about a single table does not change the status of the whole promotion.
    if (pFilter && m_pEligibilityTable &&
        !m_pEligibilityTable->IsPromotionActive(strId, static_cast<ePokerTableTypes>(pFilter->m_nTableType),
                                                pFilter->m_nGameId))
        return false;
    // Without the eligibility rules or the player's token nothing tells the market: not eligible.
    const bool bEligible = m_pEligibilityTable && m_pTokenData &&
                           m_pEligibilityTable->IsPromotionActiveByJurisdiction(strId, m_pTokenData->GetJurisdiction()) &&
                           m_pEligibilityTable->IsPromotionActiveByCountry(strId, m_pTokenData->GetCountry());
    Lock lock(m_mutex);
    // A negative timestamp is raised to 0 first, as the cast would turn it into a huge time.
    const uint64_t ullNow = static_cast<uint64_t>(std::max<int64_t>(0, CDateTimeUtil::GetTimestamp()));
    // The start belongs to the period and the end does not: with start 100 and end 200 it is
    // active at 100 and 199 but not at 200.
    const bool bActive =
        bEligible && m_spPromoData && m_spPromoData->m_ullStart <= ullNow && ullNow < m_spPromoData->m_ullEnd;
    // Still under the lock, which keeps the status and the period it was judged by together. The
    // mutex is recursive, so code reached from here on this thread may lock it again.
    AnnounceActiveStatusChange(bActive);
    return bActive;
}

bool CPromotionProviderBonusTime::IsJurisdictionMonetary()
{
    IPromotionsHelperService* pService = PromotionsService();
    // A missing service counts as monetary.
    return !pService || pService->IsJurisdicitonMonetary(TKtvString<char>());
}

// Reads the priority from the player's token data once and caches it until the provider stops.
// While the token data holds no number for this id, the cache stays at the default and each call
// looks again.
int32_t CPromotionProviderBonusTime::GetPromotionProviderItemPriority()
{
    const TKtvString<char> strId = ProviderId();
    if (!IsStarted() || m_nCachedPriority.load() != DEFAULT_PROMOTION_PRIORITY || !m_pTokenData || strId.empty())
        return m_nCachedPriority.load();
    CKtvVariant priorities;
    if (m_pTokenData->GetParameter("promopriority", priorities)) {
        const CKtvVariant* pValue = dbread::Find(priorities, strId.c_str());
        if (dbread::IsNumber(pValue))
            m_nCachedPriority.store(dbread::Int(pValue, DEFAULT_PROMOTION_PRIORITY));
    }
    return m_nCachedPriority.load();
}

// Gives 0 while no period has been received.
uint64_t CPromotionProviderBonusTime::GetPromotionProviderItemExpireDate()
{
    Lock lock(m_mutex);
    return m_spPromoData ? m_spPromoData->m_ullEnd : 0;
}

bool CPromotionProviderBonusTime::GetPromotionProviderItemTitle(TKtvString<char>& strTitle)
{
    TKtvString<char> strLabel;
    TKtvString<char> strText;
    TitleTexts(false, strLabel, strText);
    if (strLabel.empty())
        return ItemTitle(strTitle);
    // A label that does not fit the one theme text is looked up as it is.
    strTitle = LocalisedText(CTokensTiersPromoGameProviderItem::TitleKey(strLabel, GetThemeLowercase()));
    // True even when the lookup fell back to the plain label; only an empty label leaves the
    // answer to ItemTitle.
    return true;
}

// Packs two counts into one value, the total in the high 32 bits and the played games in the low
// 32. A total of 5 with 2 played gives 5 * 4294967296 + 2 = 21474836482. Without a record or a
// positive total the result is -1.
int64_t CPromotionProviderBonusTime::GetPromotionProviderItemProgressData()
{
    Lock lock(m_mutex);
    if (!m_spPromoData || m_spPromoData->m_nTotalGames <= 0)
        return -1;
    const uint64_t ullTotal = static_cast<uint32_t>(m_spPromoData->m_nTotalGames);
    // Goes through uint32_t so that a negative count cannot spread its sign bits over the total in
    // the high half.
    const uint64_t ullPlayed = static_cast<uint32_t>(m_spPromoData->m_nPlayedGames);
    return static_cast<int64_t>((ullTotal << 32) | ullPlayed);
}

bool CPromotionProviderBonusTime::IsPromotionProviderItemActivedDynamically()
{
    return ItemActivedDynamically(ProviderId(), true);
}

// The key passed in is ignored, here and in ActivatePromotionByUser: the provider has one item,
// known by its own id.
bool CPromotionProviderBonusTime::IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>&, bool)
{
    return ItemNeedsActivationByUser(ProviderId(), true);
}

bool CPromotionProviderBonusTime::ActivatePromotionByUser(const TKtvString<char>&)
{
    return ItemActivateByUser(ProviderId(), true);
}

// An empty result means that no period has been received; a period that names no theme gives the
// default theme.
TKtvString<char> CPromotionProviderBonusTime::GetTheme()
{
    Lock lock(m_mutex);
    if (!m_spPromoData)
        return {};
    return m_spPromoData->m_strTheme.empty() ? TKtvString<char>(THEME_DEFAULT) : m_spPromoData->m_strTheme;
}

TKtvString<char> CPromotionProviderBonusTime::GetThemeLowercase()
{
    Lock lock(m_mutex);
    if (!m_spPromoData)
        return {};
    return m_spPromoData->m_strThemeLowercase.empty() ? TKtvString<char>(THEME_DEFAULT)
                                                       : m_spPromoData->m_strThemeLowercase;
}

// Copies the whole record under the lock, so the caller's data stays consistent when a push
// replaces the period. On false the output is left untouched.
bool CPromotionProviderBonusTime::GetPromoData(SBonusTimePromoData& dataOut)
{
    Lock lock(m_mutex);
    if (!m_spPromoData)
        return false;
    dataOut = *m_spPromoData;
    return true;
}

// Tokens count only while the promotion is both activated and active. The map is not touched here,
// so a token kept through an inactive spell can be taken once both hold again.
bool CPromotionProviderBonusTime::TokenUsable()
{
    return IsPromotionProviderItemActivedDynamically() && IsPromotionProviderItemActive(nullptr);
}

bool CPromotionProviderBonusTime::IsBonusGameAvailableForTheTable(const TKtvString<char>& strInstance)
{
    if (!TokenUsable())
        return false;
    Lock lock(m_mutex);
    // Looks without taking, and reserves nothing: another thread may retrieve the token before the
    // caller does.
    return m_mapTokens.count(strInstance) != 0;
}

bool CPromotionProviderBonusTime::RetrieveBonusGameTokenForTable(const TKtvString<char>& strInstance,
                                                                 TKtvString<char>& strToken)
{
    if (!TokenUsable())
        return false;
    Lock lock(m_mutex);
    const auto it = m_mapTokens.find(strInstance);
    if (it == m_mapTokens.end())
        return false;
    strToken = it->second;
    // Taking a token removes it under the same lock as the lookup, so two callers cannot get the
    // same one and a second call for the instance returns false.
    m_mapTokens.erase(it);
    return true;
}

// Returns a copy, so callers can walk it without the lock while a push replaces the record.
std::vector<uint32_t> CPromotionProviderBonusTime::EligibleGames(ePokerTableTypes eTableType)
{
    Lock lock(m_mutex);
    if (!m_spPromoData)
        return {};
    const auto it = m_spPromoData->m_mapEligibleGames.find(eTableType);
    return it == m_spPromoData->m_mapEligibleGames.end() ? std::vector<uint32_t>() : it->second;
}

uint32_t CPromotionProviderBonusTime::GetFirstEligibleGameId(ePokerTableTypes eTableType)
{
    if ((eTableType != POKER_TABLE_TYPE_SNG && eTableType != POKER_TABLE_TYPE_ZENTRIX) || !m_pQueuesTable)
        return 0;
    // The order of the push decides, and ids that the queues table does not know are passed over.
    // With 7 and 9 pushed and only 9 known, the result is 9; 0 means none.
    for (uint32_t uId : EligibleGames(eTableType))
        if (m_pQueuesTable->GetQueueById(uId))
            return uId;
    return 0;
}

bool CPromotionProviderBonusTime::IsZentrixGameEligible(uint32_t uQueueId)
{
    const std::vector<uint32_t> vecIds = EligibleGames(POKER_TABLE_TYPE_ZENTRIX);
    return std::find(vecIds.begin(), vecIds.end(), uQueueId) != vecIds.end();
}

// Asks the server to verify a finished game. It refuses, and remembers nothing, when the promotion
// is not usable, there is no connection manager, the instance is empty or the queue is not in the
// eligible list.
bool CPromotionProviderBonusTime::NotifyZentrixGameFinished(const TKtvString<char>& strInstance, uint32_t uQueueId,
                                                            uint64_t ullTournamentId)
{
    if (!IsPromotionProviderItemActive(nullptr) || !IsPromotionProviderItemActivedDynamically())
        return false;
    std::shared_ptr<CXmppConnectionManager> spManager = CKtvPokerLibApplicationFactory::GetXmppConnectionManager();
    if (!spManager || strInstance.empty() || !IsZentrixGameEligible(uQueueId))
        return false;
    CKtvObject params;
    params.SetParameter("gameId", ProviderId());
    params.SetParameter("instance", strInstance);
    params.SetParameter("sngid", uQueueId);
    params.SetParameter("trid", static_cast<unsigned long long>(ullTournamentId));
    {
        Lock lock(m_mutex);
        // Stored before the request goes out, so that a fast answer on another thread finds the
        // entry and erases it. Stored afterwards, an answered game would stay pending and be sent
        // again on resume. A second call for the same instance overwrites the entry.
        m_mapPendingVerifications[strInstance] = PendingVerification(uQueueId, ullTournamentId);
    }
    // The entry stays pending whatever the delivery reports, so the next resume tries it again.
    return pokerapi::helpers::DeliverRequest(pokerapi::helpers::CreateAction("verifytokenstatus", params),
                                             pokerapi::JID::PROMOGAME, false);
}

} // namespace ktvpokerlib
