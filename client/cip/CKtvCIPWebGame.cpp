// The casino web game module's life: made and initialised with its stages, loaded with the game's launch
// parameters, its messages (loaded, start address received, close) and its closing.

#include "client/cip/CKtvCIPWebGame.h"

#include <cstring>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/CStage.h"
#include "framework/render/IVideoDriver.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/webview/CPokerWebView.h"
#include "pokerlib/services/http/IHttpListenerPoolService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/loadingscreen/CKtvLoadingScreen.h"
#include "shared/defparser/CKtvDefParserException.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/http/CKtvHttpListener2.h"

namespace {

using Str = TKtvString<char>;
namespace dbread = ktvpokerlib::dbread;

// The && matters: out is measured only after the key has been found.
bool IsNonEmptyList(const CKtvObject& def, const char* pszKey, CKtvVariant& out)
{
    return def.GetParameter(pszKey, out) && dbread::VectorSize(&out) > 0;
}

// Turns each way of failing into false: a parser result of false, a definition without parameters,
// or a parser exception.
bool ParseDefinition(const Str& strPath, CKtvObject& out)
{
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strPath, std::vector<TKtvString<char>>{}, {});
        // The path picks the parser: a name ending in .rdf.bin is read as binary and anything else
        // as JSON. The suffix has 8 characters, so the length test keeps size() - 8 from wrapping;
        // web.rdf.bin has 11 and is compared from position 3.
        const bool bBinary = strPath.size() > 8 && strPath.compare(strPath.size() - 8, 8, ".rdf.bin") == 0;
        return (bBinary ? parser.Parse(out) : parser.ParseJson(out)) && !out.GetParameters().empty();
    } catch (const ktvdefparser::CKtvDefParserException&) {
        return false;
    }
}

} // namespace

std::shared_ptr<libzarn::IGameModule> CKtvCIPWebGame::CreateKtvCIPWebGameModule()
{
    return std::make_shared<CKtvCIPWebGame>();
}

CKtvCIPWebGame::CKtvCIPWebGame(TKtvString<char> strDefinitionPath) : m_strDefinitionPath(std::move(strDefinitionPath))
{
    // Read once here; OnGameLoaded, CloseGame and CanDestroy go by this flag, while Load and
    // ShowErrorBox ask the factory again.
    m_bOneWindowMode = static_cast<bool>(CKtvPokerLibApplicationFactory::GetAppOneWindowModeManager());
    void* pService = nullptr;
    // When the service is not available the object is still made, and Initialize then returns
    // false.
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IHttpListenerPoolService::IID, &pService))
        m_pHttpListenerPool = static_cast<ktvpokerlib::IHttpListenerPoolService*>(pService);
}

CKtvCIPWebGame::~CKtvCIPWebGame()
{
    m_life.End();
    std::shared_ptr<CKtvHttpListener2> spListener;
    {
        // The listener is moved out under the lock and aborted outside it, so that an abort which
        // leads back to code taking this mutex cannot deadlock.
        std::lock_guard lock(m_mutexLauncher);
        spListener = std::move(m_spLauncherListener);
    }
    if (spListener)
        spListener->AbortOperation();
    // m_pWebView is a raw pointer to the object that m_spWebViewHold keeps alive. The view is
    // therefore destroyed and the pointer cleared before the hold is released.
    if (m_pWebView)
        m_pWebView->DestroyView();
    m_pWebView = nullptr;
    m_spWebViewHold.reset();
    libzarn::IWindow* pWindow = m_pMainStage ? m_pMainStage->GetWindowDevice() : nullptr;
    if (pWindow && m_spDeferredResizeListener)
        pWindow->RemoveEventListener(m_spDeferredResizeListener);
    // Initialize had the window create this stage, so it is handed back to the same window here.
    if (pWindow && m_pWebStage)
        pWindow->RemoveStage(m_pWebStage);
    m_pWebStage = nullptr;
}

bool CKtvCIPWebGame::QueryInterface(const char* pszIID, void** ppOut)
{
    if (pszIID && ppOut && std::strcmp(pszIID, ktvpokerlib::IKtvTileableGameModule::IID) == 0) {
        *ppOut = static_cast<ktvpokerlib::IKtvTileableGameModule*>(this);
        return true;
    }
    return CKtvAppGameModuleBase::QueryInterface(pszIID, ppOut);
}

