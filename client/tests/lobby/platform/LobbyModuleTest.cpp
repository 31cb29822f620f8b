// The lobby module made by the game modules manager on the headless root window from the bundle's own lobby
// definition and language, with a recording tables manager: the start (login view or ticket, ready reported
// once), the exit question and the closing after the last other module, the order in which a message is offered
// (a view that consumes it, the carousel last, a foreign stage), opening tables and what their answers show, and
// the disconnection reasons, the bounded retries of its assets while another load holds the loader, and the banner
// carousel over the client's banners service following the content area's view; the one-touch close layer over the
// balance and badge popups. The only lobby test folder that reaches the stand-ins (the bundle folder).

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

namespace {

namespace fs = std::filesystem;
namespace ids = talveklobby;
using namespace std::chrono_literals;
using Str = TKtvString<char>;

const fs::path BUNDLE = fs::path(KTV_CLIENT_EXECUTABLE).parent_path();
constexpr int MARKER = 990001;
constexpr int GAME_READY = 4101;

bool WaitUntil(const std::function<bool()>& fnDone, std::chrono::milliseconds timeout = 60s)
{
    const auto tpEnd = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < tpEnd) {
        if (fnDone())
            return true;
        std::this_thread::sleep_for(5ms);
    }
    return fnDone();
}

libzarn::CGameModulesManager* Modules()
{
    return libzarn::CBoss::GetInstance()->GetGameModulesManager();
}

libzarn::CLangLocalizer* Localizer()
{
    return libzarn::CBoss::GetInstance()->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
}

std::string Label(const char* pszLabel)
{
    return std::string(Localizer()->GetText(pszLabel, true));
}

CKtvVariant Map(std::initializer_list<std::pair<const char*, CKtvVariant>> entries)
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

TEST_F(LobbyModuleTest, WithoutATicketTheLoginViewShowsAndReadyIsReportedOnce)
{
    StartLobby(nullptr);
    ASSERT_TRUE(m_spLobby->IsReadyReported());
    ASSERT_NE(m_spLobby->GetLoginView(), nullptr);
    libzarn::IStage* pLogin = m_spLobby->GetLoginStage();
    ASSERT_NE(pLogin, nullptr);
    EXPECT_TRUE(pLogin->GetVisible());
    EXPECT_TRUE(Find(pLogin, ids::LOGIN_PLACEHOLDER)->GetVisible()) << "no embedded browser: the placeholder";
    EXPECT_EQ(Count(ids::ZRM_KTVPOKERLIB_LOGIN_TICKET), 0u);
    // The views whose classes exist are all made from the bundle; the popups wait for their first request.
    for (const char* pszId : {ids::GENERIC_CLOCK_CONTROL, ids::APP_FULL_SCREEN_MSG_BOX, ids::LOGIN_IN_PROGRESS_POPUP,
                              ids::DISCONNECTED_INDICATOR})
        EXPECT_NE(m_spLobby->GetView(pszId), nullptr) << pszId;
    EXPECT_EQ(m_spLobby->GetView(ids::APP_ABOUT_POPUP), nullptr);

    // A failed login reports ready again: the manager is still told once.
    Post(ids::ZRM_KTVPOKERLIB_LOGIN_ERROR, CKtvVariant());
    EXPECT_EQ(BoxText(), "Login failure!\n#UNSPECIFIED");
    EXPECT_EQ(m_spLobby->GetLoginView(), nullptr) << "the login view goes while the box shows";
    ClickBoxButton(0);
    EXPECT_NE(m_spLobby->GetLoginView(), nullptr) << "and comes back when it closes";
    Post(ids::ZRM_KTVPOKERLIB_LOGIN_ERROR, Map({{"details", Map({{"message", CKtvVariant("Ticket refused")}})}}));
    EXPECT_EQ(BoxText(), "Ticket refused");
    EXPECT_EQ(Count(GAME_READY), 1u);
}

TEST_F(LobbyModuleTest, ATicketLogsInWithoutTheLoginViewAndTheLobbyShowsOnceLoggedIn)
{
    StartLobby("T1");
    const auto tickets = m_spRecorder->WaitFor(ids::ZRM_KTVPOKERLIB_LOGIN_TICKET, 1);
    ASSERT_EQ(tickets.size(), 1u);
    EXPECT_EQ(std::string(tickets[0].payload.AsString()), "T1");
    ASSERT_NE(m_spLobby->GetLoginStage(), nullptr);
    EXPECT_FALSE(m_spLobby->GetLoginStage()->GetVisible()) << "no login page for a ticket";
    EXPECT_FALSE(m_spLobby->IsReadyReported()) << "the start-up screen covers the ticket login";
    EXPECT_EQ(Count(GAME_READY), 0u);

    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    EXPECT_TRUE(m_spLobby->IsLoggedIn());
    EXPECT_TRUE(m_spLobby->IsReadyReported());
    EXPECT_TRUE(m_spLobby->IsAllSetAfterLogin()) << "no valid-user start-up service: all set at login";
    EXPECT_EQ(m_spLobby->GetLoginView(), nullptr) << "the login view goes at login";
    EXPECT_EQ(Count(GAME_READY), 1u);
    libzarn::IStage* pMain = m_spLobby->GetValidGameModuleMainStage();
    EXPECT_TRUE(pMain->GetVisible());
    EXPECT_TRUE(Find(pMain, ids::BOTTOM_BAR_BUTTONS_CONTAINER)->GetVisible());
    EXPECT_TRUE(Find(pMain, ids::MAIN_MENU_BUTTON)->GetEnabled());
    EXPECT_TRUE(Find(pMain, ids::TOPBAR_LOGOTYPE_CONTAINER)->GetTouchable());
}

TEST_F(LobbyModuleTest, TheExitQuestionAndTheClosingAfterTheLastOtherModule)
{
    StartLobby(nullptr);
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    const struct {
        uint32_t nOpened;
        const char* pszQuestion;
    } rows[] = {{1, "common.questions.exit_from_app_active"}, {0, "common.questions.exit_from_app"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pszQuestion);
        m_tables.Answer(0, row.nOpened);
        EXPECT_FALSE(m_spLobby->CanDestroy());
        EXPECT_TRUE(m_spLobby->IsExitRequested());
        EXPECT_EQ(BoxText(), Label(row.pszQuestion));
        ClickBoxButton(1);
        EXPECT_FALSE(m_spLobby->IsExitRequested()) << "declined: the application goes on";
    }

    long long llOther = Modules()->GenerateNextGameId();
    ASSERT_EQ(Modules()->CreateGameModule(llOther, "lobbyTestOther", &llOther, nullptr), 0);
    m_llOther = llOther;
    EXPECT_FALSE(m_spLobby->CanDestroy());
    ClickBoxButton(0);
    EXPECT_EQ(Count(ids::ZRM_KTVPOKERLIB_APP_EXIT_REQUEST), 1u);
    EXPECT_FALSE(m_spLobby->IsClosing()) << "another module is still active";
    EXPECT_TRUE(m_spLobby->CanDestroy()) << "confirmed: the window may close";

    // The module goes with its stages: the test holds it no longer.
    const std::weak_ptr<CTalvekLobby> wpLobby = m_spLobby;
    m_spLobby.reset();
    ASSERT_FALSE(wpLobby.expired());
    Modules()->DestroyGameModule(m_llOther, true, true);
    m_llOther = 0;
    EXPECT_TRUE(WaitUntil([&] { return wpLobby.expired(); })) << "the last other module's end closes it";
    m_llLobby = 0;
}

// A lobby whose closing flag is set: the state a destroy request leaves it in until the manager destroys it.
class CClosingLobby : public CTalvekLobby {
public:
    void MarkClosing() { m_bClosing = true; }
};

TEST_F(LobbyModuleTest, OnceClosingEveryMessageIsRefusedWithoutEffect)
{
    for (const bool bClosing : {false, true}) {
        SCOPED_TRACE(bClosing);
        CClosingLobby lobby;
        if (bClosing)
            lobby.MarkClosing();
        EXPECT_EQ(lobby.OnMessage(nullptr, ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN, CKtvVariant()), bClosing ? 0 : -1);
        EXPECT_EQ(lobby.IsLoggedIn(), !bClosing);
        EXPECT_EQ(lobby.OnMessage(nullptr, 990777, CKtvVariant()), bClosing ? 0 : -1);
    }
}

