// The promotions window at a cash table of the whole client, run in this process against the sandbox while the high
// hand and prize drop promotions run: the table shows its promotions button, whose click opens the window over the
// table with a tab per promotion running for the table (each tab with its promotion's icon) and the button marked
// as selected; the prize drop's tab shows the page with the tiers the server pushed (the panel compared with the
// committed reference frame), and the window's close button hides it again and clears the button's mark. The table
// menu's leaderboards row, shown while the player's leaderboards run, opens the window on the leaderboards' tab.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>

#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"
#include "client/tests/support/platform/CSandboxLobbyPlayer.h"
#include "client/tests/support/platform/SandboxCashTableScripts.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace tablepromotionswindowtest {

namespace {

using ktvclienttest::promotionswindow::ChildText;
using ktvclienttest::promotionswindow::ClientRun;
using ktvclienttest::promotionswindow::CPromotionsWindowRun;
using ktvclienttest::promotionswindow::ShownOnStage;
using ktvclienttest::promotionswindow::ShownTabsCount;
using ktvclienttest::promotionswindow::Tab;
using ktvclienttest::promotionswindow::TextOn;
using ktvclienttest::promotionswindow::TextureOf;
using Player = ktvclienttest::CSandboxLobbyPlayer;

// Player 89: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 88;
constexpr int GAME = 8901;
constexpr int TABLE = 89017;

// Player 90, likewise, for the leaderboards at a table.
constexpr size_t LEADERBOARDS_USER_INDEX = 89;
constexpr int LEADERBOARDS_GAME = 9001;
constexpr int LEADERBOARDS_TABLE = 90017;

constexpr const char* BUTTON = "promotionWidgetControlContainer";
constexpr const char* WINDOW = "combinedPromotionsView";
constexpr const char* STRIP = "combinedPromotionsViewTabCtrl";
constexpr const char* TITLE = "combinedPromotionsViewPromotionTitleText";

// The prize drop's tiers, one with prizes left, one complete, both counting at the table's game.
constexpr const char* PRIZE_DROP_PUSH =
    R"({"tags":["notify","pdbutton"],"payLoad":{"tiers":{)"
    R"("0":{"awards":[1,5],"games":[8901],"hrgames":"Hold'em 0.05/0.10","hrprize":"5.00"},)"
    R"("1":{"awards":[3,3],"games":[8901],"hrgames":"Hold'em 0.05/0.10","hrprize":"25.00"}},"date":"2099-12-31"}})";

// The player's one leaderboard, second of two, as the sandbox's leaderboard service answers it.
std::string LeaderboardsSeed(const std::string& strPlayer, int64_t nNow)
{
    const std::string strStart = std::to_string(nNow - 3600);
    return R"({"playerid":)" + ktvsandbox::CSandboxControl::Quote(strPlayer) +
           R"(,"leaderboards":[{"id":"weekly","name":"Weekly race","start":)" + strStart +
           R"(,"end":4102444800,"startVisibility":)" + strStart +
           R"(,"endVisibility":4102444800,"size":2,"points":120,"position":2}],"details":{"weekly":{"leaderboard":)"
           R"({"id":"weekly","updated":1,"unit":"points","players":[{"alias":"ann","amount":300},)"
           R"({"alias":"you","amount":120}]},"points":120,"position":2}}})";
}

// The colour of the promotions button's icon, read under the stage's lock (0 when it is missing).
uint32_t ButtonIconColor(libzarn::IStage* pStage)
{
    pStage->Lock();
    const ClientRun::Object spImage = pStage->GetDisplayObjectPtr(std::string(BUTTON) + "Image");
    const uint32_t uColor = spImage ? spImage->GetColor().m_uARGB : 0;
    pStage->Unlock();
    return uColor;
}

// The texture of the tab's icon (its child 1), read under the stage's lock.
std::string TabIcon(libzarn::IStage* pStage, size_t nTab)
{
    pStage->Lock();
    const ClientRun::Object spTab = Tab(nTab, STRIP)(pStage);
    const ClientRun::Object spIcon = spTab && spTab->GetChildrenCount() > 1 ? spTab->GetChildAt(1) : nullptr;
    std::string strName;
    void* pInterface = spIcon ? spIcon->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE) : nullptr;
    auto* pImage = static_cast<libzarn::IImage*>(pInterface);
    if (pImage)
        pImage->GetTextureName(strName);
    pStage->Unlock();
    return strName;
}

