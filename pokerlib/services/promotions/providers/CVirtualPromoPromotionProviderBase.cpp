/*
 * Acts as a promotion provider and as its own single item, active between a start and a finish
 * time read from the eligibility table. StartPromotionProvider checks the period and the player's
 * market, then arms a timed call for the next edge of the period. That call posts a message, which
 * OnMessage passes to OnActivityTimer to re-arm, announce a change or stop. Stopping returns the
 * period, priority and market fields to their idle values. The texts and the rule record are read
 * under m_mutex, while the times, priority and market flag are also read without it.
 */
#include "pokerlib/services/promotions/providers/CVirtualPromoPromotionProviderBase.h"

#include <algorithm>

#include "framework/app/CBoss.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/promotions/IKtvPokerPromoEligibilityTable.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

namespace {

uint64_t Now() { return static_cast<uint64_t>(CDateTimeUtil::GetTimestamp()); }

void TakeText(const CKtvVariant& definition, const char* pszKey, TKtvString<char>& strOut)
{
    strOut = dbread::String(dbread::Find(definition, pszKey));
}

// Exact text match; anything but a vector gives false, and null or non-text entries are passed
// over.
bool ListHolds(const CKtvVariant* pList, const TKtvString<char>& strText)
{
    if (!dbread::IsVector(pList))
        return false;
    const auto& vec = pList->AsVector();
    return std::any_of(vec.begin(), vec.end(), [&](const auto& spValue) {
        return spValue && spValue->GetType() == CKtvVariant::Type::STRING && spValue->AsString() == strText;
    });
}

} // namespace

CVirtualPromoPromotionProviderBase::CVirtualPromoPromotionProviderBase() { PromotionsService(); }

CVirtualPromoPromotionProviderBase::~CVirtualPromoPromotionProviderBase() { m_activityCall.Cancel(true); }

int CVirtualPromoPromotionProviderBase::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    // The timed call posts with a null sender, so a message that has one is not ours. -1 leaves a
    // message unhandled, 0 marks it as taken.
    if (pSender || nId != ZRM_KTVPOKERLIB_VIRTUAL_PROMO_ACTIVITY_DUE || !IsCurrentActivityPost(data))
        return -1;
    OnActivityTimer();
    return 0;
}

// Another provider's post, or one from an arming that a later one or a stop replaced, is not this one's.
bool CVirtualPromoPromotionProviderBase::IsCurrentActivityPost(const CKtvVariant& data)
{
    const CKtvVariant* pId = dbread::Find(data, "id");
    const CKtvVariant* pGeneration = dbread::Find(data, "generation");
    if (!pId || pId->GetType() != CKtvVariant::Type::STRING || !pGeneration)
        return false;
    return pId->AsString() == ProviderId() &&
           dbread::Int64(pGeneration, -1) == static_cast<int64_t>(m_ullActivityGeneration.load());
}

bool CVirtualPromoPromotionProviderBase::InitializePromotionProvider(const CKtvVariant& definition)
{
    // The eligibility table is needed for every later step, so without it the base is not even
    // initialised.
    m_pEligibilityTable = static_cast<IKtvPokerPromoEligibilityTable*>(FindAppTable(IKtvPokerPromoEligibilityTable::IID));
    if (!m_pEligibilityTable || !CPromotionProviderBase::InitializePromotionProvider(definition))
        return false;
    std::lock_guard lock(m_mutex);
    // These texts replace the general ones only for a non-monetary market; LabelledText makes the
    // choice.
    TakeText(definition, "readMoreLinkId", m_strReadMoreLinkId);
    TakeText(definition, "langIdPromoTitleNonMonetary", m_strNonMonetaryTitleLabel);
    TakeText(definition, "promoTitleNonMonetary", m_strNonMonetaryTitle);
    TakeText(definition, "langIdPromoSubTitleNonMonetary", m_strNonMonetarySubTitleLabel);
    TakeText(definition, "promoSubTitleNonMonetary", m_strNonMonetarySubTitle);
    return true;
}

