// SDL scancodes to native key codes: every key lands on the native code whose virtual-key meaning is the key's
// own, checked against the client's 128-entry native-to-virtual-key table.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include <SDL_keyboard.h>

#include "backend/sdl2/SdlKeyTable.h"
#include "standin/ui/Event.h"

namespace {

using standin::ui::detail::SdlKeyTable;
namespace mf = standin::ui::ModifierFlags;

// The client's table: native key code -> Windows virtual-key code (0 = none).
constexpr std::array<int, 128> kVirtualKeyOfNative = {
    65, 83, 68, 70, 72, 71, 90, 88, 67, 86, 192, 66, 81, 87, 69, 82,           // 0-15
    89, 84, 49, 50, 51, 52, 54, 53, 187, 57, 55, 189, 56, 48, 221, 79,         // 16-31
    85, 219, 73, 80, 13, 76, 74, 222, 75, 186, 220, 188, 191, 78, 77, 190,     // 32-47
    9, 32, 192, 8, 0, 27, 93, 91, 160, 20, 164, 162, 161, 165, 163, 0,         // 48-63
    128, 110, 0, 106, 0, 107, 0, 12, 175, 174, 173, 111, 13, 0, 109, 129,      // 64-79
    130, 187, 96, 97, 98, 99, 100, 101, 102, 103, 131, 104, 105, 0, 0, 0,      // 80-95
    116, 117, 118, 114, 119, 120, 0, 122, 0, 124, 127, 125, 0, 121, 0, 123,    // 96-111
    0, 126, 45, 36, 33, 46, 115, 35, 113, 34, 112, 37, 39, 40, 38, 0,          // 112-127
};

// Holds two separate expectations for one key, the native code and its meaning. The meaning is
// looked up in kVirtualKeyOfNative, so a wrong native code copied into a case is caught by the
// second check unless both codes share a meaning.
struct KeyCase {
  SDL_Scancode scancode;
  int native;
  int virtualKey;  // what the key means, as the client reads it
};

// One case per physical key the layer maps, with the meaning a user expects.
const KeyCase kCases[] = {
    {SDL_SCANCODE_A, 0, 'A'}, {SDL_SCANCODE_B, 11, 'B'}, {SDL_SCANCODE_C, 8, 'C'}, {SDL_SCANCODE_D, 2, 'D'},
    {SDL_SCANCODE_E, 14, 'E'}, {SDL_SCANCODE_F, 3, 'F'}, {SDL_SCANCODE_G, 5, 'G'}, {SDL_SCANCODE_H, 4, 'H'},
    {SDL_SCANCODE_I, 34, 'I'}, {SDL_SCANCODE_J, 38, 'J'}, {SDL_SCANCODE_K, 40, 'K'}, {SDL_SCANCODE_L, 37, 'L'},
    {SDL_SCANCODE_M, 46, 'M'}, {SDL_SCANCODE_N, 45, 'N'}, {SDL_SCANCODE_O, 31, 'O'}, {SDL_SCANCODE_P, 35, 'P'},
    {SDL_SCANCODE_Q, 12, 'Q'}, {SDL_SCANCODE_R, 15, 'R'}, {SDL_SCANCODE_S, 1, 'S'}, {SDL_SCANCODE_T, 17, 'T'},
    {SDL_SCANCODE_U, 32, 'U'}, {SDL_SCANCODE_V, 9, 'V'}, {SDL_SCANCODE_W, 13, 'W'}, {SDL_SCANCODE_X, 7, 'X'},
    {SDL_SCANCODE_Y, 16, 'Y'}, {SDL_SCANCODE_Z, 6, 'Z'},
    {SDL_SCANCODE_1, 18, '1'}, {SDL_SCANCODE_2, 19, '2'}, {SDL_SCANCODE_3, 20, '3'}, {SDL_SCANCODE_4, 21, '4'},
    {SDL_SCANCODE_5, 23, '5'}, {SDL_SCANCODE_6, 22, '6'}, {SDL_SCANCODE_7, 26, '7'}, {SDL_SCANCODE_8, 28, '8'},
    {SDL_SCANCODE_9, 25, '9'}, {SDL_SCANCODE_0, 29, '0'},
    {SDL_SCANCODE_RETURN, 36, 13}, {SDL_SCANCODE_KP_ENTER, 76, 13},            // both Enter keys
    {SDL_SCANCODE_GRAVE, 50, 192}, {SDL_SCANCODE_NONUSBACKSLASH, 10, 192},     // grave and the ISO key
    {SDL_SCANCODE_EQUALS, 24, 187}, {SDL_SCANCODE_KP_EQUALS, 81, 187},         // both equals keys
    {SDL_SCANCODE_MINUS, 27, 189}, {SDL_SCANCODE_LEFTBRACKET, 33, 219}, {SDL_SCANCODE_RIGHTBRACKET, 30, 221},
    {SDL_SCANCODE_BACKSLASH, 42, 220}, {SDL_SCANCODE_SEMICOLON, 41, 186}, {SDL_SCANCODE_APOSTROPHE, 39, 222},
    {SDL_SCANCODE_COMMA, 43, 188}, {SDL_SCANCODE_PERIOD, 47, 190}, {SDL_SCANCODE_SLASH, 44, 191},
    {SDL_SCANCODE_TAB, 48, 9}, {SDL_SCANCODE_SPACE, 49, 32}, {SDL_SCANCODE_BACKSPACE, 51, 8},
    {SDL_SCANCODE_ESCAPE, 53, 27}, {SDL_SCANCODE_CAPSLOCK, 57, 20},
    {SDL_SCANCODE_LGUI, 55, 91}, {SDL_SCANCODE_RGUI, 54, 93}, {SDL_SCANCODE_LSHIFT, 56, 160},
    {SDL_SCANCODE_RSHIFT, 60, 161}, {SDL_SCANCODE_LCTRL, 59, 162}, {SDL_SCANCODE_RCTRL, 62, 163},
    {SDL_SCANCODE_LALT, 58, 164}, {SDL_SCANCODE_RALT, 61, 165},
    {SDL_SCANCODE_KP_0, 82, 96}, {SDL_SCANCODE_KP_1, 83, 97}, {SDL_SCANCODE_KP_5, 87, 101},
    {SDL_SCANCODE_KP_8, 91, 104}, {SDL_SCANCODE_KP_9, 92, 105}, {SDL_SCANCODE_KP_MULTIPLY, 67, 106},
    {SDL_SCANCODE_KP_PLUS, 69, 107}, {SDL_SCANCODE_KP_MINUS, 78, 109}, {SDL_SCANCODE_KP_PERIOD, 65, 110},
    {SDL_SCANCODE_KP_DIVIDE, 75, 111}, {SDL_SCANCODE_NUMLOCKCLEAR, 71, 12},
    {SDL_SCANCODE_F1, 122, 112}, {SDL_SCANCODE_F2, 120, 113}, {SDL_SCANCODE_F3, 99, 114},
    {SDL_SCANCODE_F4, 118, 115}, {SDL_SCANCODE_F5, 96, 116}, {SDL_SCANCODE_F6, 97, 117},
    {SDL_SCANCODE_F7, 98, 118}, {SDL_SCANCODE_F8, 100, 119}, {SDL_SCANCODE_F9, 101, 120},
    {SDL_SCANCODE_F10, 109, 121}, {SDL_SCANCODE_F11, 103, 122}, {SDL_SCANCODE_F12, 111, 123},
    {SDL_SCANCODE_F13, 105, 124}, {SDL_SCANCODE_F16, 106, 127}, {SDL_SCANCODE_F17, 64, 128},
    {SDL_SCANCODE_F20, 90, 131},
    {SDL_SCANCODE_INSERT, 114, 45}, {SDL_SCANCODE_HOME, 115, 36}, {SDL_SCANCODE_PAGEUP, 116, 33},
    {SDL_SCANCODE_DELETE, 117, 46}, {SDL_SCANCODE_END, 119, 35}, {SDL_SCANCODE_PAGEDOWN, 121, 34},
    {SDL_SCANCODE_LEFT, 123, 37}, {SDL_SCANCODE_RIGHT, 124, 39}, {SDL_SCANCODE_DOWN, 125, 40},
    {SDL_SCANCODE_UP, 126, 38},
    {SDL_SCANCODE_MUTE, 74, 173}, {SDL_SCANCODE_VOLUMEDOWN, 73, 174}, {SDL_SCANCODE_VOLUMEUP, 72, 175},
};

// Follows each key through both tables. F1, for example, must give native code 122, and entry 122
// of the client's table must be 112, the virtual-key code of F1.
TEST(UiKeyTable, EachKeyGivesTheNativeCodeOfItsMeaning) {
  for (const auto& k : kCases) {
    const uint16_t native = SdlKeyTable::NativeKeyCode(k.scancode);
    EXPECT_EQ(native, k.native) << SDL_GetScancodeName(k.scancode);
    // Guards the array access on the next line, as the table has 128 entries. It has to be an
    // ASSERT, which ends the test; an EXPECT would go on and read past the end.
    ASSERT_LT(native, 128) << SDL_GetScancodeName(k.scancode);
    // Several native codes may share one meaning: Return (36) and the keypad's Enter (76) both
    // give 13. That is why the check runs from native code to meaning, as the way back would be
    // ambiguous.
    EXPECT_EQ(kVirtualKeyOfNative[native], k.virtualKey) << SDL_GetScancodeName(k.scancode);
  }
}

// Checks the mapping in both directions: first that no scancode lands on an entry without a
// meaning, then, from the collected codes, that no meaningful entry is left without a key.
TEST(UiKeyTable, EveryMappedNativeCodeMeansSomething) {
  std::set<int> reached;
  for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
    const uint16_t native = SdlKeyTable::NativeKeyCode(static_cast<SDL_Scancode>(s));
    // An unmapped scancode is a normal answer here and must be skipped before the range check,
    // which is meant for real native codes.
    if (native == standin::ui::kKeyCodeNone) continue;
    ASSERT_LT(native, 128) << s;
    EXPECT_NE(kVirtualKeyOfNative[native], 0) << "scancode " << s << " lands on a native code without a meaning";
    reached.insert(native);
  }
  // Keys with no counterpart on this platform's keyboards, and bad values, answer "none".
  for (SDL_Scancode s : {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_PRINTSCREEN, SDL_SCANCODE_PAUSE, SDL_SCANCODE_AC_BACK}) {
    EXPECT_EQ(SdlKeyTable::NativeKeyCode(s), standin::ui::kKeyCodeNone) << s;
  }
  // The loop above stops one short of SDL_NUM_SCANCODES, so these two lines cover values past the
  // end: one well beyond it and the first one outside. A lookup that indexed without checking the
  // range would read foreign memory here.
  EXPECT_EQ(SdlKeyTable::NativeKeyCode(static_cast<SDL_Scancode>(1023)), standin::ui::kKeyCodeNone);
  EXPECT_EQ(SdlKeyTable::NativeKeyCode(static_cast<SDL_Scancode>(SDL_NUM_SCANCODES)), standin::ui::kKeyCodeNone);
  // Every native code with a meaning is reachable from some key.
  for (int n = 0; n < 128; ++n) {
    // Looks for the code itself, not its meaning: native code 10 has to be reached although code
    // 50 also means 192. Entries holding 0, such as 52 and 63, need no key. ADD_FAILURE does not
    // stop the loop, so one run lists every code that lacks a key.
    if (kVirtualKeyOfNative[n] != 0 && !reached.count(n)) ADD_FAILURE() << "native code " << n << " has no key";
  }
}

