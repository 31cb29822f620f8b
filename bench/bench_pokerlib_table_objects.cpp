// The table objects' per-frame work against bare baselines in the same run:
// - 36 running turn timers (four tables of nine seats) advanced one 33 ms frame on a manual steady clock: the share
//   of the time-out, the consumed pixels, the quad with its texture coordinates and the colour between three stops,
//   against a bare loop of the same integer and float arithmetic writing the same four vertices (goal 3x);
// - four tables' running turn timer and two circle progress bars (plain 96 x 96 at ratio 0.6, gradient 96 x 96
//   without texture) drawn on the headless Metal driver into 1024 x 768, against the same twelve rectangles drawn as
//   images through the render support's batch (goal 1.5x: each bar flushes the batch and draws once).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/PairedRatio.h"
#include "bench/support/CBenchHeadlessDrivers.h"
#include <standin/gpu/MetalLayer.h>

#include "framework/displayobj/images/CImage.h"
#include "framework/platform/metal/LibZarneloMetalView.h"
#include "framework/render/CRenderSupport.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/displayobject/CCircleFreeShapeGradientProgressBar.h"
#include "pokerlib/displayobject/CCircleProgressBar.h"
#include "pokerlib/platform/metal/shaders/PokerLibShaders.h"
#include "framework/tests/render/support/CTestTexture.h"
#include "framework/tests/support/CManualClock.h"
#include "pokerlib/displayobject/CKtvPokerPlayerTurnTimer.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

constexpr int kTimers = 36;
constexpr int kWidth = 200;
constexpr int kHeight = 24;
// Has to equal border_width in kDefinition: the timers read the border from there and SBare from
// here, and the two must do the same arithmetic.
constexpr int kBorder = 4;
constexpr long long kTimeoutMs = 30000;
constexpr long long kFrameMs = 33;

// The colours are ARGB values in decimal: 4278255360 is 0xFF00FF00, 4294967040 is 0xFFFFFF00 and
// 4294901760 is 0xFFFF0000, or green, yellow and red. SBare::Frame repeats them as its stops.
constexpr const char* kDefinition = R"({"border_width": 4, "color_bar": [
    {"ratio": 0.0, "color": 4278255360}, {"ratio": 0.5, "color": 4294967040}, {"ratio": 1.0, "color": 4294901760}]})";

CKtvVariant Definition()
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(kDefinition, static_cast<int>(std::char_traits<char>::length(kDefinition)),
                                               {}, {});
    parser.ParseJson(value);
    return value;
}

// Timers under test, all reading one manual clock, so that time moves by the same amount in each
// run whatever the machine does. They are updated but not drawn, so a plain test texture is enough
// and no driver is needed.
struct STimers {
    STimers()
    {
        std::vector<unsigned char> pixels(256 * 24 * 4, 0xFF);
        auto spTexture = std::make_shared<libzarn::test::CTestTexture>(
            libzarn::TSize<int>(256, 24), std::vector<std::vector<unsigned char>>{pixels}, true, false, false);
        const CKtvVariant definition = Definition();
        for (int i = 0; i < kTimers; ++i) {
            auto spTimer = CKtvPokerPlayerTurnTimer::Create();
            spTimer->SetPropertiesAsVariant(definition);
            spTimer->SetTexture(spTexture);
            spTimer->SetSize(kWidth, kHeight);
            spTimer->SetClock(spClock);
            // Alternating sides run both mirrored cases of the quad, 18 timers each; SBare uses
            // the same odd and even split.
            spTimer->SetPlayerAlign(i % 2 ? PLAYER_TURN_TIMER_ALIGN_RIGHT : PLAYER_TURN_TIMER_ALIGN_LEFT);
            spTimer->SetTimeout(kTimeoutMs);
            spTimer->StartTimer();
            // Seats started at different moments of their turns.
            spClock->AdvanceMs(kTimeoutMs / kTimers);
            vecTimers.push_back(std::move(spTimer));
        }
    }
    void Frame()
    {
        spClock->AdvanceMs(kFrameMs);
        for (const auto& spTimer : vecTimers) {
            // A timer that has run out is started again, so the load does not fade away however
            // many frames the benchmark takes.
            if (!spTimer->IsRunning())
                spTimer->StartTimer();
            spTimer->UpdateFrame(kFrameMs);
        }
    }

