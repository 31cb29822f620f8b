// The pick-a-card game on the headless framework, its requests read through the request sink and the messages it
// posts to its own stage handed back to it on the test thread (the end messages of its animations are given by the
// test, as the definition's tweens would post them): a whole round with its requests, two rounds of one login, the
// countdown with its alert texts and automatic pick, interrupted rounds, re-launches and the digit cells.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/game/promo/bonustime/BonusTimeGameMessageIds.h"
#include "pokerlib/game/promo/bonustime/CBonusTimePromotionGame.h"
#include "pokerlib/services/promotions/IBonusTimePromotionProviderItem.h"
#include "pokerlib/tests/game/promo/support/CTestBonusTimeGame.h"
#include "pokerlib/tests/game/promo/support/TestBonusTimeGameDefinition.h"
#include "pokerlib/tests/game/promo/support/TestPromotionGameDefinition.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/tests/support/CRequestRecorder.h"
#include "pokerlib/tests/support/WindowMessagesDrain.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokertest {
namespace {

using Game = ketra_bonustime::CBonusTimePromotionGame;
namespace bt = ketra_bonustime;

// Fixed start of the tests' time. The countdown tests move on from it by whole seconds, so just
// the differences matter.
constexpr int64_t NOW = 1800000000;

// Keeps the messages posted to one stage, with their payloads, for the test to hand back.
class CStageMessages : public libzarn::IWindowMessageCallback {
public:
    struct SPosted {
        int id;
        CKtvVariant payload;
    };
    // Until a stage is set here nothing is kept. Called before the game is initialized, so that
    // messages posted during its start are caught as well.
    void Watch(libzarn::IDisplayObject* pWatched)
    {
        std::lock_guard lock(mutex);
        pStage = pWatched;
    }
    // Keeps messages aimed at the watched stage and passes everything on, so other callbacks still
    // see it. The drain's own marker is left out: it belongs to the test support and must not be
    // handed to the game.
    int OnMessage(libzarn::IDisplayObject* pTarget, int id, const CKtvVariant& data) override
    {
        std::lock_guard lock(mutex);
        if (pStage && pTarget == pStage && id != WINDOW_DRAIN_MARKER_ID)
            vecPosted.push_back({id, data});
        return MESSAGE_PASSED_ON;
    }
    // Swaps the list for an empty one under the lock. Messages posted while a batch is being
    // handed back therefore land in the next batch and are not lost.
    std::vector<SPosted> Take()
    {
        std::lock_guard lock(mutex);
        return std::exchange(vecPosted, {});
    }
private:
    std::mutex mutex;
    libzarn::IDisplayObject* pStage = nullptr;
    std::vector<SPosted> vecPosted;
};

// Joins the cells in their order, two for minutes and two for seconds: 75 seconds read "0115".
std::string DigitsOf(const Game::__SLayoutStageDisplayObjectsSet__* pSet)
{
    std::string str;
    for (auto* pCell : pSet->vecDigits)
        str += pCell->GetDigit();
    return str;
}

// The text is spliced in after a comma, so it must hold at least one key with its value and
// neither outer braces nor a trailing comma.
std::string LoginAnswer(const std::string& strRounds)
{
    return R"({"tags":["login","ok"],"payLoad":{"gameId":"bonustime",)" + strRounds + "}}";
}

// A timeDecision of 0 makes the countdown start from the default 60 seconds. In each prize pair
// the first number selects the text and the second the card face: [12,3] shows
// "bonustime.prize.12", and [11,2] shows "bonusCard2".
constexpr const char* ROUND_T1 = R"("token":"T1","timeDecision":0,"maxPlayerCards":5,"prizes":[[10,1],[11,2],[12,3]])";
// Winning prize 1 of ROUND_T1, the pair [11,2]. The last revealed card is 8, so the front of card
// 4 must show "bonusCard8".
constexpr const char* PLAY_WIN = R"({"tags":["play","ok"],"payLoad":{"gameId":"bonustime","target":2,
    "winPrizeIndex":1,"result":"win","revealCards":[4,5,6,7,8]}})";

