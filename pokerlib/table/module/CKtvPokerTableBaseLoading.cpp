// The table module's lifecycle: Initialize and Load, the loading chain from the preloader to a joined table (with
// its two stops against hanging: the loading watchdog and the end of asset retries), the hand ping, pause and
// resume, and the master connection.

#include <chrono>
#include <functional>
#include <string>
#include <utility>

#include "framework/animation/IJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiHandRequests.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBLoyaltyFrTable.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/services/xmpp/CXmppConnectionManager.h"
#include "pokerlib/table/background/CKtvPokerTableBackgroundCtrl.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackPotBase.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/module/CKtvPokerTableDefinitionCache.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/ui/loadingscreen/CKtvLoadingScreen.h"
#include "pokerlib/ui/tabs/CAppAuxTabControl.h"

namespace ktvpokerlib {

namespace {

// True while the master connection is still in the state a notice told (or without a connection manager): the table's
// message thread reads the notices after the connection made them, and may be a whole login behind.
bool MasterStillIn(connection::eState eState)
{
    std::shared_ptr<CXmppConnectionManager> spConnections = CKtvPokerLibApplicationFactory::GetXmppConnectionManager();
    return !spConnections || spConnections->GetConnectionState(false) == eState;
}

long long NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool IsNonEmptyList(const CKtvObject& def, const TKtvString<char>& strKey)
{
    CKtvVariant value;
    return def.GetParameter(strKey, value) && value.GetType() == CKtvVariant::Type::VECTOR && value.GetSize() > 0;
}

// [w, h] of two numbers.
bool ReadSize(const CKtvVariant* pValue, int& w, int& h)
{
    if (!pValue || !dbread::IsNumber(dbread::At(*pValue, 0)) || !dbread::IsNumber(dbread::At(*pValue, 1)))
        return false;
    w = dbread::Int(dbread::At(*pValue, 0));
    h = dbread::Int(dbread::At(*pValue, 1));
    return true;
}

void BuildIntoStage(libzarn::CStage* pStage, const CKtvObject& def, const TKtvString<char>& strKey)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    CKtvVariant structure;
    if (!pStage || !pCreator || !def.GetParameter(strKey, structure) ||
        structure.GetType() != CKtvVariant::Type::VECTOR)
        return;
    pStage->Lock();
    pCreator->CreateStuctureFromDefFile(pStage, structure);
    pStage->Unlock();
}

void CopyVariables(const CKtvObject& def, CKtvVariant& moduleData)
{
    CKtvVariant variables;
    if (!def.GetParameter("variables", variables) || variables.GetType() != CKtvVariant::Type::MAP)
        return;
    // Deep: the definitions are shared by every table, and the module's variables are its own to change.
    moduleData.CopyFrom(variables);
}

// The cached parse of the file into the table's own copy; false when it does not parse or parses to nothing.
bool ParseThroughCache(CKtvPokerTableDefinitionCache& cache, const TKtvString<char>& strPath, CKtvObject& out)
{
    std::shared_ptr<const CKtvObject> spParsed = cache.Get(strPath);
    if (!spParsed)
        return false;
    // Shallow: the table reads its definitions; a writer copies with CopyForWriting first.
    out = *spParsed;
    return true;
}

} // namespace

bool CKtvPokerTableBase::Initialize(libzarn::CStage* pStage, void* pData)
{
    // The window hands the table its messages from the moment it is registered, before this runs: the table sets
    // up its parameters and state under the handlers' lock, taken as a message's handling takes it (before the
    // stage's), so a message never reads them half made.
    std::lock_guard<std::recursive_mutex> lock(m_mutexMessageHandlers);
    if (!CKtvAppGameModuleBase::Initialize(pStage, nullptr))
        return false;
    spMainStageHold = m_pMainStage->shared_from_this();
    if (m_pSecondaryStage)
        spSecondaryStageHold = m_pSecondaryStage->shared_from_this();
    if (!ParseTablePreloaderDefFile() || !pData)
        return false;
    m_spParameters.Reset(*static_cast<const Parameters*>(pData));
    m_serverMessages.SetLogName("table " + std::string(m_spParameters->m_strInstance.c_str()) + " server messages");
    m_nGameModuleId = m_spParameters->m_nGameModuleId;
    if (m_nGameModuleId == 0)
        return false;
    m_uTableId = m_spParameters->m_uTableId;
    m_uResumeHandId = m_spParameters->m_uResumeHandId;
    ReadDesignedVariablesFromDef(m_objPreloaderDef);
    CopyVariables(m_objPreloaderDef, m_varModuleData);
    m_pMainStage->Lock();
    m_pMainStage->SetLayoutDesignedSize(m_layoutLandscape.nLong, m_layoutLandscape.nShort);
    m_pMainStage->SetLayoutDesignedAspectRatio(m_fDesignedAspectRatioLandscape);
    m_pMainStage->Unlock();
    if (m_pSecondaryStage) {
        m_pSecondaryStage->Lock();
        m_pSecondaryStage->SetLayoutDesignedSize(m_layoutPortrait.nShort, m_layoutPortrait.nLong);
        m_pSecondaryStage->SetLayoutDesignedAspectRatio(m_fDesignedAspectRatioPortrait);
        m_pSecondaryStage->Unlock();
    }
    CreateCurrentTableState();
    return true;
}

