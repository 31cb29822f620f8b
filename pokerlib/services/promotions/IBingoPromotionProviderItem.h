#pragma once
// The bingo promotion as the multiplier views ask it: whether it is active and counts the games of a queue.

#include <cstdint>

namespace ktvpokerlib {

class IBingoPromotionProviderItem {
public:
    static constexpr const char* IID = "c4e8a9b2-1f37-4d65-9a0c-7b52e1f8d3c6";

    virtual ~IBingoPromotionProviderItem() = default;

    virtual bool IsEligibleZentrix(uint32_t nQueueId) = 0;
};

} // namespace ktvpokerlib
