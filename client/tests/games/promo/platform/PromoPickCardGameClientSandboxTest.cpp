// The bonus time's pick-a-card game in the client run in this process against the sandbox, reached as a player
// reaches it: a "bonustime" push of the promo-game service with a round left to play makes the promotion's page,
// whose rounds-left button opens the game; the games manager opens it in a window of its own, which is shown and
// draws, and the game logs in once.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "client/tests/games/promo/platform/support/PromoGameClientSteps.h"
#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"
#include "pokerlib/game/promo/bonustime/CBonusTimePromotionGame.h"

using namespace std::chrono_literals;

namespace promopickcardgameclienttest {

using ktvclienttest::promogame::ClientRun;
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
           R"("prizes":[[10,1],[11,2],[12,3]]}}}]}])";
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

} // namespace promopickcardgameclienttest