    std::shared_ptr<ktvtest::CManualClock> spClock = std::make_shared<ktvtest::CManualClock>();
    std::vector<std::shared_ptr<CKtvPokerPlayerTurnTimer>> vecTimers;
};

// The same work written out: elapsed time, ratio, pixels, quad, texture coordinates and colour per timer.
struct SBare {
    struct STimer {
        long long llAnchor = 0;
        bool bRight = false;
        float ratio = 0;
        float vertices[4][8] = {};
    };
    SBare()
    {
        for (int i = 0; i < kTimers; ++i) {
            timers[i].llAnchor = llNow;
            timers[i].bRight = i % 2 != 0;
            llNow += kTimeoutMs / kTimers;
        }
    }
    // Blends two colour channels, e running from 0 to 1, and rounds to the nearest whole value:
    // from 0 to 255 at 0.5 is 127.5, which gives 128. The values become doubles before the
    // subtraction, because b - a in unsigned arithmetic would wrap where a channel falls.
    static uint32_t Channel(uint32_t a, uint32_t b, double e)
    {
        const double v = double(a) + e * (double(b) - double(a));
        return v <= 0 ? 0 : v >= 255 ? 255 : uint32_t(std::floor(v + 0.5));
    }
    void Frame()
    {
        llNow += kFrameMs;
        // The time is used up along a path of 208 pixels: 200 - 4 = 196 along the bar up to the
        // far border, then 12, half the height, over that border.
        const long long Lh = kWidth - kBorder, L = Lh + kHeight / 2;
        const uint32_t stops[3] = {0xFF00FF00u, 0xFFFFFF00u, 0xFFFF0000u};
        for (STimer& t : timers) {
            float ratio = float(llNow - t.llAnchor) / float(kTimeoutMs);
            // A turn that is over starts again in the same frame. A ratio of exactly 1 is still
            // worked out and gives a quad of no height.
            if (ratio > 1.0f) {
                t.llAnchor = llNow;
                ratio = 0;
            }
            t.ratio = ratio;
            // Pixels used up, rounded to the nearest and held at the end of the path. At ratio 0.5
            // that is 104, which leaves x 104 to 200 on a left timer and 0 to 96 on a right one.
            const long long n = std::min(L, static_cast<long long>(std::floor(double(L) * ratio + 0.5)));
            long long x0 = 0, x1 = kWidth, y0 = 0, y1 = kHeight;
            if (n <= Lh) {
                (t.bRight ? x1 : x0) = t.bRight ? kWidth - n : n;
            } else {
                x0 = t.bRight ? 0 : kWidth - kBorder;
                x1 = t.bRight ? kBorder : kWidth;
                // Within the border the quad closes from above and below at once. For n = 202, y
                // runs from 6 to 18; for n = 208 both are 12 and nothing is left.
                y0 = n - Lh;
                y1 = kHeight - y0;
            }
            // Picks the pair of stops and the place between them. Ratio 0.75 lies in the second
            // half with e = 0.5, so green falls from 255 to 128 and the colour is 0xFFFF8000.
            const int i = ratio <= 0.5f ? 0 : 1;
            const double e = (double(ratio) - 0.5 * i) / 0.5;
            uint32_t color = 0xFF000000u;
            for (int shift : {16, 8, 0})
                color |= Channel((stops[i] >> shift) & 0xFF, (stops[i + 1] >> shift) & 0xFF, e) << shift;
            // Bit 0 of the vertex number picks x and bit 1 picks y, and ys starts with the lower
            // edge, so the order is bottom left, bottom right, top left, top right.
            const long long xs[2] = {x0, x1}, ys[2] = {y1, y0};
            for (int v = 0; v < 4; ++v) {
                float* out = t.vertices[v];
                out[0] = float(xs[v & 1]);
                out[1] = float(ys[v >> 1]);
                // Texture coordinates are the position as a share of the full size, so a shorter
                // bar shows a cut picture and not a squeezed one.
                out[2] = float(double(xs[v & 1]) / kWidth);
                out[3] = float(double(ys[v >> 1]) / kHeight);
                out[4] = float((color >> 16) & 0xFF) / 255.0f;
                out[5] = float((color >> 8) & 0xFF) / 255.0f;
                out[6] = float(color & 0xFF) / 255.0f;
                out[7] = 1.0f;
            }
        }
        // Marks the vertices as used; nothing else reads them, and the compiler could otherwise
        // drop the arithmetic.
        benchmark::DoNotOptimize(timers);
    }

