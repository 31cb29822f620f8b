// The penalty kick after the play answer on a headless stage: the whistle's timer starts the kick, the goalie's
// action for a goal is never the zone's own nor an excluded one (and the draw ends whatever the exclusions), a miss
// plays its zone's tween and finishes the round (with or without the consolation box), a goal plays the win show at
// the ball's end or after its zone's delay, a late background end leaves a kick alone, and an unfinished round is
// replayed or continued by its restore state.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "client/games/penalty/CKtvPenaltyPrizeLadderCtrl.h"
#include "client/games/penalty/CKtvPenaltyPromoGameDataStorage.h"
#include "client/tests/games/penalty/support/CPenaltyGameSuite.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/CTweenAnimation.h"
#include "framework/tests/support/CFakeSoundsManager.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameBackgroundCtrl.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameTierSelectorCtrl.h"

namespace ktvpokertest {
namespace {

using Game = ketra_penalty::CKtvPenaltyPromotionGame;

class PenaltyKickFlowTest : public CPenaltyGameSuite {
protected:
    // Idle, the zone clicked, start pressed and the answer taken: PlayReceived.
    void KickAnswered(int nZone, const std::string& strRound)
    {
        StartUp();
        ClickZone(nZone);
        PressStart();
        ASSERT_EQ(m_upGame->Handle(PenaltyPlay(strRound)), 0);
        ASSERT_EQ(m_upGame->GetCurrentGameState(), 7);
    }
    static std::vector<std::string> SoundNames(const ktvtest::CFakeSoundsManager& sounds)
    {
        std::vector<std::string> vec;
        for (const auto& play : sounds.Plays())
            vec.push_back(play.assetId);
        return vec;
    }
    // The module timer's one firing when it is armed, as the stage would deliver it: the armed milliseconds, or 0.
    long long FireArmedTimer()
    {
        libzarn::IDisplayObject* pTimer = m_upGame->TimerObject();
        const long long llMs = pTimer->GetTimerSetValue();
        if (llMs <= 0)
            return 0;
        pTimer->SetTimer(0, false);
        Tick();
        return llMs;
    }
    int Tick() { return m_upGame->OnMessage(m_upGame->TimerObject(), libzarn::ZRM_STAGE_TIMER, CKtvVariant()); }
    int BallEnded()
    {
        return m_upGame->OnMessage(m_upGame->GetCurrentGameStageObjects()->pBall, libzarn::ZRM_ANIMATION_STOPPED,
                                   CKtvVariant());
    }
};

TEST_F(PenaltyKickFlowTest, TheGoaliesActionForAGoalIsNeverTheZoneNorExcluded)
{
    struct SCase {
        const char* pszExclusions;
        int nZone;
        std::set<int> setAllowed;
    };
    const SCase aCases[] = {
        {R"([[], [], [1, 3], [], [], []])", 2, {0, 4, 5}},
        {R"([[1, 2, 3, 4], [], [], [], [], []])", 0, {5}},
        // Every other action excluded: no action at all, and the draw still ends.
        {R"([[], [], [], [0, 1, 2, 4, 5], [], []])", 3, {-1}},
        {R"("none")", 4, {0, 1, 2, 3, 5}},
    };
    for (const SCase& c : aCases) {
        Create(PenaltyTestDefinitionText(R"({"stageTypeAuxPrefix": "stageTypeAux",
            "goalie_animations_exclusion": )" + std::string(c.pszExclusions) + "}"));
        StartUp();
        std::set<int> setDrawn;
        for (uint64_t ullSeed = 1; ullSeed <= 200; ++ullSeed) {
            m_upGame->SetGoalieRandomSeed(ullSeed);
            const int nAction = m_upGame->DrawGoalieAction(c.nZone);
            EXPECT_EQ(c.setAllowed.count(nAction), 1u) << c.pszExclusions << " drew " << nAction;
            setDrawn.insert(nAction);
        }
        EXPECT_EQ(setDrawn, c.setAllowed) << c.pszExclusions;
    }
}

TEST_F(PenaltyKickFlowTest, AMissWithoutAPositionFinishesTheRoundAndReturnsToIdle)
{
    KickAnswered(4, R"({"tier": 0, "target": 4, "result": "loose", "newPosition": 0, "reachedPosition": 0,
                        "tokensAvailable": [2, 0, 1]})");
    // A zone click during the kick changes nothing.
    EXPECT_EQ(ClickZone(1), 0);
    EXPECT_EQ(Tick(), 0);
    ASSERT_EQ(m_upGame->GetCurrentGameState(), 9);
    EXPECT_EQ(m_upGame->GetLastKickZone(), 4);
    EXPECT_EQ(m_upGame->GetSelectedKickZone(), -1);
    EXPECT_EQ(BallEnded(), 0);
    EXPECT_EQ(m_upGame->GetCurrentGameState(), 5);
    const auto vecRequests = Requests();
    ASSERT_EQ(vecRequests.size(), 2u);
    EXPECT_EQ(vecRequests[1], R"(finishGame {"promogameId":"penalty","tier":0})");
    // A second end of the ball in Idle finishes nothing more.
    BallEnded();
    EXPECT_EQ(Requests().size(), 2u);
}

TEST_F(PenaltyKickFlowTest, AMissAfterAGoalShowsTheConsolationPrize)
{
    KickAnswered(1, R"({"tier": 0, "target": 1, "result": "loose", "newPosition": 0, "reachedPosition": 2,
                        "availablePrize": "10 EUR\ncash"})");
    Tick();
    BallEnded();
    ASSERT_NE(m_upGame->MessageBox(), nullptr);
    EXPECT_TRUE(m_upGame->MessageBox()->IsShown());
    EXPECT_NE(m_upGame->GetCurrentGameState(), 5);
    ASSERT_FALSE(Requests().empty());
    EXPECT_EQ(Requests().back(), R"(finishGame {"promogameId":"penalty","tier":0})");
    m_upGame->MessageBox()->OnButtonReleased(0);
    EXPECT_EQ(m_upGame->GetCurrentGameState(), 5);
}

