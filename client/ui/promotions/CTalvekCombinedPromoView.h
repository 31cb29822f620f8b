#pragma once
// The application's promotions window over the library's: it needs the promotions helper service, and the
// daily-specials show request opens it on that page, showing it when hidden.

#include "pokerlib/ui/promotions/CCombinedPromotionsView.h"

namespace ktvpokerlib {
class IPromotionsHelperService;
}

class CTalvekCombinedPromoView : public ktvpokerlib::CCombinedPromotionsView {
public:
    static constexpr int ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_SHOW = 110311;
    static constexpr const char* DAILY_SPECIALS_PAGE = "dailyspecials";

    // Looks the promotions helper service up.
    CTalvekCombinedPromoView();

    // 110311 selects the daily-specials page and shows the view; the message is passed on.
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;

protected:
    bool HasPromotionsHelperService() const { return m_pPromotionsHelper != nullptr; }

private:
    ktvpokerlib::IPromotionsHelperService* m_pPromotionsHelper = nullptr;
};
