// The multiplier format's launch promotion and boost pages in the client run in this process, headless, logged in
// to the sandbox while both run: the jackpot queues and the launch promotion's time-based round pushed by the
// service fill their tables, the promotions window shows the launch promotion's tab first with the round's
// countdown, and the boost's tab shows an item per tier with the tier's prize text and the promotion's end (both
// panels compared with committed reference frames).

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>

#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace lobbylaunchpromopagestest {

using ktvclienttest::promotionswindow::ClientRun;
using ktvclienttest::promotionswindow::CPromotionsWindowRun;
using ktvclienttest::promotionswindow::ChildText;
using ktvclienttest::promotionswindow::Digits;
using ktvclienttest::promotionswindow::OpenTab;
using ktvclienttest::promotionswindow::OpenWindow;
using ktvclienttest::promotionswindow::PanelAbove;
using ktvclienttest::promotionswindow::REFERENCE_DIR;
using ktvclienttest::promotionswindow::ShownOnStage;
using ktvclienttest::promotionswindow::TextOn;

// Player 69: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 68;

// One jackpot queue of the multiplier format, as the lobby service lists them.
constexpr const char* JACKPOT_QUEUES =
    R"({"tags":["getjpsngs","ok"],"payLoad":{"games":[{"sngId":7601,"playing":0,"queued":0,"rules":{"type":"JPSNG",)"
    R"("tournamentType":"JPSNG","game":"HoldEm","buyIn":200,"minimumPlayers":3,"tname":"Spin Launch",)"
    R"("tournamentTags":["zentrix"],"maxMultiplier":0}}]}})";

// The launch promotion's running time-based round on that queue, ending in two and a half hours.
std::string LaunchRound(int64_t nNow)
{
    return R"({"tags":["zentrixpromo"],"payLoad":{"phases":[{"sngId":7601,"active":true,"guaranteedMultiplier":10,)"
           R"("startingTime":)" + std::to_string(nNow - 600) + R"(,"endingTime":)" +
           std::to_string(nNow + 2 * 3600 + 30 * 60 + 7) + "}]}}";
}

TEST(LobbyLaunchPromoPagesSandbox, TheLaunchRoundCountsDownOnItsPageAndTheBoostShowsItsTiers)
{
    CPromotionsWindowRun run(USER_INDEX, "lobby-launch-promo-pages", "J");
    const int nResult = run.Run([&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        run.Push("status", JACKPOT_QUEUES);
        run.Push("status", LaunchRound(static_cast<int64_t>(std::time(nullptr))));

        OpenWindow(client);
        // Both promotions run, the launch promotion first; its tab shows the time-based page.
        ASSERT_NO_FATAL_FAILURE(OpenTab(client, 2, 0, "zentrixPromoView")) << run.LogTail();
        EXPECT_EQ(TextOn(pMain, "combinedPromoViewPromotionTitleText"), "Jackpot launch");
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "zentrixPromoViewTimeBasedContainer"); }))
            << "the time-based round's countdown" << run.LogTail();
        EXPECT_FALSE(ShownOnStage(pMain, "zentrixPromoViewItem0")) << "no list of games in a time-based round";
        // About two and a half hours left: 02:30:0x, or 02:29:xx on a slow run.
        const std::string strDigits = Digits(pMain, "zentrixPromoViewTimeBasedDigit");
        EXPECT_TRUE(strDigits.rfind("0230", 0) == 0 || strDigits.rfind("0229", 0) == 0) << strDigits;
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return Digits(pMain, "zentrixPromoViewTimeBasedDigit") != strDigits; }))
            << "the countdown ticks";
        // The panel down to the countdown's cells and left of its minutes, which move on in a slow run.
        const libzarn::TRect<int> minutes =
            ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById("zentrixPromoViewTimeBasedDigit2"));
        ASSERT_FALSE(ClientRun::IsEmpty(minutes));
        libzarn::TRect<int> region = PanelAbove(client, [](libzarn::IStage*) { return ClientRun::Object(); });
        region.right = std::min(region.right, minutes.left);
        region.bottom = std::min(region.bottom, minutes.bottom);
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "lobby-launch-promo-time-based", region), "");

        // The boost's tab: an item per configured tier with its prize text, and the promotion's last day.
        ASSERT_NO_FATAL_FAILURE(OpenTab(client, 2, 1, "zentBoostPromoView"));
        EXPECT_EQ(TextOn(pMain, "combinedPromoViewPromotionTitleText"), "Boost");
        for (int nTier = 1; nTier <= 3; ++nTier)
            EXPECT_TRUE(ShownOnStage(pMain, "zentBoostPromoViewItem" + std::to_string(nTier))) << nTier;
        EXPECT_FALSE(ShownOnStage(pMain, "zentBoostPromoViewItem4")) << "no fourth tier is configured";
        EXPECT_EQ(ChildText(pMain, "zentBoostPromoViewItem2", 3), "A boost of 25% on this game's prize pool");
        EXPECT_EQ(TextOn(pMain, "zentBoostPromoViewTextExpiredValue").find("2100-01-01") != std::string::npos, true)
            << TextOn(pMain, "zentBoostPromoViewTextExpiredValue");
        EXPECT_FALSE(ShownOnStage(pMain, "zentrixPromoView")) << "the launch page gave way";
        // The panel down to the end's line, whose hour follows the zone.
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "lobby-boost-tiers",
                                            PanelAbove(client, ClientRun::ById("zentBoostPromoViewTextExpiredValue"))),
                  "");
    });
    EXPECT_EQ(0, nResult);
}

} // namespace lobbylaunchpromopagestest