// Drives the game on the test thread: its posted messages are caught, drained and handed back by
// Pump, and time stands still unless a test moves it. Several tests call TearDown and SetUp
// themselves to get a new game for each row.
class BonusTimePromotionGameTest : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        if (!pCreator->IsObjectRegisteredByType("digitaldigit"))
            pCreator->Register("digitaldigit", &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
        m_pWindow = CHeadlessFramework::RootWindow();
        ASSERT_NE(m_pWindow, nullptr);
        m_spPosted = std::make_shared<CStageMessages>();
        m_pWindow->RegisterWindowMessageCallback(m_spPosted);
        m_spBroadcasts = std::make_shared<CMessageRecorder>();
        m_pWindow->RegisterWindowMessageCallback(m_spBroadcasts);
        // Freezes the time the countdown reads, so its digits depend on the seconds a test adds
        // and not on how fast the test runs.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW);
        ASSERT_TRUE(CTestBonusTimeGame::CreateTestTexts());
    }
    void TearDown() override
    {
        // The game goes before the stage it draws on, and the callbacks stay registered until the
        // window is drained, so that late messages still find them.
        m_upGame.reset();
        if (m_pStage)
            m_pWindow->RemoveStage(m_pStage);
        EXPECT_TRUE(DrainWindowMessages(m_pWindow));
        m_pWindow->UnregisterWindowMessageCallback(m_spPosted);
        m_pWindow->UnregisterWindowMessageCallback(m_spBroadcasts);
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
        CTestBonusTimeGame::RemoveTestTexts();
        CKtvPokerLibApplicationFactory::Reset();
    }
    // Starts the game up to its layout with the login answer given; the rounds' flow is the test's.
    CTestBonusTimeGame* Launch(const std::string& strLoginAnswer, const char* pszParams = R"({"promoGameData": {"token": "T1"}})",
                               const std::string& strVariables = "")
    {
        // The stage is created and watched before the game sees it; a message posted during
        // Initialize or Load would otherwise be missed by the first Pump.
        m_pStage = dynamic_cast<libzarn::CStage*>(m_pWindow->CreateWindowStage());
        m_spPosted->Watch(m_pStage);
        // The running number gives each launch a definition name of its own, also when one test
        // launches several games.
        const std::string strPath = WriteTestPromotionGameDefinition(
            "bonustime-" + std::to_string(++ms_nDefinitions), TestBonusTimeGameDefinitionText(strVariables));
        m_upGame = std::make_unique<CTestBonusTimeGame>(&m_item, strPath);
        ktvpokerlib::SPromotionGameModuleInitData record{"bonustime", 9700};
        EXPECT_TRUE(m_upGame->Initialize(m_pStage, &record));
        CKtvVariant params;
        ktvpokerlib::dbread::ParseJsonText(pszParams, params);
        EXPECT_TRUE(m_upGame->Load({}, &params));
        Pump();
        // If the first Pump has not ended the loading, the message that the assets are loaded is
        // given by hand, so the login answer meets a game with its layout in place.
        if (m_upGame->IsLoading())
            m_upGame->OnMessage(m_pStage, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_ASSETS_LOADED, CKtvVariant());
        Pump();
        // An empty text leaves the game waiting for its login answer.
        if (!strLoginAnswer.empty()) {
            m_upGame->Answer(strLoginAnswer);
            Pump();
        }
        return m_upGame.get();
    }
    // Hands what the game posted to its stage back to it until nothing more comes.
    void Pump()
    {
        // The limit keeps a game that answers each message with a new post from hanging the test.
        // Normally the loop ends earlier, at the first drain that leaves nothing to hand back.
        for (int nTurn = 0; nTurn < 50; ++nTurn) {
            EXPECT_TRUE(DrainWindowMessages(m_pWindow));
            auto vec = m_spPosted->Take();
            if (vec.empty())
                return;
            for (const auto& posted : vec)
                m_upGame->OnMessage(m_pStage, posted.id, posted.payload);
        }
    }
    void End(int nMessageId)
    {
        // Pumps after the end message, because the step it starts may post further messages before
        // the game rests in its next state.
        m_upGame->End(nMessageId);
        Pump();
    }
    // From the title through the deal and the prize reveal to the countdown.
    void PlayToPickCard()
    {
        // The order is that of the game's own flow: each end message starts the phase whose end
        // comes next. A round restored as already played takes the same steps but arrives at its
        // outcome instead of the countdown.
        End(bt::BONUSTIME_MSG_TITLE_ANIMATION_FINISHED);
        End(bt::BONUSTIME_MSG_SELECTION_CARDS_DEALT);
        End(bt::BONUSTIME_MSG_PRIZE_CARDS_REVEALED);
    }
    void Click(int nCard, int nExpected = 0)
    {
        auto* pSet = m_upGame->GetGameStageSet();
        ASSERT_NE(pSet, nullptr);
        ASSERT_LT(size_t(nCard), pSet->vecSelectionBacks.size());
        // The message goes to the image of the card's back. A return of 0 means the game took the
        // click, -1 that it left it alone, as it does once a pick is made.
        EXPECT_EQ(m_upGame->OnMessage(pSet->vecSelectionBacks[size_t(nCard)].pImage, libzarn::ZRM_LCLICK_END, CKtvVariant()),
                  nExpected);
        Pump();
    }
    // From the play answer through the reveal, the finish and the wait after the round.
    void PlayOutcome(const std::string& strPlayAnswer)
    {
        // The answer must come first: the two stages of the pick animation belong to the reveal it
        // starts.
        m_upGame->Answer(strPlayAnswer);
        Pump();
        End(bt::BONUSTIME_MSG_PICK_FIRST_STAGE_FINISHED);
        End(bt::BONUSTIME_MSG_PICK_SECOND_STAGE_FINISHED);
    }
    void FinishRound()
    {
        // This tick ends the time the picked card is held up; the one at the end of the method
        // ends the wait with all cards shown. The two animation ends between them move the game
        // from one wait to the other.
        m_upGame->Tick();
        Pump();
        End(bt::BONUSTIME_MSG_PICKED_CARD_PUT_BACK);
        End(bt::BONUSTIME_MSG_ALL_CARDS_REVEALED);
        m_upGame->Tick();
        Pump();
    }
    std::vector<int> RoundsReported()
    {
        std::vector<int> vec;
        // Asks with a count and a time of zero, so it takes what was recorded so far without
        // waiting. The numbers are the rounds still queued: a login with one round gives 1, and
        // its finish adds 0.
        for (const auto& message : m_spBroadcasts->WaitFor(bt::ZRM_KTVPOKERLIB_BONUSTIME_GAME_ROUND_FINISHED, 0,
                                                           std::chrono::milliseconds(0)))
            vec.push_back(ktvpokerlib::dbread::Int(&message.payload));
        return vec;
    }

    // Shared by all tests of the process, so definition names do not repeat from one test to the
    // next.
    static inline int ms_nDefinitions = 0;
    libzarn::IWindow* m_pWindow = nullptr;
    libzarn::CStage* m_pStage = nullptr;
    std::shared_ptr<CStageMessages> m_spPosted;
    std::shared_ptr<CMessageRecorder> m_spBroadcasts;
    // Declared before the game, which holds a pointer to it, so that it is destroyed after the
    // game.
    CFakeBonusTimeItem m_item;
    // Lives through a TearDown and SetUp called inside a test, so its requests add up over all
    // rows of that test.
    CRequestRecorder m_requests;
    std::unique_ptr<CTestBonusTimeGame> m_upGame;
};

