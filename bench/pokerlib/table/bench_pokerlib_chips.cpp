// The chip towers' hot paths, each against its bare baseline in the same run. Redraw: SetValue on 9 seat towers and
// 4 pot towers with 10^4 amounts, against the same greedy decomposition into an int array plus the same texture and
// position calls on plain images (goal 2x, and no heap allocation once the towers are made). End of a street: a
// nine-seat frame (9 towers of 19 chips flying into 3 pots, stage frame update, juggler step and drawing at
// 1280 x 720 on the headless Metal driver) against drawing the same quads standing still (goal 1.3x, and a frame
// under 33 ms), both rasterised every frame: the stand-in GPU's reuse of a pass whose result its target already
// holds would let the standing frame skip the drawing every flying frame must do (it did: 2.5x). Four tables: the frame updates of four nine-seat tables (each its own stage, juggler and towers,
// flights restarting) on four threads at once, against the same four tables updated one after another (goal 1.15x:
// tables of their own do not slow each other down; the drawing, one GPU stand-in's, is left out).

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include <standin/gpu/MetalLayer.h>
#include <standin/gpu/RenderCommandEncoder.h>

#include "bench/PairedRatio.h"
#include "bench/support/CBenchHeadlessDrivers.h"
#include "framework/animation/CJuggler.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/platform/metal/LibZarneloMetalView.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/CTexture.h"
#include "framework/stage/CStage.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackRenderer.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using namespace libzarn;
using Renderer = ktvpokerlib::CKtvPokerTableChipStackRenderer;

std::atomic<long long> g_llAllocations{0};

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kTowers = 13;
constexpr int kAmounts = 10000;

// A window with a juggler the benchmark steps, drawn into by the headless drivers.
class CJugglerBenchWindow : public ktvbench::CBenchWindow {
public:
    using CBenchWindow::CBenchWindow;
    IJuggler* GetJuggler() const override { return &m_juggler; }
    mutable CJuggler m_juggler;
};

CKtvVariant Json(const char* text)
{
    ktvdefparser::CKtvDefinitionParser2 parser(text, static_cast<int>(std::strlen(text)), {}, {});
    CKtvVariant value;
    parser.ParseJson(value);
    return value;
}

struct SScene {
    SScene()
    {
        bReady = drivers.bReady;
        if (!bReady)
            return;
        // One 32 x 10 chip picture per denomination, each a region of one atlas.
        std::vector<uint8_t> pixels(size_t(256) * 64 * 4, 0xC0);
        atlas = drivers.shared->AddTexture(pixels.data(), 256, 64, ECF_A8R8G8B8, false, false, false, false);
        bReady = bool(atlas);
        if (!bReady)
            return;
        textures = std::make_shared<Renderer::Textures>();
        for (size_t i = 0; i < Renderer::DENOMINATIONS_COUNT; ++i) {
            const int x = int(i % 7) * 36, y = int(i / 7) * 14;
            textures->emplace_back(Renderer::DEFAULT_DENOMINATIONS[i],
                                   CTexture::CreateFromTexture(atlas, TRect<int>(x, y, x + 32, y + 10), TRect<int>(),
                                                               false));
        }
        timeLines = std::make_shared<Renderer::STimeLines>();
        timeLines->m_varToPot = Json(R"([{"time":0,"x":"from_x","y":"from_y"},{"time":600,"x":"target_x","y":"target_y"}])");
        stage = std::make_shared<CStage>(&window);
        stage->SetSize(kWidth, kHeight);
        uint32_t seed = 11;
        for (int i = 0; i < kTowers; ++i) {
            auto tower = Renderer::Create();
            tower->SetTextures(textures);
            tower->SetAnimationTimeLines(timeLines);
            tower->SetPos(80 + (i % 9) * 130, i < 9 ? 560 : 300);
            stage->AddChild(tower, false);
            towers.push_back(tower);
            std::vector<std::shared_ptr<CImage>> chips;
            for (unsigned c = 0; c < Renderer::MAX_CHIP_TOWER_HEIGHT; ++c)
                chips.push_back(CImage::Create());
            bare.push_back(chips);
        }
        for (int i = 0; i < kAmounts; ++i) {
            seed = seed * 1664525u + 1013904223u;
            amounts.push_back(int64_t(seed % 100000000u) + 1);
        }
        support = std::make_unique<CRenderSupport>(drivers.driver.get());
    }
    ~SScene()
    {
        support.reset();
        towers.clear();
        bare.clear();
        stage.reset();
        textures.reset();
        atlas.reset();
    }

