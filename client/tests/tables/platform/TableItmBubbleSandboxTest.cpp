// The money bubble and the coin rain at a tournament table of the whole client, run in this process against the
// sandbox: the player registers for a tournament as the tournament buy-in does, the tournament's start opens its
// table, the first hand ends on the bubble and the table loops the bubble's skeletons, the second ends in the money
// and the bubble bursts, and after the burst the coin rain plays over the table.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxLobbyPlayer.h"
#include "framework/stage/IStage.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/table/mtt/CMttPokerTableLibBase.h"
#include "sandbox/support/CSandboxControl.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace tableitmbubbletest {

namespace {

using ClientRun = ktvclienttest::CSandboxClientViewsRun;
using Player = ktvclienttest::CSandboxLobbyPlayer;
using Table = std::shared_ptr<ktvpokerlib::CMttPokerTableLibBase>;
using namespace std::chrono_literals;

// Player 105: no other whole-client test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 104;
constexpr uint64_t TOURNAMENT = 9384;
constexpr int TABLE = 8484;

constexpr const char* BUBBLE = "mttItmBubbleSpineAnimation0";
constexpr const char* BUBBLE_2 = "mttItmBubbleSpineAnimation1";
constexpr const char* RAIN = "mttItmCoinRainTableViewSpineAnimation";

// Three players, the hero in the big blind of both hands: the others fold to it. The first hand ends on the bubble
// and waits; the second ends in the money and waits. The table opens on the tournament's start after the hero's
// registration; its instance is the one the registration names.
std::string Script(const std::string& strOwner, const std::string& strJid)
{
    const std::string strTable = std::to_string(TABLE);
    const std::string strHand = R"({"dealer":2,"pre":["2:fold","0:fold"],"pause":["end"],"tour":[)"
                                R"({"at":"end","tags":["inmoneystatus"],"payLoad":{"inthemoney":%M,"onthebubble":%B}}]})";
    auto hand = [&](bool bInTheMoney) {
        std::string strText = strHand;
        strText.replace(strText.find("%M"), 2, bInTheMoney ? "true" : "false");
        strText.replace(strText.find("%B"), 2, bInTheMoney ? "false" : "true");
        return strText;
    };
    return R"({"owner":)" + ktvsandbox::CSandboxControl::Quote(strOwner) + R"(,"script":{"hero":)" +
           ktvsandbox::CSandboxControl::Quote(strJid) + R"(,"kind":"mtt","instance":null,"seed":5,)"
           R"("join":{"openNotice":true},"tournament":{"id":)" + std::to_string(TOURNAMENT) +
           R"(,"name":"Bubble Sunday","buyIn":1000,"seats":3,"startStack":10000,)"
           R"("levels":[[100,200,0,99]],"prizes":["50.00","30.00"]},"table":{"tableId":)" + strTable +
           R"(,"jid":"t)" + strTable + R"(@game.localhost/1","handJid":"mh{hid}@game.localhost/)" + strTable +
           R"(","firstHid":)" + strTable + R"(001,"heroSeat":1,"actSec":60},)"
           R"("players":[{"seat":0,"name":"Alva","avatar":3},{"seat":1,"hero":true},)"
           R"({"seat":2,"name":"Bruno","avatar":7}],)"
           R"("pacing":{"stepMs":0,"handEndMs":0,"heroTimeoutMs":600000},"hands":[)" + hand(false) + "," +
           hand(true) + R"(],"afterScript":"end"}})";
}

// The tournament's table, once its layout stage is in a window.
Table TournamentTable()
{
    return ClientRun::FindModuleOf<ktvpokerlib::CMttPokerTableLibBase>([](ktvpokerlib::CMttPokerTableLibBase& table) {
        return table.GetHeldView().params.m_uTournamentId == TOURNAMENT && table.GetHeldView().pLayoutStage;
    });
}

// What a skeleton of the layout shows, read under its stage's lock.
struct SSpine {
    bool bFound = false;
    bool bSkeleton = false;
    bool bPlaying = false;
    bool bShown = false;
    std::string strAnimation;
};

