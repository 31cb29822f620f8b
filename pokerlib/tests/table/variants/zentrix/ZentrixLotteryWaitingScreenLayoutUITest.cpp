// The multiplier table's waiting screen: queue text kept only once the layout is bound, the queue's game type and
// stake from the real queues table, the hidden close button, show and hide, and the move to another stage.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBThread.h"
#include "pokerlib/table/variants/zentrix/CZentrixLotteryWaitingScreenLayoutUI.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"
#include "pokerlib/tests/ui/lobby/support/CQueuesDatabase.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

namespace zentrixwaitingscreentest {

using namespace ktvpokerlib;

// Both the fixture's stage and the second stage of the last test are built from this one
// definition. The same ids therefore exist on two stages at once, which is why the lookup helpers
// take the stage as an argument.
constexpr const char* LAYOUT = R"({"type": "group", "id": "ws", "children": [
    {"type": "text", "id": "jpsngWaitingQueueText", "width": 200, "height": 20},
    {"type": "group", "id": "jpsng_button_close_lottery_waiting_screen"},
    {"type": "group", "id": "jpsngLotteryGameTypeStakeInfo", "children": [
        {"type": "text", "id": "jpsngLotteryTextGameTypeInfo", "width": 200, "height": 20},
        {"type": "text", "id": "jpsngLotteryTextGameStakeInfo", "width": 200, "height": 20}]}]})";

// The screen is constructed here but not created. Each test calls Create itself, so it can also
// check what happens before the layout is bound.
class ZentrixLotteryWaitingScreenLayoutUITest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        {
            // Table updates run inside a database thread scope, and the block closes it before the
            // database is handed to the application.
            const CKtvPokerDBThread::CScope scope;
            // Queues 41 and 42 have games with a known type text. Queue 43 has a game that yields
            // an empty type text but still a stake.
            for (const char* pszQueue : {R"({"sngid": 41, "rules": {"type": "JPSNG", "buyIn": 500, "game": "HoldEm"}})",
                                         R"({"sngid": 42, "rules": {"type": "JPSNG", "buyIn": 250000, "game": "Omaha"}})",
                                         R"({"sngid": 43, "rules": {"type": "JPSNG", "buyIn": 100, "game": "Stud"}})"})
                m_spDatabase->table.Update(ktvpokertest::CScriptedTableState::Parse(pszQueue), "rules");
        }
        // The database and the formatter are registered before the screen is built, so both are
        // available from its constructor onwards.
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        m_spFormatter = std::make_shared<CKtvPokerCurrencyFormatter>(CKtvVariant());
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        m_spScreen = std::make_unique<CZentrixLotteryWaitingScreenLayoutUI>();
        ASSERT_TRUE(m_stage.Add(LAYOUT));
        // The container is the queue text field itself, not the enclosing group. The button and
        // the info group are its siblings, so the screen has to reach them through the container's
        // stage.
        m_spContainer = m_stage.Stage()->GetDisplayObjectPtr(std::string("jpsngWaitingQueueText"));
        ASSERT_TRUE(m_spContainer);
    }
    void TearDown() override
    {
        // The screen goes first, while the factory still holds the database and the formatter;
        // Reset comes after it, and the base class last.
        m_spScreen.reset();
        CKtvPokerLibApplicationFactory::Reset();
        CFrameworkSuite::TearDown();
    }
    static std::string TextOn(ktvpokertest::CDirectTableStage& stage, const char* pszId)
    {
        auto* pField = dynamic_cast<libzarn::ITextField*>(stage.Stage()->GetDisplayObject(std::string(pszId)));
        return pField ? pField->GetText().c_str() : "<none>";
    }
    // False means either hidden or not on the stage at all; only a true result proves that the id
    // was found.
    static bool VisibleOn(ktvpokertest::CDirectTableStage& stage, const char* pszId)
    {
        libzarn::IDisplayObject* pObject = stage.Stage()->GetDisplayObject(std::string(pszId));
        return pObject && pObject->GetVisible();
    }
    // The expected text uses the same formatter instance that the screen gets from the factory.
    // The tests thus pin the amount and the suffix, not the formatter's own output.
    std::string Stake(int64_t llBuyIn) const
    {
        return std::string(m_spFormatter->FormatEuro(llBuyIn, libzarn::FORMAT_AMOUNT_AUTO_GROUPED).c_str()) +
               " common.tableType.jpsng";
    }

    ktvpokertest::CDirectTableStage m_stage{false};
    // Shared with the factory; the fixture keeps its pointer so that a test can change records
    // later.
    std::shared_ptr<ktvpokertest::CQueuesDatabase> m_spDatabase = std::make_shared<ktvpokertest::CQueuesDatabase>();
    std::shared_ptr<CKtvPokerCurrencyFormatter> m_spFormatter;
    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
    std::unique_ptr<CZentrixLotteryWaitingScreenLayoutUI> m_spScreen;
};

