// The dashboard's promotion tiles in the client run in this process, headless, logged in to the sandbox while the
// promo-game service and the achievements service push the player's promotions: the multiplier-21 wheel's tokens
// win the tile over the tickets and open the wheel's page in the promotions window; the bonus time's period wins the
// tile over the schedule with its theme's title; an open mission wins over the wheel's tokens, the sports
// predictor's campaign takes the schedule's tile; and for a player with bonuses on, the slot's campaign waiting
// for the opt-in shows its tokens per tier with the opt-in line, and the opt-in banner counts it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/services/dashboard/DashboardWidgetTypes.h"
#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"
#include "client/tests/lobby/dashboard/platform/support/DashboardClientProbes.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"

namespace dashboardpromotionwidgetstest {
namespace {

using namespace std::chrono_literals;
using ktvclienttest::promotionswindow::ClientRun;
using ktvclienttest::promotionswindow::CPromotionsWindowRun;
using ktvclienttest::promotionswindow::ZENTRIX21_CAMPAIGN;
using ktvclienttest::promotionswindow::ZENTRIX21_PROMO_INFO;
using ktvclienttest::promotionswindow::ZENTRIX21_TOKENS;
using ktvclienttest::dashboardprobes::ChildText;
using ktvclienttest::dashboardprobes::ShownOnStage;
using ktvclienttest::dashboardprobes::TextOn;
using ktvclienttest::dashboardprobes::WinnerType;
namespace ids = talveklobby;

// Player 100: no other suite logs in with it (client/tests/support/README.md); this suite's tests run one after
// another.
constexpr size_t USER_INDEX = 99;

// The bonus time's running period (the gold theme), three of ten games played.
constexpr const char* BONUS_TIME =
    R"({"tags":["bonustime"],"payLoad":{"start":1,"end":4000000000,"theme":"Gold","totalGames":10,)"
    R"("playedGames":3,"eligibleGames":{"zentrixs":[11]}}})";
// An open mission: its second phase, one step of three done.
constexpr const char* MISSION =
    R"({"tags":["getmissions","ok"],"payLoad":{"missions":[{"missionid":9401,"missionType":1,"phases":[)"
    R"({"phase":1,"phaseid":941,"done":1,"doneSteps":2,"totalSteps":2,"expires":4102444800,"steps":[[8,1],[9,1]]},)"
    R"({"phase":2,"phaseid":942,"done":0,"doneSteps":1,"totalSteps":3,"expires":4102444800,)"
    R"("steps":[[8,1],[9,0],[7,0]]}]}]}})";
// The sports predictor's campaign on football, open until 2099.
constexpr const char* SPORTS_CAMPAIGN =
    R"({"tags":["promoInfo"],"payLoad":{"sportspredictor":{"campaigns":[{"campaignId":"c9","theme":"football",)"
    R"("visibleStartingTime":1000,"visibleEndingTime":4100000000,"startingTime":1000,"endingTime":4100000000}]}}})";

constexpr const char* ZENTRIX21_ROW = "lobbyDashboardWidgetZentrix21TokensTierRecordContainer";

// The colour of the tier icon of the row (its first child) while it shows, else 0; read under the stage's lock.
uint32_t IconColour(libzarn::IStage* pStage, const std::string& strRow)
{
    pStage->Lock();
    const auto spRow = pStage->GetDisplayObjectPtr(strRow);
    const auto spIcon = spRow && spRow->GetChildrenCount() > 0 ? spRow->GetChildAt(0) : nullptr;
    const uint32_t uColour = spIcon && spIcon->GetVisible() ? spIcon->GetColor().m_uARGB : 0;
    pStage->Unlock();
    return uColour;
}

// The slot's campaign "S1" (three tiers), the player's tokens per tier and the campaign's state.
constexpr const char* SLOT_PROMO_INFO =
    R"({"tags":["promoInfo"],"payLoad":{"mysteryspin":{"tiers":[[7],[8],[9]],"visibleStartingTime":1700000000,)"
    R"("visibleEndingTime":4102444800,"startingTime":1700000000,"endingTime":4102444800}}})";
constexpr const char* SLOT_TOKENS = R"({"tags":["promogameupdate"],"payLoad":{"mysteryspin":{"tokensAvailable":[3,1,0]}}})";
constexpr const char* SLOT_CAMPAIGN =
    R"({"tags":["campaignUpdate"],"payLoad":{"mysteryspin":{"campaignId":"S1","customData":{"dailyAttempts":[0,5]}}}})";

// Runs the client as the player, pushes the messages (from the service named first in each pair) once it is
// logged in, waits for the tile areas' winners and opens the dashboard.
void RunWithPushes(const std::string& strName, const std::vector<std::pair<const char*, const char*>>& vecPushes,
                   const std::vector<std::pair<int32_t, int32_t>>& vecWinners,
                   const std::function<void(const ClientRun::SClient&)>& fnRead, const std::string& strTicket = "",
                   const std::function<void(CPromotionsWindowRun&)>& fnBefore = {})
{
    CPromotionsWindowRun run(USER_INDEX, strName, strTicket);
    if (fnBefore)
        fnBefore(run);
    const int nResult = run.Run([&](const ClientRun::SClient& client) {
        for (const auto& [pszFrom, pszBody] : vecPushes)
            run.Push(pszFrom, pszBody);
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            for (const auto& [nArea, nType] : vecWinners)
                if (WinnerType(nArea) != nType)
                    return false;
            return true;
        }, 60s)) << "tile area 1: " << WinnerType(1) << ", tile area 4: " << WinnerType(4) << ", tile area 5: "
                 << WinnerType(5) << run.LogTail();
        libzarn::IStage* pMain = client.pMainStage;
        ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(ids::DASHBOARD_BUTTON));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(ids::DASHBOARD_BUTTON)));
        fnRead(client);
    });
    EXPECT_EQ(nResult, 0) << run.LogTail();
}

