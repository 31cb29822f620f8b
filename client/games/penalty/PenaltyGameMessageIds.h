#pragma once
// The framework messages that stay inside the penalty game: its info popup shown and hidden, posted to the popup's
// stage.

namespace ketra_penalty {

inline constexpr int ZRM_KETRA_PENALTY_INFO_POPUP_SHOWN = 318193;
inline constexpr int ZRM_KETRA_PENALTY_INFO_POPUP_HIDDEN = 318194;

} // namespace ketra_penalty
