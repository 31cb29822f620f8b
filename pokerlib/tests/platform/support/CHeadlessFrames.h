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

// The first frame the root window presents after this call (two presents later, so the frame was begun after
// it), or nothing when none came within the time.
std::optional<SPresentedFrame> PresentRootWindow(int nTimeoutMs = 5000);
// The same for any framework window (shown first).
std::optional<SPresentedFrame> PresentWindow(libzarn::IWindow* pWindow, int nTimeoutMs = 5000);

} // namespace ktvpokertest