bool CVirtualPromoPromotionProviderBase::StartPromotionProvider()
{
    std::lock_guard lock(m_mutex);
    const TKtvString<char> strId = ProviderId();
    if (IsStarted() || !m_pEligibilityTable || strId.empty())
        return false;
    const uint64_t ullNow = Now();
    const uint64_t ullStart = m_pEligibilityTable->GetPromotionStartTime(strId);
    const uint64_t ullFinish = m_pEligibilityTable->GetPromotionFinishTime(strId);
    // A missing start, an empty or reversed period and one already over are refused, but a future
    // one is accepted. At time 100 the period 200 to 300 starts and waits, while 50 to 100 is
    // refused.
    if (ullStart == 0 || ullFinish <= ullStart || ullFinish <= ullNow)
        return false;
    if (!MarketsAllowStart(strId)) {
        // Undoes what MarketsAllowStart may have written before it refused, giving the same values
        // a stop leaves.
        m_bJurisdictionMonetary.store(true);
        m_spRuleRecord.reset();
        return false;
    }
    // The times must be stored before SetupActivityTimer, which reads them. The lock is held until
    // SetStarted, so a timer message that comes at once waits and does not find the provider still
    // stopped.
    m_ullStartTime.store(ullStart);
    m_ullFinishTime.store(ullFinish);
    SetLastActiveStatus(false);
    SetupActivityTimer();
    SetStarted(true);
    return true;
}

bool CVirtualPromoPromotionProviderBase::MarketsAllowStart(const TKtvString<char>& strId)
{
    // Without the service the flag keeps the value it had.
    if (IPromotionsHelperService* pService = PromotionsService())
        m_bJurisdictionMonetary.store(pService->IsJurisdicitonMonetary(TKtvString<char>()));
    const bool bMonetaryOnly = m_pEligibilityTable->IsMonetaryMarketsOnly(strId);
    const bool bNonMonetaryOnly = m_pEligibilityTable->IsNonMonetaryMarketsOnly(strId);
    const bool bMonetary = m_bJurisdictionMonetary.load();
    if ((bMonetary && bNonMonetaryOnly) || (!bMonetary && bMonetaryOnly))
        return false;
    const std::shared_ptr<IKtvPokerTokenData> spToken = CKtvPokerLibHelpersCollection::GetDBTableToken();
    // With no token data the market cannot be checked, so the start is allowed, and no rule record
    // is kept.
    if (!spToken)
        return true;
    const TKtvString<char> strJurisdiction = spToken->GetJurisdiction();
    if (!m_pEligibilityTable->IsPromotionActiveByJurisdiction(strId, strJurisdiction) ||
        !m_pEligibilityTable->IsPromotionActiveByCountry(strId, spToken->GetCountry()))
        return false;
    m_spRuleRecord = m_pEligibilityTable->GetPromotionOriginalRecord(strId);
    if (bMonetaryOnly || bNonMonetaryOnly || !m_spRuleRecord || strJurisdiction.empty())
        return true;
    // For a promotion open to both kinds of market, a non-empty list overrides the service's
    // answer: if it holds the player's jurisdiction the market is non-monetary, otherwise
    // monetary. An absent or empty list changes nothing.
    const CKtvVariant* pList = dbread::Find(*m_spRuleRecord, "nonMonetaryMarketsList");
    if (dbread::VectorSize(pList) > 0)
        m_bJurisdictionMonetary.store(!ListHolds(pList, strJurisdiction));
    return true;
}

void CVirtualPromoPromotionProviderBase::SetupActivityTimer()
{
    const uint64_t ullNow = Now();
    const uint64_t ullStart = m_ullStartTime.load();
    // The next edge is the start while that lies ahead, otherwise the finish. For 200 to 300, time
    // 100 gives a delay of 100 and time 250 a delay of 50; an edge already passed gives 0.
    const uint64_t ullDue = ullNow < ullStart ? ullStart : m_ullFinishTime.load();
    const uint64_t ullDelay = ullDue > ullNow ? ullDue - ullNow : 0;
    // The call fires on the render thread, which advances the juggler: it only posts, and the start or the
    // finish (which stops the provider) runs on the message thread.
    const uint64_t ullGeneration = ++m_ullActivityGeneration;
    // Seconds become milliseconds here. The lambda holds copies of the id and the generation and
    // no pointer to the provider, so it can run without touching this object.
    m_activityCall.Arm(static_cast<long long>(ullDelay) * 1000, [strId = ProviderId(), ullGeneration] {
        CKtvVariant payload;
        payload.AddToMap("id", strId.c_str());
        payload.AddToMap("generation", static_cast<int64_t>(ullGeneration));
        if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
            pBoss->PostMessageRootWindow(nullptr, ZRM_KTVPOKERLIB_VIRTUAL_PROMO_ACTIVITY_DUE, payload);
    });
}

