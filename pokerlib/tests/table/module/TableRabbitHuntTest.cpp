// The rabbit hunt at a hand's end: the stage update deals the board the hand did not reach by the settings' mode
// (dealt back with the manual button, or shown at once), not when the feature is off, disabled by the application
// or the table is spectated; the button hides when its activation period is over or it is clicked, and the board
// is cleared when the display time is over, each timer in the test's own time.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/tests/support/CManualClock.h"
#include "pokerlib/table/state/CKtvPokerTableTagFinishedWinner.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"
#include "pokerlib/tests/table/module/support/CRecordingDeck.h"

namespace {

using namespace ktvpokerlib;
using ktvpokertest::CDeckBoard;
using ktvpokertest::CDirectTable;
using ktvpokertest::CDirectTableStage;
using ktvpokertest::CScriptedTableState;
using Parameters = IKtvPokerTable::CPokerTableParameters;

constexpr const char* FLOP_TURN_RIVER = R"({"flop":["2c","7d","9h"],"turn":["Js"],"river":["Qd"]})";

// A table whose manual rabbit-hunt button and display timer are the test's objects.
class CRabbitHuntTable : public CDirectTable {
public:
    using CDirectTable::CDirectTable;
    void SetRabbitHuntObjects(const std::shared_ptr<libzarn::IDisplayObject>& spButton,
                              const std::shared_ptr<libzarn::IDisplayObject>& spTimer)
    {
        m_spRabbitHuntManualButton = spButton;
        m_spRabbitHuntTimer = spTimer;
    }
    using Base::m_nManualRabbitHuntActivationMs;
};

class TableRabbitHuntTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_spButton = m_stage.Add(R"({"type": "group", "id": "touchActivateRabbitHuntManual", "visible": false})");
        m_spTimer = m_stage.Add(R"({"type": "group", "id": "rabbitHuntJustATimer"})");
        for (const auto& spObject : {m_spButton, m_spTimer})
            static_cast<libzarn::CDisplayObject*>(spObject.get())->SetClock(m_spClock);
    }

    // A table at the end of a hand with the rabbit-hunt cards (none when empty), the mode set.
    std::unique_ptr<CRabbitHuntTable> EndedHand(int nMode, const char* pszRabbitHunt, Parameters params = {})
    {
        auto upTable = std::make_unique<CRabbitHuntTable>(m_stage.Stage(), std::move(params));
        upTable->SetBoard(m_spBoard);
        upTable->SetRabbitHuntObjects(m_spButton, m_spTimer);
        upTable->Setting("rabbitHuntFeature", CKtvVariant(nMode));
        upTable->m_state.SetTag("finished", "[0,0,[],[],[]]");
        if (*pszRabbitHunt)
            upTable->m_state.m_spTag->GetFinishedWinnerData()->UpdateRabbitHuntData(CScriptedTableState::Parse(pszRabbitHunt));
        return upTable;
    }
    // The board's calls since the last look, highlights left out.
    std::vector<std::string> BoardCalls()
    {
        std::vector<std::string> vecCalls;
        for (const std::string& strCall : m_spBoard->m_deck.vecCalls)
            if (strCall != "clear" && strCall.rfind("highlight", 0) != 0)
                vecCalls.push_back(strCall);
        m_spBoard->m_deck.vecCalls.clear();
        return vecCalls;
    }
    // Moves the objects' time on and runs a frame: the timers due post, and the table is handed their messages.
    void Pass(int64_t llMs, CRabbitHuntTable& table)
    {
        m_spClock->AdvanceMs(llMs);
        m_stage.RunFrame(table);
    }

    CDirectTableStage m_stage;
    std::shared_ptr<ktvtest::CManualClock> m_spClock = std::make_shared<ktvtest::CManualClock>();
    std::shared_ptr<CDeckBoard> m_spBoard = std::make_shared<CDeckBoard>();
    std::shared_ptr<libzarn::IDisplayObject> m_spButton;
    std::shared_ptr<libzarn::IDisplayObject> m_spTimer;
};

