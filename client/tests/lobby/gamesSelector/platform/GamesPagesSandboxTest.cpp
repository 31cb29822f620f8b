// The lobby's games pages in the client run in this process, headless, against a sandbox of its own serving the
// default world, driven through the window's pointer as a player: the main menu's cash games entry shows the world's
// cash games with their seated players (a seat taken and left elsewhere shows on its row), whose second row and Play
// open that game's table offering its buy-in; the sit-and-go entry's six-seat
// tab shows the six-seat queue, whose row and Play show the sit-and-go buy-in, whose Play joins that queue once;
// in the levelled world the levelled cash page's Play opens the levelled game's table and the multiplier page lists
// the multiplier queue.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/lobby/CTalvekLobby.h"
#include "client/tables/CVortan20CashGameTable.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxStagePointer.h"
#include "client/tests/support/platform/CSandboxScreenShot.h"
#include "client/tests/support/platform/StageObjectReads.h"
#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "sandbox/support/CSandboxXmppClient.h"

// This file's helpers in a namespace of their own: other sandbox tests have helpers of the same names.
namespace gamespagestest {

namespace {

namespace fs = std::filesystem;
using ktvclienttest::CSandboxClientViewsRun;
using ClientRun = CSandboxClientViewsRun;
using Pointer = ktvclienttest::CSandboxStagePointer;
using Shot = ktvclienttest::CSandboxScreenShot;
using namespace std::chrono_literals;

constexpr int SECOND_CASH_GAME = 7102;
constexpr int SIX_SEAT_QUEUE = 7202;
constexpr int LEVELLED_CASH_GAME = 7104;

std::string Sandbox(const std::string& strScript, const fs::path& stateDir, const std::string& strExtra)
{
    return "'" + ktvsandbox::CSandboxState::SandboxDir() + "/" + strScript + "' --state-dir '" + stateDir.string() +
           "' " + strExtra + " >/dev/null 2>&1";
}

// Stops this sandbox by itself should the test process die before its end.
std::string OwnerArgument()
{
    return "--users 1 --owner-pid " + std::to_string(getpid()) + " ";
}

// A sandbox of this test's own below the build folder serving a world of sandbox/world/ (the fixture's serves none,
// and a world answers every player of its sandbox), stopped at the end.
struct SWorldSandbox {
    explicit SWorldSandbox(const std::string& strWorld = "default.json")
        : bStarted(std::system(Sandbox("start", stateDir,
                                       OwnerArgument() + "--world '" + std::string(KTV_SOURCE_DIR) + "/sandbox/world/" +
                                           strWorld + "'")
                                   .c_str()) == 0)
    {
    }
    fs::path stateDir = fs::path(KTV_CLIENT_TEST_SCRATCH_DIR) / ("games-pages-world-" + std::to_string(getpid()));
    bool bStarted;
    ~SWorldSandbox()
    {
        std::system(Sandbox("stop", stateDir, "").c_str());
        std::error_code ec;
        fs::remove_all(stateDir, ec);
    }
    ktvsandbox::CSandboxState State() const
    {
        return ktvsandbox::CSandboxState::Load((stateDir / "state.json").string());
    }
};

std::string TextOf(libzarn::IDisplayObject* pObject)
{
    auto* pField = pObject ? static_cast<libzarn::ITextField*>(
                                 pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                           : nullptr;
    return pField ? std::string(pField->GetText()) : "";
}

void CollectShownTexts(libzarn::IDisplayObject* pObject, std::vector<std::string>& vecOut)
{
    if (!pObject || !pObject->GetVisible())
        return;
    if (std::string strText = TextOf(pObject); !strText.empty())
        vecOut.push_back(strText);
    for (int i = 0; i < pObject->GetChildrenCount(); ++i)
        CollectShownTexts(pObject->GetChildAt(i).get(), vecOut);
}

// The texts shown below the stage's object strId, depth first.
std::vector<std::string> ShownTexts(libzarn::IStage* pStage, const std::string& strId)
{
    std::vector<std::string> vecTexts;
    pStage->Lock();
    CollectShownTexts(pStage->GetDisplayObjectPtr(strId).get(), vecTexts);
    pStage->Unlock();
    return vecTexts;
}

bool Has(const std::vector<std::string>& vecTexts, const std::string& strText)
{
    return std::find(vecTexts.begin(), vecTexts.end(), strText) != vecTexts.end();
}

std::string Joined(const std::vector<std::string>& vecTexts)
{
    std::string strOut;
    for (const std::string& strText : vecTexts)
        strOut += (strOut.empty() ? "" : " | ") + strText;
    return strOut;
}

// The players text of the list's row named strName ("" without such a row): the row's third child.
std::string PlayersOfRow(libzarn::IStage* pStage, const std::string& strList, const std::string& strName)
{
    pStage->Lock();
    const ClientRun::Object spName = Pointer::FindByText(pStage->GetDisplayObjectPtr(strList), strName);
    libzarn::IDisplayObject* pRow = spName ? spName->GetParent() : nullptr;
    const std::string strPlayers = pRow && pRow->GetChildrenCount() > 2 ? TextOf(pRow->GetChildAt(2).get()) : "";
    pStage->Unlock();
    return strPlayers;
}

// Reads the connection's messages until one whose tags begin with strTags comes; none when none comes in time.
std::optional<ktvsandbox::SSandboxMessage> AwaitTags(ktvsandbox::CSandboxXmppClient& connection,
                                                     const std::string& strTags)
{
    const auto tpEnd = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < tpEnd) {
        auto message = connection.WaitForMessage(1s);
        if (message && message->body.find("\"tags\":[" + strTags) != std::string::npos)
            return message;
    }
    return std::nullopt;
}

using ktvclienttest::ShownOnStage;

// The open tables of the cash game.
std::vector<std::shared_ptr<ktvpokerlib::CKtvPokerTableBase>> CashTables(int nGame)
{
    std::vector<std::shared_ptr<ktvpokerlib::CKtvPokerTableBase>> vecTables;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetExistingInstance();
    libzarn::CGameModulesManager* pModules = pBoss ? pBoss->GetGameModulesManager() : nullptr;
    for (int i = 0; pModules && i < 16; ++i) {
        auto spTable =
            std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerTableBase>(pModules->GetGameModuleInstanceByIndex(i));
        if (spTable && spTable->GetHeldView().params.m_nCashGameId == nGame)
            vecTables.push_back(spTable);
    }
    return vecTables;
}

// The open tables of the sit-and-go queue.
std::vector<std::shared_ptr<ktvpokerlib::CKtvPokerTableBase>> SngTables(int nQueue)
{
    std::vector<std::shared_ptr<ktvpokerlib::CKtvPokerTableBase>> vecTables;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetExistingInstance();
    libzarn::CGameModulesManager* pModules = pBoss ? pBoss->GetGameModulesManager() : nullptr;
    for (int i = 0; pModules && i < 16; ++i) {
        auto spTable =
            std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerTableBase>(pModules->GetGameModuleInstanceByIndex(i));
        if (spTable && spTable->GetHeldView().params.m_nSngId == nQueue)
            vecTables.push_back(spTable);
    }
    return vecTables;
}

TEST(GamesPagesSandbox, ACashGameAndASitAndGoArePlayedFromTheirPagesByThePointer)
{
    const SWorldSandbox world;
    ASSERT_TRUE(world.bStarted) << "the sandbox starts with the default world";
    const ktvsandbox::CSandboxState state = world.State();
    ktvsandbox::CSandboxControl control(state);
    ClientRun run(state, 0, "games-pages");
    const std::string strJid = state.users.at(0).jid;
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        libzarn::IStage* pModal = client.pModalStage;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return client.spLobby->IsLoggedIn() && ShownOnStage(pMain, "lobbyMainSDIContainerMainMenuContainer");
        }, 90s)) << "logged in, the content area shows its main menu";

        // The cash games page lists the world's cash games; the second and Play open its table with the buy-in.
        const std::string strCashList = "lobbyCashGamesPlaySubPageGamesListView";
        std::vector<std::string> vecTexts;
        const ClientRun::FnFind cashGames = Pointer::TextFieldIn("lobbyMainSDIContainerMainMenu", "Cash games");
        ASSERT_TRUE(ClientRun::ClickUntil(client, pMain, cashGames, [&] {
            vecTexts = ShownTexts(pMain, strCashList);
            return Has(vecTexts, "Birch") && Has(vecTexts, "Cedar") && Has(vecTexts, "Elm");
        })) << "the cash games page lists the world's three cash games: " << Joined(vecTexts);
        const auto players = [&] {
            return std::vector<std::string>{PlayersOfRow(pMain, strCashList, "Birch"),
                                            PlayersOfRow(pMain, strCashList, "Cedar"),
                                            PlayersOfRow(pMain, strCashList, "Elm")};
        };
        std::vector<std::string> vecPlayers;
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            vecPlayers = players();
            return vecPlayers == std::vector<std::string>{"3", "4", "2"};
        })) << "each row counts the world's seated players: " << Joined(vecPlayers);
        // Another connection of the player sits down at Cedar, and leaves: the shown row follows its count.
        ktvsandbox::CSandboxXmppClient seat(ktvsandbox::CSandboxXmppClient::UserOptions(state, 0, "other-seat"));
        ASSERT_TRUE(seat.Connect(30s)) << seat.LastError();
        seat.Send(state.jids.at("cgctrljid"), "{\"action\":\"jointables\",\"params\":{\"games\":[" +
                                                  std::to_string(SECOND_CASH_GAME) + "],\"instance\":\"cg0f0f0f\"}}");
        const auto init = AwaitTags(seat, R"("hello","init")");
        ASSERT_TRUE(init);
        const std::string strSeatTable = init->from;
        seat.Send(strSeatTable, R"({"action":"hello","params":{"instance":"cg0f0f0f"}})");
        ASSERT_TRUE(AwaitTags(seat, R"("onestep","buyin")"));
        seat.Send(strSeatTable, R"({"action":"buyin","params":{"amount":1000}})");
        ASSERT_TRUE(AwaitTags(seat, R"("buyin","ok")"));
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            vecPlayers = players();
            return vecPlayers == std::vector<std::string>{"3", "5", "2"};
        })) << "the row counts the seat taken: " << Joined(vecPlayers);
        seat.Send(strSeatTable, R"({"action":"leave"})");
        ASSERT_TRUE(AwaitTags(seat, R"("leave")"));
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            vecPlayers = players();
            return vecPlayers == std::vector<std::string>{"3", "4", "2"};
        })) << "and no longer once it was left: " << Joined(vecPlayers);
        const auto clientJoins = [&] {
            size_t nJoins = 0;
            for (const auto& record : control.GameRequests({{"from", strJid}, {"action", "jointables"}}))
                nJoins += record.from != seat.FullJid();
            return nJoins;
        };
        const std::string strPanel = "lobbyCashGamesPlaySubPagePanel";
        ASSERT_TRUE(ClientRun::ClickUntil(client, pMain, Pointer::TextFieldIn(strCashList, "Cedar"), [&] {
            vecTexts = ShownTexts(pMain, strPanel);
            return Has(vecTexts, "$0.25/$0.50") && ShownOnStage(pMain, "lobbyCashGamesPlaySubPageButtonPlay");
        })) << "the row's click shows its stakes and Play: " << Joined(vecTexts);
        // The banners stand over the foot of the page: the game's details end above them.
        for (const char* pszId :
             {"lobbyCashGamesPlaySubPageTextBuyInValue", "lobbyCashGamesPlaySubPagePlayingPlayersText"}) {
            const libzarn::TRect<int> detail =
                ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(pszId));
            const libzarn::TRect<int> banner =
                ClientRun::BoundsOf(pMain, ClientRun::ById("lobbyPromoBannersCarouselContainer"));
            EXPECT_LE(detail.bottom, banner.top) << pszId << " ends above the banners";
        }
        EXPECT_TRUE(CashTables(SECOND_CASH_GAME).empty());
        std::shared_ptr<ktvpokerlib::CKtvPokerTableBase> spTable;
        ASSERT_TRUE(ClientRun::ClickOnce(client, pMain, ClientRun::ById("lobbyCashGamesPlaySubPageButtonPlay"), [&] {
            const auto vecTables = CashTables(SECOND_CASH_GAME);
            spTable = vecTables.empty() ? nullptr : vecTables.front();
            return spTable != nullptr;
        })) << "Play opens the game's table";
        libzarn::IStage* pTableModal = nullptr;
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            pTableModal = spTable->GetHeldView().pModalStage;
            return pTableModal && ShownOnStage(pTableModal, "cashGameBuyInPopup");
        })) << "the table offers its buy-in";
        EXPECT_EQ(CashTables(SECOND_CASH_GAME).size(), 1u) << "one table";
        EXPECT_EQ(clientJoins(), 1u);
        spTable.reset();

        // The sit-and-go page's six-seat tab lists the six-seat queue; its row and Play show the buy-in, whose Play
        // joins the queue once.
        const ClientRun::FnFind sitAndGo = Pointer::TextFieldIn("lobbyMainSDIContainerMainMenu", "Sit & Go");
        ASSERT_TRUE(ClientRun::ClickUntil(client, pMain, sitAndGo,
                                          [&] { return ShownOnStage(pMain, "lobbyGamesSelectorSngPage"); }))
            << "the sit-and-go entry shows its page";
        const std::string strSngList = "lobbySngPlaySubPageGamesListView";
        const ClientRun::FnFind sixSeats = Pointer::TextFieldIn("lobbyGamesSelectorSngPagePagerStrip", "6 players");
        ASSERT_TRUE(ClientRun::ClickUntil(client, pMain, sixSeats, [&] {
            vecTexts = ShownTexts(pMain, strSngList);
            return vecTexts.size() == 2;
        })) << "the six-seat tab lists one queue: " << Joined(vecTexts);
        EXPECT_EQ(vecTexts, (std::vector<std::string>{"$2.50", "2/6"})) << "its buy-in and the players waiting";
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, Pointer::TextFieldIn(strSngList, "$2.50")));
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return ShownOnStage(pMain, "lobbySngPlaySubPageGameInfoLayout") &&
                   ShownOnStage(pMain, "lobbySngPlaySubPageButtonPlay");
        })) << "the queue selected shows its details and Play";
        // The banner carousel the page keeps shown stands over the foot of the page: Play stays clear of it.
        const libzarn::TRect<int> play =
            ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById("lobbySngPlaySubPageButtonPlay"));
        const libzarn::TRect<int> banner =
            ClientRun::BoundsOf(pMain, ClientRun::ById("lobbyPromoBannersCarouselContainer"));
        EXPECT_TRUE(ShownOnStage(pMain, "lobbyPromoBannersCarouselContainer"));
        EXPECT_LE(play.bottom, banner.top) << "Play ends above the banners";
        const auto joins = [&] { return control.GameRequests({{"from", strJid}, {"action", "joinSNGQueues"}}); };
        ASSERT_TRUE(ClientRun::ClickOnce(client, pMain, ClientRun::ById("lobbySngPlaySubPageButtonPlay"), [&] {
            vecTexts = ShownTexts(pModal, "sngBuyInPopup");
            return ShownOnStage(pModal, "sngBuyInPopup") && Has(vecTexts, "$2.50");
        })) << "Play shows the queue's buy-in: " << Joined(vecTexts);
        EXPECT_TRUE(joins().empty()) << "nothing is joined before the popup's Play";
        ASSERT_TRUE(ClientRun::ClickOnce(client, pModal, ClientRun::ById("sngBuyInPopupButtonPlay"),
                               [&] { return !ShownOnStage(pModal, "sngBuyInPopup"); }))
            << "the popup's Play closes it";
        ASSERT_EQ(control.GameRequests({{"from", strJid}, {"action", "joinSNGQueues"}}, 1, 30s).size(), 1u);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !SngTables(SIX_SEAT_QUEUE).empty(); }))
            << "the queue's table opens";
        const auto vecJoins = joins();
        ASSERT_EQ(vecJoins.size(), 1u) << "one join";
        EXPECT_NE(vecJoins[0].body.find("\"sngids\":[" + std::to_string(SIX_SEAT_QUEUE) + "]"), std::string::npos)
            << vecJoins[0].body;
    });
    EXPECT_EQ(0, nResult);
}

