// The rags-to-riches module on a headless stage: its values, extra assets and level pictures, Idle by tokens and
// the launch's tier, the info popup by its setting, tier clicks, item clicks, the two play requests of a level, the
// late-answer text, the round finished with its own tier and the promotion games list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/games/ragstoriches/CKtvRagsToRichesPromoGameDataStorage.h"
#include "client/games/ragstoriches/RagsToRichesGameMessageIds.h"
#include "client/tests/games/ragstoriches/support/CRagsToRichesGameSuite.h"
#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameInfoPopup.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameInfobarCtrl.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameTierSelectorCtrl.h"

namespace ktvpokertest {
namespace {

using Game = ketra_ragstoriches::CKtvRagsToRichesPromotionGame;

// The helpers read only what the game shows, the info bar's last text and the visibility of the
// buttons, so a test can change the game between two calls and compare.
class RagsToRichesPromotionGameTest : public CRagsToRichesGameSuite {
protected:
    std::string InfobarText() const { return std::string(m_upGame->GetInfobar()->GetLastText()); }
    // One flag per button in item order, so an expected vector also fixes the number of buttons:
    // {true, true} for level 1 fails if that level has three. Each button is dereferenced, so the
    // level must have found all of them.
    std::vector<bool> ButtonsShown(int nLevel) const
    {
        std::vector<bool> vec;
        for (libzarn::IDisplayObject* p : Level(nLevel).vecItemButtons)
            vec.push_back(p->GetVisible());
        return vec;
    }
};

// Uses no fixture: the game is built without a stage or a definition, so these are the values it
// has before anything is read. The 10000 and 2000 ms here become 4000 and 3000 in the next test,
// which is how the two tests together show that the definition overrides the built-in times.
TEST(RagsToRichesPromotionGameConstructionTest, HandsItsValuesToTheBase)
{
    Game game;
    EXPECT_EQ(std::string(game.GetPromotionGameId()), "ragstoriches");
    EXPECT_EQ(std::string(Game::GetRagsToRichesPromotionGameModuleName()), "ragstoriches");
    // Items count from 0, so -1 stands for no pick, while level 0 is already a real level.
    EXPECT_EQ(game.GetSelectedItem(), -1);
    EXPECT_EQ(game.GetCurrentLevel(), 0);
    EXPECT_EQ(game.GetIdleAnimationRepeatTimeMs(), 10000);
    EXPECT_EQ(game.GetLossResultDelayMs(), 2000);
    EXPECT_FALSE(game.SendCollect());
    EXPECT_NE(Game::CreateRagsToRichesPromotionGameModule(), nullptr);
}

TEST_F(RagsToRichesPromotionGameTest, ReadsItsDefinitionAndFindsItsLevels)
{
    // With no tokens in any tier Idle starts no round, so the level objects are examined as the
    // start left them.
    StartUp(RagsLogin("[0, 0, 0]"));
    EXPECT_EQ(m_upGame->GetIdleAnimationRepeatTimeMs(), 4000);
    EXPECT_EQ(m_upGame->GetLossResultDelayMs(), 3000);
    // Null entries and entries without a name are passed over, and the names are compared by
    // content.
    auto named = [](const std::vector<std::shared_ptr<CKtvVariant>>& vec, const char* pszName) {
        for (const auto& sp : vec)
            if (sp && sp->GetFromMap("name") && std::string(sp->GetFromMap("name")->AsString()) == pszName)
                return true;
        return false;
    };
    EXPECT_TRUE(named(m_upGame->GetTexturesList(), "level0"));
    EXPECT_TRUE(named(m_upGame->GetTexturesList(), "level1"));
    EXPECT_TRUE(named(m_upGame->GetMemoryFilesList(), "map0"));
    const auto* pSet = m_upGame->GetCurrentLevelObjects();
    ASSERT_NE(pSet, nullptr);
    EXPECT_NE(pSet->pMainContainer, nullptr);
    ASSERT_EQ(pSet->vecLevels.size(), 3u);
    // Buttons per level in the test definition. Every item vector of a level must have this
    // length, so that one index means the same item in each of them.
    const size_t anItems[] = {3, 2, 2};
    for (size_t n = 0; n < 3; ++n) {
        const auto& level = pSet->vecLevels[n];
        EXPECT_NE(level.pBackground, nullptr) << n;
        EXPECT_NE(level.pIdleAnimation, nullptr) << n;
        // Missing parts keep their place: the item vectors stay aligned with the buttons.
        for (const size_t nSize : {level.vecItemButtons.size(), level.vecItemHighlights.size(),
                                   level.vecItemResults.size(), level.vecItemResultAnimations.size(),
                                   level.vecItemResultIndicators.size()})
            EXPECT_EQ(nSize, anItems[n]) << n;
    }
    // Level 2 lacks some parts on purpose: its second item has no highlight and its first no
    // result indicator. Their entries are null instead of being left out, so code that walks these
    // vectors has to expect null.
    EXPECT_NE(pSet->vecLevels[2].vecItemHighlights[0], nullptr);
    EXPECT_EQ(pSet->vecLevels[2].vecItemHighlights[1], nullptr);
    EXPECT_EQ(pSet->vecLevels[2].vecItemResultIndicators[0], nullptr);
    EXPECT_NE(pSet->vecLevels[0].vecItemResultIndicators[2], nullptr);
    EXPECT_NE(pSet->vecLevels[1].vecItemResultAnimations[1], nullptr);
}

TEST_F(RagsToRichesPromotionGameTest, IdleFollowsTheTokensAndTheLaunchsTier)
{
    struct SCase {
        const char* pszTokens;
        const char* pszPromoGameData; // "": the launch named no tier
        bool bHidePopup;
        bool bSelectorEnabled;
        const char* pszText;  // the info bar's text, "" when it names no tokens
        const char* pszPlay;  // the play request that follows, null when none
        bool bPopupShown;
    };
    // Tokens are indexed by tier. With "[0, 2, 0]" a launch on tier 0 finds none there, but tier 1
    // still has two, so the selector stays enabled and no play is sent; a launch on tier 1 finds
    // its two and plays at once. Only when all tiers are empty is the selector disabled.
    const SCase aCases[] = {
        {"[0, 0, 0]", R"({"tier": 1})", true, false, "ragstoriches.message.noMoreTokens", nullptr, false},
        {"[0, 2, 0]", R"({"tier": 0})", true, true, "ragstoriches.message.noTierTokens", nullptr, false},
        // A launch without a tier spends no token by itself.
        {"[4, 2, 0]", "", true, true, "ragstoriches.message.noTierTokens", nullptr, false},
        {"[4, 2, 0]", R"({"other": 1})", true, true, "ragstoriches.message.noTierTokens", nullptr, false},
        {"[0, 2, 0]", R"({"tier": 1})", true, true, "",
         R"(play {"gameId":"ragstoriches","restoreState":"pick","tier":1})", false},
        // The first Idle opens the rules instead, unless the player asked not to see them again.
        {"[0, 2, 0]", R"({"tier": 1})", false, true, "", nullptr, true},
    };
    for (const SCase& c : aCases) {
        // The settings table outlives the game of one case. Without this removal the last case
        // would still find the value stored by the case before it, and the popup it expects would
        // not open.
        m_settings.RemoveKey(Game::SETTINGS_KEY_HIDE_GAMEINFOPOPUP);
        if (c.bHidePopup)
            m_settings.SetValue(Game::SETTINGS_KEY_HIDE_GAMEINFOPOPUP, CKtvVariant(true));
        // A new game for each case keeps the launch tier and the popup of one case out of the
        // next. The setting has to be in place by now, because StartUp returns with the game
        // already in Idle.
        Create();
        StartUp(RagsLogin(c.pszTokens), c.pszPromoGameData);
        const std::string strCase = std::string(c.pszTokens) + " " + c.pszPromoGameData;
        ASSERT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_IDLE) << strCase;
        EXPECT_EQ(m_upGame->GetTierSelector()->IsEnabled(), c.bSelectorEnabled) << strCase;
        if (*c.pszText) {
            EXPECT_EQ(InfobarText(), c.pszText) << strCase;
        } else {
            // The exact text is left open here. The search for "Tokens" rules out both
            // noMoreTokens and noTierTokens.
            EXPECT_EQ(InfobarText().find("Tokens"), std::string::npos) << strCase;
        }
        EXPECT_EQ(m_upGame->GetInfoPopup()->GetVisible(), c.bPopupShown) << strCase;
        // Idle posts the start of the round instead of running it, so the request appears only
        // after this delivery. In the popup case the delivery must bring none.
        DeliverPosted();
        EXPECT_EQ(Requests(), c.pszPlay ? std::vector<std::string>{c.pszPlay} : std::vector<std::string>{}) << strCase;
    }
}

TEST_F(RagsToRichesPromotionGameTest, ClosingTheRulesStartsTheRoundAndStoresTheSetting)
{
    StartUp(RagsLogin("[0, 2, 0]"), R"({"tier": 1})");
    const auto& spPopup = m_upGame->GetInfoPopup();
    ASSERT_TRUE(spPopup->GetVisible());
    EXPECT_TRUE(spPopup->IsCheckBoxActive());
    auto* pBox = m_upGame->GetLayoutStage()->GetDisplayObject("promogameInfoPopupCheckBox");
    ASSERT_NE(pBox, nullptr);
    // The box has to be ticked before the hidden message, since the handling of that message
    // stores its state.
    pBox->SetSelectedState(true);
    EXPECT_EQ(m_upGame->OnMessage(m_pStage, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_INFO_POPUP_HIDDEN, CKtvVariant()), 0);
    CKtvVariant value;
    // The test itself never writes this key, so finding it proves that closing the popup did.
    ASSERT_TRUE(m_settings.GetValue(Game::SETTINGS_KEY_HIDE_GAMEINFOPOPUP, value));
    EXPECT_TRUE(value.AsBool());
    DeliverPosted();
    EXPECT_EQ(Requests(), std::vector<std::string>{R"(play {"gameId":"ragstoriches","restoreState":"pick","tier":1})"});
    // The launch's tier is spent: later Idles wait for a tier click.
    EXPECT_EQ(m_upGame->GetStartupTier(), -1);
}

TEST_F(RagsToRichesPromotionGameTest, ATierClickSendsThePlayOnlyInIdle)
{
    StartUp(RagsLogin("[4, 2, 0]"), "");
    ASSERT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_IDLE);
    // A click on the tier already shown must start a round just as a change of tier does;
    // otherwise a player could not play the preselected tier.
    for (int nId : {ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED,
                    ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_TIER_UNCHANGED_CLICK}) {
        Create();
        StartUp(RagsLogin("[4, 2, 0]"), "");
        // Outside Idle the click only changes the manual tier.
        m_upGame->ForceState(Game::eGameStatePick);
        // The result -1 reports that no play was started, yet the tier is kept as the manual
        // value.
        EXPECT_EQ(m_upGame->OnMessage(m_pStage, nId, CKtvVariant(1)), -1);
        EXPECT_EQ(m_upGame->GetRagsToRichesStorage()->GetGameRoundTierWithManualValue(), 1);
        EXPECT_TRUE(Requests().empty()) << nId;
        m_upGame->ForceState(Game::STATE_IDLE);
        m_upGame->GetTierSelector()->SetActiveTier(1, false, false);
        EXPECT_EQ(m_upGame->OnMessage(m_pStage, nId, CKtvVariant(1)), 0);
        EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_PLAY_SENT) << nId;
        EXPECT_EQ(Requests(), std::vector<std::string>{R"(play {"gameId":"ragstoriches","restoreState":"pick","tier":1})"})
            << nId;
    }
}