bool CKtvCIPWebGame::Initialize(libzarn::CStage* pStage, void* pData)
{
    // The pool is tested first, so the base class is not initialised for a module that cannot run.
    if (!m_pHttpListenerPool || !CKtvAppGameModuleBase::Initialize(pStage, pData))
        return false;
    if (!ParseDefinition(m_strDefinitionPath, m_objModuleDef))
        return false;
    ReadDesignedVariablesFromDef(m_objModuleDef);
    // The landscape layout's long side is the width of the main stage, and the secondary stage
    // takes the same numbers swapped. For 1024 and 768 the main ratio is about 1.33 and the
    // secondary one 0.75.
    const int32_t nWidth = m_layoutLandscape.nLong;
    const int32_t nHeight = m_layoutLandscape.nShort;
    {
        ktvpokerlib::CKtvStageLock lock(m_pMainStage);
        m_pMainStage->SetLayoutDesignedSize(nWidth, nHeight);
        // A zero side would mean dividing by zero, so the stage then keeps the ratio it had.
        if (nHeight != 0)
            m_pMainStage->SetLayoutDesignedAspectRatio(float(nWidth) / float(nHeight));
    }
    if (m_pSecondaryStage) {
        ktvpokerlib::CKtvStageLock lock(m_pSecondaryStage);
        m_pSecondaryStage->SetLayoutDesignedSize(nHeight, nWidth);
        if (nWidth != 0)
            m_pSecondaryStage->SetLayoutDesignedAspectRatio(float(nHeight) / float(nWidth));
    }
    libzarn::IWindow* pWindow = m_pMainStage->GetWindowDevice();
    m_pWebStage = pWindow ? dynamic_cast<libzarn::CStage*>(pWindow->CreateWindowStage()) : nullptr;
    return m_pWebStage != nullptr;
}

bool CKtvCIPWebGame::Load(const ProgressFunction&, void* pData)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    CKtvVariant landscape, portrait, web;
    // The inputs are checked before any member is changed, so a failure here leaves the module as
    // Initialize left it.
    if (!pData || !pCreator || !m_pMainStage || !IsNonEmptyList(m_objModuleDef, "layoutLandscape", landscape) ||
        !IsNonEmptyList(m_objModuleDef, "layoutPortrait", portrait) ||
        !IsNonEmptyList(m_objModuleDef, "layoutWebGame", web))
        return false;
    // pData must point to a CKtvVariant, as the cast checks nothing. It is kept because
    // OnGameLoaded later reads gameid from it.
    m_varLaunchParams = *static_cast<const CKtvVariant*>(pData);
    if (libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance())
        m_eDeviceOrientation = pDevice->GetDeviceOrientation();
    libzarn::CStage* pShown =
        m_eDeviceOrientation == ORIENTATION_PORTRAIT && m_pSecondaryStage ? m_pSecondaryStage : m_pMainStage;
    libzarn::IWindow* pWindow = m_pMainStage->GetWindowDevice();
    if (auto spOneWindow = CKtvPokerLibApplicationFactory::GetAppOneWindowModeManager()) {
        // One above the work stage: if that is at 10, the main and secondary stages go to 11 and
        // BuildStages puts the web stage at 12. Without the manager they get 0 and 1.
        m_nBaseZOrder = spOneWindow->GetWorkStageZOrder() + 1;
    } else {
        m_nBaseZOrder = 0;
        const CKtvVariant* pName = dbread::Find(m_varLaunchParams, "fullname");
        if (pWindow && pName && pName->GetType() == CKtvVariant::Type::STRING)
            pWindow->SetTitle(pName->AsString().c_str());
    }
    if (!BuildStages(landscape, portrait, web))
        return false;
    if (libzarn::IVideoDriver* pDriver = pWindow ? pWindow->GetVideoDriver() : nullptr) {
        pDriver->EnableDepthTest(false);
        pDriver->EnableStencilTest(false);
    }
    CreateLoadingScreen(pShown);
    ActivateOrientationChangeEventListener();
    // Posted and not called directly, so OnGameLoaded is reached through OnMessage once the stages
    // and loading screen exist.
    PostToMainStage(ZRM_KTVPOKERLIB_CIP_WEB_GAME_LOADED, CKtvVariant());
    return true;
}