TEST_F(LobbyModuleTest, AMessageAViewConsumedIsNotHandledAgainAndTheCarouselGetsTheRest)
{
    auto spConsumer = std::make_shared<CRecordingView>(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    auto spCarousel = std::make_shared<CRecordingView>(-1);
    CTalvekLobby::SetViewCreator(ids::BALANCE_WIDGET, [spConsumer] { return CTalvekLobby::SCreatedView{spConsumer, spConsumer}; });
    CTalvekLobby::SetViewCreator(ids::PROMO_BANNERS_CAROUSEL_CONTAINER,
                                 [spCarousel] { return CTalvekLobby::SCreatedView{spCarousel, spCarousel}; });
    StartLobby("T1");
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    EXPECT_TRUE(spConsumer->WasOffered(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN));
    EXPECT_FALSE(m_spLobby->IsLoggedIn()) << "the view took it: the lobby's own switch never ran";
    EXPECT_FALSE(spCarousel->WasOffered(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN));

    constexpr int UNKNOWN = 990777;
    Post(UNKNOWN);
    EXPECT_TRUE(spCarousel->WasOffered(UNKNOWN)) << "nobody took it: the carousel is asked last";
    PostFromLobby(ids::GM_KTVPOKER_ABOUT_POPUP_SHOW);
    EXPECT_NE(m_spLobby->GetView(ids::APP_ABOUT_POPUP), nullptr);
    EXPECT_FALSE(spCarousel->WasOffered(ids::GM_KTVPOKER_ABOUT_POPUP_SHOW)) << "the lobby took it";

    // A sender on a stage of another module is not the lobby's.
    libzarn::CStage* pForeign = dynamic_cast<libzarn::CStage*>(Root()->CreateWindowStage());
    ASSERT_NE(pForeign, nullptr);
    auto spForeign = libzarn::CDisplayObject::Create();
    pForeign->Lock();
    pForeign->AddChild(spForeign, false);
    pForeign->Unlock();
    EXPECT_EQ(m_spLobby->OnMessage(spForeign.get(), ids::GM_KTVPOKER_ABOUT_POPUP_SHOW, CKtvVariant()), -1);
    Root()->RemoveStage(pForeign);

    // The login-view request nobody takes brings the login view.
    PostFromLobby(ids::ZRM_KTVPOKERLIB_LOBBY_LOGIN_VIEW_REQUEST);
    EXPECT_NE(m_spLobby->GetLoginView(), nullptr);
}

TEST_F(LobbyModuleTest, TheWelcomeMessageOpensTheBundlesWelcomeScreenAndAPageCloseHidesIt)
{
    ktvclienttest::welcome::RegisterWelcomeTypes();
    StartLobby("T1");
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    EXPECT_EQ(m_spLobby->GetView(ids::WELCOME_SCREEN), nullptr) << "nothing opens it after the login";

    // As the "welcome" link path posts it: without a sender, with a payload.
    Post(ids::GM_KTVPOKER_WELCOME_SCREEN_SHOW, CKtvVariant("link"));
    auto spScreen = std::dynamic_pointer_cast<CTalvekWelcomeScreen>(m_spLobby->GetView(ids::WELCOME_SCREEN));
    ASSERT_NE(spScreen, nullptr);
    EXPECT_TRUE(spScreen->GetVisible());
    EXPECT_EQ(spScreen->GetAvailablePageIds(), (std::vector<std::string>{"dailySpecials", "welcome"}));
    libzarn::IStage* pModal = m_spLobby->GetModalStage();
    EXPECT_TRUE(Find(pModal, ids::WELCOME_SCREEN)->GetVisible());
    ASSERT_TRUE(WaitUntil([&] {
        pModal->Lock();
        ITalvekWelcomeScreenPage* pPage = spScreen->GetPageInstance(0);
        const bool bShown = pPage && pPage->GetVisible();
        pModal->Unlock();
        return bShown;
    })) << "the accordion attaches the page as its current one on its layout";

    // The page's own close button asks to close (210291 on the modal stage); the lobby hides the screen.
    pModal->Lock();
    std::shared_ptr<libzarn::IDisplayObject> spClose =
        spScreen->GetPageInstance(0)->GetPageContainerDisplayObjectPtr()->GetChildAt(3);
    pModal->Unlock();
    Root()->PostDisplayObjectMessage(spClose, ids::ZRM_LCLICK_END, CKtvVariant());
    ASSERT_TRUE(WaitUntil([&] {
        Drain();
        return !spScreen->GetVisible();
    }));
    EXPECT_FALSE(Find(pModal, ids::WELCOME_SCREEN)->GetVisible());

    // As the slide menu's item posts it: from an object of the lobby; the same screen shows again.
    PostFromLobby(ids::GM_KTVPOKER_WELCOME_SCREEN_SHOW);
    EXPECT_EQ(m_spLobby->GetView(ids::WELCOME_SCREEN), spScreen);
    EXPECT_TRUE(spScreen->GetVisible());
}

// A link given at start-up is addressed to the root window's primary stage, still another module's while the lobby
// loads, and comes before the login: the lobby takes the welcome request all the same and shows the screen once it
// is all set. Nothing else addressed to that stage is the lobby's.
TEST_F(LobbyModuleTest, AWelcomeRequestToThePrimaryStageBeforeTheLoginOpensTheScreenAtTheLogin)
{
    ktvclienttest::welcome::RegisterWelcomeTypes();
    long long llOther = Modules()->GenerateNextGameId();
    ASSERT_EQ(Modules()->CreateGameModule(llOther, "lobbyTestOther", &llOther, Root()), 0);
    m_llOther = llOther;
    StartLobby("T1");
    libzarn::IStage* pPrimary = Root()->GetPrimaryStage();
    ASSERT_NE(pPrimary, nullptr);
    ASSERT_NE(pPrimary, static_cast<libzarn::IStage*>(m_spLobby->GetValidGameModuleMainStage()))
        << "the other module holds the primary stage";

    EXPECT_EQ(m_spLobby->OnMessage(pPrimary, ids::GM_KTVPOKER_ABOUT_POPUP_SHOW, CKtvVariant()), -1);
    Root()->PostDisplayObjectMessage(pPrimary->GetSelfDisplayObjectPtr(), ids::GM_KTVPOKER_WELCOME_SCREEN_SHOW,
                                     CKtvVariant("link"));
    Drain();
    EXPECT_EQ(m_spLobby->GetView(ids::WELCOME_SCREEN), nullptr) << "held until the login";

    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    auto spScreen = std::dynamic_pointer_cast<CTalvekWelcomeScreen>(m_spLobby->GetView(ids::WELCOME_SCREEN));
    ASSERT_NE(spScreen, nullptr);
    EXPECT_TRUE(spScreen->GetVisible());
    EXPECT_EQ(m_spLobby->GetView(ids::APP_ABOUT_POPUP), nullptr);

    // Shown once: hidden, the next login does not bring it back.
    PostFromLobby(ids::GM_KTVPOKER_WELCOME_SCREEN_HIDE);
    ASSERT_FALSE(spScreen->GetVisible());
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    EXPECT_FALSE(spScreen->GetVisible());

    // The primary stage goes with its module while the lobby's window stays.
    Modules()->DestroyGameModule(m_llOther, true, false);
    m_llOther = 0;
}

TEST_F(LobbyModuleTest, TableOpeningMessagesOpenTheirTypeWithTheirParameters)
{
    StartLobby("T1");
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    for (const ids::SOpenTableRow& row : ids::OPEN_TABLE_ROWS) {
        m_tables.Clear();
        Post(row.nMessageId, Map({{"tableId", CKtvVariant(42)}}));
        const auto opens = m_tables.Opens();
        ASSERT_EQ(opens.size(), 1u) << row.nMessageId;
        EXPECT_EQ(opens[0].nType, row.nTableType) << row.nMessageId;
        EXPECT_EQ(opens[0].params.GetFromMap("tableId")->AsInt(), 42) << "passed unchanged";
    }

    const struct {
        int nId;
        CKtvVariant payload;
        int nType; // -1: nothing opened
        int64_t nTicket; // -1: no ticket
    } buyIns[] = {
        {ids::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_DONE, Map({{"id", CKtvVariant(7)}, {"ticket", CKtvVariant(3)}}), 3, 3},
        {ids::ZRM_KTVPOKERLIB_SNG_BUYIN_DONE, Map({{"id", CKtvVariant(7)}}), 1, -1},
        {ids::ZRM_KTVPOKERLIB_SNG_BUYIN_DONE, Map({{"id", CKtvVariant("7")}}), -1, -1},
        {ids::ZRM_KTVPOKERLIB_SNG_BUYIN_DONE, Map({{"id", CKtvVariant(static_cast<long long>(1) << 32)}}), -1, -1},
        {ids::ZRM_KTVPOKERLIB_SNG_BUYIN_DONE, Map({{"id", CKtvVariant(-7)}}), -1, -1},
        {ids::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_DONE, Map({{"id", CKtvVariant(7)}, {"ticket", CKtvVariant(2.5)}}), -1, -1},
        {ids::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_DONE, CKtvVariant(7), -1, -1},
    };
    for (const auto& row : buyIns) {
        SCOPED_TRACE(std::to_string(row.nId) + " row " + std::to_string(&row - buyIns));
        m_tables.Clear();
        PostFromLobby(row.nId, row.payload);
        const auto opens = m_tables.Opens();
        ASSERT_EQ(opens.size(), row.nType < 0 ? 0u : 1u);
        if (row.nType < 0)
            continue;
        EXPECT_EQ(opens[0].nType, row.nType);
        EXPECT_EQ(opens[0].params.GetFromMap("sngId")->AsInt(), 7);
        const CKtvVariant* pSpecific = opens[0].params.GetFromMap("specific");
        ASSERT_NE(pSpecific, nullptr);
        EXPECT_EQ(pSpecific->GetFromMap("skipbuyinpopup")->AsInt(), 1);
        EXPECT_EQ(pSpecific->KeyExists("ticket") ? pSpecific->GetFromMap("ticket")->AsInt64() : -1, row.nTicket);
    }

    // A cash game from a ticket goes round the cash-table message, then opens as a cash game.
    const struct {
        CKtvVariant payload;
        int nCashGameId; // -1: nothing opened
    } cash[] = {
        {Map({{"id", CKtvVariant(12)}, {"ticket", CKtvVariant(5)}}), 12},
        {CKtvVariant(12), 12},
        {Map({{"ticket", CKtvVariant(5)}}), -1},
        {CKtvVariant("12"), -1},
    };
    for (const auto& row : cash) {
        SCOPED_TRACE("cash row " + std::to_string(&row - cash));
        m_tables.Clear();
        PostFromLobby(ids::GM_KTVPOKER_CASH_TICKET_PLAY, row.payload);
        Drain();
        const auto opens = m_tables.Opens();
        ASSERT_EQ(opens.size(), row.nCashGameId < 0 ? 0u : 1u);
        if (row.nCashGameId < 0)
            continue;
        EXPECT_EQ(opens[0].nType, 0);
        EXPECT_EQ(opens[0].params.GetFromMap("cashGameId")->AsInt(), row.nCashGameId);
    }
}

// A link's requests are addressed to the root window's primary stage and carry texts only: a cash table opens by
// its decimal game id, and nothing else the link gave reaches the open; any other id text opens nothing. The
// tournament lobby's request brings the content area back.
TEST_F(LobbyModuleTest, LinkRequestsOpenACashTableByItsDecimalGameIdAndShowTheContentArea)
{
    auto spContainer = std::make_shared<CScriptedContainer>();
    MakeTheseViews(spContainer, std::make_shared<CRecordingSelector>());
    StartLobby("T1");
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    libzarn::IStage* pPrimary = Root()->GetPrimaryStage();
    ASSERT_NE(pPrimary, nullptr);
    const auto postToPrimary = [&](int nId, const CKtvVariant& payload) {
        Root()->PostDisplayObjectMessage(pPrimary->GetSelfDisplayObjectPtr(), nId, payload);
        Drain();
    };

    const struct {
        const char* pszId;
        int64_t nOpened; // -1: nothing opened
    } cases[] = {
        {"7101", 7101}, {"2147483647", 2147483647}, {"2147483648", -1}, {"99999999999999999999999", -1},
        {"07101", -1},  {"0", -1},                   {"-7101", -1},      {"+7101", -1},
        {" 7101", -1},  {"7101 ", -1},               {"71.01", -1},      {"7101x", -1},
        {"", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("id \"") + c.pszId + "\"");
        m_tables.Clear();
        postToPrimary(ids::ZRM_KTVPOKERLIB_OPEN_CASH_TABLE,
                      Map({{"cashGameId", CKtvVariant(c.pszId)}, {"instance", CKtvVariant("linked")},
                           {"tableJid", CKtvVariant("elsewhere@game.localhost/1")}}));
        const auto opens = m_tables.Opens();
        ASSERT_EQ(opens.size(), c.nOpened < 0 ? 0u : 1u);
        if (c.nOpened < 0)
            continue;
        EXPECT_EQ(opens[0].nType, 0);
        ASSERT_TRUE(opens[0].params.KeyExists("cashGameId"));
        EXPECT_EQ(opens[0].params.GetFromMap("cashGameId")->AsInt64(), c.nOpened);
        EXPECT_EQ(opens[0].params.AsMap().size(), 1u) << "only the game id";
    }

    spContainer->Show(false);
    postToPrimary(ids::ZRM_KTVPOKERLIB_OPEN_TOURNAMENT_LOBBY, Map({{"tourId", CKtvVariant("7301")}}));
    EXPECT_TRUE(spContainer->GetVisible());
    EXPECT_TRUE(m_tables.Opens().empty());
}

TEST_F(LobbyModuleTest, AnOpenAnswerShowsItsText)
{
    StartLobby("T1");
    const struct {
        int32_t nCode;
        int32_t nKind;
        uint32_t nOpened;
        int32_t nLimit;
        const char* pszText; // null: no box
    } rows[] = {
        {0, ids::OPEN_KIND_CASH, 3, 2, nullptr},
        {3, ids::OPEN_KIND_CASH, 3, 2, nullptr},
        {5, ids::OPEN_KIND_CASH, 3, 2, nullptr},
        {1, ids::OPEN_KIND_CASH, 3, 2, "You have 3 tables open: at most 3 may be open at once."},
        {4, ids::OPEN_KIND_SNG, 3, 2, "You have 3 tables open: at most 2 may be open at once."},
        {4, ids::OPEN_KIND_MTT, 3, 2, "No tournament can start now: at most 2 tournament tables may be open at once."},
        {-1, ids::OPEN_KIND_NONE, 3, 2, "Something went wrong. Please try again later."},
        {2, ids::OPEN_KIND_ZENTRIX, 3, 2, "The table could not be opened. Please try again."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.nCode);
        m_tables.Answer(row.nCode, row.nOpened, row.nLimit);
        const std::optional<Str> text = m_spLobby->OpenTableAnswerText(row.nCode, row.nKind);
        EXPECT_EQ(text ? std::string(*text) : "<none>", row.pszText ? row.pszText : "<none>");
    }
    // The same through an open request, in the lobby's box.
    m_tables.Answer(1, 3, 2);
    Post(ids::ZRM_KTVPOKERLIB_OPEN_SNG_TABLE, Map({{"sngId", CKtvVariant(1)}}));
    EXPECT_EQ(BoxText(), "You have 3 tables open: at most 3 may be open at once.");
    ClickBoxButton(0);
    // A language whose pattern does not fit the two numbers shows its text as it is.
    ASSERT_TRUE(Localizer()->LoadBuffer(R"({"commom": {"notification": {"max_table_reached": "%s of %d %n"}}})",
                                        "en_US", true));
    EXPECT_EQ(std::string(*m_spLobby->OpenTableAnswerText(1, ids::OPEN_KIND_CASH)), "%s of %d %n");
}

TEST_F(LobbyModuleTest, EachDisconnectionReasonShowsItsBoxOrTheLoginView)
{
    StartLobby("T1");
    const struct {
        int nReason;
        const char* pszBox; // null: no box, the login view at once
    } rows[] = {
        {0, nullptr},
        {1, nullptr},
        {2, "dialogs.connectionDialogs.loginFailed.text"},
        {3, "dialogs.connectionDialogs.sessionConflict.text"},
        {4, "dialogs.connectionDialogs.serverShutdown.text"},
        {5, "message.NL_SESSIONLIMIT_EXCEEDED_DAILY"},
        {6, "message.NL_SESSIONLIMIT_EXCEEDED_WEEKLY"},
        {7, "message.NL_SESSIONLIMIT_EXCEEDED_MONTHLY"},
        {8, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.nReason);
        Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
        ASSERT_TRUE(m_spLobby->IsLoggedIn());
        EXPECT_EQ(m_spLobby->GetLoginView(), nullptr);
        Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant(row.nReason));
        EXPECT_FALSE(m_spLobby->IsLoggedIn());
        EXPECT_FALSE(Find(m_spLobby->GetValidGameModuleMainStage(), ids::BOTTOM_BAR_BUTTONS_CONTAINER)->GetVisible());
        if (row.pszBox) {
            EXPECT_EQ(BoxText(), Label(row.pszBox));
            EXPECT_EQ(m_spLobby->GetLoginView(), nullptr) << "the login view waits for the box";
            ClickBoxButton(0);
        } else {
            EXPECT_EQ(BoxText(), "<no box>");
        }
        EXPECT_NE(m_spLobby->GetLoginView(), nullptr);
    }
    EXPECT_EQ(Count(GAME_READY), 1u);
}