TEST_F(ZentrixLotteryWaitingScreenLayoutUITest, CreateNeedsAContainerOnAStage)
{
    // Built from a definition but never added to a stage, which is what makes Create refuse it
    // below.
    auto spLoose = std::shared_ptr<libzarn::IDisplayObject>(
        libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
            ktvpokertest::CScriptedTableState::Parse(R"({"type": "group", "id": "loose"})")));
    EXPECT_FALSE(m_spScreen->Create(nullptr, nullptr));
    EXPECT_FALSE(m_spScreen->Create(spLoose, nullptr));
    // After two failed Creates there is nothing to show, yet the same screen can still be created
    // with a proper container afterwards.
    EXPECT_FALSE(m_spScreen->Show(true));
    ASSERT_TRUE(m_spScreen->Create(m_spContainer, nullptr));
    EXPECT_FALSE(m_spScreen->GetVisible());
    EXPECT_FALSE(VisibleOn(m_stage, "jpsng_button_close_lottery_waiting_screen"));
    EXPECT_EQ(m_spScreen->OnMessage(m_stage.Stage()->GetDisplayObject(std::string("jpsng_button_close_lottery_waiting_screen")),
                                    513, CKtvVariant()),
              -1);
}

TEST_F(ZentrixLotteryWaitingScreenLayoutUITest, QueueTextBeforeCreateIsNotKept)
{
    m_spScreen->SetQueueText("3 players needed");
    ASSERT_TRUE(m_spScreen->Create(m_spContainer, nullptr));
    ASSERT_TRUE(m_spScreen->Show(true));
    // Showing does not bring back the early text: it was dropped, not postponed. The field is
    // visible although empty.
    EXPECT_EQ(TextOn(m_stage, "jpsngWaitingQueueText"), "");
    EXPECT_TRUE(VisibleOn(m_stage, "jpsngWaitingQueueText"));
    m_spScreen->SetQueueText("2 players needed");
    EXPECT_EQ(TextOn(m_stage, "jpsngWaitingQueueText"), "2 players needed");
}

TEST_F(ZentrixLotteryWaitingScreenLayoutUITest, ShowActsOnlyOnAChange)
{
    ASSERT_TRUE(m_spScreen->Create(m_spContainer, nullptr));
    m_spScreen->SetQueueText("waiting");
    // Fails only if the group and the screen both report visible, so the group's own flag may be
    // set while the screen is hidden.
    EXPECT_FALSE(VisibleOn(m_stage, "jpsngLotteryGameTypeStakeInfo") && m_spScreen->GetVisible());
    EXPECT_EQ(TextOn(m_stage, "jpsngWaitingQueueText"), "") << "hidden: the text waits for the show";
    EXPECT_TRUE(m_spScreen->Show(true));
    // The result reports a change of state, so repeating the same request gives false in either
    // direction.
    EXPECT_FALSE(m_spScreen->Show(true));
    EXPECT_EQ(TextOn(m_stage, "jpsngWaitingQueueText"), "waiting");
    EXPECT_TRUE(VisibleOn(m_stage, "jpsngLotteryGameTypeStakeInfo"));
    EXPECT_TRUE(m_spScreen->Show(false));
    EXPECT_FALSE(m_spScreen->Show(false));
    EXPECT_FALSE(VisibleOn(m_stage, "jpsngWaitingQueueText"));
    EXPECT_FALSE(VisibleOn(m_stage, "jpsngLotteryGameTypeStakeInfo"));
}