bool CKtvPokerTableBase::ReadDesignedVariablesFromDef(const CKtvObject& def)
{
    if (!CKtvAppGameModuleBase::ReadDesignedVariablesFromDef(def))
        return false;
    CKtvVariant vars;
    if (!def.GetParameter("designedViewportVars", vars) || vars.GetType() != CKtvVariant::Type::MAP)
        return true;
    float fRatio = 0.0f, fInverse = 0.0f;
    if (ReadRatioPair(vars.GetFromMap("minSupportedAspectRatioTableLandscape"), fRatio, fInverse)) {
        m_fMinAspectRatioLandscape = fRatio;
        m_fMinAspectRatioPortrait = fInverse;
    }
    return true;
}

bool CKtvPokerTableBase::ParseTablePreloaderDefFile()
{
    return ParseThroughCache(CKtvPokerTableDefinitionCache::Preloaders(), m_strPreloaderDefPath, m_objPreloaderDef);
}

bool CKtvPokerTableBase::ParseTableDataDefFile()
{
    return ParseThroughCache(CKtvPokerTableDefinitionCache::Tables(), m_strTableDefPath, m_objModuleDef);
}

bool CKtvPokerTableBase::Load(const ProgressFunction& /*progress*/, void* /*pData*/)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (!pBoss || !pBoss->GetDisplayObjectsCreator() || !IsNonEmptyList(m_objPreloaderDef, m_strPreloaderStageLandscape))
        return false;
    if (!m_bDesktop && !IsNonEmptyList(m_objPreloaderDef, m_strPreloaderStagePortrait))
        return false;
    libzarn::CStage* pActive = CurrentOrientationStage();
    if (!m_spOneWindowModeManager)
        ApplyPreloaderWindowBlock();
    BuildPreloaderStages(pActive);
    CreateLoadingScreen(pActive);
    ActivateOrientationChangeEventListener();
    PostToMainStage(ZRM_KTVPOKERLIB_TABLE_LOADED, CKtvVariant());
    return true;
}

void CKtvPokerTableBase::ApplyPreloaderWindowBlock()
{
    libzarn::IWindow* pWindow = m_pMainStage->GetWindowDevice();
    CKtvVariant window;
    if (!pWindow || !m_objPreloaderDef.GetParameter("window", window) || window.GetType() != CKtvVariant::Type::MAP)
        return;
    int w = 0, h = 0;
    if (ReadSize(window.GetFromMap("min_size"), w, h))
        pWindow->SetWindowContentMinSize(w, h);
    if (ReadSize(window.GetFromMap("max_size"), w, h))
        pWindow->SetWindowContentMaxSize(w, h);
    if (ReadSize(window.GetFromMap("aspect_ratio"), w, h))
        pWindow->SetWindowContentAspectRatio(w, h);
    if (ReadSize(window.GetFromMap("size"), w, h))
        pWindow->SetSize(w, h);
}

void CKtvPokerTableBase::BuildPreloaderStages(libzarn::CStage* /*pActiveStage*/)
{
    libzarn::IWindow* pWindow = m_pMainStage->GetWindowDevice();
    const int nZOrder = m_spOneWindowModeManager ? 1 : 0;
    auto build = [&](libzarn::CStage* pStage, const Str& strKey) {
        BuildIntoStage(pStage, m_objPreloaderDef, strKey);
        pStage->Lock();
        pStage->SetLocalZOrder(nZOrder);
        if (pWindow) {
            pStage->SetSize(pWindow->GetSize());
            pStage->SetViewport(libzarn::TRect<int>(0, 0, pWindow->GetWidth(), pWindow->GetHeight()));
        }
        pStage->Unlock();
    };
    if (pWindow)
        pWindow->LockRead();
    build(m_pMainStage, m_strPreloaderStageLandscape);
    if (m_pSecondaryStage && IsNonEmptyList(m_objPreloaderDef, m_strPreloaderStagePortrait))
        build(m_pSecondaryStage, m_strPreloaderStagePortrait);
    if (pWindow)
        pWindow->UnlockRead();
}

