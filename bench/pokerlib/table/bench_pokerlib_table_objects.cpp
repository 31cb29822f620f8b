// The table objects' per-frame work against bare baselines in the same run:
// - 36 running turn timers (four tables of nine seats) advanced one 33 ms frame on a manual steady clock: the share
//   of the time-out, the consumed pixels, the quad with its texture coordinates and the colour between three stops,
//   against a bare loop of the same integer and float arithmetic writing the same four vertices (goal 3x);
// - four tables' running turn timer and two circle progress bars (plain 96 x 96 at ratio 0.6, gradient 96 x 96
//   without texture) drawn on the headless Metal driver into 1024 x 768, against the timers' rectangles as images
//   through the render support's batch and the bars' quads, as the bars made them, in one static buffer per program
//   drawn by one call with the bars' programs and constants (goal 1.5x: each bar flushes the batch and draws once);
// - four tables of nine avatars 96 x 96 (faded from 0.6, no blur) and a running turn timer, against the timers as
//   images and the 36 avatars' quads in one static buffer drawn by one call with the avatars' program (goal 1.2x);
// - the full table frame (those, 23 cards 65 x 90 in a 3D scene and two circle bars per table) against the timers
//   as images, the avatars' and bars' quads as above and each card's model in a static buffer drawn with its model
//   matrix and the scene's camera and projection, depth tested (goal 1.5x);
// - 18 cards whose deck place and alpha tween every frame, against the same frame standing still (goal 1.15x), with
//   the vertex buffers made after the first frame counted on the recording driver (must be none);
// - nine avatars blurred against the same avatars unblurred (reported, no goal).
// The drawn baselines give the objects' pixels: the avatars fade their bottom part and drop nearly clear texels, the
// bars test each pixel's angle and the cards are depth tested in perspective, all in their fragment functions, which
// the stand-in GPU runs pixel by pixel where images take its span loops; images in their place (as these baselines
// once were) skip that work, which was 95% of the avatars' and cards' frames. Each drawn case first checks that its
// objects and its baseline, without the timers (drawn as images in both), give the same pixels. Every frame of the
// drawn cases is rasterised: the stand-in's reuse of a pass whose result its target already holds would let a
// standing baseline (or the standing cards) skip the drawing a frame that changes must do.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <memory>
#include <vector>

#include "bench/PairedRatio.h"
#include "bench/support/CBenchHeadlessDrivers.h"
#include <standin/gpu/MetalLayer.h>
#include <standin/gpu/RenderCommandEncoder.h>
#include <standin/gpu/Texture.h>

#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CTextureAtlas.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/scene3d/C3DSceneDisplayObject.h"
#include "framework/stage/CStage.h"
#include "framework/tests/render/support/CRecordingVideoDriver.h"
#include "framework/platform/metal/LibZarneloMetalView.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/GPUProgramNames.h"
#include "framework/render/SRenderVertexData.h"
#include "framework/render/IGPUBufferObject.h"
#include "framework/render/IGPUProgram.h"
#include "framework/render/IVideoDriver.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/displayobject/bars/CCircleFreeShapeGradientProgressBar.h"
#include "pokerlib/displayobject/bars/CCircleProgressBar.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/displayobject/cards/CKtvPokerPlayingCard3D.h"
#include "pokerlib/platform/metal/shaders/PokerLibShaders.h"
#include "framework/tests/render/support/CTestTexture.h"
#include "framework/tests/support/CManualClock.h"
#include "pokerlib/displayobject/bars/CKtvPokerPlayerTurnTimer.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

// The size, border and time-out are shared by the real timers and the bare loop; the ratio
// compares equal work only while both use the same values. kBorder must also agree with
// "border_width" in kDefinition.
constexpr int kTimers = 36;
constexpr int kWidth = 200;
constexpr int kHeight = 24;
constexpr int kBorder = 4;
constexpr long long kTimeoutMs = 30000;
constexpr long long kFrameMs = 33;

// The three decimal colours are 0xFF00FF00, 0xFFFFFF00 and 0xFFFF0000, the same stops that
// SBare::Frame writes out in hexadecimal. A change to the stops or their ratios has to be made in
// both places.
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

