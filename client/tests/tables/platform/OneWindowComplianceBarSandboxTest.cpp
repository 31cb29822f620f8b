// The one-window mode in the client run in this process, headless, logged in to the sandbox with a French token:
// once the jurisdiction is known, the mode's own modal stage shows the French compliance bar with its placeholder,
// the lobby's stages start below the bar and its games menu below the French strip, and a click on the bar through
// the window's pointer opens the operator's compliance page (the link the sandbox's configuration gives) in the
// system browser.

#include <gtest/gtest.h>

#include <standin/headless.h>

#include <memory>
#include <string>

#include "client/lobby/CTalvekLobby.h"
#include "client/tables/CTalvekAppOneWindowModeManager.h"
#include "client/tables/CTalvekOneWindowModeSlot.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/tables/platform/support/COneWindowModeScope.h"
#include "client/tests/support/platform/StageObjectReads.h"
#include "framework/stage/IStage.h"

namespace onewindowcompliancebarsandboxtest {
namespace {

using ktvclienttest::CSandboxClientViewsRun;
using ClientRun = CSandboxClientViewsRun;
using ktvclienttest::ClickSettled;
using ktvclienttest::ShownOnStage;

// Player 70: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 69;


// The one-window manager is made only while the test runs.
class OneWindowComplianceBarSandbox : public ::testing::Test {
    ktvclienttest::COneWindowModeScope m_oneWindow;
};

TEST_F(OneWindowComplianceBarSandbox, AFrenchAccountSeesTheModesComplianceBarWhoseClickOpensItsLink)
{
    ClientRun run(USER_INDEX, "one-window-compliance-bar");
    run.SetTicketSuffix("-FR");
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return client.spLobby->IsLoggedIn(); })) << run.LogTail();
        std::shared_ptr<CTalvekAppOneWindowModeManager> spManager = CTalvekOneWindowModeSlot::Get();
        ASSERT_NE(spManager, nullptr) << "the start makes the one-window manager";
        libzarn::IStage* pModal = spManager->GetModalStage(spManager->GetCurrentOrientation());
        ASSERT_NE(pModal, nullptr);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pModal, "complianceBarFr"); }))
            << "a French account's jurisdiction shows the mode's compliance bar" << run.LogTail();
        EXPECT_TRUE(spManager->GetComplianceBarVisible());
        EXPECT_TRUE(ShownOnStage(pModal, "complianceBarFrContainerFake")) << "the placeholder shows with the bar";

        libzarn::IStage* pMain = client.pMainStage;
        const libzarn::TRect<int> bar = ClientRun::SettledBounds(client.pNative, pModal, ClientRun::ById("complianceBarFr"));
        ASSERT_FALSE(ClientRun::IsEmpty(bar));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return pMain->GetViewport().top >= bar.bottom; }))
            << "the lobby makes room for the bar: its stage starts at " << pMain->GetViewport().top
            << ", the bar ends at " << bar.bottom;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "lobbyMainSDIContainerMainMenuContainer"); }));
        const libzarn::TRect<int> strip =
            ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById("FRJurisdictionSpecialButtonsContainer"));
        const libzarn::TRect<int> menu =
            ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById("lobbyMainSDIContainerMainMenu"));
        ASSERT_FALSE(ClientRun::IsEmpty(strip));
        ASSERT_FALSE(ClientRun::IsEmpty(menu));
        EXPECT_GE(menu.top, strip.bottom) << "the games menu sits below the French strip, not under it";

        const size_t nOpened = standin::headless::OpenedURLs().size();
        ASSERT_TRUE(ClickSettled(client.pNative, pModal, "complianceBarFr"));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return standin::headless::OpenedURLs().size() > nOpened; }))
            << "a click on the bar opens its link" << run.LogTail();
        EXPECT_EQ(standin::headless::OpenedURLs().back(), run.State().httpsBase + "/web/fr/compliance");
        spManager.reset();
    });
    EXPECT_EQ(nResult, 0) << run.LogTail();
}

} // namespace
} // namespace onewindowcompliancebarsandboxtest
