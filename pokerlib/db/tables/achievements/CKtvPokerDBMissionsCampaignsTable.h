#pragma once
// Campaign records under one recursive lock; the campaign maps are shared immutable copies read after the lock is
// let go. The missions table, the token data and the eligibility look-up are reached on the database's thread.

#include <map>
#include <mutex>

#include "pokerlib/db/tables/achievements/CKtvPokerCampaignEligibility.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBMissionsCampaignsTable.h"

namespace ktvpokerlib {

class IKtvPokerDBMissionsTable;
class IKtvPokerTokenData;

class CKtvPokerDBMissionsCampaignsTable : public IKtvPokerDBMissionsCampaignsTable {
public:
    static constexpr int CAMPAIGN_MISSION_TYPE = 6;

    int32_t GetCampaignPromoPriority(const TKtvString<char>& strId) override;
    bool GetCampaignData(const TKtvString<char>& strId, SMissionCampaignData& out) override;
    int32_t GetActiveMissionId(const TKtvString<char>& strId) override;
    uint32_t GetCompletedMissionsCount(const TKtvString<char>& strId) override;
    void Update(const CKtvVariant& payload) override;
    void Reset() override;
    void RefreshByMissionsUpdate() override;
    void BroadcastNotificationMessage(const TKtvString<char>& strId, bool bUpdated) override;

    // Replaces the eligibility look-up (tests; an empty function brings the database's back).
    void SetEligibilityLookup(CKtvPokerCampaignEligibility::Lookup fnLookup);
    bool IsRefreshPending();

private:
    void LookUpTables();
    SMissionCampaignData StoreNew(const TKtvString<char>& strId, const std::shared_ptr<const CKtvVariant>& spCampaign,
                                  const CKtvPokerCampaignEligibility::SResult& eligibility);
    bool FindRecord(const TKtvString<char>& strId, SMissionCampaignData& out);

    std::recursive_mutex m_mutex;
    std::map<TKtvString<char>, SMissionCampaignData> m_mapCampaigns;
    IKtvPokerDBMissionsTable* m_pMissions = nullptr;
    IKtvPokerTokenData* m_pTokenData = nullptr;
    bool m_bLookedUp = false;
    bool m_bPendingRefresh = false;
    CKtvPokerCampaignEligibility::Lookup m_fnEligibility;
};

} // namespace ktvpokerlib
