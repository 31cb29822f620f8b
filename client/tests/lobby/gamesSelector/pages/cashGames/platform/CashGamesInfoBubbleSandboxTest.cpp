// The cash games page's info bubble as a player meets it, in the client run in this process, headless, logged in to
// the sandbox and driven by the pointer: while today's daily special is at the page's hold'em games (the server's
// schedule, at a cash game the server lists as a special's), the chosen game's panel shows the info button; its
// click opens the bubble to the button's left with the event's hours (its reference frame), a second click keeps it,
// and the pointer leaving the button closes it; the pointer over the button opens it too, and a press elsewhere
// closes it.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>

#include <standin/headless.h>

#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxLobbyPlayer.h"
#include "client/tests/support/platform/SandboxDailySpecials.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/stage/IStage.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "sandbox/support/CSandboxControl.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace cashgamesinfobubbletest {
namespace {

using namespace std::chrono_literals;
using ClientRun = ktvclienttest::CSandboxClientViewsRun;
using Player = ktvclienttest::CSandboxLobbyPlayer;

// Player 110: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 109;
const std::string REFERENCE_DIR =
    std::string(KTV_SOURCE_DIR) + "/client/tests/lobby/gamesSelector/pages/cashGames/platform/reference";

// The special's cash game, as the server lists it for this player only.
constexpr int GAME = 11001;
constexpr const char* GAME_NAME = "Hornbeam";
constexpr const char* BUTTON = "lobbyCashGamesPlaySubPageButtonDailySpecialsPromoInfo";
constexpr const char* BUBBLE = "lobbyCashGamesPlaySubPageInfoBubbleView";
constexpr const char* BUBBLE_TEXT = "lobbyCashGamesPlaySubPageInfoBubbleViewTextField";

// Today's special at the game from nStart, and the cash games list, whose game carries the daily-special flag (2).
std::string Rules(const std::string& strOwner, const std::string& strJid, int64_t nStart)
{
    const std::string strWho = R"({"owner":)" + ktvsandbox::CSandboxControl::Quote(strOwner) + R"(,"from":)" +
                               ktvsandbox::CSandboxControl::Quote(strJid);
    return "[" + strWho + R"(,"action":"getdailyspecials","answers":[{"json":)" + ktvclienttest::DailySpecialsSchedule(GAME, nStart) + "}]}," + strWho +
           R"(,"action":"getcashgames","to":"status","answers":[{"json":{"tags":["getcashgames","ok"],)"
           R"("payLoad":{"cashgames":[[)" + std::to_string(GAME) + R"(,")" + GAME_NAME +
           R"(","trad","HoldEm","NL",5,10,200,1000,6,"",2]]}}}]}])";
}

// One click on the object once it is laid out (a click given while a layout is pending is none, and is given again).
bool ClickOnce(libzarn::IStage* pStage, const ClientRun::FnFind& fnFind)
{
    return ClientRun::WaitUntil([&] {
        Player::SettledRect(pStage, fnFind);
        return Player::ClickOn(pStage, fnFind);
    }, 30s);
}

// The pointer moved onto the middle of the laid-out object, without a click.
bool MoveOnto(libzarn::IStage* pStage, const ClientRun::FnFind& fnFind)
{
    const std::optional<libzarn::TRect<int>> rect = Player::SettledRect(pStage, fnFind);
    libzarn::ZarneloWindow* pNative = Player::NativeWindowOf(pStage);
    if (!rect || !pNative)
        return false;
    standin::headless::InjectMouse(pNative, standin::ui::EventType::MouseMoved, (rect->left + rect->right) / 2,
                                   (rect->top + rect->bottom) / 2);
    return true;
}

// Whether the bubble shows, placed, within the time.
bool BubbleShows(const ClientRun::SClient& client)
{
    libzarn::IStage* pMain = client.pMainStage;
    return ClientRun::WaitUntil([&] { return Player::Shown(pMain, BUBBLE); }, 30s) &&
           !ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(BUBBLE)));
}

bool BubbleHides(libzarn::IStage* pMain)
{
    return ClientRun::WaitUntil([&] { return !Player::Shown(pMain, BUBBLE); }, 30s);
}

