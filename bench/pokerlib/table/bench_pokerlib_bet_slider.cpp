// The table's stepped bet slider against bare baselines in the same run:
// - 1,000 drag moves over the vertical slider of the 100..1000 example (thumb, fill, the five step styles, the
//   pending value and its event each move), against a bare loop that does what each move has to: reads the
//   pointer's two coordinates from the move's message, does the same integer arithmetic (the clamp of the thumb,
//   the fill height, the piecewise-linear value between the step centres and the selected-step test), places a bare
//   thumb quad, sizes and places a bare fill quad and dispatches the pending value as an event to one listener
//   (goal 4x). The baseline once did the arithmetic alone; the profile showed the move's message look-ups, the two
//   parts' geometry and the event (about half the move) as work no slider can skip, so the baseline does them too.
// - the slider with its five step objects drawn on the in-memory test driver, against eight plain quads of the same
//   sizes drawn through the render support's batch (goal 1.3x). The step texts carry no font here, so the bench
//   measures the slider's own walk over its parts, not text drawing.
// The boss gets a display-object creator, which the slider makes its parts with (without it there is nothing to
// drag or draw, and the benchmark reports an error).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/images/CQuad.h"
#include "framework/events/CEventListener.h"
#include "framework/render/CRenderSupport.h"
#include "framework/stage/CStage.h"
#include "framework/tests/render/support/CTestVideoDriver.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/sliders/CStepsBetSlider2.h"
#include "pokerlib/tests/support/CPayloadRecordingWindow.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using MC = libzarn::CMeasureConstraint;

constexpr const char* kDefinition = R"({
    "back": {"type": "quad", "layout_width": -1, "layout_height": -1, "color": 8421504},
    "fill": {"type": "quad", "layout_width": -1, "layout_height": -1, "color": 8421504},
    "thumb": {"type": "quad", "layout_width": 60, "layout_height": 20, "color": 8421504},
    "button_increase": {"type": "quad", "layout_width": 60, "layout_height": 40, "layout_gravity": "top", "color": 8421504},
    "button_decrease": {"type": "quad", "layout_width": 60, "layout_height": 40, "layout_gravity": "bottom", "color": 8421504},
    "text_step": {"type": "text", "layout_width": 60, "layout_height": 20, "color": 8421504}})";

CKtvVariant Json(const char* text)
{
    ktvdefparser::CKtvDefinitionParser2 parser(text, static_cast<int>(std::char_traits<char>::length(text)), {}, {});
    CKtvVariant value;
    parser.ParseJson(value);
    return value;
}

CKtvVariant Pointer(int x, int y)
{
    CKtvVariant m;
    m.Reset(CKtvVariant::Type::MAP);
    m.AddToMap("xstage", CKtvVariant(x));
    m.AddToMap("ystage", CKtvVariant(y));
    return m;
}

// The boss's display-object creator, which the slider builds its parts with, for the benchmark's length.
struct SCreator {
    SCreator() { libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator()); }
    ~SCreator() { libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(nullptr); }
};

struct SSlider {
    SCreator creator;
    ktvpokertest::CPayloadRecordingWindow window;
    std::shared_ptr<libzarn::CStage> stage = std::make_shared<libzarn::CStage>(&window);
    std::shared_ptr<ktvpokerlib::CStepsBetSlider2> slider;
    std::shared_ptr<libzarn::CEventListener> listener;
    int64_t seen = 0;
    libzarn::test::CTestVideoDriver driver{libzarn::test::CTestVideoDriver::TEST_DRIVER_TYPE, 1024};
    std::unique_ptr<libzarn::CRenderSupport> support;
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> quads;
    // The bare drag's thumb, fill and the object whose listener takes its pending values.
    std::shared_ptr<libzarn::IDisplayObject> bareThumb = libzarn::CQuad::Create();
    std::shared_ptr<libzarn::IDisplayObject> bareFill = libzarn::CQuad::Create();
    std::shared_ptr<libzarn::IDisplayObject> bareEmitter = libzarn::CQuad::Create();
    std::shared_ptr<libzarn::CEventListener> bareListener;
    const TKtvString<char> bareEvent{ktvpokerlib::CStepsBetSlider2::EVENT_SLIDER_CHANGED};
    int64_t bareSeen = 0;
    // The pointer messages, made once: the bench times the slider, not the building of the maps.
    std::vector<CKtvVariant> moves;
    CKtvVariant press = Pointer(30, 300);

