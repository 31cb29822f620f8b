// The leaderboards pages in the client run in this process, headless, logged in to the sandbox whose leaderboard
// service has two leaderboards for the player: the list polled from the login makes the promotions window show
// the leaderboards tab, its page lists both boards with the player's position (the panel compared with the
// committed reference frame), a row's click slides in the board's standings (the player's own standing, the
// published standings, the end; compared likewise), the next-page button pages on to the other board, and the
// window's context selector slides the list back in.

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace lobbyleaderboardspagestest {

using ktvclienttest::promotionswindow::ClientRun;
using ktvclienttest::promotionswindow::CPromotionsWindowRun;
using ktvclienttest::promotionswindow::FindByText;
using ktvclienttest::promotionswindow::OpenTab;
using ktvclienttest::promotionswindow::OpenWindow;
using ktvclienttest::promotionswindow::PanelAbove;
using ktvclienttest::promotionswindow::REFERENCE_DIR;
using ktvclienttest::promotionswindow::ShownBelow;
using ktvclienttest::promotionswindow::ShownOnStage;
using ktvclienttest::promotionswindow::TextOf;

// Player 68: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 67;

constexpr const char* PAGES = "leaderboardsPromoViewPages";
constexpr const char* LIST = "leadeboardsPromoViewContextPageList";
constexpr const char* STANDINGS = "leaderboardsPromoViewDetailsPageList";

std::string Board(const char* pszId, const char* pszName, int64_t nStart, const char* pszOwn)
{
    return std::string(R"({"id":")") + pszId + R"(","name":")" + pszName + R"(","start":)" + std::to_string(nStart) +
           R"(,"end":4102444800,"startVisibility":)" + std::to_string(nStart) + R"(,"endVisibility":4102444800,)" +
           pszOwn + "}";
}

std::string Details(const char* pszId, const char* pszPlayers, const char* pszOwn)
{
    return std::string(R"(")") + pszId + R"(":{"leaderboard":{"id":")" + pszId + R"(","updated":1,"unit":"points",)" +
           R"("players":)" + pszPlayers + "}" + pszOwn + "}";
}

// The weekly race with the player second of three, the daily sprint of two without the player.
std::string Seed(const std::string& strPlayer, int64_t nNow)
{
    return R"({"playerid":)" + ktvsandbox::CSandboxControl::Quote(strPlayer) + R"(,"leaderboards":[)" +
           Board("weekly", "Weekly race", nNow - 3600, R"("size":3,"points":120,"position":2)") + "," +
           Board("daily", "Daily sprint", nNow - 3600, R"("size":2)") + R"(],"details":{)" +
           Details("weekly",
                   R"([{"alias":"ann","amount":300},{"alias":"you","amount":120},{"alias":"bob","amount":90}])",
                   R"(,"points":120,"position":2)") +
           "," + Details("daily", R"([{"alias":"cy","amount":40},{"alias":"dee","amount":15}])", "") + "}}";
}

// Under the stage's lock: the shown text of the pages whose text reads so, or its parent (a list's row).
ClientRun::FnFind ShownText(const char* pszList, const std::string& strText, bool bRow)
{
    return [pszList, strText, bRow](libzarn::IStage* pStage) -> ClientRun::Object {
        const ClientRun::Object spFound = FindByText(ShownBelow(pStage, PAGES, pszList), strText);
        libzarn::IDisplayObject* pRow = spFound && bRow ? spFound->GetParent() : nullptr;
        libzarn::IDisplayObject* pList = pRow ? pRow->GetParent() : nullptr;
        if (!bRow)
            return spFound;
        return pList ? pList->GetChildAt(pList->GetChildIndex(pRow)) : nullptr;
    };
}

bool Shows(libzarn::IStage* pStage, const char* pszList, const std::string& strText)
{
    pStage->Lock();
    const bool bShown = ShownText(pszList, strText, false)(pStage) != nullptr;
    pStage->Unlock();
    return bShown;
}

std::string ShownTextOf(libzarn::IStage* pStage, const std::string& strId)
{
    pStage->Lock();
    const std::string str = TextOf(ShownBelow(pStage, PAGES, strId).get());
    pStage->Unlock();
    return str;
}

// The text of the row's child (by index) in the shown list, the row found by the text of another child.
std::string RowChildText(libzarn::IStage* pStage, const char* pszList, const std::string& strText, int nChild)
{
    pStage->Lock();
    const ClientRun::Object spRow = ShownText(pszList, strText, true)(pStage);
    const std::string str =
        spRow && nChild < spRow->GetChildrenCount() ? TextOf(spRow->GetChildAt(nChild).get()) : "<no row>";
    pStage->Unlock();
    return str;
}

TEST(LobbyLeaderboardsPagesSandbox, TheListShowsTheBoardsAndItsRowsOpenAndPageThroughTheirStandings)
{
    CPromotionsWindowRun run(USER_INDEX, "lobby-leaderboards-pages");
    const std::string strPlayer = run.Client().State().users.at(USER_INDEX).username;
    run.Control().Call("POST", "/_sandbox/leaderboards/seed", Seed(strPlayer, static_cast<int64_t>(std::time(nullptr))));
    const int nResult = run.Run([&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        OpenWindow(client);
        // The leaderboards are the one promotion running; their tab shows the list.
        ASSERT_NO_FATAL_FAILURE(OpenTab(client, 1, 0, "leadeboardsPromoViewContextPage")) << run.LogTail();
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Shows(pMain, LIST, "Weekly race") && Shows(pMain, LIST, "Daily sprint"); }))
            << "a row per board" << run.LogTail();
        EXPECT_EQ(RowChildText(pMain, LIST, "Weekly race", 1), "2") << "the player's position";
        EXPECT_EQ(RowChildText(pMain, LIST, "Daily sprint", 1), "") << "not ranked on the daily sprint";
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "lobby-leaderboards-list",
                                            PanelAbove(client, [](libzarn::IStage*) { return ClientRun::Object(); })),
                  "");

        // The weekly race's row slides its standings in: the player's own line, the three published standings.
        ASSERT_FALSE(ClientRun::IsEmpty(
            ClientRun::SettledBounds(client.pNative, pMain, ShownText(LIST, "Weekly race", true))));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ShownText(LIST, "Weekly race", true)));
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return ShownTextOf(pMain, "leaderboardsPromoViewDetailsPageTextName") == "Weekly race" &&
                   Shows(pMain, STANDINGS, "bob");
        })) << "the board's standings" << run.LogTail();
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !ShownOnStage(pMain, "leadeboardsPromoViewContextPage"); }))
            << "the list slides out";
        EXPECT_EQ(ShownTextOf(pMain, "leaderboardsPromoViewDetailsPageTextUserPosition"), "2");
        EXPECT_EQ(ShownTextOf(pMain, "leaderboardsPromoViewDetailsPageTextUserName"), "you");
        EXPECT_EQ(ShownTextOf(pMain, "leaderboardsPromoViewDetailsPageTextUserPoints"), "120");
        EXPECT_TRUE(Shows(pMain, STANDINGS, "ann"));
        EXPECT_EQ(ShownTextOf(pMain, "leaderboardsPromoViewDetailsPageTextExpiredValue").rfind("2100-01-01", 0), 0u);
        const ClientRun::FnFind fnEnds = [](libzarn::IStage* pStage) {
            return ShownBelow(pStage, PAGES, "leaderboardsPromoViewDetailsPageContainerExpiredData");
        };
        ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::BoundsOf(pMain, fnEnds)));
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "lobby-leaderboards-standings",
                                            PanelAbove(client, fnEnds)),
                  "");

        // The next-page button pages on to the daily sprint's standings, without the player's own line.
        ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::SettledBounds(
            client.pNative, pMain, ClientRun::ById("combinedPromoViewButtonNextDetailsPage"))));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById("combinedPromoViewButtonNextDetailsPage")));
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return ShownTextOf(pMain, "leaderboardsPromoViewDetailsPageTextName") == "Daily sprint" &&
                   Shows(pMain, STANDINGS, "dee");
        })) << "the other board's standings" << run.LogTail();
        EXPECT_FALSE(Shows(pMain, STANDINGS, "bob"));
        pMain->Lock();
        const bool bOwnLine = ShownBelow(pMain, PAGES, "leaderboardsPromoViewDetailsPageUserPositionContainer") != nullptr;
        pMain->Unlock();
        EXPECT_FALSE(bOwnLine) << "the player is not ranked here";

        // The context selector slides the list back in.
        ASSERT_FALSE(ClientRun::IsEmpty(
            ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById("combinedPromoViewContextViewSelector"))));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById("combinedPromoViewContextViewSelector")));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return Shows(pMain, LIST, "Weekly race"); })) << "the list is back";
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return ShownTextOf(pMain, "leaderboardsPromoViewDetailsPageTextName").empty(); }))
            << "no standings page shown";
    });
    EXPECT_EQ(0, nResult);
}

} // namespace lobbyleaderboardspagestest