void CKtvPokerTableBase::CreateLoadingScreen(libzarn::CStage* pActiveStage)
{
    pActiveStage->Lock();
    std::shared_ptr<libzarn::IDisplayObject> spContainer = pActiveStage->GetDisplayObjectPtr("appLoadingScreen");
    pActiveStage->Unlock();
    auto spScreen = std::make_shared<CKtvLoadingScreen>();
    if (spContainer && spScreen->Create(spContainer, &m_objPreloaderDef)) {
        m_spLoadingScreen = spScreen;
        RegisterCommonUIView(spScreen);
        spScreen->Show(true);
    }
}

void CKtvPokerTableBase::OnTableLoaded()
{
    if (!IsPreloading())
        return;
    // A resize comes on the main thread while the message thread may be making the stages: the stages are sized
    // on the message thread, to the window's size then.
    m_spResizeListener = libzarn::CEventListener::Create(libzarn::CEvent::EVENT_RESIZE, [this](libzarn::IEvent*) {
        PostToMainStage(ZRM_KTVPOKERLIB_TABLE_INTERNAL_WINDOW_RESIZED, CKtvVariant());
    });
    if (libzarn::IWindow* pWindow = m_pMainStage->GetWindowDevice())
        pWindow->AddEventListener(m_spResizeListener);
    if (!m_bTiled)
        OnStageResize(nullptr);
    ShowStagesByDeviceOrientation(m_eDeviceOrientation);
    PostToMainStage(ZRM_KTVPOKERLIB_TABLE_READY_TO_USE, CKtvVariant());
}

void CKtvPokerTableBase::OnTableReadyToUse()
{
    if (!IsPreloading())
        return;
    if (!m_spOneWindowModeManager)
        if (libzarn::IWindow* pWindow = m_pMainStage->GetWindowDevice())
            pWindow->Show(true);
    // Reported once the module mutex is released: the manager destroys modules under its own lock.
    m_bReadyToReport = true;
}

void CKtvPokerTableBase::ReportReadyToUseIfDue()
{
    if (!std::exchange(m_bReadyToReport, false))
        return;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (libzarn::CGameModulesManager* pModules = pBoss ? pBoss->GetGameModulesManager() : nullptr)
        pModules->GameReadyToUse(m_nGameModuleId);
    PostToMainStage(ZRM_KTVPOKERLIB_TABLE_START_DATA_LOADING, CKtvVariant());
}

void CKtvPokerTableBase::OnStartTableDataLoading()
{
    if (!IsPreloading())
        return;
    m_objModuleDef = CKtvObject();
    if (!ParseTableDataDefFile()) {
        PostToMainStage(ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CKtvVariant());
        return;
    }
    ReadDesignedVariablesFromDef(m_objModuleDef);
    CopyVariables(m_objModuleDef, m_varModuleData);
    auto add = [this](const char* pszKey, std::vector<std::shared_ptr<CKtvVariant>>& out) {
        CKtvVariant list;
        if (m_objModuleDef.GetParameter(pszKey, list) && list.GetType() == CKtvVariant::Type::VECTOR)
            AddAssetsForEnqueueWithFiltering(list, out);
    };
    add("textures", m_vecTextures);
    add("sounds", m_vecSounds);
    add("shared_memory_files", m_vecMemoryFiles);
    if (IsMttJpPkoTable()) {
        add("texturesJPPKO", m_vecTextures);
        add("sharedMemoryFilesJPPKO", m_vecMemoryFiles);
    }
    EnqueueAdditionalAssets();
    if (!StartEnqueueAssetsByCachedFileService()) {
        m_llAssetRetryStartMs = NowMs();
        if (m_pTimerObject)
            m_pTimerObject->SetTimer(kAssetRetryMs, false);
    }
}