// While another transaction holds the assets manager the lobby asks again every 300 ms, on its timer object's
// clock (a manual one here): at most MAX_ENQUEUE_RETRIES attempts in all, then it stops asking and reports its
// assets done once, so that the start goes on without them.
TEST_F(LobbyModuleTest, AssetsWaitingForABusyLoaderAreAskedForABoundedNumberOfTimes)
{
    libzarn::CAssetsManager* pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager();
    ASSERT_NE(pAssets, nullptr);
    int64_t llHeld = 0;
    bool bHeld = false;
    ASSERT_TRUE(WaitUntil([&] {
        bHeld = bHeld || pAssets->StartTransaction(llHeld) == libzarn::CAssetsManager::AR_OK;
        return bHeld;
    }));
    ms_pApp->m_varAppStartupParameters = CKtvVariant();
    long long llId = Modules()->GenerateNextGameId();
    ASSERT_EQ(Modules()->CreateGameModule(llId, CTalvekLobby::GAMEMODULE_NAME, &llId, Root()), 0);
    m_llLobby = llId;
    m_spLobby = std::dynamic_pointer_cast<CTalvekLobby>(Modules()->GetGameModuleInstance(llId));
    ASSERT_NE(m_spLobby, nullptr);
    ASSERT_EQ(Modules()->LoadGameModule(llId, {}, nullptr), 0);
    Drain();

    // The timer object is the main stage's child with a timer set.
    libzarn::IStage* pMain = m_spLobby->GetValidGameModuleMainStage();
    ASSERT_NE(pMain, nullptr);
    libzarn::CDisplayObject* pTimer = nullptr;
    auto clock = std::make_shared<ktvtest::CManualClock>(libzarn::CSteadyClock::GetShared()->GetNowNanoseconds());
    pMain->Lock();
    for (int i = 0; i < pMain->GetChildrenCount() && !pTimer; ++i) {
        std::shared_ptr<libzarn::IDisplayObject> spChild = pMain->GetChildAt(i);
        if (spChild && spChild->GetTimerSetValue() == CTalvekLobby::RETRY_DELAY_MS)
            pTimer = dynamic_cast<libzarn::CDisplayObject*>(spChild.get());
    }
    if (pTimer)
        pTimer->SetClock(clock);
    pMain->Unlock();
    ASSERT_NE(pTimer, nullptr) << "the first attempt found the loader busy and set the timer";
    Root()->Show(true);

    constexpr int TIMER_MESSAGE = 275;
    const size_t nRetries = CTalvekLobby::MAX_ENQUEUE_RETRIES - 1;
    for (size_t n = 1; n <= nRetries + 5 && Count(ids::ZRM_KTVPOKERLIB_LOBBY_ASSETS_LOADED) == 0; ++n) {
        clock->AdvanceMs(CTalvekLobby::RETRY_DELAY_MS);
        m_spRecorder->WaitFor(TIMER_MESSAGE, n, 10s);
    }
    EXPECT_EQ(Count(TIMER_MESSAGE), nRetries) << "the first attempt and then one per timer";
    EXPECT_EQ(Count(ids::ZRM_KTVPOKERLIB_LOBBY_ASSETS_LOADED), 1u);
    pMain->Lock();
    const long long llTimer = pTimer->GetTimerSetValue();
    pMain->Unlock();
    EXPECT_EQ(llTimer, 0) << "no attempt is left";
    clock->AdvanceMs(10 * CTalvekLobby::RETRY_DELAY_MS);
    EXPECT_EQ(Count(TIMER_MESSAGE), nRetries);
    pAssets->CancelTransaction(llHeld);
}

