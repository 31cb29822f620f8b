// The three-reel slot module on the headless framework with a slot layout of its own and its real provider
// (requests read through the request sink): a round from spin to one round finish, the restore steps of an
// unfinished round, the tier textures loaded on first need, and a layout that cannot play.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/game/promo/mysteryspin/CMysterySpinPromotionGame.h"
#include "pokerlib/game/promo/mysteryspin/CMysterySpinReelsSpinner.h"
#include "pokerlib/game/promo/mysteryspin/MysterySpinMessageIds.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/tests/game/promo/support/TestPromotionGameDefinition.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CRequestRecorder.h"
#include "pokerlib/tests/support/WindowMessagesDrain.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"

namespace ktvpokertest {
namespace {

using ketra_mysteryspin::CMysterySpinPromotionGame;

std::string SlotReel(int r)
{
    const std::string n = std::to_string(r);
    return R"({"type": "tweenanimation", "id": "mysteryspinSlotMachineReel)" + n +
           R"(", "play": false, "tweens": [{"time": 0}], "children": [{"type": "reelanimation",
              "id": "mysteryspinSlotMachineReelAnimation)" + n + R"(", "width": 100, "height": 300}]})";
}

std::string SlotWinEffects()
{
    std::string str;
    for (int i = 0; i < 3; ++i)
        for (const char* pszKind : {"Back", "Front"})
            str += std::string(R"({"type": "image", "id": "mysteryspinSlotMachinePaylineSymbolWinEffect)") + pszKind +
                   "Image" + std::to_string(i) + R"(", "width": 10, "height": 10},)";
    return str;
}

std::string SlotPrizeItems(int nCount)
{
    std::string str;
    for (int i = 0; i < nCount; ++i)
        str += std::string(i ? "," : "") + R"({"type": "group", "id": "mysteryspinPrizeTableItem)" + std::to_string(i) +
               R"(", "width": 100, "height": 20, "visible": false, "children": [
                   {"type": "image", "id": "prizeItemImage", "width": 20, "height": 20},
                   {"type": "text", "id": "prizeItemText", "width": 80, "height": 20}]})";
    return str;
}

std::string SlotTweens(const char* pszMessage)
{
    return std::string(R"([[{"time": 0}, {"time": 100}], [{"time": 0}, {"time": 100)") + pszMessage + "}]]";
}

