// The three-reel slot module on the headless framework with a slot layout of its own and its real provider
// (requests read through the request sink): a round from spin to one round finish, the restore steps of an
// unfinished round, the tier textures loaded on first need, and a layout that cannot play.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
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
#include "pokerlib/tests/game/promo/support/CTestSlotGame.h"
#include "pokerlib/tests/game/promo/support/TestPromotionGameDefinition.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/tests/support/CRequestRecorder.h"
#include "pokerlib/tests/support/WindowMessagesDrain.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"

namespace ktvpokertest {
namespace {

using ketra_mysteryspin::CMysterySpinPromotionGame;
using CTestSlotGame = ktvpokertest::CTestSlotGame;

// Turns JSON text into the variant type that the game's handlers take. The fixture uses it for
// server answers and for the load parameters alike.
CKtvVariant SlotAnswer(const std::string& strJson)
{
    CKtvVariant value;
    ktvpokerlib::dbread::ParseJsonText(strJson, value);
    return value;
}

// Builds a login answer with strRefresh spliced in right after the prize table, so it must be
// empty or start with a comma. On these strips the symbol id equals its index: a stop of 7 shows
// symbol 7. The three token counts belong to tiers 0 to 2.
std::string SlotLoginAnswer(const std::string& strRefresh, const char* pszPrizes = "[3, 7, 1, 9]")
{
    return R"({"tags": ["login", "ok"], "payLoad": {"gameId": "mysteryspin", "tokensAvailable": [2, 3, 1],
        "reels": [[0, 1, 2, 3, 4, 5, 6, 7, 8, 9], [0, 1, 2, 3, 4, 5, 6, 7, 8, 9], [0, 1, 2, 3, 4, 5, 6, 7, 8, 9]],
        "prizeTable": )" +
           std::string(pszPrizes) + strRefresh + "}}";
}

// Plays one game at a time on a stage of the headless root window. The tests feed it messages by
// hand through OnMessage and server answers through Handle, so a round advances step by step
// without waiting for animations or loading.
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
        // The game goes before the stage, because Initialize gave it a raw pointer to that stage.
        m_upGame.reset();
        if (m_pStage)
            m_pWindow->RemoveStage(m_pStage);
        // Messages still queued on the window are worked off here, so that they do not run into
        // the next test.
        EXPECT_TRUE(DrainWindowMessages(m_pWindow));
        CKtvPokerLibApplicationFactory::Reset();
    }
    // A game through its start-up to the login answer.
    void Start(const std::string& strLogin, bool bWithSubtitle = true, bool bWithMessageBox = true,
               const std::string& strDefinition = "")
    {
        // A definition text of the caller's own wins over bWithSubtitle, which then has no effect.
        // Each variant is written under its own name, so one does not stand in for another.
        const std::string strPath =
            !strDefinition.empty()
                ? WriteTestPromotionGameDefinition("slot-own", strDefinition)
                : WriteTestPromotionGameDefinition(bWithSubtitle ? "slot" : "slot-without-subtitle",
                                                   SlotDefinitionText(bWithSubtitle));
        m_upGame = std::make_unique<CTestSlotGame>(strPath);
        ktvpokerlib::SPromotionGameModuleInitData record{"mysteryspin", 9301};
        // A failed ASSERT in this helper leaves Start but not the test that called it. That is why
        // the tests check the game state or the message box again after Start.
        ASSERT_TRUE(m_upGame->Initialize(m_pStage, &record));
        CKtvVariant params = SlotAnswer(R"({"promoGameData": {"tier": 1}, "pokerAppParams": {"language": "en_US"}})");
        ASSERT_TRUE(m_upGame->Load({}, &params));
        // The start-up messages are handed over in their order, in place of the loading steps that
        // would post them. The login answer comes after the last one, when the layout exists.
        for (int nId : {ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LOADED, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_READY_TO_USE,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LANGUAGE_LOADED,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_ASSETS_LOADED,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LAYOUT_CREATED})
            m_upGame->OnMessage(m_pStage, nId, CKtvVariant());
        // The box has to go before the login answer is handled, since that answer is what raises
        // the box about an unfinished round.
        if (!bWithMessageBox)
            m_upGame->DropMessageBox();
        m_upGame->Handle(SlotAnswer(strLogin));
    }
    // The end of an animation, as the animation reports it to its stage.
    int Ended(libzarn::IDisplayObject* pAnimation)
    {
        // The result is OnMessage's own return value, which some tests compare: the end of the
        // highlight gives 0, the end of the title or of the win popup gives -1.
        return m_upGame->OnMessage(pAnimation, libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
    }
    int Post(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload = CKtvVariant())
    {
        return m_upGame->OnMessage(pTarget, nId, payload);
    }
    // The entry sequence: title, slot machine, prize table.
    void RunEntrySequence()
    {
        // Each end starts the next part, so the order matters. A restored round shows its step
        // only after the third end: until then the game stays idle with the step remembered.
        Ended(m_upGame->Layout("mysteryspinPromoGameShowTitleAnimation"));
        Ended(m_upGame->Game("mysteryspinSlotMachineShowAnimation"));
        Ended(m_upGame->Layout("mysteryspinPrizeTableGroupAnimation"));
    }

    libzarn::IWindow* m_pWindow = nullptr;
    libzarn::CStage* m_pStage = nullptr;
    std::unique_ptr<CTestSlotGame> m_upGame;
};

