// The high hand page in the client run in this process, headless, logged in to the sandbox while the high hand
// promotion runs: the service's "besthandspromo" pushes fill the high hand table, the promotions window opened from
// the bottom bar's menu shows the high hand tab first, and its page shows both hands (hand names, leader, the
// cards of the deck) and the running period's countdown.

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace lobbyhighhandpagestest {

using ktvclienttest::promotionswindow::ClientRun;
using ktvclienttest::promotionswindow::Digits;
using ktvclienttest::promotionswindow::CPromotionsWindowRun;
using ktvclienttest::promotionswindow::ShownOnStage;
using ktvclienttest::promotionswindow::TextOn;
using ktvclienttest::promotionswindow::TextureOf;
using ktvclienttest::promotionswindow::OpenWindow;

// Player 66: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 65;

std::string Campaign(const char* pszType, int64_t nNow, const char* pszLead)
{
    return std::string(R"({"tags":["besthandspromo"],"payLoad":{"campaignType":")") + pszType + R"(","periodStart":)" +
           std::to_string(nNow - 600) + R"(,"periodEnd":)" + std::to_string(nNow + 3 * 3600) + R"(,"lead":)" + pszLead +
           "}}";
}

TEST(LobbyHighHandPagesSandbox, ThePushedLeadsShowOnTheHighHandPageWithTheirCardsAndCountdown)
{
    // The ticket whose token lets the high hand and prize drop promotions run (high hands first).
    CPromotionsWindowRun run(USER_INDEX, "lobby-high-hand-pages", "P");
    const int nResult = run.Run([&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        const int64_t nNow = static_cast<int64_t>(std::time(nullptr));
        run.Push("status", Campaign("texasHighHand", nNow,
                                     R"({"winningHand":["Ah","Kh","Qh","Jh","Th"],"handName":"Royal flush","leaders":["ann"]})"));
        run.Push("status", Campaign("omahaHighHand", nNow,
                                     R"({"winningHand":["2c","2d","9s","9h","Ks"],"handName":"Two pairs","leaders":[]})"));

        OpenWindow(client);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "highHandPromoView"); }))
            << "the first tab, the high hands, shows its page" << run.LogTail();
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return TextOn(pMain, "highHandPromoViewItem0TextHandValue") == "Royal flush"; }))
            << "the Hold'em lead";
        EXPECT_EQ(TextOn(pMain, "highHandPromoViewItem0TextAlias"), "ann");
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return TextOn(pMain, "highHandPromoViewItem1TextHandValue") == "Two pairs"; }))
            << "the Omaha lead";
        EXPECT_FALSE(ShownOnStage(pMain, "highHandPromoViewItem1TextAlias")) << "no Omaha leader";
        const std::string strCard = TextureOf(pMain, "highHandPromoViewItem0Card0");
        EXPECT_EQ(strCard.substr(strCard.find('/') == std::string::npos ? 0 : strCard.find('/')), "/card-ah")
            << strCard << ": the deck's ace of hearts";
        EXPECT_TRUE(ShownOnStage(pMain, "highHandPromoViewItem0Card4"));
        EXPECT_TRUE(ShownOnStage(pMain, "highHandPromoViewContainerPhaseActive")) << "the period runs";
        // About three hours to the period's end: 02:59:xx, or 03:00:00 on a quick first tick.
        const std::string strDigits = Digits(pMain, "highHandPromoViewTimeToFinishDigit");
        EXPECT_TRUE(strDigits.rfind("0259", 0) == 0 || strDigits == "030000") << strDigits;
    });
    EXPECT_EQ(0, nResult);
}

} // namespace lobbyhighhandpagestest