// Left and right variants of a modifier fold into one flag, and separate modifiers are combined
// bit by bit.
TEST(UiKeyTable, ModifierBits) {
  struct Case {
    uint16_t mod;
    // When true, Control and Command trade places: the left Ctrl key yields Command and the right
    // GUI key yields Control. It is a swap, so both flags stay reachable from the keyboard.
    bool cmdIsCtrl;
    uint64_t flags;
  };
  // The last case includes KMOD_MODE, which has no flag of its own and must add nothing to the
  // result.
  const Case cases[] = {
      {KMOD_NONE, false, 0},
      {KMOD_LSHIFT, false, mf::Shift},
      {KMOD_RSHIFT, false, mf::Shift},
      {KMOD_LCTRL, false, mf::Control},
      {KMOD_RALT, false, mf::Option},
      {KMOD_LGUI, false, mf::Command},
      {KMOD_CAPS, false, mf::CapsLock},
      {KMOD_NUM, false, mf::NumLock},
      {KMOD_LCTRL | KMOD_LGUI, false, mf::Control | mf::Command},
      {KMOD_LCTRL, true, mf::Command},   // Ctrl shortcuts act as Command ones
      {KMOD_RGUI, true, mf::Control},
      {KMOD_LSHIFT | KMOD_CAPS | KMOD_NUM | KMOD_MODE, false, mf::Shift | mf::CapsLock | mf::NumLock},
  };
  for (const auto& c : cases) {
    // Compares the whole value, so an extra bit fails as surely as a missing one. The mask is
    // printed in hex, which makes the SDL bits easier to recognise in a failure message.
    EXPECT_EQ(SdlKeyTable::ModifierFlags(c.mod, c.cmdIsCtrl), c.flags) << std::hex << c.mod << " " << c.cmdIsCtrl;
  }
  // The cases above use the same named constants on the expected side, so they would still pass if
  // a constant and the mapping moved together. These two lines pin the actual bits, 0x10000 and
  // 0x200000.
  EXPECT_EQ(mf::CapsLock, 1u << 16);
  EXPECT_EQ(mf::NumLock, 1u << 21);
}

}  // namespace
