#pragma once
// A missions campaign as one promotion item (the provider id is the campaign id): active while the campaigns
// table holds the campaign, with its priority, end and progress over the missions' steps, and the campaign's
// textures loaded once it is known. A cancelled texture load does not count as loaded and is tried again.

#include <memory>
#include <mutex>

#include "pokerlib/services/promotions/TPromotionSingleItemProvider.h"

namespace libzarn {
class IDisplayObject;
} // namespace libzarn

namespace ktvpokerlib {

class CCachedAssetsLoadingHelper;
class IKtvPokerDBMissionsCampaignsTable;
class IKtvPokerDBMissionsTable;
class IKtvPokerPromoEligibilityTable;

class CPromotionProviderMissionsCampaignsBase : public TPromotionSingleItemProvider<IPromotionProviderItem> {
public:
    static constexpr int ZRM_KTVPOKERLIB_MISSIONS_CAMPAIGN_ASSETS_LOADED = 108735;

    CPromotionProviderMissionsCampaignsBase();
    ~CPromotionProviderMissionsCampaignsBase() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    bool InitializePromotionProvider(const CKtvVariant& definition) override;
    void DestroyPromotionProvider() override;
    bool StartPromotionProvider() override;
    bool StopPromotionProvider() override;

    bool IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter) override;
    bool IsJurisdictionMonetary() override;
    int32_t GetPromotionProviderItemPriority() override;
    uint64_t GetPromotionProviderItemExpireDate() override;
    int64_t GetPromotionProviderItemProgressData() override;
    bool IsPromotionProviderItemMission() override { return true; }
    bool IsPromotionProviderItemActivedDynamically() override;
    bool IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>& strSubItemId, bool bFlag) override;
    bool ActivatePromotionByUser(const TKtvString<char>& strSubItemId) override;

    virtual void LoadPromotionAssets();
    virtual void DestroyAssetsLoaderHelper();
    virtual void OnAssetsLoadedHandler();

    bool IsAssetsLoaded();

protected:
    IKtvPokerDBMissionsCampaignsTable* CampaignsTable() const { return m_pCampaignsTable; }
    IKtvPokerPromoEligibilityTable* EligibilityTable() const { return m_pEligibilityTable; }
    // The mission table's record of the mission is open: progress 0 of 1 for a calendar whose day is not done.
    static bool IsMissionOpen(IKtvPokerDBMissionsTable* pMissions, int32_t nMissionId);
    // The loader's notices (108193 from the owner stage, 4099/4100 with its transaction); true when one was
    // handled, with the message's result.
    bool HandleAssetsMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data, int& nResult);
    // The end of a texture load: only a completed one counts as loaded and is announced.
    void OnAssetsLoadEnded(bool bCancelled);

private:
    libzarn::IDisplayObject* LoaderOwnerStage();

    IKtvPokerDBMissionsCampaignsTable* m_pCampaignsTable = nullptr;
    IKtvPokerPromoEligibilityTable* m_pEligibilityTable = nullptr;
    bool m_bHasTextures = false;
    CKtvVariant m_textures;
    std::recursive_mutex m_mutexAssets;
    std::unique_ptr<CCachedAssetsLoadingHelper> m_upLoader;
    libzarn::IDisplayObject* m_pOwnerStage = nullptr;
    bool m_bAssetsLoaded = false;
};

} // namespace ktvpokerlib