    SSlider()
    {
        stage->SetSize(1000, 700);
        slider = std::static_pointer_cast<ktvpokerlib::CStepsBetSlider2>(
            ktvpokerlib::CStepsBetSlider2::CreateWithInit(Json(kDefinition)));
        stage->AddChild(slider, false);
        listener = libzarn::CEventListener::Create(ktvpokerlib::CStepsBetSlider2::EVENT_SLIDER_CHANGED,
                                                   [this](libzarn::IEvent* e) { seen = *static_cast<int64_t*>(e->GetUserData()); });
        slider->AddEventListener(listener);
        slider->SetLimits(100, 1000, 10);
        slider->SetStepValue(0, 250, "250");
        slider->SetStepValue(1, 500, "500");
        slider->SetStepValue(2, 750, "750");
        slider->Measure(MC::Make(60, MC::EXACTLY), MC::Make(600, MC::EXACTLY));
        slider->Layout(0, 0, 60, 600);
        driver.Initialize(nullptr, nullptr);
        support = std::make_unique<libzarn::CRenderSupport>(&driver);
        for (int i = 0; i < 1000; ++i)
            moves.push_back(Pointer(30, 40 + (i * 7) % 520));
        bareListener = libzarn::CEventListener::Create(ktvpokerlib::CStepsBetSlider2::EVENT_SLIDER_CHANGED,
                                                       [this](libzarn::IEvent* e) { bareSeen = *static_cast<int64_t*>(e->GetUserData()); });
        bareEmitter->AddEventListener(bareListener);
        for (const auto& part : {bareThumb, bareFill}) {
            part->Measure(MC::Make(60, MC::EXACTLY), MC::Make(20, MC::EXACTLY));
            part->Layout(0, 0, 60, 20);
        }
        const int heights[] = {600, 600, 20, 40, 40, 20, 20, 20};
        for (int h : heights) {
            auto quad = libzarn::CQuad::Create();
            quad->SetColor(libzarn::SColor(0xFF808080u));
            quad->Measure(MC::Make(60, MC::EXACTLY), MC::Make(h, MC::EXACTLY));
            quad->Layout(0, 0, 60, h);
            quads.push_back(quad);
        }
    }
    // True when the slider made its thumb and its five steps.
    bool Built() const
    {
        const auto& steps = slider->GetStepObjects();
        return slider->GetThumb() && slider->GetFill() && steps.size() == 5 &&
               std::all_of(steps.begin(), steps.end(), [](const auto& step) { return step != nullptr; });
    }
    void Drag()
    {
        slider->OnLClick(press);
        for (const CKtvVariant& move : moves)
            slider->OnMouseMove(move);
        slider->OnLClickEnd(press);
        benchmark::DoNotOptimize(seen);
    }
    // The drag written out: the pointer read, thumb clamp, fill, value between the centres, selected step, the
    // two parts placed and the pending value's event.
    void BareDrag()
    {
        static const int centres[5] = {580, 440, 300, 160, 20};
        static const int64_t values[5] = {100, 250, 500, 750, 1000};
        int64_t pending = 0;
        int fill = 0;
        int selected = -1;
        for (const CKtvVariant& move : moves) {
            const int x = ktvpokerlib::dbread::Int(ktvpokerlib::dbread::Find(move, "xstage"));
            const int y = ktvpokerlib::dbread::Int(ktvpokerlib::dbread::Find(move, "ystage"));
            benchmark::DoNotOptimize(x);
            const int t = std::clamp(y - 10, 10, 570);
            const int c = t + 10;
            const double ratio = std::clamp(static_cast<double>(t) / 560.0, 0.0, 1.0);
            fill = static_cast<int>((1.0 - ratio) * 600);
            for (int k = 1; k < 5; ++k) {
                if (c >= centres[k] && c <= centres[k - 1]) {
                    const double r = static_cast<double>(centres[k - 1] - c) / (centres[k - 1] - centres[k]);
                    pending = values[k - 1] + static_cast<int64_t>(r * static_cast<double>(values[k] - values[k - 1]));
                    break;
                }
            }
            for (int k = 0; k < 5; ++k)
                if (pending == values[k])
                    selected = k;
            bareThumb->SetPos(0, t);
            bareFill->SetHeight(fill);
            bareFill->SetPosY(600 - (40 + fill));
            bareEmitter->DispatchEventWith(bareEvent, false, &pending);
            benchmark::DoNotOptimize(pending);
            benchmark::DoNotOptimize(fill);
            benchmark::DoNotOptimize(selected);
        }
        benchmark::DoNotOptimize(bareSeen);
    }
    void Render()
    {
        support->StartRender();
        slider->Render(support.get(), 1.0f);
        support->FinishQuadBatch();
    }
    void BareRender()
    {
        support->StartRender();
        for (const auto& quad : quads)
            quad->Render(support.get(), 1.0f);
        support->FinishQuadBatch();
    }
};

void Drag(benchmark::State& state)
{
    SSlider s;
    if (!s.Built()) {
        state.SkipWithError("the slider has no parts");
        return;
    }
    ktvbench::RunPaired(state, [&] { s.Drag(); }, [&] { s.BareDrag(); }, [&] { s.window.Clear(); });
}

void Render(benchmark::State& state)
{
    SSlider s;
    if (!s.Built()) {
        state.SkipWithError("the slider has no parts");
        return;
    }
    ktvbench::RunPaired(state, [&] { s.Render(); }, [&] { s.BareRender(); });
}

} // namespace

BENCHMARK(Drag)->Name("bet_slider_1000_drag_moves")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Render)->Name("bet_slider_render_five_steps")->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"bet_slider_1000_drag_moves", 4.0}, {"bet_slider_render_five_steps", 1.3}});
}
