/*
 * Presents the prize drop promotion as a single item and loads its animation assets when they are
 * wanted. The promotions table supplies the activity, priority, expiry, progress and key, while
 * the active theme may replace the icon and the asset lists. A status message compares the table's
 * state with the last known one: turning active can request a load, turning inactive unloads. The
 * loader reports its end through OnMessage, which leads to OnAssetsLoadedHandler. The loader, its
 * stage and the loading and loaded flags are changed under one mutex.
 */
#include "pokerlib/services/promotions/providers/CPromotionProviderPrizeDropPromo.h"

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBPrizeDropPromoTable.h"
#include "pokerlib/db/tables/promotions/IKtvPokerPromoEligibilityTable.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"

namespace ktvpokerlib {

namespace {

// The service comes back as an untyped pointer, so T has to be the interface that belongs to the
// given id; the cast checks nothing. Returns null when the query fails.
template <class T>
T* FindService(const char* pszIID)
{
    void* pService = nullptr;
    return CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(pszIID, &pService) ? static_cast<T*>(pService)
                                                                                      : nullptr;
}

// Both lists must be present as vectors. RequestLoadAssetsGroup relies on this when it
// dereferences them without checks of its own.
bool HasAssetLists(const CKtvVariant* pRecord)
{
    return dbread::IsMap(pRecord) && dbread::IsVector(dbread::Find(*pRecord, "textures")) &&
           dbread::IsVector(dbread::Find(*pRecord, "memoryFiles"));
}

} // namespace

CPromotionProviderPrizeDropPromo::CPromotionProviderPrizeDropPromo()
    : m_pTablesManager(FindService<IKtvPokerTablesManager>(IKtvPokerTablesManager::IID)),
      m_pThemeService(FindService<IKtvAppGlobalThemeService>(IKtvAppGlobalThemeService::IID))
{
    PromotionsService();
}

CPromotionProviderPrizeDropPromo::~CPromotionProviderPrizeDropPromo() = default;

// The prize drop table is the one lookup whose absence makes this fail once the database is there.
// The assets manager, the group name and the eligibility table may be missing, and the code that
// uses them allows for it.
bool CPromotionProviderPrizeDropPromo::InitializePromotionProvider(const CKtvVariant& definition)
{
    if (!CPromotionProviderBase::InitializePromotionProvider(definition))
        return false;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    m_pAssetsManager = pBoss ? pBoss->GetSharedAssetsManager() : nullptr;
    const CKtvVariant* pGroup = dbread::Find(*CustomDefData(), "assetsGroupName");
    if (pGroup && pGroup->GetType() == CKtvVariant::Type::STRING)
        m_strAssetsGroupName = pGroup->AsString();
    if (!CKtvPokerLibApplicationFactory::GetAppDatabase())
        return false;
    m_pEligibilityTable = static_cast<IKtvPokerPromoEligibilityTable*>(FindAppTable(IKtvPokerPromoEligibilityTable::IID));
    m_pPrizeDropTable.store(static_cast<IKtvPokerDBPrizeDropPromoTable*>(FindAppTable(IKtvPokerDBPrizeDropPromoTable::IID)));
    return m_pPrizeDropTable.load() != nullptr;
}

void CPromotionProviderPrizeDropPromo::DestroyPromotionProvider()
{
    CPromotionProviderBase::DestroyPromotionProvider();
    // From here on the getters fall back to their defaults: priority DEFAULT_PROMOTION_PRIORITY,
    // expiry 0, progress -1 and an empty key.
    m_pPrizeDropTable.store(nullptr);
}

bool CPromotionProviderPrizeDropPromo::StartPromotionProvider()
{
    if (IsStarted())
        return true;
    if (ProviderId().empty() || !m_pPrizeDropTable.load())
        return false;
    // Clearing the last status makes an active table count as a change at the first status
    // message, which is what lets that message request the assets. Start itself loads nothing.
    SetLastActiveStatus(false);
    SetStarted(true);
    return true;
}

bool CPromotionProviderPrizeDropPromo::StopPromotionProvider()
{
    {
        std::lock_guard lock(m_mutexAssets);
        // A load still running is given up; its notices no longer match.
        m_upLoader.reset();
        m_bLoading = false;
        // Runs under the lock taken above, as UnloadPromoAssets takes none itself.
        UnloadPromoAssets();
        m_pLoaderStage = nullptr;
    }
    return CPromotionProviderBase::StopPromotionProvider();
}

// The provider is its own item and adds itself whether or not the promotion is active. The caller
// gets a plain pointer and must not delete it.
bool CPromotionProviderPrizeDropPromo::GetProviderItemsList(std::vector<IPromotionProviderItem*>& vecItems)
{
    vecItems.push_back(this);
    return true;
}

int CPromotionProviderPrizeDropPromo::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    std::unique_lock lock(m_mutexAssets);
    // While a loader exists, a message with a sender can only be its completion notice, matched by
    // the loader's address and its stage; anything else from a sender ends here with -1.
    if (pSender && m_upLoader) {
        if (nId != CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE ||
            data.GetType() != CKtvVariant::Type::VOID_P || data.AsVoidP() != static_cast<void*>(m_upLoader.get()) ||
            (pSender != m_pLoaderStage && pSender->GetStage() != m_pLoaderStage))
            return -1;
        OnAssetsLoadedHandler(false);
        return 0;
    }
    if (nId == libzarn::ZRM_ASSETS_LOAD_COMPLETED || nId == libzarn::ZRM_ASSETS_LOAD_CANCELED) {
        // The transaction id ties the message to this load: if 8 is running, the end of 9 changes
        // nothing. Confirmation comes before the handler because the handler destroys the loader.
        if (m_upLoader && m_upLoader->GetTransactionId() > 0 && dbread::IsNumber(&data) &&
            dbread::Int64(&data) == m_upLoader->GetTransactionId()) {
            m_upLoader->ConfirmLoadingTransactionCompletion();
            OnAssetsLoadedHandler(nId == libzarn::ZRM_ASSETS_LOAD_CANCELED);
        }
        return -1;
    }
    IKtvPokerDBPrizeDropPromoTable* pTable = m_pPrizeDropTable.load();
    if (pSender || nId == 0 || nId != GetStatusMessageId() || !pTable || ProviderId().empty())
        return -1;
    const bool bActive = pTable->IsActive();
    // Assets are touched only when the state flips. Turning active loads them at once if at least
    // one cash table is open; with none open, the load is left to a later RequestLoadAssetsGroup
    // call.
    if (bActive != GetLastActiveStatus()) {
        if (!bActive)
            UnloadPromoAssets();
        else if (m_pTablesManager && m_pTablesManager->GetOpenedTablesCountByTableType(POKER_TABLE_TYPE_CASH) > 0)
            RequestLoadAssetsGroup("");
    }
    // Released before the announcement, so the mutex taken in this call is not held while the
    // change is passed on.
    lock.unlock();
    // Every change message of the table is announced, changed or not.
    AnnounceActiveStatus(bActive);
    return -1;
}

