// The mini-game's start-up: Load with its preloader, the start-up messages 112192 to 112196, the language file, the
// assets, the stages of the three kinds and the end of loading, with a watchdog so that loading never hangs.

#include <algorithm>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/render/IVideoDriver.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/CKtvPokerPromotionGameBase.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/services/cachedfiles/IKtvCachedFilesService.h"
#include "pokerlib/table/tiling/FindGameModulesTilingManager.h"
#include "pokerlib/table/tiling/IKtvPokerGameModulesTilingManager.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/loadingscreen/CKtvLoadingScreen.h"
#include "shared/files/KtvPathFunctions.h"

namespace ktvpokerlib {

namespace {

// A parameter that is absent and a list with no entries give the same answer, false. Load relies
// on this to refuse a module without a usable preloader before anything is built.
bool IsNonEmptyList(const CKtvObject& def, const TKtvString<char>& strKey)
{
    CKtvVariant value;
    return def.GetParameter(strKey, value) && dbread::VectorSize(&value) > 0;
}

// Reads a pair such as [1280, 720] into width and height. The outputs are written only after every
// check has passed, so on false the caller's values are unchanged, and ApplyWindowDefinition can
// reuse one pair of variables for all its entries.
bool ReadSize(const CKtvVariant* pValue, int& nWidth, int& nHeight)
{
    if (dbread::VectorSize(pValue) != 2)
        return false;
    const CKtvVariant* pW = dbread::At(*pValue, 0);
    const CKtvVariant* pH = dbread::At(*pValue, 1);
    if (!dbread::IsNumber(pW) || !dbread::IsNumber(pH))
        return false;
    // Sizes beyond any screen are refused rather than handed to the window system.
    constexpr int64_t kMaxSide = 16384;
    // The range is checked on the 64-bit values, before the casts to int. A width of 4294967297
    // would otherwise be cut down to 1 and pass. A side of 16384 is still accepted, 16385 is not,
    // and neither is zero or a negative side.
    const int64_t w = dbread::Int64(pW);
    const int64_t h = dbread::Int64(pH);
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
        return false;
    nWidth = static_cast<int>(w);
    nHeight = static_cast<int>(h);
    return true;
}

} // namespace

// Takes what it can use from the start parameters and leaves the members as they were for the
// rest. False means there was no map at all, and then the further reading is not run either. Load
// ignores the result, so a start without parameters goes ahead with the defaults.
bool CKtvPokerPromotionGameBase::ParseGameStartupParameters(void* pParams)
{
    auto* pVariant = static_cast<CKtvVariant*>(pParams);
    if (!pVariant || !dbread::IsMap(pVariant))
        return false;
    if (const CKtvVariant* pApp = pVariant->GetFromMap("pokerAppParams"); dbread::IsMap(pApp)) {
        TKtvString<char> strLanguage;
        // A language that fails the check is dropped without an error and m_strLanguage keeps its
        // earlier value. The name later becomes part of a file path in LoadGameLanguageFile.
        if (ReadString(*pApp, "language", strLanguage) && IsAcceptableLanguage(strLanguage))
            m_strLanguage = strLanguage;
    }
    if (const CKtvVariant* pData = pVariant->GetFromMap("promoGameData"); dbread::IsMap(pData)) {
        const CKtvVariant* pTier = pData->GetFromMap("tier");
        if (dbread::IsNumber(pTier))
            m_nInitialTier = std::clamp<int64_t>(dbread::Int64(pTier), -1, 1000);
    }
    return ReadMoreGameStartupParameters(pVariant);
}

bool CKtvPokerPromotionGameBase::ReadMoreGameStartupParameters(CKtvVariant*)
{
    return true;
}

// All three conditions must hold: a tiling manager exists, the mode is switched on and it is
// allowed. With no manager the answer is simply false.
bool CKtvPokerPromotionGameBase::IsTilingActive() const
{
    IKtvPokerGameModulesTilingManager* pTiling = FindGameModulesTilingManager();
    return pTiling && pTiling->IsTilingModeActivated() && pTiling->IsTilingModeAllowed();
}

// Applies the optional "window" entry of the module definition. Each part stands alone, so a
// missing or malformed one is skipped and the others still take effect. Load calls this only
// without a one-window manager, as the window's size and limits are then the game's to set.
void CKtvPokerPromotionGameBase::ApplyWindowDefinition()
{
    libzarn::IWindow* pWindow = m_pMainStage->GetWindowDevice();
    CKtvVariant window;
    if (!pWindow || !m_objModuleDef.GetParameter("window", window) || !dbread::IsMap(&window))
        return;
    int w = 0, h = 0;
    if (ReadSize(window.GetFromMap("min_size"), w, h))
        pWindow->SetWindowContentMinSize(w, h);
    if (ReadSize(window.GetFromMap("max_size"), w, h))
        pWindow->SetWindowContentMaxSize(w, h);
    // The ratio goes through the same reader as the sizes, so it has to be two positive whole
    // numbers, such as [16, 9]. It is also kept in m_sizeWindowAspect for use after this call.
    if (ReadSize(window.GetFromMap("aspect_ratio"), w, h)) {
        pWindow->SetWindowContentAspectRatio(w, h);
        m_sizeWindowAspect = libzarn::TSize<int>(w, h);
    }
    // The limits and the ratio are set even while tiling is active, but the size is not, because
    // it would override the place that tiling gives the window.
    if (ReadSize(window.GetFromMap("size"), w, h) && !IsTilingActive())
        pWindow->SetSize(w, h);
}

// Checks everything it needs first and returns false before it touches a stage or the window.
// After that it builds the preloader and posts the first start-up message. The remaining steps run
// from OnMessage, each one started by a message, so true means that loading has begun and not that
// it is complete.
bool CKtvPokerPromotionGameBase::Load(const ProgressFunction&, void* pParams)
{
    ParseGameStartupParameters(pParams);
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    if (!pCreator || !m_pMainStage)
        return false;
    TKtvString<char> strPrefix = "stagePromoGamePreloader";
    ReadString(m_varModuleData, "defPreloaderStagePrefix", strPrefix);
    const TKtvString<char> strLandscape = strPrefix + "Landscape";
    const TKtvString<char> strPortrait = strPrefix + "Portrait";
    // A desktop game can do without the portrait preloader, while any other needs both. With the
    // default prefix the names looked up are "stagePromoGamePreloaderLandscape" and
    // "stagePromoGamePreloaderPortrait".
    if (!IsNonEmptyList(m_objModuleDef, strLandscape) ||
        (!m_bDesktop && !IsNonEmptyList(m_objModuleDef, strPortrait)))
        return false;
    if (libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance())
        m_eDeviceOrientation = pDevice->GetDeviceOrientation();
    // The host stage is chosen by the current orientation, so the orientation has to be read from
    // the device before this line.
    libzarn::CStage* pHost = GetActiveGameStageByCurrentOrientation();
    if (m_spOneWindowModeManager) {
        // In one-window mode the game's stages go one step above the work stage: with the work
        // stage at 5 they get 6. OnGameLayoutsCreatedNotifyHandler replaces this order when
        // loading ends.
        m_nWindowZOrder = m_spOneWindowModeManager->GetWorkStageZOrder() + 1;
    } else {
        m_nWindowZOrder = 0;
        ApplyWindowDefinition();
        SetupGameWindowTitle();
    }
#ifdef KTV_PROMO_DEBUG
    m_objModuleDef.GetParameter("game_debug_options", m_varDebugOptions);
#endif
    libzarn::IWindow* pWindow = m_pMainStage->GetWindowDevice();
    // Fills one stage while holding its lock. The order and the size are set even if the
    // definition is not a list, so the stage matches the window in either case.
    auto build = [&](libzarn::CStage* pStage, const TKtvString<char>& strName) {
        CKtvVariant structure;
        CKtvStageLock lock(pStage);
        if (m_objModuleDef.GetParameter(strName, structure) && dbread::IsVector(&structure))
            pCreator->CreateStuctureFromDefFile(pStage, structure);
        pStage->SetLocalZOrder(m_nWindowZOrder);
        if (pWindow) {
            pStage->SetSize(pWindow->GetSize());
            pStage->SetViewport(libzarn::TRect<int>(0, 0, pWindow->GetWidth(), pWindow->GetHeight()));
        }
    };
    // The read lock spans both builds, so the two stages are sized from the same window state. The
    // window is locked first and the stages after it, the same order as in
    // OnGameLayoutsCreatedNotifyHandler. Keep that order in new code, since taking the two the
    // other way round can deadlock.
    if (pWindow)
        pWindow->LockRead();
    build(m_pMainStage, strLandscape);
    if (m_pSecondaryStage && IsNonEmptyList(m_objModuleDef, strPortrait))
        build(m_pSecondaryStage, strPortrait);
    if (pWindow)
        pWindow->UnlockRead();
    if (libzarn::IVideoDriver* pDriver = pWindow ? pWindow->GetVideoDriver() : nullptr) {
        pDriver->EnableDepthTest(false);
        pDriver->EnableStencilTest(false);
    }
    std::shared_ptr<libzarn::IDisplayObject> spContainer;
    {
        CKtvStageLock lock(pHost);
        spContainer = pHost->GetDisplayObjectPtr(std::string("appLoadingScreen"));
    }
    auto spLoading = std::make_shared<CKtvLoadingScreen>();
    // The loading screen is optional. If its container is not on the stage or Create fails,
    // m_spLoadingScreen stays unset, which is why later code tests it before hiding it.
    if (spContainer && spLoading->Create(spContainer, nullptr)) {
        m_spLoadingScreen = spLoading;
        RegisterCommonUIView(m_spLoadingScreen, GAME_STAGE);
        m_spLoadingScreen->Show(true);
    }
    ActivateOrientationChangeEventListener();
    // The watchdog is armed before the first message is posted, so the whole chain of steps is
    // covered by it. The login goes out here too and runs alongside the loading, so its result can
    // arrive before the layout exists.
    StartLoadingWatchdog();
    SendLogin();
    PostToGameStage(ZRM_KTVPOKERLIB_PROMO_GAME_LOADED, CKtvVariant());
    return true;
}

// The message is posted on the main stage, and HandleTargetedMessage accepts the start-up steps
// only with that stage as sender. Without a main stage the message is dropped.
void CKtvPokerPromotionGameBase::PostToGameStage(int nId, const CKtvVariant& payload)
{
    if (m_pMainStage)
        m_pMainStage->PostFrameworkMessage(nId, payload);
}

// Without a watchdog object loading runs with no time limit. The timer is set under the main
// stage's lock, like the other timers here.
void CKtvPokerPromotionGameBase::StartLoadingWatchdog()
{
    if (!m_pWatchdogObject)
        return;
    CKtvStageLock lock(m_pMainStage);
    m_pWatchdogObject->SetTimer(LOADING_WATCHDOG_MS, false);
}

void CKtvPokerPromotionGameBase::OnLoadingWatchdogExpired()
{
    // An expiry that crosses with the normal end of loading finds the flag already cleared and
    // must not show a failure over a running game.
    if (!m_bLoading)
        return;
    // Loading is over for good: no more asset retries, no more start-up steps.
    m_bLoading = false;
    if (m_pTimerObject) {
        CKtvStageLock lock(m_pMainStage);
        m_pTimerObject->SetTimer(0, false);
    }
    if (m_spLoadingScreen)
        m_spLoadingScreen->Show(false);
    ShowTechnicalFailure(true);
}

void CKtvPokerPromotionGameBase::OnStartupLoaded()
{
    // The listener is created once, so a repeated message cannot add a second one. Its callback
    // holds a plain pointer to this object, so the listener must not outlive it.
    if (!m_spResizeListener) {
        m_spResizeListener = libzarn::CEventListener::Create(
            libzarn::CEvent::EVENT_RESIZE, [this](libzarn::IEvent* pEvent) { OnStageResize(pEvent); });
        m_pMainStage->AddEventListener(m_spResizeListener);
    }
    if (m_spOneWindowModeManager)
        m_bTiled = IsTilingActive();
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    const eDeviceOrientation eOrientation =
        pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    // A tiled game gets its size from the tiling rectangle, so fitting it to the whole window is
    // left out.
    if (!m_bTiled)
        OnStageResize(nullptr);
    ShowStagesByDeviceOrientation(eOrientation);
    // The next step is posted and not called directly because this method runs under the message
    // lock, and OnStartupReadyToUse has to run without it.
    PostToGameStage(ZRM_KTVPOKERLIB_PROMO_GAME_READY_TO_USE, CKtvVariant());
}

// Must be entered without the message lock. The report to the modules manager comes first, and
// only then is the lock taken for the language step.
void CKtvPokerPromotionGameBase::OnStartupReadyToUse()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (!m_spOneWindowModeManager) {
        if (libzarn::IWindow* pWindow = m_pMainStage->GetWindowDevice())
            pWindow->BringToTop(true);
    }
    if (libzarn::CGameModulesManager* pModules = pBoss ? pBoss->GetGameModulesManager() : nullptr)
        pModules->GameReadyToUse(m_nGameModuleId);
    std::lock_guard lock(m_mutexMessageHandlers);
    // The lock was free during the report, so a close may have begun in the meantime. The flag is
    // therefore checked again under the lock.
    if (!m_bClosing)
        LoadGameLanguageFile();
}

