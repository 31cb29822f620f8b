#pragma once
// Numbers of system messages (input from the platform, in the Windows numbering) and of the framework messages
// that share them: display objects report pointer and key notifications under the same numbers.

namespace libzarn {

inline constexpr int ZRM_WINDOW_MOVED = 3;
inline constexpr int ZRM_WINDOW_SIZE_CHANGED = 5;
inline constexpr int ZRM_WINDOW_DID_BECOME_KEY = 7;
inline constexpr int ZRM_WINDOW_DID_RESIGN_KEY = 8;
inline constexpr int ZRM_WINDOW_CLOSE = 16;
inline constexpr int ZRM_KEY_DOWN = 256;
inline constexpr int ZRM_KEY_UP = 257;
inline constexpr int ZRM_KEY_CHAR = 258;
inline constexpr int ZRM_DEAD_CHAR = 259;
inline constexpr int ZRM_SYS_KEY_DOWN = 260;
inline constexpr int ZRM_SYS_KEY_UP = 261;
inline constexpr int ZRM_SYS_CHAR = 262;
inline constexpr int ZRM_STAGE_TIMER = 275;
inline constexpr int ZRM_MOUSE_MOVE = 512;
inline constexpr int ZRM_LCLICK = 513;
inline constexpr int ZRM_LCLICK_END = 514;
inline constexpr int ZRM_LDBLCLICK = 515;
inline constexpr int ZRM_RCLICK = 516;
inline constexpr int ZRM_RCLICK_END = 517;
inline constexpr int ZRM_RDBLCLICK = 518;
inline constexpr int ZRM_MCLICK = 519;
inline constexpr int ZRM_MCLICK_END = 520;
inline constexpr int ZRM_MDBLCLICK = 521;
inline constexpr int ZRM_MOUSE_WHEEL = 522;
inline constexpr int ZRM_IME_CHAR = 646;
inline constexpr int ZRM_MOUSE_LEAVE = 675;
inline constexpr int ZRM_MOUSE_OVER = 2304;
// The assets manager's load of a transaction ended; the payload is the transaction id (int64).
inline constexpr int ZRM_ASSETS_LOAD_COMPLETED = 4099;
inline constexpr int ZRM_ASSETS_LOAD_CANCELED = 4100;
inline constexpr int ZRM_GAME_MODULE_READY_TO_USE = 4101;
inline constexpr int ZRM_GAME_MODULE_DESTROYED = 4102;
inline constexpr int ZRM_WINDOW_ENTERED_FULL_SCREEN = 4103;
inline constexpr int ZRM_WINDOW_EXITED_FULL_SCREEN = 4104;
inline constexpr int ZRM_LANGUAGE_CHANGED = 4108;
inline constexpr int ZRM_SCREEN_RESOLUTION_CHANGED = 4110;
// The assets manager's font substitutions changed: {"fontId", "added"}, or an empty payload when all went.
inline constexpr int ZRM_FONT_SUBSTITUTIONS_CHANGED = 4113;

} // namespace libzarn
