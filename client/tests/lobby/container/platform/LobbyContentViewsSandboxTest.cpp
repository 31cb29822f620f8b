// The content area's views in the client run in this process, headless, logged in to the sandbox and driven by the
// mouse: the bottom bar's settings button shows the settings view in the content area (its panel compared with the
// committed reference frame), and the view's close button hides it again; the main menu shows its cash games entry,
// chosen, beside the sit-and-go entry over the cash games page (compared with its reference frame), the entry's
// click brings the page back from another view, and the sit-and-go entry's click shows its own page.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxStagePointer.h"
#include "client/tests/support/platform/StageObjectReads.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "framework/stage/IStage.h"

namespace {

using ktvclienttest::CSandboxClientViewsRun;
using ClientRun = CSandboxClientViewsRun;
using Pointer = ktvclienttest::CSandboxStagePointer;
namespace ids = talveklobby;

const std::string REFERENCE_DIR = std::string(KTV_SOURCE_DIR) + "/client/tests/lobby/container/platform/reference";

bool ViewVisible(const CTalvekLobby& lobby, const char* pszId)
{
    const auto spView = lobby.GetView(pszId);
    return spView && spView->GetVisible();
}

using ktvclienttest::ShownOnStage;

// The main menu's item whose title reads strTitle.
ClientRun::FnFind MenuItem(const std::string& strTitle)
{
    return [strTitle](libzarn::IStage* pStage) -> ClientRun::Object {
        return Pointer::FindByText(pStage->GetDisplayObjectPtr(std::string("lobbyMainSDIContainerMainMenu")), strTitle);
    };
}

// Player 18: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 17;

TEST(LobbyContentViewsSandbox, TheSettingsButtonShowsTheSettingsViewAndItsCloseButtonHidesIt)
{
    ClientRun run(USER_INDEX, "lobby-content-views");
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        const std::shared_ptr<CTalvekLobby>& spLobby = client.spLobby;
        libzarn::IStage* pMain = client.pMainStage;
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return spLobby->IsLoggedIn() && ViewVisible(*spLobby, ids::SETTINGS_BUTTON); }))
            << "the bottom bar shows its settings button once logged in";
        EXPECT_FALSE(ShownOnStage(pMain, "lobbySettingsTabbedView")) << "no settings before the click";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ViewVisible(*spLobby, ids::NEW_FEATURE_BALLOON); }))
            << "the sandbox's configuration shows the new-feature balloon";
        const libzarn::TRect<int> balloon =
            ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(ids::NEW_FEATURE_BALLOON));

        ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(ids::SETTINGS_BUTTON));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(ids::SETTINGS_BUTTON)));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "lobbySettingsTabbedView"); }))
            << "the settings view shows in the content area";
        const libzarn::TRect<int> panel =
            ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById("lobbySettingsTabbedViewPanel"));
        EXPECT_EQ(panel.right - panel.left, 760);
        EXPECT_EQ(panel.bottom - panel.top, 480);
        // The new-feature balloon stands over the panel's lower left corner: the frame compared ends above it.
        libzarn::TRect<int> region = panel;
        ASSERT_LT(balloon.top, region.bottom);
        region.bottom = balloon.top;
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "lobby-settings-view", region), "");

        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById("lobbySettingsTabbedViewButtonClose")));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !ShownOnStage(pMain, "lobbySettingsTabbedView"); }))
            << "its close button hides it";

        // Shown again by the button: the view made the first time is shown once more.
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(ids::SETTINGS_BUTTON)));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "lobbySettingsTabbedView"); }));
    });
    EXPECT_EQ(0, nResult);
}

TEST(LobbyContentViewsSandbox, TheMainMenuShowsTheCashGamesPageAndItsClickBringsItBack)
{
    ClientRun run(USER_INDEX, "lobby-main-menu");
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        const std::shared_ptr<CTalvekLobby>& spLobby = client.spLobby;
        libzarn::IStage* pMain = client.pMainStage;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return spLobby->IsLoggedIn() && ShownOnStage(pMain, "lobbyMainSDIContainerMainMenuContainer") &&
                   ShownOnStage(pMain, "lobbyGamesSelectorCashGamesPage");
        })) << "once logged in the content area shows its main menu over its first entry's page";
        const libzarn::TRect<int> item = ClientRun::SettledBounds(client.pNative, pMain, MenuItem("Cash games"));
        ASSERT_FALSE(ClientRun::IsEmpty(item)) << "the menu lists the cash games page";
        // The menu's first item and the page's title below it.
        const libzarn::TRect<int> menu =
            ClientRun::BoundsOf(pMain, ClientRun::ById("lobbyMainSDIContainerMainMenuContainer"));
        const libzarn::TRect<int> region(menu.left, menu.top, menu.left + 640, menu.bottom + 64);
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "lobby-main-menu-cash-games", region), "");

        // Another view in the content area, then the menu's entry: its page comes back.
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(ids::SETTINGS_BUTTON)));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "lobbySettingsTabbedView"); }));
        EXPECT_FALSE(ShownOnStage(pMain, "lobbyGamesSelectorCashGamesPage"));
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return ShownOnStage(pMain, "lobbyGamesSelectorCashGamesPage") ||
                   (ClientRun::ClickOn(client.pNative, pMain, MenuItem("Cash games")) &&
                    ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "lobbyGamesSelectorCashGamesPage"); },
                                         std::chrono::seconds(5)));
        })) << "the menu's entry shows its page";
        EXPECT_FALSE(ShownOnStage(pMain, "lobbySettingsTabbedView")) << "the settings view gives way";

        // The sit-and-go entry shows its page in place of the cash games page.
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return ShownOnStage(pMain, "lobbyGamesSelectorSngPage") ||
                   (ClientRun::ClickOn(client.pNative, pMain, MenuItem("Sit & Go")) &&
                    ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "lobbyGamesSelectorSngPage"); },
                                         std::chrono::seconds(5)));
        })) << "the sit-and-go entry shows its page";
        EXPECT_FALSE(ShownOnStage(pMain, "lobbyGamesSelectorCashGamesPage"));
    });
    EXPECT_EQ(0, nResult);
}

} // namespace
