// The multiplier-format page over the database behind a live connection to the sandbox: once the Game Lab's level
// is known, the shown page asks the Game Lab service for its data ("labgetdata", "zenTrixStats") and shows the
// recorded answer's played multipliers, in order, and its running results in the graph.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "client/lobby/playerProfile/gameLab/controls/CGameLabMedianGraphCtrl.h"
#include "client/lobby/playerProfile/gameLab/zentrix/CGameLabSectionZentrixPage.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabStatisticsDefinitions.h"
#include "client/tests/support/CSandboxDbTest.h"
#include "framework/animation/CJuggler.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBGameLabDataTable.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace gamelabzentrixpagesandboxtest {
namespace {

using namespace std::chrono_literals;
using ktvpokertest::CViewHarnessModule;

// The database talks to the sandbox through the connection opened in SetUp, while the page and its
// stage exist only inside the test body.
class GameLabZentrixPageSandboxTest : public ktvclienttest::CSandboxDbTest {
protected:
    void SetUp() override
    {
        // The juggler is handed over by a static call, so it belongs to the scheduler class and
        // not to one database object. It is in place before the connection starts.
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(m_spJuggler);
        Connect("gamelabzentrix", 82000u, [](CKtvVariant& tokenData) { tokenData.AddToMap("loyalty", "newloyalty"); });
    }

    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
};

TEST_F(GameLabZentrixPageSandboxTest, TheShownPageShowsTheRecordedStatistics)
{
    // Both answers are registered before the first request goes out, so neither request can arrive
    // without its reply waiting.
    Answer("labgetavailabledata", R"({"tags":["labgetavailabledata","ok"],"payLoad":{"loyaltyLevel":3}})");
    Answer("labgetdata", R"({"tags":["labgetdata","ok"],"payLoad":{"dataCategory":"zenTrixStats","level":1,
        "data":{"tournamentsPlayed":140,"multipliersPlayed":{"1000":1,"150":7,"200":4},
                "runningLotteryResults":[1,2,3,4],"lotteryExpectedResult":2}}})");
    auto* pTable = Table<ktvpokerlib::IKtvPokerDBGameLabDataTable>();
    ASSERT_NE(pTable, nullptr);
    // The level must be known before the page is shown. The request brings the first answer, whose
    // loyaltyLevel 3 ends the wait.
    pTable->RequestPageSpecificDataUpdate(0, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return pTable->GetLoyaltyLevel() == 3; }));

    ktvclienttest::gamelab::RegisterStatisticsTypes();
    CViewHarnessModule harness;
    ASSERT_TRUE(harness.IsUp());
    ASSERT_TRUE(harness.Build(R"({"type": "framelayout", "id": "host", "width": 800, "height": 600})"));
    CKtvObject definitions =
        CViewHarnessModule::Definitions(ktvclienttest::gamelab::StatisticsDefinitions(ktvclienttest::gamelab::STATS_ZENTRIX));
    // Declared after the harness and the definitions, the page is destroyed before both of them.
    CGameLabSectionZentrixPage page;
    page.SetCreationParams(CViewHarnessModule::DefinitionValue(
        ktvclienttest::gamelab::StatisticsCreationParams(ktvclienttest::gamelab::STATS_ZENTRIX)));
    ASSERT_TRUE(page.Create(harness.Find("host"), &definitions));
    {
        // The stage is locked only while the page's root joins the tree. The inner scope frees it
        // again before the page is shown and the waiting begins.
        ktvpokerlib::CKtvStageLock lock(harness.Stage());
        harness.Find("host")->AddChild(*page.GetPageContainerDisplayObjectPtr(), true);
    }
    page.Show(true);

    // Filtering by the own user id and the action leaves out other traffic. The call waits up to
    // ten seconds for one matching request.
    const auto vecAsked = m_control.GameRequests({{"from", m_strJid}, {"action", "labgetdata"}}, 1, 10s);
    ASSERT_FALSE(vecAsked.empty()) << "the shown page asks for its data";
    EXPECT_NE(vecAsked[0].body.find(R"("dataCategory":"zenTrixStats")"), std::string::npos) << vecAsked[0].body;
    // Each poll also pumps the harness, so stage work goes on while the reply travels. The entry
    // turns into a map once the data has been stored.
    ASSERT_TRUE(WaitUntil([&] {
        harness.Pump();
        return pTable->GetPageSpecificData(4, 0, 1)->GetType() == CKtvVariant::Type::MAP;
    }));
    {
        ktvpokerlib::CKtvStageLock lock(harness.Stage());
        // The update message is delivered by hand, under the lock, so the texts and the graph can
        // be read right afterwards.
        page.OnMessage(nullptr, ktvpokerlib::IKtvPokerDBGameLabDataTable::ZRM_KTVPOKERLIB_GAME_LAB_PAGE_DATA_UPDATED,
                       CKtvVariant());
    }
    const auto& set = *page.GetCurrentSet();
    // The recorded answer lists 1000, 150, 200; the page must sort them by number.
    const char* expected[] = {"1.5x", "2x", "10x"};
    for (size_t j = 0; j < 3; ++j)
        EXPECT_EQ(std::string(set.vecPlayedMultiplierTexts[j]->GetText().c_str()), expected[j]) << j;
    ASSERT_NE(set.pGraph, nullptr);
    EXPECT_EQ(set.pGraph->GetGraphData(), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_TRUE(set.pContainerGraphUnlocked->GetVisible());
    // Hidden while the table, the stage and the connection still exist.
    page.Show(false);
}

} // namespace
} // namespace gamelabzentrixpagesandboxtest
