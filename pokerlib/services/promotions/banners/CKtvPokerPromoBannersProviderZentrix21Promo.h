#pragma once
// The multiplier-21 promotion banner: listed (also on the dashboard) while the promotion's item runs, collects
// tokens and the player's opt-in status is 0; the item is looked for at start and on each update while missing.

#include "pokerlib/services/promotions/banners/CKtvPokerPromoBannersProviderPromotionBase.h"

namespace ktvpokerlib {

class IPromotionProviderItem;
class IPromotionProviderItemZentrix21;

class CKtvPokerPromoBannersProviderZentrix21Promo : public CKtvPokerPromoBannersProviderPromotionBase {
public:
    CKtvPokerPromoBannersProviderZentrix21Promo();

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    bool Initialize(const CKtvVariant& config) override;
    void Destroy() override;
    bool Start() override;
    bool Stop() override;
    bool IsActive() override;

private:
    void FindItem();

    IPromotionProviderItemZentrix21* m_pItem = nullptr;
    IPromotionProviderItem* m_pGenericItem = nullptr;
};

} // namespace ktvpokerlib
