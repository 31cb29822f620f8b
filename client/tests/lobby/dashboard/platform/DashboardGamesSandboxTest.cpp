// The dashboard's game and ticket tiles in the client run in this process, headless, logged in to the sandbox and
// driven by the mouse. A world's cash table opened from the cash list, one hand played and left: the table wrote
// the game as last played, the last-played tile shows it with the world's player count, and a release on the tile
// opens the table again (the engine records a second join). A cash ticket the server pushes, expiring in two hours,
// shows in the tickets tile with its name and flops left; a release on the tile opens the tickets view on that
// ticket's details; a tournament ticket likewise in the tournament tickets tile, opening the tournaments category.
// A levelled game played likewise shows in the levelled tile.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/services/dashboard/CKtvPokerDashboardViewHelperService.h"
#include "client/services/dashboard/DashboardWidgetTypes.h"
#include "client/services/dashboard/IKtvPokerDashboardViewHelperService.h"
#include "client/services/dashboard/IKtvPokerDashboardViewServiceWidgetProvider.h"
#include "client/tests/lobby/dashboard/platform/support/DashboardClientProbes.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxLobbyPlayer.h"
#include "client/tests/support/platform/CSandboxQuickWorld.h"
#include "client/tests/support/platform/CSandboxTableRecord.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "sandbox/support/CSandboxControl.h"

namespace dashboardgamestest {

namespace {

using ktvclienttest::CSandboxClientViewsRun;
using namespace ktvclienttest::dashboardprobes;
using ClientRun = CSandboxClientViewsRun;
using namespace std::chrono_literals;
namespace ids = talveklobby;

// Player 24: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 23;
constexpr const char* TICKETS_TILE = "lobbyDashboardWidgetCashTickets";
constexpr const char* CASH_TILE = "lobbyDashboardWidgetLastPlayedCash";
// The world's second cash game at 25/50 with its four players (sandbox/world/default.json).
constexpr int CEDAR = 7102;
// The levelled world's levelled cash game (sandbox/world/levelled.json) and its tile.
constexpr int LEVELLED = 7104;
constexpr const char* LEVELLED_TILE = "lobbyDashboardWidgetLastPlayedVortan";

// The cash tickets answer with one ticket expiring two hours from now.
std::string TicketExpiringSoon()
{
    const int64_t llExpires = ktvpokerlib::CDateTimeUtil::GetTimestamp() + 2 * 3600;
    return R"({"tags":["getcgtickets","ok"],"payLoad":{"cgtickets":[[41,"Soon gone",100,2000,)" +
           std::to_string(llExpires) + R"(,750,2,10,{},"active",1735689600,0]]}})";
}

// Player 62: the tournament tickets tile (client/tests/support/README.md).
constexpr size_t TOURNAMENT_USER_INDEX = 61;
constexpr const char* TOURNAMENT_TICKETS_TILE = "lobbyDashboardWidgetTournamentTickets";

// A tournament ticket the server pushes, expiring in two hours.
std::string TournamentTicketExpiringSoon()
{
    const int64_t llExpires = ktvpokerlib::CDateTimeUtil::GetTimestamp() + 2 * 3600;
    return R"({"tags":["notify","tourticketupdate"],"payLoad":{"tourtickets":[[6201,"Last call seat",)" +
           std::to_string(llExpires) + R"(,1000,{"tags":["mtt"]},"active",1735689600]]}})";
}

// A ticket tile's run: the pushed ticket wins tile area 4, its tile shows the ticket, and a release opens the tickets
// view on that ticket's details.
struct STicketTile {
    size_t nUserIndex;
    const char* pszRun;
    std::string strPush;
    int nType;
    const char* pszTile;
    const char* pszName;
    const char* pszExtraText; // a further text of the tile ("" none) and what it reads
    const char* pszExtraValue;
    const char* pszDetails;
    const char* pszLoginAction; // the login's own request that answers the pushed ticket too ("" none)
};

void ExpectTicketTileOpensItsDetails(const STicketTile& tile)
{
    ClientRun run(tile.nUserIndex, tile.pszRun);
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strJid = run.State().users.at(tile.nUserIndex).jid;
    const std::string strTile = tile.pszTile;
    const std::string strDetails = tile.pszDetails;
    const std::string strOwner = std::string(tile.pszRun) + "-" + std::to_string(getpid());
    // A list answer replaces the client's list: the login's own answer holds the ticket too, otherwise the
    // profile's default answer could reach the lobby after the push and stand in for it.
    if (*tile.pszLoginAction)
        control.AddGameRules(R"([{"owner": ")" + strOwner + R"(", "action": ")" + tile.pszLoginAction +
                             R"(", "from": ")" + strJid + R"(", "answers": [{"json": )" + tile.strPush + "}]}]");
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return client.spLobby->IsLoggedIn() && WinnerType(1) == dashboard::DASHBOARD_WIDGET_COMMUNITY; }, 90s));
        control.PushMessage(strJid, "status", tile.strPush);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return WinnerType(4) == tile.nType; }, 30s))
            << "tile area 4: " << WinnerType(4);
        ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(ids::DASHBOARD_BUTTON));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(ids::DASHBOARD_BUTTON)));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, strTile); }, 20s));
        EXPECT_EQ(TextOn(pMain, strTile + "TextName"), tile.pszName);
        if (*tile.pszExtraText) {
            EXPECT_EQ(TextOn(pMain, strTile + tile.pszExtraText), tile.pszExtraValue);
        }
        ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(strTile));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(strTile)));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "lobbyTicketsView"); }, 20s))
            << "the release opens the tickets view";
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, strDetails); }, 20s))
            << "on the details of the tile's ticket";
        EXPECT_EQ(TextOn(pMain, strDetails + "TextTicketName"), tile.pszName);
    });
    if (*tile.pszLoginAction)
        control.RemoveGameRules(strOwner);
    EXPECT_EQ(0, nResult);
}

} // namespace

