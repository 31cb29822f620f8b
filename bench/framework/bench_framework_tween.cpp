// Key-framed animation per frame: 400 animations, each moving one child on 6 properties (x, y, alpha, rotation,
// scale x and y) along 4 keys, stepped by 16 ms, for the limited tween (channels through the child's setters) and
// the tween by property name; each against a bare loop evaluating the same 2,400 segments with the same easing into
// plain floats. Beside them, 5 slot reels of 20 symbols with 4 visible rows, updated and drawn through the render
// support on the headless Metal driver, against drawing the same symbol quads directly after giving each symbol its
// frame update, which a reel gives every symbol of its map each frame, shown or not. The direct side first skipped
// those updates; profiled (perf, the reels alone), they were 3 % of the run (100 calls a frame for 25 symbols drawn),
// the reel's own work beside them its time stepping, scroll position and symbol placing (3.5 %, 3.8 %, 3.6 %).
// After the runs the program prints each ratio beside its goal.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <standin/app.h>
#include <standin/headless.h>
#include <standin/ui/Application.h>
#include <standin/ui/Window.h>

#include "bench/PairedRatio.h"
#include "bench/support/CBenchHeadlessDrivers.h"
#include "framework/animation/CTweenTransitions.h"
#include "framework/displayobj/images/CQuad.h"
#include "framework/displayobj/animations/CReelAnimation.h"
#include "framework/displayobj/animations/CTweenAnimation.h"
#include "framework/displayobj/animations/CTweenAnimationLimited.h"
#include "framework/events/CEventDispatcher.h"
#include "framework/platform/metal/CVideoDriverMetal.h"
#include "framework/platform/metal/INativeWindowHandle.h"
#include "framework/render/BuiltInGPUPrograms.h"
#include "framework/render/CRenderSupport.h"
#include "framework/window/IWindow.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using namespace libzarn;

constexpr int kAnimations = 400;
constexpr int kProperties = 6;
constexpr int kKeys = 4;
constexpr int kKeyStep = 1000;
constexpr int kFrameMs = 16;
const char* const kNames[kProperties] = {"x", "y", "alpha", "rotation", "scalex", "scaley"};

float KeyValue(int animation, int property, int key)
{
    const float base = float((animation * 7 + property * 13 + key * 29) % 97);
    return property == 2 ? base / 97.0f : property >= 4 ? 0.5f + base / 97.0f : base * 3.0f;
}

std::string TweensJson(int animation)
{
    std::string json = "{\"repeat\": 0, \"play\": true, \"tweens\": [";
    for (int key = 0; key < kKeys; ++key) {
        json += key ? ", {" : "{";
        json += "\"time\": " + std::to_string(key * kKeyStep);
        for (int p = 0; p < kProperties; ++p) {
            char value[32];
            // Floating values for every property, so that "scale" keys stay single names.
            std::snprintf(value, sizeof(value), "%.4f", double(KeyValue(animation, p, key)));
            json += std::string(", \"") + kNames[p] + "\": " + (p < 2 ? std::to_string(int(KeyValue(animation, p, key))) : value);
        }
        json += "}";
    }
    return json + "]}";
}

