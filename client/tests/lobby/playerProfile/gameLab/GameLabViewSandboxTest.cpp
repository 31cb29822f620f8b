// The Game Lab view over the database behind a live connection to the sandbox: shown, it asks the Game Lab's
// service ("labgetavailabledata" to "labjid"), and the recorded answer's level change reaches the tiles.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "client/lobby/playerProfile/gameLab/CGameLabSectionWidgetCtrl.h"
#include "client/lobby/playerProfile/gameLab/CLobbyPlayerProfileGameLabView.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabViewDefinitions.h"
#include "client/tests/support/CSandboxDbTest.h"
#include "framework/animation/CJuggler.h"
#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBGameLabDataTable.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

namespace gamelabviewsandboxtest {
namespace {

using namespace std::chrono_literals;
using ktvpokertest::CViewHarnessModule;

// Runs the Game Lab view against a table fed by a sandbox connection, from the request sent on
// showing to the unlocked tile. The answer is prepared first, then the view is shown, the request
// is checked at the receiving end, and the level is awaited in the table and after that in the
// tile. The level arrives asynchronously, so both are polled and not read once.
class GameLabViewSandboxTest : public ktvclienttest::CSandboxDbTest {
protected:
    void SetUp() override
    {
        // The scheduler gets its juggler before Connect, so that it is in place once the
        // connection is up.
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(m_spJuggler);
        Connect("gamelabview", 81000u, [](CKtvVariant& tokenData) { tokenData.AddToMap("loyalty", "newloyalty"); });
    }

    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
};

TEST_F(GameLabViewSandboxTest, TheShownViewAsksTheGameLabAndItsLevelReachesTheTiles)
{
    // Has to be registered before Show, which triggers the request.
    Answer("labgetavailabledata", R"({"tags":["labgetavailabledata","ok"],"payLoad":{"loyaltyLevel":3}})", 200);
    ktvclienttest::gamelab::RegisterGameLabTypes();
    CViewHarnessModule harness;
    ASSERT_TRUE(harness.IsUp());
    ASSERT_TRUE(harness.Build(R"({"type": "framelayout", "id": "host", "width": 800, "height": 600})"));
    const std::string strSections = R"([{"type": 2, "levelToUnlock": 1, "pages": [{"level": 1}]},
        {"type": 3, "levelToUnlock": 3, "pages": [{"level": 3}]}])";
    CKtvObject definitions = CViewHarnessModule::Definitions("{" + ktvclienttest::gamelab::ViewDefinitions(strSections) + "}");
    auto spView = std::make_shared<CLobbyPlayerProfileGameLabView>();
    spView->SetCreationParams(CViewHarnessModule::DefinitionValue(R"({"pageContainerDefPrefix": "gl"})"));
    ASSERT_TRUE(harness.Bind(spView, "host", &definitions));
    ASSERT_TRUE(spView->Show(true));
    // Six tiles exist although only two sections are defined. They follow the order of the
    // sections, so index 1 is section 3, which unlocks at level 3.
    ASSERT_EQ(spView->GetSectionWidgets().size(), 6u);
    libzarn::IDisplayObject* pLockedTile = spView->GetSectionWidgets()[1]->GetContainerDisplayObject();
    ASSERT_NE(pLockedTile, nullptr);
    EXPECT_FALSE(pLockedTile->GetTouchable()) << "level 3 is not reached before the answer";

    // Waits up to ten seconds for one request from this player's own id.
    const auto vecAsked = m_control.GameRequests({{"from", m_strJid}, {"action", "labgetavailabledata"}}, 1, 10s);
    ASSERT_EQ(vecAsked.size(), 1u);
    EXPECT_EQ(vecAsked[0].to, m_state.jids.at("labjid"));
    auto* pTable = Table<ktvpokerlib::IKtvPokerDBGameLabDataTable>();
    ASSERT_NE(pTable, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return pTable->GetLoyaltyLevel() == 3; }));
    // The table's 108732 reaches the view through the window; the view hands it to its tiles.
    ASSERT_TRUE(WaitUntil([&] {
        // Pumping inside the condition is what delivers the posted level message; waiting alone
        // would never unlock the tile.
        harness.Pump();
        return pLockedTile->GetTouchable();
    }));
    EXPECT_EQ(spView->GetLoyaltyLevel(), 3);
    spView->Show(false);
}

} // namespace
} // namespace gamelabviewsandboxtest
