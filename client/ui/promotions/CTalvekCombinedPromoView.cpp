// The application's promotions window: its service and the daily-specials page request.

#include "client/ui/promotions/CTalvekCombinedPromoView.h"

#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

CTalvekCombinedPromoView::CTalvekCombinedPromoView()
    : m_pPromotionsHelper(ktvpokerlib::CKtvPokerLibHelpersCollection::GetPromotionsHelperService())
{
}

int CTalvekCombinedPromoView::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    if (nMessageId != ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_SHOW || !GetStage())
        return CCombinedPromotionsView::OnMessage(pSender, nMessageId, payload);
    SetRequestedItem(DAILY_SPECIALS_PAGE);
    if (!GetVisible())
        Show(true);
    return MESSAGE_PASSED_ON;
}