// The client's banners service lists the bundle's static banner: once logged in the carousel shows it on its one
// page, with the bundle's image, at the foot of the content area.
TEST_F(LobbyModuleTest, OnceLoggedInTheCarouselShowsTheBundlesStaticBanner)
{
    ktvclienttest::promo::CSingleStaticBannerService banners;
    ASSERT_TRUE(banners.StartService());
    m_pBanners = &banners;
    StartLobby("T1");
    auto spCarousel = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerLobbyPromoBannersCarousel>(
        m_spLobby->GetView(ids::PROMO_BANNERS_CAROUSEL_CONTAINER));
    ASSERT_NE(spCarousel, nullptr) << "made over the bundle's container";
    EXPECT_FALSE(spCarousel->GetVisible()) << "not before the login";
    EXPECT_EQ(spCarousel->GetSwitchDelayMs(), ktvpokerlib::CKtvPokerLobbyPromoBannersCarousel::DEFAULT_SWITCH_DELAY_MS);

    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    ASSERT_TRUE(spCarousel->GetVisible());
    ASSERT_EQ(spCarousel->GetPages().size(), 1u);
    EXPECT_EQ(spCarousel->GetPages()[0].nBannerType, ktvpokerlib::PROMO_BANNERS_PROVIDER_SINGLE_STATIC);
    libzarn::IStage* pMain = m_spLobby->GetValidGameModuleMainStage();
    EXPECT_TRUE(Find(pMain, ids::PROMO_BANNERS_CAROUSEL_CONTAINER)->GetVisible());
    std::string strTexture;
    ASSERT_TRUE(WaitUntil([&] {
        std::shared_ptr<libzarn::IDisplayObject> spImage = Find(pMain, "lobbyBannerStaticPageImageBackground");
        if (!spImage)
            return false;
        pMain->Lock();
        static_cast<libzarn::IImage*>(spImage->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
            ->GetTextureName(strTexture);
        const bool bShown = spImage->GetVisible();
        pMain->Unlock();
        return bShown && !strTexture.empty();
    })) << "the page switch asks for the page";
    EXPECT_EQ(strTexture, "lobbyStaticBannerLandscape");

    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant(0));
    EXPECT_FALSE(spCarousel->GetVisible()) << "hidden with the content area";
    banners.StopService();
}

// After every view change of the content area the banner shows exactly while the area is shown and its view wants
// it; the identity badge follows the view's wish and placement only while the area is shown.
TEST_F(LobbyModuleTest, TheCarouselAndTheBadgeFollowTheContentAreasView)
{
    ktvclienttest::promo::CSingleStaticBannerService banners;
    ASSERT_TRUE(banners.StartService());
    m_pBanners = &banners;
    auto spContainer = std::make_shared<CScriptedContainer>();
    auto spSelector = std::make_shared<CRecordingSelector>();
    MakeTheseViews(spContainer, spSelector);
    StartLobby("T1");
    auto spCarousel = m_spLobby->GetView(ids::PROMO_BANNERS_CAROUSEL_CONTAINER);
    ASSERT_NE(spCarousel, nullptr);
    ASSERT_EQ(m_spLobby->GetView(ids::IDENTITY_QUICK_SELECTOR), spSelector);
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    ASSERT_TRUE(spContainer->GetVisible());

    struct SCase {
        const char* pszWhat;
        bool bContainerShown, bBanner, bAvatar;
        int nPlacement;
        bool bCarouselExpected, bBadgeExpected;
        int nPlacementExpected; // -1: left as it was
    } const cases[] = {
        {"a view with banner and badge", true, true, true, 2, true, true, 2},
        {"the area hidden: no banner, the badge untouched", false, true, true, 1, false, false, -1},
        {"a view without banner", true, false, true, 1, false, true, 1},
        {"a view without badge", true, true, false, 0, true, false, 0},
        {"neither", true, false, false, 3, false, false, 3},
    };
    for (const SCase& test : cases) {
        spContainer->bBanner = test.bBanner;
        spContainer->bAvatar = test.bAvatar;
        spContainer->nPlacement = test.nPlacement;
        spContainer->Show(test.bContainerShown);
        // The badge starts opposite to the view's wish, so that an untouched badge shows.
        spSelector->bShown = !test.bAvatar;
        spSelector->nPlacement = -1;
        PostFromLobby(ids::GM_KTVPOKER_SDI_CHILD_VIEW_SHOWN);
        EXPECT_EQ(spCarousel->GetVisible(), test.bCarouselExpected) << test.pszWhat;
        EXPECT_EQ(spSelector->bShown.load(), test.bBadgeExpected) << test.pszWhat;
        EXPECT_EQ(spSelector->nPlacement.load(), test.nPlacementExpected) << test.pszWhat;
    }
    banners.StopService();
}

} // namespace

