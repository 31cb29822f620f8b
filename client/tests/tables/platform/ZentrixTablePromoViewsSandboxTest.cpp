// The whole client run in this process, headless, against the sandbox, with the multiplier-21 campaign the promo
// game service pushes counting the player's multiplier queue: the player confirms the queue as the lobby's buy-in
// popup does, the table plays the server's draw and at the hand-over shows the multiplier-21 nudge with its progress
// bar; a token won at the table (the message the progress bar posts) plays the overlay, which names the won tier
// and goes when its jumbotrons stopped, leaving the nudge, which its close button then hides. The pointer's clicks,
// on the draw while it plays and on the close button, reach the table through its window.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/tests/support/CSandboxBundleCdn.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxLobbyPlayer.h"
#include "client/tests/tables/platform/support/ZentrixTableSandboxScript.h"
#include "framework/stage/CStage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/variants/zentrix/CZentrix21TokenWinAnimation.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/variant/CKtvVariant.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace zentrixpromoviewstest {

namespace {

using ClientRun = ktvclienttest::CSandboxClientViewsRun;
using Player = ktvclienttest::CSandboxLobbyPlayer;
using ktvpokerlib::CZentrix21TokenWinAnimation;
using namespace std::chrono_literals;

// Player 52: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 51;
// The multiplier queue, also its table's and tournament's id.
constexpr int SNG = 5201;

// The multiplier-21 campaign running until 2100 whose first tier counts the queue, the player's tokens and the
// day's attempts (the third of five: the campaign collects tokens).
std::string PromoInfo()
{
    return R"({"tags":["promoInfo"],"payLoad":{"zentrix21":{"tiers":[[)" + std::to_string(SNG) +
           R"(],[8],[9]],"visibleStartingTime":1700000000,"visibleEndingTime":4102444800,)"
           R"("startingTime":1700000000,"endingTime":4102444800}}})";
}
constexpr const char* TOKENS = R"({"tags":["promogameupdate"],"payLoad":{"zentrix21":{"tokensAvailable":[1,0,2]}}})";
constexpr const char* CAMPAIGN =
    R"({"tags":["campaignUpdate"],"payLoad":{"zentrix21":{"customData":{"dailyAttempts":[2,5]}}}})";

constexpr const char* OVERLAY = "zentrix21TokenWinAnimation";
constexpr const char* NUDGE = "zentrix21TableProgressNudge";

// Whether the stage holds the object and which of it and its parents are hidden, for a failure's message.
std::string PromoObjectState(libzarn::IStage* pStage, const std::string& strId)
{
    if (!pStage)
        return "no stage";
    pStage->Lock();
    std::string strState;
    for (libzarn::IDisplayObject* pObject = pStage->GetDisplayObject(strId); pObject; pObject = pObject->GetParent())
        strState += std::string(pObject->GetID() ? pObject->GetID() : "?") + (pObject->GetVisible() ? "+ " : "- ");
    pStage->Unlock();
    return strState.empty() ? "absent" : strState;
}

// A token of the tier won at the point of the layout stage, as the table's progress bar announces it.
void PostTokenWin(libzarn::IStage* pLayout, int nTier)
{
    CKtvVariant request;
    request.AddToMap("x", 400);
    request.AddToMap("y", 120);
    request.AddToMap("tier", static_cast<int32_t>(nTier));
    pLayout->PostFrameworkMessage(CZentrix21TokenWinAnimation::ZRM_KTVPOKERLIB_ZENTRIX21_TOKEN_WIN_ANIMATION_SHOW,
                                  request);
}

TEST(ZentrixTablePromoViewsSandbox, TheTableShowsTheTokenNudgeAtTheHandOverAndPlaysAWonTokenToItsTier)
{
    ClientRun run(USER_INDEX, "zentrix-promo-views");
    ktvsandbox::CSandboxControl control(run.State());
    // The operator's CDN serves the bundle, so that the table's own pictures load through the file cache; the
    // scenario's owner is every run's, so that a run killed at its time-out leaves no table the next cannot start.
    const ktvclienttest::CSandboxBundleCdn cdn(control, run.State(), "zentrix-promo-views-" + std::to_string(getpid()),
                                               KTV_CLIENT_BUNDLE_DIR);
    run.SetConfigServiceBase(cdn.ConfigServiceBase());
    const std::string strOwner = "zentrix-promo-views";
    const std::string strJid = run.State().users.at(USER_INDEX).jid;
    control.StopTables(strOwner);
    const std::string strScenario = control.StartTable(ktvclienttest::ZentrixTableSandboxScript(strOwner, strJid, SNG));
    ASSERT_FALSE(strScenario.empty());
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        Player player(client, control, strJid);
        ASSERT_TRUE(player.WaitLoggedIn()) << run.LogTail();
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return client.spLobby->IsReadyReported(); }, 90s));
        for (const std::string& strPush : {PromoInfo(), std::string(TOKENS), std::string(CAMPAIGN)})
            control.PushMessage(strJid, "promogame", strPush);

        // What the lobby's multiplier buy-in popup posts on its modal stage on Play.
        CKtvVariant done;
        done.AddToMap("id", static_cast<int32_t>(SNG));
        ASSERT_NE(client.pModalStage, nullptr);
        client.pModalStage->PostFrameworkMessage(talveklobby::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_DONE, done);
        Player::Table spTable;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            const auto vecTables = Player::SitAndGoTables(SNG);
            spTable = vecTables.empty() ? nullptr : vecTables.front();
            return spTable && Player::LayoutOf(spTable);
        }, 60s)) << "the table opens\n" << run.LogTail();
        libzarn::IStage* pLayout = Player::LayoutOf(spTable);
        libzarn::IStage* pGame = spTable->GetValidGameModuleMainStage();
        ASSERT_NE(pGame, nullptr);

        // While the draw plays the nudge waits; the hand-over brings it, with its progress bar.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Player::Shown(pGame, "ktvpokerJPSNGLotteryLevel0"); }, 60s))
            << "the draw plays\n" << control.TableState(strScenario).json;
        EXPECT_FALSE(Player::Shown(pLayout, NUDGE)) << "no nudge over the draw";
        // A click on the playing draw reaches the table as the mouse gives it, under its stage's lock (once its
        // screen is laid out).
        bool bClicked = false;
        ClientRun::WaitUntil([&] {
            return bClicked = bClicked || Player::ClickOn(pGame, Player::ById("ktvpokerJPSNGLotteryLevel0"));
        }, 10s);
        EXPECT_TRUE(bClicked) << "the draw is clicked";
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return !Player::Shown(pGame, "ktvpokerJPSNGLotteryGameGroup") && Player::Shown(pLayout, "tableUILayout");
        }, 60s)) << "the draw hands over to the table";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Player::Shown(pLayout, NUDGE); }, 20s))
            << "the multiplier-21 nudge at the hand-over: " << PromoObjectState(pLayout, NUDGE) << "\n"
            << run.LogTail();
        EXPECT_TRUE(Player::Shown(pLayout, "zentrix21TableProgressNudgeProgressBar"));
        EXPECT_FALSE(Player::Shown(pLayout, OVERLAY)) << "no token was won yet";

        // A won gold token: the overlay flies it in, spins and stops on its tier with the tier's name, then goes.
        PostTokenWin(pLayout, 2);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Player::Shown(pLayout, OVERLAY); }, 10s))
            << "the overlay: " << PromoObjectState(pLayout, OVERLAY) << "\n" << run.LogTail();
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return Player::TextOf(pLayout, Player::ById("zentrix21TokenWinAnimationWinTierText")) == "Gold token" &&
                   Player::Shown(pLayout, "zentrix21TokenWinAnimationWinTierText");
        }, 20s)) << "the won tier is named: \""
                 << Player::TextOf(pLayout, Player::ById("zentrix21TokenWinAnimationWinTierText")) << "\"";
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !Player::Shown(pLayout, OVERLAY); }, 30s))
            << "the overlay goes once both jumbotrons stopped: " << PromoObjectState(pLayout, OVERLAY);

        EXPECT_TRUE(Player::Shown(pLayout, NUDGE)) << "the token overlay leaves the nudge: "
                                                   << PromoObjectState(pLayout, NUDGE);
        // The nudge's close button hides it.
        EXPECT_TRUE(Player::ClickUntil(pLayout, Player::ById("zentrix21TableProgressNudgeButtonClose"),
                                       [&] { return !Player::Shown(pLayout, NUDGE); }, 30s))
            << "the close button hides the nudge: " << PromoObjectState(pLayout, NUDGE);
        EXPECT_TRUE(control.TableState(strScenario).errorKinds.empty()) << control.TableState(strScenario).json;
    });
    control.StopTables(strOwner);
    EXPECT_EQ(0, nResult);
}

} // namespace

} // namespace zentrixpromoviewstest
