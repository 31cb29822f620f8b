// A real table module at a scripted table of the sandbox's table engine with a time bank: the engine offers the
// bank with the hero's turn, and once the window draws the button a double click of the window's pointer on it
// sends one "manualtb" with the turn's hand id and action id to that hand's address (also in a later hand, whose
// address is not the one the table was joined with); the engine grants it as the turn in time-bank mode, and the
// button counts the granted time down. The hero's call ends it, nothing refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUI.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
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
constexpr int TIME_BANK_SEATS = 9;
constexpr int TIME_BANK_HERO_SEAT = 3;
// Each test its own table, so that the tests run side by side.
constexpr int TIME_BANK_TABLE = 11482;
constexpr int LATER_HAND_TABLE = 11483;
constexpr int BANK_SECONDS = 600;
const std::map<int, std::string> TIME_BANK_PLAYERS = {{0, "Alva"}, {1, "Brisk"}, {2, "Corvin"}, {3, ""}};

// The time bank button on the game stage, clear of the action panel, drawn and touchable so that the pointer
// finds it.
constexpr const char* TIME_BANK = R"({"type": "group", "id": "manualTimebankContainer", "x": 200, "y": 200,
    "width": 160, "height": 160, "visible": false, "children": [
        {"type": "quad", "id": "manualTimebankContainerButton", "width": 160, "height": 160, "color": [60, 90, 200],
         "touchable": true},
        {"type": "text", "id": "manualTimebankContainerTimerText", "y": 160, "width": 160, "height": 40,
         "visible": false},
        {"type": "quad", "id": "manualTimebankContainerTimerBadge", "x": 160, "width": 40, "height": 40,
         "visible": false, "color": [220, 40, 40]}]})";

std::string TimeBankTable()
{
    std::string strSeats;
    for (int n = 0; n < TIME_BANK_SEATS; ++n)
        strSeats += ktvpokertest::CTableSandboxSuite::SeatGroup(n);
    return R"({
        "designedViewportVars": {"stageDesignedWidth": 2048, "stageDesignedHeight": 1152},
        "variables": {"playerCommonConfig": {"avatar": true, "childrenPatterns": {"fadeableGroup": "0",
                          "playerPlateImage": "0/0", "aliasText": "0/1", "balanceText": "0/2",
                          "sitoutIndicatorImage": "0/3"}},
                      "playerSeatConfig": {"9": []}},
        "stageGameLandscape": [{"type": "group", "id": "gameGroup", "children": [)" +
           strSeats + TIME_BANK + R"(, {"type": "group", "id": "pokerTableGameStageMainContainer",
           "visible": false}]}],
        "stageUILayoutLandscape": [)" +
           ktvpokertest::DRAWN_ACTION_PANEL + R"(]})";
}

