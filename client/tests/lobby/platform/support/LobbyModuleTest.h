#pragma once
// The lobby module's test fixture: the lobby made by the game modules manager on the headless root window from
// the bundle's own lobby definition and language, with a recording tables manager, recording views and popups,
// and the helpers that post to it, drain its messages and read its message box.


#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <standin/headless.h>

#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/ciplobby/CCIPLobbyViewGenericGamesPage.h"
#include "client/ui/jurisdiction/CRGInterventionWebView.h"
#include "pokerlib/displayobject/webview/CPokerWebView.h"
#include "client/lobby/CWebLoginUI.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/lobby/container/CLobbySDIContainer.h"
#include "client/lobby/history/CHistoryViewFilterCalendarPopup.h"
#include "client/lobby/history/CHistoryViewFilterTableTypeSelectorPopup.h"
#include "client/lobby/welcome/CTalvekWelcomeScreen.h"
#include "client/tests/lobby/promo/support/CSingleStaticBannerService.h"
#include "client/tests/lobby/welcome/support/CWelcomeTestDefinitions.h"
#include "client/tests/lobby/support/CRecordingTablesManager.h"
#include "client/tests/support/CAppRunScope.h"
#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/window/IWindowMessageCallback.h"
#include "framework/stage/CStage.h"
#include "framework/tests/support/CManualClock.h"
#include "framework/tools/CSteadyClock.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/game/CKtvAppGameModuleBase.h"
#include "pokerlib/services/startup/IKtvPokerValidUserStartupService.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/tests/ui/compliance/support/RealityCheckLayouts.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/lobby/CKtvPokerLobbyPromoBannersCarousel.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyIdentityQuickSelector.h"
#include "pokerlib/db/tables/account/CKtvPokerDBBalanceTable.h"
#include "pokerlib/db/tables/account/CKtvPokerDBServerNotificationHelperTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBBonusShopBundlesTable.h"
#include "pokerlib/table/onewindow/IKtvPriorityErrorsBox.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"
#include "pokerlib/tests/ui/widgets/support/CFakeCIPService.h"
#include "pokerlib/ui/buyin/CKtvPokerBonusShopBuyBundlePopup.h"
#include "pokerlib/ui/buyin/CKtvPokerMttBuyInPopup.h"
#include "pokerlib/ui/buyin/CKtvPokerSngBuyInPopup.h"
#include "pokerlib/ui/buyin/CZentrixBuyInPopup.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"
#include "pokerlib/ui/notifications/CKtvPokerNotificationsButton.h"
#include "pokerlib/ui/notifications/CKtvPokerNotificationsListPopup.h"
#include "pokerlib/ui/notifications/CKtvPokerSystemNotificationsPopup.h"
#include "pokerlib/ui/rating/CKtvCustomAppRatingView.h"
#include "pokerlib/ui/tabs/CAppAuxTabControl.h"
#include "pokerlib/ui/widgets/CKtvGenericCIPWidgetCtrl.h"


namespace ktvclienttest::lobbymodule {

namespace fs = std::filesystem;
namespace ids = talveklobby;
using namespace std::chrono_literals;
using Str = TKtvString<char>;

inline const fs::path BUNDLE = fs::path(KTV_CLIENT_EXECUTABLE).parent_path();
constexpr int MARKER = 990001;
constexpr int GAME_READY = 4101;

inline bool WaitUntil(const std::function<bool()>& fnDone, std::chrono::milliseconds timeout = 60s)
{
    const auto tpEnd = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < tpEnd) {
        if (fnDone())
            return true;
        std::this_thread::sleep_for(5ms);
    }
    return fnDone();
}

inline libzarn::CGameModulesManager* Modules()
{
    return libzarn::CBoss::GetInstance()->GetGameModulesManager();
}

inline libzarn::CLangLocalizer* Localizer()
{
    return libzarn::CBoss::GetInstance()->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
}

inline std::string Label(const char* pszLabel)
{
    return std::string(Localizer()->GetText(pszLabel, true));
}

inline CKtvVariant Map(std::initializer_list<std::pair<const char*, CKtvVariant>> entries)
{
    CKtvVariant map{CKtvVariant::VariantMap()};
    for (const auto& [pszKey, value] : entries)
        map.AddToMap(pszKey, value);
    return map;
}

