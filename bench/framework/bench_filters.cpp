// A 256 x 256 textured object drawn through each fragment filter once per frame into a 320 x 320 drawable, through
// the render support and the Metal driver: uncached (every pass every frame) and cached (one quad per frame), beside
// the same object drawn plainly. After the runs the program prints each uncached filter's frame time as a multiple
// of the plain frame's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <standin/app.h>
#include <standin/gpu/MetalLayer.h>
#include <standin/headless.h>
#include <standin/ui/Application.h>
#include <standin/ui/Window.h>

#include "bench/support/CBenchHeadlessDrivers.h"
#include "framework/render/BuiltInGPUPrograms.h"
#include "framework/events/CEventDispatcher.h"
#include "framework/render/CRenderSupport.h"
#include "framework/window/IWindow.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/filters/CBlurFilter.h"
#include "framework/filters/CFragmentFilterFactory.h"
#include "framework/filters/IFragmentFilter.h"
#include "framework/platform/metal/CVideoDriverMetal.h"
#include "framework/platform/metal/INativeWindowHandle.h"
#include "framework/platform/metal/LibZarneloMetalView.h"
#include "shared/variant/CKtvVariant.h"

namespace {

using namespace libzarn;

constexpr int kDrawable = 320;
constexpr int kObjectSize = 256;
constexpr int kObjectPos = (kDrawable - kObjectSize) / 2;

// The filters measured, as definitions name them.
const char* const kFilterKinds[] = {"blur", "glow", "dropshadow", "glow2", "quadglow"};
constexpr int kFilterCount = 5;

// An image-like object: its textured quad, with the quad as its bounds.
class CBenchObject : public CDisplayObject {
public:
    static std::shared_ptr<CBenchObject> Make(const std::shared_ptr<ITexture>& spTexture)
    {
        std::shared_ptr<CBenchObject> sp(new CBenchObject());
        sp->SetPos(kObjectPos, kObjectPos);
        sp->SetSize(kObjectSize, kObjectSize);
        sp->SetColor(SColor(0xFFFFFFFFu));
        sp->SetupDefaultTextureCoordinates(nullptr);
        sp->m_spTexture = spTexture;
        return sp;
    }
    void Render(CRenderSupport* pSupport, float parentAlpha) override
    {
        pSupport->AddQuadBatch(this, parentAlpha, m_spTexture);
    }
    void GetBounds(IDisplayObject* target, TRect<int>& out) override
    {
        glm::mat4 m;
        CalculateTransformationMatrix(target, m);
        m_vertexData.GetBounds(out, &m, 0, 4);
    }

private:
    CBenchObject() = default;
    std::shared_ptr<ITexture> m_spTexture;
};

// A disc with a soft rim on transparency, so that every filter has edges to work on.
std::vector<uint8_t> DiscPixels()
{
    std::vector<uint8_t> rgba(size_t(kObjectSize) * kObjectSize * 4);
    const float centre = kObjectSize / 2.0f;
    for (int y = 0; y < kObjectSize; ++y) {
        for (int x = 0; x < kObjectSize; ++x) {
            const float d = std::hypot(x + 0.5f - centre, y + 0.5f - centre);
            const float coverage = std::fmin(std::fmax((centre - 8.0f - d) / 4.0f, 0.0f), 1.0f);
            uint8_t* p = &rgba[(size_t(y) * kObjectSize + size_t(x)) * 4];
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = 200;
            p[3] = uint8_t(coverage * 255.0f);
        }
    }
    return rgba;
}

// The window, its drivers, the render support and the object, made once.
struct SBenchScene {
    SBenchScene()
    {
        bReady = drivers.bReady;
        if (!bReady)
            return;
        const std::vector<uint8_t> pixels = DiscPixels();
        texture = shared->AddTexture(pixels.data(), kObjectSize, kObjectSize, ECF_A8R8G8B8, true, false, false, false);
        bReady = bool(texture);
        object = CBenchObject::Make(texture);
        support = std::make_unique<CRenderSupport>(driver);
    }

