// The in-app browser's service: the module's registration, opening or reusing the window, the limit box and the
// window's end at logout.

#include "client/ui/browser/CInAppWebBrowserService.h"

#include <string>

#include "client/ui/browser/CInAppWebBrowserGameModule.h"
#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowsManager.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "shared/text/KtvStringUtils.h"

using Str = TKtvString<char>;

namespace {

libzarn::CGameModulesManager* GameModules()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetExistingInstance();
    return pBoss ? pBoss->GetGameModulesManager() : nullptr;
}

int64_t EventGameId(libzarn::IEvent* pEvent)
{
    return pEvent && pEvent->GetUserData() ? *static_cast<const long long*>(pEvent->GetUserData()) : -1;
}

} // namespace

CInAppWebBrowserService::CInAppWebBrowserService() = default;

CInAppWebBrowserService::~CInAppWebBrowserService()
{
    StopService();
    if (m_spGameReadyListener && m_pListenedModules && GameModules() == m_pListenedModules)
        m_pListenedModules->RemoveEventListener(m_spGameReadyListener);
    m_spGameReadyListener.reset();
}

bool CInAppWebBrowserService::InitializeService(const CKtvVariant& /*config*/)
{
    libzarn::CGameModulesManager* pModules = GameModules();
    if (!pModules)
        return false;
    if (!pModules->IsGameModuleRegistered(CInAppWebBrowserGameModule::MODULE_NAME))
        pModules->RegisterGameModule(CInAppWebBrowserGameModule::MODULE_NAME, &CInAppWebBrowserGameModule::Create);
    return true;
}

int CInAppWebBrowserService::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& /*data*/)
{
    if (pSender)
        return -1;
    if (nId == ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN)
        StartService();
    else if (nId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED)
        StopService();
    return -1;
}

void CInAppWebBrowserService::ReleaseDestroyListener()
{
    if (m_spGameDestroyListener && m_pListenedModules && GameModules() == m_pListenedModules)
        m_pListenedModules->RemoveEventListener(m_spGameDestroyListener);
    m_spGameDestroyListener.reset();
}

bool CInAppWebBrowserService::StopService()
{
    ReleaseDestroyListener();
    CloseOpenedGameModule();
    m_llOpenedModuleId = 0;
    return true;
}

void CInAppWebBrowserService::CloseOpenedGameModule()
{
    libzarn::CGameModulesManager* pModules = GameModules();
    if (pModules && m_llOpenedModuleId > 0)
        pModules->DestroyGameModule(m_llOpenedModuleId, true, true);
}

void CInAppWebBrowserService::OnGameModuleDestroyed(libzarn::IEvent* pEvent)
{
    int64_t llDestroyed = EventGameId(pEvent);
    if (llDestroyed > 0)
        m_llOpenedModuleId.compare_exchange_strong(llDestroyed, 0);
}

void CInAppWebBrowserService::OnGameModuleReady(libzarn::IEvent* /*pEvent*/)
{
    // The window shows itself as it loads.
}

void CInAppWebBrowserService::Subscribe(libzarn::CGameModulesManager& modules)
{
    if (m_pListenedModules != &modules) {
        m_spGameReadyListener.reset();
        m_spGameDestroyListener.reset();
        m_pListenedModules = &modules;
    }
    if (!m_spGameReadyListener) {
        m_spGameReadyListener = libzarn::CEventListener::Create(
            libzarn::CGameModulesManager::GAME_READY, [this](libzarn::IEvent* pEvent) { OnGameModuleReady(pEvent); });
        modules.AddEventListener(m_spGameReadyListener);
    }
    if (!m_spGameDestroyListener) {
        m_spGameDestroyListener = libzarn::CEventListener::Create(
            libzarn::CEvent::EVENT_GAME_DESTROY, [this](libzarn::IEvent* pEvent) { OnGameModuleDestroyed(pEvent); });
        modules.AddEventListener(m_spGameDestroyListener);
    }
}

bool CInAppWebBrowserService::ShowInOpenedModule(libzarn::CGameModulesManager& modules, const Str& strUrl,
                                                 const Str& strTitle)
{
    std::shared_ptr<libzarn::IGameModule> spModule = modules.GetGameModuleInstance(m_llOpenedModuleId);
    void* pOut = nullptr;
    if (!spModule || !spModule->QueryInterface(IInAppWebBrowserGameModule::IID, &pOut) || !pOut)
        return false;
    auto* pBrowser = static_cast<IInAppWebBrowserGameModule*>(pOut);
    pBrowser->SetUrl(strUrl);
    pBrowser->SetTitle(strTitle);
    if (libzarn::IWindow* pWindow = modules.GetGameModuleMainWindow(m_llOpenedModuleId))
        pWindow->BringToTop(true);
    return true;
}

void CInAppWebBrowserService::ShowLimitBox(int64_t nLimit)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetExistingInstance();
    libzarn::CLangLocalizer* pLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
    const Str strTemplate = pLocalizer ? pLocalizer->GetText(LIMIT_TEXT_KEY, false) : Str();
    const std::string strLimit = std::to_string(nLimit);
    CKtvVariant payload(CKtvVariant::VariantMap{});
    payload.AddToMap("text", FormatStringWithTags(strTemplate.c_str(), strLimit.c_str()));
    payload.AddToMap("buttons", CKtvVariant(static_cast<unsigned int>(1)));
    libzarn::IWindowsManager* pWindows = pBoss ? pBoss->GetWindowsManager() : nullptr;
    libzarn::IWindow* pRoot = pWindows ? pWindows->GetRootWindow() : nullptr;
    if (libzarn::IStage* pStage = pRoot ? pRoot->GetPrimaryStage() : nullptr)
        pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX, payload);
}

void CInAppWebBrowserService::ShowWebView(const Str& strUrl, const Str& strTitle)
{
    libzarn::CGameModulesManager* pModules = GameModules();
    if (strUrl.empty() || !pModules)
        return;
    if (m_llOpenedModuleId >= 1) {
        ShowInOpenedModule(*pModules, strUrl, strTitle);
        return;
    }
    const int64_t nLimit = CKtvPokerLibApplicationFactory::GetMaximumOpenedGameModulesCount();
    if (static_cast<int64_t>(pModules->GetActiveGameModulesCount()) + 1 > nLimit) {
        ShowLimitBox(nLimit);
        return;
    }
    Subscribe(*pModules);
    long long llId = pModules->GenerateNextGameId();
    m_llOpenedModuleId = llId;
    if (pModules->CreateGameModule(llId, CInAppWebBrowserGameModule::MODULE_NAME, &llId, nullptr) != 0) {
        // A module that was made but failed its start goes again; its id is cleared here either way.
        pModules->DestroyGameModule(llId, true, true);
        m_llOpenedModuleId = 0;
        return;
    }
    m_llOpenedModuleId = llId;
    if (pModules->LoadGameModule(llId, {}, nullptr) != 0) {
        // The module's "game_destroy" clears the opened id.
        pModules->DestroyGameModule(llId, true, true);
        return;
    }
    ShowInOpenedModule(*pModules, strUrl, strTitle);
}
