#pragma once
// The rags-to-riches game's own framework messages, posted by the game to its stages.

namespace ketra_ragstoriches {

inline constexpr int ZRM_RAGSTORICHES_PLAY_RESULT = 328192;
inline constexpr int ZRM_RAGSTORICHES_SEND_PLAY = 328193;
inline constexpr int ZRM_RAGSTORICHES_PICK = 328194;
inline constexpr int ZRM_RAGSTORICHES_ROUND_RESULT_SHOWN = 328195;
inline constexpr int ZRM_RAGSTORICHES_NEW_ROUND = 328196;

} // namespace ketra_ragstoriches