TEST_F(ZentrixLotteryWaitingScreenLayoutUITest, GameTypeAndStakeFromTheQueueRecord)
{
    struct SCase {
        uint32_t uQueue;
        const char* pszGameType;
        int64_t llBuyIn; // -1: no stake text
    };
    // Rows follow each other on one visible screen: the texts change at once and an unknown queue empties both.
    const SCase aCases[] = {
        {41, "common.gameType.texas", 500},
        {42, "common.gameType.omaha", 250000},
        {43, "", 100},
        {99, "", -1},
        {41, "common.gameType.texas", 500},
    };
    ASSERT_TRUE(m_spScreen->Create(m_spContainer, nullptr));
    ASSERT_TRUE(m_spScreen->Show(true));
    for (const SCase& c : aCases) {
        m_spScreen->SetZentrixGameId(c.uQueue);
        // Row 42 expects the formatted 250000 plus the suffix, while row 99 has -1 and expects an
        // empty string. Row 43 shows that the two texts are independent: no type, but a stake.
        const std::string strStake = c.llBuyIn < 0 ? "" : Stake(c.llBuyIn);
        EXPECT_EQ(TextOn(m_stage, "jpsngLotteryTextGameTypeInfo"), c.pszGameType) << c.uQueue;
        EXPECT_EQ(TextOn(m_stage, "jpsngLotteryTextGameStakeInfo"), strStake) << c.uQueue;
    }
}

TEST_F(ZentrixLotteryWaitingScreenLayoutUITest, TheSameQueueTwiceKeepsTheTexts)
{
    ASSERT_TRUE(m_spScreen->Create(m_spContainer, nullptr));
    m_spScreen->SetZentrixGameId(41);
    {
        // The record changes on the server; the screen only re-reads for another queue.
        const CKtvPokerDBThread::CScope scope;
        // Both fields change, 500 to 900 and HoldEm to Omaha, so a second read would show up in
        // either text.
        m_spDatabase->table.Update(ktvpokertest::CScriptedTableState::Parse(R"({"sngid": 41, "rules": {"type": "JPSNG", "buyIn": 900, "game": "Omaha"}})"),
                                   "rules");
    }
    m_spScreen->SetZentrixGameId(41);
    // The getters already answer while the screen is hidden; the later Show must not read the
    // record again either.
    EXPECT_EQ(m_spScreen->GetGameTypeText(), "common.gameType.texas");
    EXPECT_EQ(std::string(m_spScreen->GetStakeText().c_str()), Stake(500));
    ASSERT_TRUE(m_spScreen->Show(true));
    EXPECT_EQ(TextOn(m_stage, "jpsngLotteryTextGameStakeInfo"), Stake(500));
}

TEST_F(ZentrixLotteryWaitingScreenLayoutUITest, AnotherStageTakesOverTheTexts)
{
    ASSERT_TRUE(m_spScreen->Create(m_spContainer, nullptr));
    // The queue is set while hidden and the queue text while visible, so the move has to carry
    // over values stored in both states.
    m_spScreen->SetZentrixGameId(42);
    ASSERT_TRUE(m_spScreen->Show(true));
    m_spScreen->SetQueueText("1 player needed");
    // Local to this test, so it is destroyed before TearDown releases the screen; the final change
    // to a null stage comes before that.
    ktvpokertest::CDirectTableStage other{false};
    ASSERT_TRUE(other.Add(LAYOUT));
    // The two calls form a pair: the first hides the texts on the old stage, the second binds the
    // new one. Visibility and texts return there without another Create, Show or setter call.
    m_spScreen->OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation{});
    EXPECT_FALSE(VisibleOn(m_stage, "jpsngWaitingQueueText"));
    m_spScreen->OnOrientationChanged(libzarn::IDevice::eDeviceOrientation{}, other.Stage());
    EXPECT_TRUE(VisibleOn(other, "jpsngWaitingQueueText"));
    EXPECT_FALSE(VisibleOn(other, "jpsng_button_close_lottery_waiting_screen"));
    EXPECT_EQ(TextOn(other, "jpsngWaitingQueueText"), "1 player needed");
    EXPECT_EQ(TextOn(other, "jpsngLotteryTextGameTypeInfo"), "common.gameType.omaha");
    EXPECT_EQ(TextOn(other, "jpsngLotteryTextGameStakeInfo"), Stake(250000));
    m_spScreen->OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation{});
    m_spScreen->OnOrientationChanged(libzarn::IDevice::eDeviceOrientation{}, nullptr);
    EXPECT_FALSE(m_spScreen->Show(false)) << "no stage left to hide on";
}

} // namespace zentrixwaitingscreentest
