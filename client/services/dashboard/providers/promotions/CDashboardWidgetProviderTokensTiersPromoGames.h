#pragma once
// CDashboardWidgetProviderTokensTiersPromoGames (type 10): the tokens per tier of one promotion's campaign in the
// promo-games container, for its first item not waiting for the opt-in (else its first), with the item's view data.

#include <cstdint>
#include <mutex>
#include <vector>

#include "client/services/dashboard/providers/CDashboardWidgetProviderPromotionsBase.h"
#include "client/services/dashboard/providers/promotions/DashboardPromotionLookups.h"
#include "client/services/dashboard/providers/promotions/IDashboardWidgetProviderTokensTiersPromoGames.h"

namespace ktvpokerlib {
class IKtvPokerDBPromoGamesContainerTable;
class IPromotionProvider;
class IPromotionProviderItem;
} // namespace ktvpokerlib

class CDashboardWidgetProviderTokensTiersPromoGames : public CDashboardWidgetProviderPromotionsBase,
                                                     public IDashboardWidgetProviderTokensTiersPromoGames {
public:
    // Campaigns with more tiers are never shown, whatever "maxRecords" allows.
    static constexpr int32_t MAX_TIERS = 1024;

    CDashboardWidgetProviderTokensTiersPromoGames();

    bool QueryInterface(const char* pszIID, void** ppOut) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    bool IsReady() override { return IsActive(); }
    bool IsActive() override;
    bool IsPromotionNeedsDynamicActivationByUser() override;

    bool GetActivePromoGameTitle(TKtvString<char>& strTitle) override;
    bool GetActivePromoGameTokensCount(std::vector<int>& vecTokens) override;
    bool GetActivePromoGameProviderItemId(TKtvString<char>& strId) override;
    bool GetActivePromoGameTierIndicatorTextureId(TKtvString<char>& strTextureId) override;
    bool GetActivePromoGameTierColors(std::vector<uint32_t>& vecColors) override;
    bool GetActivePromoGameTierIconsTextures(std::vector<TKtvString<char>>& vecTextures) override;

    virtual bool IsMessageForDataUpdate(int nId);
    // Chooses the item, reads its view data when it changed and its tokens, and reports while a campaign is or
    // was shown.
    virtual void UpdateData();

protected:
    bool OnInitializatingProvider(const CKtvVariant& entry) override;
    bool OnStartingProvider() override;
    void OnStoppingProvider() override;
    // Fills the tokens of the item (called only during the update); false when it has none to show.
    virtual bool ReadTokensByTiersData(ktvpokerlib::IPromotionProviderItem& item);
    // The tier count of a campaign the widget may show: within "maxRecords" and the hard limit.
    bool IsTierCountShown(int32_t nCount) const;

    void ReadViewData(ktvpokerlib::IPromotionProviderItem& item);
    void ClearViewData();

    std::recursive_mutex m_mutex;
    TKtvString<char> m_strPromotionProviderId;
    TKtvString<char> m_strTierIcon;
    std::vector<int> m_vecTokens;
    std::vector<uint32_t> m_vecTierColors;
    std::vector<TKtvString<char>> m_vecTierTextures;
    ktvpokerlib::IPromotionProvider* m_pPromotionProvider = nullptr;
    ktvpokerlib::IKtvPokerDBPromoGamesContainerTable* m_pContainer = nullptr;
    dashboard::SPromotionItemCopy m_activeItem;
};
