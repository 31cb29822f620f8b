#pragma once
// The native window behind a framework window, for the platform code that draws into it: its handle is the address
// of the stand-in window (a standin::ui::Window, as a void pointer), the value a window's handle always has.

namespace libzarn {

class INativeWindowHandle {
public:
    virtual ~INativeWindowHandle() = default;

    // The native window, or null before it exists.
    virtual void* GetNativeWindowHandle() const = 0;
};

} // namespace libzarn