void CKtvPokerTableBase::RetryEnqueueAssets()
{
    if (!IsPreloading() || m_bAssetRetryGaveUp)
        return;
    if (StartEnqueueAssetsByCachedFileService())
        return;
    if (m_llAssetRetryStartMs >= 0 && NowMs() - m_llAssetRetryStartMs >= kAssetRetryLimitMs) {
        // The table goes on with what has loaded rather than wait for ever on its loading screen.
        m_bAssetRetryGaveUp = true;
        if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
            pBoss->WriteToExternalLog("Table assets still not queued after 30 s; the table goes on without them");
        PostToMainStage(ZRM_KTVPOKERLIB_TABLE_ASSETS_READY, CKtvVariant());
        return;
    }
    if (m_pTimerObject)
        m_pTimerObject->SetTimer(kAssetRetryMs, false);
}

void CKtvPokerTableBase::OnCreateTableLayout()
{
    if (!IsPreloading())
        return;
    m_settingsCache.Update(nullptr);
    BuildIntoStage(m_pMainStage, m_objModuleDef, "stageGameLandscape");
    if (m_pSecondaryStage)
        BuildIntoStage(m_pSecondaryStage, m_objModuleDef, "stageGamePortrait");
    CreateTableLayoutStages();
    CreateTableModalStages();
    CreateTableAdditionalTypeStages();
    ReadTableVariables();
    libzarn::CStage* pGameStage = ActiveGameStage();
    pGameStage->Lock();
    CreateGameStageUIElements(pGameStage);
    pGameStage->Unlock();
    auto createOn = [](libzarn::IStage* pStage, const std::function<void(libzarn::CStage*)>& fnCreate) {
        auto* pCStage = dynamic_cast<libzarn::CStage*>(pStage);
        if (!pCStage)
            return;
        pCStage->Lock();
        fnCreate(pCStage);
        pCStage->Unlock();
    };
    createOn(GetActiveLayoutStageByCurrentOrientation(), [this](libzarn::CStage* p) { CreateLayoutStageUIElements(p); });
    createOn(GetActiveAdditionalTypeStageByCurrentOrientation(),
             [this](libzarn::CStage* p) { CreateAdditionalTypeStageUIElements(p); });
    createOn(GetActiveModalStageByCurrentOrientation(), [this](libzarn::CStage* p) { CreateModalStageUIElements(p); });
    // The auxiliary tab control shows outside the modal stage's lock: it asks the tables manager and the one window
    // for its counts, whose locks come before a stage's.
    if (m_spAuxTabControl)
        m_spAuxTabControl->Show(true);
    // The sit-in button lives on the layout; found after the modal stage's lock is let go, so that no path takes
    // the layout's lock inside the modal's (a click on the layout takes the modal's inside the layout's).
    if (libzarn::IStage* pLayout = GetActiveLayoutStageByCurrentOrientation()) {
        pLayout->Lock();
        m_spSitInButton = pLayout->GetDisplayObjectPtr("sit_in_button");
        pLayout->Unlock();
    }
    m_bLayoutCreated = true;
    ActivateOrientationChangeEventListener();
    ArmLoadingWatchdog();
    // Without a background to wait for, nothing would ever announce the textures: the table announces them itself.
    if (!HasBackgroundToWaitFor())
        PostToMainStage(ZRM_KTVPOKERLIB_TABLE_BACKGROUND_TEXTURES_READY, CKtvVariant());
}

void CKtvPokerTableBase::ReadTableVariables()
{
    if (m_varModuleData.GetType() != CKtvVariant::Type::MAP)
        return;
    if (const CKtvVariant* pConfig = m_varModuleData.GetFromMap("additionalCommonConfig")) {
        m_varAdditionalCommonConfig = *pConfig;
        ReadAdditionalCommonConfigValues(*pConfig);
    }
    if (const CKtvVariant* pDelay = m_varModuleData.GetFromMap("delayBonusTimeDisplayPlayAgainScreen");
        dbread::IsNumber(pDelay))
        m_nPlayAgainDelaySeconds = dbread::Int(pDelay);
    if (const CKtvVariant* pSound = m_varModuleData.GetFromMap("shouldPlayVortanAllInSound");
        pSound && pSound->GetType() == CKtvVariant::Type::BOOL)
        m_bPlayVortanAllInSound = pSound->AsBool();
}

bool CKtvPokerTableBase::HasBackgroundToWaitFor()
{
    return m_spBackgroundCtrl && m_spBackgroundCtrl->CanLoad() && GetTableBackgroundId(CKtvVariant()) > 0;
}

