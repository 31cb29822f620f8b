// The jackpot nudge at a cash table of the whole client, run in this process against the sandbox while the
// multiplier launch promotion runs: the player opens a cash game from the lobby, the service starts a time-based
// jackpot game, and the table shows the nudge with the jackpot, the game's line and its countdown in hours and
// minutes; the player closes it, and the next jackpot game shows it again, counting minutes and seconds.

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>

#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxLobbyPlayer.h"
#include "framework/stage/IStage.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/promotions/CKtvPokerZumbraTableNudgeCtrl.h"
#include "sandbox/support/CSandboxControl.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace tablejackpotnudgetest {

namespace {

using ClientRun = ktvclienttest::CSandboxClientViewsRun;
using Player = ktvclienttest::CSandboxLobbyPlayer;
using namespace std::chrono_literals;

// Player 84: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 83;
constexpr int GAME = 8401;
constexpr int TABLE = 84017;
constexpr const char* NUDGE = "zumbraTableNudgeCtrl";

// The launch promotion's jackpot queue, as the lobby service lists it.
constexpr const char* JACKPOT_QUEUE =
    R"({"tags":["getjpsngs","ok"],"payLoad":{"games":[{"sngId":8402,"playing":0,"queued":0,"rules":{"type":"JPSNG",)"
    R"("tournamentType":"JPSNG","game":"HoldEm","buyIn":200,"minimumPlayers":3,"tname":"Spin Rowan",)"
    R"("tournamentTags":["zentrix"],"maxMultiplier":0}}]}})";

// The launch promotion's running time-based jackpot game on that queue, ending that many seconds from now.
std::string JackpotGame(int64_t llSecondsLeft)
{
    const int64_t llNow = static_cast<int64_t>(std::time(nullptr));
    return R"({"tags":["zentrixpromo"],"payLoad":{"phases":[{"sngId":8402,"active":true,"guaranteedMultiplier":10,)"
           R"("startingTime":)" + std::to_string(llNow - 600) + R"(,"endingTime":)" +
           std::to_string(llNow + llSecondsLeft) + "}]}}";
}

// Three players, the hero in the big blind; the hand waits after its deal.
std::string Script(const std::string& strOwner, const std::string& strJid)
{
    const std::string strGame = std::to_string(GAME);
    const std::string strTable = std::to_string(TABLE);
    return R"({"owner":)" + ktvsandbox::CSandboxControl::Quote(strOwner) + R"(,"script":{"hero":)" +
           ktvsandbox::CSandboxControl::Quote(strJid) + R"(,"kind":"cash","instance":null,"seed":11,)"
           R"("join":{"cashGameId":)" + strGame + R"(,"autoSeat":true},"table":{"tableId":)" + strTable +
           R"(,"jid":"t)" + strTable + R"(@game.localhost/1","handJid":"h{hid}@game.localhost/)" + strTable +
           R"(","firstHid":)" + strTable + R"(001,"heroSeat":1,"seats":6,"actSec":60,"blinds":[5,10],)"
           R"("name":"Rowan"},"players":[{"seat":0,"name":"Alva","stack":1000},)"
           R"({"seat":1,"hero":true,"stack":1000},{"seat":2,"name":"Bruno","stack":1000}],)"
           R"("pacing":{"stepMs":0,"handEndMs":0,"heroTimeoutMs":600000},)"
           R"("hands":[{"dealer":2,"pre":["2:fold","0:fold"],"pause":["deal"]}],"afterScript":"end"}})";
}

// The nudge's four countdown digits.
std::string Countdown(libzarn::IStage* pLayout)
{
    return ktvclienttest::promotionswindow::Digits(pLayout, std::string(NUDGE) + "CountdownDigit").substr(0, 4);
}

TEST(TableJackpotNudgeSandbox, AJackpotGameShowsTheNudgeWithItsCountdownAndAfterTheCloseTheNextGameShowsItAgain)
{
    ClientRun run(USER_INDEX, "table-jackpot-nudge");
    // The ticket whose token lets the multiplier launch promotion run.
    run.SetTicketPrefix("J");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strOwner = "table-jackpot-nudge";
    const std::string strJid = run.State().users.at(USER_INDEX).jid;
    control.StopTables(strOwner);
    const std::string strScenario = control.StartTable(Script(strOwner, strJid));
    ASSERT_FALSE(strScenario.empty());
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        Player player(client, control, strJid);
        ASSERT_TRUE(player.WaitLoggedIn()) << run.LogTail();
        control.PushMessage(strJid, "status", JACKPOT_QUEUE);
        ASSERT_TRUE(player.ShowCashGames({"Rowan"})) << "the lobby lists the engine's cash game";
        ASSERT_TRUE(player.ChooseCashGame("Rowan", "$0.05/$0.10"));
        ASSERT_TRUE(player.PressPlay(GAME)) << "Play opens the table\n" << run.LogTail();
        const Player::Table spTable = Player::CashTables(GAME).front();
        libzarn::IStage* pLayout = Player::LayoutOf(spTable);
        ASSERT_NE(pLayout, nullptr);
        EXPECT_EQ(control.TableState(strScenario, "pause:deal", 60s).waiting, "pause:deal");
        EXPECT_FALSE(Player::Shown(pLayout, NUDGE)) << "no jackpot game runs yet";

        // A jackpot game ending in 2 h 5 min 10 s: hours and minutes, the minutes rounded up.
        control.PushMessage(strJid, "status", JackpotGame(2 * 3600 + 5 * 60 + 10));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Player::Shown(pLayout, NUDGE); }, 30s))
            << "the nudge at the table\n" << run.LogTail();
        const std::string strHours = Countdown(pLayout);
        EXPECT_TRUE(strHours == "0206" || strHours == "0205") << strHours;
        // The jackpot is the buy-in times the guaranteed multiplier.
        EXPECT_EQ(Player::TextOf(pLayout, std::string(NUDGE) + "TextJPValue"), "$20");
        EXPECT_EQ(Player::TextOf(pLayout, std::string(NUDGE) + "TextJPGameName"),
                  "Multiplier sit & go at $2: hit within hours");

        // The player closes it.
        EXPECT_TRUE(Player::ClickUntil(pLayout, Player::ById(std::string(NUDGE) + "ButtonClose"),
                                       [&] { return !Player::Shown(pLayout, NUDGE); }, 30s))
            << "the close button hides the nudge";

        // The next jackpot game, ending in 40 min 30 s, shows it again in minutes and seconds.
        control.PushMessage(strJid, "status", JackpotGame(40 * 60 + 30));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Player::Shown(pLayout, NUDGE); }, 30s))
            << "the next jackpot game's nudge\n" << run.LogTail();
        const std::string strMinutes = Countdown(pLayout);
        EXPECT_TRUE(strMinutes.rfind("40", 0) == 0 || strMinutes.rfind("39", 0) == 0) << strMinutes;
        EXPECT_EQ(Player::TextOf(pLayout, std::string(NUDGE) + "TextJPGameName"),
                  "Multiplier sit & go at $2: hit within minutes");
        EXPECT_TRUE(control.TableState(strScenario).errorKinds.empty()) << control.TableState(strScenario).json;
    });
    control.StopTables(strOwner);
    EXPECT_EQ(0, nResult);
}

} // namespace

} // namespace tablejackpotnudgetest
