#pragma once
// The headless desktop as tiling tests script it: screens with visible frames, window decorations, and what a
// user does to a framework window (drag, resize, minimise); events are pumped on the calling (main) thread.
// Only this folder reaches the stand-ins.

#include <vector>

#include "framework/base/TPoint.h"
#include "framework/base/TSize.h"

namespace libzarn {
class IWindow;
}

namespace ktvpokertest {

struct SHeadlessScreen {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // The visible frame (without panels), in the same coordinates.
    int visibleX = 0;
    int visibleY = 0;
    int visibleWidth = 0;
    int visibleHeight = 0;
};

class CHeadlessWindows {
public:
    static void SetScreens(const std::vector<SHeadlessScreen>& vecScreens);
    // Decorations of titled windows: width split left and right, height all above the content.
    static void SetDecorations(int nWidth, int nHeight);
    // Drags the window so that the framework reports this top-left position, then pumps the events.
    static void UserMove(libzarn::IWindow* pWindow, const libzarn::TPoint<int>& ptPos);
    // Drags the lower-right corner to this content size, then pumps the events.
    static void UserResize(libzarn::IWindow* pWindow, const libzarn::TSize<int>& sizeContent);
    static void SetMinimized(libzarn::IWindow* pWindow, bool bMinimized);
    static void PumpEvents();
};

} // namespace ktvpokertest
