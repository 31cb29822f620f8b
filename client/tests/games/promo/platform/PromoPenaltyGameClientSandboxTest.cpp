// The penalty shoot-out in the client run in this process against the sandbox, reached as a player reaches it: the
// promotions window's page of the penalty campaign, once the promo-game service has announced it with the player's
// kicks, plays the first tier from its row's button; the games manager opens the game in a window of its own, which is
// shown and draws, and the game logs in once and waits in Idle with the rules over a first game. Rounds: the player
// closes the rules (once ticking and unticking their do-not-show box), clicks a kick zone and the start button; a goal
// runs through the whistle, the kick and the win show back to Idle, the stadium behind the goal fades from its night
// into the first rung's sky and the page's kicks count down; a saved kick after a goal shows the consolation and
// finishes the round once, the goalie seen in the frames diving to the saved zone; a kick left unseen at the last
// login is replayed up the ladder.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "client/games/penalty/CKtvPenaltyGameInfoPopup.h"
#include "client/games/penalty/CKtvPenaltyPrizeLadderCtrl.h"
#include "client/games/penalty/CKtvPenaltyPromotionGame.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameBackgroundCtrl.h"
#include "client/tests/games/promo/platform/support/PromoGameClientSteps.h"
#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"

using namespace std::chrono_literals;