// Walks the states idle, play sent, play, highlight, win popup and back to idle. At each step it
// checks which requests went out, so a request sent twice or too early shows up at the step that
// caused it.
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
    // The tier is read from the game instead of being fixed here, and then built into the expected
    // request and the server's answer, so the test does not depend on which tier is preselected.
    const int nTier = m_upGame->GetSelectedTierValue();
    ASSERT_GE(nTier, 0);

    EXPECT_EQ(Post(m_upGame->Layout("mysteryspinSpinButton"), libzarn::ZRM_LCLICK_END), 0);
    EXPECT_EQ(m_upGame->GetCurrentGameState(), CMysterySpinPromotionGame::STATE_PLAY_SENT);
    EXPECT_TRUE(m_upGame->GetReelsSpinner()->IsSpinning()) << "the reels start before the answer";
    ASSERT_EQ(recorder.Params("play").size(), 1u);
    // The whole request text is compared, so an added or missing key fails as well. The restore
    // state "spin" goes out with the play itself; the later steps are reported through
    // setRestoreState.
    EXPECT_EQ(recorder.Params("play")[0],
              R"({"gameId":"mysteryspin","restoreState":"spin","tier":)" + std::to_string(nTier) + "}");

    // Index 7 of each strip holds symbol 7, so the stops and winSymbolId describe the same win.
    // The tier's token count drops as for a paid round.
    m_upGame->Handle(SlotAnswer(R"({"tags": ["play", "ok"], "payLoad": {"gameId": "mysteryspin", "tier": )" +
                                std::to_string(nTier) +
                                R"(, "reelStops": [7, 7, 7], "result": "win", "winSymbolId": 7,
                                   "tokensAvailable": [1, 3, 1]}})"));
    EXPECT_EQ(m_upGame->GetCurrentGameState(), CMysterySpinPromotionGame::STATE_PLAY);
    EXPECT_EQ(m_upGame->GetReelsSpinner()->GetReelStops(), (std::vector<int32_t>{7, 7, 7}));

    auto* pReels = m_upGame->Game("mysteryspinSlotMachineGroup");
    // The spinner's completion message is posted by hand, so the game moves on to the highlight
    // without the reels having turned to their stops.
    EXPECT_EQ(Post(pReels, ketra_mysteryspin::ZRM_MYSTERYSPIN_SPIN_COMPLETED), 0);
    EXPECT_EQ(m_upGame->GetCurrentGameState(), CMysterySpinPromotionGame::STATE_SLOT_MACHINE_HIGHLIGHT_WIN);
    // The step is stored on the server as it begins. "highlight" and "show_win_lose" are the same
    // words that the login answer brings back for an unfinished round.
    ASSERT_EQ(recorder.Params("setRestoreState").size(), 1u);
    EXPECT_NE(recorder.Params("setRestoreState")[0].find(R"("restoreState":"highlight")"), std::string::npos);

    // The end of the front win effect closes the highlight. It opens the popup and stores the
    // second step, which makes two setRestoreState requests in the round.
    EXPECT_EQ(Ended(m_upGame->Game("mysteryspinSlotMachinePaylineSymbolWinEffectFrontAnimation")), 0);
    EXPECT_EQ(m_upGame->GetCurrentGameState(), CMysterySpinPromotionGame::STATE_SHOW_WIN_POPUP);
    ASSERT_EQ(recorder.Params("setRestoreState").size(), 2u);
    EXPECT_NE(recorder.Params("setRestoreState")[1].find(R"("restoreState":"show_win_lose")"), std::string::npos);

    // The popup's tween posts the round's end; a replay of that tween must not finish the round again.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Post(pReels, ketra_mysteryspin::ZRM_MYSTERYSPIN_ROUND_OVER), 0);
    EXPECT_EQ(recorder.Params("finishGame").size(), 1u);
    // The popup's own end, not the round-over message, brings the game back to idle; finishGame
    // had already gone out before it.
    EXPECT_EQ(Ended(m_upGame->Layout("mysteryspinWinPopupAnimation")), -1);
    EXPECT_EQ(m_upGame->GetCurrentGameState(), CMysterySpinPromotionGame::STATE_IDLE);
    EXPECT_EQ(Post(pReels, ketra_mysteryspin::ZRM_MYSTERYSPIN_ROUND_OVER), 0);
    EXPECT_EQ(recorder.Params("finishGame").size(), 1u) << "the round's end counts in the popups only";
    EXPECT_EQ(recorder.Params("play").size(), 1u);
}

