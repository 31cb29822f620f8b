// The wheel game on the headless framework with the recording provider: a round from Idle through the spin, the
// win highlight and the ticket; several results with their level-ups and restore states; the restore of an
// unfinished round by its restore state; refused, timed-out and malformed plays; the info popup and its setting;
// the tier display; the ends of animations outside their states.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameInfoPopup.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameTierSelectorCtrl.h"
#include "pokerlib/game/promo/zentrix21/CZentrix21PromoGameDataStorage.h"
#include "framework/tests/support/CFakeSoundsManager.h"
#include "pokerlib/tests/game/promo/support/CZentrix21GameSuite.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/tests/support/WindowMessagesDrain.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"
#include "shared/json/KtvJsonFunctions.h"

namespace ktvpokertest {
namespace {

using ketra_zentrix21::CZentrix21PromotionGame;

// The tests write states as numbers: 3 is the unfinished-round box, 5 Idle, 6 waiting for the play
// answer, 8 the technical box, 9 the spin, 13 the highlighted win, 14 the win being shown and 15
// the win on the ticket. Results count from 1 and sectors from 0, so result 4 is Sector(3). Timer
// and animation ends are handed to the game directly, so a test steps through a round without
// waiting for real time.
class Zentrix21PromotionGameTest : public CZentrix21GameSuite {};

// The fake sounds manager that also keeps the pauses and resumes.
class CZentrix21Sounds : public ktvtest::CFakeSoundsManager {
public:
    // Only the call is recorded, with no call to the base class, and true reports success to the
    // game. The event text starts with the verb so that a test can check the kind of call without
    // knowing the id.
    bool PauseSound(long long llId) override
    {
        m_vecEvents.push_back("pause " + std::to_string(llId));
        return true;
    }
    bool ResumeSound(long long llId) override
    {
        m_vecEvents.push_back("resume " + std::to_string(llId));
        return true;
    }
    // The names played since the last call, then cleared.
    std::vector<std::string> TakePlayed()
    {
        // The base class's list isn't emptied; m_nTaken just moves to its end. After two plays the
        // first call returns both names and sets m_nTaken to 2, and the next returns an empty list
        // unless something else was played. Plays() therefore still shows the whole history.
        std::vector<std::string> vec;
        const auto vecPlays = Plays();
        for (size_t i = m_nTaken; i < vecPlays.size(); ++i)
            vec.push_back(vecPlays[i].assetId);
        m_nTaken = vecPlays.size();
        return vec;
    }
    std::vector<std::string> m_vecEvents;

private:
    size_t m_nTaken = 0;
};

TEST_F(Zentrix21PromotionGameTest, ARoundGoesFromTheSpinToTheTicketAndFinishesOnce)
{
    StartUp();
    ASSERT_EQ(m_upGame->GetCurrentGameState(), 5);
    ASSERT_NE(m_upGame->GetSpinButton(), nullptr);
    EXPECT_TRUE(m_upGame->GetSpinButton()->GetVisible());
    EXPECT_EQ(m_upGame->GetWheelTier(), 0);
    Spin();
    ASSERT_EQ(m_upGame->GetCurrentGameState(), 6);
    EXPECT_FALSE(m_upGame->GetSpinButton()->GetVisible());
    // Handle gives 0 for an accepted answer. The failing plays further down expect 1 for a refused
    // answer and 2 for a result that doesn't fit the wheel.
    ASSERT_EQ(m_upGame->Handle(WheelPlay("[4]")), 0);
    ASSERT_EQ(m_upGame->GetCurrentGameState(), 9);
    EXPECT_EQ(m_upGame->GetAwaitedWinHighlight(), Sector(3).highlight.pObject);
    PlayOutWin();
    // The last result with a prize: its ticket, then the prize's two lines on it.
    EXPECT_TRUE(Sector(3).ticket.pObject->GetVisible());
    EXPECT_TRUE(Sector(3).pShadowTextImage->GetVisible());
    // Ended gives 0 when the game takes the animation's end, and this end moves the round from
    // showing the win to the ticket state. In the spin state the same end gives -1.
    EXPECT_EQ(Ended(Sector(3).ticket.pObject), 0);
    ASSERT_EQ(m_upGame->GetCurrentGameState(), 15);
    const auto* pSet = m_upGame->GetCurrentGameStageRecord();
    // The prize is one string with a line break: the part before it goes to the main text, the
    // part after it to the second field.
    EXPECT_EQ(std::string(pSet->pTicketTextMain->GetText()), "10 EUR");
    EXPECT_EQ(std::string(pSet->pTicketTextRest->GetText()), "ticket");
    EXPECT_TRUE(pSet->ticketText.pObject->GetVisible());
    EXPECT_EQ(Ended(pSet->ticketText.pObject), 0);
    EXPECT_EQ(m_upGame->GetCurrentGameState(), 5);
    // A second end of the ticket text (a restored animation) finishes nothing more.
    EXPECT_EQ(Ended(pSet->ticketText.pObject), 0);
    EXPECT_EQ(Requests("finishGame"), 1);
    // The order matters as well as the content: each entry names the step an interrupted round
    // would resume at, and its last digit is the spin's index from 0. The first one is sent with
    // the play request itself.
    EXPECT_EQ(RestoreStates(), (std::vector<std::string>{"play:spin0", "setRestoreState:highlight0",
                                                         "setRestoreState:winshow0"}));
    EXPECT_TRUE(m_upGame->GetSpinButton()->GetVisible());
    // Back in Idle every light of every sector is out, the running lights' first frames included.
    for (int k = 0; k < 6; ++k) {
        const auto& sector = Sector(k);
        // A light may have no image, so the pointer is tested before its alpha is read.
        for (const auto* pLight : {&sector.highlight, &sector.edgeBottom, &sector.edgeLeft, &sector.edgeRight,
                                   &sector.running, &sector.running2})
            if (pLight->pImage) {
                EXPECT_EQ(pLight->pImage->GetAlpha(), 0.0f) << "sector " << k;
            }
    }
    EXPECT_EQ(m_spRecorder->WaitFor(ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_TOKENS_CHANGED, 1).size(), 1u);
}

TEST_F(Zentrix21PromotionGameTest, FurtherResultsLevelUpAndSpinFromThePreviousWinSector)
{
    StartUp();
    Spin();
    // Results 4, 2 and 6 are sectors 3, 1 and 5. The empty second argument is the prize, which
    // makes this a round without a win that ends by the timer and not by a ticket.
    ASSERT_EQ(m_upGame->Handle(WheelPlay("[4, 2, 6]", "")), 0);
    struct SStep {
        int nTier;
        int nStartSector;
    };
    // Each further result raises the tier by one and starts from the sector won before: spin 1
    // from sector 3 (result 4), spin 2 from sector 1 (result 2). -2 marks the first spin, whose
    // start has no fixed value and is compared with the one read before the loop.
    const SStep aSteps[] = {{0, -2}, {1, 3}, {2, 1}};
    int nFirstStart = m_upGame->GetStartSector();
    for (size_t n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(m_upGame->GetWheelTier(), aSteps[n].nTier);
        EXPECT_EQ(m_upGame->GetStartSector(), aSteps[n].nStartSector == -2 ? nFirstStart : aSteps[n].nStartSector);
        EXPECT_EQ(m_upGame->GetSpinCounter(), int(n));
        PlayOutWin();
        // The last result has no level-up after it, so the loop must stop before asking for the
        // level-up highlight.
        if (n == 2)
            break;
        // Another result follows: the level-up's last sector moves the round to the next spin.
        EXPECT_EQ(m_upGame->GetAwaitedLevelUpHighlight(), Sector(5).highlight.pObject);
        EXPECT_EQ(Ended(m_upGame->GetAwaitedLevelUpHighlight()), 0);
    }
    // The round won no prize: the no-win time ends it.
    EXPECT_EQ(m_upGame->TimerObject()->GetTimerSetValue(), m_upGame->GetConfig().llTimeShowNoWinSector);
    // The sender tells the game which timer ran out. Passing the module timer ends the no-win
    // display; the response timer is a separate object.
    m_upGame->OnMessage(m_upGame->TimerObject(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
    EXPECT_EQ(m_upGame->GetCurrentGameState(), 5);
    EXPECT_EQ(Requests("finishGame"), 1);
    // Three results with three states each make nine entries, the first of them from the play
    // request.
    EXPECT_EQ(RestoreStates(),
              (std::vector<std::string>{"play:spin0", "setRestoreState:highlight0", "setRestoreState:winshow0",
                                        "setRestoreState:spin1", "setRestoreState:highlight1", "setRestoreState:winshow1",
                                        "setRestoreState:spin2", "setRestoreState:highlight2",
                                        "setRestoreState:winshow2"}));
}

TEST_F(Zentrix21PromotionGameTest, AnUnfinishedRoundIsRestoredToItsStep)
{
    struct SCase {
        const char* pszRestore;
        int nState;
        int nTier;
        int nSpin;
        int nResultsLeft;
    };
    // The number in the restore state picks the result to resume at, and results before it are
    // dropped: "spin2" with three results leaves one, at tier 0 + 2. Numbers out of range are held
    // to the list, so 99 and 999 become 2, and -3 and -5 become 0. An empty state acts like
    // "showresult" and goes to the ticket of the last result.
    const SCase aCases[] = {
        {"spin2", 9, 2, 2, 1},      {"spin0", 9, 0, 0, 3},      {"highlight1", 13, 1, 1, 2},
        {"winshow1", 14, 1, 1, 2},  {"winshow2", 14, 2, 2, 1},  {"showresult", 15, 2, 2, 1},
        {"", 15, 2, 2, 1},          {"spin99", 9, 2, 2, 1},     {"spin-3", 9, 0, 0, 3},
        {"highlight-5", 13, 0, 0, 3}, {"winshow999", 14, 2, 2, 1},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszRestore);
        // A new game for each case, so no state, box or spin counter carries over from the one
        // before.
        Create(Zentrix21TestDefinitionText());
        StartUp(WheelLogin(R"(, "refresh": [{"restoreState": ")" + std::string(c.pszRestore) +
                           R"(", "tier": 0, "result": [4, 2, 6], "availablePrize": "m\nn"}])"));
        // The unfinished-round box: its button restores the round.
        ASSERT_NE(m_upGame->MessageBox(), nullptr);
        EXPECT_TRUE(m_upGame->MessageBox()->GetVisible());
        EXPECT_EQ(m_upGame->GetCurrentGameState(), 3);
        // The game stays in state 3 until this button is released; the restore state is applied
        // only then.
        m_upGame->MessageBox()->OnButtonReleased(0);
        EXPECT_EQ(m_upGame->GetCurrentGameState(), c.nState);
        EXPECT_EQ(m_upGame->GetWheelTier(), c.nTier);
        EXPECT_EQ(m_upGame->GetSpinCounter(), c.nSpin);
        EXPECT_EQ(m_upGame->GetWheelStorage()->GetResultsCount(), c.nResultsLeft);
        EXPECT_FALSE(m_upGame->GetWheelStorage()->IsBrokenGame());
        EXPECT_FALSE(m_upGame->GetSpinButton()->GetVisible());
        // The last result is 6, so the ticket belongs to Sector(5).
        if (c.nState == 15) {
            EXPECT_TRUE(Sector(5).ticket.pObject->GetVisible());
        }
        // A level-up is awaited only while another result follows: "winshow1" has two results
        // left, "winshow2" just its own.
        if (c.nState == 14 && c.nResultsLeft > 1) {
            EXPECT_NE(m_upGame->GetAwaitedLevelUpHighlight(), nullptr);
        }
    }
}

TEST_F(Zentrix21PromotionGameTest, AnUnfinishedRoundWithoutABoxGoesOnAtOnce)
{
    // The null entry in the refresh list is passed over and the round is taken from the second.
    // Its tier 1 is the base to which the spin index 0 is added, and result 2 is sector 1.
    StartUp(WheelLogin(R"(, "refresh": [null, {"restoreState": "highlight0", "tier": 1, "result": [2]}])"), true);
    EXPECT_EQ(m_upGame->GetCurrentGameState(), 13);
    EXPECT_EQ(m_upGame->GetWheelTier(), 1);
    EXPECT_EQ(m_upGame->GetWheelStorage()->GetWinSector(), 1);
}

TEST_F(Zentrix21PromotionGameTest, PlaysThatFailEndInTheTechnicalBox)
{
    struct SCase {
        const char* pszName;
        bool bRefuseSend;
        std::string strAnswer;
        int nParse;
        bool bTimeout;
    };
    // The wheel has six sectors, so results run from 1 to 6, and both 7 and 0 are rejected with 2.
    // Such an answer leaves the game waiting in state 6, which is why these cases also need the
    // time-out to reach the box. A refused send or a refused answer gets there at once.
    const SCase aCases[] = {
        {"refused send", true, "", 0, false},
        {"refused answer", false, R"({"tags": ["play", "error"], "payLoad": {"gameId": "zentrix21"}})", 1, false},
        {"time-out", false, "", 0, true},
        {"result off the wheel", false, "7", 2, true},
        {"result zero", false, "0", 2, true},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        Create(Zentrix21TestDefinitionText());
        StartUp();
        // Set after StartUp, so that the game first starts normally and the refusal meets the play
        // request.
        m_upGame->Provider()->m_bAnswer = !c.bRefuseSend;
        Spin();
        if (!c.strAnswer.empty()) {
            // Text that starts with a brace is a whole answer; anything else is a single result to
            // put in a list. The check for empty text above keeps front() valid.
            const CKtvVariant answer = c.strAnswer.front() == '{' ? WheelAnswer(c.strAnswer) : WheelPlay("[" + c.strAnswer + "]");
            EXPECT_EQ(m_upGame->Handle(answer), c.nParse);
        }
        if (c.bTimeout) {
            EXPECT_EQ(m_upGame->GetCurrentGameState(), 6);
            m_upGame->OnMessage(m_upGame->GetResponseTimerObject(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
        }
        EXPECT_EQ(m_upGame->GetCurrentGameState(), 8);
        EXPECT_TRUE(m_upGame->MessageBox()->GetVisible());
        // -1 means that there is no win sector: no failed play may leave one behind, not even a
        // result that was parsed and rejected.
        EXPECT_EQ(m_upGame->GetWheelStorage()->GetWinSector(), -1);
    }
}

TEST_F(Zentrix21PromotionGameTest, AnEmptyResultListShowsTheTechnicalBox)
{
    StartUp();
    Spin();
    // An empty list passes the parser, so unlike the other failures the state moves on to 9. The
    // technical box appears there, and no highlight keys are built because there is no sector to
    // spin to.
    ASSERT_EQ(m_upGame->Handle(WheelPlay("[]")), 0);
    EXPECT_EQ(m_upGame->GetCurrentGameState(), 9);
    EXPECT_TRUE(m_upGame->MessageBox()->GetVisible());
    EXPECT_TRUE(m_upGame->GetLastSpinKeys().vecHighlight.empty());
}

TEST_F(Zentrix21PromotionGameTest, InputOutsideIdleChangesNothing)
{
    StartUp();
    Spin();
    ASSERT_EQ(m_upGame->Handle(WheelPlay("[4]")), 0);
    ASSERT_EQ(m_upGame->GetCurrentGameState(), 9);
    // The spin button, a tier change and the ticket's ends are consumed and do nothing in 9.
    Spin();
    EXPECT_EQ(m_upGame->OnMessage(m_pStage, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED, CKtvVariant(2)), 0);
    EXPECT_EQ(Ended(m_upGame->GetCurrentGameStageRecord()->ticketText.pObject), 0);
    // The end of a sector's ticket is not taken in this state and gives -1, while the ticket
    // text's end above is taken and gives 0. Neither may move the round on.
    EXPECT_EQ(Ended(Sector(3).ticket.pObject), -1);
    EXPECT_EQ(m_upGame->GetCurrentGameState(), 9);
    EXPECT_EQ(m_upGame->GetWheelTier(), 0);
    // The single play is the one from the first Spin; the second click must not send another.
    EXPECT_EQ(Requests("play"), 1);
    EXPECT_EQ(Requests("finishGame"), 0);
}

TEST_F(Zentrix21PromotionGameTest, TheInfoPopupShowsOnFirstIdleUntilTheBoxIsTicked)
{
    StartUp();
    const auto& spPopup = m_upGame->GetInfoPopup();
    ASSERT_NE(spPopup, nullptr);
    EXPECT_TRUE(spPopup->GetVisible());
    EXPECT_TRUE(spPopup->IsCheckBoxActive());
    spPopup->Show(false);
    // The setting is written when the game receives this message, so it is passed in by hand after
    // the popup is hidden.
    m_upGame->OnMessage(m_pStage, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_INFO_POPUP_HIDDEN, CKtvVariant());
    CKtvVariant stored;
    ASSERT_TRUE(m_settings.GetValue(CZentrix21PromotionGame::SETTINGS_KEY_HIDE_GAMEINFOPOPUP, stored));
    EXPECT_EQ(stored.AsBool(), spPopup->GetCheckBoxSelectedState());
    // The info button shows it with the box inactive; closing it then stores nothing.
    m_settings.Set(CZentrix21PromotionGame::SETTINGS_KEY_HIDE_GAMEINFOPOPUP, CKtvVariant(true));
    m_upGame->OnMessage(m_pStage, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_INFO_BUTTON, CKtvVariant());
    EXPECT_TRUE(spPopup->GetVisible());
    EXPECT_FALSE(spPopup->IsCheckBoxActive());
    spPopup->Show(false);
    m_upGame->OnMessage(m_pStage, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_INFO_POPUP_HIDDEN, CKtvVariant());
    ASSERT_TRUE(m_settings.GetValue(CZentrix21PromotionGame::SETTINGS_KEY_HIDE_GAMEINFOPOPUP, stored));
    EXPECT_TRUE(stored.AsBool());
    // With the setting true the next launch shows no popup.
    Create(Zentrix21TestDefinitionText());
    StartUp();
    EXPECT_FALSE(m_upGame->GetInfoPopup()->GetVisible());
}

TEST_F(Zentrix21PromotionGameTest, ATierShowsItsPrizesColoursAndCover)
{
    StartUp();
    struct SCase {
        int nTier;
        bool bForce;
        int nShownTier;
        uint32_t uColor;
    };
    // Tier 2 is beyond the colour list: white; an unforced switch to the shown tier changes nothing.
    const SCase aCases[] = {{1, false, 1, 4278255360u}, {2, true, 2, 0xFFFFFFFFu}, {0, false, 0, 4278190335u}};
    // The colours are ARGB values in decimal: 4278255360 is 0xFF00FF00, opaque green, and
    // 4278190335 is 0xFF0000FF, opaque blue. The first case is unforced but still switches,
    // because tier 1 differs from the tier 0 shown at the start.
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.nTier);
        m_upGame->SwitchTearOnWheel(c.nTier, c.bForce);
        EXPECT_EQ(m_upGame->GetWheelTier(), c.nShownTier);
        for (int i = 0; i < 6; ++i) {
            TKtvString<char> strMain, strRest;
            // The expected texts come from the stored prize table, split by the storage's own
            // function, so the check follows the table for whichever tier is shown.
            ketra_zentrix21::CZentrix21PromoGameDataStorage::SplitPrizeName(
                m_upGame->GetWheelStorage()->GetPrizeTableItem(c.nShownTier, i), strMain, strRest);
            EXPECT_EQ(std::string(Sector(i).textMain.pTextField->GetText()), std::string(strMain));
            EXPECT_EQ(std::string(Sector(i).textRest.pTextField->GetText()), std::string(strRest));
            EXPECT_EQ(Sector(i).textMain.pTextField->GetColor().m_uARGB, c.uColor);
            EXPECT_FLOAT_EQ(Sector(i).highlight.pImage->GetAlpha(), 0.0f);
        }
    }
    // Unforced, the shown tier keeps what a highlight changed.
    Sector(2).highlight.pImage->SetAlpha(1.0f);
    m_upGame->SwitchTearOnWheel(0, false);
    EXPECT_FLOAT_EQ(Sector(2).highlight.pImage->GetAlpha(), 1.0f);
    // Forcing the tier already shown rebuilds its look and puts the highlight's alpha back to 0.
    m_upGame->SwitchTearOnWheel(0, true);
    EXPECT_FLOAT_EQ(Sector(2).highlight.pImage->GetAlpha(), 0.0f);
}

TEST_F(Zentrix21PromotionGameTest, ADefinitionWithoutSpiralPrefixesStillEndsTheRound)
{
    // These variables replace the suite's defaults and contain just the two spin limits, so there
    // is no spiral slice to wait for and no animation end that could leave state 13.
    Create(Zentrix21TestDefinitionText(R"({"timeMinSpinLimit": 1000, "timeMaxSpinLimit": 2500})"));
    StartUp();
    Spin();
    ASSERT_EQ(m_upGame->Handle(WheelPlay("[1]", "")), 0);
    EXPECT_EQ(Ended(m_upGame->GetAwaitedWinHighlight()), 0);
    ASSERT_EQ(m_upGame->GetCurrentGameState(), 13);
    EXPECT_EQ(m_upGame->GetAwaitedSpiralSlice(), nullptr);
    // The module timer stands in for the spiral, then for the no-win time.
    m_upGame->OnMessage(m_upGame->TimerObject(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
    ASSERT_EQ(m_upGame->GetCurrentGameState(), 14);
    m_upGame->OnMessage(m_upGame->TimerObject(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
    EXPECT_EQ(m_upGame->GetCurrentGameState(), 5);
    EXPECT_EQ(Requests("finishGame"), 1);
}

TEST_F(Zentrix21PromotionGameTest, SettingsAreHeldToTheirRanges)
{
    struct SCase {
        std::string strVariables;
        int nMin, nMax, nBattlesMin, nBattlesMax;
        float fRotations, fMinSpeed;
    };
    // Values outside their range are corrected in different ways. A minimum of 900 rises to 1000,
    // and the two maxima that don't fit, 1500 and 20000, come out 1000 above the minimum, as 2000
    // and 4000. Battles are held to 20 at most, and [0, -4] becomes 1 to 2. Rotations are held
    // between 0.5 and 20. A minimum speed of 0.95 falls back to the default 0.3, and a battle list
    // of three numbers to the default 1 to 4.
    const SCase aCases[] = {
        {"{}", 2000, 5000, 1, 4, 1.0f, 0.3f},
        {R"({"timeMinSpinLimit": 900, "timeMaxSpinLimit": 1500})", 1000, 2000, 1, 4, 1.0f, 0.3f},
        {R"({"timeMinSpinLimit": 3000, "timeMaxSpinLimit": 20000})", 3000, 4000, 1, 4, 1.0f, 0.3f},
        {R"({"numberOfBattles": [0, -4], "spinSlowdownRotations": 0.1, "spinSlowdownMinSpeed": 0.95})", 2000, 5000, 1,
         2, 0.5f, 0.3f},
        {R"({"numberOfBattles": [3, 1000000000], "spinSlowdownRotations": 1000000})", 2000, 5000, 3, 20, 20.0f, 0.3f},
        {R"({"numberOfBattles": [2, 3, 4], "spinSlowdownMinSpeed": 0.5})", 2000, 5000, 1, 4, 1.0f, 0.5f},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.strVariables);
        Create(Zentrix21TestDefinitionText(c.strVariables));
        StartUp();
        // The reference points into the current game, so it is taken anew after each Create.
        const auto& config = m_upGame->GetConfig();
        EXPECT_EQ(config.nTimeMinSpinLimit, c.nMin);
        EXPECT_EQ(config.nTimeMaxSpinLimit, c.nMax);
        EXPECT_EQ(config.nBattlesMin, c.nBattlesMin);
        EXPECT_EQ(config.nBattlesMax, c.nBattlesMax);
        EXPECT_FLOAT_EQ(config.fSpinSlowdownRotations, c.fRotations);
        EXPECT_FLOAT_EQ(config.fSpinSlowdownMinSpeed, c.fMinSpeed);
    }
}

TEST_F(Zentrix21PromotionGameTest, SoundsFollowTheRoundTheMuteSettingAndTheStagesShowing)
{
    CZentrix21Sounds sounds;
    // Set before StartUp, because the ambient sound starts during it and would otherwise not be
    // recorded.
    m_upGame->UseSounds(&sounds);
    StartUp();
    using Names = std::vector<std::string>;
    EXPECT_EQ(sounds.TakePlayed(), Names{"ketra_zentrix21_ambient0"});
    ASSERT_TRUE(sounds.Plays().front().loop);
    // The ambient sound is the first one played and has the id 1, which the list of stops is
    // compared with after muting.
    const long long llAmbient = 1;
    // Muting through the settings stops the ambient sound; un-muting starts it again, and only it.
    CKtvVariant muted;
    muted.Reset(CKtvVariant::Type::MAP);
    muted.AddToMap("zentrix21SoundsMuted", true);
    // The game acts on the settings message but still returns -1, so the message doesn't count as
    // consumed.
    EXPECT_EQ(m_upGame->OnMessage(nullptr, 108694, muted), -1);
    EXPECT_EQ(sounds.Stops(), std::vector<long long>{llAmbient});
    muted.AddToMap("zentrix21SoundsMuted", false);
    m_upGame->OnMessage(nullptr, 108694, muted);
    EXPECT_EQ(sounds.TakePlayed(), Names{"ketra_zentrix21_ambient0"});
    Spin();
    EXPECT_EQ(sounds.TakePlayed(), Names{"ketra_zentrix21_spin_click"});
    ASSERT_EQ(m_upGame->Handle(WheelPlay("[4]")), 0);
    EXPECT_EQ(sounds.TakePlayed(), Names{"ketra_zentrix21_spin"});
    m_upGame->OnMessage(m_pStage, ketra_zentrix21::ZRM_ZENTRIX21_ANIMATION_ANTICIPATION, CKtvVariant());
    EXPECT_EQ(sounds.TakePlayed(), (Names{"ketra_zentrix21_anticipationLoop", "ketra_zentrix21_spin_riser"}));
    // This message names its sound in the payload, so the game plays whichever asset the animation
    // asks for.
    CKtvVariant battle;
    battle.Reset(CKtvVariant::Type::MAP);
    battle.AddToMap("soundId", "ketra_zentrix21_battle2");
    m_upGame->OnMessage(m_pStage, ketra_zentrix21::ZRM_ZENTRIX21_ANIMATION_SOUND, battle);
    EXPECT_EQ(sounds.TakePlayed(), Names{"ketra_zentrix21_battle2"});
    // The win highlight stops the anticipation and the riser before its own sound.
    const size_t nStopsBefore = sounds.Stops().size();
    Ended(m_upGame->GetAwaitedWinHighlight());
    EXPECT_EQ(sounds.TakePlayed(), Names{"ketra_zentrix21_spin_end"});
    EXPECT_EQ(sounds.Stops().size(), nStopsBefore + 2);
    // Hiding the stages pauses the ambient sound and stops the effects; showing them resumes it.
    m_upGame->ShowGameModuleStages(false);
    m_upGame->ShowGameModuleStages(true);
    ASSERT_EQ(sounds.m_vecEvents.size(), 2u);
    // rfind with position 0 tests whether the text starts with the word. The id is left open,
    // since the ambient sound was started again after the mute.
    EXPECT_EQ(sounds.m_vecEvents[0].rfind("pause ", 0), 0u);
    EXPECT_EQ(sounds.m_vecEvents[1].rfind("resume ", 0), 0u);
    EXPECT_EQ(sounds.Stops().size(), nStopsBefore + 3);
    // The game belongs to the fixture and outlives the local sounds object, so its pointer is
    // taken back before that object is destroyed.
    m_upGame->UseSounds(nullptr);
}

} // namespace
} // namespace ktvpokertest
