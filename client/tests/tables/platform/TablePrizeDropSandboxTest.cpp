// The prize drop at a cash table of the whole client, run in this process against the sandbox as an operator with a
// CDN: with the promotion running and no cash table open nothing is fetched; the player opens the game from the
// lobby's cash list, the table asks the promotion for its celebration, whose skeleton comes through the file cache
// from the CDN, and when the server drops a prize at the hand's end the table plays that skeleton and its win
// popup describes the prize. The table also made its daily-specials leader label (no event today: hidden).

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include "client/tables/CCashGameTable.h"
#include "client/tests/support/CSandboxBundleCdn.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxLobbyPlayer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderPrizeDropPromo.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "sandbox/support/CSandboxControl.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace tableprizedroptest {

namespace {

using ClientRun = ktvclienttest::CSandboxClientViewsRun;
using Player = ktvclienttest::CSandboxLobbyPlayer;
using namespace std::chrono_literals;

// Player 49: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 48;
constexpr int GAME = 4901;
constexpr int TABLE = 49017;

// The prize drop's tiers as the server pushes them: the promotion runs until its last day.
constexpr const char* PRIZE_DROP_PUSH =
    R"({"tags":["notify","pdbutton"],"payLoad":{"tiers":{)"
    R"("0":{"awards":[1,5],"games":[4901],"hrgames":"Hold'em 0.05/0.10","hrprize":"5.00"},)"
    R"("1":{"awards":[0,3],"games":[4901],"hrgames":"Hold'em 0.05/0.10","hrprize":"25.00"}},"date":"2099-12-31"}})";

// Three players, the hero in the big blind; the hand waits after its deal, then the others fold and the table drops
// the second tier's prize on the hero's hand at its end, where the hand waits again.
std::string Script(const std::string& strOwner, const std::string& strJid)
{
    const std::string strGame = std::to_string(GAME);
    const std::string strTable = std::to_string(TABLE);
    return R"({"owner":)" + ktvsandbox::CSandboxControl::Quote(strOwner) + R"(,"script":{"hero":)" +
           ktvsandbox::CSandboxControl::Quote(strJid) + R"(,"kind":"cash","instance":null,"seed":9,)"
           R"("join":{"cashGameId":)" + strGame + R"(,"autoSeat":true},"table":{"tableId":)" + strTable +
           R"(,"jid":"t)" + strTable + R"(@game.localhost/1","handJid":"h{hid}@game.localhost/)" + strTable +
           R"(","firstHid":)" + strTable + R"(001,"heroSeat":1,"seats":6,"actSec":60,"blinds":[5,10],)"
           R"("name":"Juniper"},"players":[{"seat":0,"name":"Alva","stack":1000},)"
           R"({"seat":1,"hero":true,"stack":1000},{"seat":2,"name":"Bruno","stack":1000}],)"
           R"("pacing":{"stepMs":0,"handEndMs":0,"heroTimeoutMs":600000},)"
           R"("hands":[{"dealer":2,"pre":["2:fold","0:fold"],"pause":["deal","end"],"tour":[)"
           R"({"at":"end","tags":["notify","prizedrop"],"payLoad":{"tid":)" + strTable + R"(,"hid":)" + strTable +
           R"(001,"tier":1,"timer":120,"hrprize":"$25.00"}}]}],"afterScript":"end"}})";
}

ktvpokerlib::CPromotionProviderPrizeDropPromo* PrizeDropProvider()
{
    ktvpokerlib::IPromotionsHelperService* pPromotions =
        ktvpokerlib::CKtvPokerLibHelpersCollection::GetPromotionsHelperService();
    void* pItem = nullptr;
    if (!pPromotions ||
        !pPromotions->QueryProviderItem(ktvpokerlib::IPrizeDropPromotionProviderItem::IID, false, &pItem))
        return nullptr;
    return dynamic_cast<ktvpokerlib::CPromotionProviderPrizeDropPromo*>(
        static_cast<ktvpokerlib::IPrizeDropPromotionProviderItem*>(pItem));
}

// What the table's prize-drop skeleton holds, read under its stage's lock.
struct SPrizeDropSpine {
    bool bFound = false;
    bool bSkeleton = false;
    std::string strAnimation;
};

SPrizeDropSpine PrizeDropSpine(libzarn::IStage* pStage)
{
    SPrizeDropSpine spine;
    if (!pStage)
        return spine;
    pStage->Lock();
    auto spObject =
        std::dynamic_pointer_cast<ktvpokerlib::CSpineAnimation>(pStage->GetDisplayObjectPtr("prizeDropAnimationTheme"));
    if (spObject) {
        spine.bFound = true;
        spine.bSkeleton = spObject->HasSkeleton();
        spine.strAnimation = spObject->GetCurrentAnimationId();
    }
    pStage->Unlock();
    return spine;
}

// Whether the stage holds the object and which of it and its parents are hidden, for a failure's message.
std::string ObjectState(libzarn::IStage* pStage, const std::string& strId)
{
    if (!pStage)
        return "no stage";
    pStage->Lock();
    std::string strState;
    for (libzarn::IDisplayObject* pObject = pStage->GetDisplayObject(strId); pObject; pObject = pObject->GetParent())
        strState += std::string(pObject->GetID() ? pObject->GetID() : "?") + (pObject->GetVisible() ? "+ " : "- ");
    pStage->Unlock();
    return strState.empty() ? "absent" : strState;
}

