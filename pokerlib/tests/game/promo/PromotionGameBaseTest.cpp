// The mini-game base with the test game on the headless framework: interfaces, the process-wide definition cache
// and shared localizers, the start-up to its layout with three tier buttons, the language rule, the time-out range,
// closing asked once, the mute button with its stored setting, game sounds by the game stage's showing, and the
// stage size formulas with the compliance offset.

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/CKtvPromoGameStageSize.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameTierSelectorCtrl.h"
#include "pokerlib/tests/game/promo/support/CTestPromotionGame.h"
#include "pokerlib/tests/game/promo/support/TestPromotionGameDefinition.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/tests/support/CFakeSoundsManager.h"
#include "pokerlib/tests/support/CFakeJurisdictionService.h"
#include "pokerlib/tests/ui/buyin/support/CStoringUserSettingsTable.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/tests/support/WindowMessagesDrain.h"

namespace ktvpokertest {
namespace {

using Game = CTestPromotionGame;

// Each test builds its games through Make and usually runs them through StartUp. The fixture owns
// the games, while the stages belong to the window and are only noted for removal. A pointer from
// Make holds until TearDown or until the test resets that entry of m_vecGames.
class PromotionGameBaseTest : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the root window is taken from the framework it
        // prepares.
        CFrameworkSuite::SetUp();
        m_pWindow = CHeadlessFramework::RootWindow();
        ASSERT_NE(m_pWindow, nullptr);
        m_spRecorder = std::make_shared<CMessageRecorder>();
        m_pWindow->RegisterWindowMessageCallback(m_spRecorder);
    }
    void TearDown() override
    {
        // Games are destroyed before the stages they were initialized with. Entries are reset in
        // place, so one a test has already reset does no harm here.
        for (auto& up : m_vecGames)
            up.reset();
        for (libzarn::CStage* pStage : m_vecStages)
            m_pWindow->RemoveStage(pStage);
        // The queue is emptied while the recorder is still registered, so messages left by this
        // test don't run into the next one.
        EXPECT_TRUE(DrainWindowMessages(m_pWindow));
        m_pWindow->UnregisterWindowMessageCallback(m_spRecorder);
        CKtvPokerLibApplicationFactory::Reset();
        // Device type and orientation are set through static calls and outlive the fixture;
        // without this the portrait test would change the device seen by later tests.
        libzarn::CDevice::SetDeviceTypeForTesting(0);
        libzarn::CDevice::SetDeviceOrientationForTesting(0);
    }
    // Builds a game on a new stage of its own and checks that Initialize answers bExpectUp. Stage
    // and game are stored before Initialize runs, so a refused game is cleaned up like any other
    // and the returned pointer is valid in both cases.
    Game* Make(const std::string& strPath, const char* pszAlias = "testgame", bool bExpectUp = true)
    {
        auto* pStage = dynamic_cast<libzarn::CStage*>(m_pWindow->CreateWindowStage());
        m_vecStages.push_back(pStage);
        m_vecGames.push_back(std::make_unique<Game>(strPath, pszAlias));
        // The size is read after the push, so the first game of a test gets module id 9201 and the
        // second 9202. Refused games use up a number too.
        ktvpokerlib::SPromotionGameModuleInitData record{"testgame", 9200 + int64_t(m_vecGames.size())};
        EXPECT_EQ(m_vecGames.back()->Initialize(pStage, &record), bExpectUp) << strPath;
        return m_vecGames.back().get();
    }
    // Loads the game and then plays the start-up notices into OnMessage by hand, so that a test
    // needn't wait for them to arrive through the window.
    void StartUp(Game* pGame, const char* pszParams = R"({"promoGameData": {"tier": 1}})")
    {
        CKtvVariant params;
        ktvpokerlib::dbread::ParseJsonText(pszParams, params);
        // A failed assertion leaves only this helper, not the calling test; tests that depend on a
        // finished start-up therefore check IsLoading or the stages themselves.
        ASSERT_TRUE(pGame->Load({}, &params));
        // The order matters: it takes the game from loaded, through language and assets, to the
        // created layout, and each notice stands for a step the next one builds on.
        for (int nId : {ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LOADED, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_READY_TO_USE,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LANGUAGE_LOADED,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_ASSETS_LOADED,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LAYOUT_CREATED})
            pGame->OnMessage(pGame->GameStage(), nId, CKtvVariant());
    }

    libzarn::IWindow* m_pWindow = nullptr;
    std::shared_ptr<CMessageRecorder> m_spRecorder;
    // Not owned: the window creates these stages and RemoveStage gives them back.
    std::vector<libzarn::CStage*> m_vecStages;
    // Entries are never erased during a test, so indexes stay put after a reset and the ids given
    // out by Make stay distinct.
    std::vector<std::unique_ptr<Game>> m_vecGames;
};

