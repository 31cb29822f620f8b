// The penalty module on a headless stage: its definition values, Idle after the login with the zones, start button
// and status text, the play request, clicks that come in the wrong state, the ambient sound and the mute setting,
// the info popup by its setting, the restore state sent once per position, the round finished with its own tier,
// and the stage resize's formulas.

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <string>
#include <vector>

#include "client/games/penalty/CKtvPenaltyGameInfoPopup.h"
#include "client/games/penalty/CKtvPenaltyPromoGameDataStorage.h"
#include "client/games/penalty/PenaltyGameMessageIds.h"
#include "client/tests/games/penalty/support/CPenaltyGameSuite.h"
#include "framework/displayobj/scene3d/C3DSceneDisplayObject.h"
#include "framework/tests/support/CFakeSoundsManager.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameInfobarCtrl.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameTierSelectorCtrl.h"
#include "shared/json/KtvJsonFunctions.h"

namespace ktvpokertest {
namespace {

using Game = ketra_penalty::CKtvPenaltyPromotionGame;

// Adds nothing to the suite; it gives the tests below their own group name.
class PenaltyPromotionGameTest : public CPenaltyGameSuite {};

// A plain TEST without the fixture: the game has no stage and no definition here, so these are the
// values it holds from construction on.
TEST(PenaltyPromotionGameConstructionTest, HandsItsValuesToTheBase)
{
    Game game;
    EXPECT_EQ(std::string(game.GetPromotionGameId()), "penalty");
    EXPECT_EQ(std::string(Game::GetPenaltyPromotionGameModuleName()), "penalty");
    // -1 stands for none in zones, sound handle and ambient position, since zone 0 and position 0
    // are real values.
    EXPECT_EQ(game.GetSelectedKickZone(), -1);
    EXPECT_EQ(game.GetLastKickZone(), -1);
    EXPECT_EQ(game.GetAmbientSoundHandle(), -1);
    EXPECT_EQ(game.GetAmbientPosition(), -1);
    // The length that stays in force unless the definition brings a number of its own; the next
    // test reads 700 from one.
    EXPECT_EQ(game.GetWhistleSoundLengthMs(), 500);
    EXPECT_TRUE(game.SendCollect() == false);
    EXPECT_NE(Game::CreatePenaltyPromotionGameModule(), nullptr);
}

// Each value is taken whole or not at all. In [40, "x"] the valid 40 is dropped along with the bad
// item, and a list of one or three numbers leaves both places at 0.
TEST_F(PenaltyPromotionGameTest, ReadsItsDefinitionValues)
{
    struct SCase {
        const char* pszVariables;
        float afMin[2], afMax[2];
        int anOffset[2];
        int nWhistle;
        // The number of idle animations read. A plain text in place of the list counts as 0, not
        // as a list of one.
        size_t nIdle;
    };
    const SCase aCases[] = {
        {R"({"designed_stage_min_fov": [40, 30], "designed_stage_max_fov": [60.5, 50],
             "desgned_stage_resize_background_yoffset": [10, 20], "ketra_penalty_whistle_sound_length": 700,
             "goalie_idle_animations": ["a", "b", "c"]})",
         {40, 30}, {60.5f, 50}, {10, 20}, 700, 3},
        // Lists of another length are ignored; a missing whistle length keeps 500 ms.
        {R"({"designed_stage_min_fov": [40], "designed_stage_max_fov": [1, 2, 3],
             "desgned_stage_resize_background_yoffset": [10, 20, 30]})",
         {0, 0}, {0, 0}, {0, 0}, 500, 0},
        {R"({"designed_stage_min_fov": [40, "x"], "desgned_stage_resize_background_yoffset": "10",
             "ketra_penalty_whistle_sound_length": "long", "goalie_idle_animations": "idle"})",
         {0, 0}, {0, 0}, {0, 0}, 500, 0},
    };
    for (const SCase& c : aCases) {
        // The rows need a new game each time: the second and third expect the defaults after the
        // first has set values.
        Create(PenaltyTestDefinitionText(c.pszVariables));
        StartUp();
        for (int i = 0; i < 2; ++i) {
            EXPECT_FLOAT_EQ(m_upGame->GetDesignedMinFov()[i], c.afMin[i]) << c.pszVariables;
            EXPECT_FLOAT_EQ(m_upGame->GetDesignedMaxFov()[i], c.afMax[i]) << c.pszVariables;
            EXPECT_EQ(m_upGame->GetBackgroundYOffset()[i], c.anOffset[i]) << c.pszVariables;
        }
        EXPECT_EQ(m_upGame->GetWhistleSoundLengthMs(), c.nWhistle) << c.pszVariables;
        EXPECT_EQ(ktvpokerlib::dbread::VectorSize(&m_upGame->GetGoalieIdleAnimations()), c.nIdle) << c.pszVariables;
    }
}

