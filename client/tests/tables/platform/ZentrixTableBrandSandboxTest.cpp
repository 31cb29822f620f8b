// The whole client run in this process, headless, against the sandbox, for a brand whose multiplier tables carry
// the other name (the application's configuration value "BRAND_USES_MORVANE"): the player confirms a multiplier
// sit-and-go as the lobby's buy-in popup does, and the table that opens reads that brand's definitions from the
// bundle, with the draw in them: the draw plays over the felt and hands over to the game.

#include <gtest/gtest.h>

#include <standin/headless.h>

#include <chrono>
#include <memory>
#include <string>

#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxStagePointer.h"
#include "client/tests/tables/platform/support/TZentrixTableSandboxRun.h"
#include "client/tests/tables/platform/support/ZentrixTableSandboxScript.h"
#include "framework/stage/CStage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/table/variants/CZentrixTableLibBase.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/variant/CKtvVariant.h"

using namespace std::chrono_literals;

namespace zentrixtablebrandtest {

namespace {

using ClientRun = ktvclienttest::CSandboxClientViewsRun;
using Pointer = ktvclienttest::CSandboxStagePointer;

// Player 79: no other test logs this player in (client/tests/support/README.md).
constexpr size_t USER = 78;
// The multiplier queue, also its table's and tournament's id.
constexpr int SNG = 7479;

class ZentrixTableBrand : public ktvclienttest::TZentrixTableSandboxRun<USER> {
protected:
    ZentrixTableBrand() : TZentrixTableSandboxRun("zentrix-brand") {}
    void SetUp() override
    {
        TZentrixTableSandboxRun::SetUp();
        m_strTable = m_control.StartTable(ktvclienttest::ZentrixTableSandboxScript(m_strOwner, m_strJid, SNG));
    }
};

TEST_F(ZentrixTableBrand, TheOtherBrandsTableLoadsItsOwnDefinitionsAndPlaysTheDraw)
{
    const int nResult = m_run.Run({}, [&](const ClientRun::SClient& client) {
        // The brand's value is among the application's configuration before any table opens.
        ktvpokerlib::CKtvPokerLibApp* pApp = ktvpokerlib::CKtvPokerLibApp::GetPokerLibApp();
        ASSERT_NE(pApp, nullptr);
        pApp->AddConfigValue("BRAND_USES_MORVANE", CKtvVariant(true));
        const std::shared_ptr<ktvpokerlib::CKtvPokerTableBase> spTable = ConfirmInTheLobby(client, SNG);
        ASSERT_TRUE(spTable) << "the table opens\n" << m_run.LogTail();
        const auto spZentrix = std::dynamic_pointer_cast<ktvpokerlib::CZentrixTableLibBase>(spTable);
        ASSERT_TRUE(spZentrix) << "a multiplier table";
        EXPECT_EQ(std::string(spZentrix->GetDefinitionPrefix().c_str()), "morvane");
        EXPECT_NE(std::string(spZentrix->GetTableDefinitionPath().c_str()).find("morvaneTable-Desktop"),
                  std::string::npos)
            << spZentrix->GetTableDefinitionPath().c_str();
        libzarn::IStage* pGame = spTable->GetValidGameModuleMainStage();
        libzarn::IStage* pLayout = spTable->GetHeldView().pLayoutStage;
        ASSERT_NE(pGame, nullptr);

        // The brand's file holds the draw: its first screen shows once the queue is full, then the duel, then the
        // hand-over to the felt with the table's controls and blinds panel.
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return Pointer::Shown(pGame, "ktvpokerJPSNGLotteryLevel0"); }, 60s))
            << "the draw's first screen\n" << m_control.TableState(m_strTable).json;
        EXPECT_FALSE(Pointer::Shown(pLayout, "tableUILayout")) << "the table's own controls wait for the draw";
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return !Pointer::Shown(pGame, "ktvpokerJPSNGLotteryGameGroup") && Pointer::Shown(pGame, "gameGroup") &&
                   Pointer::Shown(pLayout, "tableUILayout");
        }, 60s)) << "the draw hands over to the table";
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return Pointer::Shown(pLayout, "jpsngBlindsPanel"); }, 30s))
            << "the blinds panel";

        const ktvsandbox::SSandboxTableState state = m_control.TableState(m_strTable, "pause:deal", 60s);
        EXPECT_EQ(state.waiting, "pause:deal") << state.json;
        EXPECT_TRUE(state.errorKinds.empty()) << state.json;
        EXPECT_EQ(Joins().size(), 1u) << "one join";
    });
    EXPECT_EQ(0, nResult);
}

} // namespace

} // namespace zentrixtablebrandtest
