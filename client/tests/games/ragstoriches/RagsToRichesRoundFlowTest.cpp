// A rags-to-riches round on a headless stage: a level opened without a reveal, the reveal of a pick in its three
// steps, the climb to the next level with the ladder, the round's end after the loss delay or at once, the result
// view's readiness and its next round, the restores of an unfinished round, the idle animation's countdown, the
// re-layout after an orientation change, and server numbers outside the pictures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/games/ragstoriches/CKtvRagsToRichesGameRoundResultView.h"
#include "client/games/ragstoriches/CKtvRagsToRichesPrizeLadderCtrl.h"
#include "client/games/ragstoriches/CKtvRagsToRichesPromoGameDataStorage.h"
#include "client/games/ragstoriches/CKtvRagsToRichesTierSelector.h"
#include "client/games/ragstoriches/RagsToRichesGameMessageIds.h"
#include "client/tests/games/ragstoriches/support/CRagsToRichesGameSuite.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/IImage.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameInfobarCtrl.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameTierButtonCtrl.h"

namespace ktvpokertest {
namespace {

using Game = ketra_ragstoriches::CKtvRagsToRichesPromotionGame;

class RagsToRichesRoundFlowTest : public CRagsToRichesGameSuite {
protected:
    std::string InfobarText() const { return std::string(m_upGame->GetInfobar()->GetLastText()); }
    std::vector<bool> ResultsShown(int nLevel) const
    {
        std::vector<bool> vec;
        for (libzarn::IDisplayObject* p : Level(nLevel).vecItemResults)
            vec.push_back(p->GetVisible());
        return vec;
    }
    std::string Indicator(int nLevel, int nItem) const
    {
        std::string str;
        if (libzarn::IImage* p = Level(nLevel).vecItemResultIndicators.at(size_t(nItem)))
            p->GetTextureName(str);
        return str;
    }
    ketra_ragstoriches::CKtvRagsToRichesGameRoundResultView* View() const { return m_upGame->GetRoundResultView(); }
    ketra_ragstoriches::CKtvRagsToRichesPrizeLadderCtrl* Ladder() const { return m_upGame->GetPrizeLadder(); }
    int Count(const std::string& strOperation) const
    {
        int n = 0;
        for (const std::string& str : Requests())
            n += str.rfind(strOperation + " ", 0) == 0 ? 1 : 0;
        return n;
    }
    // A round of tier 0 started by a tier click, with level 0 opened by the answer without a pick.
    void OpenLevelZero(const std::string& strTokens = "[3, 0, 1]")
    {
        StartUp(RagsLogin(strTokens), "");
        m_upGame->OnMessage(m_pStage, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED, CKtvVariant(0));
        m_upGame->Handle(RagsPlay(R"({"tier": 0, "reachedPosition": 0, "tokensAvailable": [2, 0, 1]})"));
        DeliverPosted();
    }
    // A pick answered with the round data given.
    void Pick(int nLevel, int nItem, const std::string& strRound)
    {
        ASSERT_EQ(ClickItem(nLevel, nItem), 0);
        m_upGame->Handle(RagsPlay(strRound));
        DeliverPosted();
    }
    // The view's entrance ends: it becomes ready and announces it.
    void EndEntrance()
    {
        ASSERT_NE(View(), nullptr);
        m_upGame->OnMessage(View()->GetCurrentObjects()->tierSelectorPart.pObject, libzarn::ZRM_ANIMATION_STOPPED,
                            CKtvVariant());
        DeliverPosted();
    }
};

TEST_F(RagsToRichesRoundFlowTest, AnAnswerWithoutAPickOpensTheLevelWithoutAReveal)
{
    OpenLevelZero();
    EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::eGameStatePick);
    EXPECT_EQ(ResultsShown(0), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(Level(0).pContainer->GetVisible());
    EXPECT_TRUE(Level(0).pIdleAnimation->IsPlaying());
    EXPECT_EQ(InfobarText(), "ragstoriches.message.selectItem");
    EXPECT_EQ(Ladder()->GetActiveLevel(), 0);
    EXPECT_FALSE(m_upGame->GetTierSelector()->IsEnabled());
    EXPECT_EQ(Count("setRestoreState"), 1);
}

TEST_F(RagsToRichesRoundFlowTest, AWinBelowTheTopRevealsTheLevelAndClimbsWithTheLadder)
{
    OpenLevelZero();
    Pick(0, 1, R"({"tier": 0, "target": 1, "result": "win", "newPosition": 1, "reachedPosition": 1,
                   "wins": [false, true, true]})");
    ASSERT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_PLAY);
    // Step one: the picked item alone, with the winning indicator; the highlight of the pick stays.
    EXPECT_EQ(ResultsShown(0), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Indicator(0, 1), "ktvRagsToRiches/itemIndicatorWin");
    EXPECT_TRUE(Level(0).vecItemHighlights[1]->GetVisible());
    EXPECT_EQ(Stop(Level(0).vecItemResults[1]), 0);
    // Step two: the other winning item; the ladder marks the rung won.
    EXPECT_EQ(InfobarText(), "ragstoriches.message.levelWin");
    EXPECT_EQ(ResultsShown(0), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(Indicator(0, 2), "ktvRagsToRiches/itemIndicatorWin");
    EXPECT_EQ(Stop(Level(0).vecItemResults[2]), 0);
    // Step three: the losing item, and then the climb.
    EXPECT_EQ(ResultsShown(0), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Indicator(0, 0), "ktvRagsToRiches/itemIndicatorLoose");
    EXPECT_EQ(Stop(Level(0).vecItemResults[0]), 0);
    EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::eGameStateLevelTransition);
    EXPECT_TRUE(Level(1).pContainer->GetVisible());
    const auto& rungs = Ladder()->GetCurrentObjects()->vecItems;
    EXPECT_TRUE(rungs[0].pProgressAnimation->IsPlaying());
    // The ladder marks rung 1 when its progress has filled, and keeps it.
    EXPECT_EQ(m_upGame->OnMessage(rungs[0].pProgress, libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant()), 0);
    EXPECT_EQ(Ladder()->GetActiveLevel(), 1);
    // The level has no entry animation of its own: its end comes at once and the pick opens on it.
    DeliverPosted();
    EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::eGameStatePick);
    EXPECT_EQ(m_upGame->GetCurrentLevel(), 1);
    EXPECT_FALSE(Level(0).pContainer->GetVisible());
    EXPECT_EQ(m_upGame->GetSelectedItem(), -1);
    // The next level opens without a request of its own.
    EXPECT_EQ(Count("play"), 2);
}

