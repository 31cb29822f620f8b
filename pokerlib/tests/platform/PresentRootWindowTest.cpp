// The root window's frames as the view tests read them back: a frame taken after a change shows the change even
// when the window's shown frame lags its layer's presents and a frame recorded before the change is still being
// drawn when the read-back starts.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <standin/headless.h>

#include "framework/events/CEventListener.h"
#include "framework/platform/osx/CWindow.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/window/IWindow.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/ui/support/CViewStage.h"

namespace {

constexpr const char* RED = R"({"type": "group", "width": 320, "height": 240, "objectFill": true,
    "objectFillColor": [255, 0, 0], "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15})";
constexpr const char* BLUE = R"({"type": "group", "width": 320, "height": 240, "objectFill": true,
    "objectFillColor": [0, 0, 255], "objectFillBlendFunc": [1, 0],
    "objectFillColorWriteMask": 15})";
constexpr auto BUDGET = std::chrono::seconds(20);

// Holds the render thread at the end of a frame's recording (its stages unlocked, its pixels not yet drawn nor
// presented): armed, it lets `pass` frames through and stops the next one until Next (which holds the frame after
// it) or Release.
class CFrameHold {
public:
    explicit CFrameHold(libzarn::IWindow* pWindow) : m_pWindow(pWindow)
    {
        m_spListener = libzarn::CEventListener::Create(libzarn::IWindow::EVENT_RENDER_FRAME_FINISHES,
                                                        [this](libzarn::IEvent*) { OnFrameRecorded(); });
        m_pWindow->AddEventListener(m_spListener);
    }
    ~CFrameHold()
    {
        Release();
        m_pWindow->RemoveEventListener(m_spListener);
    }
    void Arm(int pass)
    {
        std::lock_guard lock(m_mutex);
        m_nPass = pass;
        m_bArmed = true;
    }
    bool WaitHeld()
    {
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, BUDGET, [this] { return m_bHeld; });
    }
    void Next()
    {
        std::lock_guard lock(m_mutex);
        ++m_nGeneration;
        m_cv.notify_all();
    }
    void Release()
    {
        std::lock_guard lock(m_mutex);
        m_bArmed = false;
        m_cv.notify_all();
    }

private:
    void OnFrameRecorded()
    {
        std::unique_lock lock(m_mutex);
        if (!m_bArmed)
            return;
        if (m_nPass > 0) {
            --m_nPass;
            return;
        }
        m_bHeld = true;
        const int nGeneration = m_nGeneration;
        m_cv.notify_all();
        m_cv.wait(lock, [&] { return !m_bArmed || m_nGeneration != nGeneration; });
    }

    libzarn::IWindow* m_pWindow;
    std::shared_ptr<libzarn::CEventListener> m_spListener;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    int m_nPass = 0;
    int m_nGeneration = 0;
    bool m_bArmed = false;
    bool m_bHeld = false;
};

libzarn::ZarneloWindow* NativeRoot()
{
    auto* pRoot = dynamic_cast<libzarn::CWindow*>(ktvpokertest::CHeadlessFramework::RootWindow());
    return pRoot ? pRoot->GetNativeWindow().get() : nullptr;
}

uint64_t ShownSerial(libzarn::ZarneloWindow* pNative)
{
    const std::optional<standin::headless::Frame> frame = standin::headless::LastPresentedFrame(pNative);
    return frame ? frame->serial : 0;
}

class PresentRootWindowTest : public ktvpokertest::CFrameworkSuite {};

TEST_F(PresentRootWindowTest, AFrameRecordedBeforeTheChangeIsNotTheOneReadBack)
{
    ktvpokertest::CViewStage stage;
    ASSERT_NE(stage.Add(RED), nullptr);
    const std::shared_ptr<libzarn::IDisplayObject> spBlue = stage.Add(BLUE);
    ASSERT_NE(spBlue, nullptr);
    stage.Stage()->Lock();
    spBlue->SetVisible(false);
    stage.Stage()->Unlock();
    std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    ASSERT_EQ(frame->Rgb(3, 3), (std::array<uint8_t, 3>{255, 0, 0}));
    libzarn::ZarneloWindow* pNative = NativeRoot();
    ASSERT_NE(pNative, nullptr);

    // One frame presents after the last read-back (nothing shows it yet); the next, recorded in red, is held
    // before its pixels are drawn while the blue cover is shown.
    CFrameHold hold(ktvpokertest::CHeadlessFramework::RootWindow());
    hold.Arm(1);
    ASSERT_TRUE(hold.WaitHeld());
    stage.Stage()->Lock();
    spBlue->SetVisible(true);
    stage.Stage()->Unlock();

    // Each frame goes on only once the read-back has shown the one before it: the held red frame after the frame
    // that was waiting, the first frame recorded after the change after the red one.
    std::atomic<bool> bDone{false};
    auto waitShownAbove = [&](uint64_t serial) {
        const auto deadline = std::chrono::steady_clock::now() + BUDGET;
        while (!bDone && ShownSerial(pNative) <= serial && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    const uint64_t shown = ShownSerial(pNative);
    std::thread releaser([&] {
        waitShownAbove(shown);
        const uint64_t waiting = ShownSerial(pNative);
        hold.Next();
        waitShownAbove(waiting);
        hold.Release();
    });
    frame = ktvpokertest::PresentRootWindow();
    bDone = true;
    releaser.join();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->Rgb(3, 3), (std::array<uint8_t, 3>{0, 0, 255})) << "the read-back shows the frame recorded "
                                                                        "before the cover was shown";
}

} // namespace
