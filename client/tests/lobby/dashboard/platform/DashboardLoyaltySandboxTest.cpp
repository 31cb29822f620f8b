// The dashboard's loyalty and playthrough-bonus tiles in the client run in this process, headless, logged in to a
// sandbox of its own with the token of the newer loyalty programme: a rule answers the client's loyalty request
// with three levels and the level's step prizes, and the loyalty tile shows the progress in the bonus shop's place
// (its frame compared with the committed reference "dashboard-loyalty"); a second answer the server pushes, with
// more points, moves the bar's filled edge in the read-back frame by the ratio's difference times the bar's width.
// A rule answers the bonuses request, and the playthrough-bonus tile shows the bonus's steps over the tickets tile.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <unistd.h>

#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/services/dashboard/DashboardWidgetTypes.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/lobby/dashboard/platform/support/DashboardClientProbes.h"
#include "client/tests/support/platform/CSandboxQuickWorld.h"
#include "framework/stage/IStage.h"

namespace dashboardloyaltytest {

namespace {

using ktvclienttest::CSandboxClientViewsRun;
using namespace ktvclienttest::dashboardprobes;
using ClientRun = CSandboxClientViewsRun;
using namespace std::chrono_literals;
namespace ids = talveklobby;

const std::string REFERENCE_DIR = std::string(KTV_SOURCE_DIR) + "/client/tests/lobby/dashboard/platform/reference";
constexpr const char* LOYALTY_TILE = "lobbyDashboardWidgetLoyalty";
constexpr const char* PLAYTHROUGH_TILE = "lobbyDashboardWidgetPlaythroughBonus";
// The bar's fill (assets/lobby/dashboard.def), as the frame holds it.
constexpr int FILL_R = 0x46, FILL_G = 0xC8, FILL_B = 0xE6;

// Level 2 runs from 1000 to 3000 points: 1500 points are a quarter of the way, 2500 three quarters.
std::string LoyaltyAnswer(int nPoints)
{
    return R"({"tags":["getnewloyalty","ok"],"payLoad":{"loyaltyLevel":2,"points":)" + std::to_string(nPoints) +
           R"(,"pointMultiplier":1.5,"currentStep":1,"pointsToNextStep":250,"rewards":{"loyaltyLevels":[)"
           R"({"levelUpPoints":1000,"pointMultiplier":1},)"
           R"({"levelUpPoints":3000,"pointMultiplier":1.5,"stepPrizes":[[25,[["Ten spins",1]]],[50,[["Ticket",2]]],)"
           R"([75,[["Cash",3]]],[100,[["Level up",4]]]]},{"levelUpPoints":6000,"pointMultiplier":2.5}]}}})";
}

std::string BonusesAnswer()
{
    const long long llExpires = static_cast<long long>(std::time(nullptr)) + 3 * 86400;
    return R"({"tags":["getbonuses","ok"],"payLoad":{"bonuses":[[4,0,"Welcome",[[1000,100],[2000,200],[3000,300]],)" +
           std::to_string(llExpires) + R"(,1,1500,"active",0,0,0,0]]}})";
}

std::string Rule(const std::string& strOwner, const std::string& strJid, const char* pszAction,
                 const std::string& strAnswer)
{
    return R"({"owner":)" + ktvsandbox::CSandboxControl::Quote(strOwner) + R"(,"action":")" + pszAction +
           R"(","from":)" + ktvsandbox::CSandboxControl::Quote(strJid) + R"(,"answers":[{"json":)" + strAnswer + "}]}";
}

// The right edge of the bar's fill on the row through the bar's middle, counted from the container's left; -1
// without any fill.
int FillEdge(const standin::headless::Frame& frame, const libzarn::TRect<int>& container)
{
    const int y = container.top + 8;
    int nEdge = -1;
    for (int x = container.left; x < container.right; ++x) {
        const auto px = frame.Pixel(x, y);
        if (std::abs(px[2] - FILL_R) <= 8 && std::abs(px[1] - FILL_G) <= 8 && std::abs(px[0] - FILL_B) <= 8)
            nEdge = x + 1 - container.left;
    }
    return nEdge;
}