TEST_F(RagsToRichesPromotionGameTest, ALevelCostsTwoPlaysAndOnlyItsVisibleButtonsCount)
{
    StartUp(RagsLogin("[3, 0, 1]"), R"({"tier": 0})");
    m_settings.SetValue(Game::SETTINGS_KEY_HIDE_GAMEINFOPOPUP, CKtvVariant(true));
    // The rules popup holds back the first Idle, so this message is what lets the play for tier 0
    // go out with the next delivery.
    m_upGame->OnMessage(m_pStage, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_INFO_POPUP_HIDDEN, CKtvVariant());
    DeliverPosted();
    ASSERT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_PLAY_SENT);
    // Buttons of a level not yet open do nothing.
    EXPECT_EQ(ClickItem(0, 1), -1);
    // An answer without target or result only opens a level: position 0 gives level 0, and tier 0
    // drops from 3 tokens to 2.
    m_upGame->Handle(RagsPlay(R"({"tier": 0, "reachedPosition": 0, "tokensAvailable": [2, 0, 1]})"));
    EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_PLAY_RECEIVED);
    DeliverPosted();
    ASSERT_EQ(m_upGame->GetCurrentGameState(), Game::eGameStatePick);
    EXPECT_TRUE(Level(0).pContainer->GetVisible());
    EXPECT_EQ(ButtonsShown(0), (std::vector<bool>{true, true, true}));
    // A button of another level, or a hidden one, does nothing.
    EXPECT_EQ(ClickItem(1, 0), -1);
    // The game is in Pick and the level is the right one, so the refusal can come only from the
    // button being hidden. It is shown again for the click that counts.
    Level(0).vecItemButtons[2]->SetVisible(false);
    EXPECT_EQ(ClickItem(0, 2), -1);
    Level(0).vecItemButtons[2]->SetVisible(true);
    EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::eGameStatePick);
    // The accepted click stores the item, changes the state and hides all three buttons before it
    // returns, which leaves no gap for a second click.
    EXPECT_EQ(ClickItem(0, 2), 0);
    EXPECT_EQ(m_upGame->GetSelectedItem(), 2);
    EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_PLAY_SENT);
    EXPECT_EQ(ButtonsShown(0), (std::vector<bool>{false, false, false}));
    // A second click while the answer is awaited sends nothing more.
    EXPECT_EQ(ClickItem(0, 1), -1);
    // The whole list is compared, so the refused clicks are shown to have sent nothing. The
    // restore state "pick" is stored between the two plays, and target 2 is the index of the
    // clicked button.
    EXPECT_EQ(Requests(), (std::vector<std::string>{
                              R"(play {"gameId":"ragstoriches","restoreState":"pick","tier":0})",
                              R"(setRestoreState {"promogameId":"ragstoriches","restoreState":"pick","tier":0})",
                              R"(play {"gameId":"ragstoriches","restoreState":"play","target":2,"tier":0})",
                          }));
}