// The slot's layout: the reels, the machine with its win effects, the title, a prize table of three and of six
// items, the controls, the two popups and the shared controls of the test game's layout.
std::string SlotDefinitionText(bool bWithSubtitle)
{
    const std::string strAnimation = R"("type": "tweenanimation", "play": false, "tweens": [{"time": 0}, {"time": 100}])";
    return R"({
  "variables": {"prizeTableSlotSymbolPrizeTextId": "prize.%d.%d", "prizeTableSlotSymbolTextureId": "sym%d",
    "slotMachineSymbolWinEffectBackTextureId": "winBack%d", "slotMachineSymbolWinEffectFrontTextureId": "winFront%d",
    "inGameSubTitleLangId": "subtitle.%d",
    "dynamicAssetsSlotMachine": {"id": "mysteryspin/threeReelSlotMachine%d", "file": "machine%d.png"},
    "slotMachineReelsSpinnerConfiguration": {"symbolSetSize": 10, "reelsCount": 3, "visibleReelRowsCount": 3,
      "animationFramesPerSymbol": 10, "animationSymbolsPerSecond": 20, "reelSpinInitialDurationMs": 300,
      "reelSpinTimeBetweenStopsMs": 100, "reelSpinDelayBetweenStartsMs": 0}},
  "defMysteryspinShowTierSelectorAnimationTweens": )" + SlotTweens("") + R"(,
  "defMysteryspinHideTierSelectorAnimationTweens": )" + SlotTweens("") + R"(,
  "defMysteryspinShowSpinButtonAnimationTweens": )" + SlotTweens("") + R"(,
  "defMysteryspinHideSpinButtonAnimationTweens": )" + SlotTweens("") + R"(,
  "defMysteryspinShowWinPopupAnimationTweens": )" + SlotTweens("") + R"(,
  "defMysteryspinShowLosePopupAnimationTweens": )" + SlotTweens("") + R"(,
  "designedViewportVars": {"stageDesignedWidth": 2048, "stageDesignedHeight": 1152},
  "stagePromoGamePreloaderLandscape": [{"type": "group", "id": "appLoadingScreen", "width": 100, "height": 100}],
  "stageGameTypeLandscape": [{"type": "group", "id": "promoGameStageTypeGameMainContainer", "visible": false,
    "width": 1024, "height": 600, "children": [
    {"type": "image", "id": "promoGameBackgroundMainImage", "width": 1024, "height": 600},
    {"type": "group", "id": "mysteryspinSlotMachineGroup", "width": 300, "height": 300, "children": [
      {)" + strAnimation + R"(, "id": "mysteryspinSlotMachineShowAnimation"},
      {"type": "image", "id": "mysteryspinSlotMachineImage", "width": 300, "height": 300, "children": [
        )" + SlotWinEffects() + R"(
        {)" + strAnimation + R"(, "id": "mysteryspinSlotMachinePaylineSymbolWinEffectBackAnimation"},
        {)" + strAnimation + R"(, "id": "mysteryspinSlotMachinePaylineSymbolWinEffectFrontAnimation"}]},
      )" + SlotReel(0) + "," + SlotReel(1) + "," + SlotReel(2) + R"(]}]}],
  "stageTypeLayoutLandscape": [
    {"type": "group", "id": "promoGameButtonExit", "width": 40, "height": 40},
    {"type": "group", "id": "promoGameButtonExitTouchContainer", "width": 40, "height": 40},
    {"type": "group", "id": "promoGameButtonInfo", "width": 40, "height": 40},
    {"type": "group", "id": "promoGameButtonMuteSounds", "width": 40, "height": 40},
    )" + TestPromotionGameTierSelector() + R"(,
    {)" + strAnimation + R"(, "id": "promogameTierSelectorAnimation"},
    {"type": "group", "id": "mysteryspinPromoGameTitleGroup", "visible": false, "width": 400, "height": 80,
     "children": [
      {)" + strAnimation + R"(, "id": "mysteryspinPromoGameShowTitleAnimation"},
      {"type": "text", "id": "mysteryspinPromoGameShowTitle", "width": 400, "height": 40},
      {)" + strAnimation + R"(, "id": "mysteryspinPromoGameMoveTitleAnimation"},
      {"type": "text", "id": "mysteryspinPromoGameMoveTitle", "width": 400, "height": 40},
      {)" + strAnimation + R"(, "id": "mysteryspinPromoGameShowSubTitleAnimation"})" +
           (bWithSubtitle ? R"(, {"type": "text", "id": "mysteryspinPromoGameSubTitle", "width": 400, "height": 40})"
                          : "") +
           R"(]},
    {"type": "group", "id": "mysteryspinPrizeTableGroup", "width": 400, "height": 200, "children": [
      {)" + strAnimation + R"(, "id": "mysteryspinPrizeTableGroupAnimation", "children": [
        {"type": "group", "id": "mysteryspinOneColumnPrizeTableGroup", "width": 200, "height": 200,
         "children": [)" + SlotPrizeItems(3) + R"(]},
        {"type": "group", "id": "mysteryspinTwoColumnPrizeTableGroup", "width": 400, "height": 200,
         "children": [)" + SlotPrizeItems(6) + R"(]}]}]},
    {)" + strAnimation + R"(, "id": "mysteryspinSpinButtonAnimation"},
    {"type": "group", "id": "mysteryspinSpinButton", "width": 100, "height": 40},
    {)" + strAnimation + R"(, "id": "mysteryspinLosePopupAnimation"},
    {)" + strAnimation + R"(, "id": "mysteryspinWinPopupAnimation"},
    {"type": "text", "id": "mysteryspinWinPopupPrizeText", "width": 300, "height": 40},
    {"type": "group", "id": "appFullScreenMsgBox", "visible": false, "width": 320, "height": 240,
     "tag": {"childrenPatterns": {"text": "0", "textFooter": "1", "buttons": ["2"]}}, "children": [
        {"type": "text", "id": "boxText", "width": 300, "height": 40},
        {"type": "text", "id": "boxFooter", "width": 300, "height": 20},
        {"type": "group", "id": "boxButton", "width": 40, "height": 20}]}]
})";
}

