// The whole client run in this process, headless, against the sandbox: after the multiplier draw the server offers
// an extra round; the table shows the offer with its countdown, the player buys it with a click on Buy, the client
// asks the server once ("extra", paid with money), the server's result plays on the second tile and, as no further
// round is offered, the confirmation stays until the first hand ends the round and the table shows the game.

#include <gtest/gtest.h>

#include <standin/headless.h>

#include <chrono>
#include <memory>
#include <string>

#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxStagePointer.h"
#include "client/tests/tables/platform/support/TZentrixTableSandboxRun.h"
#include "client/tests/tables/platform/support/ZentrixTableSandboxScript.h"
#include "framework/stage/IStage.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"

using namespace std::chrono_literals;

// This file's helpers in a namespace of their own: other sandbox tests have helpers of the same names.
namespace zentrixtableextratest {

namespace {

using ClientRun = ktvclienttest::CSandboxClientViewsRun;
using Pointer = ktvclienttest::CSandboxStagePointer;

// Player 77: no other test logs this player in (client/tests/support/README.md).
constexpr size_t USER = 76;
constexpr int SNG = 7477;
const std::string ROUND = "zentrixExtraFeatureLottery";
// The first hand waits 40 s after the hello: time for the draw, the offer, the purchase and its result even in a
// slow run (the thread checker's), before the hand ends the round.
constexpr int INTRO_MS = 40000;

// The draw offers up to three extra rounds, ten seconds to decide each.
const char* const OFFER =
    R"(,"extraAvailable":true,"extraScreenTime":10,"maximumExtraTimes":3,"maximumExtraMultiplier":50)";
// The server's answer to the purchase: the first extra round draws mode 3 (4000) and offers no further one.
const char* const RESULT = R"({"tags":["notify","tour"],"payLoad":{"type":"jpsngextra","lotteryDetails":{
    "modeList":[{"value":7000},{"value":6000},{"value":5000},{"value":4000},{"value":3000},{"value":2000},
                {"value":1000}],
    "eliminationOrder":[6,5,0,2,1,4,3],"extraAvailable":false,"extraTimes":1,"extraScreenTime":10,
    "maximumExtraTimes":3,"maximumExtraMultiplier":50,"totalIntroTime":2500}}})";

class ZentrixTableExtraRound : public ktvclienttest::TZentrixTableSandboxRun<USER> {
protected:
    ZentrixTableExtraRound() : TZentrixTableSandboxRun("zentrix-extra") {}
    void SetUp() override
    {
        TZentrixTableSandboxRun::SetUp();
        m_strTable = m_control.StartTable(
            ktvclienttest::ZentrixTableSandboxScript(m_strOwner, m_strJid, SNG, 7, "", "", 0, OFFER, RESULT, INTRO_MS));
    }
    std::vector<ktvsandbox::SSandboxRecord> ExtraRequests()
    {
        return m_control.GameRequests(
            {{"from", m_strJid}, {"action", "jpsngextra"}, {"after", std::to_string(m_nAfter)}});
    }
};

TEST_F(ZentrixTableExtraRound, AnExtraRoundOfferedAfterTheDrawIsBoughtByAClickAndPlaysItsResult)
{
    const int nResult = m_run.Run({}, [&](const ClientRun::SClient& client) {
        const std::shared_ptr<ktvpokerlib::CKtvPokerTableBase> spTable = ConfirmInTheLobby(client, SNG);
        ASSERT_TRUE(spTable) << "the table opens\n" << m_run.LogTail();
        libzarn::IStage* pGame = spTable->GetValidGameModuleMainStage();
        libzarn::IStage* pLayout = spTable->GetHeldView().pLayoutStage;
        ASSERT_NE(pLayout, nullptr);

        // The draw plays, then its end offers the extra round instead of handing over to the table.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Pointer::Shown(pLayout, ROUND); }, 90s))
            << "the offer after the draw\n" << m_control.TableState(m_strTable).json << "\n" << m_run.LogTail();
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !Pointer::Shown(pGame, "ktvpokerJPSNGLotteryGameGroup"); }, 10s))
            << "the draw stopped for the round";
        EXPECT_TRUE(ExtraRequests().empty()) << "nothing declined";
        EXPECT_TRUE(Pointer::Shown(pLayout, ROUND + "ButtonBuyIn"));
        EXPECT_TRUE(Pointer::Shown(pLayout, ROUND + "ContainerTimeLeft"));
        EXPECT_FALSE(Pointer::Shown(pLayout, ROUND + "PaymentMethodSubLayout")) << "no ticket: money pays";
        EXPECT_NE(Pointer::TextOf(pLayout, ROUND + "TextDescription").find("50"), std::string::npos);
        EXPECT_NE(Pointer::TextOf(pLayout, ROUND + "TextTimeLeft").find("0:"), std::string::npos);

        // Buy: the round waits for the server with its confirmation shown (a second click meets a disabled button).
        ASSERT_TRUE(Pointer::ClickUntil(pLayout, Pointer::ById(ROUND + "ButtonBuyIn"), [&] {
            return Pointer::Shown(pLayout, ROUND + "ContainerConfirmationUI");
        }, 30s)) << "Buy";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !ExtraRequests().empty(); }, 20s)) << "the purchase";
        // The result: the second tile shows the drawn 4000 once its blink ends, and nothing more can be bought.
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return Pointer::Shown(pLayout, ROUND + "ContainerConfirmationUI") &&
                   !Pointer::Shown(pLayout, ROUND + "ContainerActionUI0") &&
                   Pointer::TextOf(pLayout, Pointer::ChildOf(Pointer::ChildOf(Pointer::ById(ROUND + "ZentgonAnimation1"), 0), 2))
                           .find("40") != std::string::npos;
        }, 30s)) << "the result played: "
                 << Pointer::TextOf(pLayout, Pointer::ChildOf(Pointer::ChildOf(Pointer::ById(ROUND + "ZentgonAnimation1"), 0), 2));

        // The first hand ends the round and the table shows the game.
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return !Pointer::Shown(pLayout, ROUND) && Pointer::Shown(pLayout, "tableUILayout") &&
                   Pointer::Shown(pGame, "gameGroup");
        }, 60s)) << "the hand-over after the round";
        const auto vecExtra = ExtraRequests();
        ASSERT_EQ(vecExtra.size(), 1u) << "one request: the purchase, no decline";
        EXPECT_NE(vecExtra[0].body.find("\"extra\":true"), std::string::npos) << vecExtra[0].body;
        EXPECT_NE(vecExtra[0].body.find("\"buyInType\":\"real\""), std::string::npos) << vecExtra[0].body;
        const ktvsandbox::SSandboxTableState state = m_control.TableState(m_strTable);
        EXPECT_TRUE(state.errorKinds.empty()) << state.json;
    });
    EXPECT_EQ(0, nResult);
}

} // namespace

} // namespace zentrixtableextratest
