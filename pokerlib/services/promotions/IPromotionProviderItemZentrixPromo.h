#pragma once
// The multiplier format's launch promotion: whether it runs now, and the jackpot-hit data of a queue that takes
// part in it.

#include <cstdint>
#include <memory>

#include "pokerlib/db/tables/promotions/IKtvPokerDBZentrixLaunchPromoTable.h"
#include "pokerlib/services/promotions/SPromotionServiceFilter.h"

namespace ktvpokerlib {

class IPromotionProviderItemZentrixPromo {
public:
    static constexpr const char* IID = "0b7d2a61-93c4-4f1e-b5a8-3e2c7d9f6a10";

    virtual ~IPromotionProviderItemZentrixPromo() = default;

    // A null filter asks whether it runs anywhere.
    virtual bool IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter) = 0;
    // Null when the queue takes no part.
    virtual std::shared_ptr<SZentrixLaunchPromoJackpotHitData> GetPromotionDataBySngId(uint32_t nQueueId) = 0;
};

} // namespace ktvpokerlib
