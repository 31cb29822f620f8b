#pragma once
// The framework brought up as the application does, without a display: the desktop stand-in application and the
// initialised boss with its root window, the calling thread as the main thread. Sound goes to the null device.
// Only this folder reaches the stand-ins; tests use the framework through it.

namespace libzarn {
class IWindow;
}

namespace ktvpokertest {

class CHeadlessFramework {
public:
    CHeadlessFramework();
    ~CHeadlessFramework();
    CHeadlessFramework(const CHeadlessFramework&) = delete;
    CHeadlessFramework& operator=(const CHeadlessFramework&) = delete;

    bool IsUp() const { return m_bUp; }
    // The boss's root window, or null.
    static libzarn::IWindow* RootWindow();
    // What the application does when it goes to the background and comes back.
    static void EnterBackground();
    static void EnterForeground();

private:
    bool m_bUp = false;
};

} // namespace ktvpokertest