// Returns true only when this call started a load; inactive, already loaded, already loading and
// no usable assets all give false. The group name is ignored. OnMessage calls this with
// m_mutexAssets already held, so the mutex must allow the same thread to lock it again.
bool CPromotionProviderPrizeDropPromo::RequestLoadAssetsGroup(const TKtvString<char>&)
{
    if (!IsPromotionProviderItemActive(nullptr) || !IsPromotionProviderItemActivedDynamically())
        return false;
    std::lock_guard lock(m_mutexAssets);
    if (m_bLoaded || m_bLoading)
        return false;
    const CKtvVariant* pAssets = AnimationAssets();
    if (!pAssets)
        return false;
    if (!m_upLoader) {
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        libzarn::CWindowsManager* pWindows = pBoss ? pBoss->GetWindowsManager() : nullptr;
        libzarn::IWindow* pRoot = pWindows ? pWindows->GetRootWindow() : nullptr;
        // The root window's stage outlives every table, so its notices always come back.
        m_pLoaderStage = pRoot ? pRoot->GetPrimaryStage() : nullptr;
        if (!m_pLoaderStage)
            return false;
        m_upLoader = std::make_unique<CCachedAssetsLoadingHelper>();
        m_upLoader->SetMessageOwnerObject(m_pLoaderStage);
    }
    m_upLoader->SetTexturesList(dbread::Find(*pAssets, "textures")->AsVector());
    m_upLoader->SetMemoryFilesList(dbread::Find(*pAssets, "memoryFiles")->AsVector());
    m_upLoader->StartEnqueueAssetsByCachedFileService();
    m_bLoading = true;
    return true;
}

// A theme that has the property decides alone: if its record has "textures" but no "memoryFiles",
// the result is null and the default lists from the definition are not consulted. Those serve only
// when the theme gives no record. The result points into existing data and is not a copy.
const CKtvVariant* CPromotionProviderPrizeDropPromo::AnimationAssets()
{
    CKtvVariant* pTheme = nullptr;
    if (m_pThemeService && m_pThemeService->GetActiveThemeCustomProperty("prizeDropAnimationAssets", pTheme) &&
        pTheme)
        return HasAssetLists(pTheme) ? pTheme : nullptr;
    const CKtvVariant* pDefault = dbread::Find(*CustomDefData(), "tableDefaultAnimationAssets");
    return HasAssetLists(pDefault) ? pDefault : nullptr;
}

