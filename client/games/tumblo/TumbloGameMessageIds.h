#pragma once
// The flip game's own framework messages, posted by its popups to their stage.

namespace ketra_tumblo {

inline constexpr int ZRM_KETRA_TUMBLO_INFO_POPUP_SHOWN = 308193;
inline constexpr int ZRM_KETRA_TUMBLO_INFO_POPUP_HIDDEN = 308194;
inline constexpr int ZRM_KETRA_TUMBLO_PRIZE_WIN_POPUP_SHOWN = 308198;
inline constexpr int ZRM_KETRA_TUMBLO_PRIZE_WIN_POPUP_HIDDEN = 308199;

} // namespace ketra_tumblo
