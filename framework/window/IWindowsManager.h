#pragma once
// The owner of every framework window as its users see it: windows are listed in creation order (the first is
// the root window), made on request and destroyed at the next main-loop pass; any thread may call it.

#include <cstddef>

class CKtvVariant;

namespace libzarn {

class IWindow;

class IWindowsManager {
public:
    virtual ~IWindowsManager() = default;

    // A new window, or null when its creation failed.
    virtual IWindow* CreateNewWindow() = 0;
    // True when the window is one of the manager's; the root window is only hidden.
    virtual bool DestroyWindow(IWindow* window) = 0;
    // The first window, or null.
    virtual IWindow* GetRootWindow() = 0;
    virtual size_t GetWindowsCount() = 0;
    // Null when the index is not below the count.
    virtual IWindow* GetWindow(size_t index) = 0;
    // True when a window's native handle is this one.
    virtual bool IsWindowRegistered(void* nativeHandle) = 0;
    // 0 when the operating-system message was taken, -1 otherwise.
    virtual int HandleOSMessage(const CKtvVariant& message) = 0;
};

} // namespace libzarn