bool CKtvCIPWebGame::BuildStages(const CKtvVariant& landscape, const CKtvVariant& portrait, const CKtvVariant& web)
{
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    libzarn::IWindow* pWindow = m_pMainStage->GetWindowDevice();
    const int nWidth = pWindow ? pWindow->GetWidth() : 0;
    const int nHeight = pWindow ? pWindow->GetHeight() : 0;
    auto build = [&](libzarn::CStage* pStage, const CKtvVariant& structure, int nZOrder) {
        ktvpokerlib::CKtvStageLock lock(pStage);
        pCreator->CreateStuctureFromDefFile(pStage, structure);
        pStage->SetSize(nWidth, nHeight);
        pStage->SetViewport(libzarn::TRect<int>(0, 0, nWidth, nHeight));
        pStage->SetLocalZOrder(nZOrder);
    };
    // The window's read lock is taken before the stage locks and held until all stages are filled.
    // It is released by hand, so a return added in between would leave it locked.
    if (pWindow)
        pWindow->LockRead();
    build(m_pMainStage, landscape, m_nBaseZOrder);
    if (m_pSecondaryStage)
        build(m_pSecondaryStage, portrait, m_nBaseZOrder);
    // One level higher, so that the web game lies over the other stages.
    build(m_pWebStage, web, m_nBaseZOrder + 1);
    {
        ktvpokerlib::CKtvStageLock lock(m_pWebStage);
        m_pWebStage.load()->SetInUse(true);
        // The shared pointer keeps the object alive and m_pWebView is its typed view. If the id is
        // missing or names another type, both end up empty and Load fails.
        m_spWebViewHold = m_pWebStage.load()->GetDisplayObjectPtr(std::string(WEB_VIEW_ID));
        m_pWebView = dynamic_cast<ktvpokerlib::CPokerWebView*>(m_spWebViewHold.get());
        if (!m_pWebView)
            m_spWebViewHold.reset();
    }
    if (pWindow)
        pWindow->UnlockRead();
    return m_pWebView != nullptr;
}

// The loading screen is optional: without its container, or when Create fails, the game goes on
// and IsLoadingScreenShown returns false.
void CKtvCIPWebGame::CreateLoadingScreen(libzarn::CStage* pShown)
{
    std::shared_ptr<libzarn::IDisplayObject> spContainer;
    {
        // The stage is locked only for the lookup and is free again before Create and Show run.
        ktvpokerlib::CKtvStageLock lock(pShown);
        spContainer = pShown->GetDisplayObjectPtr(std::string("appLoadingScreen"));
    }
    auto spLoading = std::make_shared<ktvpokerlib::CKtvLoadingScreen>();
    if (!spContainer || !spLoading->Create(spContainer, nullptr))
        return;
    m_spLoadingScreen = spLoading;
    RegisterCommonUIView(m_spLoadingScreen);
    m_spLoadingScreen->Show(true);
}

bool CKtvCIPWebGame::IsLoadingScreenShown() const
{
    return m_spLoadingScreen && m_spLoadingScreen->GetVisible();
}

int CKtvCIPWebGame::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    // Returns 0 for a handled message and -1 otherwise. The base class goes first, and what it
    // handles does not reach the code below.
    if (CKtvAppGameModuleBase::OnMessage(pSender, nMessageId, payload) == 0)
        return 0;
    if (nMessageId != ZRM_KTVPOKERLIB_CIP_WEB_GAME_LOADED && nMessageId != ZRM_KTVPOKERLIB_CIP_WEB_GAME_URL_RECEIVED &&
        nMessageId != ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST)
        return -1;
    // Only the main and secondary stages, or objects on them, are accepted as senders. A null
    // sender and objects on the web stage are turned away.
    if (!pSender || (pSender != m_pMainStage && pSender != m_pSecondaryStage &&
                     pSender->GetStage() != m_pMainStage && pSender->GetStage() != m_pSecondaryStage))
        return -1;
    switch (nMessageId) {
    case ZRM_KTVPOKERLIB_CIP_WEB_GAME_LOADED:
        OnGameLoaded();
        break;
    case ZRM_KTVPOKERLIB_CIP_WEB_GAME_URL_RECEIVED:
        if (dbread::Bool(dbread::Find(payload, "error")))
            ShowErrorBox();
        else
            StartWebGame();
        break;
    // The test above lets three ids through and two have their own case, so this is the close
    // request.
    default:
        CloseGame();
        break;
    }
    return 0;
}