    void Redraw()
    {
        for (int i = 0; i < kAmounts; ++i)
            towers[size_t(i % kTowers)]->SetValue(amounts[size_t(i)], true);
    }
    // The same decomposition into an int array and the same calls on plain images.
    void BareRedraw()
    {
        int chips[Renderer::MAX_CHIP_TOWER_HEIGHT];
        for (int i = 0; i < kAmounts; ++i) {
            int64_t remaining = amounts[size_t(i)];
            size_t n = 0;
            for (size_t k = 0; k < textures->size() && remaining > 0 && n < Renderer::MAX_CHIP_TOWER_HEIGHT;) {
                if (remaining < (*textures)[k].first) {
                    ++k;
                    continue;
                }
                chips[n++] = int(k);
                remaining -= (*textures)[k].first;
            }
            auto& images = bare[size_t(i % kTowers)];
            for (size_t c = 0; c < n; ++c) {
                images[c]->SetPos(0, -7 * int(c));
                images[c]->SetTexture((*textures)[size_t(chips[c])].second);
                images[c]->SetVisible(true);
            }
            for (size_t c = n; c < images.size(); ++c)
                images[c]->SetVisible(false);
        }
    }
    void Draw()
    {
        if (!drivers.driver->BeginScene(false, false, false))
            return;
        CRenderSupport& s = *support;
        s.StartRender();
        s.UpdateViewPort(TRect<int>(0, 0, kWidth, kHeight), true);
        s.SetOrtho(0, 0, kWidth, kHeight);
        stage->Lock();
        stage->Render(&s, 1.0f);
        stage->Unlock();
        s.FinishQuadBatch();
        drivers.driver->EndScene();
        drivers.driver->GetView()->GetMetalLayer()->LatchPendingFrame();
    }
    // Nine seat towers of 19 chips flying into three pots; a finished flight starts again.
    void FlyingFrame()
    {
        for (int i = 0; i < 9; ++i) {
            Renderer& tower = *towers[size_t(i)];
            if (!tower.IsPlaying()) {
                tower.SetValue(1900000000 + i, true);
                tower.AnimateToPot(640 - tower.GetPosX() + (i % 3) * 100, 300 - tower.GetPosY(), i % 3);
            }
        }
        window.m_juggler.AdvanceTime(33);
        stage->Lock();
        stage->UpdateFrame(33);
        stage->Unlock();
        Draw();
    }
    void StandingFrame()
    {
        for (int i = 0; i < 9; ++i) {
            Renderer& tower = *towers[size_t(i)];
            if (tower.IsPlaying())
                tower.Clear();
            tower.SetValue(1900000000 + i, true);
            tower.SetVisible(true);
        }
        Draw();
    }

    ktvbench::CBenchHeadlessDrivers drivers{kWidth, kHeight};
    CJugglerBenchWindow window{kWidth, kHeight};
    std::shared_ptr<ITexture> atlas;
    std::shared_ptr<Renderer::Textures> textures;
    std::shared_ptr<Renderer::STimeLines> timeLines;
    std::shared_ptr<CStage> stage;
    std::vector<std::shared_ptr<Renderer>> towers;
    std::vector<std::vector<std::shared_ptr<CImage>>> bare;
    std::vector<int64_t> amounts;
    std::unique_ptr<CRenderSupport> support;
    bool bReady = false;
};

