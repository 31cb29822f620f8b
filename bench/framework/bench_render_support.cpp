// A lobby-like frame through the render support and the Metal driver: 2,000 textured 64 x 64 sprites from 16
// regions of one atlas (straight alpha, some tinted, some in clipped panels) into a 1280 x 800 drawable. Beside it,
// a bare loop blends the same sprites straight into a frame buffer, the limit for this work, with the same arithmetic
// and the same widest vectors the CPU offers the span loops. After the runs the program prints the frame's time as a
// multiple of the bare loop's, whether one thread keeps it within a quarter of the render thread's 33 ms budget, and
// how far the two pictures differ. Then the same scene as an idle window draws it: an unchanged frame (which the
// stand-in does not rasterise again) against a frame with one sprite moved, and the longest time a frame spends in
// the part the window draws under its stages' lock against the time the frame's rasterisation takes afterwards.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <standin/app.h>
#include <standin/gpu/MetalLayer.h>
#include <standin/gpu/RenderPipelineState.h>
#include <standin/gpu/RenderCommandEncoder.h>
#include <standin/headless.h>
#include <standin/ui/Application.h>
#include <standin/ui/Window.h>

#include "bench/PairedRatio.h"
#include "bench/support/CBenchHeadlessDrivers.h"
#include "framework/render/BuiltInGPUPrograms.h"
#include "framework/events/CEventDispatcher.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/CTexture.h"
#include "framework/window/IWindow.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/platform/metal/CVideoDriverMetal.h"
#include "framework/platform/metal/INativeWindowHandle.h"
#include "framework/platform/metal/LibZarneloMetalView.h"