// Initialize is where a missing item is refused; the constructor takes the null pointer. The stage
// is removed here because TearDown looks after m_pStage alone.
TEST_F(BonusTimePromotionGameTest, WithoutTheBonusTimeItemTheGameDoesNotStart)
{
    Game game(nullptr);
    auto* pStage = dynamic_cast<libzarn::CStage*>(m_pWindow->CreateWindowStage());
    ktvpokerlib::SPromotionGameModuleInitData record{"bonustime", 9701};
    EXPECT_FALSE(game.Initialize(pStage, &record));
    m_pWindow->RemoveStage(pStage);
    EXPECT_STREQ(Game::GetBonusTimePromotionGameModuleName(), "bonustime");
}

TEST_F(BonusTimePromotionGameTest, OneRoundFromTheTitleToTheCloseButton)
{
    CTestBonusTimeGame* pGame = Launch(LoginAnswer(ROUND_T1));
    ASSERT_EQ(m_requests.Params("login"), std::vector<std::string>{R"({"gameId":"bonustime","token":"T1"})"});
    // One round is waiting, the one just logged in.
    EXPECT_EQ(RoundsReported(), std::vector<int>{1});
    // The prize faces are in place at once; the deal waits for the title.
    ASSERT_EQ(pGame->GetCurrentGameState(), Game::STATE_PRIZE_CARD_TEXTURES_LOADED);
    auto* pLayout = pGame->GetLayoutStageSet();
    auto* pCards = pGame->GetGameStageSet();
    ASSERT_NE(pLayout, nullptr);
    ASSERT_NE(pCards, nullptr);
    ASSERT_EQ(pCards->vecSelectionBacks.size(), 5u);
    ASSERT_EQ(pCards->vecPrizeFronts.size(), 3u);
    EXPECT_TRUE(pLayout->pTitleGroup->GetVisible());
    EXPECT_FALSE(pLayout->pCloseButton->GetVisible());
    PlayToPickCard();
    ASSERT_EQ(pGame->GetCurrentGameState(), Game::STATE_PICK_CARD);
    // The prize faces and texts of the round; the countdown starts from the default 60 s.
    std::string strTexture;
    pCards->vecPrizeFronts[1].pImage->GetTextureName(strTexture);
    EXPECT_EQ(strTexture, "bonusCard2");
    EXPECT_EQ(std::string(pLayout->vecPrizeTexts[2].pTextField->GetTextLangId()), "bonustime.prize.12");
    EXPECT_EQ(DigitsOf(pLayout), "0100");
    EXPECT_EQ(pCards->vecSelectionBacks[0].pImage->GetCursorType(), libzarn::APP_CURSOR_HAND);
    Click(2);
    // A second click is not the game's: the pick is made.
    Click(3, -1);
    // The play also carries restoreState "play", so a round interrupted from here on is resumed at
    // its outcome and not at the countdown.
    ASSERT_EQ(m_requests.Params("play"),
              std::vector<std::string>{R"({"gameId":"bonustime","restoreState":"play","target":2,"token":"T1"})"});
    EXPECT_EQ(pGame->GetCurrentGameState(), Game::STATE_PLAY_SENT);
    EXPECT_EQ(pCards->vecSelectionBacks[0].pImage->GetCursorType(), libzarn::APP_CURSOR_ARROW);
    // The picked card is raised above its neighbours so that they do not cover it while it moves.
    EXPECT_EQ(pCards->vecSelectionBacks[2].pObject->GetLocalZOrder(), 1);
    PlayOutcome(PLAY_WIN);
    ASSERT_EQ(pGame->GetCurrentGameState(), Game::STATE_SELECTED_CARD_SHOWN);
    pCards->vecSelectionFronts[4].pImage->GetTextureName(strTexture);
    EXPECT_EQ(strTexture, "bonusCard8");
    EXPECT_TRUE(pLayout->pWin->GetVisible());
    EXPECT_FALSE(pLayout->pLose->GetVisible());
    EXPECT_EQ(std::string(pLayout->pWinDescription->GetText()), "You win a gold bar!");
    FinishRound();
    EXPECT_EQ(pGame->GetCurrentGameState(), Game::STATE_GAMEROUND_COMPLETED);
    EXPECT_EQ(m_requests.Params("finishGame"), std::vector<std::string>{R"({"gameId":"bonustime","token":"T1"})"});
    // The finish takes the round off the queue, and the zero reported with it goes together with
    // the close button showing.
    EXPECT_EQ(RoundsReported(), (std::vector<int>{1, 0}));
    EXPECT_TRUE(pLayout->pCloseButton->GetVisible());
    // Late end messages do not play or finish the round again.
    End(bt::BONUSTIME_MSG_ALL_CARDS_REVEALED);
    End(bt::BONUSTIME_MSG_PICK_SECOND_STAGE_FINISHED);
    EXPECT_EQ(m_requests.Params("finishGame").size(), 1u);
    EXPECT_EQ(m_requests.Params("play").size(), 1u);
}