// The assets' done notice can come addressed and broadcast: the second one builds nothing again.
TEST_F(PenaltyPromotionGameTest, ASecondAssetsNoticeBeforeTheLayoutsEndBuildsTheLayoutOnce)
{
    // The loading is driven by hand here and not by StartUp, because the test has to stop between
    // the assets' notice and the layout's.
    CKtvVariant params = PenaltyJson(R"({"promoGameData": {"tier": 0}, "pokerAppParams": {"language": "en_US"}})");
    ASSERT_TRUE(m_upGame->Load({}, &params));
    // The notices are given in loading order. The assets' notice is the last of them and the one
    // that builds the layout stage and the goal scene.
    for (int nId : {ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LOADED, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_READY_TO_USE,
                    ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LANGUAGE_LOADED,
                    ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_ASSETS_LOADED})
        m_upGame->OnMessage(m_pStage, nId, CKtvVariant());
    libzarn::CStage* pLayout = m_upGame->GetLayoutStage();
    // Without this check the comparison below would also hold for two null pointers.
    ASSERT_NE(pLayout, nullptr);
    // Child count, layout stage and object set are noted before the repeated notice, so a second
    // build would show as another number or another pointer.
    const int nChildren = m_pStage->GetChildrenCount();
    const auto* pObjects = m_upGame->GetCurrentGameStageObjects();
    m_upGame->OnMessage(m_pStage, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_ASSETS_LOADED, CKtvVariant());
    EXPECT_EQ(m_upGame->GetLayoutStage(), pLayout) << "no second layout stage";
    EXPECT_EQ(m_pStage->GetChildrenCount(), nChildren) << "no second goal scene";
    EXPECT_EQ(m_upGame->GetCurrentGameStageObjects(), pObjects);
    // The layout's notice ends the loading; up to here the game still counts as loading.
    m_upGame->OnMessage(m_pStage, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LAYOUT_CREATED, CKtvVariant());
    EXPECT_FALSE(m_upGame->IsLoading());
    const auto& vecRequests = m_upGame->Provider()->Requests();
    // Counted by operation over the whole start, so requests of other kinds do not disturb the
    // result.
    EXPECT_EQ(std::count_if(vecRequests.begin(), vecRequests.end(),
                            [](const auto& request) { return request.strOperation == "login"; }),
              1)
        << "one login";
}

// State 5 is Idle. The later tests compare with 6 for a play that was sent, 7 for its answer
// received and 8 for a play that failed.
TEST_F(PenaltyPromotionGameTest, ALoginAnswerBringsIdleWithZonesAndTheKickText)
{
    StartUp();
    ASSERT_EQ(m_upGame->GetCurrentGameState(), 5);
    const auto* pSet = m_upGame->GetCurrentGameStageObjects();
    ASSERT_NE(pSet, nullptr);
    // Six zones with the indexes 0 to 5, and one mark for each. The index is what ClickZone takes
    // and what "play" sends as its target.
    EXPECT_EQ(pSet->vecKickButtons.size(), 6u);
    EXPECT_EQ(pSet->vecSelectedMarks.size(), 6u);
    EXPECT_NE(pSet->pScene, nullptr);
    EXPECT_NE(pSet->pBall, nullptr);
    EXPECT_TRUE(pSet->HasNet());
    EXPECT_EQ(MarksShown(), std::vector<bool>(6, false));
    ASSERT_NE(m_upGame->GetStartButton(), nullptr);
    // The button exists from the start but stays hidden until a zone is selected.
    EXPECT_FALSE(m_upGame->GetStartButton()->GetVisible());
    ASSERT_NE(m_upGame->GetInfobar(), nullptr);
    EXPECT_EQ(std::string(m_upGame->GetInfobar()->GetLastTextId()), "[penalty]:penalty.message.kickinfo");
    ASSERT_NE(m_upGame->GetTierSelector(), nullptr);
    EXPECT_EQ(m_upGame->GetTierSelector()->GetActiveTier(), 0);
    EXPECT_TRUE(m_upGame->GetTierSelector()->IsEnabled());
}

