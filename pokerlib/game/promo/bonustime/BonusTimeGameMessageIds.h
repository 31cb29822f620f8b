#pragma once
// Framework messages of the pick-a-card game: the round report it broadcasts, and the end messages its tween
// definitions post (the ids belong to the definition file as much as to the code).

namespace ketra_bonustime {

// Broadcast, payload an int32: the rounds still to play.
inline constexpr int ZRM_KTVPOKERLIB_BONUSTIME_GAME_ROUND_FINISHED = 108756;

inline constexpr int BONUSTIME_MSG_SELECTION_CARDS_DEALT = 348192;
inline constexpr int BONUSTIME_MSG_IDLE_ANIMATION_FINISHED = 348193;
inline constexpr int BONUSTIME_MSG_PRIZE_CARDS_REVEALED = 348194;
inline constexpr int BONUSTIME_MSG_PICK_FIRST_STAGE_FINISHED = 348195;
inline constexpr int BONUSTIME_MSG_PICK_SECOND_STAGE_FINISHED = 348196;
inline constexpr int BONUSTIME_MSG_PICKED_CARD_PUT_BACK = 348197;
inline constexpr int BONUSTIME_MSG_ALL_CARDS_REVEALED = 348198;
inline constexpr int BONUSTIME_MSG_ALL_CARDS_HIDDEN = 348199;
inline constexpr int BONUSTIME_MSG_TITLE_ANIMATION_FINISHED = 348200;

} // namespace ketra_bonustime
