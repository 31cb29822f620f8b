/*
 * Runs one promotion between a start and a finish time and loads the textures of its theme.
 * Initialising keeps the texture lists and tables, starting reads the theme, times and market, and
 * a delayed call then wakes the provider at the next boundary to load textures, announce the
 * status and arm itself again. A finished load comes back through OnMessage, which hands over to
 * OnAssetsLoadedHandler for the broadcast. The theme ids, the loader and its stage are shared
 * under m_mutexBoost, while the times and the market flag are atomics.
 */
#include "pokerlib/services/promotions/providers/zentboost/CPromotionProviderZentBoost.h"

#include <cstring>

#include "framework/app/FrameworkMessageIds.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBPromotionTable.h"
#include "pokerlib/db/tables/promotions/IKtvPokerPromoEligibilityTable.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/providers/PromotionProviderLookups.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

namespace {

// One second past a boundary, so the date test there sees the new state.
constexpr long long BOUNDARY_MARGIN_MS = 1000;

// In whole seconds, as ScheduleActivityCall relies on when it multiplies differences by 1000 to
// get milliseconds.
uint64_t Now() { return static_cast<uint64_t>(CDateTimeUtil::GetTimestamp()); }

} // namespace

CPromotionProviderZentBoost::CPromotionProviderZentBoost() { PromotionsService(); }

// The delayed call captures this, so it is cancelled before the members it uses are destroyed.
CPromotionProviderZentBoost::~CPromotionProviderZentBoost() { m_activityCall.Cancel(true); }

bool CPromotionProviderZentBoost::QueryInterface(const char* pszIID, void** ppOut)
{
    if (pszIID && ppOut && std::strcmp(pszIID, IZentBoostPromotionProviderItem::IID) == 0) {
        *ppOut = static_cast<IZentBoostPromotionProviderItem*>(this);
        return true;
    }
    return TPromotionSingleItemProvider<IPromotionProviderItem>::QueryInterface(pszIID, ppOut);
}

// The eligibility table is required, the token data is not: without it StartPromotionProvider
// treats the market as eligible. A definition without a texture map still initialises, and
// LoadPromotionAssets then has nothing to do.
bool CPromotionProviderZentBoost::InitializePromotionProvider(const CKtvVariant& definition)
{
    if (!CPromotionProviderBase::InitializePromotionProvider(definition))
        return false;
    const CKtvVariant* pAssets = dbread::Find(definition, "assets");
    const CKtvVariant* pTextures = pAssets ? dbread::Find(*pAssets, "textures") : nullptr;
    if (dbread::IsMap(pTextures))
        m_texturesByTheme = *pTextures;
    const CKtvVariant* pExcluded = dbread::Find(definition, "loadAssetsForExcludedMarkets");
    // Counts as set for a real boolean true; a number 1 or a text leaves it off.
    m_bLoadForExcludedMarkets = pExcluded && pExcluded->GetType() == CKtvVariant::Type::BOOL && pExcluded->AsBool();
    if (!CKtvPokerLibApplicationFactory::GetAppDatabase())
        return false;
    m_pTokenData = promolookup::AppTable<IKtvPokerTokenData>(IKtvPokerTokenData::IID);
    m_pEligibilityTable = promolookup::AppTable<IKtvPokerPromoEligibilityTable>(IKtvPokerPromoEligibilityTable::IID);
    return m_pEligibilityTable != nullptr;
}

