// The hero's action panel widgets on the headless framework, each against its bare baseline in one run. Time bank
// click: a click on the button up to the "manualtb" request written at the request sink, against building and
// writing the same request alone to the current hand's address as the table gives it (goal 1.2x; the baseline once
// took the address from parameters read beforehand, and the address's read is a tenth of the click); between
// turns, untimed, the next turn starts and the button is enabled again. Calculator key: a digit pressed on the open keypad (the amount recomputed, the text set, five keys' enabled
// states), against one bare SetText and five SetEnabled on the same objects (goal 3x); between turns, untimed, the
// digit is deleted again. Border move: 1000 pointer moves over a table with focus on hover on, against 1000 moves
// handed to a handler that does nothing (goal 1.1x); no move may ask for the focus while the window has it. The
// border's move path is six instructions with one taken branch (the id compared, the key-window flag read, the
// return); the target is tested only off the key window, where a move may ask for the focus. It was nine (the target
// tested and kept for the window-message path before the flag): 1.16x then, 1.00x now, medians at load 17-21.
// Panel click: at a loaded table module, a click on the drawn panel's Call button (posted from the button as the
// window posts it) up to the "call" request written at the request sink, against a probe posted to the same
// window whose handler, on the window's thread after the table's, writes the same request (goal 1.2x); between
// turns, untimed, the table is dealt the hero's next turn and its window is flushed. The baseline once built the
// request on the benchmark's thread: the profile showed the click's time going to the window's thread waking up,
// which no click can skip, so the baseline crosses to that thread too. Between turns the deal used to be waited for
// only up to its state being applied, and the rest of the deal (the stage update it asks for, the panel's and the
// seats' updates, the messages they post) ran on the window's thread in front of the timed click: the flush (probes
// until one goes through the queue alone) keeps the deal out of the click. Beyond the probe's path, the click is the
// table's hand-over of the click to its views with the seats' lock (about 1.3 us on the window's thread), the
// decision the panel posts to its stage going through the window again (about 1 us to its delivery) and the table
// turning the decision into the request and arming the wait for its answer (about 1.7 us, the request included);
// on a quiet machine, where the window's thread wakes fastest, these put the click near its goal. Pinned to one
// core the click ran 1.27-1.35x (1.12-1.16x on two to four cores) while the search for the stage each
// message-handling view lives on made a cross cast, locked every listed view and took up to two stage locks for
// each of the table's five views before the panel; with the view side kept from registration, addresses compared
// and the found stage's lock kept for the call it runs 1.26-1.27x against 1.31-1.32x in the same runs. The
// arming of the decision's answer wait (a new delayed call taken into the juggler, about 0.05x when taken out) is
// left: the delayed call has no lock and the render thread steps it, so it cannot be re-armed in place from the
// window's thread without the juggler's help; the window's three callbacks' reader-lock rounds are about an eighth
// of a delivery and change the ratio by no measurable amount, since the probe pays them too.
// Panel turn: a pturn applied to the table state up to the panel's buttons shown, presets computed, limits set and
// labels formatted, against the same pturn applied to a table state no panel listens to, 14 SetVisible and SetText
// calls, one FormatMoney and the one message a turn posts to the panel's stage on bare objects (goal 2x). The
// baseline once left out the state's update and the post, which the profile showed as required work no panel can
// skip: the post wakes the window's thread and is about half of the turn on a busy machine, the state's update a
// fifth; the panel's own street state, presets, limits and labels are the rest. The bet box's text was written
// twice a turn, its cleared amount when the last turn's controls were hidden and the new minimum right after, each
// a re-shaped and re-drawn text (a fifth of the panel's own samples): the cleared amount now waits until the box
// shows again. 1.22-1.26x pinned and 1.36-1.45x unpinned against 1.30-1.33x and 1.51-1.84x in the same alternated
// runs at load 11-20. Unpinned, the post's wake of the window's thread on another core (the kernel's wake-up, paid
// by both sides) is about half of each side's samples and swings the figure with the machine's load; of the
// panel's own work the bet controls' limits, presets and labels are about 60 %, the last turn's controls hidden
// 17 %, and the table's parameters copied whole for each tournament check 8.5 %. Four tables: the same click while three
// other tables are each handed a turn (as the connection hands it over, the messages built beforehand), against the
// same click while the three other tables' windows are each handed a probe (goal 1.2x). Each table has its own
// window and thread. The click posts nothing to the other tables: over a run, table 0's window gets only the click
// and the decision, and each other table's only its own turn's three messages (the queued notice, the stage update
// and the attention the panel asks for); no broadcast is involved. The three hand-overs (and the baseline's three
// probes) are made untimed, right before the click's timed span, and not waited for: on several cores the three
// turns run beside the click, which is what the case measures. They were once made inside the span, where pinned to
// one core each hand-over's wake preempted the poster and that table applied its whole turn (state, panel, seats,
// about 5 us each) before the click was even posted: the span held the three other tables' own work serialised on
// the one core, not the click (1.84-1.87x then, 1.24-1.26x now pinned at load 11-18, with the reader/writer lock's
// single-round first hold); what of the turns is still runnable when the click starts (the stage update and the
// attention each turn posts to its own window, the render threads they wake) runs inside the span on one core, as
// it would beside it on others. With the three tables flushed before the span as well the click reads 1.00x: the
// click itself pays nothing for the other tables, but the case would then see no turn beside the click on any
// number of cores, so they are not waited for.
// Unpinned on twelve cores it reads 1.00-1.28x at load 6-13 (median 1.19; 1.04-1.16x in the same runs with the
// hand-overs in the span, where their wakes, paid alike by both sides, thin the ratio; 1.36x at load 25): the three
// window threads and the render threads they wake compete with the click's two threads for the loaded cores; the
// lock waits a sched_switch trace shows there are few (the window queue's mutex, a stage lock, the panel's shared
// set-up mutex, the headless attention request's context lock). Over cores 4-14 at load 21-29 (median of three):
// unpinned 1.32x (1.24-1.36x), pinned 1.17x (1.17-1.18x). A sampled profile unpinned (all threads): the kernel's
// task switches and wake-ups are about half of all samples (the benchmark's own waits yield, paid by both sides),
// the allocator's taking back of blocks freed on other threads 5 %, all of it on the benchmark's thread in the
// untimed preparation of the next turns; the table windows' own handlers are under 1 % each. What the loaded figure
// adds is off-core time (threads waiting to run), which a sampled profile does not show; not yet traced again.

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/window/IWindow.h"
#include "pokerlib/connection/PokerApiHandRequests.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/table/actionui/CKtvPokerTableManualTimeBankButton.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUI.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerEnterBetCalculatorView.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/widgets/CKtvPokerTableActionHighlightBorder.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/actionui/support/CActionPanelTable.h"
#include "pokerlib/tests/table/actionui/support/DrawnActionPanel.h"
#include "pokerlib/tests/table/module/support/TableHandMessages.h"

