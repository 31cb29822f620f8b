#pragma once
// The mouse pointer shapes the application can show. 0 means no preference (a display object that leaves the
// pointer as it is); any value the application does not know shows the arrow.

namespace libzarn {

enum eAppCursor : int {
    APP_CURSOR_NONE = 0,
    APP_CURSOR_ARROW = 1,
    APP_CURSOR_CROSS = 2,
    APP_CURSOR_HAND = 3,
    APP_CURSOR_IBEAM = 4,
    APP_CURSOR_WAIT = 5,
};

} // namespace libzarn
