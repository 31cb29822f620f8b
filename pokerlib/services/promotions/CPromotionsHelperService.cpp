/*
 * Creates the providers named in the configuration, starts and stops them as a group, and passes
 * messages and queries to them in id order. The expected order is InitializeService, StartService,
 * StopService, DestroyService, and two atomic flags make an initialise, start or stop call out of
 * turn return false. The service owns the providers through raw pointers, so a pointer handed out
 * by a query is good only until DestroyService deletes its provider. m_mutexProviders is
 * recursive, which lets a provider call back into the service on the same thread while being
 * visited. The opt-in categories have a separate mutex.
 */
#include "pokerlib/services/promotions/CPromotionsHelperService.h"

#include <algorithm>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/services/promotions/IPromotionProvider.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"

namespace ktvpokerlib {

// The anchor is a separate shared object so that it can outlive the service. The factory has to be
// filled here, before InitializeService looks up creators by id.
CPromotionsHelperService::CPromotionsHelperService() : m_spHttpAnchor(std::make_shared<SHttpAnchor>())
{
    m_spHttpAnchor->pService = this;
    FillFactory();
}

CPromotionsHelperService::~CPromotionsHelperService()
{
    // Inside a destructor this call resolves to this class's DestroyService, not to a subclass's.
    // The anchor's pointer is cleared afterwards under the anchor's mutex, so a holder of that
    // mutex finishes first and a later one finds null.
    DestroyService();
    std::lock_guard lock(m_spHttpAnchor->mutex);
    m_spHttpAnchor->pService = nullptr;
}

int CPromotionsHelperService::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    {
        std::lock_guard lock(m_mutexProviders);
        for (auto& [strId, pProvider] : m_mapProviders) {
            // A result of 0 means the message is consumed: neither the remaining providers nor the
            // service's own handling below sees it. Providers with lower ids therefore take
            // precedence.
            if (pProvider->OnMessage(pSender, nId, data) == 0)
                return 0;
        }
    }
    // The service itself reacts only to messages without a sender, and does so after the
    // providers' lock has been released by the block above.
    if (pSender)
        return -1;
    if (nId == ZRM_KTVPOKERLIB_PROMOTIONS_TABLE_MODULE_DESTROYED) {
        if (m_bStarted.load())
            TriggerIntervention();
        return -1;
    }
    if (nId == ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED) {
        HandleXmppMessage(data);
        return -1;
    }
    if (m_bStarted.load() && m_bDynamicActivationSupported.load() &&
        std::find(m_vecOptInRequestMessageIds.begin(), m_vecOptInRequestMessageIds.end(), nId) !=
            m_vecOptInRequestMessageIds.end())
        RequestGetOptIns();
    return -1;
}

bool CPromotionsHelperService::InitializeService(const CKtvVariant& config)
{
    if (m_bInitialized.load() || config.GetType() != CKtvVariant::Type::MAP)
        return false;
    const CKtvVariant* pBlock = dbread::Find(config, "promotionsService");
    const CKtvVariant* pProviders = pBlock ? dbread::Find(*pBlock, "promotionProviders") : nullptr;
    if (!dbread::IsVector(pProviders))
        return false;
    {
        std::lock_guard lock(m_mutexProviders);
        for (const auto& spDefinition : pProviders->AsVector()) {
            // A null entry or one without an id gives an empty string and is skipped. One unusable
            // definition does not fail the initialisation; it fails only when no provider at all
            // is left at the end.
            const TKtvString<char> strId = spDefinition ? dbread::String(dbread::Find(*spDefinition, "id")) : "";
            IPromotionProvider* pProvider = strId.empty() ? nullptr : CreatePromotionProvider(strId, *spDefinition);
            if (!pProvider)
                continue;
            auto it = FindProviderLocked(strId);
            // With a repeated id the later definition wins. The old provider gets
            // DestroyPromotionProvider before its deletion, because the base destructor does not
            // stop it.
            if (it != m_mapProviders.end() && it->first == strId) {
                it->second->DestroyPromotionProvider();
                delete it->second;
                it->second = pProvider;
            } else {
                m_mapProviders.emplace(it, strId, pProvider);
            }
        }
    }
    ReadAppConfiguration();
    if (const CKtvVariant* pIds = dbread::Find(*pBlock, "listenNotifyMessageToRequestOptIns"); dbread::IsVector(pIds)) {
        for (const auto& spId : pIds->AsVector()) {
            // OnMessage compares these entries with integer message ids, so floating-point values
            // are left out.
            if (spId && dbread::IsNumber(spId.get()) && spId->GetType() != CKtvVariant::Type::DOUBLE)
                m_vecOptInRequestMessageIds.push_back(dbread::Int(spId.get()));
        }
    }
    std::lock_guard lock(m_mutexProviders);
    if (m_mapProviders.empty())
        return false;
    m_bInitialized.store(true);
    return true;
}