    // The start value has no effect, as the code uses differences from the anchors alone.
    long long llNow = 1'000'000;
    STimer timers[kTimers];
};

void TurnTimers(benchmark::State& state)
{
    STimers subject;
    SBare bare;
    ktvbench::RunPaired(state, [&] { subject.Frame(); }, [&] { bare.Frame(); });
}

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// The library's shader functions and the bars' programs, registered before the drivers start.
bool RegisterPrograms()
{
    ktvpokerlib::metalshaders::RegisterPokerLibShaderLibrary(ktvpokerlib::CKtvPokerLibApp::SHADER_LIBRARY_NAME);
    // The second program is not registered if the first fails; the result ends up in bRegistered,
    // which TableBars checks.
    return ktvpokerlib::CCircleProgressBar::RegisterGPUProgram() &&
           ktvpokerlib::CCircleFreeShapeGradientProgressBar::RegisterGPUProgram();
}

struct STableFrame {
    STableFrame()
    {
        bReady = drivers.bReady;
        if (!bReady)
            return;
        // One white buffer of 256 x 256 pixels serves both textures, as each needs fewer bytes
        // than it holds.
        std::vector<unsigned char> white(256 * 256 * 4, 0xFF);
        auto bar = drivers.shared->AddTexture(white.data(), 256, 24, libzarn::ECF_A8R8G8B8, true, false, false, false);
        auto ring = drivers.shared->AddTexture(white.data(), 128, 128, libzarn::ECF_A8R8G8B8, true, false, false, false);
        bReady = bar && ring;
        const CKtvVariant definition = Definition();
        for (int table = 0; table < 4 && bReady; ++table) {
            // The four tables fill the quarters of the 1024 x 768 screen; table 3 starts at 512,
            // 384. Here the clock stands still during setup, so the four timers run in step.
            const int ox = (table % 2) * 512, oy = (table / 2) * 384;
            auto spTimer = CKtvPokerPlayerTurnTimer::Create();
            spTimer->SetPropertiesAsVariant(definition);
            spTimer->SetTexture(bar);
            spTimer->SetPos(ox + 100, oy + 300);
            spTimer->SetSize(kWidth, kHeight);
            spTimer->SetClock(spClock);
            spTimer->SetTimeout(kTimeoutMs);
            spTimer->StartTimer();
            timers.push_back(spTimer);
            auto spPlain = ktvpokerlib::CCircleProgressBar::Create();
            spPlain->SetTexture(ring);
            spPlain->SetPos(ox + 20, oy + 20);
            spPlain->SetSize(96, 96);
            spPlain->SetProgressRatio(0.6f);
            auto spGradient = ktvpokerlib::CCircleFreeShapeGradientProgressBar::Create();
            spGradient->SetPos(ox + 140, oy + 20);
            spGradient->SetSize(96, 96);
            spGradient->SetGradientColor(0xFFFF0000u);
            spGradient->SetEndAngle(270.0f);
            spGradient->SetProgressRatio(0.75f);
            objects.insert(objects.end(), {spTimer, spPlain, spGradient});
            // The places and sizes of the timer and the two bars once more, for images that cover
            // the same pixels. A change to a position or size above has to be made here too.
            const libzarn::TRect<int> rects[3] = {{ox + 100, oy + 300, ox + 100 + kWidth, oy + 300 + kHeight},
                                                  {ox + 20, oy + 20, ox + 116, oy + 116},
                                                  {ox + 140, oy + 20, ox + 236, oy + 116}};
            for (int k = 0; k < 3; ++k) {
                auto spImage = libzarn::CImage::Create();
                spImage->SetTexture(k == 0 ? bar : ring);
                spImage->SetPos(rects[k].left, rects[k].top);
                spImage->SetSize(rects[k].GetWidth(), rects[k].GetHeight());
                sprites.push_back(spImage);
            }
        }
        support = std::make_unique<libzarn::CRenderSupport>(drivers.driver.get());
    }
    ~STableFrame()
    {
        // What hangs on the driver or its textures is released while the drivers are still there;
        // they are a member and go after this body.
        support.reset();
        objects.clear();
        timers.clear();
        sprites.clear();
    }