TEST_F(PromotionGameBaseTest, AnswersBothInterfaceIds)
{
    Game* pGame = Make(WriteTestPromotionGameDefinition("interfaces", TestPromotionGameDefinitionText()));
    void* pOut = nullptr;
    ASSERT_TRUE(pGame->QueryInterface("bc387480-7622-46ac-9e8f-bc09f0553c46", &pOut));
    // The interface pointer passes through void*, so it must be exactly the address static_cast
    // gives. With several base classes that can differ from the address of the game object itself,
    // and a caller casting back would then use the wrong one.
    EXPECT_EQ(pOut, static_cast<ktvpokerlib::IKtvPokerPromotionGame*>(pGame));
    ASSERT_TRUE(pGame->QueryInterface("f2a779a1-9758-4831-9771-1ec7a265c806", &pOut));
    EXPECT_EQ(pOut, static_cast<ktvpokerlib::IKtvTileableGameModule*>(pGame));
    EXPECT_EQ(std::string(pGame->GetPromotionGameId()), "testgame");
    // The first game Make builds has the id 9200 + 1.
    EXPECT_EQ(pGame->GetGameModuleId(), 9201);
    EXPECT_EQ(pGame->GetCurrentGameState(), Game::STATE_INIT);
}

// The definition is cached by path and the localizer counted by alias. The test holds two games at
// once, then releases them one by one to see the count fall from 2 to 0.
TEST_F(PromotionGameBaseTest, TwoModulesOfOneAliasShareOneLocalizerAndOneParse)
{
    const std::string strPath = WriteTestPromotionGameDefinition("shared", TestPromotionGameDefinitionText());
    // The cache is process-wide and may already hold definitions from earlier tests, so only the
    // growth is compared.
    const size_t nCached = Game::GetCachedDefinitionsCount();
    Game* pFirst = Make(strPath, "sharedalias");
    EXPECT_EQ(Game::GetCachedDefinitionsCount(), nCached + 1);
    // The file changes on disk: the second launch copies the parse of the first.
    WriteTestPromotionGameDefinition("shared", "{\"variables\": {}}");
    Game* pSecond = Make(strPath, "sharedalias");
    EXPECT_EQ(Game::GetCachedDefinitionsCount(), nCached + 1);
    CKtvVariant preloader;
    // The rewritten file no longer has this stage, so finding it proves that the second game used
    // the first parse.
    EXPECT_TRUE(pSecond->Definition().GetParameter("stagePromoGamePreloaderLandscape", preloader));
    EXPECT_EQ(pFirst->Localizer(), pSecond->Localizer());
    EXPECT_EQ(Game::GetLangLocalizerUseCount("sharedalias"), 2);
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    m_vecGames[0].reset();
    // While one game remains, the localizer must stay registered with the boss; only the release
    // of the last user takes it out.
    EXPECT_EQ(Game::GetLangLocalizerUseCount("sharedalias"), 1);
    EXPECT_NE(pBoss->GetLangLocalizer("sharedalias"), nullptr);
    m_vecGames[1].reset();
    EXPECT_EQ(Game::GetLangLocalizerUseCount("sharedalias"), 0);
    EXPECT_EQ(pBoss->GetLangLocalizer("sharedalias"), nullptr);
}

// Five reasons for a refusal: an empty path, a file that doesn't exist, a definition with nothing
// in it, JSON cut off in the middle, and a sound definition without an alias. The check itself is
// in Make, through the false passed as bExpectUp.
TEST_F(PromotionGameBaseTest, InitializeRefusesWhatCannotRun)
{
    Make("", "testgame", false);
    // The suffix is added to the returned path, so it names a file that was never written.
    Make(WriteTestPromotionGameDefinition("missing-dir/none", "") + ".absent", "testgame", false);
    Make(WriteTestPromotionGameDefinition("empty", "{}"), "testgame", false);
    Make(WriteTestPromotionGameDefinition("broken", "{\"variables\": [1, "), "testgame", false);
    Make(WriteTestPromotionGameDefinition("noalias", TestPromotionGameDefinitionText()), "", false);
}

