// The promotions service's opt-in statuses: the global status, the categories from "getoptins" and "selectoptin",
// the bonus information request before "getoptins", and the intervention notice that asks for a deep link.

#include "pokerlib/services/promotions/CPromotionsHelperService.h"

#include "framework/app/CBoss.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/services/deeplink/IKtvDeeplinkService.h"
#include "pokerlib/services/http/HttpHeaderHelpers.h"
#include "pokerlib/services/http/IHttpListenerPoolService.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/json/KtvJsonFunctions.h"

namespace ktvpokerlib {

namespace {

// Keeps the player's opt-in state in memory and answers status queries from it. A refresh first
// posts for the bonus flags and, once that succeeds or fails, sends "getoptins", whose answer
// arrives through HandleXmppMessage and replaces the category map. The global status is atomic,
// the map has its own shared mutex, the intervention state lies under the providers' mutex, and
// the HTTP request is guarded by an anchor shared with its callbacks. Status 0 is opted in or
// unrestricted, 1 can be opted into, 2 is the global opt-out and 3 the global block.
constexpr const char* kBonusInfoPath = "/poker/token/getnlbonusinfo";

// The value of the first key present, or null.
const CKtvVariant* FirstOf(const CKtvVariant& map, const char* pszKey, const char* pszFallbackKey)
{
    const CKtvVariant* pValue = dbread::Find(map, pszKey);
    return pValue ? pValue : dbread::Find(map, pszFallbackKey);
}

// Only a real boolean counts: a missing value, a number or the text "true" is read as false.
bool IsTrue(const CKtvVariant* pValue) { return pValue && pValue->GetType() == CKtvVariant::Type::BOOL && pValue->AsBool(); }

} // namespace

void CPromotionsHelperService::BroadcastDynamicActivationChanged()
{
    // The payload is empty, so receivers have to query the statuses again; without a boss instance
    // the notice is dropped.
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED, CKtvVariant());
}

// Returns true only when the stored status changed. Opt-out wins over the block: opt-out true
// gives 2 even with the block set, opt-out false with block true gives 3, and opt-out false alone
// gives 0. With neither key in the map the old status stays.
bool CPromotionsHelperService::UpdateGlobalDynamicPromoActivationStatus(const CKtvVariant& map, bool bBroadcast)
{
    if (map.GetType() != CKtvVariant::Type::MAP)
        return false;
    const CKtvVariant* pOptOut = FirstOf(map, "bonusoptout", "customerBonusOptOut");
    const CKtvVariant* pBlock = FirstOf(map, "newbonusblock", "newBonusBlock");
    int32_t nStatus = 0;
    if (IsTrue(pOptOut))
        nStatus = 2;
    else if (pBlock)
        nStatus = IsTrue(pBlock) ? 3 : 0;
    else if (!pOptOut)
        return false;
    // The exchange stores and compares in one atomic step, so when two threads bring the same new
    // status only one of them goes on to broadcast.
    if (m_nGlobalDynamicActivationStatus.exchange(nStatus) == nStatus)
        return false;
    if (bBroadcast)
        BroadcastDynamicActivationChanged();
    return true;
}

int CPromotionsHelperService::GetPromotionDynamicActivationStatus(const TKtvString<char>& strKey)
{
    if (!m_bDynamicActivationSupported.load())
        return 0;
    const int32_t nGlobal = m_nGlobalDynamicActivationStatus.load();
    // An empty key asks for the global status itself, and a global opt-out overrides every
    // category, so neither needs the map or its lock.
    if (strKey.empty() || nGlobal == 2)
        return nGlobal;
    std::shared_lock lock(m_mutexOptIns);
    auto it = m_mapOptInCategories.find(strKey);
    // The exact name is tried first; only then does the key serve as a prefix of a category name.
    if (it == m_mapOptInCategories.end()) {
        TKtvString<char> strCategory;
        if (FindCategoryLocked(strKey, strCategory))
            it = m_mapOptInCategories.find(strCategory);
    }
    if (it == m_mapOptInCategories.end())
        return nGlobal == 3 ? 3 : 0;
    // The global block hides only what could still be opted into: with global 3, a category at 1
    // reads as 3 while one at 0 stays 0. With global 0 the category's own status is returned.
    return nGlobal == 3 && it->second != 0 ? 3 : it->second;
}

