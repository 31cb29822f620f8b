#pragma once
// CKtvPokerDBZentrixLaunchPromoTable: keeps the launch promotion's rounds from "zentrixpromo" payloads, works out
// the active round and broadcasts one summary per update; a summary lacking its queue's data is completed once.

#include <atomic>
#include <map>
#include <vector>
#include <mutex>

#include "pokerlib/db/tables/promotions/CKtvPokerDBPromotionBaseTable.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBZentrixLaunchPromoTable.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerDBSNGQueuesTable;

class CKtvPokerDBZentrixLaunchPromoTable : public CKtvPokerDBPromotionBaseTable,
                                           public IKtvPokerDBZentrixLaunchPromoTable {
public:
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX_LAUNCH_PROMO_UPDATED = 108700;

    explicit CKtvPokerDBZentrixLaunchPromoTable(IKtvPokerAppDB* pOwner);

    // A step-based promotion also needs steps left; mystery and time-based ones follow the base.
    bool IsActive() override;
    int GetPromoPriority() override { return CKtvPokerDBPromotionBaseTable::GetPromoPriority(); }
    const TKtvString<char>& GetPromoServerId() override { return CKtvPokerDBPromotionBaseTable::GetPromoServerId(); }
    int64_t GetProgressData() override { return CKtvPokerDBPromotionBaseTable::GetProgressData(); }
    uint64_t GetPromotionExpireDate() override { return GetPeriodEnd(); }

    RecordPtr GetPromotionDataBySngId(int nTemplateId) override;
    RecordPtr GetActiveJPGameData() override;
    int GetActiveJPGameId() override;
    void NotifyZentrixGameUpdateReceived(uint32_t uQueueId) override;
    void GetPromotionRecords(std::vector<RecordPtr>& vecRecords) override;
    bool IsMystery() override { return m_bMystery.load(std::memory_order_acquire); }
    bool IsTimeBased() override { return m_bTimeBased.load(std::memory_order_acquire); }
    uint64_t GetNextRoundStartsTime() override;
    RecordPtr GetNextAvailableTimeBasedJPGameData() override;

    void Reset() override;
    // Applies a payload (database thread); one without "phases" only sets "mystery" and "nextRoundStarts".
    virtual void Update(const CKtvVariant& payload);

private:
    using Record = SZentrixLaunchPromoJackpotHitData;
    struct SCandidate {
        int32_t nTemplateId = 0;
        int32_t nGamesLeft = 0;
        uint32_t uGuaranteedMultiplier = 0;
    };

    IKtvPokerDBSNGQueuesTable* Queues();
    // "activeData" for the queue, when the queues table knows it.
    bool AddActiveData(CKtvVariant& summary, const SCandidate& candidate);
    void AddTail(CKtvVariant& summary, bool bUpdated);
    void Broadcast(CKtvVariant&& summary);
    RecordPtr NextAvailableRound() const;

    std::recursive_mutex m_mutex;
    IKtvPokerAppDB* m_pOwner;
    IKtvPokerDBSNGQueuesTable* m_pQueues = nullptr;
    std::map<int32_t, std::shared_ptr<Record>> m_mapRecords;
    std::vector<std::shared_ptr<Record>> m_vecTimeBased;
    std::atomic<bool> m_bMystery{false};
    std::atomic<bool> m_bTimeBased{false};
    uint64_t m_ullNextRoundStarts = 0;
    bool m_bAwaitingActiveData = true;
};

} // namespace ktvpokerlib