// The application object as far as the lobby uses it (version, start-up parameters), never run.
class CBundleApp : public ktvpokerlib::CKtvPokerLibApp {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

// Another game module: the lobby closes only once it is the last.
class COtherModule : public ktvpokerlib::CKtvAppGameModuleBase {
public:
    bool Load(const ProgressFunction&, void*) override { return true; }
};

// A view that records what it is offered and consumes one message id.
class CRecordingView : public libzarn::IWindowMessageCallback, public ktvpokerlib::IKtvAppCommonUIView {
public:
    explicit CRecordingView(int nConsumed) : m_nConsumed(nConsumed) {}
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*) override
    {
        return container != nullptr;
    }
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override
    {
        const bool bChanged = m_bVisible != bShow;
        m_bVisible = bShow;
        return bChanged;
    }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation) override {}
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage*) override {}
    int OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecOffered.push_back(nId);
        return nId == m_nConsumed ? 0 : -1;
    }
    bool WasOffered(int nId) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::find(m_vecOffered.begin(), m_vecOffered.end(), nId) != m_vecOffered.end();
    }

private:
    const int m_nConsumed;
    std::atomic<bool> m_bVisible{false};
    mutable std::mutex m_mutex;
    std::vector<int> m_vecOffered;
};

// The start-up messages service, running or not as the test says.
class CValidUserStartup : public ktvpokerlib::IKtvPokerValidUserStartupService {
public:
    bool IsActivated() override { return bActive; }
    std::atomic<bool> bActive{false};
};

// A popup of the one-touch close layer: counts how often the layer closed it; a press on the one object given
// counts as inside it.
class CRecordingLayerPopup : public CRecordingView, public ktvpokerlib::IKtvOneTouchCloseLayerUIItem {
public:
    CRecordingLayerPopup() : CRecordingView(0) {}
    void CloseItemByOneTouchLayer() override { ++nClosed; }
    bool IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed) override
    {
        return pPressed && pPressed == pInside.load();
    }

    std::atomic<int> nClosed{0};
    std::atomic<libzarn::IDisplayObject*> pInside{nullptr};
};

// The content area with what its current view wants scripted by the test.
class CScriptedContainer : public CLobbySDIContainer {
public:
    bool ShouldBannerBeShownForTheCurrentView() override { return bBanner; }
    bool ShouldAvatarBeShownForTheCurrentView() override { return bAvatar; }
    int GetAvatarPlacementSetValueForTheCurrentView() const override { return nPlacement; }

    std::atomic<bool> bBanner{true};
    std::atomic<bool> bAvatar{true};
    std::atomic<int> nPlacement{0};
};

// The identity badge as far as the lobby moves it: shown or hidden, and its placement set.
class CRecordingSelector : public ktvpokerlib::CKtvPokerLobbyIdentityQuickSelector {
public:
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*) override
    {
        return container != nullptr;
    }
    bool GetVisible() const override { return bShown; }
    bool Show(bool bShow) override
    {
        const bool bChanged = bShown != bShow;
        bShown = bShow;
        return bChanged;
    }
    void ActivatePlacementSet(int nIndex) override { nPlacement = nIndex; }
    void CloseItemByOneTouchLayer() override { ++nClosed; }
    bool IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed) override
    {
        return pPressed && pPressed == pInside.load();
    }

    std::atomic<bool> bShown{false};
    std::atomic<int> nPlacement{-1};
    std::atomic<int> nClosed{0};
    std::atomic<libzarn::IDisplayObject*> pInside{nullptr};
};