bool CPromotionProviderZentBoost::StartPromotionProvider()
{
    const TKtvString<char> strId = ProviderId();
    if (IsStarted() || strId.empty() || !m_pEligibilityTable)
        return IsStarted();
    const std::shared_ptr<const CKtvVariant> spRecord = m_pEligibilityTable->GetPromotionOriginalRecord(strId);
    {
        std::lock_guard lock(m_mutexBoost);
        m_strThemeId = spRecord ? dbread::String(dbread::Find(*spRecord, "themeid")) : TKtvString<char>();
    }
    const uint64_t ullStart = m_pEligibilityTable->GetPromotionStartTime(strId);
    const uint64_t ullFinish = m_pEligibilityTable->GetPromotionFinishTime(strId);
    m_ullStartTime.store(ullStart);
    m_ullFinishTime.store(ullFinish);
    SetLastActiveStatus(false);
    // The times and the started flag must be in place before ScheduleActivityCall, whose date test
    // reads them. A start or finish of 0 leaves the provider not started.
    SetStarted(ullStart != 0 && ullFinish != 0);
    bool bEligible = true;
    if (m_pTokenData)
        bEligible = m_pEligibilityTable->IsPromotionActiveByJurisdiction(strId, m_pTokenData->GetJurisdiction()) &&
                    m_pEligibilityTable->IsPromotionActiveByCountry(strId, m_pTokenData->GetCountry());
    // Stored ahead of the load below, because LoadPromotionAssets checks the market flag.
    m_bEligibleMarket.store(bEligible);
    if (ScheduleActivityCall())
        LoadPromotionAssets();
    return IsStarted();
}

// Arms the call for the finish while running, or for the start while still ahead; after the finish
// nothing is left to wait for. With start 1600 and finish 5200, a call at 1000 waits 600 * 1000 +
// 1000 = 601000 ms, and the one at 1601 waits 3599 * 1000 + 1000 = 3600000 ms. The result reflects
// dates alone, not the market.
bool CPromotionProviderZentBoost::ScheduleActivityCall()
{
    const uint64_t ullNow = Now();
    const uint64_t ullStart = m_ullStartTime.load();
    const uint64_t ullFinish = m_ullFinishTime.load();
    const bool bRunning = IsPromotionProviderItemActiveByDatesOnly();
    long long llDelay = -1;
    if (bRunning)
        llDelay = static_cast<long long>(ullFinish - ullNow) * 1000 + BOUNDARY_MARGIN_MS;
    else if (ullStart != 0 && ullNow < ullStart)
        llDelay = static_cast<long long>(ullStart - ullNow) * 1000 + BOUNDARY_MARGIN_MS;
    if (llDelay > 0)
        m_activityCall.Arm(llDelay, [this] { OnActivityStatusChangedDelayCallHandler(CKtvVariant()); });
    else
        m_activityCall.Cancel();
    return bRunning;
}

// m_strLoadedThemeId is kept, so a restart with the same theme does not load it again. With the
// loader gone, OnMessage ignores late messages about it.
bool CPromotionProviderZentBoost::StopPromotionProvider()
{
    {
        std::lock_guard lock(m_mutexBoost);
        m_strThemeId.clear();
        m_pLoaderStage = nullptr;
        m_upLoader.reset();
    }
    m_ullStartTime.store(0);
    m_ullFinishTime.store(0);
    m_bEligibleMarket.store(true);
    m_activityCall.Cancel();
    return CPromotionProviderBase::StopPromotionProvider();
}

bool CPromotionProviderZentBoost::GetProviderItemsList(std::vector<IPromotionProviderItem*>& vecItems)
{
    vecItems.push_back(this);
    return true;
}

void CPromotionProviderZentBoost::OnActivityStatusChangedDelayCallHandler(const CKtvVariant&)
{
    if (ScheduleActivityCall())
        LoadPromotionAssets();
    // Unlike the date test that decides on loading, the announced status also takes in the market
    // and the activation by the user.
    AnnounceActiveStatus(IsPromotionProviderItemActive(nullptr));
}