// Runs the whole start-up and then looks at what it left behind. The pointers are asserted before
// use, so a failed start-up ends the test instead of crashing the suite.
TEST_F(PromotionGameBaseTest, StartsUpToItsLayoutWithThreeTierButtons)
{
    Game* pGame = Make(WriteTestPromotionGameDefinition("startup", TestPromotionGameDefinitionText()));
    StartUp(pGame);
    EXPECT_FALSE(pGame->IsLoading());
    ASSERT_NE(pGame->GetLayoutStage(), nullptr);
    ASSERT_NE(pGame->GetTierSelector(), nullptr);
    EXPECT_EQ(pGame->GetTierSelector()->GetTierButtonsCount(), 3u);
    // The tier comes from the default parameters of StartUp, {"tier": 1}.
    EXPECT_EQ(pGame->GetTierSelector()->GetActiveTier(), 1);
    EXPECT_NE(pGame->GetInfobar(), nullptr);
    EXPECT_NE(pGame->GetInfoPopup(), nullptr);
    EXPECT_NE(pGame->MessageBox(), nullptr);
    EXPECT_EQ(pGame->GetAuxStage(), nullptr);
    std::vector<libzarn::CStage*> vecStages;
    pGame->GetModuleStages(vecStages);
    EXPECT_EQ(vecStages.front(), pGame->GetLayoutStage());
    // The layout is shown with the game stage's main container.
    EXPECT_TRUE(pGame->GetLayoutStage()->GetVisible());
    // The container is looked up by its id in the definition; it has to be visible once the layout
    // is created.
    auto* pMain = pGame->GameStage()->GetDisplayObject(std::string("promoGameStageTypeGameMainContainer"));
    ASSERT_NE(pMain, nullptr);
    EXPECT_TRUE(pMain->GetVisible());
    // The tier changed notice of the initial tier went to the layout stage.
    EXPECT_EQ(m_spRecorder->WaitFor(ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED, 1).size(), 1u);
}

// The definition gives seconds and the game answers milliseconds, held to 1000 to 120000. So 5
// gives 5000, while 0.5 would be 500 and is raised to 1000. A value that isn't a number gives
// 10000.
TEST_F(PromotionGameBaseTest, ResponseTimeOutIsHeldToItsRange)
{
    struct SCase {
        const char* pszValue;
        int nMs;
    };
    // 2147483647 seconds are far more milliseconds than an int can hold, so the limit has to be
    // applied before the value is narrowed; a wrapped product could come out negative or small.
    const SCase aCases[] = {{"5", 5000}, {"0", 1000}, {"-3", 1000}, {"2147483647", 120000}, {"0.5", 1000},
                            {"\"ten\"", 10000}, {"30", 30000}};
    int n = 0;
    for (const SCase& c : aCases) {
        const std::string strVariables = std::string(R"({"serverResponseTimeout": )") + c.pszValue + "}";
        // Each case writes a file under its own name. With a shared path the definition cache
        // would answer every case with the parse of the first.
        Game* pGame = Make(WriteTestPromotionGameDefinition("timeout" + std::to_string(n++),
                                                            TestPromotionGameDefinitionText(strVariables)));
        StartUp(pGame);
        EXPECT_EQ(pGame->GetServerResponseTimeoutMs(), c.nMs) << c.pszValue;
    }
}

// The accepted cases have two or three letters, alone or followed by an underscore and two to four
// more. Since the code becomes part of a file name, separators, dots and an empty code have to be
// refused.
TEST_F(PromotionGameBaseTest, OnlyPlainLanguageCodesGoIntoFileNames)
{
    struct SCase {
        const char* pszLanguage;
        bool bAccepted;
    };
    for (const SCase& c : {SCase{"en", true}, SCase{"en_US", true}, SCase{"fra_CAN", true}, SCase{"de_Latn", true},
                           SCase{"e", false}, SCase{"engl", false}, SCase{"../x", false}, SCase{"a/b", false},
                           SCase{"en_", false}, SCase{"en_U", false}, SCase{"en_USAAA", false}, SCase{"", false},
                           SCase{"en-US", false}})
        EXPECT_EQ(Game::IsAcceptableLanguage(c.pszLanguage), c.bAccepted) << c.pszLanguage;
    Game* pGame = Make(WriteTestPromotionGameDefinition("language", TestPromotionGameDefinitionText()));
    CKtvVariant params;
    ktvpokerlib::dbread::ParseJsonText(R"({"pokerAppParams": {"language": "../../etc/passwd"}})", params);
    ASSERT_TRUE(pGame->ParseGameStartupParameters(&params));
    // A refused language doesn't fail the parsing: the call still answers true and the game stays
    // with en_US.
    EXPECT_EQ(std::string(pGame->GetLanguage()), "en_US");
    ktvpokerlib::dbread::ParseJsonText(R"({"pokerAppParams": {"language": "de_DE"}})", params);
    // The same game parses again, which shows that an acceptable code replaces the language in
    // use.
    ASSERT_TRUE(pGame->ParseGameStartupParameters(&params));
    EXPECT_EQ(std::string(pGame->GetLanguage()), "de_DE");
}

