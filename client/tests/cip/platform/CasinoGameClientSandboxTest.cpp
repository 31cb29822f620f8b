// A casino game played from a cash table of the whole client, run in this process against the sandbox with a
// player whose casino the sandbox's games service holds: after the login the games list fills, the lobby shows its
// casino button and the table its game tile; the tile's click opens the web game in a window of its own, which asks
// the launcher for the game's start, shows the game's page drawn by the browser (read back from the window's
// frames) and goes at the page's way home (the close address) or at the window's close, the client then asking for
// the balance and the free spins. The casino lobby, opened by the lobby's casino button, shows the games of each
// category in a grid, and a click on a game there plays it in its own window too.

#include <gtest/gtest.h>

#include <standin/cef.h>
#include <standin/headless.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include "client/cip/CKtvCIPWebGame.h"
#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/tests/support/platform/CSandboxLobbyPlayer.h"
#include "client/tests/support/platform/SandboxCashTableScripts.h"
#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/stage/CStage.h"
#include "framework/stage/IStage.h"

namespace casinogameclienttest {

namespace {

using ktvclienttest::CSandboxClientViewsRun;
using ClientRun = CSandboxClientViewsRun;
using Player = ktvclienttest::CSandboxLobbyPlayer;
using namespace std::chrono_literals;

// Players 103 and 107: no other test logs in with them (client/tests/support/README.md).
constexpr size_t USER_INDEX = 102;
constexpr size_t LOBBY_USER_INDEX = 106;
constexpr int GAME = 10301;
constexpr int TABLE = 103017;
constexpr const char* GAME_ID = "casinoslot";
constexpr const char* TILE = "tableCIPWidgetCtrl0";
constexpr const char* LAUNCHER = "/poker/token/getcipgamelauncher";

// The player's casino at the sandbox: one game on the home category, which the table's tiles show.
std::string CasinoSeed(const std::string& strPlayer, bool bGames)
{
    const std::string strPlayerMember = R"({"playerid":)" + ktvsandbox::CSandboxControl::Quote(strPlayer);
    if (!bGames)
        return strPlayerMember + "}";
    return strPlayerMember + R"(,"games":[{"gameid":")" + GAME_ID +
           R"(","fullname":"Casino Slot","tags":[["home",1]]}]})";
}

// The casino lobby's player: two games on the home category, one of them also on the table games' category.
std::string LobbyCasinoSeed(const std::string& strPlayer, bool bGames)
{
    const std::string strPlayerMember = R"({"playerid":)" + ktvsandbox::CSandboxControl::Quote(strPlayer);
    if (!bGames)
        return strPlayerMember + "}";
    return strPlayerMember + R"(,"games":[{"gameid":")" + GAME_ID +
           R"(","fullname":"Casino Slot","tags":[["home",1]]},{"gameid":"luckycards","fullname":"Lucky Cards",)"
           R"("tags":[["home",2],["table",1]]}]})";
}

// The open web game, null while there is none.
std::shared_ptr<CKtvCIPWebGame> OpenWebGame()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CGameModulesManager* pModules = pBoss ? pBoss->GetGameModulesManager() : nullptr;
    const int nCount = pModules ? static_cast<int>(pModules->GetActiveGameModulesCount()) : 0;
    for (int i = 0; i < nCount; ++i)
        if (auto spGame = std::dynamic_pointer_cast<CKtvCIPWebGame>(pModules->GetGameModuleInstanceByIndex(i)))
            return spGame;
    return nullptr;
}

// Whether a fresh frame of the window shows, inside the rectangle, a pixel far from the colour at its top-left
// corner: something (a text) is drawn there.
bool InkIn(libzarn::ZarneloWindow* pNative, const libzarn::TRect<int>& rect)
{
    const auto frame = ClientRun::FreshFrame(pNative);
    if (!frame || ClientRun::IsEmpty(rect) || rect.left < 0 || rect.top < 0 || rect.right > frame->width ||
        rect.bottom > frame->height)
        return false;
    const auto corner = frame->Pixel(rect.left, rect.top);
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            for (int c = 0; c < 3; ++c)
                if (std::abs(static_cast<int>(frame->Pixel(x, y)[c]) - static_cast<int>(corner[c])) > 80)
                    return true;
    return false;
}

