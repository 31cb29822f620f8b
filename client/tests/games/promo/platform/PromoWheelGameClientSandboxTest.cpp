// The multiplier-21 wheel in the client run in this process against the sandbox, reached as a player reaches it:
// the promotions window's multiplier-21 page, once the promo-game service has announced its campaign and tokens,
// plays the first tier from its row's button; the games manager opens the wheel in a window of its own, which is
// shown and draws with the wheel in its middle, the wheel logs in once and opens its rules over a first game; the
// player closes the rules, spins, the won sector is lit while the win is highlighted, and the won prize shows on
// the ticket before the round is finished once.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "client/tests/games/promo/platform/support/PromoGameClientSteps.h"
#include "client/tests/support/CSandboxBundleCdn.h"
#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"
#include "pokerlib/game/promo/zentrix21/CZentrix21PromotionGame.h"

using namespace std::chrono_literals;

namespace promowheelgameclienttest {

using ktvclienttest::promogame::ClientRun;
using ktvclienttest::promogame::InsideWindow;
using ktvclienttest::promogame::LastRequestSeq;
using ktvclienttest::promogame::Requests;
using ktvclienttest::promogame::RunningGame;
using ktvclienttest::promotionswindow::ShownOnStage;
using ktvclienttest::promotionswindow::TextOn;
using ktvclienttest::promotionswindow::ZENTRIX21_CAMPAIGN;
using ktvclienttest::promotionswindow::ZENTRIX21_PROMO_INFO;
using ktvclienttest::promotionswindow::ZENTRIX21_TOKENS;
using Wheel = ketra_zentrix21::CZentrix21PromotionGame;

// Player 45: no other test logs in with it (client/tests/support/README.md).
constexpr size_t WHEEL_USER_INDEX = 44;
// Player 96, the win-without-a-prize suite's own.
constexpr size_t WHEEL_NO_PRIZE_USER_INDEX = 95;

// The promo-game service's answers to the player's wheel: a login with the six prizes of each tier and a play
// whose result 4 wins the fourth sector (index 3) of the first tier, with the given prize (none when empty).
std::string WheelRules(const std::string& strOwner, const std::string& strJid,
                       const std::string& strPrize = "10 EUR\\nticket")
{
    const std::string strRule =
        R"({"owner":")" + strOwner + R"(","from":")" + strJid + R"(","to":"promogame",)";
    return "[" + strRule +
           R"("action":"login","answers":[{"json":{"tags":["login","ok"],"payLoad":{"gameId":"zentrix21",)"
           R"("tokensAvailable":[1,0,2],"prizeTable":[["10 EUR\nticket","b","c","d","e","f"],)"
           R"(["g","h","i","j","k","l"],["m","n","o","p","q","r"]]}}}]},)" +
           strRule +
           R"("action":"play","answers":[{"json":{"tags":["play","ok"],"payLoad":{"gameId":"zentrix21",)"
           R"("tier":0,"result":[4],"availablePrize":")" + strPrize + R"("}}}]}])";
}

// The first tier row's play button on the multiplier-21 page.
ClientRun::FnFind FirstTierPlayButton()
{
    return [](libzarn::IStage* pStage) -> ClientRun::Object {
        const ClientRun::Object spRow = pStage->GetDisplayObjectPtr(std::string("zentrix21PromoViewItem0"));
        return spRow && spRow->GetChildrenCount() > 1 ? spRow->GetChildAt(1) : nullptr;
    };
}

// The wheel's spin button, found through the module (its layout record holds it).
ClientRun::FnFind SpinButtonOf(Wheel& wheel)
{
    return [&wheel](libzarn::IStage*) -> ClientRun::Object {
        libzarn::IDisplayObject* pSpin = wheel.GetSpinButton();
        return pSpin ? pSpin->GetSelfDisplayObjectPtr() : nullptr;
    };
}

// The mean of red, green and blue over the region's pixels of the frame.
double Brightness(const standin::headless::Frame& frame, const libzarn::TRect<int>& rc)
{
    double dSum = 0.0;
    long nCount = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x) {
            const auto px = frame.Pixel(x, y);
            dSum += (px[0] + px[1] + px[2]) / 3.0;
            ++nCount;
        }
    return nCount ? dSum / static_cast<double>(nCount) : 0.0;
}