// CanDestroy answers false and asks for a close through the window's queue. It turns true only
// when the close request has been handled, so whoever wants to destroy the game has to ask again
// later.
TEST_F(PromotionGameBaseTest, ADestroyRequestFromOutsideQueuesOneClose)
{
    Game* pGame = Make(WriteTestPromotionGameDefinition("close", TestPromotionGameDefinitionText()));
    EXPECT_FALSE(pGame->CanDestroy());
    EXPECT_FALSE(pGame->CanDestroy());
    // Draining before counting lets a second close request, had the repeated call queued one,
    // reach the recorder and be counted.
    EXPECT_TRUE(DrainWindowMessages(m_pWindow));
    EXPECT_EQ(m_spRecorder->WaitFor(ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_CLOSE_REQUEST, 1).size(), 1u);
    // The close itself: the module closes and, closing, takes every later message without acting.
    EXPECT_EQ(pGame->OnMessage(pGame->GameStage(), ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_CLOSE_REQUEST, CKtvVariant()),
              0);
    EXPECT_TRUE(pGame->IsClosing());
    EXPECT_TRUE(pGame->CanDestroy());
    // The state is kept for comparison: after closing, neither a module message nor one from the
    // response timer object may move it, and nothing may be queued.
    const int nState = pGame->GetCurrentGameState();
    pGame->HandlePromotionGameModuleMessage(CKtvVariant());
    EXPECT_EQ(pGame->QueuedMessages(), 0u);
    EXPECT_EQ(pGame->OnMessage(pGame->GetResponseTimerObject(), 275, CKtvVariant()), 0);
    EXPECT_EQ(pGame->GetCurrentGameState(), nState);
}

// Follows one game through three sizings: the whole window, the window less the compliance bar,
// and a tiling area. The order matters, because tiling can't be undone and the bar has to be
// measured before it.
TEST_F(PromotionGameBaseTest, StagesFollowTheWindowTheComplianceBarAndATilingArea)
{
    CFakeJurisdictionService jurisdiction;
    CKtvPokerLibApplicationFactory::SetServiceQuery([&jurisdiction](const char* pszIID, void** ppOut) {
        // Only the jurisdiction service is supplied; for any other interface the query answers
        // false and leaves the output untouched.
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerJurisdictionService::IID) != 0)
            return false;
        *ppOut = static_cast<ktvpokerlib::IKtvPokerJurisdictionService*>(&jurisdiction);
        return true;
    });
    Game* pGame = Make(WriteTestPromotionGameDefinition("sizing", TestPromotionGameDefinitionText()));
    StartUp(pGame);
    ASSERT_FALSE(pGame->IsLoading());
    libzarn::CStage* pLayout = pGame->GetLayoutStage();
    const int nWindowHeight = pGame->GameStage()->GetWindowDevice()->GetHeight();
    // An empty area is the whole window.
    pGame->SetTileableGameModuleArea(libzarn::TRect<int>(0, 0, 0, 0));
    // The top edge is measured first and only the difference compared below, so any margin the
    // viewport has without the bar cancels out.
    const int nTopWithoutBar = pLayout->GetViewport().top;
    EXPECT_FALSE(pGame->IsTiled());
    jurisdiction.m_bRequiredOnTables = true;
    jurisdiction.m_fHeight = 0.05f;
    // The same empty area is set again to make the game size its stages with the bar now required.
    pGame->SetTileableGameModuleArea(libzarn::TRect<int>(0, 0, 0, 0));
    // The bar's height is a fraction of the window's, cut to whole pixels: a window 1010 high
    // would give 50, not 50.5.
    EXPECT_EQ(pLayout->GetViewport().top - nTopWithoutBar, static_cast<int>(nWindowHeight * 0.05f));
    // An area tiles the module for good: no bar, and window resizes no longer move it.
    pGame->SetTileableGameModuleArea(libzarn::TRect<int>(0, 0, 1600, 900));
    EXPECT_TRUE(pGame->IsTiled());
    EXPECT_EQ(pLayout->GetViewport().top, 0);
    EXPECT_EQ(pLayout->GetViewport().right, 1600);
    // 1600 by 900 is 16:9, the designed shape, so the stage has exactly the designed 2048 by 1152
    // and the viewport scales it down.
    EXPECT_EQ(pGame->GameStage()->GetWidth(), 2048);
    EXPECT_EQ(pGame->GameStage()->GetHeight(), 1152);
    // A window resize now leaves the viewport alone.
    pGame->OnStageResize(nullptr);
    EXPECT_EQ(pLayout->GetViewport().right, 1600);
    // An empty area meant the whole window before tiling; afterwards it doesn't bring the game
    // back to following the window.
    pGame->SetTileableGameModuleArea(libzarn::TRect<int>(0, 0, 0, 0));
    EXPECT_TRUE(pGame->IsTiled());
}

