#pragma once
// The mouse cursors a page asks for, numbered as the browser framework numbers them (the first four named); the
// browser client passes the framework's value on unchanged, named or not.

namespace KetraGaming::CEFBrowser {

enum CursorTypes : int {
    CursorTypePointer = 0,
    CursorTypeCross = 1,
    CursorTypeHand = 2,
    CursorTypeIBeam = 3,
};

} // namespace KetraGaming::CEFBrowser