namespace promopenaltygameclienttest {

using ktvclienttest::promogame::ClientRun;
using ktvclienttest::promogame::InsideWindow;
using ktvclienttest::promogame::Requests;
using ktvclienttest::promotionswindow::ChildText;
using ktvclienttest::promotionswindow::ShownOnStage;
using ktvclienttest::promotionswindow::TextOn;
using Penalty = ketra_penalty::CKtvPenaltyPromotionGame;

// Player 63: no other test logs in with it (client/tests/support/README.md).
constexpr size_t PENALTY_USER_INDEX = 62;

// A goal on zone 2 that reaches the first rung, the first tier's kicks down to two.
constexpr const char* PENALTY_GOAL =
    R"("tier":0,"target":2,"result":"win","newPosition":1,"reachedPosition":1,"availablePrize":"5 EUR",)"
    R"("tokensAvailable":[2,0,1])";
// A saved kick on zone 2 after a goal: the consolation of the first rung.
constexpr const char* PENALTY_SAVED =
    R"("tier":0,"target":2,"result":"loose","newPosition":0,"reachedPosition":2,"availablePrize":"5 EUR\ncash",)"
    R"("tokensAvailable":[2,0,1])";

// The promo-game service's answers to the player's game: a login with the kicks [3, 0, 1], the prize table and
// what more the test gives, and a play with the given kick.
std::string PenaltyRules(const std::string& strOwner, const std::string& strJid, const std::string& strLoginExtra,
                         const std::string& strPlay)
{
    const std::string strRule =
        R"({"owner":")" + strOwner + R"(","from":")" + strJid + R"(","to":"promogame",)";
    return "[" + strRule +
           R"("action":"login","answers":[{"json":{"tags":["login","ok"],"payLoad":{"gameId":"penalty",)"
           R"("tokensAvailable":[3,0,1],"prizeTable":[{"prizes":[[1,"5 EUR"],[2,"10 EUR"],[3,"50 EUR\nmain"]]},)"
           R"({"prizes":[[1,"1 EUR"]]},{"prizes":[[1,"x"]]}])" + strLoginExtra + R"(}}}]},)" + strRule +
           R"("action":"play","answers":[{"json":{"tags":["play","ok"],"payLoad":{"gameId":"penalty",)" + strPlay +
           "}}}]}]";
}

// The player opens the penalty game from its page's first tier row against the given rules (the kicks [3, 0, 1]
// announced), reaching at least the state given in its own shown window; then the test's own steps.
void PlayFromThePage(ClientRun& run, ktvsandbox::CSandboxControl& control, const std::string& strOwner,
                     const std::string& strRules, const ktvclienttest::promogame::FnInGame<Penalty>& fnInGame,
                     int nLeastState = Penalty::STATE_IDLE)
{
    ktvclienttest::promogame::PlayFromTheGamesPage<Penalty>(
        run, control, PENALTY_USER_INDEX, strOwner, strRules,
        ktvclienttest::promogame::CampaignPushes("penalty", "[3,0,1]"), "Penalty shoot-out", 0, nLeastState, fnInGame);
}

// The goalie's jersey, arms and socks: the orange the bundle's goalie is drawn in.
bool IsJersey(const std::array<uint8_t, 4>& bgra)
{
    return bgra[2] > 200 && bgra[1] > 90 && bgra[1] < 190 && bgra[0] < 90;
}

// Where the goalie is drawn: the centre of the jersey's pixels over the goal and below it, in window pixels; empty
// when too few show.
struct SPoint {
    double x = 0, y = 0;
};
std::optional<SPoint> GoalieInFrame(const standin::headless::Frame& frame, const libzarn::TRect<int>& goal)
{
    const int nBottom = goal.bottom + (goal.bottom - goal.top) / 3;
    double dX = 0, dY = 0;
    long nCount = 0;
    for (int y = goal.top; y < nBottom; ++y)
        for (int x = goal.left; x < goal.right; ++x)
            if (IsJersey(frame.Pixel(x, y))) {
                dX += x, dY += y;
                ++nCount;
            }
    if (nCount < 50)
        return std::nullopt;
    return SPoint{dX / nCount, dY / nCount};
}

// Whether the ball lies in the goal's mouth in the frame: enough of its white within the posts in the band of 80
// units above the goal line (the net's cords are greyer; the message box's texts end above the band).
bool BallInGoal(const standin::headless::Frame& frame, const libzarn::TRect<int>& goal, double dUnit)
{
    const int nInset = int(30 * dUnit) + 1;
    long nWhite = 0;
    for (int y = goal.bottom - int(80 * dUnit); y < goal.bottom; ++y)
        for (int x = goal.left + nInset; x < goal.right - nInset; ++x) {
            const auto bgra = frame.Pixel(x, y);
            nWhite += bgra[0] > 225 && bgra[1] > 225 && bgra[2] > 225 ? 1 : 0;
        }
    return nWhite >= 10;
}

// The stadium's sky of a ladder level, as the bundle's pictures draw it (0xAARRGGBB; night before the first goal).
constexpr uint32_t STADIUM_SKIES[] = {0xFF101C48, 0xFF1C5696};

// The stadium behind the goal shows the level's sky in a fresh frame: read a quarter across and an eighth down the
// background's picture, clear of the goal, the masts and the info bar.
bool StadiumSkyShows(Penalty& game, libzarn::ZarneloWindow* pGameNative, int nLevel, std::array<uint8_t, 4>& pixel)
{
    const libzarn::TRect<int> sky = ktvclienttest::promogame::WindowRegion(
        pGameNative, game.GetValidGameModuleMainStage(), ClientRun::ById("promoGameBackgroundMainImage"));
    const auto frame = ClientRun::FreshFrame(pGameNative);
    if (ClientRun::IsEmpty(sky) || !frame)
        return false;
    pixel = frame->Pixel(sky.left + (sky.right - sky.left) / 4, sky.top + (sky.bottom - sky.top) / 8);
    const uint32_t argb = STADIUM_SKIES[nLevel];
    const int anWanted[3] = {int(argb & 0xFF), int((argb >> 8) & 0xFF), int((argb >> 16) & 0xFF)};
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(pixel[size_t(i)]) - anWanted[i]) > 24)
            return false;
    return true;
}