// The juggler's milliseconds and the server clock's seconds may disagree: a call that comes early re-arms for
// the rest of the wait, and only a real change of activity is announced (the finish always is).
void CVirtualPromoPromotionProviderBase::OnActivityTimer()
{
    std::lock_guard lock(m_mutex);
    // The provider may have been stopped while this call waited for the lock.
    if (!IsStarted())
        return;
    m_activityCall.Cancel();
    if (Now() < m_ullFinishTime.load()) {
        SetupActivityTimer();
        AnnounceActiveStatusChange(IsPromotionProviderItemActive(nullptr));
        return;
    }
    // StopPromotionProvider locks m_mutex again while it is held here, so the mutex must allow
    // re-entry. The announcement follows the stop, when the item already reports itself inactive.
    StopPromotionProvider();
    AnnounceActiveStatus(false);
}

bool CVirtualPromoPromotionProviderBase::StopPromotionProvider()
{
    {
        std::lock_guard lock(m_mutex);
        m_activityCall.Cancel();
        // Cancel cannot take back a message already posted; the new generation makes OnMessage
        // ignore it.
        ++m_ullActivityGeneration;
        m_ullStartTime.store(0);
        m_ullFinishTime.store(0);
        // The default also means "not read yet", so the next start fetches the priority afresh.
        m_nCachedPriority.store(DEFAULT_PROMOTION_PRIORITY);
        m_bJurisdictionMonetary.store(true);
        m_spRuleRecord.reset();
    }
    return CPromotionProviderBase::StopPromotionProvider();
}

bool CVirtualPromoPromotionProviderBase::GetProviderItemsList(std::vector<IPromotionProviderItem*>& vecItems)
{
    // Appends to whatever the list already holds; the pointer is this provider itself and passes
    // no ownership.
    vecItems.push_back(this);
    return true;
}

bool CVirtualPromoPromotionProviderBase::IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter)
{
    if (!IsStarted())
        return false;
    if (pFilter && m_pEligibilityTable &&
        !m_pEligibilityTable->IsPromotionActive(ProviderId(), static_cast<ePokerTableTypes>(pFilter->m_nTableType),
                                                pFilter->m_nGameId))
        return false;
    const uint64_t ullNow = Now();
    // The start second counts and the finish second does not: 200 to 300 is active at 200 and 299
    // but not at 300, which agrees with the test in OnActivityTimer.
    return m_ullStartTime.load() <= ullNow && ullNow < m_ullFinishTime.load();
}

int32_t CVirtualPromoPromotionProviderBase::GetPromotionProviderItemPriority()
{
    // Read from the table on first use and then kept. If the table itself answers with the
    // default, it is asked again at each call.
    if (IsStarted() && m_pEligibilityTable && m_nCachedPriority.load() == DEFAULT_PROMOTION_PRIORITY)
        m_nCachedPriority.store(m_pEligibilityTable->GetPromoPriority(ProviderId()));
    return m_nCachedPriority.load();
}

uint64_t CVirtualPromoPromotionProviderBase::GetPromotionProviderItemExpireDate()
{
    return IsStarted() ? m_ullFinishTime.load() : 0;
}

bool CVirtualPromoPromotionProviderBase::GetPromotionProviderItemIconId(TKtvString<char>& strIconId)
{
    IKtvAppGlobalThemeService* pThemes = CKtvPokerLibHelpersCollection::GetAppGlobalThemeService();
    CKtvVariant* pIcons = nullptr;
    if (pThemes && pThemes->GetActiveThemeCustomProperty("promoProviderIcons", pIcons) && dbread::IsMap(pIcons)) {
        // Provider id "abc" looks up "abcCPIcon" in the active theme's map; a missing or non-text
        // entry leads to the provider's default icon.
        const TKtvString<char> strKey = ProviderId() + "CPIcon";
        const CKtvVariant* pIcon = dbread::Find(*pIcons, strKey.c_str());
        if (pIcon && pIcon->GetType() == CKtvVariant::Type::STRING) {
            strIconId = pIcon->AsString();
            return true;
        }
    }
    return GetProviderDefaultIconId(strIconId);
}