// What a test does in the wheel's own window, once it is shown with the rules over the first game.
using FnInWheel = std::function<void(Wheel& wheel, libzarn::IStage* pLayout, libzarn::ZarneloWindow* pGameNative,
                                     long nAfter)>;

// The player opens the wheel from the multiplier-21 page; it logs in, waits for the spin in Idle, draws in a
// window of its own and shows its rules; then the test's own steps.
void PlayWheelFromThePage(ClientRun& run, ktvsandbox::CSandboxControl& control, const std::string& strOwner,
                          const FnInWheel& fnInWheel, const std::string& strPrize = "10 EUR\\nticket",
                          size_t nUserIndex = WHEEL_USER_INDEX)
{
    const std::string strJid = run.State().users.at(nUserIndex).jid;
    control.AddGameRules(WheelRules(strOwner, strJid, strPrize));
    // The operator's CDN serves the bundle, so that the game's pictures come through the file cache.
    const ktvclienttest::CSandboxBundleCdn cdn(control, run.State(), "promo-wheel-cdn-" + std::to_string(getpid()),
                                               KTV_CLIENT_BUNDLE_DIR);
    run.SetConfigServiceBase(cdn.ConfigServiceBase());
    const long nAfter = LastRequestSeq(control, strJid);
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        ASSERT_NO_FATAL_FAILURE(ktvclienttest::promogame::OpenPromotionPage(
            run, client, control, strJid, {ZENTRIX21_PROMO_INFO, ZENTRIX21_TOKENS, ZENTRIX21_CAMPAIGN},
            "zentrix21PromoView"));
        std::shared_ptr<Wheel> spWheel;
        ASSERT_NO_FATAL_FAILURE(ktvclienttest::promogame::OpenGameByButton(run, client, control, strJid, nAfter,
                                                                           FirstTierPlayButton(), spWheel));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return spWheel->GetCurrentGameState() == Wheel::STATE_IDLE; }, 30s))
            << spWheel->GetCurrentGameState() << "\n" << run.LogTail();
        libzarn::IDisplayObject* pSpin = spWheel->GetSpinButton();
        ASSERT_NE(pSpin, nullptr);
        libzarn::IStage* pLayout = pSpin->GetStage();
        libzarn::ZarneloWindow* pGameNative = nullptr;
        ASSERT_NO_FATAL_FAILURE(ktvclienttest::promogame::ShownGameWindow(client, pLayout, pGameNative));
        // A first game shows its rules over the wheel.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pLayout, "promogameInfoPopup"); }, 30s))
            << "the rules open over a first game";
        EXPECT_EQ(Requests(control, strJid, nAfter, "play"), 0u) << "nothing is played before the spin";
        fnInWheel(*spWheel, pLayout, pGameNative, nAfter);
    });
    control.RemoveGameRules(strOwner);
    EXPECT_EQ(0, nResult);
}

TEST(PromoWheelGameClientSandbox, TheMultiplier21PagesPlayButtonOpensTheWheelInItsOwnShownWindow)
{
    ClientRun run(WHEEL_USER_INDEX, "promo-wheel-game");
    ktvsandbox::CSandboxControl control(run.State());
    PlayWheelFromThePage(run, control, "promo-wheel-game-client",
                         [](Wheel&, libzarn::IStage*, libzarn::ZarneloWindow* pGameNative, long) {
        // The wheel's own window carries the game's title from its language file.
        std::string strTitle;
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return (strTitle = pGameNative->Title()) == "Zentrix21 Wheel"; }, 30s))
            << "the window's title \"" << strTitle << "\"";
    });
}