// The caller must hold m_mutexOptIns, shared or exclusive, since the map is walked without locking
// here.
bool CPromotionsHelperService::FindCategoryLocked(const TKtvString<char>& strKey, TKtvString<char>& strCategory) const
{
    for (const auto& [strName, nStatus] : m_mapOptInCategories) {
        // Compares just the first strKey.size() characters, so the key "abc" matches the category
        // "abcd". An empty key would match any name, which is why both callers turn it away
        // beforehand.
        const int nOrder = strName.compare(0, strKey.size(), strKey);
        if (nOrder == 0) {
            strCategory = strName;
            return true;
        }
        if (nOrder < 0)
            return false;
    }
    return false;
}

bool CPromotionsHelperService::GetSuggestedPromotionDynamicActivationCategoryName(const TKtvString<char>& strKey,
                                                                                  TKtvString<char>& strCategory)
{
    if (!m_bDynamicActivationSupported.load() || strKey.empty())
        return false;
    std::shared_lock lock(m_mutexOptIns);
    return FindCategoryLocked(strKey, strCategory);
}

bool CPromotionsHelperService::SetPromotionDynamicActivationStatus(const TKtvString<char>& strCategory, bool bOptIn)
{
    if (!m_bDynamicActivationSupported.load())
        return false;
    {
        std::shared_lock lock(m_mutexOptIns);
        auto it = m_mapOptInCategories.find(strCategory);
        // Opting in needs status 1 and opting out needs status 0; an unknown category or a choice
        // already in force sends nothing.
        if (it == m_mapOptInCategories.end() || it->second != (bOptIn ? 1 : 0))
            return false;
    }
    // Sent after the lock is released. The map is not touched here: it changes when the
    // "selectoptin" answer arrives.
    return pokerapi::SelectOptIn(strCategory, bOptIn);
}

void CPromotionsHelperService::HandleXmppMessage(const CKtvVariant& payload)
{
    const std::shared_ptr<CKtvVariant>& spRecord = payload.AsVariantPtr();
    const CKtvVariant* pData = spRecord ? dbread::Find(*spRecord, "data") : nullptr;
    const CKtvVariant* pTags = pData ? dbread::Find(*pData, "tags") : nullptr;
    const CKtvVariant* pPayLoad = pData ? dbread::Find(*pData, "payLoad") : nullptr;
    if (!dbread::IsVector(pTags) || !dbread::IsMap(pPayLoad))
        return;
    const TKtvString<char> strKind = dbread::String(dbread::At(*pTags, 0));
    const TKtvString<char> strSubKind = dbread::String(dbread::At(*pTags, 1));
    // The second tag is the outcome or the notice's kind. Tags "getoptins", "ok" go on to the
    // answer handlers, "notify", "intervention" goes to the intervention, and any other non-empty
    // second tag ends here without changing state.
    if (!strSubKind.empty() && strSubKind != "ok") {
        if (strKind == "notify" && (strSubKind == "nlintervention" || strSubKind == "intervention"))
            HandleIntervention(*pPayLoad);
        return;
    }
    if (strKind == "getoptins")
        HandleOptInsAnswer(*pPayLoad);
    else if (strKind == "selectoptin")
        HandleSelectOptInAnswer(*pPayLoad);
}

void CPromotionsHelperService::HandleOptInsAnswer(const CKtvVariant& payLoad)
{
    // No broadcast yet: the one at the end of this method covers both the global status and the
    // new categories.
    UpdateGlobalDynamicPromoActivationStatus(payLoad, false);
    CategoryMap mapCategories;
    // Later lists overwrite earlier ones, so a name in both "optedIn" and "optableIn" ends with 1.
    for (const auto& [pszKey, nStatus] : {std::pair{"optedIn", 0}, {"optableIn", 1}, {"reOptableIn", 1}}) {
        const CKtvVariant* pList = dbread::Find(payLoad, pszKey);
        if (!dbread::IsVector(pList))
            continue;
        for (const auto& spName : pList->AsVector()) {
            if (spName && spName->GetType() == CKtvVariant::Type::STRING)
                mapCategories[spName->AsString()] = nStatus;
        }
    }
    {
        // The map is built outside the lock and replaced whole, so readers see either the old or
        // the new set, and categories absent from the answer disappear.
        std::unique_lock lock(m_mutexOptIns);
        m_mapOptInCategories = std::move(mapCategories);
    }
    BroadcastDynamicActivationChanged();
}

