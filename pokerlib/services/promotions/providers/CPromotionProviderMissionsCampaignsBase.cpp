/*
 * Presents one missions campaign as a promotion item and has its textures loaded once the campaign
 * is known. Initialization keeps the texture list and looks up the tables. Start and each status
 * message that names this campaign then lead to LoadPromotionAssets, which creates a loader tied
 * to a stage. The loader's end comes back through OnMessage and HandleAssetsMessage, which drop
 * the loader and announce a completed load. The loader, its stage, the texture list and the loaded
 * flag share one recursive mutex, while the item getters read the campaigns table afresh on each
 * call.
 */
#include "pokerlib/services/promotions/providers/CPromotionProviderMissionsCampaignsBase.h"

#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/app/IGameModule.h"
#include "framework/stage/CStage.h"
#include "framework/stage/IStage.h"
#include "framework/window/CWindowsManager.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/achievements/CKtvPokerMissionRecord.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBMissionsCampaignsTable.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBMissionsTable.h"
#include "pokerlib/db/tables/promotions/IKtvPokerPromoEligibilityTable.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/providers/MissionStepRules.h"

namespace ktvpokerlib {

CPromotionProviderMissionsCampaignsBase::CPromotionProviderMissionsCampaignsBase() { PromotionsService(); }

CPromotionProviderMissionsCampaignsBase::~CPromotionProviderMissionsCampaignsBase() = default;

// Fails without an application database or a campaigns table. A missing texture list or
// eligibility table is no failure: the first means that nothing is loaded, the second that the
// filter check is skipped.
bool CPromotionProviderMissionsCampaignsBase::InitializePromotionProvider(const CKtvVariant& definition)
{
    if (!CPromotionProviderBase::InitializePromotionProvider(definition))
        return false;
    const CKtvVariant* pAssets = dbread::Find(definition, "assets");
    const CKtvVariant* pTextures = dbread::IsMap(pAssets) ? dbread::Find(*pAssets, "textures") : nullptr;
    if (pTextures) {
        std::lock_guard lock(m_mutexAssets);
        m_textures = *pTextures;
        m_bHasTextures = true;
    }
    if (!CKtvPokerLibApplicationFactory::GetAppDatabase())
        return false;
    m_pEligibilityTable = static_cast<IKtvPokerPromoEligibilityTable*>(FindAppTable(IKtvPokerPromoEligibilityTable::IID));
    m_pCampaignsTable =
        static_cast<IKtvPokerDBMissionsCampaignsTable*>(FindAppTable(IKtvPokerDBMissionsCampaignsTable::IID));
    return m_pCampaignsTable != nullptr;
}

// Only the pointers are dropped, nothing is deleted here. With the campaigns table null, the item
// reads as inactive, its expiry as 0 and its progress as -1.
void CPromotionProviderMissionsCampaignsBase::DestroyPromotionProvider()
{
    CPromotionProviderBase::DestroyPromotionProvider();
    m_pCampaignsTable = nullptr;
    m_pEligibilityTable = nullptr;
}

bool CPromotionProviderMissionsCampaignsBase::StartPromotionProvider()
{
    if (!IsStarted() && !ProviderId().empty() && m_pCampaignsTable) {
        SetLastActiveStatus(false);
        // Must come before the activity check below, because IsPromotionProviderItemActive answers
        // false for a provider that is not started.
        SetStarted(true);
        if (HasActivePromotionItem(nullptr))
            LoadPromotionAssets();
    }
    return IsStarted();
}

bool CPromotionProviderMissionsCampaignsBase::StopPromotionProvider()
{
    {
        // This lock is still held when DestroyAssetsLoaderHelper takes the same mutex again, which
        // works only because the mutex is recursive. The inner block releases it before the base
        // class stops.
        std::lock_guard lock(m_mutexAssets);
        m_pOwnerStage = nullptr;
        DestroyAssetsLoaderHelper();
    }
    return CPromotionProviderBase::StopPromotionProvider();
}

int CPromotionProviderMissionsCampaignsBase::OnMessage(libzarn::IDisplayObject* pSender, int nId,
                                                       const CKtvVariant& data)
{
    if (!IsStarted())
        return -1;
    int nResult = -1;
    // Loader notices are tried first; whatever they do not claim may still be a status message.
    if (HandleAssetsMessage(pSender, nId, data, nResult))
        return nResult;
    const TKtvString<char> strId = ProviderId();
    // The status message carries a map keyed by campaign id. For a provider with id "c7", a map
    // holding the key "c7" announces the campaign as active, whatever the value under it; a map
    // without that key is ignored.
    if (!pSender && nId != 0 && nId == GetStatusMessageId() && dbread::IsMap(&data) &&
        dbread::Find(data, strId.c_str())) {
        AnnounceActiveStatus(true);
        LoadPromotionAssets();
    }
    return -1;
}

// Recognizes two forms of the loader's end: a notice sent from a stage, which carries the loader's
// own address, and a framework message without a sender, which carries a transaction id. Without a
// loader nothing can match, so late notices of a dropped one fall through.
bool CPromotionProviderMissionsCampaignsBase::HandleAssetsMessage(libzarn::IDisplayObject* pSender, int nId,
                                                                  const CKtvVariant& data, int& nResult)
{
    std::lock_guard lock(m_mutexAssets);
    if (!m_upLoader)
        return false;
    if (pSender) {
        // The address in the data tells this loader's notice from that of another helper on the
        // same stage. The sender may be the owner stage itself or an object on it.
        if (nId != CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE ||
            data.GetType() != CKtvVariant::Type::VOID_P || data.AsVoidP() != static_cast<void*>(m_upLoader.get()) ||
            (pSender != m_pOwnerStage && pSender->GetStage() != m_pOwnerStage))
            return false;
        OnAssetsLoadedHandler();
        nResult = 0;
        return true;
    }
    if (nId != libzarn::ZRM_ASSETS_LOAD_COMPLETED && nId != libzarn::ZRM_ASSETS_LOAD_CANCELED)
        return false;
    // An id of 0 or less is not taken as a running transaction, so it can never match. With id 12
    // running, a message with 12 ends the load and one with 13 is left to others.
    if (m_upLoader->GetTransactionId() <= 0 || !dbread::IsNumber(&data) ||
        dbread::Int64(&data) != m_upLoader->GetTransactionId())
        return false;
    // Has to precede OnAssetsLoadEnded, which destroys the loader.
    m_upLoader->ConfirmLoadingTransactionCompletion();
    OnAssetsLoadEnded(nId == libzarn::ZRM_ASSETS_LOAD_CANCELED);
    nResult = -1;
    return true;
}

// Picks the first stage of the last active game module, so with three active modules the one at
// index 2 is asked. If there is no module, or it has no stage, the root window's primary stage
// serves instead. The result can be null, and then no load starts.
libzarn::IDisplayObject* CPromotionProviderMissionsCampaignsBase::LoaderOwnerStage()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (!pBoss)
        return nullptr;
    if (libzarn::CGameModulesManager* pModules = pBoss->GetGameModulesManager()) {
        const size_t nCount = pModules->GetActiveGameModulesCount();
        const std::shared_ptr<libzarn::IGameModule> spModule =
            nCount > 0 ? pModules->GetGameModuleInstanceByIndex(static_cast<int>(nCount - 1)) : nullptr;
        std::vector<libzarn::CStage*> vecStages;
        if (spModule)
            spModule->GetModuleStages(vecStages);
        if (!vecStages.empty() && vecStages.front())
            return vecStages.front();
    }
    libzarn::CWindowsManager* pWindows = pBoss->GetWindowsManager();
    libzarn::IWindow* pRoot = pWindows ? pWindows->GetRootWindow() : nullptr;
    return pRoot ? pRoot->GetPrimaryStage() : nullptr;
}

