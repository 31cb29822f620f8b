// A table's frame while the French time-limit warning counts down on its modal stage, against the same table whose
// warning was never armed and whose frame shows the same warning by hand, in the same run: each turn moves the
// countdown text's clock on by a second, runs the stage's frame (for the warned table the countdown's timer tick
// handed to the table, which passes it to the popup; for the bare one the next second's text written straight
// into the countdown) and draws the stage on the recording driver. Both draw the same frame, so the ratio is the
// countdown's own cost (goal 1.1x: the countdown redraws only its text once a second).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench/PairedRatio.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/render/CRenderSupport.h"
#include "framework/tests/render/support/CTestVideoDriver.h"
#include "framework/tests/support/CManualClock.h"
#include "pokerlib/db/tables/account/IKtvPokerDBTimeLimitFr.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"
#include "pokerlib/ui/compliance/CTimeLimitFrWarningMessagePopup.h"

namespace {

using ktvpokertest::CScriptedTableState;
using Popup = ktvpokerlib::CTimeLimitFrWarningMessagePopup;

// Long enough that the countdown never ends within a run.
constexpr const char* kDefinitions =
    R"({"defTimelimitFRWarningMessagePopupConfiguration": {"timeVisible": 100000000}})";

// A table's frame: the felt, nine seats with their names, stacks, cards, avatars, timers, bets and chips, the board,
// the pot, the dealer button, the action and overlay buttons with their labels, the bet slider and the history
// line; then the warning's container with its panel and countdown.
std::string TableDefinition()
{
    std::string strTable = R"({"type": "group", "width": 1280, "height": 720, "children": [
        {"type": "quad", "width": 1280, "height": 720, "color": 4278204416},
        {"type": "quad", "x": 140, "y": 120, "width": 1000, "height": 460, "color": 4278215680},)";
    for (int i = 0; i < 9; ++i) {
        const std::string strX = std::to_string(80 + (i % 5) * 250);
        const std::string strY = std::to_string(i < 5 ? 40 : 560);
        strTable += R"({"type": "group", "x": )" + strX + R"(, "y": )" + strY + R"(, "width": 200, "height": 110,
            "children": [{"type": "quad", "width": 200, "height": 110, "color": 3221620240},
            {"type": "text", "width": 200, "height": 30, "text": "Player )" + std::to_string(i) + R"("},
            {"type": "text", "y": 30, "width": 200, "height": 30, "text": "1,250.00"},
            {"type": "quad", "x": 20, "y": 64, "width": 36, "height": 44, "color": 4294967295},
            {"type": "text", "x": 24, "y": 70, "width": 30, "height": 30, "text": "A"},
            {"type": "quad", "x": 60, "y": 64, "width": 36, "height": 44, "color": 4294967295},
            {"type": "text", "x": 64, "y": 70, "width": 30, "height": 30, "text": "K"},
            {"type": "quad", "x": 120, "y": 60, "width": 70, "height": 48, "color": 4286611584},
            {"type": "quad", "y": 104, "width": 200, "height": 6, "color": 4278255360},
            {"type": "text", "x": 110, "y": -28, "width": 90, "height": 24, "text": "bet 150.00"},
            {"type": "quad", "x": 100, "y": -30, "width": 8, "height": 8, "color": 4294901760},
            {"type": "quad", "x": 100, "y": -24, "width": 8, "height": 8, "color": 4294901760},
            {"type": "quad", "x": 100, "y": -18, "width": 8, "height": 8, "color": 4294901760},
            {"type": "quad", "x": 100, "y": -12, "width": 8, "height": 8, "color": 4294901760}]},)";
    }
    // The table's name and blinds, the dealer button, the menu, chat and sit-out buttons with their labels, the
    // bet slider and the hand's history line.
    strTable += R"({"type": "text", "x": 24, "y": 8, "width": 400, "height": 24, "text": "Elm - No Limit Hold'em 100/200"},
        {"type": "quad", "x": 600, "y": 420, "width": 28, "height": 28, "color": 4294967295},
        {"type": "text", "x": 600, "y": 420, "width": 28, "height": 28, "text": "D"},
        {"type": "quad", "x": 1200, "y": 8, "width": 64, "height": 40, "color": 4278190335},
        {"type": "text", "x": 1200, "y": 8, "width": 64, "height": 40, "text": "Menu"},
        {"type": "quad", "x": 24, "y": 660, "width": 120, "height": 48, "color": 4278190335},
        {"type": "text", "x": 24, "y": 660, "width": 120, "height": 48, "text": "Chat"},
        {"type": "quad", "x": 160, "y": 660, "width": 140, "height": 48, "color": 4278190335},
        {"type": "text", "x": 160, "y": 660, "width": 140, "height": 48, "text": "Sit out next hand"},
        {"type": "quad", "x": 820, "y": 610, "width": 440, "height": 10, "color": 4286611584},
        {"type": "quad", "x": 900, "y": 604, "width": 22, "height": 22, "color": 4294967295},
        {"type": "text", "x": 320, "y": 600, "width": 460, "height": 24, "text": "Hedda raises to 600, Ingmar calls"},)";
    for (int i = 0; i < 5; ++i)
        strTable += R"({"type": "quad", "x": )" + std::to_string(470 + i * 70) +
                    R"(, "y": 300, "width": 60, "height": 84, "color": 4294967295},)";
    strTable += R"({"type": "text", "x": 540, "y": 260, "width": 200, "height": 30, "text": "Pot: 4,500.00"},)";
    for (int i = 0; i < 3; ++i)
        strTable += R"({"type": "quad", "x": )" + std::to_string(820 + i * 150) +
                    R"(, "y": 660, "width": 140, "height": 48, "color": 4278190335},
                    {"type": "text", "x": )" + std::to_string(820 + i * 150) +
                    R"(, "y": 660, "width": 140, "height": 48, "text": "Raise to 400"},)";
    strTable += R"({"type": "group", "id": "timelimitFRWarningMessagePopup", "x": 430, "y": 110, "width": 420,
        "height": 96, "visible": false, "children": [
        {"type": "group", "id": "timelimitFRWarningMessagePopupContainerWarning", "width": 420, "height": 96,
         "children": [{"type": "quad", "width": 420, "height": 96, "color": 3221620240},
                      {"type": "text", "x": 20, "y": 10, "width": 380, "height": 40, "text": "Time is nearly up"}]},
        {"type": "text", "id": "timelimitFRWarningMessagePopupTextCountdown", "x": 20, "y": 56, "width": 380,
         "height": 28, "text": ""}]}]})";
    return strTable;
}

