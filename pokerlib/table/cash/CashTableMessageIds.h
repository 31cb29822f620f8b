#pragma once
// Framework message ids of the cash-game table and its buy-in popup.

namespace ktvpokerlib {

// The player confirmed a buy-in in the popup (sender: the popup).
inline constexpr int ZRM_KTVPOKERLIB_CASH_BUYIN_CONFIRMED = 109404;
// The daily-specials leader of an event changed (broadcast, payload {"eventId"}).
inline constexpr int ZRM_KTVPOKERLIB_DAILY_SPECIALS_CURRENT_LEADER_UPDATED = 109036;
// The server refused a sit-in for a low stack: the popup opens for a rebuy.
inline constexpr int ZRM_KTVPOKERLIB_CASH_TABLE_REBUY = 109230;
// Posted to the table's stage: a post-early offer (the server's payload), an automatic top-up sent (its amount,
// int64), the first buy-in accepted, and the request to show the popup with the hero's balance.
inline constexpr int ZRM_KTVPOKERLIB_TABLE_POST_EARLY = 109232;
inline constexpr int ZRM_KTVPOKERLIB_CASH_AUTO_TOPUP = 109423;
inline constexpr int ZRM_KTVPOKERLIB_CASH_INITIAL_BUYIN = 109424;
inline constexpr int ZRM_KTVPOKERLIB_TABLE_BALANCE_POPUP_SHOW = 110194;

} // namespace ktvpokerlib
