// The 2,000-sprite lobby scene of the render-support benchmark built from images: 64 x 64 sprites from 16 regions of
// one atlas, some tinted, drawn through the render support on the headless Metal driver into 1280 x 800. The bare
// baseline of the same run draws the same scene from plain textured quads (display objects whose quads were fitted to
// their regions once), each drawn with the render pass every display object runs (its hooks before and after its
// children; a leaf has no clip, mask or fill to wrap). Timed static, and with every image (and every plain quad) given
// a new colour every frame. The static scene: beside the quads both sides store, an image checks its texture is valid
// (a region asks its atlas), checks the driver it draws with and picks its program (plain or black-and-white), work an
// image must do and a plain quad does not. The plain quads first drew their quad alone, skipping the render pass the
// images run as every display object does (profiled with perf, the static scene: the pass 1.4 % of the run, its leaf
// test reading fields no quad store reads); measured 1.12-1.14x against those, 1.06-1.07x against quads that run the
// pass. Earlier, 1.12-1.13x at load 15-28 while the fields a draw reads lay scattered over the image's many cache lines
// and the held-texture draw shared one long function with the refresh by name and the parts; the fields of the leaf's
// test (children, fill, clip, mask) now share the cache line of the blend function the batch reads (1.16x before that,
// 1.12-1.14x after).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include <standin/app.h>
#include <standin/gpu/MetalLayer.h>
#include <standin/headless.h>
#include <standin/ui/Application.h>
#include <standin/ui/Window.h>

#include "bench/PairedRatio.h"
#include "bench/support/CBenchHeadlessDrivers.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/events/CEventDispatcher.h"
#include "framework/platform/metal/CVideoDriverMetal.h"
#include "framework/platform/metal/INativeWindowHandle.h"
#include "framework/platform/metal/LibZarneloMetalView.h"
#include "framework/render/BuiltInGPUPrograms.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/CTexture.h"
#include "framework/window/IWindow.h"

namespace {

using namespace libzarn;

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kSprites = 2000;
constexpr int kSpriteSize = 64;
constexpr int kAtlasSize = 256;

// A plain textured quad fitted to its region once: what the render-support benchmark draws.
class CPlainSprite : public CDisplayObject {
public:
    static std::shared_ptr<CPlainSprite> Make(int x, int y, uint32_t tint, const std::shared_ptr<ITexture>& region)
    {
        std::shared_ptr<CPlainSprite> sp(new CPlainSprite());
        sp->SetPos(x, y);
        sp->SetSize(kSpriteSize, kSpriteSize);
        sp->SetColor(SColor(tint));
        sp->m_spTexture = region;
        sp->SetupDefaultTextureCoordinates(nullptr);
        region->AdjustVertexData(sp->m_vertexData, 0, 4, 0);
        return sp;
    }
    void Render(CRenderSupport* support, float alpha) override
    {
        support->AddQuadBatch(this, alpha, m_spTexture);
        CDisplayObject::Render(support, alpha);
    }

private:
    CPlainSprite() = default;
    std::shared_ptr<ITexture> m_spTexture;
};

struct SImageScene {
    SImageScene()
    {
        bReady = drivers.bReady;
        if (!bReady)
            return;
        std::vector<uint8_t> atlasPixels(size_t(kAtlasSize) * kAtlasSize * 4);
        for (size_t p = 0; p < atlasPixels.size(); p += 4) {
            atlasPixels[p] = uint8_t(p / 4 % kAtlasSize);
            atlasPixels[p + 1] = uint8_t(p / 4 / kAtlasSize);
            atlasPixels[p + 2] = 128;
            atlasPixels[p + 3] = uint8_t(p % 7 == 0 ? 128 : 255);
        }
        atlas = shared->AddTexture(atlasPixels.data(), kAtlasSize, kAtlasSize, ECF_A8R8G8B8, false, false, false,
                                   false);
        bReady = bool(atlas);
        if (!bReady)
            return;
        for (int i = 0; i < 16; ++i) {
            const int x = (i % 4) * kSpriteSize, y = (i / 4) * kSpriteSize;
            regions.push_back(CTexture::CreateFromTexture(
                atlas, TRect<int>(x, y, x + kSpriteSize, y + kSpriteSize), TRect<int>(), false));
        }
        uint32_t seed = 7;
        for (int i = 0; i < kSprites; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const int x = int(seed % (kWidth - kSpriteSize));
            seed = seed * 1664525u + 1013904223u;
            const int y = int(seed % (kHeight - kSpriteSize));
            const uint32_t tint = i % 5 == 0 ? 0xFFFFC080u : 0xFFFFFFFFu;
            const auto& region = regions[size_t(i % 16)];
            plain.push_back(CPlainSprite::Make(x, y, tint, region));
            auto image = CImage::Create();
            image->SetPos(x, y);
            image->SetSize(kSpriteSize, kSpriteSize);
            image->SetTexture(region);
            image->SetColor(SColor(tint));
            images.push_back(image);
        }
        support = std::make_unique<CRenderSupport>(driver);
    }
    ~SImageScene()
    {
        support.reset();
        images.clear();
        plain.clear();
        regions.clear();
        atlas.reset();
    }