namespace {

using namespace libzarn;

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kSprites = 2000;
constexpr int kSpriteSize = 64;
constexpr int kAtlasSize = 256;  // 4 x 4 regions of 64 x 64
constexpr int kPanels = 4;
constexpr int kSpritesPerPanel = 125;  // a quarter of the sprites are clipped by their panel

// One sprite of the scene, as both renderers see it.
struct SSprite {
    int x = 0;
    int y = 0;
    int region = 0;      // 0..15
    uint32_t tint = 0;   // 0xAARRGGBB, white for untinted
    int panel = -1;      // the clip panel, -1 for none
};

struct SScene {
    std::vector<uint8_t> atlasRgba;  // straight alpha
    std::vector<SSprite> sprites;    // drawing order; panel sprites last, grouped by panel
    TRect<int> panels[kPanels];
};

const SScene& Scene()
{
    static const SScene scene = [] {
        SScene s;
        uint32_t r = 2463534242u;
        auto next = [&r] {
            r ^= r << 13;
            r ^= r >> 17;
            r ^= r << 5;
            return r;
        };
        s.atlasRgba.resize(size_t(kAtlasSize) * kAtlasSize * 4);
        for (size_t i = 0; i < s.atlasRgba.size(); ++i) {
            // Partial alpha everywhere, so that no pixel takes a transparent or opaque shortcut.
            s.atlasRgba[i] = uint8_t(i % 4 == 3 ? 16 + (next() >> 24) % 224 : next() >> 24);
        }
        for (int p = 0; p < kPanels; ++p)
            s.panels[p] = TRect<int>(40 + p * 310, 420, 40 + p * 310 + 280, 780);
        const uint32_t tints[] = {0xFFFFFFFF, 0xFFFFD080, 0xFFFFFFFF, 0xC080C0FF, 0xFFFFFFFF, 0xFF60FF60};
        for (int i = 0; i < kSprites; ++i) {
            SSprite sprite;
            sprite.region = int(next() % 16);
            sprite.tint = tints[i % 6];
            const int panelIndex = i - (kSprites - kPanels * kSpritesPerPanel);
            if (panelIndex >= 0) {
                // Scattered around the panel so that many sprites cross its edges.
                sprite.panel = panelIndex / kSpritesPerPanel;
                const TRect<int>& panel = s.panels[sprite.panel];
                sprite.x = panel.left - 32 + int(next() % uint32_t(panel.GetWidth()));
                sprite.y = panel.top - 32 + int(next() % uint32_t(panel.GetHeight()));
            } else {
                sprite.x = int(next() % uint32_t(kWidth - kSpriteSize));
                sprite.y = int(next() % uint32_t(kHeight - kSpriteSize));
            }
            s.sprites.push_back(sprite);
        }
        return s;
    }();
    return scene;
}

// ---- the bare loop ------------------------------------------------------------------------------------------------

// x * y / 255, rounded, for bytes.
inline uint32_t MulDiv255(uint32_t x, uint32_t y)
{
    const uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// Two 16-bit lanes (bits 0..15 and 16..31), each divided by 255 with rounding, as bytes in bits 0..7 and 16..23.
inline uint32_t Div255Lanes(uint32_t lanes)
{
    lanes += 0x00800080u;
    return ((lanes + ((lanes >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// The atlas as BGRA words, the frame buffer's own layout, so that the loop below needs no swizzle.
const std::vector<uint32_t>& AtlasWords()
{
    static const std::vector<uint32_t> words = [] {
        const std::vector<uint8_t>& rgba = Scene().atlasRgba;
        std::vector<uint32_t> w(rgba.size() / 4);
        for (size_t i = 0; i < w.size(); ++i)
            w[i] = uint32_t(rgba[i * 4 + 2]) | uint32_t(rgba[i * 4 + 1]) << 8 | uint32_t(rgba[i * 4]) << 16 |
                   uint32_t(rgba[i * 4 + 3]) << 24;
        return w;
    }();
    return words;
}

// One pixel of the blend below, two channels per multiply.
inline uint32_t BlendPixel(uint32_t s, uint32_t d, bool bTinted, uint32_t tint)
{
    if (bTinted)
        s = MulDiv255(s & 0xFF, tint & 0xFF) | MulDiv255((s >> 8) & 0xFF, (tint >> 8) & 0xFF) << 8 |
            MulDiv255((s >> 16) & 0xFF, (tint >> 16) & 0xFF) << 16 | MulDiv255(s >> 24, tint >> 24) << 24;
    const uint32_t a = s >> 24, ia = 255 - a;
    const uint32_t rb = Div255Lanes((s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * ia);
    const uint32_t ag = Div255Lanes(((s >> 8) & 0x00FF00FFu) * a + ((d >> 8) & 0x00FF00FFu) * ia);
    return rb | ag << 8;
}

#if defined(__SSE2__)
// x / 255 with rounding in each 16-bit lane (x at most 255 * 255): ((x + 128) * 257) >> 16.
inline __m128i Div255(__m128i x)
{
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// Two pixels widened to 16-bit lanes: tint, then colour x alpha + destination x (1 - alpha), the latter as
// (s - d) a + 256 d - d modulo 2^16, which is exact because the sum fits 16 bits.
inline __m128i BlendWide(__m128i s, __m128i d, bool bTinted, __m128i tint)
{
    if (bTinted)
        s = Div255(_mm_mullo_epi16(s, tint));
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    return Div255(_mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(s, d), a), _mm_sub_epi16(_mm_slli_epi16(d, 8), d)));
}
#endif

// One row of a sprite: four pixels per step with 128-bit integer vectors (every x86-64 CPU), the rest one by one.
inline void BlendRow(uint32_t* out, const uint32_t* texel, int count, bool bTinted, uint32_t tint)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i tint16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(tint)), zero);
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texel + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        const __m128i lo = BlendWide(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), bTinted, tint16);
        const __m128i hi = BlendWide(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), bTinted, tint16);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < count; ++i)
        out[i] = BlendPixel(texel[i], out[i], bTinted, tint);
}

#if defined(__x86_64__) || defined(__i386__)
#define BENCH_HAS_WIDE_ROWS 1
// The same row eight pixels per step, for CPUs with 256-bit integer vectors (chosen at run time).
__attribute__((target("avx2"))) void BlendRowAvx2(uint32_t* out, const uint32_t* texel, int count, bool bTinted,
                                                   uint32_t tint)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i tint16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(tint)), zero);
    const __m256i c128 = _mm256_set1_epi16(128), c257 = _mm256_set1_epi16(257);
    auto div255 = [&](__m256i x) __attribute__((target("avx2"))) {
        return _mm256_mulhi_epu16(_mm256_add_epi16(x, c128), c257);
    };
    auto blend = [&](__m256i sw, __m256i dw) __attribute__((target("avx2"))) {
        if (bTinted)
            sw = div255(_mm256_mullo_epi16(sw, tint16));
        const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sw, 0xFF), 0xFF);
        return div255(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(sw, dw), a),
                                       _mm256_sub_epi16(_mm256_slli_epi16(dw, 8), dw)));
    };
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texel + i));
        const __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i));
        // Unpacking works within 128-bit halves and packing undoes it in the same order.
        const __m256i lo = blend(_mm256_unpacklo_epi8(sp, zero), _mm256_unpacklo_epi8(dp, zero));
        const __m256i hi = blend(_mm256_unpackhi_epi8(sp, zero), _mm256_unpackhi_epi8(dp, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(lo, hi));
    }
    BlendRow(out + i, texel + i, count - i, bTinted, tint);
}