// Checks the switch between the two tables at its border, three against four prizes, and that the
// items keep the order of the server's list.
TEST_F(MysterySpinPromotionGameTest, UpToThreePrizesShowInOneColumnAndMoreInTwo)
{
    CRequestRecorder recorder;
    // One prize list with the group that must show, the group that must stay hidden, and the
    // symbols expected in items 0, 1, 2 and so on.
    struct SCase {
        const char* pszPrizes;
        const char* pszGroup;
        const char* pszHidden;
        std::vector<int> vecSymbols;
    };
    const SCase aCases[] = {
        {"[3, 7, 1]", "mysteryspinOneColumnPrizeTableGroup", "mysteryspinTwoColumnPrizeTableGroup", {3, 7, 1}},
        {"[8]", "mysteryspinOneColumnPrizeTableGroup", "mysteryspinTwoColumnPrizeTableGroup", {8}},
        {"[3, 7, 1, 9]", "mysteryspinTwoColumnPrizeTableGroup", "mysteryspinOneColumnPrizeTableGroup", {3, 7, 1, 9}},
        {"[1, 2, 3, 4, 5, 6]", "mysteryspinTwoColumnPrizeTableGroup", "mysteryspinOneColumnPrizeTableGroup",
         {1, 2, 3, 4, 5, 6}},
    };
    for (const SCase& c : aCases) {
        Start(SlotLoginAnswer("", c.pszPrizes));
        ASSERT_EQ(m_upGame->GetCurrentGameState(), CMysterySpinPromotionGame::STATE_IDLE) << c.pszPrizes;
        const int nTier = m_upGame->GetSelectedTierValue();
        auto* pGroup = m_upGame->Layout(c.pszGroup);
        ASSERT_NE(pGroup, nullptr);
        EXPECT_TRUE(pGroup->GetVisible()) << c.pszPrizes;
        EXPECT_FALSE(m_upGame->Layout(c.pszHidden)->GetVisible()) << c.pszPrizes;
        auto* pStage = m_upGame->GetLayoutStage();
        for (size_t i = 0; i < c.vecSymbols.size(); ++i) {
            // The search starts at the visible group, because the item id carries just the index
            // and says nothing about the table it belongs to.
            auto* pItem = pStage->GetDisplayObject(TKtvString<char>("mysteryspinPrizeTableItem" + std::to_string(i)),
                                                   pGroup);
            ASSERT_NE(pItem, nullptr);
            EXPECT_TRUE(pItem->GetVisible()) << c.pszPrizes << " " << i;
            auto* pText = static_cast<libzarn::ITextField*>(
                pStage->GetDisplayObject(TKtvString<char>("prizeItemText"), pItem)
                    ->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
            ASSERT_NE(pText, nullptr);
            // The language id is made of the tier and the symbol, not of the item's position: with
            // tier 1 and the list [3, 7, 1], item 1 must carry "prize.1.7".
            EXPECT_EQ(std::string(pText->GetTextLangId()),
                      "prize." + std::to_string(nTier) + "." + std::to_string(c.vecSymbols[i]))
                << c.pszPrizes << " " << i;
        }
        // Ends this game before the next Start. Otherwise the next one would be constructed while
        // this one is still alive, as the assignment releases the old game last.
        m_upGame.reset();
    }
}

// Runs the login with a stored round for each restore state. The step is taken over when the box
// is confirmed, but acted on only after the entry sequence, so the state is checked at both
// points.
TEST_F(MysterySpinPromotionGameTest, AnUnfinishedRoundIsReplayedFromItsStoredStep)
{
    // nStep is the number the game keeps for the restore state: 1 for "spin", 2 for "highlight", 3
    // for "show_win_lose".
    struct SCase {
        const char* pszRestore;
        const char* pszResult;
        int nStep;
        int nStateAfterEntry;
        bool bSpinning;
    };
    using G = CMysterySpinPromotionGame;
    // A stored win at "show_win_lose" goes through the highlight again before its popup, while a
    // loss has nothing to highlight and opens its popup directly. A round stored at "spin" turns
    // the reels while the state is still idle.
    const SCase aCases[] = {
        {"spin", "win", 1, G::STATE_IDLE, true},
        {"highlight", "win", 2, G::STATE_SLOT_MACHINE_HIGHLIGHT_WIN, false},
        {"show_win_lose", "win", 3, G::STATE_SLOT_MACHINE_HIGHLIGHT_WIN, false},
        {"show_win_lose", "lose", 3, G::STATE_SHOW_LOSE_POPUP, false},
    };
    for (const SCase& c : aCases) {
        // A recorder for each case, so that the check for no play request covers this round alone.
        CRequestRecorder recorder;
        // The refresh list has one entry per tier, with 0 for a tier without an unfinished round.
        // The record therefore stands at index 1 for tier 1.
        Start(SlotLoginAnswer(std::string(R"(, "refresh": [0, {"tier": 1, "reelStops": [2, 5, 8], "result": ")") +
                              c.pszResult + R"(", "winSymbolId": 3, "restoreState": ")" + c.pszRestore + R"("}])"));
        // The box about the unfinished round holds the game after login.
        EXPECT_EQ(m_upGame->GetCurrentGameState(), G::STATE_LOGIN_RECEIVED) << c.pszRestore;
        ASSERT_TRUE(m_upGame->MessageBox() && m_upGame->MessageBox()->IsShown()) << c.pszRestore;
        // Confirming the box lets the game go on from the login: it turns idle and takes over the
        // round's tier and step.
        m_upGame->MessageBox()->OnButtonReleased(0);
        EXPECT_EQ(m_upGame->GetCurrentGameState(), G::STATE_IDLE) << c.pszRestore;
        EXPECT_EQ(m_upGame->GetRestoreStep(), c.nStep) << c.pszRestore;
        EXPECT_EQ(m_upGame->GetSelectedTierValue(), 1) << c.pszRestore;
        RunEntrySequence();
        EXPECT_EQ(m_upGame->GetCurrentGameState(), c.nStateAfterEntry) << c.pszRestore;
        EXPECT_EQ(m_upGame->GetReelsSpinner()->IsSpinning(), c.bSpinning) << c.pszRestore;
        // At step 1 the reels are turning again, so resting stops are compared for the later steps
        // only.
        if (c.nStep != 1) {
            EXPECT_EQ(m_upGame->GetReelsSpinner()->GetReelStops(), (std::vector<int32_t>{2, 5, 8})) << c.pszRestore;
        }
        // The round's tokens are spent already: no play goes out for it.
        EXPECT_TRUE(recorder.Params("play").empty()) << c.pszRestore;
        m_upGame.reset();
    }
}