namespace {

using namespace ktvpokerlib;

constexpr int kMoves = 1000;

const char* const LAYOUT = R"({"type": "group", "id": "benchRoot", "width": 320, "height": 240, "children": [
    {"type": "group", "id": "manualTimebankContainer", "width": 60, "height": 60, "children": [
        {"type": "group", "id": "manualTimebankContainerButton", "width": 40, "height": 40},
        {"type": "text", "id": "manualTimebankContainerTimerText", "y": 40, "width": 60, "height": 20}]},
    {"type": "group", "id": "calc", "x": 100, "width": 150, "height": 140, "visible": false, "children": [
        {"type": "text", "id": "calcTextBetValue", "width": 150, "height": 20},
        {"type": "group", "id": "calcButtonDigit0", "y": 25, "width": 20, "height": 20},
        {"type": "group", "id": "calcButtonDigit1", "x": 25, "y": 25, "width": 20, "height": 20},
        {"type": "group", "id": "calcButtonDecimal", "y": 75, "width": 20, "height": 20},
        {"type": "group", "id": "calcButtonDelete", "x": 25, "y": 75, "width": 20, "height": 20},
        {"type": "group", "id": "calcButtonBetDecrease", "x": 50, "y": 75, "width": 20, "height": 20},
        {"type": "group", "id": "calcButtonBetIncrease", "x": 75, "y": 75, "width": 20, "height": 20},
        {"type": "group", "id": "calcButtonSubmit", "y": 100, "width": 45, "height": 20}]},
    {"type": "group", "id": "tableActionHighlightBorder", "width": 320, "height": 240,
     "tag": {"objectsColorFill": ["0"], "colorFocusedState": 4280336448},
     "children": [{"type": "group", "width": 320, "height": 4}]},
    {"type": "group", "id": "tableActionUI", "y": 100, "width": 320, "height": 140, "children": [
        {"type": "group", "id": "buttonTablePlayerActionFold", "y": 100, "width": 60, "height": 30, "visible": false},
        {"type": "group", "id": "buttonTablePlayerActionCall", "x": 70, "y": 100, "width": 60, "height": 30,
         "visible": false, "children": [{"type": "text", "id": "textButtonTablePlayerActionCallAmount", "width": 60,
                                         "height": 20}]},
        {"type": "group", "id": "buttonTablePlayerActionCheck", "x": 70, "y": 100, "width": 60, "height": 30,
         "visible": false},
        {"type": "group", "id": "buttonTablePlayerActionBet", "x": 140, "y": 100, "width": 60, "height": 30,
         "visible": false, "children": [{"type": "text", "id": "textButtonTablePlayerActionBetAmount", "width": 60,
                                         "height": 20}]},
        {"type": "group", "id": "buttonTablePlayerActionRaise", "x": 140, "y": 100, "width": 60, "height": 30,
         "visible": false, "children": [{"type": "text", "id": "textButtonTablePlayerActionRaiseAmount", "width": 60,
                                         "height": 20}]},
        {"type": "group", "id": "checkboxFoldToAnyBet", "y": 60, "width": 60, "height": 20, "visible": false},
        {"type": "group", "id": "tableBetGroup", "x": 210, "y": 50, "width": 100, "height": 80, "visible": false,
         "children": [
            {"type": "group", "id": "betButtonMinus", "width": 20, "height": 20},
            {"type": "group", "id": "betButtonPlus", "x": 20, "width": 20, "height": 20},
            {"type": "text", "id": "betQuickButton0", "y": 30, "width": 25, "height": 20},
            {"type": "text", "id": "betQuickButton1", "x": 25, "y": 30, "width": 25, "height": 20},
            {"type": "text", "id": "betQuickButton2", "x": 50, "y": 30, "width": 25, "height": 20},
            {"type": "text", "id": "betQuickButton3", "x": 75, "y": 30, "width": 25, "height": 20},
            {"type": "editbox", "id": "betValueInput", "y": 55, "width": 100, "height": 20}]}]},
    {"type": "group", "id": "bare", "visible": false, "children": [
        {"type": "group", "id": "bareV0"}, {"type": "group", "id": "bareV1"}, {"type": "group", "id": "bareV2"},
        {"type": "group", "id": "bareV3"}, {"type": "group", "id": "bareV4"}, {"type": "group", "id": "bareV5"},
        {"type": "group", "id": "bareV6"},
        {"type": "text", "id": "bareT0"}, {"type": "text", "id": "bareT1"}, {"type": "text", "id": "bareT2"},
        {"type": "text", "id": "bareT3"}, {"type": "text", "id": "bareT4"}, {"type": "text", "id": "bareT5"},
        {"type": "text", "id": "bareT6"}]}]})";