// Sixteen pixels per step for CPUs with 512-bit byte and word vectors, as the render path's widest loops use.
__attribute__((target("avx2,avx512f,avx512bw"))) void BlendRowAvx512(uint32_t* out, const uint32_t* texel,
                                                                      int count, bool bTinted, uint32_t tint)
{
    const __m512i zero = _mm512_setzero_si512();
    const __m512i tint16 = _mm512_unpacklo_epi8(_mm512_set1_epi32(int(tint)), zero);
    const __m512i c128 = _mm512_set1_epi16(128), c257 = _mm512_set1_epi16(257);
    auto div255 = [&](__m512i x) __attribute__((target("avx2,avx512f,avx512bw"))) {
        return _mm512_mulhi_epu16(_mm512_add_epi16(x, c128), c257);
    };
    auto blend = [&](__m512i sw, __m512i dw) __attribute__((target("avx2,avx512f,avx512bw"))) {
        if (bTinted)
            sw = div255(_mm512_mullo_epi16(sw, tint16));
        const __m512i a = _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(sw, 0xFF), 0xFF);
        return div255(_mm512_add_epi16(_mm512_mullo_epi16(_mm512_sub_epi16(sw, dw), a),
                                       _mm512_sub_epi16(_mm512_slli_epi16(dw, 8), dw)));
    };
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m512i sp = _mm512_loadu_si512(texel + i);
        const __m512i dp = _mm512_loadu_si512(out + i);
        const __m512i lo = blend(_mm512_unpacklo_epi8(sp, zero), _mm512_unpacklo_epi8(dp, zero));
        const __m512i hi = blend(_mm512_unpackhi_epi8(sp, zero), _mm512_unpackhi_epi8(dp, zero));
        _mm512_storeu_si512(out + i, _mm512_packus_epi16(lo, hi));
    }
    BlendRowAvx2(out + i, texel + i, count - i, bTinted, tint);
}
#endif

using BlendRowFn = void (*)(uint32_t*, const uint32_t*, int, bool, uint32_t);

// The widest loop the CPU runs, as the render path picks its span loops.
BlendRowFn BestBlendRow()
{
#if defined(BENCH_HAS_WIDE_ROWS)
    if (__builtin_cpu_supports("avx512bw"))
        return BlendRowAvx512;
    if (__builtin_cpu_supports("avx2"))
        return BlendRowAvx2;
#endif
    return BlendRow;
}

// Source over destination with straight alpha into a BGRA frame buffer, one texel per pixel, clipped to the
// rectangle, the tint multiplied into each texel first.
void BlendSprite(std::vector<uint32_t>& frame, const SSprite& sprite, const TRect<int>& clip)
{
    const int x0 = std::max(sprite.x, clip.left), x1 = std::min(sprite.x + kSpriteSize, clip.right);
    const int y0 = std::max(sprite.y, clip.top), y1 = std::min(sprite.y + kSpriteSize, clip.bottom);
    if (x1 <= x0)
        return;
    const int regionX = (sprite.region % 4) * kSpriteSize, regionY = (sprite.region / 4) * kSpriteSize;
    const bool bTinted = sprite.tint != 0xFFFFFFFFu;
    const std::vector<uint32_t>& atlas = AtlasWords();
    static const BlendRowFn blendRow = BestBlendRow();
    for (int y = y0; y < y1; ++y)
        blendRow(&frame[size_t(y) * kWidth + size_t(x0)],
                 &atlas[size_t(regionY + y - sprite.y) * kAtlasSize + size_t(regionX + x0 - sprite.x)], x1 - x0,
                 bTinted, sprite.tint);
}

void BareFrame(std::vector<uint32_t>& frame)
{
    const SScene& scene = Scene();
    std::fill(frame.begin(), frame.end(), 0u);
    const TRect<int> screen(0, 0, kWidth, kHeight);
    for (const SSprite& sprite : scene.sprites)
        BlendSprite(frame, sprite, sprite.panel < 0 ? screen : scene.panels[sprite.panel]);
}

