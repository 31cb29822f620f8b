// The bonus time page in the client run in this process, headless, logged in to the sandbox: a "bonustime" push of
// the promo-game service starts the period, the promotions window opened from the bottom bar's menu shows its tab,
// and the page shows the pushed period as the player meets it: the description, the games played of those needed,
// the rounds left to play, the end date and the read-more link; the prizes' header click unfolds the pushed prizes
// and a second click folds them again; a later push with more games played and no round left updates the shown page.
// Its "Play a game" takes the player to the multiplier page with the period's eligible game selected.

#include <gtest/gtest.h>

#include <string>

#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"
#include "pokerlib/db/DBValueReaders.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace lobbybonustimepagetest {

using ktvclienttest::promotionswindow::AtPath;
using ktvclienttest::promotionswindow::ClientRun;
using ktvclienttest::promotionswindow::CPromotionsWindowRun;
using ktvclienttest::promotionswindow::OpenTab;
using ktvclienttest::promotionswindow::OpenWindow;
using ktvclienttest::promotionswindow::PanelAbove;
using ktvclienttest::promotionswindow::REFERENCE_DIR;
using ktvclienttest::promotionswindow::ShownOnStage;
using ktvclienttest::promotionswindow::TextAt;
using ktvclienttest::promotionswindow::TextOn;
using ktvclienttest::promotionswindow::VisibleAt;

// Player 87: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 86;

// Player 92: no other test logs in with it (client/tests/support/README.md).
constexpr size_t PLAY_USER_INDEX = 91;

constexpr const char* PAGE = "bonusTimePromoView";

// The period until the first day of 2100 (UTC): 3 of 10 games played, two rounds left, bonus points and cash to win.
constexpr const char* PERIOD_PUSH =
    R"({"tags":["bonustime"],"payLoad":{"start":1,"end":4102444800,"theme":"default","totalGames":10,)"
    R"("playedGames":3,"brokenGame":2,"prizes":[4,1],"eligibleGames":{"zentrixs":[11]}}})";
// The same period later: 4 games played, no round left.
constexpr const char* LATER_PUSH =
    R"({"tags":["bonustime"],"payLoad":{"start":1,"end":4102444800,"theme":"default","totalGames":10,)"
    R"("playedGames":4,"brokenGame":0,"prizes":[4,1],"eligibleGames":{"zentrixs":[11]}}})";

// A period whose eligible game is the greater buy-in's queue of the sandbox's multiplier profile (7702, buy-in 5).
constexpr const char* QUEUE_PERIOD_PUSH =
    R"({"tags":["bonustime"],"payLoad":{"start":1,"end":4102444800,"theme":"default","totalGames":10,)"
    R"("playedGames":3,"brokenGame":0,"prizes":[4,1],"eligibleGames":{"zentrixs":[7702]}}})";

// The page's objects by their index paths below its root (the bundle's bonus time page): in the scrolling area's
// column the description, the progress, the prizes' header button, the prizes' text and the rounds-left row.
const std::initializer_list<int> DESCRIPTION{0, 0, 0};
const std::initializer_list<int> PROGRESS{0, 0, 1};
const std::initializer_list<int> PRIZES_BUTTON{0, 0, 2, 0};
const std::initializer_list<int> PRIZES_TEXT{0, 0, 3, 0};
const std::initializer_list<int> ROUNDS_LEFT{0, 0, 4};
const std::initializer_list<int> ROUNDS_LEFT_TEXT{0, 0, 4, 0};
const std::initializer_list<int> PLAY_GAME_BUTTON{1};
const std::initializer_list<int> END_DATE{3};
const std::initializer_list<int> READ_MORE{4};

ClientRun::FnFind PageObject(std::initializer_list<int> path)
{
    const std::vector<int> vecPath(path);
    return [vecPath](libzarn::IStage* pStage) -> ClientRun::Object {
        ClientRun::Object spObject = pStage->GetDisplayObjectPtr(std::string(PAGE));
        for (const int n : vecPath)
            spObject = spObject && n < spObject->GetChildrenCount() ? spObject->GetChildAt(n) : nullptr;
        return spObject;
    };
}

std::string LinkId(libzarn::IStage* pStage)
{
    pStage->Lock();
    const ClientRun::Object spObject = AtPath(pStage, PAGE, READ_MORE);
    const std::string strId =
        spObject ? ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(spObject->GetTag(), "linkId")).c_str() : "";
    pStage->Unlock();
    return strId;
}