// Fold, call 10000 and a raise from 20000 to 150000 with the pot amounts.
constexpr const char* FOLD_CALL_RAISE = "[[0],[2,10000],[3,20000,150000,[30000,60000,90000,120000]]]";

// A table module of the tests' harness whose layout draws the action panel, dealt to by hand messages.
const std::string PANEL_TABLE = std::string(R"({
    "designedViewportVars": {"stageDesignedWidth": 2048, "stageDesignedHeight": 1152},
    "variables": {"playerCommonConfig": {}, "playerSeatConfig": {"3": [{}, {}, {}]}},
    "stageGameLandscape": [{"type": "group", "id": "gameGroup", "children": [
        {"type": "group", "id": "tablePlayerPos0"}, {"type": "group", "id": "tablePlayerPos1"},
        {"type": "group", "id": "tablePlayerPos2"},
        {"type": "group", "id": "pokerTableGameStageMainContainer", "visible": false}]}],
    "stageUILayoutLandscape": [)") + ktvpokertest::DRAWN_ACTION_PANEL + R"(],
    "stageModalLandscape": [{"type": "group", "id": "tableLeaveSitOutPopup"}]})";
constexpr uint64_t PANEL_HAND = 700001;
constexpr long long PANEL_CALL = 100;

struct SBench {
    std::unique_ptr<ktvpokertest::CScopedAppDatabase> upDatabase;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> upHarness;
    ktvpokertest::CActionPanelTable table;
    // A table state fed the same turns with no panel listening: the panel turn's baseline.
    ktvpokertest::CActionPanelTable bareTable;
    std::shared_ptr<CKtvPokerTableManualTimeBankButton> spTimeBank;
    std::unique_ptr<CKtvPokerTablePlayerEnterBetCalculatorView> upCalculator;
    std::unique_ptr<CKtvPokerTableActionHighlightBorder> upBorder;
    std::unique_ptr<CKtvPokerTablePlayerActionUI> upPanel;
    int nAid = 1;
    size_t nRequests = 0;
    std::atomic<size_t> nCalls{0};
};
SBench* g_pBench = nullptr;

