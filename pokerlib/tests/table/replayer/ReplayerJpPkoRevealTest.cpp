// A replayed progressive-knockout hand: its stored reveal is shown, at the hand's "finished" step, by the
// elimination scenario the table makes on its layout stage, and the replayer's seats are tournament seats.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/mtt/elimination/CMttJpPkoEliminationScenario.h"
#include "pokerlib/table/mtt/player/CMttTablePlayerContainer.h"
#include "pokerlib/table/replayer/ReplayerMessageIds.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"
#include "pokerlib/tests/table/replayer/support/CReplayerTestTable.h"

namespace {

using namespace ktvpokerlib;

// The replayer with the test's stage as its layout stage too.
class CJpPkoReplayer : public ktvpokertest::CReplayerTestTable {
public:
    CJpPkoReplayer(libzarn::CStage* pStage, IKtvPokerDBHandHistoryTable* pHands, uint64_t uHandId)
        : CReplayerTestTable(pStage, pHands, uHandId)
    {
        // The empty deleter makes this a pointer that does not own: the stage belongs to the
        // fixture and would otherwise be deleted twice.
        m_spLayoutStageLandscape = std::shared_ptr<libzarn::IStage>(pStage, [](libzarn::IStage*) {});
        m_varModuleData = ktvpokertest::CScriptedTableState::Parse(R"({"playerCommonConfig": {}})");
    }
    // Runs before the base destructor, which therefore no longer finds a layout stage.
    ~CJpPkoReplayer() override { m_spLayoutStageLandscape.reset(); }
    using CReplayerTableLibBase::CreatePlayerContainer;
};

class ReplayerJpPkoRevealTest : public ktvpokertest::CFrameworkSuite {
protected:
    void TearDown() override
    {
        // The table holds plain pointers to the stage and the hands, so it is destroyed ahead of
        // them.
        m_upTable.reset();
        CFrameworkSuite::TearDown();
    }

    ktvpokertest::CMapHandHistoryTable m_hands;
    ktvpokertest::CDirectTableStage m_stage{false};
    std::unique_ptr<CJpPkoReplayer> m_upTable;
};

TEST_F(ReplayerJpPkoRevealTest, TheStoredRevealPlaysInTheEliminationScenario)
{
    m_stage.Add(R"({"type": "framelayout", "id": "mttJpPkoEliminationScene", "visible": false})");
    m_stage.Add(R"({"type": "group", "id": "tablePlayerPos0"})");
    ktvpokertest::HandPtr spHand = m_hands.Add(7, "t1", {"init", "act", "finished"});
    // Set on the stored hand before the table opens it; this mark is what makes the table report
    // itself as a progressive-knockout table below.
    spHand->m_bMysteryProgressive = true;
    // One elimination: lou, at level 1, is knocked out for 50 and ann is the winner with level 2.
    // It gives the single queued entry and the level-up winner checked at the end.
    spHand->m_varBountyReveal = ktvpokertest::CScriptedTableState::Parse(
        R"([{"loser": {"alias": "lou", "level": 1}, "value": 50, "winners": [{"alias": "ann", "mpko": {"level": 2}}]}])");
    m_upTable = std::make_unique<CJpPkoReplayer>(m_stage.Stage(), &m_hands, 7);
    m_upTable->bControls = true;
    m_upTable->OnCreateTableLayout();
    m_upTable->OnGameLoadedAndReady();
    EXPECT_TRUE(m_upTable->IsMttJpPkoTable());
    std::vector<int> vecDelivered;
    // Replayed from its start to the "finished" step.
    const auto spSender = m_stage.Add(R"({"type": "group", "id": "sender"})");
    // Sends the replay back to the hand's first step, so that "finished" is reached by stepping.
    m_upTable->OnMessage(spSender.get(), ZRM_KTVPOKERLIB_REPLAY_CONTROL_5, CKtvVariant());
    // The hand has three steps, so six presses are more than enough. The loop ends as soon as the
    // scenario exists, and the bound keeps a missing one from hanging the test.
    for (int i = 0; i < 6 && !m_upTable->GetJpPkoEliminationScenario(); ++i) {
        m_upTable->OnMessage(spSender.get(), ZRM_KTVPOKERLIB_REPLAY_CONTROL_1, CKtvVariant());
        // Posted messages wait in the window until delivered, so each step is followed by a
        // delivery. The ids are kept just for the failure text.
        for (int nId : m_stage.Deliver(*m_upTable))
            vecDelivered.push_back(nId);
    }
    CMttJpPkoEliminationScenario* pScenario = m_upTable->GetJpPkoEliminationScenario();
    // Has to be fatal, as the pointer is dereferenced next.
    ASSERT_NE(pScenario, nullptr) << "the stored reveal never reached the scenario: "
                                  << ::testing::PrintToString(vecDelivered) << " " << ::testing::PrintToString(m_upTable->vecPlayed);
    EXPECT_TRUE(pScenario->IsRunning());
    EXPECT_EQ(pScenario->GetQueuedCount(), 1u);
    EXPECT_EQ(pScenario->GetLevelUpWinners().count("ann"), 1u);
    // The cast succeeds only for a tournament container. The temporary container dies with this
    // statement, so the result is compared with null and not kept.
    EXPECT_NE(dynamic_cast<CMttTablePlayerContainer*>(m_upTable->CreatePlayerContainer(0, m_stage.Stage()).get()), nullptr);
}

} // namespace