TEST_F(BonusTimePromotionGameTest, TwoRoundsOfOneLoginPlayInTurn)
{
    // The refresh round R1 is queued ahead of the payload's own T1, so the first play must carry
    // R1 although the launch named T1.
    CTestBonusTimeGame* pGame = Launch(LoginAnswer(std::string(R"("refresh":[{"token":"R1","maxPlayerCards":5,
        "prizes":[[1,1],[2,2],[3,3]]}],)") + ROUND_T1));
    EXPECT_EQ(RoundsReported(), std::vector<int>{2});
    PlayToPickCard();
    Click(0);
    ASSERT_EQ(m_requests.Params("play").size(), 1u);
    EXPECT_NE(m_requests.Params("play")[0].find(R"("token":"R1")"), std::string::npos);
    // A lost round has no winPrizeIndex, and the lose panel must show without it.
    PlayOutcome(R"({"tags":["play","ok"],"payLoad":{"target":0,"result":"lose","revealCards":[1,2,3,4,5]}})");
    EXPECT_TRUE(pGame->GetLayoutStageSet()->pLose->GetVisible());
    FinishRound();
    ASSERT_EQ(pGame->GetCurrentGameState(), Game::STATE_GAMEROUND_COMPLETED);
    // A round is still waiting, so the game offers no way out yet.
    EXPECT_FALSE(pGame->GetLayoutStageSet()->pCloseButton->GetVisible());
    // The table clears itself and the second round deals without the title.
    pGame->GetLayoutStageSet()->pTitleGroup->SetVisible(false);
    // This end starts the next round: the old cards must be off the table before the new ones are
    // dealt.
    End(bt::BONUSTIME_MSG_ALL_CARDS_HIDDEN);
    ASSERT_EQ(pGame->GetCurrentGameState(), Game::STATE_PRIZE_CARD_TEXTURES_LOADED);
    EXPECT_FALSE(pGame->GetLayoutStageSet()->pTitleGroup->GetVisible());
    End(bt::BONUSTIME_MSG_SELECTION_CARDS_DEALT);
    End(bt::BONUSTIME_MSG_PRIZE_CARDS_REVEALED);
    ASSERT_EQ(pGame->GetCurrentGameState(), Game::STATE_PICK_CARD);
    Click(4);
    ASSERT_EQ(m_requests.Params("play").size(), 2u);
    EXPECT_NE(m_requests.Params("play")[1].find(R"("token":"T1")"), std::string::npos);
    PlayOutcome(PLAY_WIN);
    FinishRound();
    EXPECT_EQ(m_requests.Params("finishGame"),
              (std::vector<std::string>{R"({"gameId":"bonustime","token":"R1"})", R"({"gameId":"bonustime","token":"T1"})"}));
    EXPECT_EQ(RoundsReported(), (std::vector<int>{2, 1, 0}));
    EXPECT_TRUE(pGame->GetLayoutStageSet()->pCloseButton->GetVisible());
}