TEST(DashboardGamesSandbox, ATournamentTicketAboutToExpireShowsAndItsTileOpensItsDetails)
{
    ExpectTicketTileOpensItsDetails({TOURNAMENT_USER_INDEX, "dashboard-tournament-tickets",
                                     TournamentTicketExpiringSoon(),
                                     dashboard::DASHBOARD_WIDGET_TOURNAMENT_TICKETS_TO_EXPIRE, TOURNAMENT_TICKETS_TILE,
                                     "Last call seat", "", "", "lobbyMttTicketDetailsView", ""});
}

TEST(DashboardGamesSandbox, TheTicketAboutToExpireShowsAndItsTileOpensTheTicketsView)
{
    ExpectTicketTileOpensItsDetails({USER_INDEX, "dashboard-tickets", TicketExpiringSoon(),
                                     dashboard::DASHBOARD_WIDGET_CASH_GAME_TICKETS_TO_EXPIRE, TICKETS_TILE, "Soon gone",
                                     "TextFlopsLeft", "8 flops left", "lobbyCashGamesTicketDetailsView",
                                     "getcgtickets"});
}

namespace {

using Player = ktvclienttest::CSandboxLobbyPlayer;

// A game of a quick world's that wins tile area 3 once played: its tile, the kind it shows and its name there.
struct SLastPlayed {
    const char* pszRun;
    const char* pszWorld;
    int nGame;
    int nType;
    const char* pszTile;
    const char* pszName;
};

// The game's table opened by fnOpen (its page's Play), bought in, one hand played and left: the table wrote the game
// as last played, its tile wins tile area 3 and shows the game's name (and what fnShown checks), and a release on
// the tile opens the table again (the engine records a second join).
void ExpectLastPlayedTileOpensTheTableAgain(const SLastPlayed& game, const std::function<bool(Player&)>& fnOpen,
                                            const std::function<void(libzarn::IStage*)>& fnShown)
{
    const ktvclienttest::CSandboxQuickWorld world(game.pszRun, 200, game.pszWorld);
    ASSERT_TRUE(world.Started()) << world.StartOutput();
    const ktvsandbox::CSandboxState state = world.State();
    ktvsandbox::CSandboxControl control(state);
    ClientRun run(state, 0, game.pszRun);
    const std::string strTile = game.pszTile;
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        Player player(client, control, state.users.at(0).jid);
        libzarn::IStage* pMain = client.pMainStage;
        ASSERT_TRUE(player.WaitLoggedIn());
        ASSERT_TRUE(fnOpen(player));
        ASSERT_TRUE(player.BuyIn());
        const std::string strTable = player.WorldTable(game.nGame);
        ASSERT_FALSE(strTable.empty());
        const auto fnOneHand = [&] { return player.TableRecord(strTable).Hands() >= 1; };
        while (!fnOneHand())
            if (player.PlayTurn(4 * 50, fnOneHand).empty())
                break;
        ASSERT_TRUE(fnOneHand()) << "one hand played";
        ASSERT_TRUE(player.Leave());
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return WinnerType(3) == game.nType; }, 30s))
            << "the table wrote the game as last played and its tile won the area: " << WinnerType(3);

        ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(ids::DASHBOARD_BUTTON));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(ids::DASHBOARD_BUTTON)));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, strTile); }, 20s));
        EXPECT_EQ(TextOn(pMain, strTile + "TextGameName"), game.pszName);
        EXPECT_FALSE(TextOn(pMain, strTile + "TextBuyInValue").empty());
        fnShown(pMain);
        const size_t nJoins = player.Requests("jointables").size();
        ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(strTile));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(strTile)));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return player.Requests("jointables").size() > nJoins; }, 30s))
            << "the release opens the game's table, which joins it";
    });
    EXPECT_EQ(0, nResult);
}

} // namespace

