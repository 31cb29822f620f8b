// The bonus time's pick-a-card game in the client run in this process against the sandbox, reached as a player
// reaches it: a "bonustime" push of the promo-game service with a round left to play makes the promotion's page,
// whose rounds-left button opens the game; the games manager opens it in a window of its own, which is shown and
// draws, and the game logs in once; the player picks a card, the game plays it once with the card as its target,
// shows the won prize (read back at the reveal) and finishes the round once.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include <unistd.h>

#include "client/tests/games/promo/platform/support/PromoGameClientSteps.h"
#include "client/tests/support/CSandboxBundleCdn.h"
#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"
#include "pokerlib/game/promo/bonustime/CBonusTimePromotionGame.h"

using namespace std::chrono_literals;

namespace promopickcardgameclienttest {

using ktvclienttest::promogame::ClientRun;
using ktvclienttest::promogame::REFERENCE_DIR;
using ktvclienttest::promogame::WindowRegion;
using ktvclienttest::promogame::LastRequestSeq;
using ktvclienttest::promogame::NativeWindowOf;
using ktvclienttest::promogame::Requests;
using ktvclienttest::promogame::RunningGame;
using ktvclienttest::promotionswindow::OpenWindow;
using ktvclienttest::promotionswindow::ShownOnStage;
using ktvclienttest::promotionswindow::ShownTabsCount;
using ktvclienttest::promotionswindow::Tab;
using PickCard = ketra_bonustime::CBonusTimePromotionGame;

// Player 50: no other test logs in with it (client/tests/support/README.md).
constexpr size_t PICK_CARD_USER_INDEX = 49;

// The bonus time period with one round the player has still to play.
constexpr const char* PICK_CARD_PUSH =
    R"({"tags":["bonustime"],"payLoad":{"start":1,"end":4000000000,"theme":"Gold","brokenGame":1,)"
    R"("eligibleGames":{"zentrixs":[11]}}})";

// The promo-game service's login answer to the player's game: the round with its token and prizes.
std::string PickCardRules(const std::string& strOwner, const std::string& strJid)
{
    return R"([{"owner":")" + strOwner + R"(","from":")" + strJid +
           R"(","to":"promogame","action":"login","answers":[{"json":{"tags":["login","ok"],"payLoad":{)"
           R"("gameId":"bonustime","token":"S1","timeDecision":0,"maxPlayerCards":5,)"
           R"("prizes":[[1,1],[2,2],[3,3]]}}}]}])";
}

// The same with a play answer for the third card that wins the second prize.
std::string PickCardRoundRules(const std::string& strOwner, const std::string& strJid)
{
    std::string strRules = PickCardRules(strOwner, strJid);
    strRules.pop_back();
    return strRules + R"(,{"owner":")" + strOwner + R"(","from":")" + strJid +
           R"(","to":"promogame","action":"play","answers":[{"json":{"tags":["play","ok"],"payLoad":{)"
           R"("gameId":"bonustime","target":2,"winPrizeIndex":1,"result":"win","revealCards":[4,5,6,7,8]}}}]}])";
}

// The page's rounds-left button: in the scrolling area's column, the rounds-left row's second child.
ClientRun::FnFind RoundsLeftPlayButton()
{
    return [](libzarn::IStage* pStage) -> ClientRun::Object {
        ClientRun::Object spObject = pStage->GetDisplayObjectPtr(std::string("bonusTimePromoView"));
        for (const int nChild : {0, 0, 4, 1}) {
            if (!spObject || nChild >= spObject->GetChildrenCount())
                return nullptr;
            spObject = spObject->GetChildAt(nChild);
        }
        return spObject;
    };
}

TEST(PromoPickCardGameClientSandbox, ABonusTimePushsRoundLeftOpensThePickCardGameInItsOwnShownWindow)
{
    ClientRun run(PICK_CARD_USER_INDEX, "promo-pick-card-game");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strJid = run.State().users.at(PICK_CARD_USER_INDEX).jid;
    const std::string strOwner = "promo-pick-card-game-client";
    control.AddGameRules(PickCardRules(strOwner, strJid));
    const long nAfter = LastRequestSeq(control, strJid);
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        ASSERT_NO_FATAL_FAILURE(ktvclienttest::promogame::OpenPromotionPage(run, client, control, strJid,
                                                                            {PICK_CARD_PUSH}, "bonusTimePromoView"));
        std::shared_ptr<PickCard> spGame;
        ASSERT_NO_FATAL_FAILURE(ktvclienttest::promogame::OpenGameByButton(run, client, control, strJid, nAfter,
                                                                           RoundsLeftPlayButton(), spGame));
        libzarn::ZarneloWindow* pGameNative = nullptr;
        ASSERT_NO_FATAL_FAILURE(
            ktvclienttest::promogame::ShownGameWindow(client, spGame->GetValidGameModuleMainStage(), pGameNative));
        EXPECT_EQ(Requests(control, strJid, nAfter, "play"), 0u) << "nothing is played before a pick";
    });
    control.RemoveGameRules(strOwner);
    EXPECT_EQ(0, nResult);
}

TEST(PromoPickCardGameClientSandbox, APlayerPicksACardThatIsPlayedOnceRevealedWithItsPrizeAndFinishedOnce)
{
    ClientRun run(PICK_CARD_USER_INDEX, "promo-pick-card-round");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strJid = run.State().users.at(PICK_CARD_USER_INDEX).jid;
    const std::string strOwner = "promo-pick-card-round-client";
    control.AddGameRules(PickCardRoundRules(strOwner, strJid));
    // The operator's CDN serves the bundle, so that the game's pictures come through the file cache.
    const ktvclienttest::CSandboxBundleCdn cdn(control, run.State(), "promo-pick-card-round-cdn-" + std::to_string(getpid()),
                                               KTV_CLIENT_BUNDLE_DIR);
    run.SetConfigServiceBase(cdn.ConfigServiceBase());
    const long nAfter = LastRequestSeq(control, strJid);
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        ASSERT_NO_FATAL_FAILURE(ktvclienttest::promogame::OpenPromotionPage(run, client, control, strJid,
                                                                            {PICK_CARD_PUSH}, "bonusTimePromoView"));
        std::shared_ptr<PickCard> spGame;
        ASSERT_NO_FATAL_FAILURE(ktvclienttest::promogame::OpenGameByButton(run, client, control, strJid, nAfter,
                                                                           RoundsLeftPlayButton(), spGame));
        libzarn::IStage* pGame = spGame->GetValidGameModuleMainStage();
        libzarn::ZarneloWindow* pGameNative = nullptr;
        ASSERT_NO_FATAL_FAILURE(ktvclienttest::promogame::ShownGameWindow(client, pGame, pGameNative));
        // The title, the deal and the prizes' reveal play on the window's frames up to the pick.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return spGame->GetCurrentGameState() == PickCard::STATE_PICK_CARD; },
                                         60s))
            << "state " << spGame->GetCurrentGameState() << "\n" << run.LogTail();
        EXPECT_EQ(Requests(control, strJid, nAfter, "play"), 0u) << "nothing is played before a pick";
        const ClientRun::FnFind fnCard = ClientRun::ById("defBonusTimeSelectionCardBacksGroupImage2");
        ASSERT_TRUE(ktvclienttest::promogame::InsideWindow(pGameNative, pGame, fnCard));
        ASSERT_TRUE(ClientRun::ClickOn(pGameNative, pGame, fnCard));
        const auto vecPlays =
            control.GameRequests({{"from", strJid}, {"action", "play"}, {"after", std::to_string(nAfter)}}, 1, 30s);
        ASSERT_EQ(vecPlays.size(), 1u) << "the pick plays once";
        EXPECT_NE(vecPlays[0].body.find(R"("target":2)"), std::string::npos) << vecPlays[0].body;
        EXPECT_NE(vecPlays[0].body.find(R"("token":"S1")"), std::string::npos) << vecPlays[0].body;

        // The picked card turns to the won prize, whose text the info panel shows.
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return spGame->GetCurrentGameState() >= PickCard::STATE_SELECTED_CARD_SHOWN; }, 60s))
            << "state " << spGame->GetCurrentGameState();
        libzarn::IStage* pLayout = spGame->GetLayoutStage();
        EXPECT_EQ(ktvclienttest::promotionswindow::TextOn(pLayout, "BonusTimePromoGameInfoPanelWinDescription"),
                  "You win Tournament ticket!");
        ASSERT_EQ(Requests(control, strJid, nAfter, "finishGame", 1), 1u) << "the shown win finishes the round";
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return spGame->GetCurrentGameState() == PickCard::STATE_GAMEROUND_COMPLETED; }, 60s))
            << "state " << spGame->GetCurrentGameState();
        const libzarn::TRect<int> region =
            WindowRegion(pGameNative, pGame, ClientRun::ById("promoGameStageTypeGameMainContainer"));
        EXPECT_EQ(ClientRun::MatchReference(pGameNative, REFERENCE_DIR, "pick-card-revealed", region), "");
        for (int i = 0; i < 3; ++i)
            ClientRun::FreshFrame(pGameNative);
        EXPECT_EQ(Requests(control, strJid, nAfter, "finishGame"), 1u) << "the round is finished once";
        EXPECT_EQ(Requests(control, strJid, nAfter, "play"), 1u) << "one pick, one play";
    });
    control.RemoveGameRules(strOwner);
    EXPECT_EQ(0, nResult);
}

} // namespace promopickcardgameclienttest