// Serves both the start-up and a later change of language. Every way through it ends in
// OnLanguageContinue, either at once or from the callback of the cached files service. A new
// branch must do the same, or the start-up stops here until the watchdog ends it.
void CKtvPokerPromotionGameBase::LoadGameLanguageFile()
{
    ReadString(m_varModuleData, "gameLanguageFilesPath", m_strLanguageFilesPath);
    if (m_strLanguageFilesPath.size() < static_cast<size_t>(MIN_LANGUAGE_PATH_LENGTH)) {
        // Without a usable folder the game runs on its keys: the start-up goes on.
        OnLanguageContinue();
        return;
    }
    TKtvString<char> strPath = m_strLanguageFilesPath;
    // The folder may be given with or without a final slash: "lang/promo" and "lang/promo/" both
    // lead to "lang/promo/de_DE.txt". Calling back() needs a string that is not empty, and the
    // length check above is there to see to that.
    if (strPath.back() != '/')
        strPath += "/";
    const TKtvString<char> strLanguage = IsAcceptableLanguage(m_strLanguage) ? m_strLanguage : TKtvString<char>("en_US");
    const TKtvString<char> strFile = strPath + strLanguage + ".txt";
    if (m_pCachedFilesService) {
        // The member is set before the request goes out, so an answer that comes during
        // RequestFile already finds it. The callback uses this object directly and must not run
        // after the object is gone.
        m_spLanguageRequestCallback = std::make_shared<IKtvCachedFilesService::RequestedCachedFileCallback>(
            [this](IKtvCachedFilesService::__SRequestedCachedFileDataResponse__* pResponse) {
                OnCachedLanguageFileDataResponse(pResponse);
            });
        IKtvCachedFilesService::__SRequestedCachedFileDataRequest__ request;
        request.strFile = strFile;
        // A refused request will bring no answer, so the start-up is moved on from here.
        if (!m_pCachedFilesService->RequestFile(request, m_spLanguageRequestCallback)) {
            m_spLanguageRequestCallback.reset();
            OnLanguageContinue();
        }
        return;
    }
    TKtvString<char> strLoad = strFile;
    TKtvString<char> strLoadLanguage = strLanguage;
    // If there is no file for the language, the English one is loaded and its language name goes
    // with it, so text and name stay matched. m_strLanguage itself is not changed.
    if (!KtvFileExists(strLoad)) {
        strLoad = strPath + "en_US.txt";
        strLoadLanguage = "en_US";
    }
    if (m_pGameLangLocalizer)
        m_pGameLangLocalizer->Load(strLoad, strLoadLanguage, true);
    OnLanguageContinue();
}