TEST_F(BonusTimePromotionGameTest, CountdownSwitchesToTheAlertAndPicksByItself)
{
    CTestBonusTimeGame* pGame = Launch(LoginAnswer(ROUND_T1));
    // Makes the automatic pick repeatable; the expected card is computed below from the same seed.
    pGame->SetRandomSeed(7);
    PlayToPickCard();
    auto* pLayout = pGame->GetLayoutStageSet();
    struct SCase {
        int nElapsed;
        const char* pszDigits;
        const char* pszTitle;
    };
    // Digits are 60 minus the elapsed seconds. After 49 seconds 11 are left and the usual title
    // stays; after 50, with 10 left, the title changes to the automatic selection text. At 59 one
    // second is left and the player can still pick.
    const SCase aCases[] = {
        {0, "0100", "bonustime.promoGame.infoTitle"},
        {49, "0011", "bonustime.promoGame.infoTitle"},
        {50, "0010", "bonustime.promoGame.autoSelectionTitle"},
        {59, "0001", "bonustime.promoGame.autoSelectionTitle"},
    };
    for (const SCase& c : aCases) {
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW + c.nElapsed);
        pGame->Tick();
        EXPECT_EQ(DigitsOf(pLayout), c.pszDigits) << c.nElapsed;
        EXPECT_EQ(std::string(pLayout->pPickCardTitle->GetTextLangId()), c.pszTitle) << c.nElapsed;
        EXPECT_EQ(pGame->GetCurrentGameState(), Game::STATE_PICK_CARD) << c.nElapsed;
    }
    // The stored number is the time left, so a resumed round goes on with 1 second and not with
    // the full time.
    EXPECT_EQ(m_requests.Params("setRestoreState").back(),
              R"({"gameId":"bonustime","restoreState":"pick_card1","token":"T1"})");
    // No time is left: the tick itself makes the pick and sends the play without a click.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW + 60);
    pGame->Tick();
    Pump();
    EXPECT_EQ(pGame->GetCurrentGameState(), Game::STATE_PLAY_SENT);
    // Repeats the game's draw with the same engine, seed and range, 0 to 4 for five cards. One
    // more random number drawn by the game between the seeding and the pick would shift the result
    // and fail here.
    std::mt19937_64 engine(7);
    const int nExpected = std::uniform_int_distribution<int>(0, 4)(engine);
    EXPECT_EQ(pGame->GetPickedCardIndex(), nExpected);
    ASSERT_EQ(m_requests.Params("play").size(), 1u);
    EXPECT_NE(m_requests.Params("play")[0].find("\"target\":" + std::to_string(nExpected)), std::string::npos);
    // The tick that reaches zero picks a card and must not store a state with no time left.
    for (const std::string& strSent : m_requests.Params("setRestoreState"))
        EXPECT_EQ(strSent.find("pick_card0"), std::string::npos) << strSent;
}

TEST_F(BonusTimePromotionGameTest, RestoreStateIsStoredOnceASecond)
{
    CTestBonusTimeGame* pGame = Launch(LoginAnswer(R"("token":"T1","timeDecision":10,"maxPlayerCards":5,
        "prizes":[[1,1],[2,2],[3,3]])"));
    PlayToPickCard();
    // Three ticks a second for the whole countdown, as the 333 ms timer gives them.
    for (int nTick = 0; nTick < 30; ++nTick) {
        // The integer division keeps the time still for three ticks: ticks 0 to 2 fall in second
        // 0, ticks 27 to 29 in second 9.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW + nTick / 3);
        pGame->Tick();
    }
    const auto vecSent = m_requests.Params("setRestoreState");
    // The ten seconds of the countdown have ten different values to store, and the bound leaves
    // room for one more. Storing at each of the 30 ticks would exceed it.
    EXPECT_LE(vecSent.size(), 11u);
    EXPECT_FALSE(vecSent.empty());
    // Two equal neighbours would mean that one second was stored twice.
    for (size_t i = 1; i < vecSent.size(); ++i)
        EXPECT_NE(vecSent[i], vecSent[i - 1]);
}

TEST_F(BonusTimePromotionGameTest, InterruptedRoundsResumeByTheirStoredState)
{
    struct SCase {
        const char* pszRestore;
        const char* pszDigits; // null: no countdown, the stored outcome is shown
    };
    // A positive number after "pick_card" is the time to go on with, so 37 gives "0037". A missing
    // or negative number and an unknown state fall back to the full 60 seconds, shown as "0100".
    // With "play" the pick was already made and its outcome is shown.
    const SCase aCases[] = {
        {"pick_card37", "0037"},
        {"pick_card", "0100"},
        {"pick_card-3", "0100"},
        {"somethingelse", "0100"},
        {"play", nullptr},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszRestore);
        // Launched without a token, and the payload has no token of its own, so the interrupted
        // round from the refresh list is the one in play.
        CTestBonusTimeGame* pGame = Launch(LoginAnswer(std::string(R"("refresh":[{"token":"B1","maxPlayerCards":5,
            "prizes":[[1,1],[2,2],[3,3]],"target":3,"winPrizeIndex":0,"result":"win","revealCards":[1,2,3,4,5],
            "restoreState":")") + c.pszRestore + "\"}]"), "{}");
        PlayToPickCard();
        if (c.pszDigits) {
            EXPECT_EQ(pGame->GetCurrentGameState(), Game::STATE_PICK_CARD);
            EXPECT_EQ(DigitsOf(pGame->GetLayoutStageSet()), c.pszDigits);
        } else {
            EXPECT_EQ(pGame->GetCurrentGameState(), Game::STATE_SELECTION_CARD_TEXTURES_LOADED);
            // Taken from the stored target, so the card shown is the one picked before the
            // interruption.
            EXPECT_EQ(pGame->GetPickedCardIndex(), 3);
            End(bt::BONUSTIME_MSG_PICK_FIRST_STAGE_FINISHED);
            End(bt::BONUSTIME_MSG_PICK_SECOND_STAGE_FINISHED);
            EXPECT_EQ(pGame->GetCurrentGameState(), Game::STATE_SELECTED_CARD_SHOWN);
            EXPECT_TRUE(pGame->GetLayoutStageSet()->pWin->GetVisible());
            // The service already has the pick; resuming must show the outcome without playing the
            // round a second time.
            EXPECT_TRUE(m_requests.Params("play").empty());
        }
        // Ends this row's game and prepares the next. The SetUp after the last row is matched by
        // the TearDown the test framework runs itself.
        TearDown();
        SetUp();
    }
}

