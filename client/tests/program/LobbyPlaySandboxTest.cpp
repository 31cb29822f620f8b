// The whole client run in this process, headless, against a sandbox of its own serving the default world's games at
// a quick pace, played as a player plays it through the windows' pointer alone: logged in, the lobby's cash list, a
// game's row and Play, the table's buy-in, ten hands (check, else call up to four big blinds, else fold) and the
// table's leave, with the sandbox's record showing every action received once and every hand's chips adding up.
// Beside it the faults a hurried player meets: an action button clicked twice in one frame, a buy-in confirmed
// twice, and a row pressed while the list refreshes under the pointer. Then four sit-and-gos at once, tiled from a
// table's menu and arranged again as each ends, with the hero's stream dropped at a turn in the middle of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxLobbyPlayer.h"
#include "client/tests/support/platform/CSandboxQuickWorld.h"
#include "client/tests/support/platform/CSandboxTableRecord.h"
#include "framework/base/TRect.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"

// This file's helpers in a namespace of their own: other sandbox tests have helpers of the same names.
namespace lobbyplaytest {

namespace {

using ktvclienttest::CSandboxClientViewsRun;
using ktvclienttest::CSandboxLobbyPlayer;
using ktvclienttest::CSandboxQuickWorld;
using ktvclienttest::CSandboxTableRecord;
using ClientRun = CSandboxClientViewsRun;
using Player = CSandboxLobbyPlayer;
using namespace std::chrono_literals;

// The world's second cash game at 25/50, its four players seated with these stacks.
constexpr int CEDAR = 7102;
constexpr long long CEDAR_SEATED = 5000 + 3200 + 4100 + 5000;
constexpr long long CALL_LIMIT = 4 * 50;
constexpr int HANDS = 10;

std::string Joined(const std::vector<std::string>& vecTexts)
{
    std::string strOut;
    for (const std::string& strText : vecTexts)
        strOut += (strOut.empty() ? "" : " | ") + strText;
    return strOut;
}

// A client of a quick world logged in as its player, the cash list shown; fnPlay plays on from there.
class LobbyPlay : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_world.Started()) << m_world.StartOutput(); }

    void Play(const std::function<void(Player&)>& fnPlay)
    {
        ClientRun run(m_state, 0, "lobby-play");
        const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
            Player player(client, m_control, Jid());
            ASSERT_TRUE(player.WaitLoggedIn()) << "logged in, the content area shows its main menu";
            ASSERT_TRUE(player.ShowCashGames({"Birch", "Cedar", "Elm"}))
                << "the cash list shows the world's games: " << Joined(player.CashListTexts());
            fnPlay(player);
        });
        EXPECT_EQ(0, nResult);
    }
    // Cedar's row and Play, then its buy-in confirmed with that many clicks at once.
    static void OpenCedarAndBuyIn(Player& player, int nClicks = 1)
    {
        ASSERT_TRUE(player.ChooseCashGame("Cedar", "$0.25/$0.50")) << "Cedar's row shows its stakes and Play";
        ASSERT_TRUE(player.PressPlay(CEDAR)) << "Play opens Cedar's table";
        ASSERT_TRUE(player.BuyIn(nClicks)) << "the buy-in popup's Buy in seats the hero";
    }
    std::string Jid() const { return m_state.users.at(0).jid; }
    size_t Sent(const std::string& strAction)
    {
        return m_control.GameRequests({{"from", Jid()}, {"action", strAction}}).size();
    }
    // The hero's actions as the sandbox received them, in order, each with the start of its body.
    std::string HeroActionsSent()
    {
        static const std::set<std::string> setVerbs = {"fold", "check", "call", "bet", "all-in"};
        std::string strOut;
        for (const ktvsandbox::SSandboxRecord& record : m_control.GameRequests({{"from", Jid()}})) {
            if (setVerbs.count(record.action))
                strOut += "\n  #" + std::to_string(record.seq) + " " + record.action + " " + record.body.substr(0, 160);
        }
        return strOut;
    }

    const CSandboxQuickWorld m_world{"lobby-play"};
    const ktvsandbox::CSandboxState m_state = m_world.State();
    ktvsandbox::CSandboxControl m_control{m_state};
};

