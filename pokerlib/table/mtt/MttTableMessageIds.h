#pragma once
// Framework messages of the tournament table: what it posts to its own stage for its views and widgets, what they
// post back, and its private messages from work that runs off its message thread. The values never change.

#include "pokerlib/table/module/TableModuleMessageIds.h"

namespace ktvpokerlib {

// Rebuy and add-on (payload bool: available).
inline constexpr int ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_STATE = 109233;
inline constexpr int ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_SHOW = 109234;
// The bounty lists and the elimination scene's eliminations are the table module's ids (the replayer posts them too).
inline constexpr int ZRM_KTVPOKERLIB_MTT_TOURNAMENT_SUBSCRIBE = 109407;
inline constexpr int ZRM_KTVPOKERLIB_MTT_BALANCE_POPUP_SHOW = 110194;
inline constexpr int ZRM_KTVPOKERLIB_MTT_HAND_RANKING_POPUP_SHOWN = 110200;
// The hand ranking popup of every table kind: shown (110200) and hidden.
inline constexpr int ZRM_KTVPOKERLIB_TABLE_HAND_RANKING_POPUP_SHOWN = ZRM_KTVPOKERLIB_MTT_HAND_RANKING_POPUP_SHOWN;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_HAND_RANKING_POPUP_HIDDEN = 110201;
inline constexpr int ZRM_KTVPOKERLIB_MTT_INFO_POPUP_SHOWN = 110248;
// The tournament information popup was hidden.
inline constexpr int ZRM_KTVPOKERLIB_MTT_INFO_POPUP_HIDDEN = 110249;
// In the money: the bubble's two sequences, the coin rain, the bubble's end and the two hides.
inline constexpr int ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START = 110328;
inline constexpr int ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START_2 = 110329;
inline constexpr int ZRM_KTVPOKERLIB_MTT_ITM_COIN_RAIN_START = 110330;
inline constexpr int ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_FINISHED = 110331;
inline constexpr int ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_HIDE = 110332;
inline constexpr int ZRM_KTVPOKERLIB_MTT_ITM_COIN_RAIN_HIDE = 110333;
// Breaks: open the advanced popup, its hidden and shown notices, the simple popup and its request for more.
inline constexpr int ZRM_KTVPOKERLIB_MTT_BREAK_POPUP_SHOW = 111279;
inline constexpr int ZRM_KTVPOKERLIB_MTT_BREAK_ADVANCED_POPUP_CLOSED = 111280;
inline constexpr int ZRM_KTVPOKERLIB_MTT_BREAK_ADVANCED_POPUP_OPENED = 111281;
inline constexpr int ZRM_KTVPOKERLIB_MTT_BREAK_SIMPLE_POPUP = 111282;
inline constexpr int ZRM_KTVPOKERLIB_MTT_BREAK_SIMPLE_POPUP_RESULT = 111283;
// The rebuy and add-on popup was shown (its hiding is the table module's 109406).
inline constexpr int ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_POPUP_SHOWN = 109405;

// A multiplier sit-and-go asked for from the break page (payload: its queue id).
inline constexpr int ZRM_KTVPOKERLIB_MTT_ZENTRIX_PLAY = 111286;

// Private messages of the tournament table (payload: the generation of the call that posted it).
inline constexpr int ZRM_KTVPOKERLIB_MTT_INTERNAL_REFRESH_DUE = 109980;
inline constexpr int ZRM_KTVPOKERLIB_MTT_INTERNAL_ADVANCED_BREAK_DUE = 109981;
inline constexpr int ZRM_KTVPOKERLIB_MTT_INTERNAL_COIN_RAIN_DUE = 109982;
inline constexpr int ZRM_KTVPOKERLIB_MTT_INTERNAL_UNLOAD_DUE = 109983;
// The modal stage was laid out after the break counter showed during a hand (no payload).
inline constexpr int ZRM_KTVPOKERLIB_MTT_INTERNAL_BREAK_LAYOUT_DONE = 109993;

} // namespace ktvpokerlib