TEST(TablePromotionsWindowSandbox, TheTablesPromotionsButtonOpensTheWindowOverTheTableAndItsCloseButtonHidesIt)
{
    // The ticket whose token lets the high hand and prize drop promotions run, at cash games too.
    CPromotionsWindowRun run(USER_INDEX, "table-promotions-window", "C");
    ktvsandbox::CSandboxControl& control = run.Control();
    // The table is every run's, so that a run killed at its time-out leaves none the next cannot replace.
    const std::string strOwner = "table-promotions-window";
    control.StopTables(strOwner);
    const std::string strScenario = control.StartTable(
        ktvclienttest::WaitingCashTableScript(strOwner, run.Jid(), GAME, TABLE, 13, "Rowan"));
    ASSERT_FALSE(strScenario.empty());
    const int nResult = run.Run([&](const ClientRun::SClient& client) {
        run.Push("status", PRIZE_DROP_PUSH);
        Player player(client, control, run.Jid());
        ASSERT_TRUE(player.ShowCashGames({"Rowan"})) << "the lobby lists the engine's cash game";
        ASSERT_TRUE(player.ChooseCashGame("Rowan", "$0.05/$0.10"));
        ASSERT_TRUE(player.PressPlay(GAME)) << "Play opens the table\n" << run.LogTail();
        const Player::Table spTable = Player::CashTables(GAME).front();
        libzarn::IStage* pLayout = Player::LayoutOf(spTable);
        libzarn::IStage* pModal = Player::ModalOf(spTable);
        ASSERT_NE(pModal, nullptr);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Player::Shown(pLayout, BUTTON); }, std::chrono::seconds(30)))
            << "promotions run for the table: its promotions button shows\n" << run.LogTail();
        EXPECT_EQ(TextureOf(pLayout, std::string(BUTTON) + "Image"), "promoIconPromotions");
        EXPECT_EQ(ButtonIconColor(pLayout), 0xFFE8EDEAu) << "not selected";
        EXPECT_FALSE(ShownOnStage(pModal, WINDOW));

        // The button's click opens the window over the table, a tab per running promotion, each with its icon.
        ASSERT_TRUE(Player::ClickUntil(pLayout, Player::ById(BUTTON), [&] { return ShownOnStage(pModal, WINDOW); }))
            << "the button opens the window\n" << run.LogTail();
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownTabsCount(pModal, STRIP) == 2; }))
            << "a tab for each running promotion: " << ShownTabsCount(pModal, STRIP);
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return TextOn(pModal, TITLE) == "High hands"; }))
            << "the first tab's promotion is shown";
        EXPECT_EQ(TabIcon(pModal, 0), "promoIconBestHands");
        EXPECT_EQ(TabIcon(pModal, 1), "promoIconPrizeDrop");
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return ButtonIconColor(pLayout) == 0xFFF2C14Eu; }))
            << "the button shows the window open";

        // The prize drop's tab shows its page with the pushed tiers.
        ASSERT_TRUE(
            Player::ClickUntil(pModal, Tab(1, STRIP), [&] { return ShownOnStage(pModal, "prizeDropPromoView"); }))
            << "the prize drop tab shows its page";
        EXPECT_EQ(TextOn(pModal, TITLE), "Prize drop");
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return ChildText(pModal, "prizeDropPromoViewItem1", 1) == "3/3"; }))
            << "the page's rows are filled";
        EXPECT_EQ(ChildText(pModal, "prizeDropPromoViewItem0", 1), "1/5");
        EXPECT_EQ(ChildText(pModal, "prizeDropPromoViewItem0", 6), "5.00");
        EXPECT_FALSE(ShownOnStage(pModal, "prizeDropPromoViewItem2")) << "no third tier was pushed";
        // The panel inside its rounded edge (the dimmed table shows at its corners) down to the end date's line,
        // whose hour follows the zone: the header, the tabs with their icons and the tier rows.
        libzarn::ZarneloWindow* pWindow = Player::NativeWindowOf(pModal);
        ASSERT_NE(pWindow, nullptr);
        libzarn::TRect<int> region =
            ClientRun::SettledBounds(pWindow, pModal, ClientRun::ById("combinedPromotionsViewPanel"));
        const libzarn::TRect<int> expiry =
            ClientRun::BoundsOf(pModal, ClientRun::ById("prizeDropPromoViewTextExpiredValue"));
        ASSERT_FALSE(ClientRun::IsEmpty(region) || ClientRun::IsEmpty(expiry));
        region = {region.left + 12, region.top + 12, region.right - 12, std::min(expiry.top, region.bottom - 12)};
        EXPECT_EQ(
            ClientRun::MatchReference(pWindow, KTV_TABLE_REFERENCE_DIR, "table-promotions-window-prize-drop", region),
            "");

        // The close button hides the window and the button's mark.
        ASSERT_TRUE(Player::ClickUntil(pModal, Player::ById("combinedPromotionsViewButtonClose"),
                                       [&] { return !ShownOnStage(pModal, WINDOW); }))
            << "the close button hides the window";
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return ButtonIconColor(pLayout) == 0xFFE8EDEAu; }))
            << "the button shows the window closed";
        EXPECT_TRUE(control.TableState(strScenario).errorKinds.empty()) << control.TableState(strScenario).json;
    });
    control.StopTables(strOwner);
    EXPECT_EQ(0, nResult);
}

