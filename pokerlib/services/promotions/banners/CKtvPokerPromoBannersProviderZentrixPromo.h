#pragma once
// The multiplier format's launch promotion banner: started only when the login token's configured boolean is true,
// listed while the promotion's item runs (with jackpot entries, when asked) and the player's opt-in status is 0.

#include "pokerlib/services/promotions/banners/CKtvPokerPromoBannersProviderPromotionBase.h"

namespace ktvpokerlib {

class IPromotionProviderItemZentrixPromo;

class CKtvPokerPromoBannersProviderZentrixPromo : public CKtvPokerPromoBannersProviderPromotionBase {
public:
    CKtvPokerPromoBannersProviderZentrixPromo();

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    bool Initialize(const CKtvVariant& config) override;
    void Destroy() override;
    bool Start() override;
    bool IsActive() override;

private:
    bool PassesTokenCheck();

    TKtvString<char> m_strTokenKey;
    bool m_bEntriesRequired = true;
    IPromotionProviderItemZentrixPromo* m_pItem = nullptr;
};

} // namespace ktvpokerlib
