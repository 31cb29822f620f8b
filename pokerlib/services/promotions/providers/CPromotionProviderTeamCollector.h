#pragma once
// The team collector campaign ("teamcollector"): follows the one multi-phase mission that the login token names
// under a key beginning with the provider id; active while the missions table holds that mission, with its
// phases as progress and a title key made of the configured prefix and the mission id.

#include <atomic>

#include "pokerlib/services/promotions/providers/CPromotionProviderMissionsCampaignsBase.h"

namespace ktvpokerlib {

class CPromotionProviderTeamCollector : public CPromotionProviderMissionsCampaignsBase {
public:
    CPromotionProviderTeamCollector() = default;
    ~CPromotionProviderTeamCollector() override = default;

    bool InitializePromotionProvider(const CKtvVariant& definition) override;
    bool StartPromotionProvider() override;
    bool IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter) override;
    bool GetPromotionProviderItemNativeId(TKtvString<char>& strId) override;
    bool GetPromotionProviderItemTitle(TKtvString<char>& strTitle) override;
    int64_t GetPromotionProviderItemProgressData() override;

    uint32_t GetMissionId() const { return m_uMissionId.load(); }

private:
    // False when the token names the collector's mission with an id of 0 (and no earlier id is known).
    bool ReadMissionFromToken();

    IKtvPokerDBMissionsTable* m_pMissionsTable = nullptr;
    std::atomic<uint32_t> m_uMissionId{0};
    mutable std::mutex m_mutexTitle;
    TKtvString<char> m_strTitlePrefix;
    TKtvString<char> m_strTitleLabel;
};

} // namespace ktvpokerlib