// The clicks go to one game in a row, so each must also take away the mark of the click before:
// after zone 2 and then 5 only mark 5 is left.
TEST_F(PenaltyPromotionGameTest, AZoneClickSelectsItAndShowsTheStartButton)
{
    StartUp();
    const struct {
        int nZone;
        std::vector<bool> vecMarks;
    } aClicks[] = {
        {2, {false, false, true, false, false, false}},
        {5, {false, false, false, false, false, true}},
        {0, {true, false, false, false, false, false}},
    };
    for (const auto& click : aClicks) {
        EXPECT_EQ(ClickZone(click.nZone), 0);
        EXPECT_EQ(m_upGame->GetCurrentGameState(), 5);
        EXPECT_EQ(m_upGame->GetSelectedKickZone(), click.nZone);
        EXPECT_EQ(MarksShown(), click.vecMarks) << click.nZone;
        EXPECT_TRUE(m_upGame->GetStartButton()->GetVisible());
        EXPECT_EQ(std::string(m_upGame->GetInfobar()->GetLastTextId()),
                  "[penalty]:penalty.message.status_startgameround");
    }
    // Selecting a zone is local to the game. The list starts empty after StartUp, so the login is
    // not part of it.
    EXPECT_TRUE(Requests().empty());
}

// Sending depends on a selected zone and on the state. Both the button and a direct SendPlay stop
// when no zone is chosen.
TEST_F(PenaltyPromotionGameTest, StartSendsOnePlayForTheSelectedZone)
{
    StartUp();
    // Without a zone nothing is sent and Idle stays.
    EXPECT_EQ(PressStart(), 0);
    // Called directly, past the button, to show that SendPlay checks the zone itself.
    EXPECT_FALSE(m_upGame->SendPlay());
    EXPECT_EQ(m_upGame->GetCurrentGameState(), 5);
    EXPECT_TRUE(Requests().empty());
    ClickZone(3);
    EXPECT_EQ(PressStart(), 0);
    EXPECT_EQ(m_upGame->GetCurrentGameState(), 6);
    // The target is the zone index that was clicked and the tier is the selector's active one. The
    // whole text is compared, so an added or renamed key fails the test.
    EXPECT_EQ(Requests(), std::vector<std::string>{R"(play {"gameId":"penalty","restoreState":"play","target":3,"tier":0})"});
    EXPECT_FALSE(m_upGame->GetStartButton()->GetVisible());
    EXPECT_FALSE(m_upGame->GetTierSelector()->IsEnabled());
    // While the answer is awaited the zones are hidden, the start button too, and the tier
    // selector is disabled, so the player cannot change what was sent.
    for (libzarn::IDisplayObject* p : m_upGame->GetCurrentGameStageObjects()->vecKickButtons)
        EXPECT_FALSE(p->GetVisible());
    EXPECT_EQ(std::string(m_upGame->GetInfobar()->GetLastTextId()), "[penalty]:penalty.message.waitingPlayResponse");
}

// The state decides whether a click counts. Without that a queued click could swap the zone of a
// kick already sent, or spend a second kick.
TEST_F(PenaltyPromotionGameTest, ClicksWhileAKickIsUnderWayChangeNothing)
{
    StartUp();
    ClickZone(1);
    PressStart();
    ASSERT_EQ(m_upGame->GetCurrentGameState(), 6);
    // A zone click queued behind the start press, and a second press, neither leave PlaySent nor send again.
    EXPECT_EQ(ClickZone(4), 0);
    EXPECT_EQ(PressStart(), 0);
    EXPECT_FALSE(m_upGame->SendPlay());
    EXPECT_EQ(m_upGame->GetCurrentGameState(), 6);
    // Still the zone that was sent, not the 4 clicked afterwards.
    EXPECT_EQ(m_upGame->GetSelectedKickZone(), 1);
    ASSERT_EQ(m_upGame->Handle(PenaltyPlay(R"({"tier": 0, "target": 1, "result": "win", "newPosition": 1,
                                               "reachedPosition": 1, "tokensAvailable": [2, 0, 1]})")),
              0);
    EXPECT_EQ(m_upGame->GetCurrentGameState(), 7);
    // The answer does not open the zones again; they stay without effect in state 7 as well.
    EXPECT_EQ(ClickZone(2), 0);
    EXPECT_EQ(m_upGame->GetCurrentGameState(), 7);
    EXPECT_EQ(Requests().size(), 1u);
}