    // One frame with the object drawn as a parent draws a child: through its filter when it has one.
    bool DrawFrame()
    {
        if (!driver->BeginScene(false, false, false))
            return false;
        CRenderSupport& s = *support;
        s.StartRender();
        s.UpdateViewPort(TRect<int>(0, 0, kDrawable, kDrawable), true);
        s.SetOrtho(0, 0, kDrawable, kDrawable);
        s.PushMatrix();
        s.TransformMatrix(object.get());
        if (std::shared_ptr<IFragmentFilter> spFilter = object->GetFilter())
            spFilter->Render(object.get(), &s, 1.0f);
        else
            object->Render(&s, 1.0f);
        s.PopMatrix();
        s.FinishQuadBatch();
        const bool bEnded = driver->EndScene();
        driver->GetView()->GetMetalLayer()->LatchPendingFrame();
        return bEnded;
    }

    ~SBenchScene()
    {
        // Filters hand their textures to the driver that drew them, so they go first.
        if (object)
            object->SetFilter(nullptr);
        support.reset();
        object.reset();
        texture.reset();
    }

    ktvbench::CBenchHeadlessDrivers drivers{kDrawable, kDrawable};
    CVideoDriverMetal* shared = drivers.shared.get();
    CVideoDriverMetal* driver = drivers.driver.get();
    std::shared_ptr<ITexture> texture;
    std::shared_ptr<CBenchObject> object;
    std::unique_ptr<CRenderSupport> support;
    bool bReady = false;
};

// Made on first use and destroyed at the end of main, before the stand-in's own statics go.
std::unique_ptr<SBenchScene> g_upScene;

SBenchScene& Scene()
{
    if (!g_upScene)
        g_upScene = std::make_unique<SBenchScene>();
    return *g_upScene;
}

void RunFrames(benchmark::State& state, SBenchScene& scene)
{
    for (auto _ : state) {
        if (!scene.DrawFrame()) {
            state.SkipWithError("no frame");
            return;
        }
    }
    state.counters["draws"] = double(scene.support->GetDrawCount());
}

void BM_PlainObject(benchmark::State& state)
{
    SBenchScene& scene = Scene();
    if (!scene.bReady) {
        state.SkipWithError("the Metal driver could not be set up");
        return;
    }
    scene.object->SetFilter(nullptr);
    RunFrames(state, scene);
}

// Argument 0: the filter (index into kFilterKinds); argument 1: 1 for a cached result.
void BM_Filter(benchmark::State& state)
{
    SBenchScene& scene = Scene();
    if (!scene.bReady) {
        state.SkipWithError("the Metal driver could not be set up");
        return;
    }
    const char* pszKind = kFilterKinds[state.range(0)];
    std::shared_ptr<IFragmentFilter> spFilter = CFragmentFilterFactory::CreateFromDefinition(pszKind, nullptr);
    if (!spFilter) {
        state.SkipWithError("no filter");
        return;
    }
    if (state.range(1))
        spFilter->CreateCache();
    scene.object->SetFilter(spFilter);
    state.SetLabel(std::string(pszKind) + (state.range(1) ? " cached" : " uncached"));
    RunFrames(state, scene);
    scene.object->SetFilter(nullptr);
}

BENCHMARK(BM_PlainObject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Filter)->ArgsProduct({benchmark::CreateDenseRange(0, kFilterCount - 1, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Console output as usual, keeping each run's time per iteration (the median when repeated) by its full name.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                m_medians[r.run_name.str()] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration)
                m_times[r.run_name.str()] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Time(const std::string& name) const
    {
        if (auto m = m_medians.find(name); m != m_medians.end())
            return m->second;
        auto t = m_times.find(name);
        return t == m_times.end() ? 0.0 : t->second;
    }

private:
    std::map<std::string, double> m_times, m_medians;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double plain = reporter.Time("BM_PlainObject");
    if (plain > 0) {
        std::printf("plain 256 x 256 object: %.3f ms per frame\n", plain);
        for (int i = 0; i < kFilterCount; ++i) {
            const std::string base = "BM_Filter/" + std::to_string(i);
            const double uncached = reporter.Time(base + "/0");
            const double cached = reporter.Time(base + "/1");
            if (uncached > 0)
                std::printf("%-10s uncached %.3f ms = %.1fx the plain object; cached %.3f ms = %.1fx\n",
                            kFilterKinds[i], uncached, uncached / plain, cached, cached / plain);
        }
    }
    g_upScene.reset();
    benchmark::Shutdown();
    return 0;
}
