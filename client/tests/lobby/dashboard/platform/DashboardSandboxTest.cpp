// The dashboard in the client run in this process, headless, logged in to the sandbox and driven by the mouse:
// the login starts the dashboard service with the bundle's community and bonus-shop providers, ready and active
// in tile areas 1 and 2; the bottom bar's dashboard button shows the dashboard in the content area with its six
// tile areas (its first row compared with the committed reference frame "dashboard").

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/services/dashboard/DashboardWidgetTypes.h"
#include "client/services/dashboard/IKtvPokerDashboardViewHelperService.h"
#include "client/services/dashboard/IKtvPokerDashboardViewServiceWidgetProvider.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"

namespace {

using ktvclienttest::CSandboxClientViewsRun;
using ClientRun = CSandboxClientViewsRun;
namespace ids = talveklobby;

const std::string REFERENCE_DIR = std::string(KTV_SOURCE_DIR) + "/client/tests/lobby/dashboard/platform/reference";

// Player 7: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 6;

bool ViewVisible(const CTalvekLobby& lobby, const char* pszId)
{
    const auto spView = lobby.GetView(pszId);
    return spView && spView->GetVisible();
}

// Visible with every parent up to the stage.
bool ShownOnStage(libzarn::IStage* pStage, const std::string& strId)
{
    pStage->Lock();
    const ClientRun::Object spObject = pStage->GetDisplayObjectPtr(strId);
    bool bShown = spObject != nullptr;
    for (libzarn::IDisplayObject* pObject = spObject.get(); bShown && pObject; pObject = pObject->GetParent())
        bShown = pObject->GetVisible();
    pStage->Unlock();
    return bShown;
}

// The type of the provider that wins the tile area now, 0 for none.
int32_t WinnerType(int32_t nArea)
{
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerDashboardViewHelperService::IID, &pService))
        return 0;
    IKtvPokerDashboardViewServiceWidgetProvider* pWinner =
        static_cast<IKtvPokerDashboardViewHelperService*>(pService)->GetActiveWidgetProviderByTileArea(nArea);
    return pWinner ? pWinner->GetWidgetType() : 0;
}

TEST(DashboardSandbox, TheBottomBarsButtonShowsTheDashboardWithItsTileAreas)
{
    ClientRun run(USER_INDEX, "dashboard");
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        const std::shared_ptr<CTalvekLobby>& spLobby = client.spLobby;
        libzarn::IStage* pMain = client.pMainStage;
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return spLobby->IsLoggedIn() && ViewVisible(*spLobby, ids::DASHBOARD_BUTTON); }))
            << "the bottom bar shows its dashboard button once logged in";
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return WinnerType(1) == dashboard::DASHBOARD_WIDGET_COMMUNITY &&
                   WinnerType(2) == dashboard::DASHBOARD_WIDGET_BONUS_SHOP;
        })) << "the login started the bundle's providers";
        EXPECT_EQ(WinnerType(3), 0);
        EXPECT_FALSE(ShownOnStage(pMain, "lobbyDashboardView")) << "no dashboard before the click";

        ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(ids::DASHBOARD_BUTTON));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(ids::DASHBOARD_BUTTON)));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "lobbyDashboardView"); }))
            << "the dashboard shows in the content area";
        for (int nArea = 1; nArea <= 6; ++nArea)
            EXPECT_TRUE(ShownOnStage(pMain, "lobbyDashboardViewTileAreaContainer" + std::to_string(nArea))) << nArea;
        const libzarn::TRect<int> first =
            ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById("lobbyDashboardViewTileAreaContainer1"));
        const libzarn::TRect<int> third =
            ClientRun::BoundsOf(pMain, ClientRun::ById("lobbyDashboardViewTileAreaContainer3"));
        EXPECT_EQ(first.right - first.left, 360);
        EXPECT_EQ(first.bottom - first.top, 200);
        // The first row: the new-feature balloon stands over the second.
        const libzarn::TRect<int> region(first.left, first.top, third.right, third.bottom);
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "dashboard", region), "");
    });
    EXPECT_EQ(0, nResult);
}

} // namespace
