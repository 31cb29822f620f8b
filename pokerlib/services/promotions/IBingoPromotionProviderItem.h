#pragma once
// The bingo promotion as the game views ask it: whether it counts the games of a multiplier queue or a cash game.
// Answers refer to the promotion's current data; a game it does not know is not eligible.

#include <cstdint>

namespace ktvpokerlib {

class IBingoPromotionProviderItem {
public:
    static constexpr const char* IID = "3080159d-af24-497e-aa02-a276d61999b3";

    virtual ~IBingoPromotionProviderItem() = default;

    virtual bool IsEligibleZentrix(uint32_t nQueueId) = 0;
    virtual bool IsEligibleCashGame(uint32_t nGameId) = 0;
};

} // namespace ktvpokerlib
