#pragma once
// Framework messages a table module posts to itself and broadcasts, and the broadcasts it answers. Their values
// are read by other modules and the tables manager, so they never change.

#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/table/TablesManagerNoticeIds.h"

namespace ktvpokerlib {

inline constexpr int ZRM_KTVPOKERLIB_TABLE_BACKGROUND_TEXTURES_READY = 108194;
inline constexpr int ZRM_KTVPOKERLIB_APP_EXIT_REQUEST = 108197;
inline constexpr int ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED = 108694;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_STATE_CHANGED = 109192;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_HAND_STRENGTH_DESCRIPTION = 109193;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_ID_SET = 109196;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_SITOUT_STATE_CHANGED = 109197;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_ACTION_FOLD = 109198;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_ACTION_CHECK = 109199;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_ACTION_CALL = 109200;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_ACTION_BET = 109201;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_ATTENTION_REQUIRED = 109202;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_ATTENTION_CLEARED = 109203;
inline constexpr int ZRM_KTVPOKERLIB_KTVPOKER_TABLE_EXIT_REQUEST = 109204;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_GAME_READY = 109206;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_PLAYER_DATA_CHANGED = 109207;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_START_DATA_LOADING = 109210;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_ASSETS_READY = 109211;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_SERVER_MESSAGES_QUEUED = 109212;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_ACTION_UI_UPDATE = 109213;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_CHIPS_ANIMATION_FINISHED = 109214;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_NEW_HAND_STARTED = 109215;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_DISTRIBUTE_WINNINGS = 109220;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_PRIORITY_ACTION = 109227;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_STREET_CHANGED = 109239;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_BB_UNITS_TOGGLED = 109240;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_LOADED = 109392;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_GAME_LOADED_AND_READY = 109403;
inline constexpr int ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_POPUP_HIDDEN = 109406;
// Posted once the table is greeted: the tournament tables subscribe to their tournament's data then.
inline constexpr int ZRM_KTVPOKERLIB_TABLE_TOURNAMENT_SUBSCRIBE = 109407;
// Seats laid out for another seat count (payload: the count, int32).
inline constexpr int ZRM_KTVPOKERLIB_TABLE_PLAYERS_RECONFIGURED = 109408;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_READY_TO_USE = 109411;
inline constexpr int ZRM_KTVPOKERLIB_CASH_HAND_COMPLETED = 109414;
inline constexpr int ZRM_KTVPOKERLIB_CASH_OMAHA_HAND_COMPLETED = 109415;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_STAGE_STATE_BROADCAST = 109416;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_CHAT_POPUP_SHOW = 109417;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_STAGE_STATE_CHANGED = 109420;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_INTERNAL_109422 = 109422;
inline constexpr int ZRM_KTVPOKERLIB_REALITY_CHECK_CLOSE_TABLES = 110205;
inline constexpr int ZRM_KTVPOKERLIB_PRIORITY_ERRORS_BOX_HIDDEN = 110348;
// The background the user picked (payload {"id"}).
inline constexpr int ZRM_KTVPOKERLIB_TABLE_BACKGROUND_SELECTED = 110247;
// Bounties, posted by the tournament table and the replayer of its hands: the ordinary knockout list, the
// jackpot-bounty list and the elimination scene's eliminations.
inline constexpr int ZRM_KTVPOKERLIB_TABLE_BOUNTIES_UPDATE = 109235;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_VECTOR_UPDATE = 109247;
inline constexpr int ZRM_KTVPOKERLIB_MTT_BOUNTY_ELIMINATION_SCENE = 109429;
// Progressive-knockout bounties: the badge click asking for the bounty info popup ({"idxPlayer", "bountyData"}), the
// popup showing and leaving a seat (payload the seat index), and the elimination sequence: next item, scene data,
// scene closed, the level-up moment, popup item, popup data, popup closed, and the winners' records at its end.
inline constexpr int ZRM_KTVPOKERLIB_JPPKO_BOUNTY_INFO_POPUP_SHOW = 110360;
inline constexpr int ZRM_KTVPOKERLIB_JPPKO_BOUNTY_INFO_FOR_PLAYER = 110361;
inline constexpr int ZRM_KTVPOKERLIB_JPPKO_BOUNTY_INFO_POPUP_CLOSED = 110362;
inline constexpr int ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_NEXT = 110363;
inline constexpr int ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_SCENE_DATA = 110364;
inline constexpr int ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_SCENE_CLOSED = 110365;
inline constexpr int ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_SCENE_DONE = 110366;
inline constexpr int ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_STEP = 110367;
inline constexpr int ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_POPUP_DATA = 110368;
inline constexpr int ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_POPUP_CLOSED = 110369;
inline constexpr int ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_FINISHED = 110370;
// The hero's hand strength badge was clicked: the table opens or closes its hand ranking popup.
inline constexpr int ZRM_KTVPOKERLIB_HAND_STRENGTH_TOGGLED = 110196;
// Opens the hand replayer on a saved hand (payload {"handId", "instanceId", and the tournament's id}).
inline constexpr int ZRM_KTVPOKERLIB_OPEN_REPLAYER_TABLE = 111195;

// Private messages of a table to itself, posted by work that runs off its message thread (delayed calls, the
// watchdog); the payload carries the generation the call was made with, and a stale one is ignored.
inline constexpr int ZRM_KTVPOKERLIB_TABLE_INTERNAL_WINNINGS_DUE = 109960;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_INTERNAL_PLAY_AGAIN_DUE = 109961;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_INTERNAL_LOADING_WATCHDOG = 109962;
// {"l", "t", "r", "b"}: a tile area given from another thread.
inline constexpr int ZRM_KTVPOKERLIB_TABLE_INTERNAL_TILE_AREA = 109963;
// {"generation", "tile"}: a tile change (true) or a resize (false) that met the orientation lock, at a frame start.
inline constexpr int ZRM_KTVPOKERLIB_TABLE_INTERNAL_STAGES_RETRY = 109964;
// The table's window was resized (on the main thread): the stages take the window's size on the message thread.
inline constexpr int ZRM_KTVPOKERLIB_TABLE_INTERNAL_WINDOW_RESIZED = 109986;
// The modal box's automatic close (payload: the number of the box it was set for) and the end of the wait for
// the server's answer to a queue cancellation (payload: its generation).
inline constexpr int ZRM_KTVPOKERLIB_TABLE_INTERNAL_MSGBOX_AUTO_CLOSE = 109965;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_INTERNAL_LEAVING_QUEUE_DUE = 109967;
// The end of the wait for the answer to the hero's decision (payload: its generation).
inline constexpr int ZRM_KTVPOKERLIB_TABLE_INTERNAL_DECISION_ANSWER_DUE = 109990;

// The promotions window's requests at a table: open it on the daily specials or the first missions item (the
// leaderboards request is ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_SHOW_LEADERBOARD), and toggle it (the side bar's button).
inline constexpr int ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_SHOW = 110311;
inline constexpr int ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_SHOW_MISSION = 110349;
inline constexpr int ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_OPEN_AT_TABLE = 110231;

} // namespace ktvpokerlib
