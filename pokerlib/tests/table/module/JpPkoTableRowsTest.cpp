// The table's progressive-knockout rows: a reveal's eliminations start the elimination scenario, made once on the
// layout stage's container, and later reveals queue behind it; a bounty badge's click shows the bounty info popup,
// made once, whose showing hides the seat's badge.

#include <gtest/gtest.h>

#include <string>

#include "framework/stage/IStage.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/mtt/elimination/CMttJpPkoEliminationScenario.h"
#include "pokerlib/table/mtt/player/CKtvPokerTableJpPkoPlayerBountyInfoPopup.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/module/support/TableWaits.h"

namespace {

using namespace ktvpokerlib;


// Both tests load a table from this definition, post one of its messages, wait until the table has
// handled the follow-up, and then read the result from the layout stage under its lock. The scene
// and the popup start with "visible": false, so finding them visible later proves that the message
// showed them. The ids here must match the ones the tests look up, and the two seat entries under
// "2" go with tablePlayerPos0 and tablePlayerPos1.
constexpr const char* JPPKO_TABLE = R"({
    "designedViewportVars": {"stageDesignedWidth": 2048, "stageDesignedHeight": 1152},
    "variables": {"playerCommonConfig": {}, "playerSeatConfig": {"2": [{}, {}]}},
    "defMttJpPkoEliminationAnimationSceneConfiguration": {"animationWinAmountFrameDurations": [100]},
    "defMttJpPkoEliminationAnimationSceneLandscape": {"type": "framelayout", "id": "elim", "children": [
        {"type": "text", "id": "elimTextElimination", "text": ""}]},
    "stageGameLandscape": [{"type": "group", "id": "gameGroup", "children": [
        {"type": "group", "id": "tablePlayerPos0"}, {"type": "group", "id": "tablePlayerPos1"},
        {"type": "group", "id": "pokerTableGameStageMainContainer", "visible": false}]}],
    "stageUILayoutLandscape": [{"type": "group", "id": "ktvPokerTableExitButton"},
                               {"type": "framelayout", "id": "mttJpPkoEliminationScene", "visible": false},
                               {"type": "framelayout", "id": "playerJpPkoBountyInfoPopup", "visible": false, "children": [
                                   {"type": "text", "id": "playerJpPkoBountyInfoPopupTextAvgBountyValue", "text": ""}]}],
    "stageModalLandscape": [{"type": "group", "id": "tableLeaveSitOutPopup"}]})";

class JpPkoTableRowsTest : public ktvpokertest::CFrameworkSuite {
protected:
    // The asserts are fatal: if the table does not open or load, the test body does not run, so
    // the tests can use m_harness.Table() without checking it.
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        IKtvPokerTable::CPokerTableParameters params;
        params.m_uTournamentId = 77;
        params.m_strInstance = "mt000001";
        params.m_bMysteryProgressive = true;
        ASSERT_EQ(m_harness.Open(params), 0);
        ASSERT_TRUE(m_harness.WaitLoaded());
    }
    size_t Handled(int nId)
    {
        size_t n = 0;
        for (const auto& handled : m_harness.Table()->Record().vecHandled)
            n += handled.nId == nId ? 1 : 0;
        return n;
    }
    // Counts over the whole record, not from the moment of the call, so nCount is a total: after
    // one handled reveal, waiting for the next one takes 2.
    bool WaitHandled(int nId, size_t nCount)
    {
        return m_harness.Table()->WaitUntil([&](const auto& record) {
            size_t n = 0;
            for (const auto& handled : record.vecHandled)
                n += handled.nId == nId ? 1 : 0;
            return n >= nCount;
        });
    }

    ktvpokertest::CTableTestHarness m_harness{ktvpokertest::CTableTestHarness::DEFAULT_PRELOADER, JPPKO_TABLE};
};

TEST_F(JpPkoTableRowsTest, RevealsStartTheScenarioMadeOnceAndQueueBehindIt)
{
    auto spTable = m_harness.Table();
    m_harness.Post(ZRM_KTVPOKERLIB_MTT_BOUNTY_ELIMINATION_SCENE,
                   ktvpokertest::ParseTableJson(R"([{"value": 5, "loser": {"alias": "lou"}}])"));
    // This id is not the one posted. Its handling shows that the table went on from the reveal to
    // the scenario.
    ASSERT_TRUE(WaitHandled(ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_NEXT, 1));
    ASSERT_TRUE(ktvpokertest::Settled(m_harness));
    CMttJpPkoEliminationScenario* pScenario = spTable->GetJpPkoEliminationScenario();
    ASSERT_NE(pScenario, nullptr);
    m_harness.Post(ZRM_KTVPOKERLIB_MTT_BOUNTY_ELIMINATION_SCENE,
                   ktvpokertest::ParseTableJson(R"([{"value": 6, "loser": {"alias": "max"}}])"));
    // Waits for the reveal itself this time, as the first elimination is still running; 2 includes
    // the first reveal.
    ASSERT_TRUE(WaitHandled(ZRM_KTVPOKERLIB_MTT_BOUNTY_ELIMINATION_SCENE, 2));
    ASSERT_TRUE(ktvpokertest::Settled(m_harness));
    // The same pointer means the second reveal reused the scenario.
    EXPECT_EQ(spTable->GetJpPkoEliminationScenario(), pScenario);
    libzarn::IStage* pLayout = spTable->GetLayoutStage();
    pLayout->Lock();
    // The checks under the lock are EXPECT, since a failing ASSERT would return from the test
    // before Unlock and leave the stage locked.
    EXPECT_TRUE(pScenario->IsRunning());
    // Two reveals with one elimination each give 2, so the elimination already started still
    // counts as queued.
    EXPECT_EQ(pScenario->GetQueuedCount(), 2u);
    EXPECT_NE(pScenario->GetAnimationScene(), nullptr);
    EXPECT_TRUE(pLayout->GetDisplayObjectPtr("mttJpPkoEliminationScene")->GetVisible());
    pLayout->Unlock();
}

TEST_F(JpPkoTableRowsTest, BadgeClickShowsTheInfoPopupForTheSeat)
{
    auto spTable = m_harness.Table();
    // Index 1 is the second seat, so a popup that ignored the message and stayed at seat 0 would
    // fail the check below.
    m_harness.Post(ZRM_KTVPOKERLIB_JPPKO_BOUNTY_INFO_POPUP_SHOW,
                   ktvpokertest::ParseTableJson(R"({"idxPlayer": 1, "bountyData": {"level": 1, "avg": 25}})"));
    // The test posts only the show message; this second id comes from handling it, so the popup is
    // read after that step.
    ASSERT_TRUE(WaitHandled(ZRM_KTVPOKERLIB_JPPKO_BOUNTY_INFO_FOR_PLAYER, 1));
    ASSERT_TRUE(ktvpokertest::Settled(m_harness));
    CKtvPokerTableJpPkoPlayerBountyInfoPopup* pPopup = spTable->GetJpPkoBountyInfoPopup();
    ASSERT_NE(pPopup, nullptr);
    libzarn::IStage* pLayout = spTable->GetLayoutStage();
    pLayout->Lock();
    EXPECT_TRUE(pPopup->GetVisible());
    EXPECT_EQ(pPopup->GetPlayerIndex(), 1);
    EXPECT_TRUE(pLayout->GetDisplayObjectPtr("playerJpPkoBountyInfoPopup")->GetVisible());
    pLayout->Unlock();
}

} // namespace
