/*
 * Answers two lookups for translating key events: the native code of a scancode, and the desktop
 * modifier bits of an SDL modifier mask. The pairs in kEntries are spread at compile time into a
 * table with one slot per scancode, so finding a code is a bounds check and an index. Neither
 * lookup keeps or changes any state.
 */
#include "backend/sdl2/SdlKeyTable.h"

#include <array>

#include "standin/ui/Event.h"

namespace standin::ui::detail {

namespace {

// Native codes stop at 127, so a byte holds them; BuildTable widens them to the 16 bits that
// NativeKeyCode returns.
struct Entry {
  SDL_Scancode scancode;
  uint8_t native;
};

// List a scancode once, since a later pair would overwrite an earlier one. Two scancodes may share
// a code, as both backslash keys do with 42. The codes follow no numeric order: digit 5 is 23 and
// digit 6 is 22.
constexpr Entry kEntries[] = {
    // Letters.
    {SDL_SCANCODE_A, 0}, {SDL_SCANCODE_S, 1}, {SDL_SCANCODE_D, 2}, {SDL_SCANCODE_F, 3}, {SDL_SCANCODE_H, 4},
    {SDL_SCANCODE_G, 5}, {SDL_SCANCODE_Z, 6}, {SDL_SCANCODE_X, 7}, {SDL_SCANCODE_C, 8}, {SDL_SCANCODE_V, 9},
    {SDL_SCANCODE_B, 11}, {SDL_SCANCODE_Q, 12}, {SDL_SCANCODE_W, 13}, {SDL_SCANCODE_E, 14}, {SDL_SCANCODE_R, 15},
    {SDL_SCANCODE_Y, 16}, {SDL_SCANCODE_T, 17}, {SDL_SCANCODE_O, 31}, {SDL_SCANCODE_U, 32}, {SDL_SCANCODE_I, 34},
    {SDL_SCANCODE_P, 35}, {SDL_SCANCODE_L, 37}, {SDL_SCANCODE_J, 38}, {SDL_SCANCODE_K, 40}, {SDL_SCANCODE_N, 45},
    {SDL_SCANCODE_M, 46},
    // Digits.
    {SDL_SCANCODE_1, 18}, {SDL_SCANCODE_2, 19}, {SDL_SCANCODE_3, 20}, {SDL_SCANCODE_4, 21}, {SDL_SCANCODE_5, 23},
    {SDL_SCANCODE_6, 22}, {SDL_SCANCODE_7, 26}, {SDL_SCANCODE_8, 28}, {SDL_SCANCODE_9, 25}, {SDL_SCANCODE_0, 29},
    // Punctuation.
    {SDL_SCANCODE_EQUALS, 24}, {SDL_SCANCODE_MINUS, 27}, {SDL_SCANCODE_RIGHTBRACKET, 30},
    {SDL_SCANCODE_LEFTBRACKET, 33}, {SDL_SCANCODE_APOSTROPHE, 39}, {SDL_SCANCODE_SEMICOLON, 41},
    {SDL_SCANCODE_BACKSLASH, 42}, {SDL_SCANCODE_NONUSHASH, 42}, {SDL_SCANCODE_COMMA, 43}, {SDL_SCANCODE_SLASH, 44},
    {SDL_SCANCODE_PERIOD, 47}, {SDL_SCANCODE_GRAVE, 50}, {SDL_SCANCODE_NONUSBACKSLASH, 10},
    // Editing and whitespace.
    {SDL_SCANCODE_RETURN, 36}, {SDL_SCANCODE_TAB, 48}, {SDL_SCANCODE_SPACE, 49}, {SDL_SCANCODE_BACKSPACE, 51},
    {SDL_SCANCODE_ESCAPE, 53},
    // Modifiers.
    {SDL_SCANCODE_RGUI, 54}, {SDL_SCANCODE_APPLICATION, 54}, {SDL_SCANCODE_LGUI, 55}, {SDL_SCANCODE_LSHIFT, 56},
    {SDL_SCANCODE_CAPSLOCK, 57}, {SDL_SCANCODE_LALT, 58}, {SDL_SCANCODE_LCTRL, 59}, {SDL_SCANCODE_RSHIFT, 60},
    {SDL_SCANCODE_RALT, 61}, {SDL_SCANCODE_RCTRL, 62},
    // Keypad.
    {SDL_SCANCODE_KP_PERIOD, 65}, {SDL_SCANCODE_KP_MULTIPLY, 67}, {SDL_SCANCODE_KP_PLUS, 69},
    {SDL_SCANCODE_NUMLOCKCLEAR, 71}, {SDL_SCANCODE_KP_DIVIDE, 75}, {SDL_SCANCODE_KP_ENTER, 76},
    {SDL_SCANCODE_KP_MINUS, 78}, {SDL_SCANCODE_KP_EQUALS, 81}, {SDL_SCANCODE_KP_0, 82}, {SDL_SCANCODE_KP_1, 83},
    {SDL_SCANCODE_KP_2, 84}, {SDL_SCANCODE_KP_3, 85}, {SDL_SCANCODE_KP_4, 86}, {SDL_SCANCODE_KP_5, 87},
    {SDL_SCANCODE_KP_6, 88}, {SDL_SCANCODE_KP_7, 89}, {SDL_SCANCODE_KP_8, 91}, {SDL_SCANCODE_KP_9, 92},
    // Volume.
    {SDL_SCANCODE_VOLUMEUP, 72}, {SDL_SCANCODE_VOLUMEDOWN, 73}, {SDL_SCANCODE_MUTE, 74},
    // Function keys.
    {SDL_SCANCODE_F1, 122}, {SDL_SCANCODE_F2, 120}, {SDL_SCANCODE_F3, 99}, {SDL_SCANCODE_F4, 118},
    {SDL_SCANCODE_F5, 96}, {SDL_SCANCODE_F6, 97}, {SDL_SCANCODE_F7, 98}, {SDL_SCANCODE_F8, 100},
    {SDL_SCANCODE_F9, 101}, {SDL_SCANCODE_F10, 109}, {SDL_SCANCODE_F11, 103}, {SDL_SCANCODE_F12, 111},
    {SDL_SCANCODE_F13, 105}, {SDL_SCANCODE_F14, 107}, {SDL_SCANCODE_F15, 113}, {SDL_SCANCODE_F16, 106},
    {SDL_SCANCODE_F17, 64}, {SDL_SCANCODE_F18, 79}, {SDL_SCANCODE_F19, 80}, {SDL_SCANCODE_F20, 90},
    // Navigation.
    {SDL_SCANCODE_INSERT, 114}, {SDL_SCANCODE_HOME, 115}, {SDL_SCANCODE_PAGEUP, 116}, {SDL_SCANCODE_DELETE, 117},
    {SDL_SCANCODE_END, 119}, {SDL_SCANCODE_PAGEDOWN, 121}, {SDL_SCANCODE_LEFT, 123}, {SDL_SCANCODE_RIGHT, 124},
    {SDL_SCANCODE_DOWN, 125}, {SDL_SCANCODE_UP, 126},
};

// Evaluated at compile time for kTable, so a pair whose scancode lies outside the array fails the
// build.
constexpr std::array<uint16_t, SDL_NUM_SCANCODES> BuildTable() {
  std::array<uint16_t, SDL_NUM_SCANCODES> t{};
  // Zero is the code of the A key, so slots left at zero would make each unlisted key read as A.
  for (auto& v : t) v = kKeyCodeNone;
  for (const auto& e : kEntries) t[e.scancode] = e.native;
  return t;
}

constexpr auto kTable = BuildTable();

}  // namespace

// SDL_SCANCODE_UP gives 126; F21, which has no pair, and values outside the table give
// kKeyCodeNone.
uint16_t SdlKeyTable::NativeKeyCode(SDL_Scancode scancode) {
  const auto i = static_cast<int>(scancode);
  return i >= 0 && i < SDL_NUM_SCANCODES ? kTable[static_cast<size_t>(i)] : kKeyCodeNone;
}

// The shift, control, alt and GUI masks cover the left and right keys alike. The swap touches only
// these bits: with cmdIsCtrl, left Ctrl still has key code 59 but sets Command.
uint64_t SdlKeyTable::ModifierFlags(uint16_t mod, bool cmdIsCtrl) {
  uint64_t f = 0;
  if (mod & KMOD_CAPS) f |= ModifierFlags::CapsLock;
  if (mod & KMOD_SHIFT) f |= ModifierFlags::Shift;
  if (mod & KMOD_CTRL) f |= cmdIsCtrl ? ModifierFlags::Command : ModifierFlags::Control;
  if (mod & KMOD_ALT) f |= ModifierFlags::Option;
  // Must mirror the KMOD_CTRL line; if just one of them swapped, both keys would set the same bit.
  if (mod & KMOD_GUI) f |= cmdIsCtrl ? ModifierFlags::Control : ModifierFlags::Command;
  if (mod & KMOD_NUM) f |= ModifierFlags::NumLock;
  return f;
}

}  // namespace standin::ui::detail
