#pragma once
// The provider of the leaderboards promotion ("leaderboard"): its single item is active while the leaderboards
// table holds an active leaderboard, answers opt-ins per leaderboard by its category, and switches the table's list
// polling on and off on configured framework messages. A stop ends its subscriptions and forgets the expiry.

#include <atomic>
#include <vector>

#include "pokerlib/services/promotions/TPromotionSingleItemProvider.h"

namespace ktvpokerlib {

class IKtvPokerDBLeaderboardsTable;

class CPromotionProviderLeaderboards : public TPromotionSingleItemProvider<IPromotionProviderItem> {
public:
    static const TKtvString<char> ms_strLeaderboardsSubscriberId;

    CPromotionProviderLeaderboards();
    ~CPromotionProviderLeaderboards() override = default;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    bool InitializePromotionProvider(const CKtvVariant& definition) override;
    void DestroyPromotionProvider() override;
    bool StartPromotionProvider() override;
    bool StopPromotionProvider() override;

    bool IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter) override;
    int32_t GetPromotionProviderItemPriority() override;
    uint64_t GetPromotionProviderItemExpireDate() override { return m_ullCachedExpireDate.load(); }
    int64_t GetPromotionProviderItemProgressData() override;
    bool IsPromotionProviderItemActivedDynamically() override;
    bool IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>& strCategory, bool bAllLeaderboards) override;
    bool ActivatePromotionByUser(const TKtvString<char>& strCategory) override;

    virtual void CacheExpireDateValue();
    virtual void HandlePromotionDBUpdateMessage(const CKtvVariant& payload);

private:
    // The opt-in category of a leaderboard: its own, else the one the service suggests for its id; empty: none.
    TKtvString<char> LeaderboardCategory(const TKtvString<char>& strOwn, const TKtvString<char>& strId);

    std::atomic<IKtvPokerDBLeaderboardsTable*> m_pLeaderboardsTable{nullptr};
    std::atomic<uint64_t> m_ullCachedExpireDate{0};
    std::vector<int32_t> m_vecSubscribeMessages;
    std::vector<int32_t> m_vecUnsubscribeMessages;
};

} // namespace ktvpokerlib
