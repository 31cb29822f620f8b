#pragma once
// Style bits of a window. A window without the border bit is borderless whatever else is set; the full-screen
// style replaces every other bit while the window covers its monitor.

namespace libzarn {

enum eWindowStyle : int {
    WINDOW_STYLE_BORDER = 1,
    WINDOW_STYLE_TITLE = 2,
    WINDOW_STYLE_CLOSE = 4,
    // Has no counterpart in the desktop platform's own style bits.
    WINDOW_STYLE_MAXIMIZE = 8,
    WINDOW_STYLE_MINIMIZE = 16,
    WINDOW_STYLE_RESIZE = 32,
    WINDOW_STYLE_FULLSCREEN = 64,
    // What a window starts with before its platform half chooses.
    WINDOW_STYLE_DEFAULT = WINDOW_STYLE_BORDER,
    // Every decoration of a normal desktop window.
    WINDOW_STYLE_STANDARD = 63,
};

} // namespace libzarn