TEST_F(TableRabbitHuntTest, TheHandsEndDealsTheRabbitHuntByTheModeAndArmsItsTimers)
{
    Parameters railing;
    railing.m_bRailing = true;
    struct SCase {
        const char* pszName;
        int nMode;
        bool bDisabled;
        Parameters params;
        const char* pszRabbitHunt;
        std::vector<std::string> vecDealt;
        long long llDisplayTimer;
        bool bButton;
        long long llButtonTimer;
    };
    const SCase aCases[] = {
        {"dealt back with the button", 2, false, {}, FLOP_TURN_RIVER,
         {"flop 2c 7d 9h rabbitHuntDealBack", "turn Js rabbitHuntDealBack", "river Qd rabbitHuntDealBack"}, 4000,
         true, 1500},
        {"shown at once", 1, false, {}, R"({"turn":["Js"],"river":["Qd"]})",
         {"turn Js rabbitHuntAutomatic", "river Qd rabbitHuntAutomatic"}, 4000, false, 0},
        {"the feature off", 0, false, {}, FLOP_TURN_RIVER, {}, 0, false, 0},
        {"disabled by the application", 2, true, {}, FLOP_TURN_RIVER, {}, 0, false, 0},
        {"a spectated table", 2, false, railing, FLOP_TURN_RIVER, {}, 0, false, 0},
        {"no rabbit-hunt cards", 2, false, {}, "", {}, 0, false, 0},
        {"streets without cards deal nothing", 2, false, {}, R"({"flop":[],"turn":[]})", {}, 0, false, 0},
    };
    for (const SCase& c : aCases) {
        m_spButton->SetVisible(false);
        m_spButton->SetTimer(0, false);
        m_spTimer->SetTimer(0, false);
        auto upTable = EndedHand(c.nMode, c.pszRabbitHunt, c.params);
        upTable->m_bRabbitHuntDisabled = c.bDisabled;
        upTable->m_nRabbitHuntDisplayMs = 4000;
        upTable->m_nManualRabbitHuntActivationMs = 1500;
        upTable->UpdateStageState();
        EXPECT_EQ(BoardCalls(), c.vecDealt) << c.pszName;
        EXPECT_EQ(m_spTimer->GetTimerSetValue(), c.llDisplayTimer) << c.pszName;
        EXPECT_EQ(m_spButton->GetVisible(), c.bButton) << c.pszName;
        EXPECT_EQ(m_spButton->GetTimerSetValue(), c.llButtonTimer) << c.pszName;
    }
}

TEST_F(TableRabbitHuntTest, TheButtonHidesAfterItsPeriodAndTheBoardClearsAfterTheDisplayTime)
{
    auto upTable = EndedHand(2, FLOP_TURN_RIVER);
    upTable->UpdateStageState();
    BoardCalls();
    ASSERT_TRUE(m_spButton->GetVisible());
    // The defaults: the button for 2000 ms, the rabbit hunt on show for 5000 ms.
    Pass(1999, *upTable);
    EXPECT_TRUE(m_spButton->GetVisible());
    Pass(1, *upTable);
    EXPECT_FALSE(m_spButton->GetVisible());
    EXPECT_TRUE(BoardCalls().empty());
    Pass(2999, *upTable);
    EXPECT_TRUE(BoardCalls().empty());
    Pass(1, *upTable);
    EXPECT_EQ(BoardCalls(), std::vector<std::string>{"board cleared"});
    // Each timer ends once.
    Pass(10000, *upTable);
    EXPECT_TRUE(BoardCalls().empty());
    EXPECT_FALSE(m_spButton->GetVisible());
}

TEST_F(TableRabbitHuntTest, AClickOnTheButtonShowsTheCardsAndTheDisplayTimeStillClearsThem)
{
    auto upTable = EndedHand(2, FLOP_TURN_RIVER);
    upTable->UpdateStageState();
    BoardCalls();
    Pass(1000, *upTable);
    EXPECT_EQ(upTable->OnMessage(m_spButton.get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    EXPECT_EQ(BoardCalls(), (std::vector<std::string>{"flop 2c 7d 9h rabbitHuntAppear", "turn Js rabbitHuntAppear",
                                                      "river Qd rabbitHuntAppear"}));
    EXPECT_FALSE(m_spButton->GetVisible());
    EXPECT_EQ(m_spButton->GetTimerSetValue(), 0);
    EXPECT_EQ(m_spTimer->GetTimerSetValue(), 5000);
    Pass(3999, *upTable);
    EXPECT_TRUE(BoardCalls().empty());
    Pass(1, *upTable);
    EXPECT_EQ(BoardCalls(), std::vector<std::string>{"board cleared"});
}

} // namespace