// ---- the framework path -------------------------------------------------------------------------------------------

// An image-like display object: its quad fitted to an atlas region and drawn through the render support.
class CBenchSprite : public CDisplayObject {
public:
    static std::shared_ptr<CBenchSprite> Make(const SSprite& sprite, const std::shared_ptr<ITexture>& spRegion)
    {
        std::shared_ptr<CBenchSprite> sp(new CBenchSprite());
        sp->SetPos(sprite.x, sprite.y);
        sp->SetSize(kSpriteSize, kSpriteSize);
        sp->SetColor(SColor(sprite.tint));
        sp->m_spTexture = spRegion;
        sp->SetupDefaultTextureCoordinates(nullptr);
        spRegion->AdjustVertexData(sp->m_vertexData, 0, 4, 0);
        return sp;
    }
    void Render(CRenderSupport* pSupport, float parentAlpha) override
    {
        pSupport->AddQuadBatch(this, parentAlpha, m_spTexture);
    }

private:
    CBenchSprite() = default;
    std::shared_ptr<ITexture> m_spTexture;
};

// The window, its drivers, the render support and the display objects of the scene, made once.
struct SFrameworkScene {
    SFrameworkScene()
    {
        bReady = drivers.bReady;
        if (!bReady)
            return;
        const SScene& scene = Scene();
        atlas = shared->AddTexture(scene.atlasRgba.data(), kAtlasSize, kAtlasSize, ECF_A8R8G8B8, false, false, false,
                                   false);
        bReady = bool(atlas);
        if (!bReady)
            return;
        std::vector<std::shared_ptr<ITexture>> regions;
        for (int i = 0; i < 16; ++i) {
            const int x = (i % 4) * kSpriteSize, y = (i / 4) * kSpriteSize;
            regions.push_back(CTexture::CreateFromTexture(
                atlas, TRect<int>(x, y, x + kSpriteSize, y + kSpriteSize), TRect<int>(), false));
        }
        for (const SSprite& sprite : scene.sprites)
            sprites.push_back(CBenchSprite::Make(sprite, regions[size_t(sprite.region)]));
        support = std::make_unique<CRenderSupport>(driver);
    }

    // One frame as the window's render thread draws it; false when no frame could be started.
    bool DrawFrame() { return Encode() && Rasterise(); }

    // The part of a frame the window draws while it holds its stages' lock: the display objects' draws, recorded.
    bool Encode()
    {
        if (!driver->BeginScene(false, false, false))
            return false;
        CRenderSupport& s = *support;
        s.StartRender();
        s.UpdateViewPort(TRect<int>(0, 0, kWidth, kHeight), true);
        s.SetOrtho(0, 0, kWidth, kHeight);
        const SScene& scene = Scene();
        int openPanel = -1;
        for (size_t i = 0; i < sprites.size(); ++i) {
            const int panel = scene.sprites[i].panel;
            if (panel != openPanel) {
                if (openPanel >= 0)
                    s.PopCliRect();
                if (panel >= 0)
                    s.PushClipRect(scene.panels[panel], true, false);
                openPanel = panel;
            }
            s.PushMatrix();
            s.TransformMatrix(sprites[i].get());
            sprites[i]->Render(&s, 1.0f);
            s.PopMatrix();
        }
        if (openPanel >= 0)
            s.PopCliRect();
        s.FinishQuadBatch();
        return true;
    }

    // The rest, after the lock: the frame's passes run and its drawable is presented.
    bool Rasterise() { return driver->EndScene(); }

    // Places the first sprite dx pixels right of its place in the scene.
    void PlaceFirstSprite(int dx)
    {
        const SSprite& first = Scene().sprites.front();
        sprites.front()->SetPos(first.x + dx, first.y);
    }

    // Shows the newest presented frame, as the window does, and frees the layer's mailbox slot for the next.
    void ShowFrame() { driver->GetView()->GetMetalLayer()->LatchPendingFrame(); }

