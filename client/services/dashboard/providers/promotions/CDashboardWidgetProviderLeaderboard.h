#pragma once
// CDashboardWidgetProviderLeaderboard (type 9): the leaderboards the player stands in, best position first, from
// the leaderboards table, whose list it keeps subscribed while the widget shows (and for one update after a data
// request while hidden). Ready with the first standings update after a start.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "client/services/dashboard/providers/CDashboardWidgetProviderPromotionsBase.h"
#include "client/services/dashboard/providers/promotions/IDashboardWidgetProviderLeaderboard.h"

namespace ktvpokerlib {
class IKtvPokerDBLeaderboardsTable;
class IPromotionsHelperService;
} // namespace ktvpokerlib

class CDashboardWidgetProviderLeaderboard : public CDashboardWidgetProviderPromotionsBase,
                                            public IDashboardWidgetProviderLeaderboard {
public:
    static constexpr int32_t DEFAULT_MAX_RECORDS = 3;
    static const TKtvString<char> ms_strLeaderboardSubscriberId;

    CDashboardWidgetProviderLeaderboard();

    bool QueryInterface(const char* pszIID, void** ppOut) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    void RequestDataUpdate() override;
    bool IsReady() override;
    bool IsActive() override;
    void NotifyWidgetBecomesVisibile() override;
    void NotifyWidgetBecomesHidden() override;
    bool IsPromotionNeedsDynamicActivationByUser() override;
    bool Initialize(int32_t nWidgetProviderId, const CKtvVariant* pEntry) override;

    bool GetLeaderboardRecords(std::vector<SLeaderboardRecord>& vecRecords) override;
    void UpdateLeaderboardsDataInt();

protected:
    bool OnStartingProvider() override;
    void OnStoppingProvider() override;

private:
    // 0 no opt-in needed, 1 waiting for it, anything else excluded; 0 without the service or the feature.
    int OptInStatusOf(const TKtvString<char>& strCategory) const;

    std::atomic<bool> m_bReadinessReported{false};
    std::vector<SLeaderboardRecord> m_vecRecords;
    mutable std::recursive_mutex m_mutex;
    std::atomic<bool> m_bVisible{false};
    ktvpokerlib::IKtvPokerDBLeaderboardsTable* m_pLeaderboards = nullptr;
    ktvpokerlib::IPromotionsHelperService* m_pPromotions = nullptr;
};