TEST_F(PenaltyPromotionGameTest, APlayAnswerReachesPlayReceivedAndReportsTheKicks)
{
    StartUp();
    ClickZone(2);
    PressStart();
    // Drops what the start and the clicks recorded, so the one report expected below comes from
    // the play answer.
    m_spRecorder->Clear();
    ASSERT_EQ(m_upGame->Handle(PenaltyPlay(R"({"gameId": "penalty", "tier": 0, "target": 2, "result": "loose",
                                               "newPosition": 0, "tokensAvailable": [2, 0, 1]})")),
              0);
    EXPECT_EQ(m_upGame->GetCurrentGameState(), 7);
    EXPECT_EQ(m_upGame->GetTierSelector()->GetActiveTier(), 0);
    const auto vecReports = m_spRecorder->WaitFor(ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_TOKENS_CHANGED, 1);
    ASSERT_EQ(vecReports.size(), 1u);
    // The report carries the full list of kicks for the tiers, not just the tier that was played,
    // along with the game's id.
    EXPECT_EQ(std::string(KtvJsonStringify(vecReports[0].payload, false).c_str()),
              R"({"data":{"tokensAvailable":[2,0,1]},"gameId":"penalty"})");
}

// Handle passes on the storage's result for a refused answer, 1, and the game leaves the waiting
// state for 8.
TEST_F(PenaltyPromotionGameTest, AnErrorAnswerToThePlayGoesToPlayFailed)
{
    StartUp();
    ClickZone(0);
    PressStart();
    EXPECT_EQ(m_upGame->Handle(PenaltyJson(R"({"tags": ["play", "error"], "payLoad": {"gameId": "penalty"}})")), 1);
    EXPECT_EQ(m_upGame->GetCurrentGameState(), 8);
}

// With no kick in any tier Idle would offer zones that cannot be played, so the login ends in a
// message box instead.
TEST_F(PenaltyPromotionGameTest, NoKicksLeftShowsTheNoKicksBox)
{
    StartUp(PenaltyLogin("[0, 0, 0]"));
    EXPECT_NE(m_upGame->GetCurrentGameState(), 5);
    ASSERT_NE(m_upGame->MessageBox(), nullptr);
    EXPECT_TRUE(m_upGame->MessageBox()->IsShown());
}

// Idle is entered again by every zone click, so the request is tied to the reached position: it
// goes out when the position differs from the one stored last.
TEST_F(PenaltyPromotionGameTest, TheIdleRestoreStateGoesOutOncePerReachedPosition)
{
    StartUp();
    ClickZone(2);
    PressStart();
    ASSERT_EQ(m_upGame->Handle(PenaltyPlay(R"({"tier": 0, "target": 2, "result": "win", "newPosition": 1,
                                               "reachedPosition": 1})")),
              0);
    // The case needs a round that goes on; position 1 is not the top of the tier's ladder.
    ASSERT_TRUE(m_upGame->GetPenaltyStorage()->IsPlayActionAvailable());
    // Jumps straight to Idle and so leaves out the kick and the win show, which play no part in
    // what is sent.
    m_upGame->ChangeGameState(5);
    ASSERT_EQ(m_upGame->GetCurrentGameState(), 5);
    // The zone clicks of the next kick re-enter Idle.
    ClickZone(1);
    ClickZone(4);
    // This request names the game under "promogameId", whereas "play" uses "gameId".
    const std::string strRestore = R"(setRestoreState {"promogameId":"penalty","restoreState":"idle","tier":0})";
    // Idle was entered three times, by the state change and two clicks, and one restore request
    // stands after the play.
    EXPECT_EQ(Requests(), (std::vector<std::string>{
                              R"(play {"gameId":"penalty","restoreState":"play","target":2,"tier":0})", strRestore}));
    // The next goal reaches position 2: stored once more.
    PressStart();
    ASSERT_EQ(m_upGame->Handle(PenaltyPlay(R"({"tier": 0, "target": 4, "result": "win", "newPosition": 2,
                                               "reachedPosition": 2})")),
              0);
    m_upGame->ChangeGameState(5);
    ClickZone(0);
    const auto vecRequests = Requests();
    // Play and restore for position 1, then play and restore for position 2. The click on zone 0
    // adds nothing.
    ASSERT_EQ(vecRequests.size(), 4u);
    EXPECT_EQ(vecRequests[3], strRestore);
}