    // The newest presented frame as BGRA words, or nothing.
    std::optional<std::vector<uint32_t>> LatchFrame()
    {
        auto frame = driver->GetView()->GetMetalLayer()->LatchPendingFrame();
        if (!frame || !frame->texture)
            return std::nullopt;
        const std::vector<uint8_t> bytes = frame->texture->CopyPixels();
        std::vector<uint32_t> words(bytes.size() / 4);
        std::memcpy(words.data(), bytes.data(), words.size() * 4);
        return words;
    }

    ~SFrameworkScene()
    {
        support.reset();
        sprites.clear();
        atlas.reset();
    }

    ktvbench::CBenchHeadlessDrivers drivers{kWidth, kHeight};
    CVideoDriverMetal* shared = drivers.shared.get();
    CVideoDriverMetal* driver = drivers.driver.get();
    std::shared_ptr<ITexture> atlas;
    std::vector<std::shared_ptr<CBenchSprite>> sprites;
    std::unique_ptr<CRenderSupport> support;
    bool bReady = false;
};

// Made on first use and destroyed at the end of main, before the stand-in's own statics go.
std::unique_ptr<SFrameworkScene> g_upScene;

SFrameworkScene& FrameworkScene()
{
    if (!g_upScene)
        g_upScene = std::make_unique<SFrameworkScene>();
    return *g_upScene;
}

int64_t g_llDrawCalls = 0;

void BM_RenderSupportLobbyFrame(benchmark::State& state)
{
    SFrameworkScene& scene = FrameworkScene();
    if (!scene.bReady) {
        state.SkipWithError("the Metal driver could not be set up");
        return;
    }
    for (auto _ : state) {
        if (!scene.DrawFrame()) {
            state.SkipWithError("no frame");
            return;
        }
        scene.ShowFrame();
    }
    g_llDrawCalls = scene.support->GetDrawCount();
    state.counters["draws"] = double(g_llDrawCalls);
    state.SetItemsProcessed(state.iterations() * kSprites);
}

void BM_BareBlendLoop(benchmark::State& state)
{
    std::vector<uint32_t> frame(size_t(kWidth) * kHeight);
    for (auto _ : state) {
        BareFrame(frame);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}

// The CPU time the process has used, in seconds: the frame's work runs on this thread alone, and a busy machine's
// other programs do not count against it as they do against the time on the clock.
double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// An idle window's frame, the scene unchanged since the last one, against a frame with one sprite moved (both with
// the stand-in's frame reuse on, as the client runs), in CPU time on alternate turns: x_bare is the unchanged
// frame's time over the moving one's.
void BM_UnchangedLobbyFrame(benchmark::State& state)
{
    SFrameworkScene& scene = FrameworkScene();
    if (!scene.bReady) {
        state.SkipWithError("the Metal driver could not be set up");
        return;
    }
    standin::gpu::SetFrameReuseEnabled(true);
    bool bOk = true;
    auto frame = [&] {
        bOk = scene.DrawFrame() && bOk;
        scene.ShowFrame();
    };
    // Untimed: the sprite back in its place and every drawable of the mailbox holding the unchanged frame, as in a
    // window that has stayed the same for a few frames.
    auto settle = [&] {
        scene.PlaceFirstSprite(0);
        for (int i = 0; i < 3; ++i)
            frame();
    };
    settle();
    int step = 0;
    auto moved = [&] {
        // A place not drawn before, so that no drawable already holds the frame.
        scene.PlaceFirstSprite(1 + step++ % 512);
        frame();
    };
    double dUnchanged = 0;
    double dMoved = 0;
    bool bMovedFirst = true;
    for (auto _ : state) {
        const double t0 = ProcessCpuSeconds();
        bMovedFirst ? moved() : frame();
        const double t1 = ProcessCpuSeconds();
        settle();
        const double t2 = ProcessCpuSeconds();
        bMovedFirst ? frame() : moved();
        const double t3 = ProcessCpuSeconds();
        settle();
        dMoved += bMovedFirst ? t1 - t0 : t3 - t2;
        dUnchanged += bMovedFirst ? t3 - t2 : t1 - t0;
        state.SetIterationTime(bMovedFirst ? t3 - t2 : t1 - t0);
        bMovedFirst = !bMovedFirst;
    }
    state.counters["x_bare"] = dMoved > 0 ? dUnchanged / dMoved : 0;
    standin::gpu::SetFrameReuseEnabled(false);
    if (!bOk)
        state.SkipWithError("no frame");
}

// The longest hold of the stages' lock in a frame (the encoding of the scene's draws) against the rasterisation of
// the same frame, which runs after the lock is released; every frame rasterised in full.
void BM_StageLockHoldOverRasterisation(benchmark::State& state)
{
    SFrameworkScene& scene = FrameworkScene();
    if (!scene.bReady) {
        state.SkipWithError("the Metal driver could not be set up");
        return;
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> vecRatios;
    double dHold = 0;
    double dRaster = 0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        const bool bEncoded = scene.Encode();
        const Clock::time_point t1 = Clock::now();
        const bool bRasterised = bEncoded && scene.Rasterise();
        const Clock::time_point t2 = Clock::now();
        scene.ShowFrame();
        if (!bRasterised) {
            state.SkipWithError("no frame");
            return;
        }
        const double dFrameHold = std::chrono::duration<double>(t1 - t0).count();
        const double dFrameRaster = std::chrono::duration<double>(t2 - t1).count();
        dHold += dFrameHold;
        dRaster += dFrameRaster;
        vecRatios.push_back(dFrameHold / dFrameRaster);
        state.SetIterationTime(dFrameHold + dFrameRaster);
    }
    // Each frame's hold over its own rasterisation: the median frame's (a preempted frame says nothing about the
    // split), the largest, and the totals' ratio.
    std::sort(vecRatios.begin(), vecRatios.end());
    state.counters["x_bare"] = vecRatios.empty() ? 0 : vecRatios[vecRatios.size() / 2];
    state.counters["largest"] = vecRatios.empty() ? 0 : vecRatios.back();
    state.counters["total_ratio"] = dRaster > 0 ? dHold / dRaster : 0;
}

BENCHMARK(BM_RenderSupportLobbyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareBlendLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnchangedLobbyFrame)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_StageLockHoldOverRasterisation)->Unit(benchmark::kMillisecond)->UseManualTime();

