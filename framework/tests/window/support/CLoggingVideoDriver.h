#pragma once
// The in-memory test driver with a log of the frame calls a window makes (current, begin, viewport, end, reset),
// safe to read from the test thread while a render thread draws; it can refuse to begin scenes.

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "framework/tests/render/support/CTestVideoDriver.h"

namespace ktvwindowtest {

class CLoggingVideoDriver : public libzarn::test::CTestVideoDriver {
public:
    bool MakeVideoDriverCurrent() override
    {
        Log("current");
        return true;
    }
    void ResetVideoDriverCurrent() override
    {
        Log("reset");
        CTestVideoDriver::ResetVideoDriverCurrent();
    }
    bool BeginScene(bool, bool, bool) override
    {
        Log("begin");
        return m_bAcceptScenes;
    }
    bool EndScene() override
    {
        Log("end");
        ++m_nFrames;
        return CTestVideoDriver::EndScene();
    }
    void SetViewPort(const libzarn::TRect<int>& viewport, bool bClamp) override
    {
        Log("viewport " + std::to_string(viewport.left) + "," + std::to_string(viewport.top) + "," +
            std::to_string(viewport.right) + "," + std::to_string(viewport.bottom));
        CTestVideoDriver::SetViewPort(viewport, bClamp);
    }

    void Log(const std::string& entry)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecLog.push_back(entry);
    }
    std::vector<std::string> TakeLog()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> log;
        log.swap(m_vecLog);
        return log;
    }

    std::atomic<bool> m_bAcceptScenes{true};
    // Frames ended so far.
    std::atomic<int> m_nFrames{0};

private:
    std::mutex m_mutex;
    std::vector<std::string> m_vecLog;
};

} // namespace ktvwindowtest