TEST(PromoWheelGameClientSandbox, APlayerClosesTheRulesSpinsAndSeesTheWonPrizeOnTheTicketFinishedOnce)
{
    ClientRun run(WHEEL_USER_INDEX, "promo-wheel-round");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strJid = run.State().users.at(WHEEL_USER_INDEX).jid;
    PlayWheelFromThePage(run, control, "promo-wheel-round-client",
                         [&](Wheel& wheel, libzarn::IStage* pLayout, libzarn::ZarneloWindow* pGameNative,
                             long nAfter) {
        // The rules and the spin lie within the wheel's window, where the player can click them.
        const ClientRun::FnFind fnClose = ClientRun::ById("promogameInfoPopupButtonClose");
        const ClientRun::FnFind fnSpin = SpinButtonOf(wheel);
        ASSERT_TRUE(InsideWindow(pGameNative, pLayout, ClientRun::ById("promogameInfoPopup")));
        EXPECT_EQ(TextOn(pLayout, "promogameInfoPopupText"),
                  "Pick a tier and spin the wheel. Each result lights a sector; a further result takes the wheel to "
                  "the next tier.")
            << "the rules show the wheel's own text";
        ASSERT_TRUE(InsideWindow(pGameNative, pLayout, fnSpin));
        ASSERT_TRUE(ClientRun::ClickOn(pGameNative, pLayout, fnClose));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !ShownOnStage(pLayout, "promogameInfoPopup"); }, 30s))
            << "the rules' close button closes them";
        EXPECT_EQ(Requests(control, strJid, nAfter, "play"), 0u) << "closing the rules plays nothing";

        // The wheel stands in the middle of its window, all six sectors within it.
        libzarn::IStage* pGame = wheel.GetValidGameModuleMainStage();
        ASSERT_NE(pGame, nullptr);
        const libzarn::TRect<int> rcWheel =
            ktvclienttest::promogame::WindowRegion(pGameNative, pGame, ClientRun::ById("zx21WheelGroup"));
        pGame->Lock();
        const libzarn::TSize<int> window = pGame->GetWindowDevice()->GetSize();
        pGame->Unlock();
        EXPECT_NEAR((rcWheel.left + rcWheel.right) / 2, window.width / 2, ClientRun::TOLERANCE);
        EXPECT_NEAR((rcWheel.top + rcWheel.bottom) / 2, window.height / 2, ClientRun::TOLERANCE);
        std::vector<libzarn::TRect<int>> vecSectors;
        for (int k = 0; k < 6; ++k) {
            const std::string strSector = "zx21WheelSector" + std::to_string(k);
            EXPECT_TRUE(InsideWindow(pGameNative, pGame, ClientRun::ById(strSector))) << strSector;
            vecSectors.push_back(
                ktvclienttest::promogame::WindowRegion(pGameNative, pGame, ClientRun::ById(strSector)));
        }

        ASSERT_TRUE(ClientRun::ClickOn(pGameNative, pLayout, fnSpin));
        const auto vecPlays =
            control.GameRequests({{"from", strJid}, {"action", "play"}, {"after", std::to_string(nAfter)}}, 1, 30s);
        ASSERT_EQ(vecPlays.size(), 1u) << "the spin plays once";
        EXPECT_NE(vecPlays[0].body.find(R"("restoreState":"spin0")"), std::string::npos) << vecPlays[0].body;

        // The server's result 4 runs the spin to the fourth sector, which is lit above every other sector while the
        // win is highlighted (read back from the frames the window presents meanwhile).
        bool bHighlighted = false;
        double dWon = 0.0;
        double dBrightestOther = 0.0;
        const bool bLit = ClientRun::WaitUntil(
            [&] {
                const int nState = wheel.GetCurrentGameState();
                if (nState < Wheel::STATE_HIGHLIGHT_WIN_SECTOR)
                    return bHighlighted && nState == Wheel::STATE_IDLE;
                bHighlighted = true;
                const auto frame = ClientRun::FreshFrame(pGameNative);
                if (!frame)
                    return false;
                dWon = Brightness(*frame, vecSectors[3]);
                dBrightestOther = 0.0;
                for (int k = 0; k < 6; ++k)
                    if (k != 3)
                        dBrightestOther = std::max(dBrightestOther, Brightness(*frame, vecSectors[k]));
                return dWon > dBrightestOther + 20.0;
            },
            60s);
        EXPECT_TRUE(bLit && wheel.GetCurrentGameState() != Wheel::STATE_IDLE)
            << "the won sector " << dWon << ", the brightest other " << dBrightestOther << ", state "
            << wheel.GetCurrentGameState();
        // Its prize shows on the ticket.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return TextOn(pGame, "zx21TextTicketBig") == "10 EUR"; }, 60s))
            << "state " << wheel.GetCurrentGameState() << ", ticket \"" << TextOn(pGame, "zx21TextTicketBig") << "\"";
        EXPECT_EQ(TextOn(pGame, "zx21TextTicketSmall"), "ticket");
        ASSERT_EQ(Requests(control, strJid, nAfter, "finishGame", 1), 1u) << "the shown win finishes the round";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return wheel.GetCurrentGameState() == Wheel::STATE_IDLE; }, 30s))
            << wheel.GetCurrentGameState();
        // The wheel at rest in Idle after the win, read back from its own window.
        const libzarn::TRect<int> region =
            ktvclienttest::promogame::WindowRegion(pGameNative, pGame, ClientRun::ById("zx21WheelGroup"));
        EXPECT_EQ(ClientRun::MatchReference(pGameNative, ktvclienttest::promogame::REFERENCE_DIR, "wheel-after-win",
                                            region),
                  "");
        ktvclienttest::promogame::ExpectOneRoundOverMoreFrames(pGameNative, control, strJid, nAfter);
    });
}