void CKtvCIPWebGame::OnGameLoaded()
{
    // Added once, so a repeated loaded message does not lay the stages out twice for each resize.
    if (!m_spResizeListener) {
        m_spResizeListener = libzarn::CEventListener::Create(
            libzarn::CEvent::EVENT_RESIZE, [this](libzarn::IEvent* pEvent) { OnStageResize(pEvent); });
        m_pMainStage->AddEventListener(m_spResizeListener);
    }
    if (libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance())
        m_eDeviceOrientation = pDevice->GetDeviceOrientation();
    // Called by hand to lay out for the current size, so OnStageResize has to accept a null event.
    // The window is shown only after this and after the stage for the orientation has been picked.
    OnStageResize(nullptr);
    ShowStagesByDeviceOrientation(m_eDeviceOrientation);
    libzarn::IWindow* pWindow = m_pMainStage->GetWindowDevice();
    if (pWindow)
        pWindow->Show(true);
    if (libzarn::CGameModulesManager* pModules = libzarn::CBoss::GetInstance()->GetGameModulesManager())
        pModules->GameReadyToUse(m_nGameModuleId);
    if (m_bOneWindowMode && pWindow)
        pWindow->PostDisplayObjectMessage(nullptr, ZRM_KTVPOKERLIB_ACTIVE_GAME_MODULE_CHANGED, CKtvVariant());
    // The game itself does not start here: StartWebGame runs when the URL_RECEIVED message arrives
    // without an error.
    RequestServerGameLaunch(dbread::String(dbread::Find(m_varLaunchParams, "gameid")));
}

void CKtvCIPWebGame::CloseGame()
{
    // With one window the lobby is asked to show its child view and the window stays visible;
    // otherwise the game's window is hidden.
    if (m_bOneWindowMode) {
        Broadcast(ZRM_KTVPOKERLIB_LOBBY_SHOW_CHILD_VIEW, CKtvVariant());
    } else if (libzarn::IWindow* pWindow = m_pMainStage->GetWindowDevice()) {
        pWindow->Show(false);
    }
    // Keep this last, since the module may be gone once the manager has acted.
    if (libzarn::CGameModulesManager* pModules = libzarn::CBoss::GetInstance()->GetGameModulesManager())
        pModules->DestroyGameModule(m_nGameModuleId, true, true);
}

// In one-window mode it refuses and posts a close request instead, so the module ends through
// CloseGame, which brings the lobby view back before asking for destruction. Otherwise it agrees
// at once.
bool CKtvCIPWebGame::CanDestroy()
{
    if (!m_bOneWindowMode)
        return true;
    PostToMainStage(ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CKtvVariant());
    return false;
}

void CKtvCIPWebGame::Broadcast(int nId, const CKtvVariant& payload)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetExistingInstance())
        pBoss->BroadcastFrameworkMessage(nId, payload);
}

void CKtvCIPWebGame::PostToMainStage(int nId, const CKtvVariant& payload)
{
    if (m_pMainStage)
        m_pMainStage->PostFrameworkMessage(nId, payload);
}

TKtvString<char> CKtvCIPWebGame::SystemErrorText() const
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CLangLocalizer* pLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
    // The fixed English text is used when there is no boss or no localizer.
    return pLocalizer ? pLocalizer->GetText("cip.preloader.system_error", false) : Str("Technical Error");
}

void CKtvCIPWebGame::ShowErrorBox()
{
    SModalMessageBoxShowData box;
    box.strText = SystemErrorText();
    box.nButtons = 1;
    // A local copy lets the result function capture the stage pointer and not this. Whatever the
    // answer, it posts the close request, so an error ends the game.
    libzarn::CStage* pMain = m_pMainStage;
    box.pResultFunc = new ktvpokerlib::IKtvPokerAppOneWindowModeManager::ModalResultFunction([pMain](int, const CKtvVariant&) {
        pMain->PostFrameworkMessage(ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CKtvVariant());
    });
    if (auto spOneWindow = CKtvPokerLibApplicationFactory::GetAppOneWindowModeManager())
        spOneWindow->ShowModalMessageBox(box);
    else
        ShowAppModalMessageBox(box);
}