class CTestSlotGame : public CMysterySpinPromotionGame {
public:
    explicit CTestSlotGame(const std::string& strDefinition)
    {
        m_strDefinitionFilePath = strDefinition;
        m_strLangLocalizerAlias = "testslot";
    }
    libzarn::CStage* MainStage() const { return m_pMainStage; }
    ktvpokerlib::CKtvFullScreenMsgBox* MessageBox() const { return m_spFullScreenMsgBox.get(); }
    int Handle(const CKtvVariant& message) { return HandleServerMessage(message); }
    libzarn::IDisplayObject* Layout(const char* pszId) const
    {
        return GetLayoutStage() ? GetLayoutStage()->GetDisplayObject(std::string(pszId)) : nullptr;
    }
    libzarn::IDisplayObject* Game(const char* pszId) const
    {
        return m_pMainStage ? m_pMainStage->GetDisplayObject(std::string(pszId)) : nullptr;
    }
    ktvpokerlib::CCachedAssetsLoadingHelper* Loader() const { return m_spTierTexturesLoader.get(); }
};

CKtvVariant SlotAnswer(const std::string& strJson)
{
    CKtvVariant value;
    ktvpokerlib::dbread::ParseJsonText(strJson, value);
    return value;
}

std::string SlotLoginAnswer(const std::string& strRefresh)
{
    return R"({"tags": ["login", "ok"], "payLoad": {"gameId": "mysteryspin", "tokensAvailable": [2, 3, 1],
        "reels": [[0, 1, 2, 3, 4, 5, 6, 7, 8, 9], [0, 1, 2, 3, 4, 5, 6, 7, 8, 9], [0, 1, 2, 3, 4, 5, 6, 7, 8, 9]],
        "prizeTable": [3, 7, 1, 9])" +
           strRefresh + "}}";
}

class MysterySpinPromotionGameTest : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_pWindow = CHeadlessFramework::RootWindow();
        ASSERT_NE(m_pWindow, nullptr);
        m_pStage = dynamic_cast<libzarn::CStage*>(m_pWindow->CreateWindowStage());
        ASSERT_NE(m_pStage, nullptr);
    }
    void TearDown() override
    {
        m_upGame.reset();
        if (m_pStage)
            m_pWindow->RemoveStage(m_pStage);
        EXPECT_TRUE(DrainWindowMessages(m_pWindow));
        CKtvPokerLibApplicationFactory::Reset();
    }
    // A game through its start-up to the login answer.
    void Start(const std::string& strLogin, bool bWithSubtitle = true)
    {
        const std::string strPath = WriteTestPromotionGameDefinition(
            bWithSubtitle ? "slot" : "slot-without-subtitle", SlotDefinitionText(bWithSubtitle));
        m_upGame = std::make_unique<CTestSlotGame>(strPath);
        ktvpokerlib::SPromotionGameModuleInitData record{"mysteryspin", 9301};
        ASSERT_TRUE(m_upGame->Initialize(m_pStage, &record));
        CKtvVariant params = SlotAnswer(R"({"promoGameData": {"tier": 1}, "pokerAppParams": {"language": "en_US"}})");
        ASSERT_TRUE(m_upGame->Load({}, &params));
        for (int nId : {ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LOADED, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_READY_TO_USE,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LANGUAGE_LOADED,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_ASSETS_LOADED,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LAYOUT_CREATED})
            m_upGame->OnMessage(m_pStage, nId, CKtvVariant());
        m_upGame->Handle(SlotAnswer(strLogin));
    }
    // The end of an animation, as the animation reports it to its stage.
    int Ended(libzarn::IDisplayObject* pAnimation)
    {
        return m_upGame->OnMessage(pAnimation, libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
    }
    int Post(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload = CKtvVariant())
    {
        return m_upGame->OnMessage(pTarget, nId, payload);
    }
    // The entry sequence: title, slot machine, prize table.
    void RunEntrySequence()
    {
        Ended(m_upGame->Layout("mysteryspinPromoGameShowTitleAnimation"));
        Ended(m_upGame->Game("mysteryspinSlotMachineShowAnimation"));
        Ended(m_upGame->Layout("mysteryspinPrizeTableGroupAnimation"));
    }

    libzarn::IWindow* m_pWindow = nullptr;
    libzarn::CStage* m_pStage = nullptr;
    std::unique_ptr<CTestSlotGame> m_upGame;
};

