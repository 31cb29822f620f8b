// Whole frames of the window drawn through the Metal driver into a headless native window and read back as pixels:
// stages stacked by z-order with ties by arrival, a stage's own viewport, and the frames that present nothing
// (hidden window, paused by a resize, or nothing changed); and the pointer's cursor reaching the platform's cursor.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <standin/ui/Cursor.h>
#include <standin/ui/Window.h>

#include "framework/stage/CStage.h"
#include "framework/window/CWindowStub.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/render/GPUProgramNames.h"
#include "framework/platform/metal/CVideoDriverMetal.h"
#include "framework/platform/metal/INativeWindowHandle.h"
#include "framework/tests/platform/metal/support/MetalTestSupport.h"
#include "framework/tests/render/support/CTestSprite.h"
#include "framework/tests/support/CManualClock.h"
#include "framework/tests/window/support/CRoutingProbe.h"

namespace ktvwindowtest {
namespace {

using namespace libzarn;
using metaltest::Near;
using metaltest::Rgba;
using metaltest::SFrame;

constexpr int kWidth = 64;
constexpr int kHeight = 48;
const Rgba kRed = {255, 0, 0, 255};
const Rgba kGreen = {0, 255, 0, 255};
const Rgba kBlue = {0, 0, 255, 255};
const Rgba kClear = {0, 0, 0, 0};

// The stub over a headless native window with the first window's two Metal drivers; frames are drawn by the test.
class CMetalStubWindow final : public CWindowStub, public INativeWindowHandle {
public:
    CMetalStubWindow()
    {
        StoreClientSize(TSize<int>(kWidth, kHeight));
        StoreWindowSize(TSize<int>(kWidth, kHeight));
        const standin::Rect content{{100, 100}, {double(kWidth), double(kHeight)}};
        m_spNative = standin::ui::Window::Create(content, standin::ui::StyleMask::Titled,
                                                 standin::ui::Backing::Buffered, false);
        auto upShared = std::make_unique<CVideoDriverMetal>();
        auto upDriver = std::make_unique<CVideoDriverMetal>();
        m_bDrivers = upShared->Initialize(this, nullptr) && upDriver->Initialize(this, upShared.get());
        m_pDriver = upDriver.get();
        m_upSharedVideoDriver = std::move(upShared);
        m_upVideoDriver = std::move(upDriver);
        Create();
    }
    ~CMetalStubWindow() override { Destroy(); }

    bool DriversReady() const { return m_bDrivers; }
    CVideoDriverMetal& Driver() { return *m_pDriver; }
    ktvtest::CManualClock& Clock() { return m_clock; }
    // Draws a frame and reads what it presented (empty when it presented nothing).
    SFrame Frame()
    {
        m_clock.AdvanceMs(10);
        RenderFrame();
        return metaltest::LatchPresentedFrame(*m_pDriver);
    }

    void* GetNativeWindowHandle() const override { return m_spNative.get(); }
    bool Show(bool visible) override
    {
        m_bVisible = visible;
        return true;
    }
    bool SetPos(int x, int y) override
    {
        StorePos(TPoint<int>(x, y));
        return true;
    }
    bool SetPos(const TPoint<int>& pos) override { return SetPos(pos.x, pos.y); }
    bool SetSize(int, int) override { return false; }
    bool SetSize(const TSize<int>&) override { return false; }
    bool SetWindowSize(int, int) override { return false; }
    bool SetWindowSize(const TSize<int>&) override { return false; }
    bool SetTitle(const char*) override { return true; }
    unsigned long long GetStyleNative() const override { return 0; }
    bool SetStyle(eWindowStyle style) override
    {
        m_eStyle = style;
        return true;
    }
    void* GetWindowHandle() const override { return m_spNative.get(); }
    void ShowTooltip(const std::string&, int, int) override {}
    void HideTooltip() override {}
    bool SetPosSilent(int x, int y) override { return SetPos(x, y); }
    bool SetPosSilent(const TPoint<int>& pos) override { return SetPos(pos); }
    bool SetSizeSilent(int, int) override { return true; }
    bool SetSizeSilent(const TSize<int>&) override { return true; }
    void StartRenderThread() override {}

protected:
    // The platform's cursors for the application's kinds; any other kind shows the arrow.
    void ApplyCursor(eAppCursor cursor) override
    {
        using standin::ui::CursorKind;
        switch (cursor) {
        case APP_CURSOR_CROSS:
            standin::ui::Cursor::Set(CursorKind::Crosshair);
            break;
        case APP_CURSOR_HAND:
            standin::ui::Cursor::Set(CursorKind::OpenHand);
            break;
        case APP_CURSOR_IBEAM:
            standin::ui::Cursor::Set(CursorKind::IBeam);
            break;
        default:
            standin::ui::Cursor::Set(CursorKind::Arrow);
            break;
        }
    }
    int64_t GetSteadyNowNanoseconds() const override { return m_clock.GetNowNanoseconds(); }
    int64_t GetSystemNowMicroseconds() const override { return m_clock.GetNowNanoseconds() / 1000; }

private:
    ktvtest::CManualClock m_clock;
    std::shared_ptr<standin::ui::Window> m_spNative;
    CVideoDriverMetal* m_pDriver = nullptr;
    bool m_bDrivers = false;
};

class WindowMetalFrameTest : public ::testing::Test {
protected:
    WindowMetalFrameTest()
    {
        metaltest::EnsureMetalTestEnvironment();
        m_upWindow = std::make_unique<CMetalStubWindow>();
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_upWindow->DriversReady());
        m_upWindow->Show(true);
    }
    void TearDown() override { m_upWindow.reset(); }

