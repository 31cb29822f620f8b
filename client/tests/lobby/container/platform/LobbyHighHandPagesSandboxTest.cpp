// The high hand page in the client run in this process, headless, logged in to the sandbox while the high hand
// promotion runs: the service's "besthandspromo" pushes fill the high hand table, the promotions window opened from
// the bottom bar's menu shows the high hand tab first, and its page shows both hands (hand names, leader, the
// cards of the deck) and the running period's countdown.

#include <gtest/gtest.h>

#include <string>

#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace lobbyhighhandpagestest {

using ktvclienttest::promotionswindow::ClientRun;
using ktvclienttest::promotionswindow::CPromotionsWindowRun;
using ktvclienttest::promotionswindow::ExpectHighHandLeads;
using ktvclienttest::promotionswindow::OpenWindow;
using ktvclienttest::promotionswindow::PushHighHandLeads;
using ktvclienttest::promotionswindow::ShownOnStage;

// Player 66: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 65;

TEST(LobbyHighHandPagesSandbox, ThePushedLeadsShowOnTheHighHandPageWithTheirCardsAndCountdown)
{
    // The ticket whose token lets the high hand and prize drop promotions run (high hands first).
    CPromotionsWindowRun run(USER_INDEX, "lobby-high-hand-pages", "P");
    const int nResult = run.Run([&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        PushHighHandLeads(run);
        OpenWindow(client);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "highHandPromoView"); }))
            << "the first tab, the high hands, shows its page" << run.LogTail();
        ASSERT_NO_FATAL_FAILURE(ExpectHighHandLeads(pMain));
    });
    EXPECT_EQ(0, nResult);
}

} // namespace lobbyhighhandpagestest
