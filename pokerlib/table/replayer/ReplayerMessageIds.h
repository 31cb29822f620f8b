#pragma once
// Framework messages of the hand replayer table: the replay controls' clicks, its notices and the private
// messages it posts to itself from other threads (each with the generation it was made for). The bounty lists and
// the elimination scene it posts are the table module's ids.

#include "pokerlib/table/module/TableModuleMessageIds.h"

namespace ktvpokerlib {

inline constexpr int ZRM_KTVPOKERLIB_REPLAYER_LAYOUT_READY = 109402;
// Replay controls: next step, previous step, play, stop, start, end, flop, turn, river, previous and next hand.
inline constexpr int ZRM_KTVPOKERLIB_REPLAY_CONTROL_1 = 110220;
inline constexpr int ZRM_KTVPOKERLIB_REPLAY_CONTROL_2 = 110221;
inline constexpr int ZRM_KTVPOKERLIB_REPLAY_CONTROL_3 = 110222;
inline constexpr int ZRM_KTVPOKERLIB_REPLAY_CONTROL_4 = 110223;
inline constexpr int ZRM_KTVPOKERLIB_REPLAY_CONTROL_5 = 110224;
inline constexpr int ZRM_KTVPOKERLIB_REPLAY_CONTROL_6 = 110225;
inline constexpr int ZRM_KTVPOKERLIB_REPLAY_CONTROL_7 = 110226;
inline constexpr int ZRM_KTVPOKERLIB_REPLAY_CONTROL_8 = 110227;
inline constexpr int ZRM_KTVPOKERLIB_REPLAY_CONTROL_9 = 110228;
inline constexpr int ZRM_KTVPOKERLIB_REPLAY_CONTROL_10 = 110229;
inline constexpr int ZRM_KTVPOKERLIB_REPLAY_CONTROL_11 = 110230;
// Private: the automatic step is due ({"generation"}), a hand was asked for from another thread (the hand id),
// the download ended ({"generation"}; its code and body wait in the table).
inline constexpr int ZRM_KTVPOKERLIB_REPLAYER_INTERNAL_STEP_DUE = 109975;
inline constexpr int ZRM_KTVPOKERLIB_REPLAYER_INTERNAL_GOTO_HAND = 109976;
inline constexpr int ZRM_KTVPOKERLIB_REPLAYER_INTERNAL_DOWNLOAD_DONE = 109977;

} // namespace ktvpokerlib