// A factory entry takes precedence over the definition's "virtual" flag, and
// CreatePromotionProviderUnknown is asked only when neither applies. A registered creator that
// gives null ends the attempt without trying the others. The caller receives an initialised
// provider and owns it; one that refuses its definition is deleted here.
IPromotionProvider* CPromotionsHelperService::CreatePromotionProvider(const TKtvString<char>& strId,
                                                                     const CKtvVariant& definition)
{
    if (strId.empty())
        return nullptr;
    IPromotionProvider* pProvider = nullptr;
    if (auto it = m_mapFactory.find(strId); it != m_mapFactory.end())
        pProvider = it->second(*this);
    else if (dbread::Bool(dbread::Find(definition, "virtual")))
        pProvider = CreatePromotionProviderGenericVirtualPromo();
    else
        pProvider = CreatePromotionProviderUnknown(strId);
    if (pProvider && !pProvider->InitializePromotionProvider(definition)) {
        delete pProvider;
        return nullptr;
    }
    return pProvider;
}

// The binary search relies on the list staying sorted by id. For an unknown id it gives a
// neighbour or the end, so callers must compare the id: with "bonustime" and "missions" present,
// "frenchcup" yields the position of "missions", which is also where it has to be inserted.
CPromotionsHelperService::ProviderList::iterator CPromotionsHelperService::FindProviderLocked(
    const TKtvString<char>& strId)
{
    return std::lower_bound(m_mapProviders.begin(), m_mapProviders.end(), strId,
                            [](const auto& entry, const TKtvString<char>& strKey) { return entry.first < strKey; });
}

void CPromotionsHelperService::ReadAppConfiguration()
{
    const std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    void* pTable = nullptr;
    if (spDatabase && spDatabase->QueryAppDBTable(IKtvPokerTokenData::IID, &pTable))
        m_pTokenData = static_cast<IKtvPokerTokenData*>(pTable);
    // Reset so that the token data pointer from the first query cannot be mistaken for the
    // configuration table if the second query writes nothing.
    pTable = nullptr;
    if (!spDatabase || !spDatabase->QueryAppDBTable(IKtvCommonDBAppConfigTable::IID, &pTable) || !pTable)
        return;
    auto* pConfig = static_cast<IKtvCommonDBAppConfigTable*>(pTable);
    CKtvVariant* pList = nullptr;
    if (pConfig->GetValueRaw("promotionsNonMonetaryJurisdictions", pList) && dbread::IsVector(pList)) {
        m_bHasNonMonetaryList = true;
        for (const auto& spCode : pList->AsVector()) {
            if (spCode && spCode->GetType() == CKtvVariant::Type::STRING)
                m_vecNonMonetaryJurisdictions.push_back(spCode->AsString());
        }
    }
    CKtvVariant* pBase = nullptr;
    if (pConfig->GetValueRaw("pokercapi", pBase) && pBase)
        m_strPokerCapiBase = dbread::String(pBase);
}

