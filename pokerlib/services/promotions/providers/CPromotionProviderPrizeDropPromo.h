#pragma once
// The provider of the prize drop promotion ("prizedrop"): its single item is backed by the prize drop table, and it
// loads the promotion's table animation assets while the promotion runs and a cash-game table is open (or when a
// cash-game table asks), unloading them when the promotion ends or the provider stops. A cancelled load does not
// count as loaded and may be asked for again.

#include <memory>
#include <mutex>

#include "pokerlib/services/promotions/IPrizeDropPromotionProviderItem.h"
#include "pokerlib/services/promotions/TPromotionSingleItemProvider.h"

namespace libzarn {
class CAssetsManager;
class IDisplayObject;
} // namespace libzarn

namespace ktvpokerlib {

class CCachedAssetsLoadingHelper;
class IKtvAppGlobalThemeService;
class IKtvPokerDBPrizeDropPromoTable;
class IKtvPokerPromoEligibilityTable;
class IKtvPokerTablesManager;

class CPromotionProviderPrizeDropPromo : public TPromotionSingleItemProvider<IPrizeDropPromotionProviderItem> {
public:
    CPromotionProviderPrizeDropPromo();
    ~CPromotionProviderPrizeDropPromo() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    bool InitializePromotionProvider(const CKtvVariant& definition) override;
    void DestroyPromotionProvider() override;
    bool StartPromotionProvider() override;
    bool StopPromotionProvider() override;
    bool GetProviderItemsList(std::vector<IPromotionProviderItem*>& vecItems) override;

    bool IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter) override;
    int32_t GetPromotionProviderItemPriority() override;
    uint64_t GetPromotionProviderItemExpireDate() override;
    bool GetPromotionProviderItemIconId(TKtvString<char>& strIconId) override;
    int64_t GetPromotionProviderItemProgressData() override;
    bool IsPromotionProviderItemActivedDynamically() override;
    bool IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>& strSubItemId, bool bFlag) override;
    bool ActivatePromotionByUser(const TKtvString<char>& strSubItemId) override;
    bool RequestLoadAssetsGroup(const TKtvString<char>& strAssetsGroupName) override;

    bool IsAssetsLoaded();
    bool IsAssetsLoading();

private:
    TKtvString<char> PromotionKey();
    // The theme's record, else the definition's; null without both lists.
    const CKtvVariant* AnimationAssets();
    void OnAssetsLoadedHandler(bool bCancelled);
    void UnloadPromoAssets();

    std::atomic<IKtvPokerDBPrizeDropPromoTable*> m_pPrizeDropTable{nullptr};
    IKtvPokerPromoEligibilityTable* m_pEligibilityTable = nullptr;
    std::recursive_mutex m_mutexAssets;
    std::unique_ptr<CCachedAssetsLoadingHelper> m_upLoader;
    libzarn::CAssetsManager* m_pAssetsManager = nullptr;
    libzarn::IDisplayObject* m_pLoaderStage = nullptr;
    bool m_bLoading = false;
    bool m_bLoaded = false;
    TKtvString<char> m_strAssetsGroupName = "prizeDropPromo";
    IKtvPokerTablesManager* m_pTablesManager = nullptr;
    IKtvAppGlobalThemeService* m_pThemeService = nullptr;
};

} // namespace ktvpokerlib