// The subject side: 36 real timers on one shared manual clock, so their state depends on the
// number of frames run and not on the machine's speed.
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
            // The clock is set before StartTimer, so the start is taken from the manual clock.
            // Each later timer starts 833 ms after the one before (30000 / 36 in whole numbers),
            // which spreads the timers over the whole turn and both colour segments.
            spTimer->SetClock(spClock);
            spTimer->SetPlayerAlign(i % 2 ? PLAYER_TURN_TIMER_ALIGN_RIGHT : PLAYER_TURN_TIMER_ALIGN_LEFT);
            spTimer->SetTimeout(kTimeoutMs);
            spTimer->StartTimer();
            // Seats started at different moments of their turns.
            spClock->AdvanceMs(kTimeoutMs / kTimers);
            vecTimers.push_back(std::move(spTimer));
        }
    }
    // The clock moves once per frame for all timers. One that has run out is started again before
    // its update, so the load stays at 36 running timers in a long run; a full turn lasts about
    // 909 frames of 33 ms.
    void Frame()
    {
        spClock->AdvanceMs(kFrameMs);
        for (const auto& spTimer : vecTimers) {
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
    // One timer's start time, side and last result. Each vertex holds eight floats: x, y, the two
    // texture coordinates, then red, green, blue and alpha.
    struct STimer {
        long long llAnchor = 0;
        bool bRight = false;
        float ratio = 0;
        float vertices[4][8] = {};
    };
    // The same staggering as in STimers. After the loop the clock stands 36 x 833 = 29988 ms past
    // the first timer's start, so the first frame takes that timer to 30021 ms, just over the
    // time-out, and restarts it.
    SBare()
    {
        for (int i = 0; i < kTimers; ++i) {
            timers[i].llAnchor = llNow;
            timers[i].bRight = i % 2 != 0;
            llNow += kTimeoutMs / kTimers;
        }
    }
    // Blends one colour channel from a to b by the share e, rounds to the nearest whole number and
    // clamps to 0..255. From 0 to 255 at e = 0.5 it gives 127.5, which becomes 128.
    static uint32_t Channel(uint32_t a, uint32_t b, double e)
    {
        const double v = double(a) + e * (double(b) - double(a));
        return v <= 0 ? 0 : v >= 255 ? 255 : uint32_t(std::floor(v + 0.5));
    }
    void Frame()
    {
        llNow += kFrameMs;
        // The consumed length runs along the bar up to its end border and then over half the bar's
        // height: Lh = 200 - 4 = 196 and L = 196 + 12 = 208 steps in all.
        const long long Lh = kWidth - kBorder, L = Lh + kHeight / 2;
        const uint32_t stops[3] = {0xFF00FF00u, 0xFFFFFF00u, 0xFFFF0000u};
        for (STimer& t : timers) {
            float ratio = float(llNow - t.llAnchor) / float(kTimeoutMs);
            // A timer past its time-out starts over at the present moment, so the ratio used below
            // stays within 0..1 and the segment choice cannot run past the last stop.
            if (ratio > 1.0f) {
                t.llAnchor = llNow;
                ratio = 0;
            }
            t.ratio = ratio;
            // Rounded to the nearest step and capped at L. At ratio 0.5 it is 104: a left-aligned
            // bar then covers x from 104 to 200, a right-aligned one from 0 to 96.
            const long long n = std::min(L, static_cast<long long>(std::floor(double(L) * ratio + 0.5)));
            long long x0 = 0, x1 = kWidth, y0 = 0, y1 = kHeight;
            // While the consumed length is within Lh, only one vertical edge moves: the left edge
            // for a left-aligned timer, the right edge for a right-aligned one.
            if (n <= Lh) {
                (t.bRight ? x1 : x0) = t.bRight ? kWidth - n : n;
            } else {
                // Past Lh only the 4-pixel end border is left, and it closes from top and bottom
                // together. At n = 202, y runs from 6 to 18; at n = 208 both edges meet at 12 and
                // the quad has no height.
                x0 = t.bRight ? 0 : kWidth - kBorder;
                x1 = t.bRight ? kBorder : kWidth;
                y0 = n - Lh;
                y1 = kHeight - y0;
            }
            // With stops at 0, 0.5 and 1, the ratio picks one of two segments and e is the share
            // within it. Ratio 0.75 gives i = 1 and e = 0.5, halfway from yellow to red, so the
            // colour is 0xFFFF8000. Exactly 0.5 stays in the first segment with e = 1.
            const int i = ratio <= 0.5f ? 0 : 1;
            const double e = (double(ratio) - 0.5 * i) / 0.5;
            // Alpha is fixed at full here and only the three colour channels are blended, from red
            // down to blue.
            uint32_t color = 0xFF000000u;
            for (int shift : {16, 8, 0})
                color |= Channel((stops[i] >> shift) & 0xFF, (stops[i + 1] >> shift) & 0xFF, e) << shift;
            // Bit 0 of the vertex number picks the x edge and bit 1 the y edge, with y1 first, so
            // the vertices come as (x0, y1), (x1, y1), (x0, y0), (x1, y0).
            const long long xs[2] = {x0, x1}, ys[2] = {y1, y0};
            for (int v = 0; v < 4; ++v) {
                float* out = t.vertices[v];
                out[0] = float(xs[v & 1]);
                out[1] = float(ys[v >> 1]);
                // Texture coordinates are fractions of the full bar, not of the remaining quad, so
                // a shrinking bar uncovers less of its texture instead of squeezing it.
                out[2] = float(double(xs[v & 1]) / kWidth);
                out[3] = float(double(ys[v >> 1]) / kHeight);
                out[4] = float((color >> 16) & 0xFF) / 255.0f;
                out[5] = float((color >> 8) & 0xFF) / 255.0f;
                out[6] = float(color & 0xFF) / 255.0f;
                out[7] = 1.0f;
            }
        }
        // Marks the vertices as used, so the compiler cannot drop the arithmetic whose time is the
        // baseline.
        benchmark::DoNotOptimize(timers);
    }

    long long llNow = 1'000'000;
    STimer timers[kTimers];
};

// No driver is involved: both sides advance their own clock by 33 ms per frame and only compute.
void TurnTimers(benchmark::State& state)
{
    STimers subject;
    SBare bare;
    ktvbench::RunPaired(state, [&] { subject.Frame(); }, [&] { bare.Frame(); });
}

// The window holds four tables in a 2 x 2 grid of 512 x 384 cells, which is where the offsets in
// the table set-ups below come from.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// The library's shader functions and the bars' programs, registered before the drivers start.
bool RegisterPrograms()
{
    ktvpokerlib::metalshaders::RegisterPokerLibShaderLibrary(ktvpokerlib::CKtvPokerLibApp::SHADER_LIBRARY_NAME);
    // The programs are registered once per process and the result is kept for later calls. The &&
    // chain stops at the first failure, and that failure then holds for every drawn case that
    // asks.
    static const bool s_bRegistered = ktvpokerlib::CCircleProgressBar::RegisterGPUProgram() &&
                                      ktvpokerlib::CCircleFreeShapeGradientProgressBar::RegisterGPUProgram() &&
                                      ktvpokerlib::CKtvPokerAvatar::RegisterGPUProgram();
    return s_bRegistered;
}

// The pixels of the frame the drivers' layer shows.
std::vector<uint8_t> ShownPixels(ktvbench::CBenchHeadlessDrivers& drivers)
{
    // Gives an empty vector when no frame or no texture is shown. The comparisons below count an
    // empty result as a mismatch, so two missing frames cannot pass as equal pixels.
    const auto frame = drivers.driver->GetView()->GetMetalLayer()->DisplayedFrame();
    return frame && frame->texture ? frame->texture->CopyPixels() : std::vector<uint8_t>();
}

// Every frame rasterised while it lives: the stand-in GPU's reuse of a pass whose result its target already holds
// would let a standing baseline skip the drawing that a changing frame must do.
struct SEveryFrameDrawn {
    // Remembers the former setting and restores it on leaving the scope, on early returns too.
    // Copies are deleted because a copy's end would restore the setting while the first object
    // still needs it off.
    SEveryFrameDrawn() : bBefore(standin::gpu::FrameReuseEnabled()) { standin::gpu::SetFrameReuseEnabled(false); }
    ~SEveryFrameDrawn() { standin::gpu::SetFrameReuseEnabled(bBefore); }
    SEveryFrameDrawn(const SEveryFrameDrawn&) = delete;
    SEveryFrameDrawn& operator=(const SEveryFrameDrawn&) = delete;
    bool bBefore;
};

// Quads of one program drawn the least way: the 44-byte records the objects themselves made (position, colour, uv,
// helper point), kept in one static buffer and drawn by one call with the objects' program, texture and constants.
struct SProgramQuads {
    static constexpr int kFloat = 8;
    // With a buffer bound, the attribute "pointer" is a byte offset into that buffer, so the
    // offset is carried as a pointer value and nothing is read through it here.
    static const void* At(int bytes) { return reinterpret_cast<const void*>(static_cast<intptr_t>(bytes)); }

    // Takes exactly four vertices from the pointer and copies their bytes, so the object may
    // change or go afterwards. The assert stops the build if a vertex type no longer matches the
    // stride that Draw uses for the attributes.
    template <typename Vertex>
    void Add(const Vertex* pVertices)
    {
        static_assert(sizeof(Vertex) == ktvpokerlib::CCircleBarQuad::STRIDE);
        const auto* bytes = reinterpret_cast<const unsigned char*>(pVertices);
        records.insert(records.end(), bytes, bytes + 4 * sizeof(Vertex));
    }
    // The program and the buffer are made on the first call and kept. Records added after that
    // would raise the quad count but not reach the buffer, so all Add calls must come before the
    // first Draw.
    void Draw(libzarn::CRenderSupport& s)
    {
        libzarn::IVideoDriver* driver = s.GetVideoDriver();
        // Four records of 44 bytes make a quad of 176 bytes; 36 avatars give 6336 bytes and one
        // call of 216 indices.
        const int quads = static_cast<int>(records.size()) / (4 * ktvpokerlib::CCircleBarQuad::STRIDE);
        if (!program)
            program = driver->GetGPUProgram(strProgram);
        if (!buffer)
            buffer = driver->CreateGPUBufferObject(records.data(), libzarn::IGPUBufferObject::BUFFER_TYPE_VERTEX,
                                                   libzarn::IGPUBufferObject::BUFFER_USAGE_STATIC,
                                                   static_cast<int>(records.size()),
                                                   ktvpokerlib::CCircleBarQuad::STRIDE, 0);
        // Images still waiting in the batch are drawn first, which keeps the drawing order and
        // stops them from being drawn later under this program's state.
        s.FinishQuadBatch();
        // The quads reuse the render support's own index buffer, so the baseline makes no index
        // data; the call makes sure the buffer exists before it is fetched.
        s.InitializeIndexBuffer();
        const std::shared_ptr<libzarn::IGPUBufferObject> indices = s.GetGPUIndexBuffer();
        // With no program, buffer, indices or quads the function draws nothing and returns before
        // it has changed any driver state.
        if (!program || !buffer || !indices || quads == 0)
            return;
        const int stride = ktvpokerlib::CCircleBarQuad::STRIDE;
        program->Use();
        // The texture is optional: the gradient bars have none and leave spTexture empty.
        if (spTexture)
            driver->SetActiveTexture(spTexture.get(), 0);
        buffer->Bind();
        indices->Bind();
        driver->SetBlending(blend);
        program->SetVertexAttribArray("a_position", 3, kFloat, false, stride, At(0));
        program->SetVertexAttribArray("a_texCoord", 2, kFloat, false, stride,
                                      At(ktvpokerlib::CCircleBarQuad::TEX_COORD_OFFSET));
        program->SetVertexAttribArray("a_color", 4, kFloat, false, stride,
                                      At(ktvpokerlib::CCircleBarQuad::COLOR_OFFSET));
        program->SetVertexAttribArray(pszHelper, 2, kFloat, false, stride,
                                      At(ktvpokerlib::CCircleBarQuad::HELPER_OFFSET));
        // Constants are set after Use and before Commit, so the draw call that follows runs with
        // them.
        fnUniforms(*program);
        program->Commit();
        // Six indices per quad; the null pointer is offset 0 in the bound index buffer.
        driver->DrawTriangleElements(static_cast<unsigned long>(6 * quads), static_cast<unsigned short*>(nullptr));
        // Buffers, texture and program are released again so that what the frame draws next starts
        // without them.
        indices->Unbind();
        buffer->Unbind();
        driver->SetActiveTexture(static_cast<void*>(nullptr), 0);
        program->Cancel();
    }

    std::string strProgram;
    // The attribute that carries the helper point has another name in the avatars' program, so
    // SBareAvatars replaces this default.
    const char* pszHelper = "a_HelperPoint";
    std::shared_ptr<libzarn::ITexture> spTexture;
    libzarn::SBlendFunc blend = libzarn::SBlendFunc::ALPHA_NON_PREMULTIPLIED;
    // The default does nothing, so Draw can call it without a test even when no constants were
    // given.
    std::function<void(libzarn::IGPUProgram&)> fnUniforms = [](libzarn::IGPUProgram&) {};
    std::vector<unsigned char> records;
    libzarn::IGPUProgram* program = nullptr;
    std::shared_ptr<libzarn::IGPUBufferObject> buffer;
};

// The plain and the gradient circle bars as program quads, with the bars' constants.
struct SBareBars {
    // Sorts the objects by their real type into two sets of quads and passes over everything else,
    // such as the turn timers in STableFrame's list. Each bar overwrites the ratio and angles kept
    // here, so the last bar's values serve all; that holds because each table's bars are set up
    // alike.
    template <typename Bars>
    void Capture(const Bars& list)
    {
        for (const auto& spObject : list) {
            if (auto* pPlain = dynamic_cast<ktvpokerlib::CCircleProgressBar*>(spObject.get())) {
                plain.Add(pPlain->GetQuad().Vertices());
                plain.spTexture = pPlain->GetTexture();
                fPlainRatio = pPlain->GetProgressRatio();
            } else if (auto* pBar = dynamic_cast<ktvpokerlib::CCircleFreeShapeGradientProgressBar*>(spObject.get())) {
                gradient.Add(pBar->GetQuad().Vertices());
                std::copy_n(pBar->GetGradientColorFloats(), 4, afGradient);
                fGradientRatio = pBar->GetProgressRatio();
                fStart = pBar->GetStartAngleRadians();
                fEnd = pBar->GetEndAngleRadians();
            }
        }
        plain.strProgram = ktvpokerlib::CCircleProgressBar::GPU_PROGRAM_NAME;
        // The closures hold this object's address and read the values when drawing, so the struct
        // must stay where it is after Capture: a copy or a move would leave them pointing at the
        // old one.
        plain.fnUniforms = [this](libzarn::IGPUProgram& p) {
            p.SetUniform1f("u_ratio", fPlainRatio);
            p.SetUniform1i("ZRC_Texture", 0);
        };
        gradient.strProgram = ktvpokerlib::CCircleFreeShapeGradientProgressBar::GPU_PROGRAM_NAME;
        gradient.fnUniforms = [this](libzarn::IGPUProgram& p) {
            p.SetUniform1f("u_ratio", fGradientRatio);
            p.SetUniform4fvArrayPointer("u_ColorGradient", 1, afGradient);
            p.SetUniform1f("u_angleStart", fStart);
            p.SetUniform1f("u_angleEnd", fEnd);
            // The gradient bars are set up without a texture, so the program is told not to use
            // texture colour.
            p.SetUniform1f("u_useTextureColor", 0.0f);
        };
    }
    // All plain bars are drawn before all gradient bars, while the objects alternate between the
    // two. The pixels can still agree because the bars' rectangles do not overlap in either table
    // set-up.
    void Draw(libzarn::CRenderSupport& s)
    {
        plain.Draw(s);
        gradient.Draw(s);
    }

    SProgramQuads plain;
    SProgramQuads gradient;
    float fPlainRatio = 0, fGradientRatio = 0, fStart = 0, fEnd = 0;
    float afGradient[4] = {};
};

// The avatars as program quads with their fade.
struct SBareAvatars {
    // The texture, the blending and the fade are overwritten by each avatar and the last one's
    // serve the single draw call, so the list must hold avatars that share all three.
    template <typename Avatars>
    void Capture(const Avatars& list)
    {
        for (const auto& spAvatar : list) {
            quads.Add(spAvatar->GetVertices());
            quads.spTexture = spAvatar->GetTexture();
            quads.blend = spAvatar->GetBlendingFunction();
            fFade = spAvatar->GetFadedBottomPart();
        }
        quads.strProgram = ktvpokerlib::CKtvPokerAvatar::GPU_PROGRAM_NAME;
        quads.pszHelper = "a_txHelperPoint";
        // As with the bars, the closure keeps this object's address, so the struct must not be
        // moved or copied once captured.
        quads.fnUniforms = [this](libzarn::IGPUProgram& p) {
            p.SetUniform1f("u_fadedBottomPart", fFade);
            p.SetUniform1i("ZRC_Texture", 0);
        };
    }

    SProgramQuads quads;
    float fFade = 0;
};

// Four tables with a timer, a plain bar and a gradient bar each, and the means to draw them either
// as objects or as the baseline. When bReady is false the set-up stopped early and no frame may be
// drawn; without drivers there is not even a render support.
struct STableFrame {
    STableFrame()
    {
        bReady = drivers.bReady;
        if (!bReady)
            return;
        // One white block of 256 x 256 pixels is the source for both textures, since each needs
        // fewer bytes than it holds.
        std::vector<unsigned char> white(256 * 256 * 4, 0xFF);
        auto bar = drivers.shared->AddTexture(white.data(), 256, 24, libzarn::ECF_A8R8G8B8, true, false, false, false);
        auto ring = drivers.shared->AddTexture(white.data(), 128, 128, libzarn::ECF_A8R8G8B8, true, false, false, false);
        bReady = bar && ring;
        const CKtvVariant definition = Definition();
        for (int table = 0; table < 4 && bReady; ++table) {
            // The cell's top left corner: table 0 at (0, 0), table 1 at (512, 0), table 2 at (0,
            // 384), table 3 at (512, 384).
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
            // The timer is kept in this list for drawing and in timers for stepping; both hold the
            // same object.
            objects.insert(objects.end(), {spTimer, spPlain, spGradient});
            // These repeat the positions and sizes given to the objects above, so the images cover
            // the same pixels. Moving an object means moving its rectangle too.
            const libzarn::TRect<int> rects[3] = {{ox + 100, oy + 300, ox + 100 + kWidth, oy + 300 + kHeight},
                                                  {ox + 20, oy + 20, ox + 116, oy + 116},
                                                  {ox + 140, oy + 20, ox + 236, oy + 116}};
            for (int k = 0; k < 3; ++k) {
                auto spImage = libzarn::CImage::Create();
                spImage->SetTexture(k == 0 ? bar : ring);
                spImage->SetPos(rects[k].left, rects[k].top);
                spImage->SetSize(rects[k].GetWidth(), rects[k].GetHeight());
                sprites.push_back(spImage);
                if (k == 0)
                    timerSprites.push_back(spImage);
            }
        }
        support = std::make_unique<libzarn::CRenderSupport>(drivers.driver.get());
    }
    ~STableFrame()
    {
        // The render support and the objects go while the drivers are still alive, because they
        // hold the driver and textures made through it.
        support.reset();
        objects.clear();
        timers.clear();
        sprites.clear();
        timerSprites.clear();
    }

    // Wraps one drawn frame: the caller's function only adds drawing, while the scene, viewport,
    // projection, final flush and latch are the same for subject and baseline and so weigh on both
    // sides alike.
    template <typename Draw>
    void Frame(Draw fnDraw)
    {
        libzarn::CVideoDriverMetal& driver = *drivers.driver;
        if (!driver.BeginScene(false, false, false))
            return;
        libzarn::CRenderSupport& s = *support;
        s.StartRender();
        s.UpdateViewPort(libzarn::TRect<int>(0, 0, kScreenWidth, kScreenHeight), true);
        // One unit is one pixel with the origin at the window's corner, so the objects' positions
        // are window pixels.
        s.SetOrtho(0, 0, kScreenWidth, kScreenHeight);
        fnDraw(s);
        // Images collected in the batch are not drawn until it is flushed, so this has to come
        // before the scene ends.
        s.FinishQuadBatch();
        driver.EndScene();
        // ShownPixels reads the layer's displayed frame, so the finished frame is latched here,
        // before a caller can ask for it.
        driver.GetView()->GetMetalLayer()->LatchPendingFrame();
    }
    template <typename Objects>
    static void DrawEach(libzarn::CRenderSupport& s, const Objects& list)
    {
        // Each object is drawn under its own pushed matrix, so one object's position does not
        // carry over to the next. Render is called directly, without a parent.
        for (const auto& object : list) {
            s.PushMatrix();
            s.TransformMatrix(object.get());
            object->Render(&s, 1.0f);
            s.PopMatrix();
        }
    }
    template <typename Objects>
    void Draw(const Objects& list)
    {
        Frame([&](libzarn::CRenderSupport& s) { DrawEach(s, list); });
    }
    // Whether the bars drawn by themselves and as the bare quads give the same pixels.
    bool BarsMatchBare()
    {
        // Needs Capture to have run first. The timers are left out because the baseline draws them
        // as plain full-size images, which differ from a partly consumed bar.
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> bars;
        for (const auto& spObject : objects)
            if (!dynamic_cast<CKtvPokerPlayerTurnTimer*>(spObject.get()))
                bars.push_back(spObject);
        Draw(bars);
        // Copied out before the second frame, which replaces what the layer shows.
        const std::vector<uint8_t> own = ShownPixels(drivers);
        Frame([&](libzarn::CRenderSupport& s) { bareBars.Draw(s); });
        return !own.empty() && own == ShownPixels(drivers);
    }
    // The timers as images, then the bars as their programs' quads.
    void BareFrame()
    {
        Frame([&](libzarn::CRenderSupport& s) {
            DrawEach(s, timerSprites);
            bareBars.Draw(s);
        });
    }
    // Only the subject advances the clock, and a finished timer is restarted before its update, so
    // each frame draws four running timers.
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

    // Members are initialised in the order they are declared, so the programs are registered
    // before the drivers on the next line are made. Swapping the two lines would break that.
    bool bRegistered = RegisterPrograms();
    ktvbench::CBenchHeadlessDrivers drivers{kScreenWidth, kScreenHeight};
    std::shared_ptr<ktvtest::CManualClock> spClock = std::make_shared<ktvtest::CManualClock>();
    std::vector<std::shared_ptr<CKtvPokerPlayerTurnTimer>> timers;
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> objects;
    std::vector<std::shared_ptr<libzarn::CImage>> sprites;
    std::vector<std::shared_ptr<libzarn::CImage>> timerSprites;
    // Declared after the drivers and therefore destroyed before them, which releases its vertex
    // buffers while the driver still exists.
    SBareBars bareBars;
    std::unique_ptr<libzarn::CRenderSupport> support;
    bool bReady = false;
};

// The order matters: one frame, then the capture, then the pixel check, then the timing. The check
// stops the case when the baseline would draw something else and its ratio would mean nothing.
void TableBars(benchmark::State& state)
{
    STableFrame frame;
    if (!frame.bReady || !frame.bRegistered) {
        state.SkipWithError("no driver");
        return;
    }
    // One frame first, so that the bars hold the quads they draw.
    frame.TableFrame();
    frame.bareBars.Capture(frame.objects);
    // Set before the check, so the compared frames as well as the timed ones are truly drawn;
    // being declared after the frame, it restores the setting before the drivers go.
    const SEveryFrameDrawn everyFrame;
    if (!frame.BarsMatchBare()) {
        state.SkipWithError("the bare bars' pixels differ from the bars'");
        return;
    }
    ktvbench::RunPaired(state, [&] { frame.TableFrame(); }, [&] { frame.BareFrame(); });
}


constexpr int kAvatarsPerTable = 9;
constexpr int kAvatarSize = 96;
constexpr int kCardsPerTable = 23;
constexpr int kTweeningCards = 18;
constexpr int kCardWidth = 65;
constexpr int kCardHeight = 90;

// A deck atlas of one back and one face in an assets manager of its own.
struct SDeck {
    // The atlas starts from an empty definition and gets its two regions by hand, side by side:
    // the back at x 0 to 64 and the face at 64 to 128, both 90 high. The region names carry the
    // deck and face ids that Card sets.
    explicit SDeck(const std::shared_ptr<libzarn::ITexture>& spTexture)
    {
        CKtvVariant none;
        none.Reset(CKtvVariant::Type::VECTOR);
        auto spAtlas = std::make_shared<libzarn::CTextureAtlas>(spTexture, none);
        spAtlas->AddRegion("bench/card-back", libzarn::TRect<int>(0, 0, 64, 90), {}, false);
        spAtlas->AddRegion("bench/card-as", libzarn::TRect<int>(64, 0, 128, 90), {}, false);
        assets.AddTextureAtlas("atlas_cards_bench", spAtlas, "bench");
    }
    // The card is given the address of this deck's assets manager, so the deck must stay in place
    // and outlive its cards.
    std::shared_ptr<CKtvPokerPlayingCard3D> Card(float x, float y)
    {
        auto spCard = CKtvPokerPlayingCard3D::Create();
        spCard->SetAssetsManager(&assets);
        // Half the width and height are passed, 32.5 and 45, for a card of 65 x 90 units.
        spCard->SetSizeIn3DSpace(kCardWidth / 2.0f, kCardHeight / 2.0f, 0.35f);
        spCard->SetDeckId("bench");
        spCard->SetFaceId("as");
        spCard->SetPos3DInDeck(libzarn::TPoint3D<float>(x, y, 0.0f), true);
        return spCard;
    }
    libzarn::CAssetsManager assets;
};

// The cards as the least drawing with their pixels: each card's model in a static buffer of its own, drawn with
// its model matrix and the scene's camera and projection through the cards' program, depth tested, back faces culled.
struct SBareCards {
    // Copies each card's vertices and its matrix as they are now, so cards moved later do not
    // change the baseline. It appends, so a second call on the same object would draw every card
    // twice.
    template <typename Cards>
    void Capture(const Cards& list, libzarn::C3DSceneDisplayObject& scene, const std::shared_ptr<libzarn::ITexture>& spAtlas)
    {
        for (const auto& spCard : list) {
            const auto& model = spCard->GetCardModel();
            const auto* bytes = reinterpret_cast<const unsigned char*>(model.data());
            cards.push_back({std::vector<unsigned char>(bytes, bytes + model.size() * sizeof(model[0])),
                             spCard->GetTransformationMatrix(), nullptr});
            blend = spCard->GetBlendingFunction();
        }
        // The projection and camera are copied as well; a scene resized or a camera moved
        // afterwards would need a new capture.
        projection = scene.GetProjectionMatrix();
        camera = scene.GetCamera().GetViewMatrix();
        spTexture = spAtlas;
    }
    void Draw(libzarn::CRenderSupport& s)
    {
        libzarn::IVideoDriver* driver = s.GetVideoDriver();
        if (!program)
            program = driver->GetGPUProgram(libzarn::LIBZARNELO_SHADER_NAME_SPRITE2D_1TX_MVP);
        // One index buffer serves all the cards, because they share the same index table and
        // differ only in vertices and matrix.
        if (!indices)
            indices = driver->CreateGPUBufferObject(const_cast<uint16_t*>(CKtvPokerPlayingCard3D::ms_vecCardIndicies),
                                                    libzarn::IGPUBufferObject::BUFFER_TYPE_INDEX,
                                                    libzarn::IGPUBufferObject::BUFFER_USAGE_STATIC,
                                                    static_cast<int>(sizeof(CKtvPokerPlayingCard3D::ms_vecCardIndicies)),
                                                    static_cast<unsigned int>(sizeof(uint16_t)), 0);
        // The batch is flushed before the matrices and the depth and cull state change, so waiting
        // images are drawn under the state they were meant for.
        s.FinishQuadBatch();
        // This return comes before the first push, so no matrix is left on a stack when something
        // is missing.
        if (!program || !indices)
            return;
        s.PushProjectionMatrix();
        s.SetProjectionMatrix(projection);
        s.PushCameraMatrix();
        s.SetCameraMatrix(camera);
        // The depth test, cull mode and front face are read before they are changed and put back
        // at the end, so the flat drawing of the next frame is not depth tested or culled by what
        // the cards needed.
        const bool bSavedDepthTest = driver->IsDepthTestEnabled();
        driver->EnableDepthTest(true);
        const libzarn::IVideoDriver::eCullMode savedCull = driver->GetCullMode();
        const bool bSavedFront = driver->GetFrontCounterClockwise();
        driver->SetCullMode(libzarn::IVideoDriver::CULL_MODE_BACK, true);
        program->Use();
        const int stride = libzarn::SRenderVertexData::STRIDE;
        const int units[1] = {0};
        for (SCard& card : cards) {
            // Each card's buffer is made at its first draw and reused in later frames, so the
            // timed baseline uploads no vertices. A card whose buffer cannot be made is skipped
            // and the others are still drawn.
            if (!card.buffer)
                card.buffer = driver->CreateGPUBufferObject(card.records.data(),
                                                            libzarn::IGPUBufferObject::BUFFER_TYPE_VERTEX,
                                                            libzarn::IGPUBufferObject::BUFFER_USAGE_STATIC,
                                                            static_cast<int>(card.records.size()), stride, 0);
            if (!card.buffer)
                continue;
            card.buffer->Bind();
            indices->Bind();
            driver->SetBlending(blend);
            program->SetVertexAttribArray("a_position", 3, SProgramQuads::kFloat, false, stride, SProgramQuads::At(0));
            program->SetVertexAttribArray("a_color", 4, SProgramQuads::kFloat, false, stride,
                                          SProgramQuads::At(libzarn::SRenderVertexData::COLOR_OFFSET));
            program->SetVertexAttribArray("a_texCoord", 2, SProgramQuads::kFloat, false, stride,
                                          SProgramQuads::At(libzarn::SRenderVertexData::TEX_COORD_OFFSET));
            // The address of the first element hands over all 16 floats of the glm matrix, which
            // lie column after column, hence no transpose. Only the model matrix differs between
            // cards.
            program->SetUniformMatrix4fPointer("ZRC_MMatrix", 1, false, &card.model[0][0]);
            program->SetUniformMatrix4fPointer("ZRC_VMatrix", 1, false, &camera[0][0]);
            program->SetUniformMatrix4fPointer("ZRC_PMatrix", 1, false, &projection[0][0]);
            // The texture is used without a null test, so Capture must have been given one before
            // anything is drawn.
            driver->SetActiveTexture(spTexture->GetDeviceTextureID(), 0);
            program->SetUniformiArrayPointer("ZRC_Texture", 1, units);
            program->Commit();
            // Draws only the leading INDICES_WITHOUT_RABBIT indices of the bound table, starting
            // at offset 0.
            driver->DrawTriangleElements(CKtvPokerPlayingCard3D::INDICES_WITHOUT_RABBIT,
                                         static_cast<unsigned short*>(nullptr));
            indices->Unbind();
            card.buffer->Unbind();
            driver->SetActiveTexture(static_cast<void*>(nullptr), 0);
        }
        program->Cancel();
        // Undoes the changes in full, and the pops below match the two pushes in reverse order.
        driver->SetCullMode(savedCull, bSavedFront);
        driver->EnableDepthTest(bSavedDepthTest);
        s.PopCameraMatrix();
        s.PopProjectionMatrix();
    }

    // The captured bytes, the card's place in the scene, and the buffer that stays null until the
    // first draw.
    struct SCard {
        std::vector<unsigned char> records;
        glm::mat4 model;
        std::shared_ptr<libzarn::IGPUBufferObject> buffer;
    };
    std::vector<SCard> cards;
    glm::mat4 projection{1.0f};
    glm::mat4 camera{1.0f};
    libzarn::SBlendFunc blend = libzarn::SBlendFunc::ALPHA_NON_PREMULTIPLIED;
    std::shared_ptr<libzarn::ITexture> spTexture;
    libzarn::IGPUProgram* program = nullptr;
    std::shared_ptr<libzarn::IGPUBufferObject> indices;
};

// Four tables on one 1024 x 768 window: per table nine avatars, a running turn timer, two circle bars and 23 cards
// in a 3D scene whose camera shows one unit as one pixel; beside them the same rectangles as images.
struct SFullTable {
    // Builds everything in one pass over the tables and leaves early, with bReady false, when the
    // drivers, the programs or a texture are missing. The stage, scene and support are then still
    // null, so callers test bReady before using them.
    SFullTable()
    {
        bReady = drivers.bReady && bRegistered;
        if (!bReady)
            return;
        std::vector<unsigned char> white(256 * 256 * 4, 0xFF);
        auto make = [&](int w, int h) {
            return drivers.shared->AddTexture(white.data(), w, h, libzarn::ECF_A8R8G8B8, true, false, false, false);
        };
        auto picture = make(96, 96);
        auto bar = make(256, 24);
        auto ring = make(128, 128);
        auto atlas = make(256, 128);
        bReady = picture && bar && ring && atlas;
        if (!bReady)
            return;
        // The order is relied on elsewhere: CaptureQuads takes the card atlas as index 3 and
        // AvatarsBlurred the avatar picture as index 0.
        textures = {picture, bar, ring, atlas};
        upDeck = std::make_unique<SDeck>(atlas);
        stage = std::make_shared<libzarn::CStage>(drivers.window.get());
        stage->SetSize(kScreenWidth, kScreenHeight);
        stage->DisableStageLayoutMode(true);
        const CKtvVariant definition = Definition();
        for (int table = 0; table < 4; ++table) {
            const int ox = (table % 2) * 512, oy = (table / 2) * 384;
            for (int seat = 0; seat < kAvatarsPerTable; ++seat) {
                auto spAvatar = ktvpokerlib::CKtvPokerAvatar::Create();
                spAvatar->SetTexture(picture);
                spAvatar->SetColor(libzarn::SColor(0xFFFFFFFFu));
                spAvatar->SetFadedBottomPart(0.6f);
                // Five avatars to a row, 100 pixels apart, with rows 110 apart: seat 7 stands at
                // (200, 110) within its table. At 96 x 96 they do not overlap one another.
                spAvatar->SetPos(ox + (seat % 5) * 100, oy + (seat / 5) * 110);
                spAvatar->SetSize(kAvatarSize, kAvatarSize);
                avatars.push_back(spAvatar);
                seats.push_back(spAvatar);
                AddSprite(picture, spAvatar->GetPosX(), spAvatar->GetPosY(), kAvatarSize, kAvatarSize, seatSprites);
            }
            auto spTimer = CKtvPokerPlayerTurnTimer::Create();
            spTimer->SetPropertiesAsVariant(definition);
            spTimer->SetTexture(bar);
            spTimer->SetPos(ox + 100, oy + 300);
            spTimer->SetSize(kWidth, kHeight);
            spTimer->SetClock(spClock);
            spTimer->SetTimeout(kTimeoutMs);
            spTimer->StartTimer();
            timers.push_back(spTimer);
            // The avatars and the timer share this list, so the seats frame draws them table by
            // table.
            seats.push_back(spTimer);
            AddSprite(bar, ox + 100, oy + 300, kWidth, kHeight, seatSprites);
            // The image just added for the timer is also kept alone, because the baselines draw
            // only the timers as images.
            timerSprites.push_back(seatSprites.back());
            auto spPlain = ktvpokerlib::CCircleProgressBar::Create();
            spPlain->SetTexture(ring);
            spPlain->SetPos(ox + 20, oy + 240);
            spPlain->SetSize(96, 96);
            spPlain->SetProgressRatio(0.6f);
            auto spGradient = ktvpokerlib::CCircleFreeShapeGradientProgressBar::Create();
            spGradient->SetPos(ox + 400, oy + 240);
            spGradient->SetSize(96, 96);
            spGradient->SetGradientColor(0xFFFF0000u);
            spGradient->SetEndAngle(270.0f);
            spGradient->SetProgressRatio(0.75f);
            bars.insert(bars.end(), {spPlain, spGradient});
            AddSprite(ring, ox + 20, oy + 240, 96, 96, tableSprites);
            AddSprite(ring, ox + 400, oy + 240, 96, 96, tableSprites);
            for (int c = 0; c < kCardsPerTable; ++c) {
                // Seven cards to a row, with rows only 40 pixels apart, so each covers part of the
                // row above. Card 0 of table 0 has its corner at (10, 120), which becomes the
                // scene place (10 + 32 - 512, 384 - 120 - 45) = (-470, 219).
                const int x = ox + 10 + (c % 7) * 70, y = oy + 120 + (c / 7) * 40;
                // Scene units from the window's centre, y up.
                auto spCard = upDeck->Card(float(x + kCardWidth / 2 - kScreenWidth / 2),
                                           float(kScreenHeight / 2 - y - kCardHeight / 2));
                cards.push_back(spCard);
                AddSprite(atlas, x, y, kCardWidth, kCardHeight, tableSprites);
            }
        }
        scene = libzarn::C3DSceneDisplayObject::Create();
        scene->SetSize(kScreenWidth, kScreenHeight);
        // With a 90 degree field of view, the camera at height 384 sees 2 x 384 x tan 45 = 768
        // units at z = 0, the window's height in pixels. Angle, camera height and window size must
        // change together.
        scene->SetFOVDegrees(90.0f);
        scene->GetCamera().SetPosition(0, 0, kScreenHeight / 2.0f);
        for (const auto& spCard : cards)
            scene->AddChild(spCard, false);
        // The scene and the avatars are children of the stage, but the frames below render them
        // directly and do not go through the stage. The timers and bars have no parent at all.
        stage->AddChild(scene, false);
        for (const auto& spAvatar : avatars)
            stage->AddChild(spAvatar, false);
        tableSprites.insert(tableSprites.begin(), seatSprites.begin(), seatSprites.end());
        support = std::make_unique<libzarn::CRenderSupport>(drivers.driver.get());
    }
    // The support goes first, then the stage lets go of its children before the scene and the
    // stage are released. The stage is tested because the constructor may have returned before
    // making it.
    ~SFullTable()
    {
        support.reset();
        if (stage)
            stage->RemoveChildren(0, -1, false);
        scene.reset();
        stage.reset();
        cards.clear();
        avatars.clear();
    }
    void AddSprite(const std::shared_ptr<libzarn::ITexture>& spTexture, int x, int y, int w, int h,
                   std::vector<std::shared_ptr<libzarn::IDisplayObject>>& out)
    {
        auto spImage = libzarn::CImage::Create();
        spImage->SetTexture(spTexture);
        spImage->SetPos(x, y);
        spImage->SetSize(w, h);
        out.push_back(spImage);
    }

    // The same framing as STableFrame's, used for the subject, the baselines and the pixel check,
    // so a ratio compares only what is drawn in between.
    template <typename Draw>
    void Frame(Draw fnDraw)
    {
        libzarn::CVideoDriverMetal& driver = *drivers.driver;
        if (!driver.BeginScene(false, false, false))
            return;
        libzarn::CRenderSupport& s = *support;
        s.StartRender();
        s.UpdateViewPort(libzarn::TRect<int>(0, 0, kScreenWidth, kScreenHeight), true);
        s.SetOrtho(0, 0, kScreenWidth, kScreenHeight);
        fnDraw(s);
        s.FinishQuadBatch();
        driver.EndScene();
        driver.GetView()->GetMetalLayer()->LatchPendingFrame();
    }
    template <typename Objects>
    static void DrawEach(libzarn::CRenderSupport& s, const Objects& list)
    {
        for (const auto& object : list) {
            s.PushMatrix();
            s.TransformMatrix(object.get());
            object->Render(&s, 1.0f);
            s.PopMatrix();
        }
    }
    // Called only from the subject frames. The baselines draw the timers as standing images and
    // have nothing to advance.
    void StepTimers()
    {
        spClock->AdvanceMs(kFrameMs);
        for (const auto& spTimer : timers) {
            if (!spTimer->IsRunning())
                spTimer->StartTimer();
            spTimer->UpdateFrame(kFrameMs);
        }
    }
    // One full frame, then the avatars' and the bars' quads kept for the bare frames.
    void CaptureQuads()
    {
        // The frame must come first: the objects' vertices, the cards' matrices and the scene's
        // projection are read after a draw, in the state that draw used. Call this once per table,
        // before MatchesBare or a baseline frame.
        FullFrame();
        bareAvatars.Capture(avatars);
        bareBars.Capture(bars);
        bareCards.Capture(cards, *scene, textures[3]);
    }
    // Whether the avatars, bars and cards drawn by themselves and as the bare quads and models give the same pixels.
    bool MatchesBare()
    {
        // Draws avatars, then bars, then cards, in the same order as the baseline below. The cards
        // cover parts of the avatars, so another order would change the pixels. The timers are not
        // in either frame, and none is advanced here.
        Frame([&](libzarn::CRenderSupport& s) {
            DrawEach(s, avatars);
            DrawEach(s, bars);
            s.PushMatrix();
            s.TransformMatrix(scene.get());
            scene->Render(&s, 1.0f);
            s.PopMatrix();
        });
        // Taken before the bare frame is drawn over it; an empty picture counts as a mismatch.
        const std::vector<uint8_t> own = ShownPixels(drivers);
        Frame([&](libzarn::CRenderSupport& s) {
            bareAvatars.quads.Draw(s);
            bareBars.Draw(s);
            bareCards.Draw(s);
        });
        return !own.empty() && own == ShownPixels(drivers);
    }
    void SeatsFrame()
    {
        StepTimers();
        Frame([&](libzarn::CRenderSupport& s) { DrawEach(s, seats); });
    }
    // The seats, then the bars, then the scene on top. The scene is one object with all 92 cards
    // as its children, so a single matrix push serves them all.
    void FullFrame()
    {
        StepTimers();
        Frame([&](libzarn::CRenderSupport& s) {
            DrawEach(s, seats);
            DrawEach(s, bars);
            s.PushMatrix();
            s.TransformMatrix(scene.get());
            scene->Render(&s, 1.0f);
            s.PopMatrix();
        });
    }
    // The cards alone; with bTween the first 18 move along x and fade every frame.
    void CardsFrame(bool bTween)
    {
        // Counted for standing frames as well as tweened ones, since both go through this method
        // and share the counter.
        ++nFrame;
        if (bTween) {
            for (int i = 0; i < kTweeningCards; ++i) {
                const auto& spCard = cards[static_cast<size_t>(i)];
                libzarn::TPoint3D<float> place = spCard->GetPos3DInDeck();
                place.x += (nFrame % 2 ? 1.0f : -1.0f);
                spCard->SetPos3DInDeck(place, true);
                // The alpha follows the frame number's last digit and stays between 0.5 and 0.95:
                // frame 7 gives 0.5 + 0.5 x 0.7 = 0.85.
                spCard->SetAlpha(0.5f + 0.5f * float(nFrame % 10) / 10.0f);
            }
        }
        Frame([&](libzarn::CRenderSupport& s) {
            s.PushMatrix();
            s.TransformMatrix(scene.get());
            scene->Render(&s, 1.0f);
            s.PopMatrix();
        });
    }

    // Declared before the drivers for the same reason as in STableFrame: registration has to come
    // first.
    bool bRegistered = RegisterPrograms();
    ktvbench::CBenchHeadlessDrivers drivers{kScreenWidth, kScreenHeight};
    std::shared_ptr<ktvtest::CManualClock> spClock = std::make_shared<ktvtest::CManualClock>();
    std::vector<std::shared_ptr<libzarn::ITexture>> textures;
    // The cards point into the deck's assets manager. Declared before them, the deck is destroyed
    // after them, and the pointer keeps its address stable.
    std::unique_ptr<SDeck> upDeck;
    std::shared_ptr<libzarn::CStage> stage;
    std::shared_ptr<libzarn::C3DSceneDisplayObject> scene;
    std::vector<std::shared_ptr<ktvpokerlib::CKtvPokerAvatar>> avatars;
    std::vector<std::shared_ptr<CKtvPokerPlayerTurnTimer>> timers;
    std::vector<std::shared_ptr<CKtvPokerPlayingCard3D>> cards;
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> seats;
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> bars;
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> seatSprites;
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> tableSprites;
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> timerSprites;
    // The three baselines stay empty until CaptureQuads fills them, and their buffers are released
    // before the drivers declared above.
    SBareAvatars bareAvatars;
    SBareBars bareBars;
    SBareCards bareCards;
    std::unique_ptr<libzarn::CRenderSupport> support;
    long long nFrame = 0;
    bool bReady = false;
};

void TableSeats(benchmark::State& state)
{
    SFullTable table;
    if (!table.bReady) {
        state.SkipWithError("no driver");
        return;
    }
    table.CaptureQuads();
    // The timers as images, then all 36 avatars in one call. It does not step the clock, so the
    // cost of advancing the timers counts for the subject alone.
    auto bare = [&] {
        table.Frame([&](libzarn::CRenderSupport& s) {
            SFullTable::DrawEach(s, table.timerSprites);
            table.bareAvatars.quads.Draw(s);
        });
    };
    // Switched off before the pixel check, so the check and the timing see frames drawn under the
    // same conditions.
    const SEveryFrameDrawn everyFrame;
    if (!table.MatchesBare()) {
        state.SkipWithError("the bare frame's pixels differ from the objects'");
        return;
    }
    ktvbench::RunPaired(state, [&] { table.SeatsFrame(); }, bare);
}

// Like TableSeats, with the bars and cards added on both sides. The baseline keeps the order of
// FullFrame for what overlaps: avatars and bars first, cards last.
void TableFull(benchmark::State& state)
{
    SFullTable table;
    if (!table.bReady) {
        state.SkipWithError("no driver");
        return;
    }
    table.CaptureQuads();
    auto bare = [&] {
        table.Frame([&](libzarn::CRenderSupport& s) {
            SFullTable::DrawEach(s, table.timerSprites);
            table.bareAvatars.quads.Draw(s);
            table.bareBars.Draw(s);
            table.bareCards.Draw(s);
        });
    };
    const SEveryFrameDrawn everyFrame;
    if (!table.MatchesBare()) {
        state.SkipWithError("the bare frame's pixels differ from the objects'");
        return;
    }
    ktvbench::RunPaired(state, [&] { table.FullFrame(); }, bare);
}

// The vertex buffers 18 tweening cards make after their first frame on the recording driver.
long long BuffersMadeWhileTweening()
{
    // Counts on a driver that records the buffers asked of it, so no GPU is needed. The cards here
    // have a deck and stage of their own and share nothing with SFullTable.
    libzarn::test::CRecordingVideoDriver driver;
    driver.AddProgram(libzarn::LIBZARNELO_SHADER_NAME_SPRITE2D_1TX_MVP);
    libzarn::CRenderSupport support(&driver);
    const std::shared_ptr<libzarn::ITexture> atlas = driver.MakeTexture(256, 128);
    SDeck deck(atlas);
    ktvbench::CBenchWindow window(64, 64);
    auto stage = std::make_shared<libzarn::CStage>(&window);
    stage->DisableStageLayoutMode(true);
    std::vector<std::shared_ptr<CKtvPokerPlayingCard3D>> cards;
    for (int i = 0; i < kTweeningCards; ++i) {
        cards.push_back(deck.Card(float(i), 0.0f));
        stage->AddChild(cards.back(), false);
    }
    // The first frame may make buffers; the count after it is the base. The other 29 frames move
    // and fade the cards and must add none, so the result is 0 when the vertices are rewritten in
    // place.
    size_t warm = 0;
    for (int frame = 0; frame < 30; ++frame) {
        for (const auto& spCard : cards) {
            spCard->SetPos3DInDeck(libzarn::TPoint3D<float>(float(frame), 0.0f, 0.0f), true);
            // A new alpha each frame, from 0.5 to 0.79 at frame 29, along with a new x, so that no
            // frame repeats the one before.
            spCard->SetAlpha(0.5f + 0.01f * float(frame));
            spCard->Render(&support, 1.0f);
        }
        if (frame == 0)
            warm = driver.GetCreatedBuffers().size();
    }
    const long long made = static_cast<long long>(driver.GetCreatedBuffers().size() - warm);
    // The cards leave the stage while the stage, deck and driver still exist; as locals they would
    // otherwise go in reverse order of declaration.
    stage->RemoveChildren(0, -1, false);
    return made;
}

void CardsTweening(benchmark::State& state)
{
    // Counted before the drawn tables are made, so this work stays outside the timed passes.
    const long long made = BuffersMadeWhileTweening();
    SFullTable table;
    if (!table.bReady) {
        state.SkipWithError("no driver");
        return;
    }
    // Without this the standing frames, whose result does not change, could be taken from the pass
    // before and make the tweened side look far slower. No pixel check is needed: both sides draw
    // the same cards through the same scene.
    const SEveryFrameDrawn everyFrame;
    ktvbench::RunPaired(state, [&] { table.CardsFrame(true); }, [&] { table.CardsFrame(false); });
    state.counters["buffers_after_warmup"] = double(made);
    // Tested after the passes, so the counter is set either way, and any buffer made late turns
    // the case into an error even when its time is within the goal.
    if (made != 0)
        state.SkipWithError("vertex buffers were made after the first frame");
}

void AvatarsBlurred(benchmark::State& state)
{
    SFullTable table;
    if (!table.bReady) {
        state.SkipWithError("no driver");
        return;
    }
    // Each set in a group of its own, which draws them as parents do, through their filters where they have one.
    const std::shared_ptr<libzarn::IDisplayObject> groups[2] = {libzarn::CDisplayObject::Create(),
                                                               libzarn::CDisplayObject::Create()};
    // For each of table 0's nine seats a pair of avatars is made in the same place, one per group.
    // Only the second gets a blur, so the ratio shows the cost of blurring alone.
    for (int i = 0; i < kAvatarsPerTable; ++i) {
        const auto& spSource = table.avatars[static_cast<size_t>(i)];
        for (int k = 0; k < 2; ++k) {
            auto spAvatar = ktvpokerlib::CKtvPokerAvatar::Create();
            spAvatar->SetTexture(table.textures[0]);
            spAvatar->SetColor(libzarn::SColor(0xFFFFFFFFu));
            spAvatar->SetFadedBottomPart(0.6f);
            spAvatar->SetPos(spSource->GetPosX(), spSource->GetPosY());
            spAvatar->SetSize(kAvatarSize, kAvatarSize);
            if (k == 1)
                spAvatar->SetBlurValue(2.0f);
            groups[k]->AddChild(spAvatar, false);
        }
    }
    // The groups are put on the stage as the table's own avatars are, and the table's destructor
    // removes them with the other children.
    for (const auto& spGroup : groups)
        table.stage->AddChild(spGroup, false);
    auto draw = [&](const std::shared_ptr<libzarn::IDisplayObject>& spGroup) {
        // The single group is wrapped in a list because DrawEach takes one; the group then draws
        // its nine avatars itself.
        table.Frame([&](libzarn::CRenderSupport& s) { SFullTable::DrawEach(s, std::vector{spGroup}); });
    };
    ktvbench::RunPaired(state, [&] { draw(groups[1]); }, [&] { draw(groups[0]); });
}

} // namespace

BENCHMARK(TableSeats)->Name("table_avatars_and_timer_frame")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(TableFull)->Name("table_full_frame")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(CardsTweening)->Name("cards_18_tweening_frame")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(AvatarsBlurred)->Name("avatars_9_blurred_frame")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(TableBars)->Name("table_timer_and_circle_bars_frame")->UseManualTime()->Unit(benchmark::kMicrosecond);
// This case only computes and draws nothing, so it is reported in nanoseconds where the drawn ones
// use microseconds.
BENCHMARK(TurnTimers)->Name("turn_timers_36_frame")->UseManualTime()->Unit(benchmark::kNanosecond);

int main(int argc, char** argv)
{
    // Each name must be spelled as in the registrations above, as it is what ties a goal to its
    // case. The blurred avatars stand here with 0.0 because they are reported without a goal.
    return ktvbench::RunAndReport(argc, argv,
                                  {{"turn_timers_36_frame", 3.0},
                                   {"table_timer_and_circle_bars_frame", 1.5},
                                   {"table_avatars_and_timer_frame", 1.2},
                                   {"table_full_frame", 1.5},
                                   {"cards_18_tweening_frame", 1.15},
                                   {"avatars_9_blurred_frame", 0.0}});
}
