// Packed frame animations: 60 frames of 512 x 512 shown in turn. Showing a frame (one LZ4 block decoded into the
// animation's pixel buffer) is timed against bare LZ4_decompress_safe into a preallocated buffer, and showing plus
// drawing it (the refill of the frame texture on the headless Metal driver) against decoding plus a plain memcpy of
// the frame. After the runs the program prints the ratios against their goals and the heap allocations per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <lz4.h>

#include <standin/app.h>
#include <standin/headless.h>
#include <standin/ui/Application.h>
#include <standin/ui/Window.h>

#include "bench/PairedRatio.h"
#include "bench/support/CBenchHeadlessDrivers.h"
#include "framework/displayobj/animations/CPackedFrameAnimation.h"
#include "framework/events/CEventDispatcher.h"
#include "framework/platform/metal/CVideoDriverMetal.h"
#include "framework/platform/metal/INativeWindowHandle.h"
#include "framework/render/BuiltInGPUPrograms.h"
#include "framework/render/CRenderSupport.h"
#include "framework/tests/support/KpafWriter.h"
#include "framework/window/IWindow.h"

namespace {

using namespace libzarn;

constexpr int kSide = 512;
constexpr int kFrames = 60;
constexpr size_t kFrameBytes = size_t(kSide) * kSide * 4;

std::atomic<long long> g_llAllocations{0};

// Frames with some structure (gradients and noise), so that LZ4 does real work.
std::vector<uint8_t> MakeFile()
{
    std::vector<std::vector<uint8_t>> frames;
    uint32_t seed = 12345;
    for (int f = 0; f < kFrames; ++f) {
        std::vector<uint8_t> pixels(kFrameBytes);
        for (size_t p = 0; p < pixels.size(); p += 4) {
            seed = seed * 1664525u + 1013904223u;
            const size_t pixel = p / 4;
            pixels[p] = uint8_t(pixel % kSide + f);
            pixels[p + 1] = uint8_t(pixel / kSide);
            pixels[p + 2] = uint8_t((seed >> 24) & 0x0F);
            pixels[p + 3] = 255;
        }
        frames.push_back(std::move(pixels));
    }
    return ktvtest::WriteKpaf(kSide, kSide, 25, frames);
}

struct SKpafScene {
    SKpafScene()
    {
        bReady = drivers.bReady;
        file = MakeFile();
        for (int i = 0; i < kFrames; ++i) {
            const uint8_t* table = file.data() + 28 + 4 * i;
            sizes.push_back(int(table[0] | table[1] << 8 | table[2] << 16 | table[3] << 24));
            offsets.push_back(i == 0 ? 28 + 4 * size_t(kFrames) : offsets.back() + size_t(sizes[size_t(i) - 1]));
        }
        decoded.resize(kFrameBytes);
        copy.resize(kFrameBytes);
        animation = CPackedFrameAnimation::Create();
        bReady = bReady && animation->SetAnimationFileData(file.data(), file.size(), false);
        support = std::make_unique<CRenderSupport>(driver);
    }
    ~SKpafScene()
    {
        support.reset();
        animation.reset();
    }

    void BareDecode(int frame)
    {
        const int n = LZ4_decompress_safe(reinterpret_cast<const char*>(file.data() + offsets[size_t(frame)]),
                                          reinterpret_cast<char*>(decoded.data()), sizes[size_t(frame)],
                                          int(kFrameBytes));
        benchmark::DoNotOptimize(n);
    }
    void ShowAndDraw(int frame)
    {
        animation->ShowFrame(frame);
        support->StartRender();
        animation->Render(support.get(), 1.0f);
    }

    ktvbench::CBenchHeadlessDrivers drivers{kSide, kSide};
    CVideoDriverMetal* shared = drivers.shared.get();
    CVideoDriverMetal* driver = drivers.driver.get();
    std::unique_ptr<CRenderSupport> support;
    std::shared_ptr<CPackedFrameAnimation> animation;
    std::vector<uint8_t> file;
    std::vector<int> sizes;
    std::vector<size_t> offsets;
    std::vector<uint8_t> decoded;
    std::vector<uint8_t> copy;
    bool bReady = false;
};

std::unique_ptr<SKpafScene> g_upScene;

SKpafScene& Scene()
{
    if (!g_upScene)
        g_upScene = std::make_unique<SKpafScene>();
    return *g_upScene;
}

void BM_KpafShowFrame(benchmark::State& state)
{
    SKpafScene& s = Scene();
    if (!s.bReady) {
        state.SkipWithError("no animation");
        return;
    }
    int subject = 0, bare = 0;
    ktvbench::RunPaired(
        state, [&] { s.animation->ShowFrame(subject = (subject + 1) % kFrames); },
        [&] { s.BareDecode(bare = (bare + 1) % kFrames); });
}
BENCHMARK(BM_KpafShowFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_KpafShowAndUpload(benchmark::State& state)
{
    SKpafScene& s = Scene();
    if (!s.bReady) {
        state.SkipWithError("no animation");
        return;
    }
    int subject = 0, bare = 0;
    s.ShowAndDraw(0);
    ktvbench::RunPaired(
        state, [&] { s.ShowAndDraw(subject = (subject + 1) % kFrames); },
        [&] {
            s.BareDecode(bare = (bare + 1) % kFrames);
            std::memcpy(s.copy.data(), s.decoded.data(), kFrameBytes);
            benchmark::DoNotOptimize(s.copy.data());
        });
}
BENCHMARK(BM_KpafShowAndUpload)->UseManualTime()->Unit(benchmark::kMillisecond);

// Heap allocations of showing and drawing each frame once more, after every frame was shown once.
void PrintAllocationsPerFrame()
{
    SKpafScene& s = Scene();
    if (!s.bReady)
        return;
    for (int f = 0; f < kFrames; ++f)
        s.ShowAndDraw(f);
    const long long before = g_llAllocations.load();
    for (int f = 0; f < kFrames; ++f)
        s.ShowAndDraw(f);
    const double perFrame = double(g_llAllocations.load() - before) / kFrames;
    std::printf("heap allocations per shown frame after the first pass: %.2f (goal: 0) %s\n", perFrame,
                perFrame == 0 ? "met" : "MISSED");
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
    const int result = ktvbench::RunAndReport(argc, argv, {{"BM_KpafShowFrame", 1.05}, {"BM_KpafShowAndUpload", 1.3}});
    PrintAllocationsPerFrame();
    g_upScene.reset();
    return result;
}