// The levelled cash page lists the world's levelled game with its buy-in, players and the high scores the tables
// manager was answered, and its Play opens that game's table as a levelled cash table; the multiplier page lists
// the world's multiplier queue.
TEST(GamesPagesSandbox, TheLevelledCashPageOpensItsTableAndTheMultiplierPageListsItsQueue)
{
    const SWorldSandbox world("levelled.json");
    ASSERT_TRUE(world.bStarted) << "the sandbox starts with the levelled world";
    const ktvsandbox::CSandboxState state = world.State();
    ktvsandbox::CSandboxControl control(state);
    // The tables manager asks for the high scores once the levelled cash page subscribes: the game's three.
    control.AddGameRules(R"([{"owner":"games-pages-levelled-)" + std::to_string(getpid()) + R"(","from":")" +
                         state.users.at(0).jid +
                         R"(","action":"gettopstacklist","answers":[{"json":{"tags":["gettopstacklist","ok"],)"
                         R"("payLoad":{"topstacklist":{"7104":[125000,64000,9950]}}}}]}])");
    ClientRun run(state, 0, "games-pages-levelled");
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return client.spLobby->IsLoggedIn() && ShownOnStage(pMain, "lobbyMainSDIContainerMainMenuContainer");
        }, 90s)) << "logged in, the content area shows its main menu";
        std::vector<std::string> vecTexts;
        const std::string strPanel = "lobbyVortan20PlaySubPagePanel";
        const ClientRun::FnFind levelled = Pointer::TextFieldIn("lobbyMainSDIContainerMainMenu", "Levelled cash");
        ASSERT_TRUE(ClientRun::ClickUntil(client, pMain, levelled, [&] {
            vecTexts = ShownTexts(pMain, strPanel);
            return Has(vecTexts, "$5") && Has(vecTexts, "2");
        })) << "the levelled cash page shows the world's levelled game, its buy-in and players: " << Joined(vecTexts);
        EXPECT_TRUE(Has(vecTexts, "Hold'em NL - Cash ($0.25-$0.50)")) << Joined(vecTexts);
        const auto scoresShown = [&] {
            vecTexts = ShownTexts(pMain, "lobbyVortan20PlaySubPageContainerHighScores");
            size_t nScores = 0;
            for (const char* pszRank : {"1. $", "2. $", "3. $"})
                nScores += std::count_if(vecTexts.begin(), vecTexts.end(),
                                         [&](const std::string& str) { return str.rfind(pszRank, 0) == 0; }) == 1;
            return nScores == 3;
        };
        EXPECT_TRUE(ClientRun::WaitUntil(scoresShown)) << "the game's three high scores: " << Joined(vecTexts);
        const auto levelledTables = [] {
            size_t nTables = 0;
            for (const auto& spTable : CashTables(LEVELLED_CASH_GAME))
                nTables += dynamic_cast<CVortan20CashGameTable*>(spTable.get()) != nullptr;
            return nTables;
        };
        EXPECT_EQ(levelledTables(), 0u);
        ASSERT_TRUE(ClientRun::ClickOnce(client, pMain, ClientRun::ById("lobbyVortan20PlaySubPageButtonPlay"),
                                         [&] { return levelledTables() == 1; }))
            << "Play opens the game's levelled cash table";
        EXPECT_EQ(CashTables(LEVELLED_CASH_GAME).size(), 1u) << "one table";

        // The multiplier page lists the world's multiplier queue from its list.
        const ClientRun::FnFind multiplier = Pointer::TextFieldIn("lobbyMainSDIContainerMainMenu", "Multiplier");
        ASSERT_TRUE(ClientRun::ClickUntil(client, pMain, multiplier, [&] {
            vecTexts = ShownTexts(pMain, "lobbyZentrixPlaySubPagePanel");
            return Has(vecTexts, "$2");
        })) << "the multiplier page shows the world's queue's buy-in: " << Joined(vecTexts);
        // Its Play opens the lobby's multiplier buy-in popup on that queue; the popup's close button closes it.
        libzarn::IStage* pModal = client.pModalStage;
        ASSERT_TRUE(ClientRun::ClickOnce(client, pMain, ClientRun::ById("lobbyZentrixPlaySubPageButtonPlay"), [&] {
            vecTexts = ShownTexts(pModal, "zentrixBuyInPopup");
            return ShownOnStage(pModal, "zentrixBuyInPopup") && Has(vecTexts, "$2");
        })) << "Play opens the multiplier buy-in popup with the queue's buy-in: " << Joined(vecTexts);
        // The top bar's clock and the bottom bar's player picture (it may still be loading) are painted over.
        const Shot::Region clock = Shot::BoundsOf(pMain, "genericClockControl");
        const Shot::Region picture{952, 660, 1016, 716};
        EXPECT_EQ(Shot::Check(pModal, "games-pages-multiplier-buy-in", {clock, picture}), "");
        ASSERT_TRUE(ClientRun::ClickOnce(client, pModal, ClientRun::ById("zentrixBuyInPopupButtonClose"),
                                         [&] { return !ShownOnStage(pModal, "zentrixBuyInPopup"); }))
            << "the close button closes the popup";
    });
    EXPECT_EQ(0, nResult);
}

} // namespace

} // namespace gamespagestest