TEST_F(LobbyPlay, ACashGameOpenedFromTheListIsPlayedForTenHandsAndLeft)
{
    std::string strTable;
    size_t nClicks = 0;
    size_t nSentActions = 0;
    Play([&](Player& player) {
        ASSERT_NO_FATAL_FAILURE(OpenCedarAndBuyIn(player));
        strTable = player.WorldTable(CEDAR);
        ASSERT_FALSE(strTable.empty()) << "the join opened a world table";
        // The hands finished, read from the sandbox a few times a second.
        auto tpRead = std::chrono::steady_clock::now();
        int nHands = 0;
        const auto fnEnough = [&] {
            if (std::chrono::steady_clock::now() >= tpRead) {
                nHands = player.TableRecord(strTable).Hands();
                tpRead = std::chrono::steady_clock::now() + 200ms;
            }
            return nHands >= HANDS;
        };
        while (!fnEnough()) {
            const std::string strButton = player.PlayTurn(CALL_LIMIT, fnEnough);
            if (strButton.empty()) {
                ASSERT_TRUE(fnEnough()) << "no turn came after " << nHands << " hands";
                break;
            }
            ++nClicks;
        }
        nSentActions = player.HeroActions();
        ASSERT_TRUE(player.Leave()) << "the table's leave closes it";
    });
    ASSERT_FALSE(strTable.empty());
    const CSandboxTableRecord record(m_control.TableState(strTable, "ended", 30s).json);
    ASSERT_TRUE(record.Valid()) << record.Json();
    EXPECT_EQ(record.Phase(), "ended") << "the leave ended the table";
    EXPECT_GE(record.Hands(), HANDS);
    EXPECT_GT(nClicks, 0u);
    EXPECT_EQ(nSentActions, nClicks) << "one action received for each button clicked: " << HeroActionsSent();
    EXPECT_EQ(record.ErrorKinds(), std::vector<std::string>{}) << "no action refused (twice, late, not the turn)";
    const std::vector<long long> vecBuyIns = record.BuyIns();
    ASSERT_EQ(vecBuyIns.size(), 1u);
    EXPECT_EQ(record.HandsThatDoNotAddUp(CEDAR_SEATED + vecBuyIns[0]), std::vector<std::string>{});
    EXPECT_EQ(Sent("jointables"), 1u);
    EXPECT_EQ(Sent("onestep") + Sent("buyin"), 1u);
    EXPECT_EQ(Sent("leave"), 1u);
}

// The panel answers one turn once, however many clicks a frame brings.
TEST_F(LobbyPlay, AnActionButtonClickedTwiceInOneFrameSendsOneAction)
{
    std::string strTable;
    size_t nSentActions = 0;
    Play([&](Player& player) {
        ASSERT_NO_FATAL_FAILURE(OpenCedarAndBuyIn(player));
        strTable = player.WorldTable(CEDAR);
        const auto fnNever = [] { return false; };
        ASSERT_NE(player.PlayTurn(CALL_LIMIT, fnNever, 2), "") << "a turn came and its button took the clicks";
        // The next turn's action, after the first on the same stream, marks the end.
        ASSERT_NE(player.PlayTurn(CALL_LIMIT, fnNever), "") << "a second turn came";
        nSentActions = player.HeroActions();
    });
    EXPECT_EQ(nSentActions, 2u) << "one action for each turn";
    ASSERT_FALSE(strTable.empty());
    const CSandboxTableRecord record(m_control.TableState(strTable).json);
    EXPECT_EQ(record.ErrorKinds(), std::vector<std::string>{}) << record.Json();
}

// The popup sends one buy-in however often its button is clicked, and the table shows no refusal.
TEST_F(LobbyPlay, ABuyInConfirmedTwiceBuysInOnce)
{
    std::string strTable;
    bool bRefusalShown = true;
    Play([&](Player& player) {
        ASSERT_NO_FATAL_FAILURE(OpenCedarAndBuyIn(player, 2));
        strTable = player.WorldTable(CEDAR);
        // The hero's first turn: the table has taken the buy-in and answered whatever came after it.
        ASSERT_NE(player.PlayTurn(CALL_LIMIT, [] { return false; }), "") << "the hero is dealt in";
        bRefusalShown = Player::Shown(player.TableModal(), "appFullScreenMsgBox") ||
                        Player::Shown(player.TableModal(), "cashGameBuyInPopup");
    });
    EXPECT_FALSE(bRefusalShown) << "no message box and no buy-in popup at the table";
    EXPECT_EQ(Sent("onestep") + Sent("buyin"), 1u);
    ASSERT_FALSE(strTable.empty());
    const CSandboxTableRecord record(m_control.TableState(strTable).json);
    EXPECT_EQ(record.BuyIns().size(), 1u) << record.Json();
    EXPECT_EQ(record.ErrorKinds(), std::vector<std::string>{}) << record.Json();
}

