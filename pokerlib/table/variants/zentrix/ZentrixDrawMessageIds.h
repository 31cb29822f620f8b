#pragma once
// The framework messages of the multiplier draw: what it posts to its stage as the show moves on, and what the
// table and the extra-multiplier round post to it.

namespace ktvpokerlib {

// Posted by the draw with the table instance as payload.
inline constexpr int ZRM_KTVPOKERLIB_ZENTRIX_DRAW_TRANSITION_TABLE = 109394;
inline constexpr int ZRM_KTVPOKERLIB_ZENTRIX_DRAW_STAGE_UPDATE = 109395;
inline constexpr int ZRM_KTVPOKERLIB_ZENTRIX_DRAW_WAITING_SCREEN = 109396;
inline constexpr int ZRM_KTVPOKERLIB_ZENTRIX_DRAW_LEVEL0 = 109397;
inline constexpr int ZRM_KTVPOKERLIB_ZENTRIX_DRAW_LEVEL1 = 109398;
inline constexpr int ZRM_KTVPOKERLIB_ZENTRIX_DRAW_LEVEL1_WINNER = 109399;
// Posted by the draw at the end of the show when an extra round is offered; payload: the lottery details.
inline constexpr int ZRM_KTVPOKERLIB_ZENTRIX_EXTRA_FEATURE_CREATE = 109425;
// The extra round started (the draw stops) / the table asks the draw to leave for the table.
inline constexpr int ZRM_KTVPOKERLIB_ZENTRIX_EXTRA_FEATURE_STARTED = 109426;
inline constexpr int ZRM_KTVPOKERLIB_ZENTRIX_DRAW_STOP = 109427;
// The hero's profile (avatar) changed; no sender.
inline constexpr int ZRM_KTVPOKERLIB_ZENTRIX_DRAW_PLAYER_PROFILE_UPDATED = 108695;
// Private to the draw: the level-0 background texture arrived (posted to the draw's stage by its callback).
inline constexpr int ZRM_KTVPOKERLIB_ZENTRIX_DRAW_LEVEL0_TEXTURE_READY = 1093940;

} // namespace ktvpokerlib