class ManualTimeBankSandboxTest : public ktvpokertest::CTableSandboxSuite {
protected:
    ManualTimeBankSandboxTest() : CTableSandboxSuite(TimeBankTable()) {}
    void SetUp() override
    {
        // The window shown and drawn once before the table comes, so that later frames come at the usual pace.
        ASSERT_TRUE(ktvpokertest::PresentRootWindow(30000).has_value());
        StartSession("time-bank");
    }
    // Dealer at seat 0, the blinds at 1 and 2, the hero first to act. The hand in which the hero takes the time bank
    // and calls: the dealer and the small blind fold, and the scenario pauses before the big blind's answer.
    static constexpr const char* TIME_BANK_HAND =
        R"({"dealer":0,"pre":["3:hero","0:fold","1:fold","2:check"],"flop":["2:check","3:hero"],)"
        R"("turn":["2:check","3:hero"],"river":["2:check","3:hero"],"expectHero":["call","check"],"pause":["flop"]})";
    // A hand the hero folds at once, the time bank left untouched; the blinds fold after him.
    static constexpr const char* FOLDED_HAND = R"({"dealer":0,"pre":["3:hero","0:fold","1:fold"],"expectHero":["fold"]})";
    std::string Script(const std::string& strHands = TIME_BANK_HAND) const
    {
        SCashScript script;
        script.nTable = m_nTable;
        script.nHeroSeat = TIME_BANK_HERO_SEAT;
        script.strPlayers = PlainPlayers(TIME_BANK_PLAYERS, TIME_BANK_HERO_SEAT);
        script.llHeroTimeoutMs = 60000;
        script.strHands = strHands;
        script.strTableExtras = R"("timeBank":)" + std::to_string(BANK_SECONDS) + ",";
        return CashScript(script);
    }
    std::string Instance() const { return CTableSandboxSuite::Instance(m_nTable); }
    Parameters CashTable() const
    {
        Parameters params = CTableSandboxSuite::CashTable(m_nTable);
        // The join answer's hand address: the first hand's. Later hands come from addresses of their own.
        const std::string strTable = std::to_string(m_nTable);
        params.m_strHandJid = ("h" + strTable + "001@game.localhost/" + strTable).c_str();
        return params;
    }
    // Runs the reader on the object of the table's stage (the game stage, or the layout stage) under its lock.
    template <typename Fn>
    auto OnObject(bool bLayout, const char* pszId, Fn&& fnRead)
    {
        return OnStageObject(bLayout, pszId, std::forward<Fn>(fnRead));
    }
    bool Enabled(const char* pszId)
    {
        return OnObject(false, pszId, [](const std::shared_ptr<libzarn::IDisplayObject>& sp) {
            return sp && sp->GetEnabled();
        });
    }
    bool Shown(bool bLayout, const char* pszId)
    {
        return OnObject(bLayout, pszId, [](const std::shared_ptr<libzarn::IDisplayObject>& sp) {
            return sp && sp->GetVisible();
        });
    }
    // Draws frames until the condition holds (false when the generous time ran out first).
    template <typename Fn>
    bool DrawUntil(Fn&& fnDone, std::chrono::milliseconds timeout = 30s)
    {
        const auto tpEnd = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            ktvpokertest::PresentRootWindow();
            if (fnDone())
                return true;
            if (std::chrono::steady_clock::now() >= tpEnd)
                return false;
            std::this_thread::sleep_for(10ms);
        }
    }
    // The centre of the button as the window draws it (its plate's colour in a presented frame); (-1, -1) when
    // no frame shows it.
    static libzarn::TPoint<int> DrawnButtonCentre()
    {
        const auto frame = ktvpokertest::PresentRootWindow();
        int nLeft = -1, nTop = -1, nRight = -1, nBottom = -1;
        for (int y = 0; frame && y < frame->height; ++y)
            for (int x = 0; x < frame->width; ++x) {
                const auto rgb = frame->Rgb(x, y);
                if (std::abs(rgb[0] - 60) > 8 || std::abs(rgb[1] - 90) > 8 || std::abs(rgb[2] - 200) > 8)
                    continue;
                nLeft = nLeft < 0 ? x : std::min(nLeft, x);
                nTop = nTop < 0 ? y : nTop;
                nRight = std::max(nRight, x);
                nBottom = y;
            }
        return nLeft < 0 ? libzarn::TPoint<int>(-1, -1) : libzarn::TPoint<int>((nLeft + nRight) / 2, (nTop + nBottom) / 2);
    }
    // A click of the window's pointer at a point of the drawn frame; the window takes it with its next frame.
    static void ClickAt(const libzarn::TPoint<int>& pt)
    {
        ktvpokertest::CHeadlessWindows::UserClick(ktvpokertest::CHeadlessFramework::RootWindow(), pt);
    }
    // A click on the object as the window hands it to the table's handlers.
    void Click(bool bLayout, const char* pszId)
    {
        OnObject(bLayout, pszId, [pszId](const std::shared_ptr<libzarn::IDisplayObject>& sp) {
            EXPECT_NE(sp, nullptr) << pszId;
            if (sp)
                sp->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
            return 0;
        });
    }
    std::string TimerText()
    {
        return OnObject(false, "manualTimebankContainerTimerText", [](const std::shared_ptr<libzarn::IDisplayObject>& sp) {
            auto* pText = sp ? static_cast<libzarn::ITextField*>(
                                   sp->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                             : nullptr;
            return pText && sp->GetVisible() ? std::string(pText->GetText().c_str()) : std::string();
        });
    }
    std::vector<ktvsandbox::SSandboxRecord> Sent(const char* pszAction, size_t nAtLeast,
                                                 std::chrono::milliseconds timeout = 20s)
    {
        return m_session.m_control.GameRequests({{"from", m_session.MasterJid()}, {"action", pszAction}}, nAtLeast,
                                                timeout);
    }

    // The table opened at the engine's scripted table, loaded and drawn; the engine's table id.
    std::string OpenTable(const std::string& strScript)
    {
        const std::string strTableId = m_session.m_control.StartTable(strScript);
        EXPECT_FALSE(strTableId.empty());
        EXPECT_EQ(m_harness.Open(CashTable()), 0);
        m_spBridge->Attach(m_harness.Table(), Instance());
        EXPECT_TRUE(m_harness.WaitLoaded());
        EXPECT_TRUE(ktvpokertest::PresentRootWindow(30000).has_value()) << "the table drawn";
        return strTableId;
    }
    // The client's table state holds the engine's turn (read under the game stage's lock, which the state feed
    // holds while it applies a message).
    bool ClientHasTurn(const ktvsandbox::SSandboxTableState& turn)
    {
        const std::shared_ptr<CTestPokerTable> spTable = m_harness.Table();
        libzarn::IStage* pStage = spTable ? spTable->MainStage() : nullptr;
        if (!pStage)
            return false;
        pStage->Lock();
        CKtvPokerDataTableState* pState = spTable->GetCurrentTableState();
        const bool bSame = pState && pState->GetHandID() == static_cast<uint64_t>(turn.hid) &&
                           pState->GetAId() == static_cast<int32_t>(turn.aid);
        pStage->Unlock();
        return bSame;
    }
    // The engine's offer shows the button for the turn; a double click on it sends one "manualtb" with the turn's
    // hand id and action id to that hand's address; the grant is counted down, and a third click sends nothing.
    void TakeTheTimeBank(const ktvsandbox::SSandboxTableState& turn)
    {
        ASSERT_TRUE(DrawUntil([&] { return ClientHasTurn(turn) && Shown(false, "manualTimebankContainer"); }))
            << "the engine's offer did not show the time bank";
        EXPECT_FALSE(Shown(false, "manualTimebankContainerTimerText")) << "no countdown before the grant";
        libzarn::TPoint<int> ptButton(-1, -1);
        ASSERT_TRUE(DrawUntil([&] { return (ptButton = DrawnButtonCentre()).x >= 0; })) << "the button is not drawn";
        // A double click of the window's pointer at the drawn button's centre. Its second click comes once the
        // first was taken (the button disabled), so that it meets the button the first click left.
        ClickAt(ptButton);
        ASSERT_TRUE(DrawUntil([&] { return !Sent("manualtb", 1, 0ms).empty(); }))
            << "no time bank request for the button drawn at " << ptButton.x << "," << ptButton.y;
        ASSERT_TRUE(DrawUntil([&] { return !Enabled("manualTimebankContainerButton"); }));
        ClickAt(ptButton);
        const auto vecRequests = Sent("manualtb", 1, 0ms);
        ASSERT_EQ(vecRequests.size(), 1u);
        EXPECT_EQ(vecRequests[0].body, R"({"action":"manualtb","params":{"aid":)" + std::to_string(turn.aid) +
                                           R"(,"hid":)" + std::to_string(turn.hid) + "}}");
        EXPECT_EQ(vecRequests[0].to, "h" + std::to_string(turn.hid) + "@game.localhost/" + std::to_string(m_nTable));
        // The grant: the turn again in time-bank mode, which the button counts down from the granted time.
        ASSERT_TRUE(DrawUntil([&] { return !TimerText().empty(); })) << "the granted time is not counted down";
        const std::string strLeft = TimerText();
        EXPECT_TRUE(strLeft == "10:00" || strLeft.rfind("9:", 0) == 0) << strLeft;
        EXPECT_TRUE(Shown(false, "manualTimebankContainerTimerBadge"));
        ClickAt(ptButton);
    }
    // The hero's answer to his turn, once the panel shows it long enough to be taken.
    void Act(const char* pszButton, const char* pszAction)
    {
        ASSERT_TRUE(DrawUntil([&] { return Shown(true, pszButton); })) << pszButton;
        std::this_thread::sleep_for(CKtvPokerTablePlayerActionUI::MIN_VISIBLE_BEFORE_CLICK + 50ms);
        Click(true, pszButton);
        ASSERT_EQ(Sent(pszAction, 1).size(), 1u) << pszAction;
    }
    // The hero's call for the time bank's turn is taken: the scenario reaches the flop with one time bank request
    // granted and nothing refused.
    void CallAndReachTheFlop(const std::string& strTableId)
    {
        Act("buttonTablePlayerActionCall", "call");
        const ktvsandbox::SSandboxTableState after = m_session.m_control.TableState(strTableId, "pause:flop", 40s);
        EXPECT_EQ(after.waiting, "pause:flop") << after.json;
        EXPECT_EQ(Sent("manualtb", 2, 0ms).size(), 1u) << "the time bank was asked for twice";
        EXPECT_TRUE(after.errorKinds.empty()) << after.json;
        EXPECT_NE(after.json.find("timeBank"), std::string::npos) << "the engine did not grant the time bank";
    }

    int m_nTable = TIME_BANK_TABLE;
};