// A win without a prize: the won sector stays highlighted for a moment with no ticket on it (read back from a frame
// the window presents meanwhile), then the round is finished once and the wheel is idle again.
TEST(PromoWheelGameNoPrizeClientSandbox, AWinWithoutAPrizeStaysHighlightedWithoutATicketAndIsFinishedOnce)
{
    ClientRun run(WHEEL_NO_PRIZE_USER_INDEX, "promo-wheel-no-prize");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strJid = run.State().users.at(WHEEL_NO_PRIZE_USER_INDEX).jid;
    PlayWheelFromThePage(run, control, "promo-wheel-no-prize-client",
                         [&](Wheel& wheel, libzarn::IStage* pLayout, libzarn::ZarneloWindow* pGameNative,
                             long nAfter) {
        ASSERT_TRUE(ClientRun::ClickOn(pGameNative, pLayout, ClientRun::ById("promogameInfoPopupButtonClose")));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !ShownOnStage(pLayout, "promogameInfoPopup"); }, 30s));
        libzarn::IStage* pGame = wheel.GetValidGameModuleMainStage();
        ASSERT_NE(pGame, nullptr);
        const libzarn::TRect<int> region =
            ktvclienttest::promogame::WindowRegion(pGameNative, pGame, ClientRun::ById("zx21WheelGroup"));
        const ClientRun::FnFind fnSpin = SpinButtonOf(wheel);
        ASSERT_TRUE(ClientRun::ClickOn(pGameNative, pLayout, fnSpin));
        ASSERT_EQ(Requests(control, strJid, nAfter, "play", 1), 1u) << "the spin plays once";
        // The spin settles on the fourth sector and its highlight ends; the win is shown without a ticket.
        const auto showingWin = [&wheel] { return wheel.GetCurrentGameState() == Wheel::STATE_SHOW_WIN; };
        ASSERT_TRUE(ClientRun::WaitUntil(showingWin, 60s)) << "state " << wheel.GetCurrentGameState();
        EXPECT_EQ(ClientRun::MatchReference(pGameNative, ktvclienttest::promogame::REFERENCE_DIR,
                                            "wheel-highlight-no-prize", region, showingWin),
                  "");
        EXPECT_FALSE(ShownOnStage(pGame, "zx21TicketAppearing3")) << "no ticket without a prize";
        // After the no-win time the round is finished once and the wheel goes back to Idle.
        ASSERT_EQ(Requests(control, strJid, nAfter, "finishGame", 1), 1u) << "the shown win finishes the round";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return wheel.GetCurrentGameState() == Wheel::STATE_IDLE; }, 30s))
            << wheel.GetCurrentGameState();
        EXPECT_FALSE(ShownOnStage(pGame, "zx21WinTicketTextAppearingAni")) << "no prize text without a prize";
        ktvclienttest::promogame::ExpectOneRoundOverMoreFrames(pGameNative, control, strJid, nAfter);
    }, "", WHEEL_NO_PRIZE_USER_INDEX);
}

} // namespace promowheelgameclienttest