TEST_F(RagsToRichesRoundFlowTest, TheRoundEndsAfterTheLossDelayUnlessTheTopPrizeWasWon)
{
    struct SCase {
        const char* pszName;
        const char* pszVariables;
        const char* pszRound;
        long long llDelayMs; // 0: no wait
    };
    const SCase aCases[] = {
        {"loss, delay 3 s", R"({"onLooseResultDialogDelay": 3})",
         R"({"tier": 0, "target": 0, "result": "loose", "newPosition": 0, "reachedPosition": 0, "ended": true,
             "wins": [false, true, false]})", 3000},
        {"loss, default delay", R"({})",
         R"({"tier": 0, "target": 0, "result": "loose", "newPosition": 0, "reachedPosition": 0, "ended": true,
             "wins": [false, true, false]})", 2000},
        {"loss, delay 0", R"({"onLooseResultDialogDelay": 0})",
         R"({"tier": 0, "target": 0, "result": "loose", "newPosition": 0, "reachedPosition": 0, "ended": true,
             "wins": [false, true, false]})", 0},
        {"top prize", R"({"onLooseResultDialogDelay": 3})",
         R"({"tier": 0, "target": 0, "result": "win", "newPosition": 3, "reachedPosition": 3, "ended": true,
             "availablePrize": "c", "wins": [true, false, false]})", 0},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        Create(RagsToRichesTestDefinitionText(true, c.pszVariables));
        OpenLevelZero();
        Pick(0, 0, c.pszRound);
        ASSERT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_PLAY);
        for (libzarn::IDisplayObject* pResult : Level(0).vecItemResults)
            Stop(pResult);
        EXPECT_EQ(m_upGame->GetCurrentGameState(), c.llDelayMs ? int(Game::STATE_PLAY) : int(Game::eGameStateShowRoundResult));
        if (c.llDelayMs) {
            EXPECT_EQ(m_upGame->TimerObject()->GetTimerSetValue(), c.llDelayMs);
            EXPECT_FALSE(View()->GetVisible());
            EXPECT_EQ(m_upGame->OnMessage(m_upGame->TimerObject(), libzarn::ZRM_STAGE_TIMER, CKtvVariant()), 0);
        }
        EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::eGameStateShowRoundResult);
        EXPECT_TRUE(View()->GetVisible());
        EXPECT_EQ(Requests().back(), R"(setRestoreState {"promogameId":"ragstoriches","restoreState":"result","tier":0})");
        m_upGame.reset();
    }
}