// The lobby's list as the server sends it again with a game at 10/20 put in before Cedar.
std::string CashListWithAlder()
{
    return R"({"tags":["getcashgames","ok"],"payLoad":{"cashgames":[)"
           R"([7101,"Birch","trad","HoldEm","NL",5,10,200,1000,0,"",0],)"
           R"([7199,"Alder","trad","HoldEm","NL",10,20,400,2000,0,"",0],)"
           R"([7102,"Cedar","trad","HoldEm","NL",25,50,1000,5000,0,"",0],)"
           R"([7103,"Elm","trad","HoldEm","NL",100,200,4000,20000,0,"",0]]}})";
}

// The row under the pointer when it was pressed is the one chosen, though the list refreshed before the release
// and another game now stands in its place.
TEST_F(LobbyPlay, ARowPressedWhileTheListRefreshesOpensTheGameThePlayerSaw)
{
    std::vector<std::string> vecTexts;
    Play([&](Player& player) {
        libzarn::IStage* pLobby = player.LobbyStage();
        const auto at = Player::PressOn(pLobby, Player::TextIn("lobbyCashGamesPlaySubPageGamesListView", "Cedar"));
        ASSERT_TRUE(at.has_value()) << "Cedar's row is shown";
        m_control.PushMessage(player.HeroAddress(), m_state.jids.at("statusjid"), CashListWithAlder());
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            vecTexts = player.CashListTexts();
            return std::find(vecTexts.begin(), vecTexts.end(), "Alder") != vecTexts.end();
        })) << "the list refreshes: " << Joined(vecTexts);
        Player::ReleaseAt(pLobby, *at);
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return Player::Shown(pLobby, "lobbyCashGamesPlaySubPageButtonPlay") &&
                   (Player::Shown(pLobby, Player::TextIn("lobbyCashGamesPlaySubPagePanel", "$0.25/$0.50")) ||
                    Player::Shown(pLobby, Player::TextIn("lobbyCashGamesPlaySubPagePanel", "$0.10/$0.20")));
        })) << "the release chose a game: " << Joined(player.CashListTexts());
        EXPECT_TRUE(Player::Shown(pLobby, Player::TextIn("lobbyCashGamesPlaySubPagePanel", "$0.25/$0.50")))
            << "the panel shows Cedar's stakes";
        EXPECT_TRUE(player.PressPlay(CEDAR)) << "Play opens Cedar's table";
        const auto vecJoins = m_control.GameRequests({{"from", Jid()}, {"action", "jointables"}}, 1, 30s);
        ASSERT_EQ(vecJoins.size(), 1u);
        EXPECT_NE(vecJoins[0].body.find("[" + std::to_string(CEDAR) + "]"), std::string::npos) << vecJoins[0].body;
    });
}

// Whether the texts shown hold the hero's finishing place: first (the win) or the place the table gave.
bool ShowsPlace(const std::vector<std::string>& vecTexts, int nPlace)
{
    const std::string strPlace = nPlace == 1 ? "first place" : "place " + std::to_string(nPlace);
    return std::any_of(vecTexts.begin(), vecTexts.end(),
                       [&](const std::string& strText) { return strText.find(strPlace) != std::string::npos; });
}

// The frames of the tables' windows on the screen, those that have one.
std::vector<libzarn::TRect<int>> Frames(const std::vector<Player::Table>& vecTables)
{
    std::vector<libzarn::TRect<int>> vecFrames;
    for (const Player::Table& spTable : vecTables) {
        if (const auto frame = Player::WindowFrame(spTable))
            vecFrames.push_back(*frame);
    }
    return vecFrames;
}

bool AnyOverlap(const std::vector<libzarn::TRect<int>>& vecFrames)
{
    for (size_t i = 0; i < vecFrames.size(); ++i) {
        for (size_t j = i + 1; j < vecFrames.size(); ++j) {
            const libzarn::TRect<int>& a = vecFrames[i];
            const libzarn::TRect<int>& b = vecFrames[j];
            if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                return true;
        }
    }
    return false;
}

