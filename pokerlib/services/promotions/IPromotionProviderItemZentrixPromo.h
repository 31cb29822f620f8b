#pragma once
// The multiplier format's launch promotion item: whether it runs, whether its rounds are time-based, the jackpot-hit
// data of the active or next round, when the next round starts, and which queues take part. Owned by its provider.

#include <cstdint>
#include <memory>
#include <vector>

#include "pokerlib/db/tables/promotions/IKtvPokerDBZentrixLaunchPromoTable.h"
#include "pokerlib/services/promotions/SPromotionServiceFilter.h"

namespace ktvpokerlib {

class IPromotionProviderItemZentrixPromo {
public:
    static constexpr const char* IID = "1abd6a11-2ec3-474e-9b69-379105123380";
    using DataPtr = std::shared_ptr<const SZentrixLaunchPromoJackpotHitData>;

    virtual ~IPromotionProviderItemZentrixPromo() = default;

    // A null filter asks whether it runs anywhere.
    virtual bool IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter) = 0;
    // The jackpot game is not disclosed in advance.
    virtual bool IsMystery() { return false; }
    virtual bool IsTimeBased() = 0;
    // Empty without an active jackpot game.
    virtual DataPtr GetActiveJPGameData() = 0;
    // The first time-based phase that has not ended, or empty.
    virtual DataPtr GetNextAvailableTimeBasedJPGameData() = 0;
    // Unix seconds of the next round; 0 when unknown.
    virtual uint64_t GetNextRoundStartsTime() = 0;
    virtual int GetActiveJPGameId() = 0;
    virtual bool HasJPEntriesData() = 0;
    virtual bool IsZentrixGameAvailableForPromo(uint32_t nQueueId) = 0;
    // The jackpot-hit data of the round the queue takes part in; empty when none (or not offered).
    virtual DataPtr GetPromotionDataBySngId(uint32_t /*nQueueId*/) { return {}; }
    // Whether a table of the kind (ePokerTableTypes) and game id may show the jackpot nudge: 0 now, a positive
    // number of seconds until it may be asked again, negative not at all.
    virtual int64_t IsTableEligibleToShowNudge(int32_t /*nTableKind*/, uint64_t /*uGameId*/) { return -1; }
    // Every round of the promotion (see the table's order).
    virtual void GetPromotionRecords(std::vector<DataPtr>& /*vecRecords*/) {}
};

} // namespace ktvpokerlib
