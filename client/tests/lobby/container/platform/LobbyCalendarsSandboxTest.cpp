// The advent calendar in the client run in this process, headless, logged in to the sandbox: the promo-game
// service's "campaignUpdate" push fills the campaigns table, the promotions window opened from the bottom bar's
// menu shows the calendar's tab, its page shows the day cards from today's mission on, and the header button opens
// the full calendar over the window, whose close button hides it again.

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace lobbycalendarstest {

using ktvclienttest::promotionswindow::ClientRun;
using ktvclienttest::promotionswindow::CPromotionsWindowRun;
using ktvclienttest::promotionswindow::ShownOnStage;
using ktvclienttest::promotionswindow::ChildText;
using ktvclienttest::promotionswindow::OpenTab;
using ktvclienttest::promotionswindow::OpenWindow;

// Player 38: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 37;
constexpr int64_t ONE_DAY = 86400;

// Four days, yesterday done, today's mission open, two more to come; one week.
std::string CampaignPush(int64_t nNow)
{
    const int64_t nStart = nNow - nNow % ONE_DAY - ONE_DAY;
    std::string strMissions;
    for (int n = 0; n < 4; ++n)
        strMissions += std::string(n ? "," : "") + R"({"missionid":)" + std::to_string(71 + n) + R"(,"start":)" +
                       std::to_string(nStart + n * ONE_DAY) + R"(,"end":)" + std::to_string(nStart + (n + 1) * ONE_DAY) +
                       R"(,"phaseid":5,"steps":[[3,)" + (n == 0 ? "true" : "false") + "]]}";
    return R"({"tags":["campaignUpdate"],"payLoad":{"daysOfChristmas":{"missions":[)" + strMissions +
           R"(],"weeks":[[71,72,73,74]]}}})";
}

TEST(LobbyCalendarsSandbox, TheCampaignPushShowsTheAdventCalendarsPageAndItsFullView)
{
    CPromotionsWindowRun run(USER_INDEX, "lobby-calendars");
    const int nResult = run.Run([&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        run.Push("ach", CampaignPush(static_cast<int64_t>(std::time(nullptr))));

        OpenWindow(client);
        // The calendar is the one running; its tab shows the advent calendar's page.
        ASSERT_NO_FATAL_FAILURE(OpenTab(client, 1, 0, "daysOfChristmasPromoView")) << run.LogTail();
        for (int n = 0; n < 3; ++n)
            EXPECT_TRUE(ShownOnStage(pMain, "daysOfChristmasPromoViewItemDayMission" + std::to_string(n))) << n;
        EXPECT_FALSE(ShownOnStage(pMain, "daysOfChristmasPromoViewItemDayMission3")) << "the campaign's last day is third";
        EXPECT_EQ(ChildText(pMain, "daysOfChristmasPromoViewItemDayMission0", 1), "2") << "today is the second day";
        EXPECT_TRUE(ShownOnStage(pMain, "daysOfChristmasPromoViewContainerWeeklyMission"));

        // The header's custom button opens the full calendar: one cell per day, today's numbered.
        ASSERT_FALSE(ClientRun::IsEmpty(
            ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById("combinedPromoViewButtonCustomPromoPage"))));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById("combinedPromoViewButtonCustomPromoPage")));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "daysOfChristmasFullViewPopup"); }))
            << "the header button opens the full view";
        ASSERT_FALSE(ClientRun::IsEmpty(
            ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById("daysOfChristmasFullViewPopupButtonClose"))));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById("daysOfChristmasFullViewPopupButtonClose")));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !ShownOnStage(pMain, "daysOfChristmasFullViewPopup"); }))
            << "its close button hides it";
        EXPECT_TRUE(ShownOnStage(pMain, "daysOfChristmasPromoView")) << "the page stays";
    });
    EXPECT_EQ(0, nResult);
}

} // namespace lobbycalendarstest