// In Idle with the rules of a first game over the goal, the player closes them by their button, having ticked their
// do-not-show-again box (it turns gold) and unticked it first when asked to.
void CloseTheRules(const ClientRun& run, Penalty& game, libzarn::ZarneloWindow* pGameNative, bool bTick = false)
{
    libzarn::IStage* pLayout = game.GetLayoutStage();
    ASSERT_TRUE(ClientRun::WaitUntil([&] { return game.GetCurrentGameState() == Penalty::STATE_IDLE; }, 30s))
        << game.GetCurrentGameState() << "\n" << run.LogTail();
    ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pLayout, "penaltyGameInfoPopup"); }, 30s))
        << "the rules open over a first game";
    EXPECT_EQ(TextOn(pLayout, "penaltyGameInfoPopupText").empty(), false) << "the rules show their text";
    if (bTick) {
        const ClientRun::FnFind fnBox = ClientRun::ById("penaltyGameInfoPopupCheckBox");
        ASSERT_TRUE(ShownOnStage(pLayout, "penaltyGameInfoPopupCheckBox")) << "a first game offers the box";
        ASSERT_NE(game.GetPenaltyInfoPopup(), nullptr);
        EXPECT_FALSE(game.GetPenaltyInfoPopup()->GetCheckBoxSelectedState());
        ASSERT_TRUE(ClientRun::ClickOn(pGameNative, pLayout, fnBox));
        const libzarn::TRect<int> box = ktvclienttest::promogame::WindowRegion(pGameNative, pLayout, fnBox);
        std::array<uint8_t, 4> pixel{};
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            const auto frame = ClientRun::FreshFrame(pGameNative);
            pixel = frame ? frame->Pixel((box.left + box.right) / 2, (box.top + box.bottom) / 2) : pixel;
            return pixel[2] > 220 && pixel[1] > 170 && pixel[1] < 215 && pixel[0] < 110;
        }, 30s)) << "the ticked box: " << int(pixel[2]) << ", " << int(pixel[1]) << ", " << int(pixel[0]);
        EXPECT_TRUE(game.GetPenaltyInfoPopup()->GetCheckBoxSelectedState()) << "the click ticks the box";
        // A second click unticks it (and leaves the player's setting as it was for the next game).
        ASSERT_TRUE(ClientRun::ClickOn(pGameNative, pLayout, fnBox));
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            const auto frame = ClientRun::FreshFrame(pGameNative);
            pixel = frame ? frame->Pixel((box.left + box.right) / 2, (box.top + box.bottom) / 2) : pixel;
            return pixel[2] < 180 && pixel[1] > 160 && pixel[0] > 150;
        }, 30s)) << "the unticked box: " << int(pixel[2]) << ", " << int(pixel[1]) << ", " << int(pixel[0]);
        EXPECT_FALSE(game.GetPenaltyInfoPopup()->GetCheckBoxSelectedState());
    }
    ASSERT_TRUE(InsideWindow(pGameNative, pLayout, ClientRun::ById("penaltyGameInfoPopupButtonClose")));
    ASSERT_TRUE(ClientRun::ClickOn(pGameNative, pLayout, ClientRun::ById("penaltyGameInfoPopupButtonClose")));
    ASSERT_TRUE(ClientRun::WaitUntil([&] { return !ShownOnStage(pLayout, "penaltyGameInfoPopup"); }, 30s))
        << "the rules' close button closes them";
}

// The player clicks kick zone 2 on the goal, which marks it and offers the start button, then starts the kick:
// one "play" for the first tier and that zone.
void KickAtZoneTwo(ktvsandbox::CSandboxControl& control, const std::string& strJid, Penalty& game,
                   libzarn::ZarneloWindow* pGameNative, long nAfter)
{
    libzarn::IStage* pGame = game.GetValidGameModuleMainStage();
    libzarn::IStage* pLayout = game.GetLayoutStage();
    const ClientRun::FnFind fnZone = ClientRun::ById("button_kick_zone2");
    const ClientRun::FnFind fnStart = ClientRun::ById("penaltyButtonStart");
    ASSERT_TRUE(InsideWindow(pGameNative, pGame, fnZone));
    EXPECT_FALSE(ShownOnStage(pLayout, "penaltyButtonStart")) << "no start before a zone is picked";
    ASSERT_TRUE(ClientRun::ClickOn(pGameNative, pGame, fnZone));
    ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pLayout, "penaltyButtonStart"); }, 30s))
        << "a picked zone offers the start button";
    // The goal scene on the game stage follows the layout stage's start button within the same Idle.
    EXPECT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pGame, "selected_kick_zone2"); }, 30s))
        << "the picked zone is marked";
    // The start button and the ball carry the bundle's pictures, fetched through the file cache.
    EXPECT_TRUE(ktvclienttest::promogame::HasTexture(pLayout, "penaltyButtonStartImage"));
    EXPECT_TRUE(ktvclienttest::promogame::HasTexture(pGame, "penaltyBallImage"));
    EXPECT_FALSE(ShownOnStage(pGame, "selected_kick_zone1"));
    EXPECT_EQ(Requests(control, strJid, nAfter, "play"), 0u) << "a zone alone plays nothing";
    ASSERT_TRUE(InsideWindow(pGameNative, pLayout, fnStart));
    ASSERT_TRUE(ClientRun::ClickOn(pGameNative, pLayout, fnStart));
    // A second press while the kick is on its way plays nothing more.
    ClientRun::ClickOn(pGameNative, pLayout, fnStart);
    const auto vecPlays =
        control.GameRequests({{"from", strJid}, {"action", "play"}, {"after", std::to_string(nAfter)}}, 1, 30s);
    ASSERT_EQ(vecPlays.size(), 1u) << "the start plays once";
    for (const char* pszPart : {R"("tier":0)", R"("target":2)", R"("restoreState":"play")"})
        EXPECT_NE(vecPlays[0].body.find(pszPart), std::string::npos) << pszPart << " in " << vecPlays[0].body;
}

