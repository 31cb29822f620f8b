#pragma once
// The mouse cursors a page asks for, numbered as the browser framework numbers them; the browser client passes
// the framework's value on unchanged.

namespace KetraGaming::CEFBrowser {

enum CursorTypes {
    CursorTypePointer = 0,
    CursorTypeCross = 1,
    CursorTypeHand = 2,
    CursorTypeIBeam = 3,
    CursorTypeWait = 4,
    CursorTypeHelp = 5,
    CursorTypeEastResize = 6,
    CursorTypeNorthResize = 7,
    CursorTypeNorthEastResize = 8,
    CursorTypeNorthWestResize = 9,
    CursorTypeSouthResize = 10,
    CursorTypeSouthEastResize = 11,
    CursorTypeSouthWestResize = 12,
    CursorTypeWestResize = 13,
    CursorTypeNorthSouthResize = 14,
    CursorTypeEastWestResize = 15,
    CursorTypeMove = 29,
    CursorTypeNotAllowed = 38,
    CursorTypeGrab = 41,
    CursorTypeGrabbing = 42,
};

} // namespace KetraGaming::CEFBrowser
