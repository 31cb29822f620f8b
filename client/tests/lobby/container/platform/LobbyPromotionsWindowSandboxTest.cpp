// The promotions window in the client run in this process, headless, logged in to the sandbox while the high hand
// and prize drop promotions run, and driven by the mouse: the bottom bar's promotions button opens its menu, whose
// promotions row shows the window in the content area with a tab per running promotion; the prize drop tab's
// click shows the prize drop page with the tiers the server pushed (the panel compared with the committed
// reference frame), and the window's close button hides it. Likewise the multiplier-21 wheel's page, once the
// promo-game service has announced its campaign, the player's tokens and the day's attempts.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace lobbypromotionswindowtest {

using ktvclienttest::promotionswindow::ClientRun;
using ktvclienttest::promotionswindow::CPromotionsWindowRun;
using ktvclienttest::promotionswindow::ViewVisible;
using ktvclienttest::promotionswindow::ShownOnStage;
using ktvclienttest::promotionswindow::TextOn;
using ktvclienttest::promotionswindow::ChildText;
using ktvclienttest::promotionswindow::FindByText;
using ktvclienttest::promotionswindow::ContextMenuRow;
using ktvclienttest::promotionswindow::ShownTabsCount;
using ktvclienttest::promotionswindow::Tab;
using ktvclienttest::promotionswindow::OpenWindow;
using ktvclienttest::promotionswindow::OpenTab;
using ktvclienttest::promotionswindow::PanelAbove;
using ktvclienttest::promotionswindow::REFERENCE_DIR;
using ktvclienttest::promotionswindow::ZENTRIX21_CAMPAIGN;
using ktvclienttest::promotionswindow::ZENTRIX21_PROMO_INFO;
using ktvclienttest::promotionswindow::ZENTRIX21_TOKENS;
namespace ids = talveklobby;

// Player 31: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 30;

// Player 36, likewise, for the multiplier-21 promotion.
constexpr size_t ZENTRIX21_USER_INDEX = 35;

// The prize drop's tiers as the server pushes them (bronze with 1 of 5 prizes dropped, silver with all 3 dropped)
// and its last day.
constexpr const char* PRIZE_DROP_PUSH =
    R"({"tags":["notify","pdbutton"],"payLoad":{"tiers":{)"
    R"("0":{"awards":[1,5],"games":[101],"hrgames":"Hold'em 0.50/1","hrprize":"25.00"},)"
    R"("1":{"awards":[3,3],"games":[102],"hrgames":"Hold'em 1/2","hrprize":"100.00"}},"date":"2099-12-31"}})";

TEST(LobbyPromotionsWindowSandbox, ThePromotionsRowShowsTheWindowItsPrizeDropTabShowsThePageAndCloseHidesIt)
{
    // The ticket whose token lets the high hand and prize drop promotions run (high hands first).
    CPromotionsWindowRun run(USER_INDEX, "lobby-promotions-window", "P");
    const int nResult = run.Run([&](const ClientRun::SClient& client) {
        const std::shared_ptr<CTalvekLobby>& spLobby = client.spLobby;
        libzarn::IStage* pMain = client.pMainStage;
        run.Push("status", PRIZE_DROP_PUSH);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ViewVisible(*spLobby, ids::NEW_FEATURE_BALLOON); }))
            << "the sandbox's configuration shows the new-feature balloon";
        const libzarn::TRect<int> balloon =
            ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(ids::NEW_FEATURE_BALLOON));
        EXPECT_FALSE(ShownOnStage(pMain, "combinedPromoView")) << "no window before the click";

        // The button opens its menu; the menu's promotions row shows the window on its first tab.
        ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(ids::PROMOTIONS_BUTTON));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(ids::PROMOTIONS_BUTTON)));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ViewVisible(*spLobby, ids::BOTTOM_BAR_CONTEXT_MENU); }));
        ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pMain, ContextMenuRow("Promotions"))));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ContextMenuRow("Promotions")));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "combinedPromoView"); }))
            << "the promotions row shows the window in the content area";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownTabsCount(pMain) == 2; }))
            << "a tab for each running promotion";
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return TextOn(pMain, "combinedPromoViewPromotionTitleText") == "High hands"; }))
            << "the first tab's promotion is shown";
        EXPECT_FALSE(ShownOnStage(pMain, "prizeDropPromoView"));

        // The prize drop's tab shows its page: a row per pushed tier, the bronze one with prizes left, the silver
        // one complete.
        ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pMain, Tab(1))));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, Tab(1)));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "prizeDropPromoView"); }))
            << "the prize drop tab shows its page";
        EXPECT_EQ(TextOn(pMain, "combinedPromoViewPromotionTitleText"), "Prize drop");
        // The page fills its rows from the provider after it shows (a loaded run may present the page first).
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return ChildText(pMain, "prizeDropPromoViewItem1", 1) == "3/3"; }))
            << "the page's rows are filled";
        EXPECT_TRUE(ShownOnStage(pMain, "prizeDropPromoViewItem0"));
        EXPECT_TRUE(ShownOnStage(pMain, "prizeDropPromoViewItem1"));
        EXPECT_FALSE(ShownOnStage(pMain, "prizeDropPromoViewItem2")) << "no third tier was pushed";
        EXPECT_EQ(ChildText(pMain, "prizeDropPromoViewItem0", 1), "1/5");
        EXPECT_EQ(ChildText(pMain, "prizeDropPromoViewItem0", 2), "Prizes still to drop in Bronze");
        EXPECT_EQ(ChildText(pMain, "prizeDropPromoViewItem0", 6), "25.00");
        EXPECT_EQ(ChildText(pMain, "prizeDropPromoViewItem1", 1), "3/3");
        EXPECT_EQ(ChildText(pMain, "prizeDropPromoViewItem1", 2), "All prizes of this tier have dropped");
        EXPECT_EQ(ChildText(pMain, "prizeDropPromoViewItem1", 4), "No more drops");
        // The day's end in the player's zone (its offset now): the first day of 2100 east of UTC.
        EXPECT_EQ(TextOn(pMain, "prizeDropPromoViewTextExpiredValue").rfind("2100-01-01", 0), 0u) << "its last day";

        // The panel down to the end date's line, whose hour follows the zone's summer time; the new-feature balloon
        // stands over the panel's lower left corner, so the region compared ends above it too.
        const libzarn::TRect<int> panel =
            ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById("combinedPromoViewPanel"));
        EXPECT_EQ(panel.right - panel.left, 760);
        EXPECT_EQ(panel.bottom - panel.top, 480);
        const libzarn::TRect<int> expiry =
            ClientRun::BoundsOf(pMain, ClientRun::ById("prizeDropPromoViewTextExpiredValue"));
        ASSERT_FALSE(ClientRun::IsEmpty(expiry));
        libzarn::TRect<int> region = panel;
        region.bottom = std::min(expiry.top, region.bottom);
        if (balloon.top < region.bottom && balloon.bottom > region.top)
            region.bottom = balloon.top;
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "lobby-promotions-window-prize-drop", region),
                  "");

        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById("combinedPromoViewButtonClose")));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !ShownOnStage(pMain, "combinedPromoView"); }))
            << "its close button hides it";
    });
    EXPECT_EQ(0, nResult);
}

