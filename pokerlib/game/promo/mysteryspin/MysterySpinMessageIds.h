#pragma once
// The framework messages of the three-reel slot: the controls' tween ends, the reels' spin events, the result
// sound and the end of a round (posted by the game's definition file or by the reels spinner to the game stage).

namespace ketra_mysteryspin {

inline constexpr int ZRM_MYSTERYSPIN_TIER_SELECTOR_SHOWN = 358192;
inline constexpr int ZRM_MYSTERYSPIN_TIER_SELECTOR_HIDDEN = 358193;
inline constexpr int ZRM_MYSTERYSPIN_SPIN_BUTTON_SHOWN = 358194;
inline constexpr int ZRM_MYSTERYSPIN_SPIN_BUTTON_HIDDEN = 358195;
// Payload: the reel index (int32).
inline constexpr int ZRM_MYSTERYSPIN_REEL_SPIN_STARTED = 358196;
// Payload: {"reelIdx": int32, "hasAnticipation": bool}.
inline constexpr int ZRM_MYSTERYSPIN_REEL_STOPPED = 358197;
// Payload: empty.
inline constexpr int ZRM_MYSTERYSPIN_SPIN_COMPLETED = 358198;
inline constexpr int ZRM_MYSTERYSPIN_RESULT_SOUND = 358199;
inline constexpr int ZRM_MYSTERYSPIN_ROUND_OVER = 358200;

} // namespace ketra_mysteryspin
