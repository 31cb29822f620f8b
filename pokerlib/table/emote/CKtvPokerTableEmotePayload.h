#pragma once
// What a seat reads of a table's "emote" message: the asset id and the seconds it stays shown, numbers of any kind
// or decimal text, each clamped into its range; and the emote files a seat may open from disk (never outside them).

#include <cstdint>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CKtvPokerTableEmotePayload {
public:
    // The longest an emote stays shown, in seconds.
    static constexpr int32_t MAX_SHOW_SECONDS = 60;

    struct SEmote {
        // Below 1: no emote (the seat's emote is hidden).
        int32_t nAssetId = 0;
        // 0 to MAX_SHOW_SECONDS; 0 hides.
        int32_t nShowSeconds = 0;
    };

    // Reads "assetid" and "showtime" of the payload map; a missing or unreadable "showtime" gives nDefaultSeconds
    // (clamped the same way). False, with out untouched, when the payload is not a map or "assetid" is missing or
    // not a number.
    static bool Read(const CKtvVariant& payload, int32_t nDefaultSeconds, SEmote& out);
    // A scheme path whose schemes are only "app" and "cache" ("app:/x", "cache:app:/x"), with a path after them,
    // and no ".." anywhere, no backslash and no control character.
    static bool IsAllowedLocalFile(const TKtvString<char>& strPath);
    static int32_t ClampShowSeconds(int64_t nSeconds);
};

} // namespace ktvpokerlib