TEST(PromoPenaltyGameClientSandbox, AGoalRunsThroughTheWinShowBackToIdleAndThePageCountsTheKickDown)
{
    ClientRun run(PENALTY_USER_INDEX, "promo-penalty-goal");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strJid = run.State().users.at(PENALTY_USER_INDEX).jid;
    const std::string strOwner = "promo-penalty-goal-client";
    PlayFromThePage(run, control, strOwner, PenaltyRules(strOwner, strJid, "", PENALTY_GOAL),
                    [&](const ClientRun::SClient& client, Penalty& game, libzarn::ZarneloWindow* pGameNative,
                        long nAfter) {
        EXPECT_EQ(ChildText(client.pMainStage, "promoGamesViewItem0", 3), "3") << "the page's kicks before the round";
        ASSERT_NO_FATAL_FAILURE(CloseTheRules(run, game, pGameNative, true));
        // Before the first goal the stadium lies at night behind the goal, fetched through the file cache.
        std::array<uint8_t, 4> pixel{};
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return StadiumSkyShows(game, pGameNative, 0, pixel); }, 30s))
            << "the night sky: " << int(pixel[2]) << ", " << int(pixel[1]) << ", " << int(pixel[0]);
        ASSERT_NO_FATAL_FAILURE(KickAtZoneTwo(control, strJid, game, pGameNative, nAfter));
        // The answer's goal: the whistle, the kick and the win show over the goal, then Idle at the first rung.
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return game.GetCurrentGameState() == Penalty::eGameStateShowWin; }, 60s))
            << game.GetCurrentGameState();
        EXPECT_EQ(game.GetLastKickZone(), 2);
        // After the win show the old stadium is laid over the new one and fades out before Idle.
        bool bFadeSeen = false;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            bFadeSeen =
                bFadeSeen || ShownOnStage(game.GetValidGameModuleMainStage(), "promoGameBackgroundAnimationChange");
            return game.GetCurrentGameState() == Penalty::STATE_IDLE;
        }, 60s)) << game.GetCurrentGameState();
        EXPECT_TRUE(bFadeSeen) << "the stadium's change fades";
        ASSERT_NE(game.GetPrizeLadder(), nullptr);
        EXPECT_EQ(game.GetPrizeLadder()->GetLastShownPosition(), 1) << "the ladder shows the first rung won";
        // The win show's end faded the night into the first rung's stadium, which a frame now shows.
        ASSERT_NE(game.GetBackground(), nullptr);
        EXPECT_EQ(std::string(game.GetBackground()->GetShownTextureId().c_str()), "penalty/stadium1");
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return StadiumSkyShows(game, pGameNative, 1, pixel); }, 30s))
            << "the first rung's sky: " << int(pixel[2]) << ", " << int(pixel[1]) << ", " << int(pixel[0]);
        EXPECT_FALSE(ShownOnStage(game.GetValidGameModuleMainStage(), "promoGameBackgroundAnimationChange"))
            << "the fade has ended";
        const auto vecRestores = control.GameRequests(
            {{"from", strJid}, {"action", "setRestoreState"}, {"after", std::to_string(nAfter)}}, 1, 30s);
        ASSERT_EQ(vecRestores.size(), 1u) << "the reached position is stored once";
        EXPECT_NE(vecRestores[0].body.find(R"("restoreState":"idle")"), std::string::npos) << vecRestores[0].body;
        // The kicks left go to the promo games table, whose change the page in the lobby shows.
        EXPECT_TRUE(ClientRun::WaitUntil(
            [&] { return ChildText(client.pMainStage, "promoGamesViewItem0", 3) == "2"; }, 30s))
            << "the page's kicks after the round: " << ChildText(client.pMainStage, "promoGamesViewItem0", 3);
        for (int i = 0; i < 3; ++i)
            ClientRun::FreshFrame(pGameNative);
        EXPECT_EQ(Requests(control, strJid, nAfter, "play"), 1u) << "one play for the kick";
        EXPECT_EQ(Requests(control, strJid, nAfter, "finishGame"), 0u) << "a goal leaves the round open";
    });
}