    template <typename Objects>
    void Draw(const Objects& objects)
    {
        if (!driver->BeginScene(false, false, false))
            return;
        CRenderSupport& s = *support;
        s.StartRender();
        s.UpdateViewPort(TRect<int>(0, 0, kWidth, kHeight), true);
        s.SetOrtho(0, 0, kWidth, kHeight);
        for (const auto& object : objects) {
            s.PushMatrix();
            s.TransformMatrix(object.get());
            object->Render(&s, 1.0f);
            s.PopMatrix();
        }
        s.FinishQuadBatch();
        driver->EndScene();
        auto frame = driver->GetView()->GetMetalLayer()->LatchPendingFrame();
        if (keepPixels && frame && frame->texture)
            lastPixels = frame->texture->CopyPixels();
    }

    // How many bytes of the two pictures differ.
    size_t PictureDifference()
    {
        keepPixels = true;
        Draw(images);
        const std::vector<uint8_t> drawnImages = lastPixels;
        Draw(plain);
        keepPixels = false;
        size_t differing = drawnImages.size() == lastPixels.size() ? 0 : lastPixels.size() + 1;
        for (size_t i = 0; i < drawnImages.size() && i < lastPixels.size(); ++i)
            differing += drawnImages[i] != lastPixels[i] ? 1 : 0;
        return differing;
    }

    ktvbench::CBenchHeadlessDrivers drivers{kWidth, kHeight};
    CVideoDriverMetal* shared = drivers.shared.get();
    CVideoDriverMetal* driver = drivers.driver.get();
    std::shared_ptr<ITexture> atlas;
    std::vector<std::shared_ptr<ITexture>> regions;
    std::vector<std::shared_ptr<CPlainSprite>> plain;
    std::vector<std::shared_ptr<CImage>> images;
    std::unique_ptr<CRenderSupport> support;
    bool bReady = false;
    bool keepPixels = false;
    std::vector<uint8_t> lastPixels;
};

std::unique_ptr<SImageScene> g_upScene;

SImageScene& Scene()
{
    if (!g_upScene)
        g_upScene = std::make_unique<SImageScene>();
    return *g_upScene;
}

void BM_ImageSceneStatic(benchmark::State& state)
{
    SImageScene& s = Scene();
    if (!s.bReady) {
        state.SkipWithError("no driver");
        return;
    }
    ktvbench::RunPaired(state, [&] { s.Draw(s.images); }, [&] { s.Draw(s.plain); });
}
BENCHMARK(BM_ImageSceneStatic)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ImageSceneRecoloured(benchmark::State& state)
{
    SImageScene& s = Scene();
    if (!s.bReady) {
        state.SkipWithError("no driver");
        return;
    }
    // Both sides take the same new colours every frame: a side drawing what it drew before would let the stand-in
    // GPU keep its last picture, which a recoloured scene never can.
    uint32_t frame = 0, bareFrame = 0;
    const auto colour = [](uint32_t n, size_t i) { return SColor(0xFF000000u | ((n + uint32_t(i)) * 2654435761u >> 8)); };
    ktvbench::RunPaired(
        state,
        [&] {
            ++frame;
            for (size_t i = 0; i < s.images.size(); ++i)
                s.images[i]->SetColor(colour(frame, i));
            s.Draw(s.images);
        },
        [&] {
            ++bareFrame;
            for (size_t i = 0; i < s.plain.size(); ++i)
                s.plain[i]->SetColor(colour(bareFrame, i));
            s.Draw(s.plain);
        });
}
BENCHMARK(BM_ImageSceneRecoloured)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Compared before the recoloured runs change the images' colours.
    if (Scene().bReady) {
        const size_t nDiffering = Scene().PictureDifference();
        std::printf("pictures: %zu bytes differ between the images and the plain quads (goal: 0, %s)\n", nDiffering,
                    nDiffering == 0 ? "met" : "MISSED");
    }
    const int result =
        ktvbench::RunAndReport(argc, argv, {{"BM_ImageSceneStatic", 1.10}, {"BM_ImageSceneRecoloured", 1.25}});
    g_upScene.reset();
    return result;
}