TEST_F(BonusTimePromotionGameTest, AStoredPickWithoutACardShowsTheOutcomeWithoutItsAnimation)
{
    // The target is 8 while the layout has five cards, numbered 0 to 4, so there is no card to
    // animate. The game must go straight to the outcome, since no animation end would come to move
    // it on.
    CTestBonusTimeGame* pGame = Launch(LoginAnswer(R"("refresh":[{"token":"B1","maxPlayerCards":9,
        "prizes":[[1,1],[2,2],[3,3]],"target":8,"winPrizeIndex":2,"result":"win","revealCards":[1,2,3,4,5],
        "restoreState":"play"}])"), "{}");
    PlayToPickCard();
    EXPECT_EQ(pGame->GetCurrentGameState(), Game::STATE_SELECTED_CARD_SHOWN);
    EXPECT_TRUE(pGame->GetLayoutStageSet()->pWin->GetVisible());
    FinishRound();
    EXPECT_EQ(pGame->GetCurrentGameState(), Game::STATE_GAMEROUND_COMPLETED);
    EXPECT_EQ(m_requests.Params("finishGame").size(), 1u);
    EXPECT_TRUE(m_requests.Params("play").empty());
}

TEST_F(BonusTimePromotionGameTest, AnAutomaticPickStaysAmongTheLayoutsCards)
{
    // The round allows 40 cards but the layout holds five. The draw must respect the smaller
    // number, or the picked index would point past the card vectors.
    CTestBonusTimeGame* pGame = Launch(LoginAnswer(R"("token":"T1","timeDecision":1,"maxPlayerCards":40,
        "prizes":[[1,1],[2,2],[3,3]])"));
    PlayToPickCard();
    pGame->SetRandomSeed(3);
    // Four seconds past the end of a one-second countdown: a tick that jumps over zero must pick
    // as well, not just one that meets it exactly.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW + 5);
    pGame->Tick();
    EXPECT_GE(pGame->GetPickedCardIndex(), 0);
    EXPECT_LT(pGame->GetPickedCardIndex(), 5);
}

TEST_F(BonusTimePromotionGameTest, AnOrientationSwitchKeepsTheRoundWhereItWas)
{
    using Switch = std::function<void(CTestBonusTimeGame&)>;
    // Moves the time between the two calls, as if the switch itself took a while. The seconds are
    // counted from NOW, not from the moment of the switch.
    auto flip = [](CTestBonusTimeGame& game, int64_t nElapsedAfter) {
        constexpr auto eLandscape = ktvpokerlib::CKtvAppGameModuleBase::ORIENTATION_LANDSCAPE;
        game.OnBeforeOrientationChanged(eLandscape);
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW + nElapsedAfter);
        game.OnOrientationChanged(eLandscape);
    };
    // During the countdown: the start time is kept, so the digits go on from where they were.
    {
        CTestBonusTimeGame* pGame = Launch(LoginAnswer(ROUND_T1));
        PlayToPickCard();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW + 10);
        pGame->Tick();
        // Two seconds pass during the switch, 12 in all, so 60 - 12 leaves 48. A countdown started
        // anew would show "0100", one that stood still "0050".
        flip(*pGame, 12);
        EXPECT_EQ(pGame->GetCurrentGameState(), Game::STATE_PICK_CARD);
        EXPECT_EQ(DigitsOf(pGame->GetLayoutStageSet()), "0048");
        EXPECT_TRUE(pGame->GetLayoutStageSet()->pPickCardTimer->GetVisible());
        // The card sets are fetched again after the switch instead of being kept from before it.
        // The hand cursor shows that the cards can still be picked.
        EXPECT_EQ(pGame->GetGameStageSet()->vecSelectionBacks[1].pImage->GetCursorType(), libzarn::APP_CURSOR_HAND);
        Click(1);
        EXPECT_EQ(m_requests.Params("play").size(), 1u);
        TearDown();
        SetUp();
    }
    // After the outcome and after the last round: the win panel and the close button come back.
    const std::pair<const char*, Switch> aAfter[] = {
        {"win shown", [](CTestBonusTimeGame& game) {
             EXPECT_EQ(game.GetCurrentGameState(), Game::STATE_SELECTED_CARD_SHOWN);
             EXPECT_TRUE(game.GetLayoutStageSet()->pWin->GetVisible());
             EXPECT_FALSE(game.GetLayoutStageSet()->pLose->GetVisible());
         }},
        {"round over", [](CTestBonusTimeGame& game) {
             EXPECT_EQ(game.GetCurrentGameState(), Game::STATE_GAMEROUND_COMPLETED);
             EXPECT_TRUE(game.GetLayoutStageSet()->pCloseButton->GetVisible());
             EXPECT_TRUE(game.GetLayoutStageSet()->pWin->GetVisible());
         }},
    };
    for (const auto& [pszName, fnCheck] : aAfter) {
        SCOPED_TRACE(pszName);
        // The recorder still holds the plays of the earlier rows and of the countdown part above,
        // so each row is measured against the count before it.
        const size_t nPlaysBefore = m_requests.Params("play").size();
        CTestBonusTimeGame* pGame = Launch(LoginAnswer(ROUND_T1));
        PlayToPickCard();
        Click(2);
        PlayOutcome(PLAY_WIN);
        if (std::string(pszName) == "round over")
            FinishRound();
        flip(*pGame, 30);
        fnCheck(*pGame);
        // Exactly the one play from the click: coming back from a switch must not send the pick
        // again.
        EXPECT_EQ(m_requests.Params("play").size(), nPlaysBefore + 1);
        TearDown();
        SetUp();
    }
}

