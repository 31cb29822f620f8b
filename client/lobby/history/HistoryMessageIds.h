#pragma once
// Framework messages of the history page's tabs and filter popups. Layouts and configuration name them, so they
// never change; the lobby's requests to show the calendar (210205) and the table types (210353) are in its ids.

namespace talveklobby {

// The calendar, posted to its stage: shown and hidden (empty payloads), the chosen day (uint64 Unix seconds of its
// local midnight in the player's zone).
inline constexpr int GM_KTVPOKER_HISTORY_VIEW_FILTER_CALENDAR_POPUP_SHOWN = 210202;
inline constexpr int GM_KTVPOKER_HISTORY_VIEW_FILTER_CALENDAR_POPUP_HIDDEN = 210203;
inline constexpr int GM_KTVPOKER_HISTORY_DATE_SELECTED = 210204;
// The games popup: shown, hidden, the chosen game filter value (int, 0 for all games).
inline constexpr int GM_KTVPOKER_HISTORY_VIEW_FILTER_GAMES_POPUP_SHOWN = 210206;
inline constexpr int GM_KTVPOKER_HISTORY_VIEW_FILTER_GAMES_POPUP_HIDDEN = 210207;
inline constexpr int GM_KTVPOKER_HISTORY_GAME_FILTER_SELECTED = 210208;
// The table-type popup: shown, hidden, the chosen table type (int; -1 all, 0 cash, 1 tournaments, else sit-and-go).
inline constexpr int GM_KTVPOKER_HISTORY_VIEW_FILTER_TABLE_TYPE_SELECTOR_POPUP_SHOWN = 210322;
inline constexpr int GM_KTVPOKER_HISTORY_VIEW_FILTER_TABLE_TYPE_SELECTOR_POPUP_HIDDEN = 210323;
inline constexpr int GM_KTVPOKER_HISTORY_TABLE_TYPE_SELECTED = 210324;

// The hand-history tab to its own stage: the hands list took an answer (empty payload).
inline constexpr int GM_KTVPOKER_HAND_HISTORY_LIST_UPDATED = 210201;
// The download-requests list to its tab: the information line's "visible" (bool), "text" and "langid_text".
inline constexpr int GM_KTVPOKER_HISTORY_DOWNLOADS_VISIBLE = 210352;
// Broadcast by the hand-history export service: its request list changed (no payload), a download progressed
// (int request id), the request cooldown ended (no payload).
inline constexpr int ZRM_KTVPOKERLIB_HAND_HISTORY_EXPORT_REQUESTS_UPDATED = 108745;
inline constexpr int ZRM_KTVPOKERLIB_HAND_HISTORY_EXPORT_DOWNLOAD_PROGRESS = 108746;
inline constexpr int ZRM_KTVPOKERLIB_HAND_HISTORY_EXPORT_COOLDOWN_RESET = 108748;

} // namespace talveklobby
