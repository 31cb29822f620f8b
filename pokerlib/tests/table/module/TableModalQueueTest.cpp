// The table's modal message box queue on a stage of a test window: requests shown one after another in arrival
// order as each is answered by a click, the text localised (the key itself without a translation) with its tags,
// the automatic close after its time in juggler time without the callback and without advancing the queue, a
// stale automatic close that never closes a later box, and the game-module base's queue sharing the box.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"

namespace {

using namespace ktvpokerlib;
using ktvpokertest::CDirectTable;
using ktvpokertest::CDirectTableStage;

constexpr int kClick = 514;

constexpr const char* kBox = R"({
    "type": "group", "id": "appFullScreenMsgBox", "width": 320, "height": 240,
    "tag": {"childrenPatterns": {"text": "0", "textFooter": "1", "buttons": ["2", "3"]}},
    "children": [
        {"type": "text", "id": "boxText", "width": 300, "height": 40},
        {"type": "text", "id": "boxFooter", "width": 300, "height": 20},
        {"type": "group", "id": "boxYes", "width": 40, "height": 20},
        {"type": "group", "id": "boxNo", "width": 40, "height": 20}]})";

class TableModalQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_localizer.Labels({{"table.dialogs.leaveConfirmation", "Leave the table?"},
                            {"message.greeting", "Hello {0}, you have {1}."}});
        m_stage.Add(kBox);
        m_upTable = std::make_unique<CDirectTable>(m_stage.Stage());
        m_upTable->MakeMsgBox(m_stage.Stage());
        ASSERT_NE(m_upTable->Box(), nullptr);
    }
    void TearDown() override { m_upTable.reset(); }

    IKtvPokerTable::SMessageBoxParameters Request(const char* pszText, uint32_t uAutoCloseMs = 0)
    {
        IKtvPokerTable::SMessageBoxParameters params;
        params.m_strText = pszText;
        params.m_nButtons = 2;
        params.m_uAutoCloseMs = uAutoCloseMs;
        const std::string strText = pszText;
        params.m_fnResult = [this, strText](int nButton, const CKtvVariant&) {
            m_vecAnswers.push_back(strText + "=" + std::to_string(nButton));
        };
        return params;
    }
    // A click on the box's button at the position, through the table's message handling.
    void Click(const char* pszButton)
    {
        libzarn::IDisplayObject* pButton = m_stage.Stage()->GetDisplayObjectPtr(pszButton).get();
        ASSERT_NE(pButton, nullptr);
        m_upTable->OnMessage(pButton, kClick, CKtvVariant());
    }
    std::string Shown() const
    {
        return m_upTable->Box()->GetVisible() ? m_upTable->Box()->GetText().c_str() : "(closed)";
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    CDirectTableStage m_stage;
    std::unique_ptr<CDirectTable> m_upTable;
    std::vector<std::string> m_vecAnswers;
};

TEST_F(TableModalQueueTest, RequestsWhileABoxIsOpenAreShownInArrivalOrderAsEachIsAnswered)
{
    m_upTable->ShowModalMessageBox(Request("first"));
    m_upTable->ShowModalMessageBox(Request("second"));
    m_upTable->ShowModalMessageBox(Request("third"));
    m_upTable->ShowModalMessageBox(Request("fourth"));
    EXPECT_EQ(Shown(), "first");
    Click("boxNo");
    EXPECT_EQ(Shown(), "second");
    Click("boxYes");
    EXPECT_EQ(Shown(), "third");
    Click("boxYes");
    EXPECT_EQ(Shown(), "fourth");
    Click("boxNo");
    EXPECT_EQ(Shown(), "(closed)");
    EXPECT_EQ(m_vecAnswers, (std::vector<std::string>{"first=1", "second=0", "third=0", "fourth=1"}));
}