// May be called repeatedly: it returns at once when the textures are loaded, a load is running or
// the list is empty. An idle loader that still exists is reused with its stage, and the list is
// set again.
void CPromotionProviderMissionsCampaignsBase::LoadPromotionAssets()
{
    std::lock_guard lock(m_mutexAssets);
    if (!m_bHasTextures || m_bAssetsLoaded || dbread::VectorSize(&m_textures) == 0)
        return;
    if (m_upLoader && m_upLoader->IsLoadingInProgress())
        return;
    if (!m_upLoader) {
        m_pOwnerStage = LoaderOwnerStage();
        if (!m_pOwnerStage)
            return;
        m_upLoader = std::make_unique<CCachedAssetsLoadingHelper>();
        m_upLoader->SetMessageOwnerObject(m_pOwnerStage);
    }
    m_upLoader->SetTexturesList(m_textures.AsVector());
    m_upLoader->StartEnqueueAssetsByCachedFileService();
}

void CPromotionProviderMissionsCampaignsBase::DestroyAssetsLoaderHelper()
{
    std::lock_guard lock(m_mutexAssets);
    m_upLoader.reset();
}

void CPromotionProviderMissionsCampaignsBase::OnAssetsLoadedHandler() { OnAssetsLoadEnded(false); }

// Drops the loader in both cases, so the next attempt builds a new one and picks its stage anew.
void CPromotionProviderMissionsCampaignsBase::OnAssetsLoadEnded(bool bCancelled)
{
    {
        std::lock_guard lock(m_mutexAssets);
        m_upLoader.reset();
        // A cancelled load leaves the textures missing: not loaded, and the next announcement tries again.
        if (bCancelled)
            return;
        m_bAssetsLoaded = true;
    }
    // The loaded flag is set before this broadcast, so a listener that responds by calling
    // IsAssetsLoaded gets true.
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_MISSIONS_CAMPAIGN_ASSETS_LOADED, CKtvVariant());
}

