#pragma once
// Framework message ids of the poker library (108192 plus a group offset plus a number). The numbers are data:
// layouts, configuration and the server name them, so they never change.

namespace ktvpokerlib {

// Connection group (108192 + 800).
inline constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
inline constexpr int ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN = 108993;
// Payload {"state", "disconnectionReason"} (int32 each).
inline constexpr int ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE = 108994;
inline constexpr int ZRM_KTVPOKERLIB_XMPP_MONITOR_CONNECTION_STATE = 108995;
// Payload: a VARIANT_PTR to the message record (CXmppMessageHandler).
inline constexpr int ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED = 108996;
// The monitor starts its three-minute retries; empty payload.
inline constexpr int ZRM_KTVPOKERLIB_XMPP_RECONNECTION_STARTED = 108997;
// A master reconnection attempt; payload {"maxAttempts", "currentAttempt"} (uint32 each).
inline constexpr int ZRM_KTVPOKERLIB_XMPP_RECONNECTION_ATTEMPT = 109021;
// The server asked for the session to end (a session limit); empty payload.
inline constexpr int ZRM_KTVPOKERLIB_USER_LOGOUT_REQUEST = 109041;

// Promotions services broadcasts: today's daily-specials events changed (empty payload); a provider's item became
// active or inactive ({"id": the provider id}).
inline constexpr int ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENTS_UPDATED = 109033;
inline constexpr int ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED = 111243;

// Opens the promotions window on its leaderboards item; a table without a window makes one and forwards it.
inline constexpr int ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_SHOW_LEADERBOARD = 110195;

// The leave and sit-out panel. The table posts TARGET_SITOUT_MODE_CHANGED (the server's target mode, a whole
// number) and SITOUT_INFO ({"seconds", "timeReceived"}) on its main stage; the panel broadcasts the all-tables
// choices SITOUT_MODE_SUBMIT (false: leave all tables, true: cancel that), SITOUT_ALL_TABLES and SITIN_ALL_TABLES
// (empty payloads), posts HERO_IN_PLAY_CHANGED (true: the hero now sits out) and, with empty payloads,
// ONE_TOUCH_ITEM_SHOWN when it has opened and SITOUT_UI_TWEEN_COMPLETED when it has closed.
inline constexpr int ZRM_KTVPOKERLIB_TABLE_TARGET_SITOUT_MODE_CHANGED = 109194;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_SITOUT_INFO = 109195;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_SITOUT_MODE_SUBMIT = 109205;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_HERO_IN_PLAY_CHANGED = 109228;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_SITOUT_ALL_TABLES = 109243;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_SITIN_ALL_TABLES = 109246;
// Private to the panel, posted to its own stage by render-frame listeners and tween completions (which run on the
// render thread) so that the panel's flags change on the message thread: {"slide" (uint64), "opening" (bool)}.
inline constexpr int ZRM_KTVPOKERLIB_SITOUT_UI_INTERNAL_FRAME_STARTS = 109970;
inline constexpr int ZRM_KTVPOKERLIB_SITOUT_UI_INTERNAL_FRAME_FINISHED = 109971;
inline constexpr int ZRM_KTVPOKERLIB_SITOUT_UI_INTERNAL_SLIDE_DONE = 109972;
inline constexpr int ZRM_KTVPOKERLIB_SITOUT_UI_INTERNAL_POPUP_MOVE_DONE = 109973;
// The time bank button's hide animation ended (posted to its own stage; payload the animation's number).
inline constexpr int ZRM_KTVPOKERLIB_TIMEBANK_INTERNAL_HIDE_DONE = 109974;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_ONE_TOUCH_ITEM_SHOWN = 110202;
inline constexpr int ZRM_KTVPOKERLIB_SITOUT_UI_TWEEN_COMPLETED = 110203;

// The board's card deck. A timeline key of a card's deal posts CARD_MOVED to its card (the deck then plays the
// cards-move sound); the deck posts CARD_STOPPED to a card of its own whose animation stopped, with the deck's
// situation serial, and the finished notices to its stage with the value the owner documents: EVENT_1 to 3 the
// flop, turn and river, EVENT_4 the end of a pre-flop deal, EVENT_5 one pre-flop card ({"idxPlayer", "idxCard"}).
// TABLE_CARDS_CLEARED follows every clear, with an empty value.
inline constexpr int ZRM_KTVPOKERLIB_CARD_DECK_CARD_STOPPED = 109216;
inline constexpr int ZRM_KTVPOKERLIB_CARD_DECK_CARD_MOVED = 109223;
inline constexpr int ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_1 = 109224;
inline constexpr int ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_2 = 109225;
inline constexpr int ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_3 = 109226;
inline constexpr int ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_4 = 109236;
inline constexpr int ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_5 = 109237;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_CARDS_CLEARED = 109241;

// Seats. A hero seat's state change posts PLAYER_STATE_CHANGED with the table instance text; a seat that became
// empty posts SEAT_EMPTIED with its client index (int). SEAT_INTERNAL_TWEEN_DONE carries a finished fade's end
// properties from the render thread to the seat's message thread (posted to the seat's root object).
inline constexpr int ZRM_KTVPOKERLIB_TABLE_PLAYER_STATE_CHANGED = 109221;
// The hero's time to act runs out in five seconds; payload the table instance text.
inline constexpr int ZRM_KTVPOKERLIB_TABLE_TIME_TO_ACT_ALERT = 109222;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_SEAT_EMPTIED = 109245;
// A seat's plate or an opponent's avatar was touched; payload the seat's client index (int).
inline constexpr int ZRM_KTVPOKERLIB_TABLE_PLAYER_CONTAINER_TOUCHED = 109231;
// A seat asks for its player's HUD popup; payload {"idxPlayer": int, "showNotes": bool[, "focusNotesEditor": bool]}.
inline constexpr int ZRM_KTVPOKERLIB_TABLE_HUD_STATS_POPUP_SHOW = 109242;
// A seat's HUD figure is hovered or left; payload {"show": true, "normalizedX", "normalizedY", "value", "statIdx",
// "clientSeatIdx"} or {"show": false}.
inline constexpr int ZRM_KTVPOKERLIB_TABLE_HUD_HOVER_INFO = 109244;
// The hero's emote is shown (broadcast, empty payload).
inline constexpr int ZRM_KTVPOKERLIB_TABLE_EMOTION_SHOWN = 109421;
// A cash buy-in (109404 in the buy-in popup, payload the amount) is shown beside the hero's balance until one of
// these two arrives.
inline constexpr int ZRM_KTVPOKERLIB_CASH_INITIAL_BUYIN_OK = 109409;
inline constexpr int ZRM_KTVPOKERLIB_CASH_TABLE_EVENT = 109410;
inline constexpr int ZRM_KTVPOKERLIB_SEAT_INTERNAL_TWEEN_DONE = 109966;
// The hero's face-down hole card: the automatic reveal's time came (posted from the render thread to the seat's root
// object; payload the reveal's serial, a 64-bit unsigned number).
inline constexpr int ZRM_KTVPOKERLIB_SEAT_INTERNAL_AUTO_REVEAL = 109968;
// The hero's time-to-act alert is due (posted from the render thread to the seat's root; payload its serial).
inline constexpr int ZRM_KTVPOKERLIB_SEAT_INTERNAL_TIME_TO_ACT_ALERT = 109969;
// A seat's emote: the file cache answered a download (posted from the cache's thread to the emote's root object;
// payload the request's serial, a 64-bit unsigned number).
inline constexpr int ZRM_KTVPOKERLIB_EMOTE_INTERNAL_FILE_READY = 109979;
// A seat's HUD hover box is due (posted from the render thread to the row's container; payload its serial).
inline constexpr int ZRM_KTVPOKERLIB_SEAT_INTERNAL_HUD_HOVER_DUE = 109984;
// The hero's bet control: its slider moved (posted to its own stage, empty payload).
inline constexpr int ZRM_KTVPOKERLIB_BET_SLIDER_VALUE_CHANGED = 109430;

// Lobby selections that a daily-specials "join" posts; payload {"selectGameId"} or {"tags"}.
inline constexpr int ZRM_KTVPOKERLIB_SELECT_CASH_GAME = 110239;
inline constexpr int ZRM_KTVPOKERLIB_SELECT_VORTAN_GAME = 110303;
inline constexpr int ZRM_KTVPOKERLIB_MTT_SCHEDULE_FILTER = 110250;
inline constexpr int ZRM_KTVPOKERLIB_DAILY_SPECIALS_JOIN_ACTION = 110240;
inline constexpr int ZRM_KTVPOKERLIB_SELECT_ZENTRIX_GAME = 110208;

// Table side bar: the tournament information popup a button asks for.
inline constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_TABLE_INFO_POPUP_SHOW = 110193;
// Bet calculator, posted to its stage: shown and hidden (empty payloads), the amount submitted (a 64-bit round total).
inline constexpr int ZRM_KTVPOKERLIB_BET_CALCULATOR_VIEW_SHOWN = 110317;
inline constexpr int ZRM_KTVPOKERLIB_BET_CALCULATOR_VIEW_HIDDEN = 110318;
inline constexpr int ZRM_KTVPOKERLIB_BET_CALC_VALUE_ENTERED = 110319;
// Table side bar: the bingo board popup a button asks for, and its hiding.
inline constexpr int ZRM_KTVPOKERLIB_BINGO_BOARD_POPUP_SHOW = 110343;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_BINGO_POPUP_HIDE = 110344;

// Ticket tables, broadcast by the database owner after every update of their lists (empty payloads).
inline constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED = 108699;
inline constexpr int ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED = 109217;
// A sit-and-go table module joins a server queue paying with a ticket, just before the join request (empty payload).
inline constexpr int ZRM_KTVPOKERLIB_SNG_QUEUE_JOINED = 109218;

} // namespace ktvpokerlib