TEST_F(RagsToRichesRoundFlowTest, TheResultViewFinishesTheRoundOnceAndATierClickStartsTheNext)
{
    OpenLevelZero();
    Pick(0, 2, R"({"tier": 0, "target": 2, "result": "loose", "newPosition": 0, "reachedPosition": 0, "ended": true,
                   "availablePrize": "", "wins": [true, false, false], "tokensAvailable": [2, 0, 1]})");
    Stop(Level(0).vecItemResults[2]);
    Stop(Level(0).vecItemResults[0]);
    Stop(Level(0).vecItemResults[1]);
    m_upGame->OnMessage(m_upGame->TimerObject(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
    ASSERT_TRUE(View()->GetVisible());
    EXPECT_EQ(View()->GetOutcomeKey(), "TokensNoWin");
    // The exit before the entrance has ended does nothing.
    const auto* pObjects = View()->GetCurrentObjects();
    EXPECT_FALSE(pObjects->pButtonExit->GetVisible());
    m_upGame->OnMessage(pObjects->pButtonExit, libzarn::ZRM_LCLICK_END, CKtvVariant());
    EXPECT_EQ(DeliverPosted(), std::vector<int>{});
    EndEntrance();
    EXPECT_TRUE(View()->IsReadyForAction());
    EXPECT_EQ(Requests().back(), R"(finishGame {"promogameId":"ragstoriches","tier":0})");
    // The same end again announces nothing more.
    m_upGame->OnMessage(pObjects->tierSelectorPart.pObject, libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
    DeliverPosted();
    EXPECT_EQ(Count("finishGame"), 1);
    // A click on tier 2 of the view: a new round on it at once, the view hidden.
    auto* pSelector = View()->GetTierSelector();
    ASSERT_NE(pSelector, nullptr);
    EXPECT_EQ(m_upGame->OnMessage(pSelector->GetTierButton(2)->GetTouchableObject(), libzarn::ZRM_LCLICK_END,
                                  CKtvVariant()),
              0);
    EXPECT_EQ(pSelector->GetActiveTier(), 2);
    // The selector's notice, as the window hands it over.
    m_upGame->OnMessage(m_pStage, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED, CKtvVariant(2));
    DeliverPosted();
    EXPECT_FALSE(View()->GetVisible());
    EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_PLAY_SENT);
    EXPECT_EQ(Requests().back(), R"(play {"gameId":"ragstoriches","restoreState":"pick","tier":2})");
    EXPECT_TRUE(Level(0).pContainer->GetVisible());
}

TEST_F(RagsToRichesRoundFlowTest, TheExitReturnsToIdleByTheTokensLeft)
{
    struct SCase {
        const char* pszTokensAfter;
        const char* pszText;
    };
    const SCase aCases[] = {{"[2, 0, 1]", "ragstoriches.message.noTierTokens"},
                            {"[0, 0, 0]", "ragstoriches.message.noMoreTokens"}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszTokensAfter);
        Create();
        OpenLevelZero();
        Pick(0, 0, std::string(R"({"tier": 0, "target": 0, "result": "loose", "newPosition": 0, "reachedPosition": 0,
                        "ended": true, "wins": [false, true, true], "tokensAvailable": )") + c.pszTokensAfter + "}");
        Stop(Level(0).vecItemResults[0]);
        Stop(Level(0).vecItemResults[2]);
        m_upGame->OnMessage(m_upGame->TimerObject(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
        EndEntrance();
        m_upGame->OnMessage(View()->GetCurrentObjects()->pButtonExit, libzarn::ZRM_LCLICK_END, CKtvVariant());
        DeliverPosted();
        EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_IDLE);
        EXPECT_FALSE(View()->GetVisible());
        EXPECT_EQ(InfobarText(), c.pszText);
        EXPECT_EQ(Count("play"), 2);
        m_upGame.reset();
    }
}

TEST_F(RagsToRichesRoundFlowTest, AnUnfinishedRoundIsRestoredByItsState)
{
    struct SCase {
        const char* pszState;
        const char* pszRound;
        int nState;
        int nLevel;
        std::vector<bool> vecResults;
    };
    const SCase aCases[] = {
        // The last pick won, its reveal still to come: it plays again on the level below the reached one.
        {"play", R"("target": 1, "result": "win", "newPosition": 1, "reachedPosition": 1, "wins": [false, true, false])",
         Game::STATE_PLAY, 0, {false, true, false}},
        {"result", R"("target": 0, "result": "loose", "newPosition": 0, "reachedPosition": 1, "ended": true,
                      "availablePrize": "a", "wins": [false, true])",
         Game::eGameStateShowRoundResult, 1, {true, true}},
        {"pick", R"("newPosition": 1, "reachedPosition": 1)", Game::eGameStatePick, 1, {false, false}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszState);
        Create();
        StartUp(RagsLogin("[3, 0, 1]", std::string(R"(, "refresh": [{"tier": 0, "restoreState": ")") + c.pszState +
                                           "\", " + c.pszRound + "}]"),
                "");
        ASSERT_TRUE(m_upGame->GetRagsToRichesStorage()->IsBrokenGame());
        m_upGame->HandleBrokenGameState();
        DeliverPosted();
        EXPECT_EQ(m_upGame->GetCurrentGameState(), c.nState);
        EXPECT_EQ(m_upGame->GetCurrentLevel(), c.nLevel);
        EXPECT_TRUE(Level(c.nLevel).pContainer->GetVisible());
        EXPECT_EQ(ResultsShown(c.nLevel), c.vecResults);
        EXPECT_FALSE(m_upGame->GetRagsToRichesStorage()->IsBrokenGame());
        EXPECT_EQ(View()->GetVisible(), c.nState == Game::eGameStateShowRoundResult);
        if (c.nState == Game::STATE_PLAY) {
            // The replayed reveal goes on as a fresh one does.
            EXPECT_EQ(Stop(Level(0).vecItemResults[1]), 0);
            EXPECT_EQ(Stop(Level(0).vecItemResults[2]), 0);
            EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::eGameStateLevelTransition);
        }
        m_upGame.reset();
    }
}

