#pragma once
// The embedded-browser engine's service: one per process, initialised by the program entry before the application
// runs and before any window exists. This platform has no embedded engine yet, so initialising only records that
// the program asked for it; web pages open in the system browser meanwhile.

#include <atomic>

namespace ktvpokerlib {

class CKetraWebViewService {
public:
    static CKetraWebViewService* GetInstance();

    // Starts the engine (once; later calls do nothing); true when the service can be used.
    bool Initialize();
    bool IsInitialized() const { return m_bInitialized.load(); }
    // Whether pages can be shown inside the client's own windows (false: none on this platform).
    bool HasEmbeddedEngine() const { return false; }

private:
    CKetraWebViewService() = default;

    std::atomic<bool> m_bInitialized{false};
};

} // namespace ktvpokerlib
