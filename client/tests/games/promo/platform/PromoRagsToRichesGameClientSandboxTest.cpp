// The rags-to-riches climb in the client run in this process against the sandbox, reached as a player reaches it: the
// promotions window's page of its campaign, once the promo-game service has announced it with the player's tokens,
// plays the second tier from its row's button; the games manager opens the game in a window of its own for that tier,
// which is shown and draws; the game logs in once, shows its rules over a first game (their do-not-show box ticked by a
// click) and, closed, opens level 0. A whole round: a winning pick climbs to level 1 through the reveal and the ladder,
// the frames showing level 1 rising into place over level 0, a losing pick there reveals the lost and the winning item
// in the frames and shows the result after the loss delay and finishes the round once, and the result view's tier
// starts the next round; a login with a round left at "play" replays its reveal.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "client/games/ragstoriches/CKtvRagsToRichesGameRoundResultView.h"
#include "client/games/ragstoriches/CKtvRagsToRichesPrizeLadderCtrl.h"
#include "client/games/ragstoriches/CKtvRagsToRichesPromotionGame.h"
#include "client/tests/games/promo/platform/support/PromoGameClientSteps.h"
#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"

using namespace std::chrono_literals;

namespace promoragstorichesgameclienttest {

using ktvclienttest::promogame::ClientRun;
using ktvclienttest::promogame::InsideWindow;
using ktvclienttest::promogame::Requests;
using ktvclienttest::promotionswindow::ChildText;
using ktvclienttest::promotionswindow::ShownOnStage;
using Rags = ketra_ragstoriches::CKtvRagsToRichesPromotionGame;

// Player 64: no other test logs in with it (client/tests/support/README.md).
constexpr size_t RAGS_USER_INDEX = 63;

// The promo-game service's answers: a login with the tokens [0, 2, 1], the prize table (three prizes for the second
// tier) and what more the test gives, then one answer per play request in turn.
std::string RagsRules(const std::string& strOwner, const std::string& strJid, const std::string& strLoginExtra,
                      const std::vector<std::string>& vecPlays)
{
    const std::string strRule = R"({"owner":")" + strOwner + R"(","from":")" + strJid + R"(","to":"promogame",)";
    std::string strRules =
        "[" + strRule +
        R"("action":"login","answers":[{"json":{"tags":["login","ok"],"payLoad":{"gameId":"ragstoriches",)"
        R"("tokensAvailable":[0,2,1],"prizeTable":[{"prizes":[[1,"a"]]},{"prizes":[[1,"5 EUR"],[2,"10 EUR"],)"
        R"([3,"50 EUR"]],"maxPosition":3},{"prizes":[[1,"x"]]}])" + strLoginExtra + "}}}]}";
    for (const std::string& strPlay : vecPlays)
        strRules += "," + strRule + R"("action":"play","times":1,"answers":[{"json":{"tags":["play","ok"],)"
                                    R"("payLoad":{"gameId":"ragstoriches",)" + strPlay + "}}}]}";
    return strRules + "]";
}

// The player opens the game from its page's second tier row against the given rules (the tokens [0, 2, 1]
// announced), reaching at least the state given in its own shown window; then the test's own steps.
void PlayFromThePage(ClientRun& run, ktvsandbox::CSandboxControl& control, const std::string& strOwner,
                     const std::string& strRules, int nLeastState,
                     const ktvclienttest::promogame::FnInGame<Rags>& fnInGame)
{
    ktvclienttest::promogame::PlayFromTheGamesPage<Rags>(
        run, control, RAGS_USER_INDEX, strOwner, strRules,
        ktvclienttest::promogame::CampaignPushes("ragstoriches", "[0,2,1]"), "Rags to riches", 1, nLeastState,
        [&fnInGame](const ClientRun::SClient& client, Rags& game, libzarn::ZarneloWindow* pGameNative, long nAfter) {
            EXPECT_EQ(ChildText(client.pMainStage, "promoGamesViewItem1", 3), "2") << "the second tier's tokens";
            fnInGame(client, game, pGameNative, nAfter);
        });
}

// The game waits for a pick on the level.
bool WaitForPick(const Rags& game, int nLevel, std::chrono::seconds timeout = 30s)
{
    return ClientRun::WaitUntil(
        [&] {
            auto& g = const_cast<Rags&>(game);
            return g.GetCurrentGameState() == Rags::eGameStatePick && g.GetCurrentLevel() == nLevel;
        },
        timeout);
}

// The pixel of the frame at the share of the region's width and height.
std::array<uint8_t, 4> PixelIn(const standin::headless::Frame& frame, const libzarn::TRect<int>& region, double dX,
                               double dY)
{
    return frame.Pixel(region.left + int((region.right - region.left) * dX),
                       region.top + int((region.bottom - region.top) * dY));
}

// The grey of a level's background (0xFF333333 for level 0, 0x11 lighter per level), within a few steps.
bool IsLevelGrey(const std::array<uint8_t, 4>& bgra, int nLevel)
{
    const int nGrey = 0x33 + 0x11 * nLevel;
    for (int i = 0; i < 3; ++i)
        if (std::abs(bgra[i] - nGrey) > 6)
            return false;
    return true;
}

// An item button waiting for a pick: a light quad of 80 % over the level's grey.
bool IsItemButton(const std::array<uint8_t, 4>& bgra)
{
    for (int i = 0; i < 3; ++i)
        if (bgra[i] < 185 || bgra[i] > 220)
            return false;
    return true;
}

// The result indicators' discs away from their marks: green for a winning item, red for a losing one.
bool IsWinGreen(const std::array<uint8_t, 4>& bgra) { return bgra[1] > 120 && bgra[2] < 110 && bgra[0] < 130; }
bool IsLossRed(const std::array<uint8_t, 4>& bgra) { return bgra[2] > 150 && bgra[1] < 110 && bgra[0] < 110; }

// The player clicks the level's item in the game's window, once its button is shown there.
void Pick(Rags& game, libzarn::ZarneloWindow* pGameNative, int nLevel, int nItem)
{
    libzarn::IStage* pGame = game.GetValidGameModuleMainStage();
    const std::string strId = "gameLevel" + std::to_string(nLevel) + "ItemButton" + std::to_string(nItem);
    ASSERT_TRUE(ClientRun::WaitUntil([&] { return InsideWindow(pGameNative, pGame, ClientRun::ById(strId)); }, 30s))
        << strId << " within the window";
    ASSERT_TRUE(ClientRun::ClickOn(pGameNative, pGame, ClientRun::ById(strId)));
}

TEST(PromoRagsToRichesGameClientSandbox, AWholeRoundClimbsLosesShowsTheResultAndTheResultsTierStartsTheNext)
{
    ClientRun run(RAGS_USER_INDEX, "promo-rags-round");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strJid = run.State().users.at(RAGS_USER_INDEX).jid;
    const std::string strOwner = "promo-rags-round-client";
    const std::vector<std::string> vecPlays = {
        R"("tier":1,"reachedPosition":0,"tokensAvailable":[0,1,1])",
        R"("tier":1,"target":1,"result":"win","newPosition":1,"reachedPosition":1,"availablePrize":"5 EUR",)"
        R"("wins":[false,true,false])",
        R"("tier":1,"target":0,"result":"loose","newPosition":0,"reachedPosition":1,"ended":true,)"
        R"("availablePrize":"5 EUR","wins":[false,true],"tokensAvailable":[0,1,1])",
        R"("tier":2,"reachedPosition":0,"tokensAvailable":[0,1,0])"};
    PlayFromThePage(run, control, strOwner, RagsRules(strOwner, strJid, "", vecPlays), Rags::STATE_IDLE,
                    [&](const ClientRun::SClient& client, Rags& game, libzarn::ZarneloWindow* pGameNative,
                        long nAfter) {
        libzarn::IStage* pLayout = game.GetLayoutStage();
        EXPECT_EQ(game.GetStartupTier(), 1) << "the tier of the page's row";
        // A first game shows the rules; nothing is played before they close.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pLayout, "promogameInfoPopup"); }, 30s))
            << game.GetCurrentGameState();
        EXPECT_EQ(Requests(control, strJid, nAfter, "play"), 0u);
        // Their do-not-show-again box turns gold when the player ticks it.
        const ClientRun::FnFind fnBox = ClientRun::ById("promogameInfoPopupCheckBox");
        ASSERT_TRUE(ShownOnStage(pLayout, "promogameInfoPopupCheckBox")) << "a first game offers the box";
        ASSERT_TRUE(ClientRun::ClickOn(pGameNative, pLayout, fnBox));
        const libzarn::TRect<int> box = ktvclienttest::promogame::WindowRegion(pGameNative, pLayout, fnBox);
        std::array<uint8_t, 4> ticked{};
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            const auto frame = ClientRun::FreshFrame(pGameNative);
            ticked = frame ? PixelIn(*frame, box, 0.5, 0.5) : ticked;
            return ticked[2] > 220 && ticked[1] > 170 && ticked[1] < 215 && ticked[0] < 110;
        }, 30s)) << "the ticked box: " << int(ticked[2]) << ", " << int(ticked[1]) << ", " << int(ticked[0]);
        // A second click unticks it (and leaves the player's setting as it was for the next game).
        ASSERT_TRUE(ClientRun::ClickOn(pGameNative, pLayout, fnBox));
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            const auto frame = ClientRun::FreshFrame(pGameNative);
            ticked = frame ? PixelIn(*frame, box, 0.5, 0.5) : ticked;
            return ticked[2] < 180 && ticked[1] > 160 && ticked[0] > 150;
        }, 30s)) << "the unticked box: " << int(ticked[2]) << ", " << int(ticked[1]) << ", " << int(ticked[0]);
        ASSERT_TRUE(ClientRun::ClickOn(pGameNative, pLayout, ClientRun::ById("promogameInfoPopupButtonClose")));
        // Closed, the round opens level 0 for the launch's tier, without a pick.
        ASSERT_TRUE(WaitForPick(game, 0)) << game.GetCurrentGameState();
        const auto vecOpen =
            control.GameRequests({{"from", strJid}, {"action", "play"}, {"after", std::to_string(nAfter)}}, 1, 30s);
        ASSERT_EQ(vecOpen.size(), 1u);
        EXPECT_NE(vecOpen[0].body.find(R"("tier":1)"), std::string::npos) << vecOpen[0].body;
        EXPECT_EQ(vecOpen[0].body.find(R"("target")"), std::string::npos) << vecOpen[0].body;
        // The spent token goes to the promo games table, whose change the page in the lobby shows.
        EXPECT_TRUE(ClientRun::WaitUntil(
            [&] { return ChildText(client.pMainStage, "promoGamesViewItem1", 3) == "1"; }, 30s))
            << "the page's tokens after the opening play: " << ChildText(client.pMainStage, "promoGamesViewItem1", 3);

        // A winning pick: its reveal, the climb of the ladder and level 1 waiting for the next pick. Level 1 rises
        // into place over level 0: while it enters, the top of the levels' place does not yet show its grey.
        libzarn::IStage* pGame = game.GetValidGameModuleMainStage();
        const libzarn::TRect<int> place =
            ktvclienttest::promogame::WindowRegion(pGameNative, pGame, ClientRun::ById("gameLevel0"));
        ASSERT_FALSE(ClientRun::IsEmpty(place));
        ASSERT_NO_FATAL_FAILURE(Pick(game, pGameNative, 0, 1));
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return game.GetCurrentGameState() == Rags::eGameStateLevelTransition; }, 60s))
            << game.GetCurrentGameState();
        // Seen in a frame while it rises, or, where frames come too slowly for the 800 ms (the thread checker's
        // build), in the level's content itself: below its place or not yet opaque.
        const auto fnRisingContent = [&] {
            pGame->Lock();
            const ClientRun::Object spContent = pGame->GetDisplayObjectPtr(std::string("gameLevel1Content"));
            const bool bMoving = spContent && (spContent->GetPosY() > 0 || spContent->GetAlpha() < 0.99f);
            pGame->Unlock();
            return bMoving;
        };
        bool bRising = false;
        std::array<uint8_t, 4> entering{};
        bool bContentRising = false;
        while (!bRising && game.GetCurrentGameState() == Rags::eGameStateLevelTransition) {
            bContentRising = bContentRising || fnRisingContent();
            const auto frame = ClientRun::FreshFrame(pGameNative);
            if (frame && game.GetCurrentGameState() == Rags::eGameStateLevelTransition) {
                entering = PixelIn(*frame, place, 0.03, 0.03);
                bRising = !IsLevelGrey(entering, 1);
            }
        }
        bRising = bRising || bContentRising;
        EXPECT_TRUE(bRising) << "level 1 shows at once in its place";
        ASSERT_TRUE(WaitForPick(game, 1, 60s)) << game.GetCurrentGameState() << " on " << game.GetCurrentLevel();
        // In its place, with its first item where level 0 had its own (146, 340 of 1600 x 900, 240 units square).
        std::array<uint8_t, 4> entered{}, item{};
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            const auto frame = ClientRun::FreshFrame(pGameNative);
            if (!frame)
                return false;
            entered = PixelIn(*frame, place, 0.03, 0.03);
            item = PixelIn(*frame, place, 266.0 / 1600, 460.0 / 900);
            return IsLevelGrey(entered, 1) && IsItemButton(item);
        }, 30s)) << "level 1 in its place: " << int(entered[2]) << ", " << int(entered[1]) << ", " << int(entered[0])
                 << "; its first item: " << int(item[2]) << ", " << int(item[1]) << ", " << int(item[0]);
        ASSERT_NE(game.GetPrizeLadder(), nullptr);
        EXPECT_EQ(game.GetPrizeLadder()->GetActiveLevel(), 1) << "the ladder climbed a rung";
        // The reveal marked the picked item with the winning indicator's picture from the bundle.
        EXPECT_TRUE(ktvclienttest::promogame::HasTexture(game.GetValidGameModuleMainStage(),
                                                         "gameLevel0ItemResultIndicator1"));
        const auto vecPicks =
            control.GameRequests({{"from", strJid}, {"action", "play"}, {"after", std::to_string(nAfter)}}, 2, 30s);
        ASSERT_EQ(vecPicks.size(), 2u);
        for (const char* pszPart : {R"("tier":1)", R"("target":1)", R"("restoreState":"play")"})
            EXPECT_NE(vecPicks[1].body.find(pszPart), std::string::npos) << pszPart << " in " << vecPicks[1].body;

        // A losing pick on level 1: the reveal marks the picked item lost and the other winning one won, then the
        // result waits for the loss delay on the module's timer and shows.
        ASSERT_NO_FATAL_FAILURE(Pick(game, pGameNative, 1, 0));
        std::array<uint8_t, 4> picked{}, other{};
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            const libzarn::TRect<int> lost = ktvclienttest::promogame::WindowRegion(
                pGameNative, pGame, ClientRun::ById("gameLevel1ItemResultIndicator0"));
            const libzarn::TRect<int> won = ktvclienttest::promogame::WindowRegion(
                pGameNative, pGame, ClientRun::ById("gameLevel1ItemResultIndicator1"));
            const auto frame = ClientRun::FreshFrame(pGameNative);
            if (!frame || ClientRun::IsEmpty(lost) || ClientRun::IsEmpty(won))
                return false;
            picked = PixelIn(*frame, lost, 0.5, 0.25);
            other = PixelIn(*frame, won, 0.5, 0.25);
            return IsLossRed(picked) && IsWinGreen(other);
        }, 30s)) << "the picked item " << int(picked[2]) << ", " << int(picked[1]) << ", " << int(picked[0])
                 << "; the other " << int(other[2]) << ", " << int(other[1]) << ", " << int(other[0]);
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return game.GetCurrentGameState() == Rags::eGameStateShowRoundResult; }, 60s))
            << game.GetCurrentGameState();
        auto* pView = game.GetRoundResultView();
        ASSERT_NE(pView, nullptr);
        EXPECT_EQ(std::string(pView->GetOutcomeKey()), "TokensConsolidationWin");
        const auto vecFinishes = control.GameRequests(
            {{"from", strJid}, {"action", "finishGame"}, {"after", std::to_string(nAfter)}}, 1, 30s);
        ASSERT_EQ(vecFinishes.size(), 1u) << "the shown result finishes the round";
        EXPECT_NE(vecFinishes[0].body.find(R"("tier":1)"), std::string::npos) << vecFinishes[0].body;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return pView->IsReadyForAction(); }, 30s));

        // The result view's third tier starts the next round there, from level 0.
        const ClientRun::FnFind fnTier = ClientRun::ById("gameRoundResultViewTierSelectorButton2");
        ASSERT_TRUE(InsideWindow(pGameNative, pLayout, fnTier));
        ASSERT_TRUE(ClientRun::ClickOn(pGameNative, pLayout, fnTier));
        const auto vecAll =
            control.GameRequests({{"from", strJid}, {"action", "play"}, {"after", std::to_string(nAfter)}}, 4, 30s);
        ASSERT_EQ(vecAll.size(), 4u);
        EXPECT_NE(vecAll[3].body.find(R"("tier":2)"), std::string::npos) << vecAll[3].body;
        EXPECT_EQ(vecAll[3].body.find(R"("target")"), std::string::npos) << vecAll[3].body;
        ASSERT_TRUE(WaitForPick(game, 0)) << game.GetCurrentGameState();
        EXPECT_FALSE(ShownOnStage(pLayout, "gameRoundResultView"));
        for (int i = 0; i < 3; ++i)
            ClientRun::FreshFrame(pGameNative);
        EXPECT_EQ(Requests(control, strJid, nAfter, "play"), 4u) << "each play once";
        EXPECT_EQ(Requests(control, strJid, nAfter, "finishGame"), 1u) << "the round is finished once";
    });
}