// A handler that does nothing with a move.
class CBareMoveHandler : public libzarn::IWindowMessageCallback {
public:
    int OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&) override
    {
        benchmark::DoNotOptimize(nId);
        return -1;
    }
};

// On the tables' window after their own handlers: counts the probes that reach it and, for a probe that carries
// an action id, writes the "call" of that turn as the panel's table would.
class CQueueProbe : public libzarn::IWindowMessageCallback {
public:
    static constexpr int PROBE_ID = 0x7F0001;

    int OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant& payload) override
    {
        ++m_nOffered;
        if (nId != PROBE_ID)
            return -1;
        if (const int nAid = payload.AsInt(); nAid > 0)
            pokerapi::hand::Call(PANEL_HAND, PANEL_CALL, nAid, m_strHandJid);
        ++m_nSeen;
        return -1;
    }
    size_t Seen() const { return m_nSeen.load(); }
    // Every message the window offered, probes included.
    size_t Offered() const { return m_nOffered.load(); }

private:
    const TKtvString<char> m_strHandJid{"h700001@game.localhost"};
    std::atomic<size_t> m_nSeen{0};
    std::atomic<size_t> m_nOffered{0};
};

libzarn::IDisplayObject* Obj(const char* pszId)
{
    return g_pBench->upHarness->Stage()->GetDisplayObject(std::string(pszId));
}

void NextTurn()
{
    g_pBench->table.HeroTurn(++g_pBench->nAid, "[[0],[1]]");
}

void TimeBankClick(benchmark::State& state)
{
    SBench& bench = *g_pBench;
    libzarn::IDisplayObject* pButton = Obj("manualTimebankContainerButton");
    size_t nExpected = 0;
    bench.nRequests = 0;
    ktvbench::RunPaired(
        state,
        [&] {
            bench.spTimeBank->OnMessage(pButton, libzarn::ZRM_LCLICK_END, CKtvVariant());
            ++nExpected;
        },
        [&] {
            CKtvPokerDataTableState* pState = bench.table.GetCurrentTableState();
            pokerapi::hand::ManualTB(pState->GetHandID(), pState->GetAId(), bench.table.GetCurrentHandJid());
            ++nExpected;
        },
        [&] {
            NextTurn();
            pButton->SetEnabled(true);
        });
    if (bench.nRequests != nExpected)
        state.SkipWithError("a click did not send its request");
}