CKtvVariant Parse(const std::string& json)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(json.c_str(), static_cast<int>(json.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

// The bare reference: the same segments located and eased into floats, one play head per animation.
struct SBareTweens {
    struct SChannel {
        float times[kKeys];
        float values[kKeys];
        int segment = 0;
    };
    std::vector<SChannel> channels;
    std::vector<int> heads;
    std::vector<float> out;
    CTweenTransitions::TransitionFunc ease = CTweenTransitions::GetTransition(CTweenTransitions::LINEAR);

    SBareTweens() : channels(size_t(kAnimations) * kProperties), heads(kAnimations, 0), out(channels.size())
    {
        for (int a = 0; a < kAnimations; ++a) {
            for (int p = 0; p < kProperties; ++p) {
                SChannel& c = channels[size_t(a) * kProperties + size_t(p)];
                for (int k = 0; k < kKeys; ++k) {
                    c.times[k] = float(k * kKeyStep);
                    c.values[k] = KeyValue(a, p, k);
                }
            }
        }
    }
    void Step()
    {
        const int length = (kKeys - 1) * kKeyStep;
        for (int a = 0; a < kAnimations; ++a) {
            int& head = heads[size_t(a)];
            head = head + kFrameMs >= length ? 0 : head + kFrameMs;
            for (int p = 0; p < kProperties; ++p) {
                const size_t i = size_t(a) * kProperties + size_t(p);
                SChannel& c = channels[i];
                if (c.times[c.segment] > float(head))
                    c.segment = 0;
                while (c.segment + 2 < kKeys && c.times[c.segment + 1] <= float(head))
                    ++c.segment;
                const float t = (float(head) - c.times[c.segment]) / (c.times[c.segment + 1] - c.times[c.segment]);
                const double e = ease(t);
                out[i] = float(e * (c.values[c.segment + 1] - c.values[c.segment]) + c.values[c.segment]);
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
};

template <typename T>
std::vector<std::shared_ptr<T>> MakeTweens()
{
    std::vector<std::shared_ptr<T>> tweens;
    for (int a = 0; a < kAnimations; ++a) {
        auto tween = std::static_pointer_cast<T>(T::CreateWithInit(Parse(TweensJson(a))));
        tween->AddChild(CDisplayObject::Create(), false);
        tweens.push_back(tween);
    }
    return tweens;
}

template <typename T>
void RunTweens(benchmark::State& state)
{
    const std::vector<std::shared_ptr<T>> tweens = MakeTweens<T>();
    for (const auto& tween : tweens) {
        if (!tween->IsPlaying()) {
            state.SkipWithError("a tween does not play");
            return;
        }
    }
    SBareTweens bare;
    ktvbench::RunPaired(
        state,
        [&] {
            for (const auto& tween : tweens)
                tween->UpdateFrame(kFrameMs);
        },
        [&] { bare.Step(); });
}

void BM_TweenLimited400x6x4(benchmark::State& state)
{
    RunTweens<CTweenAnimationLimited>(state);
}
BENCHMARK(BM_TweenLimited400x6x4)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_TweenByName400x6x4(benchmark::State& state)
{
    RunTweens<CTweenAnimation>(state);
}
BENCHMARK(BM_TweenByName400x6x4)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- reels ------------------------------------------------------------------------------------------------------

constexpr int kReels = 5;
constexpr int kSymbols = 20;
constexpr int kSymbolSide = 64;
constexpr int kRows = 4;

struct SReelScene {
    SReelScene()
    {
        bReady = drivers.bReady;
        support = std::make_unique<CRenderSupport>(driver);
        std::vector<int> strip;
        for (int i = 0; i < kSymbols; ++i)
            strip.push_back(i);
        for (int r = 0; r < kReels; ++r) {
            auto reel = CReelAnimation::Create();
            reel->SetPos(r * kSymbolSide, 0);
            reel->SetSize(kSymbolSide, kRows * kSymbolSide);
            reel->SetFrameCount(kSymbols * 8);
            reel->SetDuration(kSymbols * 8 * kFrameMs);
            reel->SetSymbolFrameDimensions(kSymbolSide, kSymbolSide);
            reel->SetReelStrip(strip, 0);
            std::vector<std::shared_ptr<CQuad>> quads;
            for (int i = 0; i < kSymbols; ++i) {
                auto quad = std::static_pointer_cast<CQuad>(CQuad::CreateWithInit(CKtvVariant()));
                quad->SetSize(kSymbolSide, kSymbolSide);
                quad->SetPivot(kSymbolSide / 2, kSymbolSide / 2);
                quad->SetColor(SColor(0xFF000000u | uint32_t(0x0F0F0F * (i + 1))));
                reel->SetReelSymbolObject(i, quad);
                quads.push_back(quad);
            }
            reel->Play(true);
            reels.push_back(reel);
            symbols.push_back(quads);
            heads.push_back(0);
        }
    }
    ~SReelScene()
    {
        reels.clear();
        symbols.clear();
        support.reset();
    }

    void ReelFrame()
    {
        support->StartRender();
        for (const auto& reel : reels) {
            reel->UpdateFrame(kFrameMs);
            support->PushMatrix();
            support->TransformMatrix(reel.get());
            reel->Render(support.get(), 1.0f);
            support->PopMatrix();
        }
        support->FinishQuadBatch();
    }
    // The same quads placed by hand: five rows in view at each eighth of a symbol, drawn straight. Every symbol gets
    // its frame update first, as a reel must give it (a symbol may be an animation of its own).
    void DirectFrame()
    {
        support->StartRender();
        for (size_t r = 0; r < reels.size(); ++r) {
            for (const std::shared_ptr<CQuad>& symbol : symbols[r])
                symbol->UpdateFrame(kFrameMs);
            int& head = heads[r];
            head = (head + 1) % (kSymbols * 8);
            const int offset = (head % 8) * kSymbolSide / 8;
            support->PushMatrix();
            support->TransformMatrix(reels[r].get());
            for (int row = 0; row <= kRows; ++row) {
                CQuad& quad = *symbols[r][size_t((head / 8 + row) % kSymbols)];
                quad.SetPos(kSymbolSide / 2, offset - kSymbolSide / 2 + row * kSymbolSide);
                support->PushMatrix();
                support->TransformMatrix(&quad);
                quad.Render(support.get(), 1.0f);
                support->PopMatrix();
            }
            support->PopMatrix();
        }
        support->FinishQuadBatch();
    }

    ktvbench::CBenchHeadlessDrivers drivers{kReels * kSymbolSide, kRows * kSymbolSide};
    CVideoDriverMetal* shared = drivers.shared.get();
    CVideoDriverMetal* driver = drivers.driver.get();
    std::unique_ptr<CRenderSupport> support;
    std::vector<std::shared_ptr<CReelAnimation>> reels;
    std::vector<std::vector<std::shared_ptr<CQuad>>> symbols;
    std::vector<int> heads;
    bool bReady = false;
};

std::unique_ptr<SReelScene> g_upReels;

void BM_Reels5x20x4Rows(benchmark::State& state)
{
    if (!g_upReels)
        g_upReels = std::make_unique<SReelScene>();
    SReelScene& s = *g_upReels;
    if (!s.bReady) {
        state.SkipWithError("no Metal driver");
        return;
    }
    ktvbench::RunPaired(state, [&] { s.ReelFrame(); }, [&] { s.DirectFrame(); });
}
BENCHMARK(BM_Reels5x20x4Rows)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    const int result = ktvbench::RunAndReport(
        argc, argv, {{"BM_TweenLimited400x6x4", 6.0}, {"BM_TweenByName400x6x4", 25.0}, {"BM_Reels5x20x4Rows", 1.5}});
    g_upReels.reset();
    return result;
}