TEST_F(TableModalQueueTest, TheTextIsLocalisedOrTheKeyItselfWithTheTagsSubstituted)
{
    struct SCase {
        const char* pszName;
        const char* pszText;
        std::vector<const char*> vecTags;
        const char* pszShown;
    };
    const SCase aCases[] = {
        {"translated", "table.dialogs.leaveConfirmation", {}, "Leave the table?"},
        {"translated with tags", "message.greeting", {"Ann", "$5"}, "Hello Ann, you have $5."},
        {"no translation", "message.NO_SUCH_CODE", {}, "message.NO_SUCH_CODE"},
        {"no translation with tags", "Seat {0} of {1}", {"3", "9"}, "Seat 3 of 9"},
    };
    for (const SCase& c : aCases) {
        auto params = Request(c.pszText);
        for (const char* pszTag : c.vecTags)
            params.m_vecTextTags.push_back(std::make_shared<CKtvVariant>(pszTag));
        m_upTable->ShowModalMessageBox(params);
        EXPECT_EQ(Shown(), c.pszShown) << c.pszName;
        m_upTable->CloseModalMessageBox();
    }
}

TEST_F(TableModalQueueTest, AnAutomaticCloseClosesWithoutTheCallbackAndLeavesTheQueueWaiting)
{
    m_upTable->ShowModalMessageBox(Request("promotion", 3000));
    m_upTable->ShowModalMessageBox(Request("queued"));
    m_stage.Advance(2999);
    m_stage.Deliver(*m_upTable);
    EXPECT_EQ(Shown(), "promotion");
    m_stage.Advance(1);
    EXPECT_EQ(m_stage.Deliver(*m_upTable), std::vector<int>{ZRM_KTVPOKERLIB_TABLE_INTERNAL_MSGBOX_AUTO_CLOSE});
    EXPECT_EQ(Shown(), "(closed)");
    EXPECT_TRUE(m_vecAnswers.empty());
    // The queued request waits for a later box to be answered.
    m_upTable->ShowModalMessageBox(Request("later"));
    EXPECT_EQ(Shown(), "later");
    Click("boxYes");
    EXPECT_EQ(Shown(), "queued");
    EXPECT_EQ(m_vecAnswers, std::vector<std::string>{"later=0"});
}

TEST_F(TableModalQueueTest, AStaleAutomaticCloseNeverClosesALaterBox)
{
    m_upTable->ShowModalMessageBox(Request("short-lived", 1000));
    m_upTable->ShowModalMessageBox(Request("next"));
    Click("boxYes");
    ASSERT_EQ(Shown(), "next");
    // The first box's time comes while the next one is shown.
    m_stage.Advance(1000);
    m_stage.Deliver(*m_upTable);
    EXPECT_EQ(Shown(), "next");
    // Closing by a caller drops the pending close; a close of a closed box does nothing.
    m_upTable->CloseModalMessageBox();
    m_upTable->ShowModalMessageBox(Request("timed", 500));
    ASSERT_EQ(Shown(), "timed");
    m_upTable->CloseModalMessageBox();
    m_upTable->CloseModalMessageBox();
    m_upTable->ShowModalMessageBox(Request("untimed"));
    m_stage.Advance(500);
    m_stage.Deliver(*m_upTable);
    EXPECT_EQ(Shown(), "untimed");
    EXPECT_EQ(m_vecAnswers, std::vector<std::string>{"short-lived=0"});
}

TEST_F(TableModalQueueTest, ARequestWithoutABoxIsLost)
{
    CDirectTable bare(m_stage.Stage());
    bare.ShowModalMessageBox(Request("lost"));
    bare.CheckModalMessageBoxQueue();
    EXPECT_EQ(bare.Box(), nullptr);
    EXPECT_TRUE(m_vecAnswers.empty());
}

TEST_F(TableModalQueueTest, TheBaseQueueAndTheTableQueueShareTheBoxInTurn)
{
    CKtvAppGameModuleBase::SModalMessageBoxShowData appBox;
    appBox.strText = "app notice";
    appBox.nButtons = 1;
    // A table request while the application's box is open waits for it.
    ASSERT_TRUE(m_upTable->ShowAppModalMessageBox(appBox));
    ASSERT_EQ(Shown(), "app notice");
    m_upTable->ShowModalMessageBox(Request("table question"));
    Click("boxYes");
    EXPECT_EQ(Shown(), "table question");
    // And the reverse: the application's box waits for the table's.
    ASSERT_TRUE(m_upTable->ShowAppModalMessageBox(appBox));
    EXPECT_EQ(Shown(), "table question");
    Click("boxYes");
    EXPECT_EQ(Shown(), "app notice");
    EXPECT_EQ(m_vecAnswers, std::vector<std::string>{"table question=0"});
}

} // namespace