// The next step is posted only while loading. After a language change in a running game just the
// title is renewed, and the assets are not loaded again.
void CKtvPokerPromotionGameBase::OnLanguageContinue()
{
    if (m_bLoading)
        PostToGameStage(ZRM_KTVPOKERLIB_PROMO_GAME_LANGUAGE_LOADED, CKtvVariant());
    SetupGameWindowTitle();
}

void CKtvPokerPromotionGameBase::OnCachedLanguageFileDataResponse(
    const IKtvCachedFilesService::__SRequestedCachedFileDataResponse__* pResponse)
{
    // The callback in hand is the one running: it is let go of after the call by whoever holds it.
    const auto spKeep = std::move(m_spLanguageRequestCallback);
    if (m_bClosing)
        return;
    // A file path is preferred to data in memory. The buffer is copied by its stated length, so it
    // needs no terminating zero. An empty or missing answer loads nothing, yet the start-up still
    // continues below.
    if (pResponse && m_pGameLangLocalizer) {
        if (!pResponse->strFile.empty())
            m_pGameLangLocalizer->Load(pResponse->strFile, m_strLanguage, true);
        else if (pResponse->pData && pResponse->nDataSize > 0)
            m_pGameLangLocalizer->LoadBuffer(
                TKtvString<char>(std::string(reinterpret_cast<const char*>(pResponse->pData),
                                             static_cast<size_t>(pResponse->nDataSize))),
                m_strLanguage, true);
    }
    OnLanguageContinue();
}