TEST(PromoPenaltyGameClientSandbox, ASavedKickAfterAGoalShowsTheConsolationAndFinishesTheRoundOnce)
{
    ClientRun run(PENALTY_USER_INDEX, "promo-penalty-saved");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strJid = run.State().users.at(PENALTY_USER_INDEX).jid;
    const std::string strOwner = "promo-penalty-saved-client";
    PlayFromThePage(run, control, strOwner, PenaltyRules(strOwner, strJid, "", PENALTY_SAVED),
                    [&](const ClientRun::SClient&, Penalty& game, libzarn::ZarneloWindow* pGameNative, long nAfter) {
        libzarn::IStage* pLayout = game.GetLayoutStage();
        libzarn::IStage* pGame = game.GetValidGameModuleMainStage();
        ASSERT_NO_FATAL_FAILURE(CloseTheRules(run, game, pGameNative));
        // The goalie stands in the middle of the goal (1288 units wide), drawn from its skeleton.
        const libzarn::TRect<int> goal =
            ktvclienttest::promogame::WindowRegion(pGameNative, pGame, ClientRun::ById("image_goal"));
        ASSERT_FALSE(ClientRun::IsEmpty(goal));
        const double dUnit = (goal.right - goal.left) / 1288.0;
        std::optional<SPoint> standing;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            const auto frame = ClientRun::FreshFrame(pGameNative);
            standing = frame ? GoalieInFrame(*frame, goal) : std::nullopt;
            return standing.has_value();
        }, 30s)) << "the goalie is drawn in Idle";
        {
            const auto frame = ClientRun::FreshFrame(pGameNative);
            ASSERT_TRUE(frame.has_value());
            EXPECT_FALSE(BallInGoal(*frame, goal, dUnit)) << "the ball waits on the penalty spot";
        }
        EXPECT_NEAR(standing->x, (goal.left + goal.right) / 2.0, 30 * dUnit) << "in the middle of the goal";
        EXPECT_GT(standing->y, (goal.top + goal.bottom) / 2.0) << "standing on the goal line, not above the bar";
        ASSERT_NO_FATAL_FAILURE(KickAtZoneTwo(control, strJid, game, pGameNative, nAfter));
        // The kick on the top right zone is saved: the goalie dives up to the right, as the frames show.
        std::optional<SPoint> diving;
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            const auto frame = ClientRun::FreshFrame(pGameNative);
            diving = frame ? GoalieInFrame(*frame, goal) : std::nullopt;
            return diving && diving->x - standing->x > 200 * dUnit && diving->y - standing->y < -25 * dUnit;
        }, 30s)) << "the goalie from (" << standing->x << ", " << standing->y << ") to ("
                 << (diving ? diving->x : 0) << ", " << (diving ? diving->y : 0) << ")";
        // The saved ball rolls back into the goal's mouth, where it rests.
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            const auto frame = ClientRun::FreshFrame(pGameNative);
            return frame && BallInGoal(*frame, goal, dUnit);
        }, 30s)) << "the ball in the goal after the kick";
        // The goalie saves; the round is finished with its tier and the consolation shows what was won.
        const auto vecFinishes = control.GameRequests(
            {{"from", strJid}, {"action", "finishGame"}, {"after", std::to_string(nAfter)}}, 1, 60s);
        ASSERT_EQ(vecFinishes.size(), 1u) << game.GetCurrentGameState();
        EXPECT_NE(vecFinishes[0].body.find(R"("tier":0)"), std::string::npos) << vecFinishes[0].body;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pLayout, "appFullScreenMsgBox"); }, 30s));
        EXPECT_EQ(TextOn(pLayout, "penaltyBoxText"), "The keeper saved it, but you keep 5 EUR cash.");
        EXPECT_NE(game.GetCurrentGameState(), Penalty::STATE_IDLE) << "the box waits for the player";
        ASSERT_TRUE(InsideWindow(pGameNative, pLayout, ClientRun::ById("penaltyBoxButton")));
        ASSERT_TRUE(ClientRun::ClickOn(pGameNative, pLayout, ClientRun::ById("penaltyBoxButton")));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return game.GetCurrentGameState() == Penalty::STATE_IDLE; }, 30s))
            << game.GetCurrentGameState();
        EXPECT_FALSE(ShownOnStage(pLayout, "appFullScreenMsgBox"));
        for (int i = 0; i < 3; ++i)
            ClientRun::FreshFrame(pGameNative);
        EXPECT_EQ(Requests(control, strJid, nAfter, "play"), 1u) << "one play for the kick";
        EXPECT_EQ(Requests(control, strJid, nAfter, "finishGame"), 1u) << "the round is finished once";
    });
}