TEST_F(MysterySpinPromotionGameTest, ARoundGoesFromSpinThroughTheWinToOneRoundFinish)
{
    CRequestRecorder recorder;
    Start(SlotLoginAnswer(""));
    ASSERT_EQ(m_upGame->GetCurrentGameState(), CMysterySpinPromotionGame::STATE_IDLE);
    ASSERT_TRUE(m_upGame->GetReelsSpinner());
    EXPECT_TRUE(m_upGame->GetReelsSpinner()->GetVisible());
    // Four prizes: the two-column table.
    EXPECT_FALSE(m_upGame->Layout("mysteryspinOneColumnPrizeTableGroup")->GetVisible());
    EXPECT_TRUE(m_upGame->Layout("mysteryspinTwoColumnPrizeTableGroup")->GetVisible());
    RunEntrySequence();
    const int nTier = m_upGame->GetSelectedTierValue();
    ASSERT_GE(nTier, 0);

    EXPECT_EQ(Post(m_upGame->Layout("mysteryspinSpinButton"), libzarn::ZRM_LCLICK_END), 0);
    EXPECT_EQ(m_upGame->GetCurrentGameState(), CMysterySpinPromotionGame::STATE_PLAY_SENT);
    EXPECT_TRUE(m_upGame->GetReelsSpinner()->IsSpinning()) << "the reels start before the answer";
    ASSERT_EQ(recorder.Params("play").size(), 1u);
    EXPECT_EQ(recorder.Params("play")[0],
              R"({"gameId":"mysteryspin","restoreState":"spin","tier":)" + std::to_string(nTier) + "}");

    m_upGame->Handle(SlotAnswer(R"({"tags": ["play", "ok"], "payLoad": {"gameId": "mysteryspin", "tier": )" +
                                std::to_string(nTier) +
                                R"(, "reelStops": [7, 7, 7], "result": "win", "winSymbolId": 7,
                                   "tokensAvailable": [1, 3, 1]}})"));
    EXPECT_EQ(m_upGame->GetCurrentGameState(), CMysterySpinPromotionGame::STATE_PLAY);
    EXPECT_EQ(m_upGame->GetReelsSpinner()->GetReelStops(), (std::vector<int32_t>{7, 7, 7}));

    auto* pReels = m_upGame->Game("mysteryspinSlotMachineGroup");
    EXPECT_EQ(Post(pReels, ketra_mysteryspin::ZRM_MYSTERYSPIN_SPIN_COMPLETED), 0);
    EXPECT_EQ(m_upGame->GetCurrentGameState(), CMysterySpinPromotionGame::STATE_SLOT_MACHINE_HIGHLIGHT_WIN);
    ASSERT_EQ(recorder.Params("setRestoreState").size(), 1u);
    EXPECT_NE(recorder.Params("setRestoreState")[0].find(R"("restoreState":"highlight")"), std::string::npos);

    EXPECT_EQ(Ended(m_upGame->Game("mysteryspinSlotMachinePaylineSymbolWinEffectFrontAnimation")), 0);
    EXPECT_EQ(m_upGame->GetCurrentGameState(), CMysterySpinPromotionGame::STATE_SHOW_WIN_POPUP);
    ASSERT_EQ(recorder.Params("setRestoreState").size(), 2u);
    EXPECT_NE(recorder.Params("setRestoreState")[1].find(R"("restoreState":"show_win_lose")"), std::string::npos);

    // The popup's tween posts the round's end; a replay of that tween must not finish the round again.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Post(pReels, ketra_mysteryspin::ZRM_MYSTERYSPIN_ROUND_OVER), 0);
    EXPECT_EQ(recorder.Params("finishGame").size(), 1u);
    EXPECT_EQ(Ended(m_upGame->Layout("mysteryspinWinPopupAnimation")), -1);
    EXPECT_EQ(m_upGame->GetCurrentGameState(), CMysterySpinPromotionGame::STATE_IDLE);
    EXPECT_EQ(Post(pReels, ketra_mysteryspin::ZRM_MYSTERYSPIN_ROUND_OVER), 0);
    EXPECT_EQ(recorder.Params("finishGame").size(), 1u) << "the round's end counts in the popups only";
    EXPECT_EQ(recorder.Params("play").size(), 1u);
}

