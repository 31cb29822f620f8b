#pragma once
// A weak hold on a video driver for display objects that hand textures back to it outside drawing (destructors):
// it answers the driver until the driver announces "destroy", and nothing afterwards. Holders share one handle.

#include <atomic>
#include <memory>
#include <mutex>

namespace libzarn {

class CEventListener;
class ITexture;
class IVideoDriver;

class CVideoDriverHandle {
public:
    // The handle of the driver, shared by every holder while the driver lives; empty for null. Any thread.
    static std::shared_ptr<CVideoDriverHandle> Of(IVideoDriver* driver);

    CVideoDriverHandle(const CVideoDriverHandle&) = delete;
    CVideoDriverHandle& operator=(const CVideoDriverHandle&) = delete;

    // The driver while it lives, else null; for callers that run while the driver is known to live (drawing).
    IVideoDriver* Get() const;
    // Hands the texture to the driver's deferred release while the driver lives (it cannot go meanwhile);
    // after the driver has gone the texture is simply let go. Any thread.
    void GarbageTexture(std::shared_ptr<ITexture>&& texture);

private:
    explicit CVideoDriverHandle(IVideoDriver* driver);
    void OnDriverDestroyed();

    mutable std::mutex m_mtxDriver;
    // Cleared under the mutex, so a hand-over holding it finishes before the driver goes on with its destruction.
    std::atomic<IVideoDriver*> m_pDriver;
    std::shared_ptr<CEventListener> m_spDestroyListener;
};

} // namespace libzarn