// The layout stage's objects are placed in designed units: in any area the stage keeps at least the designed size
// (scaled into its viewport as the game stage is), so nothing designed lies beyond a small window.
TEST_F(PromotionGameBaseTest, TheLayoutStageHoldsTheDesignedSizeScaledIntoItsArea)
{
    Game* pGame = Make(WriteTestPromotionGameDefinition("overlay-size", TestPromotionGameDefinitionText()));
    StartUp(pGame);
    ASSERT_FALSE(pGame->IsLoading());
    libzarn::CStage* pLayout = pGame->GetLayoutStage();
    ASSERT_NE(pLayout, nullptr);
    // The areas are 4:3, 16:9 in two sizes, and 3:1, which is wider than the design allows. One
    // game takes them in turn, so each sizing also has to replace the one before.
    for (const libzarn::TRect<int>& rcArea : {libzarn::TRect<int>(0, 0, 1024, 768), libzarn::TRect<int>(0, 0, 800, 450),
                                              libzarn::TRect<int>(0, 0, 1600, 900), libzarn::TRect<int>(0, 0, 3000, 1000)}) {
        pGame->SetTileableGameModuleArea(rcArea);
        const libzarn::TRect<int> rcViewport = pLayout->GetViewport();
        ASSERT_GT(rcViewport.right - rcViewport.left, 0) << rcArea.right;
        EXPECT_GE(pLayout->GetWidth(), 2048) << rcArea.right;
        EXPECT_GE(pLayout->GetHeight(), 1152) << rcArea.right;
        EXPECT_EQ(pLayout->GetWidth(), pGame->GameStage()->GetWidth()) << rcArea.right;
        EXPECT_EQ(pLayout->GetHeight(), pGame->GameStage()->GetHeight()) << rcArea.right;
        // Scaled alike on both axes: the stage's shape is its viewport's.
        const double dStage = double(pLayout->GetWidth()) / pLayout->GetHeight();
        // The shape is taken from the viewport and not from the area. For 3000 by 1000 the stage
        // stops at the widest designed shape, so the viewport must be narrower than the area for
        // the two to match. The tolerance covers rounding to whole pixels.
        const double dViewport = double(rcViewport.right - rcViewport.left) / (rcViewport.bottom - rcViewport.top);
        EXPECT_NEAR(dStage, dViewport, 0.01) << rcArea.right;
    }
}

