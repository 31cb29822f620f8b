#pragma once
// The application's promotions window over the library's: the daily-specials show request opens it on that page
// (queued for the page when it does not exist yet), and the application's own promotion pages are made here.

#include "pokerlib/ui/promotions/CCombinedPromotionsView.h"

class CTalvekCombinedPromoView : public ktvpokerlib::CCombinedPromotionsView {
public:
    static constexpr int ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_SHOW = 110311;
    static constexpr const char* DAILY_SPECIALS_PAGE = "dailyspecials";

    // Looks the promotions helper service up.
    CTalvekCombinedPromoView();

    // 110311 selects the daily-specials tab or shows the window on it; every message then goes to the library's
    // window.
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;

protected:
    bool HasPromotionsHelperService() const { return m_pPromotionsHelper != nullptr; }
    // The application's pages by item id; none of them is part of this client yet, so every id gets none.
    std::shared_ptr<ktvpokerlib::IPromotionPagesView> CreateUnknownPromotionViewInstance(
        const char* pszId, ktvpokerlib::IPromotionProviderItem* pItem) override;

private:
    ktvpokerlib::IPromotionsHelperService* m_pPromotionsHelper = nullptr;
};