TEST_F(MysterySpinPromotionGameTest, AnUnfinishedRoundIsReplayedFromItsStoredStep)
{
    struct SCase {
        const char* pszRestore;
        const char* pszResult;
        int nStep;
        int nStateAfterEntry;
        bool bSpinning;
    };
    using G = CMysterySpinPromotionGame;
    const SCase aCases[] = {
        {"spin", "win", 1, G::STATE_IDLE, true},
        {"highlight", "win", 2, G::STATE_SLOT_MACHINE_HIGHLIGHT_WIN, false},
        {"show_win_lose", "win", 3, G::STATE_SLOT_MACHINE_HIGHLIGHT_WIN, false},
        {"show_win_lose", "lose", 3, G::STATE_SHOW_LOSE_POPUP, false},
    };
    for (const SCase& c : aCases) {
        CRequestRecorder recorder;
        Start(SlotLoginAnswer(std::string(R"(, "refresh": [0, {"tier": 1, "reelStops": [2, 5, 8], "result": ")") +
                              c.pszResult + R"(", "winSymbolId": 3, "restoreState": ")" + c.pszRestore + R"("}])"));
        // The box about the unfinished round holds the game after login.
        EXPECT_EQ(m_upGame->GetCurrentGameState(), G::STATE_LOGIN_RECEIVED) << c.pszRestore;
        ASSERT_TRUE(m_upGame->MessageBox() && m_upGame->MessageBox()->IsShown()) << c.pszRestore;
        m_upGame->MessageBox()->OnButtonReleased(0);
        EXPECT_EQ(m_upGame->GetCurrentGameState(), G::STATE_IDLE) << c.pszRestore;
        EXPECT_EQ(m_upGame->GetRestoreStep(), c.nStep) << c.pszRestore;
        EXPECT_EQ(m_upGame->GetSelectedTierValue(), 1) << c.pszRestore;
        RunEntrySequence();
        EXPECT_EQ(m_upGame->GetCurrentGameState(), c.nStateAfterEntry) << c.pszRestore;
        EXPECT_EQ(m_upGame->GetReelsSpinner()->IsSpinning(), c.bSpinning) << c.pszRestore;
        if (c.nStep != 1) {
            EXPECT_EQ(m_upGame->GetReelsSpinner()->GetReelStops(), (std::vector<int32_t>{2, 5, 8})) << c.pszRestore;
        }
        // The round's tokens are spent already: no play goes out for it.
        EXPECT_TRUE(recorder.Params("play").empty()) << c.pszRestore;
        m_upGame.reset();
    }
}