long LastRequestSeq(ktvsandbox::CSandboxControl& control, const std::string& strJid)
{
    long nLast = 0;
    for (const ktvsandbox::SSandboxRecord& record : control.GameRequests({{"from", strJid}}))
        nLast = std::max(nLast, record.seq);
    return nLast;
}

// How the player leaves the game shown in its window (the page's web stage, the window).
using FnLeave = std::function<void(libzarn::CStage* pWeb, libzarn::ZarneloWindow* pGameNative)>;

// The player's click on the table's casino tile opens the game, which asks the launcher for the player's game and
// shows its page, drawn by the browser, in a window of its own; the player leaves it as fnLeave does, and the game
// goes: the client then asks for the balance and the free spins.
void PlayFromTheTile(const ClientRun& run, const ClientRun::SClient& client, ktvsandbox::CSandboxControl& control,
                     libzarn::IStage* pLayout, const FnLeave& fnLeave)
{
    const ktvsandbox::SSandboxUser& user = run.State().users.at(USER_INDEX);
    const size_t nLaunchesBefore = control.HttpRequests({{"method", "POST"}, {"path", LAUNCHER}}).size();
    std::shared_ptr<CKtvCIPWebGame> spGame;
    ASSERT_TRUE(Player::ClickUntil(pLayout, Player::ById(TILE), [&] { return (spGame = OpenWebGame()) != nullptr; }))
        << "the tile launches the game\n" << run.LogTail();
    const auto vecLaunches =
        control.HttpRequests({{"method", "POST"}, {"path", LAUNCHER}}, nLaunchesBefore + 1, 30s);
    ASSERT_GT(vecLaunches.size(), nLaunchesBefore) << "the launcher is asked\n" << run.LogTail();
    EXPECT_NE(vecLaunches.back().body.find(std::string(R"("gameid":")") + GAME_ID + "\""), std::string::npos)
        << vecLaunches.back().body;
    EXPECT_NE(vecLaunches.back().body.find(R"("playerid":)" + ktvsandbox::CSandboxControl::Quote(user.username)),
              std::string::npos)
        << vecLaunches.back().body;

    // The game's page shows in a window of its own once it first stopped loading.
    libzarn::CStage* pWeb = nullptr;
    ASSERT_TRUE(ClientRun::WaitUntil([&] { return (pWeb = spGame->GetWebStage()) != nullptr; }, 30s));
    libzarn::ZarneloWindow* pGameNative = Player::NativeWindowOf(pWeb);
    ASSERT_NE(pGameNative, nullptr);
    EXPECT_NE(pGameNative, client.pNative) << "a window of its own";
    EXPECT_NE(pGameNative, Player::NativeWindowOf(pLayout)) << "not the table's";
    ASSERT_TRUE(ClientRun::WaitUntil([&] { return Player::Shown(pWeb, CKtvCIPWebGame::WEB_VIEW_ID); }, 60s))
        << "the page is shown\n" << run.LogTail();
    const libzarn::TRect<int> web = ClientRun::BoundsOf(pWeb, ClientRun::ById(CKtvCIPWebGame::WEB_VIEW_ID));
    ASSERT_FALSE(ClientRun::IsEmpty(web));
    // The page's yellow block lies 20 px into the web view on the page's green.
    EXPECT_TRUE(ClientRun::WaitUntil([&] {
        const auto frame = ClientRun::FreshFrame(pGameNative);
        return frame && ClientRun::IsColourAt(*frame, web.left + 120, web.top + 70, 0xFFD000) &&
               ClientRun::IsColourAt(*frame, web.left + 300, web.top + 200, 0x00A050);
    }, 60s)) << "the browser draws the game's page in its window\n" << run.LogTail();

    const long nAfter = LastRequestSeq(control, user.jid);
    spGame.reset();
    fnLeave(pWeb, pGameNative);
    EXPECT_TRUE(ClientRun::WaitUntil([&] { return OpenWebGame() == nullptr; }, 30s))
        << "the game closes\n" << run.LogTail();
    for (const char* pszAction : {"getbalance", "getcipfreespins"})
        EXPECT_FALSE(control
                         .GameRequests({{"from", user.jid}, {"action", pszAction}, {"after", std::to_string(nAfter)}},
                                       1, 30s)
                         .empty())
            << pszAction << " after the game\n" << run.LogTail();
}