TEST_F(RagsToRichesRoundFlowTest, TheIdleAnimationReplaysAfterQuietAndPointerMovesRestartTheCountdown)
{
    OpenLevelZero();
    libzarn::IDisplayObject* pIdle = Level(0).pIdleAnimationObject;
    libzarn::IAnimation* pAnimation = Level(0).pIdleAnimation;
    pAnimation->Play(false);
    // Its end starts the countdown of the repeat time.
    EXPECT_EQ(Stop(pIdle), 0);
    EXPECT_EQ(pIdle->GetTimerSetValue(), 4000);
    pIdle->SetTimer(0, false);
    m_upGame->OnMessage(m_pStage, libzarn::ZRM_MOUSE_MOVE, CKtvVariant());
    EXPECT_EQ(pIdle->GetTimerSetValue(), 4000);
    m_upGame->OnMessage(pIdle, libzarn::ZRM_STAGE_TIMER, CKtvVariant());
    EXPECT_TRUE(pAnimation->IsPlaying());
    // Once an item is picked the countdown is off and pointer moves leave it off.
    ASSERT_EQ(ClickItem(0, 0), 0);
    EXPECT_EQ(pIdle->GetTimerSetValue(), 0);
    EXPECT_FALSE(pAnimation->IsPlaying());
    m_upGame->OnMessage(m_pStage, libzarn::ZRM_MOUSE_MOVE, CKtvVariant());
    EXPECT_EQ(pIdle->GetTimerSetValue(), 0);
}

