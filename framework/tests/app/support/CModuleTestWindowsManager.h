#pragma once
// A windows manager over test windows: a root window from the start, new windows on request (or a refusal), the
// root only hidden when destroyed, other windows destroyed when the test runs the main loop's pass.

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/window/IWindowsManager.h"
#include "framework/tests/app/support/CModuleTestWindow.h"

namespace ktvtest {

class CModuleTestWindowsManager : public libzarn::IWindowsManager {
public:
    CModuleTestWindowsManager() { m_vecWindows.push_back(std::make_unique<CModuleTestWindow>()); }

    libzarn::IWindow* CreateNewWindow() override
    {
        if (m_bRefuseNewWindows)
            return nullptr;
        auto window = std::make_unique<CModuleTestWindow>();
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_vecWindows.push_back(std::move(window));
        return m_vecWindows.back().get();
    }
    bool DestroyWindow(libzarn::IWindow* window) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        auto it = Find(window);
        if (!window || it == m_vecWindows.end())
            return false;
        if (it == m_vecWindows.begin())
            window->Show(false);
        else
            m_vecPending.push_back(window);
        return true;
    }
    libzarn::IWindow* GetRootWindow() override { return GetWindow(0); }
    size_t GetWindowsCount() override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        return m_vecWindows.size();
    }
    libzarn::IWindow* GetWindow(size_t index) override { return Window(index); }
    bool IsWindowRegistered(void*) override { return false; }
    int HandleOSMessage(const CKtvVariant&) override { return -1; }

    CModuleTestWindow* Root() { return Window(0); }
    CModuleTestWindow* Window(size_t index)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        return index < m_vecWindows.size() ? m_vecWindows[index].get() : nullptr;
    }
    CModuleTestWindow* AsTestWindow(libzarn::IWindow* window)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        auto it = Find(window);
        return it == m_vecWindows.end() ? nullptr : it->get();
    }
    // A window the manager does not know.
    static std::unique_ptr<CModuleTestWindow> MakeForeignWindow() { return std::make_unique<CModuleTestWindow>(); }

    // The main loop's pass: queued windows are destroyed (their "destroy" event fires) and deleted.
    size_t RunPendingDestructions()
    {
        std::vector<libzarn::IWindow*> pending;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            pending.swap(m_vecPending);
        }
        size_t destroyed = 0;
        for (libzarn::IWindow* window : pending)
            destroyed += DestroyNow(window) ? 1 : 0;
        return destroyed;
    }
    // Destroys a window at once, as a close accepted by the platform would.
    bool DestroyNow(libzarn::IWindow* window)
    {
        std::unique_ptr<CModuleTestWindow> owned;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            auto it = Find(window);
            if (it == m_vecWindows.end())
                return false;
            owned = std::move(*it);
            m_vecWindows.erase(it);
        }
        // Outside the lock, as the destruction reaches the game modules manager, which may broadcast.
        owned->Destroy();
        return true;
    }

    // What the boss's broadcast does: post the message without target to every window.
    bool Broadcast(int id, const CKtvVariant& payload)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        for (auto& window : m_vecWindows)
            window->PostDisplayObjectMessage({}, id, payload);
        return true;
    }

    std::atomic<bool> m_bRefuseNewWindows{false};

private:
    std::vector<std::unique_ptr<CModuleTestWindow>>::iterator Find(libzarn::IWindow* window)
    {
        return std::find_if(m_vecWindows.begin(), m_vecWindows.end(),
                            [window](const auto& entry) { return entry.get() == window; });
    }

    std::recursive_mutex m_mutex;
    std::vector<std::unique_ptr<CModuleTestWindow>> m_vecWindows;
    std::vector<libzarn::IWindow*> m_vecPending;
};

} // namespace ktvtest