TEST(DashboardGamesSandbox, TheGameLastPlayedShowsWithItsPlayersAndItsTileOpensTheTableAgain)
{
    const std::string strPlayers = std::string(CASH_TILE) + "TextPlayersCount";
    ExpectLastPlayedTileOpensTheTableAgain(
        {"dashboard-games", "default.json", CEDAR, dashboard::DASHBOARD_WIDGET_LAST_PLAYED_CASH_GAME, CASH_TILE, "Cedar"},
        [](Player& player) {
            return player.ShowCashGames({"Birch", "Cedar", "Elm"}) && player.ChooseCashGame("Cedar", "$0.25/$0.50") &&
                   player.PressPlay(CEDAR);
        },
        [&](libzarn::IStage* pMain) {
            EXPECT_TRUE(ClientRun::WaitUntil([&] { return TextOn(pMain, strPlayers) == "4"; }, 20s))
                << "the world's four players: " << TextOn(pMain, strPlayers);
        });
}

// The levelled world's game (sandbox/world/levelled.json) from the levelled cash page: the levelled table writes its
// own recently played list, which the levelled tile reads.
TEST(DashboardGamesSandbox, TheLevelledGameLastPlayedShowsInItsOwnTileAndItsTileOpensTheTableAgain)
{
    ExpectLastPlayedTileOpensTheTableAgain(
        {"dashboard-levelled", "levelled.json", LEVELLED, dashboard::DASHBOARD_WIDGET_LAST_PLAYED_VORTAN_CASH_GAME,
         LEVELLED_TILE, "Juniper"},
        [](Player& player) {
            libzarn::IStage* pMain = player.LobbyStage();
            return Player::ClickUntil(pMain, Player::TextIn("lobbyMainSDIContainerMainMenu", "Levelled cash"),
                                      [&] { return Player::Shown(pMain, "lobbyVortan20PlaySubPageButtonPlay"); }) &&
                   player.PressPlay(LEVELLED, "lobbyVortan20PlaySubPageButtonPlay");
        },
        [](libzarn::IStage* pMain) { EXPECT_FALSE(ShownOnStage(pMain, CASH_TILE)) << "no plain cash game was played"; });
}

} // namespace dashboardgamestest