bool CPromotionProviderMissionsCampaignsBase::IsAssetsLoaded()
{
    std::lock_guard lock(m_mutexAssets);
    return m_bAssetsLoaded;
}

bool CPromotionProviderMissionsCampaignsBase::IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter)
{
    if (!IsStarted() || !m_pCampaignsTable)
        return false;
    const TKtvString<char> strId = ProviderId();
    // Eligibility is checked only when both a filter and the eligibility table are present. A null
    // filter asks just whether the campaign exists in the table.
    if (pFilter && m_pEligibilityTable &&
        !m_pEligibilityTable->IsPromotionActive(strId, static_cast<ePokerTableTypes>(pFilter->m_nTableType),
                                                pFilter->m_nGameId))
        return false;
    IKtvPokerDBMissionsCampaignsTable::SMissionCampaignData record;
    return m_pCampaignsTable->GetCampaignData(strId, record);
}

bool CPromotionProviderMissionsCampaignsBase::IsJurisdictionMonetary()
{
    IPromotionsHelperService* pService = PromotionsService();
    // Without the service the answer is true.
    return !pService || pService->IsJurisdicitonMonetary(TKtvString<char>());
}

int32_t CPromotionProviderMissionsCampaignsBase::GetPromotionProviderItemPriority()
{
    if (!IsStarted() || !m_pCampaignsTable)
        return DEFAULT_PROMOTION_PRIORITY;
    return m_pCampaignsTable->GetCampaignPromoPriority(ProviderId());
}

// Returns 0 when the table or the campaign is absent. Unlike the priority, it does not depend on
// the provider being started.
uint64_t CPromotionProviderMissionsCampaignsBase::GetPromotionProviderItemExpireDate()
{
    IKtvPokerDBMissionsCampaignsTable::SMissionCampaignData record;
    return m_pCampaignsTable && m_pCampaignsTable->GetCampaignData(ProviderId(), record) ? record.m_ullEnd : 0;
}

// Counts steps over all missions of the campaign. Missions with 3 and 2 steps, of which 2 and 1
// are done, give 3 of 5. The result is -1 when there is no campaign data or no "missions" entry; a
// campaign whose missions have no steps still packs 0 of 0.
int64_t CPromotionProviderMissionsCampaignsBase::GetPromotionProviderItemProgressData()
{
    IKtvPokerDBMissionsCampaignsTable::SMissionCampaignData record;
    if (!m_pCampaignsTable || !m_pCampaignsTable->GetCampaignData(ProviderId(), record) || !record.m_spCampaign ||
        !dbread::IsMap(record.m_spCampaign.get()))
        return -1;
    const CKtvVariant* pMissions = dbread::Find(*record.m_spCampaign, "missions");
    if (!pMissions)
        return -1;
    int64_t nDone = 0;
    int64_t nTotal = 0;
    if (dbread::IsVector(pMissions)) {
        for (const auto& spMission : pMissions->AsVector()) {
            const CKtvVariant* pSteps = dbread::IsMap(spMission.get()) ? dbread::Find(*spMission, "steps") : nullptr;
            if (!dbread::IsVector(pSteps))
                continue;
            nTotal += static_cast<int64_t>(pSteps->AsVector().size());
            for (const auto& spStep : pSteps->AsVector())
                nDone += missionsteps::IsStepDone(spStep.get()) ? 1 : 0;
        }
    }
    return missionsteps::PackProgress(nDone, nTotal);
}

bool CPromotionProviderMissionsCampaignsBase::IsMissionOpen(IKtvPokerDBMissionsTable* pMissions, int32_t nMissionId)
{
    // Ids of 0 and below are refused before the cast, since -1 would otherwise become the unsigned
    // id 4294967295.
    if (!pMissions || nMissionId <= 0)
        return false;
    const IKtvPokerDBMissionsTable::RecordPtr spRecord =
        pMissions->GetMissionRecordById(static_cast<uint32_t>(nMissionId));
    return spRecord && !spRecord->IsCompleted();
}

bool CPromotionProviderMissionsCampaignsBase::IsPromotionProviderItemActivedDynamically()
{
    return ItemActivedDynamically(ProviderId(), true);
}

bool CPromotionProviderMissionsCampaignsBase::IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>&, bool)
{
    // The campaign is a single item, so the sub-item id and the flag are ignored and the provider
    // id serves as the key, as it does for the two calls beside this one.
    return ItemNeedsActivationByUser(ProviderId(), true);
}

bool CPromotionProviderMissionsCampaignsBase::ActivatePromotionByUser(const TKtvString<char>&)
{
    return ItemActivateByUser(ProviderId(), true);
}

} // namespace ktvpokerlib
