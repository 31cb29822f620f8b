#pragma once
// Frames of headless framework windows (the root window and any other) read back as pixels: shows the window and
// waits until it has presented a frame drawn after the call. Only this folder reaches the stand-ins.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace libzarn {
class IWindow;
}

namespace ktvpokertest {

struct SPresentedFrame {
    int width = 0;
    int height = 0;
    int stride = 0;
    std::vector<uint8_t> bgra;

    // {r, g, b} of the pixel at (x, y) in window pixels, rows from the top; zeros outside.
    std::array<uint8_t, 3> Rgb(int x, int y) const;
};

// A frame the root window presents after this call and begun after it (three presents later: the shown frame
// may lag the layer's presents, and one frame may be in flight at the call), or nothing when none came within
// the time.
std::optional<SPresentedFrame> PresentRootWindow(int nTimeoutMs = 5000);
// The same for any framework window (shown first).
std::optional<SPresentedFrame> PresentWindow(libzarn::IWindow* pWindow, int nTimeoutMs = 5000);

} // namespace ktvpokertest