TEST(DashboardPromotionWidgetsSandbox, TheWheelsTokensAndTheBonusTimeTakeTheirTilesAndTheTokensOpenTheWheel)
{
    RunWithPushes("dashboard-promotion-widgets-wheel",
                  {{"promogame", ZENTRIX21_PROMO_INFO}, {"promogame", ZENTRIX21_TOKENS},
                   {"promogame", ZENTRIX21_CAMPAIGN}, {"promogame", BONUS_TIME}},
                  {{4, dashboard::DASHBOARD_WIDGET_ZENTRIX21_PROMO}, {5, dashboard::DASHBOARD_WIDGET_BONUS_TIME}},
                  [](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, ZENTRIX21_ROW + std::string("0")); }))
            << "the wheel's tokens tile";
        // Tokens [1, 0, 2]: a row per tier with its count.
        EXPECT_EQ(ChildText(pMain, ZENTRIX21_ROW + std::string("0"), 2), "1");
        EXPECT_EQ(ChildText(pMain, ZENTRIX21_ROW + std::string("1"), 2), "0");
        EXPECT_EQ(ChildText(pMain, ZENTRIX21_ROW + std::string("2"), 2), "2");
        EXPECT_FALSE(ShownOnStage(pMain, ZENTRIX21_ROW + std::string("3"))) << "three tiers";
        EXPECT_FALSE(ChildText(pMain, ZENTRIX21_ROW + std::string("0"), 1).empty());
        // Each tier's icon in the tier's colour: bronze, silver, gold.
        EXPECT_EQ(IconColour(pMain, ZENTRIX21_ROW + std::string("0")), 0xFFCD7F32u);
        EXPECT_EQ(IconColour(pMain, ZENTRIX21_ROW + std::string("1")), 0xFFC0C0C0u);
        EXPECT_EQ(IconColour(pMain, ZENTRIX21_ROW + std::string("2")), 0xFFF2C14Eu);

        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "lobbyDashboardWidgetBonusTime"); }));
        EXPECT_EQ(TextOn(pMain, "lobbyDashboardWidgetBonusTimeTextPromoTitle"), "Gold bonus time is on");

        // A release on the tokens tile opens the wheel's page in the promotions window.
        const auto fnTile = ClientRun::ById("lobbyDashboardWidgetZentrix21Tokens");
        ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pMain, fnTile)));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, fnTile));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "combinedPromoView"); }))
            << "the promotions window";
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return ktvclienttest::promotionswindow::TextOn(pMain, "combinedPromoViewPromotionTitleText") ==
                   "Multiplier 21";
        })) << ktvclienttest::promotionswindow::TextOn(pMain, "combinedPromoViewPromotionTitleText");
    });
}

