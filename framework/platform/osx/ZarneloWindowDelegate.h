#pragma once
// The native window's delegate: close requests go to the windows manager for a decision, resizes, moves, key
// changes and full-screen transitions become the framework window's events and messages, and minimising and
// restoring reach the application's background state. Main thread. It holds a
// plain pointer to its window, which clears the native window's delegate before it goes away.

#include <functional>

#include <standin/ui/WindowDelegate.h>

namespace libzarn {

class CWindow;

class ZarneloWindowDelegate : public standin::ui::WindowDelegate {
public:
    explicit ZarneloWindowDelegate(CWindow* window) : m_pWindow(window) {}
    static ZarneloWindowDelegate* InitWithCWindow(CWindow* window) { return new ZarneloWindowDelegate(window); }

    // Yes when the windows manager accepts the close (0) or there is none. The manager may destroy the window,
    // and this delegate with it, before this returns.
    bool ShouldClose() override;
    standin::Size WillResize(standin::Size proposedFrameSize) override;
    void DidResize() override;
    void DidMove() override;
    void DidBecomeKey() override;
    void DidResignKey() override;
    void DidEnterFullScreen() override;
    void DidExitFullScreen() override;
    // The application may go into the background (every window minimised) or come back from it.
    void DidMiniaturize() override;
    void DidDeminiaturize() override;
    // Runs the call; the key changes it makes (one window resigning, another becoming key) reach every window
    // together, in the order they happened, as one post per window. A batch inside a batch joins the outer one.
    static void BatchKeyChanges(const std::function<void()>& call);

private:
    void BroadcastKeyChange(int message);
    void SendFullScreenChange(bool entered, int message);

    CWindow* m_pWindow;
};

} // namespace libzarn
