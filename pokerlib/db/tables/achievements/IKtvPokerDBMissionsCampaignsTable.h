#pragma once
// The campaigns the player is eligible for, from "campaignUpdate" pushes: time window, priority, the current
// mission and the completed count. Any thread; announces 108730 {campaign id: {"updated": bool}}.

#include <cstdint>
#include <memory>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerDBMissionsCampaignsTable {
public:
    static constexpr const char* IID = "227d764d-b730-4801-8544-889a0592ecc0";
    static constexpr int ZRM_KTVPOKERLIB_MISSIONS_CAMPAIGNS_NOTIFICATION = 108730;
    static constexpr int32_t DEFAULT_PRIORITY = 13;
    static constexpr int32_t UNKNOWN_CAMPAIGN_PRIORITY = 10000;

    struct SMissionCampaignData {
        uint64_t m_ullStart = 0;
        uint64_t m_ullEnd = 0;
        int32_t m_nPriority = DEFAULT_PRIORITY;
        // The campaign map as last received; shared and never changed.
        std::shared_ptr<const CKtvVariant> m_spCampaign;
    };

    virtual ~IKtvPokerDBMissionsCampaignsTable() = default;

    // The stored priority; 10000 for an empty id or a campaign not stored.
    virtual int32_t GetCampaignPromoPriority(const TKtvString<char>& strId) = 0;
    virtual bool GetCampaignData(const TKtvString<char>& strId, SMissionCampaignData& out) = 0;
    // The type-6 mission when the campaign lists it, else the first mission whose window holds now; 0 for none.
    virtual int32_t GetActiveMissionId(const TKtvString<char>& strId) = 0;
    // Missions with a non-empty "steps" all completed.
    virtual uint32_t GetCompletedMissionsCount(const TKtvString<char>& strId) = 0;
    virtual void Update(const CKtvVariant& payload) = 0;
    virtual void Reset() = 0;
    // After every missions update: the one late notification a campaign waiting for its mission is owed.
    virtual void RefreshByMissionsUpdate() = 0;
    virtual void BroadcastNotificationMessage(const TKtvString<char>& strId, bool bUpdated) = 0;
};

} // namespace ktvpokerlib
