// The dashboard in the client run in this process, headless, logged in to the sandbox and driven by the mouse:
// the login starts the dashboard service with the bundle's community and bonus-shop providers, ready and active
// in tile areas 1 and 2; the bottom bar's dashboard button shows the dashboard in the content area with its six
// tile areas (its first row, with the banner tile where no game was played yet, compared with the committed
// reference frame "dashboard"). Three logins of one player count on in the user settings, and every start from the
// third login on reports its condition (209195 with 1).

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/services/dashboard/CKtvPokerDashboardViewHelperService.h"
#include "client/services/dashboard/DashboardMessageIds.h"
#include "client/services/dashboard/DashboardWidgetTypes.h"
#include "client/services/dashboard/providers/CDashboardWidgetProviderBase.h"
#include "client/services/dashboard/IKtvPokerDashboardViewHelperService.h"
#include "client/services/dashboard/IKtvPokerDashboardViewServiceWidgetProvider.h"
#include "client/tests/lobby/dashboard/platform/support/DashboardClientProbes.h"
#include "client/tests/support/CSandboxPlayerSettings.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "sandbox/support/CSandboxControl.h"

namespace {

using ktvclienttest::CSandboxClientViewsRun;
using namespace ktvclienttest::dashboardprobes;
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
        EXPECT_EQ(WinnerType(3), dashboard::DASHBOARD_WIDGET_BANNER) << "no game played yet: the banner";
        EXPECT_FALSE(ShownOnStage(pMain, "lobbyDashboardView")) << "no dashboard before the click";

        ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(ids::DASHBOARD_BUTTON));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(ids::DASHBOARD_BUTTON)));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "lobbyDashboardView"); }))
            << "the dashboard shows in the content area";
        for (int nArea = 1; nArea <= 6; ++nArea)
            EXPECT_TRUE(ShownOnStage(pMain, "lobbyDashboardViewTileAreaContainer" + std::to_string(nArea))) << nArea;
        const std::string strBanner = "lobbyDashboardBannerStaticPageImageBackground";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, strBanner); }))
            << "the third tile area shows the banner tile's static banner";
        ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(strBanner));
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

// The community widget's provider of the client run here, noting the conditions its starts report: the root
// window hands the provider every message from its creation on, before the login.
std::mutex g_mutexConditions;
std::vector<int> g_vecConditions;

class CConditionWitness : public CDashboardWidgetProviderBase {
public:
    int OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant& payload) override
    {
        if (nId == dashboard::ZRM_TALVEK_DASHBOARD_SERVICE_STARTED) {
            std::lock_guard<std::mutex> lock(g_mutexConditions);
            g_vecConditions.push_back(payload.AsInt());
        }
        return -1;
    }
};

bool StartConditionPending()
{
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerDashboardViewHelperService::IID, &pService))
        return true;
    auto* pDashboard = dynamic_cast<CKtvPokerDashboardViewHelperService*>(
        static_cast<IKtvPokerDashboardViewHelperService*>(pService));
    return !pDashboard || pDashboard->IsStartConditionPending();
}

uint64_t LoginsCounted()
{
    CKtvVariant value;
    const auto spSettings = ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableUserSettings();
    return spSettings && spSettings->GetValue("dashboardLoginsCount", value) ? value.AsUInt64() : 0;
}

TEST(DashboardSandbox, FromTheThirdLoginEveryStartReportsTheCondition)
{
    CKtvPokerDashboardViewHelperService::RegisterWidgetProviderFactory(
        dashboard::DASHBOARD_WIDGET_COMMUNITY, [] { return std::make_unique<CConditionWitness>(); });
    ClientRun run(USER_INDEX, "dashboard-logins");
    ktvsandbox::CSandboxControl control(run.State());
    ktvclienttest::CSandboxPlayerSettings server(control, run.State().users.at(USER_INDEX));
    std::vector<uint64_t> vecCounted;
    std::vector<std::vector<int>> vecReported;
    for (int nLogin = 0; nLogin < 3; ++nLogin) {
        {
            std::lock_guard<std::mutex> lock(g_mutexConditions);
            g_vecConditions.clear();
        }
        const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
            ASSERT_TRUE(ClientRun::WaitUntil(
                [&] { return client.spLobby->IsLoggedIn() && WinnerType(1) == dashboard::DASHBOARD_WIDGET_COMMUNITY; }))
                << "login " << nLogin + 1;
            // The login is counted once the settings have come from their service.
            ASSERT_TRUE(ClientRun::WaitUntil([&] { return !StartConditionPending(); })) << "login " << nLogin + 1;
            vecCounted.push_back(LoginsCounted());
            // The count reaches the settings service, where the next login reads it.
            EXPECT_TRUE(ClientRun::WaitUntil([&] {
                const CKtvVariant stored = server.Stored();
                const CKtvVariant* pCount = ktvclienttest::CSandboxPlayerSettings::Find(stored, {"dashboardLoginsCount"});
                return pCount && pCount->AsUInt64() == vecCounted.back();
            })) << "login " << nLogin + 1 << " counted at the settings service";
            // What the start posted reaches the providers before long.
            ClientRun::WaitUntil([&] {
                std::lock_guard<std::mutex> lock(g_mutexConditions);
                return !g_vecConditions.empty() || vecCounted.back() < 3;
            }, std::chrono::seconds(10));
            std::lock_guard<std::mutex> lock(g_mutexConditions);
            vecReported.push_back(g_vecConditions);
        });
        EXPECT_EQ(0, nResult);
    }
    CKtvPokerDashboardViewHelperService::ResetWidgetProviderFactories();
    ASSERT_EQ(vecCounted.size(), 3u);
    ASSERT_EQ(vecReported.size(), 3u);
    for (size_t n = 0; n < 3; ++n) {
        // Another test of this player may have logged in before: the count goes on from there.
        EXPECT_EQ(vecCounted[n], vecCounted[0] + n) << "login " << n + 1 << " counted once more";
        EXPECT_EQ(vecReported[n], vecCounted[n] >= 3 ? std::vector<int>{1} : std::vector<int>{})
            << "login " << n + 1 << " with the count " << vecCounted[n];
    }
    EXPECT_GE(vecCounted[2], 3u);
}

} // namespace
