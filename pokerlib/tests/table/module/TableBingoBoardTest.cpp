// A loaded cash table of a bingo tier and its side bar's requests: the first 110343 makes the bingo board popup on
// the layout stage's container and shows it, later ones reuse it, 110344 hides it; without an active bingo item
// nothing is made.

#include <gtest/gtest.h>

#include <string>

#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/module/support/TableEventMessages.h"
#include "pokerlib/tests/table/module/support/TableWaits.h"
#include "pokerlib/tests/ui/popups/promotions/support/BingoBoardPopupDefinitions.h"
#include "pokerlib/tests/ui/promotions/bingo/support/CBingoViewSuite.h"
#include "pokerlib/ui/popups/promotions/CBingoPromoTableBingoBoardPopup.h"

namespace ktvpokertest {
namespace {

using Popup = ktvpokerlib::CBingoPromoTableBingoBoardPopup;

// The default table whose layout stage holds the popup's container, with the popup's configuration and content.
std::string TableWithBingoBoard()
{
    // The default table is a shared constant, so the text is built in a copy and the other tests
    // keep their table.
    std::string strTable = CTableTestHarness::DEFAULT_TABLE;
    const std::string strPopup = BingoBoardPopupDefinitions();
    // The insert goes before the last closing brace, so the new members land inside the root
    // object, and the leading comma continues its member list. The popup's definitions are a whole
    // JSON object: substr(1, size - 2) strips its outer braces, turning {"a":1} into "a":1, so
    // that its members become members of the table.
    strTable.insert(strTable.rfind('}'),
                    R"(, "stageUILayoutLandscape": [{"type": "group", "id": "bingoPromoTableBingoBoardPopup",
                          "visible": false, "tag": {"configurationDefId": "bingoBoardConfig"}}], )" +
                        strPopup.substr(1, strPopup.size() - 2));
    return strTable;
}

class TableBingoBoardTest : public CBingoViewSuite {
protected:
    void SetUp() override
    {
        CBingoViewSuite::SetUp();
        Promotion(BingoBoardPromotion());
    }
    // Counts over the table's whole record, not since the last call, so a second showing of the
    // popup gives 2 and not 1.
    static size_t Handled(CTestPokerTable& table, int nId)
    {
        size_t n = 0;
        for (const auto& h : table.Record().vecHandled)
            n += h.nId == nId ? 1 : 0;
        return n;
    }
    // Opens the cash table, waits for it to load and pushes a first hand. Any step that fails
    // gives null, which the tests assert on before they touch the table.
    std::shared_ptr<CTestPokerTable> Open(CTableTestHarness& harness)
    {
        CTableTestHarness::Parameters params;
        params.m_nCashGameId = 101;
        params.m_strInstance = "mt1";
        if (harness.Open(params) != 0 || !harness.WaitLoaded())
            return nullptr;
        harness.Push(HandMessage({.strKind = "init", .nAid = 1}));
        return Applied(harness) ? harness.Table() : nullptr;
    }
    // The popup's container on the table's layout stage: its children are the content built into it.
    static std::shared_ptr<libzarn::IDisplayObject> Container(CTestPokerTable& table)
    {
        libzarn::IStage* pStage = table.GetActiveLayoutStageByCurrentOrientation();
        // The layout definition creates the container, so it is there before any request; only its
        // children tell whether the popup was built.
        return pStage ? pStage->GetDisplayObjectPtr(std::string(Popup::CONTAINER_ID)) : nullptr;
    }
};

TEST_F(TableBingoBoardTest, TheFirstRequestMakesThePopupOnceAndTheSideBarsSecondHidesIt)
{
    CTableTestHarness harness(CTableTestHarness::DEFAULT_PRELOADER, TableWithBingoBoard());
    auto spTable = Open(harness);
    ASSERT_TRUE(spTable);
    auto spContainer = Container(*spTable);
    ASSERT_TRUE(spContainer);
    EXPECT_EQ(spContainer->GetChildrenCount(), 0) << "nothing before the request";
    harness.Post(ktvpokerlib::ZRM_KTVPOKERLIB_BINGO_BOARD_POPUP_SHOW);
    // The SHOWN message counted below is a message of its own, handled by the table after the
    // request that leads to it, so the test settles twice before it reads the record.
    ASSERT_TRUE(Settled(harness));
    ASSERT_TRUE(Settled(harness));
    EXPECT_EQ(spContainer->GetChildrenCount(), 1);
    EXPECT_TRUE(spContainer->GetVisible());
    EXPECT_EQ(Handled(*spTable, Popup::ZRM_KTVPOKERLIB_BINGO_BOARD_POPUP_SHOWN), 1u);
    harness.Post(ktvpokerlib::ZRM_KTVPOKERLIB_TABLE_BINGO_POPUP_HIDE);
    ASSERT_TRUE(Settled(harness));
    ASSERT_TRUE(Settled(harness));
    EXPECT_FALSE(spContainer->GetVisible());
    EXPECT_EQ(Handled(*spTable, Popup::ZRM_KTVPOKERLIB_BINGO_BOARD_POPUP_HIDDEN), 1u);
    // The second show request must find the popup already built: the container still has one
    // child, not two, and the count of SHOWN messages goes from 1 to 2.
    harness.Post(ktvpokerlib::ZRM_KTVPOKERLIB_BINGO_BOARD_POPUP_SHOW);
    ASSERT_TRUE(Settled(harness));
    ASSERT_TRUE(Settled(harness));
    EXPECT_EQ(spContainer->GetChildrenCount(), 1) << "the same popup again";
    EXPECT_TRUE(spContainer->GetVisible());
    EXPECT_EQ(Handled(*spTable, Popup::ZRM_KTVPOKERLIB_BINGO_BOARD_POPUP_SHOWN), 2u);
}

TEST_F(TableBingoBoardTest, WithoutAnActiveBingoItemNothingIsMade)
{
    // Has to be set before the table opens, so that the table meets the inactive item from its
    // first look at the service.
    m_service.bActive = false;
    CTableTestHarness harness(CTableTestHarness::DEFAULT_PRELOADER, TableWithBingoBoard());
    auto spTable = Open(harness);
    ASSERT_TRUE(spTable);
    harness.Post(ktvpokerlib::ZRM_KTVPOKERLIB_BINGO_BOARD_POPUP_SHOW);
    // Posted with no wait in between, this hide request reaches a table that has no popup to hide.
    harness.Post(ktvpokerlib::ZRM_KTVPOKERLIB_TABLE_BINGO_POPUP_HIDE);
    ASSERT_TRUE(Settled(harness));
    ASSERT_TRUE(Settled(harness));
    EXPECT_EQ(Container(*spTable)->GetChildrenCount(), 0);
    EXPECT_EQ(Handled(*spTable, Popup::ZRM_KTVPOKERLIB_BINGO_BOARD_POPUP_SHOWN), 0u);
}

} // namespace
} // namespace ktvpokertest
