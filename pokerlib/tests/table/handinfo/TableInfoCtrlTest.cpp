// The table's hand numbers on a stage of the headless root window, fed the server's table messages through a real
// table state: nothing before the first hand, the current hand's number once dealt, the previous one beside it from
// the next hand on (never at a replayer), a repeated message of the same hand moving nothing, the game type filled
// from the state, and a reset clearing both numbers.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/handinfo/CKtvPokerTableInfoCtrl.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/table/seats/support/CSeatsStageFixture.h"
#include "pokerlib/tests/table/state/support/TableMessages.h"
#include "pokerlib/tests/ui/support/CViewStage.h"

using namespace ktvpokerlib;

namespace {

constexpr const char* INFO_LAYOUT = R"({"type": "group", "width": 320, "height": 240, "children": [
    {"type": "text", "id": "textCurrentHandId", "width": 200, "height": 20},
    {"type": "text", "id": "textPreviousHandId", "y": 20, "width": 200, "height": 20, "visible": false},
    {"type": "text", "id": "textGameTypeInfo", "y": 40, "width": 200, "height": 20},
    {"type": "text", "id": "textGameStakeInfo", "y": 60, "width": 200, "height": 20}]})";

// A two-seat hold'em table's update of the given hand.
CKtvObject HandUpdate(unsigned long long uHand)
{
    return ktvpokertest::TableMessage(
        "tupdate", R"({"p":["c000001",1,0],"c":["Alva|player1",[1,1],[1000,1000],[0,0],[],"","","",0,1,0,0,0,0,)"
                   R"([0,0],20,0,10,0],"hid":)" +
                       std::to_string(uHand) + R"(,"tid":1001})");
}

// A table whose current state is a real table state.
class CInfoTable : public ktvpokertest::CSeatsTable {
public:
    CKtvPokerDataTableState* GetCurrentTableState() override { return &m_fedState; }
    CKtvPokerDataTableState m_fedState;
};

class TableInfoCtrlTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upStage = std::make_unique<ktvpokertest::CViewStage>();
        ASSERT_NE(m_upStage->Stage(), nullptr);
        ASSERT_NE(m_upStage->Add(INFO_LAYOUT), nullptr);
        m_upInfo = std::make_unique<CKtvPokerTableInfoCtrl>(&m_table);
        ASSERT_TRUE(m_upInfo->Create(Object("textCurrentHandId"), nullptr));
    }
    void TearDown() override
    {
        m_upInfo.reset();
        m_upStage.reset();
    }
    std::shared_ptr<libzarn::IDisplayObject> Object(const char* pszId)
    {
        return m_upStage->Stage()->GetDisplayObjectPtr(std::string(pszId));
    }
    std::string Text(const char* pszId)
    {
        auto spObject = Object(pszId);
        auto* pText = spObject ? static_cast<libzarn::ITextField*>(
                                     spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                               : nullptr;
        return pText ? pText->GetText().c_str() : "<none>";
    }
    static std::string Label(const char* pszKey)
    {
        libzarn::CLangLocalizer* pLocalizer = libzarn::CBoss::GetInstance()->GetLangLocalizer(nullptr);
        return pLocalizer ? pLocalizer->GetText(TKtvString<char>(pszKey), true).c_str() : pszKey;
    }
    void Feed(const CKtvObject& message)
    {
        CKtvVariant tags;
        message.GetParameter("tags", tags);
        m_upStage->Stage()->Lock();
        const bool bApplied =
            m_table.m_fedState.UpdateFromMessageData(message, dbread::String(dbread::At(tags, 0)));
        m_upStage->Stage()->Unlock();
        ASSERT_TRUE(bApplied);
    }

    CInfoTable m_table;
    std::unique_ptr<ktvpokertest::CViewStage> m_upStage;
    std::unique_ptr<CKtvPokerTableInfoCtrl> m_upInfo;
};

TEST_F(TableInfoCtrlTest, TheCurrentAndPreviousHandsFollowTheStatesHands)
{
    EXPECT_FALSE(Object("textCurrentHandId")->GetVisible()) << "no hand yet";
    EXPECT_EQ(Text("textCurrentHandId"), "");
    Feed(HandUpdate(700001));
    EXPECT_TRUE(Object("textCurrentHandId")->GetVisible());
    EXPECT_EQ(Text("textCurrentHandId"), Label("table.handId.hand") + "700001");
    EXPECT_FALSE(Object("textPreviousHandId")->GetVisible()) << "no previous hand yet";
    // A later message of the same hand leaves both as they are.
    Feed(HandUpdate(700001));
    EXPECT_FALSE(Object("textPreviousHandId")->GetVisible());
    EXPECT_EQ(m_upInfo->GetPreviousHandId(), 0u);
    Feed(HandUpdate(700002));
    EXPECT_EQ(Text("textCurrentHandId"), Label("table.handId.hand") + "700002");
    EXPECT_TRUE(Object("textPreviousHandId")->GetVisible());
    EXPECT_EQ(Text("textPreviousHandId"), Label("table.handId.previous") + "700001");
    EXPECT_EQ(Text("textGameTypeInfo"), Label("table.gameType.texas"));
    m_upInfo->SetGameStakeText("$0.05/$0.10");
    EXPECT_EQ(Text("textGameStakeInfo"), "$0.05/$0.10");
    m_upInfo->ResetGameInfo();
    EXPECT_FALSE(Object("textCurrentHandId")->GetVisible());
    EXPECT_FALSE(Object("textPreviousHandId")->GetVisible());
    EXPECT_EQ(Text("textGameStakeInfo"), "");
    EXPECT_EQ(m_upInfo->GetCurrentHandId(), 0u);
}

TEST_F(TableInfoCtrlTest, AReplayerShowsNoPreviousHand)
{
    m_table.m_bReplayer = true;
    Feed(HandUpdate(700001));
    Feed(HandUpdate(700002));
    EXPECT_EQ(Text("textCurrentHandId"), Label("table.handId.hand") + "700002");
    EXPECT_FALSE(Object("textPreviousHandId")->GetVisible());
    EXPECT_EQ(Text("textPreviousHandId"), "");
}

} // namespace