TEST(LobbyBonusTimePageSandbox, ThePushedPeriodShowsOnItsPageWhosePrizesUnfoldOnAClickAndALaterPushUpdatesIt)
{
    CPromotionsWindowRun run(USER_INDEX, "lobby-bonus-time-page");
    const int nResult = run.Run([&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        run.Push("promogame", PERIOD_PUSH);
        OpenWindow(client);
        // The bonus time is the one promotion running; its tab shows its page.
        ASSERT_NO_FATAL_FAILURE(OpenTab(client, 1, 0, PAGE));
        EXPECT_EQ(TextOn(pMain, "combinedPromoViewPromotionTitleText"), "Bonus time");
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return TextAt(pMain, PAGE, PROGRESS) == "3/10"; }))
            << "3 games played of the 10 needed: " << TextAt(pMain, PAGE, PROGRESS) << run.LogTail();
        EXPECT_EQ(TextAt(pMain, PAGE, DESCRIPTION),
                  "Finish eligible multiplier sit-and-go games to win rounds of the bonus card game.");
        EXPECT_TRUE(VisibleAt(pMain, PAGE, ROUNDS_LEFT));
        EXPECT_EQ(TextAt(pMain, PAGE, ROUNDS_LEFT_TEXT), "You have 2 bonus rounds left to play");
        EXPECT_TRUE(ShownOnStage(pMain, PAGE) && VisibleAt(pMain, PAGE, PLAY_GAME_BUTTON));
        EXPECT_EQ(TextAt(pMain, PAGE, END_DATE).rfind("2100-01-01", 0), 0u) << "the end in the player's zone";
        EXPECT_EQ(LinkId(pMain), "bonustime") << "the default theme's link";
        EXPECT_FALSE(VisibleAt(pMain, PAGE, PRIZES_TEXT)) << "the prizes are folded at first";
        EXPECT_EQ(TextAt(pMain, PAGE, PRIZES_TEXT), "- Bonus points\n- Cash");

        // The page down to the end date's line, whose hour follows the zone.
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "lobby-promotions-window-bonus-time",
                                            PanelAbove(client, PageObject(END_DATE))),
                  "");

        // The prizes' header unfolds the prizes; a second click folds them.
        ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pMain, PageObject(PRIZES_BUTTON))));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, PageObject(PRIZES_BUTTON)));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return VisibleAt(pMain, PAGE, PRIZES_TEXT); })) << "unfolded";
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, PageObject(PRIZES_BUTTON)));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !VisibleAt(pMain, PAGE, PRIZES_TEXT); })) << "folded again";

        // A later push: the shown page follows it.
        run.Push("promogame", LATER_PUSH);
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return TextAt(pMain, PAGE, PROGRESS) == "4/10"; }))
            << TextAt(pMain, PAGE, PROGRESS);
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !VisibleAt(pMain, PAGE, ROUNDS_LEFT); }))
            << "no round left to play";
        EXPECT_EQ(TextAt(pMain, PAGE, ROUNDS_LEFT_TEXT), "");
    });
    EXPECT_EQ(0, nResult);
}

TEST(LobbyBonusTimePageSandbox, PlayAGameOpensTheMultiplierPageOnThePeriodsEligibleGame)
{
    CPromotionsWindowRun run(PLAY_USER_INDEX, "lobby-bonus-time-play");
    run.Client().InstallRules("zentrix-queues");
    const int nResult = run.Run([&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        run.Push("promogame", QUEUE_PERIOD_PUSH);
        OpenWindow(client);
        ASSERT_NO_FATAL_FAILURE(OpenTab(client, 1, 0, PAGE));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return TextAt(pMain, PAGE, PROGRESS) == "3/10"; })) << run.LogTail();
        EXPECT_FALSE(ShownOnStage(pMain, "lobbyZentrixPlaySubPage")) << "no multiplier page before the click";

        ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pMain, PageObject(PLAY_GAME_BUTTON))));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, PageObject(PLAY_GAME_BUTTON)));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "lobbyZentrixPlaySubPage"); }))
            << "the multiplier page in the content area" << run.LogTail();
        EXPECT_FALSE(ShownOnStage(pMain, PAGE)) << "the multiplier page took the promotions window's place";
        // The eligible game is selected, not the least buy-in's that the page opens on.
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return TextOn(pMain, "lobbyZentrixPlaySubPageBuyInValueText") == "$5"; }))
            << "the selected game's buy-in: " << TextOn(pMain, "lobbyZentrixPlaySubPageBuyInValueText");
    });
    EXPECT_EQ(0, nResult);
}

} // namespace lobbybonustimepagetest
