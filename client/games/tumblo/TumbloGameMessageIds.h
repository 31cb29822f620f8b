#pragma once
// The flip game's own framework messages, posted by its popups and its main prize celebration to their stage.

namespace ketra_tumblo {

inline constexpr int ZRM_KETRA_TUMBLO_INFO_POPUP_SHOWN = 308193;
inline constexpr int ZRM_KETRA_TUMBLO_INFO_POPUP_HIDDEN = 308194;
// A card was dealt: the game plays its deal sound.
inline constexpr int ZRM_KETRA_TUMBLO_DEAL_SOUND = 308195;
// The main prize celebration: its ticket has ended and it waits for a click; the click closed it.
inline constexpr int ZRM_KETRA_TUMBLO_MAIN_PRIZE_WAITS_FOR_CLICK = 308196;
inline constexpr int ZRM_KETRA_TUMBLO_MAIN_PRIZE_CLOSED = 308197;
inline constexpr int ZRM_KETRA_TUMBLO_PRIZE_WIN_POPUP_SHOWN = 308198;
inline constexpr int ZRM_KETRA_TUMBLO_PRIZE_WIN_POPUP_HIDDEN = 308199;

} // namespace ketra_tumblo