// Runs once in Load and again after each language step, when the text for the title id may have
// changed. In one-window mode the title is left alone.
void CKtvPokerPromotionGameBase::SetupGameWindowTitle()
{
    if (!m_pGameLangLocalizer || m_spOneWindowModeManager || !m_pMainStage)
        return;
    TKtvString<char> strTitleId;
    if (!ReadString(m_varModuleData, "gameTitleLangId", strTitleId))
        return;
    if (libzarn::IWindow* pWindow = m_pMainStage->GetWindowDevice())
        pWindow->SetTitle(m_pGameLangLocalizer->GetText(strTitleId, true).c_str());
}

void CKtvPokerPromotionGameBase::OnStartGameAssetsLoading()
{
    if (!m_bLoading)
        return;
    ReadString(m_varModuleData, "gameAssetsGroupName", m_strAssetsGroupName);
    // Replaces a list with copies of the entries in the module definition. The group name is added
    // to the copy, so the definition's own entry stays unchanged. Null entries are left out, and a
    // key that is absent or not a list leaves the target as it was.
    auto take = [&](const char* pszKey, std::vector<std::shared_ptr<CKtvVariant>>& vecOut) {
        CKtvVariant list;
        if (!m_objModuleDef.GetParameter(pszKey, list) || !dbread::IsVector(&list))
            return;
        // Clearing first keeps a repeated language step from doubling the entries.
        vecOut.clear();
        for (const auto& spEntry : list.AsVector()) {
            if (!spEntry)
                continue;
            auto spCopy = std::make_shared<CKtvVariant>();
            spCopy->CopyFrom(*spEntry);
            if (!m_strAssetsGroupName.empty() && dbread::IsMap(spCopy.get()))
                spCopy->AddToMap("group", CKtvVariant(m_strAssetsGroupName));
            vecOut.push_back(std::move(spCopy));
        }
    };
    take("textures", m_vecTextures);
    take("sounds", m_vecSounds);
    take("fonts", m_vecFonts);
    take("shared_memory_files", m_vecMemoryFiles);
    // Further assets have to be added at this point: earlier a list could still be replaced by the
    // definition's, and later the loading has already started.
    EnqueueAdditionalAssets();
    // If loading cannot start yet, the timer brings another try through HandleTargetedMessage.
    // This repeats until a start succeeds or m_bLoading is cleared.
    if (!StartEnqueueAssetsByCachedFileService() && m_pTimerObject) {
        CKtvStageLock lock(m_pMainStage);
        m_pTimerObject->SetTimer(ASSETS_RETRY_MS, false);
    }
}