// The selector can move to another tier before the round is closed, so the finish request takes
// its tier from the stored round.
TEST_F(PenaltyPromotionGameTest, TheRoundIsFinishedWithItsOwnTier)
{
    StartUp(PenaltyLogin("[2, 1, 0]"));
    ASSERT_TRUE(m_upGame->GetTierSelector()->SetActiveTier(1, false, true));
    // The notice of the tier change is delivered by hand, so that the game plays the following
    // kick in tier 1.
    m_upGame->OnMessage(m_pStage, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED, CKtvVariant(1));
    ClickZone(3);
    PressStart();
    // The last kick of tier 1 is spent while tier 0 still has kicks, and the selector has moved on to tier 0.
    ASSERT_EQ(m_upGame->Handle(PenaltyPlay(R"({"tier": 1, "target": 3, "result": "loose", "newPosition": 0,
                                               "reachedPosition": 0, "tokensAvailable": [2, 0, 0]})")),
              0);
    ASSERT_TRUE(m_upGame->GetTierSelector()->SetActiveTier(0, false, false));
    // Selector and round now disagree, 0 against 1, and the request must name 1.
    EXPECT_TRUE(m_upGame->SendGameRoundFinish());
    const auto vecRequests = Requests();
    ASSERT_FALSE(vecRequests.empty());
    EXPECT_EQ(vecRequests.back(), R"(finishGame {"promogameId":"penalty","tier":1})");
    // Once reported, the round is dropped from the storage and its tier reads -1 again.
    EXPECT_EQ(m_upGame->GetPenaltyStorage()->GetGameRoundTier(), -1);
}

// The fake sounds manager that also keeps the pauses and resumes.
class CPenaltySounds : public ktvtest::CFakeSoundsManager {
public:
    // Counts the call and reports success in one step, as the raised counter is above zero. The
    // handle is ignored.
    bool PauseSound(long long) override { return ++m_nPauses > 0; }
    bool ResumeSound(long long) override { return ++m_nResumes > 0; }
    // Lists the sounds in the order they were started, with " loop" added to the looping ones, so
    // name, order and looping are checked in one comparison.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> vec;
        for (const auto& play : Plays())
            vec.push_back(play.assetId + (play.loop ? " loop" : ""));
        return vec;
    }
    int m_nPauses = 0;
    int m_nResumes = 0;
};

TEST_F(PenaltyPromotionGameTest, TheAmbientLoopFollowsTheMuteSetting)
{
    CPenaltySounds sounds;
    // Set before StartUp, because the first entry into Idle already starts the ambient sound.
    m_upGame->UseSounds(&sounds);
    StartUp();
    EXPECT_EQ(sounds.Names(), std::vector<std::string>{"ketra_penalty_ambient0 loop"});
    // Kept for the mute below, which must stop this very sound.
    const long long llFirst = m_upGame->GetAmbientSoundHandle();
    EXPECT_GT(llFirst, 0);
    // Re-entering Idle at the same position does not start it again.
    ClickZone(1);
    EXPECT_EQ(sounds.Names().size(), 1u);
    CKtvVariant muted;
    muted.Reset(CKtvVariant::Type::MAP);
    muted.AddToMap("penaltySoundsMuted", true);
    // The answer is -1 although the game acts on the message; the stopped sound shows that it did.
    EXPECT_EQ(m_upGame->OnMessage(nullptr, 108694, muted), -1);
    EXPECT_EQ(sounds.Stops(), std::vector<long long>{llFirst});
    // A handle of -1 marks that no ambient sound is playing, which lets the loop start again later
    // at the same position.
    EXPECT_EQ(m_upGame->GetAmbientSoundHandle(), -1);
    // Un-muting restarts the loop for the same position.
    muted.AddToMap("penaltySoundsMuted", false);
    EXPECT_EQ(m_upGame->OnMessage(nullptr, 108694, muted), -1);
    EXPECT_EQ(sounds.Names(), (std::vector<std::string>{"ketra_penalty_ambient0 loop", "ketra_penalty_ambient0 loop"}));
    EXPECT_GT(m_upGame->GetAmbientSoundHandle(), 0);
    // Hiding the stages pauses the loop and showing them resumes it. The sound is not stopped and
    // started anew, so the handle stays in use.
    m_upGame->ShowGameModuleStages(false);
    m_upGame->ShowGameModuleStages(true);
    EXPECT_EQ(sounds.m_nPauses, 1);
    EXPECT_EQ(sounds.m_nResumes, 1);
    // A position without a sound of its own falls back to the plain ambient while none plays.
    m_upGame->StopAmbientSound();
    // Makes the sound of position 3 fail to start, which is what leads to the plain one.
    sounds.FailFor("ketra_penalty_ambient3");
    m_upGame->PlayAmbientSound(3, false);
    EXPECT_EQ(sounds.Names().back(), "ketra_penalty_ambient loop");
    // The position asked for is remembered, even though the sound that plays is not its own.
    EXPECT_EQ(m_upGame->GetAmbientPosition(), 3);
    m_upGame->StopAmbientSound();
    // The sounds object is local to this test and the game belongs to the fixture, which lives
    // longer. Without this the game would keep a pointer to a destroyed object.
    m_upGame->UseSounds(nullptr);
}