class CWarningTable : public ktvpokertest::CDirectTable {
public:
    explicit CWarningTable(libzarn::CStage* pStage) : CDirectTable(pStage)
    {
        CKtvVariant definition = CScriptedTableState::Parse(kDefinitions);
        m_objModuleDef = CKtvObject(&definition.AsMap());
    }
    libzarn::IStage* GetActiveModalStageByCurrentOrientation() override { return m_pMainStage; }
};

struct STable {
    ktvpokertest::CDirectTableStage stage{false};
    std::unique_ptr<CWarningTable> upTable;
    std::shared_ptr<ktvtest::CManualClock> spClock = std::make_shared<ktvtest::CManualClock>();
};

bool Build(STable& table, const std::string& strDefinition)
{
    table.stage.Stage()->SetSize(1280, 720);
    if (!table.stage.Add(strDefinition.c_str()))
        return false;
    auto* pCountdown = dynamic_cast<libzarn::CDisplayObject*>(
        table.stage.Stage()->GetDisplayObjectPtr("timelimitFRWarningMessagePopupTextCountdown").get());
    if (!pCountdown)
        return false;
    pCountdown->SetClock(table.spClock);
    table.upTable = std::make_unique<CWarningTable>(table.stage.Stage());
    return true;
}

void Draw(STable& table, libzarn::CRenderSupport& support)
{
    libzarn::CStage* pStage = table.stage.Stage();
    pStage->Lock();
    support.StartRender();
    pStage->Render(&support, 1.0f);
    support.FinishQuadBatch();
    pStage->Unlock();
}

void Frame(STable& table, libzarn::CRenderSupport& support)
{
    table.spClock->AdvanceMs(1000);
    table.stage.RunFrame(*table.upTable);
    Draw(table, support);
}

// The bare table's frame: the warning shown by hand, its countdown text written for the next second.
void BareFrame(STable& table, libzarn::CTextField& countdown, int64_t& llSecondsLeft, libzarn::CRenderSupport& support)
{
    table.spClock->AdvanceMs(1000);
    libzarn::CStage* pStage = table.stage.Stage();
    pStage->Lock();
    countdown.SetText(TKtvString<char>("Closes in ") + std::to_string(--llSecondsLeft).c_str() + " s");
    pStage->Unlock();
    table.stage.RunFrame(*table.upTable);
    Draw(table, support);
}

void BM_WarningCountingDown(benchmark::State& state)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (!pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    ktvpokertest::CScopedDefaultLocalizer localizer;
    localizer.Labels({{Popup::COUNTDOWN_TEXT_ID, "Closes in {0} s"}});
    const std::string strDefinition = TableDefinition();
    STable warned;
    STable bare;
    if (!Build(warned, strDefinition) || !Build(bare, strDefinition)) {
        state.SkipWithError("the table's frame is not built");
        return;
    }
    warned.upTable->HandleTimeLimitWarningMessage(ktvpokerlib::ZRM_KTVPOKERLIB_TIME_LIMIT_UPDATED,
                                                  CScriptedTableState::Parse(R"({"timeleft": 5})"));
    if (!warned.stage.Stage()->GetDisplayObjectPtr(Popup::CONTAINER_ID)->GetVisible()) {
        state.SkipWithError("the warning is not shown");
        return;
    }
    // The bare table shows the same warning, counting down from the same second.
    libzarn::CStage* pBare = bare.stage.Stage();
    auto* pCountdown = dynamic_cast<libzarn::CTextField*>(
        pBare->GetDisplayObjectPtr("timelimitFRWarningMessagePopupTextCountdown").get());
    auto* pWarnedCountdown = dynamic_cast<libzarn::CTextField*>(
        warned.stage.Stage()->GetDisplayObjectPtr("timelimitFRWarningMessagePopupTextCountdown").get());
    if (!pCountdown || !pWarnedCountdown) {
        state.SkipWithError("the countdown text is missing");
        return;
    }
    pBare->Lock();
    pBare->GetDisplayObjectPtr(Popup::CONTAINER_ID)->SetVisible(true);
    pCountdown->SetText(pWarnedCountdown->GetText());
    pBare->Unlock();
    int64_t llSecondsLeft = 100000000;
    libzarn::test::CTestVideoDriver driver;
    libzarn::CRenderSupport support(&driver);
    ktvbench::RunPaired(state, [&] { Frame(warned, support); },
                        [&] { BareFrame(bare, *pCountdown, llSecondsLeft, support); });
    if (pCountdown->GetText() != pWarnedCountdown->GetText())
        state.SkipWithError("the bare table drew another countdown than the warned one");
    warned.upTable.reset();
    bare.upTable.reset();
}
BENCHMARK(BM_WarningCountingDown)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"BM_WarningCountingDown", 1.1}});
}