TEST_F(ManualTimeBankSandboxTest, ADoubleClickSendsOneRequestAndTheGrantCountsDown)
{
    const std::string strTableId = OpenTable(Script());
    ASSERT_FALSE(HasFailure());
    const ktvsandbox::SSandboxTableState turn = m_session.m_control.TableState(strTableId, "hero", 40s);
    ASSERT_EQ(turn.waiting, "hero") << turn.json;
    TakeTheTimeBank(turn);
    ASSERT_FALSE(HasFailure());
    CallAndReachTheFlop(strTableId);
}

// Each hand comes from an address of its own: the time bank of the second hand is asked of the second hand's
// address, not of the one the table was joined with.
TEST_F(ManualTimeBankSandboxTest, ALaterHandsRequestGoesToThatHandsAddress)
{
    m_nTable = LATER_HAND_TABLE;
    const std::string strTableId = OpenTable(Script(std::string(FOLDED_HAND) + "," + TIME_BANK_HAND));
    ASSERT_FALSE(HasFailure());
    const ktvsandbox::SSandboxTableState first = m_session.m_control.TableState(strTableId, "hero", 40s);
    ASSERT_EQ(first.waiting, "hero") << first.json;
    ASSERT_TRUE(DrawUntil([&] { return ClientHasTurn(first); }));
    Act("buttonTablePlayerActionFold", "fold");
    ASSERT_FALSE(HasFailure());
    m_session.m_control.TableState(strTableId, "hand:2", 40s);
    const ktvsandbox::SSandboxTableState second = m_session.m_control.TableState(strTableId, "hero", 40s);
    ASSERT_EQ(second.waiting, "hero") << second.json;
    ASSERT_EQ(second.hand, 2) << second.json;
    ASSERT_NE(second.hid, first.hid);
    TakeTheTimeBank(second);
    ASSERT_FALSE(HasFailure());
    CallAndReachTheFlop(strTableId);
}

} // namespace