// The game's window once it shows its page; null when it does not.
libzarn::ZarneloWindow* GameWindowShown(const ClientRun& run, const std::shared_ptr<CKtvCIPWebGame>& spGame)
{
    libzarn::CStage* pWeb = nullptr;
    if (!ClientRun::WaitUntil([&] { return (pWeb = spGame->GetWebStage()) != nullptr; }, 30s) ||
        !ClientRun::WaitUntil([&] { return Player::Shown(pWeb, CKtvCIPWebGame::WEB_VIEW_ID); }, 60s)) {
        ADD_FAILURE() << "the game's page is shown\n" << run.LogTail();
        return nullptr;
    }
    return Player::NativeWindowOf(pWeb);
}

} // namespace

TEST(CasinoGameClientSandbox, ATablesCasinoTileOpensTheWebGameInItsOwnWindowWhichGoesAtItsHomeOrItsWindowsClose)
{
    ClientRun run(USER_INDEX, "casino-table-game");
    run.SetWebViews(true);
    ktvsandbox::CSandboxControl control(run.State());
    const ktvsandbox::SSandboxUser& user = run.State().users.at(USER_INDEX);
    // The browser trusts the sandbox's server by its key alone.
    standin::cef::chromium::AddLaunchSwitch("ignore-certificate-errors-spki-list", run.State().serverSpki);
    control.Call("POST", "/_sandbox/casino/seed", CasinoSeed(user.username, true));
    const std::string strOwner = "casino-table-game";
    control.StopTables(strOwner);
    ASSERT_FALSE(
        control.StartTable(ktvclienttest::WaitingCashTableScript(strOwner, user.jid, GAME, TABLE, 13, "Juniper"))
            .empty());
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        Player player(client, control, user.jid);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return client.spLobby->IsLoggedIn(); }, 90s)) << run.LogTail();
        // The games list filled: the lobby shows its casino button.
        EXPECT_TRUE(ClientRun::WaitUntil(
            [&] { return Player::Shown(client.pMainStage, talveklobby::CASINO_LOBBY_BUTTON); }, 30s))
            << "the casino is available\n" << run.LogTail();
        ASSERT_TRUE(player.ShowCashGames({"Juniper"})) << "the lobby lists the engine's cash game";
        ASSERT_TRUE(player.ChooseCashGame("Juniper", "$0.05/$0.10"));
        ASSERT_TRUE(player.PressPlay(GAME)) << "Play opens the table\n" << run.LogTail();
        const Player::Table spTable = Player::CashTables(GAME).front();
        libzarn::IStage* pLayout = Player::LayoutOf(spTable);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Player::Shown(pLayout, TILE); }, 30s))
            << "the table shows the home category's game on its tile\n" << run.LogTail();
        EXPECT_FALSE(Player::Shown(pLayout, "tableCIPWidgetCtrl1")) << "one game, one tile";
        EXPECT_EQ(OpenWebGame(), nullptr);

        // The test page goes to its home address on a click: the close address the game gave it.
        ASSERT_NO_FATAL_FAILURE(PlayFromTheTile(run, client, control, pLayout,
                                                [](libzarn::CStage* pWeb, libzarn::ZarneloWindow* pGameNative) {
            EXPECT_TRUE(ClientRun::ClickOn(pGameNative, pWeb, ClientRun::ById(CKtvCIPWebGame::WEB_VIEW_ID)));
        }));
        // Opened again, the game goes with its window's close.
        ASSERT_NO_FATAL_FAILURE(PlayFromTheTile(run, client, control, pLayout,
                                                [](libzarn::CStage*, libzarn::ZarneloWindow* pGameNative) {
            standin::headless::UserClose(pGameNative);
        }));
    });
    control.Call("POST", "/_sandbox/casino/seed", CasinoSeed(user.username, false));
    control.StopTables(strOwner);
    EXPECT_EQ(0, nResult);
}

