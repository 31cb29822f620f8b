#pragma once
// The four time-limit fields, written by the database thread and read by any thread: one lock covers them so a
// reader never sees half of an update.

#include <mutex>

#include "pokerlib/db/tables/account/IKtvPokerDBTimeLimitFr.h"

namespace ktvpokerlib {

class CKtvPokerDBTimeLimitFr : public IKtvPokerDBTimeLimitFr {
public:
    bool IsTimeLimitSet() override;
    uint32_t GetTimeLimitValue() override;
    int32_t GetTimeLeftValue() override;
    int32_t GetTimeElapsedValue() override;
    void Reset() override;
    void Update(const CKtvVariant& payload) override;

private:
    std::mutex m_mutex;
    bool m_bTimeLimitSet = false;
    uint32_t m_nTimeLimit = 0;
    int32_t m_nTimeLeft = 0;
    int32_t m_nTimeElapsed = 0;
};

} // namespace ktvpokerlib
