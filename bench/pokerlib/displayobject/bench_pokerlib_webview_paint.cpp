// The web view's paint path at 1280 x 800: a page paint copied under the paint lock and its in-place texture update
// in the next render, against a bare copy into a preallocated buffer and the driver's update of a preallocated
// texture (goal 1.5x); a frame with no new pixels against a plain image quad of the same texture (goal 1.2x); and a
// size change, which re-creates the texture, measured apart against the same bare copy and update (no goal). All on
// the in-memory test driver, timed turn about in one loop.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/GPUProgramNames.h"
#include "pokerlib/displayobject/webview/CPokerWebView.h"
#include "pokerlib/tests/displayobject/webview/support/CPageTextureDriver.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

struct SScene {
    ktvpokertest::CPageTextureDriver driver;
    libzarn::CRenderSupport support{&driver};
    std::shared_ptr<ktvpokerlib::CPokerWebView> spView =
        std::static_pointer_cast<ktvpokerlib::CPokerWebView>(ktvpokerlib::CPokerWebView::Create());
    std::vector<uint8_t> vecPage = std::vector<uint8_t>(size_t(kWidth) * kHeight * 4, 0x5A);
    std::vector<uint8_t> vecStaging = std::vector<uint8_t>(vecPage.size());
    std::shared_ptr<libzarn::ITexture> spBare;

    SScene()
    {
        spView->Layout(0, 0, kWidth, kHeight);
        spBare = driver.AddTexture(vecPage.data(), kWidth, kHeight, libzarn::ECF_B8G8R8A8, false, false, false, false);
        Draw(*spView);
    }
    void Draw(libzarn::IDisplayObject& object)
    {
        support.StartRender();
        object.Render(&support, 1.0f);
        support.FinishQuadBatch();
    }
    void Paint(int nWidth)
    {
        spView->OnBrowserClientPaint(vecPage.data(), nWidth, kHeight);
        Draw(*spView);
    }
    void Bare()
    {
        std::memcpy(vecStaging.data(), vecPage.data(), vecPage.size());
        spBare->UpdateTextureContext(vecStaging.data());
        benchmark::DoNotOptimize(vecStaging.data());
    }
};

void PaintAndUpload(benchmark::State& state)
{
    SScene scene;
    scene.Paint(kWidth);
    ktvbench::RunPaired(state, [&] { scene.Paint(kWidth); }, [&] { scene.Bare(); });
}

void FrameWithoutNewPixels(benchmark::State& state)
{
    SScene scene;
    scene.Paint(kWidth);
    std::shared_ptr<libzarn::CImage> spImage = libzarn::CImage::Create();
    spImage->SetTexture(scene.spBare);
    spImage->Layout(0, 0, kWidth, kHeight);
    ktvbench::RunPaired(state, [&] { scene.Draw(*scene.spView); }, [&] { scene.Draw(*spImage); });
}

void SizeChange(benchmark::State& state)
{
    SScene scene;
    int nWidth = kWidth;
    ktvbench::RunPaired(state, [&] {
        nWidth = nWidth == kWidth ? kWidth - 1 : kWidth;
        scene.Paint(nWidth);
    }, [&] { scene.Bare(); });
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("webview/paint_and_upload", PaintAndUpload)->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("webview/frame_without_new_pixels", FrameWithoutNewPixels)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("webview/size_change", SizeChange)->UseManualTime()->Unit(benchmark::kMicrosecond);
    return ktvbench::RunAndReport(argc, argv,
                                  {{"webview/paint_and_upload", 1.5},
                                   {"webview/frame_without_new_pixels", 1.2},
                                   {"webview/size_change", 0}});
}