namespace {

// A profile update shows the hidden badge once logged in, unless the shown content area's view does not want it;
// a badge that shows itself under such a view is hidden again, and a shown badge is never hidden by an update.
TEST_F(LobbyModuleTest, TheBadgeShowsWithTheProfileWhereTheContentAreasViewWantsIt)
{
    auto spContainer = std::make_shared<CScriptedContainer>();
    auto spSelector = std::make_shared<CRecordingSelector>();
    MakeTheseViews(spContainer, spSelector);
    StartLobby("T1");
    ASSERT_EQ(m_spLobby->GetView(ids::IDENTITY_QUICK_SELECTOR), spSelector);
    Post(ids::ZRM_KTVPOKERLIB_PLAYER_PROFILE_CHANGED);
    EXPECT_FALSE(spSelector->bShown.load()) << "not before the login";
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);

    struct SCase {
        const char* pszWhat;
        bool bContainerShown, bAvatar, bShownBefore;
        int nMessage;
        bool bShownAfter;
    } const cases[] = {
        {"an update, the area hidden", false, false, false, ids::ZRM_KTVPOKERLIB_PLAYER_PROFILE_CHANGED, true},
        {"an update, a view that wants the badge", true, true, false, ids::ZRM_KTVPOKERLIB_PLAYER_PROFILE_CHANGED, true},
        {"an update, a view without the badge", true, false, false, ids::ZRM_KTVPOKERLIB_PLAYER_PROFILE_CHANGED, false},
        {"an update leaves a shown badge", true, false, true, ids::ZRM_KTVPOKERLIB_PLAYER_PROFILE_CHANGED, true},
        {"shown under a view without the badge", true, false, true, ids::ZRM_KTVPOKERLIB_IDENTITY_SELECTOR_SHOWN, false},
        {"shown under a view with the badge", true, true, true, ids::ZRM_KTVPOKERLIB_IDENTITY_SELECTOR_SHOWN, true},
        {"shown while the area is hidden", false, false, true, ids::ZRM_KTVPOKERLIB_IDENTITY_SELECTOR_SHOWN, true},
    };
    for (const SCase& test : cases) {
        spContainer->bAvatar = test.bAvatar;
        spContainer->Show(test.bContainerShown);
        spSelector->bShown = test.bShownBefore;
        if (test.nMessage == ids::ZRM_KTVPOKERLIB_IDENTITY_SELECTOR_SHOWN)
            PostFromLobby(test.nMessage);
        else
            Post(test.nMessage);
        EXPECT_EQ(spSelector->bShown.load(), test.bShownAfter) << test.pszWhat;
    }

    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant(0));
    spSelector->bShown = false;
    Post(ids::ZRM_KTVPOKERLIB_PLAYER_PROFILE_CHANGED);
    EXPECT_FALSE(spSelector->bShown.load()) << "not once logged out";
}

} // namespace

namespace {

// The balance popup and the badge's popup in the lobby's one-touch close layer, as their own open and closed
// notices keep it: a press outside the recorded popup closes it, a press inside does not; a popup that opens
// closes the one recorded before; a popup's own closing notice forgets only that popup, however late it comes;
// the operator web view's hiding closes what is recorded and gives the badge the content area's settings.
TEST_F(LobbyModuleTest, TheOneTouchLayerFollowsTheBalanceAndBadgePopups)
{
    auto spContainer = std::make_shared<CScriptedContainer>();
    auto spSelector = std::make_shared<CRecordingSelector>();
    auto spBalance = std::make_shared<CRecordingLayerPopup>();
    MakeTheseViews(spContainer, spSelector);
    CTalvekLobby::SetViewCreator(ids::BALANCE_POPUP,
                                 [spBalance] { return CTalvekLobby::SCreatedView{spBalance, spBalance}; });
    StartLobby("T1");
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    PostFromLobby(ids::ZRM_KTVPOKERLIB_BALANCE_POPUP_SHOW);
    ASSERT_EQ(m_spLobby->GetView(ids::BALANCE_POPUP), spBalance);
    // The balance widget stands for "inside" the balance popup, the lobby's root for "outside" both.
    const auto spInside = Find(m_spLobby->GetValidGameModuleMainStage(), ids::BALANCE_WIDGET);
    ASSERT_NE(spInside, nullptr);
    spBalance->pInside = spInside.get();
    spSelector->pInside = spInside.get();
    constexpr int BALANCE_OPENED = ids::ZRM_KTVPOKERLIB_BALANCE_POPUP_OPENED;
    constexpr int BALANCE_HIDDEN = ids::ZRM_KTVPOKERLIB_BALANCE_POPUP_HIDDEN;
    constexpr int BADGE_OPENED = ids::ZRM_KTVPOKERLIB_IDENTITY_SELECTOR_POPUP_OPENED;
    constexpr int BADGE_CLOSED = ids::ZRM_KTVPOKERLIB_IDENTITY_SELECTOR_POPUP_CLOSED;
    constexpr int PRESS_INSIDE = -1, PRESS_OUTSIDE = -2;

    struct SCase {
        const char* pszWhat;
        std::vector<int> steps;
        int nBalanceClosed, nBadgeClosed; // told to close by the layer, over the steps
    } const cases[] = {
        {"a press outside the balance popup closes it", {BALANCE_OPENED, PRESS_OUTSIDE, PRESS_OUTSIDE}, 1, 0},
        {"a press inside the balance popup does not", {BALANCE_OPENED, PRESS_INSIDE, PRESS_INSIDE}, 0, 0},
        {"a press outside the badge's popup closes it", {BADGE_OPENED, PRESS_INSIDE, PRESS_OUTSIDE}, 0, 1},
        {"the balance popup closed by itself is forgotten", {BALANCE_OPENED, BALANCE_HIDDEN, PRESS_OUTSIDE}, 1, 0},
        {"the badge's popup closed by itself is forgotten", {BADGE_OPENED, BADGE_CLOSED, PRESS_OUTSIDE}, 0, 1},
        {"the badge's popup opening closes the balance popup", {BALANCE_OPENED, BADGE_OPENED, PRESS_OUTSIDE}, 1, 1},
        {"the badge's late closing notice leaves the balance popup open",
         {BADGE_OPENED, BALANCE_OPENED, BADGE_CLOSED, PRESS_INSIDE}, 0, 1},
        {"and a press outside then closes the balance popup",
         {BADGE_OPENED, BALANCE_OPENED, BADGE_CLOSED, PRESS_OUTSIDE}, 1, 1},
        {"the balance popup's late hidden notice leaves the badge's popup open",
         {BALANCE_OPENED, BADGE_OPENED, BALANCE_HIDDEN, PRESS_INSIDE}, 1, 0},
        {"the operator web view's hiding closes the recorded popup",
         {BALANCE_OPENED, ids::GM_KTVPOKER_OPERATOR_WEB_VIEW_HIDDEN, PRESS_OUTSIDE}, 1, 0},
    };
    for (const SCase& test : cases) {
        // Nothing recorded between the cases: a popup recorded and closed by the web view's hiding.
        PostFromLobby(BADGE_OPENED);
        PostFromLobby(ids::GM_KTVPOKER_OPERATOR_WEB_VIEW_HIDDEN);
        spBalance->nClosed = 0;
        spSelector->nClosed = 0;
        for (int nStep : test.steps) {
            if (nStep == PRESS_INSIDE || nStep == PRESS_OUTSIDE)
                PostFromLobby(libzarn::ZRM_LCLICK, CKtvVariant(),
                              nStep == PRESS_INSIDE ? ids::BALANCE_WIDGET : "lobby");
            else
                PostFromLobby(nStep);
        }
        EXPECT_EQ(spBalance->nClosed.load(), test.nBalanceClosed) << test.pszWhat;
        EXPECT_EQ(spSelector->nClosed.load(), test.nBadgeClosed) << test.pszWhat;
    }
}

// The operator web view's hiding gives the badge the content area's current wish and placement set.
TEST_F(LobbyModuleTest, TheOperatorWebViewsHidingGivesTheBadgeTheContentAreasSettings)
{
    auto spContainer = std::make_shared<CScriptedContainer>();
    auto spSelector = std::make_shared<CRecordingSelector>();
    MakeTheseViews(spContainer, spSelector);
    StartLobby("T1");
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    ASSERT_TRUE(spContainer->GetVisible());
    for (const bool bAvatar : {false, true}) {
        spContainer->bAvatar = bAvatar;
        spContainer->nPlacement = bAvatar ? 2 : 1;
        spSelector->bShown = !bAvatar;
        spSelector->nPlacement = -1;
        PostFromLobby(ids::GM_KTVPOKER_OPERATOR_WEB_VIEW_HIDDEN);
        EXPECT_EQ(spSelector->bShown.load(), bAvatar);
        EXPECT_EQ(spSelector->nPlacement.load(), bAvatar ? 2 : 1);
    }
}

} // namespace

