#pragma once
// Waits until every window's render thread has ended a render pass begun after the call, so that what a pass held
// of the stages let go (a removed stage dies with the render thread's last hold) is gone before a test takes down
// what their objects use.

#include <chrono>
#include <thread>

#include "framework/app/CBoss.h"
#include "framework/window/CWindowStub.h"
#include "framework/window/CWindowsManager.h"

namespace ktvpokertest {

class CWindowFramesBarrier {
public:
    // Best effort: a window whose render thread ends no pass within the time-out is left to itself.
    static void Wait(std::chrono::milliseconds timeout = std::chrono::seconds(5))
    {
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        libzarn::CWindowsManager* pManager = pBoss ? pBoss->GetWindowsManager() : nullptr;
        if (!pManager)
            return;
        for (size_t i = 0; i < pManager->GetWindowsCount(); ++i) {
            if (auto* pWindow = dynamic_cast<libzarn::CWindowStub*>(pManager->GetWindow(i)))
                WaitForWindow(*pWindow, timeout);
        }
    }

private:
    static void WaitForWindow(const libzarn::CWindowStub& window, std::chrono::milliseconds timeout)
    {
        // The first pass to end may have begun before the call; the second began after it.
        const uint64_t nTarget = window.GetRenderPassesEnded() + 2;
        const auto tpEnd = std::chrono::steady_clock::now() + timeout;
        while (window.GetRenderPassesEnded() < nTarget && std::chrono::steady_clock::now() < tpEnd)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

} // namespace ktvpokertest