TEST_F(RagsToRichesRoundFlowTest, AnOrientationChangeRestartsTheRevealThatRan)
{
    OpenLevelZero();
    Pick(0, 1, R"({"tier": 0, "target": 1, "result": "win", "newPosition": 1, "reachedPosition": 1,
                   "wins": [true, true, false]})");
    Stop(Level(0).vecItemResults[1]);
    // The other winning item's reveal runs when the orientation changes.
    m_upGame->OnBeforeOrientationChangedGameStageObjects(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_pStage);
    EXPECT_EQ(ResultsShown(0), (std::vector<bool>{false, false, false}));
    m_upGame->OnOrientationChangedGameStageObjects(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_pStage);
    EXPECT_EQ(ResultsShown(0), (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(Level(0).vecItemResultAnimations[0]->IsPlaying());
    EXPECT_EQ(Stop(Level(0).vecItemResults[0]), 0);
    EXPECT_EQ(Stop(Level(0).vecItemResults[2]), 0);
    EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::eGameStateLevelTransition);
}

TEST_F(RagsToRichesRoundFlowTest, ServerNumbersOutsideThePicturesNeverStopTheRound)
{
    struct SCase {
        const char* pszName;
        const char* pszRound;
        int nState;
    };
    const SCase aCases[] = {
        // A pick the level does not have, and "wins" longer than the level: the reveal goes on.
        {"target outside", R"({"tier": 0, "target": 1, "result": "win", "newPosition": 1, "reachedPosition": 1,
                              "wins": [true, true, true, false, false, true]})", Game::eGameStateLevelTransition},
        // Nothing else to reveal.
        {"no wins", R"({"tier": 0, "target": 1, "result": "win", "newPosition": 1, "reachedPosition": 1})",
         Game::eGameStateLevelTransition},
        // A level beyond the pictures ends the round.
        {"level beyond", R"({"tier": 0, "target": 1, "result": "win", "newPosition": 1, "reachedPosition": 7,
                            "availablePrize": "a"})", Game::STATE_PLAY},
        {"level negative", R"({"tier": 0, "target": 1, "result": "win", "newPosition": 1, "reachedPosition": -3})",
         Game::STATE_PLAY},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        Create();
        OpenLevelZero();
        Pick(0, 1, c.pszRound);
        // Only the picked item's animation is waited for; the rest follows at once.
        Stop(Level(0).vecItemResults[1]);
        for (size_t i : {0u, 2u})
            if (Level(0).vecItemResultAnimations[i]->IsPlaying())
                Stop(Level(0).vecItemResults[i]);
        EXPECT_EQ(m_upGame->GetCurrentGameState(), c.nState);
        if (c.nState == Game::STATE_PLAY) {
            m_upGame->OnMessage(m_upGame->TimerObject(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
            EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::eGameStateShowRoundResult);
        }
        m_upGame.reset();
    }
}

} // namespace
} // namespace ktvpokertest