    // A shown stage in use with one opaque box of the colour.
    CStage* StageWithBox(SColor color, int x = 0, int y = 0, int w = kWidth, int h = kHeight)
    {
        auto* stage = static_cast<CStage*>(m_upWindow->CreateWindowStage());
        stage->SetVisible(true);
        stage->SetInUse(true);
        auto box = test::CTestSprite::Make(x, y, w, h, color);
        box->SetGPUProgram(LIBZARNELO_SHADER_NAME_QUAD2D);
        stage->AddChild(box, false);
        return stage;
    }

    metaltest::CHeadlessApplication m_application;
    std::unique_ptr<CMetalStubWindow> m_upWindow;
};

TEST_F(WindowMetalFrameTest, TheLastStageInDrawingOrderIsOnTop)
{
    CStage* red = StageWithBox(SColor(0xFFFF0000));
    CStage* green = StageWithBox(SColor(0xFF00FF00));
    SFrame frame = m_upWindow->Frame();
    ASSERT_EQ(frame.width, kWidth);
    EXPECT_TRUE(Near(frame.At(32, 24), kGreen, 1)) << "equal z-order: the later stage is drawn last";

    green->SetLocalZOrder(-1);
    EXPECT_TRUE(Near(m_upWindow->Frame().At(32, 24), kRed, 1));
    red->SetLocalZOrder(-2);
    EXPECT_TRUE(Near(m_upWindow->Frame().At(32, 24), kGreen, 1));
}

TEST_F(WindowMetalFrameTest, AStageDrawsIntoItsOwnViewportAndStagesNotInUseAreNotDrawn)
{
    CStage* blue = StageWithBox(SColor(0xFF0000FF));
    blue->SetViewport(TRect<int>(32, 0, 64, 48));
    blue->SetSize(32, 48);
    SFrame frame = m_upWindow->Frame();
    EXPECT_TRUE(Near(frame.At(10, 24), kClear, 1));
    EXPECT_TRUE(Near(frame.At(50, 24), kBlue, 1));

    blue->SetInUse(false);
    EXPECT_TRUE(Near(m_upWindow->Frame().At(50, 24), kClear, 1));
}

// A message thread adds display objects to a stage while frames are drawn: each frame draws what the stage held
// when the frame took it, and once the thread is done the picture shown holds every object.
TEST_F(WindowMetalFrameTest, AThreadAddsChildrenWhileFramesAreDrawn)
{
    CStage* stage = StageWithBox(SColor(0xFFFF0000));
    ASSERT_TRUE(Near(m_upWindow->Frame().At(1, 1), kRed, 1));
    constexpr int kChildren = 48;
    std::atomic<int> added{0};
    std::thread messages([&] {
        for (int i = 0; i < kChildren; ++i) {
            auto child = test::CTestSprite::Make((i % 8) * 8, (i / 8) * 8, 4, 4, SColor(0xFF00FF00));
            child->SetGPUProgram(LIBZARNELO_SHADER_NAME_QUAD2D);
            stage->Lock();
            stage->AddChild(child, false);
            stage->Unlock();
            ++added;
            std::this_thread::yield();
        }
    });
    // A frame begun after the last addition it saw presents nothing: the picture shown is the last one presented.
    SFrame last;
    const auto fnFrame = [&] {
        SFrame frame = m_upWindow->Frame();
        EXPECT_TRUE(frame.width == 0 || frame.width == kWidth);
        if (frame.width != 0)
            last = std::move(frame);
    };
    do
        fnFrame();
    while (added < kChildren);
    messages.join();
    fnFrame();
    ASSERT_EQ(last.width, kWidth);
    for (int i = 0; i < kChildren; ++i)
        EXPECT_TRUE(Near(last.At((i % 8) * 8 + 1, (i / 8) * 8 + 1), kGreen, 1)) << "child " << i;
    EXPECT_TRUE(Near(last.At(6, 6), kRed, 1));
}

TEST_F(WindowMetalFrameTest, FramesThatCannotDrawPresentNothing)
{
    StageWithBox(SColor(0xFFFF0000));
    EXPECT_TRUE(Near(m_upWindow->Frame().At(1, 1), kRed, 1));

    m_upWindow->Show(false);
    EXPECT_EQ(m_upWindow->Frame().width, 0);
    m_upWindow->Show(true);
    m_upWindow->NotifyAnyResizing();
    EXPECT_EQ(m_upWindow->Frame().width, 0) << "10 ms into the pause";
    m_upWindow->Clock().AdvanceMs(41);
    EXPECT_TRUE(Near(m_upWindow->Frame().At(1, 1), kRed, 1));
}

// An unchanged window presents nothing and keeps its last picture; the first frame after a change presents it:
// a property set on the stage's thread, then new pixels uploaded into a shown texture by another thread.
TEST_F(WindowMetalFrameTest, AnIdleWindowPresentsNothingAndTheFirstFrameAfterAChangeShowsIt)
{
    CStage* stage = StageWithBox(SColor(0xFFFF0000), 0, 0, 32, kHeight);
    const std::vector<uint8_t> vecWhite(4 * 4 * 4, 0xFF);
    std::shared_ptr<ITexture> spTexture =
        m_upWindow->Driver().AddTexture(vecWhite.data(), 4, 4, ECF_A8R8G8B8, false, false, false, false);
    ASSERT_NE(spTexture, nullptr);
    auto spPicture = test::CTestSprite::Make(32, 0, 32, kHeight, SColor(0xFFFFFFFF), spTexture);
    stage->Lock();
    stage->AddChild(spPicture, false);
    stage->Unlock();
    SFrame frame = m_upWindow->Frame();
    ASSERT_TRUE(Near(frame.At(10, 10), kRed, 1));
    ASSERT_TRUE(Near(frame.At(50, 10), Rgba{255, 255, 255, 255}, 1));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m_upWindow->Frame().width, 0) << "idle frame " << i;