// Accepts the end of a load in two forms: with a sender, the helper's own message, matched by
// loader address and stage; without one, a framework message matched by transaction id. The second
// form returns -1 even when it was handled.
int CPromotionProviderZentBoost::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    std::unique_lock lock(m_mutexBoost);
    if (!IsStarted() || !m_upLoader)
        return -1;
    if (pSender) {
        if (nId != CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE ||
            data.GetType() != CKtvVariant::Type::VOID_P || data.AsVoidP() != static_cast<void*>(m_upLoader.get()) ||
            (pSender != m_pLoaderStage && pSender->GetStage() != m_pLoaderStage))
            return -1;
        // OnAssetsLoadedHandler takes m_mutexBoost itself and then broadcasts, so the lock is
        // given up first.
        lock.unlock();
        OnAssetsLoadedHandler(false);
        return 0;
    }
    if ((nId == libzarn::ZRM_ASSETS_LOAD_COMPLETED || nId == libzarn::ZRM_ASSETS_LOAD_CANCELED) &&
        m_upLoader->GetTransactionId() > 0 && dbread::IsNumber(&data) &&
        dbread::Int64(&data) == m_upLoader->GetTransactionId()) {
        // Must come before the handler, which destroys the loader.
        m_upLoader->ConfirmLoadingTransactionCompletion();
        lock.unlock();
        OnAssetsLoadedHandler(nId == libzarn::ZRM_ASSETS_LOAD_CANCELED);
    }
    return -1;
}

void CPromotionProviderZentBoost::LoadPromotionAssets()
{
    std::lock_guard lock(m_mutexBoost);
    // Skips a theme that is already loaded, and an excluded market unless the definition asks for
    // its assets too.
    if (!dbread::IsMap(&m_texturesByTheme) || m_strThemeId.empty() || m_strLoadedThemeId == m_strThemeId ||
        (!m_bEligibleMarket.load() && !m_bLoadForExcludedMarkets))
        return;
    const CKtvVariant* pList = dbread::Find(m_texturesByTheme, m_strThemeId.c_str());
    if (dbread::VectorSize(pList) == 0)
        return;
    if (m_upLoader)
        return; // a load of this theme runs already
    // Remembered because OnMessage accepts the helper's message from this stage or an object on
    // it. If there is no stage yet, no loader is created and a later call can try again.
    m_pLoaderStage = promolookup::RootPrimaryStage();
    if (!m_pLoaderStage)
        return;
    m_upLoader = std::make_unique<CCachedAssetsLoadingHelper>();
    m_upLoader->SetMessageOwnerObject(m_pLoaderStage);
    m_upLoader->SetTexturesList(pList->AsVector());
    m_upLoader->StartEnqueueAssetsByCachedFileService();
}

// Drops the loader without recording the theme as loaded or broadcasting, so a later
// LoadPromotionAssets can start afresh.
void CPromotionProviderZentBoost::DestroyAssetsLoaderHelper()
{
    std::lock_guard lock(m_mutexBoost);
    m_upLoader.reset();
}

void CPromotionProviderZentBoost::OnAssetsLoadedHandler(bool bCancelled)
{
    {
        std::lock_guard lock(m_mutexBoost);
        m_upLoader.reset();
        // A cancelled load leaves the textures missing: not loaded, and the next activity call tries again.
        if (bCancelled)
            return;
        m_strLoadedThemeId = m_strThemeId;
    }
    // Sent outside the lock and after the theme is recorded, so a receiver that asks
    // IsPromotionAssetsLoad finds the mutex released and the new state.
    promolookup::Broadcast(ZRM_KTVPOKERLIB_ZENTBOOST_PROMO_ASSETS_LOADED, CKtvVariant());
}

bool CPromotionProviderZentBoost::IsAssetsLoading()
{
    std::lock_guard lock(m_mutexBoost);
    return m_upLoader != nullptr;
}

bool CPromotionProviderZentBoost::IsPromotionAssetsLoad()
{
    std::lock_guard lock(m_mutexBoost);
    // Without the emptiness test, two empty ids would compare equal and report assets as loaded
    // before any load.
    return !m_strThemeId.empty() && m_strLoadedThemeId == m_strThemeId;
}