TEST(TablePromotionsWindowSandbox, TheTableMenusLeaderboardsRowOpensTheWindowOnTheLeaderboardsTab)
{
    CPromotionsWindowRun run(LEADERBOARDS_USER_INDEX, "table-promotions-window-leaderboards");
    ktvsandbox::CSandboxControl& control = run.Control();
    const std::string strPlayer = run.Client().State().users.at(LEADERBOARDS_USER_INDEX).username;
    control.Call("POST", "/_sandbox/leaderboards/seed",
                 LeaderboardsSeed(strPlayer, static_cast<int64_t>(std::time(nullptr))));
    const std::string strOwner = "table-promotions-window-leaderboards";
    control.StopTables(strOwner);
    const std::string strScenario = control.StartTable(ktvclienttest::WaitingCashTableScript(
        strOwner, run.Jid(), LEADERBOARDS_GAME, LEADERBOARDS_TABLE, 17, "Hazel"));
    ASSERT_FALSE(strScenario.empty());
    const int nResult = run.Run([&](const ClientRun::SClient& client) {
        Player player(client, control, run.Jid());
        ASSERT_TRUE(player.ShowCashGames({"Hazel"})) << "the lobby lists the engine's cash game";
        ASSERT_TRUE(player.ChooseCashGame("Hazel", "$0.05/$0.10"));
        ASSERT_TRUE(player.PressPlay(LEADERBOARDS_GAME)) << "Play opens the table\n" << run.LogTail();
        const Player::Table spTable = Player::CashTables(LEADERBOARDS_GAME).front();
        libzarn::IStage* pLayout = Player::LayoutOf(spTable);
        libzarn::IStage* pModal = Player::ModalOf(spTable);
        ASSERT_NE(pModal, nullptr);

        // The table's menu lists the leaderboards, which run for cash games; the row opens the window on them.
        const ClientRun::FnFind fnRow = Player::TextIn("tableMainSlideMenuContainer", "Leaderboards");
        ASSERT_TRUE(Player::ClickUntil(pLayout, Player::ById("tableMainMenuButton"),
                                       [&] { return Player::Shown(pModal, fnRow); }))
            << "the menu shows its leaderboards row\n" << run.LogTail();
        ASSERT_TRUE(Player::ClickUntil(pModal, fnRow, [&] { return ShownOnStage(pModal, WINDOW); }))
            << "the row opens the window\n" << run.LogTail();
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return TextOn(pModal, TITLE) == "Leaderboards"; }))
            << "the window opens on the leaderboards: " << TextOn(pModal, TITLE);
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pModal, "leadeboardsPromoViewContextPage"); }))
            << "their list page shows";
        EXPECT_EQ(TabIcon(pModal, 0), "promoIconLeaderboards");
        ASSERT_TRUE(Player::ClickUntil(pModal, Player::ById("combinedPromotionsViewButtonClose"),
                                       [&] { return !ShownOnStage(pModal, WINDOW); }))
            << "the close button hides the window";
    });
    control.StopTables(strOwner);
    EXPECT_EQ(0, nResult);
}

} // namespace

} // namespace tablepromotionswindowtest
