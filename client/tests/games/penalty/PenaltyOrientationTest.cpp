// The penalty game turned on a headless stage: what the player had on screen comes back after the turn in each
// state where a turn can come (the picked zone and the start button in Idle, the mark of the kicked zone while the
// whistle sounds, the ball's end of the kick, the win show from where it was), and the round goes on as before it
// (one "play" per start, one Idle after the show).

#include <gtest/gtest.h>

#include <string>

#include "client/tests/games/penalty/support/CPenaltyGameSuite.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/CTweenAnimation.h"

namespace ktvpokertest {
namespace {

using Game = ketra_penalty::CKtvPenaltyPromotionGame;
constexpr auto LANDSCAPE = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;

class PenaltyOrientationTest : public CPenaltyGameSuite {
protected:
    // The turn as the base hands it to the game: every stage's objects before, then after.
    void Turn()
    {
        libzarn::CStage* pLayout = m_upGame->GetLayoutStage();
        libzarn::CStage* pAux = m_upGame->GetActiveAuxStageByCurrentOrientation();
        m_upGame->OnBeforeOrientationChangedGameStageObjects(LANDSCAPE, m_pStage);
        m_upGame->OnBeforeOrientationChangedLayoutStageObjects(LANDSCAPE, pLayout);
        m_upGame->OnBeforeOrientationChangedAuxStageObjects(LANDSCAPE, pAux);
        m_upGame->OnOrientationChangedGameStageObjects(LANDSCAPE, m_pStage);
        m_upGame->OnOrientationChangedLayoutStageObjects(LANDSCAPE, pLayout);
        m_upGame->OnOrientationChangedAuxStageObjects(LANDSCAPE, pAux);
    }
    int Tick() { return m_upGame->OnMessage(m_upGame->TimerObject(), libzarn::ZRM_STAGE_TIMER, CKtvVariant()); }
    const Game::__SGameStageDisplayObjectsSet__& Set() const { return *m_upGame->GetCurrentGameStageObjects(); }
    static constexpr const char* GOAL = R"({"tier": 0, "target": 2, "result": "win", "newPosition": 1,
                                           "reachedPosition": 1, "availablePrize": "5 EUR"})";
};

TEST_F(PenaltyOrientationTest, ATurnInIdleKeepsThePickedZonesStartAndStartPlaysOnce)
{
    StartUp();
    ClickZone(2);
    ASSERT_TRUE(m_upGame->GetStartButton()->GetVisible());
    Turn();
    EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_IDLE);
    ASSERT_NE(m_upGame->GetStartButton(), nullptr);
    EXPECT_TRUE(m_upGame->GetStartButton()->GetVisible()) << "the start offered before the turn";
    for (libzarn::IDisplayObject* pButton : Set().vecKickButtons)
        EXPECT_TRUE(pButton->GetVisible()) << "the zones can be clicked again";
    // The kick goes out once, for the zone picked before the turn or a new pick.
    ClickZone(2);
    PressStart();
    PressStart();
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_NE(Requests()[0].find(R"("target":2)"), std::string::npos) << Requests()[0];
}

TEST_F(PenaltyOrientationTest, ATurnWhileTheWhistleSoundsKeepsTheKickedZonesMarkAndTheKickFollows)
{
    StartUp();
    ClickZone(2);
    PressStart();
    ASSERT_EQ(m_upGame->Handle(PenaltyPlay(GOAL)), 0);
    ASSERT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_PLAY_RECEIVED);
    Turn();
    ASSERT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_PLAY_RECEIVED);
    for (size_t i = 0; i < Set().vecSelectedMarks.size(); ++i)
        EXPECT_EQ(Set().vecSelectedMarks[i]->GetVisible(), i == 2) << "mark " << i;
    EXPECT_EQ(Tick(), 0);
    EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_PLAY) << "the whistle's end kicks after the turn";
    EXPECT_EQ(m_upGame->GetLastKickZone(), 2);
}

TEST_F(PenaltyOrientationTest, ATurnDuringTheKickShowsTheBallAtItsZonesEndAndTheGoalStillShows)
{
    StartUp();
    ClickZone(2);
    PressStart();
    ASSERT_EQ(m_upGame->Handle(PenaltyPlay(GOAL)), 0);
    Tick();
    ASSERT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_PLAY);
    Turn();
    ASSERT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_PLAY);
    ASSERT_NE(Set().pBall, nullptr);
    EXPECT_EQ(Set().pBall->GetCurrentFrame(), std::max(0, Set().pBall->GetFrameCount() - 1))
        << "the ball at the end of its tween";
    EXPECT_EQ(m_upGame->OnMessage(Set().pBall, libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant()), 0);
    EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::eGameStateShowWin);
}

TEST_F(PenaltyOrientationTest, ATurnDuringTheWinShowResumesItAndItsEndReachesIdleOnce)
{
    StartUp();
    ClickZone(2);
    PressStart();
    ASSERT_EQ(m_upGame->Handle(PenaltyPlay(GOAL)), 0);
    Tick();
    m_upGame->OnMessage(Set().pBall, libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
    ASSERT_EQ(m_upGame->GetCurrentGameState(), Game::eGameStateShowWin);
    const auto* pAux = m_upGame->GetCurrentAuxStageObjects();
    ASSERT_NE(pAux, nullptr);
    ASSERT_NE(pAux->pFadeAnimation, nullptr);
    const bool bPlaying = pAux->pFadeAnimation->IsPlaying();
    Turn();
    pAux = m_upGame->GetCurrentAuxStageObjects();
    ASSERT_NE(pAux, nullptr);
    const int nAfter = bPlaying ? static_cast<int>(Game::eGameStateShowWin) : static_cast<int>(Game::STATE_IDLE);
    EXPECT_EQ(m_upGame->GetCurrentGameState(), nAfter);
    if (bPlaying) {
        EXPECT_TRUE(pAux->pContainer->GetVisible()) << "the show goes on after the turn";
        EXPECT_TRUE(pAux->pFadeAnimation->IsPlaying());
        EXPECT_EQ(m_upGame->OnMessage(pAux->pFade, libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant()), 0);
    }
    EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_IDLE);
    EXPECT_FALSE(pAux->pContainer->GetVisible());
    // A late end of the show after Idle changes nothing and plays nothing.
    m_upGame->OnMessage(pAux->pFade, libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
    EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_IDLE);
    // The play, and the reached position stored once at Idle.
    ASSERT_EQ(Requests().size(), 2u);
    EXPECT_NE(Requests()[1].find(R"("restoreState":"idle")"), std::string::npos) << Requests()[1];
}

} // namespace
} // namespace ktvpokertest
