#pragma once
// The bingo promotion as the game views ask it: whether it counts a multiplier queue, a cash game or a tournament.
// Answers refer to the promotion's current data; a game it does not know is not eligible.

#include <cstdint>

#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IBingoPromotionProviderItem {
public:
    static constexpr const char* IID = "3080159d-af24-497e-aa02-a276d61999b3";

    virtual ~IBingoPromotionProviderItem() = default;

    virtual bool IsEligibleZentrix(uint32_t nQueueId) = 0;
    virtual bool IsEligibleCashGame(uint32_t nGameId) = 0;
    // Whether the promotion counts a tournament of these tags (a vector of texts).
    virtual bool IsEligibleMTTbyTags(const CKtvVariant& /*tags*/) { return false; }
};

} // namespace ktvpokerlib