void CKtvPokerTableBase::ArmLoadingWatchdog()
{
    const uint64_t uGeneration = ++m_uWatchdogGeneration;
    libzarn::IWindow* pWindow = m_pMainStage->GetWindowDevice();
    libzarn::IJuggler* pJuggler = pWindow ? pWindow->GetJuggler() : nullptr;
    if (!pJuggler) {
        PostToMainStage(ZRM_KTVPOKERLIB_TABLE_INTERNAL_LOADING_WATCHDOG,
                        CKtvVariant(static_cast<unsigned long long>(uGeneration)));
        return;
    }
    CKtvLifeToken::Weak wpToken = m_lifeToken.GetWeak();
    auto fnDue = [this, wpToken](const CKtvVariant& generation) {
        wpToken.RunIfAlive([&] { PostToMainStage(ZRM_KTVPOKERLIB_TABLE_INTERNAL_LOADING_WATCHDOG, generation); });
    };
    std::lock_guard<std::mutex> lock(m_mutexDelays);
    m_spLoadingWatchdog = pJuggler->DelayCall(fnDue, kLoadingWatchdogMs,
                                              CKtvVariant(static_cast<unsigned long long>(uGeneration)));
}

void CKtvPokerTableBase::OnLoadingWatchdog(const CKtvVariant& payload)
{
    if (!IsPreloading() || dbread::UInt64(&payload) != m_uWatchdogGeneration.load())
        return;
    PostToMainStage(ZRM_KTVPOKERLIB_TABLE_BACKGROUND_TEXTURES_READY, CKtvVariant());
}

void CKtvPokerTableBase::OnGameLoadedAndReady()
{
    if (m_bGameLoadedAndReady)
        return;
    m_bGameLoadedAndReady = true;
    libzarn::IWindow* pWindow = m_pMainStage->GetWindowDevice();
    if (pWindow)
        pWindow->LockRead();
    if (m_spLoadingScreen)
        m_spLoadingScreen->Show(false);
    for (libzarn::CStage* pStage : {m_pMainStage, m_pSecondaryStage}) {
        if (!pStage)
            continue;
        pStage->Lock();
        pStage->SetLocalZOrder(1);
        if (auto spMain = pStage->GetDisplayObjectPtr("pokerTableGameStageMainContainer"))
            spMain->SetVisible(true);
        // The felt, hidden while loading, is laid out once now that it shows, in the designed units the stage
        // keeps once it stops laying out: its objects keep these places, and the viewport scales them.
        const libzarn::TSize<int> size = GameStageSizeForViewport(
            pStage->GetViewport(), pStage == m_pMainStage ? DesignedLandscapeSize() : DesignedPortraitSize());
        pStage->SetSize(size);
        pStage->MeasureHierarchy(size.width, size.height);
        pStage->PerformLayout(size.width, size.height);
        pStage->DisableStageLayoutMode(true);
        pStage->Unlock();
    }
    if (pWindow)
        pWindow->UnlockRead();
    if (m_bTiled)
        ApplyTileableArea(m_rcTileableArea);
    else
        OnStageResize(nullptr);
    ShowStagesByDeviceOrientation(m_eDeviceOrientation);
    UpdateWindowTitle();
    SendResumeAndJoinRequests();
    UpdateWindowTitle();
    m_uResumeHandId = 0;
    // Clearing the flag asks for one drain of what was queued while loading.
    m_serverMessages.SetPreloading(false);
    if (m_settingsCache.Update(nullptr))
        PostToMainStage(ZRM_KTVPOKERLIB_TABLE_GAME_READY, CKtvVariant());
    UpdateLoyaltyWidgetVisibility(nullptr);
    if (m_pLoyaltyTable)
        m_pLoyaltyTable->RequestUpdate(false);
    SetupPokerTableChatOpenButtonVisibilityState();
    Broadcast(ZRM_KTVPOKERLIB_TABLE_GAME_LOADED_AND_READY, CKtvVariant(GetTableInstance()));
}

void CKtvPokerTableBase::SendResumeAndJoinRequests()
{
    const Parameters& params = *m_spParameters;
    const Str& strHandJid = GetHandJid();
    if (!strHandJid.empty() && m_uResumeHandId != 0)
        pokerapi::hand::Status(m_uResumeHandId, strHandJid);
    if (!params.m_strTableJid.empty() && m_uTableId != 0 && !params.m_bRailing)
        pokerapi::ImBack(m_uTableId, params.m_strInstance, params.m_strTableJid, {});
    StartPinging();
    UpdateTableGameTypeConfigurations();
    if (params.m_nCashGameId != 0 && params.m_strResumeInstance.empty() && !params.m_strInstance.empty() &&
        !m_bLeftServer && !IsReplayerTable()) {
        CKtvVariant::VariantVector games;
        games.push_back(std::make_shared<CKtvVariant>(static_cast<int>(params.m_nCashGameId)));
        pokerapi::JoinTables(games, params.m_strInstance);
    }
}