// Console output as usual, keeping each benchmark's time per iteration (the median when repeated) and its ratio.
class RatioReporter : public ktvbench::CRatioReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs) {
            const std::string name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                m_medians[name] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration)
                m_times[name] = r.GetAdjustedRealTime();
        }
        CRatioReporter::ReportRuns(runs);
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

// Mean and largest per-channel difference between the two pictures of the frame: both renderers draw the same scene.
void PrintPictureDifference()
{
    SFrameworkScene& scene = FrameworkScene();
    if (!scene.bReady || !scene.DrawFrame())
        return;
    const std::optional<std::vector<uint32_t>> drawn = scene.LatchFrame();
    std::vector<uint32_t> bare(size_t(kWidth) * kHeight);
    BareFrame(bare);
    if (!drawn || drawn->size() != bare.size())
        return;
    double sum = 0;
    int largest = 0;
    for (size_t i = 0; i < bare.size(); ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            const int d = std::abs(int(((*drawn)[i] >> shift) & 0xFF) - int((bare[i] >> shift) & 0xFF));
            sum += d;
            largest = std::max(largest, d);
        }
    }
    std::printf("pictures: mean channel difference %.3f, largest %d (render support vs bare loop)\n",
                sum / double(bare.size() * 4), largest);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The scene repeats from frame to frame: the frame's own cost is measured with every frame rasterised.
    standin::gpu::SetFrameReuseEnabled(false);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios({{"BM_UnchangedLobbyFrame", 0.05}, {"BM_StageLockHoldOverRasterisation", 0.10}});
    const double frame = reporter.Time("BM_RenderSupportLobbyFrame");
    const double bare = reporter.Time("BM_BareBlendLoop");
    if (frame > 0 && bare > 0) {
        std::printf("lobby frame through the render support: %.2f ms, %lld draw calls; bare blend loop: %.2f ms\n",
                    frame, static_cast<long long>(g_llDrawCalls), bare);
        std::printf("render support / bare loop: %.2fx (goal: within 1.5x, %s); frame budget used: %.0f%% of 33 ms\n",
                    frame / bare, frame / bare <= 1.5 ? "met" : "MISSED", frame / 33.0 * 100.0);
        // Both run on this one thread; past a quarter of the budget the rasteriser would need more than one.
        std::printf("frame on one thread: %.2f ms, %s a quarter of the 33 ms budget (8.25 ms)\n", frame,
                    frame <= 33.0 / 4 ? "within" : "over");
    }
    PrintPictureDifference();
    g_upScene.reset();
    benchmark::Shutdown();
    return 0;
}
