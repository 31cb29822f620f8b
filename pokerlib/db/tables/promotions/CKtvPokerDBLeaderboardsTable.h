#pragma once
// CKtvPokerDBLeaderboardsTable: polls the leaderboard service over HTTPS while views subscribe, keeps the list and
// the standings, schedules the next poll from "nextupdate" (capped at a day, then worked out again) and announces.

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "framework/animation/IAnimateable.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBPromotionBaseTable.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBLeaderboardsTable.h"
#include "shared/variant/CKtvVariant.h"

class CKtvHttpListener2;

namespace ktvpokerlib {

class IHttpListenerPoolService;
class IKtvCommonDBAppConfigTable;

class CKtvPokerDBLeaderboardsTable : public CKtvPokerDBPromotionBaseTable, public IKtvPokerDBLeaderboardsTable {
public:
    static constexpr int32_t kMinimumIntervalSeconds = 300;
    static constexpr long long kMaxDelayMs = 24LL * 3600 * 1000;

    explicit CKtvPokerDBLeaderboardsTable(IKtvPokerAppDB* pOwner);
    ~CKtvPokerDBLeaderboardsTable() override;

    bool IsActive() override { return HasActiveLeaderboards(ANY_TABLE_TYPE); }
    int GetPromoPriority() override { return CKtvPokerDBPromotionBaseTable::GetPromoPriority(); }
    const TKtvString<char>& GetPromoServerId() override { return CKtvPokerDBPromotionBaseTable::GetPromoServerId(); }
    int64_t GetProgressData() override { return CKtvPokerDBPromotionBaseTable::GetProgressData(); }
    uint64_t GetPromotionExpireDate() override;

    bool SubscribeListUpdates(const TKtvString<char>& strSubscriber) override;
    bool UnsubscribeListUpdates(const TKtvString<char>& strSubscriber) override;
    bool SubscribeLeadeboardDetailsUpdate(const TKtvString<char>& strId, const TKtvString<char>& strSubscriber,
                                          int nCreateFlags) override;
    bool UnsubscribeLeadeboardDetailsUpdate(const TKtvString<char>& strId,
                                            const TKtvString<char>& strSubscriber) override;
    void CancelAllSubscrriptions() override;
    int GetActiveLeaderboardsCount(int nTableType) override;
    bool HasActiveLeaderboards(int nTableType) override { return GetActiveLeaderboardsCount(nTableType) > 0; }
    std::vector<SLeaderboardStandingData> GetActiveLeaderboardsList(int nTableType) override;
    bool GetLeaderboardRecord(const TKtvString<char>& strId, SLeaderboardStandingData& record) override;

    void Reset() override;

    // Stores an answer body as a completed request of that kind would, without the network and the rescheduling;
    // false when it was dropped (failed, unchanged or unknown).
    bool ApplyAnswer(const std::vector<unsigned char>& vecBody, bool bList);
    // For views and tests: whether a list or details update is scheduled, and how many requests are running (an
    // answer counts until the updates after it are scheduled).
    bool IsListUpdateScheduled();
    bool IsDetailsUpdateScheduled(const TKtvString<char>& strId);
    size_t GetPendingRequestCount();
    // The delay of an update due at the target: 2 s after it, at most a day; 0 when the target has passed.
    static long long DelayUntil(uint64_t ullTarget, uint64_t ullNow);

protected:
    virtual bool ApplyCustomFilterOnLeaderboardRecord(const CKtvVariant& element);
    virtual void OnHttpOperationCompleted(CKtvHttpListener2* pListener, int nHttpCode);
    virtual void OnHttpOperationError(CKtvHttpListener2* pListener, int nTransferCode, int nHttpCode);
    virtual void LeaderboardsUpdateNotify();
    virtual void FinishHttpOperation(CKtvHttpListener2* pListener);
    virtual bool RequestLeadeboardsList();
    virtual bool ScheduleNextLeadeboardsListUpdate();
    virtual bool ScheduleNextLeadeboardDetailsUpdate();
    virtual bool RequestLeadeboardDetails(const TKtvString<char>& strId);
    virtual bool CheckAndBuildApiUrl();

private:
    struct SDetailsSubscription {
        std::shared_ptr<libzarn::IAnimateable> spUpdate;
        std::vector<TKtvString<char>> vecSubscribers;
    };
    using Pending = std::pair<std::shared_ptr<CKtvHttpListener2>, TKtvString<char>>;

    // Callers hold the lock.
    bool LookUp();
    bool IsListPending() const;
    bool IsPending(const TKtvString<char>& strId) const;
    void FailList();
    bool StoreList(const CKtvVariant& answer);
    bool StoreDetails(const CKtvVariant& answer);
    // Takes a listener and posts outside the lock; the lock is held on entry and on return.
    bool Post(std::unique_lock<std::recursive_mutex>& lock, const char* pszPath, const TKtvString<char>& strId);
    std::shared_ptr<libzarn::IAnimateable> Schedule(long long llDelayMs, const TKtvString<char>& strId);

    std::recursive_mutex m_mutex;
    IKtvPokerAppDB* m_pOwner;
    std::map<TKtvString<char>, SLeaderboardStandingData> m_mapBoards;
    std::map<long long, Pending> m_mapPending;
    size_t m_nFinishing = 0; // answers whose notification and rescheduling are still running
    std::vector<TKtvString<char>> m_vecListSubscribers;
    std::shared_ptr<libzarn::IAnimateable> m_spListUpdate;
    std::map<TKtvString<char>, SDetailsSubscription> m_mapDetails;
    uint64_t m_ullLastListUpdate = 0;
    uint64_t m_ullListNextUpdate = 0;
    bool m_bChanged = false;
    TKtvString<char> m_strApiBase;
    IKtvPokerTokenData* m_pTokenData = nullptr;
    IHttpListenerPoolService* m_pPool = nullptr;
    IKtvCommonDBAppConfigTable* m_pConfig = nullptr;
    CKtvLifeToken m_life; // what delayed and HTTP callbacks hold
};

} // namespace ktvpokerlib
