#pragma once
// What the promotion tables share: activity from the eligibility rules (jurisdiction, country, window) and the
// server clock, the priority from the token's "promopriority", the progress value. Abstract: each table gives its
// expiry. The cached values are computed under the derived table's recursive lock and read without it.

#include <atomic>
#include <mutex>

#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBPromotionTable.h"
#include "pokerlib/db/tables/promotions/IKtvPokerPromoEligibilityTable.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"

namespace ktvpokerlib {

class CKtvPokerDBPromotionBaseTable : public IKtvPokerDBPromotionTable {
public:
    bool IsActive() override;
    int GetPromoPriority() override;
    const TKtvString<char>& GetPromoServerId() override;
    int64_t GetProgressData() override;
    uint64_t GetPromotionExpireDate() override = 0;

    // Forgets the status, the window and the priority (read again on next use); the server id, progress and
    // broadcast id stay.
    virtual void Reset();
    virtual void SetBroadcastUpdateMessageId(int nId);
    // Reads eligibility and window once per reset; does nothing while the server id or the token data is missing.
    virtual void CalculateActiveStatus();
    // Reads "promopriority" of the token for the server id; 1000 stays when it is not there.
    virtual void ApplyPromoPriority();

    uint64_t GetPeriodStart() const { return m_ullPeriodStart.load(std::memory_order_acquire); }
    uint64_t GetPeriodEnd() const { return m_ullPeriodEnd.load(std::memory_order_acquire); }

protected:
    // The owner may be null; the table's lock guards the cached values and must outlive the base (a member of the
    // derived table is fine: the base only keeps the reference).
    CKtvPokerDBPromotionBaseTable(IKtvPokerAppDB* pOwner, std::recursive_mutex& mtxTable,
                                  const TKtvString<char>& strServerId);

    // Callers hold the table lock.
    void SetPeriod(uint64_t ullStart, uint64_t ullEnd);
    void SetProgressData(int64_t llProgress) { m_llProgress.store(llProgress, std::memory_order_release); }
    int GetBroadcastUpdateMessageId() const { return m_nBroadcastUpdateId.load(std::memory_order_acquire); }
    bool IsStatusCalculated() const { return m_bStatusCalculated.load(std::memory_order_acquire); }

    std::recursive_mutex& m_mtxTable;

private:
    const TKtvString<char> m_strServerId;
    std::atomic<bool> m_bEligible{false};
    std::atomic<int32_t> m_nPriority{DEFAULT_PROMOTION_PRIORITY};
    std::atomic<uint64_t> m_ullPeriodStart{0};
    std::atomic<uint64_t> m_ullPeriodEnd{0};
    std::atomic<int64_t> m_llProgress{-1};
    std::atomic<bool> m_bStatusCalculated{false};
    std::atomic<int> m_nBroadcastUpdateId{0};
    IKtvPokerTokenData* m_pTokenData = nullptr;
    IKtvPokerPromoEligibilityTable* m_pEligibility = nullptr;
};

} // namespace ktvpokerlib
