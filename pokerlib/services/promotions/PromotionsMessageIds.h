#pragma once
// Framework message ids the promotions services handle and broadcast (the numbers are data: layouts and
// configuration name them). The active-status broadcast 111243 lives with the library's own ids.

#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/table/cash/CashTableMessageIds.h"

namespace ktvpokerlib {

// Broadcast with an empty payload when the player's opt-in statuses changed.
inline constexpr int ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED = 111287;

// The leaderboards list asks its pages to open a leaderboard ({"leaderboardId", "selection": list index}).
inline constexpr int ZRM_KTVPOKERLIB_LEADERBOARD_ITEM_SELECTED = 111247;
// Change messages of the promotion tables.
inline constexpr int ZRM_KTVPOKERLIB_HIGH_HAND_PROMO_TABLE_UPDATED = 108711;
inline constexpr int ZRM_KTVPOKERLIB_PRIZE_DROP_PROMO_TABLE_UPDATED = 108712;
// The prize drop's table animation assets finished loading (empty payload).
inline constexpr int ZRM_KTVPOKERLIB_PRIZE_DROP_PROMO_ASSETS_LOADED = 108739;
// The tournament monitor's data was updated.
inline constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_DATA_UPDATED = 109034;
// A table module was destroyed.
inline constexpr int ZRM_KTVPOKERLIB_PROMOTIONS_TABLE_MODULE_DESTROYED = 109209;
// Promotion games: close every mini-game (consumed); the games manager is initialised (empty payload); a game was
// launched or re-launched, a launched game's module was destroyed ({"gameId", "gameModuleId"}).
inline constexpr int ZRM_KTVPOKERLIB_PROMO_GAMES_CLOSE_ALL = 108197;
inline constexpr int ZRM_KTVPOKERLIB_PROMO_GAMES_MANAGER_INITIALIZED = 108204;
inline constexpr int ZRM_KTVPOKERLIB_PROMO_GAME_LAUNCHED = 109098;
inline constexpr int ZRM_KTVPOKERLIB_PROMO_GAME_DESTROYED = 109099;

// Promo games, the multiplier-21 item, the launch promotion and the boost promotion.
// An item's attention mark was raised or cleared (payload the item id as text).
inline constexpr int ZRM_KTVPOKERLIB_PROMOTION_USER_ATTENTION_RAISED = 109019;
inline constexpr int ZRM_KTVPOKERLIB_PROMOTION_USER_ATTENTION_CLEARED = 109020;
// The multiplier-21 values changed (empty payload); start showing a progress update (payload its id, uint64).
inline constexpr int ZRM_KTVPOKERLIB_ZENTRIX21_PROMO_UPDATED = 109047;
inline constexpr int ZRM_KTVPOKERLIB_ZENTRIX21_PROGRESS_UPDATE_START = 109048;
// The launch promotion's table changed; a jackpot queue or a batch of them changed.
inline constexpr int ZRM_KTVPOKERLIB_ZENTRIX_LAUNCH_PROMO_UPDATED = 108700;
inline constexpr int ZRM_KTVPOKERLIB_JPSNG_QUEUE_UPDATED = 108697;
inline constexpr int ZRM_KTVPOKERLIB_JPSNG_QUEUES_BATCH_UPDATED = 108758;
// The boost promotion's theme textures are in the assets manager (empty payload).
inline constexpr int ZRM_KTVPOKERLIB_ZENTBOOST_PROMO_ASSETS_LOADED = 108734;

// The daily specials. Handled: the cash games changed. Broadcast: the promotion became active with its data and
// textures (empty payload); the week textures asked for are loaded (empty payload); show a notification nudge
// ({"id", "textureId", "text", "clickMsgId", "postMessage", "clickMsgParam", "deeplinkId"}). Today's event changed
// is 109033, with the library's own ids; an event's leader changed is 109036, with the cash table's.
inline constexpr int ZRM_KTVPOKERLIB_CASH_GAMES_LIST_UPDATED = 108713;
inline constexpr int ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENT_STARTED = 109032;
inline constexpr int ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_UPDATE = 109035;
inline constexpr int ZRM_KTVPOKERLIB_NOTIFICATION_NUDGE_SHOW = 110295;

} // namespace ktvpokerlib
