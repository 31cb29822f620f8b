// A real table module at a scripted table of the sandbox's table engine, the hero acting through the action panel
// its layout draws: a double click on Call sends one "call" with the turn's hand id, action id and amount, a click
// on the hidden button after it sends nothing, and the engine refuses nothing (no request came twice or late). The
// hero's check on the flop, a later request on the same connection, marks the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUI.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/table/CTableMessageBridge.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/support/CTableSandboxSuite.h"
#include "pokerlib/tests/table/actionui/support/DrawnActionPanel.h"

using namespace ktvpokerlib;
using namespace std::chrono_literals;
using ktvpokertest::CSandboxSession;
using ktvpokertest::CTableTestHarness;
using ktvpokertest::CTestPokerTable;
using Parameters = IKtvPokerTable::CPokerTableParameters;

namespace {

constexpr int SEATS = 9;
constexpr int HERO_SEAT = 3;
constexpr int TABLE = 11481;
const std::map<int, std::string> PLAYERS = {{0, "Alva"}, {1, "Brisk"}, {2, "Corvin"}, {3, ""}};

std::string PanelTable()
{
    std::string strSeats;
    for (int n = 0; n < SEATS; ++n)
        strSeats += ktvpokertest::CTableSandboxSuite::SeatGroup(n);
    return R"({
        "designedViewportVars": {"stageDesignedWidth": 2048, "stageDesignedHeight": 1152},
        "variables": {"playerCommonConfig": {"avatar": true, "childrenPatterns": {"fadeableGroup": "0",
                          "playerPlateImage": "0/0", "aliasText": "0/1", "balanceText": "0/2",
                          "sitoutIndicatorImage": "0/3"}},
                      "playerSeatConfig": {"9": []}},
        "stageGameLandscape": [{"type": "group", "id": "gameGroup", "children": [)" +
           strSeats + R"({"type": "group", "id": "pokerTableGameStageMainContainer", "visible": false}]}],
        "stageUILayoutLandscape": [)" +
           ktvpokertest::DRAWN_ACTION_PANEL + R"(]})";
}

class ActionPanelSandboxTest : public ktvpokertest::CTableSandboxSuite {
protected:
    ActionPanelSandboxTest() : CTableSandboxSuite(PanelTable()) {}
    void SetUp() override { StartSession("action-panel"); }
    // Dealer at seat 0, the blinds at 1 and 2: the hero, first to act, calls the big blind; the dealer and the
    // small blind fold, the big blind checks, and on the flop the big blind checks to the hero, who checks.
    std::string Script() const
    {
        SCashScript script;
        script.nTable = TABLE;
        script.nHeroSeat = HERO_SEAT;
        script.strPlayers = PlainPlayers(PLAYERS, HERO_SEAT);
        script.llHeroTimeoutMs = 60000;
        script.strHands =
            R"({"dealer":0,"pre":["3:hero","0:fold","1:fold","2:check"],"flop":["2:check","3:hero"],)"
            R"("turn":["2:check","3:hero"],"river":["2:check","3:hero"],"expectHero":["call","check"],)"
            R"("pause":["end"]})";
        return CashScript(script);
    }
    static std::string Instance() { return CTableSandboxSuite::Instance(TABLE); }
    static Parameters CashTable() { return CTableSandboxSuite::CashTable(TABLE); }
    // Runs the reader on the layout stage's object (null when it is missing) under the stage lock.
    template <typename Fn>
    auto OnLayoutObject(const char* pszId, Fn&& fnRead)
    {
        return OnStageObject(true, pszId, std::forward<Fn>(fnRead));
    }
    std::shared_ptr<libzarn::IDisplayObject> LayoutObject(const char* pszId)
    {
        return OnLayoutObject(pszId, [](std::shared_ptr<libzarn::IDisplayObject> sp) { return sp; });
    }
    bool Shown(const char* pszId)
    {
        return OnLayoutObject(pszId, [](const std::shared_ptr<libzarn::IDisplayObject>& sp) {
            return sp && sp->GetVisible();
        });
    }
    bool WaitShown(const char* pszId, std::chrono::milliseconds timeout = 30s)
    {
        const auto tpEnd = std::chrono::steady_clock::now() + timeout;
        while (!Shown(pszId)) {
            if (std::chrono::steady_clock::now() >= tpEnd)
                return false;
            std::this_thread::sleep_for(10ms);
        }
        // The panel takes a click on a button shown for less than this long for a misclick; waiting it out from
        // when the button was seen shown leaves the button shown at least that long, however loaded the machine.
        std::this_thread::sleep_for(CKtvPokerTablePlayerActionUI::MIN_VISIBLE_BEFORE_CLICK + 50ms);
        return true;
    }
    // A click on the object as the window hands it to the table's handlers.
    void Click(const char* pszId)
    {
        const std::shared_ptr<libzarn::IDisplayObject> spButton = LayoutObject(pszId);
        ASSERT_NE(spButton, nullptr) << pszId;
        spButton->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
    }
    std::vector<ktvsandbox::SSandboxRecord> Sent(const char* pszAction, size_t nAtLeast,
                                                 std::chrono::milliseconds timeout = 20s)
    {
        return m_session.m_control.GameRequests({{"from", m_session.MasterJid()}, {"action", pszAction}}, nAtLeast,
                                                timeout);
    }
    // The engine's state once it waits for the hero on the street (0 before the flop); the last state read when
    // the time ran out first.
    ktvsandbox::SSandboxTableState HeroTurnOn(const std::string& strTableId, long nStreet)
    {
        const auto tpEnd = std::chrono::steady_clock::now() + 40s;
        for (;;) {
            ktvsandbox::SSandboxTableState state = m_session.m_control.TableState(strTableId, "hero", 5s);
            if ((state.waiting == "hero" && state.street == nStreet) || state.phase == "ended" ||
                std::chrono::steady_clock::now() >= tpEnd)
                return state;
            std::this_thread::sleep_for(10ms);
        }
    }
    static std::string Decision(const char* pszAction, const ktvsandbox::SSandboxTableState& turn, long long llCost)
    {
        return std::string(R"({"action":")") + pszAction + R"(","params":{"aid":)" + std::to_string(turn.aid) +
               R"(,"cost":)" + std::to_string(llCost) + R"(,"hid":)" + std::to_string(turn.hid) + "}}";
    }
};

TEST_F(ActionPanelSandboxTest, ADoubleClickOnCallSendsOneCallForTheTurn)
{
    const std::string strTableId = m_session.m_control.StartTable(Script());
    ASSERT_FALSE(strTableId.empty());
    ASSERT_EQ(m_harness.Open(CashTable()), 0);
    m_spBridge->Attach(m_harness.Table(), Instance());
    ASSERT_TRUE(m_harness.WaitLoaded());
    ASSERT_NE(LayoutObject("tableActionUI"), nullptr) << "the layout's panel was not made";

    const ktvsandbox::SSandboxTableState preFlop = HeroTurnOn(strTableId, 0);
    ASSERT_EQ(preFlop.waiting, "hero") << preFlop.json;
    ASSERT_TRUE(WaitShown("buttonTablePlayerActionCall")) << "the hero's pturn did not show Call";
    EXPECT_TRUE(Shown("buttonTablePlayerActionFold"));
    ASSERT_NO_FATAL_FAILURE(Click("buttonTablePlayerActionCall"));
    ASSERT_NO_FATAL_FAILURE(Click("buttonTablePlayerActionCall"));
    const auto vecCalls = Sent("call", 1);
    ASSERT_EQ(vecCalls.size(), 1u);
    EXPECT_EQ(vecCalls[0].body, Decision("call", preFlop, 100));
    EXPECT_EQ(vecCalls[0].to, "h" + std::to_string(preFlop.hid) + "@game.localhost/" + std::to_string(TABLE));
    // The decision hid the buttons; a click left over on the hidden button acts on nothing.
    ASSERT_NO_FATAL_FAILURE(Click("buttonTablePlayerActionCall"));

    const ktvsandbox::SSandboxTableState flop = HeroTurnOn(strTableId, 1);
    ASSERT_TRUE(flop.waiting == "hero" && flop.street == 1) << flop.json;
    ASSERT_TRUE(WaitShown("buttonTablePlayerActionCheck")) << "the flop's pturn did not show Check";
    ASSERT_NO_FATAL_FAILURE(Click("buttonTablePlayerActionCheck"));
    const auto vecChecks = Sent("check", 1);
    ASSERT_EQ(vecChecks.size(), 1u) << "the check marks the end";
    EXPECT_EQ(vecChecks[0].body, Decision("check", flop, 0));

    EXPECT_EQ(Sent("call", 2, 0ms).size(), 1u) << "a call came twice";
    const ktvsandbox::SSandboxTableState after = m_session.m_control.TableState(strTableId);
    EXPECT_TRUE(after.errorKinds.empty()) << after.json;
}

} // namespace