// The setting is stored as muted before the game starts, then followed through the button, the
// game's own state and the settings table, so that the three can't drift apart.
TEST_F(PromotionGameBaseTest, TheMuteButtonShowsKeepsAndAppliesTheStoredSetting)
{
    CStoringUserSettingsTable settings;
    // The key is the game's id followed by SoundsMuted, which keeps the setting apart from that of
    // other games.
    settings.Set("testgameSoundsMuted", CKtvVariant(true));
    ktvtest::CFakeSoundsManager sounds;
    Game* pGame = Make(WriteTestPromotionGameDefinition("mute", TestPromotionGameDefinitionText()));
    // Both fakes are attached before StartUp, so the stored setting is there to be read when the
    // layout and its button are created.
    pGame->UseSettings(&settings);
    pGame->UseSounds(&sounds);
    StartUp(pGame);
    libzarn::IDisplayObject* pMute =
        pGame->GetLayoutStage()->GetDisplayObject(std::string("promoGameButtonMuteSounds"));
    ASSERT_NE(pMute, nullptr);
    // The stored state shows on the button and keeps every sound from starting.
    EXPECT_TRUE(pMute->GetSelectedState());
    // The last argument makes the sound unconditional, which would play even with the stage
    // hidden. The refusal can therefore only come from the mute setting.
    EXPECT_EQ(pGame->PlayGameSound("testgame_click", false, 0, 1.0f, true), -1);
    EXPECT_TRUE(sounds.Plays().empty());
    // Each click turns the state over and keeps it under the game's key.
    for (const bool bMuted : {false, true, false}) {
        EXPECT_EQ(pGame->OnMessage(pMute, libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
        EXPECT_EQ(pMute->GetSelectedState(), bMuted);
        EXPECT_EQ(pGame->AreSoundsMuted(), bMuted);
        CKtvVariant stored;
        ASSERT_TRUE(settings.GetValue("testgameSoundsMuted", stored));
        // The type is tested before AsBool is called, and a value of another type counts as not
        // muted; the muted click therefore passes only if a real boolean was stored.
        EXPECT_EQ(stored.GetType() == CKtvVariant::Type::BOOL && stored.AsBool(), bMuted);
    }
    EXPECT_GE(pGame->PlayGameSound("testgame_click", false, 0, 1.0f, true), 0);
    ASSERT_EQ(sounds.Plays().size(), 1u);
    EXPECT_EQ(sounds.Plays()[0].assetId, "testgame_click");
    // The fake manager is a local and ends with the test body, while the game lives until
    // TearDown, so the game must let go of it first.
    pGame->UseSounds(nullptr);
}

// Plays the same sound under each combination and compares what the fake manager received. The
// returned id and the recorded play must agree: -1 goes with no play, any other id with exactly
// one more.
TEST_F(PromotionGameBaseTest, GameSoundsFollowTheGameStagesShowing)
{
    struct SCase {
        bool bLoop;
        bool bUnconditional;
        bool bStageShown;
        bool bPlays;
        // Whether the play is bound to the game's window handle; otherwise the handle passed on
        // must be null.
        bool bOnWindow;
        float fVolume;
    };
    // A hidden game starts no effect; a loop or an unconditional sound starts silent, and only an unconditional
    // one is not tied to the game's window.
    const SCase aCases[] = {
        {false, false, true, true, true, 0.7f},  {false, false, false, false, false, 0.0f},
        {true, false, true, true, true, 0.7f},   {true, false, false, true, true, 0.0f},
        {false, true, true, true, false, 0.7f},  {false, true, false, true, false, 0.0f},
    };
    ktvtest::CFakeSoundsManager sounds;
    Game* pGame = Make(WriteTestPromotionGameDefinition("sounds", TestPromotionGameDefinitionText()));
    pGame->UseSounds(&sounds);
    StartUp(pGame);
    libzarn::CStage* pStage = pGame->GameStage();
    void* pWindowHandle = pStage->GetWindowDevice() ? pStage->GetWindowDevice()->GetWindowHandle() : nullptr;
    for (const SCase& c : aCases) {
        pStage->SetVisible(c.bStageShown);
        // The fake keeps its plays from one case to the next, so each case compares against the
        // count before it.
        const size_t nBefore = sounds.Plays().size();
        const long long llId = pGame->PlayGameSound("testgame_sound", c.bLoop, 0, 0.7f, c.bUnconditional);
        const auto vecPlays = sounds.Plays();
        const std::string strCase = std::string("loop ") + (c.bLoop ? "1" : "0") + " unconditional " +
                                    (c.bUnconditional ? "1" : "0") + " shown " + (c.bStageShown ? "1" : "0");
        // Asserted, not just expected: the checks below read the last play, which for a missing
        // one would belong to an earlier case or not exist.
        ASSERT_EQ(vecPlays.size(), nBefore + (c.bPlays ? 1 : 0)) << strCase;
        if (!c.bPlays) {
            EXPECT_EQ(llId, -1) << strCase;
            continue;
        }
        EXPECT_GE(llId, 0) << strCase;
        EXPECT_EQ(vecPlays.back().loop, c.bLoop) << strCase;
        EXPECT_EQ(vecPlays.back().playWindow, c.bOnWindow ? pWindowHandle : nullptr) << strCase;
        // The volume is compared exactly, since it's either handed on unchanged or set to zero,
        // with no arithmetic in between.
        EXPECT_EQ(vecPlays.back().volume, c.fVolume) << strCase;
    }
    pStage->SetVisible(true);
    pGame->UseSounds(nullptr);
}

// The test game's definition with portrait stages too: a preloader, a game stage holding an object of its own and
// the landscape layout again under the portrait name.
std::string PortraitTestPromotionGameDefinitionText()
{
    std::string str = TestPromotionGameDefinitionText();
    // This relies on the landscape layout being the last member of the definition: everything from
    // its key to the last closing brace is taken as that member.
    const size_t nLayout = str.find("\"stageTypeLayoutLandscape\"");
    const size_t nEnd = str.rfind('}');
    std::string strPortraitLayout = str.substr(nLayout, nEnd - nLayout);
    strPortraitLayout.replace(0, std::strlen("\"stageTypeLayoutLandscape\""), "\"stageTypeLayoutPortrait\"");
    // The whitespace before the closing brace was copied too and is trimmed. The cast is needed
    // because isspace is undefined for negative char values.
    while (!strPortraitLayout.empty() && std::isspace(static_cast<unsigned char>(strPortraitLayout.back())))
        strPortraitLayout.pop_back();
    // The later position is changed first. Inserting behind the layout's closing bracket leaves
    // nLayout valid for the second insertion, which would otherwise shift everything after it.
    str.insert(str.rfind(']', nEnd) + 1, ",\n  " + strPortraitLayout);
    // The inserted text ends with a comma, so the landscape layout key follows as the next member
    // and the JSON stays valid.
    str.insert(nLayout, R"("stagePromoGamePreloaderPortrait": [{"type": "group", "id": "appLoadingScreen", "width": 100,
        "height": 100}],
  "stageGameTypePortrait": [{"type": "group", "id": "promoGameStageTypeGameMainContainer", "visible": false,
        "width": 1152, "height": 2048, "children": [{"type": "group", "id": "portraitOnly", "width": 10,
        "height": 10}]}],
  )");
    return str;
}

