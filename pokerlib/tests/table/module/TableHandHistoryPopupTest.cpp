// A real table module fed with a hand: a seat's touch (109231 posted to the table's stage, as the seat posts it)
// opens the hand-history popup of the layout stage for that seat, with the player's blind and call of the hand.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/module/support/TableHandMessages.h"
#include "pokerlib/tests/table/module/support/TableWaits.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace tablehandhistorypopuptest {

using namespace ktvpokerlib;
using ktvpokertest::Applied;
using ktvpokertest::CTableTestHarness;
using ktvpokertest::HandMessage;

std::string TableWithHandHistoryPopup()
{
    std::string strTable = CTableTestHarness::DEFAULT_TABLE;
    strTable.erase(strTable.rfind('}'));
    return strTable + R"(, "stageUILayoutLandscape": [{"type": "framelayout", "id": "layoutRoot",
        "layout_size": ["match_parent", "match_parent"], "children": [
            {"type": "framelayout", "id": "playerHandHistoryPopup", "layout_size": [300, 200], "children": [
                {"type": "button", "id": "playerHandHistoryPopupToggleButton"},
                {"type": "text", "id": "playerHandHistoryPopupTextHistory", "layout_size": [280, 140]}]}]}]})";
}

class TableHandHistoryPopupTest : public ktvpokertest::CFrameworkSuite {};

TEST_F(TableHandHistoryPopupTest, ASeatsTouchOpensItsPlayersHandHistory)
{
    CTableTestHarness harness(CTableTestHarness::DEFAULT_PRELOADER, TableWithHandHistoryPopup());
    IKtvPokerTable::CPokerTableParameters params;
    params.m_nCashGameId = 11;
    params.m_strInstance = "cg000001";
    ASSERT_EQ(harness.Open(params), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    harness.Push(HandMessage({.strKind = "init", .nAid = 5}));
    harness.Push(HandMessage({.strKind = "blinds", .nAid = 6}));
    harness.Push(HandMessage({.strKind = "act", .nAid = 8}));
    ASSERT_TRUE(Applied(harness));
    auto spTable = harness.Table();
    ASSERT_NE(spTable, nullptr);
    libzarn::IStage* pLayout = spTable->GetActiveLayoutStageByCurrentOrientation();
    ASSERT_NE(pLayout, nullptr);
    std::shared_ptr<libzarn::IDisplayObject> spPopup = pLayout->GetDisplayObjectPtr(std::string("playerHandHistoryPopup"));
    ASSERT_NE(spPopup, nullptr);
    EXPECT_FALSE(spPopup->GetVisible());
    // The seat of client index 1 (server seat 2) posted the big blind and called (the action of 8 is server seat
    // 8 % 3).
    harness.Post(ZRM_KTVPOKERLIB_TABLE_PLAYER_CONTAINER_TOUCHED, CKtvVariant(1));
    ASSERT_TRUE(spTable->WaitUntil(
        [](const auto& record) {
            for (const auto& handled : record.vecHandled)
                if (handled.nId == ZRM_KTVPOKERLIB_TABLE_PLAYER_CONTAINER_TOUCHED)
                    return true;
            return false;
        },
        std::chrono::seconds(10)));
    ktvpokerlib::CKtvStageLock lock(pLayout);
    EXPECT_TRUE(spPopup->GetVisible());
    auto* pText = static_cast<libzarn::ITextField*>(pLayout->GetDisplayObject(std::string("playerHandHistoryPopupTextHistory"))
                                                        ->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    ASSERT_NE(pText, nullptr);
    const std::string strText = pText->GetText().c_str();
    // The texts are the language keys (no language is loaded); the amount is the table's money format of 200,
    // which a table without a currency formatter leaves empty.
    const std::string strLine = "{d}table.player.actions.streets.preflop: table.player.actions.bigBlind, "
                                "{c2}table.player.actions.call ";
    EXPECT_EQ(strText.substr(0, strLine.size()), strLine) << strText;
    EXPECT_EQ(strText.find('\n'), std::string::npos) << "one street";
}

} // namespace tablehandhistorypopuptest