std::string Described(const std::vector<libzarn::TRect<int>>& vecFrames)
{
    std::string strOut;
    for (const libzarn::TRect<int>& frame : vecFrames)
        strOut += "(" + std::to_string(frame.left) + "," + std::to_string(frame.top) + ")-(" +
                  std::to_string(frame.right) + "," + std::to_string(frame.bottom) + ") ";
    return strOut;
}

// The nine-seat sit-and-go registered four times in one buy-in: four tables open and are tiled through a table's
// menu, each is played with the same policy to its end, where the table shows the hero's finishing place. The
// tables are arranged again each time a sit-and-go ends, and once the hero has played a few turns the sandbox
// drops the hero's stream at a turn: the client logs in again and the table shows that hand and its turn again.
TEST_F(LobbyPlay, FourSitAndGosRegisteredAtOnceArePlayedToTheirEnds)
{
    constexpr int NINE_SEATS = 7203;
    constexpr size_t TABLES = 4;
    // Turns played before the stream is dropped: each table has dealt a few hands.
    constexpr size_t CLICKS_BEFORE_DROP = 8;
    std::vector<std::string> vecIds;
    size_t nClicks = 0;
    size_t nSentActions = 0;
    size_t nArrangedAtEnds = 0;
    std::string strHandDropped;
    std::string strHandResumed;
    Play([&](Player& player) {
        ASSERT_TRUE(player.RegisterSitAndGos("9 players", "$5", "$20", NINE_SEATS, static_cast<int>(TABLES)))
            << "the buy-in's fourth count button and Play open four tables";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return (vecIds = player.WorldTables(NINE_SEATS)).size() >= TABLES; }));
        ASSERT_TRUE(Player::ArrangeTables(player.SitAndGoTables().front(), 2, 2))
            << "the table's menu opens the tiling popup and its grid and Fit to grid close it";
        std::vector<libzarn::TRect<int>> vecFrames;
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            vecFrames = Frames(player.SitAndGoTables());
            return vecFrames.size() == TABLES && !AnyOverlap(vecFrames);
        }, 30s)) << "the four windows take places apart: " << Described(vecFrames);
        auto tpRead = std::chrono::steady_clock::now();
        size_t nEnded = 0;
        const auto fnRead = [&] {
            if (std::chrono::steady_clock::now() >= tpRead) {
                nEnded = static_cast<size_t>(std::count_if(vecIds.begin(), vecIds.end(), [&](const std::string& strId) {
                    return !player.TableRecord(strId).Winner().empty();
                }));
                tpRead = std::chrono::steady_clock::now() + 500ms;
            }
            return nEnded;
        };
        // A table still playing for the hero, whose menu no finish covers (the play-again popup on the table or
        // the message box over it).
        const auto fnEnded = [](const Player::Table& spTable) {
            return Player::Shown(Player::ModalOf(spTable), "appFullScreenMsgBox") ||
                   Player::Shown(Player::LayoutOf(spTable), "zentrixPlayAgainPopup");
        };
        const auto fnPlaying = [&]() -> Player::Table {
            for (const Player::Table& spTable : player.SitAndGoTables()) {
                if (!fnEnded(spTable))
                    return spTable;
            }
            return nullptr;
        };
        // Arranges the tables from one still playing; one that ends while its menu opens gives way to the next.
        const auto fnArrangeFromPlaying = [&] {
            for (size_t nTry = 0; nTry < TABLES; ++nTry) {
                const Player::Table spTable = fnPlaying();
                if (!spTable)
                    return true;
                if (Player::ArrangeTables(spTable, 2, 2))
                    return true;
                if (!fnEnded(spTable))
                    return false;
            }
            return false;
        };
        size_t nEndsArranged = 0;
        bool bDropped = false;
        const auto tpEnd = std::chrono::steady_clock::now() + 400s;
        while (fnRead() < TABLES && std::chrono::steady_clock::now() < tpEnd) {
            if (nEnded > nEndsArranged) {
                nEndsArranged = nEnded;
                if (fnPlaying()) {
                    EXPECT_TRUE(fnArrangeFromPlaying()) << "the tables arranged again at an end";
                    ++nArrangedAtEnds;
                }
            }
            if (!bDropped && nClicks >= CLICKS_BEFORE_DROP) {
                // The drop comes at a turn with no action on its way: every click so far has been decided by its
                // panel and has reached the server (an action written just before the drop is lost with the
                // stream, and its turn shown again).
                nClicks += player.LateClicksDecided(30s);
                ASSERT_TRUE(ClientRun::WaitUntil([&] { return player.HeroActions() >= nClicks; }, 30s))
                    << "a clicked action never reached the server: " << player.HeroActions() << " of " << nClicks;
                const std::vector<Player::Table> vecTables = player.SitAndGoTables();
                const auto itTurn = std::find_if(vecTables.begin(), vecTables.end(), [&](const Player::Table& spTable) {
                    return !player.TurnShownAt(spTable, CALL_LIMIT).empty();
                });
                if (itTurn != vecTables.end() && !player.AnyLateClick()) {
                    bDropped = true;
                    const Player::Table spDropped = *itTurn;
                    strHandDropped = Player::HandNumberShown(spDropped);
                    long nSeq = 0;
                    for (const auto& record : m_control.GameRequests({{"from", Jid()}}))
                        nSeq = std::max(nSeq, record.seq);
                    m_control.DropStream(player.HeroAddress(), "");
                    const auto vecAsked = m_control.GameRequests(
                        {{"from", Jid()}, {"action", "getbuyins"}, {"after", std::to_string(nSeq)}}, 1, 90s);
                    ASSERT_FALSE(vecAsked.empty()) << "the client logs in again and asks for the hero's tables";
                    ASSERT_TRUE(ClientRun::WaitUntil([&] {
                        strHandResumed = Player::HandNumberShown(spDropped);
                        return strHandResumed == strHandDropped && !player.TurnShownAt(spDropped, CALL_LIMIT).empty();
                    }, 60s)) << "the table shows hand " << strHandDropped << " and its turn again, not "
                             << strHandResumed;
                    continue;
                }
            }
            const size_t nActed = player.PlayTurnsAt(player.SitAndGoTables(), CALL_LIMIT);
            nClicks += nActed;
            if (nActed == 0)
                std::this_thread::sleep_for(20ms);
        }
        ASSERT_EQ(fnRead(), TABLES) << "every sit-and-go has its winner";
        EXPECT_TRUE(bDropped) << "the stream was dropped at a turn";
        // A click whose decision came after its play's wait counts once it has come, its action with it.
        nClicks += player.LateClicksDecided(60s);
        ClientRun::WaitUntil([&] { return player.HeroActions() >= nClicks; }, 30s);
        nSentActions = player.HeroActions();
        for (size_t i = 0; i < TABLES; ++i) {
            const int nPlace = player.TableRecord(vecIds[i]).HeroPlace();
            std::vector<std::string> vecTexts;
            EXPECT_TRUE(ClientRun::WaitUntil([&] {
                // The play-again popup, or the message box where the table could not make it.
                vecTexts.clear();
                for (const auto& spTable : player.SitAndGoTables()) {
                    std::vector<std::string> vecShown =
                        Player::ShownTexts(Player::LayoutOf(spTable), "zentrixPlayAgainPopup");
                    const std::vector<std::string> vecBox =
                        Player::ShownTexts(Player::ModalOf(spTable), "appFullScreenMsgBox");
                    vecShown.insert(vecShown.end(), vecBox.begin(), vecBox.end());
                    if (ShowsPlace(vecShown, nPlace))
                        return true;
                    vecTexts.insert(vecTexts.end(), vecShown.begin(), vecShown.end());
                    vecTexts.push_back("/");
                }
                return false;
            }, 30s)) << "a table shows the hero's place " << nPlace << ": " << Joined(vecTexts);
        }
    });
    EXPECT_FALSE(strHandDropped.empty()) << "the table showed its hand number at the drop";
    EXPECT_GT(nArrangedAtEnds, 0u) << "the tables were arranged as a sit-and-go ended";
    EXPECT_EQ(nSentActions, nClicks) << "one action received for each button clicked: " << HeroActionsSent();
    for (const std::string& strId : vecIds) {
        const CSandboxTableRecord record(m_control.TableState(strId).json);
        EXPECT_FALSE(record.Winner().empty()) << record.Json();
        EXPECT_GT(record.HeroPlace(), 0) << record.Json();
        EXPECT_EQ(record.ErrorKinds(), std::vector<std::string>{}) << record.Json();
    }
}

} // namespace

} // namespace lobbyplaytest