// The first game lacks the portrait preloader and is refused by Load, although Initialize took it.
// The second has all portrait stages and must choose them over the landscape ones, which still
// exist but stay hidden.
TEST_F(PromotionGameBaseTest, OffTheDesktopAGameNeedsItsPortraitPreloaderAndInPortraitPlaysOnItsPortraitStages)
{
    libzarn::CDevice::SetDeviceTypeForTesting(2);
    CKtvVariant params;
    ktvpokerlib::dbread::ParseJsonText(R"({"promoGameData": {"tier": 1}})", params);
    Game* pRefused = Make(WriteTestPromotionGameDefinition("no-portrait", TestPromotionGameDefinitionText()));
    EXPECT_FALSE(pRefused->Load({}, &params)) << "no portrait preloader";

    // Set before the game starts, so that start-up already picks its active stages for this
    // orientation.
    libzarn::CDevice::SetDeviceOrientationForTesting(1);
    Game* pGame = Make(WriteTestPromotionGameDefinition("portrait", PortraitTestPromotionGameDefinitionText()));
    StartUp(pGame);
    EXPECT_FALSE(pGame->IsLoading());
    ASSERT_NE(pGame->PortraitGameStage(), nullptr);
    ASSERT_NE(pGame->PortraitLayoutStage(), nullptr);
    EXPECT_EQ(pGame->GetActiveGameStageByCurrentOrientation(), pGame->PortraitGameStage());
    EXPECT_EQ(pGame->GetActiveLayoutStageByCurrentOrientation(), pGame->PortraitLayoutStage());
    // This object is in the portrait definition alone. Finding it only there proves that each
    // stage was built from its own definition.
    EXPECT_NE(pGame->PortraitGameStage()->GetDisplayObject(std::string("portraitOnly")), nullptr);
    EXPECT_EQ(pGame->GameStage()->GetDisplayObject(std::string("portraitOnly")), nullptr);
    // Only the portrait stages show.
    EXPECT_TRUE(pGame->PortraitGameStage()->GetVisible());
    EXPECT_TRUE(pGame->PortraitLayoutStage()->GetVisible());
    EXPECT_FALSE(pGame->GameStage()->GetVisible());
    EXPECT_FALSE(pGame->GetLayoutStage()->GetVisible());
}

// A list counts as a portrait and landscape pair only when it has exactly two entries and both are
// lists. Anything else is one list for both orientations and comes back whole.
TEST_F(PromotionGameBaseTest, TweenListsOfTwoAreReadAsPortraitThenLandscape)
{
    struct SCase {
        const char* pszList;
        libzarn::IDevice::eDeviceOrientation eOrientation;
        int nEntry; // the entry answered, or -1 for the whole list
    };
    const auto ePortrait = static_cast<libzarn::IDevice::eDeviceOrientation>(1);
    const auto eLandscape = static_cast<libzarn::IDevice::eDeviceOrientation>(2);
    const SCase aCases[] = {
        {R"([[{"time": 1}], [{"time": 2}]])", ePortrait, 0},
        {R"([[{"time": 1}], [{"time": 2}]])", eLandscape, 1},
        // Two keys, not two lists, or a list of another length: the list itself.
        {R"([{"time": 1}, {"time": 2}])", ePortrait, -1},
        {R"([[{"time": 1}], {"time": 2}])", eLandscape, -1},
        {R"([[{"time": 1}], [{"time": 2}], [{"time": 3}]])", ePortrait, -1},
    };
    Game* pGame = Make(WriteTestPromotionGameDefinition("tween-lists", TestPromotionGameDefinitionText()));
    for (const SCase& c : aCases) {
        CKtvVariant value;
        ktvpokerlib::dbread::ParseJsonText(c.pszList, value);
        // A copy of the shared pointers: they keep the entries alive and let the result be
        // compared by identity.
        const std::vector<std::shared_ptr<CKtvVariant>> vecList = value.AsVector();
        const auto spResult = pGame->GetTweensDefByOrientation(&vecList, c.eOrientation);
        ASSERT_NE(spResult, nullptr) << c.pszList;
        if (c.nEntry >= 0) {
            // Compares pointers, so the answer must be the very entry of the list and not an equal
            // copy of it.
            EXPECT_EQ(spResult, vecList[static_cast<size_t>(c.nEntry)]) << c.pszList << " " << c.eOrientation;
        } else {
            ASSERT_EQ(spResult->GetType(), CKtvVariant::Type::VECTOR) << c.pszList;
            EXPECT_EQ(spResult->AsVector(), vecList) << c.pszList;
        }
    }
    // A missing list is answered with null, not with an empty list.
    EXPECT_EQ(pGame->GetTweensDefByOrientation(nullptr, ePortrait), nullptr);
}

// The size formulas are static and take all they need as arguments, so a plain fixture without the
// framework or a window is enough.
class PromotionGameStageSizingTest : public ::testing::Test {};

