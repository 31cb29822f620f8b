// The banners service: providers by type id in ascending order, the two-pass listing and the message fan-out.

#include "pokerlib/services/promotions/banners/CKtvPokerPromoBannersService.h"

#include <algorithm>
#include <tuple>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/banners/CKtvPokerPromoBannersProviderPokerBODefinedBanners.h"
#include "pokerlib/services/promotions/banners/CKtvPokerPromoBannersProviderStaticSingleBanner.h"
#include "pokerlib/services/promotions/banners/CKtvPokerPromoBannersProviderZentrix21Promo.h"
#include "pokerlib/services/promotions/banners/CKtvPokerPromoBannersProviderZentrixPromo.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

// Owns the banner providers and presents them as one sorted list. InitializeService builds them
// from the configuration, StartService and StopService pass the call to each, and OnMessage feeds
// them the messages on which they re-evaluate themselves. One recursive mutex guards the provider
// map, the skip list and the initialised flag, and it stays held while providers are called.
// Listing, messages, start and stop are refused until initialisation has succeeded; DestroyService
// returns the object to its empty state, and the destructor relies on it.
CKtvPokerPromoBannersService::~CKtvPokerPromoBannersService()
{
    DestroyService();
}

bool CKtvPokerPromoBannersService::InitializeService(const CKtvVariant& config)
{
    if (m_bInitialised)
        return false;
    const CKtvVariant* pBlock = dbread::Find(config, "promoBannersService");
    const CKtvVariant* pProviders = pBlock ? dbread::Find(*pBlock, "providers") : nullptr;
    if (!pProviders || !dbread::IsVector(pProviders) || pProviders->GetSize() == 0)
        return false;
    for (const auto& spEntry : pProviders->AsVector()) {
        const CKtvVariant* pId = spEntry ? dbread::Find(*spEntry, "id") : nullptr;
        if (!pId)
            continue;
        const TKtvString<char> strId = dbread::String(pId);
        // CreateProvider returns an owning raw pointer, which is wrapped at once. Null means an
        // unknown id or a refused configuration; that entry is dropped and the others still load.
        std::unique_ptr<IKtvPokerPromoBannersProvider> spProvider(CreateProvider(strId, *spEntry));
        if (spProvider)
            StoreProvider(strId, std::move(spProvider));
    }
    std::lock_guard lock(m_mutex);
    // With no usable provider the service stays uninitialised, so InitializeService can be called
    // again.
    if (m_mapProviders.empty())
        return false;
    const CKtvVariant* pSkip = dbread::Find(*pBlock, "skipProviderTypesWhenDataExists");
    if (pSkip && pSkip->GetType() == CKtvVariant::Type::VECTOR)
        m_vecSkipList = pSkip->AsVector();
    m_bInitialised = true;
    return true;
}

void CKtvPokerPromoBannersService::StoreProvider(const TKtvString<char>& strId,
                                                 std::unique_ptr<IKtvPokerPromoBannersProvider> spProvider)
{
    std::lock_guard lock(m_mutex);
    auto& spSlot = m_mapProviders[strId];
    // When two entries share an id, the later one wins. The earlier provider is destroyed first,
    // so it stops and drops its references before being deleted.
    if (spSlot)
        spSlot->Destroy();
    spSlot = std::move(spProvider);
}

IKtvPokerPromoBannersProvider* CKtvPokerPromoBannersService::CreateProvider(const TKtvString<char>& strTypeId,
                                                                            const CKtvVariant& config)
{
    std::unique_ptr<IKtvPokerPromoBannersProvider> spProvider;
    if (strTypeId == PROVIDER_TYPE_NAMES[PROMO_BANNERS_PROVIDER_SINGLE_STATIC])
        spProvider = std::make_unique<CKtvPokerPromoBannersProviderStaticSingleBanner>();
    else if (strTypeId == PROVIDER_TYPE_NAMES[PROMO_BANNERS_PROVIDER_POKER_BO_DEFINED])
        spProvider = std::make_unique<CKtvPokerPromoBannersProviderPokerBODefinedBanners>();
    else if (strTypeId == PROVIDER_TYPE_NAMES[PROMO_BANNERS_PROVIDER_ZENTRIX_PROMO])
        spProvider = std::make_unique<CKtvPokerPromoBannersProviderZentrixPromo>();
    else if (strTypeId == PROVIDER_TYPE_NAMES[PROMO_BANNERS_PROVIDER_ZENTRIX21])
        spProvider = std::make_unique<CKtvPokerPromoBannersProviderZentrix21Promo>();
    if (!spProvider || !spProvider->Initialize(config))
        return nullptr;
    return spProvider.release();
}

