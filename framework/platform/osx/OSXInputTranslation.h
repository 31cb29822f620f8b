#pragma once
// Turns the native window's mouse, wheel and key events into system messages (variant maps with Windows message
// numbers and virtual-key codes, keyed "window" and "message") and hands them to the windows manager. Main thread.

#include <cstdint>

#include "shared/variant/CKtvVariant.h"

namespace standin::ui {
struct Event;
}

namespace libzarn {

// The virtual-key code of a native key code; 0 above 127 and for keys without one.
int WindowsKeyCodeForKeyCode(uint16_t nativeKeyCode);

// "window", "message" and the pointer fields: the location top-down in the content view and the four modifiers.
CKtvVariant BuildPointerMessage(const standin::ui::Event& event, int message);
// Key down (256, then 258 for Return or a printable character) or key up (257), with the key fields.
void ProcessOSXKeyBoardEvent(const standin::ui::Event& event);
// A wheel message (522) when deltaY or deltaX is not 0.
void ProcessOSXScrollWheelEvent(const standin::ui::Event& event);

// Gives the message to the windows manager; -1 when there is none.
int SendOSMessageToWindowsManager(const CKtvVariant& message);

} // namespace libzarn
