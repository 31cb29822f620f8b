#pragma once
// Playthrough bonuses in server order under one recursive lock; new bonuses of a notification are announced with
// a summary each.

#include <atomic>
#include <mutex>

#include "pokerlib/db/tables/lobby/IKtvPokerDBPlaythroughBonusTable.h"

namespace ktvpokerlib {

class CKtvPokerDBPlaythroughBonusTable : public IKtvPokerDBPlaythroughBonusTable {
public:
    bool IsDataReceived() override;
    bool GetActiveBonus(SBonusRecord& out) override;
    bool GetUpcomingBonuses(std::vector<SBonusRecord>& out) override;
    void Reset() override;
    void Update(const CKtvVariant& payload, bool bNotification) override;

    // The whole amount to play through: the sum of element 0 of every step.
    static int64_t TotalAmount(const SBonusRecord& record);

private:
    std::recursive_mutex m_mutex;
    // Read without the lock.
    std::atomic<bool> m_bReceived{false};
    std::vector<SBonusRecord> m_vecBonuses;
};

} // namespace ktvpokerlib