namespace {

// A platform token shows the login-in-progress popup only while the start-up messages service runs; the service's
// end hides it.
TEST_F(LobbyModuleTest, ATokenShowsTheLoginInProgressPopupWhileTheStartupMessagesRun)
{
    auto spStartup = std::make_shared<CValidUserStartup>();
    m_spValidUser = spStartup;
    auto spPopup = std::make_shared<CRecordingView>(0);
    CTalvekLobby::SetViewCreator(ids::LOGIN_IN_PROGRESS_POPUP,
                                 [spPopup] { return CTalvekLobby::SCreatedView{spPopup, spPopup}; });
    StartLobby("T1");
    ASSERT_EQ(m_spLobby->GetView(ids::LOGIN_IN_PROGRESS_POPUP), spPopup);
    for (const bool bActive : {false, true}) {
        spStartup->bActive = bActive;
        spPopup->Show(false);
        Post(ids::ZRM_KTVPOKERLIB_PLATFORM_TOKEN_RECEIVED);
        EXPECT_EQ(spPopup->GetVisible(), bActive) << (bActive ? "running" : "not running");
    }
    Post(ids::ZRM_KTVPOKERLIB_VALID_USER_STARTUP_DONE);
    EXPECT_FALSE(spPopup->GetVisible());
}

} // namespace

namespace {

template <class T>
T* As(ktvpokerlib::IKtvAppCommonUIView* pView)
{
    return dynamic_cast<T*>(pView);
}

// The tables the bundle's popups read, of the library's own classes, beside the token and settings.
class CPopupsDatabase : public ktvpokertest::CFakeAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBBonusShopBundlesTable::IID) == 0)
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBBonusShopBundlesTable*>(&m_bundles);
        else if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBBalanceTable::IID) == 0)
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBBalanceTable*>(&m_balance);
        else if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBServerNotificationHelperTable::IID) == 0)
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBServerNotificationHelperTable*>(&m_notifications);
        else
            return CFakeAppDatabase::QueryAppDBTable(pszIID, ppTable);
        return true;
    }

private:
    ktvpokerlib::CKtvPokerDBBonusShopBundlesTable m_bundles;
    ktvpokerlib::CKtvPokerDBBalanceTable m_balance;
    ktvpokerlib::CKtvPokerDBServerNotificationHelperTable m_notifications;
};

// One view or popup of the bundle: the message that makes it (0: made with the layouts), sent by an object of the
// lobby's stage or without a sender, with its payload, and what the made view must be and show.
struct SMadeViewRow {
    const char* pszContainerId;
    int nMessageId;
    bool bWithSender;
    CKtvVariant payload;
    std::function<bool(ktvpokerlib::IKtvAppCommonUIView*)> fnIsAsMade;
};

} // namespace

TEST_F(LobbyModuleTest, EveryViewAndPopupOfTheBundleIsMadeOfItsClassAndOpenedForThePayloadsId)
{
    ktvpokertest::CFakeCIPService casino;
    m_pCasino = &casino;
    const auto spDatabase = std::make_shared<CPopupsDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    using namespace ktvpokerlib;
    const std::vector<SMadeViewRow> rows = {
        {ids::NOTIFICATIONS_BUTTON, 0, false, CKtvVariant(),
         [](auto* p) { return As<CKtvPokerNotificationsButton>(p) != nullptr; }},
        {ids::AUX_TAB_CONTROL, 0, false, CKtvVariant(), [](auto* p) { return As<CAppAuxTabControl>(p) != nullptr; }},
        {ids::CASINO_LOBBY_BUTTON, 0, false, CKtvVariant(),
         [](auto* p) { return As<CKtvGenericCIPWidgetCtrl>(p) != nullptr; }},
        {ids::NOTIFICATIONS_LIST_POPUP, ids::ZRM_KTVPOKERLIB_NOTIFICATIONS_LIST_TOGGLE, true, CKtvVariant(),
         [](auto* p) { return As<CKtvPokerNotificationsListPopup>(p) && WaitUntil([p] { return p->GetVisible(); }); }},
        {ids::ZENTRIX_BUYIN_POPUP, ids::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_POPUP_SHOW, true, CKtvVariant(41u),
         // Opened for the queue (the game type the player picks then chooses the queue it shows).
         [](auto* p) { return As<CZentrixBuyInPopup>(p) && p->GetVisible(); }},
        {ids::SNG_BUYIN_POPUP, ids::ZRM_KTVPOKERLIB_SNG_BUYIN_POPUP_SHOW, true, CKtvVariant(42u),
         [](auto* p) { return As<CKtvPokerSngBuyInPopup>(p) && As<CKtvPokerSngBuyInPopup>(p)->GetQueueId() == 42u; }},
        {ids::MTT_BUYIN_POPUP, ids::ZRM_KTVPOKERLIB_MTT_BUYIN_POPUP_SHOW, true,
         Map({{"gameId", CKtvVariant(43)}, {"ticketId", CKtvVariant(uint64_t{7})}}),
         [](auto* p) {
             auto* pPopup = As<CKtvPokerMttBuyInPopup>(p);
             return pPopup && pPopup->GetTournamentId() == 43u && pPopup->GetSelectedTicketId() == 7u;
         }},
        {ids::BUNDLE_POPUP, ids::ZRM_KTVPOKERLIB_BUNDLE_POPUP_SHOW, true, CKtvVariant(44u),
         [](auto* p) {
             auto* pPopup = As<CKtvPokerBonusShopBuyBundlePopup>(p);
             return pPopup && pPopup->GetBundleId() == 44u && pPopup->GetVisible();
         }},
        {ids::APP_RATING_VIEW, ids::ZRM_KTVPOKERLIB_APP_RATING_SHOW, false, CKtvVariant(),
         [](auto* p) { return As<CKtvCustomAppRatingView>(p) != nullptr; }},
        {ids::SYSTEM_NOTIFICATIONS_POPUP, ids::ZRM_KTVPOKERLIB_SYSTEM_NOTIFICATION, false,
         Map({{"idSubject", CKtvVariant(55)}, {"idBody", CKtvVariant(6)}, {"clientFlashNotificationId",
                                                                            CKtvVariant(int64_t{9001})}}),
         [](auto* p) {
             auto* pPopup = As<CKtvPokerSystemNotificationsPopup>(p);
             return pPopup && pPopup->GetQueuedCount() == 1u;
         }},
    };
    StartLobby("T1");
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    for (const SMadeViewRow& row : rows) {
        if (row.nMessageId == 0)
            continue;
        EXPECT_EQ(m_spLobby->GetView(row.pszContainerId), nullptr) << row.pszContainerId << " waits for its message";
        if (row.bWithSender)
            PostFromLobby(row.nMessageId, row.payload);
        else
            Post(row.nMessageId, row.payload);
    }
    for (const SMadeViewRow& row : rows) {
        const std::shared_ptr<ktvpokerlib::IKtvAppCommonUIView> spView = m_spLobby->GetView(row.pszContainerId);
        ASSERT_NE(spView, nullptr) << row.pszContainerId << " is not made";
        EXPECT_TRUE(row.fnIsAsMade(spView.get())) << row.pszContainerId;
    }
    m_pCasino = nullptr;
}