// Between 16:9 and 20:9 the height stays at 1152 and the width grows; between 16:9 and 4:3 the
// width stays at 2048 and the height grows. Shapes outside that range get the size of the nearest
// limit, so 1000 by 1000 is sized like 4:3.
TEST_F(PromotionGameStageSizingTest, LandscapeSizesForTheDesignedRange)
{
    struct SCase {
        int nWidth;
        int nHeight;
        int nStageWidth;
        int nStageHeight;
    };
    const SCase aCases[] = {
        {1920, 1080, 2048, 1152}, // 16:9
        {2000, 900, 2560, 1152},  // 20:9
        {1600, 1200, 2048, 1536}, // 4:3
        {2100, 900, 2560, 1152},  // 21:9, above the maximum
        {1000, 1000, 2048, 1536}, // 1:1, below the minimum
        {1800, 900, 2304, 1152},  // 2:1, half way between 16:9 and 20:9 gives 2304 (within a pixel)
    };
    for (const SCase& c : aCases) {
        libzarn::TSize<int> size;
        ASSERT_TRUE(ktvpokerlib::CKtvPromoGameStageSize::Landscape(libzarn::TRect<int>(0, 0, c.nWidth, c.nHeight), {},
                                                                   size));
        // The width may be a pixel off, because it's worked out in floating point for shapes
        // between the limits, as with 2:1: 2048 + 0.5 * 512 = 2304.
        EXPECT_NEAR(size.width, c.nStageWidth, 1) << c.nWidth << "x" << c.nHeight;
        EXPECT_EQ(size.height, c.nStageHeight) << c.nWidth << "x" << c.nHeight;
    }
}

// Covers designs and viewports that could lead to a division by zero. A usable viewport must still
// give a width in the designed range, and an unusable one must be refused with the output left as
// it was.
TEST_F(PromotionGameStageSizingTest, UnsoundDesignsAndViewportsStayFinite)
{
    ktvpokerlib::CKtvPromoGameStageSize::SDesign design;
    // With the maximum equal to the designed ratio the span between them is zero, so a share of
    // that span can't be computed by dividing. The viewport of 1790 by 1000 (1.79) lies just above
    // 1.778 and heads for that case.
    design.fMaxRatio = 16.0f / 9.0f; // equal to the designed ratio
    design.fMinRatio = 0.0f;
    libzarn::TSize<int> size(7, 7);
    ASSERT_TRUE(ktvpokerlib::CKtvPromoGameStageSize::Landscape(libzarn::TRect<int>(0, 0, 1790, 1000), design, size));
    EXPECT_GE(size.width, 2048);
    EXPECT_LE(size.width, 2560);
    // An empty rectangle, one without height, and one whose right edge lies left of its left edge,
    // which makes its width -40.
    for (const libzarn::TRect<int>& rc : {libzarn::TRect<int>(0, 0, 0, 0), libzarn::TRect<int>(0, 0, 100, 0),
                                          libzarn::TRect<int>(50, 50, 10, 100)}) {
        libzarn::TSize<int> untouched(7, 7);
        EXPECT_FALSE(ktvpokerlib::CKtvPromoGameStageSize::Landscape(rc, design, untouched));
        EXPECT_FALSE(ktvpokerlib::CKtvPromoGameStageSize::Portrait(rc, design, 0.45f, 0.75f, untouched));
        EXPECT_EQ(untouched.width, 7);
    }
    libzarn::TSize<int> portrait;
    // 1080 by 1920 has the ratio 0.5625, inside the limits 0.45 and 0.75, and gives the landscape
    // design turned on its side.
    ASSERT_TRUE(ktvpokerlib::CKtvPromoGameStageSize::Portrait(libzarn::TRect<int>(0, 0, 1080, 1920), {},
                                                              0.45f, 0.75f, portrait));
    EXPECT_EQ(portrait.width, 1152);
    EXPECT_EQ(portrait.height, 2048);
}

// The fraction is held between zero and one half, and the product is cut to whole pixels: 999 *
// 0.1 gives 99, a fraction of 3.0 on 1000 gives 500, and a negative one gives 0.
TEST_F(PromotionGameStageSizingTest, ComplianceOffsetIsHeldToHalfTheHeight)
{
    struct SCase {
        int nHeight;
        float fFraction;
        int nOffset;
    };
    for (const SCase& c : {SCase{1000, 0.05f, 50}, SCase{1000, 0.0f, 0}, SCase{1000, -0.3f, 0}, SCase{1000, 3.0f, 500},
                           SCase{0, 0.05f, 0}, SCase{999, 0.1f, 99}})
        EXPECT_EQ(ktvpokerlib::CKtvPromoGameStageSize::ComplianceOffset(c.nHeight, c.fFraction), c.nOffset)
            << c.nHeight << " " << c.fFraction;
}

} // namespace
} // namespace ktvpokertest