// The popup stays away only when the setting holds true; absent and false both show it.
TEST_F(PenaltyPromotionGameTest, TheInfoPopupOpensAfterLoginByItsSetting)
{
    struct SCase {
        const char* pszSetting; // null: absent
        bool bShown;
    };
    const SCase aCases[] = {{nullptr, true}, {"false", true}, {"true", false}};
    for (const SCase& c : aCases) {
        // The settings table is shared by the rows, so the key is removed first. Otherwise the
        // value of the row before would still be there for the next one.
        m_settings.RemoveKey(Game::SETTINGS_KEY_HIDE_GAMEINFOPOPUP);
        if (c.pszSetting)
            m_settings.SetValue(Game::SETTINGS_KEY_HIDE_GAMEINFOPOPUP, PenaltyJson(c.pszSetting));
        Create(PenaltyTestDefinitionText());
        StartUp();
        const auto& spPopup = m_upGame->GetPenaltyInfoPopup();
        // The popup may not exist at all when it is not wanted, so a null pointer counts as not
        // shown.
        EXPECT_EQ(spPopup && spPopup->GetVisible(), c.bShown) << (c.pszSetting ? c.pszSetting : "absent");
        if (spPopup && c.bShown) {
            EXPECT_TRUE(spPopup->IsCheckBoxActive());
        }
    }
}

// The setting is written when the game handles the notice that the popup is hidden. Show(false)
// alone closes the popup, and the box's state is read afterwards.
TEST_F(PenaltyPromotionGameTest, ClosingThePopupWithItsBoxTickedStoresTheSetting)
{
    StartUp();
    const auto& spPopup = m_upGame->GetPenaltyInfoPopup();
    ASSERT_TRUE(spPopup && spPopup->GetVisible());
    auto* pBox = m_upGame->GetLayoutStage()->GetDisplayObject("penaltyGameInfoPopupCheckBox");
    ASSERT_NE(pBox, nullptr);
    // Ticks the box on the display object itself, as no click is simulated here.
    pBox->SetSelectedState(true);
    EXPECT_TRUE(spPopup->Show(false));
    m_spRecorder->Clear();
    // Delivered by hand, since this is the message on which the game stores the setting.
    EXPECT_EQ(m_upGame->OnMessage(m_pStage, ketra_penalty::ZRM_KETRA_PENALTY_INFO_POPUP_HIDDEN, CKtvVariant()), 0);
    CKtvVariant value;
    ASSERT_TRUE(m_settings.GetValue(Game::SETTINGS_KEY_HIDE_GAMEINFOPOPUP, value));
    EXPECT_TRUE(value.AsBool());
    // The info button opens it again without its check box; closing then stores nothing new.
    m_settings.SetValue(Game::SETTINGS_KEY_HIDE_GAMEINFOPOPUP, CKtvVariant(false));
    m_upGame->OnMessage(m_pStage, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_INFO_BUTTON, CKtvVariant());
    EXPECT_TRUE(spPopup->GetVisible());
    // Without an active check box the popup is plain information, and its closing does not touch
    // the setting.
    EXPECT_FALSE(spPopup->IsCheckBoxActive());
    spPopup->Show(false);
    m_upGame->OnMessage(m_pStage, ketra_penalty::ZRM_KETRA_PENALTY_INFO_POPUP_HIDDEN, CKtvVariant());
    ASSERT_TRUE(m_settings.GetValue(Game::SETTINGS_KEY_HIDE_GAMEINFOPOPUP, value));
    EXPECT_FALSE(value.AsBool());
}