// The bubble still shows once two more frames were presented.
bool BubbleStays(const ClientRun::SClient& client)
{
    ClientRun::FreshFrame(client.pNative);
    ClientRun::FreshFrame(client.pNative);
    return Player::Shown(client.pMainStage, BUBBLE);
}

TEST(CashGamesInfoBubbleSandbox, TheInfoButtonOfTodaysSpecialOpensItsBubbleWithTheHoursAndClicksCloseIt)
{
    ClientRun run(USER_INDEX, "cash-info-bubble");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strJid = run.State().users.at(USER_INDEX).jid;
    const std::string strOwner = "cash-info-bubble-" + std::to_string(getpid());
    const int64_t nStart = ktvpokerlib::CDateTimeUtil::GetTimestamp() - 600;
    control.AddGameRules(Rules(strOwner, strJid, nStart));
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        Player player(client, control, strJid);
        ASSERT_TRUE(player.WaitLoggedIn());
        ASSERT_TRUE(ClientRun::WaitUntil(ktvclienttest::DailySpecialsRun)) << "today's special runs\n" << run.LogTail();
        ASSERT_TRUE(player.ShowCashGames({GAME_NAME})) << "the cash games page lists the special's game";
        ASSERT_TRUE(player.ChooseCashGame(GAME_NAME, "$0.05/$0.10"));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Player::Shown(pMain, BUTTON); }, 20s))
            << "the chosen game's panel shows the special's info button";
        EXPECT_FALSE(Player::Shown(pMain, BUBBLE));

        // Its click opens the bubble with the event's hours, to the button's left, where the panel has room.
        const ClientRun::FnFind fnButton = Player::ById(BUTTON);
        const ClientRun::FnFind fnElsewhere = Player::ById("lobbyCashGamesPlaySubPageTextGameTypeLogo");
        ASSERT_TRUE(ClickOnce(pMain, fnButton));
        ASSERT_TRUE(BubbleShows(client)) << run.LogTail();
        EXPECT_TRUE(BubbleStays(client)) << "the click on the button keeps the bubble it opened";
        const std::string strText = Player::TextOf(pMain, BUBBLE_TEXT);
        EXPECT_EQ(strText.rfind("Today's special at these tables runs from ", 0), 0u) << strText;
        for (int64_t nMoment : {nStart, nStart + 4200}) {
            const std::string strTime =
                ktvpokerlib::CDateTimeUtil::FormatTimestamp(nMoment, "%H:%M", true, false, true).c_str();
            EXPECT_NE(strText.find(strTime), std::string::npos) << strTime << " in " << strText;
        }
        const libzarn::TRect<int> button = ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(BUTTON));
        const libzarn::TRect<int> bubble = ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(BUBBLE));
        EXPECT_LT(bubble.left, button.left);
        EXPECT_LE(bubble.right, button.right);
        EXPECT_GT(bubble.right, button.left) << "the bubble overlaps the button's left part";
        EXPECT_LT(bubble.top, button.bottom);
        EXPECT_GT(bubble.bottom, button.top);
        // Its panel and its text's first line, above the hours, which follow the clock.
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "lobby-cash-info-bubble",
                                            {bubble.left, bubble.top, bubble.right, bubble.top + 54}),
                  "");

        // A second click on the button keeps it; the pointer leaving the button closes it and the text goes.
        ASSERT_TRUE(ClickOnce(pMain, fnButton));
        EXPECT_TRUE(BubbleStays(client)) << "a press on the bubble's own button keeps it";
        ASSERT_TRUE(MoveOnto(pMain, fnElsewhere));
        EXPECT_TRUE(BubbleHides(pMain)) << "the pointer left the button";
        EXPECT_EQ(Player::TextOf(pMain, BUBBLE_TEXT), "") << "a closed bubble holds no text";
        // On the desktop the pointer over the button opens it too; a press elsewhere closes it.
        ASSERT_TRUE(MoveOnto(pMain, fnButton));
        ASSERT_TRUE(BubbleShows(client)) << "the pointer over the button";
        EXPECT_TRUE(Player::Shown(pMain, BUTTON));
        ASSERT_TRUE(ClickOnce(pMain, fnElsewhere));
        EXPECT_TRUE(BubbleHides(pMain)) << "a press elsewhere";
    });
    control.RemoveGameRules(strOwner);
    EXPECT_EQ(0, nResult);
}

} // namespace
} // namespace cashgamesinfobubbletest