TEST(TablePrizeDropSandbox, TheOpenedCashTablePlaysTheDropsSkeletonFetchedThroughTheFileCacheAndShowsThePrize)
{
    ClientRun run(USER_INDEX, "table-prize-drop");
    // The ticket whose token lets the high hand and prize drop promotions run.
    run.SetTicketPrefix("P");
    ktvsandbox::CSandboxControl control(run.State());
    // The CDN's prefix is this run's own, so that the sandbox's records of an earlier run never count here; the
    // scenario's owner is every run's, so that a run killed at its time-out leaves no table the next cannot start.
    const ktvclienttest::CSandboxBundleCdn cdn(control, run.State(), "table-prize-drop-" + std::to_string(getpid()),
                                               KTV_CLIENT_BUNDLE_DIR);
    const std::string strOwner = "table-prize-drop";
    run.SetConfigServiceBase(cdn.ConfigServiceBase());
    const std::string strJid = run.State().users.at(USER_INDEX).jid;
    control.StopTables(strOwner);
    const std::string strScenario = control.StartTable(Script(strOwner, strJid));
    ASSERT_FALSE(strScenario.empty());
    const std::string strSkeletonPath = cdn.CdnPath("assets/spine/itm/itm.json");
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        Player player(client, control, strJid);
        ASSERT_TRUE(player.WaitLoggedIn()) << run.LogTail();
        control.PushMessage(strJid, "status", PRIZE_DROP_PUSH);
        ktvpokerlib::CPromotionProviderPrizeDropPromo* pProvider = PrizeDropProvider();
        ASSERT_NE(pProvider, nullptr) << "the client's promotions have the prize drop";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return pProvider->IsPromotionProviderItemActive(nullptr); }))
            << "the pushed prize drop runs";
        EXPECT_FALSE(pProvider->IsAssetsLoading() || pProvider->IsAssetsLoaded()) << "no cash table is open";
        EXPECT_TRUE(control.HttpRequests({{"method", "GET"}, {"path", strSkeletonPath}}, 0, 0ms).empty());

        // The player opens the game: the table asks for the celebration, fetched from the CDN.
        ASSERT_TRUE(player.ShowCashGames({"Juniper"})) << "the lobby lists the engine's cash game";
        ASSERT_TRUE(player.ChooseCashGame("Juniper", "$0.05/$0.10"));
        ASSERT_TRUE(player.PressPlay(GAME)) << "Play opens the table\n" << run.LogTail();
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return pProvider->IsAssetsLoaded(); }))
            << "the celebration's files arrive through the file cache\n" << run.LogTail();
        EXPECT_EQ(control.HttpRequests({{"method", "GET"}, {"path", strSkeletonPath}}, 1, 10s).size(), 1u);
        const Player::Table spTable = Player::CashTables(GAME).front();
        libzarn::IStage* pLayout = Player::LayoutOf(spTable);
        libzarn::IStage* pGame = spTable->GetValidGameModuleMainStage();
        EXPECT_EQ(control.TableState(strScenario, "pause:deal", 60s).waiting, "pause:deal");
        EXPECT_FALSE(Player::Shown(pLayout, "prizeDropWinPopup")) << "nothing drops before the hand's end";
        // The client's daily specials are there: the table made its leader label, hidden without today's event.
        auto* pCash = dynamic_cast<CCashGameTable*>(spTable.get());
        ASSERT_NE(pCash, nullptr);
        EXPECT_NE(pCash->GetDailySpecialsLeaderLabel(), nullptr);
        EXPECT_FALSE(Player::Shown(pLayout, CCashGameTable::DAILY_SPECIALS_LABEL_CONTAINER));

        // The hand ends with the drop: the celebration plays the fetched skeleton and the popup names the prize.
        control.ContinueTable(strScenario, "deal");
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Player::Shown(pLayout, "prizeDropWinPopup"); }))
            << "the win popup: " << ObjectState(pLayout, "prizeDropWinPopup") << "; the animation: "
            << ObjectState(pGame, "prizeDropAnimation") << "\n" << run.LogTail();
        EXPECT_EQ(Player::TextOf(pLayout, Player::ById("prizeDropWinPopupPrizeDescriptionText")),
                  "You won $25.00 in the prize drop!");
        SPrizeDropSpine spine;
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            spine = PrizeDropSpine(pGame);
            if (!spine.bFound)
                spine = PrizeDropSpine(pLayout);
            return spine.bSkeleton && spine.strAnimation == "rain";
        }, 10s)) << "the celebration (found " << spine.bFound << ", its skeleton " << spine.bSkeleton
                 << ", animation \"" << spine.strAnimation << "\")";
        EXPECT_TRUE(control.TableState(strScenario).errorKinds.empty()) << control.TableState(strScenario).json;
    });
    control.StopTables(strOwner);
    EXPECT_EQ(0, nResult);
}

} // namespace

} // namespace tableprizedroptest