void CKtvPokerPromotionGameBase::EnqueueAdditionalAssets() {}

// Tells this game's notices from those of other loads. The helper's own notice has a sender and
// carries the helper's address, while the framework's has no sender and carries the transaction
// id. With transaction 7 a notice for 8 is ignored. A cancelled load counts like a completed one,
// so the start-up goes on after either. Once the helper is released nothing matches.
bool CKtvPokerPromotionGameBase::IsOwnAssetsNotice(libzarn::IDisplayObject* pSender, int nMessageId,
                                                   const CKtvVariant& payload) const
{
    if (!m_pCachedAssetsLoadingHelper)
        return false;
    if (nMessageId == CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE)
        return pSender && payload.GetType() == CKtvVariant::Type::VOID_P &&
               payload.AsVoidP() == static_cast<void*>(m_pCachedAssetsLoadingHelper.get());
    return !pSender && (nMessageId == libzarn::ZRM_ASSETS_LOAD_COMPLETED || nMessageId == libzarn::ZRM_ASSETS_LOAD_CANCELED) &&
           dbread::IsNumber(&payload) && dbread::Int64(&payload) == m_pCachedAssetsLoadingHelper->GetTransactionId();
}

// Makes a new stage on the main window and returns null if there is no window or the stage is of
// another type. Callers store the result as it is, so code that uses these stages must allow for
// null.
libzarn::CStage* CKtvPokerPromotionGameBase::CreateOverlayStage(const TKtvString<char>& strDefinitionName,
                                                                 bool bPortrait, int nZOrder, bool bLayoutMode)
{
    libzarn::IWindow* pWindow = m_pMainStage->GetWindowDevice();
    auto* pStage = pWindow ? dynamic_cast<libzarn::CStage*>(pWindow->CreateWindowStage()) : nullptr;
    if (!pStage)
        return nullptr;
    CKtvStageLock lock(pStage);
    // Hidden before it is filled, so no half-built stage appears on the screen.
    pStage->SetVisible(false);
    BuildStageFromDefinition(pStage, strDefinitionName);
    pStage->SetInUse(true);
    // One pair of lengths serves either direction: short 720 and long 1280 give 720 by 1280 in
    // portrait and 1280 by 720 in landscape.
    const SLayoutSize& size = bPortrait ? m_layoutPortrait : m_layoutLandscape;
    if (bPortrait)
        pStage->SetLayoutDesignedSize(size.nShort, size.nLong);
    else
        pStage->SetLayoutDesignedSize(size.nLong, size.nShort);
    pStage->SetLayoutDesignedAspectRatio(bPortrait ? m_fDesignedAspectRatioPortrait : m_fDesignedAspectRatioLandscape);
    pStage->SetLocalZOrder(nZOrder);
    if (!bLayoutMode)
        pStage->DisableStageLayoutMode(true);
    return pStage;
}

