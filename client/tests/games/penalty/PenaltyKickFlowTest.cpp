// The penalty kick after the play answer on a headless stage: the whistle's timer starts the kick, the goalie's
// action for a goal is never the zone's own nor an excluded one (and the draw ends whatever the exclusions), a miss
// without a reached position finishes the round and returns to Idle, a goal plays the win show.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "client/games/penalty/CKtvPenaltyPromoGameDataStorage.h"
#include "client/tests/games/penalty/support/CPenaltyGameSuite.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/CTweenAnimation.h"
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

} // namespace
} // namespace ktvpokertest
