// The multiplier-21 wheel in the client run in this process against the sandbox, reached as a player reaches it:
// the promotions window's multiplier-21 page, once the promo-game service has announced its campaign and tokens,
// plays the first tier from its row's button; the games manager opens the wheel in a window of its own, which is
// shown and draws, the wheel logs in once and opens its rules over a first game.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "client/tests/games/promo/platform/support/PromoGameClientSteps.h"
#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"
#include "pokerlib/game/promo/zentrix21/CZentrix21PromotionGame.h"

using namespace std::chrono_literals;

namespace promowheelgameclienttest {

using ktvclienttest::promogame::ClientRun;
using ktvclienttest::promogame::LastRequestSeq;
using ktvclienttest::promogame::NativeWindowOf;
using ktvclienttest::promogame::Requests;
using ktvclienttest::promogame::RunningGame;
using ktvclienttest::promotionswindow::OpenWindow;
using ktvclienttest::promotionswindow::ShownOnStage;
using ktvclienttest::promotionswindow::ShownTabsCount;
using ktvclienttest::promotionswindow::Tab;
using ktvclienttest::promotionswindow::ZENTRIX21_CAMPAIGN;
using ktvclienttest::promotionswindow::ZENTRIX21_PROMO_INFO;
using ktvclienttest::promotionswindow::ZENTRIX21_TOKENS;
using Wheel = ketra_zentrix21::CZentrix21PromotionGame;

// Player 45: no other test logs in with it (client/tests/support/README.md).
constexpr size_t WHEEL_USER_INDEX = 44;

// The promo-game service's answers to the player's wheel: a login with the six prizes of each tier and a play
// that wins the fifth sector of the first tier.
std::string WheelRules(const std::string& strOwner, const std::string& strJid)
{
    const std::string strRule =
        R"({"owner":")" + strOwner + R"(","from":")" + strJid + R"(","to":"promogame",)";
    return "[" + strRule +
           R"("action":"login","answers":[{"json":{"tags":["login","ok"],"payLoad":{"gameId":"zentrix21",)"
           R"("tokensAvailable":[1,0,2],"prizeTable":[["10 EUR\nticket","b","c","d","e","f"],)"
           R"(["g","h","i","j","k","l"],["m","n","o","p","q","r"]]}}}]},)" +
           strRule +
           R"("action":"play","answers":[{"json":{"tags":["play","ok"],"payLoad":{"gameId":"zentrix21",)"
           R"("tier":0,"result":[4],"availablePrize":"10 EUR\nticket"}}}]}])";
}

// The first tier row's play button on the multiplier-21 page.
ClientRun::FnFind FirstTierPlayButton()
{
    return [](libzarn::IStage* pStage) -> ClientRun::Object {
        const ClientRun::Object spRow = pStage->GetDisplayObjectPtr(std::string("zentrix21PromoViewItem0"));
        return spRow && spRow->GetChildrenCount() > 1 ? spRow->GetChildAt(1) : nullptr;
    };
}

TEST(PromoWheelGameClientSandbox, TheMultiplier21PagesPlayButtonOpensTheWheelInItsOwnShownWindow)
{
    ClientRun run(WHEEL_USER_INDEX, "promo-wheel-game");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strJid = run.State().users.at(WHEEL_USER_INDEX).jid;
    const std::string strOwner = "promo-wheel-game-client";
    control.AddGameRules(WheelRules(strOwner, strJid));
    const long nAfter = LastRequestSeq(control, strJid);
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return client.spLobby->IsLoggedIn() &&
                   ktvclienttest::promotionswindow::ViewVisible(*client.spLobby, talveklobby::PROMOTIONS_BUTTON);
        })) << run.LogTail();
        for (const char* pszPush : {ZENTRIX21_PROMO_INFO, ZENTRIX21_TOKENS, ZENTRIX21_CAMPAIGN})
            control.PushMessage(strJid, "promogame", pszPush);
        OpenWindow(client);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownTabsCount(pMain) == 1; })) << ShownTabsCount(pMain);
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, Tab(0)));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "zentrix21PromoView"); }));
        ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pMain, FirstTierPlayButton())))
            << "the row of a tier with tokens offers its play button";
        EXPECT_EQ(RunningGame<Wheel>(), nullptr) << "no wheel before the click";
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, FirstTierPlayButton()));

        // The games manager opens the wheel, which logs in and waits for the spin in Idle.
        std::shared_ptr<Wheel> spWheel;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return (spWheel = RunningGame<Wheel>()) != nullptr; }, 30s))
            << "the play button opens the wheel\n" << run.LogTail();
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return spWheel->GetCurrentGameState() == Wheel::STATE_IDLE; }, 30s))
            << spWheel->GetCurrentGameState() << "\n" << run.LogTail();
        EXPECT_EQ(Requests(control, strJid, nAfter, "login", 1), 1u);
        libzarn::IDisplayObject* pSpin = spWheel->GetSpinButton();
        ASSERT_NE(pSpin, nullptr);
        libzarn::IStage* pLayout = pSpin->GetStage();
        libzarn::ZarneloWindow* pGameNative = NativeWindowOf(pLayout);
        ASSERT_NE(pGameNative, nullptr);
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return pGameNative->IsVisible() && ClientRun::FreshFrame(pGameNative).has_value(); }, 30s))
            << "the wheel's window is shown and draws";
        // A first game shows its rules over the wheel.
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pLayout, "promogameInfoPopup"); }, 30s))
            << "the rules open over a first game";
        EXPECT_EQ(Requests(control, strJid, nAfter, "play"), 0u) << "nothing is played before the spin";
    });
    control.RemoveGameRules(strOwner);
    EXPECT_EQ(0, nResult);
}

} // namespace promowheelgameclienttest