// With the box dropped there is nothing to confirm, so the login answer alone must lead to idle
// with step 2 remembered. The round stands at index 2 of the refresh list, hence tier 2.
TEST_F(MysterySpinPromotionGameTest, WithoutAMessageBoxTheUnfinishedRoundIsRestoredAtOnce)
{
    CRequestRecorder recorder;
    Start(SlotLoginAnswer(R"(, "refresh": [0, 0, {"tier": 2, "reelStops": [2, 5, 8], "result": "win",
                                                "winSymbolId": 3, "restoreState": "highlight"}])"),
          true, false);
    EXPECT_EQ(m_upGame->GetCurrentGameState(), CMysterySpinPromotionGame::STATE_IDLE);
    EXPECT_EQ(m_upGame->GetRestoreStep(), 2);
    EXPECT_EQ(m_upGame->GetSelectedTierValue(), 2);
    RunEntrySequence();
    EXPECT_EQ(m_upGame->GetCurrentGameState(), CMysterySpinPromotionGame::STATE_SLOT_MACHINE_HIGHLIGHT_WIN);
}

// "rewind" is none of the three known steps, so the step stays 0 and the game does not become
// idle. Without a finishGame request the round is not closed on the server.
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

// Covers a tier change while another tier's textures are still pending, and then the bookkeeping
// of loaded tiers, which decides whether a shown tier is queued.
TEST_F(MysterySpinPromotionGameTest, TierTexturesLoadOnFirstNeedAndTheLastRequestedTierCounts)
{
    CRequestRecorder recorder;
    Start(SlotLoginAnswer(""));
    ASSERT_EQ(m_upGame->GetCurrentGameState(), CMysterySpinPromotionGame::STATE_IDLE);
    const int nFirst = m_upGame->GetSelectedTierValue();
    EXPECT_EQ(m_upGame->GetPendingTier(), nFirst);
    ASSERT_TRUE(m_upGame->HasTierTexturesLoader());
    // Picks a tier that surely differs from the first: 0 if the game chose 2, otherwise 2.
    const int nSecond = nFirst == 2 ? 0 : 2;
    EXPECT_EQ(Post(m_upGame->MainStage(), ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED, CKtvVariant(nSecond)), 0);
    EXPECT_EQ(m_upGame->GetPendingTier(), nSecond);
    // The loader is fetched after the tier change, so the pointer sent with the done message is
    // that of the load now pending.
    auto* pLoader = m_upGame->Loader();
    ASSERT_NE(pLoader, nullptr);
    EXPECT_EQ(Post(m_upGame->MainStage(), ktvpokerlib::CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE,
                   CKtvVariant(static_cast<void*>(pLoader))),
              0);
    EXPECT_FALSE(m_upGame->HasTierTexturesLoader());
    EXPECT_EQ(m_upGame->GetPendingTier(), -1);
    // The first tier was asked for but overtaken before its load was done, so it must not count as
    // loaded.
    EXPECT_EQ(m_upGame->GetLoadedTiers(), (std::set<int32_t>{nSecond}));
    // The first tier is queued again when it is shown next; the loaded one is not.
    Post(m_upGame->MainStage(), ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED, CKtvVariant(nFirst));
    EXPECT_EQ(m_upGame->GetPendingTier(), nFirst);
    Post(m_upGame->MainStage(), ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED, CKtvVariant(nSecond));
    EXPECT_EQ(m_upGame->GetPendingTier(), nFirst) << "a loaded tier queues nothing";
}