// The factor runs from 1 at the designed height down to 0 at the tallest. For 1344 between 1152
// and 1536 it is (1536 - 1344) / (1536 - 1152) = 192 / 384 = 0.5.
TEST(PenaltyStageResizeTest, TheFormulasStayFiniteForAnyDesignedRange)
{
    struct SCase {
        int nHeight, nDesigned, nTallest;
        float fFactor;
    };
    // The last three rows have no range, or one turned around as with 1536 and 1152. Dividing by
    // it would give no usable factor, so 0 is expected.
    const SCase aCases[] = {
        {1152, 1152, 1536, 1.0f}, {1536, 1152, 1536, 0.0f}, {1344, 1152, 1536, 0.5f},
        // One designed height: no interpolation.
        {1152, 1152, 1152, 0.0f}, {900, 1152, 1152, 0.0f}, {900, 1536, 1152, 0.0f},
    };
    for (const SCase& c : aCases) {
        const float fFactor = Game::HeightFactor(c.nHeight, c.nDesigned, c.nTallest);
        EXPECT_FLOAT_EQ(fFactor, c.fFactor) << c.nHeight << " " << c.nDesigned << " " << c.nTallest;
        EXPECT_TRUE(std::isfinite(Game::FieldOfView(30.0f, 50.0f, fFactor)));
    }
    // Factor 0 gives the maximum and 1 the minimum, so the designed height has the narrow view and
    // the tallest the wide one.
    EXPECT_FLOAT_EQ(Game::FieldOfView(30.0f, 50.0f, 0.0f), 50.0f);
    EXPECT_FLOAT_EQ(Game::FieldOfView(30.0f, 50.0f, 1.0f), 30.0f);
    // y = trunc((H / 2 - H1 / 2) * 0.5) - trunc(offset * t)
    EXPECT_EQ(Game::GroupY(1152, 1536, 20, 1.0f), -116);
    // At the tallest height both terms vanish: the halves are equal and the offset is multiplied
    // by 0.
    EXPECT_EQ(Game::GroupY(1536, 1536, 20, 0.0f), 0);
    // The halves are whole numbers: 1153 / 2 is 576, so (576 - 768) * 0.5 = -96. The offset 21 *
    // 0.5 = 10.5 is cut to 10, and the result is -106. Halving with a fraction would give -105.
    EXPECT_EQ(Game::GroupY(1153, 1536, 21, 0.5f), -106);
}

TEST_F(PenaltyPromotionGameTest, TheResizePlacesTheGoalAndSetsTheFieldOfView)
{
    StartUp();
    // Equal heights leave no range, so the factor is 0 whatever the height of the stage.
    m_upGame->SetDesignedHeights(1152, 1152);
    m_upGame->RefreshGameStageObjectsPositions(1.0f);
    const auto* pSet = m_upGame->GetCurrentGameStageObjects();
    ASSERT_NE(pSet->pScene, nullptr);
    // A range of one height takes the landscape maximum.
    EXPECT_FLOAT_EQ(pSet->pScene->GetFOVDegress(), 50.0f);
    // The scene may not grow wider than the long side of the landscape layout.
    EXPECT_LE(pSet->pScene->GetWidth(), m_upGame->LandscapeLayout().nLong);
    // The stage's own height becomes the designed one, so the factor is 1 and the minimum field of
    // view applies. The refresh has to follow, as it works from these heights.
    m_upGame->SetDesignedHeights(m_pStage->GetHeight(), m_pStage->GetHeight() + 100);
    m_upGame->RefreshGameStageObjectsPositions(1.0f);
    EXPECT_FLOAT_EQ(pSet->pScene->GetFOVDegress(), 30.0f);
    // The offset 20 counts in full at factor 1. With the tallest 100 above the stage the halves
    // differ by 50, so the group stands at -25 - 20 = -45 for any stage height.
    EXPECT_EQ(pSet->pGroup->GetPosY(), Game::GroupY(m_pStage->GetHeight(), m_pStage->GetHeight() + 100, 20, 1.0f));
}

} // namespace
} // namespace ktvpokertest
