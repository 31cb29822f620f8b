// The bundle's banner, leaderboard and never-played tiles in the client run in this process, headless, logged in
// to the sandbox and driven by the mouse: with no game played yet the banner tile wins tile area 3 and shows the
// lobby's static banner through its own carousel; the leaderboards list the sandbox answers (the client
// configuration's poker API moved below the test's prefix) makes the leaderboard tile win tile area 6 over the
// identity, its rows best position first; where no tournament is listed, the invitation to a first multiplier game
// opens the multiplier games.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/services/dashboard/DashboardWidgetTypes.h"
#include "client/tests/lobby/dashboard/platform/support/DashboardClientProbes.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/stage/IStage.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/json/KtvJsonFunctions.h"

namespace dashboardpromotiontilestest {
namespace {

using namespace std::chrono_literals;
using ktvclienttest::CSandboxClientViewsRun;
using namespace ktvclienttest::dashboardprobes;
using ClientRun = CSandboxClientViewsRun;
namespace ids = talveklobby;

// Player 61: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 60;
// Used twice: to fetch the sandbox's own document, and, behind the test's prefix, as the path
// where the edited copy is served.
constexpr const char* CONFIG_PATH = "/capi/1.0/poker/clientconfig/getconfig";
constexpr const char* BANNER_IMAGE = "lobbyDashboardBannerStaticPageImageBackground";
// A prefix, not a whole id: the row number is appended, so the first row is this text followed by
// "0".
constexpr const char* ROW = "lobbyDashboardWidgetLeaderboardLBRecordContainer";
constexpr const char* NEVER_PLAYED = "lobbyDashboardWidgetNeverPlayed";

// The boards arrive out of order on purpose for the checks: position 5 comes before position 2,
// and the third has no position. Rows in arrival order would put "Daily race" first and fail the
// test.
const std::string BOARDS = R"({"status":"ok","nextupdate":4102444800,"leaderboards":[
    {"id":"lbDaily","name":"Daily race","startVisibility":1,"endVisibility":4102444800,"position":5,"size":100},
    {"id":"lbWeekly","name":"Weekly race","startVisibility":1,"endVisibility":4102444800,"position":2,"size":100},
    {"id":"lbNone","name":"Not in it","startVisibility":1,"endVisibility":4102444800}]})";

// The sandbox's configuration document with the poker API below the test's prefix, and the leaderboards list there.
void RouteBoards(ktvsandbox::CSandboxControl& control, const std::string& strOwner, const std::string& strPrefix,
                 const std::string& strBase)
{
    // The edited copy starts from the sandbox's full document, so the settings other than the
    // poker API's address reach the client as the sandbox gives them.
    CKtvObject config = KtvJsonParse(
        control.Call("GET", std::string(CONFIG_PATH) + "?apppartner=p&partnerid=p&channel=c&clientid=c&experimental=0")
            .c_str());
    // The value is a full address with host and prefix, while the routes below take the path
    // alone. The client appends "/poker/leaderboard/myleaderboards" to it, which gives the path of
    // the second route.
    config.SetParameter("pokercapi", CKtvVariant(strBase.c_str()));
    const std::string strOwnerJson = ktvsandbox::CSandboxControl::Quote(strOwner);
    // Both routes carry the same owner, so the single RemoveHttpRoutes call at the end of the test
    // takes them away together. Owner and paths are quoted as JSON strings; the two documents go
    // in unquoted because they are JSON values already.
    control.AddHttpRoutes("[{\"owner\":" + strOwnerJson + ",\"path\":" +
                          ktvsandbox::CSandboxControl::Quote(strPrefix + CONFIG_PATH) + ",\"json\":" +
                          KtvJsonStringify(config, false).c_str() + "},{\"owner\":" + strOwnerJson +
                          ",\"method\":\"POST\",\"path\":" +
                          ktvsandbox::CSandboxControl::Quote(strPrefix + "/poker/leaderboard/myleaderboards") +
                          ",\"json\":" + BOARDS + "}]");
}

// Child 0 of a row holds the board's name and child 1 the player's position, as the checks in the
// test read them.
std::string RowText(libzarn::IStage* pStage, int nRow, int nChild)
{
    return ChildText(pStage, ROW + std::to_string(nRow), nChild);
}

