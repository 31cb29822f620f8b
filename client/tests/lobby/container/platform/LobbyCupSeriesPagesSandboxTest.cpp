// The cup series page in the client run in this process, headless, logged in to the sandbox with a configuration
// whose cached tournament list holds the cup's quarter-final and final: once the tournament monitor has applied
// the list the cup series runs, the promotions window shows its tab, the page fills the stages' details from the
// tournaments (compared with a committed reference frame), its items open and close, the header's button opens
// the bracket's full view and its close button hides it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace lobbycupseriespagestest {

using namespace std::chrono_literals;
using ktvclienttest::promotionswindow::ClientRun;
using ktvclienttest::promotionswindow::CPromotionsWindowRun;
using ktvclienttest::promotionswindow::FindByText;
using ktvclienttest::promotionswindow::OpenTab;
using ktvclienttest::promotionswindow::OpenWindow;
using ktvclienttest::promotionswindow::PanelAbove;
using ktvclienttest::promotionswindow::REFERENCE_DIR;
using ktvclienttest::promotionswindow::ShownOnStage;
using ktvclienttest::promotionswindow::TextOn;
using ktvclienttest::promotionswindow::TextAt;
using ktvclienttest::promotionswindow::VisibleAt;

// Player 97: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 96;
constexpr const char* CONFIG_PATH = "/capi/1.0/poker/clientconfig/getconfig";
constexpr const char* PAGE_ID = "frenchCupPromoView";

// The cached tournament list: a daily tournament and the cup's two stages, at noon UTC on fixed days far ahead
// (so the details' dates read the same in every zone and on every day the test runs).
constexpr const char* TOURNAMENT_LIST =
    R"({"updatetime": 1700000000.5, "updates": [)"
    R"({"tags": ["trnupdate", "rules"], "payLoad": {"trid": 9701, "rules": {"trid": 9701, "tname": "Daily",)"
    R"( "tournamentType": "MTT", "time": 4070952000, "buyIn": 100, "tournamentTags": ["daily"]}}},)"
    R"({"tags": ["trnupdate", "rules"], "payLoad": {"trid": 9702, "rules": {"trid": 9702, "tname": "Cup Quarter",)"
    R"( "tournamentType": "MTT", "time": 4071038400, "buyIn": 500, "maximumPlayers": 180,)"
    R"( "bounty": {"value": 250}, "tournamentTags": ["cupseries", "quarterfinal"]}}},)"
    R"({"tags": ["trnupdate", "rules"], "payLoad": {"trid": 9703, "rules": {"trid": 9703, "tname": "Cup Final",)"
    R"( "tournamentType": "MTT", "time": 4071643200, "buyIn": 2000, "maximumPlayers": 9,)"
    R"( "tournamentTags": ["cupseries", "final"]}}}]})";

// The sandbox's configuration document with "tourupdates" at the test's list, both served below its prefix.
void AddCupRoutes(ktvsandbox::CSandboxControl& control, const std::string& strOwner, const std::string& strPrefix,
                  const std::string& strHttpsBase)
{
    std::string strConfig =
        control.Call("GET", std::string(CONFIG_PATH) + "?apppartner=p&partnerid=p&channel=c&clientid=c&experimental=0");
    const size_t nOpen = strConfig.find('{');
    if (nOpen == std::string::npos)
        throw std::runtime_error("the configuration document is no object: " + strConfig);
    const std::string strListPath = strPrefix + "/tournaments/list.json";
    strConfig.insert(nOpen + 1, "\"tourupdates\":" + ktvsandbox::CSandboxControl::Quote(strHttpsBase + strListPath) + ",");
    const std::string strOwnerJson = ktvsandbox::CSandboxControl::Quote(strOwner);
    control.AddHttpRoutes("[{\"owner\":" + strOwnerJson + ",\"path\":" +
                          ktvsandbox::CSandboxControl::Quote(strPrefix + CONFIG_PATH) + ",\"json\":" + strConfig +
                          "},{\"owner\":" + strOwnerJson + ",\"method\":\"GET\",\"path\":" +
                          ktvsandbox::CSandboxControl::Quote(strListPath) + ",\"json\":" + TOURNAMENT_LIST + "}]");
}

