// The hero's action panel widgets on the headless framework, each against its bare baseline in one run. Time bank
// click: a click on the button up to the "manualtb" request written at the request sink, against building and
// writing the same request alone (goal 1.2x); between turns, untimed, the next turn starts and the button is enabled
// again. Calculator key: a digit pressed on the open keypad (the amount recomputed, the text set, five keys' enabled
// states), against one bare SetText and five SetEnabled on the same objects (goal 3x); between turns, untimed, the
// digit is deleted again. Border move: 1000 pointer moves over a table with focus on hover on, against 1000 moves
// handed to a handler that does nothing (goal 1.1x); no move may ask for the focus while the window has it.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "PairedRatio.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/window/IWindow.h"
#include "pokerlib/connection/PokerApiHandRequests.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/table/actionui/CKtvPokerTableManualTimeBankButton.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerEnterBetCalculatorView.h"
#include "pokerlib/table/widgets/CKtvPokerTableActionHighlightBorder.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/table/actionui/support/CActionPanelTable.h"

namespace {

using namespace ktvpokerlib;

// Both sides of BorderMove loop this often within one timed turn, so the cost of reading the clock
// is spread over many calls and the ratio still compares move with move.
constexpr int kMoves = 1000;

// Obj and MakeBench find the objects by these ids, so an id renamed here must be renamed there
// too. The "calc" group starts hidden and is opened by MakeBench.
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
     "children": [{"type": "group", "width": 320, "height": 4}]}]})";

// Members are destroyed in reverse order: the three widgets go first, then the table two of them
// point to, then the harness with its stage, and the database last. Keep the widgets below what
// they use.
struct SBench {
    std::unique_ptr<ktvpokertest::CScopedAppDatabase> upDatabase;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> upHarness;
    ktvpokertest::CActionPanelTable table;
    std::shared_ptr<CKtvPokerTableManualTimeBankButton> spTimeBank;
    std::unique_ptr<CKtvPokerTablePlayerEnterBetCalculatorView> upCalculator;
    std::unique_ptr<CKtvPokerTableActionHighlightBorder> upBorder;
    // NextTurn increments this before using it: MakeBench's call passes 2, the next one 3, so no
    // two turns share an id.
    int nAid = 1;
    size_t nRequests = 0;
};
// Not owned. The benchmark functions receive only the state, so they, Obj, NextTurn and the
// request sink reach the bench through this pointer; main sets it before MakeBench, which already
// needs it.
SBench* g_pBench = nullptr;

// A handler that does nothing with a move.
class CBareMoveHandler : public libzarn::IWindowMessageCallback {
public:
    int OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&) override
    {
        // Gives the otherwise empty body something the compiler must keep.
        benchmark::DoNotOptimize(nId);
        return -1;
    }
};

// Valid once MakeBench has built the harness. The id must be one from LAYOUT, because callers use
// the result directly.
libzarn::IDisplayObject* Obj(const char* pszId)
{
    return g_pBench->upHarness->Stage()->GetDisplayObject(std::string(pszId));
}

void NextTurn()
{
    g_pBench->table.HeroTurn(++g_pBench->nAid, "[[0],[1]]");
}

// Every timed turn, click or bare, must lead to exactly one "manualtb" request at the sink
// installed by main. Ten iterations make ten clicks and ten bare writes, so 20 requests are
// expected.
void TimeBankClick(benchmark::State& state)
{
    SBench& bench = *g_pBench;
    libzarn::IDisplayObject* pButton = Obj("manualTimebankContainerButton");
    const auto params = bench.table.GetTableParameters();
    size_t nExpected = 0;
    // The library may call this function several times, for calibration and repetitions, while the
    // bench lives on; the count restarts along with the local nExpected.
    bench.nRequests = 0;
    ktvbench::RunPaired(
        state,
        [&] {
            bench.spTimeBank->OnMessage(pButton, libzarn::ZRM_LCLICK_END, CKtvVariant());
            ++nExpected;
        },
        [&] {
            // The state is read inside the turn because NextTurn has moved the table to a new
            // action id since the last one; the table parameters do not change and are copied once
            // outside.
            CKtvPokerDataTableState* pState = bench.table.GetCurrentTableState();
            pokerapi::hand::ManualTB(pState->GetHandID(), pState->GetAId(), params.m_strHandJid);
            ++nExpected;
        },
        [&] {
            // This runs after bare turns as well as clicks, so either side starts from a fresh
            // hero turn and an enabled button, whichever came before.
            NextTurn();
            pButton->SetEnabled(true);
        });
    // The inequality catches a doubled request as well as a lost one. The error marks the run as
    // failed, and CRatioReporter takes no ratio from a failed run.
    if (bench.nRequests != nExpected)
        state.SkipWithError("a click did not send its request");
}

