// The team collector in the client run in this process, headless, logged in to the sandbox with a token that names
// its mission: the achievements service's missions answer fills the missions table, the promotions window opened
// from the bottom bar's menu shows the team collector's tab, its page shows the first open phase's teams (icons,
// checkmarks, progress), and the page's button opens the full view with a group per phase, whose close button
// hides it again.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace lobbyteamcollectortest {

using ktvclienttest::promotionswindow::ClientRun;
using ktvclienttest::promotionswindow::CPromotionsWindowRun;
using ktvclienttest::promotionswindow::ShownOnStage;
using ktvclienttest::promotionswindow::TextOn;
using ktvclienttest::promotionswindow::TextureOf;
using ktvclienttest::promotionswindow::OpenTab;
using ktvclienttest::promotionswindow::OpenWindow;

// Player 65: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 64;

// The mission the sandbox's "M" ticket names (sandbox/service/token_route.py): two phases of teams, the first
// done, the second with one of three teams collected and a count for another.
constexpr const char* MISSIONS_ANSWER =
    R"({"tags":["getmissions","ok"],"payLoad":{"missions":[{"missionid":9001,"missionType":6,"phases":[)"
    R"({"phase":1,"phaseid":901,"done":1,"expires":4102444800,"steps":[[1,1],[2,1]]},)"
    R"({"phase":2,"phaseid":902,"done":0,"expires":4102444800,"steps":[[3,1],[4,0],[5,0]],)"
    R"("stepProgress":[{"step":4,"current":1,"max":3}]}]}]}})";

bool ChildShown(libzarn::IStage* pStage, const std::string& strId, int nChild)
{
    pStage->Lock();
    const ClientRun::Object spObject = pStage->GetDisplayObjectPtr(strId);
    const bool bShown = spObject && nChild < spObject->GetChildrenCount() && spObject->GetChildAt(nChild)->GetVisible();
    pStage->Unlock();
    return bShown;
}

TEST(LobbyTeamCollectorSandbox, TheMissionShowsItsOpenPhasesTeamsAndTheFullViewItsPhases)
{
    CPromotionsWindowRun run(USER_INDEX, "lobby-team-collector", "M");
    const int nResult = run.Run([&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        run.Push("ach", MISSIONS_ANSWER);

        OpenWindow(client);
        // The team collector is the one running; its tab shows its page.
        ASSERT_NO_FATAL_FAILURE(OpenTab(client, 1, 0, "teamCollectorPromoView")) << run.LogTail();
        EXPECT_EQ(TextOn(pMain, "combinedPromoViewPromotionTitleText"), "Team collector");
        EXPECT_TRUE(ShownOnStage(pMain, "combinedPromoViewProgressPageIndicator")) << "a position per phase";

        // The second phase, the first open one: three teams, the first collected, the second counted.
        for (int n = 0; n < 3; ++n) {
            const std::string strSlot = "teamCollectorPromoViewItem" + std::to_string(n);
            EXPECT_TRUE(ShownOnStage(pMain, strSlot)) << n;
            EXPECT_EQ(TextureOf(pMain, strSlot, 0), "teamCollector/" + std::to_string(3 + n)) << n;
            EXPECT_EQ(ChildShown(pMain, strSlot, 3), n == 0) << n << ": the checkmark of a collected team";
        }
        EXPECT_FALSE(ShownOnStage(pMain, "teamCollectorPromoViewItem3")) << "no fourth team in this phase";
        EXPECT_TRUE(ChildShown(pMain, "teamCollectorPromoViewItem1", 1));
        EXPECT_EQ(ktvclienttest::promotionswindow::ChildText(pMain, "teamCollectorPromoViewItem1", 1), "1/3");
        EXPECT_EQ(TextOn(pMain, "teamCollectorPromoViewTextExpiredValue").rfind("2100-01-01", 0), 0u);

        // The page's button opens the full view: the first phase's teams in its first group.
        ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pMain,
                                                                 ClientRun::ById("teamCollectorPromoViewOpenFullViewButton"))));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById("teamCollectorPromoViewOpenFullViewButton")));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "teamCollectorFullViewPopup"); }))
            << "the button opens the full view" << run.LogTail();
        pMain->Lock();
        const ClientRun::Object spGroup = pMain->GetDisplayObjectPtr(std::string("teamCollectorFullViewPopupGroup1"));
        const ClientRun::Object spTeam = spGroup && spGroup->GetChildrenCount() > 1 ? spGroup->GetChildAt(1) : nullptr;
        std::string strTeam;
        if (spTeam && spTeam->GetChildrenCount() > 0) {
            if (auto* pImage = static_cast<libzarn::IImage*>(
                    spTeam->GetChildAt(0)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE)))
                pImage->GetTextureName(strTeam);
        }
        pMain->Unlock();
        EXPECT_EQ(strTeam, "teamCollector/3") << "the second phase's first team in the second group";
        ASSERT_FALSE(ClientRun::IsEmpty(
            ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById("teamCollectorFullViewPopupButtonClose"))));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById("teamCollectorFullViewPopupButtonClose")));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !ShownOnStage(pMain, "teamCollectorFullViewPopup"); }))
            << "its close button hides it";
        EXPECT_TRUE(ShownOnStage(pMain, "teamCollectorPromoView")) << "the page stays";
    });
    EXPECT_EQ(0, nResult);
}

} // namespace lobbyteamcollectortest
