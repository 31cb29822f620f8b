#pragma once
// The mouse cursor. Set may be called from any thread (pointer routing runs on render threads); the cursor
// changes on the screen at the next Application::UpdateWindows.
#include <cstdint>

namespace standin::ui {

enum class CursorKind : uint8_t { Arrow, Crosshair, OpenHand, IBeam };

class Cursor {
 public:
  static void Set(CursorKind kind);
  // The kind last set (Arrow before the first Set).
  static CursorKind Current();
  // Main thread: the kind set since the last call, if it changed; used by UpdateWindows.
  static bool TakePending(CursorKind* kind);
  // Back to the arrow with nothing pending (a fresh application).
  static void Reset();
};

}  // namespace standin::ui