void CalculatorKey(benchmark::State& state)
{
    SBench& bench = *g_pBench;
    libzarn::IDisplayObject* pDigit = Obj("calcButtonDigit1");
    libzarn::IDisplayObject* pDelete = Obj("calcButtonDelete");
    auto* pText = static_cast<libzarn::ITextField*>(
        Obj("calcTextBetValue")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    libzarn::IDisplayObject* const keys[] = {Obj("calcButtonSubmit"), pDelete, Obj("calcButtonBetDecrease"),
                                             Obj("calcButtonBetIncrease"), Obj("calcButtonDecimal")};
    const TKtvString<char> strOne("1");
    bool bOn = false;
    ktvbench::RunPaired(
        state, [&] { bench.upCalculator->OnMessage(pDigit, libzarn::ZRM_LCLICK_END, CKtvVariant()); },
        [&] {
            pText->SetText(strOne);
            bOn = !bOn;
            for (libzarn::IDisplayObject* pKey : keys)
                pKey->SetEnabled(bOn);
        },
        [&] { bench.upCalculator->OnMessage(pDelete, libzarn::ZRM_LCLICK_END, CKtvVariant()); });
    if (bench.upCalculator->GetTypedText().size() > 1)
        state.SkipWithError("the keypad kept the digits");
}

void BorderMove(benchmark::State& state)
{
    SBench& bench = *g_pBench;
    libzarn::IDisplayObject* pTarget = Obj("tableActionHighlightBorder");
    CBareMoveHandler bare;
    // Both are called as the window calls its handlers, through the handler interface.
    libzarn::IWindowMessageCallback* pBare = &bare;
    libzarn::IWindowMessageCallback* pBorder = bench.upBorder.get();
    benchmark::DoNotOptimize(pBare);
    benchmark::DoNotOptimize(pBorder);
    const CKtvVariant none;
    const int nBefore = bench.upBorder->GetFocusRequests();
    ktvbench::RunPaired(
        state,
        [&] {
            for (int i = 0; i < kMoves; ++i)
                pBorder->OnMessage(pTarget, libzarn::ZRM_MOUSE_MOVE, none);
        },
        [&] {
            for (int i = 0; i < kMoves; ++i)
                pBare->OnMessage(pTarget, libzarn::ZRM_MOUSE_MOVE, none);
        });
    if (bench.upBorder->GetFocusRequests() != nBefore)
        state.SkipWithError("a move asked for the focus of a focused window");
}

// The hero's (seat 1) turn of the hand with the actions given as JSON.
CKtvObject TurnMessage(int nAid, const char* pszActions)
{
    std::string strPayload = ktvpokertest::HandPayload({.strKind = "pturn", .nAid = nAid, .uHand = PANEL_HAND});
    const std::string strTurn = "\"d\":[1,15,0]";
    strPayload.replace(strPayload.find(strTurn), strTurn.size(), "\"d\":[1,15,0," + std::string(pszActions) + "]");
    return ktvpokertest::TableMessage("pturn", strPayload);
}

// Spins until the request sink has seen the calls; false after 10 s.
bool WaitCalls(size_t nCalls)
{
    const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (unsigned n = 0; g_pBench->nCalls.load() < nCalls; ++n) {
        if ((n & 0xFFF) == 0 && std::chrono::steady_clock::now() > tpEnd)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// A loaded table module whose layout draws the panel, dealt the hero's turns: fold, call 100 or raise.
class CPanelTable {
public:
    CPanelTable() : m_harness(ktvpokertest::CTableTestHarness::DEFAULT_PRELOADER, PANEL_TABLE, false) {}

    bool Open(int nIndex)
    {
        ktvpokertest::CTableTestHarness::Parameters params;
        params.m_nCashGameId = 11 + nIndex;
        params.m_strInstance = ("cg00000" + std::to_string(nIndex + 1)).c_str();
        if (m_harness.Open(params) != 0 || !m_harness.WaitLoaded())
            return false;
        m_spTable = m_harness.Table();
        libzarn::IStage* pLayout = m_spTable ? m_spTable->GetLayoutStage() : nullptr;
        if (!pLayout)
            return false;
        pLayout->Lock();
        m_spCall = pLayout->GetDisplayObjectPtr("buttonTablePlayerActionCall");
        pLayout->Unlock();
        m_pWindow = pLayout->GetWindowDevice();
        if (!m_pWindow)
            return false;
        m_pWindow->RegisterWindowMessageCallback(m_spProbe);
        // Each reading of the panel's clock is a second later, so no click falls under the misclick guard.
        m_spTable->SetActionPanelClock([] {
            static std::atomic<long long> s_llSeconds{0};
            return std::chrono::steady_clock::time_point(std::chrono::seconds(++s_llSeconds));
        });
        m_harness.Push(ktvpokertest::HandMessage({.strKind = "init", .nAid = 5, .uHand = PANEL_HAND}));
        Push();
        return m_spCall && WaitDealt();
    }
    void Close()
    {
        if (m_pWindow)
            m_pWindow->UnregisterWindowMessageCallback(m_spProbe);
        m_spCall.reset();
        m_spTable.reset();
        m_harness.Close();
    }
    // Pushes the hero's next turn; the table asks its window for the drain at once.
    void Push()
    {
        Prepare();
        PushPrepared();
    }
    // Builds the next turn's message (parsed from its text), for PushPrepared to hand over.
    void Prepare() { m_next = TurnMessage(m_nAid + 1, "[[0],[2,100],[3,200,5000,[]]]"); }
    // Hands the prepared turn to the table as the connection does.
    void PushPrepared()
    {
        ++m_nAid;
        m_harness.Push(std::move(m_next));
    }
    // True once every message pushed has been applied (the record it reads grows with every message handled, so
    // the turns between timed clicks are waited for with Flush instead).
    bool WaitDealt()
    {
        const size_t nPushed = static_cast<size_t>(m_harness.Pushed());
        return m_spTable->WaitUntil([nPushed](const auto& record) { return record.vecApplied.size() >= nPushed; });
    }
    // A click on Call as the window posts it from the button.
    void ClickCall() { m_spCall->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant()); }
    // A probe posted to the table's window for an object of no stage, which no table handles (0: no request).
    void PostProbe(int nAid) { m_pWindow->PostDisplayObjectMessage(m_spNowhere, CQueueProbe::PROBE_ID, CKtvVariant(nAid)); }
    size_t ProbesSeen() const { return m_spProbe->Seen(); }
    // Waits until the table's window has handed over everything posted to it before now and everything that
    // posted in turn (the drain of a turn pushed, the stage update the drain asks for and what that posts): probes
    // until one went through the queue alone; false after 10 s.
    bool Flush()
    {
        const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            const size_t nOffered = m_spProbe->Offered();
            const size_t nSeen = m_spProbe->Seen();
            PostProbe(0);
            for (unsigned n = 0; m_spProbe->Seen() <= nSeen; ++n) {
                if ((n & 0xFFF) == 0 && std::chrono::steady_clock::now() > tpEnd)
                    return false;
                std::this_thread::yield();
            }
            if (m_spProbe->Offered() == nOffered + 1)
                return true;
        }
    }
    int Aid() const { return m_nAid; }

private:
    ktvpokertest::CTableTestHarness m_harness;
    std::shared_ptr<ktvpokertest::CTestPokerTable> m_spTable;
    std::shared_ptr<libzarn::IDisplayObject> m_spCall;
    std::shared_ptr<libzarn::IDisplayObject> m_spNowhere = libzarn::CDisplayObject::Create();
    std::shared_ptr<CQueueProbe> m_spProbe = std::make_shared<CQueueProbe>();
    libzarn::IWindow* m_pWindow = nullptr;
    CKtvObject m_next;
    int m_nAid = 5;
};
std::vector<std::unique_ptr<CPanelTable>> g_vecTables;

// Flushes every table's window.
bool FlushAll()
{
    bool bAll = true;
    for (const auto& upTable : g_vecTables)
        bAll = upTable->Flush() && bAll;
    return bAll;
}

// The baseline of a click: a probe through the same window whose handler writes the same "call"; false when none
// came.
bool BareClickAndWait()
{
    const size_t nBefore = g_pBench->nCalls.load();
    g_vecTables[0]->PostProbe(g_vecTables[0]->Aid());
    return WaitCalls(nBefore + 1);
}

// A click at the first table up to its "call" at the sink; false when none came.
bool ClickAndWait()
{
    const size_t nBefore = g_pBench->nCalls.load();
    g_vecTables[0]->ClickCall();
    return WaitCalls(nBefore + 1);
}

void PanelClick(benchmark::State& state)
{
    CPanelTable& table = *g_vecTables[0];
    bool bAllCame = true, bDealt = true;
    ktvbench::RunPaired(
        state, [&] { bAllCame = ClickAndWait() && bAllCame; }, [&] { bAllCame = BareClickAndWait() && bAllCame; },
        [&] {
            table.Push();
            bDealt = table.Flush() && bDealt;
        });
    if (!bAllCame || !bDealt)
        state.SkipWithError("a click sent no call or a turn was not dealt");
}

void FourTables(benchmark::State& state)
{
    bool bAllCame = true, bDealt = true;
    const auto prepareOthers = [] {
        for (size_t i = 1; i < g_vecTables.size(); ++i)
            g_vecTables[i]->Prepare();
    };
    prepareOthers();
    ktvbench::RunPaired(
        state, [&] { bAllCame = ClickAndWait() && bAllCame; }, [&] { bAllCame = ClickAndWait() && bAllCame; },
        [&] {
            g_vecTables[0]->Push();
            bDealt = FlushAll() && bDealt;
            prepareOthers();
        },
        [&](bool bSubject) {
            for (size_t i = 1; i < g_vecTables.size(); ++i) {
                if (bSubject)
                    g_vecTables[i]->PushPrepared();
                else
                    g_vecTables[i]->PostProbe(0);
            }
        });
    if (!bAllCame || !bDealt)
        state.SkipWithError("a click sent no call or a turn was not dealt");
}

void PanelTurn(benchmark::State& state)
{
    SBench& bench = *g_pBench;
    std::vector<libzarn::IDisplayObject*> vecShown;
    std::vector<libzarn::ITextField*> vecTexts;
    for (int i = 0; i < 7; ++i) {
        vecShown.push_back(Obj(("bareV" + std::to_string(i)).c_str()));
        vecTexts.push_back(static_cast<libzarn::ITextField*>(
            Obj(("bareT" + std::to_string(i)).c_str())->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD)));
    }
    CKtvObject message = TurnMessage(++bench.nAid, FOLD_CALL_RAISE);
    const TKtvString<char> strLabel("half");
    libzarn::CStage* pStage = bench.upHarness->Stage();
    const CKtvVariant instance(bench.table.GetCurrentTableState()->GetInstance());
    const int32_t nBareAid = bench.bareTable.GetCurrentTableState()->GetAId();
    bool bOn = false;
    ktvbench::RunPaired(
        state, [&] { bench.table.Apply(message); },
        [&] {
            bench.bareTable.Apply(message);
            pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_TABLE_ATTENTION_REQUIRED, instance);
            bOn = !bOn;
            for (libzarn::IDisplayObject* pObject : vecShown)
                pObject->SetVisible(bOn);
            for (libzarn::ITextField* pText : vecTexts)
                pText->SetText(strLabel);
            benchmark::DoNotOptimize(bench.table.FormatMoney(10000, MONEY_FORMAT_LONG,
                                                             IKtvPokerTable::SPECIAL_CHIPS_FORMAT_BB_SPACED));
        },
        [&] { message = TurnMessage(++bench.nAid, FOLD_CALL_RAISE); });
    if (!Obj("buttonTablePlayerActionCall")->GetVisible())
        state.SkipWithError("the turn did not show Call");
    // The two take alternate turns: each its own every other one.
    if (bench.bareTable.GetCurrentTableState()->GetAId() <= nBareAid)
        state.SkipWithError("the baseline's state did not take the turns");
}

