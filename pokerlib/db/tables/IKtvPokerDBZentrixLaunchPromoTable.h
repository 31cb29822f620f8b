#pragma once
// The multiplier sit-and-go launch promotion as the sit-and-go queues table reaches it: whether it runs and the
// news that one of its queues changed. Only on the database thread.
// The rest of the promotion's interface comes with its table.

#include <cstdint>

namespace ktvpokerlib {

class IKtvPokerDBZentrixLaunchPromoTable {
public:
    static constexpr const char* IID = "7d054b2a-a0b1-479e-a6e6-37dc3d3c9063";
    static constexpr const char* PROMO_SERVER_ID = "zentrixpromo";

    virtual ~IKtvPokerDBZentrixLaunchPromoTable() = default;

    virtual bool IsActive() = 0;
    // A jackpot sit-and-go queue of the id was changed or removed.
    virtual void NotifyZentrixGameUpdateReceived(uint32_t uQueueId) = 0;
};

} // namespace ktvpokerlib