TKtvString<char> CPromotionProviderZentBoost::GetZentBoostThemeId()
{
    std::lock_guard lock(m_mutexBoost);
    return m_strThemeId;
}

// Both ends are inclusive: with start 100 and finish 200 it holds at 100 and at 200, but not at
// 201. A time of 0 means not set.
bool CPromotionProviderZentBoost::IsPromotionProviderItemActiveByDatesOnly()
{
    const uint64_t ullStart = m_ullStartTime.load();
    const uint64_t ullFinish = m_ullFinishTime.load();
    const uint64_t ullNow = Now();
    return IsStarted() && ullStart != 0 && ullFinish != 0 && ullStart <= ullNow && ullNow <= ullFinish;
}

bool CPromotionProviderZentBoost::IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter)
{
    if (!IsStarted() || !m_bEligibleMarket.load() || !IsPromotionProviderItemActiveByDatesOnly() ||
        !IsPromotionProviderItemActivedDynamically())
        return false;
    const bool bNeeds = IsPromotionNeedsDynamicActivationByUser(TKtvString<char>(), false);
    // A pending activation by the user makes the item inactive whatever the filter; without a
    // filter the checks so far are enough. Otherwise the eligibility table decides by table type
    // and game, and a missing table counts as active.
    if (!pFilter || bNeeds)
        return !bNeeds;
    return !m_pEligibilityTable ||
           m_pEligibilityTable->IsPromotionActive(ProviderId(), static_cast<ePokerTableTypes>(pFilter->m_nTableType),
                                                  pFilter->m_nGameId);
}

bool CPromotionProviderZentBoost::IsPromotionProviderItemActivedDynamically()
{
    return ItemActivedDynamically(ProviderId(), true);
}

// Both arguments are ignored; the provider answers for its own id.
bool CPromotionProviderZentBoost::IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>&, bool)
{
    return ItemNeedsActivationByUser(ProviderId(), true);
}

bool CPromotionProviderZentBoost::ActivatePromotionByUser(const TKtvString<char>&)
{
    return ItemActivateByUser(ProviderId(), true);
}

bool CPromotionProviderZentBoost::IsJurisdictionMonetary()
{
    IPromotionsHelperService* pService = PromotionsService();
    return pService ? pService->IsJurisdicitonMonetary(TKtvString<char>()) : true;
}

int32_t CPromotionProviderZentBoost::GetPromotionProviderItemPriority()
{
    const TKtvString<char> strId = ProviderId();
    // The priority is looked up lazily, while it still has the default value. Once another number
    // is stored it is kept; a missing or default entry means the next call looks again.
    if (IsStarted() && m_nPriority.load() == DEFAULT_PROMOTION_PRIORITY && !strId.empty() && m_pTokenData) {
        CKtvVariant priorities;
        if (m_pTokenData->GetParameter("promopriority", priorities)) {
            const CKtvVariant* pPriority = dbread::Find(priorities, strId.c_str());
            if (dbread::IsNumber(pPriority))
                m_nPriority.store(dbread::Int(pPriority, DEFAULT_PROMOTION_PRIORITY));
        }
    }
    return m_nPriority.load();
}

// Reads the table rather than m_ullFinishTime, so the date is also available while the provider is
// stopped; 0 without a table or an id.
uint64_t CPromotionProviderZentBoost::GetPromotionProviderItemExpireDate()
{
    const TKtvString<char> strId = ProviderId();
    return m_pEligibilityTable && !strId.empty() ? m_pEligibilityTable->GetPromotionFinishTime(strId) : 0;
}

int64_t CPromotionProviderZentBoost::GetPromotionProviderItemProgressData()
{
    return IKtvPokerDBPromotionTable::PackProgress(CKtvPokerLibHelpersCollection::ms_pairNotSupportedPromoOrMissionProgress.first,
                                                   CKtvPokerLibHelpersCollection::ms_pairNotSupportedPromoOrMissionProgress.second);
}

} // namespace ktvpokerlib