bool CPromotionsHelperService::StartService()
{
    if (!m_bInitialized.load() || m_bStarted.load())
        return false;
    std::lock_guard lock(m_mutexProviders);
    m_strCurrentJurisdiction = m_pTokenData ? m_pTokenData->GetJurisdiction() : TKtvString<char>();
    // Starting can only turn the flag to false. StopService puts it back to true, so the next
    // start judges a changed jurisdiction afresh.
    if (m_bHasNonMonetaryList &&
        std::find(m_vecNonMonetaryJurisdictions.begin(), m_vecNonMonetaryJurisdictions.end(),
                  m_strCurrentJurisdiction) != m_vecNonMonetaryJurisdictions.end())
        m_bJurisdictionMonetary.store(false);
    bool bStarted = false;
    // The start call stands left of the || on purpose: with the operands swapped, the first
    // success would short-circuit and the remaining providers would not be started. One started
    // provider is enough for the service to count as started.
    for (auto& [strId, pProvider] : m_mapProviders)
        bStarted = pProvider->StartPromotionProvider() || bStarted;
    m_bStarted.store(bStarted);
    CKtvVariant optOut;
    // A boolean "bonusoptout" parameter switches the dynamic activation feature on by being there;
    // its value is not looked at in this condition. The global status is updated next, without a
    // broadcast, because the test for 2 that decides on requesting the opt-ins reads it.
    if (m_pTokenData && m_pTokenData->GetParameter("bonusoptout", optOut) &&
        optOut.GetType() == CKtvVariant::Type::BOOL) {
        m_bDynamicActivationSupported.store(true);
        UpdateGlobalDynamicPromoActivationStatus(CKtvVariant(m_pTokenData->GetData().GetParameters()), false);
        if (m_nGlobalDynamicActivationStatus.load() != 2)
            pokerapi::GetOptIns();
    }
    return bStarted;
}

// The providers' mutex and the opt-in mutex are taken one after the other, never nested, so
// stopping imposes no lock order between them.
bool CPromotionsHelperService::StopService()
{
    if (!m_bInitialized.load() || !m_bStarted.load())
        return false;
    {
        std::lock_guard lock(m_mutexProviders);
        for (auto& [strId, pProvider] : m_mapProviders)
            pProvider->StopPromotionProvider();
        m_bJurisdictionMonetary.store(true);
        m_nGlobalDynamicActivationStatus.store(0);
        m_bDynamicActivationSupported.store(false);
        m_bInterventionPending = false;
        m_strInterventionView.clear();
    }
    {
        std::unique_lock lock(m_mutexOptIns);
        m_mapOptInCategories.clear();
    }
    // Lowered before the listener is released, as the bonus information callbacks are meant to act
    // only for a started service.
    m_bStarted.store(false);
    ReleaseHttpListener();
    return true;
}

void CPromotionsHelperService::DestroyService()
{
    // The result is ignored: a service that never started returns false here and must still have
    // its providers deleted. A repeated call finds an empty list, and clearing m_bInitialized
    // permits a new InitializeService.
    StopService();
    m_vecOptInRequestMessageIds.clear();
    std::lock_guard lock(m_mutexProviders);
    for (auto& [strId, pProvider] : m_mapProviders) {
        pProvider->DestroyPromotionProvider();
        delete pProvider;
    }
    m_mapProviders.clear();
    m_bInitialized.store(false);
}

// Returns the first item, in provider id order, that supports the interface. It does not check the
// started flag, and a provider that adds no items is simply passed over.
bool CPromotionsHelperService::QueryProviderItem(const char* pszIID, bool bOnlyActive, void** ppItem)
{
    if (!pszIID || !ppItem)
        return false;
    std::lock_guard lock(m_mutexProviders);
    for (auto& [strId, pProvider] : m_mapProviders) {
        std::vector<IPromotionProviderItem*> vecItems;
        if (bOnlyActive)
            pProvider->GetActivePromotionProviderItems(nullptr, false, vecItems);
        else
            pProvider->GetProviderItemsList(vecItems);
        for (IPromotionProviderItem* pItem : vecItems) {
            if (pItem && pItem->QueryInterface(pszIID, ppItem))
                return true;
        }
    }
    return false;
}