TEST_F(RagsToRichesPromotionGameTest, AWinningPickClimbsToTheNextLevel)
{
    StartUp(RagsLogin("[3, 0, 1]"), "");
    // The launch named no tier, so this click opens the round.
    m_upGame->OnMessage(m_pStage, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED, CKtvVariant(0));
    m_upGame->Handle(RagsPlay(R"({"tier": 0, "reachedPosition": 0})"));
    DeliverPosted();
    ASSERT_EQ(m_upGame->GetCurrentGameState(), Game::eGameStatePick);
    ASSERT_EQ(ClickItem(0, 1), 0);
    m_upGame->Handle(RagsPlay(R"({"tier": 0, "target": 1, "result": "win", "newPosition": 1, "reachedPosition": 1,
                                  "wins": [false, true, false]})"));
    DeliverPosted();
    ASSERT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_PLAY);
    // The picked item, then the items that would have lost, each revealed when the one before has ended.
    EXPECT_EQ(Stop(Level(0).vecItemResults[1]), 0);
    // Items 0 and 2 are the losing ones here. The end of item 2 moves the game on, without a stop
    // for item 0.
    EXPECT_EQ(Stop(Level(0).vecItemResults[2]), 0);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(Level(0).vecItemResults[i]->GetVisible()) << i;
    EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::eGameStateLevelTransition);
    // The transition is left through a posted message, so the state before and after it can be
    // checked separately.
    DeliverPosted();
    EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::eGameStatePick);
    EXPECT_EQ(m_upGame->GetCurrentLevel(), 1);
    EXPECT_FALSE(Level(0).pContainer->GetVisible());
    EXPECT_EQ(ButtonsShown(1), (std::vector<bool>{true, true}));
}

