// The application's promotions window: its service, the daily-specials request and its own pages.

#include "client/ui/promotions/CTalvekCombinedPromoView.h"

#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

CTalvekCombinedPromoView::CTalvekCombinedPromoView()
    : m_pPromotionsHelper(ktvpokerlib::CKtvPokerLibHelpersCollection::GetPromotionsHelperService())
{
}

int CTalvekCombinedPromoView::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    if (nMessageId == ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_SHOW && GetStage()) {
        // Selecting takes the stage lock itself; showing posts its notices after releasing it.
        SelectOrShowItem(DAILY_SPECIALS_PAGE);
        // The page reads the request itself once it exists.
        if (!FindCachedPage(DAILY_SPECIALS_PAGE))
            AddPendingMessage(nullptr, nMessageId, payload);
    }
    return CCombinedPromotionsView::OnMessage(pSender, nMessageId, payload);
}

std::shared_ptr<ktvpokerlib::IPromotionPagesView> CTalvekCombinedPromoView::CreateUnknownPromotionViewInstance(
    const char*, ktvpokerlib::IPromotionProviderItem*)
{
    return nullptr;
}