TEST(LobbyPromotionsWindowSandbox, TheMultiplier21TabShowsItsPageWithTheTiersTokensAndTodaysAttempt)
{
    CPromotionsWindowRun run(ZENTRIX21_USER_INDEX, "lobby-promotions-window-zentrix21");
    const int nResult = run.Run([&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        for (const char* pszPush : {ZENTRIX21_PROMO_INFO, ZENTRIX21_TOKENS, ZENTRIX21_CAMPAIGN})
            run.Push("promogame", pszPush);
        OpenWindow(client);
        // The tab is selected only once it counts the pushed tokens (1 + 0 + 2): tokens that come after the
        // selection raise the tab's attention mark again, as they should while the page shows, and the frame below
        // is the page with everything pushed and seen.
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            pMain->Lock();
            const bool bCounted = FindByText(Tab(0)(pMain), "3") != nullptr;
            pMain->Unlock();
            return bCounted;
        })) << "the tab counts the player's three tokens";
        // The multiplier-21 promotion is the one running; its tab shows its page.
        ASSERT_NO_FATAL_FAILURE(OpenTab(client, 1, 0, "zentrix21PromoView"));
        EXPECT_EQ(TextOn(pMain, "combinedPromoViewPromotionTitleText"), "Multiplier 21");
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return TextOn(pMain, "zentrix21PromoViewTextDailyAttemptsValue") == "3/5"; }))
            << "the attempt the player is on, of the day's five";
        EXPECT_FALSE(ShownOnStage(pMain, "zentrix21PromoViewTextDailyAttemptsReachedLimit"));
        for (const char* pszRow : {"zentrix21PromoViewItem0", "zentrix21PromoViewItem1", "zentrix21PromoViewItem2"})
            EXPECT_TRUE(ShownOnStage(pMain, pszRow)) << pszRow << ": while tokens are earned every tier shows";
        // The tokens counter of each row (its fourth child).
        EXPECT_EQ(ChildText(pMain, "zentrix21PromoViewItem0", 3), "1");
        EXPECT_EQ(ChildText(pMain, "zentrix21PromoViewItem1", 3), "0");
        EXPECT_EQ(ChildText(pMain, "zentrix21PromoViewItem2", 3), "2");
        EXPECT_EQ(TextOn(pMain, "zentrix21PromoViewTextExpiredValue").rfind("2100-01-01", 0), 0u)
            << "the end of the token-earning phase in the player's zone";

        // The panel down to the end date's line, whose hour follows the zone; above the new-feature balloon if shown.
        ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::BoundsOf(pMain, ClientRun::ById("zentrix21PromoViewTextExpiredValue"))));
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "lobby-promotions-window-zentrix21",
                                            PanelAbove(client, ClientRun::ById("zentrix21PromoViewTextExpiredValue"))),
                  "");
    });
    EXPECT_EQ(0, nResult);
}

} // namespace lobbypromotionswindowtest
