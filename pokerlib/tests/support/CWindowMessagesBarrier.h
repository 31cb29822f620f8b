#pragma once
// Waits until every window has delivered the messages posted to it before the call (a marker posted behind them
// comes back), so that what those deliveries release is gone before a test takes down what it relied on.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "framework/app/CBoss.h"
#include "framework/window/CWindowsManager.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowMessageCallback.h"

namespace ktvpokertest {

class CWindowMessagesBarrier {
public:
    static constexpr int MARKER_MESSAGE = 0x7F5E0001;

    // Best effort: a window that does not answer within the time-out is left to itself.
    static void Wait(std::chrono::milliseconds timeout = std::chrono::seconds(5))
    {
        libzarn::CWindowsManager* pManager = libzarn::CBoss::GetInstance()->GetWindowsManager();
        if (!pManager)
            return;
        for (size_t i = 0; i < pManager->GetWindowsCount(); ++i)
            WaitForWindow(*pManager, i, timeout);
    }

private:
    class CMarker : public libzarn::IWindowMessageCallback {
    public:
        int OnMessage(libzarn::IDisplayObject*, int id, const CKtvVariant&) override
        {
            if (id == MARKER_MESSAGE) {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_bSeen = true;
                m_cv.notify_all();
            }
            return MESSAGE_PASSED_ON;
        }
        bool WaitSeen(std::chrono::milliseconds timeout)
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            return m_cv.wait_for(lock, timeout, [this] { return m_bSeen; });
        }

    private:
        std::mutex m_mutex;
        std::condition_variable m_cv;
        bool m_bSeen = false;
    };

    static void WaitForWindow(libzarn::CWindowsManager& manager, size_t index, std::chrono::milliseconds timeout)
    {
        libzarn::IWindow* pWindow = manager.GetWindow(index);
        if (!pWindow)
            return;
        auto spMarker = std::make_shared<CMarker>();
        pWindow->RegisterWindowMessageCallback(spMarker);
        if (manager.PostMessageToWindow(index, nullptr, MARKER_MESSAGE, CKtvVariant()))
            spMarker->WaitSeen(timeout);
        pWindow->UnregisterWindowMessageCallback(spMarker);
    }
};

} // namespace ktvpokertest
