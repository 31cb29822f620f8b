// The loyalty page in the client run in this process, headless, logged in to a sandbox of its own with the token
// of the newer loyalty programme: the Loyalty button's message (a table's brief-info popup sends it) opens the
// content area's loyalty page, the rule's answer fills the points, the level's name and the prizes of the level
// reached and of the next, and an answer the server pushes while the page is shown moves its points.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <unistd.h>

#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/playerProfile/loyalty/CLobbyPlayerProfileLoyaltyFrView.h"
#include "client/tests/lobby/dashboard/platform/support/DashboardClientProbes.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxQuickWorld.h"
#include "framework/app/CBoss.h"
#include "framework/stage/IStage.h"
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyBriefInfoPopup.h"

namespace loyaltyfrviewtest {

namespace {

using ktvclienttest::CSandboxClientViewsRun;
using namespace ktvclienttest::dashboardprobes;
using ClientRun = CSandboxClientViewsRun;
using namespace std::chrono_literals;

constexpr const char* PAGE = "lobbyLoyaltyFrView";

// Level 2 of three, its last step the prize of reaching level 3, a 1.5 multiplier now and 2.5 on the next level.
std::string LoyaltyAnswer()
{
    return R"({"tags":["getnewloyalty","ok"],"payLoad":{"loyaltyLevel":2,"points":1500,"pointMultiplier":1.5,)"
           R"("rewards":{"loyaltyLevels":[{"levelUpPoints":1000,"pointMultiplier":1,"stepPrizes":[[100,[["Welcome ticket",1]]]]},)"
           R"({"levelUpPoints":3000,"pointMultiplier":1.5,"stepPrizes":[[50,[["Ticket",2]]],[100,[["Level up cash",4]]]]},)"
           R"({"levelUpPoints":6000,"pointMultiplier":2.5}]}}})";
}

std::string Rule(const std::string& strOwner, const std::string& strJid, const std::string& strAnswer)
{
    return R"([{"owner":)" + ktvsandbox::CSandboxControl::Quote(strOwner) + R"(,"action":"getnewloyalty","from":)" +
           ktvsandbox::CSandboxControl::Quote(strJid) + R"(,"answers":[{"json":)" + strAnswer + "}]}]";
}

} // namespace

TEST(LoyaltyFrViewSandbox, TheLoyaltyButtonOpensThePageWithTheServersLevelsAndPrizes)
{
    const ktvclienttest::CSandboxQuickWorld world("loyalty-page");
    ASSERT_TRUE(world.Started()) << world.StartOutput();
    const ktvsandbox::CSandboxState state = world.State();
    ktvsandbox::CSandboxControl control(state);
    const std::string strJid = state.users.at(0).jid;
    const std::string strOwner = "loyalty-page-" + std::to_string(getpid());
    control.AddGameRules(Rule(strOwner, strJid, LoyaltyAnswer()));
    ClientRun run(state, 0, "loyalty-page");
    run.SetTicketPrefix("L");
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return client.spLobby->IsLoggedIn(); }, 90s));
        ASSERT_FALSE(control.GameRequests({{"from", strJid}, {"action", "getnewloyalty"}}, 1, 30s).empty())
            << "the login asks for the programme's data";
        libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(
            ktvpokerlib::CKtvPokerLoyaltyBriefInfoPopup::ZRM_KTVPOKERLIB_LOBBY_SHOW_STAGES_1, CKtvVariant());
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, PAGE); }, 30s))
            << "the Loyalty button's message opens the loyalty page";
        std::string strPoints;
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            strPoints = TextOn(pMain, std::string(PAGE) + "TextTotalPoints");
            return strPoints.find("1,500") != std::string::npos;
        }, 30s)) << strPoints;
        EXPECT_EQ(TextOn(pMain, std::string(PAGE) + "TextCurrentLevelWithName"), "Level 2: Silver");
        EXPECT_EQ(TextOn(pMain, std::string(PAGE) + "TextCurrentLevelPrizes"),
                  "• Points multiplier x1.5\n• Welcome ticket");
        EXPECT_EQ(TextOn(pMain, std::string(PAGE) + "TextNextLevelPrizes"),
                  "• Points multiplier x2.5\n• Level up cash");
        EXPECT_TRUE(ShownOnStage(pMain, std::string(PAGE) + "LevelItemContainer2")) << "one badge per level";

        // The server's next answer, pushed while the page is shown, moves the points.
        const auto vecAsked = control.GameRequests({{"from", strJid}, {"action", "getnewloyalty"}}, 1, 10s);
        ASSERT_FALSE(vecAsked.empty());
        std::string strAnswer = LoyaltyAnswer();
        strAnswer.replace(strAnswer.find("1500"), 4, "2500");
        control.PushMessage(vecAsked.back().from, "status", strAnswer);
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            strPoints = TextOn(pMain, std::string(PAGE) + "TextTotalPoints");
            return strPoints.find("2,500") != std::string::npos;
        }, 30s)) << strPoints;
    });
    control.RemoveGameRules(strOwner);
    EXPECT_EQ(0, nResult);
}

} // namespace loyaltyfrviewtest