TEST_F(BonusTimePromotionGameTest, ResumeFrameScalesToTheNewCount)
{
    struct SCase {
        int nNewCount;
        int nFrame;
        int nOldCount;
        int nExpected;
    };
    // The frame is new count times frame over old count, rounded: 10 * 3 / 4 = 7.5 gives 8, and 7
    // * 1 / 2 = 3.5 gives 4. An old count of 0 gives 0 without dividing, and frame 40 of 10 is
    // held at the last frame, 10.
    for (const SCase& c : {SCase{20, 5, 10, 10}, SCase{10, 3, 4, 8}, SCase{10, 5, 0, 0}, SCase{0, 5, 10, 0},
                           SCase{10, 40, 10, 10}, SCase{7, 1, 2, 4}}) {
        Game::SAnimationState state;
        state.nFrame = c.nFrame;
        state.nFrameCount = c.nOldCount;
        EXPECT_EQ(CTestBonusTimeGame::ScaledResumeFrame(c.nNewCount, state), c.nExpected)
            << c.nNewCount << " " << c.nFrame << "/" << c.nOldCount;
    }
}

TEST_F(BonusTimePromotionGameTest, ZOrderNeedsAsManyFrontsAsBacks)
{
    CTestBonusTimeGame* pGame = Launch(LoginAnswer(ROUND_T1));
    auto* pCards = pGame->GetGameStageSet();
    pGame->UpdateSelectionCardsZOrder(1);
    EXPECT_EQ(pCards->vecSelectionFronts[1].pObject->GetLocalZOrder(), 1);
    EXPECT_EQ(pCards->vecSelectionBacks[0].pObject->GetLocalZOrder(), 0);
    // Leaves four backs for five fronts. The next call must then change nothing: card 1 keeps its
    // raised order and card 3 is not lifted.
    pCards->vecSelectionBacks.pop_back();
    pGame->UpdateSelectionCardsZOrder(3);
    EXPECT_EQ(pCards->vecSelectionFronts[1].pObject->GetLocalZOrder(), 1);
    EXPECT_EQ(pCards->vecSelectionFronts[3].pObject->GetLocalZOrder(), 0);
    // An index of -1 names no card, so no animation is started and the call says so.
    EXPECT_FALSE(pGame->PlaySingleAnimationImpl(pCards->vecSelectionFronts, Game::TWEENS_PICK_SECOND_FRONT, -1, true));
}

TEST_F(BonusTimePromotionGameTest, ResumedPlayWithoutItsOutcomeAsksOnceAndKeepsTheRound)
{
    // The stored state says the pick was made, yet the round has no target and no result, so there
    // is nothing to show.
    CTestBonusTimeGame* pGame = Launch(LoginAnswer(R"("refresh":[{"token":"B1","maxPlayerCards":5,
        "prizes":[[1,1],[2,2],[3,3]],"restoreState":"play"}])"), "{}");
    PlayToPickCard();
    // The round's details are asked for with a login carrying its own token, B1; the launch had
    // given none.
    EXPECT_EQ(m_requests.Params("login").back(), R"({"gameId":"bonustime","token":"B1"})");
    EXPECT_EQ(pGame->GetCurrentGameState(), Game::STATE_PICK_CARD);
    // The answer still lacks the outcome: the game gives up on the round without finishing it.
    pGame->Answer(LoginAnswer(R"("token":"B1")"));
    Pump();
    EXPECT_TRUE(m_requests.Params("play").empty());
    EXPECT_TRUE(m_requests.Params("finishGame").empty());
    // The round stays queued, because finishing it here would close it without the player seeing
    // the outcome.
    EXPECT_EQ(pGame->GetBonusTimeStorage()->GetQueuedGameRoundsCount(), 1);
    // One login from the launch and one asking for the outcome: a second incomplete answer must
    // not set off another request, or the two sides could go on forever.
    EXPECT_EQ(m_requests.Params("login").size(), 2u);
}

