#pragma once
// The application's promotions window over the library's: the daily-specials show request opens it on that page
// (kept for that page alone when it does not exist yet), and the application's own promotion pages are made here.

#include <memory>
#include <optional>

#include "pokerlib/ui/promotions/CCombinedPromotionsView.h"
#include "shared/variant/CKtvVariant.h"

class CTalvekCombinedPromoView : public ktvpokerlib::CCombinedPromotionsView {
public:
    static constexpr int ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_SHOW = 110311;
    static constexpr const char* DAILY_SPECIALS_PAGE = "dailyspecials";

    // Looks the promotions helper service up.
    CTalvekCombinedPromoView();

    // 110311 posted to a laid-out window selects the daily-specials tab or shows the window on it, and is kept for
    // the daily-specials page while that page does not exist; every message then goes to the library's window.
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    bool Show(bool bShow) override;
    // The library's showing, then a kept daily-specials request handed to the daily-specials page; showing any
    // other page drops it (that page would swallow it).
    void ShowPromotionView(ktvpokerlib::IPromotionProviderItem* pItem) override;
    // Whether a daily-specials request waits for its page (at most one does).
    bool HasPendingDailySpecialsRequest() const { return m_optPendingDailyRequest.has_value(); }

protected:
    bool HasPromotionsHelperService() const { return m_pPromotionsHelper != nullptr; }
    // The application's pages by exact item id; else none.
    std::shared_ptr<ktvpokerlib::IPromotionPagesView> CreateUnknownPromotionViewInstance(
        const char* pszId, ktvpokerlib::IPromotionProviderItem* pItem) override;

private:
    void OnDailySpecialsViewShowRequest(const CKtvVariant& payload);

    ktvpokerlib::IPromotionsHelperService* m_pPromotionsHelper = nullptr;
    std::optional<CKtvVariant> m_optPendingDailyRequest;
};