SSpine SpineOf(libzarn::IStage* pStage, const char* pszId)
{
    SSpine spine;
    if (!pStage)
        return spine;
    pStage->Lock();
    if (auto spObject =
            std::dynamic_pointer_cast<ktvpokerlib::CSpineAnimation>(pStage->GetDisplayObjectPtr(std::string(pszId)))) {
        spine.bFound = true;
        spine.bSkeleton = spObject->HasSkeleton();
        spine.bPlaying = spObject->IsPlaying();
        spine.strAnimation = spObject->GetCurrentAnimationId();
        spine.bShown = true;
        for (libzarn::IDisplayObject* pObject = spObject.get(); pObject; pObject = pObject->GetParent())
            spine.bShown = spine.bShown && pObject->GetVisible();
    }
    pStage->Unlock();
    return spine;
}

std::string Describe(const SSpine& spine)
{
    return std::string("found ") + (spine.bFound ? "yes" : "no") + ", skeleton " + (spine.bSkeleton ? "yes" : "no") +
           ", playing " + (spine.bPlaying ? "yes" : "no") + ", shown " + (spine.bShown ? "yes" : "no") +
           ", animation \"" + spine.strAnimation + "\"";
}

TEST(TableItmBubbleSandbox, TheStartedTournamentsTableShowsTheBubbleOnTheBubbleItsBurstInTheMoneyAndThenTheCoinRain)
{
    ClientRun run(USER_INDEX, "table-itm-bubble");
    ktvsandbox::CSandboxControl control(run.State());
    // The owner is every run's, so that a run killed at its time-out leaves no table the next cannot start.
    const std::string strOwner = "table-itm-bubble";
    const std::string strJid = run.State().users.at(USER_INDEX).jid;
    control.StopTables(strOwner);
    const std::string strScenario = control.StartTable(Script(strOwner, strJid));
    ASSERT_FALSE(strScenario.empty());
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        Player player(client, control, strJid);
        ASSERT_TRUE(player.WaitLoggedIn()) << run.LogTail();
        EXPECT_EQ(TournamentTable(), nullptr) << "no table before the tournament starts";

        // The registration, as the tournament buy-in sends it; the tournament's start opens the table.
        ASSERT_TRUE(pokerapi::AddPlayer(TOURNAMENT, {}, "", 1));
        Table spTable;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return (spTable = TournamentTable()) != nullptr; }, 60s))
            << "the tournament's start opens its table: " << control.TableState(strScenario).json << "\n"
            << run.LogTail();
        libzarn::IStage* pLayout = Player::LayoutOf(spTable);

        // The first hand ends on the bubble: both skeletons loop it.
        EXPECT_EQ(control.TableState(strScenario, "pause:end", 60s).waiting, "pause:end")
            << control.TableState(strScenario).json;
        SSpine bubble;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            bubble = SpineOf(pLayout, BUBBLE);
            return bubble.bSkeleton && bubble.bPlaying && bubble.bShown && bubble.strAnimation == "bubble";
        }, 20s)) << "the bubble: " << Describe(bubble) << "\n" << run.LogTail();
        const SSpine second = SpineOf(pLayout, BUBBLE_2);
        EXPECT_TRUE(second.bPlaying && second.strAnimation == "bubble") << Describe(second);
        EXPECT_FALSE(SpineOf(pLayout, RAIN).bPlaying) << "no rain on the bubble";

        // The second hand ends in the money: the bubble bursts, and the burst's end brings the coin rain.
        control.ContinueTable(strScenario, "end");
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            bubble = SpineOf(pLayout, BUBBLE);
            return bubble.strAnimation == "burst";
        }, 20s)) << "the burst: " << Describe(bubble) << "\n" << control.TableState(strScenario).json;
        SSpine rain;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            rain = SpineOf(pLayout, RAIN);
            return rain.bSkeleton && rain.bPlaying && rain.bShown && rain.strAnimation == "rain";
        }, 30s)) << "the coin rain: " << Describe(rain) << "; the bubble: " << Describe(SpineOf(pLayout, BUBBLE));
        EXPECT_FALSE(SpineOf(pLayout, BUBBLE).bPlaying) << "the burst has ended";
        EXPECT_TRUE(control.TableState(strScenario).errorKinds.empty()) << control.TableState(strScenario).json;
    });
    control.StopTables(strOwner);
    EXPECT_EQ(0, nResult);
}

} // namespace

} // namespace tableitmbubbletest
