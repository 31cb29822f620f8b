// The whole client run in this process, headless, against the sandbox, during a bonus-time period of the promo-game
// service for the multiplier queue: the player's multiplier sit-and-go ends in third place, the client asks the
// service to check the finished game, and the table's play-again popup waits for that check; the service's answer
// grants the table a bonus-time game, so the popup comes with its bonus-time offer.

#include <gtest/gtest.h>

#include <standin/headless.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "client/tests/tables/platform/support/TZentrixTableSandboxRun.h"
#include "client/tests/tables/platform/support/ZentrixTableSandboxScript.h"
#include "framework/stage/IStage.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"

using namespace std::chrono_literals;

namespace zentrixtablebonustimetest {

namespace {

using ClientRun = ktvclienttest::CSandboxClientViewsRun;
using Pointer = ktvclienttest::CSandboxStagePointer;

// Player 91: no other test logs this player in (client/tests/support/README.md).
constexpr size_t USER = 90;
// The multiplier queue, also its table's and tournament's id.
constexpr int SNG = 7491;

// The value of a string key in a request's JSON body, empty when it has none.
std::string StringIn(const std::string& strBody, const std::string& strKey)
{
    const std::string strOpen = "\"" + strKey + "\":\"";
    const size_t nFrom = strBody.find(strOpen);
    if (nFrom == std::string::npos)
        return {};
    const size_t nStart = nFrom + strOpen.size();
    const size_t nEnd = strBody.find('"', nStart);
    return nEnd == std::string::npos ? std::string() : strBody.substr(nStart, nEnd - nStart);
}

class ZentrixTableBonusTime : public ktvclienttest::TZentrixTableSandboxRun<USER> {
protected:
    ZentrixTableBonusTime() : TZentrixTableSandboxRun("zentrix-bonus-time") {}
    void SetUp() override
    {
        TZentrixTableSandboxRun::SetUp();
        m_strTable = m_control.StartTable(ktvclienttest::ZentrixTableSandboxScript(
            m_strOwner, m_strJid, SNG, 7, "", ktvclienttest::ZENTRIX_HERO_OUT_THIRD_HANDS, 20));
    }
};

TEST_F(ZentrixTableBonusTime, ThePlayAgainPopupWaitsForTheGamesCheckAndOffersTheGameItGrants)
{
    const int nResult = m_run.Run({}, [&](const ClientRun::SClient& client) {
        const std::shared_ptr<ktvpokerlib::CKtvPokerTableBase> spTable = ConfirmInTheLobby(client, SNG);
        ASSERT_TRUE(spTable) << "the table opens\n" << m_run.LogTail();
        // The period opens while the draw plays: this queue's games earn bonus-time games.
        m_control.PushMessage(m_strJid, "promogame",
                              R"({"tags":["bonustime"],"payLoad":{"start":1,"end":4000000000,"theme":"Gold",)"
                              R"("totalGames":10,"playedGames":3,"eligibleGames":{"zentrixs":[)" +
                                  std::to_string(SNG) + "]}}}");
        libzarn::IStage* pLayout = spTable->GetHeldView().pLayoutStage;
        ASSERT_NE(pLayout, nullptr);
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return Pointer::Shown(pLayout, "tableUILayout"); }, 90s))
            << "the draw hands over to the table";

        // The game ends in third place: the client asks for its check, for this table and queue.
        // Only this run's checks: an earlier run's check in the same sandbox names a table long gone.
        const auto vecChecks = m_control.GameRequests(
            {{"from", m_strJid}, {"action", "verifytokenstatus"}, {"after", std::to_string(m_nAfter)}}, 1, 90s);
        ASSERT_EQ(vecChecks.size(), 1u) << "one check of the finished game: popup "
                                         << Pointer::Shown(pLayout, "zentrixPlayAgainPopup") << "\n" << m_run.LogTail();
        EXPECT_NE(vecChecks[0].body.find("\"sngid\":" + std::to_string(SNG)), std::string::npos) << vecChecks[0].body;
        const std::string strInstance = StringIn(vecChecks[0].body, "instance");
        ASSERT_FALSE(strInstance.empty()) << vecChecks[0].body;
        // The service grants the table a game. A popup shown before this answer could not offer it.
        m_control.PushMessage(m_strJid, "promogame",
                              R"({"tags":["verifytokenstatus","ok"],"payLoad":{"instance":")" + strInstance +
                                  R"(","token":"BT-7491"}})");
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return Pointer::Shown(pLayout, "zentrixPlayAgainPopup") &&
                   Pointer::Shown(pLayout, "zentrixPlayAgainPopupBonusTimePromoContainer");
        }, 30s)) << "the popup comes with the bonus-time offer: popup " << Pointer::Shown(pLayout, "zentrixPlayAgainPopup")
                 << "\n" << m_run.LogTail();
        const ktvsandbox::SSandboxTableState state = m_control.TableState(m_strTable);
        EXPECT_TRUE(state.errorKinds.empty()) << state.json;
    });
    EXPECT_EQ(0, nResult);
}

} // namespace

} // namespace zentrixtablebonustimetest
