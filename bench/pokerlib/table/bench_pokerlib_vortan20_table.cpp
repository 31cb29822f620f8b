// The levelled table's equity bar. BM_Vortan20EquityBarUpdate: the bar's update for an unchanged equity (the
// record of the street looked up, the kind's colour taken from the class-wide map, the clip set at once and the
// fill tinted) against setting "clipAreaRight" on the same clip group once (goal 2x).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/PairedRatio.h"
#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/stage/CStage.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/table/state/CKtvPokerTableSettingsCache.h"
#include "pokerlib/table/variants/vortan20/player/CVortan20TablePlayerEquityBoxCtrl.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CPayloadRecordingWindow.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace {

using namespace ktvpokerlib;

CKtvVariant Json(const std::string& strText)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(strText.data(), static_cast<int>(strText.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

class CBenchTable : public ktvpokertest::CFakeTableModule {
public:
    CBenchTable() : CFakeTableModule("bench-vortan20") {}
    CKtvPokerTableSettingsCache* GetCachedSettings() override { return &m_settings; }
    CKtvPokerDataTableState* GetCurrentTableState() override { return &m_state; }
    CKtvPokerTableSettingsCache m_settings;
    CKtvPokerDataTableState m_state;
};

class CBenchWindow : public ktvpokertest::CPayloadRecordingWindow {
public:
    libzarn::IJuggler* GetJuggler() const override { return &m_juggler; }
    void PostDisplayObjectMessage(const std::shared_ptr<libzarn::IDisplayObject>&, int, const CKtvVariant&) override {}
    mutable libzarn::CJuggler m_juggler;
};

void BM_Vortan20EquityBarUpdate(benchmark::State& state)
{
    libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    {
        CBenchWindow window;
        auto spStage = std::make_shared<libzarn::CStage>(&window);
        spStage->SetSize(1000, 600);
        auto spBox = libzarn::CFrameLayout::Create();
        spBox->SetID("vbox");
        auto spClip = libzarn::CFrameLayout::Create();
        spClip->AddChild(libzarn::CImage::Create(), false);
        spBox->AddChild(spClip, false);
        spStage->AddChild(spBox, false);
        CKtvObject definitions;
        definitions.SetParameter("defEquityBoxConfig", Json(R"({"childrenPatterns": {"Landscape": {
            "progressClipGroup": "0", "progressFill": "0/0"}}, "colors": {"1": 65280, "2": 255}})"));
        CBenchTable table;
        CVortan20TablePlayerEquityBoxCtrl::ResetClassWideColorsForTests();
        CVortan20TablePlayerEquityBoxCtrl box(&table);
        if (!box.Create(spBox, &definitions)) {
            state.SkipWithError("the box was not created");
        } else {
            auto spPlayer = std::make_shared<CKtvPokerTableDataPlayerState>(0);
            spPlayer->UpdateAllInEquityData(0, 42.0f, 1);
            box.UpdatePlayerState(spPlayer);
            box.Show(true);
            box.UpdateLabel();
            const CKtvVariant clip(0.58f);
            ktvbench::RunPaired(
                state, [&] { box.UpdateLabel(); }, [&] { spClip->SetPropertyValue("clipAreaRight", clip); });
        }
        CVortan20TablePlayerEquityBoxCtrl::ResetClassWideColorsForTests();
    }
    libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(nullptr);
}
BENCHMARK(BM_Vortan20EquityBarUpdate)->UseManualTime()->Unit(benchmark::kNanosecond);

} // namespace

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"BM_Vortan20EquityBarUpdate", 2.0}});
}
