// The rags-to-riches prize ladder and round result view as the game creates them on its layout stage: prize names
// from rung 1, rung states with their colours and tag overrides, the animated climb; the result view's outcomes,
// texts and tweens, its readiness with and without an animated tier part, and its re-display after an
// orientation change.

#include <gtest/gtest.h>

#include <algorithm>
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
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameTierButtonCtrl.h"

namespace ktvpokertest {
namespace {

using Ladder = ketra_ragstoriches::CKtvRagsToRichesPrizeLadderCtrl;
using View = ketra_ragstoriches::CKtvRagsToRichesGameRoundResultView;

// The ladder configuration's colours of the test definition.
constexpr uint32_t IMAGE_NORMAL = 4278190081u, IMAGE_ACTIVE = 4278190082u, IMAGE_PASSED = 4278190083u;
// The configured colours and the two overrides below all differ, so reading one colour back is
// enough to tell which state, or which override, painted a rung.
constexpr uint32_t TEXT_NORMAL = 4278190084u, TEXT_ACTIVE = 4278190085u, TEXT_PASSED = 4278190086u;
constexpr uint32_t TAG_NORMAL_TEXT = 4279312947u, SPECIAL_PASSED = 4294901760u;

// Gives each test a started game and its ladder. The state helpers read colours back from the
// display objects, so the tests see what was painted and not what the ladder believes.
class RagsToRichesPrizeLadderTest : public CRagsToRichesGameSuite {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because Restart already creates and starts a game. A
        // fatal failure in here makes gtest skip the test body.
        CRagsToRichesGameSuite::SetUp();
        Restart();
    }
    // A game of its own, started and left in Idle with all rungs normal.
    void Restart()
    {
        // Create and StartUp come before the ladder is fetched, as the pointer belongs to the game
        // just made. The login gives tokens for three tiers, with none for tier 1.
        Create();
        StartUp(RagsLogin("[3, 0, 1]"), "");
        ASSERT_NE(m_upGame->GetPrizeLadder(), nullptr);
        m_pLadder = m_upGame->GetPrizeLadder();
        // The state strings in the tests are five characters long and rungs are indexed up to 4,
        // so any other number of rungs ends the set-up here.
        ASSERT_EQ(Rungs().size(), 5u);
        m_pLadder->ClearItemsProgress();
    }
    // Asks the ladder for its current objects on every call, so a read after a layout change sees
    // the objects in use at that time.
    const std::vector<Ladder::SLevelObjects>& Rungs() const { return m_pLadder->GetCurrentObjects()->vecItems; }
    // Each rung's state read from its back's colour: 'n' normal, 'a' active, 'p' passed.
    std::string States() const
    {
        std::string str;
        for (const auto& rung : Rungs()) {
            const uint32_t u = rung.pBackground->GetColor().m_uARGB;
            // Any colour outside the three configured ones becomes '?'. Rung 2 gives that when
            // passed, because its special item paints the back with SPECIAL_PASSED.
            str += u == IMAGE_NORMAL ? 'n' : u == IMAGE_ACTIVE ? 'a' : u == IMAGE_PASSED ? 'p' : '?';
        }
        return str;
    }
    uint32_t LabelColor(size_t n) const
    {
        // A label is held as a general display object; its font colour can be read only through
        // the text field interface, so every rung's label has to be a text field.
        return static_cast<libzarn::ITextField*>(
                   Rungs()[n].pLabel->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
            ->GetFontColor()
            .m_uARGB;
    }

    // Taken from m_upGame and valid only for that game, which is why Restart fetches it again
    // after Create.
    Ladder* m_pLadder = nullptr;
};

TEST_F(RagsToRichesPrizeLadderTest, PrizeNamesFillRungsFromOneUpToTheTiersTable)
{
    // Idle showed tier 0 ("a", "b", "c"): rungs 1 and 2 took "b" and "c".
    m_pLadder->RefreshData(2); // tier 2: "y", "z"
    // Rung n takes entry n of the tier's table. Tier 2 has "y" and "z", so rung 1 becomes "z" and
    // "y" is not shown. Rung 2 has no entry in tier 2 and keeps the "c" of tier 0; rungs 0, 3 and
    // 4 were not filled by either tier and keep their old texts.
    std::vector<std::string> vecTexts;
    for (const auto& rung : Rungs())
        vecTexts.push_back(std::string(rung.pPrizeText->GetText()));
    EXPECT_EQ(vecTexts, (std::vector<std::string>{"old0", "z", "c", "old3", "old4"}));
}

TEST_F(RagsToRichesPrizeLadderTest, RungStatesFollowTheActiveLevel)
{
    struct SCase {
        const char* pszName;
        int nLevel;
        bool bAnimate;
        const char* pszStates;
        int nActiveLevel;
    };
    // Rungs below the level are passed and the rung at the level is active: level 3 gives "pppan".
    // With animation, rung 3 stays normal and the active level reads -1 until the climb ends. A
    // level above the top is kept as given, so 7 passes all five rungs and still reads 7. A
    // negative level leaves every rung normal.
    const SCase aCases[] = {
        {"level 3", 3, false, "pppan", 3},
        {"level 3 animated", 3, true, "pppnn", -1},
        {"above the top", 7, false, "ppppp", 7},
        {"level 0", 0, false, "annnn", 0},
        {"negative", -1, false, "nnnnn", -1},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // Each row needs a ladder with no progress, otherwise rungs passed in the row before would
        // still be coloured.
        Restart();
        m_pLadder->SetActiveLevel(c.nLevel, c.bAnimate);
        // The special item of rung 2 paints its back over the passed colour.
        std::string strStates = States();
        // Only the special colour is accepted as passed here; any other unexpected colour on rung
        // 2 stays '?' and fails the comparison.
        if (strStates[2] == '?' && Rungs()[2].pBackground->GetColor().m_uARGB == SPECIAL_PASSED)
            strStates[2] = 'p';
        EXPECT_EQ(strStates, c.pszStates);
        EXPECT_EQ(m_pLadder->GetActiveLevel(), c.nActiveLevel);
        // The climb to a level plays on the rung below it. The one animated row goes to level 3,
        // hence the fixed index 2.
        EXPECT_EQ(Rungs()[2].pProgressAnimation->IsPlaying(), c.bAnimate);
    }
}

TEST_F(RagsToRichesPrizeLadderTest, TheAnimatedClimbMarksTheRungWhenItsProgressEndsAndKeepsIt)
{
    m_pLadder->SetActiveLevel(3, true);
    // The end of the animation is reported by hand, with the progress object of rung 2 as sender;
    // the game passes it on to the ladder. The return value 0 means the message was handled
    // without error.
    EXPECT_EQ(m_upGame->OnMessage(Rungs()[2].pProgress, libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant()), 0);
    // Only rungs 3 and 4 are compared, since rung 2 shows its special colour and would read '?'.
    EXPECT_EQ(States().substr(3), "an");
    EXPECT_EQ(m_pLadder->GetActiveLevel(), 3);
    // A re-layout shows the rung reached.
    m_pLadder->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    // The two calls belong together and in this order: the first prepares the ladder for the
    // change, the second lays it out again and has to bring back both the states and the visible
    // container.
    m_pLadder->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE,
                                    m_pLadder->GetCurrentObjects()->pContainer->GetStage());
    EXPECT_EQ(States().substr(3), "an");
    EXPECT_TRUE(m_pLadder->GetCurrentObjects()->pContainer->GetVisible());
}

TEST_F(RagsToRichesPrizeLadderTest, ItemTagsOverrideTheConfiguredColours)
{
    // Rung 1 has a tag with its own normal text colour, while rung 0 has none and falls back to
    // the configured one.
    EXPECT_EQ(LabelColor(1), TAG_NORMAL_TEXT);
    EXPECT_EQ(LabelColor(0), TEXT_NORMAL);
    m_pLadder->SetLevelItemAsActive(1);
    // The tag of rung 1 covers the normal state only, so in the active state the configured colour
    // returns.
    EXPECT_EQ(LabelColor(1), TEXT_ACTIVE);
    m_pLadder->SetLevelItemAsPassed(2);
    // On rung 2 the override concerns the back and not the text: passed, its label has the
    // configured colour while its back has the special one.
    EXPECT_EQ(LabelColor(2), TEXT_PASSED);
    EXPECT_EQ(Rungs()[2].pBackground->GetColor().m_uARGB, SPECIAL_PASSED);
    m_pLadder->SetLevelItemAsNormal(2);
    // The override must go away with the state it belongs to, or a rung set back to normal would
    // still look passed.
    EXPECT_EQ(Rungs()[2].pBackground->GetColor().m_uARGB, IMAGE_NORMAL);
}

TEST_F(RagsToRichesPrizeLadderTest, APrizeWinMarksTheRungsUpToTheLevelPassed)
{
    // The level given is included: ShowPrizeWin(2) passes rungs 0, 1 and 2, whereas
    // SetActiveLevel(2) would make rung 2 active.
    m_pLadder->ShowPrizeWin(2, true);
    // Rung 2 is cut out of the string because of its special back colour; its label is checked on
    // the next line instead.
    EXPECT_EQ(States().substr(0, 2) + States().substr(3), "ppnn");
    EXPECT_EQ(LabelColor(2), TEXT_PASSED);
    // Levels outside the ladder have to be tolerated. With five rungs, 40 passes everything up to
    // the top, so rungs 3 and 4 end as passed.
    m_pLadder->ShowPrizeWin(-1, true);
    m_pLadder->ShowPrizeWin(40, true);
    EXPECT_EQ(States().substr(3), "pp");
}

// Feeds play answers straight into the game's storage and has the view show them, so no service is
// needed to reach an outcome.
class RagsToRichesGameRoundResultViewTest : public CRagsToRichesGameSuite {
protected:
    View* ResultView() const { return m_upGame->GetRoundResultView(); }
    // A round of tier 0 parsed into the storage and shown.
    void ShowRound(const std::string& strRound)
    {
        // The view reads its outcome from the storage, so the answer has to be parsed, with result
        // 0, before ShowResult.
        auto* pStorage = m_upGame->GetRagsToRichesStorage();
        ASSERT_EQ(pStorage->Parse(RagsPlay(strRound)), 0);
        ASSERT_NE(ResultView(), nullptr);
        ResultView()->ShowResult(pStorage);
    }
    // A missing object counts as not shown, so a layout without some part can be checked in the
    // same way.
    bool Shown(libzarn::IDisplayObject* p) const { return p && p->GetVisible(); }
};

TEST_F(RagsToRichesGameRoundResultViewTest, TheOutcomeChoosesKeyTextsAndTweens)
{
    struct SCase {
        const char* pszName;
        const char* pszRound;
        const char* pszKey;
        long long llTweenMs;
        const char* pszPrizeText;
        // main layout, consolidation, no win, no tokens, no-win try again, prize try again
        std::vector<bool> vecShown;
    };
    // The outcome key joins the tokens left and the kind of win. Tokens of any tier count: [0, 0,
    // 1] still gives "TokensNoWin" for a round of tier 0. Tier 0 has three prizes, so position 3
    // is the main prize, while position 1 with prize "a" is a consolidation win. Each key has a
    // tween length of its own, so the length proves which tween was chosen.
    const SCase aCases[] = {
        {"top prize, tokens left",
         R"({"tier": 0, "reachedPosition": 3, "newPosition": 3, "availablePrize": "c", "tokensAvailable": [2, 0, 1]})",
         "TokensMainWin", 100000, "ragstoriches.message.mainPrizeWin c!", {true, false, false, false, false, true}},
        {"lower prize, no tokens",
         R"({"tier": 0, "reachedPosition": 1, "newPosition": 0, "availablePrize": "a", "tokensAvailable": [0, 0, 0]})",
         "NoTokensConsolidationWin", 500000, "ragstoriches.message.noWinButPrize a!",
         {false, true, false, true, false, false}},
        {"nothing, tokens left",
         R"({"tier": 0, "reachedPosition": 0, "newPosition": 0, "tokensAvailable": [0, 0, 1]})", "TokensNoWin", 300000,
         "", {false, false, true, false, true, false}},
        {"nothing, no tokens", R"({"tier": 0, "reachedPosition": 0, "tokensAvailable": [0, 0, 0]})", "NoTokensNoWin",
         600000, "", {false, false, true, true, false, false}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        Create();
        StartUp(RagsLogin("[3, 0, 1]"), "");
        ShowRound(c.pszRound);
        const auto* p = ResultView()->GetCurrentObjects();
        EXPECT_EQ(std::string(ResultView()->GetOutcomeKey()), c.pszKey);
        EXPECT_TRUE(ResultView()->GetVisible());
        // The tween of the tier part is still running, and the view accepts no action until it has
        // ended.
        EXPECT_FALSE(ResultView()->IsReadyForAction());
        // Both parts have to take the tween of the same key; a mix would show up as two different
        // lengths.
        EXPECT_EQ(p->resultPart.pAnimation->GetTimeLength(), c.llTweenMs);
        EXPECT_EQ(p->tierSelectorPart.pAnimation->GetTimeLength(), c.llTweenMs);
        EXPECT_TRUE(p->tierSelectorPart.pAnimation->IsPlaying());
        // The order of these objects must match the order given at vecShown. Comparing whole
        // vectors also catches a part that is shown when it should be hidden.
        EXPECT_EQ((std::vector<bool>{Shown(p->pMainPrizeLayout), Shown(p->pConsolidationPrizeObject),
                                     Shown(p->pNoWinText), Shown(p->pNoTokensText), Shown(p->pNoWinTryAgainText),
                                     Shown(p->pNoWinButPrizeTryAgainText)}),
                  c.vecShown);
        // At most one of the two texts belongs to an outcome. Joining them makes a text left in
        // the other field fail the comparison as well.
        const std::string strPrizeText = std::string(p->pMainPrizeText->GetText()) +
                                         std::string(p->pConsolidationPrizeText->GetText());
        EXPECT_EQ(strPrizeText, c.pszPrizeText);
        // Ends this row's game before the next row creates its own; the pointers taken from it
        // above are not used past this point.
        m_upGame.reset();
    }
}

TEST_F(RagsToRichesGameRoundResultViewTest, WithoutAnAnimatedTierPartTheViewIsReadyAtOnceAndTheRoundIsFinished)
{
    // With false the definition has no animated tier part, so there is no tween end to wait for.
    Create(RagsToRichesTestDefinitionText(false));
    StartUp(RagsLogin("[3, 0, 1]"), "");
    ShowRound(R"({"tier": 1, "target": 0, "reachedPosition": 0, "ended": true, "tokensAvailable": [3, 0, 1]})");
    // Checked before any message is delivered: readiness comes directly from ShowResult.
    EXPECT_TRUE(ResultView()->IsReadyForAction());
    EXPECT_TRUE(ResultView()->GetCurrentObjects()->pButtonExit->GetVisible());
    // The announcement is posted, not sent, so it arrives only once the posted messages are
    // delivered. Finishing the round follows from it, which is why the request is checked
    // afterwards.
    const std::vector<int> vecDelivered = DeliverPosted();
    EXPECT_EQ(std::count(vecDelivered.begin(), vecDelivered.end(), ketra_ragstoriches::ZRM_RAGSTORICHES_ROUND_RESULT_SHOWN),
              1);
    EXPECT_EQ(Requests().back(), R"(finishGame {"promogameId":"ragstoriches","tier":1})");
}

TEST_F(RagsToRichesGameRoundResultViewTest, AnOrientationChangeShowsTheFinalFramesWithoutASecondAnnouncement)
{
    StartUp(RagsLogin("[3, 0, 1]"), "");
    ShowRound(R"({"tier": 0, "reachedPosition": 1, "newPosition": 0, "availablePrize": "a"})");
    const auto* p = ResultView()->GetCurrentObjects();
    // Plays the part of the tween's end, which is what makes the view ready and lets it announce
    // the result.
    m_upGame->OnMessage(p->tierSelectorPart.pObject, libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
    // The whole list is compared, so the result is announced exactly once and nothing else is
    // posted along with it.
    EXPECT_EQ(DeliverPosted(), std::vector<int>{ketra_ragstoriches::ZRM_RAGSTORICHES_ROUND_RESULT_SHOWN});
    // The stage is fetched up front, while the container is still displayed, and handed back for
    // the new layout.
    libzarn::IStage* pStage = p->pContainer->GetStage();
    ResultView()->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    EXPECT_FALSE(p->pContainer->GetVisible());
    ResultView()->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, pStage);
    EXPECT_TRUE(p->pContainer->GetVisible());
    EXPECT_TRUE(ResultView()->IsReadyForAction());
    // After the change the result is not played again: the animation stands still on its last
    // frame, whose index is the frame count less one.
    EXPECT_FALSE(p->resultPart.pAnimation->IsPlaying());
    EXPECT_EQ(p->resultPart.pAnimation->GetCurrentFrame(), p->resultPart.pAnimation->GetFrameCount() - 1);
    // This round's answer carries no tokens, so the [3, 0, 1] of the login still hold and the key
    // begins with "Tokens".
    EXPECT_EQ(std::string(ResultView()->GetOutcomeKey()), "TokensConsolidationWin");
    // A second end of the tween after the new layout must neither announce the result nor finish
    // the round again.
    m_upGame->OnMessage(p->tierSelectorPart.pObject, libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
    const std::vector<int> vecDelivered = DeliverPosted();
    EXPECT_EQ(std::count(vecDelivered.begin(), vecDelivered.end(), ketra_ragstoriches::ZRM_RAGSTORICHES_ROUND_RESULT_SHOWN),
              0);
    const std::vector<std::string> vecRequests = Requests();
    // rfind with position 0 matches only at the start of the text, so this counts the finish
    // requests of the whole test, including the one from the first announcement.
    EXPECT_EQ(std::count_if(vecRequests.begin(), vecRequests.end(),
                            [](const std::string& str) { return str.rfind("finishGame", 0) == 0; }),
              1);
}

TEST_F(RagsToRichesGameRoundResultViewTest, ItsTiersOfferTokensAndMarkOnlyTheRoundsTier)
{
    StartUp(RagsLogin("[3, 0, 1]"), "");
    ShowRound(R"({"tier": 0, "reachedPosition": 0, "tokensAvailable": [2, 0, 1]})");
    auto* pSelector = ResultView()->GetTierSelector();
    ASSERT_NE(pSelector, nullptr);
    auto* pStorage = m_upGame->GetRagsToRichesStorage();
    // "shown enabled current" per tier: a tier without tokens is left out; on display every tier with tokens is
    // enabled.
    const auto fnStates = [pSelector] {
        std::string str;
        for (size_t t = 0; t < 3; ++t) {
            const auto* pButton = pSelector->GetTierButton(t);
            // One group of three flags and a blank per tier: "se- " means shown, enabled and not
            // current.
            str += std::string(pButton->GetVisible() ? "s" : "-") + (pButton->IsEnabled() ? "e" : "-") +
                   (pButton->IsCurrent() ? "c" : "-") + " ";
        }
        return str;
    };
    EXPECT_EQ(fnStates(), "se- --- se- ");
    // Showing a result chooses no tier, although the round was played on tier 0.
    EXPECT_EQ(pSelector->GetActiveTier(), -1);
    // While the round's tier is held, only the chosen tier is enabled and marked.
    ASSERT_TRUE(pSelector->SetActiveTier(2, false, false));
    // The storage still holds the round of tier 0, so its tier counts as held. The tier just
    // chosen, 2, is marked and enabled; tier 0 has tokens and stays visible but disabled.
    pSelector->UpdateData(pStorage);
    EXPECT_EQ(fnStates(), "s-- --- sec ");
    // Disabled, the chosen tier's button stays enabled.
    pSelector->Enable(false);
    EXPECT_EQ(fnStates(), "s-- --- sec ");
    // Without a round every tier with tokens is enabled, none marked.
    pStorage->ClearGameRoundData();
    // The choice of tier 2 alone does not mark a button: once the round is gone from the storage,
    // its mark disappears too.
    pSelector->UpdateData(pStorage);
    EXPECT_EQ(fnStates(), "se- --- se- ");
    // A click on the chosen tier chooses it again and so starts a round on it.
    pSelector->Enable(true);
    // Drops the messages recorded so far, so that only those of the click below are counted.
    m_spRecorder->Clear();
    pSelector->OnTierButtonClicked(2);
    // The click's message goes through the window's queue and is recorded only after the queue has
    // been worked off.
    ASSERT_TRUE(DrainWindowMessages(m_pWindow));
    // A tier change is noted as its tier and a click on an unchanged tier as -100. The expected
    // {2} therefore means one change to tier 2 and no "unchanged" message.
    std::vector<int> vecTiers;
    for (const auto& message : m_spRecorder->WaitUntilAll([](const auto&) { return true; }))
        if (message.id == ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED ||
            message.id == ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_TIER_UNCHANGED_CLICK)
            vecTiers.push_back(message.id == ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED
                                   ? ktvpokerlib::dbread::Int(&message.payload, -1)
                                   : -100);
    EXPECT_EQ(vecTiers, std::vector<int>{2});
}

} // namespace
} // namespace ktvpokertest
