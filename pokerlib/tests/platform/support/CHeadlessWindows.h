#pragma once
// The headless desktop as tiling and view tests script it: screens with visible frames, window decorations, and
// what a user does to a framework window (drag, resize, minimise, the mouse's left button at points of its
// content); events are pumped on the calling (main) thread.
// Only this folder reaches the stand-ins.

#include <cstdint>
#include <string>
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
    // The mouse at a point of the content (pixels, rows from the top): moved there, the left button pressed,
    // dragged with it held or released there, or a move, press and release as a click; then pumps the events. A
    // press makes the window key first, as an earlier click would have, so that it is not taken as the one that
    // activates the window. The window handles the input on its next frame.
    static void UserPointerMove(libzarn::IWindow* pWindow, const libzarn::TPoint<int>& ptAt);
    static void UserPointerPress(libzarn::IWindow* pWindow, const libzarn::TPoint<int>& ptAt);
    static void UserPointerDrag(libzarn::IWindow* pWindow, const libzarn::TPoint<int>& ptAt);
    static void UserPointerRelease(libzarn::IWindow* pWindow, const libzarn::TPoint<int>& ptAt);
    static void UserClick(libzarn::IWindow* pWindow, const libzarn::TPoint<int>& ptAt);
    // A key pressed and released as the platform reports it: its native code, the modifiers held (KEY_* bits),
    // and whether the press is the key's automatic repeat. The window becomes the key window first.
    static constexpr unsigned KEY_SHIFT = 1, KEY_CONTROL = 2, KEY_OPTION = 4, KEY_COMMAND = 8;
    static void UserKey(libzarn::IWindow* pWindow, uint16_t uNativeCode, unsigned uModifiers = 0,
                        bool bRepeat = false);
    static void PumpEvents();
    // The user closes the window with its close button (the window asks its modules first), then pumps the events.
    static void UserClose(libzarn::IWindow* pWindow);
    // The window the user's input goes to, made so by the user, and asked; the native window's title.
    static void SetKeyWindow(libzarn::IWindow* pWindow);
    static bool IsKeyWindow(libzarn::IWindow* pWindow);
    static std::string Title(libzarn::IWindow* pWindow);
};

} // namespace ktvpokertest