    // Both sides are drawn by this one function, the bars as objects and the images as sprites,
    // twelve of each in the same order, so the ratio comes from what Render does for them.
    template <typename Objects>
    void Draw(const Objects& list)
    {
        libzarn::CVideoDriverMetal& driver = *drivers.driver;
        if (!driver.BeginScene(false, false, false))
            return;
        libzarn::CRenderSupport& s = *support;
        s.StartRender();
        s.UpdateViewPort(libzarn::TRect<int>(0, 0, kScreenWidth, kScreenHeight), true);
        s.SetOrtho(0, 0, kScreenWidth, kScreenHeight);
        for (const auto& object : list) {
            s.PushMatrix();
            s.TransformMatrix(object.get());
            object->Render(&s, 1.0f);
            s.PopMatrix();
        }
        // Sends out the quads still held in the batch, which for the plain images may be many,
        // before the scene is closed.
        s.FinishQuadBatch();
        driver.EndScene();
        driver.GetView()->GetMetalLayer()->LatchPendingFrame();
    }
    // The timers' updates belong to the subject's time; the baseline draws its images without any
    // step of its own.
    void TableFrame()
    {
        spClock->AdvanceMs(kFrameMs);
        for (const auto& spTimer : timers) {
            if (!spTimer->IsRunning())
                spTimer->StartTimer();
            spTimer->UpdateFrame(kFrameMs);
        }
        Draw(objects);
    }

    // Members are initialised in the order they are declared, so standing above the drivers is
    // what makes the registration come first. Moved below them, it would run too late.
    bool bRegistered = RegisterPrograms();
    ktvbench::CBenchHeadlessDrivers drivers{kScreenWidth, kScreenHeight};
    std::shared_ptr<ktvtest::CManualClock> spClock = std::make_shared<ktvtest::CManualClock>();
    std::vector<std::shared_ptr<CKtvPokerPlayerTurnTimer>> timers;
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> objects;
    std::vector<std::shared_ptr<libzarn::CImage>> sprites;
    std::unique_ptr<libzarn::CRenderSupport> support;
    bool bReady = false;
};

void TableBars(benchmark::State& state)
{
    STableFrame frame;
    if (!frame.bReady || !frame.bRegistered) {
        state.SkipWithError("no driver");
        return;
    }
    ktvbench::RunPaired(state, [&] { frame.TableFrame(); }, [&] { frame.Draw(frame.sprites); });
}

} // namespace

BENCHMARK(TableBars)->Name("table_timer_and_circle_bars_frame")->UseManualTime()->Unit(benchmark::kMicrosecond);
// Arithmetic without drawing is short, hence nanoseconds. Changing the unit does not touch the
// ratio.
BENCHMARK(TurnTimers)->Name("turn_timers_36_frame")->UseManualTime()->Unit(benchmark::kNanosecond);

int main(int argc, char** argv)
{
    // Looked up by benchmark name, so the keys must match the names registered above.
    return ktvbench::RunAndReport(argc, argv,
                                  {{"turn_timers_36_frame", 3.0}, {"table_timer_and_circle_bars_frame", 1.5}});
}
