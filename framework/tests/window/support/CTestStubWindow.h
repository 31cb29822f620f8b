#pragma once
// A window made of the stub and trivial platform operations: an in-memory logging driver, one clock the test moves
// for both the resize pause and the frame deltas, a recorded mouse cursor and an optional monitor. By default no
// render thread runs and the test calls RenderFrame itself; the message thread always runs.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/stage/CStage.h"
#include "framework/window/CWindowStub.h"
#include "framework/tests/support/CManualClock.h"
#include "framework/tests/window/support/CLoggingVideoDriver.h"

namespace ktvwindowtest {

class CTestStubWindow final : public libzarn::CWindowStub {
public:
    struct SOptions {
        // Frames on the stub's own render thread (paced by the frame-rate limit) instead of by the test.
        bool bRenderThread = false;
        int nFrameRateLimit = 60;
        libzarn::TSize<int> size{320, 240};
    };

    explicit CTestStubWindow(SOptions options);
    CTestStubWindow();
    ~CTestStubWindow() override;

    bool Show(bool visible) override;
    bool SetPos(int x, int y) override;
    bool SetPos(const libzarn::TPoint<int>& pos) override;
    bool SetSize(int width, int height) override;
    bool SetSize(const libzarn::TSize<int>& size) override;
    bool SetWindowSize(int width, int height) override;
    bool SetWindowSize(const libzarn::TSize<int>& size) override;
    bool SetTitle(const char* utf8) override;
    unsigned long long GetStyleNative() const override;
    bool SetStyle(libzarn::eWindowStyle style) override;
    void* GetWindowHandle() const override;
    void Invalidate() override;
    void ShowTooltip(const std::string& text, int x, int y) override;
    void HideTooltip() override;
    bool SetPosSilent(int x, int y) override;
    bool SetPosSilent(const libzarn::TPoint<int>& pos) override;
    // Stores a changed client size, then tells the window's users as the platform does: viewport, "resize", and
    // framework message 5.
    bool SetSizeSilent(int width, int height) override;
    bool SetSizeSilent(const libzarn::TSize<int>& size) override;
    bool CalculateValidWindowSize(const libzarn::TSize<int>& proposed, libzarn::TSize<int>& valid) override;
    void StartRenderThread() override;

    ktvtest::CManualClock& Clock() { return m_clock; }
    CLoggingVideoDriver& Driver() { return *m_pDriver; }
    libzarn::CStage* StageAt(size_t index) { return static_cast<libzarn::CStage*>(GetStage(index)); }
    // A stage of this window, shown and in use (set under its lock).
    libzarn::CStage* AddShownStage();
    // Every cursor kind applied since the last call.
    std::vector<libzarn::eAppCursor> TakeCursors();
    void SetMonitor(std::optional<libzarn::TRect<int>> monitor) { m_optMonitor = monitor; }
    int CalculateValidWindowSizeCalls() const { return m_nValidSizeCalls; }
    int WindowSizeCalls() const { return m_nWindowSizeCalls; }
    int Invalidations() const { return m_nInvalidations; }

protected:
    void ApplyCursor(libzarn::eAppCursor cursor) override;
    int GetAppFPSLimit() const override { return m_options.nFrameRateLimit; }
    int64_t GetSteadyNowNanoseconds() const override { return m_clock.GetNowNanoseconds(); }
    int64_t GetSystemNowMicroseconds() const override { return m_clock.GetNowNanoseconds() / 1000; }
    bool GetMonitorRectangle(libzarn::TRect<int>& out) override;

private:
    SOptions m_options;
    ktvtest::CManualClock m_clock;
    CLoggingVideoDriver* m_pDriver = nullptr;
    std::mutex m_mtxCursors;
    std::vector<libzarn::eAppCursor> m_vecCursors;
    std::optional<libzarn::TRect<int>> m_optMonitor;
    std::atomic<int> m_nInvalidations{0};
    int m_nValidSizeCalls = 0;
    int m_nWindowSizeCalls = 0;
    std::string m_strTooltip;
};

} // namespace ktvwindowtest
