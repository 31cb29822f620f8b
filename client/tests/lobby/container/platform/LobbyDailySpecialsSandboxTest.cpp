// The daily specials in the client run in this process, headless, logged in to the sandbox: the status service's
// schedule (every day the cash tables' happy hour at a table the sandbox lists) makes the promotion active, the
// promotions window shows its page with today's event, and the page's header button opens the week view on today;
// likewise the welcome screen's daily-specials page, whose full-view button opens the window and the week view.
// At a cash table the player opened from the lobby, the special's nudge an hour before its start shows on the
// table (its reference frame) and its close button hides it.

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
#include "client/tests/support/platform/CSandboxLobbyPlayer.h"
#include "client/tests/support/platform/SandboxCashTableScripts.h"
#include "framework/app/CBoss.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/services/promotions/providers/dailyspecials/CDailySpecialsPromotionProvider.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "pokerlib/utils/CDateTimeUtil.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace lobbydailyspecialstest {

using namespace std::chrono_literals;
using ktvclienttest::promotionswindow::ClientRun;
using ktvclienttest::promotionswindow::TextAt;
using ktvclienttest::promotionswindow::VisibleAt;
using ktvclienttest::promotionswindow::CPromotionsWindowRun;
using ktvclienttest::promotionswindow::FindByText;
using ktvclienttest::promotionswindow::OpenWindow;
using ktvclienttest::promotionswindow::ShownOnStage;
using ktvclienttest::promotionswindow::ShownTabsCount;
using ktvclienttest::promotionswindow::TextOf;
using ktvclienttest::promotionswindow::TextOn;
using ktvclienttest::promotionswindow::TextureOf;

// Player 72: no other test logs in with it (client/tests/support/README.md); the suite's tests run one after the
// other, each with the rules of its own owner.
constexpr size_t USER_INDEX = 71;

constexpr const char* PAGE = "dailySpecialsPromoView";
constexpr const char* WEEK_VIEW = "dailySpecialsFullViewPopup";

