// The bingo promotion in the client run in this process, headless, logged in to the sandbox: the service's push
// fills the bingo table, the promotions window opened from the bottom bar's menu shows the bingo tab, whose page
// lists the tiers, asks for the finished boards (answered by a rule on the achievements service) and, when the
// player opens the history, scrolls it into view once laid out. At the cash table of an eligible game the side bar
// shows the bingo button: a click opens the board popup over the table, a second hides it, and a push that reaches
// the day's cap of boards hides the button.

#include <gtest/gtest.h>

#include <unistd.h>

#include <ctime>
#include <memory>
#include <string>

#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"
#include "client/tests/support/platform/CSandboxLobbyPlayer.h"
#include "client/tests/support/platform/SandboxCashTableScripts.h"
#include "framework/displayobj/layouts/CScrollLayout.h"
#include "pokerlib/services/promotions/IBingoPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "sandbox/support/CSandboxControl.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace lobbybingotest {

using ktvclienttest::promotionswindow::ClientRun;
using ktvclienttest::promotionswindow::CPromotionsWindowRun;
using ktvclienttest::promotionswindow::OpenTab;
using ktvclienttest::promotionswindow::OpenWindow;
using ktvclienttest::promotionswindow::ShownOnStage;
using Player = ktvclienttest::CSandboxLobbyPlayer;

// Player 74: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 73;
constexpr int GAME = 7401;
constexpr int TABLE = 74017;

// The promotion running for a month from an hour ago: its one tier plays at the engine's cash game (one tier: the
// history below it stands inside the page's scrolling area), three boards a day; the player's progress, by default
// 12 of the 50 hands played on the first board.
std::string BingoPush(int64_t nNow,
                      const std::string& strProgress = R"({"activeBoard":1,"handsPlayed":12,"collectedCards":5})")
{
    return R"({"tags":["bingopromo"],"payLoad":{"startingTime":)" + std::to_string(nNow - 3600) +
           R"(,"endingTime":)" + std::to_string(nNow + 30 * 86400) + R"(,"tiers":[)"
           R"({"boardId":5,"maxhands":50,"dailycap":3,"board":["Ah","Kd","7c","2s","Qh"],)"
           R"("patterns":[{"pattern":3,"prize":[{"type":1,"value":250}]}],"cashgames":[)" + std::to_string(GAME) +
           R"(]}],"update":{"tiers":[)" + strProgress + "]}}}";
}

// Seven finished boards, three a row: three rows of history.
std::string HistoryRule(const std::string& strOwner, const std::string& strJid)
{
    std::string strBoards;
    for (int n = 0; n < 7; ++n)
        strBoards += std::string(n ? "," : "") + R"({"tier":)" + std::to_string(n % 2) + R"(,"timestamp":)" +
                     std::to_string(1798000000 + n * 3600) + R"(,"collectedCards":3,"board":["Ah","Kd","7c","2s","Qh"]})";
    return R"([{"owner":)" + ktvsandbox::CSandboxControl::Quote(strOwner) + R"(,"action":"getbingopromohistory","from":)" +
           ktvsandbox::CSandboxControl::Quote(strJid) +
           R"(,"answers":[{"json":{"tags":["getbingopromohistory"],"payLoad":{"boards":[)" + strBoards + "]}}}]}]";
}

ktvpokerlib::IBingoPromotionProviderItem* BingoItem()
{
    ktvpokerlib::IPromotionsHelperService* pPromotions =
        ktvpokerlib::CKtvPokerLibHelpersCollection::GetPromotionsHelperService();
    void* pItem = nullptr;
    if (!pPromotions || !pPromotions->QueryProviderItem(ktvpokerlib::IBingoPromotionProviderItem::IID, false, &pItem))
        return nullptr;
    return static_cast<ktvpokerlib::IBingoPromotionProviderItem*>(pItem);
}

// The page's scrolling area and the history's button and list (bingo.def's child paths).
ClientRun::FnFind PageChild(std::initializer_list<int> path)
{
    ClientRun::FnFind fn = ClientRun::ById("bingoPromoView");
    for (int n : path)
        fn = Player::ChildOf(fn, n);
    return fn;
}

int ScrollOffset(libzarn::IStage* pStage)
{
    pStage->Lock();
    auto spScroll = std::dynamic_pointer_cast<libzarn::CScrollLayout>(PageChild({0})(pStage));
    const int nOffset = spScroll ? spScroll->GetScrollOffsetY() : -1;
    pStage->Unlock();
    return nOffset;
}

