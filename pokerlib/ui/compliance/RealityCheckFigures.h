#pragma once
// What both reality-check popups compute from their figures: the colour ranges of their configuration, the used
// share and colour of a session-time ring, the texts of a limit in hours and of minutes played. No state.

#include <cstdint>
#include <optional>
#include <vector>

#include "framework/base/SColor.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

struct SRealityCheckCircleRange {
    float fLower = 0.0f;
    float fUpper = 0.0f;
    libzarn::SColor color;
};

namespace realitycheck {

// The "circleRanges" of the configuration map, in order: [lower %, upper %, colour] each; shorter rows skipped.
std::vector<SRealityCheckCircleRange> ReadCircleRanges(const CKtvVariant& configuration);
// The used share of the period, at most 1; 1 for a zero limit.
float UsedShare(uint64_t ullLimit, uint64_t ullRemaining);
// The share left (0.01 for a zero limit), for the colour ranges.
float LeftShare(uint64_t ullLimit, uint64_t ullRemaining);
// The colour of the first range holding the share (both ends included); none when no range does.
std::optional<libzarn::SColor> RangeColor(const std::vector<SRealityCheckCircleRange>& vecRanges, float fShare);
// "%.1f" of the seconds in hours, followed by the unit.
TKtvString<char> HoursText(uint64_t ullSeconds, const TKtvString<char>& strUnit);
// The localised "realityCheck.popup.timePlayed" with the whole minutes of the seconds.
TKtvString<char> TimePlayedText(int64_t llSeconds);
// The text of the label in the default localizer; empty without one.
TKtvString<char> Localized(const char* pszLabel);

} // namespace realitycheck
} // namespace ktvpokerlib