TEST_F(RagsToRichesPromotionGameTest, ALateAnswerIsAnnouncedOnce)
{
    StartUp(RagsLogin("[0, 2, 0]"), "");
    m_upGame->OnMessage(m_pStage, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED, CKtvVariant(1));
    ASSERT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_PLAY_SENT);
    libzarn::IDisplayObject* pTimer = m_upGame->TimerObject();
    ASSERT_NE(pTimer, nullptr);
    // The tick is handed over directly, so the test does not wait for the real delay.
    EXPECT_EQ(m_upGame->OnMessage(pTimer, libzarn::ZRM_STAGE_TIMER, CKtvVariant()), 0);
    EXPECT_EQ(InfobarText(), "ragstoriches.message.delayedWaitingForResponse");
    // A different text makes a repeated announcement visible: a second tick that wrote it again
    // would replace "other".
    m_upGame->GetInfobar()->SetText("other", 0, false);
    m_upGame->OnMessage(pTimer, libzarn::ZRM_STAGE_TIMER, CKtvVariant());
    EXPECT_EQ(InfobarText(), "other");
    // Lateness does not give up the play; the game goes on waiting for the answer.
    EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_PLAY_SENT);
}

TEST_F(RagsToRichesPromotionGameTest, TheRoundIsFinishedWithItsOwnTier)
{
    StartUp(RagsLogin("[3, 0, 1]"), "");
    // The selector shows tier 2 while the round in play is of tier 0.
    m_upGame->GetTierSelector()->SetActiveTier(2, false, false);
    // Parsing straight into the storage sets the round's tier to 0 without moving the selector, so
    // the two differ and the request shows which one is used.
    ASSERT_EQ(m_upGame->GetRagsToRichesStorage()->Parse(RagsPlay(R"({"tier": 0, "target": 1, "ended": true})")), 0);
    EXPECT_EQ(m_upGame->OnMessage(m_pStage, ketra_ragstoriches::ZRM_RAGSTORICHES_ROUND_RESULT_SHOWN, CKtvVariant()), 0);
    EXPECT_EQ(Requests(), std::vector<std::string>{R"(finishGame {"promogameId":"ragstoriches","tier":0})"});
    // Finishing clears the round's tier to -1, so it cannot be taken for the tier of a later
    // round.
    EXPECT_EQ(m_upGame->GetRagsToRichesStorage()->GetGameRoundTier(), -1);
}

TEST_F(RagsToRichesPromotionGameTest, ThePromotionGamesListRefreshesOnlyWhenItNamesTheGame)
{
    StartUp(RagsLogin("[3, 0, 1]"), "");
    struct SCase {
        const char* pszPayload;
        int nResult;
    };
    // Only an array that contains the game's id counts, at whatever position. The bare string
    // "ragstoriches" is refused although it matches, because it is not a list.
    const SCase aCases[] = {{R"(["penalty"])", -1}, {R"([])", -1}, {R"("ragstoriches")", -1}, {R"(["penalty", "ragstoriches"])", 0}};
    for (const SCase& c : aCases) {
        EXPECT_EQ(m_upGame->OnMessage(m_pStage, 108728, RagsJson(c.pszPayload)), c.nResult) << c.pszPayload;
        // The state stays Idle in the accepted case too, so a refresh does not start a round.
        EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_IDLE) << c.pszPayload;
    }
}

} // namespace
} // namespace ktvpokertest