// The caller must hold the stage's lock. A missing creator, or a definition that is absent or not
// a list, leaves the stage as it is and reports nothing.
void CKtvPokerPromotionGameBase::BuildStageFromDefinition(libzarn::IStage* pStage,
                                                          const TKtvString<char>& strDefinitionName)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    CKtvVariant structure;
    if (pStage && pCreator && m_objModuleDef.GetParameter(strDefinitionName, structure) &&
        dbread::IsVector(&structure))
        pCreator->CreateStuctureFromDefFile(pStage, structure);
}

// The game's objects are added to the stages that already carry the preloader, while the layout
// and auxiliary stages are created new. The auxiliary ones exist only if the module data names a
// prefix for them. On a desktop no portrait overlay is made.
void CKtvPokerPromotionGameBase::BuildStages()
{
    TKtvString<char> strGame = "stageGameType";
    ReadString(m_varModuleData, "stageTypeGamePrefix", strGame);
    {
        CKtvStageLock lock(m_pMainStage);
        BuildStageFromDefinition(m_pMainStage, strGame + "Landscape");
    }
    if (m_pSecondaryStage) {
        CKtvStageLock lock(m_pSecondaryStage);
        BuildStageFromDefinition(m_pSecondaryStage, strGame + "Portrait");
    }
    TKtvString<char> strLayout = "stageTypeLayout";
    ReadString(m_varModuleData, "stageTypeLayoutPrefix", strLayout);
    m_pLayoutStageLandscape = CreateOverlayStage(strLayout + "Landscape", false, LAYOUT_STAGE_Z_ORDER, true);
    if (!m_bDesktop)
        m_pLayoutStagePortrait = CreateOverlayStage(strLayout + "Portrait", true, LAYOUT_STAGE_Z_ORDER, true);
    TKtvString<char> strAux;
    if (ReadString(m_varModuleData, "stageTypeAuxPrefix", strAux) && !strAux.empty()) {
        const int nZOrder = GetLocalZOrderForAuxStageCreate();
        const bool bLayoutMode = GetAuxStageLayoutMode();
        m_pAuxStageLandscape = CreateOverlayStage(strAux + "Landscape", false, nZOrder, bLayoutMode);
        if (!m_bDesktop)
            m_pAuxStagePortrait = CreateOverlayStage(strAux + "Portrait", true, nZOrder, bLayoutMode);
    }
}