// One table of the four-table run: its own window, juggler, stage and nine flying towers, no drawing.
struct STable {
    explicit STable(const std::shared_ptr<Renderer::Textures>& textures)
    {
        stage = std::make_shared<CStage>(&window);
        stage->SetSize(kWidth, kHeight);
        auto timeLines = std::make_shared<Renderer::STimeLines>();
        timeLines->m_varToPot = Json(R"([{"time":0,"x":"from_x","y":"from_y"},{"time":600,"x":"target_x","y":"target_y"}])");
        for (int i = 0; i < 9; ++i) {
            auto tower = Renderer::Create();
            tower->SetTextures(textures);
            tower->SetAnimationTimeLines(timeLines);
            tower->SetPos(80 + i * 130, 560);
            stage->AddChild(tower, false);
            towers.push_back(tower);
        }
    }
    void Frames(int count)
    {
        for (int f = 0; f < count; ++f) {
            for (int i = 0; i < 9; ++i) {
                Renderer& tower = *towers[size_t(i)];
                if (!tower.IsPlaying()) {
                    tower.SetValue(1900000000 + i, false);
                    tower.AnimateToPot(640 - tower.GetPosX(), 300 - tower.GetPosY(), i % 3);
                }
            }
            window.m_juggler.AdvanceTime(33);
            stage->Lock();
            stage->UpdateFrame(33);
            stage->Unlock();
        }
    }
    CJugglerBenchWindow window{kWidth, kHeight};
    std::shared_ptr<CStage> stage;
    std::vector<std::shared_ptr<Renderer>> towers;
};

std::unique_ptr<SScene> g_upScene;

SScene& Scene()
{
    if (!g_upScene)
        g_upScene = std::make_unique<SScene>();
    return *g_upScene;
}

void BM_ChipsRedraw(benchmark::State& state)
{
    SScene& s = Scene();
    if (!s.bReady) {
        state.SkipWithError("no driver");
        return;
    }
    ktvbench::RunPaired(state, [&] { s.Redraw(); }, [&] { s.BareRedraw(); });
}
BENCHMARK(BM_ChipsRedraw)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ChipsStreetEndFrame(benchmark::State& state)
{
    SScene& s = Scene();
    if (!s.bReady) {
        state.SkipWithError("no driver");
        return;
    }
    // Both frames rasterised: the stand-in GPU would otherwise not draw the standing frame again, its target
    // already holding that pass's result, while every flying frame must be drawn.
    const bool bReuse = standin::gpu::FrameReuseEnabled();
    standin::gpu::SetFrameReuseEnabled(false);
    ktvbench::RunPaired(state, [&] { s.FlyingFrame(); }, [&] { s.StandingFrame(); });
    standin::gpu::SetFrameReuseEnabled(bReuse);
}
BENCHMARK(BM_ChipsStreetEndFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ChipsFourTables(benchmark::State& state)
{
    SScene& s = Scene();
    if (!s.bReady) {
        state.SkipWithError("no driver");
        return;
    }
    constexpr int kFrames = 600;
    std::vector<std::unique_ptr<STable>> tables;
    for (int t = 0; t < 4; ++t)
        tables.push_back(std::make_unique<STable>(s.textures));
    ktvbench::RunPaired(
        state,
        [&] {
            std::vector<std::thread> threads;
            for (auto& table : tables)
                threads.emplace_back([&table] { table->Frames(kFrames); });
            for (std::thread& thread : threads)
                thread.join();
        },
        [&] {
            for (auto& table : tables)
                table->Frames(kFrames);
        });
}
BENCHMARK(BM_ChipsFourTables)->UseManualTime()->Unit(benchmark::kMillisecond);

void PrintRedrawAllocations()
{
    SScene& s = Scene();
    if (!s.bReady)
        return;
    s.Redraw(); // warm-up: every chip and tween made
    const long long before = g_llAllocations.load();
    s.Redraw();
    std::printf("heap allocations of a redraw pass after warm-up: %lld (goal: 0) %s\n",
                g_llAllocations.load() - before, g_llAllocations.load() == before ? "met" : "MISSED");
}

void PrintFrameTime()
{
    SScene& s = Scene();
    if (!s.bReady)
        return;
    constexpr int kFrames = 60;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i)
        s.FlyingFrame();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / kFrames;
    std::printf("end-of-street frame: %.2f ms (goal: under 33 ms) %s\n", ms, ms < 33.0 ? "met" : "MISSED");
}

} // namespace

// Counts every allocation of the program; the replaced pair forwards to malloc and free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    ++g_llAllocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop

int main(int argc, char** argv)
{
    PrintRedrawAllocations();
    const int result = ktvbench::RunAndReport(argc, argv, {{"BM_ChipsRedraw", 2.0}, {"BM_ChipsStreetEndFrame", 1.3}, {"BM_ChipsFourTables", 1.15}});
    PrintFrameTime();
    g_upScene.reset();
    return result;
}
