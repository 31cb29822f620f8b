// The lobby's bars and menus in the client run in this process, headless, against the sandbox, driven by the
// mouse: the bottom bar shown once logged in, the new-feature balloon pointing at the promotions button until its
// context menu opens, the promotions button selected while the menu is open, and the mailbox with the sandbox's 3
// unread messages, hidden after its click. Disabled until the menus' slides land in place: the main menu with its
// messages row lit, "Log out" asking first, "Welcome" opening the welcome screen; and the "welcome" link.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <standin/headless.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "client/app/CTalvekApp.h"
#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/lobby/slidemenu/CTalvekLobbySlideMenu.h"
#include "client/lobby/welcome/CTalvekWelcomeScreen.h"
#include "client/lobby/welcome/ITalvekWelcomeScreenPage.h"
#include "client/log/CClientLog.h"
#include "client/platform/CTerminationSignals.h"
#include "client/startup/CTalvekModuleFactories.h"
#include "client/tests/support/CAppRunScope.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxStagePointer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/stage/CStage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/ui/lobby/CKtvPokerLobbyBottomBarButton.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/memory/KtvSanitizerBuild.h"
#include "framework/tests/support/CFrameRequest.h"

using namespace std::chrono_literals;

namespace {

namespace fs = std::filesystem;
namespace ui = standin::ui;
namespace ids = talveklobby;

using Rgb = std::array<int, 3>;
using ClientRun = ktvclienttest::CSandboxClientViewsRun;
using Pointer = ktvclienttest::CSandboxStagePointer;
using Object = ClientRun::Object;
using FnFind = ClientRun::FnFind;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string TextOf(libzarn::IDisplayObject* pObject)
{
    auto* pField = pObject ? static_cast<libzarn::ITextField*>(
                                 pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                           : nullptr;
    return pField ? std::string(pField->GetText()) : "<no text field>";
}

std::string TextOn(libzarn::IStage* pStage, const char* pszId)
{
    pStage->Lock();
    const Object spObject = pStage->GetDisplayObjectPtr(std::string(pszId));
    std::string strText = TextOf(spObject.get());
    pStage->Unlock();
    return strText;
}

// The menu row whose label reads strLabel: the label's parent, which takes the touches.
FnFind MenuRow(const char* pszMenu, const std::string& strLabel)
{
    return [pszMenu, strLabel](libzarn::IStage* pStage) -> Object {
        const Object spLabel = Pointer::FindByText(pStage->GetDisplayObjectPtr(std::string(pszMenu)), strLabel);
        libzarn::IDisplayObject* pRow = spLabel ? spLabel->GetParent() : nullptr;
        libzarn::IDisplayObject* pList = pRow ? pRow->GetParent() : nullptr;
        return pList ? pList->GetChildAt(pList->GetChildIndex(pRow)) : nullptr;
    };
}

// A left click in the middle of the object's bounds (the lobby's stages fill the window one to one).
bool ClickOn(libzarn::ZarneloWindow* pNative, libzarn::IStage* pStage, const FnFind& fnFind)
{
    return Pointer::ClickMiddle(pNative, ClientRun::BoundsOf(pStage, fnFind));
}

// The colour at a point of a frame begun after this call (three presents later: the shown frame may lag).
std::optional<Rgb> FreshPixel(libzarn::ZarneloWindow* pNative, int x, int y)
{
    for (int i = 0; i < 3; ++i) {
        const auto last = standin::headless::LastPresentedFrame(pNative);
        // An unchanged window presents nothing: each wait asks for the frame it waits for.
        ktvtest::CFrameRequest::Ask(pNative);
        if (!standin::headless::WaitForPresent(pNative, last ? last->serial : 0, 5000))
            return std::nullopt;
    }
    const auto frame = standin::headless::LastPresentedFrame(pNative);
    if (!frame)
        return std::nullopt;
    const auto bgra = frame->Pixel(x, y);
    return Rgb{bgra[2], bgra[1], bgra[0]};
}

// Fresh frames until one shows what is wanted at (x, y); the last pixel read.
std::optional<Rgb> PixelOnceShown(libzarn::ZarneloWindow* pNative, int x, int y,
                                  const std::function<bool(const Rgb&)>& fnWanted)
{
    std::optional<Rgb> last;
    ClientRun::WaitUntil([&] {
        last = FreshPixel(pNative, x, y);
        return !last || fnWanted(*last);
    }, 30s);
    return last;
}

// The bundle's badge red (0xE0533C) and the welcome page's green face (0x123A2C over the panel).
bool IsBadgeRed(const Rgb& rgb) { return rgb[0] > 170 && rgb[1] < 130 && rgb[2] < 110; }
bool IsPageGreen(const Rgb& rgb) { return rgb[1] > rgb[0] + 20 && rgb[1] > rgb[2] && rgb[1] < 110; }

struct SClient {
    std::shared_ptr<CTalvekLobby> spLobby;
    libzarn::ZarneloWindow* pNative = nullptr;
    libzarn::IStage* pMainStage = nullptr;
    libzarn::IStage* pModalStage = nullptr;
};

class LobbyMenusSandbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(m_state.users.size(), UserIndex()) << "the sandbox fixture starts eight players";
        m_user = m_state.users[UserIndex()];
        m_root = fs::temp_directory_path() / ("ktv-lobby-menus-" + std::to_string(getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        const fs::path profile = m_root / "operator.json";
        std::ofstream(profile) << "{\"name\":\"test\",\"configServiceBase\":"
                               << ktvsandbox::CSandboxControl::Quote(m_state.httpsBase) << ",\"reachabilityUrl\":"
                               << ktvsandbox::CSandboxControl::Quote(m_state.httpsBase + "/ping")
                               << ",\"caFile\":" << ktvsandbox::CSandboxControl::Quote(m_state.caFile)
                               << ",\"monitorPassword\":" << ktvsandbox::CSandboxControl::Quote(m_state.monitorPassword)
                               << "}";
        chmod(profile.c_str(), 0600);
        setenv("KTV_OPERATOR_FILE", profile.c_str(), 1);
        setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (m_root / "cache").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        setenv("STANDIN_BACKEND", "headless", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        // The lobby's unread messages first (they win over the defaults), then the client's default answers, for
        // this player's connections only, under this test's owner.
        m_strOwner = "lobby-menus-" + std::to_string(getpid());
        for (const char* pszProfile : {"lobby-default", "client-default"})
            InstallRules(pszProfile);
    }
    void InstallRules(const std::string& strProfile)
    {
        std::string strRules = ReadFile(fs::path(KTV_SOURCE_DIR) / ("sandbox/profiles/" + strProfile + ".json"));
        ASSERT_FALSE(strRules.empty()) << strProfile;
        const std::string strOwner = "\"" + strProfile + "\"";
        for (size_t at = strRules.find(strOwner); at != std::string::npos; at = strRules.find(strOwner, at))
            strRules.replace(at, strOwner.size(), "\"" + m_strOwner + "\",\"from\":\"" + m_user.jid + "\"");
        m_control.Call("POST", "/_sandbox/game/rules", strRules);
    }
    void TearDown() override
    {
        m_control.RemoveGameRules(m_strOwner);
        unsetenv("KTV_OPERATOR_FILE");
        fs::remove_all(m_root);
    }

    // A player no other test logs in with at the same time (the fifth).
    virtual size_t UserIndex() const { return 4; }
    std::string Ticket() const { return "T" + std::to_string(UserIndex() + 1); }

    // Runs the client with the player's ticket and these arguments while fnDrive acts as the user.
    int RunClient(const std::vector<std::string>& vecArguments, const std::function<void(const SClient&)>& fnDrive)
    {
        const ktvclienttest::CAppRunScope appRun;
        std::vector<std::string> vecAll = {"ketrapoker", "ticket=" + Ticket()};
        vecAll.insert(vecAll.end(), vecArguments.begin(), vecArguments.end());
        standin::headless::SetArguments(vecAll);
        standin::headless::SetMainBundleFolder(KTV_CLIENT_BUNDLE_DIR);
        CTalvekModuleFactories::RegisterBuiltModules();
        const fs::path previous = fs::current_path();
        fs::current_path(KTV_CLIENT_BUNDLE_DIR);
        std::mutex mutex;
        std::optional<SClient> published;
        bool bDone = false;
        // The lobby is looked for from the driver, once the window's thread has run a pass (the framework is up): on
        // that thread, its lock could wait for a lobby thread that itself waits for the window's thread to make a
        // table's window.
        std::atomic<bool> bPassed{false};
        standin::headless::SetPassHook([&bPassed] { bPassed = true; });
        const auto fnPublish = [&] {
            std::shared_ptr<CTalvekLobby> spLobby = ClientRun::FindLobby();
            libzarn::ZarneloWindow* pNative = ClientRun::NativeRootWindow();
            if (!spLobby || !spLobby->GetModalStage() || !pNative)
                return;
            published = SClient{spLobby, pNative, spLobby->GetValidGameModuleMainStage(), spLobby->GetModalStage()};
        };
        std::thread driver([&] {
            std::optional<SClient> client;
            ClientRun::WaitUntil([&] {
                std::lock_guard<std::mutex> lock(mutex);
                if (!published && !bDone && bPassed)
                    fnPublish();
                client = published;
                return client.has_value();
            }, 90s);
            if (client)
                fnDrive(*client);
            else
                ADD_FAILURE() << "the lobby never made its stages";
            client.reset();
            {
                std::lock_guard<std::mutex> lock(mutex);
                published.reset();
                bDone = true;
            }
            CTerminationSignals::Request();
        });
        int nResult = -1;
        {
            CTalvekApp app;
            nResult = app.Run();
        }
        driver.join();
        standin::headless::SetPassHook({});
        fs::current_path(previous);
        CClientLog::GetInstance().Flush();
        return nResult;
    }

    ktvsandbox::CSandboxState m_state = ktvsandbox::CSandboxState::Load();
    ktvsandbox::CSandboxControl m_control{m_state};
    ktvsandbox::SSandboxUser m_user;
    fs::path m_root;
    std::string m_strOwner;
};

bool ViewVisible(const CTalvekLobby& lobby, const char* pszId)
{
    const auto spView = lobby.GetView(pszId);
    return spView && spView->GetVisible();
}

// The welcome screen shown with its first page (the daily specials, before the welcome page) attached, drawn in the
// panel's middle.
void ExpectWelcomeScreenShown(const SClient& client)
{
    std::shared_ptr<CTalvekWelcomeScreen> spScreen;
    ASSERT_TRUE(ClientRun::WaitUntil([&] {
        spScreen = std::dynamic_pointer_cast<CTalvekWelcomeScreen>(client.spLobby->GetView(ids::WELCOME_SCREEN));
        return spScreen && spScreen->GetVisible();
    })) << "the welcome screen opens";
    EXPECT_EQ(spScreen->GetAvailablePageIds(), (std::vector<std::string>{"dailySpecials", "welcome"}));
    libzarn::IStage* pModal = client.pModalStage;
    ASSERT_TRUE(ClientRun::WaitUntil([&] {
        pModal->Lock();
        ITalvekWelcomeScreenPage* pPage = spScreen->GetPageInstance(0);
        const bool bShown = pPage && pPage->GetVisible();
        pModal->Unlock();
        return bShown;
    })) << "its page is attached";
    const libzarn::TRect<int> panel = ClientRun::BoundsOf(pModal, ClientRun::ById("lobbyWelcomeScreenPanel"));
    ASSERT_FALSE(ClientRun::IsEmpty(panel));
    // The 560-pixel page in the middle of the 760-pixel panel, 20 below its top: its face below the title and
    // text, above the close button, 60 pixels in from either side.
    for (const int nX : {panel.left + 100 + 60, panel.right - 100 - 60}) {
        const auto face = PixelOnceShown(client.pNative, nX, panel.top + 340, &IsPageGreen);
        ASSERT_TRUE(face.has_value()) << nX - panel.left;
        EXPECT_TRUE(IsPageGreen(*face)) << nX - panel.left << ": " << (*face)[0] << "," << (*face)[1] << ","
                                        << (*face)[2];
    }
}

// The page's own close button, clicked: the screen hides.
void CloseWelcomeScreen(const SClient& client)
{
    auto spScreen = std::dynamic_pointer_cast<CTalvekWelcomeScreen>(client.spLobby->GetView(ids::WELCOME_SCREEN));
    ASSERT_NE(spScreen, nullptr);
    const auto fnClose = [&](libzarn::IStage*) -> Object {
        ITalvekWelcomeScreenPage* pPage = spScreen->GetPageInstance(0);
        const Object spPage = pPage ? pPage->GetPageContainerDisplayObjectPtr() : nullptr;
        return spPage ? spPage->GetChildAt(3) : nullptr;
    };
    ASSERT_TRUE(ClickOn(client.pNative, client.pModalStage, fnClose));
    EXPECT_TRUE(ClientRun::WaitUntil([&] { return !spScreen->GetVisible(); }))
        << "the page's close button hides the screen";
}

// The main menu slid in (by the main-menu button when it is closed): the row of that label once it stands still.
libzarn::TRect<int> OpenMainMenu(const SClient& client, const std::string& strRow)
{
    auto spMenu = std::dynamic_pointer_cast<CTalvekLobbySlideMenu>(client.spLobby->GetView(ids::MAIN_SLIDE_MENU));
    if (!spMenu) {
        ADD_FAILURE() << "the lobby has no main menu";
        return {};
    }
    EXPECT_TRUE(ClientRun::WaitUntil([&] { return !spMenu->IsSliding(); })) << "a slide ends";
    // The button toggles the menu: a click is repeated only once the one before has surely been handled, as a
    // second click taken while a slow machine still handles the first would close the menu again.
    EXPECT_TRUE(ClientRun::WaitUntil(
        [&] {
            return spMenu->GetVisible() ||
                   (ClickOn(client.pNative, client.pMainStage, ClientRun::ById(ids::MAIN_MENU_BUTTON)) &&
                    ClientRun::WaitUntil([&] { return spMenu->GetVisible() || spMenu->IsSliding(); }, 20s));
        },
        60s))
        << "the main-menu button slides the menu in";
    EXPECT_TRUE(ClientRun::WaitUntil([&] { return !spMenu->IsSliding(); })) << "the slide ends";
    return ClientRun::SettledBounds(client.pNative, client.pModalStage, MenuRow(ids::MAIN_SLIDE_MENU, strRow));
}

// A click on a row of the open main menu, clicked again while the menu stays open: a click the list takes as the
// start of a scroll or a long press (a loaded machine may run the release late) is not an item's click.
void ClickMenuRow(const SClient& client, const CTalvekLobbySlideMenu& menu, const libzarn::TRect<int>& row)
{
    EXPECT_TRUE(ClientRun::WaitUntil([&] {
        if (!menu.GetVisible() || menu.IsSliding())
            return true;
        Pointer::ClickAt(client.pNative, (row.left + row.right) / 2, (row.top + row.bottom) / 2);
        return ClientRun::WaitUntil([&] { return !menu.GetVisible() || menu.IsSliding(); }, 5s);
    })) << "the row's click closes the menu";
}

TEST_F(LobbyMenusSandbox, TheBarTheBalloonAndTheMailboxAnswerThePointer)
{
    const int nResult = RunClient({}, [&](const SClient& client) {
        const std::shared_ptr<CTalvekLobby>& spLobby = client.spLobby;
        libzarn::IStage* pMain = client.pMainStage;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return spLobby->IsLoggedIn() && spLobby->IsReadyReported(); }));

        // The bottom bar with its four buttons, and the balloon the configuration switches on, its arrow above the
        // middle of the promotions button.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ViewVisible(*spLobby, ids::PROMOTIONS_BUTTON); }));
        for (const char* pszButton : {ids::DASHBOARD_BUTTON, ids::EMBEDDED_MENU_BUTTON, ids::SETTINGS_BUTTON})
            EXPECT_TRUE(ViewVisible(*spLobby, pszButton)) << pszButton;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ViewVisible(*spLobby, ids::NEW_FEATURE_BALLOON); }))
            << "the sandbox's configuration shows the balloon";
        EXPECT_FALSE(ViewVisible(*spLobby, ids::PROMO_PACKAGE_BUTTON))
            << "the sandbox's own configuration gives the bundle's package no period: no package, no button";
        const libzarn::TRect<int> button =
            ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(ids::PROMOTIONS_BUTTON));
        const auto fnArrow = [](libzarn::IStage* pStage) -> Object {
            const Object spBalloon = pStage->GetDisplayObjectPtr(std::string(ids::NEW_FEATURE_BALLOON));
            return spBalloon ? spBalloon->GetChildAt(1) : nullptr;
        };
        const libzarn::TRect<int> arrow = ClientRun::SettledBounds(client.pNative, pMain, fnArrow);
        ASSERT_FALSE(ClientRun::IsEmpty(button));
        ASSERT_FALSE(ClientRun::IsEmpty(arrow));
        EXPECT_NEAR((arrow.left + arrow.right) / 2, (button.left + button.right) / 2, 1);
        EXPECT_LE(arrow.bottom, button.top) << "above the button";
        EXPECT_GE(arrow.bottom, button.top - 8) << "next to it";
        EXPECT_EQ(TextOn(pMain, "lobbyNewFeatureInfoBalloonTextInfo"),
                  "New: your promotions and rewards are one click away.");
        const auto balloonPixel = PixelOnceShown(client.pNative, (arrow.left + arrow.right) / 2, arrow.top + 2,
                                                 [](const Rgb& rgb) { return rgb[0] > 200 && rgb[1] > 160; });
        ASSERT_TRUE(balloonPixel.has_value());
        EXPECT_GT((*balloonPixel)[0], 200) << "the arrow's yellow is drawn";

        // The mailbox in the top bar with the sandbox's 3 unread messages.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ViewVisible(*spLobby, ids::MAILBOX_BUTTON); }))
            << "the unread messages show the mailbox";
        EXPECT_EQ(TextOn(pMain, "lobbyOpenMailboxUnreadMailText"), "3");

        // The promotions button selects itself, its context menu slides up and the balloon goes.
        ASSERT_TRUE(ClickOn(client.pNative, pMain, ClientRun::ById(ids::PROMOTIONS_BUTTON)));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ViewVisible(*spLobby, ids::BOTTOM_BAR_CONTEXT_MENU); }))
            << "the promotions button opens its menu";
        auto spPromotions = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerLobbyBottomBarButton>(
            spLobby->GetView(ids::PROMOTIONS_BUTTON));
        ASSERT_NE(spPromotions, nullptr);
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return spPromotions->GetSelectedState(); }))
            << "selected while its menu is open";
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !ViewVisible(*spLobby, ids::NEW_FEATURE_BALLOON); }))
            << "the menu's opening hides the balloon";
        ASSERT_TRUE(ClickOn(client.pNative, pMain, ClientRun::ById(ids::PROMOTIONS_BUTTON)));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !ViewVisible(*spLobby, ids::BOTTOM_BAR_CONTEXT_MENU); }));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !spPromotions->GetSelectedState(); }));

        // The mailbox clicked: the messages are looked at and it hides.
        ASSERT_TRUE(ClickOn(client.pNative, pMain, ClientRun::ById("lobbyOpenMailboxButton")));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !ViewVisible(*spLobby, ids::MAILBOX_BUTTON); }))
            << "hidden after its click";
    });
    EXPECT_EQ(0, nResult);
}

