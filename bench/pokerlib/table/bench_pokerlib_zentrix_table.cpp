// The multiplier table. BM_ZentrixTableMessage: one table message (the hand-finished notice, which both tables pass
// on) through the multiplier table's OnMessage, base first and then its own table of messages, against a cash
// table's own OnMessage of the same message (goal 1.2x). BM_ZentrixBlindsPanelTick: one tick of the blinds panel's
// timer (the time left read, four digit cells set and the colon blinked) against the same result set directly: the
// four digit cells, and both colon dots' colour and alpha flipped (goal 1.5x). The baseline once set the digits only,
// leaving out the colon's blink, which is half of what a tick shows (each dot's colour and alpha change asking for a
// frame, in the tick as directly). The panel keeps the colon's dots with its objects and passes the digits' length.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>

#include "bench/PairedRatio.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/table/cash/CCashGameTableLibBase.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/variants/CZentrixTableLibBase.h"
#include "pokerlib/table/variants/zentrix/CZentrixBlindsPanel.h"
#include "pokerlib/tests/support/CPayloadRecordingWindow.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace {

using namespace ktvpokerlib;

constexpr int ZRM_TABLE_HAND_FINISHED = 109215;
constexpr int64_t NOW = 1767225600;

CKtvVariant Json(const std::string& strText)
{
    CKtvVariant value;
    dbread::ParseJsonText(strText.c_str(), value);
    return value;
}

// Posts are dropped, so that a long run does not grow.
class CBenchWindow : public ktvpokertest::CPayloadRecordingWindow {
public:
    void PostDisplayObjectMessage(const std::shared_ptr<libzarn::IDisplayObject>&, int, const CKtvVariant&) override {}
};

template <class TBase>
class CBenchTable : public TBase {
public:
    explicit CBenchTable(libzarn::CStage* pStage)
    {
        this->m_pMainStage = pStage;
        IKtvPokerTable::CPokerTableParameters params;
        params.m_nSngId = 12;
        params.m_strInstance = "zt000001";
        this->m_spParameters.Reset(std::move(params));
    }
    ~CBenchTable() override
    {
        this->DestroyUIComponents();
        this->m_pMainStage = nullptr;
    }
    CKtvPokerDataTableState* GetCurrentTableState() override { return &m_state; }
    CKtvPokerDataTableState m_state;
};

void BM_ZentrixTableMessage(benchmark::State& state)
{
    CBenchWindow window;
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    CBenchTable<CZentrixTableLibBase> zentrix(spStage.get());
    CBenchTable<CCashGameTableLibBase> cash(spStage.get());
    const CKtvVariant payload(std::string("zt000001").c_str());
    ktvbench::RunPaired(
        state,
        [&] { benchmark::DoNotOptimize(zentrix.OnMessage(spStage.get(), ZRM_TABLE_HAND_FINISHED, payload)); },
        [&] { benchmark::DoNotOptimize(cash.OnMessage(spStage.get(), ZRM_TABLE_HAND_FINISHED, payload)); });
}
BENCHMARK(BM_ZentrixTableMessage)->UseManualTime()->Unit(benchmark::kNanosecond);

std::string PanelLayout()
{
    std::string strDigits;
    for (int i = 0; i < 4; ++i)
        strDigits += R"(,{"type": "digitaldigitcell", "id": "bpDigit)" + std::to_string(i) + R"("})";
    return R"({"type": "group", "id": "bp", "children": [
        {"type": "group", "id": "bpTimerLayout", "tag": {"colorsOn": [[10, 4289331200], [30, 4278237952]]},
         "children": [{"type": "group", "id": "bpFlashingDotsLayout", "children": [
            {"type": "group", "id": "bpDot0"}, {"type": "group", "id": "bpDot1"}]})" +
           strDigits + R"(]}]})";
}

void BM_ZentrixBlindsPanelTick(benchmark::State& state)
{
    CBenchWindow window;
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    auto spRoot =
        libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(Json(PanelLayout()));
    if (!spRoot) {
        state.SkipWithError("the panel's layout was not built");
        return;
    }
    spStage->AddChild(spRoot, false);
    CBenchTable<CZentrixTableLibBase> table(spStage.get());
    CZentrixBlindsPanel panel(&table);
    if (!panel.Create(spRoot, nullptr) || panel.GetCurrentSet()->digits.size() != 4) {
        state.SkipWithError("the panel was not created");
        return;
    }
    CDateTimeUtil::SetFixedTime(NOW);
    panel.Show(true);
    panel.Update(Json(R"({"sb": 100, "bb": 200, "nextLevel": {"sb": 200, "bb": 400, "time": )" +
                      std::to_string(NOW + 25) + "}}"));
    libzarn::IDisplayObject* pTimer = panel.GetCurrentSet()->timerLayout.get();
    const auto& vecCells = panel.GetCurrentSet()->digits;
    const char* const apszDigits[2] = {"0025", "0024"};
    const auto& vecDots = panel.GetCurrentSet()->colonDots;
    // 25 s left: the colour of the 30 s threshold.
    const libzarn::SColor colorOn(4278237952u), colorOff(0u);
    int nTurn = 0;
    int nTick = 0;
    // Each side changes the last digit at every turn, as a running countdown does.
    ktvbench::RunPaired(
        state,
        [&] {
            CDateTimeUtil::SetFixedTime(NOW + (nTick++ & 1));
            benchmark::DoNotOptimize(panel.OnMessage(pTimer, libzarn::ZRM_STAGE_TIMER, CKtvVariant()));
        },
        [&] {
            const char* pszDigits = apszDigits[nTurn & 1];
            for (size_t i = 0; i < vecCells.size(); ++i)
                vecCells[i]->SetDigit(pszDigits[i], false);
            // The colon blinks as the tick's does: both dots' colour and alpha.
            const bool bOn = (nTurn++ & 1) != 0;
            for (const auto& spDot : vecDots) {
                spDot->SetColor(bOn ? colorOn : colorOff);
                spDot->SetAlpha(bOn ? 1.0f : 0.5f);
            }
        });
    CDateTimeUtil::Reset();
}
BENCHMARK(BM_ZentrixBlindsPanelTick)->UseManualTime()->Unit(benchmark::kNanosecond);

} // namespace

int main(int argc, char** argv)
{
    auto* pCreator = new libzarn::CDisplayObjectsCreator();
    pCreator->Register("digitaldigitcell", &CDigitalDigitCell::CreateWithInit);
    libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(pCreator);
    return ktvbench::RunAndReport(argc, argv, {{"BM_ZentrixTableMessage", 1.2}, {"BM_ZentrixBlindsPanelTick", 1.5}});
}