void CPromotionsHelperService::HandleSelectOptInAnswer(const CKtvVariant& payLoad)
{
    const CKtvVariant* pCategory = dbread::Find(payLoad, "optInCategory");
    const CKtvVariant* pChoice = dbread::Find(payLoad, "optInChoice");
    if (!pCategory || pCategory->GetType() != CKtvVariant::Type::STRING || !pChoice ||
        pChoice->GetType() != CKtvVariant::Type::BOOL)
        return;
    const bool bChoice = pChoice->AsBool();
    {
        std::unique_lock lock(m_mutexOptIns);
        auto it = m_mapOptInCategories.find(pCategory->AsString());
        // The stored status is the inverse of the choice: choice true becomes 0, choice false
        // becomes 1. An answer that repeats the known state causes no broadcast; an unknown
        // category is added.
        if (it != m_mapOptInCategories.end() && it->second == (bChoice ? 0 : 1))
            return;
        m_mapOptInCategories[pCategory->AsString()] = bChoice ? 0 : 1;
    }
    BroadcastDynamicActivationChanged();
}

void CPromotionsHelperService::HandleIntervention(const CKtvVariant& payLoad)
{
    UpdateGlobalDynamicPromoActivationStatus(payLoad, true);
    const CKtvVariant* pView = dbread::Find(payLoad, "view");
    if (!pView || pView->GetType() != CKtvVariant::Type::STRING)
        return;
    {
        std::lock_guard lock(m_mutexProviders);
        m_strInterventionView = pView->AsString();
        m_bInterventionPending = true;
    }
    TriggerIntervention();
}

bool CPromotionsHelperService::IsInterventionPending()
{
    std::lock_guard lock(m_mutexProviders);
    return m_bInterventionPending;
}

void CPromotionsHelperService::TriggerIntervention()
{
    std::lock_guard lock(m_mutexProviders);
    if (!m_bInterventionPending || m_strInterventionView.empty())
        return;
    if (!m_pDeeplinkService) {
        void* pService = nullptr;
        if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvDeeplinkService::IID, &pService))
            m_pDeeplinkService = static_cast<IKtvDeeplinkService*>(pService);
    }
    // The pending flag and the view stay set when the service is unavailable, so a later call can
    // try again.
    if (!m_pDeeplinkService)
        return;
    m_pDeeplinkService->RequestDeeplinkData(m_strInterventionView, CKtvVariant());
    m_bInterventionPending = false;
    m_strInterventionView.clear();
}