// A label comes before plain text, even a general label before a non-monetary text. The
// non-monetary variants step in only when they are not empty. With neither label nor text the
// result is false and strOut is untouched.
bool CVirtualPromoPromotionProviderBase::LabelledText(const TKtvString<char>& strNonMonetaryLabel,
                                                      const TKtvString<char>& strNonMonetaryText, bool bSubTitle,
                                                      TKtvString<char>& strOut)
{
    TKtvString<char> strLabel;
    TKtvString<char> strText;
    TitleTexts(bSubTitle, strLabel, strText);
    const bool bNonMonetary = !m_bJurisdictionMonetary.load();
    if (bNonMonetary && !strNonMonetaryLabel.empty())
        strLabel = strNonMonetaryLabel;
    if (!strLabel.empty()) {
        strOut = LocalisedText(strLabel);
        return true;
    }
    if (bNonMonetary && !strNonMonetaryText.empty())
        strText = strNonMonetaryText;
    if (strText.empty())
        return false;
    strOut = strText;
    return true;
}

bool CVirtualPromoPromotionProviderBase::GetPromotionProviderItemTitle(TKtvString<char>& strTitle)
{
    // The lock stays for the whole call because LabelledText receives references to the guarded
    // members.
    std::lock_guard lock(m_mutex);
    return LabelledText(m_strNonMonetaryTitleLabel, m_strNonMonetaryTitle, false, strTitle);
}

bool CVirtualPromoPromotionProviderBase::GetPromotionProviderItemSubTitle(TKtvString<char>& strSubTitle)
{
    std::lock_guard lock(m_mutex);
    return LabelledText(m_strNonMonetarySubTitleLabel, m_strNonMonetarySubTitle, true, strSubTitle);
}

bool CVirtualPromoPromotionProviderBase::GetPromotionProviderItemReadMoreLinkId(TKtvString<char>& strLinkId)
{
    {
        std::lock_guard lock(m_mutex);
        strLinkId = m_strReadMoreLinkId;
    }
    // A definition without a link id uses the provider id as its link.
    if (strLinkId.empty())
        strLinkId = ProviderId();
    return !strLinkId.empty();
}

bool CVirtualPromoPromotionProviderBase::IsPromotionProviderItemActivedDynamically()
{
    if (!IsStarted())
        return false;
    IPromotionsHelperService* pService = PromotionsService();
    if (!m_pEligibilityTable || !pService || !pService->IsPromotionDynamicActivationStatusFeatureSupported())
        return true;
    // Once started, only status 0 from the eligibility table counts as activated; without that
    // table, the service or the feature, the answer above is true.
    return m_pEligibilityTable->GetPromoDynamicActivationStatus(ProviderId()) == 0;
}

bool CVirtualPromoPromotionProviderBase::GetPromotionPeriod(uint64_t& ullStart, uint64_t& ullEnd)
{
    // The lock keeps a stop from clearing one time between the two reads, so the caller gets a
    // matching pair. On false neither output is written.
    std::lock_guard lock(m_mutex);
    if (!IsStarted() || m_ullStartTime.load() == 0 || m_ullFinishTime.load() == 0)
        return false;
    ullStart = m_ullStartTime.load();
    ullEnd = m_ullFinishTime.load();
    return true;
}

bool CVirtualPromoPromotionProviderBase::GetCustomPropertyValue(const TKtvString<char>& strName,
                                                                const CKtvVariant*& pValue)
{
    std::lock_guard lock(m_mutex);
    // The pointer handed out leads into the rule record and is not owned by the caller. A stop
    // drops the provider's hold on that record, so the pointer should not be kept beyond it.
    const CKtvVariant* pFound = m_spRuleRecord ? dbread::Find(*m_spRuleRecord, strName.c_str()) : nullptr;
    if (!pFound)
        return false;
    pValue = pFound;
    return true;
}

} // namespace ktvpokerlib