// Gives an empty string when no object has the id or the object is not an image, so a comparison
// with a texture name fails instead of crashing.
std::string TextureOf(libzarn::IStage* pStage, const std::string& strId)
{
    // The lock spans the lookup and the reading of the name, so the object can't be changed by a
    // holder of the same lock in between. Don't add an early return before Unlock, or the stage
    // stays locked.
    pStage->Lock();
    const auto spObject = pStage->GetDisplayObjectPtr(strId);
    auto* pImage = spObject ? static_cast<libzarn::IImage*>(
                                  spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                            : nullptr;
    std::string strName;
    if (pImage)
        pImage->GetTextureName(strName);
    pStage->Unlock();
    return strName;
}

// Touching edges count as inside. The emptiness check matters: an inner rectangle of 0, 0, 0, 0
// would meet the four comparisons against an outer one of 0, 0, 400, 300 although nothing is
// drawn.
bool Inside(const libzarn::TRect<int>& inner, const libzarn::TRect<int>& outer)
{
    return !ClientRun::IsEmpty(inner) && inner.left >= outer.left && inner.right <= outer.right &&
           inner.top >= outer.top && inner.bottom <= outer.bottom;
}

TEST(DashboardPromotionTilesSandbox, TheBannerLeaderboardAndNeverPlayedTilesShowAndTheInvitationOpensTheMultiplierGames)
{
    ClientRun run(USER_INDEX, "dashboard-promotion-tiles");
    ktvsandbox::CSandboxControl control(run.State());
    // The process id keeps the routes of two runs at the same time apart, both by owner and by
    // path.
    const std::string strOwner = "dashboard-promotion-tiles-" + std::to_string(getpid());
    const std::string strPrefix = "/t/" + strOwner;
    const std::string strBase = run.State().httpsBase + strPrefix;
    // The routes have to stand before the client runs, since its configuration is read from the
    // prefixed base set on the next line.
    RouteBoards(control, strOwner, strPrefix, strBase);
    run.SetConfigServiceBase(strBase);
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return client.spLobby->IsLoggedIn(); }, 90s)) << run.LogTail();
        // Both areas must have their expected winner at the same moment; one alone is not enough.
        // The winners are decided while the dashboard is still closed, so this wait comes before
        // the click that opens it.
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return WinnerType(3) == dashboard::DASHBOARD_WIDGET_BANNER &&
                   WinnerType(6) == dashboard::DASHBOARD_WIDGET_LEADERBOARD;
        }, 60s)) << "tile area 3: " << WinnerType(3) << ", tile area 6: " << WinnerType(6) << run.LogTail();

        // Called for its wait alone, the rectangle is dropped: the click that follows needs a
        // button that has stopped moving.
        ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(ids::DASHBOARD_BUTTON));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(ids::DASHBOARD_BUTTON)));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, BANNER_IMAGE); }))
            << "the banner tile's carousel shows the static banner's page";
        EXPECT_EQ(TextureOf(pMain, BANNER_IMAGE), "lobbyStaticBannerLandscape");
        // The width and the position are compared exactly below, so the image is measured only
        // once its bounds have settled.
        const libzarn::TRect<int> image = ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(BANNER_IMAGE));
        const libzarn::TRect<int> area =
            ClientRun::BoundsOf(pMain, ClientRun::ById("lobbyDashboardViewTileAreaContainer3"));
        EXPECT_TRUE(Inside(image, area)) << "the banner is drawn inside its tile area";
        EXPECT_EQ(image.right - image.left, 340) << "scaled to the tile, not the lobby's width";

        // The wait is on the sorted result, not on any text: "Weekly race" came second in the
        // answer and leads here because its position 2 is better than 5. The remaining rows are
        // then read without waiting.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return RowText(pMain, 0, 0) == "Weekly race"; }))
            << "first row: \"" << RowText(pMain, 0, 0) << "\"";
        EXPECT_EQ(RowText(pMain, 0, 1), "2");
        EXPECT_EQ(RowText(pMain, 1, 0), "Daily race");
        EXPECT_EQ(RowText(pMain, 1, 1), "5");
        EXPECT_FALSE(ShownOnStage(pMain, ROW + std::string("2"))) << "the board without a position is not listed";
        EXPECT_TRUE(Inside(ClientRun::BoundsOf(pMain, ClientRun::ById(ROW + std::string("0"))),
                           ClientRun::BoundsOf(pMain, ClientRun::ById("lobbyDashboardViewTileAreaContainer6"))));
        EXPECT_FALSE(ShownOnStage(pMain, "lobbyDashboardWidgetIdentity")) << "the identity gave way";

        // No turbo tournament today and no multiplier game played: the invitation to one, which opens the
        // multiplier games.
        ASSERT_EQ(WinnerType(5), dashboard::DASHBOARD_WIDGET_NEVER_PLAYED_GAME);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, NEVER_PLAYED); }));
        ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(NEVER_PLAYED));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(NEVER_PLAYED)));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "lobbyGamesSelectorZentrixPage"); }))
            << "the release opens the multiplier games";
    });
    // This runs after the client has ended and before the routes are removed. A request recorded
    // at the prefixed path shows that the client used the edited configuration, not merely that
    // some board list was shown.
    const auto vecAsked =
        control.HttpRequests({{"method", "POST"}, {"path", strPrefix + "/poker/leaderboard/myleaderboards"}}, 1, 10s);
    // A failed ASSERT inside the callback returns from the lambda only, so the clean-up here is
    // still reached.
    control.RemoveHttpRoutes(strOwner);
    EXPECT_EQ(nResult, 0) << run.LogTail();
    EXPECT_FALSE(vecAsked.empty()) << "the leaderboards list came from the test's route";
}

} // namespace
} // namespace dashboardpromotiontilestest
