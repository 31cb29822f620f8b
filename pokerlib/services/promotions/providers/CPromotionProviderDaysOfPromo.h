#pragma once
// The days-of-promo campaign ("daysofpromo"): the advent calendar's rules plus its page's face, a cached campaign
// record refreshed when the campaign is replaced, the theme's icon and whether the campaign pays in money in the
// player's jurisdiction. Keeps the base's texture handling, so its textures finish loading and are announced.

#include <mutex>

#include "pokerlib/db/tables/achievements/IKtvPokerDBMissionsCampaignsTable.h"
#include "pokerlib/services/promotions/IPromotionProviderDaysOfPromo.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderMissionsCampaignsBase.h"

namespace ktvpokerlib {

class IKtvAppGlobalThemeService;

class CPromotionProviderDaysOfPromo : public CPromotionProviderMissionsCampaignsBase,
                                      public IPromotionProviderDaysOfPromo {
public:
    CPromotionProviderDaysOfPromo();
    ~CPromotionProviderDaysOfPromo() override = default;

    bool QueryInterface(const char* pszIID, void** ppOut) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    bool StartPromotionProvider() override;
    bool StopPromotionProvider() override;
    bool GetProviderItemsList(std::vector<IPromotionProviderItem*>& vecItems) override;
    bool GetPromotionProviderItemIconId(TKtvString<char>& strIconId) override;

    int64_t GetPromotionProviderItemProgressData() override;
    bool IsJurisdictionMonetary() override;
    std::shared_ptr<const CKtvVariant> GetCampaignDataRecord() override;
    int32_t GetActiveMissionId() override;
    int32_t GetCompletedMissionsCount() override;
    std::shared_ptr<CKtvVariant> GetActiveMissionPhaseStepProgressRecord() override;
    uint64_t GetCampaignEndTime() override;

private:
    IKtvPokerDBMissionsCampaignsTable::SMissionCampaignData CachedRecord();
    void RefreshCachedRecord();
    void ReadMonetaryFlag();

    IKtvPokerDBMissionsTable* m_pMissionsTable = nullptr;
    IKtvAppGlobalThemeService* m_pThemeService = nullptr;
    std::mutex m_mutexCache;
    IKtvPokerDBMissionsCampaignsTable::SMissionCampaignData m_cachedRecord;
    std::atomic<bool> m_bMonetary{true};
};

} // namespace ktvpokerlib
