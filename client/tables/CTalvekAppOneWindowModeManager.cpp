/*
 * Extends the library's one-window manager with a web views stage, a login popup and a rating
 * view. The creation hooks build the stage and the popup from the layout definitions, and window
 * messages without a sender then show or hide the views. The definitions pointer is kept because
 * the rating view is built only on its first request. Most overrides also call the base, so its
 * own handling continues.
 */
#include "client/tables/CTalvekAppOneWindowModeManager.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "client/log/CClientLog.h"
#include "client/popups/CTalvekLoginInProgressPopup.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/services/startup/IKtvPokerValidUserStartupService.h"
#include "shared/variant/CKtvObject.h"

namespace {

// The rating factory with the mutex that guards it; one set is shared by all managers in the
// process.
struct SFactories {
    std::mutex mutex;
    CTalvekAppOneWindowModeManager::ViewFactory rating;
};

// A function-local static is built on first use, so a factory can be set even during static
// initialisation.
SFactories& Factories()
{
    static SFactories s_factories;
    return s_factories;
}

// True only when the start-up service can be queried, is not null and reports itself active.
bool StartupMessagesActive()
{
    void* pService = nullptr;
    return CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IKtvPokerValidUserStartupService::IID,
                                                                   &pService) &&
           pService && static_cast<ktvpokerlib::IKtvPokerValidUserStartupService*>(pService)->IsActivated();
}

} // namespace

CTalvekAppOneWindowModeManager::~CTalvekAppOneWindowModeManager()
{
    // Listening stops first, before the stage and views that the message handler uses are taken
    // away.
    StopListening();
    if (m_pWebViewsStage) {
        // The stage is held as a plain pointer and belongs to its window, so it is removed there
        // and then forgotten.
        if (libzarn::IWindow* pWindow = m_pWebViewsStage->GetWindowDevice())
            pWindow->RemoveStage(m_pWebViewsStage);
        m_pWebViewsStage = nullptr;
    }
    m_spRatingView.reset();
    m_spLoginPopup.reset();
}

void CTalvekAppOneWindowModeManager::SetAppRatingViewFactory(ViewFactory factory)
{
    // Replacing the factory affects later first requests only; a rating view already made stays.
    SFactories& f = Factories();
    std::lock_guard<std::mutex> lock(f.mutex);
    f.rating = std::move(factory);
}

std::shared_ptr<CTalvekLoginInProgressPopup> CTalvekAppOneWindowModeManager::GetLoginInProgressPopup() const
{
    return m_spLoginPopup;
}

libzarn::IStage* CTalvekAppOneWindowModeManager::GetModalWebViewsStage() const
{
    return m_pWebViewsStage;
}

int CTalvekAppOneWindowModeManager::OnWindowMessageCallback(libzarn::IDisplayObject* pSender, int nId,
                                                            const CKtvVariant& data)
{
    if (!pSender) {
        switch (nId) {
        case ZRM_KTVPOKERLIB_PLATFORM_TOKEN_RECEIVED:
            // The token alone is not enough: the popup appears only while the start-up service is
            // active.
            if (m_spLoginPopup && StartupMessagesActive())
                m_spLoginPopup->Show(true);
            break;
        case ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED:
        case ZRM_KTVPOKERLIB_VALID_USER_STARTUP_FINISHED:
            if (m_spLoginPopup)
                m_spLoginPopup->Show(false);
            break;
        case ZRM_KTVPOKERLIB_APP_RATING_REQUEST:
            // A handled request ends here with 0 and the base does not see it; with -1 it goes on
            // to the base like the other messages.
            if (ShowAppRatingView() == 0)
                return 0;
            break;
        case ZRM_TALVEK_SHOW_APP_UI_VIEW:
            ShowInterventionView(data);
            break;
        default:
            break;
        }
    }
    return CKtvPokerAppOneWindowModeManager::OnWindowMessageCallback(pSender, nId, data);
}

int CTalvekAppOneWindowModeManager::ShowAppRatingView()
{
    // Built once; later requests skip to showing the kept view.
    if (!m_spRatingView) {
        ViewFactory factory;
        {
            // The factory is copied under the lock and called after it, so a factory that calls
            // SetAppRatingViewFactory cannot deadlock on this non-recursive mutex.
            SFactories& f = Factories();
            std::lock_guard<std::mutex> lock(f.mutex);
            factory = f.rating;
        }
        libzarn::IStage* pModal = GetModalStage(GetCurrentOrientation());
        // Without a factory or a modal stage the request is left to the base.
        if (!factory || !pModal)
            return -1;
        std::shared_ptr<ktvpokerlib::IKtvAppCommonUIView> spView = factory();
        if (!spView)
            return -1;
        // The stage stays locked while the container is looked up and the view is created in it.
        pModal->Lock();
        const bool bCreated = spView->Create(pModal->GetDisplayObjectPtr(std::string("appCustomRatingView")),
                                             m_pDefinitions);
        pModal->Unlock();
        // The member stays null here, so the next request asks the factory for a new view.
        if (!bCreated)
            return 0; // dropped; the request is still the manager's
        // Only a view that also implements the message callback is registered as a handler.
        if (auto spHandler = std::dynamic_pointer_cast<libzarn::IWindowMessageCallback>(spView))
            RegisterMessageHandlerUIElement(spHandler);
        RegisterCommonUIView(spView, true);
        m_spRatingView = spView;
    }
    m_spRatingView->Show(true);
    return 0;
}

