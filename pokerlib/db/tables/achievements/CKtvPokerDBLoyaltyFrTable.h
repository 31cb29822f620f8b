/*
 * Serves the player's loyalty state to readers and keeps what is needed to ask for it again later.
 * The level, step and point getters each load one atomic and don't wait for the mutex, while
 * GetLoyaltyData fills the caller's variant. Two getters called in a row can therefore straddle an
 * update and return values that don't belong together.
 */
#pragma once
// Loyalty state under one recursive lock (levels, step and points as atomics for lock-free reads); the deferred
// request holds a life token, so none fires after Reset or the table's end.

#include <atomic>
#include <memory>
#include <mutex>

#include "framework/animation/IAnimateable.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBLoyaltyFrTable.h"

namespace ktvpokerlib {

class IKtvPokerTokenData;

class CKtvPokerDBLoyaltyFrTable : public IKtvPokerDBLoyaltyFrTable {
public:
    static constexpr int32_t DEFAULT_UPDATE_INTERVAL = 60;
    static constexpr int LOYALTY_TYPE_NEW = 2;

    ~CKtvPokerDBLoyaltyFrTable() override;

    bool IsActive() override;
    int GetCurrentLevel() override { return m_nLevel.load(); }
    int GetRetainedLevel() override { return m_nRetainedLevel.load(); }
    bool GetLoyaltyData(CKtvVariant& out) override;
    void RequestUpdate(bool bForce) override;
    void Reset() override;
    void Update(const CKtvVariant& payload) override;
    void ScheduleNextUpdate() override;

    int32_t GetCurrentStep() { return m_nStep.load(); }
    int64_t GetPoints() { return m_llPoints.load(); }
    int64_t GetPaidPoints() { return m_llPaidPoints.load(); }
    bool HasPendingCall();

private:
    IKtvPokerTokenData* TokenData();
    void OnDeferredCall();

    CKtvVariant m_loyaltyData;
    bool m_bFirstUpdate = true;
    std::atomic<bool> m_bActive{false};
    std::atomic<int32_t> m_nLevel{0};
    std::atomic<int32_t> m_nRetainedLevel{0};
    // Step and both point counts start at -1, which a caller can tell from a real 0; the two
    // levels start at 0.
    std::atomic<int32_t> m_nStep{-1};
    std::atomic<int64_t> m_llPoints{-1};
    std::atomic<int64_t> m_llPaidPoints{-1};
    std::recursive_mutex m_mutex;
    uint64_t m_ullLastRequest = 0;
    int32_t m_nUpdateInterval = DEFAULT_UPDATE_INTERVAL;
    bool m_bIntervalRead = false;
    std::shared_ptr<libzarn::IAnimateable> m_spPendingCall;
    IKtvPokerTokenData* m_pTokenData = nullptr;
    // Declared last, so it is destroyed first: members go in reverse order, and the pending call
    // and the mutex still exist when it ends.
    CKtvLifeToken m_life;
};

} // namespace ktvpokerlib
