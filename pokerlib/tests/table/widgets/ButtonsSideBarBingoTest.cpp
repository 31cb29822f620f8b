// The side bar's bingo button over the real bingo provider and table: shown only for a table the bingo item finds
// eligible, with the promotion activated and needing no activation by the player, below the tier's daily cap; a
// bingo update arranges the buttons again.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pokerlib/table/widgets/CKtvPokerTableButtonsSideBar.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/promotions/bingo/support/CBingoViewSuite.h"

namespace ktvpokertest {
namespace {

using Bar = ktvpokerlib::CKtvPokerTableButtonsSideBar;

// The first placeholder is for the bingo button and the second for the others. The tag names the
// entry in kConfiguration.
constexpr const char* kSideBar = R"({"type": "framelayout", "id": "tableSideBar", "width": 40, "height": 80,
    "tag": {"configurationId": "sideBar"}, "children": [
        {"type": "framelayout", "id": "sideBingo", "width": 40, "height": 40},
        {"type": "framelayout", "id": "sideExtra", "width": 40, "height": 40}]})";

// The first placeholder accepts just type 3, the bingo button. If bingo is not allowed it stays at
// 0 and is hidden, so the first arranged type alone tells the result.
constexpr const char* kConfiguration = R"({"sideBar": {"placeholdersButtonsAndPriority": [[3], [2, 1]],
    "buttons": {"1": [{"filter": {"showOnReplayer": true}}], "3": {}}}})";

// The tier covers cash game 101 and has a daily cap of 3, so boards 1 to 3 are within the cap and
// board 4 is past it. The active board comes in the update part, beside the tier's fixed data.
std::string BingoPromotion(int nActiveBoard)
{
    return R"({"startingTime":1799990000,"endingTime":1800090000,"tiers":[
        {"boardId":5,"maxhands":50,"dailycap":3,"board":["Ah","Kd"],"cashgames":[101]}],
      "update":{"tiers":[{"activeBoard":)" + std::to_string(nActiveBoard) + R"(,"handsPlayed":4}]}})";
}

class ButtonsSideBarBingoTest : public CBingoViewSuite {
protected:
    void SetUp() override
    {
        CBingoViewSuite::SetUp();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(kSideBar));
        m_definitions = CViewHarnessModule::Definitions(kConfiguration);
    }
    // The bar goes before the harness that holds its objects, and the base suite comes last.
    void TearDown() override
    {
        m_upBar.reset();
        m_upHarness.reset();
        CBingoViewSuite::TearDown();
    }
    // Sets up a cash table, creates a new bar on the shared layout and returns one type for each
    // placeholder, with 0 for an empty one. A non-zero replayed hand id makes the table a
    // replayer.
    std::vector<int32_t> Arranged(int32_t nCashGame, bool bReplayer)
    {
        CFakeTableModule::Parameters params;
        params.m_nCashGameId = nCashGame;
        params.m_uReplayedHandId = bReplayer ? 77 : 0;
        m_table.Initialize(nullptr, &params);
        m_table.m_eTableType = ktvpokerlib::POKER_TABLE_TYPE_CASH;
        m_upBar = std::make_unique<Bar>(&m_table);
        m_upHarness->Stage()->Lock();
        const bool bCreated = m_upBar->Create(m_upHarness->Find("tableSideBar"), &m_definitions);
        m_upHarness->Stage()->Unlock();
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(bCreated);
        return m_upBar->GetArrangedTypes();
    }

    CFakeTableModule m_table{"table"};
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::unique_ptr<Bar> m_upBar;
};

TEST_F(ButtonsSideBarBingoTest, TheBingoButtonShowsOnlyForAnEligibleActivatedTableBelowItsCap)
{
    struct SCase {
        const char* pszName;
        int nActiveBoard;
        int32_t nCashGame;
        bool bReplayer;
        int nActivationStatus;  // of the promotions service's opt-in feature
        bool bItemActive;
        int32_t nFirst;
    };
    // The first two rows are the allowed ones, with board 3 as the edge of the cap. The other rows
    // change one condition of the first row, so a failure points to the check that went wrong.
    const SCase aCases[] = {
        {"eligible", 1, 101, false, 0, true, 3},
        {"the day's last board", 3, 101, false, 0, true, 3},
        {"daily cap passed", 4, 101, false, 0, true, 0},
        {"a cash game of no tier", 1, 999, false, 0, true, 0},
        {"replayer", 1, 101, true, 0, true, 0},
        {"the player must opt in", 1, 101, false, 1, true, 0},
        {"not activated", 1, 101, false, 2, true, 0},
        {"no active bingo item", 1, 101, false, 0, false, 0},
    };
    for (const SCase& c : aCases) {
        // Clears what the previous row loaded, so its active board cannot carry over into this
        // one.
        m_upBingo->Reset();
        Promotion(BingoPromotion(c.nActiveBoard));
        m_service.nDefaultStatus = c.nActivationStatus;
        m_service.bActive = c.bItemActive;
        const std::vector<int32_t> vecArranged = Arranged(c.nCashGame, c.bReplayer);
        ASSERT_FALSE(vecArranged.empty()) << c.pszName;
        EXPECT_EQ(vecArranged[0], c.nFirst) << c.pszName;
        EXPECT_EQ(m_upHarness->Find("sideBingo")->GetVisible(), c.nFirst != 0) << c.pszName;
    }
}

TEST_F(ButtonsSideBarBingoTest, ABingoUpdateArrangesTheButtonsAgain)
{
    Promotion(BingoPromotion(1));
    ASSERT_EQ(Arranged(101, false)[0], 3);
    // The update brings just a new active board. The cap of 3 still comes from the promotion
    // loaded first, and 4 is past it.
    m_upBingo->Update(PromotionsJson(R"({"update":{"tiers":[{"activeBoard":4}]}})"), "bingopromo");
    m_upHarness->Stage()->Lock();
    // The message is handed to the bar directly and without data, so the bar has to read the new
    // state from the provider. Type 3 then gives way to 0.
    m_upBar->OnMessage(nullptr, ktvpokerlib::CKtvPokerDBBingoPromoTable::ZRM_KTVPOKERLIB_BINGO_PROMO_UPDATED, CKtvVariant());
    m_upHarness->Stage()->Unlock();
    EXPECT_EQ(m_upBar->GetArrangedTypes()[0], 0);
    EXPECT_FALSE(m_upHarness->Find("sideBingo")->GetVisible());
}

} // namespace
} // namespace ktvpokertest