TEST_F(PenaltyKickFlowTest, AGoalPlaysTheWinShowAndItsEndReturnsToIdle)
{
    KickAnswered(3, R"({"tier": 0, "target": 3, "result": "win", "newPosition": 1, "reachedPosition": 1,
                        "availablePrize": "5 EUR"})");
    Tick();
    BallEnded();
    ASSERT_EQ(m_upGame->GetCurrentGameState(), Game::eGameStateShowWin);
    const auto* pAux = m_upGame->GetCurrentAuxStageObjects();
    ASSERT_NE(pAux, nullptr);
    ASSERT_NE(pAux->pContainer, nullptr);
    EXPECT_TRUE(pAux->pContainer->GetVisible());
    EXPECT_EQ(m_upGame->OnMessage(pAux->pFade, libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant()), 0);
    EXPECT_FALSE(pAux->pContainer->GetVisible());
    // Without a background to replace, Idle follows at once and offers the next kick.
    EXPECT_EQ(m_upGame->GetCurrentGameState(), 5);
    EXPECT_TRUE(m_upGame->GetPenaltyStorage()->IsPlayActionAvailable());
    EXPECT_FALSE(m_upGame->GetTierSelector()->IsEnabled());
}

TEST_F(PenaltyKickFlowTest, AGoalShowDelayStartsTheShowOnTheTimerAndTheBallsEndThenChangesNothing)
{
    struct SCase {
        const char* pszDelay; // the zone's "goal_showwin_animation_delay_target3" entry, or none
        long long llArmedAfterKick;
        int nStateBeforeBall;
    };
    const SCase aCases[] = {
        {R"(, "goal_showwin_animation_delay_target3": 800)", 800, Game::eGameStateShowWin},
        {"", 0, 9},
    };
    for (const SCase& c : aCases) {
        Create(PenaltyTestDefinitionText(R"({"stageTypeAuxPrefix": "stageTypeAux",
            "ketra_penalty_whistle_sound_length": 700)" + std::string(c.pszDelay) + "}"));
        ktvtest::CFakeSoundsManager sounds;
        m_upGame->UseSounds(&sounds);
        KickAnswered(3, R"({"tier": 0, "target": 3, "result": "win", "newPosition": 1, "reachedPosition": 1,
                            "availablePrize": "5 EUR"})");
        EXPECT_EQ(SoundNames(sounds).back(), "ketra_penalty_whistle");
        EXPECT_EQ(FireArmedTimer(), 700) << c.pszDelay; // the whistle's end: the kick
        ASSERT_EQ(m_upGame->GetCurrentGameState(), 9) << c.pszDelay;
        EXPECT_EQ(FireArmedTimer(), c.llArmedAfterKick) << c.pszDelay;
        EXPECT_EQ(m_upGame->GetCurrentGameState(), c.nStateBeforeBall) << c.pszDelay;
        BallEnded();
        EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::eGameStateShowWin) << c.pszDelay;
        // The goal sound sounds once, whichever of the two started the show; the timer is not armed again.
        const std::vector<std::string> vecNames = SoundNames(sounds);
        EXPECT_EQ(std::count(vecNames.begin(), vecNames.end(), "ketra_penalty_goal"), 1) << c.pszDelay;
        EXPECT_EQ(FireArmedTimer(), 0) << c.pszDelay;
        m_upGame->StopAmbientSound();
        m_upGame->UseSounds(nullptr);
    }
}