void CKtvPokerTableBase::StartPinging()
{
    if (IsReplayerTable() || !m_pMainStage)
        return;
    m_pMainStage->Lock();
    m_pMainStage->SetTimer(kPingIntervalMs, true);
    m_pMainStage->Unlock();
}

void CKtvPokerTableBase::StopPinging()
{
    if (!m_pMainStage)
        return;
    m_pMainStage->Lock();
    m_pMainStage->SetTimer(0, false);
    m_pMainStage->Unlock();
}

int32_t CKtvPokerTableBase::OnTimerFiredForPing(libzarn::IEvent* /*pEvent*/)
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    const Str& strHandJid = GetHandJid();
    if (strHandJid.empty() || !pState || pState->GetHandID() == 0)
        return 0;
    return pokerapi::hand::Ping(pState->GetHandID(), strHandJid) ? 1 : 0;
}

void CKtvPokerTableBase::OnMasterConnectionStateChange(connection::eState eState)
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    // A replay shows a stored hand: asking its servers about it would answer a live table of the same instance.
    // A notice read after the stream moved on asks nothing: the request of a state before the login would go out on
    // the new stream beside the login's own, and the hand would be told twice.
    if (eState != 0 && eState != 4 && pState && pState->GetHandID() != 0 && !IsReplayerTable() &&
        MasterStillIn(eState))
        pokerapi::hand::Status(pState->GetHandID(), GetHandJid());
    // A decision sent on a lost stream, or queued while it was down (the queue is dropped at the next login), may
    // never have reached the server: the turn the server sends again after the reconnection takes a decision again.
    if (eState == connection::STATE_DISCONNECTED || eState == connection::STATE_RECONNECTING ||
        eState == connection::STATE_LOGGED_IN) {
        ReopenDecision(false);
        // So may a queue cancellation: unconfirmed, the table stays; after the reconnection the server's queue
        // lists tell whether the entry is still held.
        ForgetUnconfirmedQueueCancellation();
    }
    libzarn::CStage* pStage = ActiveGameStage();
    if (!pStage)
        return;
    pStage->Lock();
    if (!m_vecPlayerContainers.empty() && m_vecPlayerContainers.front())
        m_vecPlayerContainers.front()->OnMasterConnectionStateChangeNotify(static_cast<uint8_t>(eState));
    pStage->Unlock();
}

void CKtvPokerTableBase::OnAppPauseEventHandler(libzarn::IEvent* pEvent)
{
    {
        std::lock_guard<std::mutex> lock(m_mutexDelays);
        m_spPlayAgainDelay.reset();
    }
    CKtvAppGameModuleBase::OnAppPauseEventHandler(pEvent);
}

void CKtvPokerTableBase::OnAppResumeEventHandler(libzarn::IEvent* pEvent)
{
    CKtvAppGameModuleBase::OnAppResumeEventHandler(pEvent);
}

void CKtvPokerTableBase::ShowGameModuleStages(bool bShow)
{
    CKtvAppGameModuleBase::ShowGameModuleStages(bShow);
    if (bShow || IsPreloading())
        return;
    for (libzarn::IStage* pStage : {m_spLayoutStageLandscape.get(), m_spModalStageLandscape.get()}) {
        if (!pStage)
            continue;
        pStage->Lock();
        pStage->SetVisible(false);
        pStage->Unlock();
    }
}

void CKtvPokerTableBase::GetModuleStages(std::vector<libzarn::CStage*>& vecStages)
{
    CKtvAppGameModuleBase::GetModuleStages(vecStages);
}

bool CKtvPokerTableBase::IsValidStageInFrameworkMessageForHandling(libzarn::IDisplayObject* pSender)
{
    // The table's own layout, additional-type and modal stages count as its stages.
    libzarn::IStage* pStage = pSender ? pSender->GetStage() : nullptr;
    if (pStage && (pStage == m_spLayoutStageLandscape.get() || pStage == m_spModalStageLandscape.get() ||
                   pStage == m_spAdditionalTypeStageLandscape.get()))
        return true;
    return CKtvAppGameModuleBase::IsValidStageInFrameworkMessageForHandling(pSender);
}

} // namespace ktvpokerlib