bool MakeBench(SBench& bench)
{
    bench.upDatabase = std::make_unique<ktvpokertest::CScopedAppDatabase>();
    (*bench.upDatabase)->m_settings.Set("tableFeatureActionKeyboardShortcuts", CKtvVariant(true));
    (*bench.upDatabase)->m_settings.Set("tableWindowFocusOnHover", CKtvVariant(true));
    bench.upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
    if (!bench.upHarness->IsUp() || !bench.upHarness->Build(LAYOUT))
        return false;
    libzarn::CStage* pStage = bench.upHarness->Stage();
    bench.table.m_params.m_strHandJid = "h1001@game.localhost";
    NextTurn();
    bench.bareTable.HeroTurn(bench.nAid, "[[0],[1]]");
    bench.spTimeBank = std::make_shared<CKtvPokerTableManualTimeBankButton>(&bench.table);
    bench.upCalculator = std::make_unique<CKtvPokerTablePlayerEnterBetCalculatorView>(&bench.table);
    bench.upBorder = std::make_unique<CKtvPokerTableActionHighlightBorder>();
    bench.upPanel = std::make_unique<CKtvPokerTablePlayerActionUI>(&bench.table);
    pStage->Lock();
    const bool bMade = bench.spTimeBank->Create(pStage->GetDisplayObjectPtr(std::string("manualTimebankContainer")),
                                                nullptr) &&
                       bench.upCalculator->Create(pStage->GetDisplayObjectPtr(std::string("calc")), nullptr) &&
                       bench.upBorder->Create(pStage->GetDisplayObjectPtr(std::string("tableActionHighlightBorder")),
                                              nullptr) &&
                       bench.upPanel->Create(pStage->GetDisplayObjectPtr(std::string("tableActionUI")), nullptr);
    if (bMade) {
        // The table's window is the key window.
        bench.upBorder->OnMessage(nullptr, libzarn::ZRM_WINDOW_DID_BECOME_KEY,
                                  CKtvVariant(pStage->GetWindowDevice()->GetWindowHandle()));
        bench.upCalculator->SetLimits(200, 1000000, 100);
        bench.upCalculator->Show(true);
    }
    pStage->Unlock();
    return bMade;
}

} // namespace