TEST(CasinoLobbyClientSandbox, TheCasinoButtonOpensTheLobbysGamesGridWhoseGameClickPlaysItAndClosesIt)
{
    ClientRun run(LOBBY_USER_INDEX, "casino-lobby-game");
    run.SetWebViews(true);
    ktvsandbox::CSandboxControl control(run.State());
    const ktvsandbox::SSandboxUser& user = run.State().users.at(LOBBY_USER_INDEX);
    standin::cef::chromium::AddLaunchSwitch("ignore-certificate-errors-spki-list", run.State().serverSpki);
    control.Call("POST", "/_sandbox/casino/seed", LobbyCasinoSeed(user.username, true));
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return client.spLobby->IsLoggedIn(); }, 90s)) << run.LogTail();
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Player::Shown(pMain, talveklobby::CASINO_LOBBY_BUTTON); }, 30s))
            << "the casino is available\n" << run.LogTail();
        EXPECT_FALSE(Player::Shown(pMain, "cipLobbyView"));

        // The player presses the casino button: the casino lobby shows the featured games, each cell its name.
        const auto fnButton = Player::ById(talveklobby::CASINO_LOBBY_BUTTON);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Player::SettledRect(pMain, fnButton).has_value(); }, 30s));
        ASSERT_TRUE(Player::ClickOn(pMain, fnButton));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Player::Shown(pMain, "cipLobbyView"); }, 30s))
            << "the casino lobby opens\n" << run.LogTail();
        for (const char* pszName : {"Casino Slot", "Lucky Cards"}) {
            SCOPED_TRACE(pszName);
            const auto fnName = Player::TextIn("cipLobbyView", pszName);
            ASSERT_TRUE(ClientRun::WaitUntil([&] { return Player::Shown(pMain, fnName); }, 30s)) << run.LogTail();
            std::optional<libzarn::TRect<int>> rect;
            ASSERT_TRUE(ClientRun::WaitUntil([&] { return (rect = Player::SettledRect(pMain, fnName)).has_value(); }, 30s));
            EXPECT_TRUE(ClientRun::WaitUntil([&] { return InkIn(client.pNative, *rect); }, 30s))
                << "the game's name is drawn in its cell";
        }
        const std::vector<std::string> vecTabs = Player::ShownTexts(pMain, "cipLobbyViewPagesSelector");
        EXPECT_EQ(vecTabs, (std::vector<std::string>{"FEATURED", "TABLE GAMES"}))
            << "a tab for each configured category the player's games have";
        EXPECT_EQ(OpenWebGame(), nullptr);

        // A click on the game's cell plays it in a window of its own, which the player closes.
        const size_t nLaunchesBefore = control.HttpRequests({{"method", "POST"}, {"path", LAUNCHER}}).size();
        std::shared_ptr<CKtvCIPWebGame> spGame;
        ASSERT_TRUE(Player::ClickUntil(pMain, Player::TextIn("cipLobbyView", "Casino Slot"),
                                       [&] { return (spGame = OpenWebGame()) != nullptr; }))
            << "the cell launches the game\n" << run.LogTail();
        const auto vecLaunches = control.HttpRequests({{"method", "POST"}, {"path", LAUNCHER}}, nLaunchesBefore + 1, 30s);
        ASSERT_GT(vecLaunches.size(), nLaunchesBefore) << "the launcher is asked\n" << run.LogTail();
        EXPECT_NE(vecLaunches.back().body.find(std::string(R"("gameid":")") + GAME_ID + "\""), std::string::npos)
            << vecLaunches.back().body;
        libzarn::ZarneloWindow* pGameNative = GameWindowShown(run, spGame);
        ASSERT_NE(pGameNative, nullptr);
        EXPECT_NE(pGameNative, client.pNative) << "a window of its own";
        spGame.reset();
        standin::headless::UserClose(pGameNative);
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return OpenWebGame() == nullptr; }, 30s))
            << "the game closes\n" << run.LogTail();

        // The casino button, pressed again while the casino lobby is open, closes it.
        EXPECT_TRUE(Player::Shown(pMain, "cipLobbyView"));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Player::SettledRect(pMain, fnButton).has_value(); }, 30s));
        ASSERT_TRUE(Player::ClickOn(pMain, fnButton));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !Player::Shown(pMain, "cipLobbyView"); }, 30s))
            << "the casino lobby closes\n" << run.LogTail();
    });
    control.Call("POST", "/_sandbox/casino/seed", LobbyCasinoSeed(user.username, false));
    EXPECT_EQ(0, nResult);
}

} // namespace casinogameclienttest