    stage->Lock();
    stage->GetChildAt(0)->SetColor(SColor(0xFF00FF00));
    stage->Unlock();
    frame = m_upWindow->Frame();
    EXPECT_TRUE(Near(frame.At(10, 10), kGreen, 1));
    EXPECT_TRUE(Near(frame.At(50, 10), Rgba{255, 255, 255, 255}, 1));
    EXPECT_EQ(m_upWindow->Frame().width, 0);

    // Grey in every channel, whatever their order, and opaque in the last byte of each pixel.
    std::vector<uint8_t> vecGrey(4 * 4 * 4, 0x40);
    for (size_t i = 3; i < vecGrey.size(); i += 4)
        vecGrey[i] = 0xFF;
    std::thread([&] { EXPECT_EQ(spTexture->UpdateTextureContext(vecGrey.data()), 0); }).join();
    frame = m_upWindow->Frame();
    EXPECT_TRUE(Near(frame.At(50, 10), Rgba{64, 64, 64, 255}, 2));
    EXPECT_TRUE(Near(frame.At(10, 10), kGreen, 1));
    EXPECT_EQ(m_upWindow->Frame().width, 0);
}

TEST_F(WindowMetalFrameTest, TheCursorOfTheObjectUnderThePointerReachesThePlatform)
{
    CStage* stage = StageWithBox(SColor(0xFFFF0000));
    auto log = std::make_shared<SRoutingLog>();
    auto hand = CRoutingProbe::Make("hand", log, 0, 0, 20, 20);
    hand->SetCursorType(APP_CURSOR_HAND);
    auto text = CRoutingProbe::Make("text", log, 30, 0, 20, 20);
    text->SetCursorType(APP_CURSOR_IBEAM);
    stage->AddChild(hand, false);
    stage->AddChild(text, false);
    auto move = [&](int x, int y) {
        CKtvVariant m;
        m.AddToMap("message", ZRM_MOUSE_MOVE);
        m.AddToMap("x", x);
        m.AddToMap("y", y);
        m_upWindow->PushSystemMessageQueue(m);
        m_upWindow->Frame();
    };
    move(5, 5);
    EXPECT_EQ(standin::ui::Cursor::Current(), standin::ui::CursorKind::OpenHand);
    move(35, 5);
    EXPECT_EQ(standin::ui::Cursor::Current(), standin::ui::CursorKind::IBeam);
    move(5, 40);
    EXPECT_EQ(standin::ui::Cursor::Current(), standin::ui::CursorKind::Arrow);
}

} // namespace
} // namespace ktvwindowtest