TEST(DashboardPromotionWidgetsSandbox, AnOpenMissionWinsOverTheWheelAndTheSportsCampaignTakesTheScheduleTile)
{
    RunWithPushes("dashboard-promotion-widgets-mission",
                  {{"promogame", ZENTRIX21_PROMO_INFO}, {"promogame", ZENTRIX21_TOKENS}, {"ach", MISSION},
                   {"promogame", SPORTS_CAMPAIGN}},
                  {{4, dashboard::DASHBOARD_WIDGET_MISSIONS}, {5, dashboard::DASHBOARD_WIDGET_SPORTS_PREDICTOR}},
                  [](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "lobbyDashboardWidgetMissions"); }));
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return TextOn(pMain, "lobbyDashboardWidgetMissionsTextPhaseProgress").find("1/3") != std::string::npos;
        })) << TextOn(pMain, "lobbyDashboardWidgetMissionsTextPhaseProgress");
        EXPECT_FALSE(ShownOnStage(pMain, "lobbyDashboardWidgetZentrix21Tokens")) << "the mission comes first";
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "lobbyDashboardWidgetSportsPredictor"); }));
    });
}

TEST(DashboardPromotionWidgetsSandbox, ACampaignWaitingForTheOptInShowsItsTokensAndTheOptInBannerCountsIt)
{
    const std::string strOwner = "dashboard-promotion-widgets-" + std::to_string(getpid());
    RunWithPushes("dashboard-promotion-widgets-optin",
                  {{"promogame", SLOT_PROMO_INFO}, {"promogame", SLOT_TOKENS}, {"promogame", SLOT_CAMPAIGN}},
                  {{1, dashboard::DASHBOARD_WIDGET_OPT_IN_BANNER}, {4, dashboard::DASHBOARD_WIDGET_TOKENS_TIERS_PROMO_GAMES}},
                  [](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        const std::string strRow = "lobbyDashboardWidgetTokensTierRecordContainer";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, strRow + "0"); })) << "the tokens tile";
        EXPECT_EQ(TextOn(pMain, "lobbyDashboardWidgetTokensTitle"), "Mystery spin: your tokens");
        EXPECT_EQ(ChildText(pMain, strRow + "0", 2), "3");
        EXPECT_EQ(ChildText(pMain, strRow + "1", 2), "1");
        EXPECT_EQ(ChildText(pMain, strRow + "2", 2), "0");
        EXPECT_EQ(IconColour(pMain, strRow + "2"), 0xFFF2C14Eu) << "the gold tier's icon";
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "lobbyDashboardWidgetTokensOptInContentContainer"); }))
            << "the campaign waits for the opt-in";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "lobbyDashboardWidgetOptInBanner"); }));
        EXPECT_EQ(TextOn(pMain, "lobbyDashboardWidgetOptInBannerTextOptInsAvailable"), "A promotion waits for your opt-in");
    }, "O", [&](CPromotionsWindowRun& run) {
        // The player's opt-ins: the slot's campaign is open to it.
        run.Control().AddGameRules(R"([{"owner":")" + strOwner + R"(","from":")" + run.Jid() +
                                   R"(","action":"getoptins","answers":[{"json":{"tags":["getoptins","ok"],)"
                                   R"("payLoad":{"optedIn":[],"optableIn":["S1"]}}}]}])");
    });
    const ktvsandbox::CSandboxState state = ktvsandbox::CSandboxState::Load();
    ktvsandbox::CSandboxControl(state).RemoveGameRules(strOwner);
}

} // namespace
} // namespace dashboardpromotionwidgetstest