TEST_F(LobbyModuleTest, ABuyInMessageWithoutAnIdMakesItsPopupAndLeavesItClosed)
{
    const auto spDatabase = std::make_shared<CPopupsDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    StartLobby("T1");
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    // No id, an id of the wrong kind, one too wide for a queue, a tournament of id 0.
    PostFromLobby(ids::ZRM_KTVPOKERLIB_SNG_BUYIN_POPUP_SHOW, CKtvVariant());
    PostFromLobby(ids::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_POPUP_SHOW, CKtvVariant("41"));
    PostFromLobby(ids::ZRM_KTVPOKERLIB_BUNDLE_POPUP_SHOW, CKtvVariant(uint64_t{1} << 33));
    PostFromLobby(ids::ZRM_KTVPOKERLIB_MTT_BUYIN_POPUP_SHOW, Map({{"gameId", CKtvVariant(0)}}));
    for (const char* pszId :
         {ids::SNG_BUYIN_POPUP, ids::ZENTRIX_BUYIN_POPUP, ids::BUNDLE_POPUP, ids::MTT_BUYIN_POPUP}) {
        const auto spPopup = m_spLobby->GetView(pszId);
        ASSERT_NE(spPopup, nullptr) << pszId;
        EXPECT_FALSE(spPopup->GetVisible()) << pszId;
    }
    // A bare number is the tournament, with no ticket.
    PostFromLobby(ids::ZRM_KTVPOKERLIB_MTT_BUYIN_POPUP_SHOW, CKtvVariant(uint64_t{77}));
    auto* pMtt = dynamic_cast<ktvpokerlib::CKtvPokerMttBuyInPopup*>(m_spLobby->GetView(ids::MTT_BUYIN_POPUP).get());
    ASSERT_NE(pMtt, nullptr);
    EXPECT_EQ(pMtt->GetTournamentId(), 77u);
    EXPECT_EQ(pMtt->GetSelectedTicketId(), 0u);
}

TEST_F(LobbyModuleTest, AFlashNotificationForTheLobbyQueuesItsToastWithItsIdsAndPlaceholders)
{
    const auto spDatabase = std::make_shared<CPopupsDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    StartLobby("T1");
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    const auto fnRecord = [](const char* pszScope, int64_t nId) {
        CKtvVariant::VariantVector scope{std::make_shared<CKtvVariant>(pszScope)};
        CKtvVariant::VariantVector msg{std::make_shared<CKtvVariant>(12), std::make_shared<CKtvVariant>(34)};
        CKtvVariant::VariantVector ph{std::make_shared<CKtvVariant>("Anna")};
        CKtvVariant::VariantVector tags{std::make_shared<CKtvVariant>("notify"),
                                        std::make_shared<CKtvVariant>("system")};
        CKtvVariant payLoad = Map({{"popup", Map({{"type", CKtvVariant("flash")}, {"scope", CKtvVariant(scope)}})},
                                   {"msg", CKtvVariant(msg)},
                                   {"props", Map({{"ph", CKtvVariant(ph)}})},
                                   {"clientFlashNotificationId", CKtvVariant(nId)}});
        return Map({{"data", Map({{"tags", CKtvVariant(tags)}, {"payLoad", payLoad}})}});
    };
    Post(ids::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, fnRecord("table", 5));
    EXPECT_EQ(m_spLobby->GetView(ids::SYSTEM_NOTIFICATIONS_POPUP), nullptr) << "a table's notification is not shown";
    Post(ids::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, fnRecord("lobby", 6));
    auto spPopup = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerSystemNotificationsPopup>(
        m_spLobby->GetView(ids::SYSTEM_NOTIFICATIONS_POPUP));
    ASSERT_NE(spPopup, nullptr);
    EXPECT_EQ(spPopup->GetQueuedCount(), 1u);
    EXPECT_TRUE(WaitUntil([&] { return spPopup->GetCurrentNotificationId() == 6; })) << "the toast shown is its own";
    // The same notification again is not queued twice.
    Post(ids::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, fnRecord("all", 6));
    EXPECT_EQ(spPopup->GetQueuedCount(), 1u);
}

namespace {

// The priority-errors box as far as the lobby drives it: the code it was given (it takes any code but the current
// one) and whether it shows.
class CRecordingPriorityErrorsBox : public libzarn::IWindowMessageCallback, public ktvpokerlib::IKtvPriorityErrorsBox {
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
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation) override {}
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage*) override {}
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool SetCurrentErrorCode(int32_t nCode) override
    {
        if (nCode == nCurrent)
            return false;
        nCurrent = nCode;
        return true;
    }

    std::atomic<bool> bShown{false};
    std::atomic<int32_t> nCurrent{0};
};

} // namespace

TEST_F(LobbyModuleTest, ARegistrationRefusedForAPriorityErrorOpensTheBoxWithItsCode)
{
    auto spBox = std::make_shared<CRecordingPriorityErrorsBox>();
    CTalvekLobby::SetViewCreator(ids::PRIORITY_ERRORS_BOX,
                                 [spBox] { return CTalvekLobby::SCreatedView{spBox, spBox}; });
    StartLobby("T1");
    Post(ids::ZRM_KTVPOKERLIB_TOURNAMENT_REGISTRATION_FAILED, Map({{"errorcode", CKtvVariant("NOT_ENOUGH_MONEY")}}));
    EXPECT_EQ(m_spLobby->GetView(ids::PRIORITY_ERRORS_BOX), nullptr) << "no priority error: no box";
    Post(ids::ZRM_KTVPOKERLIB_TOURNAMENT_REGISTRATION_FAILED, Map({{"errorcode", CKtvVariant("BETLIMIT_NOT_SET")}}));
    ASSERT_EQ(m_spLobby->GetView(ids::PRIORITY_ERRORS_BOX), spBox);
    EXPECT_EQ(spBox->nCurrent.load(), 2);
    EXPECT_TRUE(spBox->GetVisible());
    spBox->Show(false);
    Post(ids::ZRM_KTVPOKERLIB_PRIORITY_ERROR);
    EXPECT_EQ(spBox->nCurrent.load(), 1) << "the time limit, code 1";
    EXPECT_TRUE(spBox->GetVisible());
    spBox->Show(false);
    Post(ids::ZRM_KTVPOKERLIB_PRIORITY_ERROR);
    EXPECT_FALSE(spBox->GetVisible()) << "a code already current is not shown again";
}

TEST_F(LobbyModuleTest, TheRealityCheckAndOperatorViewsAreMadeOnlyWhereTheirMessagesAsk)
{
    auto spRealityCheck = std::make_shared<CRecordingView>(0);
    auto spOperatorView = std::make_shared<CRecordingView>(0);
    CTalvekLobby::SetViewCreator(ids::REALITY_CHECK_NL_POPUP, [spRealityCheck] {
        return CTalvekLobby::SCreatedView{spRealityCheck, spRealityCheck};
    });
    CTalvekLobby::SetViewCreator(ids::OPERATOR_WEB_VIEW, [spOperatorView] {
        return CTalvekLobby::SCreatedView{spOperatorView, spOperatorView};
    });
    StartLobby("T1");
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    Post(ids::ZRM_KTVPOKERLIB_REALITY_CHECK_NL_ORIGIN, CKtvVariant(int64_t{0}));
    EXPECT_EQ(m_spLobby->GetView(ids::REALITY_CHECK_NL_POPUP), nullptr) << "no request: no popup";
    Post(ids::ZRM_KTVPOKERLIB_REALITY_CHECK_NL_ORIGIN, CKtvVariant(int64_t{12}));
    EXPECT_EQ(m_spLobby->GetView(ids::REALITY_CHECK_NL_POPUP), spRealityCheck);
    // On the desktop a page opens outside the client.
    Post(ids::GM_KTVPOKER_OPEN_URL,
         Map({{"url", CKtvVariant("https://example.org/")}, {"title", CKtvVariant("Help")}}));
    EXPECT_EQ(m_spLobby->GetView(ids::OPERATOR_WEB_VIEW), nullptr);
}