TEST(LobbyBingoSandbox, TheBingoTabShowsTheTiersAndHistoryAndTheCashTablesSideBarOpensTheBoard)
{
    CPromotionsWindowRun run(USER_INDEX, "lobby-bingo");
    ktvsandbox::CSandboxControl& control = run.Control();
    // The rules and the table are every run's, so that a run killed at its time-out leaves none the next cannot
    // replace.
    const std::string strOwner = "lobby-bingo";
    control.RemoveGameRules(strOwner);
    control.StopTables(strOwner);
    control.AddGameRules(HistoryRule(strOwner, run.Jid()));
    const std::string strScenario = control.StartTable(
        ktvclienttest::WaitingCashTableScript(strOwner, run.Jid(), GAME, TABLE, 11, "Linden"));
    ASSERT_FALSE(strScenario.empty());
    const int nResult = run.Run([&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        const int64_t nNow = static_cast<int64_t>(std::time(nullptr));
        run.Push("status", BingoPush(nNow));
        ktvpokerlib::IBingoPromotionProviderItem* pBingo = BingoItem();
        ASSERT_NE(pBingo, nullptr) << "the client's promotions have the bingo";
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return pBingo->GetTiersCount() == 1 && pBingo->IsPromotionProviderItemActive(nullptr);
        })) << "the pushed bingo runs: " << pBingo->GetTiersCount() << " tiers\n" << run.LogTail();

        // The lobby's bingo tab: the tiers, and the finished boards the page asked for.
        OpenWindow(client);
        ASSERT_NO_FATAL_FAILURE(OpenTab(client, 1, 0, "bingoPromoView")) << run.LogTail();
        EXPECT_TRUE(Player::Shown(pMain, PageChild({0, 0, 0, 0})));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Player::Shown(pMain, PageChild({0, 0, 1})); }))
            << "the answered history shows its area\n" << run.LogTail();
        EXPECT_FALSE(Player::Shown(pMain, PageChild({0, 0, 1, 1}))) << "closed until the player opens it";
        const int nBefore = ScrollOffset(pMain);
        ASSERT_GE(nBefore, 0);
        ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pMain, PageChild({0, 0, 1, 0}))));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, PageChild({0, 0, 1, 0})));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Player::Shown(pMain, PageChild({0, 0, 1, 1})); }))
            << "the button opens the history";
        // Once laid out, the area scrolls by the first row of finished boards.
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return ScrollOffset(pMain) > nBefore; }))
            << "the scroll offset stays " << ScrollOffset(pMain);
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById("combinedPromoViewButtonClose")));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !ShownOnStage(pMain, "combinedPromoView"); }));

        // The eligible cash table: its side bar shows the bingo button, which opens and hides the board.
        Player player(client, control, run.Jid());
        ASSERT_TRUE(player.ShowCashGames({"Linden"})) << "the lobby lists the engine's cash game";
        ASSERT_TRUE(player.ChooseCashGame("Linden", "$0.05/$0.10"));
        ASSERT_TRUE(player.PressPlay(GAME)) << "Play opens the table\n" << run.LogTail();
        const Player::Table spTable = Player::CashTables(GAME).front();
        libzarn::IStage* pLayout = Player::LayoutOf(spTable);
        const ClientRun::FnFind fnButton = Player::ChildOf(Player::ById("tableButtonsSideBarContainer"), 0);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Player::Shown(pLayout, fnButton); }, std::chrono::seconds(30)))
            << "the side bar shows the bingo button\n" << run.LogTail();
        EXPECT_FALSE(Player::Shown(pLayout, "bingoPromoTableBingoBoardPopup"));
        ASSERT_TRUE(Player::ClickUntil(pLayout, fnButton, [&] {
            return Player::Shown(pLayout, "bingoPromoTableBingoBoardPopup");
        })) << "the button opens the board";
        // The tier's board: 50 hands less the 12 played.
        EXPECT_EQ(Player::TextOf(pLayout, Player::ChildOf(Player::ChildOf(Player::ById("bingoPromoTableBingoBoardPopup"), 0), 3)),
                  "38");
        EXPECT_TRUE(Player::ClickUntil(pLayout, fnButton, [&] {
            return !Player::Shown(pLayout, "bingoPromoTableBingoBoardPopup");
        })) << "a second click hides it";

        // The player has played the day's three boards: the button goes until tomorrow.
        run.Push("status", BingoPush(nNow, R"({"activeBoard":4,"handsPlayed":0})"));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !Player::Shown(pLayout, fnButton); }))
            << "the side bar drops the button once the daily cap is reached";
    });
    control.StopTables(strOwner);
    control.RemoveGameRules(strOwner);
    EXPECT_EQ(0, nResult);
}

} // namespace lobbybingotest