// Takes no lock, as its callers in OnMessage already hold m_mutexAssets. Dropping the loader first
// means a repeated notice finds nothing to match.
void CPromotionProviderPrizeDropPromo::OnAssetsLoadedHandler(bool bCancelled)
{
    m_upLoader.reset();
    const bool bWasLoading = m_bLoading;
    m_bLoading = false;
    // A cancelled load leaves the assets missing: not loaded, and a later request tries again.
    if (!bWasLoading || bCancelled)
        return;
    // Set before the broadcast, so a listener that checks IsAssetsLoaded sees the finished state.
    m_bLoaded = true;
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_PRIZE_DROP_PROMO_ASSETS_LOADED, CKtvVariant());
}

// Expects m_mutexAssets to be held by the caller. The group is removed only if it was loaded, has
// a name and still exists, but the flag is cleared in every case, so a later request can load
// again.
void CPromotionProviderPrizeDropPromo::UnloadPromoAssets()
{
    if (m_bLoaded && m_pAssetsManager && !m_strAssetsGroupName.empty() &&
        m_pAssetsManager->IsAssetsGroupExist(m_strAssetsGroupName))
        m_pAssetsManager->RemoveGroupResources(m_strAssetsGroupName, false);
    m_bLoaded = false;
}

bool CPromotionProviderPrizeDropPromo::IsAssetsLoaded()
{
    std::lock_guard lock(m_mutexAssets);
    return m_bLoaded;
}

bool CPromotionProviderPrizeDropPromo::IsAssetsLoading()
{
    std::lock_guard lock(m_mutexAssets);
    return m_bLoading;
}

bool CPromotionProviderPrizeDropPromo::IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter)
{
    return TableItemActive(m_pPrizeDropTable.load(), m_pEligibilityTable, pFilter);
}

int32_t CPromotionProviderPrizeDropPromo::GetPromotionProviderItemPriority()
{
    // The atomic pointer is read once into a local, so the null check and the call use the same
    // value even if DestroyPromotionProvider clears it in between.
    IKtvPokerDBPrizeDropPromoTable* pTable = m_pPrizeDropTable.load();
    return IsStarted() && pTable ? pTable->GetPromoPriority() : DEFAULT_PROMOTION_PRIORITY;
}

uint64_t CPromotionProviderPrizeDropPromo::GetPromotionProviderItemExpireDate()
{
    IKtvPokerDBPrizeDropPromoTable* pTable = m_pPrizeDropTable.load();
    return pTable ? pTable->GetPromotionExpireDate() : 0;
}

int64_t CPromotionProviderPrizeDropPromo::GetPromotionProviderItemProgressData()
{
    IKtvPokerDBPrizeDropPromoTable* pTable = m_pPrizeDropTable.load();
    return pTable ? pTable->GetProgressData() : -1;
}

// The theme's icon wins if its "prizeDropCPIcon" entry is a string; a missing entry or another
// type falls back to the provider's default icon.
bool CPromotionProviderPrizeDropPromo::GetPromotionProviderItemIconId(TKtvString<char>& strIconId)
{
    CKtvVariant* pIcons = nullptr;
    if (m_pThemeService && m_pThemeService->GetActiveThemeCustomProperty("promoProviderIcons", pIcons) && pIcons) {
        const CKtvVariant* pIcon = dbread::Find(*pIcons, "prizeDropCPIcon");
        if (pIcon && pIcon->GetType() == CKtvVariant::Type::STRING) {
            strIconId = pIcon->AsString();
            return true;
        }
    }
    return GetProviderDefaultIconId(strIconId);
}

// The key is the server id held by the table, not the provider id, and it is read anew on each
// call so that it follows the table. Without a table it is empty, and the callers below also pass
// false as their second argument.
TKtvString<char> CPromotionProviderPrizeDropPromo::PromotionKey()
{
    IKtvPokerDBPrizeDropPromoTable* pTable = m_pPrizeDropTable.load();
    return pTable ? pTable->GetPromoServerId() : TKtvString<char>();
}

bool CPromotionProviderPrizeDropPromo::IsPromotionProviderItemActivedDynamically()
{
    return ItemActivedDynamically(PromotionKey(), m_pPrizeDropTable.load() != nullptr);
}

bool CPromotionProviderPrizeDropPromo::IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>&, bool)
{
    return ItemNeedsActivationByUser(PromotionKey(), m_pPrizeDropTable.load() != nullptr);
}

bool CPromotionProviderPrizeDropPromo::ActivatePromotionByUser(const TKtvString<char>&)
{
    return ItemActivateByUser(PromotionKey(), m_pPrizeDropTable.load() != nullptr);
}

} // namespace ktvpokerlib
