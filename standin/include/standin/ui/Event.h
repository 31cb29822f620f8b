#pragma once
// An input, window or application event as the application pump hands it out: plain fields in desktop
// conventions (location bottom-up in the window's content, native key codes, modifier bits 16 to 21).
// The window kinds and application kinds are the layer's own and go to the delegates through SendEvent.
#include <cstdint>
#include <memory>
#include <string>

#include "standin/geometry.h"

namespace standin::ui {

class Window;

enum class EventType : uint32_t {
  None = 0,
  // Numbered as the client compares them.
  LeftMouseDown = 1,
  LeftMouseUp = 2,
  RightMouseDown = 3,
  RightMouseUp = 4,
  // The layer's own input kinds.
  MouseMoved = 0x100,
  LeftMouseDragged,
  RightMouseDragged,
  OtherMouseDown,
  OtherMouseUp,
  OtherMouseDragged,
  ScrollWheel,
  KeyDown,
  KeyUp,
  // Window kinds: a user's close request, resize (size = new content size; flag = the window system holds that
  // size, as for a maximised or tiled window or one that refused the size asked for, and it is taken as it is)
  // and move (point = new content origin), focus changes, the end of a full-screen transition (flag = now full screen), minimised and zoomed
  // changes, and a request to repaint.
  WindowCloseRequest = 0x200,
  WindowResized,
  WindowMoved,
  WindowFocusGained,
  WindowFocusLost,
  WindowFullScreenDone,
  WindowStateChanged,
  WindowExposed,
  // Application kinds: screens changed, activation (flag), hide (flag), an opened URL (text), a termination
  // request, and the close of the last window.
  AppScreensChanged = 0x300,
  AppActiveChanged,
  AppHiddenChanged,
  AppOpenURL,
  AppTerminate,
  AppLastWindowClosed,
};

namespace ModifierFlags {
inline constexpr uint64_t CapsLock = uint64_t{1} << 16;
inline constexpr uint64_t Shift = uint64_t{1} << 17;
inline constexpr uint64_t Control = uint64_t{1} << 18;
inline constexpr uint64_t Option = uint64_t{1} << 19;
inline constexpr uint64_t Command = uint64_t{1} << 20;
inline constexpr uint64_t NumLock = uint64_t{1} << 21;
// The bits that decide whether a menu key equivalent matches.
inline constexpr uint64_t KeyEquivalentMask = Shift | Control | Option | Command;
}  // namespace ModifierFlags

// The key code given to characters typed without a key of their own (composed or dead-key input).
inline constexpr uint16_t kKeyCodeNone = 0xFF;

struct Event {
  EventType type = EventType::None;
  Window* window = nullptr;
  Point locationInWindow;  // content coordinates, origin lower-left, y up
  uint64_t modifierFlags = 0;
  uint16_t keyCode = 0;                          // native key code, 0 to 127 (kKeyCodeNone when none)
  std::u16string characters;                     // empty for non-printable keys
  std::u16string charactersIgnoringModifiers;    // the key's character without Shift and the others
  bool isARepeat = false;
  double deltaX = 0;
  double deltaY = 0;
  double deltaZ = 0;
  int buttonNumber = 0;  // 0 left, 1 right, 2 and up the others

  // Window and application kinds.
  Size size;
  Point point;
  bool flag = false;
  bool miniaturized = false;
  bool zoomed = false;
  std::string text;

  // Keeps dispatch safe when the window goes away between NextEvent and SendEvent.
  std::weak_ptr<Window> windowRef;

  static std::unique_ptr<Event> Make(EventType type, const std::shared_ptr<Window>& window = nullptr);
};

}  // namespace standin::ui
