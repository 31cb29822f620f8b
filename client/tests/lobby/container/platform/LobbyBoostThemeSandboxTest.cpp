// The multiplier format's boost in its "gold" theme in the client run in this process, headless, logged in to the
// sandbox while the boost runs alone in that theme at every multiplier game, with the operator's CDN serving the
// bundle: the theme's pictures are fetched once through the file cache, then the multiplier page shows the boost's
// badge and ribbon and, on Play, the buy-in popup shows them for the queue (both compared with committed reference
// frames).

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"
#include "client/tests/support/CSandboxBundleCdn.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace lobbyboostthemetest {

using namespace std::chrono_literals;

using ktvclienttest::promotionswindow::ClientRun;
using ktvclienttest::promotionswindow::CPromotionsWindowRun;
using ktvclienttest::promotionswindow::OpenMultiplierPage;
using ktvclienttest::promotionswindow::REFERENCE_DIR;
using ktvclienttest::promotionswindow::ShownOnStage;
using ktvclienttest::promotionswindow::TextOn;

// Player 93: no other suite logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 92;

// One jackpot queue of the multiplier format, as the lobby service lists them.
constexpr const char* JACKPOT_QUEUE =
    R"({"tags":["getjpsngs","ok"],"payLoad":{"games":[{"sngId":7621,"playing":0,"queued":0,"rules":{"type":"JPSNG",)"
    R"("tournamentType":"JPSNG","game":"HoldEm","buyIn":200,"minimumPlayers":3,"tname":"Spin Boost",)"
    R"("tournamentTags":["zentrix"],"maxMultiplier":1000}}]}})";

constexpr const char* BADGE = "assets/promotions/zentboost/gold/badge.png";
constexpr const char* RIBBON = "assets/promotions/zentboost/gold/ribbon.png";

// The bounds around the boost's elements of that prefix (badge, ribbon, caption) once they settled.
libzarn::TRect<int> BoostRegion(const ClientRun::SClient& client, libzarn::IStage* pStage, const std::string& strPrefix)
{
    libzarn::TRect<int> region = ClientRun::SettledBounds(client.pNative, pStage, ClientRun::ById(strPrefix + "0"));
    const libzarn::TRect<int> ribbon = ClientRun::SettledBounds(client.pNative, pStage, ClientRun::ById(strPrefix + "1"));
    region.right = std::max(region.right, ribbon.right);
    region.top = std::min(region.top, ribbon.top);
    region.bottom = std::max(region.bottom, ribbon.bottom);
    return region;
}

TEST(LobbyBoostThemeSandbox, TheThemesPicturesShowOnTheMultiplierPageAndItsBuyInPopup)
{
    CPromotionsWindowRun run(USER_INDEX, "lobby-boost-theme", "B");
    const std::string strOwner = "lobby-boost-theme-" + std::to_string(getpid());
    ktvclienttest::CSandboxBundleCdn cdn(run.Control(), run.Client().State(), strOwner, KTV_CLIENT_BUNDLE_DIR);
    run.Client().SetConfigServiceBase(cdn.ConfigServiceBase());
    const int nResult = run.Run([&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        run.Push("status", JACKPOT_QUEUE);

        // The multiplier page: the boost's badge and ribbon once the theme's pictures arrived.
        const std::string strPlay = "lobbyZentrixPlaySubPage";
        ASSERT_TRUE(OpenMultiplierPage(client)) << "the multiplier page" << run.LogTail();
        // The boost covers every multiplier game: any listed queue shows it.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !TextOn(pMain, strPlay + "BuyInValueText").empty(); }))
            << "a queue is listed";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, strPlay + "BoostPromoElement0"); }, 60s))
            << "the boost's badge once its theme loaded" << run.LogTail();
        for (const char* pszElement : {"1", "2"})
            EXPECT_TRUE(ShownOnStage(pMain, strPlay + "BoostPromoElement" + pszElement)) << pszElement;
        EXPECT_EQ(TextOn(pMain, strPlay + "BoostPromoElement2"), "Prize pools boosted");
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "lobby-boost-play-page",
                                            BoostRegion(client, pMain, strPlay + "BoostPromoElement")),
                  "");
        for (const char* pszFile : {BADGE, RIBBON})
            EXPECT_EQ(run.Control().HttpRequests({{"method", "GET"}, {"path", cdn.CdnPath(pszFile)}}).size(), 1u)
                << pszFile << " is fetched once";

        // Play: the buy-in popup of the queue shows them too, the boost covering every multiplier game.
        libzarn::IStage* pModal = client.pModalStage;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            if (ShownOnStage(pModal, "zentrixBuyInPopup"))
                return true;
            return ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(strPlay + "ButtonPlay")) &&
                   ClientRun::WaitUntil([&] { return ShownOnStage(pModal, "zentrixBuyInPopup"); }, 5s);
        })) << "Play opens the multiplier buy-in popup" << run.LogTail();
        for (const char* pszElement : {"0", "1", "2"})
            EXPECT_TRUE(ShownOnStage(pModal, std::string("zentrixBuyInPopupBoostPromoElement") + pszElement))
                << pszElement;
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "lobby-boost-buy-in",
                                            BoostRegion(client, pModal, "zentrixBuyInPopupBoostPromoElement")),
                  "");
    });
    EXPECT_EQ(0, nResult);
}

} // namespace lobbyboostthemetest
