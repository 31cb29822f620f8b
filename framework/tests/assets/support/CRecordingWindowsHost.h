#pragma once
// A windows host without windows that records every broadcast and can lend a video driver; installed as the
// process-wide host for the life of the object.

#include <mutex>
#include <utility>
#include <vector>

#include "framework/events/CEventDispatcher.h"
#include "framework/window/IWindowsHost.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn::test {

class CRecordingWindowsHost : public IWindowsHost {
public:
    CRecordingWindowsHost() { IWindowsHost::Set(this); }
    ~CRecordingWindowsHost() override { IWindowsHost::Set(nullptr); }

    IEventDispatcher* GetFrameEventDispatcher() override { return &m_frameDispatcher; }
    IVideoDriver* GetSharedVideoDriver() override { return m_pDriver; }
    void SetSharedVideoDriver(IVideoDriver* driver) override { m_pDriver = driver; }
    bool BroadcastFrameworkMessage(int id, const CKtvVariant& payload) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecBroadcasts.emplace_back(id, payload);
        return true;
    }
    IWindowsManager* GetWindowsManager() override { return nullptr; }
    void* GetSystemForegroundWindow() override { return nullptr; }
    void SetQuitFlag() override {}

    std::vector<std::pair<int, CKtvVariant>> TakeBroadcasts()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_vecBroadcasts, {});
    }

private:
    CEventDispatcher m_frameDispatcher;
    IVideoDriver* m_pDriver = nullptr;
    std::mutex m_mutex;
    std::vector<std::pair<int, CKtvVariant>> m_vecBroadcasts;
};

} // namespace libzarn::test