// Opens the four tables of the click benchmarks; false when one did not load.
bool OpenTables()
{
    for (int i = 0; i < 4; ++i) {
        g_vecTables.push_back(std::make_unique<CPanelTable>());
        if (!g_vecTables.back()->Open(i))
            return false;
    }
    return true;
}

void CloseTables()
{

    for (auto& upTable : g_vecTables)
        upTable->Close();
    g_vecTables.clear();
}

int main(int argc, char** argv)
{
    ktvpokertest::CHeadlessFramework framework;
    SBench bench;
    g_pBench = &bench;
    if (!framework.IsUp() || !MakeBench(bench)) {
        std::fprintf(stderr, "the framework or the widgets did not come up\n");
        return 1;
    }
    pokerapi::helpers::SetRequestSink([](const CKtvObject& request, const TKtvString<char>&, bool) {
        CKtvVariant action;
        if (request.GetParameter("action", action) && action.GetType() == CKtvVariant::Type::STRING) {
            if (action.AsString() == "manualtb")
                ++g_pBench->nRequests;
            else if (action.AsString() == "call")
                ++g_pBench->nCalls;
        }
        return true;
    });
    if (!OpenTables()) {
        std::fprintf(stderr, "the panel's tables did not load\n");
        CloseTables();
        pokerapi::helpers::SetRequestSink({});
        return 1;
    }
    const std::pair<const char*, void (*)(benchmark::State&)> benches[] = {
        {"action_panel/time_bank_click", TimeBankClick}, {"action_panel/calculator_key", CalculatorKey},
        {"action_panel/border_move", BorderMove},        {"action_panel/panel_click", PanelClick},
        {"action_panel/panel_turn", PanelTurn},          {"action_panel/four_tables_click", FourTables}};
    for (const auto& [pszName, fn] : benches)
        benchmark::RegisterBenchmark(pszName, fn)->UseManualTime()->Unit(benchmark::kMicrosecond);
    const int nResult = ktvbench::RunAndReport(argc, argv,
                                               {{"action_panel/time_bank_click", 1.2},
                                                {"action_panel/calculator_key", 3.0},
                                                {"action_panel/border_move", 1.1},
                                                {"action_panel/panel_click", 1.2},
                                                {"action_panel/panel_turn", 2.0},
                                                {"action_panel/four_tables_click", 1.2}});
    CloseTables();
    pokerapi::helpers::SetRequestSink({});
    g_pBench = nullptr;
    return nResult;
}
