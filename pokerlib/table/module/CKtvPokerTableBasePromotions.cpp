// The table's promotions window: made on the layout stage (else the modal stage) at the first request by the
// application's table class, handed the request that made it, and toggled by the table's promotions button with
// the table's promotion filter.

#include "framework/stage/CStage.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/promotions/CCombinedPromotionsView.h"

namespace ktvpokerlib {

namespace {

constexpr const char* PROMOTIONS_VIEW_CONTAINER = "combinedPromotionsView";

} // namespace

bool CKtvPokerTableBase::InstallCombinedPromotionsView(const std::shared_ptr<CCombinedPromotionsView>& spView)
{
    if (!spView || m_spCombinedPromotionsView)
        return false;
    auto* pLayout = dynamic_cast<libzarn::CStage*>(GetActiveLayoutStageByCurrentOrientation());
    const bool bOnLayout = pLayout && pLayout->GetDisplayObjectPtr(PROMOTIONS_VIEW_CONTAINER);
    auto* pStage = bOnLayout ? pLayout : dynamic_cast<libzarn::CStage*>(GetActiveModalStageByCurrentOrientation());
    if (!pStage)
        return false;
    CKtvStageLock lock(pStage);
    if (!CreateRegisteredView(pStage, PROMOTIONS_VIEW_CONTAINER, spView, spView,
                              bOnLayout ? TABLE_STAGE_LAYOUT : TABLE_STAGE_MODAL))
        return false;
    m_spCombinedPromotionsView = spView;
    return true;
}

int CKtvPokerTableBase::HandleCombinedPromotionsViewRequest(libzarn::IDisplayObject* pSender, int nMessageId,
                                                            const CKtvVariant& payload)
{
    std::shared_ptr<CCombinedPromotionsView> spView;
    bool bMadeNow = false;
    {
        std::lock_guard<std::recursive_mutex> handlersLock(m_mutexMessageHandlers);
        bMadeNow = CreateCombinedPromotionsViewInstance();
        spView = m_spCombinedPromotionsView;
    }
    if (!spView)
        return 0;
    if (nMessageId != ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_OPEN_AT_TABLE) {
        // A window that existed already received the request as a registered handler.
        if (bMadeNow)
            spView->OnMessage(pSender, nMessageId, payload);
        return 0;
    }
    if (!spView->GetVisible()) {
        SPromotionServiceFilter filter{-1, 0};
        GetPromotionServiceFilter(filter);
        spView->SetOwnerModuleFilter(&filter);
    }
    spView->Show(!spView->GetVisible());
    return 0;
}

} // namespace ktvpokerlib