class LobbyModuleTest : public ktvpokertest::CFrameworkSuite {
protected:
    static void SetUpTestSuite()
    {
        ms_home = fs::temp_directory_path() / ("ktv-lobby-module-" + std::to_string(::getpid()));
        setenv("XDG_DATA_HOME", (ms_home / "data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (ms_home / "cache").c_str(), 1);
        ms_upAppRun = std::make_unique<ktvclienttest::CAppRunScope>();
        standin::headless::SetMainBundleFolder(BUNDLE);
        ms_previous = fs::current_path();
        fs::current_path(BUNDLE);
        ms_pApp = new CBundleApp();
        CFrameworkSuite::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        CFrameworkSuite::TearDownTestSuite();
        delete ms_pApp;
        ms_pApp = nullptr;
        ms_upAppRun.reset();
        fs::current_path(ms_previous);
        std::error_code ec;
        fs::remove_all(ms_home, ec);
    }
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        ASSERT_TRUE(Localizer()->Load((BUNDLE / "assets/language/en_US.txt").c_str(), "en_US", true));
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (m_spValidUser && std::string(pszIID) == ktvpokerlib::IKtvPokerValidUserStartupService::IID) {
                *ppService = static_cast<ktvpokerlib::IKtvPokerValidUserStartupService*>(m_spValidUser.get());
                return true;
            }
            if (m_pCasino && std::string(pszIID) == ktvpokerlib::IKtvPokerCIPService::IID) {
                *ppService = static_cast<ktvpokerlib::IKtvPokerCIPService*>(m_pCasino);
                return true;
            }
            if (m_pJurisdiction && std::string(pszIID) == ktvpokerlib::IKtvPokerJurisdictionService::IID) {
                *ppService = static_cast<ktvpokerlib::IKtvPokerJurisdictionService*>(m_pJurisdiction);
                return true;
            }
            if (m_pBanners && std::string(pszIID) == ktvpokerlib::IKtvPokerPromoBannersService::IID) {
                *ppService = static_cast<ktvpokerlib::IKtvPokerPromoBannersService*>(m_pBanners);
                return true;
            }
            if (std::string(pszIID) != ktvpokerlib::IKtvPokerTablesManager::IID)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvPokerTablesManager*>(&m_tables);
            return true;
        });
        m_spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
        Root()->RegisterWindowMessageCallback(m_spRecorder);
        if (!Modules()->IsGameModuleRegistered(CTalvekLobby::GAMEMODULE_NAME))
            Modules()->RegisterGameModule(CTalvekLobby::GAMEMODULE_NAME, &CTalvekLobby::CreateKtvPokerLobbyGameModule);
        if (!Modules()->IsGameModuleRegistered("lobbyTestOther"))
            Modules()->RegisterGameModule("lobbyTestOther", [] { return std::make_shared<COtherModule>(); });
    }
    void TearDown() override
    {
        // A message being handed to the lobby on the window's thread holds the lobby: with the lobby taken off the
        // window's callbacks and every earlier message handed out, the lobby ends here, while its stages exist.
        if (m_spLobby && Root()) {
            Root()->SetDisabledWindowMessageCallback(m_spLobby, true);
            Drain();
        }
        m_spLobby.reset();
        if (m_llLobby > 0)
            Modules()->DestroyGameModule(m_llLobby, true, false);
        if (m_llOther > 0)
            Modules()->DestroyGameModule(m_llOther, true, true);
        CTalvekLobby::ResetViewCreators();
        CKtvPokerLibApplicationFactory::Reset();
        // A lobby that closed took its window with it.
        if (libzarn::IWindow* pRoot = Root()) {
            Drain();
            pRoot->UnregisterWindowMessageCallback(m_spRecorder);
        }
    }

    static libzarn::IWindow* Root() { return ktvpokertest::CHeadlessFramework::RootWindow(); }

    // Makes and loads the lobby as the start-up does and waits for its layouts.
    void StartLobby(const char* pszTicket)
    {
        ms_pApp->m_varAppStartupParameters = pszTicket ? Map({{"ticket", CKtvVariant(pszTicket)}}) : CKtvVariant();
        long long llId = Modules()->GenerateNextGameId();
        ASSERT_EQ(Modules()->CreateGameModule(llId, CTalvekLobby::GAMEMODULE_NAME, &llId, Root()), 0);
        m_llLobby = llId;
        m_spLobby = std::dynamic_pointer_cast<CTalvekLobby>(Modules()->GetGameModuleInstance(llId));
        ASSERT_NE(m_spLobby, nullptr);
        ASSERT_EQ(Modules()->LoadGameModule(llId, {}, nullptr), 0);
        ASSERT_TRUE(WaitUntil([&] { return m_spLobby->GetView(ids::APP_FULL_SCREEN_MSG_BOX) != nullptr; }))
            << "the layouts are made once the assets are in";
        Drain();
    }
    // Every message posted before has been handled once the marker posted after them arrived.
    void Drain()
    {
        static std::atomic<int> s_nMarker{0};
        const int nMarker = ++s_nMarker;
        Root()->PostDisplayObjectMessage(nullptr, MARKER, CKtvVariant(nMarker));
        m_spRecorder->WaitUntil(
            [nMarker](const auto& m) { return m.id == MARKER && m.payload.AsInt() == nMarker; }, 60s);
    }
    void Post(int nId, const CKtvVariant& payload = CKtvVariant())
    {
        Root()->PostDisplayObjectMessage(nullptr, nId, payload);
        Drain();
    }
    // A message sent by an object of the lobby's own stage.
    void PostFromLobby(int nId, const CKtvVariant& payload = CKtvVariant(), const char* pszSender = "lobby")
    {
        std::shared_ptr<libzarn::IDisplayObject> spSender = Find(m_spLobby->GetValidGameModuleMainStage(), pszSender);
        ASSERT_NE(spSender, nullptr) << pszSender;
        Root()->PostDisplayObjectMessage(spSender, nId, payload);
        Drain();
    }
    static std::shared_ptr<libzarn::IDisplayObject> Find(libzarn::IStage* pStage, const char* pszId)
    {
        if (!pStage)
            return nullptr;
        pStage->Lock();
        std::shared_ptr<libzarn::IDisplayObject> spObject = pStage->GetDisplayObjectPtr(std::string(pszId));
        pStage->Unlock();
        return spObject;
    }
    std::shared_ptr<ktvpokerlib::CKtvFullScreenMsgBox> Box() const
    {
        return std::dynamic_pointer_cast<ktvpokerlib::CKtvFullScreenMsgBox>(m_spLobby->GetView(ids::APP_FULL_SCREEN_MSG_BOX));
    }
    // The box's text while it is shown, else "<no box>".
    std::string BoxText() const
    {
        auto spBox = Box();
        return spBox && spBox->IsShown() ? std::string(spBox->GetText()) : std::string("<no box>");
    }
    // A click on the box's button as the pointer gives it (a button-up from the button).
    void ClickBoxButton(int nButton)
    {
        libzarn::IStage* pModal = m_spLobby->GetModalStage();
        std::shared_ptr<libzarn::IDisplayObject> spBox = Find(pModal, ids::APP_FULL_SCREEN_MSG_BOX);
        ASSERT_NE(spBox, nullptr);
        pModal->Lock();
        std::shared_ptr<libzarn::IDisplayObject> spButton = spBox->GetChildAt(1)->GetChildAt(2)->GetChildAt(nButton);
        pModal->Unlock();
        ASSERT_NE(spButton, nullptr);
        Root()->PostDisplayObjectMessage(spButton, ids::ZRM_LCLICK_END, CKtvVariant());
        Drain();
        Drain();
    }
    // The lobby's content area and identity badge, once it makes its views, are these.
    static void MakeTheseViews(const std::shared_ptr<CScriptedContainer>& spContainer,
                               const std::shared_ptr<CRecordingSelector>& spSelector)
    {
        CTalvekLobby::SetViewCreator(ids::MAIN_SDI_CONTAINER,
                                     [spContainer] { return CTalvekLobby::SCreatedView{spContainer, spContainer}; });
        CTalvekLobby::SetViewCreator(ids::IDENTITY_QUICK_SELECTOR,
                                     [spSelector] { return CTalvekLobby::SCreatedView{spSelector, spSelector}; });
    }
    // How often the id came, once what was posted before has been handled (and what that posted in turn).
    size_t Count(int nId)
    {
        Drain();
        Drain();
        return m_spRecorder->WaitFor(nId, 0, 0ms).size();
    }

    static inline fs::path ms_home;
    static inline fs::path ms_previous;
    static inline std::unique_ptr<ktvclienttest::CAppRunScope> ms_upAppRun;
    static inline CBundleApp* ms_pApp = nullptr;
    ktvclienttest::CRecordingTablesManager m_tables;
    // The banners service the lookup answers, when a test gives one.
    ktvclienttest::promo::CSingleStaticBannerService* m_pBanners = nullptr;
    // The jurisdiction service the lookup answers, when a test gives one.
    ktvpokerlib::IKtvPokerJurisdictionService* m_pJurisdiction = nullptr;
    // The casino games service the lookup answers, when a test gives one.
    ktvpokerlib::IKtvPokerCIPService* m_pCasino = nullptr;
    // The start-up messages service the lookup answers, when a test gives one.
    std::shared_ptr<ktvpokerlib::IKtvPokerValidUserStartupService> m_spValidUser;
    std::shared_ptr<ktvpokertest::CMessageRecorder> m_spRecorder;
    std::shared_ptr<CTalvekLobby> m_spLobby;
    long long m_llLobby = 0;
    long long m_llOther = 0;
};


} // namespace ktvclienttest::lobbymodule