TEST_F(LobbyModuleTest, TheCasinoButtonShowsWhileTheCasinoIsAvailableAndPassesItsLaunchOnAsItsStateSays)
{
    ktvpokertest::CFakeCIPService casino;
    m_pCasino = &casino;
    StartLobby("T1");
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    const auto spButton = m_spLobby->GetView(ids::CASINO_LOBBY_BUTTON);
    ASSERT_NE(spButton, nullptr);
    for (const bool bAvailable : {true, false}) {
        casino.m_bAvailable = bAvailable;
        Post(ids::ZRM_KTVPOKERLIB_CASINO_GAMES_UPDATED);
        EXPECT_EQ(spButton->GetVisible(), bAvailable);
    }
    // Not selected: the launch goes on as the unselected casino event, with its payload.
    PostFromLobby(ids::ZRM_KTVPOKERLIB_CASINO_WIDGET_EVENT, Map({{"gameId", CKtvVariant("slots1")}}));
    const auto events = m_spRecorder->WaitFor(ids::GM_KTVPOKER_CIP_LOBBY_EVENT_UNSELECTED, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(std::string(events[0].payload.GetFromMap("gameId")->AsString()), "slots1");
    EXPECT_EQ(Count(ids::GM_KTVPOKER_CIP_LOBBY_EVENT), 0u);
    m_pCasino = nullptr;
}

TEST_F(LobbyModuleTest, ACasinoGameLaunchPostedFromTheLobbysStageIsRunOnceWithItsGameOnly)
{
    ktvpokertest::CFakeCIPService casino;
    m_pCasino = &casino;
    StartLobby("T1");
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    constexpr int LAUNCH = CCIPLobbyViewGenericGamesPage::ZRM_KTVPOKERLIB_CIP_GAME_LAUNCH_POSTED;
    PostFromLobby(LAUNCH, CKtvVariant("slots1"));
    ASSERT_TRUE(WaitUntil([&] { return !casino.Launched().empty(); }));
    // Without a game id, or without a sender on the lobby's stage, nothing is launched: the window delivers in order,
    // so these are handled before the last launch.
    PostFromLobby(LAUNCH, CKtvVariant(""));
    PostFromLobby(LAUNCH, CKtvVariant(7));
    Post(LAUNCH, CKtvVariant("slots2"));
    PostFromLobby(LAUNCH, CKtvVariant("slots3"));
    EXPECT_TRUE(WaitUntil([&] { return casino.Launched().size() >= 2; }));
    EXPECT_EQ(casino.Launched(), (std::vector<std::string>{"slots1", "slots3"}));
    m_pCasino = nullptr;
}

TEST_F(LobbyModuleTest, APressOutsideTheOpenNotificationsListClosesIt)
{
    const auto spDatabase = std::make_shared<CPopupsDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    StartLobby("T1");
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    PostFromLobby(ids::ZRM_KTVPOKERLIB_NOTIFICATIONS_LIST_TOGGLE);
    auto spList = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerNotificationsListPopup>(
        m_spLobby->GetView(ids::NOTIFICATIONS_LIST_POPUP));
    ASSERT_NE(spList, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return spList->GetVisible() && !spList->IsSliding(); }));
    Drain();
    PostFromLobby(libzarn::ZRM_LCLICK, CKtvVariant(), "lobby");
    EXPECT_TRUE(WaitUntil([&] { return !spList->GetVisible(); })) << "the one-touch layer closes it";
}

// The hand-history filters the tabs ask the lobby for: made on the first request with its payload, shown, and
// closed by a press outside them through the one-touch close layer.
TEST_F(LobbyModuleTest, TheHandHistoryCalendarAndTableTypesAreMadeOnRequestAndClosedByAPressOutside)
{
    StartLobby("T1");
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    EXPECT_EQ(m_spLobby->GetView(ids::CALENDAR_POPUP), nullptr);
    const unsigned long long uDay = 1715292000;
    // The shown and hidden notices the popups post while handling a request are handled by the next drain.
    PostFromLobby(ids::GM_KTVPOKER_CALENDAR_POPUP_SHOW, Map({{"preselectedDate", CKtvVariant(uDay)}}));
    Drain();
    auto spCalendar = std::dynamic_pointer_cast<CHistoryViewFilterCalendarPopup>(m_spLobby->GetView(ids::CALENDAR_POPUP));
    ASSERT_NE(spCalendar, nullptr);
    EXPECT_TRUE(spCalendar->GetVisible());
    EXPECT_EQ(spCalendar->GetSelectedDate(), uDay);
    PostFromLobby(libzarn::ZRM_LCLICK, CKtvVariant(), "lobby");
    Drain();
    EXPECT_FALSE(spCalendar->GetVisible()) << "a press outside closes it";

    CKtvVariant types;
    types.Reset(CKtvVariant::Type::VECTOR);
    for (int nType : {-1, 0}) {
        auto spItem = std::make_shared<CKtvVariant>(Map({{"tableType", CKtvVariant(nType)}, {"text", CKtvVariant("T")}}));
        types.AsVector().push_back(spItem);
    }
    PostFromLobby(ids::GM_KTVPOKER_TABLE_TYPE_POPUP_SHOW, Map({{"tableTypes", types}, {"preselectedIndex", CKtvVariant(0)}}));
    Drain();
    auto spTypes =
        std::dynamic_pointer_cast<CHistoryViewFilterTableTypeSelectorPopup>(m_spLobby->GetView(ids::TABLE_TYPE_POPUP));
    ASSERT_NE(spTypes, nullptr);
    EXPECT_TRUE(spTypes->GetVisible());
    EXPECT_EQ(spTypes->GetSelectedTableType(), 0);
    PostFromLobby(ids::GM_KTVPOKER_CALENDAR_POPUP_SHOW, Map({{"preselectedDate", CKtvVariant(uDay)}}));
    Drain();
    EXPECT_TRUE(spCalendar->GetVisible());
    EXPECT_FALSE(spTypes->GetVisible()) << "the calendar shown closes the other popup of the layer";
    EXPECT_EQ(m_spLobby->GetView(ids::CALENDAR_POPUP), spCalendar) << "made once";
}

// The bundle's reality checks in the lobby: the server's trigger shows its popup until the player answers, and a
// buy-in popup's request (110280 to the lobby's stage) opens the Dutch check with the jurisdiction service's figures.
TEST_F(LobbyModuleTest, TheRealityChecksOfTheBundleShowInTheLobby)
{
    ktvpokertest::CAnsweringJurisdictionService jurisdiction;
    jurisdiction.SetAnswer(7, Map({{"rcinfo", Map({{"duration", CKtvVariant(3599)}})},
                                   {"limits", Map({{"balance", Map({{"amount", CKtvVariant(500)}})}})}}));
    m_pJurisdiction = &jurisdiction;
    StartLobby(nullptr);
    auto spTrigger = std::dynamic_pointer_cast<ktvpokerlib::CRealityCheckPopup>(m_spLobby->GetView(ids::REALITY_CHECK_POPUP));
    ASSERT_NE(spTrigger, nullptr) << "made with the layouts";
    EXPECT_EQ(spTrigger->GetCircleRanges().size(), 3u) << "the bundle's colour ranges";
    Post(ktvpokerlib::CRealityCheckPopup::ZRM_KTVPOKERLIB_REALITY_CHECK_TRIGGERED,
         Map({{"sessionlength", CKtvVariant(3599)}}));
    EXPECT_TRUE(spTrigger->GetVisible());
    EXPECT_EQ(std::string(spTrigger->GetDurationText().c_str()),
              std::string(FormatStringWithTags(Label("realityCheck.popup.timePlayed").c_str(), "59").c_str()));
    Post(ktvpokerlib::CRealityCheckPopup::ZRM_KTVPOKERLIB_REALITY_CHECK_CONTINUE);
    EXPECT_FALSE(spTrigger->GetVisible()) << "an answer in any window closes it";

    PostFromLobby(ids::ZRM_KTVPOKERLIB_REALITY_CHECK_NL, CKtvVariant(7LL));
    auto spNl = std::dynamic_pointer_cast<ktvpokerlib::CRealityCheckNlOriginPopup>(m_spLobby->GetView(ids::REALITY_CHECK_NL_POPUP));
    ASSERT_NE(spNl, nullptr);
    EXPECT_TRUE(spNl->GetVisible());
    EXPECT_EQ(spNl->GetRequestId(), 7);
    EXPECT_FALSE(spNl->IsPeriodicMode());
    EXPECT_EQ(spNl->GetAutoCloseSeconds(false), 3);
}

TEST_F(LobbyModuleTest, TheInterventionPageShowsOverTheLobbyInOneViewForEveryRequest)
{
    libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->Register(ktvpokerlib::CPokerWebView::TYPE_NAME,
                                                                       ktvpokerlib::CPokerWebView::CreateWithInit);
    StartLobby("T1");
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    Post(ids::ZRM_TALVEK_RG_INTERVENTION, Map({{"url", CKtvVariant("https://rg.example/first")}}));
    auto spView = std::dynamic_pointer_cast<CRGInterventionWebView>(m_spLobby->GetView(ids::RG_INTERVENTION_VIEW));
    ASSERT_NE(spView, nullptr) << "made from the bundle's container and web view definition";
    EXPECT_TRUE(spView->GetVisible());
    ASSERT_NE(spView->GetWebView(), nullptr);
    EXPECT_EQ(std::string(spView->GetWebView()->GetUrl()), "https://rg.example/first");
    ktvpokerlib::CPokerWebView* pWebView = spView->GetWebView();
    Post(ids::ZRM_TALVEK_RG_INTERVENTION, Map({{"url", CKtvVariant("https://rg.example/second")}}));
    EXPECT_EQ(m_spLobby->GetView(ids::RG_INTERVENTION_VIEW), spView);
    EXPECT_EQ(spView->GetWebView(), pWebView);
    EXPECT_EQ(std::string(pWebView->GetUrl()), "https://rg.example/second");
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED);
    EXPECT_FALSE(spView->GetVisible());
}