void CPromotionsHelperService::RequestGetOptIns()
{
    if (!m_pHttpPool) {
        void* pPool = nullptr;
        if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IHttpListenerPoolService::IID, &pPool))
            m_pHttpPool = static_cast<IHttpListenerPoolService*>(pPool);
    }
    std::shared_ptr<CKtvHttpListener2> spListener =
        m_pHttpPool && !m_strPokerCapiBase.empty() ? m_pHttpPool->GetHttpListener() : nullptr;
    // Without a pool, a base address or a listener the bonus step is skipped and the opt-ins are
    // requested directly.
    if (!spListener) {
        pokerapi::GetOptIns();
        return;
    }
    std::shared_ptr<SHttpAnchor> spAnchor = m_spHttpAnchor;
    uint64_t nGeneration = 0;
    {
        std::lock_guard lock(spAnchor->mutex);
        // Each request gets its own number: if this one is 5 and another starts, the counter
        // becomes 6 and late callbacks carrying 5 do nothing.
        nGeneration = ++spAnchor->nGeneration;
        if (spAnchor->spListener)
            spAnchor->spListener->AbortOperation();
        spAnchor->spListener = spListener;
    }
    // Each callback acts only for the request it belongs to, and only while the service lives and runs.
    spListener->SetHttpRequestCompleteCallback([spAnchor, nGeneration](CKtvHttpListener2* pListener, int nStatus) {
        // The handler called below locks the anchor's mutex again on the same thread, so that
        // mutex has to be recursive.
        std::lock_guard lock(spAnchor->mutex);
        if (spAnchor->pService && spAnchor->nGeneration == nGeneration)
            spAnchor->pService->OnHttpOperationCompleted(pListener, nStatus);
    });
    spListener->SetHttpRequestErrorCallback(
        [spAnchor, nGeneration](CKtvHttpListener2* pListener, int nTransfer, int nStatus) {
            std::lock_guard lock(spAnchor->mutex);
            if (spAnchor->pService && spAnchor->nGeneration == nGeneration)
                spAnchor->pService->OnHttpOperationError(pListener, nTransfer, nStatus);
        });
    CKtvVariant::VariantMap body;
    body["playerid"] = std::make_shared<CKtvVariant>(m_pTokenData ? m_pTokenData->GetPlayerID() : TKtvString<char>());
    body["ketratoken"] = std::make_shared<CKtvVariant>(m_pTokenData ? m_pTokenData->GetPassword() : TKtvString<char>());
    const std::vector<TKtvString<char>> vecHeaders = g_vecHttpHeaderContentTypeAppJson;
    if (spListener->HttpPost(m_strPokerCapiBase + kBonusInfoPath, KtvJsonStringify(CKtvVariant(std::move(body)), false),
                             &vecHeaders))
        return;
    // The post did not start, so its callbacks cannot be relied on to continue the sequence; the
    // listener is dropped and the opt-ins are requested here.
    ReleaseHttpListener();
    pokerapi::GetOptIns();
}

void CPromotionsHelperService::ReleaseHttpListener()
{
    std::shared_ptr<CKtvHttpListener2> spListener;
    {
        std::lock_guard lock(m_spHttpAnchor->mutex);
        // Raising the number first turns the outstanding callbacks into no-ops. The listener is
        // moved out so that the abort runs after the mutex is released.
        ++m_spHttpAnchor->nGeneration;
        spListener = std::move(m_spHttpAnchor->spListener);
    }
    if (spListener)
        spListener->AbortOperation();
}

void CPromotionsHelperService::OnHttpOperationCompleted(CKtvHttpListener2* pListener, int nHttpStatus)
{
    std::lock_guard lock(m_spHttpAnchor->mutex);
    if (!m_spHttpAnchor->spListener || m_spHttpAnchor->spListener.get() != pListener || !m_bStarted.load())
        return;
    // Any other HTTP status, or an answer whose "status" is not "ok", leaves the global status
    // alone, yet the opt-ins are still requested below.
    if (nHttpStatus == 200) {
        const std::vector<unsigned char>& vecBody = pListener->GetResponseData();
        CKtvVariant answer;
        dbread::ParseJsonText(TKtvString<char>(reinterpret_cast<const char*>(vecBody.data()), vecBody.size()), answer);
        if (dbread::String(dbread::Find(answer, "status")) == "ok")
            UpdateGlobalDynamicPromoActivationStatus(answer, true);
    }
    // Comes after parsing because vecBody refers to data inside the listener. The raised number
    // keeps a second callback of the same request from sending "getoptins" twice.
    m_spHttpAnchor->spListener.reset();
    ++m_spHttpAnchor->nGeneration;
    pokerapi::GetOptIns();
}

void CPromotionsHelperService::OnHttpOperationError(CKtvHttpListener2* pListener, int, int)
{
    std::lock_guard lock(m_spHttpAnchor->mutex);
    if (!m_spHttpAnchor->spListener || m_spHttpAnchor->spListener.get() != pListener || !m_bStarted.load())
        return;
    // A failed bonus request does not stop the refresh: the global status keeps its last value and
    // the categories are still fetched.
    m_spHttpAnchor->spListener.reset();
    ++m_spHttpAnchor->nGeneration;
    pokerapi::GetOptIns();
}

} // namespace ktvpokerlib