IKtvPokerPromoBannersProvider* CKtvPokerPromoBannersService::GetPromoBannersProvider(
    const TKtvString<char>& strTypeId)
{
    std::lock_guard lock(m_mutex);
    auto it = m_mapProviders.find(strTypeId);
    // The map keeps ownership: the pointer is valid only until DestroyService or until
    // StoreProvider replaces that provider.
    return it == m_mapProviders.end() ? nullptr : it->second.get();
}

bool CKtvPokerPromoBannersService::IsSkippedType(int32_t nType) const
{
    return std::any_of(m_vecSkipList.begin(), m_vecSkipList.end(),
                       [nType](const auto& spEntry) { return dbread::Int(spEntry.get()) == nType; });
}

bool CKtvPokerPromoBannersService::IsListedBefore(const SKtvPokerPromoBannerRecord& a,
                                                  const SKtvPokerPromoBannerRecord& b)
{
    // Lower values come first. With default priorities a promotion banner (10) precedes the static
    // one (1000); at equal priority and position, "__a" precedes "__b".
    return std::tie(a.nPriority, a.nSecondaryOrder, a.strId) < std::tie(b.nPriority, b.nSecondaryOrder, b.strId);
}

bool CKtvPokerPromoBannersService::GetBannersList(const TKtvString<char>& strGameTypeCategory,
                                                  bool bIncludeUncategorised,
                                                  std::vector<SKtvPokerPromoBannerRecord>& vecOut)
{
    std::lock_guard lock(m_mutex);
    if (!m_bInitialised)
        return false;
    for (const auto& [strId, spProvider] : m_mapProviders) {
        if (spProvider->IsActive() && !IsSkippedType(spProvider->GetProviderType()))
            spProvider->GetBannersList(strGameTypeCategory, bIncludeUncategorised, vecOut);
    }
    // Skipped types serve as a fallback. If type 3 is on the skip list and another provider has
    // added a record, type 3 stays out; if vecOut is still empty, this pass asks it. Records the
    // caller had already put into vecOut hold the fallback back too.
    if (!m_vecSkipList.empty() && vecOut.empty()) {
        for (const auto& [strId, spProvider] : m_mapProviders) {
            if (spProvider->IsActive() && IsSkippedType(spProvider->GetProviderType()))
                spProvider->GetBannersList(strGameTypeCategory, bIncludeUncategorised, vecOut);
        }
    }
    // Sorts the whole vector, including records that were in it before the call.
    std::sort(vecOut.begin(), vecOut.end(), IsListedBefore);
    return !vecOut.empty();
}

int CKtvPokerPromoBannersService::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    std::lock_guard lock(m_mutex);
    if (!m_bInitialised)
        return MESSAGE_PASSED_ON;
    for (const auto& [strId, spProvider] : m_mapProviders) {
        // Providers are asked in the order of their ids, and one that consumes the message keeps
        // it from those after it.
        if (spProvider->OnMessage(pSender, nId, data) == MESSAGE_CONSUMED)
            return MESSAGE_CONSUMED;
    }
    return MESSAGE_PASSED_ON;
}

bool CKtvPokerPromoBannersService::StartService()
{
    std::lock_guard lock(m_mutex);
    if (!m_bInitialised)
        return false;
    for (const auto& [strId, spProvider] : m_mapProviders)
        spProvider->Start();
    // The providers' own results are not collected: true means that providers exist, not that one
    // of them started.
    return !m_mapProviders.empty();
}

bool CKtvPokerPromoBannersService::StopService()
{
    std::lock_guard lock(m_mutex);
    if (!m_bInitialised)
        return false;
    for (const auto& [strId, spProvider] : m_mapProviders)
        spProvider->Stop();
    return !m_mapProviders.empty();
}

void CKtvPokerPromoBannersService::DestroyService()
{
    std::lock_guard lock(m_mutex);
    // StopService locks the same mutex again, which works only because it is recursive. It must
    // run while m_bInitialised is still true, or it would return without stopping anything.
    StopService();
    for (auto& [strId, spProvider] : m_mapProviders)
        spProvider->Destroy();
    m_mapProviders.clear();
    m_vecSkipList.clear();
    m_bInitialised = false;
}

} // namespace ktvpokerlib