TEST_F(MysterySpinPromotionGameTest, AnUnknownRestoreStateKeepsTheRoundOnTheServer)
{
    CRequestRecorder recorder;
    Start(SlotLoginAnswer(R"(, "refresh": [{"tier": 0, "reelStops": [2, 5, 8], "restoreState": "rewind"}])"));
    ASSERT_TRUE(m_upGame->MessageBox() && m_upGame->MessageBox()->IsShown());
    m_upGame->MessageBox()->OnButtonReleased(0);
    EXPECT_EQ(m_upGame->GetRestoreStep(), 0);
    EXPECT_NE(m_upGame->GetCurrentGameState(), CMysterySpinPromotionGame::STATE_IDLE);
    EXPECT_TRUE(m_upGame->MessageBox()->IsShown()) << "the technical-error box";
    EXPECT_TRUE(recorder.Params("finishGame").empty());
    EXPECT_TRUE(recorder.Params("play").empty());
}

TEST_F(MysterySpinPromotionGameTest, TierTexturesLoadOnFirstNeedAndTheLastRequestedTierCounts)
{
    CRequestRecorder recorder;
    Start(SlotLoginAnswer(""));
    ASSERT_EQ(m_upGame->GetCurrentGameState(), CMysterySpinPromotionGame::STATE_IDLE);
    const int nFirst = m_upGame->GetSelectedTierValue();
    EXPECT_EQ(m_upGame->GetPendingTier(), nFirst);
    ASSERT_TRUE(m_upGame->HasTierTexturesLoader());
    const int nSecond = nFirst == 2 ? 0 : 2;
    EXPECT_EQ(Post(m_upGame->MainStage(), ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED, CKtvVariant(nSecond)), 0);
    EXPECT_EQ(m_upGame->GetPendingTier(), nSecond);
    auto* pLoader = m_upGame->Loader();
    ASSERT_NE(pLoader, nullptr);
    EXPECT_EQ(Post(m_upGame->MainStage(), ktvpokerlib::CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE,
                   CKtvVariant(static_cast<void*>(pLoader))),
              0);
    EXPECT_FALSE(m_upGame->HasTierTexturesLoader());
    EXPECT_EQ(m_upGame->GetPendingTier(), -1);
    EXPECT_EQ(m_upGame->GetLoadedTiers(), (std::set<int32_t>{nSecond}));
    // The first tier is queued again when it is shown next; the loaded one is not.
    Post(m_upGame->MainStage(), ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED, CKtvVariant(nFirst));
    EXPECT_EQ(m_upGame->GetPendingTier(), nFirst);
    Post(m_upGame->MainStage(), ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED, CKtvVariant(nSecond));
    EXPECT_EQ(m_upGame->GetPendingTier(), nFirst) << "a loaded tier queues nothing";
}

TEST_F(MysterySpinPromotionGameTest, ALayoutWithoutItsRequiredObjectsShowsTheErrorBoxInsteadOfPlay)
{
    CRequestRecorder recorder;
    Start(SlotLoginAnswer(""), false);
    EXPECT_NE(m_upGame->GetCurrentGameState(), CMysterySpinPromotionGame::STATE_IDLE);
    ASSERT_TRUE(m_upGame->MessageBox());
    EXPECT_TRUE(m_upGame->MessageBox()->IsShown());
    Post(m_upGame->Layout("mysteryspinSpinButton"), libzarn::ZRM_LCLICK_END);
    EXPECT_TRUE(recorder.Params("play").empty());
}

} // namespace
} // namespace ktvpokertest