bool CPromotionsHelperService::IsAnyActivePromotionExists(const SPromotionServiceFilter* pFilter)
{
    if (!m_bInitialized.load() || !m_bStarted.load())
        return false;
    std::lock_guard lock(m_mutexProviders);
    for (auto& [strId, pProvider] : m_mapProviders) {
        if (pProvider->HasActivePromotionItem(pFilter))
            return true;
    }
    return false;
}

std::vector<IPromotionProvider*> CPromotionsHelperService::GetActivePromotionProvidersList(
    const SPromotionServiceFilter* pFilter)
{
    std::vector<IPromotionProvider*> vecProviders;
    if (!m_bInitialized.load() || !m_bStarted.load())
        return vecProviders;
    std::lock_guard lock(m_mutexProviders);
    for (auto& [strId, pProvider] : m_mapProviders) {
        if (pProvider->HasActivePromotionItem(pFilter))
            vecProviders.push_back(pProvider);
    }
    return vecProviders;
}

std::vector<IPromotionProviderItem*> CPromotionsHelperService::GetActivePromotionProviderItemsList(
    const SPromotionServiceFilter* pFilter, bool bOnlyDynamicallyActive)
{
    std::vector<IPromotionProviderItem*> vecItems;
    std::lock_guard lock(m_mutexProviders);
    // One slot per provider is just a starting size; each provider appends to the shared vector
    // and may add several items or none.
    vecItems.reserve(m_mapProviders.size());
    for (auto& [strId, pProvider] : m_mapProviders)
        pProvider->GetActivePromotionProviderItems(pFilter, bOnlyDynamicallyActive, vecItems);
    return vecItems;
}

IPromotionProvider* CPromotionsHelperService::GetPromotionProviderById(const TKtvString<char>& strId, bool bOnlyActive)
{
    std::lock_guard lock(m_mutexProviders);
    auto it = FindProviderLocked(strId);
    // The end test must come first, since the other two dereference the iterator.
    if (it == m_mapProviders.end() || it->first != strId || (bOnlyActive && !it->second->HasActivePromotionItem(nullptr)))
        return nullptr;
    return it->second;
}

IPromotionProviderItem* CPromotionsHelperService::GetPromotionProviderItemById(const TKtvString<char>& strId,
                                                                              bool bOnlyActive)
{
    std::lock_guard lock(m_mutexProviders);
    for (auto& [strProviderId, pProvider] : m_mapProviders) {
        IPromotionProviderItem* pItem = pProvider->GetPromotionProviderItemById(strId);
        // The id belongs to an item, so the sorted provider list cannot narrow the search. With
        // bOnlyActive an inactive match does not end it, and later providers are still asked.
        if (pItem && (!bOnlyActive || pItem->IsPromotionProviderItemActive(nullptr)))
            return pItem;
    }
    return nullptr;
}

bool CPromotionsHelperService::HasActiveUserAttention()
{
    std::lock_guard lock(m_mutexProviders);
    for (auto& [strId, pProvider] : m_mapProviders) {
        if (pProvider->HasActiveUserAttention())
            return true;
    }
    return false;
}

// An empty code stands for the current jurisdiction and is answered from the flag set at start;
// other codes are looked up in the list. With "AA" and "BB" listed and "CC" current, "" gives
// true, "BB" false and "DD" true. Without a list, other codes count as monetary.
bool CPromotionsHelperService::IsJurisdicitonMonetary(const TKtvString<char>& strJurisdiction)
{
    std::lock_guard lock(m_mutexProviders);
    if (strJurisdiction.empty() || strJurisdiction == m_strCurrentJurisdiction)
        return m_bJurisdictionMonetary.load();
    return std::find(m_vecNonMonetaryJurisdictions.begin(), m_vecNonMonetaryJurisdictions.end(), strJurisdiction) ==
           m_vecNonMonetaryJurisdictions.end();
}

} // namespace ktvpokerlib
