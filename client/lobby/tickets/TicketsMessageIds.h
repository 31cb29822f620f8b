#pragma once
// Framework messages the tickets view posts to its stage (empty payloads). Layouts and the container's
// configuration name them, so they never change.

namespace talveklobby {

inline constexpr int GM_KTVPOKER_SDI_TICKETS_VIEW_SHOWN = 210239;
inline constexpr int GM_KTVPOKER_SDI_TICKETS_VIEW_HIDDEN = 210240;
// The player's close button; the container's "messagesToClose" of the tickets view returns to the last view.
inline constexpr int GM_KTVPOKER_TICKETS_VIEW_EVENT = 210328;

} // namespace talveklobby