TEST(LobbyCupSeriesPagesSandbox, TheCachedListsCupStagesShowOnItsPageAndTheHeaderOpensTheBracket)
{
    CPromotionsWindowRun run(USER_INDEX, "lobby-cup-series-pages");
    ktvsandbox::CSandboxControl& control = run.Control();
    const std::string strOwner = "cup-series-" + std::to_string(getpid());
    const std::string strPrefix = "/t/" + strOwner;
    AddCupRoutes(control, strOwner, strPrefix, run.Client().State().httpsBase);
    run.Client().SetConfigServiceBase(run.Client().State().httpsBase + strPrefix);
    const int nResult = run.Run([&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        OpenWindow(client);
        // The cup series alone runs for this player once the cached list holds its tournaments: its one tab.
        ASSERT_NO_FATAL_FAILURE(OpenTab(client, 1, 0, PAGE_ID)) << run.LogTail();
        EXPECT_EQ(TextOn(pMain, "combinedPromoViewPromotionTitleText"), "Cup series");

        // The stages' details: the quarter-final's date, buy-in, seats and bounty; the final's without a bounty.
        const std::string strQuarter = "frenchCupPromoViewDetailedInfoContainer0";
        const std::string strFinal = "frenchCupPromoViewDetailedInfoContainer1";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !TextAt(pMain, strQuarter, {0}).empty(); }))
            << "the quarter-final's date";
        EXPECT_NE(TextAt(pMain, strQuarter, {1}).find('5'), std::string::npos) << TextAt(pMain, strQuarter, {1});
        EXPECT_EQ(TextAt(pMain, strQuarter, {2}), "180");
        EXPECT_NE(TextAt(pMain, strQuarter, {3}).find("2.5"), std::string::npos) << TextAt(pMain, strQuarter, {3});
        EXPECT_NE(TextAt(pMain, strFinal, {1}).find("20"), std::string::npos) << TextAt(pMain, strFinal, {1});
        EXPECT_EQ(TextAt(pMain, strFinal, {2}), "9");
        EXPECT_EQ(TextAt(pMain, strFinal, {3}), "") << "the final has no bounty";
        EXPECT_NE(TextAt(pMain, strQuarter, {0}), TextAt(pMain, strFinal, {0})) << "a week apart";
        // The panel above the details, and the details right of the dates, whose hours follow the zone.
        // Read once the page has settled over fresh frames: a place read while it still moves cuts the wrong region.
        const libzarn::TRect<int> details = ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(strQuarter));
        // (the tab strip above the items is the window's, not the page's).
        libzarn::TRect<int> items = PanelAbove(client, ClientRun::ById(strQuarter));
        items.top = ClientRun::BoundsOf(pMain, ClientRun::ById("frenchCupPromoViewItemContainer0")).top;
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "lobby-cup-series", items), "");
        libzarn::TRect<int> region = PanelAbove(client, [](libzarn::IStage*) { return ClientRun::Object(); });
        region.top = details.top;
        region.left = ClientRun::BoundsOf(pMain, [&](libzarn::IStage* pStage) {
                          return ktvclienttest::promotionswindow::AtPath(pStage, strQuarter, {1});
                      }).left;
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "lobby-cup-series-details", region), "");

        // An item opens its content, a click on another moves the opening there, a second click closes it.
        const std::string strItem0 = "frenchCupPromoViewItemContainer0";
        const std::string strItem1 = "frenchCupPromoViewItemContainer1";
        EXPECT_FALSE(VisibleAt(pMain, strItem0, {0}));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(strItem0)));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return VisibleAt(pMain, strItem0, {0}); })) << "the first item opens";
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(strItem1)));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return VisibleAt(pMain, strItem1, {0}) && !VisibleAt(pMain, strItem0, {0}); }))
            << "one item open at a time";
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(strItem1)));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !VisibleAt(pMain, strItem1, {0}); })) << "a second click closes it";

        // The header's button reads the page's label and opens the bracket over the lobby; its close button hides it.
        const auto fnHeader = [](libzarn::IStage* pStage) {
            return FindByText(pStage->GetDisplayObjectPtr(std::string("combinedPromoView")), "Full bracket");
        };
        ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pMain, fnHeader)))
            << "the header's button carries the page's label";
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, fnHeader));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "frenchCupFullViewPopup"); }))
            << "the bracket's full view" << run.LogTail();
        EXPECT_TRUE(ShownOnStage(pMain, "frenchCupFullViewPopupFinalLogo"));
        ASSERT_FALSE(ClientRun::IsEmpty(
            ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById("frenchCupFullViewPopupButtonClose"))));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById("frenchCupFullViewPopupButtonClose")));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !ShownOnStage(pMain, "frenchCupFullViewPopup"); }))
            << "the close button hides it";
        EXPECT_TRUE(ShownOnStage(pMain, PAGE_ID)) << "the page stays";

        // The tournaments button hands the schedule the cup's tags and closes the window.
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById("frenchCupPromoViewSeeTournamentsButton")));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !ShownOnStage(pMain, "combinedPromoView"); }))
            << "the promotions window closes";
    });
    const auto vecAsked =
        control.HttpRequests({{"method", "GET"}, {"path", strPrefix + "/tournaments/list.json"}}, 1, 10s);
    control.RemoveHttpRoutes(strOwner);
    EXPECT_EQ(nResult, 0) << run.LogTail();
    EXPECT_FALSE(vecAsked.empty()) << "the monitor fetched the cached list";
}

} // namespace lobbycupseriespagestest