// The sixth player, for a test that runs beside the fifth's.
class LobbyMenusSandboxSixth : public LobbyMenusSandbox {
protected:
    size_t UserIndex() const override { return 5; }
};

// The menus slid in by the pointer: the context menu above the bar, the main menu's rows lit and acting.
TEST_F(LobbyMenusSandboxSixth, TheMenusSlideInAndTheirRowsAnswerThePointer)
{
#if defined(KTV_TSAN_BUILD)
    // Under the thread checker the whole client runs many times slower, and its slides and read-backs miss the
    // times the steps allow on a loaded machine; every other build runs it.
    GTEST_SKIP() << "too slow under the thread checker";
#endif
    const int nResult = RunClient({}, [&](const SClient& client) {
        const std::shared_ptr<CTalvekLobby>& spLobby = client.spLobby;
        libzarn::IStage* pMain = client.pMainStage;
        libzarn::IStage* pModal = client.pModalStage;
        ASSERT_TRUE(
            ClientRun::WaitUntil([&] { return spLobby->IsLoggedIn() && ViewVisible(*spLobby, ids::MAILBOX_BUTTON); }));
        const libzarn::TRect<int> button =
            ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(ids::PROMOTIONS_BUTTON));
        ASSERT_TRUE(ClickOn(client.pNative, pMain, ClientRun::ById(ids::PROMOTIONS_BUTTON)));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ViewVisible(*spLobby, ids::BOTTOM_BAR_CONTEXT_MENU); }));
        const libzarn::TRect<int> promotionsRow =
            ClientRun::SettledBounds(client.pNative, pMain, MenuRow(ids::BOTTOM_BAR_CONTEXT_MENU, "Promotions"));
        EXPECT_FALSE(ClientRun::IsEmpty(promotionsRow));
        EXPECT_LE(promotionsRow.bottom, button.top) << "the menu stands above the bar";
        EXPECT_TRUE(
            ClientRun::IsEmpty(ClientRun::BoundsOf(pMain, MenuRow(ids::BOTTOM_BAR_CONTEXT_MENU, "Today's promotion"))))
            << "no active promotion: its row is left out";
        ASSERT_TRUE(ClickOn(client.pNative, pMain, ClientRun::ById(ids::PROMOTIONS_BUTTON)));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !ViewVisible(*spLobby, ids::BOTTOM_BAR_CONTEXT_MENU); }));

        // The main menu: its messages row lit for the unread messages.
        const libzarn::TRect<int> messagesRow = OpenMainMenu(client, "Messages");
        ASSERT_FALSE(ClientRun::IsEmpty(messagesRow));
        auto spMenu = std::dynamic_pointer_cast<CTalvekLobbySlideMenu>(spLobby->GetView(ids::MAIN_SLIDE_MENU));
        ASSERT_NE(spMenu, nullptr);
        EXPECT_TRUE(spMenu->DoesExistNewOperatorMessages());
        const auto fnLight = [](libzarn::IStage* pStage) -> Object {
            const Object spRow = MenuRow(ids::MAIN_SLIDE_MENU, "Messages")(pStage);
            return spRow && spRow->GetChildAt(3) && spRow->GetChildAt(3)->GetVisible() ? spRow->GetChildAt(3) : nullptr;
        };
        // Read once it stands still: the light is laid out in the frame after it is shown.
        const libzarn::TRect<int> light = ClientRun::SettledBounds(client.pNative, pModal, fnLight);
        ASSERT_FALSE(ClientRun::IsEmpty(light)) << "the messages row's light is on";
        const auto lit = PixelOnceShown(client.pNative, (light.left + light.right) / 2, (light.top + light.bottom) / 2,
                                        &IsBadgeRed);
        ASSERT_TRUE(lit.has_value());
        EXPECT_TRUE(IsBadgeRed(*lit)) << (*lit)[0] << "," << (*lit)[1] << "," << (*lit)[2];
        const libzarn::TRect<int> aboutLight = ClientRun::BoundsOf(pModal, [](libzarn::IStage* pStage) -> Object {
            const Object spRow = MenuRow(ids::MAIN_SLIDE_MENU, "About")(pStage);
            return spRow && spRow->GetChildAt(3) && spRow->GetChildAt(3)->GetVisible() ? spRow->GetChildAt(3) : nullptr;
        });
        EXPECT_TRUE(ClientRun::IsEmpty(aboutLight)) << "only the rows marked for it light up";

        // "Welcome" opens the welcome screen; its page's close button closes it.
        const libzarn::TRect<int> welcomeRow = OpenMainMenu(client, "Welcome");
        ASSERT_FALSE(ClientRun::IsEmpty(welcomeRow));
        ClickMenuRow(client, *spMenu, welcomeRow);

        ExpectWelcomeScreenShown(client);
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !ViewVisible(*spLobby, ids::MAIN_SLIDE_MENU); }))
            << "the menu closes";
        CloseWelcomeScreen(client);

        // "Log out" asks first; "No" keeps the player logged in.
        const libzarn::TRect<int> logoutRow = OpenMainMenu(client, "Log out");
        ASSERT_FALSE(ClientRun::IsEmpty(logoutRow));
        ClickMenuRow(client, *spMenu, logoutRow);
        auto spBox = std::dynamic_pointer_cast<ktvpokerlib::CKtvFullScreenMsgBox>(
            spLobby->GetView(ids::APP_FULL_SCREEN_MSG_BOX));
        ASSERT_NE(spBox, nullptr);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return spBox->IsShown(); })) << "the logout question";
        EXPECT_EQ(std::string(spBox->GetText()), "Log out of ketrapoker?");
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !ViewVisible(*spLobby, ids::MAIN_SLIDE_MENU); }))
            << "the menu closes";
        const auto fnNo = [](libzarn::IStage* pStage) -> Object {
            const Object spBoxObject = pStage->GetDisplayObjectPtr(std::string(ids::APP_FULL_SCREEN_MSG_BOX));
            const Object spPanel = spBoxObject ? spBoxObject->GetChildAt(1) : nullptr;
            const Object spRow = spPanel ? spPanel->GetChildAt(2) : nullptr;
            return spRow ? spRow->GetChildAt(1) : nullptr;
        };
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ClickOn(client.pNative, pModal, fnNo); }));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !spBox->IsShown(); }));
        EXPECT_TRUE(spLobby->IsLoggedIn()) << "no logout on No";

        // The mailbox clicked: the messages are looked at, the mailbox hides and the menu's light goes out.
        ASSERT_TRUE(ClickOn(client.pNative, pMain, ClientRun::ById("lobbyOpenMailboxButton")));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !spMenu->DoesExistNewOperatorMessages(); }))
            << "the mailbox's click puts the light out";
        OpenMainMenu(client, "Messages");
        EXPECT_TRUE(ClientRun::IsEmpty(ClientRun::BoundsOf(pModal, fnLight))) << "the messages row is no longer lit";
    });
    EXPECT_EQ(0, nResult);
}

// The seventh player: logs in beside the fifth and the sixth.
class LobbyMenusSandboxLink : public LobbyMenusSandbox {
protected:
    size_t UserIndex() const override { return 6; }
};

// A "welcome" link among the client's arguments, delivered at the login while the start-up still holds the root
// window's primary stage, opens the welcome screen once the lobby is all set. A player of its own: the fifth and
// the sixth drive the menus tests.
TEST_F(LobbyMenusSandboxLink, TheWelcomeLinkOpensTheWelcomeScreenOnceLoggedIn)
{
    const int nResult = RunClient({"ketrapoker://welcome"}, [&](const SClient& client) {
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return client.spLobby->IsLoggedIn(); }));
        ExpectWelcomeScreenShown(client);
        CloseWelcomeScreen(client);
    });
    EXPECT_EQ(0, nResult);
}

} // namespace