TEST(PromoRagsToRichesGameClientSandbox, ALoginWithARoundLeftAtPlayReplaysItsRevealUpToTheNextLevel)
{
    ClientRun run(RAGS_USER_INDEX, "promo-rags-restore");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strJid = run.State().users.at(RAGS_USER_INDEX).jid;
    const std::string strOwner = "promo-rags-restore-client";
    const std::string strLeft = R"(,"refresh":[0,{"tier":1,"restoreState":"play","target":1,"result":"win",)"
                                R"("newPosition":1,"reachedPosition":1,"availablePrize":"5 EUR",)"
                                R"("wins":[false,true,false]}])";
    PlayFromThePage(run, control, strOwner, RagsRules(strOwner, strJid, strLeft, {}), Rags::STATE_LOGIN_RECEIVED,
                    [&](const ClientRun::SClient&, Rags& game, libzarn::ZarneloWindow* pGameNative, long nAfter) {
        libzarn::IStage* pLayout = game.GetLayoutStage();
        // The unfinished round's box, answered by its button as the player would.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pLayout, "appFullScreenMsgBox"); }, 30s))
            << game.GetCurrentGameState();
        ASSERT_TRUE(ClientRun::ClickOn(pGameNative, pLayout, ClientRun::ById("ragstorichesBoxButton")));
        // The pick's reveal on level 0 runs by itself and the climb leaves the game on level 1.
        ASSERT_TRUE(WaitForPick(game, 1, 60s)) << game.GetCurrentGameState() << " on " << game.GetCurrentLevel();
        for (int i = 0; i < 3; ++i)
            ClientRun::FreshFrame(pGameNative);
        EXPECT_EQ(Requests(control, strJid, nAfter, "play"), 0u) << "the replay plays nothing new";
        EXPECT_EQ(Requests(control, strJid, nAfter, "login"), 1u);
        EXPECT_EQ(Requests(control, strJid, nAfter, "finishGame"), 0u);
    });
}

} // namespace promoragstorichesgameclienttest
