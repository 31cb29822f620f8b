#pragma once
// Framework messages inside a mini-game module and the ones it exchanges with the application.

namespace ktvpokerlib {

inline constexpr int ZRM_KTVPOKERLIB_PROMO_GAME_LOADED = 112192;
inline constexpr int ZRM_KTVPOKERLIB_PROMO_GAME_READY_TO_USE = 112193;
inline constexpr int ZRM_KTVPOKERLIB_PROMO_GAME_LANGUAGE_LOADED = 112194;
inline constexpr int ZRM_KTVPOKERLIB_PROMO_GAME_ASSETS_LOADED = 112195;
inline constexpr int ZRM_KTVPOKERLIB_PROMO_GAME_LAYOUT_CREATED = 112196;
// Tier selector: the active tier changed, a tier was clicked, a click left the tier as it was (payload: the tier).
inline constexpr int ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED = 112197;
inline constexpr int ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CLICKED = 112198;
inline constexpr int ZRM_KTVPOKERLIB_PROMO_GAME_TIER_UNCHANGED_CLICK = 112208;
inline constexpr int ZRM_KTVPOKERLIB_PROMO_GAME_SERVER_MESSAGE = 112199;
inline constexpr int ZRM_KTVPOKERLIB_PROMO_GAME_INFO_BUTTON = 112200;
inline constexpr int ZRM_KTVPOKERLIB_PROMO_GAME_INFO_POPUP_SHOWN = 112201;
inline constexpr int ZRM_KTVPOKERLIB_PROMO_GAME_INFO_POPUP_HIDDEN = 112202;
// Posted to the root window: {"gameId", "data": {"tokensAvailable": [...]}}.
inline constexpr int ZRM_KTVPOKERLIB_PROMO_GAME_TOKENS_CHANGED = 108729;
inline constexpr int ZRM_KTVPOKERLIB_PROMO_GAME_EXIT_REQUEST = 109204;
inline constexpr int ZRM_KTVPOKERLIB_PROMO_GAME_CLOSE_REQUEST = 108196;

} // namespace ktvpokerlib
