// The daily specials in the client run in this process, headless, logged in to the sandbox: the status service's
// schedule (every day the cash tables' happy hour at a table the sandbox lists) makes the promotion active, the
// promotions window shows its page with today's event, and the page's header button opens the week view on today.

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <unistd.h>

#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"
#include "pokerlib/utils/CDateTimeUtil.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace lobbydailyspecialstest {

using namespace std::chrono_literals;
using ktvclienttest::promotionswindow::ClientRun;
using ktvclienttest::promotionswindow::CPromotionsWindowRun;
using ktvclienttest::promotionswindow::OpenWindow;
using ktvclienttest::promotionswindow::ShownOnStage;
using ktvclienttest::promotionswindow::ShownTabsCount;
using ktvclienttest::promotionswindow::TextOf;
using ktvclienttest::promotionswindow::TextOn;

// Player 72: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 71;

constexpr const char* PAGE = "dailySpecialsPromoView";
constexpr const char* WEEK_VIEW = "dailySpecialsFullViewPopup";

// This week and the next as the status service answers "getdailyspecials": every day event 1 (the happy hour) at
// the sandbox's cash table 7101, running from ten minutes ago for an hour.
std::string Schedule(int64_t nNow)
{
    const std::string strDay = R"({"id":1,"tableType":0,"games":[7101],"gameTags":[],"start":)" +
                               std::to_string(nNow - 600) + R"(,"end":)" + std::to_string(nNow + 3600) + "}";
    std::string strWeek = "[";
    for (int n = 0; n < 7; ++n)
        strWeek += (n ? "," : "") + strDay;
    strWeek += "]";
    return R"({"tags":["getdailyspecials","ok"],"payLoad":{"events":[)" + strWeek + "," + strWeek + "]}}";
}

// The rules that answer the player: the schedule, and the cash games list with the special's table (until its game
// is listed the promotion waits for it and stays inactive).
std::string Rules(const std::string& strOwner, const std::string& strJid, int64_t nNow)
{
    const std::string strWho = R"({"owner":)" + ktvsandbox::CSandboxControl::Quote(strOwner) + R"(,"from":)" +
                               ktvsandbox::CSandboxControl::Quote(strJid);
    return "[" + strWho + R"(,"action":"getdailyspecials","answers":[{"json":)" + Schedule(nNow) + "}]}," + strWho +
           R"(,"action":"getcashgames","to":"status","answers":[{"json":{"tags":["getcashgames","ok"],)"
           R"("payLoad":{"cashgames":[[7101,"Birch","trad","HoldEm","NL",5,10,200,1000,6,"",0]]}}}]}])";
}

// Under the stage's lock: the object at the index path below the object of that id, and whether it shows.
ClientRun::Object AtPath(libzarn::IStage* pStage, const std::string& strId, std::initializer_list<int> path)
{
    ClientRun::Object spObject = pStage->GetDisplayObjectPtr(strId);
    for (const int n : path)
        spObject = spObject && n < spObject->GetChildrenCount() ? spObject->GetChildAt(n) : nullptr;
    return spObject;
}

std::string TextAt(libzarn::IStage* pStage, const std::string& strId, std::initializer_list<int> path)
{
    pStage->Lock();
    const std::string str = TextOf(AtPath(pStage, strId, path).get());
    pStage->Unlock();
    return str;
}

bool VisibleAt(libzarn::IStage* pStage, const std::string& strId, std::initializer_list<int> path)
{
    pStage->Lock();
    const ClientRun::Object spObject = AtPath(pStage, strId, path);
    const bool bVisible = spObject && spObject->GetVisible();
    pStage->Unlock();
    return bVisible;
}

TEST(LobbyDailySpecialsSandbox, TheServersScheduleShowsTodaysSpecialOnItsPageAndTheWeekButtonOpensTheWeekOnToday)
{
    CPromotionsWindowRun run(USER_INDEX, "lobby-daily-specials");
    const std::string strOwner = "lobby-daily-specials-" + std::to_string(getpid());
    run.Control().AddGameRules(Rules(strOwner, run.Jid(), ktvpokerlib::CDateTimeUtil::GetTimestamp()));
    const int nResult = run.Run([&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        ASSERT_FALSE(run.Control().GameRequests({{"from", run.Jid()}, {"action", "getdailyspecials"}}, 1, 30s).empty())
            << "the promotion's start asks for the schedule";
        OpenWindow(client);
        // The happy hour is the player's only running promotion: the window opens on its page.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, PAGE); }))
            << "tabs: " << ShownTabsCount(pMain) << run.LogTail();
        EXPECT_EQ(TextOn(pMain, "combinedPromoViewPromotionTitleText"), "Daily specials");
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return VisibleAt(pMain, PAGE, {0}); })) << "today's block";
        EXPECT_EQ(TextAt(pMain, PAGE, {0, 1}), "Happy hour");
        const std::string strDescription = TextAt(pMain, PAGE, {0, 2});
        EXPECT_EQ(strDescription.rfind("Double points at the cash tables from ", 0), 0u) << strDescription;
        EXPECT_FALSE(VisibleAt(pMain, PAGE, {0, 5})) << "no countdown: the event has started";
        EXPECT_TRUE(VisibleAt(pMain, PAGE, {1})) << "tomorrow's block";
        EXPECT_EQ(TextAt(pMain, PAGE, {1, 1}), "Happy hour");

        // The header's button reads "Whole week" on this page and opens the week view, today's day selected.
        EXPECT_EQ(TextOn(pMain, "combinedPromoViewButtonCustomPromoPage"), "Whole week");
        ASSERT_FALSE(ClientRun::IsEmpty(
            ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById("combinedPromoViewButtonCustomPromoPage"))));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById("combinedPromoViewButtonCustomPromoPage")));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, WEEK_VIEW); })) << run.LogTail();
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return ShownOnStage(pMain, std::string(WEEK_VIEW) + "SelectedEventDataLayout"); }));
        EXPECT_EQ(TextOn(pMain, std::string(WEEK_VIEW) + "TextSelectedEventName"), "Happy hour");
    });
    run.Control().RemoveGameRules(strOwner);
    EXPECT_EQ(0, nResult);
}

} // namespace lobbydailyspecialstest