TEST_F(PenaltyKickFlowTest, ALateBackgroundReplacementEndLeavesAKickUnderWay)
{
    KickAnswered(2, R"({"tier": 0, "target": 2, "result": "loose", "newPosition": 0, "reachedPosition": 0})");
    Tick();
    ASSERT_EQ(m_upGame->GetCurrentGameState(), 9);
    EXPECT_EQ(m_upGame->OnMessage(m_pStage, ktvpokerlib::CKtvPromoGameBackgroundCtrl::ZRM_KTVPOKERLIB_PROMO_GAME_BACKGROUND_EVENT,
                                  CKtvVariant()),
              0);
    EXPECT_EQ(m_upGame->GetCurrentGameState(), 9);
    BallEnded();
    EXPECT_EQ(m_upGame->GetCurrentGameState(), 5);
}

TEST_F(PenaltyKickFlowTest, AMissAfterAGoalWithoutPrizeTextReturnsToIdleAtOnce)
{
    KickAnswered(0, R"({"tier": 0, "target": 0, "result": "loose", "newPosition": 0, "reachedPosition": 2})");
    Tick();
    BallEnded();
    EXPECT_EQ(m_upGame->GetCurrentGameState(), 5);
    EXPECT_FALSE(m_upGame->MessageBox() && m_upGame->MessageBox()->IsShown());
    ASSERT_FALSE(Requests().empty());
    EXPECT_EQ(Requests().back(), R"(finishGame {"promogameId":"penalty","tier":0})");
}

TEST_F(PenaltyKickFlowTest, AMissPlaysTheZonesLooseTween)
{
    Create(PenaltyTestDefinitionText(R"({"stageTypeAuxPrefix": "stageTypeAux",
        "goalie_action_animations": ["a0", "a1", "a2", "a3", "a4", "a5"],
        "ball_animation_loose_tweens": [[], [], [], [], [[], [{"time": 0, "x": 4}, {"time": 900, "x": 44}]]],
        "ball_animation_win_tweens": [[], [], [], [], [[], [{"time": 0, "x": 9}, {"time": 100, "x": 99}]]]})"));
    KickAnswered(4, R"({"tier": 0, "target": 4, "result": "loose", "newPosition": 0, "reachedPosition": 0})");
    Tick();
    ASSERT_EQ(m_upGame->GetCurrentGameState(), 9);
    auto* pBall = dynamic_cast<libzarn::CTweenAnimation*>(m_upGame->GetCurrentGameStageObjects()->pBall);
    ASSERT_NE(pBall, nullptr);
    EXPECT_EQ(pBall->GetTimeLength(), 900);
    EXPECT_TRUE(pBall->IsPlaying());
}

TEST_F(PenaltyKickFlowTest, AnUnfinishedRoundIsReplayedOrContinuedByItsRestoreState)
{
    struct SCase {
        const char* pszRestoreState;
        int nStateAfterBox;
        int nStateAfterKick; // after the whistle and the ball, when a kick is replayed
    };
    const SCase aCases[] = {
        {"play", 7, Game::eGameStateShowWin},
        {"idle", 5, 5},
    };
    for (const SCase& c : aCases) {
        Create(PenaltyTestDefinitionText());
        StartUp(PenaltyLogin("[3, 0, 1]", R"(, "refresh": [{"tier": 0, "target": 2, "newPosition": 1, "result": "win",
                                            "reachedPosition": 1, "restoreState": ")" +
                                              std::string(c.pszRestoreState) + R"("}])"));
        ASSERT_NE(m_upGame->MessageBox(), nullptr);
        ASSERT_TRUE(m_upGame->MessageBox()->IsShown()) << c.pszRestoreState;
        m_upGame->MessageBox()->OnButtonReleased(0);
        EXPECT_EQ(m_upGame->GetCurrentGameState(), c.nStateAfterBox) << c.pszRestoreState;
        EXPECT_FALSE(m_upGame->GetPenaltyStorage()->IsBrokenGame()) << c.pszRestoreState;
        if (c.nStateAfterBox == 7) {
            EXPECT_EQ(m_upGame->GetSelectedKickZone(), 2);
            Tick();
            EXPECT_EQ(m_upGame->GetLastKickZone(), 2);
            BallEnded();
        } else {
            EXPECT_EQ(m_upGame->GetSelectedKickZone(), -1);
        }
        EXPECT_EQ(m_upGame->GetCurrentGameState(), c.nStateAfterKick) << c.pszRestoreState;
        // The ladder shows the position won before the replayed kick, or the one the round stands at.
        EXPECT_EQ(m_upGame->GetPrizeLadder()->GetLastShownPosition(), 1) << c.pszRestoreState;
    }
}

} // namespace
} // namespace ktvpokertest
