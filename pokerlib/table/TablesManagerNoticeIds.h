#pragma once
// Framework message ids the tables manager reacts to or sends besides the open requests: the start-up and web view
// notices it listens for, what it tells the lobby and the tables about buy-ins, table modules and top scores, and
// the close request it posts to a table's stage. The numbers are data and never change.

namespace ktvpokerlib {

// Listened for. The one window was made (no payload read); the start-up messages are done; the operator's web view
// asks to block the priority queue (payload map, "block" bool).
inline constexpr int ZRM_KTVPOKERLIB_ONE_WINDOW_MODE_INITIALIZED = 108200;
inline constexpr int ZRM_KTVPOKERLIB_VALID_USER_STARTUP_FINISHED = 109031;
inline constexpr int ZRM_KTVPOKERLIB_OPERATOR_WEB_VIEW_BLOCK_STATE = 113193;

// Broadcast. One buy-ins entry (uint64 game id); the whole answer handled (empty); a table left (the "leave"
// payload map); the cash-game top scores changed (empty).
inline constexpr int ZRM_KTVPOKERLIB_GET_BUYINS_ENTRY = 109049;
inline constexpr int ZRM_KTVPOKERLIB_GET_BUYINS_PROCESSED = 109050;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_LEFT = 109238;
inline constexpr int ZRM_KTVPOKERLIB_HIGH_SCORES_UPDATED = 109040;
// A table module is ready (map {"instance"}), ready with its record (the instance), destroyed (the instance).
inline constexpr int ZRM_KTVPOKERLIB_TABLE_MODULE_READY = 109208;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_MODULE_READY_DETAILS = 109219;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_MODULE_DESTROYED = 109209;
// A system notification (map "idBody", "idSubject", "placeHolders").
inline constexpr int ZRM_KTVPOKERLIB_SYSTEM_NOTIFICATION_SHOW = 110212;

// Posted to one table's stage: the table confirms its own exit and closes (empty payload).
inline constexpr int ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST = 108196;

} // namespace ktvpokerlib
