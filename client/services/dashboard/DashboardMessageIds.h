#pragma once
// The dashboard's framework messages: what the service and its providers post to the root window (no sender),
// and what the dashboard view and its widgets post to their stage.

namespace dashboard {

// Every started provider is ready: the view re-evaluates its tile areas. Empty payload.
inline constexpr int ZRM_TALVEK_DASHBOARD_WIDGETS_CHANGED = 209192;
// A provider's first data is there: {"id": provider id}.
inline constexpr int ZRM_TALVEK_DASHBOARD_WIDGET_PROVIDER_READY = 209193;
// A provider has new data: {"id": provider id}.
inline constexpr int ZRM_TALVEK_DASHBOARD_WIDGET_DATA_UPDATED = 209194;
// A start detected a special condition: the condition code (int).
inline constexpr int ZRM_TALVEK_DASHBOARD_SERVICE_STARTED = 209195;
// A widget asks the view to post an action: {"actionMsgId", "actionMsgParam"}.
inline constexpr int GM_KTVPOKER_DASHBOARD_WIDGET_ACTION = 210329;
// The view's own: its delayed asset unloading came due (payload the view's token).
inline constexpr int GM_KTVPOKER_DASHBOARD_VIEW_DELAYED_UNLOAD = 210336;

} // namespace dashboard

// The library's broadcasts the widget providers and controls follow (no sender).
namespace dashboard {

inline constexpr int ZRM_KTVPOKERLIB_BONUS_POINTS_UPDATED = 108693;
// {changed key: new value}.
inline constexpr int ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED = 108694;
inline constexpr int ZRM_KTVPOKERLIB_CASH_GAMES_LIST_UPDATED = 108713;
// The ids of the games whose pools changed.
inline constexpr int ZRM_KTVPOKERLIB_CASH_GAMES_POOLS_UPDATED = 108714;
inline constexpr int ZRM_KTVPOKERLIB_GAME_RULES_UPDATED = 108737;
inline constexpr int ZRM_KTVPOKERLIB_GAME_REMOVED = 108738;
inline constexpr int ZRM_KTVPOKERLIB_SNG_QUEUES_BATCH_UPDATED = 108757;
inline constexpr int ZRM_KTVPOKERLIB_JPSNG_QUEUES_BATCH_UPDATED = 108758;
inline constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_UPDATED = 109034;

} // namespace dashboard
