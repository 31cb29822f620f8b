#pragma once
// What the windows and their manager need of the application around them: the dispatcher of the per-pass
// "next_frame" event, the shared video driver slot, broadcasts, the windows manager, the key window and the quit
// flag. The application core installs one process-wide host; without one, windows work alone and send nothing.

#include <span>
#include <utility>

class CKtvVariant;

namespace libzarn {

class CAssetsManager;
class IEventDispatcher;
class IVideoDriver;
class IWindowsManager;

class IWindowsHost {
public:
    virtual ~IWindowsHost() = default;

    // The dispatcher on which the main loop fires "next_frame" once per pass; null when there is none.
    virtual IEventDispatcher* GetFrameEventDispatcher() = 0;
    // The window-less driver the first window creates and every other window shares (not owned by the host).
    virtual IVideoDriver* GetSharedVideoDriver() = 0;
    virtual void SetSharedVideoDriver(IVideoDriver* driver) = 0;
    // Posts the message with no target to every window; false when nothing could be posted.
    virtual bool BroadcastFrameworkMessage(int id, const CKtvVariant& payload) = 0;
    // Posts the messages, in order, to every window; a host may hand each window all of them in one post. False
    // when nothing could be posted.
    virtual bool BroadcastFrameworkMessages(std::span<const std::pair<int, CKtvVariant>> messages);
    // Null before the manager exists and after it is gone.
    virtual IWindowsManager* GetWindowsManager() = 0;
    // The native handle of the key window recorded by the last main-loop pass.
    virtual void* GetSystemForegroundWindow() = 0;
    // Main thread: the program ends at the main loop's next check.
    virtual void SetQuitFlag() = 0;
    // The assets whose textures live in the shared video driver; null when there is no assets manager.
    virtual CAssetsManager* GetSharedAssetsManager() const { return nullptr; }

    // The process-wide host, or null. Set it on the main thread while no window exists.
    static IWindowsHost* Get();
    static void Set(IWindowsHost* host);
};

} // namespace libzarn
