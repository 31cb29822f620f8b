#pragma once
// SDL scancodes to the desktop's native key codes (0 to 127), the inverse of the client's native-code table on
// each key's meaning: the key that means "A" gives the code the client reads as "A". Where several native codes
// share a meaning, each physical key keeps its own (Return 36, keypad Enter 76; grave 50, the ISO key 10;
// equals 24, keypad equals 81). Keys with no native code give kKeyCodeNone. Modifier state maps to bits 16–21.
#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <cstdint>

namespace standin::ui::detail {

class SdlKeyTable {
 public:
  static uint16_t NativeKeyCode(SDL_Scancode scancode);
  // cmdIsCtrl swaps the Control and Command bits, for people used to Ctrl shortcuts.
  static uint64_t ModifierFlags(uint16_t sdlMod, bool cmdIsCtrl);
};

}  // namespace standin::ui::detail
