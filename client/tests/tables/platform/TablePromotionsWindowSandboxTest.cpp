// The promotions window at a cash table of the whole client, run in this process against the sandbox while the high
// hand and prize drop promotions run: the table shows its promotions button, whose click opens the window over the
// table with a tab per promotion running for the table (each tab with its promotion's icon) and the button marked
// as selected; the high hands' tab, the first, shows its page with the pushed leads (their cards, the period's
// countdown in digit cells cut from the stick image; the panel compared with a committed reference frame); the
// prize drop's tab shows the page with the tiers the server pushed (likewise compared), and the window's close
// button hides it again and clears the button's mark. The table
// menu's leaderboards row, shown while the player's leaderboards run, opens the window on the leaderboards' tab.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"
#include "client/tests/support/CSandboxBundleCdn.h"
#include "client/tests/support/platform/CSandboxLobbyPlayer.h"
#include "client/tests/support/platform/SandboxCashTableScripts.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/stage/IStage.h"
#include "framework/render/ITexture.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace tablepromotionswindowtest {

namespace {

using ktvclienttest::promotionswindow::ChildText;
using ktvclienttest::promotionswindow::ClientRun;
using ktvclienttest::promotionswindow::CPromotionsWindowRun;
using ktvclienttest::promotionswindow::ExpectHighHandLeads;
using ktvclienttest::promotionswindow::PushHighHandLeads;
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

// Whether the image of that id, or the first stick of the digit cell of that id, has a texture it draws (one of a
// size), read under the stage's lock.
bool DrawsTexture(libzarn::IStage* pStage, const std::string& strId)
{
    pStage->Lock();
    const ClientRun::Object spObject = pStage->GetDisplayObjectPtr(strId);
    auto* pCell = dynamic_cast<ktvpokerlib::CDigitalDigitCell*>(spObject.get());
    libzarn::CImage* pImage = pCell ? pCell->GetStick(0) : dynamic_cast<libzarn::CImage*>(spObject.get());
    const std::shared_ptr<libzarn::ITexture> spTexture = pImage ? pImage->GetTexture() : nullptr;
    const bool bDraws = spTexture && spTexture->GetSize().width > 0 && spTexture->GetSize().height > 0;
    pStage->Unlock();
    return bDraws;
}

// The panel inside its rounded edge (the dimmed table shows at its corners) down to nClear pixels above the object
// of that id: the header, the tabs with their icons and the page above that object.
libzarn::TRect<int> PanelAbove(libzarn::ZarneloWindow* pWindow, libzarn::IStage* pModal, const char* pszBelow,
                               int nClear = 0)
{
    const libzarn::TRect<int> panel =
        ClientRun::SettledBounds(pWindow, pModal, ClientRun::ById("combinedPromotionsViewPanel"));
    const libzarn::TRect<int> below = ClientRun::BoundsOf(pModal, ClientRun::ById(pszBelow));
    if (ClientRun::IsEmpty(panel) || ClientRun::IsEmpty(below))
        return {};
    return {panel.left + 12, panel.top + 12, panel.right - 12, std::min(below.top - nClear, panel.bottom - 12)};
}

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
    // The file cache, which the texture services fetch the deck through, runs for an operator with a CDN.
    const ktvclienttest::CSandboxBundleCdn cdn(run.Control(), run.Client().State(),
                                               "table-promotions-window-" + std::to_string(getpid()),
                                               KTV_CLIENT_BUNDLE_DIR);
    run.Client().SetConfigServiceBase(cdn.ConfigServiceBase());
    ktvsandbox::CSandboxControl& control = run.Control();
    // The table is every run's, so that a run killed at its time-out leaves none the next cannot replace.
    const std::string strOwner = "table-promotions-window";
    control.StopTables(strOwner);
    const std::string strScenario = control.StartTable(
        ktvclienttest::WaitingCashTableScript(strOwner, run.Jid(), GAME, TABLE, 13, "Rowan"));
    ASSERT_FALSE(strScenario.empty());
    const int nResult = run.Run([&](const ClientRun::SClient& client) {
        run.Push("status", PRIZE_DROP_PUSH);
        PushHighHandLeads(run);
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
        libzarn::ZarneloWindow* pWindow = Player::NativeWindowOf(pModal);
        ASSERT_NE(pWindow, nullptr);

        // The high hands' tab shows its page: both leads with their cards, and the running period's countdown.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pModal, "highHandPromoView"); }))
            << "the high hands' page shows at the table\n" << run.LogTail();
        ASSERT_NO_FATAL_FAILURE(ExpectHighHandLeads(pModal));
        EXPECT_TRUE(DrawsTexture(pModal, "highHandPromoViewTimeToFinishDigit0")) << "the cells' stick image is found";
        // The deck's pictures come from the CDN after the login.
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return DrawsTexture(pModal, "highHandPromoViewItem1Card4"); }))
            << "the cards show the deck's faces";
        // Clear of the countdown, whose seconds run (its cells' sticks reach above their container): the header,
        // the tabs and both leads with their cards.
        EXPECT_EQ(ClientRun::MatchReference(pWindow, KTV_TABLE_REFERENCE_DIR, "table-promotions-window-high-hands",
                                            PanelAbove(pWindow, pModal, "highHandPromoViewContainerPhaseActive", 24)),
                  "");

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
        // Down to the end date's line, whose hour follows the zone: the header, the tabs and the tier rows.
        EXPECT_EQ(ClientRun::MatchReference(pWindow, KTV_TABLE_REFERENCE_DIR, "table-promotions-window-prize-drop",
                                            PanelAbove(pWindow, pModal, "prizeDropPromoViewTextExpiredValue")),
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