void CTalvekAppOneWindowModeManager::HandleOpenNewTableRequestReturnCode(int32_t nCode,
                                                                         ktvpokerlib::ePokerTableTypes eTableType)
{
    // Any code but OPEN_TABLE_LOADING is logged; kind 2 with code 5 gives "A table of kind 2 did
    // not open (code 5)".
    if (nCode != ktvpokerlib::IKtvPokerTablesManager::OPEN_TABLE_LOADING)
        CClientLog::GetInstance().Write(
            ("A table of kind " + std::to_string(static_cast<int>(eTableType)) + " did not open (code " +
             std::to_string(nCode) + ")").c_str());
    CKtvPokerAppOneWindowModeManager::HandleOpenNewTableRequestReturnCode(nCode, eTableType);
}

void CTalvekAppOneWindowModeManager::CreateAdditionalStages(CKtvObject* pDefinitions)
{
    // Kept as a plain pointer and used again when the rating view is made, so the definitions must
    // live at least until then.
    m_pDefinitions = pDefinitions;
    CKtvVariant layout;
    libzarn::IWindow* pWindow = GetOneWindow();
    // A layout without "stageModalWebViews" gets no extra stage; the member stays null and
    // viewport updates skip it.
    if (!pDefinitions || !pWindow || !pDefinitions->GetParameter("stageModalWebViews", layout))
        return;
    libzarn::IStage* pStage = pWindow->CreateWindowStage();
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    if (!pStage)
        return;
    // Structure, order and visibility are set under one lock, so the stage is not seen half built
    // by code that also locks it.
    pStage->Lock();
    if (pCreator)
        pCreator->CreateStuctureFromDefFile(pStage, layout);
    // Just below the modal stage, so that boxes cover the web views.
    if (libzarn::IStage* pModal = GetModalStage(GetCurrentOrientation()))
        pStage->SetLocalZOrder(pModal->GetLocalZOrder() - 1);
    pStage->SetVisible(true);
    pStage->SetInUse(true);
    pStage->Unlock();
    m_pWebViewsStage = pStage;
}

void CTalvekAppOneWindowModeManager::CreateAdditionalUIObjectsOnModalStage(libzarn::IStage* pModalStage,
                                                                          CKtvObject* pDefinitions)
{
    if (!pModalStage)
        return;
    auto spPopup = std::make_shared<CTalvekLoginInProgressPopup>();
    pModalStage->Lock();
    // The container is fetched under the stage's lock, while Create runs after it is released.
    std::shared_ptr<libzarn::IDisplayObject> spContainer =
        pModalStage->GetDisplayObjectPtr(std::string("loginInProgressPopup"));
    pModalStage->Unlock();
    if (!spPopup->Create(spContainer, pDefinitions))
        return; // dropped
    RegisterCommonUIView(spPopup, true);
    // Stored only after successful creation; until then the message handler finds null and does
    // nothing with the popup.
    m_spLoginPopup = spPopup;
}

void CTalvekAppOneWindowModeManager::UpdateStageLayoutWithWindowViewport(const libzarn::TRect<int>& viewport)
{
    CKtvPokerAppOneWindowModeManager::UpdateStageLayoutWithWindowViewport(viewport);
    libzarn::IStage* pStage = m_pWebViewsStage;
    if (!pStage)
        return;
    pStage->Lock();
    libzarn::TRect<int> rect = viewport;
    if (libzarn::IWindow* pWindow = pStage->GetWindowDevice()) {
        const libzarn::TSize<int>& client = pWindow->GetSize();
        // A window without a size yet would clip everything to nothing, so the viewport is then
        // used as given.
        if (client.width > 0 && client.height > 0) {
            // Left and top are clipped first because they are the lower bounds for right and
            // bottom. In a window 800 wide, -10 to 900 becomes 0 to 800, and 850 to 900 becomes
            // 800 to 800: the width can reach zero but not go negative.
            rect.left = std::clamp(rect.left, 0, client.width);
            rect.right = std::clamp(rect.right, rect.left, client.width);
            rect.top = std::clamp(rect.top, 0, client.height);
            rect.bottom = std::clamp(rect.bottom, rect.top, client.height);
        }
    }
    // Position, size and viewport all come from the same clipped rectangle, and the layout is
    // requested after them so that it uses the new values.
    pStage->SetPos(rect.left, rect.top);
    pStage->SetSize(libzarn::TSize<int>(rect.right - rect.left, rect.bottom - rect.top));
    pStage->SetViewport(rect);
    pStage->RequestLayout();
    pStage->Unlock();
}