TEST(PromoPenaltyGameClientSandbox, AKickLeftUnseenAtTheLastLoginIsReplayedUpTheLadder)
{
    ClientRun run(PENALTY_USER_INDEX, "promo-penalty-restore");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strJid = run.State().users.at(PENALTY_USER_INDEX).jid;
    const std::string strOwner = "promo-penalty-restore-client";
    const std::string strUnseen = R"(,"refresh":[{"tier":0,"target":4,"result":"win","newPosition":1,)"
                                  R"("reachedPosition":1,"availablePrize":"5 EUR","restoreState":"play"}])";
    PlayFromThePage(run, control, strOwner, PenaltyRules(strOwner, strJid, strUnseen, PENALTY_GOAL),
                    [&](const ClientRun::SClient&, Penalty& game, libzarn::ZarneloWindow* pGameNative, long nAfter) {
        libzarn::IStage* pLayout = game.GetLayoutStage();
        // The box of the unfinished round, answered by its button as the player would.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pLayout, "appFullScreenMsgBox"); }, 30s))
            << game.GetCurrentGameState();
        ASSERT_TRUE(ClientRun::ClickOn(pGameNative, pLayout, ClientRun::ById("penaltyBoxButton")));
        // The stored kick on zone 4 is played again as a goal, and the ladder climbs to its rung.
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return game.GetCurrentGameState() == Penalty::eGameStateShowWin; }, 60s))
            << game.GetCurrentGameState();
        EXPECT_EQ(game.GetLastKickZone(), 4);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return game.GetCurrentGameState() == Penalty::STATE_IDLE; }, 60s))
            << game.GetCurrentGameState();
        ASSERT_NE(game.GetPrizeLadder(), nullptr);
        EXPECT_EQ(game.GetPrizeLadder()->GetLastShownPosition(), 1) << "the replayed goal's rung";
        EXPECT_TRUE(ShownOnStage(pLayout, "penaltyPrizeLadderView"));
        EXPECT_EQ(TextOn(pLayout, "penaltyPrizeLadderViewItem0Value"), "5 EUR");
        for (int i = 0; i < 3; ++i)
            ClientRun::FreshFrame(pGameNative);
        EXPECT_EQ(Requests(control, strJid, nAfter, "play"), 0u) << "the replay plays nothing new";
        EXPECT_EQ(Requests(control, strJid, nAfter, "login"), 1u);
        EXPECT_EQ(Requests(control, strJid, nAfter, "finishGame"), 0u);
    }, Penalty::STATE_LOGIN_RECEIVED);
}

} // namespace promopenaltygameclienttest
