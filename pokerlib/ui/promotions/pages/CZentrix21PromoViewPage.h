#pragma once
// The promotions window's page of the multiplier-21 game: the promotion-game page fed by the multiplier-21 item
// (end dates, tiers, tokens), with the player's daily attempts or a limit-reached text, refreshed by the item.

#include "pokerlib/ui/promotions/pages/CGenericPromoGamesPromoViewPages.h"

namespace ktvpokerlib {

class IPromotionProviderItemZentrix21;

class CZentrix21PromoViewPage : public CGenericPromoGamesPromoViewPages {
public:
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX21_PROMO_UPDATED = 109047;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    bool Create(IPromotionProviderItem* pItem, const std::shared_ptr<libzarn::IDisplayObject>& pagesContainer,
                CKtvObject* pDefinitions) override;
    bool GetPageBannerDefinition(CKtvVariant& out) override;

    // The attempt the player is on and the attempts allowed, as the page shows them.
    static TKtvString<char> DailyAttemptsText(int32_t nUsed, int32_t nAllowed);

protected:
    struct SZentrix21DisplayObjectsSet : SDisplayObjectsSet {
        std::shared_ptr<libzarn::IDisplayObject> spDailyAttemptsValue;
        std::shared_ptr<libzarn::IDisplayObject> spDailyAttemptsReachedLimit;
    };

    std::unique_ptr<SDisplayObjectsSet> CreateDisplayObjectsSet() override;
    std::unique_ptr<SItemDisplayObjectsSet> CreateItemDisplayObjectsSet() override;
    void AssignAdditionalObjects(libzarn::IStage* pStage, int nOrientation, SDisplayObjectsSet& set) override;
    void UpdateViewData() override;
    void UpdateTiersData() override;
    bool PageWillBecomeVisible() override;
    void PageBecomingHidden() override;

private:
    bool QueryZentrix21();

    IPromotionProviderItemZentrix21* m_pZentrix21 = nullptr;
};

} // namespace ktvpokerlib