// The fill's edge once two fresh frames agree on it and it is not the one before.
int SettledFillEdge(libzarn::ZarneloWindow* pNative, const libzarn::TRect<int>& container, int nBefore)
{
    int nLast = -2;
    int nSettled = -1;
    ClientRun::WaitUntil([&] {
        const std::optional<standin::headless::Frame> frame = ClientRun::FreshFrame(pNative);
        if (!frame)
            return false;
        const int nEdge = FillEdge(*frame, container);
        const bool bSettled = nEdge == nLast && nEdge != nBefore && nEdge > 0;
        nLast = nEdge;
        if (bSettled)
            nSettled = nEdge;
        return bSettled;
    }, 20s);
    return nSettled;
}

} // namespace

TEST(DashboardLoyaltySandbox, ThePushedAnswerMovesTheBarsEdgeByTheRatiosDifference)
{
    const ktvclienttest::CSandboxQuickWorld world("dashboard-loyalty");
    ASSERT_TRUE(world.Started()) << world.StartOutput();
    const ktvsandbox::CSandboxState state = world.State();
    ktvsandbox::CSandboxControl control(state);
    // Player 1 of this test's own sandbox.
    const std::string strJid = state.users.at(0).jid;
    const std::string strOwner = "dashboard-loyalty-" + std::to_string(getpid());
    control.AddGameRules("[" + Rule(strOwner, strJid, "getnewloyalty", LoyaltyAnswer(1500)) + "," +
                         Rule(strOwner, strJid, "getbonuses", BonusesAnswer()) + "]");
    ClientRun run(state, 0, "dashboard-loyalty");
    run.SetTicketPrefix("L");
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return client.spLobby->IsLoggedIn() && WinnerType(2) == dashboard::DASHBOARD_WIDGET_LOYALTY; }, 90s))
            << "the loyalty answer makes the loyalty tile win over the bonus shop";
        EXPECT_TRUE(ClientRun::WaitUntil(
            [&] { return WinnerType(4) == dashboard::DASHBOARD_WIDGET_PLAYTHROUGH_BONUS; }, 30s))
            << "the bonuses answer makes the playthrough tile win over the tickets";
        ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(ids::DASHBOARD_BUTTON));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(ids::DASHBOARD_BUTTON)));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, LOYALTY_TILE); }, 20s));
        EXPECT_EQ(TextOn(pMain, std::string(LOYALTY_TILE) + "TextPointsToNextLevelInfoPrizes"), "Ticket");
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, PLAYTHROUGH_TILE); }, 20s));
        EXPECT_EQ(TextOn(pMain, std::string(PLAYTHROUGH_TILE) + "TextCompletedSteps"), "1");
        EXPECT_EQ(TextOn(pMain, std::string(PLAYTHROUGH_TILE) + "TextTotalSteps"), "/ 3");

        const libzarn::TRect<int> container =
            ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(std::string(LOYALTY_TILE) + "ContainerProgress"));
        ASSERT_FALSE(ClientRun::IsEmpty(container));
        const int nWidth = container.right - container.left;
        const int nFirst = SettledFillEdge(client.pNative, container, -1);
        EXPECT_NEAR(nFirst, 0.25 * nWidth, 1.0) << "a quarter of the way to the next level";
        const libzarn::TRect<int> tile =
            ClientRun::BoundsOf(pMain, ClientRun::ById("lobbyDashboardViewTileAreaContainer2"));
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "dashboard-loyalty", tile), "");

        const auto vecAsked = control.GameRequests({{"from", strJid}, {"action", "getnewloyalty"}}, 1, 10s);
        ASSERT_FALSE(vecAsked.empty());
        control.PushMessage(vecAsked.back().from, "status", LoyaltyAnswer(2500));
        const int nSecond = SettledFillEdge(client.pNative, container, nFirst);
        EXPECT_NEAR(nSecond - nFirst, 0.5 * nWidth, 1.0) << "the edge moves by (0.75 - 0.25) of the bar's width";
    });
    control.RemoveGameRules(strOwner);
    EXPECT_EQ(0, nResult);
}

} // namespace dashboardloyaltytest