// This week and the next as the status service answers "getdailyspecials": every day event 1 (the happy hour) at
// the sandbox's cash table 7101, running from ten minutes ago for an hour.
std::string Schedule(int64_t nNow, int64_t nStart = -600, int nGame = 7101)
{
    const std::string strDay = R"({"id":1,"tableType":0,"games":[)" + std::to_string(nGame) +
                               R"(],"gameTags":[],"start":)" + std::to_string(nNow + nStart) + R"(,"end":)" +
                               std::to_string(nNow + nStart + 4200) + "}";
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

// Whether the daily specials run for the player.
bool DailySpecialsRun()
{
    ktvpokerlib::IPromotionsHelperService* pService =
        ktvpokerlib::CKtvPokerLibHelpersCollection::GetPromotionsHelperService();
    ktvpokerlib::IPromotionProviderItem* pItem =
        pService ? pService->GetPromotionProviderItemById("dailyspecials", false) : nullptr;
    return pItem && pItem->IsPromotionProviderItemActive(nullptr);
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
    CPromotionsWindowRun run(USER_INDEX, "lobby-daily-specials-welcome");
    const std::string strOwner = "lobby-daily-specials-welcome-" + std::to_string(getpid());
    run.Control().AddGameRules(Rules(strOwner, run.Jid(), ktvpokerlib::CDateTimeUtil::GetTimestamp()));
    const int nResult = run.Run([&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        libzarn::IStage* pModal = client.pModalStage;
        ASSERT_FALSE(run.Control().GameRequests({{"from", run.Jid()}, {"action", "getdailyspecials"}}, 1, 30s).empty());
        // As the "welcome" link asks for it, once the special is active.
        ASSERT_TRUE(ClientRun::WaitUntil(DailySpecialsRun)) << run.LogTail();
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

// The table's cash game, also its table's id, for the nudge at a table.
constexpr int NUDGE_GAME = 7231;
constexpr int NUDGE_TABLE = 72317;
constexpr const char* NUDGE = "notificationNudgeCtrl";
// The special's start as the schedules give it: the bundle's nudges come an hour before it.
constexpr int64_t NUDGE_LEAD_S = 3600;

// The nudges this player was shown today are forgotten, so that a run repeated on the same day sees its nudge again
// (each is shown once a day).
void ForgetShownNudges()
{
    auto spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    auto* pSettings =
        spDatabase ? ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvCommonDBUserSettingsTable>(*spDatabase) : nullptr;
    ASSERT_NE(pSettings, nullptr);
    pSettings->SetValue(ktvpokerlib::CDailySpecialsPromotionProvider::SETTINGKEY_SHOWN_DAY_NUDGES,
                        CKtvVariant(CKtvVariant::VariantMap()));
}

TEST(LobbyDailySpecialsSandbox, AtATableTheSpecialsNudgeShowsAnHourBeforeItStartsAndItsCloseButtonHidesIt)
{
    using Player = ktvclienttest::CSandboxLobbyPlayer;
    CPromotionsWindowRun run(USER_INDEX, "lobby-daily-specials-nudge");
    ktvsandbox::CSandboxControl& control = run.Control();
    // The table is every run's, so that a run killed at its time-out leaves none the next cannot replace.
    const std::string strTables = "lobby-daily-specials-nudge";
    control.StopTables(strTables);
    const std::string strScenario = control.StartTable(
        ktvclienttest::WaitingCashTableScript(strTables, run.Jid(), NUDGE_GAME, NUDGE_TABLE, 23, "Linden"));
    ASSERT_FALSE(strScenario.empty());
    // At the login today's special, at the table's game, starts in two hours: its nudge is an hour away.
    const std::string strOwner = "lobby-daily-specials-nudge-" + std::to_string(getpid());
    const std::string strWho = R"({"owner":)" + ktvsandbox::CSandboxControl::Quote(strOwner) + R"(,"from":)" +
                               ktvsandbox::CSandboxControl::Quote(run.Jid());
    control.AddGameRules("[" + strWho + R"(,"action":"getdailyspecials","answers":[{"json":)" +
                         Schedule(ktvpokerlib::CDateTimeUtil::GetTimestamp(), 2 * NUDGE_LEAD_S, NUDGE_GAME) + "}]}]");
    const int nResult = run.Run([&](const ClientRun::SClient& client) {
        ASSERT_FALSE(control.GameRequests({{"from", run.Jid()}, {"action", "getdailyspecials"}}, 1, 30s).empty());
        Player player(client, control, run.Jid());
        ASSERT_TRUE(player.ShowCashGames({"Linden"})) << "the lobby lists the engine's cash game";
        ASSERT_TRUE(player.ChooseCashGame("Linden", "$0.05/$0.10"));
        ASSERT_TRUE(player.PressPlay(NUDGE_GAME)) << "Play opens the table\n" << run.LogTail();
        const Player::Table spTable = Player::CashTables(NUDGE_GAME).front();
        libzarn::IStage* pLayout = Player::LayoutOf(spTable);
        ASSERT_NE(pLayout, nullptr);
        ASSERT_TRUE(ClientRun::WaitUntil(DailySpecialsRun))
            << "today's special makes the promotion run\n" << run.LogTail();
        EXPECT_FALSE(Player::Shown(pLayout, NUDGE)) << "no nudge is due yet";
        ASSERT_NO_FATAL_FAILURE(ForgetShownNudges());

        // The server's schedule moves the start on: the nudge is due in a few seconds and shows at the table.
        const int64_t nStart = ktvpokerlib::CDateTimeUtil::GetTimestamp() + NUDGE_LEAD_S + 3;
        run.Push("status", Schedule(nStart, 0, NUDGE_GAME));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Player::Shown(pLayout, NUDGE); }, 60s))
            << "the nudge shows at the table\n" << run.LogTail();
        const std::string strTime =
            ktvpokerlib::CDateTimeUtil::FormatTimestamp(nStart, "%H:%M", true, true, true).c_str();
        EXPECT_EQ(TextOn(pLayout, std::string(NUDGE) + "TextObj"), "Today's daily special starts at " + strTime);
        EXPECT_EQ(TextureOf(pLayout, std::string(NUDGE) + "ImageObj"), "promoIconDailySpecials");
        // The nudge's panel and the start of its text, left of the start time, which follows the clock.
        libzarn::ZarneloWindow* pWindow = Player::NativeWindowOf(pLayout);
        ASSERT_NE(pWindow, nullptr);
        const libzarn::TRect<int> nudge = ClientRun::SettledBounds(pWindow, pLayout, ClientRun::ById(NUDGE));
        ASSERT_FALSE(ClientRun::IsEmpty(nudge));
        EXPECT_EQ(ClientRun::MatchReference(pWindow, KTV_TABLE_REFERENCE_DIR, "table-daily-specials-nudge",
                                            {nudge.left, nudge.top, nudge.left + 200, nudge.bottom},
                                            [&] { return Player::Shown(pLayout, NUDGE); }),
                  "");

        // Its close button hides it.
        ASSERT_TRUE(Player::ClickUntil(pLayout, Player::ById(std::string(NUDGE) + "ButtonClose"),
                                       [&] { return !Player::Shown(pLayout, NUDGE); }))
            << "the close button hides the nudge";
        EXPECT_TRUE(control.TableState(strScenario).errorKinds.empty()) << control.TableState(strScenario).json;
    });
    control.RemoveGameRules(strOwner);
    control.StopTables(strTables);
    EXPECT_EQ(0, nResult);
}

} // namespace lobbydailyspecialstest