// The definition without the subtitle stands for a layout that lacks a required object. The login
// must then end in the box, and a click on the spin button must send nothing.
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

// A tween with a single key at time 0 has no time to play. The entry sequence hangs on the title's
// end message, so that message must come even though nothing was played.
TEST_F(MysterySpinPromotionGameTest, ATitleTweenOfNoLengthEndsAtOnceSoTheEntrySequenceGoesOn)
{
    CRequestRecorder requests;
    auto spRecorder = std::make_shared<CMessageRecorder>();
    // Registered before Start, because the stop message may be posted while the game starts up.
    m_pWindow->RegisterWindowMessageCallback(spRecorder);
    std::string strDefinition = SlotDefinitionText(true);
    const std::string strLong = R"([{"time": 0, "alpha": 1}, {"time": 100, "alpha": 1}], "id": "mysteryspinPromoGameShowTitleAnimation")";
    const size_t nAt = strDefinition.find(strLong);
    // The replacement depends on the exact text of the shared definition. If that text changes,
    // the test stops here instead of going on with the long tween.
    ASSERT_NE(nAt, std::string::npos);
    strDefinition.replace(nAt, strLong.size(), R"([{"time": 0, "alpha": 1}], "id": "mysteryspinPromoGameShowTitleAnimation")");
    Start(SlotLoginAnswer(""), true, true, strDefinition);
    ASSERT_EQ(m_upGame->GetCurrentGameState(), CMysterySpinPromotionGame::STATE_IDLE);
    auto* pTitle = m_upGame->Layout("mysteryspinPromoGameShowTitleAnimation");
    ASSERT_NE(pTitle, nullptr);
    auto* pAnimation =
        static_cast<libzarn::IAnimation*>(pTitle->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION));
    ASSERT_NE(pAnimation, nullptr);
    EXPECT_FALSE(pAnimation->IsPlaying());
    // The title is not playing, yet a stop message has reached the window's callback.
    EXPECT_FALSE(spRecorder->WaitFor(libzarn::ZRM_ANIMATION_STOPPED, 1).empty());
    // Its end shows the machine, as a played title does.
    EXPECT_EQ(Ended(pTitle), -1);
    auto* pMachine = m_upGame->Game("mysteryspinSlotMachineShowAnimation");
    ASSERT_NE(pMachine, nullptr);
    EXPECT_TRUE(static_cast<libzarn::IAnimation*>(pMachine->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))
                    ->IsPlaying());
    m_pWindow->UnregisterWindowMessageCallback(spRecorder);
}

} // namespace
} // namespace ktvpokertest