// The delete between turns keeps the typed text from growing, so each press does like work. It
// also follows bare turns, when the last digit has already been deleted.
void CalculatorKey(benchmark::State& state)
{
    SBench& bench = *g_pBench;
    libzarn::IDisplayObject* pDigit = Obj("calcButtonDigit1");
    libzarn::IDisplayObject* pDelete = Obj("calcButtonDelete");
    auto* pText = static_cast<libzarn::ITextField*>(
        Obj("calcTextBetValue")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    libzarn::IDisplayObject* const keys[] = {Obj("calcButtonSubmit"), pDelete, Obj("calcButtonBetDecrease"),
                                             Obj("calcButtonBetIncrease"), Obj("calcButtonDecimal")};
    // Built once out here so that making the string is not charged to the bare side.
    const TKtvString<char> strOne("1");
    // Flips on each bare turn, true first, so the keys are not handed the same value turn after
    // turn.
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
    // If the deletes had no effect, digits would pile up over the iterations; one leftover
    // character is tolerated.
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
    // Hides from the optimizer which objects the pointers refer to. Otherwise it could resolve the
    // bare handler's virtual call and inline it, making the baseline cheaper than a real handler
    // call.
    benchmark::DoNotOptimize(pBare);
    benchmark::DoNotOptimize(pBorder);
    const CKtvVariant none;
    // The border's count carries over between calls of this function, so only the difference over
    // this run is checked.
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

// Builds in order of dependence: settings, stage, table state, then the widgets. Returns false if
// the harness, the layout or a widget fails, and main then stops before registering anything.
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
    bench.spTimeBank = std::make_shared<CKtvPokerTableManualTimeBankButton>(&bench.table);
    bench.upCalculator = std::make_unique<CKtvPokerTablePlayerEnterBetCalculatorView>(&bench.table);
    bench.upBorder = std::make_unique<CKtvPokerTableActionHighlightBorder>();
    // Do not return between Lock and Unlock: a failed Create ends the && chain and skips the block
    // below, but still reaches Unlock.
    pStage->Lock();
    const bool bMade = bench.spTimeBank->Create(pStage->GetDisplayObjectPtr(std::string("manualTimebankContainer")),
                                                nullptr) &&
                       bench.upCalculator->Create(pStage->GetDisplayObjectPtr(std::string("calc")), nullptr) &&
                       bench.upBorder->Create(pStage->GetDisplayObjectPtr(std::string("tableActionHighlightBorder")),
                                              nullptr);
    if (bMade) {
        // The table's window is the key window.
        bench.upBorder->OnMessage(nullptr, libzarn::ZRM_WINDOW_DID_BECOME_KEY,
                                  CKtvVariant(pStage->GetWindowDevice()->GetWindowHandle()));
        // CalculatorKey never opens the keypad itself, so it has to be showing, with its limits
        // set, before the first press.
        bench.upCalculator->SetLimits(200, 1000000, 100);
        bench.upCalculator->Show(true);
    }
    pStage->Unlock();
    return bMade;
}

} // namespace

int main(int argc, char** argv)
{
    // Declared before the bench so that it outlives the widgets and the stage.
    ktvpokertest::CHeadlessFramework framework;
    SBench bench;
    g_pBench = &bench;
    if (!framework.IsUp() || !MakeBench(bench)) {
        std::fprintf(stderr, "the framework or the widgets did not come up\n");
        return 1;
    }
    // Counts requests for TimeBankClick. The type is checked before AsString, and requests with
    // another action pass uncounted.
    pokerapi::helpers::SetRequestSink([](const CKtvObject& request, const TKtvString<char>&, bool) {
        CKtvVariant action;
        if (request.GetParameter("action", action) && action.GetType() == CKtvVariant::Type::STRING &&
            action.AsString() == "manualtb")
            ++g_pBench->nRequests;
        return true;
    });
    for (const char* pszName : {"action_panel/time_bank_click", "action_panel/calculator_key",
                                "action_panel/border_move"}) {
        // Names without an arm of their own fall through to BorderMove, so a new benchmark needs
        // an arm here as well as a goal under the same name below.
        auto fn = std::string(pszName) == "action_panel/time_bank_click" ? TimeBankClick
                  : std::string(pszName) == "action_panel/calculator_key" ? CalculatorKey
                                                                          : BorderMove;
        // Manual time is required because RunPaired reports the subject's turn through
        // SetIterationTime; the bare turn and the untimed steps stay out of the reported time.
        benchmark::RegisterBenchmark(pszName, fn)->UseManualTime()->Unit(benchmark::kMicrosecond);
    }
    // A ratio equal to its goal counts as met: 3.0 passes for the calculator, 3.1 is printed as
    // MISSED. A miss does not affect the exit code, which is 1 only for unrecognized arguments.
    const int nResult = ktvbench::RunAndReport(argc, argv,
                                               {{"action_panel/time_bank_click", 1.2},
                                                {"action_panel/calculator_key", 3.0},
                                                {"action_panel/border_move", 1.1}});
    // The sink goes first because it counts through g_pBench; a request arriving after the pointer
    // is cleared would otherwise dereference null.
    pokerapi::helpers::SetRequestSink({});
    g_pBench = nullptr;
    return nResult;
}
