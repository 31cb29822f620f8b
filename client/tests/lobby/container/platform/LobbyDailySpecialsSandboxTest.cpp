// The daily specials in the client run in this process, headless, logged in to the sandbox: the status service's
// schedule (every day the cash tables' happy hour at a table the sandbox lists) makes the promotion active, the
// promotions window shows its page with today's event, and the page's header button opens the week view on today;
// likewise the welcome screen's daily-specials page, whose full-view button opens the window and the week view.

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "client/lobby/welcome/CTalvekWelcomeScreen.h"
#include "client/lobby/welcome/ITalvekWelcomeScreenPage.h"
#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"
#include "framework/app/CBoss.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "pokerlib/utils/CDateTimeUtil.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace lobbydailyspecialstest {

using namespace std::chrono_literals;
using ktvclienttest::promotionswindow::ClientRun;
using ktvclienttest::promotionswindow::CPromotionsWindowRun;
using ktvclienttest::promotionswindow::FindByText;
using ktvclienttest::promotionswindow::OpenWindow;
using ktvclienttest::promotionswindow::ShownOnStage;
using ktvclienttest::promotionswindow::ShownTabsCount;
using ktvclienttest::promotionswindow::TextOf;
using ktvclienttest::promotionswindow::TextOn;

// Players 72 and 82: no other test logs in with them (client/tests/support/README.md).
constexpr size_t USER_INDEX = 71;
constexpr size_t WELCOME_USER_INDEX = 81;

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

// Today's event on its page and on the week view's selected day, as the server's schedule gives it.
void ExpectTodaysSpecial(libzarn::IStage* pMain)
{
    ASSERT_TRUE(ClientRun::WaitUntil([&] { return VisibleAt(pMain, PAGE, {0}); })) << "today's block";
    EXPECT_EQ(TextAt(pMain, PAGE, {0, 1}), "Happy hour");
    const std::string strDescription = TextAt(pMain, PAGE, {0, 2});
    EXPECT_EQ(strDescription.rfind("Double points at the cash tables from ", 0), 0u) << strDescription;
    EXPECT_FALSE(VisibleAt(pMain, PAGE, {0, 5})) << "no countdown: the event has started";
    EXPECT_TRUE(VisibleAt(pMain, PAGE, {1})) << "tomorrow's block";
    EXPECT_EQ(TextAt(pMain, PAGE, {1, 1}), "Happy hour");
}

void ExpectWeekOnToday(libzarn::IStage* pMain)
{
    ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, WEEK_VIEW); }));
    ASSERT_TRUE(ClientRun::WaitUntil(
        [&] { return ShownOnStage(pMain, std::string(WEEK_VIEW) + "SelectedEventDataLayout"); }));
    EXPECT_EQ(TextOn(pMain, std::string(WEEK_VIEW) + "TextSelectedEventName"), "Happy hour");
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
        ExpectTodaysSpecial(pMain);

        // The header's button reads "Whole week" on this page and opens the week view, today's day selected.
        EXPECT_EQ(TextOn(pMain, "combinedPromoViewButtonCustomPromoPage"), "Whole week");
        ASSERT_FALSE(ClientRun::IsEmpty(
            ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById("combinedPromoViewButtonCustomPromoPage"))));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById("combinedPromoViewButtonCustomPromoPage")));
        ExpectWeekOnToday(pMain);
    });
    run.Control().RemoveGameRules(strOwner);
    EXPECT_EQ(0, nResult);
}

// Under the stage's lock: the object of the welcome screen's first page that reads the text.
ClientRun::FnFind WelcomePageButton(const std::shared_ptr<CTalvekWelcomeScreen>& spScreen, const std::string& strText)
{
    return [spScreen, strText](libzarn::IStage*) -> ClientRun::Object {
        ITalvekWelcomeScreenPage* pPage = spScreen->GetVisible() ? spScreen->GetPageInstance(0) : nullptr;
        return pPage ? FindByText(pPage->GetPageContainerDisplayObjectPtr(), strText) : nullptr;
    };
}

TEST(LobbyDailySpecialsSandbox, TheWelcomeScreensDailySpecialsPageOpensTheWeekOfTheWindowsDailyPage)
{
    CPromotionsWindowRun run(WELCOME_USER_INDEX, "lobby-daily-specials-welcome");
    const std::string strOwner = "lobby-daily-specials-welcome-" + std::to_string(getpid());
    run.Control().AddGameRules(Rules(strOwner, run.Jid(), ktvpokerlib::CDateTimeUtil::GetTimestamp()));
    const int nResult = run.Run([&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        libzarn::IStage* pModal = client.pModalStage;
        ASSERT_FALSE(run.Control().GameRequests({{"from", run.Jid()}, {"action", "getdailyspecials"}}, 1, 30s).empty());
        // As the "welcome" link asks for it, once the special is active.
        ASSERT_TRUE(ClientRun::WaitUntil([] {
            ktvpokerlib::IPromotionsHelperService* pService =
                ktvpokerlib::CKtvPokerLibHelpersCollection::GetPromotionsHelperService();
            ktvpokerlib::IPromotionProviderItem* pItem =
                pService ? pService->GetPromotionProviderItemById("dailyspecials", false) : nullptr;
            return pItem && pItem->IsPromotionProviderItemActive(nullptr);
        })) << run.LogTail();
        libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(talveklobby::GM_KTVPOKER_WELCOME_SCREEN_SHOW, CKtvVariant());
        std::shared_ptr<CTalvekWelcomeScreen> spScreen;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            spScreen = std::dynamic_pointer_cast<CTalvekWelcomeScreen>(client.spLobby->GetView(talveklobby::WELCOME_SCREEN));
            return spScreen && spScreen->GetVisible();
        })) << "the welcome screen opens";
        EXPECT_EQ(spScreen->GetAvailablePageIds(), (std::vector<std::string>{"dailySpecials", "welcome"}));
        // The first page tells of today's event; its full-view button opens the promotions window.
        ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pModal, WelcomePageButton(spScreen, "All specials"))));
        pModal->Lock();
        EXPECT_NE(WelcomePageButton(spScreen, "Happy hour")(pModal), nullptr) << "the event's name";
        pModal->Unlock();
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pModal, WelcomePageButton(spScreen, "All specials")));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !spScreen->GetVisible(); })) << "the button closes the screen";
        // The window opens on the daily-specials page, which opens its week view on today.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, PAGE); })) << run.LogTail();
        ExpectTodaysSpecial(pMain);
        ExpectWeekOnToday(pMain);
    });
    run.Control().RemoveGameRules(strOwner);
    EXPECT_EQ(0, nResult);
}

} // namespace lobbydailyspecialstest
