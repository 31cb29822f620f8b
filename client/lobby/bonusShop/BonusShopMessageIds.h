#pragma once
// Framework messages of the bonus shop's views and of the filter selector popup that the tickets view shares.
// Layouts and configuration name them, so they never change.

namespace talveklobby {

// The filter selector popup, posted to its stage with empty payloads: shown, hidden.
inline constexpr int GM_KTVPOKER_BONUS_SHOP_FILTER_SELECTOR_POPUP_SHOWN = 210325;
inline constexpr int GM_KTVPOKER_BONUS_SHOP_FILTER_SELECTOR_POPUP_HIDDEN = 210326;
// A choice of a selector popup, posted to its stage: the new selected id (int64; -1 when the touch cleared it).
inline constexpr int GM_KTVPOKER_SDI_ITEM_SELECTED = 210327;

// The bonus shop view, posted to its stage with empty payloads: shown, hidden, and its close button released (the
// container's "messagesToClose" of the shop returns to the last view).
inline constexpr int GM_KTVPOKER_SDI_BONUS_SHOP_VIEW_SHOWN = 210237;
inline constexpr int GM_KTVPOKER_SDI_BONUS_SHOP_VIEW_HIDDEN = 210238;
inline constexpr int GM_KTVPOKER_BONUS_SHOP_EVENT = 210311;

} // namespace talveklobby

// The balance table's broadcasts the bundle pages act on: the balance and the bonus points changed.
namespace talveklobby {
inline constexpr int ZRM_KTVPOKERLIB_BALANCE_UPDATED = 108692;
inline constexpr int ZRM_KTVPOKERLIB_BONUS_POINTS_UPDATED = 108693;
} // namespace talveklobby