void CKtvPokerPromotionGameBase::OnCreateGameLayout()
{
    if (!m_bLoading)
        return;
    if (const CKtvVariant* pTimeout = Variable("serverResponseTimeout"); dbread::IsNumber(pTimeout)) {
        // The limits are applied in seconds and before the conversion, so a huge value cannot
        // overflow the int. Within the limits 2.5 becomes 2500 milliseconds.
        const double dSeconds = std::clamp(dbread::Double(pTimeout), double(MIN_RESPONSE_TIMEOUT_S),
                                           double(MAX_RESPONSE_TIMEOUT_S));
        m_nServerResponseTimeoutMs = static_cast<int>(dSeconds * 1000.0);
    }
    BuildStages();
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    // The earlier orientation is kept because the member is overwritten next. The comparison
    // further down uses it to notice a turn of the device since the orientation was last recorded,
    // and then runs the normal handler.
    const eDeviceOrientation eBefore = m_eDeviceOrientation;
    if (pDevice)
        m_eDeviceOrientation = pDevice->GetDeviceOrientation();
    if (libzarn::CStage* pStage = GetActiveGameStageByCurrentOrientation()) {
        CKtvStageLock lock(pStage);
        CreateGameStageUIElements(pStage);
    }
    // The layout stage has to come before the auxiliary one: CreateAuxStageUIElements makes a
    // message box only if the layout stage did not provide one.
    if (libzarn::CStage* pStage = GetActiveLayoutStageByCurrentOrientation()) {
        CKtvStageLock lock(pStage);
        CreateLayoutStageUIElements(pStage);
    }
    if (libzarn::CStage* pStage = GetActiveAuxStageByCurrentOrientation()) {
        CKtvStageLock lock(pStage);
        CreateAuxStageUIElements(pStage);
    }
    if (pDevice && pDevice->GetDeviceOrientation() != eBefore)
        OnOrientationChangedEventListener(nullptr);
    ActivateOrientationChangeEventListener();
}

// The regular end of loading. The flag is cleared and the watchdog stopped before the loading
// screen is hidden, so no timeout can be reported afterwards. If the watchdog came first, the
// method returns at once.
void CKtvPokerPromotionGameBase::OnGameLayoutsCreatedNotifyHandler()
{
    if (!m_bLoading)
        return;
    libzarn::IWindow* pWindow = m_pMainStage->GetWindowDevice();
    if (pWindow)
        pWindow->LockRead();
    m_bLoading = false;
    if (m_pWatchdogObject) {
        CKtvStageLock lock(m_pMainStage);
        m_pWatchdogObject->SetTimer(0, false);
    }
    if (m_spLoadingScreen)
        m_spLoadingScreen->Show(false);
    // Both stages are prepared, not just the one in view, so a later turn of the device finds the
    // other ready.
    for (libzarn::CStage* pStage : {m_pMainStage, m_pSecondaryStage}) {
        if (!pStage)
            continue;
        CKtvStageLock lock(pStage);
        pStage->SetLocalZOrder(1);
        pStage->DisableStageLayoutMode(true);
        if (libzarn::IDisplayObject* pMain = pStage->GetDisplayObject(std::string("promoGameStageTypeGameMainContainer")))
            pMain->SetVisible(true);
    }
    if (pWindow)
        pWindow->UnlockRead();
    if (m_spOneWindowModeManager)
        m_bTiled = IsTilingActive();
    if (m_bTiled)
        SizeForRectangle(m_rcTilingArea);
    else
        OnStageResize(nullptr);
    ShowStagesByDeviceOrientation(m_eDeviceOrientation);
    // The login runs beside the loading and may have failed already. Entering the same state again
    // lets the failure be dealt with now that the layout exists.
    if (GetCurrentGameState() == STATE_LOGIN_FAILED)
        ChangeGameState(STATE_LOGIN_FAILED);
}

} // namespace ktvpokerlib
