#pragma once
// The multiplier format's boost promotion ("zentboost"), its own single item: its dates, theme and market from the
// eligibility rules, its priority from the login token, an activity call one second past its start and its end that
// announces the change, and the theme's textures loaded while it runs. The loaded flag belongs to the theme it was
// loaded for, so a later theme loads its own; a cancelled load is not loaded. Fields are guarded by its own lock.

#include <atomic>
#include <memory>
#include <mutex>

#include "pokerlib/services/promotions/IZentBoostPromotionProviderItem.h"
#include "pokerlib/services/promotions/TPromotionSingleItemProvider.h"
#include "pokerlib/services/promotions/providers/CPromoDelayedCall.h"

namespace libzarn {
class IDisplayObject;
} // namespace libzarn

namespace ktvpokerlib {

class CCachedAssetsLoadingHelper;
class IKtvPokerPromoEligibilityTable;
class IKtvPokerTokenData;

class CPromotionProviderZentBoost : public TPromotionSingleItemProvider<IPromotionProviderItem>,
                                    public IZentBoostPromotionProviderItem {
public:
    CPromotionProviderZentBoost();
    ~CPromotionProviderZentBoost() override;

    bool QueryInterface(const char* pszIID, void** ppOut) override;
    bool InitializePromotionProvider(const CKtvVariant& definition) override;
    bool StartPromotionProvider() override;
    bool StopPromotionProvider() override;
    bool GetProviderItemsList(std::vector<IPromotionProviderItem*>& vecItems) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;

    bool IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter) override;
    bool IsJurisdictionMonetary() override;
    int32_t GetPromotionProviderItemPriority() override;
    uint64_t GetPromotionProviderItemExpireDate() override;
    int64_t GetPromotionProviderItemProgressData() override;
    bool IsPromotionProviderItemActivedDynamically() override;
    bool IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>& strSubItemId, bool bFlag) override;
    bool ActivatePromotionByUser(const TKtvString<char>& strSubItemId) override;

    bool IsPromotionProviderItemActiveByDatesOnly() override;
    TKtvString<char> GetZentBoostThemeId() override;
    bool IsPromotionAssetsLoad() override;

    virtual void LoadPromotionAssets();
    virtual void DestroyAssetsLoaderHelper();
    virtual void OnActivityStatusChangedDelayCallHandler(const CKtvVariant& payload);
    virtual void OnAssetsLoadedHandler(bool bCancelled);

    bool IsAssetsLoading();

private:
    // Arms the activity call for the next boundary (start or finish, plus one second); true while running.
    bool ScheduleActivityCall();

    IKtvPokerPromoEligibilityTable* m_pEligibilityTable = nullptr;
    IKtvPokerTokenData* m_pTokenData = nullptr;
    CKtvVariant m_texturesByTheme;
    bool m_bLoadForExcludedMarkets = false;
    CPromoDelayedCall m_activityCall;
    mutable std::recursive_mutex m_mutexBoost;
    std::unique_ptr<CCachedAssetsLoadingHelper> m_upLoader;
    libzarn::IDisplayObject* m_pLoaderStage = nullptr;
    // The theme whose textures are loaded (empty: none).
    TKtvString<char> m_strLoadedThemeId;
    TKtvString<char> m_strThemeId;
    std::atomic<bool> m_bEligibleMarket{true};
    std::atomic<uint64_t> m_ullStartTime{0};
    std::atomic<uint64_t> m_ullFinishTime{0};
    std::atomic<int32_t> m_nPriority{DEFAULT_PROMOTION_PRIORITY};
};

} // namespace ktvpokerlib