TEST_F(BonusTimePromotionGameTest, ALaunchOfAQueuedRoundAsksNothing)
{
    CTestBonusTimeGame* pGame = Launch(LoginAnswer(ROUND_T1));
    CKtvVariant params;
    ktvpokerlib::dbread::ParseJsonText(R"({"promoGameData": {"token": "T1"}})", params);
    // T1 is already queued, so the launch has nothing to fetch.
    pGame->ReLaunchNotify(params);
    EXPECT_EQ(m_requests.Params("login").size(), 1u);
    // The launch may name its round by "instance" as well as by "token"; the request carries it as
    // "token" either way.
    ktvpokerlib::dbread::ParseJsonText(R"({"promoGameData": {"instance": "T2"}})", params);
    pGame->ReLaunchNotify(params);
    // The same launch again before the answer has come: T2 is not queued yet, but it has been
    // asked for, so no second login goes out.
    pGame->ReLaunchNotify(params);
    EXPECT_EQ(m_requests.Params("login"),
              (std::vector<std::string>{R"({"gameId":"bonustime","token":"T1"})", R"({"gameId":"bonustime","token":"T2"})"}));
    // The answer queues the new round behind the one in play, which goes on undisturbed.
    PlayToPickCard();
    pGame->Answer(LoginAnswer(R"("token":"T2","maxPlayerCards":5,"prizes":[[1,1],[2,2],[3,3]])"));
    Pump();
    EXPECT_EQ(pGame->GetCurrentGameState(), Game::STATE_PICK_CARD);
    EXPECT_EQ(pGame->GetBonusTimeStorage()->GetQueuedGameRoundsCount(), 2);
    // The new round waits behind T1, and queueing it during play reports no new number of rounds.
    EXPECT_EQ(RoundsReported(), std::vector<int>{1});
}

TEST_F(BonusTimePromotionGameTest, ALaunchAfterTheLastRoundClearsTheTableAndPlaysTheNewRound)
{
    CTestBonusTimeGame* pGame = Launch(LoginAnswer(ROUND_T1));
    PlayToPickCard();
    Click(0);
    PlayOutcome(PLAY_WIN);
    FinishRound();
    ASSERT_TRUE(pGame->GetLayoutStageSet()->pCloseButton->GetVisible());
    CKtvVariant params;
    ktvpokerlib::dbread::ParseJsonText(R"({"promoGameData": {"token": "T2"}})", params);
    // The game is idle with its close button showing, and the launch must bring it back into play:
    // the button is hidden again once the new round starts.
    pGame->ReLaunchNotify(params);
    ASSERT_EQ(m_requests.Params("login").back(), R"({"gameId":"bonustime","token":"T2"})");
    pGame->Answer(LoginAnswer(R"("token":"T2","maxPlayerCards":5,"prizes":[[1,1],[2,2],[3,3]])"));
    Pump();
    // The played round's cards go first; their end starts the new round with the deal.
    EXPECT_EQ(pGame->GetCurrentGameState(), Game::STATE_GAMEROUND_COMPLETED);
    End(bt::BONUSTIME_MSG_ALL_CARDS_HIDDEN);
    EXPECT_EQ(pGame->GetCurrentGameState(), Game::STATE_PRIZE_CARD_TEXTURES_LOADED);
    EXPECT_FALSE(pGame->GetLayoutStageSet()->pCloseButton->GetVisible());
    End(bt::BONUSTIME_MSG_SELECTION_CARDS_DEALT);
    End(bt::BONUSTIME_MSG_PRIZE_CARDS_REVEALED);
    ASSERT_EQ(pGame->GetCurrentGameState(), Game::STATE_PICK_CARD);
    Click(1);
    EXPECT_NE(m_requests.Params("play").back().find(R"("token":"T2")"), std::string::npos);
    // T2 alone is left, which shows that T1 left the queue when it was finished.
    EXPECT_EQ(pGame->GetBonusTimeStorage()->GetQueuedGameRoundTokens().size(), 1u);
}

TEST_F(BonusTimePromotionGameTest, DigitsShowMinutesAndSecondsWithinTheCells)
{
    CTestBonusTimeGame* pGame = Launch(LoginAnswer(ROUND_T1));
    struct SCase {
        int nSeconds;
        const char* pszDigits;
    };
    // 75 seconds are 1 minute 15, and 600 are 10 minutes. The four cells can show at most 99
    // minutes 59, which is 5999 seconds, so 123456 stops there; a negative time shows zero.
    for (const SCase& c : {SCase{75, "0115"}, SCase{600, "1000"}, SCase{0, "0000"}, SCase{-5, "0000"},
                           SCase{5999, "9959"}, SCase{123456, "9959"}}) {
        pGame->UpdatePickCardTimeLeftDigits(c.nSeconds);
        EXPECT_EQ(DigitsOf(pGame->GetLayoutStageSet()), c.pszDigits) << c.nSeconds;
    }
}

TEST_F(BonusTimePromotionGameTest, WinTextOnlyForAPrizeOfTheRound)
{
    CTestBonusTimeGame* pGame = Launch(LoginAnswer(ROUND_T1));
    libzarn::CTextField* pText = pGame->GetLayoutStageSet()->pWinDescription;
    pText->SetText("before");
    const std::vector<std::pair<int32_t, int32_t>> vecPrizes = {{10, 1}, {11, 2}};
    // One below the first prize and one past the last of two. Both must leave the text as it was
    // and not read outside the list.
    for (int nIndex : {-1, 2}) {
        pGame->SetInfoPanelWinText(nIndex, vecPrizes);
        EXPECT_EQ(std::string(pText->GetText()), "before") << nIndex;
    }
    pGame->SetInfoPanelWinText(0, vecPrizes);
    EXPECT_NE(std::string(pText->GetText()), "before");
}

} // namespace
} // namespace ktvpokertest
