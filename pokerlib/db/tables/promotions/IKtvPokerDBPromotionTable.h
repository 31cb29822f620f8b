#pragma once
// What every promotion table answers: its server id, whether it runs for this player now, its priority, its
// progress and its expiry. Any thread.

#include <cstdint>

#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IKtvPokerDBPromotionTable {
public:
    // A priority not read yet (or not given).
    static constexpr int32_t DEFAULT_PROMOTION_PRIORITY = 1000;

    // Whether the player must act before taking part in a promotion.
    enum ePromoDynamicActivationStatus : int {
        PROMO_DYNAMIC_ACTIVATION_NOT_NEEDED = 0,
        // The player must opt in first.
        PROMO_DYNAMIC_ACTIVATION_REQUIRED = 1,
        // The player opted out of bonuses: no promotion can be taken part in.
        PROMO_DYNAMIC_ACTIVATION_BONUSES_OFF = 2,
        // New bonuses are blocked for the player.
        PROMO_DYNAMIC_ACTIVATION_NEW_BONUSES_BLOCKED = 3,
    };

    // Packs a progress value: the completed count in the low 32 bits, the total in the high 32 bits.
    static constexpr int64_t PackProgress(int32_t nCompleted, int32_t nTotal)
    {
        return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(nTotal)) << 32) |
                                    static_cast<uint32_t>(nCompleted));
    }
    static constexpr int32_t ProgressCompleted(int64_t llProgress) { return static_cast<int32_t>(llProgress); }
    static constexpr int32_t ProgressTotal(int64_t llProgress)
    {
        return static_cast<int32_t>(static_cast<uint64_t>(llProgress) >> 32);
    }

    virtual ~IKtvPokerDBPromotionTable() = default;

    // Eligible for this player, and server time inside the window [start, end).
    virtual bool IsActive() = 0;
    virtual int GetPromoPriority() = 0;
    virtual const TKtvString<char>& GetPromoServerId() = 0;
    // The packed progress (see PackProgress); -1 until the table has one.
    virtual int64_t GetProgressData() = 0;
    // End of the promotion, Unix seconds; 0 when unknown.
    virtual uint64_t GetPromotionExpireDate() = 0;
};

} // namespace ktvpokerlib
